// SPDX-License-Identifier: GPL-3.0-or-later
// The URIs the LV2 instance speaks, mapped once to the host's numbers.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

namespace zendrik::lv2 {

// Turns the URIs for events, time positions and saved state into the host's numbers once, so that
// later code compares plain integers instead of strings. The constructor sends them through the
// private Map, and the numbers mean something only to the host whose map gave them.
inline constexpr char kPluginUri[] = "urn:orvanek:zendrik";
inline constexpr char kUiUri[] = "urn:orvanek:zendrik#ui";
// Save stores under this key and the loop key, and Restore asks for the same two, so changing
// either string would leave the state in existing projects unfound.
inline constexpr char kRecordKeyUri[] = "urn:orvanek:zendrik#record";
inline constexpr char kLoopKeyUri[] = "urn:orvanek:zendrik#loop";

struct Uris {
    explicit Uris(const LV2_URID_Map& map)
        : midiEvent(Map(map, LV2_MIDI__MidiEvent)),
          object(Map(map, LV2_ATOM__Object)),
          blank(Map(map, LV2_ATOM__Blank)),
          timePosition(Map(map, LV2_TIME__Position)),
          beatsPerMinute(Map(map, LV2_TIME__beatsPerMinute)),
          atomFloat(Map(map, LV2_ATOM__Float)),
          atomDouble(Map(map, LV2_ATOM__Double)),
          atomInt(Map(map, LV2_ATOM__Int)),
          atomLong(Map(map, LV2_ATOM__Long)),
          atomChunk(Map(map, LV2_ATOM__Chunk)),
          atomPath(Map(map, LV2_ATOM__Path)),
          recordKey(Map(map, kRecordKeyUri)),
          loopKey(Map(map, kLoopKeyUri)) {}

    LV2_URID midiEvent, object, blank, timePosition, beatsPerMinute;
    LV2_URID atomFloat, atomDouble, atomInt, atomLong, atomChunk, atomPath;
    LV2_URID recordKey, loopKey;

private:
    static LV2_URID Map(const LV2_URID_Map& map, const char* uri) { return map.map(map.handle, uri); }
};

}  // namespace zendrik::lv2
