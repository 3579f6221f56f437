// zendrik-render: plays a VST 2 instrument offline, as a host would.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/render/plugin_info.h"

namespace {

std::string DefaultPluginPath(const char* argv0) {
    return (std::filesystem::path(argv0).parent_path() / "zendrik.so").string();
}

int Run(int argc, char** argv) {
    std::string plugin = DefaultPluginPath(argv[0]);
    bool info = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--info") {
            info = true;
        } else if (arg == "--plugin" && i + 1 < argc) {
            plugin = argv[++i];
        } else {
            throw zhost::HostError("unknown option " + arg + " (try --info [--plugin FILE])");
        }
    }
    zhost::PluginLibrary library(plugin);
    zhost::HostState host;
    auto instance = zhost::Instance::Create(library, host);
    if (!instance) throw zhost::HostError(plugin + " refused to create an instance");
    instance->Start(static_cast<float>(host.sampleRate), 512);
    if (info) zhost::PrintPluginInfo(*instance, std::cout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "zendrik-render: " << error.what() << "\n";
        return 1;
    }
}
