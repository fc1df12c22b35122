/*
 * Turns the bytes of a Standard MIDI File into one list of channel messages stamped in
 * milliseconds. The loader reads the file into memory and passes it to the parser, which checks
 * the header and gives each track chunk to readTrack through a bounded Cursor. Tracks append to
 * one shared event list in absolute ticks, with tempo changes kept as events among the messages.
 * Only after sorting by tick can a single pass turn ticks into time, because a tempo change in one
 * track governs all the others.
 */
#include "audio/MidiFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tevak2 {
namespace {

constexpr size_t kMaxEvents = size_t{1} << 22;
constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;

// Big-endian reader over [p, end). A failed fixed-size read or skip leaves p where it was; a
// failed varLen may already have consumed bytes.
struct Cursor {
    const uint8_t* p;
    const uint8_t* end;

    size_t left() const { return static_cast<size_t>(end - p); }
    bool u8(uint8_t& v)
    {
        if (p >= end)
            return false;
        v = *p++;
        return true;
    }
    bool u16(uint16_t& v)
    {
        if (left() < 2)
            return false;
        v = static_cast<uint16_t>(p[0] << 8 | p[1]);
        p += 2;
        return true;
    }
    bool u32(uint32_t& v)
    {
        if (left() < 4)
            return false;
        v = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
        p += 4;
        return true;
    }
    // Variable-length quantity of at most four bytes.
    bool varLen(uint32_t& v)
    {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!u8(b))
                return false;
            // Seven bits per byte, high group first: 0x81 0x48 gives 1 << 7 | 72 = 200.
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool skip(size_t n)
    {
        if (left() < n)
            return false;
        p += n;
        return true;
    }
};

struct TickEvent {
    uint64_t tick;
    uint32_t tempo; // microseconds per quarter note; 0 for a channel message
    MidiMessage msg;
    size_t order = 0; // file order, which breaks ties between equal ticks
};

int dataBytes(uint8_t type) { return (type == midi::kProgramChange || type == midi::kChannelPressure) ? 1 : 2; }

// Reads one track; a damaged track keeps the events read before the damage.
void readTrack(Cursor c, std::vector<TickEvent>& events)
{
    uint64_t tick = 0;
    uint8_t running = 0;
    while (c.left() > 0 && events.size() < kMaxEvents) {
        uint32_t delta = 0;
        uint8_t status = 0;
        if (!c.varLen(delta) || !c.u8(status))
            return;
        // Advances for skipped events too, since the next delta counts from them.
        tick += delta;
        if (status == 0xFF) {
            uint8_t metaType = 0;
            uint32_t len = 0;
            // Checking len here is what allows the direct c.p[0..2] access below and makes the
            // later skip succeed.
            if (!c.u8(metaType) || !c.varLen(len) || c.left() < len)
                return;
            if (metaType == 0x2F)
                return;
            if (metaType == 0x51 && len == 3) {
                const uint32_t tempo = uint32_t{c.p[0]} << 16 | uint32_t{c.p[1]} << 8 | c.p[2];
                // A zero tempo must not be stored, because 0 marks a channel message in TickEvent.
                if (tempo > 0)
                    events.push_back({tick, tempo, {}});
            }
            c.skip(len);
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            uint32_t len = 0;
            if (!c.varLen(len) || !c.skip(len))
                return;
            running = 0;
            continue;
        }
        if (status >= 0xF0)
            return;
        uint8_t first = 0;
        if (status & 0x80) {
            running = status;
            if (!c.u8(first))
                return;
        } else {
            if (!running)
                return;
            // Running status: the byte just read is already data. After 90 3C 40, the bytes 00 3E
            // 40 mean delta 0 and another note on, key 3E.
            first = status;
            status = running;
        }
        MidiMessage m;
        m.type = status & 0xF0;
        m.channel = status & 0x0F;
        m.key = first & 0x7F;
        if (dataBytes(m.type) == 2) {
            uint8_t second = 0;
            if (!c.u8(second))
                return;
            m.value = second & 0x7F;
            // Low seven bits come first: data bytes 00 40 give 64 << 7 = 8192, the centre.
            if (m.type == midi::kPitchBend)
                m.pitchBend = static_cast<uint16_t>(m.key | m.value << 7);
        }
        events.push_back({tick, 0, m});
    }
}

} // namespace

std::optional<std::vector<MidiMessage>> parseMidi(const uint8_t* data, size_t size)
{
    if (!data || size < 14 || std::memcmp(data, "MThd", 4) != 0)
        return std::nullopt;
    Cursor c{data + 4, data + size};
    uint32_t headerLen = 0;
    uint16_t format = 0, tracks = 0, division = 0;
    if (!c.u32(headerLen) || headerLen < 6 || c.left() < headerLen)
        return std::nullopt;
    // Headers longer than 6 bytes are allowed; the surplus is jumped over.
    const uint8_t* afterHeader = c.p + headerLen;
    c.u16(format);
    c.u16(tracks);
    c.u16(division);
    c.p = afterHeader;
    if (format > 2 || tracks == 0 || division == 0)
        return std::nullopt;

    std::vector<TickEvent> events;
    int seen = 0;
    while (seen < tracks && c.left() >= 8) {
        char id[4];
        std::memcpy(id, c.p, 4);
        c.skip(4);
        uint32_t len = 0;
        c.u32(len);
        // A chunk that claims more than the file holds is cut to what is left, so a truncated last
        // track still yields its events.
        const size_t body = std::min<size_t>(len, c.left());
        if (std::memcmp(id, "MTrk", 4) == 0) {
            readTrack(Cursor{c.p, c.p + body}, events);
            ++seen;
        }
        c.skip(body);
    }

    // std::sort is not stable, so the index keeps a note off ahead of a note on written after it
    // at the same tick.
    for (size_t i = 0; i < events.size(); ++i)
        events[i].order = i;
    std::sort(events.begin(), events.end(), [](const TickEvent& a, const TickEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    // Ticks to milliseconds: SMPTE divisions are a fixed rate, beats follow the tempo.
    const bool smpte = division & 0x8000;
    double msPerTickFixed = 0.0;
    if (smpte) {
        // The high byte is a negated frame rate: 0xE728 gives 25 fps and 40 ticks per frame, so 1
        // ms per tick.
        const int fps = -static_cast<int8_t>(division >> 8);
        const int perFrame = division & 0xFF;
        if (fps <= 0 || perFrame == 0)
            return std::nullopt;
        msPerTickFixed = 1000.0 / (fps * perFrame);
    }
    double tempo = 500000.0;
    double ms = 0.0;
    uint64_t lastTick = 0;
    std::vector<MidiMessage> out;
    out.reserve(events.size());
    for (const TickEvent& e : events) {
        const double ticks = static_cast<double>(e.tick - lastTick);
        // Charges the gap at the tempo in force before this event: 480 ticks at division 480 and
        // 500000 us add 500 ms. The sum stays in double, so truncation to whole milliseconds does
        // not build up.
        ms += smpte ? ticks * msPerTickFixed : ticks * tempo / division / 1000.0;
        lastTick = e.tick;
        if (e.tempo) {
            tempo = e.tempo;
            continue;
        }
        MidiMessage m = e.msg;
        m.timeMs = ms >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(ms);
        out.push_back(m);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

std::optional<std::vector<MidiMessage>> loadMidiFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff len = in.tellg();
    if (len <= 0 || static_cast<uint64_t>(len) > kMaxFileBytes)
        return std::nullopt;
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), len))
        return std::nullopt;
    return parseMidi(bytes.data(), bytes.size());
}

} // namespace tevak2
