// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/lv2/lv2_test_host.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

namespace zendrik::testing {

namespace {

// Plays the host's part for the plug-in: it hands out ids for URIs, loads the bundle, feeds events
// and audio buffers to an instance, and keeps saved state in memory. The world owns the id map and
// the feature list that instances are created with, so it has to outlive them. Run() builds one
// block's events in a buffer the instance object owns, and the two render functions cut a timed
// list of notes into such blocks for either build. Restore() and Save() talk to the plug-in
// through callbacks on a property table that lives for one call.
constexpr char kPluginUri[] = "urn:orvanek:zendrik";
// Room for one block's events. A note takes 24 bytes with time stamp, header and padding, so about
// 2730 fit.
constexpr size_t kSequenceBytes = 1 << 16;

// The handle is the UridMap itself, put there by its constructor, since a C callback has no object
// of its own.
LV2_URID MapUri(LV2_URID_Map_Handle handle, const char* uri) { return static_cast<UridMap*>(handle)->Map(uri); }
const char* UnmapUrid(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
    return static_cast<UridMap*>(handle)->Unmap(urid);
}

// The state the plug-in stores or is handed, key by key.
struct Properties {
    UridMap* urids;
    // Property key to the value's type and bytes.
    std::map<uint32_t, std::pair<uint32_t, std::vector<uint8_t>>> values;
};

// Copies the bytes, as the plug-in's pointer need not last beyond the call. A key stored twice
// keeps the later value.
LV2_State_Status Store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t) {
    const auto* bytes = static_cast<const uint8_t*>(value);
    static_cast<Properties*>(handle)->values[key] = {type, std::vector<uint8_t>(bytes, bytes + size)};
    return LV2_STATE_SUCCESS;
}

// The pointer leads into the table, so it holds as long as the table is alive and unchanged, which
// covers the restore call. Null for an absent key tells the plug-in that the state has no such
// property.
const void* Retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) {
    auto& values = static_cast<Properties*>(handle)->values;
    const auto found = values.find(key);
    if (found == values.end()) return nullptr;
    *size = found->second.second.size();
    *type = found->second.first;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return found->second.second.data();
}

// Paths pass unchanged, as a host that keeps absolute paths maps them.
char* SamePath(LV2_State_Map_Path_Handle, const char* path) { return strdup(path); }

}  // namespace

// Both C structs keep this object's address, so the map has to stay where it was built.
UridMap::UridMap() : map_{this, MapUri}, unmap_{this, UnmapUrid} {}

// Looking up and adding happen under one lock, so two threads asking for the same new URI get one
// id. Ids are positions counted from 1, because LV2 keeps 0 for "no id": the first URI becomes 1
// and sits at index 0.
LV2_URID UridMap::Map(const char* uri) {
    const std::lock_guard<std::mutex> hold(lock_);
    const auto found = ids_.find(uri);
    if (found != ids_.end()) return found->second;
    uris_.emplace_back(uri);
    const auto id = static_cast<LV2_URID>(uris_.size());
    ids_.emplace(uri, id);
    return id;
}

// Gives null for 0 and for ids never handed out.
const char* UridMap::Unmap(LV2_URID urid) const {
    const std::lock_guard<std::mutex> hold(lock_);
    return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1].c_str() : nullptr;
}

Lv2World::Lv2World()
    : world_(lilv_world_new()),
      mapFeature_{LV2_URID__map, urids_.map()},
      unmapFeature_{LV2_URID__unmap, urids_.unmap()},
      features_{&mapFeature_, &unmapFeature_, nullptr} {
    // The slash at the end matters: a bundle's URI names a folder, and the paths in its manifest
    // are resolved against it.
    LilvNode* bundle = lilv_new_file_uri(world_, nullptr, ZENDRIK_LV2_BUNDLE "/");
    lilv_world_load_bundle(world_, bundle);
    lilv_node_free(bundle);
}

Lv2World::~Lv2World() { lilv_world_free(world_); }

// The plug-in found belongs to the world and is not freed by the caller; only the URI node made
// for the search is.
const LilvPlugin* Lv2World::Plugin() const {
    LilvNode* uri = lilv_new_uri(world_, kPluginUri);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri);
    lilv_node_free(uri);
    if (!plugin) throw std::runtime_error("the bundle holds no plug-in urn:orvanek:zendrik");
    return plugin;
}

Lv2Plugin::Lv2Plugin(Lv2World& world, double rate)
    : world_(world),
      instance_(lilv_plugin_instantiate(world.Plugin(), rate, world.Features())),
      sequence_(kSequenceBytes) {
    // Throwing here keeps the destructor from running, so a null instance is never deactivated or
    // freed.
    if (!instance_) throw std::runtime_error("the plug-in refused the instance");
    lilv_instance_activate(instance_);
}

Lv2Plugin::~Lv2Plugin() {
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
}

void Lv2Plugin::Run(const std::vector<zhost::MidiMessage>& messages, const double* tempo, float* left, float* right,
                    uint32_t frames) {
    UridMap& urids = world_.urids();
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, urids.map());
    lv2_atom_forge_set_buffer(&forge, sequence_.data(), sequence_.size());
    LV2_Atom_Forge_Frame sequence;
    // Unit 0 means that the time stamps count frames.
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    // The tempo goes in before the notes at frame 0, so it is known when the first note of the
    // block arrives. Without a tempo no position event is written.
    if (tempo) {
        lv2_atom_forge_frame_time(&forge, 0);
        LV2_Atom_Forge_Frame position;
        lv2_atom_forge_object(&forge, &position, 0, urids.Map(LV2_TIME__Position));
        lv2_atom_forge_key(&forge, urids.Map(LV2_TIME__beatsPerMinute));
        switch (tempoAs) {
            case TempoAtom::kFloat: lv2_atom_forge_float(&forge, static_cast<float>(*tempo)); break;
            case TempoAtom::kDouble: lv2_atom_forge_double(&forge, *tempo); break;
            // The integer types drop the fraction: 133.7 would arrive as 133.
            case TempoAtom::kInt: lv2_atom_forge_int(&forge, static_cast<int32_t>(*tempo)); break;
            case TempoAtom::kLong: lv2_atom_forge_long(&forge, static_cast<int64_t>(*tempo)); break;
        }
        // The object has to be closed before the notes are written, or the forge would add their
        // bytes to its size.
        lv2_atom_forge_pop(&forge, &position);
    }
    // Written in the order given, and a sequence needs rising times, so the messages must already
    // be sorted by frame.
    for (const zhost::MidiMessage& m : messages) {
        const uint8_t bytes[3] = {m.status, m.data1, m.data2};
        lv2_atom_forge_frame_time(&forge, m.deltaFrames);
        // Writes the header alone; the write after it adds the 3 bytes and pads them to 8.
        lv2_atom_forge_atom(&forge, 3, urids.Map(LV2_MIDI__MidiEvent));
        lv2_atom_forge_write(&forge, bytes, 3);
    }
    lv2_atom_forge_pop(&forge, &sequence);
    // Port 0 takes the events, 1 and 2 the left and right output. They are connected anew each
    // time, as the caller's buffers may differ from run to run.
    lilv_instance_connect_port(instance_, 0, sequence_.data());
    lilv_instance_connect_port(instance_, 1, left);
    lilv_instance_connect_port(instance_, 2, right);
    lilv_instance_run(instance_, frames);
}

void Lv2Plugin::RunSequence(const std::vector<uint8_t>& sequence, float* left, float* right, uint32_t frames) {
    // Its own allocation, so that AddressSanitizer sees every read past its end.
    const auto buffer = std::make_unique<uint8_t[]>(sequence.size());
    std::memcpy(buffer.get(), sequence.data(), sequence.size());
    lilv_instance_connect_port(instance_, 0, buffer.get());
    lilv_instance_connect_port(instance_, 1, left);
    lilv_instance_connect_port(instance_, 2, right);
    lilv_instance_run(instance_, frames);
    // The buffer is freed on return, so the event port is pointed back at memory that lasts as
    // long as the instance.
    lilv_instance_connect_port(instance_, 0, sequence_.data());
}

// The interface holds functions only, so both callers pass the instance's handle along with it.
const LV2_State_Interface* Lv2Plugin::State() const {
    return static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
}

LV2_State_Status Lv2Plugin::Restore(const std::vector<uint8_t>& record, const std::string& loopPath) {
    UridMap& urids = world_.urids();
    Properties properties{&urids, {}};
    properties.values[urids.Map("urn:orvanek:zendrik#record")] = {urids.Map(LV2_ATOM__Chunk), record};
    // An empty path leaves the property out altogether, and the plug-in then has only the path
    // inside the record.
    if (!loopPath.empty()) {
        std::vector<uint8_t> path(loopPath.begin(), loopPath.end());
        // An LV2 path value counts its closing zero in its size.
        path.push_back(0);
        properties.values[urids.Map("urn:orvanek:zendrik#loop")] = {urids.Map(LV2_ATOM__Path), path};
    }
    LV2_State_Map_Path mapPath{nullptr, SamePath, SamePath};
    const LV2_Feature mapFeature{LV2_STATE__mapPath, &mapPath};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    return State()->restore(lilv_instance_get_handle(instance_), Retrieve, &properties, 0, features);
}

Lv2Plugin::Saved Lv2Plugin::Save() {
    UridMap& urids = world_.urids();
    Properties properties{&urids, {}};
    LV2_State_Map_Path mapPath{nullptr, SamePath, SamePath};
    const LV2_Feature mapFeature{LV2_STATE__mapPath, &mapPath};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    State()->save(lilv_instance_get_handle(instance_), Store, &properties, 0, features);
    Saved saved;
    // A key the plug-in did not store comes out as an empty vector, which a test sees as an empty
    // record or loop.
    saved.record = properties.values[urids.Map("urn:orvanek:zendrik#record")].second;
    const std::vector<uint8_t>& loop = properties.values[urids.Map("urn:orvanek:zendrik#loop")].second;
    // Reads up to the closing zero that is stored with the path.
    if (!loop.empty()) saved.loop = reinterpret_cast<const char*>(loop.data());
    return saved;
}

// Returns left and right in turn, so 60000 frames give 120000 values. The tempo, if there is one,
// is sent again with each block.
std::vector<float> RenderLv2(Lv2Plugin& plugin, const std::vector<zhost::TimedMidi>& midi, const double* tempo,
                             int64_t frames, int32_t block) {
    zhost::MidiSchedule schedule(midi);
    std::vector<float> out;
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    for (int64_t at = 0; at < frames; at += block) {
        // The last block holds what is left: in blocks of 4096 the one at 57344 has 2656 frames.
        const auto n = static_cast<int32_t>(std::min<int64_t>(block, frames - at));
        plugin.Run(schedule.Take(at, n), tempo, left.data(), right.data(), static_cast<uint32_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            out.push_back(left[static_cast<size_t>(i)]);
            out.push_back(right[static_cast<size_t>(i)]);
        }
    }
    return out;
}

// Walks the blocks as RenderLv2 does, so the two results can be compared index by index. It takes
// no tempo, which has to be set on the instance's host beforehand.
std::vector<float> RenderVst(zhost::Instance& instance, const std::vector<zhost::TimedMidi>& midi, int64_t frames,
                             int32_t block) {
    zhost::MidiSchedule schedule(midi);
    std::vector<float> out;
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    for (int64_t at = 0; at < frames; at += block) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(block, frames - at));
        zhost::RenderBlock(instance, schedule.Take(at, n), left.data(), right.data(), n);
        for (int32_t i = 0; i < n; ++i) {
            out.push_back(left[static_cast<size_t>(i)]);
            out.push_back(right[static_cast<size_t>(i)]);
        }
    }
    return out;
}

}  // namespace zendrik::testing
