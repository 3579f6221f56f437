// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument itself, whichever format a host loads it through: the Beat
// record it plays, the sound engine, loop and program loading, the one save
// snapshot, the display texts, and the editor's host. host/ (VST 2) and lv2/
// wrap it, turning their requests into calls on it and answering its
// questions through PluginFormat. Each operation says which host thread may
// call it: [audio] the audio thread (never allocates, locks or blocks), [ui]
// the user-interface thread, [any] either.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editor/editor_host.h"
#include "engine/beat_engine.h"
#include "engine/effect_program.h"
#include "engine/engine_host.h"
#include "engine/midi_intake.h"
#include "instrument/plugin_format.h"
#include "persist/display_texts.h"

namespace zendrik {

class Instrument final : private EngineHost, public EditorHost {
public:
    // [ui] The core over `record`, which the format keeps for as long as the core lives.
    Instrument(EffectProgram& record, PluginFormat& format);
    ~Instrument() override;
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // [audio] Adds the Voices' sound into both outputs.
    void Render(float* left, float* right, int32_t frames) noexcept;
    // [audio] The intake for one block's MIDI messages: Take each, then Finish.
    MidiIntake Midi() noexcept { return MidiIntake(*engine_, static_cast<EngineHost&>(*this)); }

    // [ui] What every save stores: the instance's own snapshot of the record,
    // valid until the next call, as the audio thread writes the live record meanwhile.
    const EffectProgram& Snapshot();
    // [ui] A host's program chunk, which may ask the user for a moved loop; false
    // (the program kept) when it is refused. The whole face shows the new program.
    bool LoadProgram(const void* data, int32_t byteSize);
    // [ui] A session the host restores, where no one may be there to ask.
    // `unheldLoop`, when not empty, is the loop path the record could not
    // hold: the playing loop stays and the info line says why.
    bool RestoreSession(const EffectProgram& incoming, const std::string& unheldLoop);
    // [ui] The program's name, cleaned as a name is stored; the stored name comes back.
    std::string RenameProgram(std::string_view name);

    // EditorHost, [ui]
    EffectProgram& record() override { return record_; }
    BeatEngine& engine() override { return *engine_; }
    DisplayTexts& displayTexts() override { return displayTexts_; }
    bool& fixedWaveMode() override { return fixedWave_; }
    std::string HostVendor() const override { return format_.HostVendor(); }
    void suspend() override { format_.suspend(); }
    void resume() override { format_.resume(); }
    // [any] Also the engine's, from inside the audio block.
    bool HostTempo(double& bpm) noexcept override { return format_.HostTempo(bpm); }
    void RequestUpdate() noexcept override { format_.RequestUpdate(); }

private:
    // A loaded program: the face redraws everything, as loading takes no status bits.
    void ShowNewProgram();
    // EngineHost, [any]
    void UpdateSampleRate() noexcept override { format_.UpdateSampleRate(); }
    float SampleRate() const noexcept override { return format_.SampleRate(); }

    EffectProgram& record_;
    PluginFormat& format_;
    DisplayTexts displayTexts_;
    bool fixedWave_ = false;
    std::unique_ptr<BeatEngine> engine_;
    std::unique_ptr<EffectProgram> snapshot_ = std::make_unique<EffectProgram>();
};

}  // namespace zendrik
