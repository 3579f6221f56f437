// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/midi_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "tools/render/input_error.h"

namespace zrender {

namespace {

// Decodes a MIDI file into a Score timed in seconds. ReadHeader checks the fixed fields,
// ReadTracks walks the chunks, and ReadTrack collects the channel messages and tempo changes of
// one track, still in ticks. ParseMidiFile merges the tracks, builds a TickClock from all their
// tempos and only then converts ticks to seconds, because a tempo change in one track also times
// the events of the others. Faults are thrown as InputError from the place that finds them, and
// ReadMidiFile puts the path in front.
constexpr uint32_t kDefaultMicrosPerQuarter = 500000;  // 120 BPM until the file says otherwise

// Big-endian reading that never leaves [position, end) of one chunk.
class ChunkReader {
public:
    ChunkReader(const std::vector<uint8_t>& bytes, size_t begin, size_t end, std::string name)
        : bytes_(bytes), position_(begin), end_(end), name_(std::move(name)) {}

    bool AtEnd() const { return position_ >= end_; }
    size_t position() const { return position_; }

    // The bounds check for single bytes: Byte, and through it VariableLength, reads by way of
    // this.
    uint8_t Peek() const {
        if (AtEnd()) Fail("ends inside an event");
        return bytes_[position_];
    }
    uint8_t Byte() {
        const uint8_t b = Peek();
        ++position_;
        return b;
    }
    uint32_t VariableLength() {
        // Remembered so that the error points to the start of the number, not to where reading
        // stopped.
        const size_t at = position_;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = Byte();
            // Seven bits per byte, highest first; a set top bit says that more follow. 0x83 0x60
            // gives 3 * 128 + 96 = 480. Four bytes make 28 bits, so the value cannot overflow.
            value = (value << 7) | (b & 0x7Fu);
            if (!(b & 0x80)) return value;
        }
        FailAt(at, "has a variable-length number longer than 4 bytes");
    }
    void Skip(uint32_t count) {
        // Compared with what is left, not added to the position, so a huge count cannot wrap
        // around. The subtraction relies on position_ never passing end_.
        if (count > end_ - position_) Fail("ends inside an event");
        position_ += count;
    }
    [[noreturn]] void Fail(const std::string& what) const { FailAt(position_, what); }
    [[noreturn]] void FailAt(size_t at, const std::string& what) const {
        throw InputError(name_ + " " + what + " (byte " + std::to_string(at) + ")");
    }

private:
    // Held by reference, so the bytes must outlive the reader. The end must lie within them, which
    // ReadTracks checks before it makes one.
    const std::vector<uint8_t>& bytes_;
    size_t position_;
    size_t end_;
    std::string name_;
};

// Checks no bounds: the caller makes sure that count bytes, at most 4, exist from at on.
uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    return value;
}

struct TickEvent {
    uint64_t tick;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

struct TickTempo {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

struct Track {
    std::vector<TickEvent> events;
    std::vector<TickTempo> tempos;
    uint64_t endTick = 0;
};

std::string Hex(uint8_t value) {
    const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[value >> 4] + digits[value & 0xF];
}

// Meant for channel messages, 0x80 to 0xEF: program change (0xC) and channel pressure (0xD) carry
// one data byte, the others two.
int DataBytes(uint8_t status) {
    const int kind = status >> 4;
    return kind == 0xC || kind == 0xD ? 1 : 2;
}

// Files end notes either way; plug-ins are handed one form.
uint8_t NoteOffForSilentNoteOn(uint8_t status, uint8_t velocity) {
    // The channel is kept: 0x93 with velocity 0 becomes 0x83.
    return (status & 0xF0) == 0x90 && velocity == 0 ? static_cast<uint8_t>(0x80 | (status & 0x0F)) : status;
}

uint8_t DataByte(ChunkReader& r) {
    // Peeks before reading, so the error gives the position of the offending byte itself.
    if (r.Peek() & 0x80) r.Fail("has a status byte where a data byte belongs");
    return r.Byte();
}

// Keeps tempo changes, notes the end of the track and skips other types by their declared length.
// The type byte comes first; the 0xFF before it has already been read.
void ReadMeta(ChunkReader& r, uint64_t tick, Track& track, bool& ended) {
    const uint8_t type = r.Byte();
    const size_t at = r.position();
    const uint32_t length = r.VariableLength();
    if (type == 0x51) {
        if (length != 3) r.FailAt(at, "has a tempo event of " + std::to_string(length) + " bytes, not 3");
        uint32_t micros = 0;
        // The bytes 07 A1 20 give 500000 microseconds per quarter note, which is 120 BPM.
        for (int i = 0; i < 3; ++i) micros = (micros << 8) | r.Byte();
        // TickClock::Changes divides by this value, so 0 has to be refused here.
        if (micros == 0) r.FailAt(at, "sets a tempo of 0 microseconds per quarter note");
        track.tempos.push_back({tick, micros});
        return;
    }
    r.Skip(length);
    // 0x2F is End of Track; ReadTrack then leaves any bytes after it in the chunk unread.
    ended = type == 0x2F;
}

Track ReadTrack(ChunkReader r) {
    Track track;
    uint64_t tick = 0;
    uint8_t runningStatus = 0;
    bool ended = false;
    while (!r.AtEnd() && !ended) {
        // Times in the file are distances from the previous event. They are added up for skipped
        // events too, or all later ones would come early.
        tick += r.VariableLength();
        uint8_t status = r.Peek();
        if (status & 0x80) {
            r.Byte();
        } else if (runningStatus) {
            // Running status: the byte was only peeked at, so it is still there to be read as the
            // first data byte.
            status = runningStatus;
        } else {
            r.Fail("has a data byte without a status");
        }
        if (status < 0xF0) {
            runningStatus = status;
            const uint8_t data1 = DataByte(r);
            const uint8_t data2 = DataBytes(status) == 2 ? DataByte(r) : 0;
            track.events.push_back({tick, NoteOffForSilentNoteOn(status, data2), data1, data2});
        } else if (status == 0xFF) {
            ReadMeta(r, tick, track, ended);
        } else if (status == 0xF0 || status == 0xF7) {
            r.Skip(r.VariableLength());
        } else {
            r.Fail("has status " + Hex(status) + ", which a MIDI file cannot hold");
        }
    }
    // Includes the time before End of Track, so a rest after the last note counts towards the
    // length.
    track.endTick = tick;
    return track;
}

// Ticks to seconds along the merged tempo changes of all tracks.
class TickClock {
public:
    TickClock(std::vector<TickTempo> tempos, uint32_t ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter) {
        std::stable_sort(tempos.begin(), tempos.end(),
                         [](const TickTempo& a, const TickTempo& b) { return a.tick < b.tick; });
        // Seconds needs a segment at tick 0 to start from, even if the file sets no tempo.
        segments_.push_back({0, 0.0, kDefaultMicrosPerQuarter});
        for (const TickTempo& t : tempos) {
            // Measured along the segments built so far, which is why the tempos must be sorted
            // first.
            const double start = Seconds(t.tick);
            // Of several tempos at one tick the last one wins, and a tempo at tick 0 replaces the
            // default.
            if (segments_.back().tick == t.tick) segments_.pop_back();
            segments_.push_back({t.tick, start, t.microsPerQuarter});
        }
    }

    double Seconds(uint64_t tick) const {
        const Segment* s = &segments_.front();
        for (const Segment& candidate : segments_) {
            if (candidate.tick > tick) break;
            s = &candidate;
        }
        // With 480 ticks per quarter note and 500000 microseconds, tick 960 of the first segment
        // falls at 960 * 500000 / (1e6 * 480) = 1 second.
        return s->seconds + static_cast<double>(tick - s->tick) * s->microsPerQuarter / (1e6 * ticksPerQuarter_);
    }

    std::vector<TempoChange> Changes() const {
        std::vector<TempoChange> changes;
        for (const Segment& s : segments_) changes.push_back({s.seconds, 60e6 / s.microsPerQuarter});
        return changes;
    }

private:
    struct Segment {
        uint64_t tick;
        double seconds;
        uint32_t microsPerQuarter;
    };
    uint32_t ticksPerQuarter_;
    std::vector<Segment> segments_;
};

struct Header {
    uint32_t format;
    uint32_t tracks;
    uint32_t ticksPerQuarter;
    size_t end;
};

Header ReadHeader(const std::vector<uint8_t>& bytes) {
    // 14 bytes are the 8 of the chunk header and 6 of data. This keeps the fixed offsets below in
    // range and the subtraction of 8 from wrapping.
    if (bytes.size() < 14 || !std::equal(bytes.begin(), bytes.begin() + 4, "MThd")) {
        throw InputError("not a MIDI file (no MThd header)");
    }
    const uint32_t length = BigEndian(bytes, 4, 4);
    if (length < 6) {
        throw InputError("the MThd header declares " + std::to_string(length) + " bytes, fewer than 6");
    }
    if (length > bytes.size() - 8) throw InputError("the MThd header runs past the end of the file");
    // The end follows the declared length, so a header longer than 6 bytes is stepped over whole.
    const Header h{BigEndian(bytes, 8, 2), BigEndian(bytes, 10, 2), BigEndian(bytes, 12, 2), 8 + size_t{length}};
    if (h.format > 1) {
        throw InputError("MIDI file format " + std::to_string(h.format) + " is not supported (only 0 and 1)");
    }
    // A set top bit marks a division in SMPTE frames instead of ticks per quarter note.
    if (h.ticksPerQuarter & 0x8000) throw InputError("SMPTE time division is not supported");
    // TickClock divides by this number.
    if (h.ticksPerQuarter == 0) throw InputError("the time division is 0 ticks per quarter note");
    return h;
}

std::vector<Track> ReadTracks(const std::vector<uint8_t>& bytes, size_t at) {
    std::vector<Track> tracks;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8) {
            throw InputError("the file ends inside a chunk header (byte " + std::to_string(at) + ")");
        }
        const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const uint32_t length = BigEndian(bytes, at + 4, 4);
        const size_t begin = at + 8;
        if (length > bytes.size() - begin) {
            throw InputError("chunk " + type + " at byte " + std::to_string(at) + " declares " +
                             std::to_string(length) + " bytes, but only " + std::to_string(bytes.size() - begin) +
                             " follow");
        }
        if (type == "MTrk") {
            tracks.push_back(
                ReadTrack(ChunkReader(bytes, begin, begin + length, "track " + std::to_string(tracks.size() + 1))));
        }
        // Moves on by at least the 8 header bytes, so empty chunks cannot stall the loop.
        at = begin + length;  // chunks of other types are skipped
    }
    return tracks;
}

}  // namespace

Score ParseMidiFile(const std::vector<uint8_t>& bytes) {
    const Header header = ReadHeader(bytes);
    const std::vector<Track> tracks = ReadTracks(bytes, header.end);
    // Missing tracks are an error; tracks beyond the announced number are accepted and merged like
    // the rest.
    if (tracks.size() < header.tracks) {
        throw InputError("the header announces " + std::to_string(header.tracks) + " tracks, the file holds " +
                         std::to_string(tracks.size()));
    }
    std::vector<TickTempo> tempos;
    std::vector<TickEvent> events;
    uint64_t endTick = 0;
    for (const Track& t : tracks) {
        tempos.insert(tempos.end(), t.tempos.begin(), t.tempos.end());
        events.insert(events.end(), t.events.begin(), t.events.end());
        endTick = std::max(endTick, t.endTick);
    }
    // Equal ticks keep the order of the tracks and, within a track, of the file.
    std::stable_sort(events.begin(), events.end(),
                     [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
    const TickClock clock(std::move(tempos), header.ticksPerQuarter);
    Score score;
    for (const TickEvent& e : events) {
        score.events.push_back({clock.Seconds(e.tick), e.status, e.data1, e.data2});
    }
    // Taken from the longest track, which may end after the last event.
    score.endSeconds = clock.Seconds(endTick);
    score.tempos = clock.Changes();
    return score;
}

Score ReadMidiFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot open MIDI file " + path);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw InputError("cannot read MIDI file " + path);
    // The parser knows no file name, so the path is added to its message here.
    try {
        return ParseMidiFile(bytes);
    } catch (const InputError& error) {
        throw InputError(path + ": " + error.what());
    }
}

}  // namespace zrender
