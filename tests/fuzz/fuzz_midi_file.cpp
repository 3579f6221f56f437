// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the renderer's MIDI file: refused with a message, or read into
// a score in playing order at finite times that plans a render.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/render/input_error.h"
#include "tools/render/midi_file.h"
#include "tools/render/render_session.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckScore(const zrender::Score& score) {
    double last = 0.0;
    for (const zrender::TimedEvent& e : score.events) {
        Require(std::isfinite(e.seconds) && e.seconds >= last);
        last = e.seconds;
    }
    Require(std::isfinite(score.endSeconds) && score.endSeconds >= last);
    Require(!score.tempos.empty() && score.tempos.front().seconds == 0.0);
    for (size_t i = 0; i < score.tempos.size(); ++i) {
        Require(std::isfinite(score.tempos[i].bpm) && score.tempos[i].bpm > 0.0);
        if (i > 0) Require(score.tempos[i].seconds > score.tempos[i - 1].seconds);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zrender::Score score;
    try {
        score = zrender::ParseMidiFile(std::vector<uint8_t>(data, data + size));
    } catch (const zrender::InputError&) {
        return 0;
    }
    CheckScore(score);
    try {
        const zrender::RenderPlan plan = zrender::PlanRender(score, 44100.0, 1.0, score.tempos);
        Require(plan.frames >= 0);
    } catch (const zrender::InputError&) {
    }
    return 0;
}
