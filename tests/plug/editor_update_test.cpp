// SPDX-License-Identifier: GPL-3.0-or-later
// What the binary boundary cannot show of the plug-in object: the deferred
// editor update.
#include <gtest/gtest.h>

#include "host/my_plug.h"

namespace zendrik {
namespace {

// A MyPlug subclass counts its UpdateEditor calls in a global while the test drives it through the
// AEffect dispatcher, as a host would. An idle with nothing pending must refresh nothing. A
// program rename and two note lists then each ask for a refresh; the first idle after them serves
// all three at once, and the second finds nothing left.
int32_t editorRefreshes = 0;

class CountingPlug : public MyPlug {
public:
    using MyPlug::MyPlug;
    void UpdateEditor() override { ++editorRefreshes; }
};

intptr_t Host(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

TEST(EditorUpdate, ThreeRequestsAreServedByOneIdle) {
    CountingPlug plug(Host);
    vst2::AEffect* e = plug.getAeffect();
    // The counter belongs to the file, not to the plug, so it is zeroed before counting starts.
    editorRefreshes = 0;
    e->dispatcher(e, vst2::effEditIdle, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(editorRefreshes, 0);
    char name[] = "One";
    e->dispatcher(e, vst2::effSetProgramName, 0, 0, name, 0.0f);
    vst2::VstMidiEvent note{vst2::kVstMidiType, sizeof note, 0, 0, 0, 0, {char(0x90), 40, 100, 0}, 0, 0, 0, 0};
    vst2::VstEvents list{1, 0, {reinterpret_cast<vst2::VstEvent*>(&note), nullptr}};
    e->dispatcher(e, vst2::effProcessEvents, 0, 0, &list, 0.0f);
    e->dispatcher(e, vst2::effProcessEvents, 0, 0, &list, 0.0f);
    e->dispatcher(e, vst2::effEditIdle, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst2::effEditIdle, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(editorRefreshes, 1);
}

}  // namespace
}  // namespace zendrik
