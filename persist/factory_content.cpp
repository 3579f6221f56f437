// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/factory_content.h"

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "resources/factory_content.h"

namespace zendrik {

// Fills the gaps in a preset folder from the built-in files, so running it again adds just what is
// missing, and a file that cannot be written does not stop the rest.
void InstallFactoryContent(const std::string& folder) {
    for (const FactoryFile& file : FactoryContent()) {
        const std::string into = file.folder.empty() ? folder : platform::JoinPath(folder, file.folder);
        const std::string path = platform::JoinPath(into, file.name);
        std::error_code error;
        std::filesystem::create_directories(into, error);
        // When the check itself fails, the file is skipped too, rather than written over something
        // that may be there.
        if (std::filesystem::exists(path, error) || error) continue;
        platform::WriteFileAtomically(path, file.bytes.data(), file.bytes.size());
    }
    std::error_code ignored;
    std::filesystem::create_directories(platform::JoinPath(folder, "userGrooves"), ignored);
}

}  // namespace zendrik
