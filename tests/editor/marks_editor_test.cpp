// SPDX-License-Identifier: GPL-3.0-or-later
// The parts view's Marks-mode face through the form: envelope, fade, zoom
// window and marker drags with their effect on the Beat record, the pixels
// they fix, and the zoom view's levels.
#include <gtest/gtest.h>

#include <fstream>

#include "editor/zoom_columns.h"
#include "engine/voice_requests.h"
#include "parts_fixture.h"

namespace zendrik::testing {
namespace {

class MarksEditorTest : public PartsViewFixture {
protected:
    void OpenMarks() {
        Open(kMarksMode);
        form().ComputeZoomColumns();
        form().RepaintPanel(PanelId::kParts);
    }
    // The zoom view's pixels, row by row.
    std::vector<Rgb> ZoomView() const {
        std::vector<Rgb> pixels;
        for (int y = 74; y < 159; ++y) {
            for (int x = 200; x < 671; ++x) pixels.push_back(Pixel(x, y));
        }
        return pixels;
    }
    static Rgb ZoomPixel(const std::vector<Rgb>& view, int x, int y) {
        return view[static_cast<size_t>((y - 74) * 471 + x - 200)];
    }
    // The zoom-view x of a sample at the whole-wave zoom.
    static int XOfSample(int32_t sample) { return 200 + static_cast<int>(int64_t{sample} * 470 / 88200); }
};

TEST_F(MarksEditorTest, TheEnvelopeBoxSetsAttackOnTheLeftReleaseOnTheRightAndBothWithTheRightButton) {
    OpenMarks();
    struct Case {
        int x;
        MouseButton button;
        int attack;
        int release;
    };
    const Case cases[] = {
        {11, MouseButton::kLeft, 1, 40},   {65, MouseButton::kLeft, 438, 40},   {66, MouseButton::kLeft, 441, 40},
        {91, MouseButton::kLeft, 441, 40}, {92, MouseButton::kLeft, 40, 441},   {174, MouseButton::kLeft, 40, 1},
        {7, MouseButton::kLeft, 1, 40},    {65, MouseButton::kRight, 438, 438}, {150, MouseButton::kRight, 194, 194},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        record().attack = 40;
        record().release = 40;
        Click(c.x, 90, c.button);
        EXPECT_EQ(record().attack, c.attack);
        EXPECT_EQ(record().release, c.release);
    }
    // The drag goes on outside the box, limited to it.
    record().attack = 40;
    Down(30, 90);
    Move(-50, 300);
    EXPECT_EQ(record().attack, 1);
    Up(-50, 300);
}

TEST_F(MarksEditorTest, TheFadeBoxSetsTheNoteOffFade) {
    OpenMarks();
    for (const auto& [x, fade] : {std::pair{11, 0}, std::pair{8, 0}, std::pair{172, 44100}, std::pair{176, 44100},
                                  std::pair{91, 80 * 44100 / 161}}) {
        SCOPED_TRACE(x);
        Click(x, 140);
        EXPECT_EQ(record().fade, fade);
    }
}

TEST_F(MarksEditorTest, EnvelopeAndFadeAreDrawnAsTheirShapes) {
    record().attack = 441;
    record().release = 1;
    record().fade = 44100;
    OpenMarks();
    // The envelope: (11, 105), (65, 84), (173, 84), (173, 105) filled over the dim box.
    EXPECT_EQ(Pixel(12, 80), kColDim);
    EXPECT_EQ(Pixel(12, 104), kColBright);
    EXPECT_EQ(Pixel(40, 86), kColDim);  // left of the attack's slope
    EXPECT_EQ(Pixel(100, 86), kColBright);
    EXPECT_EQ(Pixel(173, 84), kColBright);
    EXPECT_EQ(Pixel(173, 106), kBlack);  // the box ends at 105
    // The fade: (11, 132), (172, 156), (11, 156).
    EXPECT_EQ(Pixel(12, 150), kColBright);
    EXPECT_EQ(Pixel(160, 135), kColDim);
    Click(11, 140);  // no fade: the triangle is the box's left edge
    EXPECT_EQ(Pixel(12, 150), kColDim);
    EXPECT_EQ(Pixel(11, 150), kColBright);
}

TEST_F(MarksEditorTest, AZoomDragWidensTheWindowDownAndNarrowsItUpBetweenTwoPercentAndTheWhole) {
    OpenMarks();
    form().state.zoomStart = 0.45;
    form().state.zoomEnd = 0.55;
    Down(435, 170);  // the centre of the overview
    Move(435, 217);
    EXPECT_NEAR(form().state.zoomStart, 0.35, 1e-12);
    EXPECT_NEAR(form().state.zoomEnd, 0.65, 1e-12);
    Move(435, -500);
    EXPECT_NEAR(form().state.zoomEnd - form().state.zoomStart, 0.02, 1e-12);
    Move(435, 2000);
    EXPECT_EQ(form().state.zoomStart, 0.0);
    EXPECT_EQ(form().state.zoomEnd, 1.0);
    Up(435, 2000);
    EXPECT_EQ(form().state.dragKind, DragKind::kNone);

    form().state.zoomStart = 0.45;
    form().state.zoomEnd = 0.55;
    Down(201, 170);
    Move(100, 180);  // at the left end: the window keeps its left edge at 0
    EXPECT_EQ(form().state.zoomStart, 0.0);
    EXPECT_NEAR(form().state.zoomEnd, 0.1 + 20.0 / 470, 1e-12);
    Up(100, 180);
}

TEST_F(MarksEditorTest, TheZoomViewFollowsTheWindowOnlyWhenTheButtonIsReleased) {
    OpenMarks();
    const std::vector<Rgb> whole = ZoomView();
    const ZoomColumns before = form().state.zoomColumns;
    Down(300, 170);
    Move(300, 100);
    EXPECT_EQ(ZoomView(), whole);  // only the overview follows the drag
    EXPECT_EQ(std::memcmp(&before, &form().state.zoomColumns, sizeof before), 0);
    // The window's bar in the overview, below the marker labels.
    const int windowEnd = static_cast<int>(form().state.zoomEnd * 470 + 200);
    EXPECT_EQ(Pixel(windowEnd - 1, 181), kColBright);
    EXPECT_EQ(Pixel(windowEnd, 181), kColBarOdd);
    Up(300, 100);
    EXPECT_NE(ZoomView(), whole);
    EXPECT_NE(std::memcmp(&before, &form().state.zoomColumns, sizeof before), 0);
}

TEST_F(MarksEditorTest, ADraggedInnerMarkerMovesBetweenItsNeighboursAndItsLineMovesWithIt) {
    OpenMarks();
    const std::vector<Rgb> start = ZoomView();
    const int32_t kept = record().markers[4];  // 22050
    Down(XOfSample(kept) + 1, 120);            // the press only picks the marker
    EXPECT_EQ(form().state.dragKind, DragKind::kMarker);
    EXPECT_EQ(form().state.previewPart, 4);  // left button: the part that starts there
    EXPECT_EQ(record().markers[4], kept);
    Move(330, 120);
    EXPECT_EQ(record().markers[4], 130 * 88200 / 470);
    EXPECT_EQ(instance.instrument().displayTexts().marksName, "Changed (unsaved)");
    // The line stands in column trunc(24395 / (88200 / 470)) = 129, drawn by exclusive-or.
    EXPECT_EQ(Pixel(330, 100), ZoomPixel(start, 330, 100) ^ kColDim);
    EXPECT_EQ(Pixel(330, 75), ZoomPixel(start, 330, 75) ^ kColDim);
    EXPECT_EQ(record().markers[3], 16537);
    EXPECT_EQ(record().markers[5], 27562);
    // Back to where it was: the old line is gone and the view is as it began.
    Move(XOfSample(kept) + 1, 120);
    EXPECT_EQ(record().markers[4], static_cast<int32_t>((XOfSample(kept) + 1 - 200) * 88200.0 / 470));
    Up(XOfSample(kept) + 1, 120);
    record().markers[4] = kept;
    form().RepaintPanel(PanelId::kParts);
    EXPECT_EQ(ZoomView(), start);
}

TEST_F(MarksEditorTest, AMarkerDraggedOntoOrPastItsNeighbourStaysBeforeItAndTheNeighbourIsTaken) {
    OpenMarks();
    const auto sampleAt = [](int column) { return static_cast<int32_t>(int64_t{column} * 88200 / 470); };
    record().markers[5] = sampleAt(147);
    Down(200 + 118, 120);
    Move(200 + 130, 120);
    EXPECT_EQ(record().markers[4], sampleAt(130));
    Move(200 + 147, 120);  // onto marker 5: the nearest marker is now 5, which stays where it is
    EXPECT_EQ(record().markers[4], sampleAt(130));
    EXPECT_EQ(record().markers[5], sampleAt(147));
    Move(200 + 150, 120);  // past it: marker 5 follows, marker 4 keeps its last place
    EXPECT_EQ(record().markers[4], sampleAt(130));
    EXPECT_EQ(record().markers[5], sampleAt(150));
    Up(200 + 150, 120);
}

TEST_F(MarksEditorTest, AMarkerLineDrawnAgainLeavesTheZoomViewAsItWas) {
    const int32_t atColumn205 = 205 * 88200 / 470;
    record().markers[7] = atColumn205;  // where column 205 points, so the drag can come back to it
    OpenMarks();
    const std::vector<Rgb> start = ZoomView();
    Down(405, 120);
    Move(411, 120);
    EXPECT_NE(ZoomView(), start);
    Move(405, 120);  // the old line drawn again is gone, the new one is the first again
    EXPECT_EQ(record().markers[7], atColumn205);
    EXPECT_EQ(ZoomView(), start);
    Up(405, 120);
}

TEST_F(MarksEditorTest, TheRightButtonPreviewsThePartThatEndsAtTheMarkerAndMouseUpPlaysIt) {
    OpenMarks();
    Voice& preview = engine().voice(kPreviewVoice);
    Down(XOfSample(record().markers[4]) + 1, 120, MouseButton::kRight);
    EXPECT_EQ(form().state.previewPart, 3);
    EXPECT_EQ(RequestedState(preview), kIdle);  // a marker press stops the preview
    Up(XOfSample(record().markers[4]) + 1, 120, MouseButton::kRight);
    EXPECT_EQ(RequestedState(preview), kStart);
    EXPECT_EQ(record().pattern(kPreviewPattern).steps[0], 4);
    // While a key is held the release plays nothing.
    SilenceVoice(preview);
    form().state.heldKey = 3;
    Click(XOfSample(record().markers[4]) + 1, 120);
    EXPECT_EQ(RequestedState(preview), kIdle);
}

TEST_F(MarksEditorTest, DraggingTheFirstOrTheLastMarkerDividesTheLoopEvenlyAgain) {
    OpenMarks();
    Down(201, 120);
    Move(210, 120);  // the first marker, 10 columns in; the nearest marker is chosen on every move
    const int32_t first = static_cast<int32_t>(10 * 88200.0 / 470);
    EXPECT_EQ(record().markers[0], first);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(record().markers[i], first + i * (88200 - first) / 16) << i;
    Up(210, 120);
    EXPECT_EQ(record().markers[16], 88200);

    Down(669, 120);
    Move(700, 120);  // as far as column 469: below the wave's length
    EXPECT_EQ(record().markers[16], static_cast<int32_t>(469 * 88200.0 / 470));
    EXPECT_EQ(record().markers[8], first + 8 * (record().markers[16] - first) / 16);
    Up(700, 120);
}

TEST_F(MarksEditorTest, MouseUpAfterAMarkerDragReappliesGrooveZeroAndRedrawsTheStrip) {
    record().grooveIndex = 0;
    OpenMarks();
    Down(XOfSample(record().markers[4]) + 1, 120);
    Move(330, 120);
    const std::vector<int8_t> before(record().grooveOffsets, record().grooveOffsets + 64);
    Up(330, 120);
    const std::vector<int8_t> after(record().grooveOffsets, record().grooveOffsets + 64);
    EXPECT_NE(before, after);  // the groove follows the moved marker
    // The part border of the wave strip stands at the marker's new place, and no longer at the old one.
    const int border = 672 * record().markers[4] / 88200;
    EXPECT_NE(Pixel(border, 31), kBlack);
    EXPECT_EQ(Pixel(672 * 4 / 16, 31), kBlack);
    EXPECT_NE(form().infoLine().find("MARKS : Changed (unsaved)"), std::string::npos);
}

TEST_F(MarksEditorTest, SaveMarksWritesTheMarkersBesideTheWave) {
    OpenMarks();
    Down(100, 175);
    EXPECT_EQ(form().state.dragKind, DragKind::kSaveMarks);
    Up(100, 175);
    std::ifstream file(loop + ".zdk", std::ios::binary);
    int32_t markers[kMarkerCount] = {};
    file.read(reinterpret_cast<char*>(markers), sizeof markers);
    EXPECT_TRUE(file.good());
    EXPECT_EQ(markers[5], record().markers[5]);
    EXPECT_EQ(instance.instrument().displayTexts().marksName, "Saved to Wavepath");
}

TEST_F(MarksEditorTest, WithNoWaveTheZoomViewIsAFlatLineAndTheMarkersAreStillDrawn) {
    record().wavePath[0] = '\0';
    OpenMarks();
    // Row 157 is the line all along; above it only the fill, where marker lines cross it dimmed to black.
    for (int x = 201; x < 670; ++x) {
        EXPECT_TRUE(Pixel(x, 157) == kColBright || Pixel(x, 157) == (kColBright ^ kColDim)) << x;
        EXPECT_TRUE(Pixel(x, 150) == kColDim || Pixel(x, 150) == kBlack) << x;
    }
    EXPECT_EQ(Pixel(XOfSample(record().markers[5]) + 1, 120), kBlack);  // a marker line over the dim fill
}

TEST_F(MarksEditorTest, AWaveOfNoLengthDrawsAndDragsWithoutAScale) {
    OpenMarks();
    record().waveLength = 0;
    form().RepaintPanel(PanelId::kParts);
    Down(300, 120);
    Move(320, 120);
    Up(320, 120);
    Click(300, 170);
    EXPECT_EQ(form().state.dragKind, DragKind::kNone);
}

// The zoom view's levels, computed directly over samples of the test's own.
class ZoomColumnsTest : public ::testing::Test {
protected:
    ZoomColumnsTest() { std::strcpy(record.wavePath, "/loops/long.wav"); }

    // Per column the exact lowest and highest level of the samples j with j × 470 / count = k.
    static ZoomColumns Expected(const float* first, const float* second, int64_t count) {
        ZoomColumns columns;
        columns.fill({255, 0});
        for (int64_t j = 0; j < count; ++j) {
            const auto level = static_cast<uint8_t>(std::abs(static_cast<int>((first[j] + second[j]) * 83.0f * 0.5f)));
            ZoomColumn& c = columns[static_cast<size_t>(j * 470 / count)];
            c.lowest = std::min(c.lowest, level);
            c.highest = std::max(c.highest, level);
        }
        return columns;
    }

    EffectProgram record;
    ZoomColumns columns{};
};

TEST_F(ZoomColumnsTest, ALongLoopIsCoveredToItsLastSample) {
    // Ten minutes of a mono loop: silence but for the last sample.
    const int64_t frames = 600LL * 44100;
    std::vector<float> samples(static_cast<size_t>(frames) + 1, 0.0f);
    samples[static_cast<size_t>(frames) - 1] = 0.5f;
    samples[0] = -0.25f;
    record.waveLength = static_cast<int32_t>(frames);
    ComputeZoomColumns(record, {samples.data(), frames - 1, 0}, 0.0, 1.0, columns);
    EXPECT_EQ(columns[469].highest, 41);  // 0.5 + 0.5 of the same block, 83 pixels at full scale
    EXPECT_EQ(columns[469].lowest, 0);
    EXPECT_EQ(columns[0].highest, 20);
    for (const ZoomColumn& c : columns) ASSERT_NE(c.lowest, 255);  // every column got samples
}

TEST_F(ZoomColumnsTest, StereoWindowsGiveTheExactLevelsOfTheirColumns) {
    const int64_t frames = 100003;
    std::vector<float> samples(static_cast<size_t>(2 * frames) + 1);
    for (int64_t i = 0; i < 2 * frames; ++i)
        samples[static_cast<size_t>(i)] = static_cast<float>((i * 7919) % 2001 - 1000) / 1024.0f;
    record.waveLength = static_cast<int32_t>(frames);
    const LoopSamples view{samples.data(), frames - 1, frames};
    for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{0.25, 0.27}, std::pair{0.9, 1.0}}) {
        ComputeZoomColumns(record, view, from, to, columns);
        const auto start = static_cast<int64_t>(frames * from);
        const auto end = static_cast<int64_t>(frames * to);
        const ZoomColumns expected = Expected(samples.data() + start, samples.data() + start + frames, end - start);
        EXPECT_EQ(std::memcmp(&columns, &expected, sizeof columns), 0) << from << ".." << to;
    }
}

TEST_F(ZoomColumnsTest, WindowsOfFewerSamplesThanColumnsLeaveColumnsEmpty) {
    std::vector<float> samples(1001, 0.5f);
    record.waveLength = 1000;
    const LoopSamples view{samples.data(), 999, 0};
    ComputeZoomColumns(record, view, 0.5, 0.6, columns);  // 100 samples
    int filled = 0;
    for (const ZoomColumn& c : columns) filled += c.lowest == 41 && c.highest == 41;
    EXPECT_EQ(filled, 100);
    EXPECT_EQ(columns[0].highest, 41);
    EXPECT_EQ(columns[1].lowest, 255);
    ComputeZoomColumns(record, view, 0.5, 0.5005, columns);  // narrower than one sample
    for (const ZoomColumn& c : columns) ASSERT_EQ(c.lowest, 255);
    record.waveLength = 0;
    ComputeZoomColumns(record, view, 0.0, 1.0, columns);
    for (const ZoomColumn& c : columns) ASSERT_EQ(c.highest, 0);
}

}  // namespace
}  // namespace zendrik::testing
