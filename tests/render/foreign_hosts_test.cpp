// SPDX-License-Identifier: GPL-3.0-or-later
// Beyond our own pair: our host with a plug-in that is not ours, and our
// plug-in in a host that is not ours (Ardour's VST 2 scanner).
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <regex>

#include "tests/render/render_fixture.h"

namespace zrender::testing {
namespace {

namespace fs = std::filesystem;

// The test command installs both (tools/deps.sh): missing, they fail the test.
const std::string kKars = "/usr/lib/vst/Kars-vst.so";  // Debian's dpf-plugins-vst

// Ardour's programs live in a folder named after its major version (ardour7, ...).
std::optional<fs::path> ArdourScanner() {
    for (const char* root : {"/usr/lib", "/usr/local/lib", "/opt"}) {
        // With an error code the iterator does not throw. A root that does not exist, or a failure
        // on the way through it, ends the loop for that root and the search goes on with the next
        // one.
        std::error_code error;
        for (fs::directory_iterator i(root, error), end; !error && i != end; i.increment(error)) {
            const std::string name = i->path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: ardour7 passes, libardour does not.
            if (name.rfind("ardour", 0) != 0 && name.rfind("Ardour", 0) != 0) continue;
            for (const fs::path& candidate :
                 {i->path() / "ardour-vst-scanner", i->path() / "lib" / "ardour-vst-scanner"}) {
                if (fs::is_regular_file(candidate)) return candidate;
            }
        }
    }
    return std::nullopt;
}

// The extension is given with its dot, as path::extension() returns it. The order of the result is
// whatever the file system yields, and a folder that cannot be read throws.
std::vector<fs::path> FilesBelow(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    return files;
}

TEST(ForeignPlugin, KarsShowsItselfAndPlaysOnBothSides) {
    ASSERT_TRUE(fs::exists(kKars)) << kKars << " is not installed (dpf-plugins-vst)";
    const Outcome info = RunTool({"--plugin", kKars, "--info"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("effect name:    Kars"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("is-synth"), std::string::npos) << info.out;

    const ScratchFolder folder;
    const std::string out = folder.File("kars.wav");
    // Two notes of one beat each, the second starting as the first ends. At 120 BPM two beats are
    // 48000 frames and the tail adds 0.5 * 48000 = 24000, which makes the 72000 expected below.
    const Outcome render = RunTool({"--plugin", kKars, "--notes", "C3@0:1,E3@1:1:90", "--tail", "0.5", "--rate",
                                    "48000", "--block", "100", "--format", "16", "--out", out});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    const Stereo s = ReadWav(out);
    ASSERT_EQ(s.frames(), 72000u);  // two beats at 120 BPM and half a second
    EXPECT_EQ(s.rate, 48000);
    double peak = 0.0;
    for (size_t i = 0; i < s.frames(); ++i) peak = std::max(peak, static_cast<double>(std::fabs(s.left[i])));
    EXPECT_GT(peak, 0.05);
    EXPECT_TRUE(s.left == s.right) << "a mono instrument is heard on both sides";
}

// Reads every name="value" pair of one element. A value runs to the next double quote, entities in
// it stay as written, and of a repeated name the last value is kept.
std::map<std::string, std::string> Attributes(const std::string& element) {
    std::map<std::string, std::string> attributes;
    const std::regex attribute(R"re((\w+)="([^"]*)")re");
    for (std::sregex_iterator i(element.begin(), element.end(), attribute), end; i != end; ++i) {
        attributes[(*i)[1]] = (*i)[2];
    }
    return attributes;
}

TEST(ForeignHost, ArdoursScannerAcceptsZendrikAsAnInstrument) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Ardour's scanner cannot load a library built with AddressSanitizer";
#endif
    const std::optional<fs::path> scanner = ArdourScanner();
    ASSERT_TRUE(scanner) << "no ardour-vst-scanner in an Ardour folder of /usr/lib, /usr/local/lib or /opt (ardour)";
    const ScratchFolder cache;
    // The variables are set for this one program. LD_LIBRARY_PATH names the scanner's own folder,
    // and the cache goes to an empty scratch folder, so a cache file found there can only come
    // from this run.
    const Outcome o = RunProgram(scanner->string(), {"--force", kPlugin},
                                 "LD_LIBRARY_PATH=" + ShellQuoted(scanner->parent_path().string()) +
                                     " XDG_CACHE_HOME=" + ShellQuoted(cache.path().string()));
    ASSERT_EQ(o.exitCode, 0) << o.out << o.err;
    // The scanner writes one cache file per library: <hash>-x64.v2i, XML.
    const std::vector<fs::path> files = FilesBelow(cache.path(), ".v2i");
    // Must stop the test if it fails, since files[0] is read next.
    ASSERT_EQ(files.size(), 1u) << o.out << o.err;
    const std::string xml = ReadText(files[0].string());
    std::smatch element;
    // Matches the opening tag alone, up to its first closing bracket, so attributes of other
    // elements cannot get into the map.
    ASSERT_TRUE(std::regex_search(xml, element, std::regex("<VST2Info [^>]*>"))) << xml;
    std::map<std::string, std::string> info = Attributes(element.str());
    const std::pair<const char*, const char*> expected[] = {
        {"name", "Zendrik"},        {"creator", "Orvanek"}, {"id", "1517184107"},  // 0x5A6E646B, 'Zndk'
        {"category", "Instrument"}, {"is_instrument", "1"}, {"n_inputs", "0"},
        {"n_outputs", "2"},         {"n_midi_inputs", "1"}, {"can_process_replace", "1"},
    };
    // The map's operator[] adds an empty string for an attribute the scanner did not write. A
    // missing one therefore fails its own comparison and the others are still checked, which is
    // also why `info` is not const.
    for (const auto& [name, value] : expected) EXPECT_EQ(info[name], value) << name << " in " << xml;
}

}  // namespace
}  // namespace zrender::testing
