// SPDX-License-Identifier: GPL-3.0-or-later
// The LV2 editor in a private X server, as a host embeds it: the UI
// descriptor of the bundle's binary, a child of the host's window, bound to
// the running instance through instance access, driven by idle calls.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/face/form_layout.h"
#include "editor/face/keyboard_layout.h"
#include "engine/effect_program.h"
#include "tests/host/wav_fixture.h"
#include "tests/lv2/lv2_test_host.h"
// X11's macros come last, after every header that uses such names.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include "tests/editor/x_host_window.h"
#include "tests/editor/x_pointer.h"

namespace zendrik::testing {
namespace {

// Opens the plug-in's editor through the entry point its binary exports and checks it as an
// embedding host would. The fixture brings up an X server and loads the library. Each test
// restores an instance whose loop is a square wave, hands the editor a parent window, the
// instance's handle and a resize callback as features, then makes idle calls until sound answers a
// click. The struct here is where the callback leaves the size the editor asked for. The editor
// holds the handle of the instance, so it is cleaned up before the instance goes out of scope.
struct SizeAsked {
    int width = 0;
    int height = 0;
};

// The handle is the SizeAsked pointer the test put into LV2UI_Resize, and the 0 returned tells the
// editor that its request was accepted.
int Resize(LV2UI_Feature_Handle handle, int width, int height) {
    *static_cast<SizeAsked*>(handle) = {width, height};
    return 0;
}

// The VST 2 build's default record with `loop` as its wave.
std::vector<uint8_t> DefaultRecordPlaying(const std::string& loop) {
    // The VST instance is a temporary that ends with the GetChunk statement; the record is a
    // vector of its own, so it outlives both instance and library.
    zhost::HostState host;
    zhost::PluginLibrary vst(ZENDRIK_PLUGIN_PATH);
    std::vector<uint8_t> record = zhost::Instance::Create(vst, host)->GetChunk();
    // The path goes to the very start of the record, cut to 524 characters and a closing zero;
    // from byte 525 on the defaults stay as they are.
    std::snprintf(reinterpret_cast<char*>(record.data()), 525, "%s", loop.c_str());
    return record;
}

// Plays 4096 frames with no messages and no tempo and returns the largest absolute sample of the
// left output. Every call moves the instance on by about 93 ms at 44100 Hz, so repeated calls hear
// successive stretches of sound.
float Peak(Lv2Plugin& plugin) {
    std::vector<float> left(4096), right(4096);
    plugin.Run({}, nullptr, left.data(), right.data(), 4096);
    float peak = 0.0f;
    for (float s : left) peak = std::max(peak, std::abs(s));
    return peak;
}

class Lv2UiTest : public ::testing::Test {
protected:
    explicit Lv2UiTest(const char* screen = "1024x768x24")
        : server(screen), library(dlopen(ZENDRIK_LV2_BUNDLE "/zendrik_lv2.so", RTLD_NOW | RTLD_LOCAL)) {}
    // The body runs before the members are destroyed, so the library is closed while the X server
    // still exists. The descriptor and its functions live in the library, so a test must be done
    // with them by then.
    ~Lv2UiTest() override {
        if (library) dlclose(library);
    }
    const LV2UI_Descriptor* Descriptor() const {
        using Entry = const LV2UI_Descriptor* (*)(uint32_t);
        // Index 0 asks for the first UI of the binary. A missing symbol gives null, which the
        // tests stop on before using the descriptor.
        auto entry = reinterpret_cast<Entry>(dlsym(library, "lv2ui_descriptor"));
        return entry ? entry(0) : nullptr;
    }
    // Members are initialised in the order they are declared: the server has to come before the
    // display, which is taken from it.
    XServer server;
    Display* display = server.display();
    void* library;
};

TEST_F(Lv2UiTest, OpensAsAChildOfTheHostsWindowPaintsTakesAClickAndCloses) {
    const LV2UI_Descriptor* descriptor = Descriptor();
    ASSERT_NE(descriptor, nullptr);
    EXPECT_STREQ(descriptor->URI, "urn:orvanek:zendrik#ui");
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idle, nullptr);

    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    // Half periods of 100 frames make a tone of 220.5 Hz, and 12000 is about 0.37 of full scale,
    // well above the 0.1 the test later waits for.
    zhost::testing::WriteWave16(
        loop, 1, 44100, 44100, [](int, int frame) { return static_cast<int16_t>(frame % 200 < 100 ? 12000 : -12000); });
    Lv2World world;
    Lv2Plugin plugin(world, 44100.0);
    ASSERT_EQ(plugin.Restore(DefaultRecordPlaying(loop), ""), LV2_STATE_SUCCESS);

    const Window parent = HostWindow(display, 0);
    SizeAsked size;
    LV2UI_Resize resize{&size, Resize};
    // The feature's data is the window number itself, cast to a pointer, not the address of a
    // variable that holds it.
    const LV2_Feature parentFeature{LV2_UI__parent, reinterpret_cast<void*>(static_cast<uintptr_t>(parent))};
    const LV2_Feature instanceFeature{LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(plugin.instance())};
    const LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    const LV2_Feature* features[] = {&parentFeature, &instanceFeature, &resizeFeature, nullptr};
    LV2UI_Widget widget = nullptr;
    // No write function and no controller are passed, so the editor cannot write to ports; what
    // the click changes has to reach the plug-in through the instance handle.
    LV2UI_Handle ui = descriptor->instantiate(descriptor, "urn:orvanek:zendrik", ZENDRIK_LV2_BUNDLE, nullptr, nullptr,
                                              &widget, features);
    ASSERT_NE(ui, nullptr);
    const std::vector<Window> children = Children(display, parent);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(widget), children[0]);
    EXPECT_EQ(size.width, 794);
    EXPECT_EQ(size.height, 417);

    // The face reaches the screen: the window no longer shows only black.
    const auto painted = [&] {
        XImage* image = XGetImage(display, children[0], 0, 0, 794, 390, AllPlanes, ZPixmap);
        int lit = 0;
        // Every seventh pixel both ways gives 56 rows of 114, or 6384 samples, of which more than
        // 1000 must be lit. The mask drops the bits above the 24 of colour, which could make a
        // black pixel count as lit.
        for (int y = 0; y < 390; y += 7) {
            for (int x = 0; x < 794; x += 7) lit += (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
        }
        XDestroyImage(image);
        return lit > 1000;
    };
    EXPECT_TRUE(PumpUntil([&] { idle->idle(ui); }, painted));

    // A click on the selected key holds it: the instance sounds its pattern.
    EXPECT_EQ(Peak(plugin), 0.0f);
    // The assertion on the next line holds this index to key 0, so a table in another order stops
    // the test instead of sending the click elsewhere.
    const Rect key0 = keyboard::kKeys[keyboard::kBlackKeys].hit;
    ASSERT_EQ(keyboard::kKeys[keyboard::kBlackKeys].key, 0);
    Pointer(display).Click(layout::kChooser, (key0.left + key0.right) / 2, (key0.top + key0.bottom) / 2);
    float peak = 0.0f;
    // The condition renders a block itself, so audio and idle calls take turns on this one thread;
    // the last peak is kept for the failure message.
    EXPECT_TRUE(PumpUntil([&] { idle->idle(ui); }, [&] { return (peak = Peak(plugin)) > 0.1f; })) << peak;

    // The editor has to remove its own window here. Destroying the parent first would take the
    // child with it and hide a window left behind.
    descriptor->cleanup(ui);
    EXPECT_TRUE(Children(display, parent).empty());
    XDestroyWindow(display, parent);
    // X errors arrive late; the sync waits until the server has handled every request, so the
    // error count read next is complete.
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

// A screen large enough for the editor at scale 2.
class Lv2UiScaleTest : public Lv2UiTest {
protected:
    // At scale 2 the editor is 1588 by 834, which the default screen of 1024 by 768 could not
    // show.
    Lv2UiScaleTest() : Lv2UiTest("1700x900x24") {}
};

TEST_F(Lv2UiScaleTest, TheHostsScaleFactorComesBeforeTheSettingAndDoublesSizeAndClicks) {
    const LV2UI_Descriptor* descriptor = Descriptor();
    ASSERT_NE(descriptor, nullptr);
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    zhost::testing::WriteWave16(
        loop, 1, 44100, 44100, [](int, int frame) { return static_cast<int16_t>(frame % 200 < 100 ? 12000 : -12000); });
    std::filesystem::create_directories(folder.File("config/Orvanek"));
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the pointer from getenv may no longer hold once setenv changes
    // the variable.
    const std::optional<std::string> savedConfig = oldConfig ? std::optional<std::string>(oldConfig) : std::nullopt;
    setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);

    // Factor and setting disagree in both cases, so the size tells which one won. The second case
    // also shows that a factor of 1 counts as given and does not fall back to the setting.
    const struct {
        float factor;
        const char* setting;
        int scale;
    } cases[] = {{2.0f, "EditorScale=1\n", 2}, {1.0f, "EditorScale=2\n", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the editor is instantiated.
        std::ofstream(folder.File("config/Orvanek/Zendrik.conf"), std::ios::binary) << c.setting;
        Lv2World world;
        Lv2Plugin plugin(world, 44100.0);
        ASSERT_EQ(plugin.Restore(DefaultRecordPlaying(loop), ""), LV2_STATE_SUCCESS);

        const Window parent = HostWindow(display, 0, 1600, 860);
        SizeAsked size;
        LV2UI_Resize resize{&size, Resize};
        UridMap& urids = world.urids();
        // Key and type are numbers from this world's map, so the same map has to go along as a
        // feature for the editor to recognise them. The zeroed entry ends the list.
        const LV2_Options_Option options[] = {
            {LV2_OPTIONS_INSTANCE, 0, urids.Map(LV2_UI__scaleFactor), sizeof(float), urids.Map(LV2_ATOM__Float),
             &c.factor},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
        };
        const LV2_Feature parentFeature{LV2_UI__parent, reinterpret_cast<void*>(static_cast<uintptr_t>(parent))};
        const LV2_Feature instanceFeature{LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(plugin.instance())};
        const LV2_Feature resizeFeature{LV2_UI__resize, &resize};
        const LV2_Feature optionsFeature{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
        const LV2_Feature mapFeature{LV2_URID__map, urids.map()};
        const LV2_Feature* features[] = {&parentFeature,  &instanceFeature, &resizeFeature,
                                         &optionsFeature, &mapFeature,      nullptr};
        LV2UI_Widget widget = nullptr;
        LV2UI_Handle ui = descriptor->instantiate(descriptor, "urn:orvanek:zendrik", ZENDRIK_LV2_BUNDLE, nullptr,
                                                  nullptr, &widget, features);
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(size.width, 794 * c.scale);
        EXPECT_EQ(size.height, 417 * c.scale);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, static_cast<Window>(reinterpret_cast<uintptr_t>(widget)), &attributes);
        EXPECT_EQ(attributes.width, layout::kFormWidth * c.scale);
        for (int i = 0; i < 20; ++i) idle->idle(ui);

        // A click at the selected key's place at this scale holds it.
        const Rect key0 = keyboard::kKeys[keyboard::kBlackKeys].hit;
        // The position stays in unscaled layout units; the scale is given to the pointer instead.
        Pointer(display, c.scale).Click(layout::kChooser, (key0.left + key0.right) / 2, (key0.top + key0.bottom) / 2);
        float peak = 0.0f;
        EXPECT_TRUE(PumpUntil([&] { idle->idle(ui); }, [&] { return (peak = Peak(plugin)) > 0.1f; })) << peak;
        descriptor->cleanup(ui);
        XDestroyWindow(display, parent);
        XSync(display, False);
    }
    // The environment belongs to the whole process, so later tests would see the changed folder. A
    // variable that was unset is removed again, not left empty.
    if (savedConfig) {
        setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(XServer::errors, 0);
}

}  // namespace
}  // namespace zendrik::testing
