// The MIDI intake as a host feeds it: which keys are down, what the editor is
// asked to refresh, and which events are ignored.
#include <cmath>

#include "tests/host/playback.h"

namespace zhost::testing {
namespace {

// Both words are read out of the saved record: one bit per key held, and the bits that tell the
// editor what to repaint.
struct Status {
    uint32_t keysDown;
    uint32_t refresh;
};

// The state is read through the chunk, as a host could do it, and keys held from an earlier list
// to the same instance are still in it.
Status SendList(Instance& instance, MidiEventList list) {
    EXPECT_EQ(instance.Dispatch(vst2::effProcessEvents, 0, 0, list.get()), 1);
    const std::vector<uint8_t> chunk = instance.GetChunk();
    return {ReadAt<uint32_t>(chunk, kKeysDownAt), ReadAt<uint32_t>(chunk, kRefreshAt)};
}

TEST(MidiIntake, KeysAndRefreshBitsByEventList) {
    struct Row {
        const char* what;
        std::vector<MidiMessage> events;
        Status expected;
    };
    // A key's bit is its note less 36, so note 60 is bit 24. Refresh bit 2 comes with any note in
    // range, even a note-off for a key that was not down; all notes off adds bit 4. It also
    // releases note 41, which follows it in the list.
    const Row rows[] = {
        {"notes outside 36..67 change nothing", {{0, 0x90, 35, 100}, {0, 0x90, 68, 100}}, {0, 0}},
        {"note 36 on channel 1 is key 0", {{0, 0x90, 36, 100}}, {1u << 0, 2}},
        {"note 67 on channel 16 is key 31", {{0, 0x9F, 67, 100}}, {1u << 31, 2}},
        {"note 60 at offset 100", {{100, 0x90, 60, 127}}, {1u << 24, 2}},
        {"velocity 0 is a note-off", {{0, 0x90, 40, 100}, {10, 0x90, 40, 0}}, {0, 2}},
        {"a note-off alone still asks for the lamps", {{0, 0x80, 41, 64}}, {0, 2}},
        {"on, on, off of one key keeps it held", {{0, 0x90, 41, 90}, {1, 0x90, 41, 90}, {2, 0x80, 41, 0}},
         {1u << 5, 2}},
        {"all notes off acts after the whole list",
         {{0, 0x90, 40, 100}, {5, 0xB0, 123, 0}, {9, 0x90, 41, 100}}, {0, 2 | 4}},
        {"all notes off on channel 10 with value 127", {{0, 0x90, 40, 100}, {0, 0xB9, 123, 127}}, {0, 2 | 4}},
        {"other controllers, pitch bend and aftertouch are ignored",
         {{0, 0xB0, 7, 100}, {0, 0xE0, 0, 64}, {0, 0xA0, 40, 10}, {0, 0xD0, 40, 0}}, {0, 0}},
        {"data bytes keep only their low seven bits", {{0, 0x90, 36 | 0x80, 100}}, {1u << 0, 2}},
    };
    // Held keys and refresh bits outlast a list, so each row needs a plug-in of its own.
    for (const Row& row : rows) {
        Plugin plugin;
        const Status got = SendList(*plugin, MidiEventList(row.events));
        EXPECT_EQ(got.keysDown, row.expected.keysDown) << row.what;
        EXPECT_EQ(got.refresh, row.expected.refresh) << row.what;
    }
}

TEST(MidiIntake, SecondNoteOffOfAHeldKeyReleasesIt) {
    Plugin plugin;
    // Presses are counted per key: two note-ons and one note-off leave one press, which the next
    // list takes away.
    SendList(*plugin, MidiEventList({{0, 0x90, 41, 90}, {1, 0x90, 41, 90}, {2, 0x80, 41, 0}}));
    EXPECT_EQ(SendList(*plugin, MidiEventList({{0, 0x80, 41, 0}})).keysDown, 0u);
}

TEST(MidiIntake, ForeignEventsAreSkippedWithoutDisturbingTheirNeighbours) {
    Plugin plugin;
    // A foreign event's bytes look like a note-on of key 16 if read as MIDI.
    MidiEventList mixed({{0, 0x90, 36, 100}});
    mixed.AddForeignEvent(vst2::kVstSysExType);
    mixed.AddForeignEvent(99);
    // The value 1 is key 0 alone. A foreign event read as a note-on would add bit 16 and give
    // 65537.
    EXPECT_EQ(SendList(*plugin, std::move(mixed)).keysDown, 1u);
    // Key 0 is still held from the list before, and note 37 adds bit 1: 1 + 2 = 3.
    EXPECT_EQ(SendList(*plugin, MidiEventList({{3, 0x90, 37, 100}})).keysDown, 3u);
}

TEST(MidiIntake, CarelessHostsDoNotCrashIt) {
    Plugin plugin;
    vst2::VstEvents empty{};
    EXPECT_EQ(plugin->Dispatch(vst2::effProcessEvents, 0, 0, &empty), 1);
    // A negative count must be treated as an empty list and still be answered 1.
    empty.numEvents = -5;
    EXPECT_EQ(plugin->Dispatch(vst2::effProcessEvents, 0, 0, &empty), 1);
    // The list claims two events, but both of its pointers are null.
    vst2::VstEvents withNull{};
    withNull.numEvents = 2;
    EXPECT_EQ(plugin->Dispatch(vst2::effProcessEvents, 0, 0, &withNull), 1);

    // Offsets far outside the block, then blocks of every odd size, output null or empty.
    MidiEventList wild({{-1000000, 0x90, 36, 100}, {INT32_MAX, 0x90, 37, 100}, {INT32_MIN, 0x80, 36, 0},
                        {700, 0x90, 38, 1}, {INT32_MAX, 0x80, 38, 0}, {0, 0x90, 39, 1}});
    plugin->Dispatch(vst2::effProcessEvents, 0, 0, wild.get());
    std::vector<float> left(1024, 0.0f), right(1024, 0.0f);
    // One pair of buffers serves all sizes, and 1024 frames leave room for the largest, 512. The
    // sizes 0 and -7 ask for no audio, and the block after -7 must still render.
    for (int32_t frames : {0, 1, 512, -7, 3}) plugin->ProcessReplacing(left.data(), right.data(), frames);
    plugin->effect()->processReplacing(plugin->effect(), nullptr, nullptr, 512);
    // The left channel is given and the right one is missing, which both the replacing and the
    // adding call have to bear.
    float* halfOutputs[2] = {left.data(), nullptr};
    plugin->effect()->processReplacing(plugin->effect(), nullptr, halfOutputs, 512);
    plugin->effect()->process(plugin->effect(), nullptr, halfOutputs, 512);
    plugin->Dispatch(vst2::effEditIdle);
    for (float s : left) ASSERT_TRUE(std::isfinite(s));
}

}  // namespace
}  // namespace zhost::testing
