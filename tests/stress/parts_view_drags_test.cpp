// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's own mouse handlers drive step, length, reverse, marker,
// envelope and zoom drags on the user-interface thread while the audio
// thread renders every key held, and another instance's editor computes the
// fit-all pitch that all editors share; between the drags the drags are
// undone and redone and the playhead follows. Under ThreadSanitizer this
// proves that the parts view, the marks editor and the undo history write the
// record only by whole-field stores, that the playhead's step and the shared
// slot are race-free.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "editor/editor_form.h"
#include "editor/face/form_layout.h"
#include "editor/kit/headless_window.h"
#include "editor/panels/pitch_table.h"
#include "engine/text_field.h"
#include "host/my_plug.h"
#include "persist/loop_loading.h"
#include "tests/host/wav_fixture.h"
#include "tests/stress/stress_host.h"

namespace zendrik {
namespace {

using platform::MouseButton;

intptr_t Host(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// Every key on at the first block and again now and then, so every Voice keeps sounding.
void RenderEveryKey(MyPlug& plug, std::atomic<bool>& stop, std::atomic<int>& blocks, std::atomic<bool>& finite) {
    std::vector<float> left(256), right(256);
    const auto noteOn = [](int) { return false; };
    for (int block = 0; !stop; ++block) {
        if (!testing::PlayEveryKey(plug, block % 200 == 0, 5, noteOn, left.data(), right.data())) finite = false;
        ++blocks;
    }
}

class Mouse {
public:
    explicit Mouse(EditorForm& form) : form_(form) {}
    // A drag in the parts view from the first point through the others.
    void Drag(std::initializer_list<Point> points, MouseButton button = MouseButton::kLeft, unsigned keys = 0) {
        const unsigned held = button == MouseButton::kLeft ? platform::kLeftHeld : platform::kRightHeld;
        const Point first = *points.begin();
        form_.MouseDown({button, keys | held, At(first).x, At(first).y});
        for (const Point& p : points) form_.MouseMove({MouseButton::kLeft, keys | held, At(p).x, At(p).y});
        const Point last = *(points.end() - 1);
        form_.MouseUp({button, 0, At(last).x, At(last).y});
    }

private:
    static Point At(Point p) { return {p.x + layout::kParts.left, p.y + layout::kParts.top}; }
    EditorForm& form_;
};

void DragSteps(EditorForm& form, Mouse& mouse, int round) {
    form.state.curPattern = static_cast<uint8_t>(round % 32);
    form.state.everyInterval = static_cast<uint8_t>(round % 2);
    form.state.stepInterval = static_cast<uint8_t>(1 + round % 3);
    const int x = (round * 37) % 672;
    for (const uint8_t mode : {kPartsMode, kPitchMode, kVolumeMode}) {
        form.state.editMode = mode;
        mouse.Drag({{x, 60 + round % 100}, {x + 21, 170}, {x + 42, 70}, {x + 63, 120}});
    }
    const unsigned keys[] = {platform::kCtrl, platform::kAlt, platform::kShift};
    mouse.Drag({{x, 100}, {x + 30, 80}, {x + 60, 150}}, MouseButton::kLeft, keys[round % 3]);
    mouse.Drag({{x, 190}, {x + 50, 190}, {x + 200, 190}}, round % 4 == 0 ? MouseButton::kRight : MouseButton::kLeft);
    mouse.Drag({{x, 100}}, MouseButton::kRight);
    mouse.Drag({{x, 20}});  // a part preview
}

void DragMarks(EditorForm& form, Mouse& mouse, int round) {
    form.state.editMode = kMarksMode;
    const int x = 202 + (round * 53) % 460;
    mouse.Drag({{x, 120}, {x + 7, 120}, {x - 5, 120}, {x + 3, 120}},
               round % 2 ? MouseButton::kRight : MouseButton::kLeft);
    mouse.Drag({{20 + round % 150, 90}, {150, 90}});
    mouse.Drag({{20 + round % 150, 140}, {100, 140}});
    mouse.Drag({{x, 170}, {x, 170 + round % 40 - 20}});
}

TEST(EditorDragStress, TheEditorsHandlersDragStepsAndMarkersWhileEveryKeyRenders) {
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    zhost::testing::WriteWave16(loop, 2, 88200, 44100,
                                [](int c, int f) { return static_cast<int16_t>((f * 13 + c * 500) % 30000 - 15000); });
    MyPlug plug(Host);
    CopyText(plug.record().wavePath, loop);
    zendrik::LoadLoop(plug.instrument().engine(), plug.instrument().displayTexts(), zendrik::LoopMarkers::kFromRecord);
    EditorForm form(plug.instrument(), [](const platform::PixelBuffer& buffer, platform::WindowEvents&) {
        return std::make_unique<HeadlessWindow>(buffer);
    });
    ASSERT_TRUE(form.HasWindow());
    Mouse mouse(form);

    std::atomic<bool> stop{false};
    std::atomic<bool> finite{true};
    std::atomic<int> blocks{0};
    std::thread audio(RenderEveryKey, std::ref(plug), std::ref(stop), std::ref(blocks), std::ref(finite));
    // Another instance's editor on a host thread of its own shares the fit-all slot.
    MyPlug other(Host);
    std::thread otherEditor([&] {
        while (!stop) {
            ComputeFitAllPitch(other.record(), other.instrument().engine().CurrentTiming());
            if (!(FitAllPitch() > 0.0f)) finite = false;
        }
    });
    for (int round = 0; round < 60 || blocks < 2000; ++round) {
        DragSteps(form, mouse, round);
        DragMarks(form, mouse, round);
        form.RefreshFromEngine();
        form.Idle();  // the playhead reads the steps the audio thread publishes
        // Undo and redo put whole records back while every key renders.
        form.CommandKey('z', platform::kCtrl);
        if (round % 2 == 0) form.CommandKey('y', platform::kCtrl);
    }
    stop = true;
    audio.join();
    otherEditor.join();
    EXPECT_TRUE(finite);
}

}  // namespace
}  // namespace zendrik
