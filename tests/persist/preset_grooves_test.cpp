// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped preset grooves: what their generator writes, usable for every
// part count, and put into a new user's preset folder by the install step.
#include <cstdlib>

#include "persist/groove_library.h"
#include "platform/settings.h"
#include "tests/persist/plug_fixture.h"

namespace zendrik::testing {
namespace {

const std::string kShipped = std::string(ZENDRIK_SOURCE_DIR) + "/resources/presetGrooves";

// Passes only if the shell ran the command and it exited with 0. The child inherits this process's
// environment, so a Sandbox must exist before a script runs: its XDG variables lead the script to
// the test's own settings.
bool Succeeds(const std::string& command) { return std::system(command.c_str()) == 0; }

// FolderEntries sorts the names, so two results can be compared with == whatever order the file
// system lists them in. A folder that does not exist throws instead of giving an empty list.
std::vector<std::string> GrooveFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : FolderEntries(folder)) {
        if (name.ends_with(".gro")) names.push_back(name);
    }
    return names;
}

TEST(PresetGrooves, TheShippedFilesAreTheGeneratorsOutput) {
    Sandbox sandbox;
    const std::string out = sandbox.File("generated");
    fs::create_directories(out);
    ASSERT_TRUE(Succeeds(std::string(ZENDRIK_MAKE_GROOVES_PATH) + " '" + out + "'"));
    const std::vector<std::string> names = GrooveFiles(out);
    // Counting the generated files keeps two equally empty folders from passing as equal.
    // Comparing the lists next catches a shipped file the generator no longer writes as well as
    // one that is missing.
    EXPECT_EQ(names.size(), 63u);
    EXPECT_EQ(GrooveFiles(kShipped), names);
    for (const std::string& name : names)
        EXPECT_EQ(ReadBytes(out + "/" + name), ReadBytes(kShipped + "/" + name)) << name;
}

TEST(PresetGrooves, EachKeepsTheBeatAndTheGridInOrder) {
    for (const std::string& name : GrooveFiles(kShipped)) {
        const std::vector<uint8_t> bytes = ReadBytes(kShipped + "/" + name);
        // ASSERT, because the loop below indexes 64 bytes and would read past the end of a shorter
        // file.
        ASSERT_EQ(bytes.size(), 64u) << name;
        EXPECT_EQ(bytes[0], 0) << name;
        for (int i = 0; i < 64; ++i) {
            // The bytes are signed shifts: a stored 236 is -20, an entry moved 20 early.
            const int shift = static_cast<int8_t>(bytes[i]);
            EXPECT_LE(std::abs(shift), 120) << name << " " << i;
            // Each entry stays after the one before it: 120 is one entry's distance.
            if (i > 0) {
                // Entry i lies at 120 * i + shift. After a shift of 100, the next entry may have
                // -19 (100 + 19 = 119, one unit later) but not -20, which would put both at the
                // same place.
                EXPECT_LT(static_cast<int8_t>(bytes[i - 1]) - shift, 120) << name << " " << i;
            }
        }
    }
}

class InstalledGrooves : public PlugTest {};

TEST_F(InstalledGrooves, EveryGrooveLoadsForEveryPartCount) {
    // Installs into the fixture's preset folder, given as the script's argument, so the loads
    // below read the installed copies and not the source tree.
    ASSERT_TRUE(Succeeds("bash '" ZENDRIK_SOURCE_DIR "/tools/install-presets.sh' '" + presets + "' > /dev/null"));
    for (int parts = 4; parts <= 16; ++parts) {
        record().partCount = parts;
        for (int8_t index = 1; index <= 9; ++index) {
            ApplyGroove(engine(), texts(), index);
            // The name tells that the groove came from the preset folder. The index is widened to
            // int for the message, as an int8_t would be printed as a character.
            EXPECT_EQ(texts().grooveName, "from Preset") << parts << " " << int{index};
        }
    }
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

TEST(InstallPresets, FillsANewFolderAndKeepsWhatIsThere) {
    Sandbox sandbox;
    const std::string script = "bash '" ZENDRIK_SOURCE_DIR "/tools/install-presets.sh' > /dev/null";
    ASSERT_TRUE(Succeeds(script));
    const std::string folder = sandbox.DefaultFolder();
    // Run without an argument and with no setting stored, the script picks the default folder and
    // stores it. The whole file is compared, so any extra line fails too.
    EXPECT_EQ(ReadText(sandbox.SettingsFile()), "PresetPath=" + folder + "\n");
    EXPECT_EQ(GrooveFiles(folder + "/presetGrooves"), GrooveFiles(kShipped));
    EXPECT_TRUE(fs::is_directory(folder + "/userGrooves"));
    EXPECT_TRUE(fs::is_directory(folder + "/waveloops"));

    // One file is changed and another removed before the second run: the changed one has to
    // survive and the missing one has to come back.
    WriteBytes(folder + "/presetGrooves/swing1b16.gro", "mine", 4);
    fs::remove(folder + "/presetGrooves/human2b9.gro");
    ASSERT_TRUE(Succeeds(script));
    EXPECT_EQ(ReadText(folder + "/presetGrooves/swing1b16.gro"), "mine");
    EXPECT_EQ(ReadBytes(folder + "/presetGrooves/human2b9.gro"), ReadBytes(kShipped + "/human2b9.gro"));
}

TEST(InstallPresets, AStoredFolderIsFilledAndKept) {
    Sandbox sandbox;
    const std::string folder = sandbox.PresetFolder();
    // PresetFolder has already stored its path. The setting is read before the run, so that the
    // script must leave it byte for byte as it was, and the default folder must not appear beside
    // it.
    const std::string setting = ReadText(sandbox.SettingsFile());
    ASSERT_TRUE(Succeeds("bash '" ZENDRIK_SOURCE_DIR "/tools/install-presets.sh' > /dev/null"));
    EXPECT_EQ(ReadText(sandbox.SettingsFile()), setting);
    EXPECT_EQ(GrooveFiles(folder + "/presetGrooves").size(), 63u);
    EXPECT_FALSE(fs::exists(sandbox.DefaultFolder()));
}

TEST(InstallPresets, ExampleLoopsGoToWaveloopsWhenThereAreAny) {
    Sandbox sandbox;
    // A copy of the project with an example loop beside the script.
    const std::string project = sandbox.File("project");
    fs::create_directories(project + "/tools");
    fs::create_directories(project + "/examples");
    fs::create_directories(project + "/resources");
    fs::copy(kShipped, project + "/resources/presetGrooves", fs::copy_options::recursive);
    // The script is started from this copy, and the loops it installs are the ones in the copy's
    // examples folder, so the test does not depend on what the real project holds there.
    fs::copy_file(ZENDRIK_SOURCE_DIR "/tools/install-presets.sh", project + "/tools/install-presets.sh");
    WriteBytes(project + "/examples/funk.wav", "loop", 4);
    WriteBytes(project + "/examples/break.wav", "loop", 4);
    const std::string folder = sandbox.File("presets");
    fs::create_directories(folder + "/waveloops");
    // The same name as an example but other content: break.wav must stay "mine" while funk.wav,
    // which is not there yet, is copied.
    WriteBytes(folder + "/waveloops/break.wav", "mine", 4);
    ASSERT_TRUE(Succeeds("bash '" + project + "/tools/install-presets.sh' '" + folder + "' > /dev/null"));
    EXPECT_EQ(FolderEntries(folder + "/waveloops"), (std::vector<std::string>{"break.wav", "funk.wav"}));
    EXPECT_EQ(ReadText(folder + "/waveloops/break.wav"), "mine");
    EXPECT_EQ(ReadText(folder + "/waveloops/funk.wav"), "loop");
    // Read back with the plug-in's own reader, which shows that the script writes the setting in a
    // form the plug-in understands.
    EXPECT_EQ(platform::ReadPresetPath(), folder);
}

// The setting is one line per value, so a name with a line break would store
// its first line only: another folder. Such names are refused, as the plug-in
// refuses them, before anything is made or stored.
TEST(InstallPresets, RefusesAFolderNameWithALineBreak) {
    // A break at the end is a case of its own, since a shell's $(...) drops trailing line breaks
    // and could hide it from a check.
    for (const std::string name : {"line\nbreak", "ends in a break\n", "\nstarts with one", "two\n\nbreaks"}) {
        Sandbox sandbox;
        const std::string folder = sandbox.File(name);
        const std::string err = sandbox.File("err");
        // The single quotes carry the line break into the script as part of one argument.
        EXPECT_FALSE(Succeeds("bash '" ZENDRIK_SOURCE_DIR "/tools/install-presets.sh' '" + folder +
                              "' > /dev/null 2>'" + err + "'"));
        EXPECT_EQ(ReadText(err),
                  "install-presets.sh: the folder's name holds a line break, which the setting cannot store\n");
        EXPECT_FALSE(fs::exists(sandbox.SettingsFile()));
        EXPECT_FALSE(fs::exists(folder));
        // "line" is what the first name would become if it were cut at its break, so this folder
        // would show that the script had worked on the shortened name.
        EXPECT_FALSE(fs::exists(sandbox.File("line")));
    }
}

}  // namespace
}  // namespace zendrik::testing
