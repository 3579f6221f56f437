// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of the editor's edits. A step is the whole Beat record with
// the display texts as they were before one gesture (a press up to its
// release, a wheel notch, a drop of files, a typed key) that changed the
// program. A record is 15056 bytes; the last 64 steps each way are kept,
// about 1 MB at most. A step that changes the loop reads its file again.
#pragma once

#include <deque>
#include <memory>

#include "engine/beat_engine.h"
#include "engine/effect_program.h"
#include "persist/display_texts.h"

namespace zendrik {

// [ui] throughout.
class UndoHistory {
public:
    static constexpr size_t kDepth = 64;

    UndoHistory();
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Keeps the program as it is when a gesture begins; a gesture still open is ended first.
    void BeginGesture(const EffectProgram& record, const DisplayTexts& texts);
    // A gesture that changed the program becomes one undo step and forgets the redo steps.
    // The preview pattern alone is no change: a part preview writes it.
    void EndGesture(const EffectProgram& record, const DisplayTexts& texts);

    // The program as before the last step (after the last undone one); false
    // when there is none. The loop is read again when the step changed it, and
    // the grid follows, so the sound is that of the restored record.
    bool Undo(BeatEngine& engine, DisplayTexts& texts);
    bool Redo(BeatEngine& engine, DisplayTexts& texts);

    size_t undoSteps() const { return undo_.size(); }
    size_t redoSteps() const { return redo_.size(); }

private:
    struct Snapshot {
        EffectProgram record;
        DisplayTexts texts;
    };
    using Steps = std::deque<std::unique_ptr<Snapshot>>;

    static std::unique_ptr<Snapshot> Take(const EffectProgram& record, const DisplayTexts& texts);
    static void Push(Steps& steps, std::unique_ptr<Snapshot> snapshot);
    static bool Step(Steps& from, Steps& to, BeatEngine& engine, DisplayTexts& texts);

    Steps undo_;
    Steps redo_;
    std::unique_ptr<Snapshot> gestureStart_;  // while a gesture is open
};

}  // namespace zendrik
