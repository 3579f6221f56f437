// The host of the stress tests: it answers the time request with a tempo that
// another thread may change while the audio thread asks for it.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/vst2_abi.h"

namespace zendrik::testing {

inline std::atomic<double> hostTempo{120.0};

inline intptr_t TempoHost(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    thread_local vst2::VstTimeInfo info{};
    if (opcode == vst2::audioMasterVersion) return 2400;
    if (opcode != vst2::audioMasterGetTime) return 0;
    info.tempo = hostTempo.load();
    info.flags = vst2::kVstTempoValid;
    return reinterpret_cast<intptr_t>(&info);
}

}  // namespace zendrik::testing
