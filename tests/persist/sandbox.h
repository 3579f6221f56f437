// SPDX-License-Identifier: GPL-3.0-or-later
// Every test's own settings, preset folder and dialogs: the setting is kept
// apart from the user's own (see SettingScope), and the tests' dialog recorder
// logs every dialog and answers file dialogs from a list.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/my_plug.h"
#include "persist/preset_folder.h"
#include "platform/process.h"
#include "tests/host/dialog_recorder.h"

namespace zendrik::testing {

namespace fs = std::filesystem;

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const void* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The one setting of a test, apart from the user's own while it lives. Each
// system keeps it elsewhere, so the build links one implementation: Linux's
// points XDG_CONFIG_HOME and XDG_DATA_HOME into the test's folder, Windows'
// saves and clears the registry value and puts it back afterwards.
class SettingScope {
public:
    explicit SettingScope(const std::filesystem::path& root);
    ~SettingScope();
    SettingScope(const SettingScope&) = delete;
    SettingScope& operator=(const SettingScope&) = delete;

    void StorePresetPath(const std::string& folder) const;
    // Where the plug-in puts presets when nobody can be asked.
    std::string DefaultFolder() const;

private:
    std::filesystem::path root_;
    std::vector<std::optional<std::string>> saved_;
};

class Sandbox {
public:
    Sandbox() : root_(NewRoot()), settings_(root_) {
        StartPresetFolderSession();
        for (const char* name : kVariables) {
            saved_.push_back(platform::EnvironmentValue(name));
            platform::RemoveEnvironmentValue(name);
        }
    }
    ~Sandbox() {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i])
                platform::SetEnvironmentValue(kVariables[i], *saved_[i]);
            else
                platform::RemoveEnvironmentValue(kVariables[i]);
        }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    std::string File(const std::string& name) const { return (root_ / name).string(); }
    std::string DefaultFolder() const { return settings_.DefaultFolder(); }

    // A preset folder stored in the settings, with its three sub-folders.
    std::string PresetFolder() const {
        const std::string folder = File("presets");
        for (const char* sub : {"waveloops", "presetGrooves", "userGrooves"})
            fs::create_directories(folder + "/" + sub);
        settings_.StorePresetPath(folder);
        return folder;
    }
    // Linux's settings file, which only the Linux tests look into.
    std::string SettingsFile() const { return File("config/Orvanek/Zendrik.conf"); }
    void StoreSetting(const std::string& text) const {
        fs::create_directories(File("config/Orvanek"));
        std::ofstream(SettingsFile(), std::ios::binary) << text;
    }

    // Each file or folder dialog takes the next answer; "CANCEL", or none left, cancels it.
    void Answer(const std::vector<std::string>& answers) const {
        for (const std::string& a : answers) dialogs_.Reply(a);
    }
    // Every argument of every dialog, one a line, each dialog closed by "----".
    std::string Calls() const { return dialogs_.Calls(); }
    int DialogCount() const {
        std::istringstream lines(Calls());
        int count = 0;
        for (std::string line; std::getline(lines, line);) count += line == "----";
        return count;
    }
    void WithoutDialogs() const { platform::RemoveEnvironmentValue("ZENDRIK_DIALOG_PROGRAM"); }

private:
    static constexpr const char* kVariables[] = {"DISPLAY", "WAYLAND_DISPLAY"};

    // Wine cannot remove the folders of the long-path tests, and gives the next
    // program the same process id: a random part keeps the names apart.
    static fs::path NewRoot() {
        static int serial = 0;
        static const unsigned run = std::random_device()();
        const fs::path root =
            fs::temp_directory_path() / ("zendrik-persist-" + std::to_string(platform::CurrentProcessId()) + "-" +
                                         std::to_string(run) + "-" + std::to_string(serial++));
        fs::remove_all(root);
        fs::create_directories(root);
        return root;
    }

    fs::path root_;
    SettingScope settings_;
    std::vector<std::optional<std::string>> saved_;
    zhost::testing::DialogRecorder dialogs_;
};

// The files a folder holds, hidden ones included.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A plug-in object built directly, for what the host interface cannot see.
inline intptr_t QuietHost(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

}  // namespace zendrik::testing
