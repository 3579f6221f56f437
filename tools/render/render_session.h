// SPDX-License-Identifier: GPL-3.0-or-later
// The offline transport: turns a score into frames at the sample rate and
// plays it through an instance block by block, telling the plug-in the
// position and tempo of every block.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/hostlib/plugin_host.h"
#include "tools/render/score.h"

namespace zrender {

struct RenderPlan {
    std::vector<zhost::TimedMidi> messages;
    int64_t frames;
    std::vector<TempoChange> hostTempo;
};

// Throws InputError when there is nothing to render.
RenderPlan PlanRender(const Score& score, double sampleRate, double tailSeconds,
                      const std::vector<TempoChange>& hostTempo);

using BlockSink = std::function<void(const float* left, const float* right, int32_t frames)>;

void Render(zhost::Instance& instance, zhost::HostState& host, const RenderPlan& plan, int32_t blockSize,
            const BlockSink& sink);

}  // namespace zrender
