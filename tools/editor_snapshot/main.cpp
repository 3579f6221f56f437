// Writes the editor of a preset to a PNG file, as the editor shows it when
// it opens (or in Marks mode), or after what a musician does, without a window system:
//   zendrik-editor-snapshot [--preset FILE] [--loop WAV] [--shown-path PATH]
//                           [--key 0..31] [--face parts|marks] [--scale 1|2] [--do ACTION]... --out PNG
// --shown-path is the loop path the info line shows; the loop is read from --loop.
// --shown-drop-folder FOLDER: the info line names a dropped file as if it lay there.
// Each --do, in order, in form coordinates: click:X,Y press:X,Y move:X,Y
// release:X,Y (the left button), type:TEXT, backspace:N, drop:PATH (a file dropped on the editor).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "editor/kit/headless_window.h"
#include "engine/text_field.h"
#include "host/instance_table.h"
#include "host/my_plug.h"

namespace {

using namespace zendrik;

struct Options {
    std::string preset;
    std::string loop;
    std::string shownPath;
    int key = 0;  // the key whose pattern the step view shows
    bool marks = false;
    int scale = 1;
    std::vector<std::string> actions;
    std::string shownDropFolder;  // shown in place of the folder of a dropped file
    std::string out;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--preset") {
            options.preset = argv[i + 1];
        } else if (name == "--loop") {
            options.loop = argv[i + 1];
        } else if (name == "--shown-path") {
            options.shownPath = argv[i + 1];
        } else if (name == "--key" && std::atoi(argv[i + 1]) >= 0 && std::atoi(argv[i + 1]) < kKeyCount) {
            options.key = std::atoi(argv[i + 1]);
        } else if (name == "--face" &&
                   (std::strcmp(argv[i + 1], "parts") == 0 || std::strcmp(argv[i + 1], "marks") == 0)) {
            options.marks = std::strcmp(argv[i + 1], "marks") == 0;
        } else if (name == "--scale" && (std::strcmp(argv[i + 1], "1") == 0 || std::strcmp(argv[i + 1], "2") == 0)) {
            options.scale = std::atoi(argv[i + 1]);
        } else if (name == "--shown-drop-folder") {
            options.shownDropFolder = argv[i + 1];
        } else if (name == "--do") {
            options.actions.push_back(argv[i + 1]);
        } else if (name == "--out") {
            options.out = argv[i + 1];
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !options.out.empty();
}

// The callback the plug-in asks its host through: 2400 stands for VST 2.4, and every other
// question gets 0.
intptr_t HostAnswer(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// Fails only when the file cannot be opened; an empty file succeeds with no bytes, so the caller
// has to check the size.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The preset with its loop's path replaced, so that the loop is found as it is given.
bool LoadPreset(MyPlug& plug, const Options& options) {
    std::vector<uint8_t> bytes;
    // The exact size matters twice below: the path is written into this buffer, and setChunk is
    // told that kRecordSize bytes are there.
    if (!ReadFile(options.preset, bytes) || bytes.size() != static_cast<size_t>(kRecordSize)) {
        std::fprintf(stderr, "zendrik-editor-snapshot: %s is no preset\n", options.preset.c_str());
        return false;
    }
    if (!options.loop.empty()) CopyText(reinterpret_cast<char*>(bytes.data()), kWavePathSize, options.loop);
    return plug.setChunk(bytes.data(), kRecordSize, false) == 1;
}

// The info line as it would read had the dropped file lain in `shown`: pictures
// then show the same path wherever they are drawn.
void ShowDropFolder(EditorForm& form, const std::string& dropped, const std::string& shown) {
    const std::string folder = dropped.substr(0, dropped.rfind('/'));
    std::string wave = form.record.wavePath;
    if (const size_t at = wave.find(folder); at != std::string::npos) wave.replace(at, folder.size(), shown);
    CopyText(form.record.wavePath, wave);
    form.ShowInfoLine();
}

// One --do action on the form; false when it is none of the known ones.
bool Perform(EditorForm& form, const std::string& action, const Options& options) {
    const size_t colon = action.find(':');
    if (colon == std::string::npos) return false;
    const std::string verb = action.substr(0, colon);
    const std::string value = action.substr(colon + 1);
    if (verb == "type") {
        for (const char c : value) form.CharacterTyped(c);
        return true;
    }
    if (verb == "backspace") {
        for (int n = std::atoi(value.c_str()); n > 0; --n) form.CharacterTyped('\b');
        return true;
    }
    if (verb == "drop") {
        form.FilesDropped({value});
        if (!options.shownDropFolder.empty()) ShowDropFolder(form, value, options.shownDropFolder);
        return true;
    }
    int x = 0;
    int y = 0;
    if (std::sscanf(value.c_str(), "%d,%d", &x, &y) != 2) return false;
    const platform::MouseEvent held{platform::MouseButton::kLeft, platform::kLeftHeld, x, y};
    const platform::MouseEvent let{platform::MouseButton::kLeft, 0, x, y};
    if (verb == "press" || verb == "click") form.MouseDown(held);
    if (verb == "move") form.MouseMove(held);
    if (verb == "release" || verb == "click") form.MouseUp(let);
    return verb == "press" || verb == "click" || verb == "move" || verb == "release";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: zendrik-editor-snapshot [--preset FILE] [--loop WAV] [--shown-path PATH] "
                     "[--key 0..31] [--face parts|marks] [--scale 1|2] [--do ACTION]... --out PNG\n");
        return 2;
    }
    vst2::AEffect* effect = CreateInstance(HostAnswer);
    if (!effect) return 1;
    const int32_t slot = CurrentInstance();
    MyPlug& plug = *InstanceAt(slot);
    bool ready = true;
    if (!options.preset.empty()) {
        ready = LoadPreset(plug, options);
    } else if (!options.loop.empty()) {
        CopyText(plug.record().wavePath, options.loop);
        plug.engine().LoadLoop();
    }
    if (ready && !options.shownPath.empty()) CopyText(plug.record().wavePath, options.shownPath);
    HeadlessWindow* window = nullptr;
    bool written = false;
    if (ready) {
        EditorForm form(
            plug,
            [&](const platform::PixelBuffer& buffer, platform::WindowEvents&) {
                auto made = std::make_unique<HeadlessWindow>(buffer);
                window = made.get();
                return made;
            },
            MakeStandardPanel, options.scale);
        form.state.curPattern = static_cast<uint8_t>(options.key);
        if (options.marks) {
            form.state.editMode = kMarksMode;
            form.ComputeZoomColumns();
        }
        form.Repaint({0, 0, layout::kFormWidth, layout::kFormHeight});
        // What loading asked the editor to show, before the actions, which may draw over it.
        form.RefreshFromEngine();
        for (const std::string& action : options.actions) {
            if (!Perform(form, action, options)) {
                std::fprintf(stderr, "zendrik-editor-snapshot: unknown action %s\n", action.c_str());
                ready = false;
            }
        }
        written = ready && window && window->WritePng(options.out);
        if (ready && !written) std::fprintf(stderr, "zendrik-editor-snapshot: cannot write %s\n", options.out.c_str());
    }
    effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
    return written ? 0 : 1;
}
