// SPDX-License-Identifier: GPL-3.0-or-later
// The playhead, the values shown while dragging, the wheel and undo, played
// through the editor's own X11 window with XTest as a musician plays them:
// presses, drags, wheel notches and Ctrl+Z on the keyboard, with the screen's
// pixels and the record checked after each.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/panels/parts_geometry.h"
#include "engine/record_repair.h"
#include "engine/voice_requests.h"
#include "form_fixture.h"
// X11's macros (None, KeyPress, ...) come last, after every header that uses such names.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include "x_host_window.h"

namespace zendrik::testing {
namespace {

constexpr int kLoopFrames = 88200;  // one bar of 4 parts at 120 BPM and 44100 Hz
// Two steps for each of the 4 parts make 8 steps in the loop, each 88200 / 8 = 11025 frames long.
constexpr int kStepFrames = kLoopFrames / 8;
constexpr Rect kInfoLine = RectAt(layout::kInfoLineAt.x, layout::kInfoLineAt.y, 780, layout::kInfoLineHeight);

// The values are positions in the column of mode buttons, which ChooseMode turns into a click
// point. They have to follow the layout of the buttons, and 3 is a row that these tests do not
// press.
enum ModeRow { kPartsRow = 0, kVolumeRow = 1, kPitchRow = 2, kMarksRow = 4 };

// Returns a snapshot that later edits cannot touch. The tests compare snapshots byte for byte, so
// a difference anywhere in the kRecordSize bytes counts as a change.
std::vector<uint8_t> ProgramBytes(const EffectProgram& record) {
    auto copy = std::make_unique<EffectProgram>();
    CopyRecordShared(*copy, record);
    std::vector<uint8_t> bytes(kRecordSize);
    std::memcpy(bytes.data(), copy.get(), kRecordSize);
    return bytes;
}

// Key 0 held alone from a silent start, for two passes of the loop.
std::vector<float> Heard(Instance& instance) {
    // Both sides of a comparison have to start alike. The voices are silenced and one block is
    // rendered and thrown away before key 0 is requested, so that earlier playing stays out of the
    // result.
    BeatEngine& engine = instance.instrument().engine();
    for (int v = 0; v < kVoiceCount; ++v) SilenceVoice(engine.voice(v));
    std::vector<float> left(512), right(512), heard;
    engine.Process(left.data(), right.data(), 512);
    RequestStart(engine.voice(0), 1.0f, 0);
    // Whole blocks are rendered, so the loop passes the two bars slightly: 345 blocks of 512 make
    // 176640 frames for the 176400 wanted. The length is the same on each call, which lets the
    // results be compared with ==.
    for (int done = 0; done < 2 * kLoopFrames; done += 512) {
        // Clears what the block before left in the buffer. Only the left channel is collected and
        // compared.
        std::fill(left.begin(), left.end(), 0.0f);
        engine.Process(left.data(), right.data(), 512);
        heard.insert(heard.end(), left.begin(), left.end());
    }
    return heard;
}

// What a plug-in whose chunk is this record plays.
std::vector<float> HeardFromTheRecord(const EffectProgram& record) {
    // A new instance knows nothing of the edits made in the editor. It has to derive its playing
    // from the record's bytes, so it shows whether the edited engine has kept up with its record.
    Instance twin;
    const std::vector<uint8_t> chunk = ProgramBytes(record);
    // The dispatcher takes the size as its value argument and the bytes as a pointer that is not
    // const, hence the cast.
    twin.effect()->dispatcher(twin.effect(), vst2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()),
                              const_cast<uint8_t*>(chunk.data()), 0.0f);
    return Heard(twin);
}

// The members are public because the edit functions in the undo table stand outside the class and
// drive the fixture through a reference.
class X11EditPlay : public ::testing::Test {
public:
    X11EditPlay() {
        // The file has to exist before LoadLoop reads it. The record is then set by hand, so that
        // the tests start from known values and not from what loading chose.
        WriteLoop(loop, kLoopFrames);
        instance.LoadLoop(loop);
        EffectProgram& r = record();
        r.partCount = 4;
        r.bars = 1;
        r.tempo = 120.0f;
        // Four parts in the first four fifths, and room for more parts after them.
        for (int i = 0; i <= 4; ++i) r.markers[i] = i * kLoopFrames / 5;
        // The first five markers are 0, 17640, 35280, 52920 and 70560. Those after them follow
        // every 88200 / 60 = 1470 frames, so marker 5 is at 72030 and the order keeps rising.
        for (int i = 5; i < kMarkerCount; ++i) r.markers[i] = 4 * kLoopFrames / 5 + (i - 4) * kLoopFrames / 60;
        Pattern& p = r.pattern(0);
        // Part 0 stands for an empty step. Only steps 0 and 5 are then filled, with parts 1 and 3.
        std::memset(p.steps, 0, sizeof p.steps);
        Note(0, 1);
        Note(5, 3);
        // The sign of a pitch holds the direction, so step 5 plays backwards at its original
        // speed. This comes after Note, which sets the pitch to +1.
        p.pitches[5] = -1.0f;
        engine().ApplyOriginalGroove();  // as a chunk of this record derives it
        window = HostWindow(display, 0);
        // The form is made after the record is complete, so that its first face already shows
        // these values.
        form = std::make_unique<EditorForm>(instance.instrument(), [&](const platform::PixelBuffer& buffer,
                                                                       platform::WindowEvents& events) {
            return platform::OpenChildWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(window)), buffer, events);
        });
        child = Children(display, window).at(0);
        form->RepaintAll();
        // The tests compare pixels, so none may begin before the screen has caught up with the
        // back buffer. A constructor cannot use the ASSERT macros, which is why this is an EXPECT.
        EXPECT_TRUE(PumpUntil([&] { Idle(); }, [&] { return ScreenShowsBuffer({0, 0, 794, 418}); }));
    }
    ~X11EditPlay() override {
        // The form closes its child window first, while the parent is still there. The sync then
        // brings in late X errors before they are counted.
        form.reset();
        XDestroyWindow(display, window);
        XSync(display, False);
        EXPECT_EQ(XServer::errors, 0);
    }

    EffectProgram& record() { return instance.record(); }
    BeatEngine& engine() { return instance.instrument().engine(); }
    // Writes straight into pattern 0 of the record, past the form and its mouse handling: a note
    // one step long, forwards, at original pitch and full volume.
    void Note(int s, uint8_t part) {
        Pattern& p = record().pattern(0);
        p.steps[s] = part;
        p.lengths[s] = 1.0f;
        p.pitches[s] = 1.0f;
        p.volumes[s] = 1.0f;
    }

    void Idle() { form->Idle(); }
    void Pump(int times = 5) {
        // The sync makes sure the server has handled the faked input before the form looks for
        // events. The number of idle calls is fixed, so callers that need a certain result wait
        // with PumpUntil instead.
        XSync(display, False);
        for (int i = 0; i < times; ++i) Idle();
    }
    // Takes a point counted from the panel's corner and adds the panel's offset for XTest, which
    // works in screen coordinates.
    void MoveTo(const Rect& panel, Point p) {
        XTestFakeMotionEvent(display, 0, panel.left + p.x, panel.top + p.y, 0);
        Pump(1);
    }
    void Button(unsigned button, bool down) {
        XTestFakeButtonEvent(display, button, down ? True : False, 0);
        Pump(1);
    }
    // Presses at the first point, moves through the others, and leaves the button down.
    void Press(const Rect& panel, const std::vector<Point>& points) {
        // The pointer has to be in place before the button goes down. The loop then starts from
        // the first point again, so {4, 70}, {4, 64} gives a press at 4,70, a move to the same
        // spot and a move to 4,64. The list must not be empty.
        MoveTo(panel, points.front());
        Button(1, true);
        for (const Point& p : points) MoveTo(panel, p);
    }
    void Drag(const Rect& panel, const std::vector<Point>& points) {
        Press(panel, points);
        Button(1, false);
        Pump();
    }
    void Click(const Rect& panel, Point p) { Drag(panel, {p}); }
    // The rows are 29 pixels apart and the click falls 10 pixels into one: kMarksRow, 4, is
    // clicked at y 4 * 29 + 10 = 126.
    void ChooseMode(ModeRow row) { Click(layout::kLeftButtons, {20, row * 29 + 10}); }
    // Button 4 turns the wheel up, away from the musician; 5 down.
    void Wheel(const Rect& panel, Point p, bool up) {
        MoveTo(panel, p);
        // The X core protocol reports a wheel notch as a press and release of a button, so one
        // pair is one notch.
        Button(up ? 4 : 5, true);
        Button(up ? 4 : 5, false);
        Pump();
    }
    void Chord(std::initializer_list<KeySym> keys) {
        for (const KeySym k : keys) XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), True, 0);
        // Keys are released in reverse order, so the modifiers are still held when the last key
        // goes up.
        for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) {
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, *k), False, 0);
        }
        Pump();
    }
    // A keysym is turned into a physical key, so XK_z means the same key here and in Redo; only
    // the held Shift tells the two apart.
    void Undo() { Chord({XK_Control_L, XK_z}); }
    void Redo() { Chord({XK_Control_L, XK_Shift_L, XK_z}); }

    std::vector<uint32_t> Screen(const Rect& r) {
        XImage* image = XGetImage(display, child, r.left, r.top, static_cast<unsigned>(r.width()),
                                  static_cast<unsigned>(r.height()), AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < r.height(); ++y) {
            for (int x = 0; x < r.width(); ++x)
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return pixels;
    }
    // Reads the rectangle in the same row order as Screen, so the two vectors can be compared
    // directly. The values are not masked, so a match needs back buffer pixels with a zero top
    // byte.
    std::vector<uint32_t> Buffer(const Rect& r) {
        const platform::PixelBuffer b = form->backBuffer();
        std::vector<uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) pixels.push_back(b.pixels[static_cast<size_t>(y) * b.width + x]);
        }
        return pixels;
    }
    bool ScreenShowsBuffer(const Rect& r) { return Screen(r) == Buffer(r); }
    // Waits for both halves: the form holds this text, and the line's pixels on the screen equal
    // those in the back buffer. Text alone would pass even if the line were never repainted.
    bool Shows(const std::string& infoLine) {
        return PumpUntil([&] { Idle(); }, [&] { return form->infoLine() == infoLine && ScreenShowsBuffer(kInfoLine); });
    }
    std::string InfoLineOfTheRecord() {
        // Rebuilds the line the editor shows when no value is being dragged. The spacing is part
        // of the comparison and has to match the editor's own.
        const DisplayTexts& texts = instance.instrument().displayTexts();
        return "NAME : " + std::string(record().name) + "    MARKS : " + texts.marksName +
               "  GROOVE : " + texts.grooveName + "    WAVE : " + std::string(record().wavePath);
    }

    // The steps whose playhead marker is lit on the screen.
    std::vector<int> MarkedSteps() {
        std::vector<int> marked;
        // Each part has two steps, so 4 parts give 8 markers to look at.
        const int n2 = 2 * record().partCount;
        for (int s = 0; s < n2; ++s) {
            // One pixel stands for the whole marker. It is taken one pixel in from the step's left
            // edge, at the top of the playhead row.
            const Rect marker =
                RectAt(layout::kParts.left + parts::StepX(s, n2) + 1, layout::kParts.top + parts::kPlayheadTop, 1, 1);
            const uint32_t pixel = Screen(marker).front();
            // Anything but lit or black fails the test at once, even when a waiting Marks call
            // would have looked again.
            if (pixel == kColBright)
                marked.push_back(s);
            else
                EXPECT_EQ(pixel, kBlack) << "step " << s;
        }
        return marked;
    }
    // Runs the engine without listening to it. The frames are rounded up to whole blocks of 512,
    // so a call can go up to 511 frames further than asked.
    void Play(int frames) {
        std::vector<float> left(512), right(512);
        for (int done = 0; done < frames; done += 512) engine().Process(left.data(), right.data(), 512);
    }
    bool Marks(const std::vector<int>& steps) {
        return PumpUntil([&] { Idle(); }, [&] { return MarkedSteps() == steps; });
    }

    XServer server;
    Display* display = server.display();
    zhost::testing::TempFolder folder;
    std::string loop = folder.File("edit play loop.wav");
    Instance instance;
    Window window = 0;
    Window child = 0;
    std::unique_ptr<EditorForm> form;
};

TEST_F(X11EditPlay, ThePlayheadMarksTheStepOfTheNoteThatSounds) {
    Note(2, 2);
    ASSERT_TRUE(Marks({}));
    RequestStart(engine().voice(0), 1.0f, 0);
    // The 25050 frames asked for become 49 blocks, 25088 frames. That is past the start of step 2
    // at 22050 and well short of step 3 at 33075.
    Play(2 * kStepFrames + 3000);
    EXPECT_TRUE(Marks({2}));
    Play(2 * kStepFrames);  // into step 4, empty: the note of step 2 was the last to begin
    EXPECT_TRUE(Marks({2}));
    Play(kStepFrames);
    EXPECT_TRUE(Marks({5}));
    // The four calls add up to 92160 frames, which is 3960 into the second pass and so inside step
    // 0.
    Play(3 * kStepFrames);  // the next pass begins on step 0
    EXPECT_TRUE(Marks({0}));
    // Another key, silent, shows none; the sounding one again shows its step.
    form->state.curPattern = 1;
    EXPECT_TRUE(Marks({}));
    form->state.curPattern = 0;
    EXPECT_TRUE(Marks({0}));
    SilenceVoice(engine().voice(0));
    EXPECT_TRUE(Marks({}));
}

TEST(EditPlayHeadless, TheIdleRedrawsOnlyTheMarkersThatChange) {
    zhost::testing::TempFolder folder;
    Instance instance;
    WriteLoop(folder.File("loop.wav"), kLoopFrames);
    instance.LoadLoop(folder.File("loop.wav"));
    Editor editor(instance, false);
    const int n2 = 2 * instance.record().partCount;
    // The full rectangle of a step's marker, from its own left edge to that of the next step.
    // Anything drawn outside the old and the new one counts as too much.
    const auto markerOf = [&](int s) {
        return RectAt(layout::kParts.left + parts::StepX(s, n2), layout::kParts.top + parts::kPlayheadTop,
                      parts::StepX(s + 1, n2) - parts::StepX(s, n2), parts::kPlayheadBottom - parts::kPlayheadTop);
    };
    Voice& voice = instance.instrument().engine().voice(0);
    RequestStart(voice, 1.0f, 0);
    std::vector<float> left(512), right(512);
    instance.instrument().engine().Process(left.data(), right.data(), 512);
    const int first = voice.soundingStep.load();
    // A step of 0 or more means that a note has begun to sound. Without one there would be no old
    // marker to compare with.
    ASSERT_GE(first, 0);
    editor.form->Idle();
    // The first idle may still draw the marker that has just lit up. Its rectangles are forgotten,
    // so that the second idle is judged alone.
    editor.window->ForgetShown();
    editor.form->Idle();
    EXPECT_TRUE(editor.window->shown().empty()) << "nothing changed, nothing drawn";

    // Any step other than the lit one will do: 3, or 4 if 3 is already lit.
    const int next = first == 3 ? 4 : 3;
    voice.soundingStep.store(static_cast<int8_t>(next));  // as the renderer publishes it
    editor.form->Idle();
    ASSERT_FALSE(editor.window->shown().empty());
    const Rect was = markerOf(first);
    const Rect is = markerOf(next);
    // Each rectangle has to lie wholly within one of the two markers. A single larger one spanning
    // both would fail, even though it covers what changed.
    for (const platform::PixelRect& r : editor.window->shown()) {
        const bool inOld = r.left >= was.left && r.right <= was.right && r.top >= was.top && r.bottom <= was.bottom;
        const bool inNew = r.left >= is.left && r.right <= is.right && r.top >= is.top && r.bottom <= is.bottom;
        EXPECT_TRUE(inOld || inNew) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    }
    const platform::PixelBuffer b = editor.form->backBuffer();
    // Looks at a point inside the marker, 5 pixels from its left and 2 from its top, clear of the
    // edges.
    const auto at = [&](const Rect& r) { return b.pixels[static_cast<size_t>(r.top + 2) * b.width + r.left + 5]; };
    EXPECT_EQ(at(is), kColBright);
    EXPECT_EQ(at(was), kBlack);
}

// One drag and the text it should show. Points are counted from the panel's corner; the first is
// the press and the button is still held at the last.
struct DragCase {
    const char* name;
    ModeRow mode;
    Rect panel;
    std::vector<Point> points;
    std::string shows;  // empty: the info line stays as it was
};

class X11DragValues : public X11EditPlay, public ::testing::WithParamInterface<DragCase> {};

TEST_P(X11DragValues, TheInfoLineShowsTheValueUntilTheMouseUp) {
    const DragCase& c = GetParam();
    // The editor starts in parts mode, so only the other modes need their button pressed.
    if (c.mode != kPartsRow) ChooseMode(c.mode);
    const std::string before = form->infoLine();
    ASSERT_EQ(before, InfoLineOfTheRecord());
    // Taken after the mode was chosen and before the press, so that later differences come from
    // the drag alone.
    const std::vector<uint32_t> pixelsBefore = Screen(kInfoLine);
    Press(c.panel, c.points);
    if (c.shows.empty()) {
        // There is no text to wait for in this case, so the form gets a fixed number of idle calls
        // in which it could wrongly change the line.
        Pump();
        EXPECT_EQ(form->infoLine(), before);
        EXPECT_EQ(Screen(kInfoLine), pixelsBefore);
    } else {
        EXPECT_TRUE(Shows(c.shows)) << form->infoLine();
        EXPECT_NE(Screen(kInfoLine), pixelsBefore);
    }
    Button(1, false);
    EXPECT_TRUE(Shows(InfoLineOfTheRecord())) << form->infoLine();
    // The edit itself may have changed a name in the line. The old pixels are expected back only
    // where the text is the same as before.
    if (form->infoLine() == before) {
        EXPECT_EQ(Screen(kInfoLine), pixelsBefore);
    }
}

const Rect kControls = layout::kControls;
const Rect kParts = layout::kParts;

// Points are written as sums where the value follows from the place. Scratch is pressed 64 pixels
// into a range of 128, which is 50 %, and the groove strength 39 into 78. Steps are 84 pixels
// wide, so x 2 * 84 + 40 lies in the third, shown as STEP 3, and a length dragged to 210 is 210 /
// 84 = 2.50 steps. The volume field starts at y 58 and is 120 high, so 30 pixels below its top is
// 75 %.
INSTANTIATE_TEST_SUITE_P(
    EveryValue, X11DragValues,
    ::testing::Values(
        DragCase{"TempoHundreds", kPartsRow, kControls, {{4, 70}, {4, 64}}, "TEMPO : 220.0000 BPM"},
        DragCase{"TempoTens", kPartsRow, kControls, {{11, 70}, {11, 64}}, "TEMPO : 130.0000 BPM"},
        DragCase{"PartCount", kPartsRow, kControls, {{58, 33}, {32, 33}}, "PARTS : 6"},
        DragCase{"BarCount", kPartsRow, kControls, {{19, 50}}, "BARS : 2"},
        DragCase{"StepInterval", kPartsRow, kControls, {{45, 10}}, "STEP INTERVAL : 4"},
        DragCase{"Copy", kPartsRow, kControls, {{120, 10}}, ""},
        DragCase{"Scratch", kPartsRow, layout::kScratch, {{16 + 64, 9}}, "SCRATCH : 50 %"},
        DragCase{"GrooveStrength", kPartsRow, layout::kGrooves, {{98 + 39, 4}}, "GROOVE STRENGTH : 50 %"},
        DragCase{"StepPart", kPartsRow, kParts, {{2 * 84 + 40, 175}, {2 * 84 + 40, 58 + 90}}, "STEP 3 : PART 3"},
        DragCase{"StepVolume", kVolumeRow, kParts, {{40, 58 + 30}}, "STEP 1 : VOLUME 75 %"},
        DragCase{"StepPitchUp", kPitchRow, kParts, {{40, 58 + 6}}, "STEP 1 : PITCH +12.0 SEMITONES"},
        DragCase{"StepPitchDown", kPitchRow, kParts, {{40, 58 + 84}}, "STEP 1 : PITCH -5.0 SEMITONES"},
        DragCase{"StepLength", kPartsRow, kParts, {{20, 182}, {210, 182}}, "STEP 1 : LENGTH 2.50 STEPS"},
        DragCase{"Attack", kMarksRow, kParts, {{51, 90}}, "ATTACK : 7.35 ms    RELEASE : 0.91 ms"},
        DragCase{"Fade", kMarksRow, kParts, {{91, 140}}, "FADE : 497 ms"},
        DragCase{"Marker", kMarksRow, kParts, {{295, 120}, {338, 120}}, "MARKER 1 : 587.2 ms"},
        DragCase{"Zoom", kMarksRow, kParts, {{435, 180}, {435, 133}}, "ZOOM : 80 %"}),
    [](const ::testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

// One wheel notch and a test of its result. The predicate gets the editor state as well as the
// record, because the step interval is kept in the state.
struct WheelCase {
    const char* name;
    ModeRow mode;
    Rect panel;
    Point at;
    bool up;
    std::function<bool(const EffectProgram&, const EditorState&)> holds;
};

class X11Wheel : public X11EditPlay, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(X11Wheel, ANotchMovesTheValueUnderThePointerOneStep) {
    const WheelCase& c = GetParam();
    if (c.mode != kPartsRow) ChooseMode(c.mode);
    const std::vector<uint8_t> before = ProgramBytes(record());
    Wheel(c.panel, c.at, c.up);
    EXPECT_TRUE(c.holds(record(), form->state));
    // Each notch is one step of the history.
    if (ProgramBytes(record()) != before) {
        Undo();
        EXPECT_EQ(ProgramBytes(record()), before);
    }
}

// The expected values follow from the fixture's record: a tempo of 120 goes to 220 or 110 by the
// digit under the pointer, and the part count of 4 is already the lowest. Results are compared
// exactly, so each fraction is written in the form that gives the same float, such as 1.0 / 78
// worked out in double and then narrowed. A pitch notch is roughly a semitone and leaves the sign
// alone, so a reversed note stays reversed.
INSTANTIATE_TEST_SUITE_P(
    EveryValue, X11Wheel,
    ::testing::Values(
        WheelCase{"TempoHundredsUp",
                  kPartsRow,
                  kControls,
                  {4, 70},
                  true,
                  [](const EffectProgram& r, const EditorState&) { return r.tempo == 220.0f; }},
        WheelCase{"TempoTensDown",
                  kPartsRow,
                  kControls,
                  {11, 70},
                  false,
                  [](const EffectProgram& r, const EditorState&) { return r.tempo == 110.0f; }},
        WheelCase{"PartCountUp",
                  kPartsRow,
                  kControls,
                  {100, 33},
                  true,
                  [](const EffectProgram& r, const EditorState&) { return r.partCount == 5; }},
        WheelCase{"PartCountStopsAtFour",
                  kPartsRow,
                  kControls,
                  {100, 33},
                  false,
                  [](const EffectProgram& r, const EditorState&) { return r.partCount == 4; }},
        WheelCase{"BarsUp",
                  kPartsRow,
                  kControls,
                  {6, 50},
                  true,
                  [](const EffectProgram& r, const EditorState&) { return r.bars == 2; }},
        WheelCase{"StepIntervalUp",
                  kPartsRow,
                  kControls,
                  {6, 10},
                  true,
                  [](const EffectProgram&, const EditorState& s) { return s.stepInterval == 3; }},
        WheelCase{
            "GrooveStrengthUp",
            kPartsRow,
            layout::kGrooves,
            {120, 4},
            true,
            [](const EffectProgram& r, const EditorState&) { return r.grooveAmount == static_cast<float>(1.0 / 78); }},
        WheelCase{"ScratchUp",
                  kPartsRow,
                  layout::kScratch,
                  {50, 9},
                  true,
                  [](const EffectProgram& r, const EditorState&) { return r.pattern(0).scratch == 1.0f / 128; }},
        WheelCase{
            "VolumeDown",
            kVolumeRow,
            kParts,
            {40, 100},
            false,
            [](const EffectProgram& r, const EditorState&) { return r.pattern(0).volumes[0] == 119.0f / 120.0f; }},
        WheelCase{"VolumeOfTheSoundingNote",
                  kVolumeRow,
                  kParts,
                  {3 * 84 + 40, 100},
                  false,
                  [](const EffectProgram& r, const EditorState&) {
                      return r.pattern(0).volumes[0] == 119.0f / 120.0f;  // step 3 is empty: step 0 sounds there
                  }},
        WheelCase{"PitchUp",
                  kPitchRow,
                  kParts,
                  {40, 100},
                  true,
                  [](const EffectProgram& r, const EditorState&) { return r.pattern(0).pitches[0] == 1.059388f; }},
        WheelCase{"PitchDownKeepsTheDirection",
                  kPitchRow,
                  kParts,
                  {5 * 84 + 40, 100},
                  false,
                  [](const EffectProgram& r, const EditorState&) { return r.pattern(0).pitches[5] == -0.9439112f; }},
        WheelCase{"NothingOverStepsInPartsMode",
                  kPartsRow,
                  kParts,
                  {40, 100},
                  true,
                  [](const EffectProgram& r, const EditorState&) {
                      // In parts mode a notch over a step must leave its volume, pitch and part as
                      // the fixture set them.
                      return r.pattern(0).volumes[0] == 1.0f && r.pattern(0).pitches[0] == 1.0f &&
                             r.pattern(0).steps[0] == 1;
                  }}),
    [](const ::testing::TestParamInfo<WheelCase>& param) { return std::string(param.param.name); });

TEST_F(X11EditPlay, AWheelNotchOnThePartCountDoesTheMouseUpsWork) {
    Wheel(kControls, {100, 33}, true);
    ASSERT_EQ(record().partCount, 5);
    // Part 5 exists only while the count is 5. Step 7 is the last of the 8 steps that 4 parts
    // have, so the note is still inside the pattern when the count drops.
    Note(7, 5);
    Wheel(kControls, {100, 33}, false);
    ASSERT_EQ(record().partCount, 4);
    EXPECT_EQ(record().pattern(0).steps[7], 4) << "no step names a part above the count";
    // A correct record is not enough: the engine also has to play what a new plug-in would derive
    // from that record.
    EXPECT_EQ(Heard(instance), HeardFromTheRecord(record()));
}

// The edit drives the fixture as a user would and has to amount to one step of the history, since
// the test calls Undo once to take it back.
struct UndoCase {
    const char* name;
    std::function<void(X11EditPlay&)> edit;
};

class X11UndoTest : public X11EditPlay, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(X11UndoTest, UndoRestoresTheRecordAndRedoTheEdit) {
    const std::vector<uint8_t> before = ProgramBytes(record());
    // Recorded before the edit, as the sound that the undo has to bring back.
    const std::vector<float> heardBefore = Heard(instance);
    GetParam().edit(*this);
    Pump();
    const std::vector<uint8_t> after = ProgramBytes(record());
    // An edit that missed its target would make all the undo checks below pass without testing
    // anything.
    ASSERT_NE(after, before) << "the edit changed nothing";

    Undo();
    EXPECT_EQ(ProgramBytes(record()), before);
    EXPECT_EQ(Heard(instance), heardBefore) << "the sound follows the record";
    EXPECT_TRUE(ScreenShowsBuffer({0, 0, 794, 418}));
    // Redo is tried through both of its shortcuts, Ctrl+Shift+Z here and Ctrl+Y after the second
    // undo.
    Redo();
    EXPECT_EQ(ProgramBytes(record()), after);
    Undo();
    EXPECT_EQ(ProgramBytes(record()), before);
    Chord({XK_Control_L, XK_y});
    EXPECT_EQ(ProgramBytes(record()), after);
    // Compares with a new plug-in given the same record, which would reveal anything the redo left
    // stale in the engine.
    EXPECT_EQ(Heard(instance), HeardFromTheRecord(record()));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfEdit, X11UndoTest,
    ::testing::Values(
        UndoCase{"StepPart",
                 [](X11EditPlay& editor) {
                     editor.Drag(kParts, {{2 * 84 + 40, 175}, {2 * 84 + 40, 58 + 90}});
                 }},
        UndoCase{"StepVolume",
                 [](X11EditPlay& editor) {
                     editor.ChooseMode(kVolumeRow);
                     // Several moves under one press are still one edit, so the single undo has to
                     // go back past all of them.
                     editor.Drag(kParts, {{40, 58 + 30}, {40, 58 + 60}, {40, 58 + 90}});
                 }},
        UndoCase{"StepLength",
                 [](X11EditPlay& editor) {
                     editor.Drag(kParts, {{20, 182}, {210, 182}});
                 }},
        UndoCase{"Reverse",
                 [](X11EditPlay& editor) {
                     // Press and Drag work with button 1 only, so the right button's click is put
                     // together by hand.
                     editor.MoveTo(kParts, {40, 100});
                     editor.Button(3, true);
                     editor.Button(3, false);
                 }},
        UndoCase{"Paste",
                 [](X11EditPlay& editor) {
                     editor.Click(kControls, {120, 10});  // copy key 0
                     // Switches to another key without the mouse. Pasting key 0 onto itself would
                     // change nothing, and the test demands a change.
                     editor.form->state.curPattern = 1;
                     editor.Click(kControls, {160, 10});
                 }},
        UndoCase{"Marker",
                 [](X11EditPlay& editor) {
                     editor.ChooseMode(kMarksRow);
                     editor.Drag(kParts, {{295, 120}, {338, 120}, {358, 120}});
                 }},
        UndoCase{"PartCount",
                 [](X11EditPlay& editor) {
                     editor.Drag(kControls, {{58, 33}, {84, 33}});
                 }},
        UndoCase{"BarCount",
                 [](X11EditPlay& editor) {
                     editor.Drag(kControls, {{19, 50}});
                 }},
        UndoCase{"Tempo",
                 [](X11EditPlay& editor) {
                     editor.Drag(kControls, {{11, 70}, {11, 64}, {11, 56}, {11, 48}});
                 }},
        UndoCase{"Envelope",
                 [](X11EditPlay& editor) {
                     editor.ChooseMode(kMarksRow);
                     editor.Drag(kParts, {{51, 90}, {120, 90}});
                 }},
        UndoCase{"Fade",
                 [](X11EditPlay& editor) {
                     editor.ChooseMode(kMarksRow);
                     editor.Drag(kParts, {{91, 140}});
                 }},
        UndoCase{"GrooveStrength",
                 [](X11EditPlay& editor) {
                     editor.Drag(layout::kGrooves, {{98 + 39, 4}, {98 + 60, 4}});
                 }},
        UndoCase{"Scratch",
                 [](X11EditPlay& editor) {
                     editor.Drag(layout::kScratch, {{16 + 64, 9}});
                 }},
        UndoCase{"Wheel",
                 [](X11EditPlay& editor) {
                     editor.Wheel(kControls, {4, 70}, true);
                 }},
        UndoCase{"LoopDropped",
                 [](X11EditPlay& editor) {
                     const std::string other = editor.folder.File("other loop.wav");
                     // A loop half as long again as the first, 132300 frames, so that a length or
                     // marker kept from the wrong loop can be noticed. Its sawtooth repeats every
                     // 441 frames and runs from -13000 to 440 * 60 - 13000 = 13400, within 16
                     // bits.
                     zhost::testing::WriteWave16(other, 1, 3 * kLoopFrames / 2, 44100,
                                                 [](int, int f) { return static_cast<int16_t>(f % 441 * 60 - 13000); });
                     editor.Click(RectAt(0, 0, 794, 422), {785, 10});  // on no panel: the keyboard goes to the editor
                     // Hands the path to the form directly; the XDND messages themselves play no
                     // part in this case.
                     editor.form->FilesDropped({other});
                 }}),
    [](const ::testing::TestParamInfo<UndoCase>& param) { return std::string(param.param.name); });

TEST_F(X11EditPlay, TheHistoryKeepsTheLast64StepsAndANewEditForgetsTheRedo) {
    const Rect scratch = layout::kScratch;
    // Element 0 is the record before any notch and element i the record after i notches, so the
    // index tells how many edits are in force.
    std::vector<std::vector<uint8_t>> states{ProgramBytes(record())};
    for (int i = 0; i < 70; ++i) {
        Wheel(scratch, {50, 9}, true);
        states.push_back(ProgramBytes(record()));
    }
    ASSERT_EQ(record().pattern(0).scratch, 70.0f / 128);
    for (int i = 0; i < 70; ++i) Undo();
    // Of the 70 undos only 64 find a step to take back. They lead from state 70 to state 6, and
    // the remaining six must do nothing.
    EXPECT_EQ(ProgramBytes(record()), states[70 - 64]);
    Redo();
    EXPECT_EQ(ProgramBytes(record()), states[70 - 63]);
    // The history now stands at state 7 with 63 steps left to redo. This new edit has to discard
    // them all.
    Wheel(scratch, {50, 9}, false);
    const std::vector<uint8_t> edited = ProgramBytes(record());
    Redo();
    EXPECT_EQ(ProgramBytes(record()), edited) << "nothing left to redo";
    Undo();
    // One undo takes back the new edit alone and returns to state 7, where it was made.
    EXPECT_EQ(ProgramBytes(record()), states[70 - 63]);
}

TEST_F(X11EditPlay, APartPreviewIsNoEditAndADragIsOneStep) {
    Click(kParts, {100, 20});  // plays part 1 on the preview Voice, writing the preview pattern
    // Taken after the preview, because the preview writes a pattern of its own that must not count
    // as part of the drag.
    const std::vector<uint8_t> before = ProgramBytes(record());
    ChooseMode(kVolumeRow);
    Drag(kParts, {{40, 58 + 30}, {40, 58 + 60}, {40, 58 + 90}, {40, 58 + 100}});
    ASSERT_NE(ProgramBytes(record()), before);
    // If each move of the drag had been stored by itself, this one undo would go back only to the
    // volume at the third point.
    Undo();
    EXPECT_EQ(ProgramBytes(record()), before);
    Undo();  // the preview left nothing to undo before the drag
    EXPECT_EQ(ProgramBytes(record()), before);
}

}  // namespace
}  // namespace zendrik::testing
