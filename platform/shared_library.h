// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a dynamic library and finding its exported functions, as a host does.
#pragma once

#include <string>
#include <utility>

namespace platform {

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}
    SharedLibrary& operator=(SharedLibrary&& other) noexcept {
        std::swap(handle_, other.handle_);
        std::swap(error_, other.error_);
        return *this;
    }

    // False with a reason in error() when the library cannot be loaded.
    bool Open(const std::string& path);
    void* Find(const char* symbol) const;
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace platform
