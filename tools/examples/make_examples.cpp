// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the example files: the drum loop, the demo's MIDI file and the demo
// preset, which starts from the default program chunk of a fresh instance of
// the built plug-in, so that it follows the plug-in's defaults.
//
//   zendrik-make-examples PLUGIN.so FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/examples/demo_preset.h"
#include "tools/examples/demo_song.h"
#include "tools/examples/drum_loop.h"
#include "tools/hostlib/plugin_host.h"
#include "tools/render/wav_writer.h"

namespace examples {

namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<uint8_t> DefaultRecord(const std::string& pluginPath) {
    const zhost::PluginLibrary library(pluginPath);
    zhost::HostState host;
    const std::unique_ptr<zhost::Instance> instance = zhost::Instance::Create(library, host);
    if (!instance) throw std::runtime_error(pluginPath + " refused to create an instance");
    return instance->GetChunk();
}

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
