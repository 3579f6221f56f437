// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the factory presets, which start from the default program chunk of a
// fresh instance of the built plug-in. The shipped copies in resources/presets
// are this program's output.
//
//   zendrik-make-presets PLUGIN.so FOLDER
#include <filesystem>
#include <iostream>

#include "tools/examples/factory_presets.h"
#include "tools/examples/generator_io.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zendrik-make-presets PLUGIN.so FOLDER\n";
        return 2;
    }
    try {
        for (const examples::FactoryPreset& preset : examples::FactoryPresets(examples::DefaultRecord(argv[1]))) {
            examples::WriteFile(std::filesystem::path(argv[2]) / preset.file, preset.record);
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "zendrik-make-presets: " << error.what() << "\n";
        return 1;
    }
}
