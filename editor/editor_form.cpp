// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_form.h"

#include <algorithm>
#include <optional>

#include "editor/drag_value.h"
#include "editor/dropped_files.h"
#include "editor/face/artwork.h"
#include "editor/shared_operations.h"
#include "editor/zoom_columns.h"
#include "engine/shared_field.h"
#include "engine/voice_requests.h"
#include "persist/loop_loading.h"
#include "persist/preset_folder.h"

namespace zendrik {

namespace {

// Runs the editor's form: it keeps the pixel buffer, makes the panels, paints them over the
// artwork and routes mouse, key and drop events to them. Drawing notes the touched areas in
// damage_, and Flush hands these to the window, so handlers finish with Flush. Handlers that may
// edit the record do so between BeginGesture and EndGesture, which feed the undo history. A press
// sets captured_, and the same panel then gets the moves and the release, wherever the mouse is.
constexpr Rect kFormRect{0, 0, layout::kFormWidth, layout::kFormHeight};

}  // namespace

// Until the parts panel draws its own face, what others ask of it repaints the panel.
class EditorForm::PlainPartsView : public PartsViewCalls {
public:
    explicit PlainPartsView(EditorForm& form) : form_(form) {}
    void RedrawSteps() override { form_.RepaintPanel(PanelId::kParts); }
    void DrawLengths() override { form_.RepaintPanel(PanelId::kParts); }
    void DrawPitch(int) override { form_.RepaintPanel(PanelId::kParts); }
    void DrawWaveStrip() override { form_.RepaintPanel(PanelId::kParts); }
    void DrawMarksPanel() override { form_.RepaintPanel(PanelId::kParts); }

private:
    EditorForm& form_;
};

// A list panel that is not the preset list is only shown.
class EditorForm::PlainPresetList : public PresetListCalls {
public:
    explicit PlainPresetList(EditorForm& form) : form_(form) {}
    void OpenList() override { form_.SetPanelVisible(PanelId::kPresetList, true); }

private:
    EditorForm& form_;
};

// Panels are made while the form is still under construction: the context they receive refers to
// this form, but window_ is not open yet. Without artwork or font the constructor returns early
// and window_ stays null, which is why other methods test it before use.
EditorForm::EditorForm(EditorHost& editorHost, const WindowOpener& openWindow, const PanelMaker& makePanel, int scale)
    : host(editorHost),
      engine(editorHost.engine()),
      record(editorHost.record()),
      scale_(scale),
      artwork_(TheArtwork(scale)),
      pixels_(static_cast<size_t>(layout::kFormWidth * scale) * (layout::kFormHeight * scale), kBlack),
      font_(LoadInfoLineFont(scale)),
      context_{editorHost, engine, record, state, *this},
      plainPartsView_(std::make_unique<PlainPartsView>(*this)),
      plainPresetList_(std::make_unique<PlainPresetList>(*this)) {
    // The index doubles as the PanelId, so the order of the ids is also the painting order, with
    // later panels on top.
    for (size_t i = 0; i < panels_.size(); ++i) panels_[i] = makePanel(context_, static_cast<PanelId>(i));
    const int n = LoadShared(record.partCount);
    // Part n ends at marker n, so the difference is the marked length in frames. A span no longer
    // than kDefaultWaveLength gets default marks.
    if (LoadShared(record.markers[n]) - LoadShared(record.markers[0]) <= kDefaultWaveLength) ResetMarks(true);
    if (!artwork_ || !font_) return;
    ShowInfoLine();
    Repaint(kFormRect);
    damage_.Take();  // the window shows the whole buffer when it first appears
    window_ = openWindow(backBuffer(), *this);
}

EditorForm::~EditorForm() {
    // The window was opened on this form's buffer and reports its events here, so it goes before
    // either is torn down.
    window_.reset();
    SilenceVoice(engine.voice(state.curPattern));
}

// Events come first and panel idling second, so that the one Flush at the end shows what both have
// drawn.
void EditorForm::Idle() {
    if (window_) window_->PumpEvents();
    for (const auto& p : panels_) {
        if (p->visible()) p->Idle();
    }
    Flush();
}

void EditorForm::TakeKeyboardFocus() {
    if (window_) window_->TakeFocus();
}

PartsViewCalls& EditorForm::partsView() {
    if (auto* calls = dynamic_cast<PartsViewCalls*>(&panel(PanelId::kParts))) return *calls;
    return *plainPartsView_;
}

PresetListCalls& EditorForm::presetList() {
    if (auto* calls = dynamic_cast<PresetListCalls*>(&panel(PanelId::kPresetList))) return *calls;
    return *plainPresetList_;
}

Canvas EditorForm::FormCanvas() {
    return Canvas(Surface{pixels_.data(), layout::kFormWidth * scale_, layout::kFormHeight * scale_}, &damage_, scale_);
}

// Flush paints the list through this canvas. With damage recorded, that painting would itself be
// shown again by the next Flush, and so on without end.
Canvas EditorForm::UndamagedCanvas() {
    return Canvas(Surface{pixels_.data(), layout::kFormWidth * scale_, layout::kFormHeight * scale_}, nullptr, scale_);
}

Canvas EditorForm::PanelCanvas(PanelId id) { return FormCanvas().Area(PlaceOf(id)); }

// Rebuilds the area from the bottom up: black, background, info line, then the visible panels that
// touch it. Hidden panels are skipped, so repainting the place of a panel just hidden brings back
// what lay beneath.
void EditorForm::Repaint(const Rect& area) {
    Canvas canvas = FormCanvas().Clipped(area);
    canvas.FillRect(kFormRect, kBlack);
    if (!artwork_ || !font_) return;
    canvas.DrawImage(artwork_->background, {0, 0});
    font_->Draw(canvas, layout::kInfoLineAt, infoText_, kAqua);
    for (const auto& p : panels_) {
        if (!p->visible() || Intersection(p->place(), area).empty()) continue;
        Canvas inPanel = canvas.Area(p->place());
        p->Paint(inPanel);
    }
}

void EditorForm::RepaintPanel(PanelId id) { Repaint(PlaceOf(id)); }

void EditorForm::SetPanelVisible(PanelId id, bool visible) {
    // The flag has to change before the repaint, which reads it to decide whether the panel is
    // drawn.
    panel(id).set_visible(visible);
    RepaintPanel(id);
}

// The list is painted into the buffer before any rectangle is shown, so the screen never gets the
// panel beneath without its cover.
void EditorForm::Flush() {
    const std::vector<Rect> drawn = damage_.Take();
    CoverWithTheList(drawn);
    for (const Rect& r : drawn) {
        if (window_) window_->Show({r.left, r.top, r.right, r.bottom});
    }
}

// The open preset list lies over the parts view as a window of its own
// would: what a panel beneath it drew straight into its canvas is covered
// again before the screen shows it.
void EditorForm::CoverWithTheList(const std::vector<Rect>& drawn) {
    Panel& list = panel(PanelId::kPresetList);
    if (!list.visible()) return;
    const Canvas surface = UndamagedCanvas();
    // Damage is in device pixels and panel places are in face pixels, so the edges are rounded
    // outwards. At scale 2, device columns 3 to 5 become face columns 1 to 3, which cover device
    // columns 2 to 6.
    for (const Rect& r : drawn) {
        // The face's pixels that the device rectangle touches.
        const Rect face{r.left / scale_, r.top / scale_, (r.right + scale_ - 1) / scale_,
                        (r.bottom + scale_ - 1) / scale_};
        const Rect covered = Intersection(face, list.place());
        if (covered.empty()) continue;
        // The clip is given in form coordinates and so comes before Area, which moves to the
        // list's own place.
        Canvas inList = surface.Clipped(covered).Area(list.place());
        list.Paint(inList);
    }
}

void EditorForm::RepaintAll() {
    for (const PanelId id :
         {PanelId::kControls, PanelId::kParts, PanelId::kScratch, PanelId::kGrooves, PanelId::kPresetBar}) {
        RepaintPanel(id);
    }
    ShowInfoLine();
    Flush();
}

void EditorForm::ShowInfoLine() {
    ShowInfoText("NAME : " + std::string(record.name) + "    MARKS : " + host.displayTexts().marksName +
                 "  GROOVE : " + host.displayTexts().grooveName + "    WAVE : " + std::string(record.wavePath));
}

void EditorForm::ShowNote(const std::string& text) { ShowInfoText(text); }

// Repaints the old text's place together with the new one, since a shorter text would otherwise
// leave the tail of a longer one standing. The cut to kFormRect matters for texts wider than the
// form.
void EditorForm::ShowInfoText(const std::string& text) {
    infoText_ = text;
    const Rect old = infoRect_;
    const int width = font_ ? std::max(layout::kInfoLineMinWidth, font_->TextWidth(infoText_)) : 0;
    infoRect_ = RectAt(layout::kInfoLineAt.x, layout::kInfoLineAt.y, width, layout::kInfoLineHeight);
    Repaint(Intersection(Union(old, infoRect_), kFormRect));
}

void EditorForm::RefreshFromEngine() {
    const uint32_t requests = TakeShared(record.refreshRequests);
    if (requests & kRefreshEverything) RepaintAll();
    // Comes after RepaintAll, which ends by putting the names back on the info line and would wipe
    // the note.
    if (const std::optional<std::string> note = TakePresetFolderNote()) ShowNote(*note);
    if (requests & kRefreshTempo) panel(PanelId::kControls).RefreshFromEngine(kRefreshTempo);
    if (requests & kRefreshKeyLamps) panel(PanelId::kChooser).RefreshFromEngine(kRefreshKeyLamps);
    if (requests & kRefreshAllNotesOff) {
        if (state.editMode != kMarksMode) panel(PanelId::kParts).RefreshFromEngine(kRefreshAllNotesOff);
        // A key still held has its voice requested again after the notes-off; heldKey is negative
        // when there is none.
        if (state.heldKey >= 0) RequestStart(engine.voice(state.heldKey), 1.0f, 0);
    }
    Flush();
}

void EditorForm::ResetMarks(bool withDefaults) { zendrik::ResetMarks(record, host.displayTexts(), withDefaults); }

void EditorForm::TakeHostTempo() {
    // When the host gives no tempo the record keeps its own, and the loop timing is computed
    // either way.
    if (double bpm = 0.0; host.HostTempo(bpm)) StoreShared(record.tempo, static_cast<float>(bpm));
    engine.ComputeLoopTiming();
}

void EditorForm::StartPreview(uint8_t q) { zendrik::StartPreview(engine, q); }

void EditorForm::StopPreview() {
    SilenceVoice(engine.voice(kPreviewVoice));
    state.previewPart = kNoPart;
}

int EditorForm::LastNoteAtOrBefore(int s) const {
    return zendrik::LastNoteAtOrBefore(record.pattern(state.curPattern), s);
}

void EditorForm::ClampLength(int p, int s) { zendrik::ClampLength(record, p, s); }

float EditorForm::NaturalLength(int p, int s) const {
    return zendrik::NaturalLength(record, engine.CurrentTiming(), p, s);
}

void EditorForm::AutoLength(int p, int s) { zendrik::AutoLength(record, engine.CurrentTiming(), p, s); }

void EditorForm::FitPitch(int s) { zendrik::FitPitch(record, engine.CurrentTiming(), state.curPattern, s); }

void EditorForm::ComputeZoomColumns() {
    zendrik::ComputeZoomColumns(record, engine.Samples(), state.zoomStart, state.zoomEnd, state.zoomColumns);
}

Panel* EditorForm::PanelAt(Point p) {
    // Runs against the painting order, so where panels overlap the one on top gets the event.
    for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
        if ((*it)->visible() && (*it)->place().contains(p)) return it->get();
    }
    return nullptr;
}

// Rounded down, also left of and above the window, where a captured mouse may be.
Point EditorForm::FacePoint(int x, int y) const {
    // Plain division rounds towards zero and would put -1 at scale 2 on face pixel 0, inside the
    // form; this gives -1, and -3 gives -2.
    const auto down = [this](int v) { return v >= 0 ? v / scale_ : -((-v + scale_ - 1) / scale_); };
    return {down(x), down(y)};
}

platform::MouseEvent EditorForm::InPanel(const platform::MouseEvent& event, const Panel& p) const {
    const Point at = FacePoint(event.x, event.y);
    return {event.button, event.shift, at.x - p.place().left, at.y - p.place().top};
}

// A press takes the keyboard, so that the undo keys reach the editor.
void EditorForm::MouseDown(const platform::MouseEvent& event) {
    // A second button pressed during a drag skips this block: it goes to the panel already
    // captured and opens no new gesture.
    if (!captured_) {
        // Must precede the assignment to captured_, because BeginGesture does nothing while a
        // panel is captured.
        BeginGesture();
        captured_ = PanelAt(FacePoint(event.x, event.y));
        // Cleared before the panel sees the press, so no value of an earlier drag's step or marker
        // is shown.
        state.editedIndex = -1;
        TakeKeyboardFocus();
    }
    if (captured_) captured_->MouseDown(InPanel(event, *captured_));
    ShowDragValue();
    Flush();
}

void EditorForm::MouseMove(const platform::MouseEvent& event) {
    if (Panel* target = captured_ ? captured_ : PanelAt(FacePoint(event.x, event.y))) {
        target->MouseMove(InPanel(event, *target));
    }
    if (captured_) ShowDragValue();
    Flush();
}

void EditorForm::MouseUp(const platform::MouseEvent& event) {
    Panel* target = captured_ ? captured_ : PanelAt(FacePoint(event.x, event.y));
    // Cleared before EndGesture below, which does nothing while a panel is captured; target still
    // remembers where the release belongs.
    captured_ = nullptr;
    if (target) target->MouseUp(InPanel(event, *target));
    if (showsDragValue_) {
        showsDragValue_ = false;
        ShowInfoLine();
    }
    EndGesture();
    Flush();
}

// An empty text leaves the info line as it is. Otherwise the flag tells MouseUp to put the names
// back.
void EditorForm::ShowDragValue() {
    const std::string text = DragValueText(record, state, engine.SampleRate());
    if (text.empty()) return;
    ShowInfoText(text);
    showsDragValue_ = true;
}

// A notch or a key while a button is held belongs to the press's gesture.
void EditorForm::BeginGesture() {
    if (!captured_) history_.BeginGesture(record, host.displayTexts());
}

void EditorForm::EndGesture() {
    if (!captured_) history_.EndGesture(record, host.displayTexts());
}

void EditorForm::MouseWheel(const platform::WheelEvent& event) {
    const Point face = FacePoint(event.x, event.y);
    // The wheel goes to the panel under the pointer, even while a drag has captured another one.
    if (Panel* target = PanelAt(face)) {
        const Point at{face.x - target->place().left, face.y - target->place().top};
        BeginGesture();
        target->MouseWheel({event.sideways, event.notches, event.shift, at.x, at.y});
        EndGesture();
    }
    Flush();
}

void EditorForm::CharacterTyped(char key) {
    Panel& list = panel(PanelId::kPresetList);
    BeginGesture();
    if (list.visible()) list.CharacterTyped(key);
    EndGesture();
    Flush();
}

void EditorForm::CommandKey(char letter, unsigned shift) {
    // Undo and redo are refused during a drag, whose gesture is still open.
    if (captured_ || !(shift & platform::kCtrl)) return;
    EndGesture();
    // Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+Z alone undoes. Redo is decided first so that the shifted
    // z does not count as undo.
    const bool redo = letter == 'y' || (letter == 'z' && (shift & platform::kShift));
    const bool undo = letter == 'z' && !redo;
    if ((undo && history_.Undo(engine, host.displayTexts())) || (redo && history_.Redo(engine, host.displayTexts()))) {
        AfterUndoOrRedo();
    }
    Flush();
}

// Every panel shows the restored record, as after a program is loaded.
void EditorForm::AfterUndoOrRedo() {
    // The columns are derived from the record and the samples, so they are brought up to date
    // before the panels are painted.
    ComputeZoomColumns();
    RepaintAll();
}

void EditorForm::FilesDropped(const std::vector<std::string>& paths) {
    const std::optional<std::string> path = PathToLoad(paths);
    if (!path) return;
    // Only the load lies inside the gesture; the columns and the painting after it are derived
    // from the record and need no undo.
    BeginGesture();
    LoadLoopFile(engine, host.displayTexts(), *path);
    EndGesture();
    ComputeZoomColumns();
    RepaintPanel(PanelId::kPresetBar);
    RepaintPanel(PanelId::kParts);
    ShowInfoLine();
    Flush();
}

}  // namespace zendrik
