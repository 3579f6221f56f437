// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/options.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "tools/command_line/option_values.h"
#include "tools/render/input_error.h"

namespace zrender {

namespace {

// Turns the command-line arguments into Options, or throws InputError at the first fault.
// ParseOptions finds the setter for each option that takes a value; the setter stores the text or
// converts it through NumberIn or FormatNamed. CheckCombination runs once all arguments are read,
// so options may come in any order. The ranges quoted in the usage text are repeated in the
// setters and have to be changed together with them.
const char kUsage[] = R"(Usage: zendrik-render [options] --midi FILE.mid | --notes LIST  --out FILE.wav
       zendrik-render [--plugin FILE.so] --info

Plays a VST 2 instrument offline, as a host would, and writes what it plays
to a stereo WAV file.

  --plugin FILE     the plug-in library (default: zendrik.so beside this tool,
                    else the installed ../lib/vst/zendrik.so)
  --loop FILE.wav   the loop to play: written into the program's wave path
                    and handed over as a host restoring a project does
  --preset FILE     a program chunk or preset file (15056 bytes for Zendrik);
                    with --loop, the preset plays with that loop instead of its own
  --midi FILE.mid   a Standard MIDI File (format 0 or 1), timed by its tempo map
  --notes LIST      notes as text, KEY@START:LENGTH[:VELOCITY] separated by commas:
                      KEY       MIDI note number or name: 36 = C1, 37 = C#1, 39 = Eb1
                      START     when the note begins, in beats, or in seconds with 's'
                      LENGTH    how long it is held, in beats, or in seconds with 's'
                      VELOCITY  1 to 127 (default 127)
                    e.g. "36@0:4" holds C1 for one bar of 4 beats;
                         "36@0:4,40@1.5:0.5s:100" adds E1 from beat 1.5 for half a second
  --tempo BPM       the host tempo the plug-in is told (default: the MIDI file's
                    tempo map, else 120); --notes counts beats at this tempo
  --bars N          the loop's length in bars, 1 to 9
  --loop-tempo BPM  the loop's own tempo, which sets with --bars where the parts
                    fall (the record's tempo; the tempo lock replaces it)
  --lock            the tempo lock on: the loop follows the host tempo,
                    --tempo or the MIDI file's tempo map
  --parts N         the loop cut into N parts, 4 to 16 (a program of another
                    part count gets N even parts)
  --rate HZ         sample rate (default 44100)
  --block FRAMES    frames per audio block (default 512)
  --tail SECONDS    how long to go on after the last note ends (default 1)
  --out FILE.wav    where to write the audio; written in full or not at all
  --format F        float (32-bit float, default), 16 or 24 (bit integer PCM)
  --info            print what a host sees of the plug-in, and stop
  --help            print this text
)";

using ztools::Quoted;

// Fixes the exception type, so a bad number fails with the same InputError as the other option
// faults.
template <class T>
T NumberIn(const std::string& option, const std::string& text, T low, T high) {
    return ztools::NumberIn<InputError>(option, text, low, high);
}

// The spelling must match exactly: "Float" is refused.
SampleFormat FormatNamed(const std::string& text) {
    if (text == "float") return SampleFormat::Float32;
    if (text == "16") return SampleFormat::Pcm16;
    if (text == "24") return SampleFormat::Pcm24;
    throw InputError("--format " + Quoted(text) + " is none of float, 16, 24");
}

// A file given without its option: which option it may belong to, by its extension.
std::string OptionHint(const std::string& argument) {
    // An argument with a leading dash is treated as a mistyped option, not as a file.
    if (argument.starts_with('-')) return "";
    std::string extension = std::filesystem::path(argument).extension().string();
    // Lower case lets "LOOP.WAV" match too. The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::pair<const char*, const char*> options[] = {
        {".wav", "--loop"}, {".preset", "--preset"}, {".mid", "--midi"}, {".midi", "--midi"}};
    for (const auto& [ending, option] : options) {
        // For "beat.wav" the error goes on with "; to play it, give --loop beat.wav".
        if (extension == ending) return std::string("; to play it, give ") + option + " " + argument;
    }
    return "";
}

// Tests for empty text, so an option given an empty value counts as left out. The order of the
// checks decides which message is shown when several apply.
void CheckCombination(const Options& o) {
    // Comes first, so --help works without an output file or notes and beside options that would
    // otherwise clash.
    if (o.help) return;
    // --info needs nothing to play, so the checks on --midi and --notes are passed over.
    if (o.info) {
        if (!o.out.empty()) throw InputError("--info prints and stops; leave out --out");
        return;
    }
    if (o.out.empty()) throw InputError("no output file: give --out FILE.wav (or --info, see --help)");
    if (!o.midi.empty() && !o.notes.empty()) throw InputError("--midi and --notes cannot be combined");
    // With the check above, this leaves exactly one of --midi and --notes, which ReadScore in
    // main.cpp relies on.
    if (o.midi.empty() && o.notes.empty()) {
        throw InputError("nothing to play: give --midi FILE.mid or --notes LIST");
    }
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& arguments) {
    // Fields whose option is not given keep the defaults of Options.
    Options o;
    using Setter = std::function<void(const std::string&)>;
    // The setters write to o by reference and are used only inside this function. A new option
    // with a value needs an entry here and a line in the usage text; one without a value needs a
    // branch in the loop below.
    const std::map<std::string, Setter> valued = {
        {"--plugin", [&](const std::string& v) { o.plugin = v; }},
        {"--loop", [&](const std::string& v) { o.loop = v; }},
        {"--preset", [&](const std::string& v) { o.preset = v; }},
        {"--midi", [&](const std::string& v) { o.midi = v; }},
        {"--notes", [&](const std::string& v) { o.notes = v; }},
        {"--out", [&](const std::string& v) { o.out = v; }},
        {"--tempo", [&](const std::string& v) { o.tempo = NumberIn("--tempo", v, 1.0, 999.0); }},
        {"--bars", [&](const std::string& v) { o.bars = NumberIn<int32_t>("--bars", v, 1, 9); }},
        {"--parts", [&](const std::string& v) { o.parts = NumberIn<int32_t>("--parts", v, 4, 16); }},
        {"--loop-tempo", [&](const std::string& v) { o.loopTempo = NumberIn("--loop-tempo", v, 1.0, 999.0); }},
        {"--rate", [&](const std::string& v) { o.rate = NumberIn<int32_t>("--rate", v, 8000, 384000); }},
        {"--block", [&](const std::string& v) { o.block = NumberIn<int32_t>("--block", v, 1, 16384); }},
        {"--tail", [&](const std::string& v) { o.tail = NumberIn("--tail", v, 0.0, 3600.0); }},
        {"--format", [&](const std::string& v) { o.format = FormatNamed(v); }},
    };
    std::map<std::string, int> seen;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Counts option names only, since values are stepped over below. The count goes by
        // spelling, so -h beside --help is no repeat.
        if (++seen[name] > 1) throw InputError(name + " is given twice");
        if (name == "--info") {
            o.info = true;
        } else if (name == "--lock") {
            o.lock = true;
        } else if (name == "--help" || name == "-h") {
            // Does not stop the loop: the remaining arguments are still checked, and an unknown
            // one is still an error.
            o.help = true;
        } else if (const auto setter = valued.find(name); setter != valued.end()) {
            if (i + 1 >= arguments.size()) throw InputError(name + " needs a value");
            // Steps over the value, so the loop does not take it for an option. It is accepted
            // whatever it looks like, which allows file names that begin with a dash.
            setter->second(arguments[++i]);
        } else {
            throw InputError("unknown option " + Quoted(name) + OptionHint(name) + " (see --help)");
        }
    }
    // Has to wait for the end of the loop: --out may come before the --midi or --notes it needs.
    CheckCombination(o);
    return o;
}

// Points to a static array, so the text stays valid and the caller must not free it.
const char* UsageText() { return kUsage; }

}  // namespace zrender
