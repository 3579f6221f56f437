// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point and the instance table, seen from a host.
#include <algorithm>

#include "tests/host/test_host.h"

namespace zhost::testing {
namespace {

// Creates and closes plug-ins and checks what a host can see: a null result when refused, the
// fields of the effect record, and the requests counted in HostState. At most eight instances can
// live at once in the process, so these tests rely on earlier plug-ins having been closed, which
// happens as each Plugin leaves its scope.
TEST(Instances, NinthIsRefusedAndTheLowestFreeSlotIsReused) {
    std::vector<std::unique_ptr<Plugin>> plugins;
    for (int i = 0; i < 8; ++i) {
        plugins.push_back(std::make_unique<Plugin>());
        ASSERT_TRUE(plugins.back()->instance) << "instance " << i;
    }
    HostState host;
    EXPECT_EQ(Instance::Create(Library(), host), nullptr);

    // Closing instance 3 frees its slot; the next instance takes it, and more are refused again.
    plugins[3].reset();
    // Seven are left after the reset, so this one brings the count back to eight and the next
    // Create must fail.
    Plugin again;
    EXPECT_TRUE(again.instance);
    HostState another;
    EXPECT_EQ(Instance::Create(Library(), another), nullptr);
}

TEST(Instances, HostThatAnswersVersionZeroIsRefusedWithoutUsingASlot) {
    HostState refusing;
    refusing.version = 0;
    EXPECT_EQ(Instance::Create(Library(), refusing), nullptr);
    std::vector<std::unique_ptr<Plugin>> plugins;
    // All eight must succeed after the refusal. Had the refused host kept a place, the last of
    // them would be null.
    for (int i = 0; i < 8; ++i) plugins.push_back(std::make_unique<Plugin>());
    EXPECT_TRUE(std::all_of(plugins.begin(), plugins.end(), [](auto& p) { return p->instance != nullptr; }));
}

TEST(Instances, EffectRecordIsWhatAHostSees) {
    Plugin plugin;
    const vst2::AEffect& e = *plugin->effect();
    EXPECT_EQ(e.magic, vst2::kEffectMagic);
    EXPECT_EQ(e.flags, 0x131);
    EXPECT_EQ(e.numInputs, 0);
    EXPECT_EQ(e.numOutputs, 2);
    EXPECT_EQ(e.numParams, 0);
    EXPECT_EQ(e.numPrograms, 1);
    EXPECT_EQ(e.uniqueID, 0x5A6E646B);
    EXPECT_EQ(e.version, 1);
    EXPECT_EQ(e.initialDelay, 0);
    EXPECT_EQ(e.ioRatio, 1.0f);
    EXPECT_NE(e.dispatcher, nullptr);
    EXPECT_NE(e.process, nullptr);
    EXPECT_NE(e.processReplacing, nullptr);
    // Required even with numParams 0, because a host calls these pointers directly, as
    // ParametersDoNotExist does.
    EXPECT_NE(e.setParameter, nullptr);
    EXPECT_NE(e.getParameter, nullptr);
}

TEST(Instances, ConstructionAsksForTheVendorAndResumeWantsMidi) {
    Plugin plugin;
    EXPECT_EQ(plugin.host.Count(vst2::audioMasterVersion), 1);
    EXPECT_EQ(plugin.host.Count(vst2::audioMasterGetVendorString), 1);
    // Drops the requests made during construction, so the count below covers only the switching.
    plugin.host.ForgetRequests();
    plugin->Dispatch(vst2::effMainsChanged, 0, 1);
    plugin->Dispatch(vst2::effMainsChanged, 0, 0);
    plugin->Dispatch(vst2::effMainsChanged, 0, 1);
    // On, off, on gives 2: one request for each switch on and none for the switch off.
    EXPECT_EQ(plugin.host.Count(vst2::audioMasterWantMidi), 2);
}

TEST(Instances, ParametersDoNotExist) {
    Plugin plugin;
    vst2::AEffect* e = plugin->effect();
    e->setParameter(e, 0, 0.5f);
    // The 0.5 just set is not kept, and index 99 reads 0 as well.
    EXPECT_EQ(e->getParameter(e, 0), 0.0f);
    EXPECT_EQ(e->getParameter(e, 99), 0.0f);
}

}  // namespace
}  // namespace zhost::testing
