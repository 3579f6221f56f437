// SPDX-License-Identifier: GPL-3.0-or-later
// Every dispatcher request a host may send, and its answer.
#include "tests/host/dialog_recorder.h"
#include "tests/host/test_host.h"

namespace zhost::testing {
namespace {

// Sends requests to a plug-in through Dispatch, as a host would, and checks the returned number,
// what was written into the caller's buffer, and often the saved record read back with GetChunk.
// Tables hold one case per row, and a failing row prints its opcode or text. The chunk tests take
// a record from GetChunk or build a buffer of their own, change bytes or the stated size, hand it
// back and compare the whole record. Where a refusal should show a message, DialogRecorder or
// WithoutDialogs is set up before the Plugin, so its environment is in place for the plug-in's
// whole life.
TEST(Dispatcher, FixedAnswers) {
    Plugin plugin;
    struct Row {
        int32_t opcode;
        intptr_t value;
        intptr_t answer;
    };
    const Row rows[] = {
        {vst2::effOpen, 0, 0},
        {vst2::effGetProgram, 0, 0},
        {vst2::effGetVu, 0, 0},
        {vst2::effSetSampleRate, 0, 0},
        {vst2::effSetBlockSize, 256, 0},
        {vst2::effEditClose, 0, 0},
        {vst2::effEditIdle, 0, 0},
        {vst2::effIdentify, 0, 0x4E764566},
        {vst2::effCanBeAutomated, 0, 1},
        {vst2::effGetNumProgramCategories, 0, 1},
        {vst2::effConnectInput, 0, 1},
        {vst2::effConnectOutput, 0, 1},
        {vst2::effGetPlugCategory, 0, 2},
        {vst2::effGetVendorVersion, 0, 15000},
        {vst2::effKeysRequired, 0, 1},
        {vst2::effGetVstVersion, 0, 2},
        {vst2::effSetBlockSizeAndSampleRate, 512, 1},
        // Everything else answers 0, including requests far outside the table.
        {vst2::effEditDraw, 0, 0},
        {vst2::effEditMouse, 0, 0},
        {vst2::effEditKey, 0, 0},
        {vst2::effEditTop, 0, 0},
        {vst2::effEditSleep, 0, 0},
        {vst2::effString2Parameter, 0, 0},
        {vst2::effCopyProgram, 0, 0},
        {vst2::effGetInputProperties, 0, 0},
        {vst2::effGetCurrentPosition, 0, 0},
        {vst2::effGetDestinationBuffer, 0, 0},
        {vst2::effOfflineNotify, 0, 0},
        {vst2::effOfflinePrepare, 0, 0},
        {vst2::effOfflineRun, 0, 0},
        {vst2::effProcessVarIo, 0, 0},
        {vst2::effSetSpeakerArrangement, 0, 0},
        {vst2::effSetBypass, 1, 0},
        {vst2::effGetErrorText, 0, 0},
        {vst2::effVendorSpecific, 0, 0},
        {vst2::effGetTailSize, 0, 0},
        {vst2::effIdle, 0, 0},
        {vst2::effGetIcon, 0, 0},
        {vst2::effSetViewPosition, 0, 0},
        {vst2::effGetParameterProperties, 0, 0},
        {59, 0, 0},
        {71, 0, 0},
        {1000, 0, 0},
        {-1, 0, 0},
        {INT32_MAX, 0, 0},
    };
    // All rows run in order on one plug-in, so whatever an earlier request leaves behind is still
    // there for the later ones. Index 0, a null pointer and 48000 go with each opcode.
    for (const Row& row : rows) {
        EXPECT_EQ(plugin->Dispatch(row.opcode, 0, row.value, nullptr, 48000.0f), row.answer) << "opcode " << row.opcode;
    }
}

TEST(Dispatcher, TextAnswers) {
    Plugin plugin;
    struct Row {
        int32_t opcode;
        const char* text;
        intptr_t answer;
    };
    // The answer does not say whether text was written: the program name request fills in "empty"
    // and still answers 0, as do the three parameter requests.
    const Row rows[] = {
        {vst2::effGetEffectName, "Zendrik", 1},
        {vst2::effGetVendorString, "Orvanek", 1},
        {vst2::effGetProductString, "Zendrik", 1},
        {vst2::effGetProgramName, "empty", 0},
        {vst2::effGetParamLabel, "", 0},
        {vst2::effGetParamDisplay, "", 0},
        {vst2::effGetParamName, "", 0},
    };
    for (const Row& row : rows) {
        char text[80];
        // Filling with 'x' exposes a request that writes nothing. The parameter rows expect "",
        // which passes only if a terminator was put at text[0].
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(plugin->Dispatch(row.opcode, 0, 0, text), row.answer) << "opcode " << row.opcode;
        EXPECT_STREQ(text, row.text) << "opcode " << row.opcode;
        // Short texts stay inside the published buffer sizes.
        EXPECT_EQ(text[79], 'x');
    }
}

TEST(Dispatcher, NullTextBuffersAreIgnored) {
    Plugin plugin;
    // These answers are dropped, as the loop only has to get through each request without
    // crashing. The two requests with a definite answer for null are checked below.
    for (int32_t opcode :
         {vst2::effGetEffectName, vst2::effGetVendorString, vst2::effGetProductString, vst2::effGetProgramName,
          vst2::effSetProgramName, vst2::effGetParamLabel, vst2::effGetParamDisplay, vst2::effGetParamName,
          vst2::effGetProgramNameIndexed, vst2::effGetOutputProperties, vst2::effEditGetRect, vst2::effGetChunk,
          vst2::effSetChunk, vst2::effProcessEvents, vst2::effCanDo, vst2::effEditOpen}) {
        plugin->Dispatch(opcode, 0, 0, nullptr);
    }
    // A null question gets the same -1 as an unknown capability, while a null event list is still
    // answered 1.
    EXPECT_EQ(plugin->Dispatch(vst2::effCanDo, 0, 0, nullptr), -1);
    EXPECT_EQ(plugin->Dispatch(vst2::effProcessEvents, 0, 0, nullptr), 1);
}

TEST(Dispatcher, ProgramNameIsCleanedAndHandedBack) {
    struct Row {
        const char* given;
        const char* stored;
    };
    // In the first row the two leading spaces, '#' and '!' go, but the inner space stays. The
    // second row has 30 characters and keeps the first 20, up to 't'.
    const Row rows[] = {
        {"  Fat#Beat! 42", "FatBeat 42"},
        {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrst"},
        {"     ", ""},
        {"#!%&", ""},
        {"Ok_Name 2", "Ok_Name 2"},
        {"", ""},
    };
    for (const Row& row : rows) {
        // A new plug-in is named "empty", so the rows that expect "" show that a name with nothing
        // left replaces the old one instead of being ignored.
        Plugin plugin;
        char text[64];
        // The request rewrites its argument in place, so the literal is copied into a writable
        // buffer. The cleaned name must then agree in three places: this buffer, effGetProgramName
        // and the name field of the chunk.
        std::strcpy(text, row.given);
        EXPECT_EQ(plugin->Dispatch(vst2::effSetProgramName, 0, 0, text), 0);
        EXPECT_STREQ(text, row.stored) << row.given;
        char stored[64] = {};
        plugin->Dispatch(vst2::effGetProgramName, 0, 0, stored);
        EXPECT_STREQ(stored, row.stored) << row.given;
        EXPECT_EQ(TextAt(plugin->GetChunk(), kNameAt), row.stored);
    }
}

TEST(Dispatcher, ProgramNameByIndexOnlyForTheOneProgram) {
    Plugin plugin;
    char text[64];
    std::strcpy(text, "untouched");
    // Answers 1 for the same text that effGetProgramName hands over with 0.
    EXPECT_EQ(plugin->Dispatch(vst2::effGetProgramNameIndexed, 0, 0, text), 1);
    EXPECT_STREQ(text, "empty");
    for (int32_t index : {1, -1, 100}) {
        // Refilled for each index, so a refused request that still wrote something would be
        // caught.
        std::strcpy(text, "untouched");
        EXPECT_EQ(plugin->Dispatch(vst2::effGetProgramNameIndexed, index, 0, text), 0);
        EXPECT_STREQ(text, "untouched");
    }
}

TEST(Dispatcher, SetProgramChangesNothing) {
    Plugin plugin;
    const std::vector<uint8_t> before = plugin->GetChunk();
    // Even 1 and -1, which name no program here, get the ordinary 0 and leave program 0 current.
    for (intptr_t program : {0, 1, -1}) {
        EXPECT_EQ(plugin->Dispatch(vst2::effSetProgram, 0, program), 0);
        EXPECT_EQ(plugin->Dispatch(vst2::effGetProgram), 0);
    }
    EXPECT_EQ(plugin->GetChunk(), before);
}

TEST(Dispatcher, CanDoAnswersOnlyItsThreeCapabilities) {
    Plugin plugin;
    struct Row {
        const char* text;
        intptr_t answer;
    };
    // Matching is exact: a capital 'R' or an extra 's' at the end turns a known capability into
    // -1, so neither a case-blind nor a prefix comparison would pass.
    const Row rows[] = {
        {"receiveVstEvents", 1},
        {"receiveVstMidiEvent", 1},
        {"receiveVstTimeInfo", 1},
        {"ReceiveVstEvents", -1},
        {"", -1},
        {"sendVstEvents", -1},
        {"receiveVstMidiEvents", -1},
    };
    for (const Row& row : rows) {
        std::string text = row.text;
        EXPECT_EQ(plugin->Dispatch(vst2::effCanDo, 0, 0, text.data()), row.answer) << row.text;
    }
}

TEST(Dispatcher, OutputPins) {
    Plugin plugin;
    for (int32_t index : {0, 1}) {
        vst2::VstPinProperties pin{};
        EXPECT_EQ(plugin->Dispatch(vst2::effGetOutputProperties, index, 0, &pin), 1);
        EXPECT_STREQ(pin.label, index == 0 ? "Left" : "Right");
        EXPECT_EQ(pin.flags, 3);
    }
    // One zeroed struct serves both refused indexes, just past the last pin and below the first,
    // so the empty label at the end shows that neither call wrote a label.
    vst2::VstPinProperties pin{};
    EXPECT_EQ(plugin->Dispatch(vst2::effGetOutputProperties, 2, 0, &pin), 0);
    EXPECT_EQ(plugin->Dispatch(vst2::effGetOutputProperties, -1, 0, &pin), 0);
    EXPECT_STREQ(pin.label, "");
}

TEST(Dispatcher, EditorRectangleIsSharedAndEditorIsNotOpenedYet) {
    Plugin first, second;
    vst2::ERect* a = nullptr;
    vst2::ERect* b = nullptr;
    // Answered 1: hosts such as MusE take 0 for "no rectangle" and clip the editor.
    EXPECT_EQ(first->Dispatch(vst2::effEditGetRect, 0, 0, &a), 1);
    EXPECT_EQ(second->Dispatch(vst2::effEditGetRect, 0, 0, &b), 1);
    EXPECT_EQ(first->Dispatch(vst2::effEditGetRect), 0);  // nowhere to hand it
    // Stops the test here if no rectangle was handed over, since the lines below read through the
    // pointer.
    ASSERT_NE(a, nullptr);
    // Both instances hand out the same address, so the rectangle is not the caller's to free or
    // change: an edit made for one editor would show in the other.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->top, 0);
    EXPECT_EQ(a->left, 0);
    EXPECT_EQ(a->bottom, 417);
    EXPECT_EQ(a->right, 794);
    EXPECT_EQ(first->Dispatch(vst2::effEditOpen), 0);
    EXPECT_EQ(first->Dispatch(vst2::effEditClose), 0);
}

TEST(Chunks, RoundTripIsByteForByte) {
    Plugin plugin;
    char name[] = "Round Trip";
    plugin->Dispatch(vst2::effSetProgramName, 0, 0, name);
    std::vector<uint8_t> chunk = plugin->GetChunk();
    // An assertion that ends the test, because the writes below use fixed offsets and would run
    // past a shorter chunk.
    ASSERT_EQ(chunk.size(), kRecordBytes);
    WriteAt<int32_t>(chunk, kPartCountAt, 8);
    WriteAt<float>(chunk, kTempoAt, 95.5f);
    // Byte 1 of the fourth pattern block, so a change beyond the first pattern has to survive too.
    WriteAt<uint8_t>(chunk, kPatternsAt + 3 * kPatternSize + 1, 5);
    // No address is stored: a stored value is dropped, and the record keeps 0 there.
    EXPECT_EQ(ReadAt<uint32_t>(chunk, kSampleDataAt), 0u);
    WriteAt<uint32_t>(chunk, kSampleDataAt, 0xDEADBEEF);
    EXPECT_EQ(plugin->SetChunk(chunk), 1);
    WriteAt<uint32_t>(chunk, kSampleDataAt, 0);
    // A chunk without a loop keeps the loaded one; tempo goes with the loop.
    WriteAt<float>(chunk, kTempoAt, 120.0f);
    // By now the chunk holds the expected record, not the one sent. The name, the 8 parts and the
    // pattern byte return as sent, but the tempo of 95.5 returns as 120 and the sample address as
    // 0.
    EXPECT_EQ(plugin->GetChunk(), chunk);
}

TEST(Chunks, WrongSizesAreRefusedWithAMessage) {
    DialogRecorder dialogs;
    Plugin plugin;
    const std::vector<uint8_t> before = plugin->GetChunk();
    // One byte short, one byte long and nothing at all. The 0x41 filling would show up in the
    // record if any of it were copied before the refusal.
    for (size_t size : {kRecordBytes - 1, kRecordBytes + 1, size_t{0}}) {
        std::vector<uint8_t> chunk(size, 0x41);
        EXPECT_EQ(plugin->SetChunk(chunk), 0) << size;
    }
    EXPECT_EQ(plugin->GetChunk(), before);
    const std::string calls = dialogs.Calls();
    size_t count = 0;
    for (size_t at = calls.find("--text=Not a Zendrik Preset!"); at != std::string::npos;
         at = calls.find("--text=Not a Zendrik Preset!", at + 1)) {
        ++count;
    }
    // Exactly one message for each of the three refused sizes.
    EXPECT_EQ(count, 3u) << calls;
}

// The size is the host's full-width value: one whose low 32 bits read 15056 is still refused.
TEST(Chunks, SizesThatOnlyLookLikeARecordAreRefused) {
    DialogRecorder dialogs;
    Plugin plugin;
    const std::vector<uint8_t> before = plugin->GetChunk();
    std::vector<uint8_t> chunk(before);
    // Makes the offered bytes differ from the current record, so wrongly accepting them would fail
    // the comparison below.
    WriteTextAt(chunk, kNameAt, 27, "taken");
    const intptr_t record = static_cast<intptr_t>(kRecordBytes);
    std::vector<intptr_t> sizes = {INTPTR_MIN + record, -record};
    if constexpr (sizeof(intptr_t) > sizeof(int32_t)) {  // a 32-bit host has no wider sizes to pass
        const int64_t wide = int64_t{1} << 32;
        // The first is 4294967296 + 15056 = 4294982352, which becomes 15056 again if cut to 32
        // bits. The last is negative with the same low 32 bits.
        for (const int64_t size : {wide + record, 7 * wide + record, record - wide}) {
            sizes.push_back(static_cast<intptr_t>(size));
        }
    }
    for (const intptr_t size : sizes) {
        // Goes through Dispatch because the stated size must disagree with the buffer's real
        // length, and SetChunk is given only the vector.
        EXPECT_EQ(plugin->Dispatch(vst2::effSetChunk, 0, size, chunk.data()), 0) << size;
    }
    EXPECT_EQ(plugin->GetChunk(), before);
    EXPECT_NE(dialogs.Calls().find("--text=Not a Zendrik Preset!"), std::string::npos);
}

// A host that states the record's size but hands no bytes is refused, and nothing changes.
TEST(Chunks, NoDataWithTheRecordsSizeIsRefused) {
    // Its log is not read here. It keeps any message box away from the desktop's own dialog
    // program.
    DialogRecorder dialogs;
    Plugin plugin;
    const std::vector<uint8_t> before = plugin->GetChunk();
    EXPECT_EQ(plugin->Dispatch(vst2::effSetChunk, 0, static_cast<intptr_t>(kRecordBytes), nullptr), 0);
    EXPECT_EQ(plugin->GetChunk(), before);
}

TEST(Chunks, RefusedSizeWithoutDialogProgramGoesToStandardError) {
    const WithoutDialogs noDialogs;
    Plugin plugin;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(plugin->SetChunk(std::vector<uint8_t>(10)), 0);
    // The whole captured output is compared, so the prefix, the line end and the absence of any
    // other output all count.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Zendrik: Not a Zendrik Preset!\n");
}

}  // namespace
}  // namespace zhost::testing
