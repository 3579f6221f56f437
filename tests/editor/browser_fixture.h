// SPDX-License-Identifier: GPL-3.0-or-later
// An instance and its editor with the standard panels, over a private preset
// folder whose dialogs answer from a script; presses and keys go into the
// form as the window hands them over.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/face/artwork.h"
#include "editor/panels/preset_list.h"
#include "engine/shared_field.h"
#include "form_fixture.h"
#include "tests/persist/sandbox.h"

namespace zendrik::testing {

inline constexpr int kLoopLength = 8000;
inline constexpr int kEntryColumnWidth = 137;
inline constexpr int kEntryHeight = 14;

// The record's bytes as a preset file holds them, without what only the running instance writes.
inline std::vector<uint8_t> StoredBytes(const EffectProgram& record) {
    auto copy = std::make_unique<EffectProgram>();
    std::memcpy(static_cast<void*>(copy.get()), &record, kRecordSize);
    copy->sampleData = 0;
    copy->keysDown = 0;
    copy->refreshRequests = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(copy.get());
    return {bytes, bytes + kRecordSize};
}

inline std::vector<uint8_t> StoredBytes(const std::vector<uint8_t>& file) {
    auto copy = std::make_unique<EffectProgram>();
    std::memcpy(static_cast<void*>(copy.get()), file.data(), kRecordSize);
    return StoredBytes(*copy);
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        presets = sandbox.PresetFolder();
        WriteLoop(loop, kLoopLength);
        Reopen();
    }
    void TearDown() override { FakeHost::vendor.clear(); }

    // A new instance (it asks the host's vendor as it is made) with the loop, and its editor.
    void Reopen() {
        editor.reset();
        instance = std::make_unique<Instance>();
        instance->LoadLoop(loop);
        editor = std::make_unique<Editor>(*instance,
                                          [this](PanelContext& context, PanelId id) { return MakePanel(context, id); });
    }
    // The standard panels, unless a test puts one of its own in a place.
    virtual std::unique_ptr<Panel> MakePanel(PanelContext& context, PanelId id) {
        return MakeStandardPanel(context, id);
    }

    EditorForm& form() { return *editor->form; }
    EffectProgram& record() { return instance->record(); }
    bool& fixedWave() { return instance->instrument().fixedWaveMode(); }
    const ListBox& list() { return dynamic_cast<PresetList&>(form().panel(PanelId::kPresetList)).list(); }
    const std::vector<std::string>& Entries() { return list().items(); }
    bool ListShown() { return form().PanelVisible(PanelId::kPresetList); }

    void Press(Point at, unsigned shift = 0, platform::MouseButton button = platform::MouseButton::kLeft) {
        const unsigned held = button == platform::MouseButton::kLeft ? platform::kLeftHeld : platform::kRightHeld;
        form().MouseDown({button, shift | held, at.x, at.y});
    }
    void Release(Point at, unsigned shift = 0, platform::MouseButton button = platform::MouseButton::kLeft) {
        form().MouseUp({button, shift, at.x, at.y});
    }
    void Click(Point at, unsigned shift = 0, platform::MouseButton button = platform::MouseButton::kLeft) {
        Press(at, shift, button);
        Release(at, shift, button);
    }
    // x in the preset bar's own coordinates.
    void ClickBar(int x) { Click({layout::kPresetBar.left + x, layout::kPresetBar.top + 8}); }
    void OpenPresets() { ClickBar(20); }
    void ClickLoadWave() { ClickBar(100); }
    void ClickFixWave() { ClickBar(180); }

    // The middle of entry i while the list shows its first column.
    Point EntryPoint(int i) {
        const int rows = list().rows();
        return {layout::kPresetList.left + i / rows * kEntryColumnWidth + 30,
                layout::kPresetList.top + i % rows * kEntryHeight + kEntryHeight / 2};
    }
    void ClickEntry(int i, unsigned shift = 0) { Click(EntryPoint(i), shift); }
    // The preset entry of that name; -1 when there is none.
    int IndexOf(const std::string& entry) {
        const auto& e = Entries();
        if (e.size() < 2) return -1;
        const auto it = std::find(e.begin() + 2, e.end(), entry);
        return it == e.end() ? -1 : static_cast<int>(it - e.begin());
    }
    void Type(std::string_view keys) {
        for (const char c : keys) form().CharacterTyped(c);
    }

    void WritePreset(const std::string& name, const EffectProgram& r) {
        WriteBytes(presets + "/" + name, &r, kRecordSize);
    }

    // Pixels of the form's back buffer.
    Rgb Pixel(Point p) {
        const platform::PixelBuffer b = form().backBuffer();
        return b.pixels[p.y * b.width + p.x];
    }
    // Whether the rectangle of the form shows image `index` of `list` with its top-left at `at`.
    bool ShowsImage(Point at, List which, int index) {
        const ImageList& images = form().artwork().list(which);
        for (int y = 0; y < images.height(); ++y) {
            for (int x = 0; x < images.width(); ++x) {
                const Rgb want = images.strip().at(index * images.width() + x, y) & 0xFFFFFF;
                if (Pixel({at.x + x, at.y + y}) != want) return false;
            }
        }
        return true;
    }
    bool ShowsBackground(const Rect& r) {
        const Image& background = form().artwork().background;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (Pixel({x, y}) != (background.at(x, y) & 0xFFFFFF)) return false;
            }
        }
        return true;
    }

    Sandbox sandbox;
    std::string presets;
    std::string loop = sandbox.File("beat.wav");
    std::unique_ptr<Instance> instance;
    std::unique_ptr<Editor> editor;
};

}  // namespace zendrik::testing
