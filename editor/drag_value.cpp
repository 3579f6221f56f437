// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/drag_value.h"

#include <cmath>
#include <cstdio>

#include "engine/numeric.h"
#include "engine/shared_field.h"

namespace zendrik {

namespace {

// Turns the drag in progress into one line of text: the drag's kind picks the value, which is read
// at the moment of the call. DragValueText words most kinds itself and hands the four step kinds
// to StepValue once the edited index is known to be in range. A kind without a value gives an
// empty string. Texts pass through one 96-byte buffer, so a longer one is cut short.
template <class... Args>
std::string Format(const char* format, Args... args) {
    char text[96];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Rounds to the nearest whole percent, halves away from zero: 0.125 becomes 12.5 and shows as 13
// %.
std::string Percent(const char* what, double fraction) {
    return Format("%s : %ld %%", what, std::lround(fraction * 100.0));
}

// A rate of zero or less gives 0.0 instead of a division by zero; 441 frames at 44100 Hz give 10
// ms.
double Milliseconds(int32_t frames, float sampleRate) { return sampleRate > 0.0f ? frames * 1000.0 / sampleRate : 0.0; }

// The seven digits of the tempo display, truncated as the display truncates them.
std::string Tempo(float tempo) {
    const int32_t v = TruncToInt32(static_cast<double>(tempo) * 10000.0);
    // The padding to four digits keeps zeros after the point: 120.0625 becomes 1200625, which
    // splits into 120 and 625 and shows as 120.0625.
    return Format("TEMPO : %d.%04d BPM", v / 10000, v % 10000);
}

// A pitch is a speed ratio; its sign is the direction.
std::string Pitch(int step, float pitch) {
    // A ratio of 2 gives +12.0 and -0.5 gives -12.0 with BACKWARDS. Zero has an infinite
    // logarithm, which is shown as 0.0.
    const double semitones = 12.0 * std::log2(std::fabs(static_cast<double>(pitch)));
    return Format("STEP %d : PITCH %+.1f SEMITONES%s", step + 1, std::isfinite(semitones) ? semitones : 0.0,
                  pitch > 0.0f ? "" : ", BACKWARDS");
}

std::string StepValue(const Pattern& pattern, DragKind kind, int s) {
    switch (kind) {
        case DragKind::kStepPart: {
            // Part 0 marks an empty step, so parts already count from 1, while the step index
            // counts from 0 and needs the + 1.
            const int part = LoadShared(pattern.steps[s]);
            return part == 0 ? Format("STEP %d : EMPTY", s + 1) : Format("STEP %d : PART %d", s + 1, part);
        }
        case DragKind::kStepPitch: return Pitch(s, LoadShared(pattern.pitches[s]));
        case DragKind::kStepVolume:
            return Format("STEP %d : VOLUME %ld %%", s + 1, std::lround(LoadShared(pattern.volumes[s]) * 100.0));
        // Only kStepLength gets here, since DragValueText passes on no other kind than the four
        // step kinds.
        default:
            return Format("STEP %d : LENGTH %.2f STEPS", s + 1, static_cast<double>(LoadShared(pattern.lengths[s])));
    }
}

}  // namespace

std::string DragValueText(const EffectProgram& record, const EditorState& state, float sampleRate) {
    const int edited = state.editedIndex;
    switch (state.dragKind) {
        case DragKind::kBarCount: return Format("BARS : %d", LoadShared(record.bars));
        case DragKind::kPartCount: return Format("PARTS : %d", LoadShared(record.partCount));
        case DragKind::kStepInterval: return Format("STEP INTERVAL : %d", state.stepInterval);
        case DragKind::kTempo: return Tempo(LoadShared(record.tempo));
        case DragKind::kScratch: return Percent("SCRATCH", LoadShared(record.pattern(state.curPattern).scratch));
        case DragKind::kGrooveStrength: return Percent("GROOVE STRENGTH", LoadShared(record.grooveAmount));
        case DragKind::kZoom: return Percent("ZOOM", state.zoomEnd - state.zoomStart);
        case DragKind::kAttackRelease:
            return Format("ATTACK : %.2f ms    RELEASE : %.2f ms", Milliseconds(LoadShared(record.attack), sampleRate),
                          Milliseconds(LoadShared(record.release), sampleRate));
        case DragKind::kFade: return Format("FADE : %.0f ms", Milliseconds(LoadShared(record.fade), sampleRate));
        case DragKind::kMarker:
            if (edited < 0 || edited >= kMarkerCount) return {};
            // Numbered as the marker labels are: marker 0 begins part 1.
            return Format("MARKER %d : %.1f ms", edited, Milliseconds(LoadShared(record.markers[edited]), sampleRate));
        case DragKind::kStepLength:
        case DragKind::kStepPart:
        case DragKind::kStepPitch:
        case DragKind::kStepVolume:
            // The index is -1 from the press until a step is chosen, and must not reach the arrays
            // before that.
            if (edited < 0 || edited >= kStepCount) return {};
            return StepValue(record.pattern(state.curPattern), state.dragKind, edited);
        default: return {};
    }
}

}  // namespace zendrik
