// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/examples/generator_io.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include "tools/hostlib/plugin_host.h"

namespace examples {

// Supplies the generators with a plug-in's default chunk and with whole-file output. The chunk is
// read straight after creation, without effOpen; the instance, declared last, is destroyed first,
// while its library and host still exist.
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
    // Closing flushes buffered bytes, so the check below also catches errors that surface only
    // then.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace examples
