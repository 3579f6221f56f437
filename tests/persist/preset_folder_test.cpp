// SPDX-License-Identifier: GPL-3.0-or-later
// GetPresetPath on either system: a stored folder that exists is taken as it is
// (the first use and the questions: first_use_test.cpp, on Linux, where the
// default folder can be put into the test's own).
#include "persist/preset_folder.h"

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "tests/persist/sandbox.h"

namespace zendrik::testing {
namespace {

TEST(PresetPath, AStoredFolderIsTakenWithoutAsking) {
    Sandbox sandbox;
    const std::string folder = sandbox.PresetFolder();
    EXPECT_EQ(GetPresetPath(), folder);
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

}  // namespace
}  // namespace zendrik::testing
