// SPDX-License-Identifier: GPL-3.0-or-later
// The step sequencer and sample player of one Voice. Runs on the audio thread:
// no allocation, no locks, no calls out; every count is guarded so that any
// record bytes give finite output and reads inside the sample data.
#include "engine/voice_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/numeric.h"
#include "engine/shared_field.h"
#include "engine/voice_cursor.h"

namespace zendrik {

namespace {

// Note setups in a row that consume no frame before a span counts as silence.
constexpr int kMaxEmptyNotes = 2 * kStepCount + 2;

struct Reader {
    const float* data;
    int64_t last;
    int64_t channel;
};

// Reads one interpolated frame at a wrapped position, weighted by amp, into both outputs.
inline void MixAt(const Reader& r, int64_t pos, float frac, float amp, float* left, float* right) {
    const float* l = r.data + pos;
    const float* rr = l + r.channel;
    const double f = frac;
    const double a = amp;
    *left = static_cast<float>(*left + (l[0] + (static_cast<double>(l[1]) - l[0]) * f) * a);
    *right = static_cast<float>(*right + (rr[0] + (static_cast<double>(rr[1]) - rr[0]) * f) * a);
}

// Two lanes of a register: the compiler's vector types, which need no header.
using Floats2 = float __attribute__((vector_size(8)));
using Doubles2 = double __attribute__((vector_size(16)));

// MixAt with both channels in one register: the same operations on each
// channel, so the same bits, in about half the instructions. Only for two
// output buffers: into one, the right channel must see the left one's sum.
inline void MixAtPaired(const Reader& r, int64_t pos, float frac, float amp, float* left, float* right) {
    Floats2 leftPair, rightPair;
    std::memcpy(&leftPair, r.data + pos, sizeof leftPair);
    std::memcpy(&rightPair, r.data + pos + r.channel, sizeof rightPair);
    const Doubles2 l = __builtin_convertvector(leftPair, Doubles2);
    const Doubles2 rr = __builtin_convertvector(rightPair, Doubles2);
    const Doubles2 x0 = __builtin_shufflevector(l, rr, 0, 2);
    const Doubles2 x1 = __builtin_shufflevector(l, rr, 1, 3);
    const double f = frac;
    const double a = amp;
    const Doubles2 read = (x0 + (x1 - x0) * f) * a;
    const Floats2 outputs = {*left, *right};
    const Floats2 sums = __builtin_convertvector(__builtin_convertvector(outputs, Doubles2) + read, Floats2);
    *left = sums[0];
    *right = sums[1];
}

// Reads one interpolated frame at the cursor, weighted by amp, into both outputs.
// kPaired: both channels at once, as a planned block mixes; the reference keeps MixAt.
template <bool kPaired>
inline void MixFrame(const Reader& r, Cursor& c, float amp, float* left, float* right) {
    if (c.pos >= r.last) {
        c.pos = 0;
    } else if (c.pos < 0) {
        c.pos = r.last;
    }
    if constexpr (kPaired) {
        MixAtPaired(r, c.pos, c.frac, amp, left, right);
    } else {
        MixAt(r, c.pos, c.frac, amp, left, right);
    }
}

// The fade gain never falls below silence.
inline float Lowered(float gain, float step) {
    const float g = gain - step;
    return g > 0.0f ? g : 0.0f;
}

inline float SaneSpeed(double speed) {
    if (!(std::fabs(speed) <= kMaxSpeed)) return speed > 0 ? kMaxSpeed : speed < 0 ? -kMaxSpeed : 0.0f;
    return static_cast<float>(speed);
}

template <bool kPaired>
void PlayAttack(Voice& v, const Reader& r, float* left, float* right, int32_t frames) {
    Cursor c{v.readPos, v.readFrac};
    float gain = v.gain, env = v.env, speed = v.speed;
    const float fadeStep = v.fadeStep, envStep = v.envStep, speedDelta = v.speedDelta;
    for (int32_t i = 0; i < frames; ++i) {
        MixFrame<kPaired>(r, c, env * gain, left + i, right + i);
        gain = Lowered(gain, fadeStep);
        env += envStep;
        speed += speedDelta;
        Advance(c, speed);
    }
    v.attackCount -= frames;
    v.readPos = c.pos;
    v.readFrac = c.frac;
    v.gain = gain;
    v.env = env;
    v.speed = speed;
}

template <bool kPaired, bool kFading>
void HoldByWholeFrames(Voice& v, const Reader& r, float* left, float* right, int32_t frames) {
    Cursor c{v.readPos, v.readFrac};
    float gain = v.gain;
    const float env = v.env, fadeStep = v.fadeStep;
    const auto step = static_cast<int64_t>(v.speed);
    for (int32_t i = 0; i < frames; ++i) {
        MixFrame<kPaired>(r, c, env * gain, left + i, right + i);
        if constexpr (kFading) gain = Lowered(gain, fadeStep);
        c.pos += step;
    }
    v.readPos = c.pos;
    v.gain = gain;
}

// The general hold: any speed, any glide.
template <bool kPaired>
inline void HoldFrames(Voice& v, const Reader& r, float* left, float* right, int32_t frames) {
    Cursor c{v.readPos, v.readFrac};
    float gain = v.gain, speed = v.speed;
    const float env = v.env, fadeStep = v.fadeStep, speedDelta = v.speedDelta;
    for (int32_t i = 0; i < frames; ++i) {
        MixFrame<kPaired>(r, c, env * gain, left + i, right + i);
        gain = Lowered(gain, fadeStep);
        speed += speedDelta;
        Advance(c, speed);
    }
    v.readPos = c.pos;
    v.readFrac = c.frac;
    v.gain = gain;
    v.speed = speed;
}

// The hold's first reads as the chain planner found them: the frames that
// HoldFrames would mix first, leaving the cursor and speed it would leave;
// the frames beyond the tape as HoldFrames plays them.
[[gnu::noinline]] void HoldFromTape(Voice& v, const Reader& r, const ChainTape& t, float* left, float* right,
                                    int32_t frames) {
    float gain = v.gain;
    const float env = v.env, fadeStep = v.fadeStep;
    for (int32_t i = 0; i < t.frames; ++i) {
        MixAtPaired(r, t.pos[i], t.frac[i], env * gain, left + i, right + i);
        gain = Lowered(gain, fadeStep);
    }
    v.gain = gain;
    v.readPos = t.endPos;
    v.readFrac = t.endFrac;
    v.speed = t.endSpeed;
    HoldFrames<true>(v, r, left + t.frames, right + t.frames, frames - t.frames);
}

template <bool kPlanned>
void PlayHold(Voice& v, const Reader& r, float* left, float* right, int32_t frames, ChainTape* planned) {
    if (AdvancesByWholeFrames(v.speed, v.speedDelta, v.readFrac)) {
        if (v.fadeStep == 0.0f) {
            HoldByWholeFrames<kPlanned, false>(v, r, left, right, frames);
        } else {
            HoldByWholeFrames<kPlanned, true>(v, r, left, right, frames);
        }
        return;
    }
    if (kPlanned && planned->frames > 0) {
        const bool taped =
            planned->frames <= frames && planned->StartsAt({v.readPos, v.readFrac}, v.speed, v.speedDelta);
        if (taped) HoldFromTape(v, r, *planned, left, right, frames);
        planned->frames = 0;  // a plan serves the first hold only
        if (taped) return;
    }
    HoldFrames<kPlanned>(v, r, left, right, frames);
}

// The tail's reads as the chain planner found them, with the same amplitudes.
[[gnu::noinline]] void MixTailFromTape(Voice& v, const Reader& r, const ChainTape& t, float* left, float* right,
                                       int32_t frames) {
    float gain = v.gain, level = v.tailLevel;
    const float fadeStep = v.fadeStep, step = v.tailStep;
    for (int32_t i = 0; i < frames; ++i) {
        MixAtPaired(r, t.pos[i], t.frac[i], level * gain, left + i, right + i);
        gain = Lowered(gain, fadeStep);
        level -= step;
    }
    v.tailCount -= frames;
    v.tailPos = t.endPos;
    v.tailFrac = t.endFrac;
    v.tailLevel = level;
}

// The tail lies under what follows: it lowers only its own copy of the gain.
template <bool kPlanned>
void PlayTail(Voice& v, const Reader& r, float* left, float* right, int32_t frames, ChainTape* planned) {
    if (kPlanned) {
        const bool taped = planned->frames == frames && planned->StartsAt({v.tailPos, v.tailFrac}, v.tailSpeed, 0.0f);
        planned->frames = 0;  // a plan serves the first tail only
        if (taped) return MixTailFromTape(v, r, *planned, left, right, frames);
    }
    Cursor c{v.tailPos, v.tailFrac};
    float gain = v.gain, level = v.tailLevel;
    const float fadeStep = v.fadeStep, step = v.tailStep, speed = v.tailSpeed;
    for (int32_t i = 0; i < frames; ++i) {
        MixFrame<kPlanned>(r, c, level * gain, left + i, right + i);
        gain = Lowered(gain, fadeStep);
        level -= step;
        Advance(c, speed);
    }
    v.tailCount -= frames;
    v.tailPos = c.pos;
    v.tailFrac = c.frac;
    v.tailLevel = level;
}

// Sums the durations from the note's step to the next note: the note's time
// (its length, the last step counted fractionally) and the gap after it.
void MeasureNote(Voice& v, const Pattern& pattern, const LoopTiming& timing, int s, int n) {
    const int h = v.gridHalf;
    int32_t wait = 0, hold = 0;
    float len = LoadShared(pattern.lengths[s]);
    int t = s;
    do {
        const int32_t d = timing.stepGrid[t + h + 1] - timing.stepGrid[t + h];
        wait += d;
        len -= 1.0f;
        if (len <= 0.0f) {
            hold = TruncToInt32(static_cast<double>(d) * len + wait + hold);
            wait -= hold;
            len = 64.0f;
        }
        ++t;
    } while (t < 2 * n && LoadShared(pattern.steps[t]) == 0);
    if (hold == 0) {
        hold = wait;
        wait = 0;
    }
    v.holdCount = std::max(hold, 0);
    v.waitCount = std::max(wait, 0);
    if (t >= 2 * n) {
        v.stepIndex = 0;
        v.gridHalf = static_cast<int8_t>(v.gridHalf == 0 ? 2 * n : 0);
    } else {
        v.stepIndex = static_cast<int8_t>(t);
    }
}

// Scratch: the read speed glides along the note instead of staying at the pitch.
// Every speed is in loop frames per output frame: the pitch times the read ratio.
void SetUpScratch(Voice& v, float pitch, float amount, double ratio) {
    const int32_t frames = v.holdCount;
    v.speedDelta = 0.0f;
    v.speed = SaneSpeed(pitch * ratio);
    const double a = std::fabs(static_cast<double>(pitch));
    // A note of no time or a standing pitch has nothing to glide over.
    if (amount == 0.0f || a == 1.0 || a == 0.0 || frames <= 0) return;
    const double g = pitch >= 0 ? 1.0 : -1.0;
    const double n = frames;
    float u = static_cast<float>(n / (n * n * amount));
    if (a > 1) {
        v.speedDelta = SaneSpeed(2 * g * (a - 1) * u * ratio);
        v.speed = 0.0f;
        return;
    }
    const double w = 0.5 / a;
    u = static_cast<float>(2 * w * w * u);
    v.speed = SaneSpeed(n * u * g * ratio);
    v.speedDelta = SaneSpeed(-u * g * ratio);
}

void NoteSetup(Voice& v, const Pattern& pattern, const RenderContext& ctx, int n) {
    const int s = v.stepIndex & (kStepCount - 1);
    v.soundingStep.store(static_cast<int8_t>(s), std::memory_order_relaxed);
    v.readFrac = 0.0f;
    v.env = 0.0f;
    v.attackCount = std::max(LoadShared(ctx.record.attack), 0);
    const unsigned part = LoadShared(pattern.steps[s]);
    const bool silent = part == 0 || part > kMaxParts;  // an empty step 0 plays as silence
    const double volume = silent ? 0.0 : LoadShared(pattern.volumes[s]);
    v.envStep = static_cast<float>(v.level.load(std::memory_order_relaxed) * volume / v.attackCount);
    const float pitch = LoadShared(pattern.pitches[s]);
    const int marker = silent ? 0 : pitch > 0 ? static_cast<int>(part) - 1 : static_cast<int>(part);
    v.readPos = LoadShared(ctx.record.markers[marker]);
    MeasureNote(v, pattern, ctx.timing, s, n);
    if (v.holdCount < v.attackCount) v.attackCount = v.holdCount;
    SetUpScratch(v, pitch, LoadShared(pattern.scratch), ctx.timing.readRatio);
    v.holdCount -= v.attackCount;
    v.phase = kRamp;
}

void NoteEnd(Voice& v, const Pattern& pattern, const RenderContext& ctx, int n) {
    const double nominal = static_cast<double>(ctx.timing.loopLength) *
                           LoadShared(pattern.lengths[v.stepIndex & (kStepCount - 1)]) / (2 * n);
    int32_t tail = TruncToInt32(nominal + v.waitCount);
    const int32_t release = LoadShared(ctx.record.release);
    if (release < tail) tail = release;
    v.tailCount = std::max(tail, 0);
    v.tailStep = v.env / static_cast<float>(v.tailCount);
    v.tailPos = v.readPos;
    v.tailFrac = v.readFrac;
    v.tailSpeed = v.speed;
    v.tailLevel = v.env;
    v.phase = kWait;
}

// Without a plan the renderer carries no trace of the tapes, so that small
// blocks and the reference pay nothing for them.
template <bool kPlanned>
void Render(Voice& v, const Pattern& pattern, const RenderContext& ctx, float* left, float* right, int32_t start,
            int32_t count) {
    if (ctx.timing.loopLength <= 0) return;
    const Reader reader{ctx.samples.start, ctx.samples.last, ctx.samples.channelOffset};
    VoiceChains* const planned = ctx.planned;
    const int n = ClampParts(LoadShared(ctx.record.partCount));
    int32_t out = start;
    int32_t remaining = count;
    bool tailMixed = false;
    int emptyNotes = 0;
    while (remaining > 0) {
        if (v.tailCount > 0 && !tailMixed) {
            PlayTail<kPlanned>(v, reader, left + out, right + out, std::min(v.tailCount, remaining),
                               kPlanned ? &planned->tail : nullptr);
            tailMixed = true;
        }
        switch (v.phase) {
            case kWait:
                if (v.waitCount < remaining) {
                    out += v.waitCount;
                    remaining -= v.waitCount;
                    if (v.waitCount > 0) emptyNotes = 0;
                    v.phase = kNoteSetup;
                } else {
                    v.waitCount -= remaining;
                    remaining = 0;
                }
                break;
            case kBegin:
                v.stepIndex = 0;
                v.phase = kNoteSetup;
                break;
            case kNoteSetup:
                if (++emptyNotes > kMaxEmptyNotes) return;  // a grid without time
                NoteSetup(v, pattern, ctx, n);
                break;
            case kRamp: {
                const int32_t frames = std::min(v.attackCount, remaining);
                PlayAttack<kPlanned>(v, reader, left + out, right + out, frames);
                out += frames;
                remaining -= frames;
                if (frames > 0) emptyNotes = 0;
                if (v.attackCount <= 0) v.phase = kHold;
                break;
            }
            case kHold: {
                const int32_t frames = std::min(v.holdCount, remaining);
                PlayHold<kPlanned>(v, reader, left + out, right + out, frames, kPlanned ? &planned->hold : nullptr);
                out += frames;
                remaining -= frames;
                v.holdCount -= frames;
                if (frames > 0) emptyNotes = 0;
                if (v.holdCount <= 0) v.phase = kNoteEnd;
                break;
            }
            case kNoteEnd:
                NoteEnd(v, pattern, ctx, n);
                tailMixed = false;
                break;
            default: return;
        }
    }
}

}  // namespace

void RenderVoice(Voice& v, const Pattern& pattern, const RenderContext& ctx, float* left, float* right, int32_t start,
                 int32_t count) noexcept {
    Render<false>(v, pattern, ctx, left, right, start, count);
}

void RenderPlannedVoice(Voice& v, const Pattern& pattern, const RenderContext& ctx, float* left, float* right,
                        int32_t start, int32_t count) noexcept {
    if (left != right) {
        Render<true>(v, pattern, ctx, left, right, start, count);
    } else {
        Render<false>(v, pattern, ctx, left, right, start, count);
    }
}

}  // namespace zendrik
