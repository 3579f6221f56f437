// SPDX-License-Identifier: GPL-3.0-or-later
// One registry key, open for the lifetime of the object (created when missing).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace platform {

class RegistryKey {
public:
    RegistryKey(HKEY root, const char* path);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // A string value (REG_SZ, or REG_EXPAND_SZ taken as it is); nothing when missing or of another type.
    std::optional<std::string> ReadString(const char* name) const;
    bool WriteString(const char* name, const std::string& value) const;
    // A REG_DWORD value; nothing when missing or of another type.
    std::optional<unsigned long> ReadNumber(const char* name) const;

private:
    HKEY key_ = nullptr;
};

}  // namespace platform
