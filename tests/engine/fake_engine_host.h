// SPDX-License-Identifier: GPL-3.0-or-later
// An engine host for engine-level tests: a fixed rate and a settable tempo.
#pragma once

#include <optional>

#include "engine/engine_host.h"

namespace zendrik::testing {

class FakeEngineHost : public EngineHost {
public:
    void RequestUpdate() noexcept override { ++updates; }
    bool HostTempo(double& bpm) noexcept override {
        if (!tempo) return false;
        bpm = *tempo;
        return true;
    }
    void UpdateSampleRate() noexcept override { ++rateRequests; }  // one for each grid published
    float SampleRate() const noexcept override { return rate; }

    float rate = 44100.0f;
    std::optional<double> tempo;
    int updates = 0;
    int rateRequests = 0;
};

}  // namespace zendrik::testing
