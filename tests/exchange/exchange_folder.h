// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Linux and the Windows builds leave files for each other:
// ZENDRIK_EXCHANGE_DIR when the test command sets it, else a folder of this
// test program's own; one sub-folder per system ("linux", "windows"), as
// ZENDRIK_SYSTEM and ZENDRIK_OTHER_SYSTEM name this build and the other.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/process.h"
#include "tests/host/wav_fixture.h"

namespace zhost::testing {

inline std::filesystem::path ExchangeFolder(const char* system) {
    static const TempFolder ownFolder;
    const std::optional<std::string> shared = platform::EnvironmentValue("ZENDRIK_EXCHANGE_DIR");
    return std::filesystem::path(shared ? *shared : ownFolder.File("exchange")) / system;
}

}  // namespace zhost::testing
