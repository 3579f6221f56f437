// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/note_list.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "tools/render/input_error.h"

namespace zrender {

namespace {

// Turns the --notes text into a Score with a note-on and a note-off for each item, in order of
// time. ParseNoteList cuts the text at commas, then at '@' and ':', and a NoteParser made for each
// item converts the fields, quoting that item in its errors. Blanks are trimmed only around an
// item; one inside a field makes its conversion fail.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty pieces are kept, so a trailing comma yields an empty item, which ParseNoteList refuses.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

template <class T>
std::optional<T> Number(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "4x" is refused, as are a leading blank or plus sign,
    // which from_chars does not take.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// "C1" is 36: the octave number counts from C-2 = 0.
std::optional<int> NoteName(const std::string& text) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // Empty text is allowed: text[0] is then the terminating zero, which fails the letter check.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int note = semitones[letter - 'A'];
    size_t at = 1;
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) note += text[at++] == '#' ? 1 : -1;
    const std::optional<int> octave = Number<int>(text.substr(at));
    if (!octave) return std::nullopt;
    // F#2 is 5 + 1 + 12 * 4 = 54. The result may lie outside 0 to 127; Key checks that.
    return note + 12 * (*octave + 2);
}

class NoteParser {
public:
    NoteParser(const std::string& item, double bpm) : item_(item), bpm_(bpm) {}

    int Key(const std::string& text) const {
        const bool numbered = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
        const std::optional<int> key = numbered ? Number<int>(text) : NoteName(text);
        if (!key) Fail("'" + text + "' is neither a note number nor a note name such as C1 or F#2");
        if (*key < 0 || *key > 127) Fail("note " + std::to_string(*key) + " is outside 0 to 127");
        return *key;
    }

    // Beats, or seconds with a trailing 's'; a trailing 'b' says beats explicitly.
    double Seconds(std::string text, const char* what) const {
        // At 120 BPM a beat is 0.5 seconds, so "1.5" gives 0.75, while "1.5s" stays 1.5.
        double scale = 60.0 / bpm_;
        if (!text.empty() && (text.back() == 's' || text.back() == 'b')) {
            if (text.back() == 's') scale = 1.0;
            text.pop_back();
        }
        const std::optional<double> value = Number<double>(text);
        // from_chars also reads "inf" and "nan", hence the test for a finite value.
        if (!value || !std::isfinite(*value) || *value < 0.0) {
            Fail(std::string(what) + " '" + text + "' is not a number of beats or seconds (such as 1.5 or 0.25s)");
        }
        return *value * scale;
    }

    int Velocity(const std::string& text) const {
        const std::optional<int> velocity = Number<int>(text);
        // 0 is refused because a note-on with velocity 0 means a note-off in MIDI.
        if (!velocity || *velocity < 1 || *velocity > 127) Fail("velocity '" + text + "' is not 1 to 127");
        return *velocity;
    }

    [[noreturn]] void Fail(const std::string& what) const { throw InputError("--notes '" + item_ + "': " + what); }

private:
    std::string item_;
    double bpm_;
};

}  // namespace

Score ParseNoteList(const std::string& text, double bpm) {
    Score score;
    score.tempos = {{0.0, bpm}};
    for (const std::string& raw : Split(text, ',')) {
        const std::string item = Trim(raw);
        const NoteParser parser(item, bpm);
        const std::vector<std::string> keyAndTimes = Split(item, '@');
        if (keyAndTimes.size() != 2) parser.Fail("a note is KEY@START:LENGTH[:VELOCITY], such as 36@0:4");
        const std::vector<std::string> fields = Split(keyAndTimes[1], ':');
        if (fields.size() < 2 || fields.size() > 3) {
            parser.Fail("a note is KEY@START:LENGTH[:VELOCITY], such as 36@0:4");
        }
        // Key has limited the value to 0 to 127, so the cast loses nothing.
        const auto key = static_cast<uint8_t>(parser.Key(keyAndTimes[0]));
        const double start = parser.Seconds(fields[0], "start");
        const double length = parser.Seconds(fields[1], "length");
        if (length <= 0.0) parser.Fail("the length must be more than 0");
        const auto velocity = static_cast<uint8_t>(fields.size() == 3 ? parser.Velocity(fields[2]) : 127);
        score.events.push_back({start, 0x90, key, velocity});
        score.events.push_back({start + length, 0x80, key, 0});
        // Items may come in any order, so the end is the latest one, not that of the last item.
        score.endSeconds = std::max(score.endSeconds, start + length);
    }
    // A note that ends where the next one of its key begins lets go first.
    std::stable_sort(score.events.begin(), score.events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        // In "36@4:4,36@0:4" the note-on at beat 4 is added before the note-off at beat 4. Without
        // the second rule the stable sort would keep them so, and the note-off would come right
        // after the new note began.
        if (a.seconds != b.seconds) return a.seconds < b.seconds;
        return a.status == 0x80 && b.status != 0x80;
    });
    return score;
}

}  // namespace zrender
