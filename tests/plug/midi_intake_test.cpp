// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI intake as a host feeds it, read in the plug-in object's live record
// (the chunk holds no status words): which keys are down, what the editor is
// asked to refresh, and which events are ignored.
#include <gtest/gtest.h>

#include <vector>

#include "engine/shared_field.h"
#include "host/my_plug.h"
#include "tools/hostlib/plugin_host.h"

namespace zendrik {
namespace {

using zhost::MidiEventList;
using zhost::MidiMessage;

// Lists of MIDI messages go through effProcessEvents into a real MyPlug, and two words of its
// record are read back: the mask of held keys and the refresh requests. Bit n of the mask stands
// for note 36 + n, so note 60 sets bit 24. Both words stay in the plug between lists, so the table
// builds a new plug for each row, while the later tests send two lists to the same one on purpose.
intptr_t Host(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

struct Status {
    uint32_t keysDown;
    uint32_t refresh;
};

Status SendList(MyPlug& plug, MidiEventList list) {
    vst2::AEffect* effect = plug.getAeffect();
    EXPECT_EQ(effect->dispatcher(effect, vst2::effProcessEvents, 0, 0, list.get(), 0.0f), 1);
    return {LoadShared(plug.record().keysDown), LoadShared(plug.record().refreshRequests)};
}

TEST(MidiIntake, KeysAndRefreshBitsByEventList) {
    struct Row {
        const char* what;
        std::vector<MidiMessage> events;
        Status expected;
    };
    // In these rows a note in range, on or off, requests refresh bit 2, and all notes off adds 4.
    // The row with the controller at offset 5 shows the order: note 41 arrives later, at offset 9,
    // yet ends up released too, so the mask is 0 and the refresh word is 6.
    const Row rows[] = {
        {"notes outside 36..67 change nothing", {{0, 0x90, 35, 100}, {0, 0x90, 68, 100}}, {0, 0}},
        {"note 36 on channel 1 is key 0", {{0, 0x90, 36, 100}}, {1u << 0, 2}},
        {"note 67 on channel 16 is key 31", {{0, 0x9F, 67, 100}}, {1u << 31, 2}},
        {"note 60 at offset 100", {{100, 0x90, 60, 127}}, {1u << 24, 2}},
        {"velocity 0 is a note-off", {{0, 0x90, 40, 100}, {10, 0x90, 40, 0}}, {0, 2}},
        {"a note-off alone still asks for the lamps", {{0, 0x80, 41, 64}}, {0, 2}},
        {"on, on, off of one key keeps it held",
         {{0, 0x90, 41, 90}, {1, 0x90, 41, 90}, {2, 0x80, 41, 0}},
         {1u << 5, 2}},
        {"all notes off acts after the whole list",
         {{0, 0x90, 40, 100}, {5, 0xB0, 123, 0}, {9, 0x90, 41, 100}},
         {0, 2 | 4}},
        {"all notes off on channel 10 with value 127", {{0, 0x90, 40, 100}, {0, 0xB9, 123, 127}}, {0, 2 | 4}},
        {"other controllers, pitch bend and aftertouch are ignored",
         {{0, 0xB0, 7, 100}, {0, 0xE0, 0, 64}, {0, 0xA0, 40, 10}, {0, 0xD0, 40, 0}},
         {0, 0}},
        {"data bytes keep only their low seven bits", {{0, 0x90, 36 | 0x80, 100}}, {1u << 0, 2}},
    };
    for (const Row& row : rows) {
        MyPlug plug(Host);
        const Status got = SendList(plug, MidiEventList(row.events));
        EXPECT_EQ(got.keysDown, row.expected.keysDown) << row.what;
        EXPECT_EQ(got.refresh, row.expected.refresh) << row.what;
    }
}

TEST(MidiIntake, SecondNoteOffOfAHeldKeyReleasesIt) {
    MyPlug plug(Host);
    SendList(plug, MidiEventList({{0, 0x90, 41, 90}, {1, 0x90, 41, 90}, {2, 0x80, 41, 0}}));
    // Two note-ons and one note-off left key 5 held; this second note-off evens the count and
    // clears its bit.
    EXPECT_EQ(SendList(plug, MidiEventList({{0, 0x80, 41, 0}})).keysDown, 0u);
}

TEST(MidiIntake, ForeignEventsAreSkippedWithoutDisturbingTheirNeighbours) {
    MyPlug plug(Host);
    // A foreign event's bytes look like a note-on of key 16 if read as MIDI.
    MidiEventList mixed({{0, 0x90, 36, 100}});
    mixed.AddForeignEvent(vst2::kVstSysExType);
    mixed.AddForeignEvent(99);
    EXPECT_EQ(SendList(plug, std::move(mixed)).keysDown, 1u);
    // Key 0 is still held from the first list and key 1 joins it: 1 | 2 = 3. A foreign event taken
    // for a note would have left bit 16 set as well.
    EXPECT_EQ(SendList(plug, MidiEventList({{3, 0x90, 37, 100}})).keysDown, 3u);
}

}  // namespace
}  // namespace zendrik
