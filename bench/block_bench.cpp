// SPDX-License-Identifier: GPL-3.0-or-later
// What one audio block costs through each plug-in format: the VST 2
// processReplacing (after processEvents) and the LV2 run (its atom sequence
// read first), next to the engine's Process alone, in one run and alternated.
// Silent: no Voice plays, nothing in the events; busy: all 32 keys held on a
// note of every step. The per-Voice figure is the busy block's cost beyond the
// frames, shared among the 32 Voices: with a busy block of 64 frames costing
// T64, of 128 T128 and a silent one of 64 S64 (minima), (2 T64 - T128 - S64) / 32.
// Notes last thousands of frames, so few of these blocks cross a note's end.
// Usage: block_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/urid/urid.h>

#include "bench/statistics.h"
#include "engine/beat_engine.h"
#include "engine/text_field.h"
#include "engine/voice_requests.h"
#include "host/my_plug.h"
#include "instrument/instrument.h"
#include "lv2/lv2_instance.h"
#include "persist/loop_loading.h"
#include "platform/floating_point.h"
#include "tests/host/wav_fixture.h"

namespace {

using bench::Median;
using bench::Min;

using namespace zendrik;
using Clock = std::chrono::steady_clock;

// Two seconds of stereo at 44100 Hz, the length of the wave file main writes.
constexpr int kLoopFrames = 88200;
// The MIDI note of key 0. Key k sends note 36 + k, so 32 keys cover notes 36 to 67.
constexpr int kKeyNotes = 36;
constexpr int64_t kFramesPerRun = 2 * 44100;

// Writes the same notes into every format's record, so busy runs are comparable. Step values stay
// within 1 to 16 and are never 0: pattern 0 starts 1, 6, 11, 16, 5. As 5 and 16 share no factor,
// any 16 steps in a row use all 16 values.
void ShapeBusy(EffectProgram& r) {
    const float pitches[] = {1.5f, -1.0f, 0.75f, -2.0f, 1.25f};
    for (int k = 0; k < kPatternCount; ++k) {
        Pattern& p = r.pattern(k);
        p.scratch = 0.5f;
        for (int s = 0; s < kStepCount; ++s) {
            p.steps[s] = static_cast<uint8_t>(1 + (s * 5 + k) % 16);
            p.lengths[s] = 0.4f + static_cast<float>(s % 3) * 0.3f;
            p.pitches[s] = pitches[(s + k) % 5];
        }
    }
}

class UridTable {
public:
    // The map carries this table's own address as its handle, so the table has to stay where it
    // was built; a copy's map would still lead to the original.
    UridTable() : map_{this, &UridTable::MapUri} {}
    const LV2_URID_Map& map() const { return map_; }
    LV2_URID Map(const char* uri) { return MapUri(this, uri); }

private:
    static LV2_URID MapUri(LV2_URID_Map_Handle handle, const char* uri) {
        auto& ids = static_cast<UridTable*>(handle)->ids_;
        // The size is taken before the insertion, so the first URI gets 1 and 0 stays free, which
        // LV2 reserves for "no URID". For a known URI emplace inserts nothing and returns the
        // entry with its earlier id.
        return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
    }
    std::map<std::string, LV2_URID> ids_;
    LV2_URID_Map map_;
};

// An atom sequence of note-ons of all keys at frame 0, or an empty one.
class NoteSequence {
public:
    explicit NoteSequence(UridTable& urids) {
        const LV2_URID sequence = urids.Map(LV2_ATOM__Sequence), midi = urids.Map(LV2_MIDI__MidiEvent);
        // Each event takes 24 bytes: a 16-byte LV2_Atom_Event header and 3 MIDI bytes make 19,
        // padded to the 8-byte boundary on which a sequence's next event starts.
        bytes_.assign(sizeof(LV2_Atom_Sequence) + kKeyCount * 24, 0);
        auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(bytes_.data());
        seq->atom.type = sequence;
        for (int k = 0; k < kKeyCount; ++k) {
            auto* event = reinterpret_cast<LV2_Atom_Event*>(bytes_.data() + sizeof(LV2_Atom_Sequence) + k * 24);
            event->time.frames = 0;
            event->body.type = midi;
            // The size counts the MIDI bytes alone; a reader adds the header and rounds up to
            // reach the next event.
            event->body.size = 3;
            auto* data = reinterpret_cast<uint8_t*>(event + 1);
            data[0] = 0x90;
            data[1] = static_cast<uint8_t>(kKeyNotes + k);
            data[2] = 100;
        }
    }
    const LV2_Atom_Sequence* Notes() {
        // An atom's size leaves out its own header: 8 bytes of sequence body plus 32 * 24 of
        // events make 776.
        Header().atom.size = sizeof(LV2_Atom_Sequence_Body) + kKeyCount * 24;
        return &Header();
    }
    // Shrinks the sequence to its bare body and leaves the event bytes in place, out of a reader's
    // reach. Both methods return the same address, so the later call decides what a pointer from
    // either one describes.
    const LV2_Atom_Sequence* Empty() {
        Header().atom.size = sizeof(LV2_Atom_Sequence_Body);
        return &Header();
    }

private:
    LV2_Atom_Sequence& Header() { return *reinterpret_cast<LV2_Atom_Sequence*>(bytes_.data()); }
    std::vector<uint8_t> bytes_;
};

// The VST 2 events of all keys' note-ons.
struct VstNotes {
    // The event list points into this vector, so it must not be resized once the constructor has
    // run.
    std::vector<vst2::VstMidiEvent> midi = std::vector<vst2::VstMidiEvent>(kKeyCount);
    std::vector<uint8_t> storage;
    VstNotes() {
        storage.assign(sizeof(vst2::VstEvents) + kKeyCount * sizeof(vst2::VstEvent*), 0);
        auto* events = reinterpret_cast<vst2::VstEvents*>(storage.data());
        events->numEvents = kKeyCount;
        for (int k = 0; k < kKeyCount; ++k) {
            vst2::VstMidiEvent& e = midi[static_cast<std::size_t>(k)];
            e.type = vst2::kVstMidiType;
            e.byteSize = sizeof(vst2::VstMidiEvent);
            e.midiData[0] = static_cast<char>(0x90);
            e.midiData[1] = static_cast<char>(kKeyNotes + k);
            e.midiData[2] = 100;
            events->events[k] = reinterpret_cast<vst2::VstEvent*>(&e);
        }
    }
    vst2::VstEvents* get() { return reinterpret_cast<vst2::VstEvents*>(storage.data()); }
};

enum class Format { kEngine, kVst, kLv2 };

// Seconds per block of the run; busy: all keys start in the first block.
double RunFormat(Format format, const std::string& loop, bool busy, int block) {
    std::vector<float> left(static_cast<std::size_t>(block)), right(static_cast<std::size_t>(block));
    // At least 64 blocks, so that long ones are timed often enough: a block of 64 gives 1378,
    // while one of 4096 would give only 21.
    const int64_t blocks = std::max<int64_t>(kFramesPerRun / block, 64);
    // Runs the first block before the clock starts, which keeps the note starts and the first
    // touch of the buffers out of the figure. The mean is therefore over blocks - 1.
    auto time = [&](auto&& first, auto&& next) {
        first();
        const auto start = Clock::now();
        for (int64_t b = 1; b < blocks; ++b) next();
        return std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(blocks - 1);
    };
    // LoadLoop is handed no path, so the path and the patterns must be in the record before it is
    // called.
    auto prepare = [&](Instrument& instrument) {
        CopyText(instrument.record().wavePath, loop);
        if (busy) ShapeBusy(instrument.record());
        LoadLoop(instrument.engine(), instrument.displayTexts(), LoopMarkers::kFromRecord);
    };
    if (format == Format::kVst) {
        MyPlug plug(nullptr);
        prepare(plug.instrument());
        plug.resume();
        VstNotes notes;
        float* outputs[] = {left.data(), right.data()};
        return time(
            [&] {
                // Sent once and never followed by note-offs, so the keys stay held through all the
                // timed blocks.
                if (busy) plug.processEvents(notes.get());
                plug.processReplacing(nullptr, outputs, block);
            },
            [&] { plug.processReplacing(nullptr, outputs, block); });
    }
    // Declared ahead of both LV2 instances, so it is destroyed after them and their map's handle
    // stays valid.
    UridTable urids;
    if (format == Format::kLv2) {
        lv2::Lv2Instance instance(44100.0, urids.map());
        prepare(instance.instrument());
        NoteSequence sequence(urids);
        instance.ConnectPort(1, left.data());
        instance.ConnectPort(2, right.data());
        return time(
            [&] {
                instance.ConnectPort(0, const_cast<LV2_Atom_Sequence*>(busy ? sequence.Notes() : sequence.Empty()));
                instance.Run(static_cast<uint32_t>(block));
                // Sets the shared sequence's size back to empty; otherwise each timed run would
                // read the 32 note-ons again.
                instance.ConnectPort(0, const_cast<LV2_Atom_Sequence*>(sequence.Empty()));
            },
            [&] { instance.Run(static_cast<uint32_t>(block)); });
    }
    // The engine alone, adding onto what the buffers hold: no clearing, under the formats' denormal flush.
    lv2::Lv2Instance owner(44100.0, urids.map());
    // The instance only supplies a prepared engine here; its Run is never called.
    prepare(owner.instrument());
    BeatEngine& engine = owner.instrument().engine();
    auto render = [&] {
        // Entered anew for each block, so its cost is part of the engine's figure.
        platform::ScopedDenormalsOff denormals;
        engine.Process(left.data(), right.data(), block);
    };
    return time(
        [&] {
            if (busy) {
                // The same start as the formats' MIDI notes: velocity 100 of 127, at frame 0.
                for (int k = 0; k < kKeyCount; ++k) RequestStart(engine.voice(k), 100.0f / 127.0f, 0);
            }
            render();
        },
        render);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // Each RunFormat call loads the loop from this folder again, so it has to live until the last
    // run.
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("bench-loop.wav");
    zhost::testing::WriteWave16(loop, 2, kLoopFrames, 44100,
                                [](int c, int i) { return static_cast<int16_t>((i * 37 + c * 1000) % 30000 - 15000); });
    std::printf("ns per block, %d runs alternated; min / median\n", runs);
    std::printf("case    block   engine Process    VST 2 processReplacing   LV2 run          LV2/VST 2\n");
    // The closing figure takes 64 and 128 by their places, 2 and 3; the inner loop and minima
    // count on six sizes.
    const int blocks[] = {1, 16, 64, 128, 512, 4096};
    double minima[2][6] = {};
    for (const bool busy : {false, true}) {
        for (int i = 0; i < 6; ++i) {
            const int block = blocks[i];
            std::vector<double> engine, vst, lv2, ratio;
            for (int r = 0; r < runs; ++r) {
                // The three formats take turns within each run, so a slow drift of the machine's
                // speed touches them alike, and each ratio compares neighbours in time.
                engine.push_back(RunFormat(Format::kEngine, loop, busy, block) * 1e9);
                vst.push_back(RunFormat(Format::kVst, loop, busy, block) * 1e9);
                lv2.push_back(RunFormat(Format::kLv2, loop, busy, block) * 1e9);
                ratio.push_back(lv2.back() / vst.back());
            }
            std::printf("%-6s  %5d  %8.1f %8.1f  %10.1f %10.1f    %8.1f %8.1f   %6.3f\n", busy ? "busy" : "silent",
                        block, Min(engine), Median(engine), Min(vst), Median(vst), Min(lv2), Median(lv2),
                        Median(ratio));
            std::fflush(stdout);
            minima[busy ? 1 : 0][i] = Min(engine);
        }
    }
    // Doubling the 64-frame block and taking off the 128-frame one cancels the cost that grows
    // with frames; the silent block then removes the fixed part. With 5000, 8000 and 400 ns:
    // (10000 - 8000 - 400) / 32 = 50 ns.
    std::printf("per-Voice per-block overhead of the engine at 64 frames (minima): %.1f ns\n",
                (2 * minima[1][2] - minima[1][3] - minima[0][2]) / kKeyCount);
    return 0;
}
