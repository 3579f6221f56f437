#include "platform/shared_library.h"

#include <windows.h>

#include <utility>

#include "platform/windows/system_error.h"

namespace platform {

namespace {

HMODULE Module(void* handle) { return static_cast<HMODULE>(handle); }

}  // namespace

SharedLibrary::~SharedLibrary() {
    if (handle_) FreeLibrary(Module(handle_));
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(error_, other.error_);
    return *this;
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
