// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace platform {

namespace {

// Replaces a file's content in steps that leave the existing file alone until the new one is
// complete. The bytes go to a new hidden file in the target's own folder, are flushed to disk, and
// the file is then moved over the target. It shares the folder because a move without permission
// to copy works only within one volume.
std::string FolderOf(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) return ".";
    return path.substr(0, separator + 1);
}

// Named as on Linux (a leading dot is never listed as a preset) and hidden too.
std::string TemporaryPath(const std::string& folder) {
    // The process id keeps processes apart, and the atomic counter keeps threads and repeated
    // calls apart.
    static std::atomic<unsigned> serial{0};
    const bool joined = folder.back() == '\\' || folder.back() == '/';
    return folder + (joined ? "" : "\\") + ".zendrik-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(serial++) + ".tmp";
}

bool WriteAll(HANDLE file, const uint8_t* data, size_t size) {
    while (size > 0) {
        // WriteFile takes a 32-bit count, so larger data goes out in pieces of at most 1 GiB.
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    const std::string temporary = TemporaryPath(FolderOf(path));
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = WriteAll(file, static_cast<const uint8_t*>(data), size) && FlushFileBuffers(file);
    // CloseHandle stands first so that the file is closed even after a failed write; it was opened
    // without sharing, so it must be closed before the move.
    written = CloseHandle(file) && written;
    // The finished file keeps no hidden attribute of its temporary name.
    if (written && SetFileAttributesA(temporary.c_str(), FILE_ATTRIBUTE_NORMAL) &&
        MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    DeleteFileA(temporary.c_str());
    return false;
}

}  // namespace platform
