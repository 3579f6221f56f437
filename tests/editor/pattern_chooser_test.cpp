// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern chooser and the scratch strip through the form: which key a
// click chooses, holding and moving the hold, the lamps, and the scratch amount.
#include <gtest/gtest.h>

#include "editor/face/keyboard_layout.h"
#include "panel_fixture.h"
#include "tools/hostlib/plugin_host.h"

namespace zendrik::testing {
namespace {

using platform::MouseButton;

// Sends mouse presses, moves and releases to two panels of an editor built on a real instance,
// then checks the editor state, the pattern record, the engine's voices and the painted pixels.
// One key is selected at a time and may also be held: a click on another key selects it, while a
// left click on the selected key toggles its hold. Hold and release show up as voice states, and
// lamps are compared with images of one list. The scratch tests write to the selected pattern, so
// they depend on the same selection.
constexpr PanelId kChooserPanel = PanelId::kChooser;
constexpr PanelId kScratchPanel = PanelId::kScratch;

class ChooserTest : public ::testing::Test {
protected:
    // Declared before the reference below, which binds to this instance's record during
    // construction; members initialise in declaration order.
    Instance instance;
    EffectProgram& record = instance.record();
    Voice& voice(int k) { return instance.instrument().engine().voice(k); }
};

struct ClickCase {
    Point at;
    int key;
    int entry;  // chooserEntry: five times the test order
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing case as its
// point and key instead of raw bytes.
void PrintTo(const ClickCase& c, std::ostream* out) { *out << "(" << c.at.x << ", " << c.at.y << ") to key " << c.key; }

class ChooserClickTest : public ChooserTest, public ::testing::WithParamInterface<ClickCase> {};

// The right button is used so that the case expecting key 0, which is selected from the start, is
// a plain choice and not a hold.
TEST_P(ChooserClickTest, ChoosesTheFirstKeyInTestOrderThatHoldsThePointStrictly) {
    PanelEditor editor(instance);
    editor.Click(kChooserPanel, GetParam().at.x, GetParam().at.y, MouseButton::kRight);
    EXPECT_EQ(editor.state().curPattern, GetParam().key);
    EXPECT_EQ(editor.state().chooserEntry, GetParam().entry);
}

// Dividing an entry by five gives the place in the test order: key 1 is 0, key 18 is 35 / 5 = 7,
// key 30 is 12, and key 0 follows at 65 / 5 = 13. Black keys are thus tested before the white keys
// they overlap. A point inside no key ends at place 31, key 31.
INSTANTIATE_TEST_SUITE_P(Points, ChooserClickTest,
                         ::testing::Values(ClickCase{{15, 60}, 1, 0},       // black key 1 over white key 0
                                           ClickCase{{10, 90}, 0, 65},      // white key 0 below it
                                           ClickCase{{14, 60}, 0, 65},      // key 1's left edge is not inside it
                                           ClickCase{{200, 100}, 31, 155},  // below the keys
                                           ClickCase{{0, 70}, 31, 155},     // key 0's edge
                                           ClickCase{{380, 60}, 31, 155},   // key 31 itself
                                           ClickCase{{366, 50}, 30, 60}, ClickCase{{230, 70}, 19, 120},
                                           ClickCase{{225, 30}, 18, 35}, ClickCase{{300, 95}, 24, 135}));

TEST_F(ChooserTest, SelectingAKeyRedrawsTheStepsTheScratchStripAndTheChooser) {
    record.pattern(9).scratch = 1.0f;
    for (const uint8_t mode : {kPartsMode, kMarksMode}) {
        // A fresh editor for each mode starts with key 0 selected again; with a shared one, the
        // second click on key 9 would hold it.
        PanelEditor editor(instance);
        editor.state().editMode = mode;
        editor.Click(kChooserPanel, 110, 40);  // key 9
        EXPECT_EQ(editor.state().curPattern, 9);
        EXPECT_EQ(editor.log,
                  mode == kMarksMode ? std::vector<std::string>{} : std::vector<std::string>{"RedrawSteps"});
        // An amount of 1.0 fills the track up to x 144, so x 140 is bright; key 0's amount of 0
        // would leave it dim.
        EXPECT_EQ(editor.Pixel(kScratchPanel, 140, 8), kColBright) << "key 9's scratch amount";
        EXPECT_TRUE(editor.Shows(kChooserPanel, List::kKeyLamps, 0, keyboard::LampAt(18)));
        EXPECT_TRUE(
            editor.ShowsBackground(kChooserPanel, RectAt(keyboard::LampAt(13).x, keyboard::LampAt(13).y, 7, 15)))
            << "key 0's lamp is the artwork's again";
    }
}

TEST_F(ChooserTest, ClickingTheSelectedKeyHoldsItAndAgainLetsItGo) {
    PanelEditor editor(instance);
    const Point key0{10, 90};
    const Point lamp = keyboard::LampAt(13);
    // Starts away from 1.0 so that the later check proves the hold sets the level itself.
    voice(0).level = 0.3f;
    editor.Click(kChooserPanel, key0.x, key0.y);
    EXPECT_EQ(editor.state().heldKey, 0);
    EXPECT_EQ(voice(0).state.load(), kStart);
    EXPECT_EQ(voice(0).level.load(), 1.0f);
    EXPECT_EQ(voice(0).startOffset.load(), 0);
    EXPECT_TRUE(editor.Shows(kChooserPanel, List::kKeyLamps, 1, lamp));
    editor.Click(kChooserPanel, key0.x, key0.y);
    EXPECT_EQ(editor.state().heldKey, -1);
    EXPECT_EQ(voice(0).state.load(), kIdle);
    EXPECT_EQ(voice(0).releaseOffset.load(), 0);
    EXPECT_TRUE(editor.Shows(kChooserPanel, List::kKeyLamps, 0, lamp));
}

TEST_F(ChooserTest, TheHoldMovesWithTheSelection) {
    PanelEditor editor(instance);
    const Point key3{40, 45};
    const Point key5{70, 60};
    editor.Click(kChooserPanel, key3.x, key3.y);
    // The first click selects key 3 and the second holds it.
    editor.Click(kChooserPanel, key3.x, key3.y);
    ASSERT_EQ(editor.state().heldKey, 3);
    // No audio block runs here, so the voice is put into the playing state by hand before the hold
    // moves away.
    voice(3).state = kPlaying;
    editor.Click(kChooserPanel, key5.x, key5.y);
    EXPECT_EQ(editor.state().curPattern, 5);
    EXPECT_EQ(editor.state().heldKey, 5);
    EXPECT_EQ(voice(3).state.load(), kIdle);
    EXPECT_EQ(voice(5).state.load(), kStart);
    EXPECT_TRUE(editor.Shows(kChooserPanel, List::kKeyLamps, 1, keyboard::LampAt(16)));
    // Without a hold, another key starts nothing.
    editor.Click(kChooserPanel, key5.x, key5.y);
    editor.Click(kChooserPanel, key3.x, key3.y);
    EXPECT_EQ(voice(3).state.load(), kIdle);
    EXPECT_EQ(editor.state().heldKey, -1);
}

TEST_F(ChooserTest, AKeyPlayedFromMidiLightsItsLampAfterTheBlock) {
    PanelEditor editor(instance);
    vst2::AEffect* effect = instance.effect();
    // Note 40 reaches key 4, so key 0 answers to note 36.
    zhost::MidiEventList events({{0, 0x90, 40, 100}});  // key 4
    effect->dispatcher(effect, vst2::effProcessEvents, 0, 0, events.get(), 0.0f);
    std::vector<float> left(64), right(64);
    float* outputs[] = {left.data(), right.data()};
    effect->processReplacing(effect, nullptr, outputs, 64);
    editor.form->RefreshFromEngine();
    // Lamp images seen here: 3 for a sounding key, 0 for the selected one, 2 for an unlit one.
    // Image 1, the held lamp, appears in the hold tests.
    EXPECT_TRUE(editor.Shows(kChooserPanel, List::kKeyLamps, 3, keyboard::LampAt(15)));
    EXPECT_TRUE(editor.Shows(kChooserPanel, List::kKeyLamps, 0, keyboard::LampAt(13))) << "the selected key";
    EXPECT_TRUE(editor.Shows(kChooserPanel, List::kKeyLamps, 2, keyboard::LampAt(0))) << "key 1, unlit";

    zhost::MidiEventList off({{0, 0x80, 40, 0}});
    effect->dispatcher(effect, vst2::effProcessEvents, 0, 0, off.get(), 0.0f);
    // No block is processed after the note-off, yet the lamp is already expected to be unlit.
    editor.form->RefreshFromEngine();
    EXPECT_TRUE(editor.Shows(kChooserPanel, List::kKeyLamps, 2, keyboard::LampAt(15)));
}

TEST_F(ChooserTest, TheSelectedKeyHeldShowsTheHeldLampAmongTheGlows) {
    PanelEditor editor(instance);
    editor.Click(kChooserPanel, 10, 90);  // key 0, already selected
    // Requests the lamp refresh by hand, as no block runs to raise it; the held image must win
    // over the glow of a started voice.
    SetBitsShared(record.refreshRequests, kRefreshKeyLamps);
    editor.form->RefreshFromEngine();
    EXPECT_TRUE(editor.Shows(kChooserPanel, List::kKeyLamps, 1, keyboard::LampAt(13)));
}

struct ScratchCase {
    std::vector<int> xs;  // the press, then the moves
    float amount;
};

class ScratchTest : public ChooserTest, public ::testing::WithParamInterface<ScratchCase> {};

TEST_P(ScratchTest, SetsTheSelectedPatternsAmountInStepsOf1Over128) {
    PanelEditor editor(instance);
    editor.state().curPattern = 7;
    const std::vector<int>& xs = GetParam().xs;
    editor.Press(kScratchPanel, xs[0], 8);
    // Moves come at y 40 although the press was at y 8, so the amount must follow x alone.
    for (size_t i = 1; i < xs.size(); ++i) editor.Move(kScratchPanel, xs[i], 40);
    editor.Release(kScratchPanel, xs.back(), 8);
    // Exact comparison works because multiples of 1/128 have exact float values.
    EXPECT_EQ(record.pattern(7).scratch, GetParam().amount);
    EXPECT_EQ(record.pattern(0).scratch, 0.0f);
    EXPECT_EQ(editor.state().dragKind, DragKind::kNone);
    // The bright bar reaches trunc(amount * 128 + 16); the rest of the track is dim.
    const int end = static_cast<int>(GetParam().amount * 128 + 16);
    if (end > 16) {
        EXPECT_EQ(editor.Pixel(kScratchPanel, end - 1, 10), kColBright);
    }
    if (end < 144) {
        EXPECT_EQ(editor.Pixel(kScratchPanel, end, 7), kColDim);
    }
}

// The amount is (x - 16) / 128, held within 0 to 1: x 17 gives 1/128 = 0.0078125, x 47 gives
// 31/128, and x 160 or -40 stops at an end. The last position of a drag decides.
INSTANTIATE_TEST_SUITE_P(Track, ScratchTest,
                         ::testing::Values(ScratchCase{{16}, 0.0f}, ScratchCase{{2}, 0.0f}, ScratchCase{{80}, 0.5f},
                                           ScratchCase{{144}, 1.0f}, ScratchCase{{100, 160}, 1.0f},
                                           ScratchCase{{100, -40}, 0.0f}, ScratchCase{{17}, 0.0078125f},
                                           ScratchCase{{20, 60, 47}, 31.0f / 128}));

TEST_F(ChooserTest, TheScratchStripMovesOnlyForTheLeftButton) {
    PanelEditor editor(instance);
    Voice& preview = voice(kPreviewVoice);
    // Set playing first, so the idle check below shows that the right-button gesture still stops
    // the preview although the amount stays 0.
    preview.state = kPlaying;
    editor.Press(kScratchPanel, 80, 8, MouseButton::kRight);
    editor.Move(kScratchPanel, 120, 8);
    EXPECT_EQ(record.pattern(0).scratch, 0.0f);
    EXPECT_EQ(preview.state.load(), kIdle);
    editor.Release(kScratchPanel, 120, 8, MouseButton::kRight);
}

}  // namespace
}  // namespace zendrik::testing
