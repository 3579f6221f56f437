// SPDX-License-Identifier: GPL-3.0-or-later
// Every save (the host's chunk, a preset file) stores the program, never the
// moment: no held keys, no refresh bits, no address; and loading takes none
// of them from a record.
#include <cstring>
#include <vector>

#include "engine/shared_field.h"
#include "engine/voice.h"
#include "persist/preset_files.h"
#include "tests/persist/plug_fixture.h"

namespace zendrik::testing {
namespace {

using Bytes = std::vector<uint8_t>;

class Saves : public PlugTest {
protected:
    // Queues one channel message with velocity 100, then renders a block of 512 frames so that the
    // engine has handled it before the test looks at the record. The event and the list are locals
    // that outlive the render call, so a queued pointer to them would still be valid there.
    void Send(MyPlug& to, int status, int note) {
        vst2::VstMidiEvent event{vst2::kVstMidiType,
                                 sizeof event,
                                 0,
                                 0,
                                 0,
                                 0,
                                 {static_cast<char>(status), static_cast<char>(note), 100, 0},
                                 0,
                                 0,
                                 0,
                                 0};
        vst2::VstEvents list{1, 0, {reinterpret_cast<vst2::VstEvent*>(&event), nullptr}};
        to.processEvents(&list);
        std::vector<float> left(512), right(512);
        float* outputs[2] = {left.data(), right.data()};
        to.processReplacing(nullptr, outputs, 512);
    }
    // Copies the bytes out of the memory the plug-in hands over, so a later getChunk or edit
    // cannot change what a test compares.
    static Bytes Chunk(MyPlug& from) {
        void* data = nullptr;
        const int32_t size = from.getChunk(&data, false);
        const auto* bytes = static_cast<const uint8_t*>(data);
        return Bytes(bytes, bytes + size);
    }
    Bytes Preset(const std::string& name) {
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(SavePresetFile(record(), name));
        return ReadBytes(presets + "/" + name);
    }
    // A view into the bytes, not a copy: it is valid only while they live, and they must hold a
    // whole record.
    static const EffectProgram& In(const Bytes& bytes) { return *reinterpret_cast<const EffectProgram*>(bytes.data()); }
};

TEST_F(Saves, ChunkAndPresetHoldTheProgramWithoutTheHeldKey) {
    Send(*plug, 0x90, 40);
    // Note 36 is bit 0, so note 40 sets bit 4. This and the next check make sure there is
    // something to leave out; otherwise the zeros expected below would prove nothing.
    ASSERT_EQ(LoadShared(record().keysDown), 1u << 4);
    ASSERT_NE(LoadShared(record().refreshRequests), 0u);
    const Bytes chunk = Chunk(*plug);
    const Bytes preset = Preset("held");
    ASSERT_EQ(chunk.size(), size_t{kRecordSize});
    EXPECT_EQ(chunk, preset);
    EXPECT_EQ(In(chunk).keysDown, 0u);
    EXPECT_EQ(In(chunk).refreshRequests, 0u);
    EXPECT_EQ(In(chunk).sampleData, 0u);
    EXPECT_EQ(std::strcmp(In(chunk).wavePath, loop.c_str()), 0);
    EXPECT_EQ(LoadShared(record().keysDown), 1u << 4) << "saving leaves the key held";
}

TEST_F(Saves, TwoSavesOfALoadedProgramAreEqualFromTheFirst) {
    const Bytes stored = Chunk(*plug);
    CountingPlug fresh;
    ASSERT_EQ(fresh.setChunk(const_cast<uint8_t*>(stored.data()), kRecordSize, false), 1);
    const Bytes first = Chunk(fresh);
    EXPECT_EQ(first, stored);
    // The first save was made with the load's refresh bits still pending, the next one is made
    // after they are taken. Both must give the same bytes.
    TakeShared(fresh.record().refreshRequests);  // the editor's idle serves its repaint
    EXPECT_EQ(Chunk(fresh), first);
}

TEST_F(Saves, TheHostsChunkIsACopyThatStaysAsHandedOut) {
    void* data = nullptr;
    ASSERT_EQ(plug->getChunk(&data, false), kRecordSize);
    EXPECT_NE(data, static_cast<void*>(&record()));
    const Bytes handedOut(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + kRecordSize);
    // A key and a new tempo change the live record after the chunk was handed out; a pointer into
    // that record would show both.
    Send(*plug, 0x90, 36);
    StoreShared(record().tempo, 99.0f);
    EXPECT_EQ(std::memcmp(data, handedOut.data(), kRecordSize), 0);
    void* again = nullptr;
    plug->getChunk(&again, false);
    // The next call must pick up the new tempo, so the copy is made anew for each request. The
    // temporary Bytes lives until the comparison is done, which keeps the view from In valid.
    EXPECT_EQ(In(Bytes(static_cast<uint8_t*>(again), static_cast<uint8_t*>(again) + kRecordSize)).tempo, 99.0f);
}

// A record from an older build or another program may carry status bits.
TEST_F(Saves, LoadingTakesNoStatusWordsFromTheRecord) {
    Bytes stored = Chunk(*plug);
    auto& withBits = *reinterpret_cast<EffectProgram*>(stored.data());
    // The bits are put into the bytes by hand, and the file is written without SavePresetFile,
    // because a regular save stores these words as zero.
    withBits.keysDown = 1u << 4;
    withBits.refreshRequests = kRefreshTempo | kRefreshKeyLamps | kRefreshAllNotesOff;
    WriteBytes(presets + "/with bits", stored.data(), stored.size());

    struct Load {
        const char* how;
        void (*load)(CountingPlug&, Bytes&);
        // A host chunk asks for a full repaint, while loading the preset file asks for nothing.
        // Any other bit would have come from the record.
        uint32_t refresh;  // the editor's own request after the load
    };
    const Load loads[] = {
        {"host chunk", [](CountingPlug& p, Bytes& b) { ASSERT_EQ(p.setChunk(b.data(), kRecordSize, false), 1); },
         kRefreshEverything},
        {"preset file", [](CountingPlug& p, Bytes&) { LoadPresetFile(p.instrument(), "with bits", false); }, 0},
    };
    for (const Load& l : loads) {
        CountingPlug fresh;
        // Note 37 is bit 1 and the record carries bit 4, so the expected 1u << 1 shows both that
        // the live key was kept and that the stored one was not added.
        Send(fresh, 0x90, 37);  // held in this instance, before and after the load
        // Clears what the key press requested, so that only bits set by the load are compared.
        StoreShared(fresh.record().refreshRequests, uint32_t{0});
        l.load(fresh, stored);
        EXPECT_EQ(std::strcmp(fresh.record().wavePath, loop.c_str()), 0) << l.how;
        EXPECT_EQ(LoadShared(fresh.record().keysDown), 1u << 1) << l.how;
        EXPECT_EQ(LoadShared(fresh.record().refreshRequests), l.refresh) << l.how;
        EXPECT_EQ(fresh.instrument().engine().voice(4).state.load(), kIdle) << l.how << ": a stored key starts nothing";
    }
}

}  // namespace
}  // namespace zendrik::testing
