// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor costs to draw, at scale 1 and at scale 2: a full repaint of
// the form, and the redraws a drag makes (one step column with the length
// lines, one marker line drawn twice in exclusive-or, the tempo digits), in
// microseconds, next to one memory copy of the whole back buffer of the same
// scale in the same run. The drag redraws use
// the canvas calls and coordinates those panels draw with.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "editor/face/artwork.h"
#include "editor/kit/headless_window.h"
#include "editor/zoom_columns.h"
#include "engine/even_markers.h"
#include "engine/shared_field.h"
#include "engine/text_field.h"
#include "host/instance_table.h"
#include "host/my_plug.h"
#include "persist/loop_loading.h"
#include "platform/process.h"
#include "platform/settings.h"

#include <sndfile.h>

namespace {

using namespace zendrik;

intptr_t HostAnswer(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

double Microseconds(int rounds, const std::function<void()>& work) {
    work();  // warm caches and glyphs
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) work();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / rounds;
}

// One step column of 16 parts (21 pixels) with its part tag, volume bar,
// direction arrows, 25 pitch rows, then the length lines of all 32 notes.
// One figure in microseconds, with its ratio to the back-buffer copy.
void PrintFigure(const char* what, double us, double baseline) {
    std::printf("  %-48s%8.2f  (%5.1f x baseline)\n", what, us, us / baseline);
}

void StepColumn(EditorForm& form, int s) {
    const Artwork& art = form.artwork();
    Canvas c = form.PanelCanvas(PanelId::kParts);
    const int x = s * 672 / 32;
    c.FillRect({x, 58, x + 3, 180}, kBlack);
    art.list(List::kSlider).Draw(c, 1, {x + 3, 58});
    c.FillRect({x + 6, 60, x + 10, 177}, kBlack);
    c.FillRect({x + 6, 90, x + 10, 177}, kColDim);
    art.list(List::kPart).Draw(c, 5 + 17, {x, 171 - 35});
    const Point left[] = {{x + 13, 118}, {x + 19, 116}, {x + 19, 120}};
    const Point right[] = {{x + 19, 118}, {x + 13, 116}, {x + 13, 120}};
    c.SetPen(kBlack);
    c.Polygon(left, kBlack);
    c.Polygon(right, kBlack);
    c.SetPen(kColBright);
    c.Polygon(right, kColBright);
    for (int j = 0; j < 25; ++j) {
        c.SetPen(j < 8 ? kColDim : kBlack);
        c.Line({x + 15, 58 + 5 * j}, {x + 20, 58 + 5 * j});
    }
    c.FillRect({0, 183, 672, 187}, kBlack);
    for (int n = 0; n < 32; ++n) {
        const int xs = n * 21;
        c.SetPen(kAqua);
        c.MoveTo({xs, 183});
        c.LineTo({xs, 185});
        c.LineTo({xs + 19, 185});
        c.Line({xs, 186}, {xs + 19, 186});
    }
    form.Flush();
}

void MarkerLine(EditorForm& form, int a) {
    Canvas c = form.PanelCanvas(PanelId::kParts);
    c.SetPen(kColDim, PenMode::kXor);
    c.Line({a + 201, 75}, {a + 201, 158});
    c.Line({a + 202, 75}, {a + 202, 158});
    form.Flush();
}

void TempoDigits(EditorForm& form) {
    Canvas c = form.PanelCanvas(PanelId::kControls);
    const ImageList& digits = form.artwork().list(List::kTempoDigits);
    int d = 1;
    for (const int x : {3, 10, 17, 28, 35, 42, 49}) digits.Draw(c, d++ % 10, {x, 66});
    form.Flush();
}

// The control panel's and the keyboard's own redraws, driven by mouse events
// in the form as a drag makes them: each tempo notch, each new part-count cell
// (the panel hidden and shown), each scratch move, the 32 key lamps of one
// refresh, and the whole mouse-up of a part-count change with its RepaintAll.
void ControlPanelAndKeyboard(EditorForm& form, int rounds, double baseline) {
    using platform::MouseButton;
    // In the window's pixels, as the window hands them over at the form's scale.
    const auto event = [&form](PanelId id, int x, int y) {
        const int s = form.scale();
        return platform::MouseEvent{MouseButton::kLeft, platform::kLeftHeld, s * (PlaceOf(id).left + x),
                                    s * (PlaceOf(id).top + y)};
    };
    int notch = 0;
    form.MouseDown(event(PanelId::kControls, 28, 70));  // the first decimal: up and down by a tenth in turn
    const double tempo =
        Microseconds(rounds, [&] { form.MouseMove(event(PanelId::kControls, 28, 66 + (notch++ % 2) * 4)); });
    form.MouseUp(event(PanelId::kControls, 28, 70));
    int cell = 0;
    form.MouseDown(event(PanelId::kControls, 2, 30));
    const double cellChange =
        Microseconds(rounds, [&] { form.MouseMove(event(PanelId::kControls, 2 + 13 * (cell++ % 2), 30)); });
    form.MouseUp(event(PanelId::kControls, 2, 30));
    int x = 0;
    form.MouseDown(event(PanelId::kScratch, 16, 8));
    const double scratch = Microseconds(rounds, [&] { form.MouseMove(event(PanelId::kScratch, 16 + x++ % 129, 8)); });
    form.MouseUp(event(PanelId::kScratch, 16, 8));
    const double lamps = Microseconds(rounds, [&] {
        StoreShared(form.record.keysDown, 0x00F0F00Fu);
        StoreShared(form.record.refreshRequests, kRefreshKeyLamps);
        form.RefreshFromEngine();
    });
    int parts = 0;
    const double partCount = Microseconds(rounds / 10, [&] {
        const auto at = event(PanelId::kControls, 2 + 13 * 12 * (parts++ % 2), 30);
        form.MouseDown(at);
        form.MouseUp(at);
    });
    const auto line = [&](const char* what, double us) { PrintFigure(what, us, baseline); };
    std::printf("control panel, keyboard and scratch strip, microseconds per event\n");
    line("tempo drag: one notch, the digits", tempo);
    line("part-count drag: a new cell, hidden and shown", cellChange);
    line("scratch drag: the bar", scratch);
    line("key lamps of all 32 keys (one refresh)", lamps);
    line("part-count change: press, mouse-up, RepaintAll", partCount);
}

// A preset folder of `count` presets of its own, stored as the setting while
// the bench runs; the user's own setting is not touched.
class PresetFolderOf {
public:
    explicit PresetFolderOf(int count)
        : root_(std::filesystem::temp_directory_path() /
                ("zendrik-bench-" + std::to_string(platform::CurrentProcessId()))) {
        std::filesystem::create_directories(root_ / "config");
        std::filesystem::create_directories(root_ / "presets");
        platform::SetEnvironmentValue("XDG_CONFIG_HOME", (root_ / "config").string());
        const std::string record(kRecordSize, '\0');
        for (int i = 0; i < count; ++i) {
            std::ofstream((root_ / "presets" / ("Preset " + std::to_string(1000 + i))).string(), std::ios::binary)
                .write(record.data(), static_cast<std::streamsize>(record.size()));
        }
        platform::WritePresetPath((root_ / "presets").string());
    }
    ~PresetFolderOf() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PresetFolderOf(const PresetFolderOf&) = delete;
    PresetFolderOf& operator=(const PresetFolderOf&) = delete;

private:
    std::filesystem::path root_;
};

// The preset browser and the groove strip, through mouse events in the form:
// PRESETS over a folder of 500 presets (the folder listed and the list's
// first paint; the list is open, so each press builds it afresh), and each
// move of a groove choice and of a strength drag.
void PresetBrowserAndGrooveStrip(EditorForm& form, double baseline) {
    using platform::MouseButton;
    // In the window's pixels, as the window hands them over at the form's scale.
    const auto event = [&form](PanelId id, int x, int y) {
        const int s = form.scale();
        return platform::MouseEvent{MouseButton::kLeft, platform::kLeftHeld, s * (PlaceOf(id).left + x),
                                    s * (PlaceOf(id).top + y)};
    };
    const PresetFolderOf folder(500);
    const double open = Microseconds(100, [&] {
        form.MouseDown(event(PanelId::kPresetBar, 20, 8));
        form.MouseUp(event(PanelId::kPresetBar, 20, 8));
    });
    const int rounds = 2000;
    int y = 0;
    form.MouseDown(event(PanelId::kGrooves, 20, 0));
    const double choice = Microseconds(rounds, [&] { form.MouseMove(event(PanelId::kGrooves, 20, y++ % 91)); });
    form.MouseUp(event(PanelId::kGrooves, 20, 0));
    int x = 0;
    form.MouseDown(event(PanelId::kGrooves, 98, 3));
    const double strength = Microseconds(rounds, [&] { form.MouseMove(event(PanelId::kGrooves, 98 + x++ % 79, 3)); });
    form.MouseUp(event(PanelId::kGrooves, 98, 3));
    const auto line = [&](const char* what, double us) { PrintFigure(what, us, baseline); };
    std::printf("preset browser and groove strip, microseconds per event\n");
    line("PRESETS over 500 presets: list, first paint", open);
    line("groove choice drag: the label rows", choice);
    line("strength drag: the bar", strength);
}

// A stereo loop of `frames` frames, every frame different, as a 16-bit WAV file.
bool WriteLoop(const std::string& path, int64_t frames) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<short> frame(2);
    for (int64_t f = 0; f < frames; ++f) {
        frame[0] = static_cast<short>((f * 37) % 30000 - 15000);
        frame[1] = static_cast<short>((f * 53) % 28000 - 14000);
        sf_writef_short(file, frame.data(), 1);
    }
    return sf_close(file) == 0;
}

// The parts view and its Marks face on a 16-part loop of 9 bars: a full
// paint of each face, then each drag's redraw as the mouse events of the
// drag make it (the record written, the touched element drawn, the form's
// damage copied); and the zoom columns of a ten-minute stereo loop next to
// one pass that only reads the same samples.
void PartsViewAndMarksEditor(double baseline, int scale) {
    using platform::MouseButton;
    const std::string loop = (std::filesystem::temp_directory_path() /
                              ("zendrik-bench-parts-" + std::to_string(platform::CurrentProcessId()) + ".wav"))
                                 .string();
    if (!WriteLoop(loop, 9 * 88200)) return;
    vst2::AEffect* effect = CreateInstance(HostAnswer);
    if (!effect) return;
    MyPlug& plug = *InstanceAt(CurrentInstance());
    EffectProgram& r = plug.record();
    CopyText(r.wavePath, loop);
    zendrik::LoadLoop(plug.instrument().engine(), plug.instrument().displayTexts(), zendrik::LoopMarkers::kFromRecord);
    r.partCount = 16;
    r.bars = 9;
    SetEvenMarkers(r);
    plug.instrument().engine().ComputeLoopTiming();
    for (int s = 0; s < kStepCount; ++s) {
        r.pattern(0).steps[s] = static_cast<uint8_t>(1 + s % 16);
        r.pattern(0).pitches[s] = s % 3 ? 1.189162f : -0.8909218f;
        r.pattern(0).volumes[s] = 0.75f;
    }
    auto form = std::make_unique<EditorForm>(
        plug.instrument(),
        [](const platform::PixelBuffer& buffer, platform::WindowEvents&) {
            return std::make_unique<HeadlessWindow>(buffer);
        },
        MakeStandardPanel, scale);
    const auto at = [scale](int x, int y, unsigned keys = 0) {
        return platform::MouseEvent{MouseButton::kLeft, platform::kLeftHeld | keys, scale * (layout::kParts.left + x),
                                    scale * (layout::kParts.top + y)};
    };
    const int rounds = 2000;
    const auto paint = [&] {
        form->RepaintPanel(PanelId::kParts);
        form->Flush();
    };
    // Each move of a drag between two points, in turn.
    const auto drag = [&](Point a, Point b) {
        int i = 0;
        form->MouseDown(at(a.x, a.y));
        const double us = Microseconds(rounds, [&] {
            const Point p = i++ % 2 ? b : a;
            form->MouseMove(at(p.x, p.y));
        });
        form->MouseUp(at(a.x, a.y));
        return us;
    };
    EditorState& state = form->state;
    const double partsPaint = Microseconds(rounds, paint);
    const double part = drag({5 * 21 + 10, 70}, {5 * 21 + 10, 100});
    state.editMode = kPitchMode;
    const double pitch = drag({5 * 21 + 10, 70}, {5 * 21 + 10, 120});
    state.editMode = kVolumeMode;
    const double volume = drag({5 * 21 + 10, 70}, {5 * 21 + 10, 120});
    const double length = drag({5 * 21 + 10, 190}, {5 * 21 + 40, 190});
    state.editMode = kMarksMode;
    form->ComputeZoomColumns();
    const double marksPaint = Microseconds(rounds, paint);
    const double marker = drag({200 + 118, 120}, {200 + 119, 120});
    const double envelope = drag({30, 90}, {60, 90});
    const double fade = drag({30, 140}, {90, 140});
    const double overview = drag({400, 170}, {410, 172});

    // Ten minutes of a stereo loop, as the reader leaves it: the left block, then the right.
    const int64_t frames = 600LL * 44100;
    std::vector<float> samples(static_cast<size_t>(2 * frames) + 1);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<int>(i * 7919 % 65536) - 32768) / 32768.0f;
    EffectProgram tenMinutes;
    CopyText(tenMinutes.wavePath, loop);
    tenMinutes.waveLength = static_cast<int32_t>(frames);
    const LoopSamples view{samples.data(), frames - 1, frames};
    ZoomColumns columns{};
    const double zoom = Microseconds(10, [&] { ComputeZoomColumns(tenMinutes, view, 0.0, 1.0, columns); });
    float sum = 0.0f;
    const double read = Microseconds(10, [&] {
        for (int64_t j = 0; j < frames; ++j)
            sum += samples[static_cast<size_t>(j)] + samples[static_cast<size_t>(j + frames)];
        asm volatile("" : : "r"(&sum) : "memory");
    });

    const auto line = [&](const char* what, double us) { PrintFigure(what, us, baseline); };
    std::printf("parts view and marks editor (16 parts, 9 bars), microseconds\n");
    line("full paint, Parts face", partsPaint);
    line("full paint, Marks face", marksPaint);
    line("part drag: one step column, lengths, fit tick", part);
    line("pitch drag: one pitch scale and the lengths", pitch);
    line("volume drag: one volume bar", volume);
    line("length drag: the length lines", length);
    line("marker drag: one line moved by exclusive-or", marker);
    line("attack drag: the envelope box", envelope);
    line("fade drag: the fade box", fade);
    line("zoom drag: the overview", overview);
    std::printf("  ComputeZoomColumns, ten-minute stereo loop %10.0f  (%5.2f x one reading pass of %.0f)\n", zoom,
                zoom / read, read);
    form.reset();
    effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
    std::filesystem::remove(loop);
}

// The figures of the whole editor drawn at `scale`.
bool FormFigures(int scale) {
    vst2::AEffect* effect = CreateInstance(HostAnswer);
    if (!effect) return false;
    auto form = std::make_unique<EditorForm>(
        InstanceAt(CurrentInstance())->instrument(),
        [](const platform::PixelBuffer& buffer, platform::WindowEvents&) {
            return std::make_unique<HeadlessWindow>(buffer);
        },
        MakeStandardPanel, scale);
    const platform::PixelBuffer buffer = form->backBuffer();
    std::vector<uint32_t> copy(static_cast<size_t>(buffer.width) * buffer.height);

    const int rounds = 2000;
    const double baseline = Microseconds(rounds, [&] {
        std::memcpy(copy.data(), buffer.pixels, copy.size() * sizeof(uint32_t));
        asm volatile("" : : "r"(copy.data()) : "memory");
    });
    const double full = Microseconds(rounds, [&] {
        form->Repaint({0, 0, layout::kFormWidth, layout::kFormHeight});
        form->Flush();
    });
    const double repaintAll = Microseconds(rounds, [&] { form->RepaintAll(); });
    int step = 0;
    const double column = Microseconds(rounds, [&] { StepColumn(*form, step++ % 32); });
    int marker = 0;
    const double line = Microseconds(rounds, [&] { MarkerLine(*form, marker++ % 460); });
    const double tempo = Microseconds(rounds, [&] { TempoDigits(*form); });

    std::printf("=== the editor at scale %d ===\n", scale);
    std::printf("editor drawing, microseconds per call (%d calls each)\n", rounds);
    std::printf("  baseline: one copy of the back buffer (%d x %d)  %8.2f\n", buffer.width, buffer.height, baseline);
    std::printf("  full repaint of the form                        %8.2f\n", full);
    std::printf("  RepaintAll (five panels and the info line)      %8.2f\n", repaintAll);
    std::printf("  one step column and the length lines            %8.2f\n", column);
    std::printf("  one marker line moved (exclusive-or, twice)     %8.2f\n", line);
    std::printf("  the tempo digits                                %8.2f\n", tempo);
    ControlPanelAndKeyboard(*form, rounds, baseline);
    PresetBrowserAndGrooveStrip(*form, baseline);
    PartsViewAndMarksEditor(baseline, scale);
    form.reset();
    effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
    return true;
}

}  // namespace

int main() { return FormFigures(1) && FormFigures(2) ? 0 : 1; }
