// SPDX-License-Identifier: GPL-3.0-or-later
// A window that is only the back buffer: for tests and for writing the
// editor to a PNG file. It remembers which rectangles were shown.
#pragma once

#include <string>
#include <vector>

#include "platform/editor_window.h"

namespace zendrik {

class HeadlessWindow : public platform::EditorWindow {
public:
    explicit HeadlessWindow(const platform::PixelBuffer& buffer) : buffer_(buffer) {}

    void Show(const platform::PixelRect& rect) override { shown_.push_back(rect); }
    void PumpEvents() override {}

    // The whole form as an opaque PNG; false when the file could not be written.
    bool WritePng(const std::string& path) const;
    const std::vector<platform::PixelRect>& shown() const { return shown_; }
    void ForgetShown() { shown_.clear(); }

private:
    platform::PixelBuffer buffer_;
    std::vector<platform::PixelRect> shown_;
};

}  // namespace zendrik
