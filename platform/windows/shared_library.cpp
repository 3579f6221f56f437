// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shared_library.h"

#include <windows.h>

#include "platform/windows/system_error.h"

namespace platform {

namespace {

HMODULE Module(void* handle) { return static_cast<HMODULE>(handle); }

}  // namespace

SharedLibrary::~SharedLibrary() {
    if (handle_) FreeLibrary(Module(handle_));
}

bool SharedLibrary::Open(const std::string& path) {
    handle_ = LoadLibraryA(path.c_str());
    if (!handle_) error_ = LastErrorText();
    return handle_ != nullptr;
}

void* SharedLibrary::Find(const char* symbol) const {
    // GetProcAddress answers a generic function pointer; a host converts it to the entry's type.
    return handle_ ? reinterpret_cast<void*>(GetProcAddress(Module(handle_), symbol)) : nullptr;
}

}  // namespace platform
