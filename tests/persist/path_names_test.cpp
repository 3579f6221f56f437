// SPDX-License-Identifier: GPL-3.0-or-later
// File names inside Windows and POSIX paths.
#include "persist/path_names.h"

#include <gtest/gtest.h>

namespace zendrik {
namespace {

// Checks string functions that take a path apart by the separators of both systems, whatever
// system runs the test. FileStem drops the text from the last dot on, which leaves nothing of
// ".hidden".
TEST(PathNames, TheNameFollowsTheLastSeparatorOrTheDriveColon) {
    const struct {
        const char* path;
        const char* name;
        const char* stem;
    } cases[] = {
        {"/loops/beat.wav", "beat.wav", "beat"},
        {"C:\\Loops\\Funk\\beat.WAV", "beat.WAV", "beat"},
        {"c:beat.aif", "beat.aif", "beat"},
        {"/mixed\\sep/ar.ators\\loop.2.wav", "loop.2.wav", "loop.2"},
        {"/loops/noext", "noext", "noext"},
        {"/loops/.hidden", ".hidden", ""},
        {"/loops/", "", ""},
        {"plain", "plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(FileStem(c.path), c.stem) << c.path;
    }
}

TEST(PathNames, PlainFileNamesStayInTheirFolder) {
    // A colon is accepted here, although FileNameOf cuts after a drive colon.
    for (const char* name : {"preset", "My Beat 1", "with.ext", "..dots", "a:b"})
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "/abs"}) EXPECT_FALSE(IsPlainFileName(name)) << name;
    // The explicit length keeps the zero byte inside the view; without it the name would end at
    // "a".
    EXPECT_FALSE(IsPlainFileName(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace zendrik
