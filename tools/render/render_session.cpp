// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/render_session.h"

#include <algorithm>
#include <cmath>

#include "tools/render/input_error.h"

namespace zrender {

namespace {

// Converts a score's seconds to the nearest frames, then plays them through an instance.
// PlanRender fixes the messages and the total length; Render walks that plan from frame 0, setting
// the host's position and tempo before each block is rendered. Both buffers are reused, so a sink
// must finish with them before it returns.
int64_t FrameAt(double seconds, double sampleRate) { return std::llround(seconds * sampleRate); }

}  // namespace

RenderPlan PlanRender(const Score& score, double sampleRate, double tailSeconds,
                      const std::vector<TempoChange>& hostTempo) {
    RenderPlan plan{{}, FrameAt(score.endSeconds + tailSeconds, sampleRate), hostTempo};
    if (plan.frames <= 0) throw InputError("nothing to render: the notes end at 0 seconds and --tail is 0");
    for (const TimedEvent& e : score.events) {
        plan.messages.push_back({FrameAt(e.seconds, sampleRate), e.status, e.data1, e.data2});
    }
    return plan;
}

void Render(zhost::Instance& instance, zhost::HostState& host, const RenderPlan& plan, int32_t blockSize,
            const BlockSink& sink) {
    zhost::MidiSchedule schedule(plan.messages);
    std::vector<float> left(static_cast<size_t>(blockSize));
    std::vector<float> right(static_cast<size_t>(blockSize));
    for (int64_t start = 0; start < plan.frames; start += blockSize) {
        // The last block may be shorter: 1100 frames in blocks of 512 give 512, 512 and 76.
        const auto frames = static_cast<int32_t>(std::min<int64_t>(blockSize, plan.frames - start));
        host.samplePosition = static_cast<double>(start);
        // Looked up at the block's start only, so a change inside a block is reported from the
        // next one.
        host.tempo = TempoAt(plan.hostTempo, static_cast<double>(start) / host.sampleRate);
        zhost::RenderBlock(instance, schedule.Take(start, frames), left.data(), right.data(), frames);
        sink(left.data(), right.data(), frames);
    }
}

}  // namespace zrender
