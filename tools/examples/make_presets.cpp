// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the factory presets, which start from the default program chunk of a
// fresh instance of the built plug-in. The shipped copies in resources/presets
// are this program's output.
//
//   zendrik-make-presets PLUGIN.so FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "tools/examples/factory_presets.h"
#include "tools/hostlib/plugin_host.h"

namespace {

std::vector<uint8_t> DefaultRecord(const std::string& pluginPath) {
    const zhost::PluginLibrary library(pluginPath);
    zhost::HostState host;
    const std::unique_ptr<zhost::Instance> instance = zhost::Instance::Create(library, host);
    if (!instance) throw std::runtime_error(pluginPath + " refused to create an instance");
    return instance->GetChunk();
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zendrik-make-presets PLUGIN.so FOLDER\n";
        return 2;
    }
    try {
        for (const examples::FactoryPreset& preset : examples::FactoryPresets(DefaultRecord(argv[1]))) {
            WriteFile(std::filesystem::path(argv[2]) / preset.file, preset.record);
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "zendrik-make-presets: " << error.what() << "\n";
        return 1;
    }
}
