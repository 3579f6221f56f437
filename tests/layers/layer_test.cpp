// SPDX-License-Identifier: GPL-3.0-or-later
// Dependencies point one way: a layer includes itself and the layers below it,
// never one above, and only platform/ includes the system's own headers. Read
// from the #include lines of the sources, so a new file is checked as it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace zendrik::testing {
namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string folder;                  // below the source root, ending in '/'
    std::vector<std::string> ours;       // what it may include of ours, as path prefixes
    std::vector<std::string> libraries;  // <...> headers beyond the standard library, as prefixes; "" = any
};

// The most specific folder decides. The engine takes its sample memory from the
// platform layer; everything else of the platform stays out of it.
const std::vector<Layer> kLayers = {
    {"engine/", {"engine/", "platform/sample_memory.h"}, {}},
    {"persist/", {"persist/", "engine/", "platform/", "resources/"}, {}},
    {"editor/", {"editor/", "persist/", "engine/", "platform/", "resources/"}, {"png.h", "ft2build.h"}},
    {"editor/kit/", {"editor/kit/", "platform/"}, {"png.h", "ft2build.h"}},
    {"editor/face/", {"editor/face/", "editor/kit/", "resources/"}, {}},
    {"platform/", {"platform/"}, {""}},
    {"resources/", {"resources/"}, {}},
    {"instrument/", {"instrument/", "editor/", "persist/", "engine/", "platform/", "resources/"}, {}},
    {"host/", {"host/", "instrument/", "editor/", "persist/", "engine/", "platform/", "resources/"}, {}},
    {"lv2/", {"lv2/", "instrument/", "editor/", "persist/", "engine/", "platform/", "resources/"}, {"lv2/"}},
};

// A packed list of names reads better than one a line.
// clang-format off
const std::set<std::string> kStandardHeaders = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype", "cerrno", "cfenv",
    "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath", "compare", "complex", "concepts",
    "condition_variable", "coroutine", "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib",
    "cstring", "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "expected",
    "filesystem", "format", "forward_list", "fstream", "functional", "future", "initializer_list", "iomanip",
    "ios", "iosfwd", "iostream", "istream", "iterator", "latch", "limits", "list", "locale", "map", "memory",
    "memory_resource", "mutex", "new", "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges",
    "ratio", "regex", "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span",
    "sstream", "stack", "stdexcept", "stop_token", "streambuf", "string", "string_view", "syncstream",
    "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set",
    "utility", "valarray", "variant", "vector", "version"};
// clang-format on

bool StartsWithAny(const std::string& text, const std::vector<std::string>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& p) { return text.compare(0, p.size(), p) == 0; });
}

const Layer* LayerOf(const std::string& file) {
    const Layer* found = nullptr;
    for (const Layer& layer : kLayers) {
        if (file.compare(0, layer.folder.size(), layer.folder) != 0) continue;
        if (!found || layer.folder.size() > found->folder.size()) found = &layer;
    }
    return found;
}

struct Include {
    std::string name;
    bool quoted;
    int line;
};

std::vector<Include> IncludesOf(const fs::path& file) {
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        const size_t hash = text.find_first_not_of(" \t");
        if (hash == std::string::npos || text.compare(hash, 8, "#include") != 0) continue;
        const size_t open = text.find_first_of("\"<", hash + 8);
        if (open == std::string::npos) continue;  // a macro, as FreeType's headers are named
        const size_t close = text.find(text[open] == '"' ? '"' : '>', open + 1);
        if (close == std::string::npos) continue;
        includes.push_back({text.substr(open + 1, close - open - 1), text[open] == '"', line});
    }
    return includes;
}

// Every #include of one file that its layer does not allow, as "file:line: name".
std::vector<std::string> Violations(const fs::path& root, const std::string& file) {
    std::vector<std::string> found;
    const Layer* layer = LayerOf(file);
    for (const Include& include : IncludesOf(root / file)) {
        const bool allowed =
            include.quoted ? StartsWithAny(include.name, layer->ours)
                           : kStandardHeaders.count(include.name) != 0 || StartsWithAny(include.name, layer->libraries);
        if (!allowed) found.push_back(file + ":" + std::to_string(include.line) + ": " + include.name);
    }
    return found;
}

std::vector<std::string> SourcesOf(const fs::path& root, const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
            files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Layers, NoLayerIncludesOneAboveItOrTheSystemOutsidePlatform) {
    const fs::path root = ZENDRIK_SOURCE_DIR;
    std::vector<std::string> violations;
    size_t scanned = 0;
    for (const std::string top :
         {"engine/", "persist/", "editor/", "platform/", "resources/", "instrument/", "host/", "lv2/"}) {
        ASSERT_TRUE(fs::is_directory(root / top)) << top;
        for (const std::string& file : SourcesOf(root, top)) {
            ++scanned;
            const std::vector<std::string> found = Violations(root, file);
            violations.insert(violations.end(), found.begin(), found.end());
        }
    }
    EXPECT_GT(scanned, 100u);  // the scan reached the sources
    std::string list;
    for (const std::string& v : violations) list += "\n  " + v;
    EXPECT_TRUE(violations.empty()) << "includes against the layers:" << list;
}

}  // namespace
}  // namespace zendrik::testing
