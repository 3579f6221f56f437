// SPDX-License-Identifier: GPL-3.0-or-later
// One painted panel of the form (a paint box): its place on the form and its
// handlers. Handlers get the panel's own coordinates; a panel that does not
// paint shows the background beneath it.
#pragma once

#include <cstdint>

#include "editor/kit/canvas.h"
#include "platform/editor_window.h"

namespace zendrik {

class Panel {
public:
    explicit Panel(const Rect& place) : place_(place) {}
    virtual ~Panel() = default;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    const Rect& place() const { return place_; }
    bool visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }

    virtual void Paint(Canvas&) {}
    virtual void MouseDown(const platform::MouseEvent&) {}
    virtual void MouseMove(const platform::MouseEvent&) {}
    virtual void MouseUp(const platform::MouseEvent&) {}
    virtual void MouseWheel(const platform::WheelEvent&) {}
    virtual void CharacterTyped(char) {}
    // Redraws what the audio side's refresh requests (kRefresh... bits) name in this panel.
    virtual void RefreshFromEngine(uint32_t) {}
    // The host's idle: shows what the audio side changes without a request.
    virtual void Idle() {}

private:
    Rect place_;
    bool visible_ = true;
};

}  // namespace zendrik
