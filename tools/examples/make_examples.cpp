// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the example files: the drum loop, the demo's MIDI file and the demo
// preset, which starts from the default program chunk of a fresh instance of
// the built plug-in, so that it follows the plug-in's defaults.
//
//   zendrik-make-examples PLUGIN.so FOLDER
#include <filesystem>
#include <iostream>

#include "tools/examples/demo_preset.h"
#include "tools/examples/demo_song.h"
#include "tools/examples/drum_loop.h"
#include "tools/examples/generator_io.h"
#include "tools/render/wav_writer.h"

namespace examples {

namespace {

void WriteLoop(const std::filesystem::path& path) {
    const StereoLoop loop = SynthesizeDrumLoop();
    zrender::WavWriter writer(path, zrender::SampleFormat::Pcm16, kLoopRate);
    writer.Append(loop.left.data(), loop.right.data(), kLoopFrames);
    writer.Finish();
}

}  // namespace

}  // namespace examples

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zendrik-make-examples PLUGIN.so FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[2];
        examples::WriteLoop(folder / "drumloop.wav");
        examples::WriteFile(folder / "demo.mid", examples::DemoMidiFile());
        examples::WriteFile(folder / "demo.preset", examples::DemoPreset(examples::DefaultRecord(argv[1])));
        std::cout << "wrote drumloop.wav, demo.mid and demo.preset to " << folder.string() << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "zendrik-make-examples: " << error.what() << "\n";
        return 1;
    }
}
