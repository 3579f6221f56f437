// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel, the keyboard, the button strips and the scratch strip
// driven by mouse events on the user-interface thread while the audio thread
// plays every key: under ThreadSanitizer every field they share is whole.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "editor/editor_form.h"
#include "editor/kit/headless_window.h"
#include "engine/text_field.h"
#include "host/my_plug.h"
#include "persist/loop_loading.h"
#include "tests/host/wav_fixture.h"
#include "tests/stress/stress_host.h"

namespace zendrik {
namespace {

using testing::hostTempo;
constexpr auto Host = testing::TempoHost;

class Gestures {
public:
    explicit Gestures(EditorForm& form) : form_(form) {}
    void Press(PanelId id, int x, int y) { form_.MouseDown(At(id, x, y)); }
    void Move(PanelId id, int x, int y) { form_.MouseMove(At(id, x, y)); }
    void Release(PanelId id, int x, int y) { form_.MouseUp(At(id, x, y)); }
    void Click(PanelId id, int x, int y) {
        Press(id, x, y);
        Release(id, x, y);
    }

private:
    static platform::MouseEvent At(PanelId id, int x, int y) {
        return {platform::MouseButton::kLeft, platform::kLeftHeld, PlaceOf(id).left + x, PlaceOf(id).top + y};
    }
    EditorForm& form_;
};

// One round of what a musician does with these panels.
void PlayWithThePanels(Gestures& g, int round) {
    const PanelId controls = PanelId::kControls;
    g.Press(controls, (round * 37) % 182, 30);  // part count, across the row
    for (int x = 0; x < 182; x += 26) g.Move(controls, (x + round * 13) % 190 - 5, 30);
    g.Release(controls, 40, 30);
    g.Press(controls, (round * 11) % 120, 50);  // bar count
    g.Move(controls, (round * 29) % 120, 50);
    g.Release(controls, 0, 50);
    if (round % 5 == 0) g.Click(controls, 100, 70);  // the tempo lock, on and off
    g.Press(controls, (round * 7) % 59, 70);         // the tempo, by one digit
    for (int m = 0; m < 4; ++m) g.Move(controls, 3, 70 + (round % 2 ? -5 : 5) * (m + 1));
    g.Release(controls, 3, 60);
    g.Click(controls, 120, 10);  // copy
    const Point keys[] = {{70, 60}, {10, 90}, {40, 45}, {300, 95}};
    const Point& key = keys[round % 4];
    g.Click(PanelId::kChooser, key.x, key.y);  // choose, or hold, the key
    g.Click(controls, 160, 10);                // paste
    g.Press(PanelId::kScratch, 16 + round % 129, 8);
    g.Move(PanelId::kScratch, 144 - round % 129, 8);
    g.Release(PanelId::kScratch, 0, 8);
    g.Click(PanelId::kDownButtons, 30, 25 + 20 * (round % 3));  // reset, pitch reset, length reset
    g.Click(PanelId::kLeftButtons, 10, 29 * (round % 5) + 3);   // the edit modes
}

TEST(PanelDrags, ThePanelsEditWhileEveryKeyPlays) {
    hostTempo = 133.0;
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    zhost::testing::WriteWave16(loop, 2, 30000, 44100,
                                [](int c, int f) { return static_cast<int16_t>((f * 7 + c) % 30000); });
    MyPlug plug(Host);
    CopyText(plug.record().wavePath, loop);
    zendrik::LoadLoop(plug.instrument().engine(), plug.instrument().displayTexts(), zendrik::LoopMarkers::kFromRecord);
    HeadlessWindow* window = nullptr;
    EditorForm form(plug.instrument(), [&](const platform::PixelBuffer& buffer, platform::WindowEvents&) {
        auto made = std::make_unique<HeadlessWindow>(buffer);
        window = made.get();
        return made;
    });
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread user([&] {
        Gestures gestures(form);
        for (int round = 0; !stop; ++round) {
            PlayWithThePanels(gestures, round);
            form.RefreshFromEngine();
            if (window) window->ForgetShown();
            hostTempo = 70.0 + round % 150;
            ++rounds;
        }
    });

    std::vector<float> left(256), right(256);
    bool finite = true;
    for (int block = 0; block < 2000 || rounds < 100; ++block) {
        const auto off = [block](int key) { return (block + key) % 40 == 39; };
        const bool send = block % 20 == 0 || block % 40 == 39;
        finite = testing::PlayEveryKey(plug, send, 5, off, left.data(), right.data()) && finite;
    }
    stop = true;
    user.join();
    EXPECT_TRUE(finite);
}

}  // namespace
}  // namespace zendrik
