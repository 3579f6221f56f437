// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/registry_key.h"

#include <vector>

namespace platform {

// Opens or creates one registry key with rights to read and set values, and closes it with the
// object. A failed open is not reported by the constructor: the key stays null, reads then give
// nothing and writes give false, so callers need no separate check.
RegistryKey::RegistryKey(HKEY root, const char* path) {
    if (RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS) {
        key_ = nullptr;
    }
}

RegistryKey::~RegistryKey() {
    if (key_) RegCloseKey(key_);
}

std::optional<std::string> RegistryKey::ReadString(const char* name) const {
    if (!key_) return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    // This first call passes no buffer and only learns the type and the size in bytes.
    if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // One byte more than stored: a value written without its terminator still ends.
    std::vector<char> text(size + 1, '\0');
    if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(text.data());
}

std::optional<unsigned long> RegistryKey::ReadNumber(const char* name) const {
    if (!key_) return std::nullopt;
    DWORD type = 0;
    DWORD value = 0;
    // Goes in as the buffer's capacity of four bytes; a longer value makes the query fail instead
    // of overrunning it.
    DWORD size = sizeof value;
    if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        return std::nullopt;
    }
    return value;
}

bool RegistryKey::WriteString(const char* name, const std::string& value) const {
    if (!key_) return false;
    // The stored size includes the terminating null: "abc" takes 4 bytes.
    const auto size = static_cast<DWORD>(value.size() + 1);
    return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), size) == ERROR_SUCCESS;
}

}  // namespace platform
