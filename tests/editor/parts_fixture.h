// SPDX-License-Identifier: GPL-3.0-or-later
// An instance with a loop of its own and the standard editor on it, driven
// by mouse events in the parts view's coordinates, as the form hands them on.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "editor/face/artwork.h"
#include "editor/panels/parts_geometry.h"
#include "engine/even_markers.h"
#include "engine/shared_field.h"
#include "form_fixture.h"

namespace zendrik::testing {

class PartsViewFixture : public ::testing::Test {
protected:
    using MouseButton = platform::MouseButton;

    // A stereo loop of 88200 frames: one bar at 120 BPM, every part recognisable.
    PartsViewFixture() {
        zhost::testing::WriteWave16(loop, 2, 88200, 44100, [](int channel, int frame) {
            return static_cast<int16_t>((frame % 4410) * 7 - channel * 3000);
        });
        instance.LoadLoop(loop);
        SetPartCount(16);
    }

    void SetPartCount(int n) {
        EffectProgram& r = record();
        r.partCount = n;
        r.bars = 1;
        r.tempo = 120.0f;
        SetEvenMarkers(r);
        instance.instrument().engine().ComputeLoopTiming();
    }
    // Every step empty, then notes of part p on the steps given.
    void ClearPattern(int k = 0) {
        Pattern& p = record().pattern(k);
        for (int s = 0; s < kStepCount; ++s) {
            p.steps[s] = 0;
            p.lengths[s] = 1.0f;
            p.pitches[s] = 1.0f;
            p.volumes[s] = 1.0f;
        }
    }
    void Note(int s, uint8_t part, float length = 1.0f, float pitch = 1.0f, float volume = 1.0f) {
        Pattern& p = pattern();
        p.steps[s] = part;
        p.lengths[s] = length;
        p.pitches[s] = pitch;
        p.volumes[s] = volume;
    }
    void Open(uint8_t mode = kPartsMode) {
        editor = std::make_unique<Editor>(instance, false);
        SetMode(mode);
    }
    void SetMode(uint8_t mode) {
        form().state.editMode = mode;
        form().RepaintPanel(PanelId::kParts);
    }

    // Mouse events at panel coordinates; the shift state holds the pressed button.
    static unsigned Held(MouseButton b) {
        return b == MouseButton::kLeft    ? platform::kLeftHeld
               : b == MouseButton::kRight ? platform::kRightHeld
                                          : platform::kMiddleHeld;
    }
    void Down(int x, int y, MouseButton b = MouseButton::kLeft, unsigned keys = 0) {
        held = Held(b);
        form().MouseDown({b, keys | held, x + layout::kParts.left, y + layout::kParts.top});
    }
    void Move(int x, int y, unsigned keys = 0) {
        form().MouseMove({MouseButton::kLeft, keys | held, x + layout::kParts.left, y + layout::kParts.top});
    }
    void Up(int x, int y, MouseButton b = MouseButton::kLeft) {
        held = 0;
        form().MouseUp({b, 0, x + layout::kParts.left, y + layout::kParts.top});
    }
    void Click(int x, int y, MouseButton b = MouseButton::kLeft, unsigned keys = 0) {
        Down(x, y, b, keys);
        Up(x, y, b);
    }

    // A pixel of the back buffer at panel coordinates.
    Rgb Pixel(int x, int y) const {
        const platform::PixelBuffer b = editor->form->backBuffer();
        return b.pixels[(y + layout::kParts.top) * b.width + x + layout::kParts.left];
    }
    int StepX(int s) const { return parts::StepX(s, 2 * record().partCount); }
    // The middle of step s's column.
    int MidX(int s) const { return (StepX(s) + StepX(s + 1)) / 2; }

    EditorForm& form() { return *editor->form; }
    EffectProgram& record() const { return const_cast<Instance&>(instance).record(); }
    Pattern& pattern() { return record().pattern(form_pattern()); }
    int form_pattern() const { return editor ? editor->form->state.curPattern : 0; }
    BeatEngine& engine() { return instance.instrument().engine(); }

    zhost::testing::TempFolder folder;
    std::string loop = folder.File("parts loop.wav");
    Instance instance;
    std::unique_ptr<Editor> editor;
    unsigned held = 0;
};

}  // namespace zendrik::testing
