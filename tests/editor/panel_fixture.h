// SPDX-License-Identifier: GPL-3.0-or-later
// An editor form with the standard panels, except for a parts view that
// writes down what the other panels ask of it, and mouse gestures in a
// panel's own coordinates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/face/artwork.h"
#include "engine/shared_field.h"
#include "form_fixture.h"

namespace zendrik::testing {

class PartsViewSpy : public Panel, public PartsViewCalls {
public:
    explicit PartsViewSpy(std::vector<std::string>& log) : Panel(PlaceOf(PanelId::kParts)), log_(log) {}
    void Paint(Canvas&) override { log_.push_back("paint parts"); }
    void RedrawSteps() override { log_.push_back("RedrawSteps"); }
    void DrawLengths() override { log_.push_back("DrawLengths"); }
    void DrawPitch(int s) override { log_.push_back("DrawPitch " + std::to_string(s)); }
    void DrawWaveStrip() override { log_.push_back("DrawWaveStrip"); }
    void DrawMarksPanel() override { log_.push_back("DrawMarksPanel"); }

private:
    // Owned by the PanelEditor, so it must outlive this panel.
    std::vector<std::string>& log_;
};

class PanelEditor {
public:
    explicit PanelEditor(Instance& instance) : instance_(instance) {
        form = std::make_unique<EditorForm>(
            instance.instrument(),
            [](const platform::PixelBuffer& buffer, platform::WindowEvents&) {
                return std::make_unique<HeadlessWindow>(buffer);
            },
            [this](PanelContext& context, PanelId id) -> std::unique_ptr<Panel> {
                if (id == PanelId::kParts) return std::make_unique<PartsViewSpy>(log);
                return MakeStandardPanel(context, id);
            });
        // Drops what the parts view was asked while the form was being built; the log then holds
        // only what the test itself causes.
        log.clear();
    }

    EditorState& state() { return form->state; }
    EffectProgram& record() { return instance_.record(); }
    Pattern& pattern(int k) { return record().pattern(k); }

    void Press(PanelId id, int x, int y, platform::MouseButton button = platform::MouseButton::kLeft) {
        form->MouseDown({button, HeldBit(button), PlaceOf(id).left + x, PlaceOf(id).top + y});
    }
    void Move(PanelId id, int x, int y) {
        // Moves report the left button as held, whichever button Press was given.
        form->MouseMove({platform::MouseButton::kLeft, platform::kLeftHeld, PlaceOf(id).left + x, PlaceOf(id).top + y});
    }
    void Release(PanelId id, int x, int y, platform::MouseButton button = platform::MouseButton::kLeft) {
        // No button counts as held any more once the release arrives.
        form->MouseUp({button, 0, PlaceOf(id).left + x, PlaceOf(id).top + y});
    }
    void Click(PanelId id, int x, int y, platform::MouseButton button = platform::MouseButton::kLeft) {
        Press(id, x, y, button);
        Release(id, x, y, button);
    }

    // A pixel of the back buffer, in the panel's coordinates.
    Rgb Pixel(PanelId id, int x, int y) const {
        const platform::PixelBuffer b = form->backBuffer();
        return b.pixels[(PlaceOf(id).top + y) * b.width + PlaceOf(id).left + x];
    }
    Rgb Background(PanelId id, int x, int y) const {
        // The mask drops the top byte, leaving the 24 colour bits to compare with a back buffer
        // pixel.
        return form->artwork().background.at(PlaceOf(id).left + x, PlaceOf(id).top + y) & 0xFFFFFF;
    }
    // True when the back buffer shows image `index` of `list` with its top-left at (x, y) of the panel.
    bool Shows(PanelId id, List list, int index, Point at) const {
        const ImageList& images = form->artwork().list(list);
        const Image& strip = images.strip();
        int compared = 0;
        for (int y = 0; y < images.height(); ++y) {
            for (int x = 0; x < images.width(); ++x) {
                // The images lie side by side in one strip: with a width of 20, image 2 starts at
                // column 40.
                const uint32_t source = strip.at(index * images.width() + x, y);
                if ((source >> 24) != 0xFF) continue;  // only opaque pixels are certain
                if (Pixel(id, at.x + x, at.y + y) != (source & 0xFFFFFF)) return false;
                ++compared;
            }
        }
        // An image without a single opaque pixel proves nothing, so it counts as not shown.
        return compared > 0;
    }
    // True when the area shows the background bitmap and nothing drawn over it.
    bool ShowsBackground(PanelId id, const Rect& area) const {
        // The right and bottom edges are exclusive, and an empty area passes.
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (Pixel(id, x, y) != Background(id, x, y)) return false;
            }
        }
        return true;
    }
    // Matches a whole entry, such as "DrawPitch 4", but tells neither how often nor in what order
    // it came.
    bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

    // Must stay declared before the form: members are destroyed in reverse order, and the parts
    // view inside the form holds a reference to this log.
    std::vector<std::string> log;
    std::unique_ptr<EditorForm> form;

private:
    static unsigned HeldBit(platform::MouseButton button) {
        switch (button) {
            case platform::MouseButton::kLeft: return platform::kLeftHeld;
            case platform::MouseButton::kRight: return platform::kRightHeld;
            default: return platform::kMiddleHeld;
        }
    }
    Instance& instance_;
};

}  // namespace zendrik::testing
