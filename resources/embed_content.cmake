# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, a C++ source holding the factory content for FactoryContent():
# FILES are "folder>path" entries separated by '|', the folder relative to the
# preset folder (empty for the preset folder itself).
include(${CMAKE_CURRENT_LIST_DIR}/embed_bytes.cmake)
string(REPLACE "|" ";" FILES "${FILES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(entry IN LISTS FILES)
  string(FIND "${entry}" ">" split)
  string(SUBSTRING "${entry}" 0 ${split} folder)
  math(EXPR after "${split} + 1")
  string(SUBSTRING "${entry}" ${after} -1 path)
  get_filename_component(name ${path} NAME)
  embed_bytes(${path} bytes)
  string(APPEND arrays "const uint8_t file${index}[] = {\n${bytes}};\n")
  string(APPEND entries "    {\"${folder}\", \"${name}\", {file${index}, sizeof file${index}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
write_generated(${OUTPUT} "// Generated from the files it holds; do not edit.
#include \"resources/factory_content.h\"

namespace zendrik {

namespace {

${arrays}
const FactoryFile kFiles[] = {
${entries}};

}  // namespace

std::span<const FactoryFile> FactoryContent() { return kFiles; }

}  // namespace zendrik
")
