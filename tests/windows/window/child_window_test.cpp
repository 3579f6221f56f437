// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 backend of the editor window on a real screen (Wine under Xvfb):
// a child of the host's window, the back buffer copied with a DIB, presses
// that capture the mouse and carry the shift state, files dropped by the shell.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/editor_window.h"
#include "tests/windows/support/desktop.h"
#include "tests/windows/window/pump_until.h"

namespace platform {
namespace {

using namespace platform::testing;

// Opens the editor window inside a host window, sends it mouse, key and drop input, and checks
// what it shows and reports. The fixture owns the pixel buffer and the event recorder that the
// window works with. Each callback adds one line of text to a log, which Next reads forwards, so a
// test asks for events in the order they should come. Checks on the screen and on events pump
// messages while they wait.
constexpr int kWidth = 320;
constexpr int kHeight = 200;

using windows_testing::PumpUntil;

// The name table is indexed by the button's numeric value, so its order must match the values of
// e.button. A left press at 20,30 with no flags set reads "down left 20,30 0".
std::string Describe(const char* kind, const MouseEvent& e) {
    static const char* const kButtons[] = {"left", "right", "middle"};
    return std::string(kind) + " " + kButtons[static_cast<int>(e.button)] + " " + std::to_string(e.x) + "," +
           std::to_string(e.y) + " " + std::to_string(e.shift);
}

class RecordedEvents : public WindowEvents {
public:
    void MouseDown(const MouseEvent& e) override { log.push_back(Describe("down", e)); }
    void MouseMove(const MouseEvent& e) override { log.push_back(Describe("move", e)); }
    void MouseUp(const MouseEvent& e) override { log.push_back(Describe("up", e)); }
    void CharacterTyped(char key) override { log.push_back(std::string("char ") + key); }
    void FilesDropped(const std::vector<std::string>& paths) override {
        std::string line = "drop";
        for (const std::string& path : paths) line += " " + path;
        log.push_back(line);
    }
    std::vector<std::string> log;
};

class ChildWindow : public ::testing::Test {
protected:
    ChildWindow() : pixels(kWidth * kHeight) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = Pattern(x, y, 0);
        }
    }
    // Kept to 24 bits so that it can equal a captured pixel. A non-zero salt within those bits
    // changes every pixel: Pattern(1, 0, 0) is 0x010305, and with salt 0xA5A5A5 it is 0xA4A6A0.
    static uint32_t Pattern(int x, int y, uint32_t salt) {
        return (static_cast<uint32_t>(x * 0x10305 + y * 0x3010) ^ salt) & 0xFFFFFF;
    }
    void SetUp() override {
        // Hands over the address of the vector's storage, so tests change pixels in place and
        // never resize it.
        window = OpenChildWindow(host.handle(), {pixels.data(), kWidth, kHeight}, events);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(ChildWindows(host.handle()).size(), 1u);
        child = ChildWindows(host.handle())[0];
    }
    void Pump() {
        PumpMessages();
        window->PumpEvents();
    }
    bool ScreenShows(const std::vector<uint32_t>& expected) {
        return PumpUntil([&] { Pump(); }, [&] { return CaptureClient(child) == expected; });
    }
    // The first event of this kind since the last one taken; empty when none comes.
    // The system may add moves of its own between them.
    std::string Next(const std::string& prefix) {
        std::string found;
        PumpUntil([&] { Pump(); },
                  [&] {
                      // taken_ moves past the match as well, so one event is not returned twice,
                      // and lines skipped on the way are gone for later calls. With move, down, up
                      // in the log, Next("down") leaves taken_ at 2.
                      for (; taken_ < events.log.size() && found.empty(); ++taken_) {
                          if (events.log[taken_].starts_with(prefix)) found = events.log[taken_];
                      }
                      return !found.empty();
                  });
        return found;
    }

    TopLevelWindow host{kWidth + 200, kHeight + 100};
    std::vector<uint32_t> pixels;
    RecordedEvents events;
    // Declared after pixels and events, so it is destroyed before them.
    std::unique_ptr<EditorWindow> window;
    void* child = nullptr;

private:
    size_t taken_ = 0;
};

TEST_F(ChildWindow, IsAChildOfTheHostsWindowTheSizeOfTheBuffer) {
    const ClientArea area = ClientAreaOf(child);
    EXPECT_EQ(area.width, kWidth);
    EXPECT_EQ(area.height, kHeight);
    EXPECT_TRUE(AcceptsDroppedFiles(child));
    window.reset();
    EXPECT_TRUE(ChildWindows(host.handle()).empty());
}

TEST(ChildWindowRefused, WithoutAParentWindow) {
    std::vector<uint32_t> pixels(16);
    RecordedEvents events;
    // Sixteen pixels do fill 4 by 4, so the null parent is what must cause the refusal.
    EXPECT_EQ(OpenChildWindow(nullptr, {pixels.data(), 4, 4}, events), nullptr);
}

TEST_F(ChildWindow, PaintsTheBufferWhenTheSystemAsksAndCopiesOnlyShownRectangles) {
    // Has to come before the buffer changes, or a late first paint would show the new pattern.
    EXPECT_TRUE(ScreenShows(pixels)) << "the first paint is the back buffer";
    // Everything changes in the buffer, but only one rectangle is shown.
    const PixelRect shown{40, 30, 140, 90};
    std::vector<uint32_t> expected = pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels[y * kWidth + x] = Pattern(x, y, 0xA5A5A5);
            // The right and bottom edges are exclusive: 100 by 60 pixels change, and the other
            // 58000 must keep the old pattern.
            if (x >= shown.left && x < shown.right && y >= shown.top && y < shown.bottom) {
                expected[y * kWidth + x] = pixels[y * kWidth + x];
            }
        }
    }
    window->Show(shown);
    EXPECT_TRUE(ScreenShows(expected));
}

TEST_F(ChildWindow, APressCapturesTheMouseAndCarriesTheShiftState) {
    ASSERT_TRUE(ScreenShows(pixels));
    MoveMouseTo(child, 20, 30);
    SetShiftKey(true);
    SetButton(MouseButton::kLeft, true);
    // Shift is let go before Next pumps, so the press must carry the state from the moment it was
    // made. The later move has only kLeftHeld.
    SetShiftKey(false);
    EXPECT_EQ(Next("down"), "down left 20,30 " + std::to_string(kLeftHeld | kShift));
    EXPECT_TRUE(HasMouseCapture(child));
    MoveMouseTo(child, kWidth + 60, 70);  // out of the editor, over the host's window
    // The prefix includes x, here 380, so moves the system adds at other columns are skipped.
    EXPECT_EQ(Next("move left " + std::to_string(kWidth + 60)),
              "move left " + std::to_string(kWidth + 60) + ",70 " + std::to_string(kLeftHeld));
    SetButton(MouseButton::kLeft, false);
    EXPECT_EQ(Next("up"), "up left " + std::to_string(kWidth + 60) + ",70 0");
    EXPECT_FALSE(HasMouseCapture(child));
}

TEST_F(ChildWindow, TheCaptureLastsUntilTheLastButtonIsUp) {
    ASSERT_TRUE(ScreenShows(pixels));
    MoveMouseTo(child, 100, 100);
    SetButton(MouseButton::kRight, true);
    EXPECT_EQ(Next("down"), "down right 100,100 " + std::to_string(kRightHeld));
    SetButton(MouseButton::kLeft, true);
    EXPECT_EQ(Next("down"), "down left 100,100 " + std::to_string(kLeftHeld | kRightHeld));
    SetButton(MouseButton::kRight, false);
    // A release carries what is still held after it: the right button goes up and only kLeftHeld
    // remains.
    EXPECT_EQ(Next("up"), "up right 100,100 " + std::to_string(kLeftHeld));
    EXPECT_TRUE(HasMouseCapture(child));
    SetButton(MouseButton::kLeft, false);
    EXPECT_EQ(Next("up"), "up left 100,100 0");
    EXPECT_FALSE(HasMouseCapture(child));
}

TEST_F(ChildWindow, TypedCharactersReachTheEditorAfterAPress) {
    MoveMouseTo(child, 10, 10);
    SetButton(MouseButton::kLeft, true);
    SetButton(MouseButton::kLeft, false);
    // Waits until the press and release have been handled before a key is typed.
    ASSERT_NE(Next("up"), "");
    TypeCharacter('z');
    EXPECT_EQ(Next("char"), "char z");
}

TEST_F(ChildWindow, DroppedFilesArriveInTheirOrder) {
    DropFiles(child, 50, 60, {"C:\\loops\\first.wav", "D:\\drum loop.wav"});
    EXPECT_EQ(Next("drop"), "drop C:\\loops\\first.wav D:\\drum loop.wav");
}

}  // namespace
}  // namespace platform
