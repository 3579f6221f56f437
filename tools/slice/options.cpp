// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/options.h"

#include <functional>
#include <map>

#include "tools/command_line/option_values.h"
#include "tools/slice/slice_error.h"

namespace zslice {

namespace {

// Turns the command line into one Options value, reading the arguments once from left to right.
// Two tables local to ParseOptions map each option name to a closure that writes into the result,
// one table for options followed by a value and one for bare flags; an argument that does not
// begin with a dash becomes an input. Numeric closures pass their text through NumberIn with their
// limits, so a new option needs an entry in one table, a field in Options and its text here.
const char kUsage[] = R"(Usage: zendrik-slice LOOP.wav|FOLDER... [options]

Cuts each loop into parts at its hits, finds its bars and tempo, and writes
its marks file beside it (LOOP.wav.zdk), which Zendrik reads when the loop is
loaded. A folder stands for every .wav file in it.

  --parts N           the loop cut into N parts, 4 to 16, the first at the
                      loop's start (default: as many as the hits allow, 16
                      at most)
  --sensitivity S     0 to 1: higher finds quieter hits (default 0.7)
  --min-gap MS        the shortest time between two hits (default 40)
  --no-snap           markers exactly at the hits; by default each moves (2 ms
                      back or 1 ms on at most) onto the frame at which the
                      preset plays its part closest to it
  --bars N            the loop's length in bars, 1 to 9 (default: estimated)
  --tempo BPM         the loop's tempo (default: the tempo at which its bars
                      last as long as the loop)
  --preset PATH       a 15056-byte Zendrik preset that plays the loop in time
                      on every key; with several loops, or when PATH is a
                      folder, PATH/LOOP.preset for each
  --export-slices DIR each part as a WAV file DIR/LOOP-NN.wav in the loop's
                      own format
  --midi PATH         a MIDI file with one note per part at its start, notes
                      36 up, at the loop's tempo; a folder as for --preset
  --picture PATH      a PNG picture of the waveform with the markers, part
                      numbers, bar and beat lines, and how far each part's hit
                      lies from its place on the grid; a folder as for --preset
  --force             replace files that are already there (a marks file may
                      hold markers set by hand)
  --help              print this text
)";

using ztools::Quoted;

// T is deduced from both limits, so they must have the same type: 4 and 16 read an int, 0.0 and
// 1.0 a double. Mixing 5 with 2000.0 would not compile.
template <class T>
T NumberIn(const std::string& option, const std::string& text, T low, T high) {
    return ztools::NumberIn<SliceError>(option, text, low, high);
}

}  // namespace

// Fields whose option is absent keep their defaults. For parts, bars and tempo that is an empty
// optional, which later code can tell from a value given.
Options ParseOptions(const std::vector<std::string>& arguments) {
    Options o;
    using Setter = std::function<void(const std::string&)>;
    // The closures hold references to the local result, so both tables must stay inside this call.
    const std::map<std::string, Setter> valued = {
        {"--parts", [&](const std::string& v) { o.parts = NumberIn("--parts", v, 4, 16); }},
        {"--sensitivity",
         [&](const std::string& v) { o.detection.sensitivity = NumberIn("--sensitivity", v, 0.0, 1.0); }},
        {"--min-gap", [&](const std::string& v) { o.detection.minimumGapMs = NumberIn("--min-gap", v, 5.0, 2000.0); }},
        {"--bars", [&](const std::string& v) { o.timing.bars = NumberIn("--bars", v, 1, 9); }},
        {"--tempo", [&](const std::string& v) { o.timing.tempo = NumberIn("--tempo", v, 20.0, 999.0); }},
        {"--preset", [&](const std::string& v) { o.preset = v; }},
        {"--export-slices", [&](const std::string& v) { o.exportSlices = v; }},
        {"--midi", [&](const std::string& v) { o.midi = v; }},
        {"--picture", [&](const std::string& v) { o.picture = v; }},
    };
    const std::map<std::string, std::function<void()>> flags = {
        {"--no-snap", [&] { o.snap = false; }},
        {"--force", [&] { o.force = true; }},
        {"--help", [&] { o.help = true; }},
        {"-h", [&] { o.help = true; }},
    };
    // Counts are kept by spelling, so -h and --help may stand together, while a second --bars
    // throws even if it repeats the same value.
    std::map<std::string, int> seen;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name.rfind("-", 0) != 0) {
            o.inputs.push_back(name);
            continue;
        }
        if (++seen[name] > 1) throw SliceError(name + " is given twice");
        if (const auto flag = flags.find(name); flag != flags.end()) {
            flag->second();
        } else if (const auto setter = valued.find(name); setter != valued.end()) {
            // The value is the next argument whatever it begins with, and the increment below
            // keeps the loop from reading it again as an option or input.
            if (i + 1 >= arguments.size()) throw SliceError(name + " needs a value");
            setter->second(arguments[++i]);
        } else {
            throw SliceError("unknown option " + Quoted(name) + " (see --help)");
        }
    }
    // Help is exempt, since it needs no loop. It does not end the parsing early, so a bad option
    // beside it still throws.
    if (!o.help && o.inputs.empty()) throw SliceError("no loop given: zendrik-slice LOOP.wav... (see --help)");
    return o;
}

const char* UsageText() { return kUsage; }

}  // namespace zslice
