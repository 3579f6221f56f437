// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/plugin_info.h"

#include <cstdio>
#include <string>

namespace zrender {

namespace {

// Writes a labelled report on a plug-in to a stream, mixing fields read straight from its effect
// structure with answers it gives to dispatcher calls. PrintPluginInfo drives the report, and the
// helpers turn raw values into text. Nothing is kept between calls.
std::string TextAnswer(const zhost::Instance& instance, int32_t opcode) {
    char text[256] = {};
    instance.Dispatch(opcode, 0, 0, text);
    // A plug-in that fills all 256 bytes would leave no terminator, and the conversion to a string
    // would read past the array. One that writes nothing gives an empty string, as the array
    // starts zeroed.
    text[sizeof text - 1] = '\0';
    return text;
}

// The top byte comes first, so 0x41424344 reads "ABCD"; bytes outside 32 to 126 become dots, which
// keeps control characters out of the output.
std::string FourChars(int32_t id) {
    std::string chars;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((id >> shift) & 0xFF);
        chars += (c >= 32 && c < 127) ? c : '.';
    }
    return chars;
}

// Bits missing from the table get no name here, but still show in the hexadecimal value printed
// beside the names.
std::string DecodeFlags(int32_t flags) {
    static const std::pair<int32_t, const char*> names[] = {
        {vst2::effFlagsHasEditor, "has-editor"},           {vst2::effFlagsCanReplacing, "can-replacing"},
        {vst2::effFlagsProgramChunks, "program-chunks"},   {vst2::effFlagsIsSynth, "is-synth"},
        {vst2::effFlagsNoSoundInStop, "no-sound-in-stop"}, {vst2::effFlagsCanDoubleReplacing, "can-double-replacing"},
    };
    std::string text;
    for (const auto& [bit, name] : names) {
        if (flags & bit) text += std::string(text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? "none" : text;
}

std::string Hex(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

void PrintPluginInfo(const zhost::Instance& instance, std::ostream& out) {
    const vst2::AEffect& e = *instance.effect();
    out << "effect name:    " << TextAnswer(instance, vst2::effGetEffectName) << "\n"
        << "product:        " << TextAnswer(instance, vst2::effGetProductString) << "\n"
        << "vendor:         " << TextAnswer(instance, vst2::effGetVendorString) << "\n"
        << "vendor version: " << instance.Dispatch(vst2::effGetVendorVersion) << "\n"
        << "unique ID:      " << Hex(e.uniqueID) << " '" << FourChars(e.uniqueID) << "'\n"
        << "version:        " << e.version << "\n"
        << "VST version:    " << instance.Dispatch(vst2::effGetVstVersion) << "\n"
        << "category:       " << instance.Dispatch(vst2::effGetPlugCategory) << "\n"
        << "flags:          " << Hex(e.flags) << " (" << DecodeFlags(e.flags) << ")\n"
        << "inputs/outputs: " << e.numInputs << " / " << e.numOutputs << "\n"
        << "programs:       " << e.numPrograms << ", parameters: " << e.numParams << "\n";
    for (const char* capability :
         {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo", "sendVstEvents", "offline"}) {
        // The query string is passed as a writable pointer, so the literal is copied first.
        std::string text = capability;
        out << "canDo " << text << ": " << instance.Dispatch(vst2::effCanDo, 0, 0, text.data()) << "\n";
    }
    // Stays null when the plug-in supplies no rectangle, which is then reported as no editor.
    vst2::ERect* rect = nullptr;
    instance.Dispatch(vst2::effEditGetRect, 0, 0, &rect);
    if (rect) {
        out << "editor:         " << rect->right - rect->left << " x " << rect->bottom - rect->top << " pixels\n";
    } else {
        out << "editor:         none\n";
    }
}

}  // namespace zrender
