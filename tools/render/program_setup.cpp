#include "tools/render/program_setup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/render/beat_record.h"
#include "tools/render/input_error.h"

namespace zrender {

namespace {

std::vector<uint8_t> ReadPreset(const std::string& path, size_t expectedSize) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot open preset " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != expectedSize) {
        throw InputError("preset " + path + " holds " + std::to_string(bytes.size()) +
                         " bytes; this plug-in's program chunk holds " + std::to_string(expectedSize));
    }
    return bytes;
}

std::string WavePath(const std::vector<uint8_t>& record) {
    const auto field = record.begin() + record::kWavePathAt;
    return std::string(field, std::find(field, field + record::kWavePathSize, uint8_t{0}));
}

// The plug-in's own test for a wave file: a POSIX absolute path, or a drive path.
bool NamesWaveFile(const std::string& path) {
    return (!path.empty() && path[0] == '/') || (path.size() > 1 && path[1] == ':');
}

std::string AbsoluteLoopPath(const std::string& loop) {
    std::ifstream probe(loop, std::ios::binary);
    if (!probe) throw InputError("cannot open loop " + loop);
    const std::string path = std::filesystem::absolute(loop).lexically_normal().string();
    if (path.size() >= record::kWavePathSize) {
        throw InputError("the loop's path is longer than the record's " +
                         std::to_string(record::kWavePathSize - 1) + " characters: " + path);
    }
    return path;
}

void WriteWavePath(std::vector<uint8_t>& record, const std::string& path) {
    std::fill_n(record.begin() + record::kWavePathAt, record::kWavePathSize, uint8_t{0});
    std::copy(path.begin(), path.end(), record.begin() + record::kWavePathAt);
}

// A preset that names no loop, or one that is not there, would play silence.
void CheckPresetLoop(const std::vector<uint8_t>& record, const std::string& presetPath) {
    const std::string wave = WavePath(record);
    if (!NamesWaveFile(wave)) {
        throw InputError("preset " + presetPath + " names no loop; give one with --loop");
    }
    if (!std::filesystem::exists(wave)) {
        throw InputError("the loop of preset " + presetPath + " is not there (" + wave +
                         "); give one with --loop");
    }
}

}  // namespace

void SetUpProgram(const zhost::Instance& instance, const std::string& presetPath,
                  const std::string& loopPath) {
    if (presetPath.empty() && loopPath.empty()) return;
    std::vector<uint8_t> record = instance.GetChunk();
    if (record.empty()) {
        throw InputError("the plug-in hands out no program chunk, so it takes no preset or loop");
    }
    if (!presetPath.empty()) record = ReadPreset(presetPath, record.size());
    const bool isBeatRecord = record.size() == record::kBytes;
    if (!loopPath.empty()) {
        if (!isBeatRecord) {
            throw InputError("--loop needs a Zendrik program chunk of 15056 bytes; this plug-in's differs");
        }
        WriteWavePath(record, AbsoluteLoopPath(loopPath));
    } else if (isBeatRecord) {
        CheckPresetLoop(record, presetPath);
    }
    const std::string wanted = isBeatRecord ? WavePath(record) : "";
    if (instance.SetChunk(record) == 0) throw InputError("the plug-in refused the program chunk");
    if (!isBeatRecord) return;
    const std::string taken = WavePath(instance.GetChunk());
    if (taken != wanted) {
        throw InputError("the plug-in did not load the loop " + wanted + ": \"" + taken + "\"");
    }
}

}  // namespace zrender
