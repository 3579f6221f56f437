// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/effect_program.h"

#include "engine/text_field.h"

namespace zendrik {

// Key patterns start with parts 1 to 16 on the even steps, each two steps long, so step 6 holds
// part 4; the preview holds only part 1 on step 0.
EffectProgram::EffectProgram() {
    CopyText(wavePath, "not loaded");
    CopyText(name, "empty");
    partCount = kMaxParts;
    bars = 1;
    tempo = kDefaultTempo;
    for (int k = 0; k < kPatternCount; ++k) {
        Pattern& p = pattern(k);
        for (int s = 0; s < kStepCount; ++s) {
            const bool previewStart = k == kPreviewPattern && s == 0;
            const bool keyStep = k != kPreviewPattern && s % 2 == 0;
            p.steps[s] = static_cast<uint8_t>(previewStart ? 1 : keyStep ? s / 2 + 1 : 0);
            p.lengths[s] = 2.0f;
            p.pitches[s] = 1.0f;
            p.volumes[s] = 1.0f;
        }
    }
}

// The nonzero test keeps an empty path from being read past its terminator; status texts such as
// "not loaded" fail both tests.
bool NamesWaveFile(const char* path) { return path[0] == '/' || (path[0] != '\0' && path[1] == ':'); }

}  // namespace zendrik
