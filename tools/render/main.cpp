// SPDX-License-Identifier: GPL-3.0-or-later
// zendrik-render: plays a VST 2 instrument offline, as a host would.
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/process.h"
#include "platform/terminal.h"
#include "tools/render/input_error.h"
#include "tools/render/input_files.h"
#include "tools/render/level_summary.h"
#include "tools/render/midi_file.h"
#include "tools/render/note_list.h"
#include "tools/render/options.h"
#include "tools/render/plugin_info.h"
#include "tools/render/program_setup.h"
#include "tools/render/progress_bar.h"
#include "tools/render/render_session.h"
#include "tools/render/render_warnings.h"

namespace zrender {

namespace {

// Carries one render from the command line to the finished WAV file. Run parses the options,
// checks the files and reads the score before it loads the plug-in, since the host's starting
// tempo may come from that score. It then starts the instance, sets up its program and hands a
// render plan to WriteRender, which feeds the audio to the WAV writer, the level summary and the
// progress bar. Failures travel as exceptions up to main, which turns them into a line on standard
// error and exit status 1.
constexpr double kDefaultTempo = 120.0;

// Beside the tool in a build folder; installed, the tool is in bin/ and the plug-in in lib/vst/.
// The program's own path, not argv[0], which names no folder when the tool is found on the PATH.
std::filesystem::path DefaultPlugin(const char* argv0) {
    const std::string program = platform::ExecutablePath();
    const std::filesystem::path tools = std::filesystem::path(program.empty() ? argv0 : program).parent_path();
    const std::filesystem::path beside = tools / "zendrik.so";
    const std::filesystem::path installed = tools / ".." / "lib" / "vst" / "zendrik.so";
    // When neither file exists the path beside the tool is returned, so that is the one the error
    // in PluginPath names.
    if (!std::filesystem::is_regular_file(beside) && std::filesystem::is_regular_file(installed)) return installed;
    return beside;
}

std::string PluginPath(const Options& options, const char* argv0) {
    const std::filesystem::path path =
        options.plugin.empty() ? DefaultPlugin(argv0) : std::filesystem::path(options.plugin);
    if (!std::filesystem::is_regular_file(path)) throw InputError("no plug-in library at " + path.string());
    return std::filesystem::absolute(path).string();
}

// An empty midi path means notes: CheckCombination has made sure that one of the two is given, and
// Run does not come here for --info. With a MIDI file --tempo is not passed on, so it leaves the
// times of the notes alone.
Score ReadScore(const Options& options) {
    return options.midi.empty() ? ParseNoteList(options.notes, options.tempo.value_or(kDefaultTempo))
                                : ReadMidiFile(options.midi);
}

// Matched to ProgramChanges by position: a field moved there has to move here too.
ProgramChanges ChangesFrom(const Options& o) { return {o.preset, o.loop, o.bars, o.parts, o.loopTempo, o.lock}; }

void WriteRender(zhost::Instance& instance, zhost::HostState& host, const RenderPlan& plan, const Options& options,
                 const std::vector<std::string>& warnings) {
    // Checked before the writer is built, so a render that cannot fit is refused before any audio
    // is computed.
    if (static_cast<uint64_t>(plan.frames) > WavWriter::FramesThatFit(options.format)) {
        throw InputError("the render would be too long for a WAV file (4 GiB at most)");
    }
    WavWriter writer(options.out, options.format, options.rate);
    // Only once the render can go ahead, so that a failure stays one line.
    for (const std::string& warning : warnings) std::cerr << "zendrik-render: warning: " << warning << "\n";
    LevelSummary summary;
    // More than one second of audio: at 44100 Hz, 44101 frames qualify and 44100 do not.
    const bool longRender = plan.frames > options.rate;
    ProgressBar progress(std::cerr, plan.frames, longRender && platform::StandardErrorIsTerminal());
    // The summary's frame count is what the progress bar shows, so Add has to come before Update.
    Render(instance, host, plan, options.block, [&](const float* left, const float* right, int32_t frames) {
        writer.Append(left, right, frames);
        summary.Add(left, right, frames);
        progress.Update(summary.frames());
    });
    progress.Finish();
    // The success message follows Finish, so an exception from rendering or finishing leaves it
    // unprinted.
    writer.Finish();
    std::cout << "zendrik-render: wrote " << options.out << "\n";
    summary.Print(std::cout, options.rate);
}

int Run(int argc, char** argv) {
    const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    CheckFiles(options);
    const Score score = options.info ? Score{} : ReadScore(options);
    const std::string plugin = PluginPath(options, argv[0]);
    // The library and the host state are declared before the instance, so they are destroyed after
    // it.
    zhost::PluginLibrary library(plugin);
    zhost::HostState host;
    host.sampleRate = options.rate;
    host.blockSize = options.block;
    // An explicit --tempo wins over the score's tempo at second 0.
    host.tempo = options.tempo.value_or(TempoAt(score.tempos, 0.0));
    auto instance = zhost::Instance::Create(library, host);
    if (!instance) throw InputError(plugin + " refused to create an instance");
    instance->Start(static_cast<float>(options.rate), options.block);
    if (options.info) {
        PrintPluginInfo(*instance, std::cout);
        return 0;
    }
    const LoadedProgram program = SetUpProgram(*instance, ChangesFrom(options));
    // With --tempo 140 the host is told 140 BPM from second 0 on, in place of the score's tempo
    // changes.
    const std::vector<TempoChange> hostTempo =
        options.tempo ? std::vector<TempoChange>{{0.0, *options.tempo}} : score.tempos;
    WriteRender(*instance, host, PlanRender(score, options.rate, options.tail, hostTempo), options,
                RenderWarnings(program, score));
    return 0;
}

}  // namespace

}  // namespace zrender

int main(int argc, char** argv) {
    try {
        return zrender::Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "zendrik-render: " << error.what() << "\n";
        return 1;
    }
}
