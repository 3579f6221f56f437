// SPDX-License-Identifier: GPL-3.0-or-later
// The preset browser and the groove strip of zendrik.dll's editor on a real
// screen (Wine under Xvfb): the list opened, a preset loaded with a click,
// one named with typed keys, SHUFFLE chosen by a drag, and the wheels
// scrolling a long list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/face/form_layout.h"
#include "tests/host/dialog_recorder.h"
#include "tests/host/playback.h"
#include "tests/windows/registry_tool.h"
#include "tests/windows/support/desktop.h"
#include "tests/windows/window/pump_until.h"

namespace zhost::testing {
namespace {

using namespace platform::testing;
using windows_testing::PumpUntil;
namespace layout = zendrik::layout;

// Plays the preset list and the groove strip of the plug-in's editor against a temporary presets
// folder. The fixture makes the folders, sets the preset path and loads a loop; each test then
// writes its preset and groove files before it opens the editor, so they are there when the list
// is shown. Input goes to the editor's child window, and its effect is read from the plug-in's
// chunk, from files on disk or from captured pixels. Each wait pumps both the window messages and
// the plug-in's idle call.
constexpr int kColumnWidth = 137;
constexpr int kEntryHeight = 14;

// One pulse every 2205 frames, 20 in the 44100-frame loop. Each falls from 20000 to 2090 over 200
// frames, and the rest is silence.
int16_t Pulse(int, int frame) { return static_cast<int16_t>(frame % 2205 < 200 ? 20000 - frame % 2205 * 90 : 0); }

void WriteFile(const std::string& path, const void* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Gives 0 for a file that does not exist instead of throwing, so a test can poll for a file that
// is still to be saved.
size_t FileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<size_t>(size);
}

class PresetBrowserWindow : public ::testing::Test {
protected:
    PresetBrowserWindow() {
        for (const char* sub : {"", "/waveloops", "/presetGrooves", "/userGrooves"}) {
            std::filesystem::create_directories(presets + sub);
        }
        platform::WritePresetPath(presets);
        WriteWave16(loop, 1, 44100, 44100, Pulse);
        LoadLoop(*plugin, loop);
    }

    void Pump() {
        PumpMessages();
        plugin->Dispatch(vst2::effEditIdle);
    }
    void* OpenEditor() {
        EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, host.handle()), 1);
        const std::vector<void*> children = ChildWindows(host.handle());
        return children.size() == 1 ? children[0] : nullptr;
    }
    // Does not pump, so the caller has to pump before it looks for the effect.
    void ClickAt(void* child, int x, int y) {
        MoveMouseTo(child, x, y);
        SetButton(platform::MouseButton::kLeft, true);
        SetButton(platform::MouseButton::kLeft, false);
    }
    void ClickPresets(void* child) { ClickAt(child, layout::kPresetBar.left + 20, layout::kPresetBar.top + 8); }
    // Entries run down a column of nine rows, then on to the next column. Entry 2 is clicked at
    // 30,35 within the list, and entry 10, the second row of column 1, at 167,21.
    void ClickEntry(void* child, int i) {
        ClickAt(child, layout::kPresetList.left + i / 9 * kColumnWidth + 30,
                layout::kPresetList.top + i % 9 * kEntryHeight + kEntryHeight / 2);
    }
    // The first column of the list as the screen shows it.
    std::vector<uint32_t> FirstColumn(void* child) {
        const std::vector<uint32_t> screen = CaptureClient(child);
        std::vector<uint32_t> column;
        const zendrik::Rect list = layout::kPresetList;
        for (int y = list.top; y < list.top + 8 * kEntryHeight; ++y) {
            for (int x = list.left; x < list.left + kColumnWidth; ++x) {
                // A capture of any other size leaves the column empty, which keeps the index
                // within the screen.
                if (screen.size() == static_cast<size_t>(layout::kFormWidth) * layout::kFormHeight) {
                    column.push_back(screen[static_cast<size_t>(y) * layout::kFormWidth + x]);
                }
            }
        }
        return column;
    }
    // Pixels of aqua text on black in the save line.
    int SaveLineText(void* child) {
        int count = 0;
        const std::vector<uint32_t> column = FirstColumn(child);
        for (size_t i = 0; i < column.size() && i < static_cast<size_t>(kColumnWidth) * kEntryHeight; ++i) {
            const uint32_t p = column[i];
            // Counts pixels with no red and with equal, non-zero green and blue, so darker shades
            // such as 0x008080 count too, while white and black do not.
            count += p != 0 && (p >> 16) == 0 && ((p >> 8) & 0xFF) == (p & 0xFF);
        }
        return count;
    }

    DialogRecorder dialogs;  // nothing may wait for a person; unanswered dialogs are cancelled
    TempFolder temp;
    // As a member it is built before the constructor body writes the preset path, and it is
    // destroyed after the plug-in.
    zendrik::windows_testing::SavedPresetPath savedPresetPath;
    std::string presets = temp.File("presets");
    std::string loop = temp.File("pulse loop.wav");
    TopLevelWindow host{800, 450};
    Plugin plugin;
};

TEST_F(PresetBrowserWindow, APresetIsLoadedWithAClickNamedByTypingAndShuffleChosenByADrag) {
    char name[] = "Take";
    plugin->Dispatch(vst2::effSetProgramName, 0, 0, name);
    std::vector<uint8_t> chunk = plugin->GetChunk();
    // Only the copy written to disk is changed, so the plug-in has to load the preset to take this
    // value from it.
    WriteAt<int32_t>(chunk, kPartCountAt, 8);
    WriteFile(presets + "\\Eight", chunk.data(), chunk.size());
    int8_t shuffle[64] = {};
    shuffle[1] = 50;
    WriteFile(presets + "\\presetGrooves\\shuffleb16.gro", shuffle, sizeof shuffle);
    void* child = OpenEditor();
    ASSERT_NE(child, nullptr);

    ClickPresets(child);
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return SaveLineText(child) > 20; }));
    ClickEntry(child, 2);
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return ReadAt<int32_t>(plugin->GetChunk(), kPartCountAt) == 8; }));

    ClickEntry(child, 0);
    // Lets the editor handle the click on the save line before any key arrives.
    for (int i = 0; i < 20; ++i) Pump();
    // Typed after the program name "Take": the text grows to "Take 2X", the backspace leaves "Take
    // 2", and the return saves it.
    for (const char c : std::string(" 2X\b\r")) TypeCharacter(c);
    const std::string saved = presets + "\\Take 2";
    // Waiting for the full record size avoids accepting a file that is only partly written.
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return FileSize(saved) == kRecordBytes; })) << saved;
    EXPECT_EQ(FileSize(presets + "\\Take 2X"), 0u);

    const int x = layout::kGrooves.left + 20;
    const int y = layout::kGrooves.top + 3;
    MoveMouseTo(child, x, y);
    SetButton(platform::MouseButton::kLeft, true);
    MoveMouseTo(child, x, y + 5);
    MoveMouseTo(child, x, y + 9);
    SetButton(platform::MouseButton::kLeft, false);
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return ReadAt<int32_t>(plugin->GetChunk(), kGrooveIndexAt) == 1; }));
    EXPECT_EQ(ReadAt<int8_t>(plugin->GetChunk(), kGrooveOffsetsAt + 1), 50);
}

TEST_F(PresetBrowserWindow, TheWheelsScrollALongListAColumnAtATime) {
    const std::vector<uint8_t> chunk = plugin->GetChunk();
    // Names p100 to p159 all have three digits, so they sort in number order. Sixty entries at
    // nine to a column need seven columns.
    for (int i = 0; i < 60; ++i) WriteFile(presets + "\\p" + std::to_string(100 + i), chunk.data(), chunk.size());
    void* child = OpenEditor();
    ASSERT_NE(child, nullptr);
    ClickPresets(child);
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return SaveLineText(child) > 20; }));
    const std::vector<uint32_t> first = FirstColumn(child);

    MoveMouseTo(child, layout::kPresetList.left + 200, layout::kPresetList.top + 50);
    TurnWheel(false, 1);
    EXPECT_TRUE(PumpUntil([&] { Pump(); }, [&] { return FirstColumn(child) != first; }));
    const std::vector<uint32_t> second = FirstColumn(child);
    TurnWheel(true, 1);
    // Must differ from both earlier views, so the other wheel has to scroll further on and not
    // back to the start. The two turns of -1 below then have to retrace the same views in reverse.
    EXPECT_TRUE(
        PumpUntil([&] { Pump(); }, [&] { return FirstColumn(child) != second && FirstColumn(child) != first; }));
    TurnWheel(false, -1);
    EXPECT_TRUE(PumpUntil([&] { Pump(); }, [&] { return FirstColumn(child) == second; }));
    TurnWheel(true, -1);
    EXPECT_TRUE(PumpUntil([&] { Pump(); }, [&] { return FirstColumn(child) == first; }));
}

}  // namespace
}  // namespace zhost::testing
