// SPDX-License-Identifier: GPL-3.0-or-later
// The LV2 build through a host of its own on lilv: the same notes give the
// same samples as the VST 2 build, and the state a host keeps with its
// project brings back the record and its loop, without asking anyone.
#include <gtest/gtest.h>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/effect_program.h"
#include "tests/host/dialog_recorder.h"
#include "tests/host/test_host.h"
#include "tests/host/wav_fixture.h"
#include "tests/lv2/lv2_test_host.h"

namespace zendrik::testing {
namespace {

namespace fs = std::filesystem;
using zhost::TimedMidi;

// Checks the LV2 plug-in by restoring records into it, running blocks, and looking at the samples
// or at the record it saves again. A record is the raw bytes of an EffectProgram: the VST 2 build
// hands out the default one, the helpers edit it in place, and both builds accept the result. The
// rendering tests compare the two builds' output byte for byte, the atom and tempo tests read back
// the tempo, and the state tests follow the loop's path through save and restore. Those run in a
// fixture that prepares the user's folders first and counts dialogs.
constexpr int kLoopFrames = 44100;

// One second of a stereo ramp that climbs 53 a frame and wraps within -15000..14999. The right
// channel runs 3000 ahead, so frame 0 holds -15000 and -12000, and swapped channels would show.
void WriteLoop(const std::string& path) {
    zhost::testing::WriteWave16(path, 2, kLoopFrames, 44100, [](int channel, int frame) {
        return static_cast<int16_t>((frame * 53 + channel * 3000) % 30000 - 15000);
    });
}

// A fresh instance's record, as the VST 2 build hands it out.
std::vector<uint8_t> DefaultRecord() {
    zhost::testing::Plugin vst;
    return vst->GetChunk();
}

// A view into the vector, not a copy: writing through it edits the bytes, and resizing the vector
// leaves it dangling. The vector must hold a whole record.
EffectProgram& RecordIn(std::vector<uint8_t>& bytes) { return *reinterpret_cast<EffectProgram*>(bytes.data()); }

// Copies up to the terminating zero, so the string stays good after the bytes are gone.
std::string WavePathOf(const std::vector<uint8_t>& bytes) {
    return reinterpret_cast<const EffectProgram*>(bytes.data())->wavePath;
}

// Starts from the default record and changes single steps in two patterns, so that a field lost or
// shifted on the way in can be heard as a difference from the other build.
std::vector<uint8_t> PatternRecord(const std::string& loop, bool tempoLock) {
    std::vector<uint8_t> bytes = DefaultRecord();
    EffectProgram& r = RecordIn(bytes);
    // A path too long for the field is cut, still with its closing zero.
    std::snprintf(r.wavePath, sizeof r.wavePath, "%s", loop.c_str());
    r.tempoLock = tempoLock ? 1 : 0;
    Pattern& p = r.pattern(0);
    p.steps[1] = 5;
    p.pitches[1] = -0.5f;
    p.pitches[4] = 1.5f;
    p.volumes[6] = 0.25f;
    p.lengths[2] = 0.5f;
    r.pattern(4).scratch = 0.5f;
    return bytes;
}

// Frame, status and two data bytes, in rising frame order. The odd times put events inside blocks:
// frame 3001 lies 441 frames into the sixth block of 512 and 4 frames into a block of 37. Note 40
// starts on the second channel and its note-off comes on the first; controller 123 at the end
// means all notes off.
const std::vector<TimedMidi> kNotes{
    {100, 0x90, 36, 100},   {3001, 0x91, 40, 64}, {20000, 0x80, 36, 0},
    {30000, 0x90, 36, 127}, {45000, 0x80, 40, 0}, {52000, 0xB0, 123, 0},
};
// Longer than the loop's 44100 frames, and no multiple of 37, 512 or 4096, so those renders end in
// a short block: 96 frames for 512.
constexpr int64_t kFrames = 60000;

// The block size goes to both builds, so a case compares them under the same cutting of time.
// Without a loop the untouched default record is used.
struct Case {
    const char* name;
    bool withLoop;
    bool tempoLock;
    int32_t block;
};

class Lv2Render : public ::testing::TestWithParam<Case> {};

TEST_P(Lv2Render, TheSameNotesGiveTheVstSamples) {
    const Case& c = GetParam();
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    WriteLoop(loop);
    const std::vector<uint8_t> record = c.withLoop ? PatternRecord(loop, c.tempoLock) : DefaultRecord();
    // Both builds get this tempo by their own route: the VST 2 instance asks its host, the LV2 one
    // receives a position event in each run.
    const double tempo = 90.0;

    zhost::testing::Plugin vst(44100.0f, c.block);
    vst.host.tempo = tempo;
    ASSERT_EQ(vst->SetChunk(record), 1);
    const std::vector<float> expected = RenderVst(*vst, kNotes, kFrames, c.block);

    Lv2World world;
    Lv2Plugin plugin(world, 44100.0);
    ASSERT_EQ(plugin.Restore(record, ""), LV2_STATE_SUCCESS);
    const std::vector<float> heard = RenderLv2(plugin, kNotes, &tempo, kFrames, c.block);

    // The sizes must agree before memcmp, which reads as many bytes from both buffers.
    ASSERT_EQ(heard.size(), expected.size());
    // Equality is by bits, with no tolerance: a difference in the last place fails, and so does
    // 0.0 against -0.0.
    EXPECT_EQ(std::memcmp(heard.data(), expected.data(), heard.size() * sizeof(float)), 0);
    if (c.withLoop) {
        float peak = 0.0f;
        for (float s : heard) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f);  // a comparison of two silences would prove nothing
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Lv2Render,
                         ::testing::Values(Case{"DefaultRecord", false, false, 512},
                                           Case{"PatternsBlock1", true, false, 1},
                                           Case{"PatternsBlock37", true, false, 37},
                                           Case{"PatternsBlock4096", true, false, 4096},
                                           Case{"TempoLockFromPosition", true, true, 512}),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// A sequence written byte by byte, so that sizes may lie.
class SequenceBytes {
public:
    // The sequence's own size is written as 0 here and filled in by Bytes(), once the length is
    // known.
    explicit SequenceBytes(UridMap& urids) : urids_(urids) {
        Word(0, urids.Map(LV2_ATOM__Sequence));
        Word(0, 0);  // the body: unit and pad
    }
    // Appends the time stamp and atom header only. The size is what the atom claims; the body is
    // up to the caller, which is how a claim and the real bytes can differ.
    SequenceBytes& Event(uint32_t size, const char* type) {
        bytes_.resize(bytes_.size() + 8);  // frame 0
        return Word(size, urids_.Map(type));
    }
    // The atom claims its 3 MIDI bytes, and 5 zeros pad them to the 8-byte boundary where the next
    // event has to start. A whole note thus takes 24 bytes.
    SequenceBytes& Note(uint8_t status, uint8_t note) {
        Event(3, LV2_MIDI__MidiEvent);
        bytes_.insert(bytes_.end(), {status, note, 100, 0, 0, 0, 0, 0});
        return *this;
    }
    // Two words at a time, in the machine's byte order, keep the buffer at a multiple of 8.
    SequenceBytes& Word(uint32_t a, uint32_t b) {
        for (const uint32_t w : {a, b}) {
            const auto* p = reinterpret_cast<const uint8_t*>(&w);
            bytes_.insert(bytes_.end(), p, p + 4);
        }
        return *this;
    }
    SequenceBytes& Raw(size_t count) {
        bytes_.resize(bytes_.size() + count);
        return *this;
    }
    // The sequence's size is what follows its header, up to where the bytes end.
    std::vector<uint8_t> Bytes() const {
        // Works on a copy, so the builder's own header keeps its 0. A header, a body start, one
        // note and 8 raw bytes make 8 + 8 + 24 + 8 = 48 bytes, and the size written is 40.
        std::vector<uint8_t> out = bytes_;
        const auto size = static_cast<uint32_t>(out.size() - sizeof(LV2_Atom));
        std::memcpy(out.data(), &size, sizeof size);
        return out;
    }

private:
    UridMap& urids_;
    std::vector<uint8_t> bytes_;
};

// Each sequence ends in an atom whose size runs past the sequence: read under
// AddressSanitizer, any read past the buffer fails. The note before it plays.
struct PastTheEnd {
    const char* name;
    // A plain function pointer: the lambdas given for it can capture nothing, so they get the
    // sequence and the map as arguments.
    void (*end)(SequenceBytes& sequence, UridMap& urids);
};

class Lv2Atoms : public ::testing::TestWithParam<PastTheEnd> {};

TEST_P(Lv2Atoms, SizesThatRunPastTheSequenceAreNotRead) {
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    WriteLoop(loop);
    Lv2World world;
    Lv2Plugin plugin(world, 44100.0);
    // The tempo lock is on, so a tempo taken from a damaged event would reach the record and be
    // seen below.
    ASSERT_EQ(plugin.Restore(PatternRecord(loop, true), ""), LV2_STATE_SUCCESS);
    // The ids must come from the map the plug-in was instantiated with, or it would not recognise
    // the types and would skip the events for the wrong reason.
    SequenceBytes sequence(world.urids());
    sequence.Note(0x90, 36);
    GetParam().end(sequence, world.urids());
    std::vector<float> left(512), right(512);
    plugin.RunSequence(sequence.Bytes(), left.data(), right.data(), 512);
    float peak = 0.0f;
    for (const float v : left) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.0f);
    std::vector<uint8_t> saved = plugin.Save().record;
    // The tempo is still 120, so none of the broken position events was taken as one.
    EXPECT_EQ(RecordIn(saved).tempo, 120.0f);
}

// A time position object whose one property, the tempo, has a value of this size.
void TempoOfSize(SequenceBytes& sequence, UridMap& urids, uint32_t size) {
    // The 24 bytes are the object's id and type, the property's key and context, and the value's
    // size and type, 8 each. No byte of the value itself follows, so whatever size is claimed, the
    // buffer ends right after the value's header.
    sequence.Event(24, LV2_ATOM__Object).Word(0, urids.Map(LV2_TIME__Position));
    sequence.Word(urids.Map(LV2_TIME__beatsPerMinute), 0).Word(size, urids.Map(LV2_ATOM__Double));
}

// An object of size 0 has no room for the id and type its body starts with. A double of size 0
// would have its 8 bytes beyond the buffer, and one of 40 claims more than its object's 24. The
// last case leaves 8 of the 16 bytes that a time stamp and atom header need.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lv2Atoms,
    ::testing::Values(
        PastTheEnd{"ObjectOfSize0Last", [](SequenceBytes& s, UridMap&) { s.Event(0, LV2_ATOM__Object); }},
        PastTheEnd{"TempoDoubleOfSize0AtTheEnd", [](SequenceBytes& s, UridMap& u) { TempoOfSize(s, u, 0); }},
        PastTheEnd{"TempoLongerThanItsObject", [](SequenceBytes& s, UridMap& u) { TempoOfSize(s, u, 40); }},
        PastTheEnd{"CutInsideAnEventHeader", [](SequenceBytes& s, UridMap&) { s.Raw(8); }}),
    [](const ::testing::TestParamInfo<PastTheEnd>& param) { return std::string(param.param.name); });

// The host's tempo arrives as whatever number type the host chose.
TEST(Lv2Tempo, TheTempoLockTakesTheHostTempoInEveryNumberType) {
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    WriteLoop(loop);
    Lv2World world;
    using TempoAtom = Lv2Plugin::TempoAtom;
    for (const TempoAtom type : {TempoAtom::kFloat, TempoAtom::kDouble, TempoAtom::kInt, TempoAtom::kLong}) {
        // A new instance for each type: the tempo that an earlier type had set would otherwise let
        // a later one pass unread.
        Lv2Plugin plugin(world, 44100.0);
        ASSERT_EQ(plugin.Restore(PatternRecord(loop, true), ""), LV2_STATE_SUCCESS);
        plugin.tempoAs = type;
        // A whole number, so the integer types carry it without loss.
        const double tempo = 133.0;
        std::vector<float> left(512), right(512);
        // One block without notes has to be enough for the tempo to reach the record.
        plugin.Run({}, &tempo, left.data(), right.data(), 512);
        std::vector<uint8_t> saved = plugin.Save().record;
        EXPECT_NEAR(RecordIn(saved).tempo, 133.0f, 0.01f) << static_cast<int>(type);  // fitted to whole frames
    }
}

// The LV2 run hands its notes to the same intake: a note inside one run sounds
// as the VST 2 build plays it with a block for every event.
TEST(Lv2ShortNotes, ANoteInsideOneRunSoundsAsInBlocksOfOneFrame) {
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    WriteLoop(loop);
    const std::vector<uint8_t> record = PatternRecord(loop, false);
    const std::vector<TimedMidi> notes{{0, 0x90, 36, 100},    {100, 0x80, 36, 0},   {400, 0x90, 40, 90},
                                       {500, 0x80, 40, 0},    {1100, 0x90, 36, 80}, {1200, 0x80, 36, 0},
                                       {1300, 0x90, 36, 127}, {1400, 0x80, 36, 0}};
    // All eight events lie at or before frame 1400, so the LV2 render below, in runs of 2048, gets
    // them in its first run and has none in its second.
    constexpr int64_t frames = 4096;

    // With blocks of one frame each event arrives at the start of a block of its own, which makes
    // this render the reference for exact timing.
    zhost::testing::Plugin vst(44100.0f, 1);
    ASSERT_EQ(vst->SetChunk(record), 1);
    const std::vector<float> expected = RenderVst(*vst, notes, frames, 1);

    Lv2World world;
    Lv2Plugin plugin(world, 44100.0);
    ASSERT_EQ(plugin.Restore(record, ""), LV2_STATE_SUCCESS);
    // No tempo is sent, and the record has its tempo lock off.
    const std::vector<float> heard = RenderLv2(plugin, notes, nullptr, frames, 2048);

    ASSERT_EQ(heard.size(), expected.size());
    EXPECT_EQ(std::memcmp(heard.data(), expected.data(), heard.size() * sizeof(float)), 0);
    float peak = 0.0f;
    for (float s : heard) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f);
}

// A folder of presets set up as the user's, and every dialog written down.
class Lv2StateTest : public ::testing::Test {
protected:
    // The members are built before this body, but the tests create their instances after it, so
    // each instance starts with these folders and the preset path in place.
    Lv2StateTest() {
        setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
        // The folders come first, since the stream below creates a file but no folder.
        fs::create_directories(folder.File("config/Orvanek"));
        fs::create_directories(folder.File("presets/waveloops"));
        std::ofstream(folder.File("config/Orvanek/Zendrik.conf")) << "PresetPath=" << folder.File("presets") << "\n";
    }
    // Counts the "----" marks in the recorder's text. The search goes on one character further, so
    // five dashes would count as two; the tests compare only with zero, where that makes no
    // difference.
    int DialogCount() const {
        const std::string calls = dialogs.Calls();
        int count = 0;
        for (size_t at = calls.find("----"); at != std::string::npos; at = calls.find("----", at + 1)) ++count;
        return count;
    }

    // Declared first and so destroyed last: the files are still there while the recorder and the
    // world go away.
    zhost::testing::TempFolder folder;
    zhost::testing::DialogRecorder dialogs;
    Lv2World world;
};

TEST_F(Lv2StateTest, SavedStatesOfEqualRecordsAreEqualBytesWithoutStatusOrAddress) {
    const std::string loop = folder.File("loop.wav");
    WriteLoop(loop);
    Lv2Plugin one(world, 44100.0);
    Lv2Plugin two(world, 44100.0);
    const std::vector<uint8_t> record = PatternRecord(loop, false);
    ASSERT_EQ(one.Restore(record, ""), LV2_STATE_SUCCESS);
    ASSERT_EQ(two.Restore(record, ""), LV2_STATE_SUCCESS);
    std::vector<float> left(512), right(512);
    // Only one instance plays, so the two differ in their running state while their stored records
    // should not.
    one.Run({{0, 0x90, 37, 100}}, nullptr, left.data(), right.data(), 512);  // a key held while saving

    const Lv2Plugin::Saved a = one.Save();
    const Lv2Plugin::Saved b = two.Save();
    // The size is settled before the bytes are read as an EffectProgram further down.
    ASSERT_EQ(a.record.size(), size_t{kRecordSize});
    EXPECT_EQ(a.record, b.record);
    // The temporary folder may itself be reached through a link, so the expected path is the
    // resolved one.
    EXPECT_EQ(a.loop, fs::canonical(loop).string());
    const EffectProgram& saved = *reinterpret_cast<const EffectProgram*>(a.record.data());
    EXPECT_EQ(saved.keysDown, 0u);
    EXPECT_EQ(saved.refreshRequests, 0u);
    EXPECT_EQ(saved.sampleData, 0u);
    EXPECT_EQ(DialogCount(), 0);
}

TEST_F(Lv2StateTest, AStateSavedToAFolderWithLinksLoadsIntoAFreshInstance) {
    const std::string loop = folder.File("loops/loop.wav");
    fs::create_directories(folder.File("loops"));
    WriteLoop(loop);
    Lv2Plugin original(world, 44100.0);
    ASSERT_EQ(original.Restore(PatternRecord(loop, false), ""), LV2_STATE_SUCCESS);

    const std::string session = folder.File("session");
    const std::string links = folder.File("session/links");
    fs::create_directories(links);
    UridMap& urids = world.urids();
    // The two nulls after the map are the scratch and copy folders, then come the link folder and
    // the folder the state is saved to. With no port getter, the state holds the plug-in's own
    // properties and no port values.
    LilvState* state = lilv_state_new_from_instance(world.Plugin(), original.instance(), urids.map(), nullptr, nullptr,
                                                    links.c_str(), session.c_str(), nullptr, nullptr,
                                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(lilv_state_save(world.world(), urids.map(), urids.unmap(), state, nullptr, session.c_str(), "state.ttl"),
              0);
    lilv_state_free(state);
    std::ifstream stateFile(session + "/state.ttl");
    const std::string text((std::istreambuf_iterator<char>(stateFile)), std::istreambuf_iterator<char>());
    // The project names its own link to the loop, not the loop's folder.
    EXPECT_NE(text.find("<urn:orvanek:zendrik#loop> <loop.wav>"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_symlink(session + "/loop.wav"));

    LilvState* loaded = lilv_state_new_from_file(world.world(), urids.map(), nullptr, (session + "/state.ttl").c_str());
    ASSERT_NE(loaded, nullptr);
    Lv2Plugin fresh(world, 44100.0);
    // Returns nothing, so success shows only in what the fresh instance saves below.
    lilv_state_restore(loaded, fresh.instance(), nullptr, nullptr, 0, nullptr);
    lilv_state_free(loaded);

    const Lv2Plugin::Saved before = original.Save();
    const Lv2Plugin::Saved after = fresh.Save();
    EXPECT_EQ(after.record, before.record);
    // The state names the link in the session, yet the record ends up with the file behind it.
    EXPECT_EQ(WavePathOf(after.record), fs::canonical(loop).string());
    EXPECT_EQ(DialogCount(), 0);
}

TEST_F(Lv2StateTest, TheLoopPropertyNamesTheLoopThroughItsLinks) {
    const std::string loop = folder.File("loops/loop.wav");
    fs::create_directories(folder.File("loops"));
    WriteLoop(loop);
    fs::create_directories(folder.File("project"));
    fs::create_symlink(loop, folder.File("project/loop.wav"));
    Lv2Plugin plugin(world, 44100.0);
    // The record names a file that was never written, so only the loop property can lead to the
    // loop.
    ASSERT_EQ(plugin.Restore(PatternRecord(folder.File("elsewhere/loop.wav"), false), folder.File("project/loop.wav")),
              LV2_STATE_SUCCESS);
    EXPECT_EQ(WavePathOf(plugin.Save().record), fs::canonical(loop).string());
    EXPECT_EQ(DialogCount(), 0);
}

TEST_F(Lv2StateTest, AMovedLoopIsFoundInWaveloopsAndAMissingOneKeepsThePlayingLoop) {
    const std::string playing = folder.File("playing.wav");
    WriteLoop(playing);
    WriteLoop(folder.File("presets/waveloops/moved.wav"));
    Lv2Plugin plugin(world, 44100.0);
    ASSERT_EQ(plugin.Restore(PatternRecord(playing, false), ""), LV2_STATE_SUCCESS);

    // The folder "gone" does not exist; the file is found by its name among the presets'
    // waveloops. The expected path is the one below the configured folder, not a resolved one.
    ASSERT_EQ(plugin.Restore(PatternRecord(folder.File("gone/moved.wav"), false), ""), LV2_STATE_SUCCESS);
    EXPECT_EQ(WavePathOf(plugin.Save().record), folder.File("presets/waveloops/moved.wav"));

    // This name exists nowhere. The restore still reports success, and the loop found before
    // stays.
    ASSERT_EQ(plugin.Restore(PatternRecord(folder.File("gone/nowhere.wav"), false), ""), LV2_STATE_SUCCESS);
    EXPECT_EQ(WavePathOf(plugin.Save().record), folder.File("presets/waveloops/moved.wav"));
    EXPECT_EQ(DialogCount(), 0);
}

// Cut to the record's 524 characters, the path would name another file.
TEST_F(Lv2StateTest, ALoopPathLongerThanTheRecordHoldsKeepsThePlayingLoop) {
    const std::string playing = folder.File("playing.wav");
    WriteLoop(playing);
    // Three names of 200 characters, each short enough for a file system, make a path well beyond
    // the record's field.
    const std::string deep =
        folder.File(std::string(200, 'd') + "/" + std::string(200, 'e') + "/" + std::string(200, 'f'));
    fs::create_directories(deep);
    const std::string named = deep + "/loop.wav";
    WriteLoop(named);
    // The cut path is given a real file, so a plug-in that shortened the path would load it and be
    // caught. With a scratch folder of 26 characters, slash included, the cut falls after 96 of
    // the 'f's: 26 + 201 + 201 + 96 = 524.
    const std::string prefix = named.substr(0, kWavePathSize - 1);
    // Ending in a slash, the cut path would name a folder and no file could be written there.
    ASSERT_NE(prefix.back(), '/');
    WriteLoop(prefix);
    Lv2Plugin plugin(world, 44100.0);
    ASSERT_EQ(plugin.Restore(PatternRecord(playing, false), ""), LV2_STATE_SUCCESS);

    ASSERT_EQ(plugin.Restore(PatternRecord(folder.File("elsewhere/loop.wav"), false), named), LV2_STATE_SUCCESS);
    EXPECT_EQ(WavePathOf(plugin.Save().record), fs::canonical(playing).string());
    EXPECT_EQ(DialogCount(), 0);
}

// Restoring happens while the host opens a project: no one may be there to answer.
TEST_F(Lv2StateTest, AMovedLoopWithNoPresetFolderStoredIsRestoredWithoutAsking) {
    // Takes away the preset path that the fixture stored, leaving no folder to search.
    fs::remove(folder.File("config/Orvanek/Zendrik.conf"));
    const std::string playing = folder.File("playing.wav");
    WriteLoop(playing);
    Lv2Plugin plugin(world, 44100.0);
    ASSERT_EQ(plugin.Restore(PatternRecord(playing, false), ""), LV2_STATE_SUCCESS);

    ASSERT_EQ(plugin.Restore(PatternRecord(folder.File("gone/moved.wav"), false), ""), LV2_STATE_SUCCESS);
    EXPECT_EQ(WavePathOf(plugin.Save().record), fs::canonical(playing).string());
    EXPECT_EQ(DialogCount(), 0);
}

TEST_F(Lv2StateTest, ARestoreOfSomethingElseThanARecordIsRefused) {
    Lv2Plugin plugin(world, 44100.0);
    // One byte short of a record is the nearest wrong size.
    EXPECT_NE(plugin.Restore(std::vector<uint8_t>(kRecordSize - 1), ""), LV2_STATE_SUCCESS);
    EXPECT_EQ(DialogCount(), 0);
}

}  // namespace
}  // namespace zendrik::testing
