// SPDX-License-Identifier: GPL-3.0-or-later
// Dropped files arrive as a text/uri-list: the local file URIs become paths.
#include <gtest/gtest.h>

#include "platform/linux/x11/uri_list.h"

namespace platform {
namespace {

// Each case pairs a raw list with the exact paths, in order, that FilePathsOfUriList must return
// for it; an empty vector means no line yields a local path.
struct UriCase {
    const char* list;
    std::vector<std::string> paths;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in UriCase's namespace;
// escaping CR and LF keeps a case's printed list on one line.
void PrintTo(const UriCase& c, std::ostream* out) {
    for (const char* p = c.list; *p; ++p) *out << (*p == '\r' ? "\\r" : *p == '\n' ? "\\n" : std::string(1, *p));
}

class UriListTest : public ::testing::TestWithParam<UriCase> {};

TEST_P(UriListTest, GivesTheLocalPathsInOrder) { EXPECT_EQ(FilePathsOfUriList(GetParam().list), GetParam().paths); }

// Lines may end in CRLF, a bare LF or nothing. %20 and %2B decode to a space and a plus, while %zz
// and %4., not being two hex digits, stay as written. The host may be empty or localhost;
// otherhost gives no path.
INSTANTIATE_TEST_SUITE_P(Lists, UriListTest,
                         ::testing::Values(UriCase{"file:///tmp/loop.wav\r\n", {"/tmp/loop.wav"}},
                                           UriCase{"file:///a.wav\r\nfile:///b.wav\r\nfile:///c.wav",
                                                   {"/a.wav", "/b.wav", "/c.wav"}},
                                           UriCase{"file:///loops/my%20loop%2B1.wav\n", {"/loops/my loop+1.wav"}},
                                           UriCase{"file://localhost/x.wav\r\n", {"/x.wav"}},
                                           UriCase{"# a comment\r\nfile:///x.wav\r\n", {"/x.wav"}},
                                           UriCase{"http://example.invalid/x.wav\r\nfile://otherhost/y.wav\r\n", {}},
                                           UriCase{"file:///caf%C3%A9.wav\r\n", {"/caf\xC3\xA9.wav"}},
                                           UriCase{"file:///bad%zz%4.wav\r\n", {"/bad%zz%4.wav"}}, UriCase{"", {}},
                                           UriCase{"\r\n\r\n", {}}));

}  // namespace
}  // namespace platform
