// SPDX-License-Identifier: GPL-3.0-or-later
// What is to be played, independent of the sample rate: MIDI messages at times
// in seconds, where the piece ends, and the tempo a host reports meanwhile.
#pragma once

#include <cstdint>
#include <vector>

namespace zrender {

struct TimedEvent {
    double seconds;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

struct TempoChange {
    double seconds;
    double bpm;
};

struct Score {
    std::vector<TimedEvent> events;  // in playing order
    double endSeconds = 0.0;
    std::vector<TempoChange> tempos;  // rising times; the first at 0
};

// The tempo in force at a time: the last change at or before it.
double TempoAt(const std::vector<TempoChange>& tempos, double seconds);

}  // namespace zrender
