// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/uri_list.h"

namespace platform {

namespace {

// Turns the text of a URI list into local paths: each line is trimmed, cut down to the path of its
// file URI and only then percent-decoded, so an escaped slash or line break cannot change how the
// text is split.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path part of a file URI, or empty when the URI names no local file.
std::string_view LocalPath(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (uri.substr(0, scheme.size()) != scheme) return {};
    uri.remove_prefix(scheme.size());
    const size_t slash = uri.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view host = uri.substr(0, slash);
    if (!host.empty() && host != "localhost") return {};
    // The slash stays, so the path is absolute: "localhost/a" gives "/a".
    return uri.substr(slash);
}

}  // namespace

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is kept as it stands; "%2F" gives 2 * 16 + 15 =
        // 47, a '/'.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

std::vector<std::string> FilePathsOfUriList(std::string_view list) {
    std::vector<std::string> paths;
    while (!list.empty()) {
        const size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // The last line may lack its newline; npos + 1 would wrap to 0 and repeat that line
        // forever.
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string_view path = LocalPath(line);
        if (!path.empty()) paths.push_back(PercentDecoded(path));
    }
    return paths;
}

}  // namespace platform
