// SPDX-License-Identifier: GPL-3.0-or-later
// zendrik.dll as a Windows host sees it through LoadLibrary and GetProcAddress.
#include <gtest/gtest.h>

#include "platform/shared_library.h"

namespace platform {
namespace {

TEST(WindowsLibrary, ExportsOneEntryUnderBothNames) {
    SharedLibrary library;
    ASSERT_TRUE(library.Open(ZENDRIK_PLUGIN_PATH)) << library.error();
    void* entry = library.Find("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(library.Find("main"), entry);
    for (const char* internal : {"DllMain", "EntryUnderMainName", "CreateInstance"}) {
        EXPECT_EQ(library.Find(internal), nullptr) << internal;
    }
}

TEST(WindowsLibrary, AFileThatIsNoLibrarySaysWhy) {
    SharedLibrary library;
    EXPECT_FALSE(library.Open("zendrik-no-such-library.dll"));
    EXPECT_NE(library.error().find("(error 126)"), std::string::npos) << library.error();  // module not found
}

}  // namespace
}  // namespace platform
