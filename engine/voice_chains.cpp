// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/voice_chains.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/voice_cursor.h"

namespace zendrik {

namespace {

// Enough chains in flight to cover one chain's latency with the others' work.
constexpr int kLanes = 4;

struct Chain {
    ChainTape* tape;
    int64_t pos;
    float frac;
    float speed;
    float speedDelta;  // 0 for a tail, whose speed stays
};

// One frame as the renderer plays it: wrap, note the read, glide, advance.
// A tail does not glide; adding its zero delta leaves its speed as it is.
inline void Step(int64_t& pos, float& frac, float& speed, float speedDelta, int32_t* tapePos, float* tapeFrac,
                 int64_t last) {
    const int64_t p = Wrapped(pos, last);
    *tapePos = static_cast<int32_t>(p);
    *tapeFrac = frac;
    speed += speedDelta;
    Cursor c{p, frac};
    Advance(c, speed);
    pos = c.pos;
    frac = c.frac;
}

// Adding +0 would turn a speed of -0 into +0, and with it the sign of a zero fraction.
void RunTailAlone(Chain& chain, int64_t last) {
    ChainTape& t = *chain.tape;
    for (int32_t i = 0; i < t.frames; ++i) {
        const int64_t p = Wrapped(chain.pos, last);
        t.pos[i] = static_cast<int32_t>(p);
        t.frac[i] = chain.frac;
        Cursor c{p, chain.frac};
        Advance(c, chain.speed);
        chain.pos = c.pos;
        chain.frac = c.frac;
    }
}

// Longest first, so that the lanes run out together. Most chains span the
// whole block: an insertion sort passes over them once.
void LongestFirst(Chain* chains, int count) {
    for (int i = 1; i < count; ++i) {
        const Chain chain = chains[i];
        int j = i;
        for (; j > 0 && chains[j - 1].tape->frames < chain.tape->frames; --j) chains[j] = chains[j - 1];
        chains[j] = chain;
    }
}

void Finish(const Chain& chain) {
    chain.tape->endPos = chain.pos;
    chain.tape->endFrac = chain.frac;
    chain.tape->endSpeed = chain.speed;
}

// Lanes take the chains in turn: when one ends, its lane takes the next. A
// lane with no chain left runs a stand-in whose reads go to a scratch tape.
class Lanes {
public:
    Lanes(Chain* chains, int count, ChainTape& scratch) : chains_(chains), count_(count), scratch_(scratch) {}

    void Run(int64_t last) {
        for (int k = 0; k < kLanes; ++k) Refill(k);
        while (busy_ > 0) {
            int32_t frames = INT32_MAX;
            for (int k = 0; k < kLanes; ++k) {
                if (lane_[k] >= 0) frames = std::min(frames, chains_[lane_[k]].tape->frames - done_[k]);
            }
            RunTogether(frames, last);
            for (int k = 0; k < kLanes; ++k) {
                if (lane_[k] < 0 || done_[k] < chains_[lane_[k]].tape->frames) continue;
                Store(k);
                Finish(chains_[lane_[k]]);
                --busy_;
                Refill(k);
            }
        }
    }

private:
    void Refill(int k) {
        done_[k] = 0;
        if (next_ < count_) {
            lane_[k] = next_++;
            ++busy_;
            const Chain& c = chains_[lane_[k]];
            pos_[k] = c.pos;
            frac_[k] = c.frac;
            speed_[k] = c.speed;
            delta_[k] = c.speedDelta;
            tapePos_[k] = c.tape->pos;
            tapeFrac_[k] = c.tape->frac;
        } else {
            lane_[k] = -1;
            pos_[k] = 0;
            frac_[k] = 0.0f;
            speed_[k] = 0.0f;
            delta_[k] = 0.0f;
            tapePos_[k] = scratch_.pos;
            tapeFrac_[k] = scratch_.frac;
        }
    }

    void Store(int k) {
        Chain& c = chains_[lane_[k]];
        c.pos = pos_[k];
        c.frac = frac_[k];
        c.speed = speed_[k];
    }

    // The lanes' state in locals for the run, frame by frame across the lanes.
    void RunTogether(int32_t frames, int64_t last) {
        int64_t pos[kLanes];
        float frac[kLanes], speed[kLanes], delta[kLanes];
        int32_t* tapePos[kLanes];
        float* tapeFrac[kLanes];
        for (int k = 0; k < kLanes; ++k) {
            pos[k] = pos_[k];
            frac[k] = frac_[k];
            speed[k] = speed_[k];
            delta[k] = delta_[k];
            const int32_t at = lane_[k] >= 0 ? done_[k] : 0;
            tapePos[k] = tapePos_[k] + at;
            tapeFrac[k] = tapeFrac_[k] + at;
        }
        for (int32_t i = 0; i < frames; ++i) {
#pragma GCC unroll 4
            for (int k = 0; k < kLanes; ++k) {
                Step(pos[k], frac[k], speed[k], delta[k], tapePos[k] + i, tapeFrac[k] + i, last);
            }
        }
        for (int k = 0; k < kLanes; ++k) {
            pos_[k] = pos[k];
            frac_[k] = frac[k];
            speed_[k] = speed[k];
            done_[k] += frames;
        }
    }

    Chain* chains_;
    int count_;
    ChainTape& scratch_;
    int next_ = 0;
    int busy_ = 0;
    int lane_[kLanes] = {};
    int32_t done_[kLanes] = {};
    int64_t pos_[kLanes] = {};
    float frac_[kLanes] = {}, speed_[kLanes] = {}, delta_[kLanes] = {};
    int32_t* tapePos_[kLanes] = {};
    float* tapeFrac_[kLanes] = {};
};

}  // namespace

ChainPlanner::ChainPlanner()
    : positions_(static_cast<size_t>((2 * kVoiceCount + 1) * kTapeFrames)),
      fractions_(static_cast<size_t>((2 * kVoiceCount + 1) * kTapeFrames)) {
    const auto scratch = static_cast<size_t>(2 * kVoiceCount * kTapeFrames);
    scratch_.pos = &positions_[scratch];
    scratch_.frac = &fractions_[scratch];
}

// Each block's tapes lie one after the other, as long as they are: tapes a
// whole tape's length apart would share the same few cache sets and evict
// each other before the renderer reads them.
void ChainPlanner::Place(ChainTape& tape, size_t& used) {
    tape.pos = &positions_[used];
    tape.frac = &fractions_[used];
    used += static_cast<size_t>(tape.frames);
}

void ChainPlanner::Plan(const Voice* voices, const int* indices, const int32_t* counts, int voiceCount,
                        const LoopSamples& samples) noexcept {
    Chain chains[2 * kVoiceCount];
    int count = 0;
    size_t used = 0;
    for (int i = 0; i < voiceCount; ++i) {
        VoiceChains& c = chains_[indices[i]];
        c.tail.frames = 0;
        c.hold.frames = 0;
        const Voice& voice = voices[indices[i]];
        const int32_t span = std::min(counts[i], kTapeFrames);
        if (span < kLeastFrames) continue;
        // The call mixes the tail first, from its first frame on; then a hold it finds in progress.
        if (voice.tailCount > 0) {
            c.tail.frames = std::min(voice.tailCount, span);
            Place(c.tail, used);
            Chain tail{&c.tail, voice.tailPos, voice.tailFrac, voice.tailSpeed, 0.0f};
            c.tail.start = {voice.tailPos, voice.tailFrac};
            c.tail.startSpeed = voice.tailSpeed;
            c.tail.startDelta = 0.0f;
            if (std::signbit(voice.tailSpeed) && voice.tailSpeed == 0.0f) {
                RunTailAlone(tail, samples.last);
                Finish(tail);
            } else {
                chains[count++] = tail;
            }
        }
        if (voice.phase == kHold && voice.holdCount > 0 &&
            !AdvancesByWholeFrames(voice.speed, voice.speedDelta, voice.readFrac)) {
            c.hold.frames = std::min(voice.holdCount, span);
            Place(c.hold, used);
            chains[count++] = {&c.hold, voice.readPos, voice.readFrac, voice.speed, voice.speedDelta};
            c.hold.start = {voice.readPos, voice.readFrac};
            c.hold.startSpeed = voice.speed;
            c.hold.startDelta = voice.speedDelta;
        }
    }
    LongestFirst(chains, count);
    Lanes(chains, count, scratch_).Run(samples.last);
}

}  // namespace zendrik
