// SPDX-License-Identifier: GPL-3.0-or-later
// A small LV2 host on lilv: loads the built bundle, maps URIs, feeds an atom
// sequence of MIDI and tempo events block by block and reads both outputs;
// saves and restores the instance's state through the plug-in's interface.
#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/hostlib/plugin_host.h"

namespace zendrik::testing {

// Maps URIs to numbers and back, as every host must offer; from any thread,
// since the plug-in's audio and state calls both map.
class UridMap {
public:
    UridMap();
    LV2_URID Map(const char* uri);
    const char* Unmap(LV2_URID urid) const;
    LV2_URID_Map* map() { return &map_; }
    LV2_URID_Unmap* unmap() { return &unmap_; }

private:
    mutable std::mutex lock_;
    std::map<std::string, LV2_URID> ids_;
    std::deque<std::string> uris_;  // what Unmap hands out stays where it is
    LV2_URID_Map map_;
    LV2_URID_Unmap unmap_;
};

class Lv2World {
public:
    // Loads every bundle of the build's LV2 folder.
    Lv2World();
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    const LilvPlugin* Plugin() const;
    LilvWorld* world() const { return world_; }
    UridMap& urids() { return urids_; }
    const LV2_Feature* const* Features() const { return features_; }

private:
    LilvWorld* world_;
    UridMap urids_;
    LV2_Feature mapFeature_;
    LV2_Feature unmapFeature_;
    const LV2_Feature* features_[3];
};

class Lv2Plugin {
public:
    Lv2Plugin(Lv2World& world, double rate);
    ~Lv2Plugin();
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    LilvInstance* instance() const { return instance_; }
    // One block: the messages (frames into the block), and the host tempo when given.
    void Run(const std::vector<zhost::MidiMessage>& messages, const double* tempo, float* left, float* right,
             uint32_t frames);
    // One block of an event sequence as given, in a buffer that ends where the bytes end.
    void RunSequence(const std::vector<uint8_t>& sequence, float* left, float* right, uint32_t frames);
    // The atom type in which Run sends the host tempo.
    enum class TempoAtom { kFloat, kDouble, kInt, kLong };
    TempoAtom tempoAs = TempoAtom::kFloat;
    // The record restored as a host restores a session: a chunk property and a loop path property.
    LV2_State_Status Restore(const std::vector<uint8_t>& record, const std::string& loopPath);
    // What the plug-in saves, with mapped paths as the mapping hands them back.
    struct Saved {
        std::vector<uint8_t> record;
        std::string loop;
    };
    Saved Save();

private:
    const LV2_State_Interface* State() const;

    Lv2World& world_;
    LilvInstance* instance_;
    std::vector<uint8_t> sequence_;
};

// Renders a performance block by block through either plug-in format.
std::vector<float> RenderLv2(Lv2Plugin& plugin, const std::vector<zhost::TimedMidi>& midi, const double* tempo,
                             int64_t frames, int32_t block);
std::vector<float> RenderVst(zhost::Instance& instance, const std::vector<zhost::TimedMidi>& midi, int64_t frames,
                             int32_t block);

}  // namespace zendrik::testing
