// SPDX-License-Identifier: GPL-3.0-or-later
// One instance of the instrument as an LV2 plug-in: the instrument core fed
// from an atom port and saved through the host's state interface, the host's
// ports, atoms and state turned into calls on the core.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include "engine/effect_program.h"
#include "instrument/instrument.h"
#include "instrument/plugin_format.h"
#include "lv2/lv2_uris.h"

namespace zendrik::lv2 {

class Lv2Instance final : private PluginFormat {
public:
    Lv2Instance(double sampleRate, const LV2_URID_Map& map);
    ~Lv2Instance() override;
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    // [audio]
    void ConnectPort(uint32_t port, void* data) noexcept;
    void Run(uint32_t frames) noexcept;

    // [ui] The host's state interface: save may run beside the audio thread.
    LV2_State_Status Save(LV2_State_Store_Function store, LV2_State_Handle handle, const LV2_Feature* const* features);
    LV2_State_Status Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                             const LV2_Feature* const* features);

    // [ui] True once after the audio side asked the editor to refresh.
    bool TakeUpdateRequest() { return updatePending_.exchange(false, std::memory_order_acq_rel); }

    // [ui] The instrument this instance wraps, which its editor edits.
    Instrument& instrument() { return *instrument_; }

private:
    void TakeEvents(uint32_t frames) noexcept;
    void TakePosition(const LV2_Atom_Object& position) noexcept;
    // PluginFormat: LV2 has no pause around a preset load and no vendor string.
    bool HostTempo(double& bpm) noexcept override;
    void UpdateSampleRate() noexcept override {}
    float SampleRate() const noexcept override { return sampleRate_; }
    void RequestUpdate() noexcept override { updatePending_.store(true, std::memory_order_release); }
    std::string HostVendor() const override { return {}; }
    void suspend() override {}
    void resume() override {}

    const float sampleRate_;
    const Uris uris_;
    const LV2_Atom_Sequence* events_ = nullptr;
    float* left_ = nullptr;
    float* right_ = nullptr;
    std::atomic<double> hostTempo_{0.0};  // 0: the host has sent no tempo yet
    std::atomic<bool> updatePending_{false};
    std::unique_ptr<EffectProgram> record_;
    std::unique_ptr<Instrument> instrument_;
};

}  // namespace zendrik::lv2
