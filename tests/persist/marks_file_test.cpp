// SPDX-License-Identifier: GPL-3.0-or-later
// Marks files beside the loop: 17 markers written for the part count in use,
// read back only when every value lies within the loop.
#include "persist/marks_file.h"

#include "tests/persist/plug_fixture.h"

namespace zendrik::testing {
namespace {

// Checks how SaveMarksFile and LoadMarksFile carry the record's markers to and from a file of
// 32-bit frame positions next to the loop. The part count in the record decides how many of the 17
// entries matter, so tests set it before the call. A load returns true when the file's markers are
// used; when it rejects the file it spreads the parts evenly, returns false and shows "default".
// With no loop loaded, both calls leave the record, the texts and the disk alone.
class MarksFiles : public PlugTest {
protected:
    // The extension goes after the whole file name: beat.wav gives beat.wav.zdk.
    std::string MarksPath() const { return loop + ".zdk"; }
    void WriteMarks(const std::vector<int32_t>& values) const {
        WriteBytes(MarksPath(), values.data(), values.size() * sizeof(int32_t));
    }
    std::vector<int32_t> StoredMarks() const {
        const std::vector<uint8_t> bytes = ReadBytes(MarksPath());
        std::vector<int32_t> values(bytes.size() / 4);
        std::memcpy(values.data(), bytes.data(), values.size() * 4);
        return values;
    }
    std::vector<int32_t> Markers() { return {std::begin(record().markers), std::end(record().markers)}; }
    // Whole-number division as in 88200 × 1 / 12 = 7350. Entries above n are copied from the
    // record as it is now, so a test that cares about them must overwrite them.
    std::vector<int32_t> EvenMarkers(int n) {
        std::vector<int32_t> m = Markers();
        for (int i = 0; i <= n; ++i) m[i] = kLoopFrames * i / n;
        return m;
    }
};

TEST_F(MarksFiles, SixteenPartsComeBackWhole) {
    // Uneven steps, so that neither evenly spread markers nor shifted entries could pass; the last
    // one, 80011, stops short of the loop's end and must still come back as it was.
    for (int i = 0; i <= 16; ++i) record().markers[i] = i * 5000 + (i % 3) * 11;
    const std::vector<int32_t> written = Markers();
    SaveMarksFile(engine(), texts());
    EXPECT_EQ(texts().marksName, "Saved to Wavepath");
    EXPECT_EQ(StoredMarks(), written);
    for (int32_t& m : record().markers) m = 0;
    EXPECT_TRUE(LoadMarksFile(engine(), texts()));
    EXPECT_EQ(Markers(), written);
    EXPECT_EQ(texts().marksName, "from File");
}

TEST_F(MarksFiles, EightPartsStoreTheLoopLengthForTheUnusedEntries) {
    // Setting the count alone leaves the 16-part positions in markers 9 to 16, so a save that
    // copied them would not store the loop length there.
    record().partCount = 8;
    SaveMarksFile(engine(), texts());
    const std::vector<int32_t> stored = StoredMarks();
    ASSERT_EQ(stored.size(), 17u);
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(stored[i], record().markers[i]) << i;
    for (int i = 9; i <= 16; ++i) EXPECT_EQ(stored[i], kLoopFrames) << i;
}

TEST_F(MarksFiles, InvalidFilesLeaveEvenMarkers) {
    std::vector<int32_t> valid(17);
    for (int i = 0; i <= 16; ++i) valid[i] = i * 5000;
    const auto with = [&](int at, int32_t value) {
        std::vector<int32_t> v = valid;
        v[at] = value;
        return v;
    };
    struct Case {
        const char* what;
        std::optional<std::vector<int32_t>> content;  // nothing: no file
        // 17 markers of 4 bytes; the case with 67 is one byte short.
        size_t keepBytes = 68;
    };
    // The count in use is 12, yet a bad value in entry 16 rejects the file too: all 17 entries are
    // checked, not just those needed.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"67 bytes", valid, 67},
        {"empty", valid, 0},
        {"negative", with(3, -1)},
        {"beyond the loop", with(16, kLoopFrames + 1)},
        {"huge", with(0, INT32_MAX)},
        {"lowest", with(9, INT32_MIN)},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        fs::remove(MarksPath(), ignored);
        if (c.content) WriteBytes(MarksPath(), c.content->data(), c.keepBytes);
        // Kept for the comparison below: a failed load must neither repair nor create the file.
        const std::vector<uint8_t> file = ReadBytes(MarksPath());
        record().partCount = 12;
        for (int32_t& m : record().markers) m = 7;
        EXPECT_FALSE(LoadMarksFile(engine(), texts())) << c.what;
        std::vector<int32_t> expected = EvenMarkers(12);
        std::fill(expected.begin() + 13, expected.end(), 7);  // markers above n are not touched
        EXPECT_EQ(Markers(), expected) << c.what;
        EXPECT_EQ(texts().marksName, "default") << c.what;
        EXPECT_EQ(ReadBytes(MarksPath()), file) << c.what;
    }
}

TEST_F(MarksFiles, ValuesAtBothEndsOfTheLoopAreValid) {
    std::vector<int32_t> edges(17);
    // Parts one frame long, from frame 0 up to a last marker equal to the loop length: both limits
    // are inclusive.
    for (int i = 0; i < 16; ++i) edges[i] = i;
    edges[16] = kLoopFrames;
    WriteMarks(edges);
    EXPECT_TRUE(LoadMarksFile(engine(), texts()));
    EXPECT_EQ(Markers(), edges);
}

// A file that cuts fewer parts than the count in use (saved with fewer, or
// with markers on one frame) is carried over as a part-count change carries markers.
TEST_F(MarksFiles, AFileOfFewerPartsCutsTheRestOfTheLoop) {
    const auto eightParts = [](int32_t last, int32_t rest) {
        std::vector<int32_t> v(17, rest);
        for (int i = 0; i <= 8; ++i) v[i] = last * i / 8;
        return v;
    };
    std::vector<int32_t> onOneFrame(17);
    // Gives 0, 5000, 5000, 10000 and so on to 75000, so part 1, between markers 1 and 2, is empty.
    for (int i = 1; i <= 16; ++i) onOneFrame[i] = 5000 * std::max(1, i - 1);
    struct Case {
        const char* what;
        std::vector<int32_t> file;
        std::vector<int32_t> markers;  // 0..12
        const char* marksName;
    };
    // In the second case the four missing parts share 88200 - 60000 = 28200 frames, 7050 each. In
    // the third only the part before frame 5000 is usable, so 11 parts share 83200 frames, about
    // 7563.6 each. In the first no frames remain, and 12 even parts of 7350 result.
    const Case cases[] = {
        {"8 parts to the loop's end: nothing left",
         eightParts(kLoopFrames, kLoopFrames),
         {0, 7350, 14700, 22050, 29400, 36750, 44100, 51450, 58800, 66150, 73500, 80850, 88200},
         "default"},
        {"8 parts of 60000 frames, then zeros: the rest shared",
         eightParts(60000, 0),
         {0, 7500, 15000, 22500, 30000, 37500, 45000, 52500, 60000, 67050, 74100, 81150, 88200},
         "from File"},
        {"markers 1 and 2 on one frame",
         onOneFrame,
         {0, 5000, 12563, 20127, 27690, 35254, 42818, 50381, 57945, 65509, 73072, 80636, 88200},
         "from File"},
    };
    for (const Case& c : cases) {
        WriteMarks(c.file);
        record().partCount = 12;
        EXPECT_EQ(LoadMarksFile(engine(), texts()), std::string(c.marksName) == "from File") << c.what;
        const std::vector<int32_t> markers = Markers();
        EXPECT_EQ(std::vector<int32_t>(markers.begin(), markers.begin() + 13), c.markers) << c.what;
        EXPECT_EQ(texts().marksName, c.marksName) << c.what;
    }
}

TEST_F(MarksFiles, AFolderInPlaceOfTheFileIsNoMarksFile) {
    fs::create_directories(MarksPath());
    EXPECT_FALSE(LoadMarksFile(engine(), texts()));
    SaveMarksFile(engine(), texts());
    // Still the text set by the failed load: a save that cannot write does not claim success.
    EXPECT_EQ(texts().marksName, "default");
    EXPECT_TRUE(fs::is_directory(MarksPath()));
}

TEST_F(MarksFiles, WithoutALoopNothingHappens) {
    // A new object has had no chunk, and so no loop, unlike the one from SetUp.
    plug = std::make_unique<CountingPlug>();
    const std::vector<int32_t> before = Markers();
    texts().marksName = "untouched";
    EXPECT_FALSE(LoadMarksFile(engine(), texts()));
    SaveMarksFile(engine(), texts());
    EXPECT_EQ(Markers(), before);
    EXPECT_EQ(texts().marksName, "untouched");
    EXPECT_FALSE(fs::exists("not loaded.zdk"));
}

}  // namespace
}  // namespace zendrik::testing
