// Marks files beside the loop: 17 markers written for the part count in use,
// read back only when every value lies within the loop.
#include "persist/marks_file.h"

#include "tests/persist/plug_fixture.h"

namespace zendrik::testing {
namespace {

// Saves the record's markers to a file beside the loop, named after it with .zdk added, and loads
// them back. The file holds 17 values of four bytes, and a load takes them only when the size is
// right and each value lies from 0 to the loop's length. Otherwise the markers in use are spaced
// evenly and the text becomes \"default\". Tests write such files directly or through
// SaveMarksFile, then compare record, file and text.
class MarksFiles : public PlugTest {
protected:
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
    std::vector<int32_t> EvenMarkers(int n) {
        std::vector<int32_t> m = Markers();
        // Multiplying before dividing keeps the spacing exact: with 12 parts, marker 1 is 88200 /
        // 12 = 7350. Entries above n keep their present value.
        for (int i = 0; i <= n; ++i) m[i] = kLoopFrames * i / n;
        return m;
    }
};

TEST_F(MarksFiles, SixteenPartsComeBackWhole) {
    // The values are uneven and distinct (marker 2 is 10022), and the largest, 80011, still lies
    // within the loop.
    for (int i = 0; i <= 16; ++i) record().markers[i] = i * 5000 + (i % 3) * 11;
    const std::vector<int32_t> written = Markers();
    SaveMarksFile(engine(), texts());
    EXPECT_EQ(texts().marksName, "Saved to Wavepath");
    EXPECT_EQ(StoredMarks(), written);
    // Cleared, so the comparison only holds if the load fills in every marker.
    for (int32_t& m : record().markers) m = 0;
    EXPECT_TRUE(LoadMarksFile(engine(), texts()));
    EXPECT_EQ(Markers(), written);
    EXPECT_EQ(texts().marksName, "from File");
}

TEST_F(MarksFiles, EightPartsStoreTheLoopLengthForTheUnusedEntries) {
    // Only the count changes, not the markers. Entry 8 is therefore stored as 44100, the middle of
    // the loop, and the loop's length follows from entry 9 on.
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
        // 17 markers of four bytes; a smaller number cuts the file short.
        size_t keepBytes = 68;
    };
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
        // Kept for the comparison at the end: a refused file must not be rewritten with the even
        // markers.
        const std::vector<uint8_t> file = ReadBytes(MarksPath());
        record().partCount = 12;
        // A value that no even spacing gives here, so replaced and untouched markers can be told
        // apart.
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
    // Sixteen equal markers make parts of no length, and the load still accepts them: what counts
    // is that each value lies within the loop.
    std::vector<int32_t> edges(17, kLoopFrames);
    edges[0] = 0;
    WriteMarks(edges);
    EXPECT_TRUE(LoadMarksFile(engine(), texts()));
    EXPECT_EQ(Markers(), edges);
}

TEST_F(MarksFiles, AFolderInPlaceOfTheFileIsNoMarksFile) {
    fs::create_directories(MarksPath());
    EXPECT_FALSE(LoadMarksFile(engine(), texts()));
    SaveMarksFile(engine(), texts());
    // The save fails on the folder, so the text is still the one set by the load before it.
    EXPECT_EQ(texts().marksName, "default");
    EXPECT_TRUE(fs::is_directory(MarksPath()));
}

TEST_F(MarksFiles, WithoutALoopNothingHappens) {
    // A new plug-in object drops the one into which SetUp had loaded a loop.
    plug = std::make_unique<CountingPlug>();
    const std::vector<int32_t> before = Markers();
    texts().marksName = "untouched";
    EXPECT_FALSE(LoadMarksFile(engine(), texts()));
    SaveMarksFile(engine(), texts());
    EXPECT_EQ(Markers(), before);
    EXPECT_EQ(texts().marksName, "untouched");
    // The name that would result if .zdk were added to the path text of a record without a loop.
    EXPECT_FALSE(fs::exists("not loaded.zdk"));
}

}  // namespace
}  // namespace zendrik::testing
