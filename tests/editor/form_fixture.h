// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in instance in this process, as the library's entry makes it, and
// an editor form on it with a headless window and panels that write down
// what they are asked to do.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "editor/kit/headless_window.h"
#include "engine/text_field.h"
#include "host/instance_table.h"
#include "host/my_plug.h"
#include "persist/loop_loading.h"
#include "tests/host/wav_fixture.h"

namespace zendrik::testing {

// The host's answers; one host for the whole test program.
struct FakeHost {
    // Empty means that the host has no time information to give: the request is then answered with
    // 0.
    static inline std::optional<double> tempo;
    // Its address is returned to the plug-in, so it has to outlive the call.
    static inline vst2::VstTimeInfo timeInfo{};
    static inline std::string vendor;           // read by an instance when it is made
    static inline int sampleRateQuestions = 0;  // one at the start of every loop timing computation

    // The callback handed to the plug-in in place of a real host's. An opcode that is not handled
    // here gets 0, which also goes for the sample rate: that question is counted and then falls
    // through. 2400 is how VST 2.4 states its version.
    static intptr_t Answer(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
        if (opcode == vst2::audioMasterVersion) return 2400;
        if (opcode == vst2::audioMasterGetSampleRate) ++sampleRateQuestions;
        if (opcode == vst2::audioMasterGetVendorString && ptr) {
            std::strncpy(static_cast<char*>(ptr), vendor.c_str(), vst2::kVstMaxVendorStrLen - 1);
            return 1;
        }
        if (opcode == vst2::audioMasterGetTime && tempo) {
            timeInfo.tempo = *tempo;
            timeInfo.flags = vst2::kVstTempoValid;
            return reinterpret_cast<intptr_t>(&timeInfo);
        }
        return 0;
    }
};

// Writes one line per call, such as "down 8 5,6 9": the call, the panel's number, the position as
// the panel received it and the button and key flags. It draws nothing.
class RecordingPanel : public Panel {
public:
    RecordingPanel(PanelId id, std::vector<std::string>& log) : Panel(PlaceOf(id)), id_(id), log_(log) {}

    void Paint(Canvas&) override { log_.push_back("paint " + Name()); }
    void RefreshFromEngine(uint32_t requests) override {
        log_.push_back("refresh " + Name() + " " + std::to_string(requests));
    }
    void MouseDown(const platform::MouseEvent& e) override { Mouse("down", e); }
    void MouseMove(const platform::MouseEvent& e) override { Mouse("move", e); }
    void MouseUp(const platform::MouseEvent& e) override { Mouse("up", e); }

private:
    std::string Name() const { return std::to_string(static_cast<int>(id_)); }
    void Mouse(const char* what, const platform::MouseEvent& e) {
        log_.push_back(std::string(what) + " " + Name() + " " + std::to_string(e.x) + "," + std::to_string(e.y) + " " +
                       std::to_string(e.shift));
    }
    PanelId id_;
    // A reference to the owner's list, which has to outlive the panel.
    std::vector<std::string>& log_;
};

inline constexpr int kParts = static_cast<int>(PanelId::kParts);
inline constexpr int kControls = static_cast<int>(PanelId::kControls);
inline constexpr int kChooser = static_cast<int>(PanelId::kChooser);

// Creates the plug-in through CreateInstance and closes it through the dispatcher, as a host
// would. Copying is disabled because two copies would close the same effect twice.
class Instance {
public:
    Instance() : effect_(CreateInstance(&FakeHost::Answer)), slot_(CurrentInstance()) {}
    ~Instance() {
        if (effect_) effect_->dispatcher(effect_, vst2::effClose, 0, 0, nullptr, 0.0f);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Looked up by slot at each call rather than kept as a pointer.
    MyPlug& plug() { return *InstanceAt(slot_); }
    Instrument& instrument() { return plug().instrument(); }
    EffectProgram& record() { return plug().record(); }
    int32_t slot() const { return slot_; }
    vst2::AEffect* effect() { return effect_; }

    void LoadLoop(const std::string& path) {
        // The loader is given no path of its own, so the path has to be in the record before the
        // call.
        CopyText(record().wavePath, path);
        // Qualified because the member function of the same name hides the free one.
        zendrik::LoadLoop(instrument().engine(), instrument().displayTexts(), zendrik::LoopMarkers::kFromRecord);
    }

private:
    vst2::AEffect* effect_;
    // Declared after effect_ and so initialised after it: the current instance can be asked for
    // only once it has been created.
    int32_t slot_;
};

// A form of the instance with recording panels.
class Editor {
public:
    // The panel maker captures this, and the recording panels keep a reference to the log, so an
    // Editor must stay where it was constructed.
    explicit Editor(Instance& instance, bool recording = true) {
        EditorForm::PanelMaker maker = MakeStandardPanel;
        if (recording) {
            maker = [this](PanelContext&, PanelId id) -> std::unique_ptr<Panel> {
                auto panel = std::make_unique<RecordingPanel>(id, log);
                // Hidden from the start, so the preset list takes no part in the painting at
                // creation.
                panel->set_visible(id != PanelId::kPresetList);
                return panel;
            };
        }
        Open(instance, maker);
    }
    Editor(Instance& instance, const EditorForm::PanelMaker& maker) { Open(instance, maker); }

    // Declared before the form and so destroyed after it: panels can still write here while the
    // form closes.
    std::vector<std::string> log;
    // Not owned: the window itself is handed to the form, and this pointer is good only while the
    // form lives.
    HeadlessWindow* window = nullptr;
    std::unique_ptr<EditorForm> form;

private:
    void Open(Instance& instance, const EditorForm::PanelMaker& maker) {
        form = std::make_unique<EditorForm>(
            instance.instrument(),
            [this](const platform::PixelBuffer& buffer, platform::WindowEvents&) {
                auto made = std::make_unique<HeadlessWindow>(buffer);
                window = made.get();
                return made;
            },
            maker);
    }
};

// Writes a stereo 16 bit loop whose samples climb by 37 a frame from -10000 and wrap below 10000,
// about every 540 frames. The second channel runs 1000 ahead, so frame 0 holds -10000 and -9000.
inline void WriteLoop(const std::string& path, int frames) {
    zhost::testing::WriteWave16(path, 2, frames, 44100, [](int channel, int frame) {
        return static_cast<int16_t>((frame * 37 + channel * 1000) % 20000 - 10000);
    });
}

}  // namespace zendrik::testing
