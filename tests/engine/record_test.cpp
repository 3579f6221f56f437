// SPDX-License-Identifier: GPL-3.0-or-later
// The Beat record's layout and defaults, and the repair of records from outside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/beat_engine.h"
#include "engine/record_repair.h"
#include "tests/engine/fake_engine_host.h"

namespace zendrik {
namespace {

// The record is built alone, with no BeatEngine on it, so these values come from its own
// construction. What the engine writes into it is checked in the next test.
TEST(Record, NewRecordHoldsItsDefaults) {
    const auto r = std::make_unique<EffectProgram>();
    EXPECT_STREQ(r->wavePath, "not loaded");
    EXPECT_FALSE(NamesWaveFile(r->wavePath));
    EXPECT_STREQ(r->name, "empty");
    EXPECT_EQ(r->partCount, 16);
    EXPECT_EQ(r->bars, 1);
    EXPECT_EQ(r->tempo, 120.0f);
    EXPECT_EQ(r->grooveAmount, 0.0f);
    for (int k = 0; k < kPatternCount; ++k) {
        const Pattern& p = r->pattern(k);
        for (int s = 0; s < kStepCount; ++s) {
            // Apart from the preview pattern, parts go in order onto the even steps and the odd
            // steps stay empty: step 0 holds part 1, step 2 part 2, step 6 part 4. The preview
            // pattern holds part 1 on step 0 and nothing else.
            const int expected = k == kPreviewPattern ? (s == 0 ? 1 : 0) : (s % 2 == 0 ? s / 2 + 1 : 0);
            ASSERT_EQ(p.steps[s], expected) << k << " " << s;
            ASSERT_EQ(p.lengths[s], 2.0f);
            ASSERT_EQ(p.pitches[s], 1.0f);
            ASSERT_EQ(p.volumes[s], 1.0f);
        }
        ASSERT_EQ(p.scratch, 0.0f);
    }
    // Everything not listed is zero, the bytes behind the name and the spare words included.
    const auto* bytes = reinterpret_cast<const uint8_t*>(r.get());
    // sizeof counts the terminating zero, so the scan starts at byte 11, behind the text. It ends
    // before 0x20D, which is 525: the 524 characters a full path may have and its terminator.
    for (size_t i = sizeof "not loaded"; i < 0x20D; ++i) ASSERT_EQ(bytes[i], 0) << i;
    // The ranges are plain byte offsets, so they pin the layout as well: a field with a non-zero
    // default that slides into one of them fails here.
    for (size_t i = 0x26C; i < 0x27C; ++i) ASSERT_EQ(bytes[i], 0) << i;
    for (size_t i = 0x294; i < 0x318; ++i) ASSERT_EQ(bytes[i], 0) << i;
    for (size_t i = 0x3AC8; i < 0x3AD0; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

// Constructing the engine is enough to write these values into the record; no loop is read and no
// timing is asked for first.
TEST(Record, PluginObjectSetsTheLoopDefaults) {
    auto r = std::make_unique<EffectProgram>();
    testing::FakeEngineHost host;
    BeatEngine engine(*r, host);
    EXPECT_EQ(r->waveLength, 320);
    EXPECT_EQ(r->attack, 40);
    EXPECT_EQ(r->release, 40);
    EXPECT_EQ(r->fade, 40);
    // The 320 frames fall into 16 parts of 20. Marker 16 then stands at 320, the end of the wave,
    // one past the last frame, 319.
    for (int i = 0; i < kMarkerCount; ++i) EXPECT_EQ(r->markers[i], 20 * i);
    EXPECT_EQ(engine.Samples().last, 319);
    EXPECT_EQ(engine.Samples().channelOffset, 0);
    // At tempo 120 a bar of four beats lasts two seconds, which is 88200 frames at 44100 per
    // second.
    EXPECT_EQ(engine.CurrentTiming().loopLength, 88200);
    for (int v = 0; v < kVoiceCount; ++v) EXPECT_EQ(engine.voice(v).state.load(), kIdle);
}

// The wavePath field holds either a path or a message, and only the start of the text tells them
// apart: "can't open: /x.wav" contains an absolute path and still names no file. The one-character
// "c" and the empty text must be refused although they have no second character to look at.
TEST(Record, WaveFileNamesAreDrivePathsOrAbsolutePaths) {
    for (const char* named : {"c:\\loops\\beat.wav", "D:x", "/home/me/beat.wav"}) EXPECT_TRUE(NamesWaveFile(named));
    for (const char* message : {"not loaded", "To short", "can't open: /x.wav", "no wave: /x.wav", "", "c"}) {
        EXPECT_FALSE(NamesWaveFile(message)) << message;
    }
}

// Many values sit at the edge of what the repair accepts: 4 is the fewest parts, 441 the longest
// release, 0 the shortest fade. A repair that is one step too strict then shows up in the byte
// comparison.
EffectProgram ValidRecord() {
    EffectProgram r;
    std::strcpy(r.wavePath, "/loops/beat.wav");
    r.waveLength = 88200;
    // The last marker is 16 * 5512 = 88192, eight frames short of the wave length. The repair must
    // leave it there, since rising markers within the wave are valid.
    for (int i = 0; i < kMarkerCount; ++i) r.markers[i] = i * 5512;
    r.attack = 1;
    r.release = 441;
    r.fade = 0;
    r.partCount = 4;
    // Part 4 equals partCount, the highest part that a step in use may keep.
    r.pattern(3).steps[7] = 4;
    r.pattern(3).steps[20] = 16;  // beyond the steps in use
    r.pattern(5).pitches[2] = -0.5f;
    r.pattern(5).lengths[2] = 0.0f;
    r.pattern(5).scratch = 1.0f;
    r.grooveOffsets[3] = -128;
    r.grooveAmount = 1.0f;
    r.grooveIndex = -1;
    r.keysDown = 0xFFFFFFFF;
    r.refreshRequests = 8;
    return r;
}

TEST(RecordRepair, KeepsAValidRecordByteForByte) {
    const EffectProgram valid = ValidRecord();
    EffectProgram repaired = valid;
    RepairRecord(repaired);
    EXPECT_EQ(std::memcmp(&valid, &repaired, sizeof valid), 0);
}

// A record saved under the tempo lock holds the host's tempo, which may lie
// outside the editor's range: loading it again must keep that tempo.
TEST(RecordRepair, KeepsAHostTempoBeyondTheEditorsRange) {
    // The comparison is exact, so the repair may not even round. The lowest tempo here, 1, is also
    // the least that the "tempo 0" case below accepts as repaired.
    for (const float tempo : {1.0f, 30.5f, 59.99f, 260.01f, 300.0f, 999.875f, 10000.0f}) {
        EffectProgram r = ValidRecord();
        r.tempo = tempo;
        RepairRecord(r);
        EXPECT_EQ(r.tempo, tempo);
    }
}

TEST(RecordRepair, BringsOutOfRangeValuesIntoRange) {
    // These are constexpr so that the lambdas below can use them without a capture; a lambda that
    // captures would not convert to the function pointers in Case.
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        void (*damage)(EffectProgram&);
        bool (*repaired)(const EffectProgram&);
    };
    // Finite values go to the nearest bound (bars 12 to 9), while values that are not finite go to
    // the default (tempo NaN to 120). One falling marker has all of them laid out anew: marker 4,
    // undamaged at 22048, must end at the wave length because four parts are in use. The groove
    // index keeps its low byte, 0x7FFFFF05 becoming 5.
    const Case cases[] = {
        {"part count 0", [](EffectProgram& r) { r.partCount = 0; },
         [](const EffectProgram& r) { return r.partCount == 4; }},
        {"part count 99", [](EffectProgram& r) { r.partCount = 99; },
         [](const EffectProgram& r) { return r.partCount == 16; }},
        {"bars 0", [](EffectProgram& r) { r.bars = 0; }, [](const EffectProgram& r) { return r.bars == 1; }},
        {"bars 12", [](EffectProgram& r) { r.bars = 12; }, [](const EffectProgram& r) { return r.bars == 9; }},
        {"tempo 0", [](EffectProgram& r) { r.tempo = 0; }, [](const EffectProgram& r) { return r.tempo >= 1.0f; }},
        {"tempo NaN", [](EffectProgram& r) { r.tempo = kNan; },
         [](const EffectProgram& r) { return r.tempo == 120.0f; }},
        {"wave length 0", [](EffectProgram& r) { r.waveLength = 0; },
         [](const EffectProgram& r) { return r.waveLength == 320; }},
        {"markers falling", [](EffectProgram& r) { r.markers[2] = 1; },
         [](const EffectProgram& r) { return r.markers[1] < r.markers[2] && r.markers[4] == r.waveLength; }},
        {"marker beyond the wave", [](EffectProgram& r) { r.markers[16] = 1 << 30; },
         [](const EffectProgram& r) { return r.markers[16] == r.waveLength; }},
        {"part 200 in a used step", [](EffectProgram& r) { r.pattern(0).steps[1] = 200; },
         [](const EffectProgram& r) { return r.pattern(0).steps[1] == 4; }},
        {"part 200 in an unused step", [](EffectProgram& r) { r.pattern(32).steps[31] = 200; },
         [](const EffectProgram& r) { return r.pattern(32).steps[31] == 16; }},
        {"length NaN", [](EffectProgram& r) { r.pattern(1).lengths[0] = kNan; },
         [](const EffectProgram& r) { return r.pattern(1).lengths[0] == 2.0f; }},
        {"length negative", [](EffectProgram& r) { r.pattern(1).lengths[0] = -3.0f; },
         [](const EffectProgram& r) { return r.pattern(1).lengths[0] == 0.0f; }},
        {"pitch infinite", [](EffectProgram& r) { r.pattern(2).pitches[0] = -kInf; },
         [](const EffectProgram& r) { return r.pattern(2).pitches[0] == 1.0f; }},
        {"pitch absurd", [](EffectProgram& r) { r.pattern(2).pitches[0] = 1e30f; },
         [](const EffectProgram& r) { return std::fabs(r.pattern(2).pitches[0]) <= 64.0f; }},
        {"volume 7", [](EffectProgram& r) { r.pattern(2).volumes[0] = 7.0f; },
         [](const EffectProgram& r) { return r.pattern(2).volumes[0] == 1.0f; }},
        {"scratch negative", [](EffectProgram& r) { r.pattern(2).scratch = -1.0f; },
         [](const EffectProgram& r) { return r.pattern(2).scratch == 0.0f; }},
        {"envelope negative", [](EffectProgram& r) { r.attack = r.release = r.fade = -5; },
         [](const EffectProgram& r) { return r.attack == 0 && r.release == 0 && r.fade == 0; }},
        {"envelope beyond the editor's ranges", [](EffectProgram& r) { r.attack = r.release = r.fade = 1 << 30; },
         [](const EffectProgram& r) { return r.attack == 441 && r.release == 441 && r.fade == 44100; }},
        {"groove index beyond its byte", [](EffectProgram& r) { r.grooveIndex = 0x7FFFFF05; },
         [](const EffectProgram& r) { return r.grooveIndex == 5; }},
        {"groove amount NaN", [](EffectProgram& r) { r.grooveAmount = kNan; },
         [](const EffectProgram& r) { return r.grooveAmount == 0.0f; }},
        {"texts without end", [](EffectProgram& r) { std::memset(r.wavePath, 'a', sizeof r.wavePath + sizeof r.name); },
         [](const EffectProgram& r) { return std::strlen(r.wavePath) == 524 && std::strlen(r.name) == 26; }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh record, so no damage carries over to the next.
        EffectProgram r = ValidRecord();
        c.damage(r);
        RepairRecord(r);
        EXPECT_TRUE(c.repaired(r)) << c.what;
        // Repairing twice must equal repairing once. This catches a rule whose result another
        // rule, or the same one, would change again.
        EffectProgram again = r;
        RepairRecord(again);
        EXPECT_EQ(std::memcmp(&again, &r, sizeof r), 0) << c.what << ": a repaired record is valid";
    }
}

}  // namespace
}  // namespace zendrik
