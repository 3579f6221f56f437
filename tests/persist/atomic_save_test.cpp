// SPDX-License-Identifier: GPL-3.0-or-later
// Saving replaces a file in one step (failing writes: atomic_save_limit_test.cpp).
#include "platform/atomic_file.h"

#include "tests/persist/sandbox.h"

namespace zendrik::testing {
namespace {

// Writes a file twice through WriteFileAtomically, then an empty one, and reads back contents and
// folder to see that the last write wins whole.
TEST(AtomicFile, WritesAndReplacesWithoutLeavingATemporaryFile) {
    Sandbox sandbox;
    const std::string target = sandbox.File("target");
    ASSERT_TRUE(platform::WriteFileAtomically(target, "first", 5));
    ASSERT_TRUE(platform::WriteFileAtomically(target, "second", 6));
    EXPECT_EQ(ReadText(target), "second");
    // In a folder of its own, a temporary file left behind would show as a second entry beside x.
    fs::create_directories(sandbox.File("only"));
    ASSERT_TRUE(platform::WriteFileAtomically(sandbox.File("only/x"), "", 0));
    EXPECT_EQ(FolderEntries(sandbox.File("only")), std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace zendrik::testing
