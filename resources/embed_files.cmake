# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, a C++ source holding the FILES (paths separated by '|') as
# byte arrays, found by their file names through EmbeddedFile().
include(${CMAKE_CURRENT_LIST_DIR}/embed_bytes.cmake)
string(REPLACE "|" ";" FILES "${FILES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(path IN LISTS FILES)
  get_filename_component(name ${path} NAME)
  embed_bytes(${path} bytes)
  string(APPEND arrays "const uint8_t file${index}[] = {\n${bytes}};\n")
  string(APPEND entries "    {\"${name}\", file${index}, sizeof file${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
write_generated(${OUTPUT} "// Generated from the files it holds; do not edit.
#include \"resources/embedded_files.h\"

#include <cstddef>

namespace zendrik {

namespace {

${arrays}
struct Entry {
    std::string_view name;
    const uint8_t* bytes;
    size_t size;
};

const Entry kEntries[] = {
${entries}};

}  // namespace

std::span<const uint8_t> EmbeddedFile(std::string_view name) {
    for (const Entry& e : kEntries) {
        if (e.name == name) return {e.bytes, e.size};
    }
    return {};
}

}  // namespace zendrik
")
