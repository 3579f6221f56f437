// SPDX-License-Identifier: GPL-3.0-or-later
// The editor form: the background, the info line and the panels in one back
// buffer shown in a window, bound to one plug-in instance and its Beat
// record, with the operations the panels share. At scale 2 the back buffer
// and the window are twice the size: the panels keep their own coordinates,
// the canvas draws them doubled and pointer positions are mapped back.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/form_panels.h"
#include "editor/kit/canvas.h"
#include "editor/kit/font.h"
#include "editor/panel_context.h"
#include "editor/undo_history.h"
#include "platform/editor_window.h"

namespace zendrik {

class BeatEngine;
struct Artwork;

// [ui] throughout: the host's user-interface thread makes, drives and destroys the form.
class EditorForm : public platform::WindowEvents, private FormServices {
public:
    using WindowOpener =
        std::function<std::unique_ptr<platform::EditorWindow>(const platform::PixelBuffer&, platform::WindowEvents&)>;
    using PanelMaker = std::function<std::unique_ptr<Panel>(PanelContext&, PanelId)>;

    // Binds to the instance that opens it, through its editor host, and to its Beat record.
    // `scale` is 1 or 2 device pixels per pixel of the face.
    EditorForm(EditorHost& host, const WindowOpener& openWindow, const PanelMaker& makePanel = MakeStandardPanel,
               int scale = 1);
    ~EditorForm() override;
    EditorForm(const EditorForm&) = delete;
    EditorForm& operator=(const EditorForm&) = delete;

    // False when no window could be opened (no display, no artwork).
    bool HasWindow() const { return window_ != nullptr; }
    // The window's system handle, for hosts that embed the editor themselves.
    uintptr_t WindowHandle() const { return window_ ? window_->NativeHandle() : 0; }
    // Takes the window's waiting events, then lets the panels show what the
    // audio side changed (the playhead); called from the host's idle request.
    void Idle();

    // Shared operations.
    void RepaintAll() override;
    void ShowInfoLine() override;
    void ShowNote(const std::string& text) override;
    void RefreshFromEngine();
    void ResetMarks(bool withDefaults);
    void TakeHostTempo() override;
    void StartPreview(uint8_t q) override;
    void StopPreview() override;
    int LastNoteAtOrBefore(int s) const;
    void ClampLength(int p, int s);
    float NaturalLength(int p, int s) const;
    void AutoLength(int p, int s);
    void FitPitch(int s);
    void ComputeZoomColumns() override;

    // Drawing.
    Panel& panel(PanelId id) { return *panels_[static_cast<size_t>(id)]; }
    // A canvas for drawing straight into a panel (its coordinates, clipped to it).
    Canvas PanelCanvas(PanelId id) override;
    // Hides and shows the panel: the background returns under it and it paints again.
    void RepaintPanel(PanelId id) override;
    void SetPanelVisible(PanelId id, bool visible) override;
    bool PanelVisible(PanelId id) const override { return panels_[static_cast<size_t>(id)]->visible(); }
    // Background, info line and every visible panel, drawn again inside `area`.
    void Repaint(const Rect& area);
    // Copies what was drawn since the last time to the window.
    void Flush();
    const std::string& infoLine() const { return infoText_; }
    Rect infoLineRect() const { return infoRect_; }
    platform::PixelBuffer backBuffer() const {
        return {pixels_.data(), layout::kFormWidth * scale_, layout::kFormHeight * scale_};
    }
    int scale() const { return scale_; }
    const Artwork& artwork() const override { return *artwork_; }
    PartsViewCalls& partsView() override;
    PresetListCalls& presetList() override;

    EditorHost& host;
    BeatEngine& engine;
    EffectProgram& record;
    EditorState state;

    // What the window hands over; a press captures the mouse for its panel until the release.
    void MouseDown(const platform::MouseEvent& event) override;
    void MouseMove(const platform::MouseEvent& event) override;
    void MouseUp(const platform::MouseEvent& event) override;
    // To the panel under the pointer, whether or not a button is held.
    void MouseWheel(const platform::WheelEvent& event) override;
    void CharacterTyped(char key) override;
    // Ctrl+Z undoes the last edit; Ctrl+Shift+Z and Ctrl+Y redo it. Not while a button is held.
    void CommandKey(char letter, unsigned shift) override;
    // The last file becomes the loop, with its marks; the zoom columns, preset bar and parts view follow.
    void FilesDropped(const std::vector<std::string>& paths) override;

private:
    class PlainPartsView;
    class PlainPresetList;

    Font& font() override { return *font_; }
    void ShowInfoText(const std::string& text);
    void ShowDragValue();
    void BeginGesture();
    void EndGesture();
    void AfterUndoOrRedo();
    void TakeKeyboardFocus() override;
    Canvas FormCanvas();
    Canvas UndamagedCanvas();
    // A window's position (device pixels) in the face's pixels.
    Point FacePoint(int x, int y) const;
    void CoverWithTheList(const std::vector<Rect>& drawn);
    Panel* PanelAt(Point p);
    platform::MouseEvent InPanel(const platform::MouseEvent& event, const Panel& panel) const;

    int scale_;
    const Artwork* artwork_;
    std::vector<uint32_t> pixels_;
    DamageList damage_;
    std::unique_ptr<Font> font_;
    std::string infoText_ = "Drop your file in here";
    Rect infoRect_;
    // Declared before the panels, which keep a reference to it until they go.
    PanelContext context_;
    std::unique_ptr<PartsViewCalls> plainPartsView_;    // until a parts view is the parts panel
    std::unique_ptr<PresetListCalls> plainPresetList_;  // when the list panel is another kind (tests)
    std::array<std::unique_ptr<Panel>, kPanelPlaces.size()> panels_;
    Panel* captured_ = nullptr;    // the panel a pressed button belongs to
    bool showsDragValue_ = false;  // the info line shows what a drag sets, until the mouse-up
    UndoHistory history_;
    std::unique_ptr<platform::EditorWindow> window_;
};

}  // namespace zendrik
