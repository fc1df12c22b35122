/*
 * Builds a complete 16-bit PCM WAV file in memory, a 44-byte header followed by the samples, and
 * hands it to atomicFileWrite in one piece. Every number is split into bytes by shifting, low byte
 * first, so the file is little-endian whatever the byte order of the machine.
 */
#include "audio/WavFile.h"

#include "world/ByteIO.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace tevak2 {
namespace {

// Writes two bytes, low one first: 0x1234 becomes 34 12. The caller makes sure that both fit at p.
void put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Writes four bytes, low one first: 0x12345678 becomes 78 56 34 12.
void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

} // namespace

// Fills the header field by field at fixed offsets: the RIFF chunk at 0, the format chunk at 12
// and the data chunk's id and size at 36, so the samples start at byte 44.
std::array<uint8_t, 44> wavHeader(int channels, int sampleRate, uint32_t dataBytes)
{
    std::array<uint8_t, 44> h{};
    const auto ch = static_cast<uint16_t>(channels);
    const auto rate = static_cast<uint32_t>(sampleRate);
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own id and size field, 8 bytes: 44 - 8 = 36, plus the data.
    // 1000 bytes of samples give 1036.
    put32(h.data() + 4, 36 + dataBytes);
    // Two ids in one copy. The space after fmt belongs to the four-character id, and the length of
    // 8 leaves out the string's terminating zero.
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    // The length of the format fields that follow, from offset 20 up to 36.
    put32(h.data() + 16, 16);
    put16(h.data() + 20, 1); // integer PCM
    put16(h.data() + 22, ch);
    put32(h.data() + 24, rate);
    // Bytes per second, at 2 bytes a sample: 44100 Hz in stereo gives 176400.
    put32(h.data() + 28, rate * ch * 2);
    // Bytes in one frame, that is one sample of every channel: 4 for stereo. It has to agree with
    // the byte rate above and the 16 bits below.
    put16(h.data() + 32, static_cast<uint16_t>(ch * 2));
    put16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    put32(h.data() + 40, dataBytes);
    return h;
}

// count is the number of samples over all channels, not of frames: one second of stereo at 44100
// Hz is 88200 samples and 176400 bytes. samples must hold at least that many; a count of 0 writes
// a header alone, and samples is then never read.
bool writeWav(const std::string& path, const int16_t* samples, size_t count, int channels, int sampleRate)
{
    const auto dataBytes = static_cast<uint32_t>(count * 2);
    const std::array<uint8_t, 44> header = wavHeader(channels, sampleRate, dataBytes);
    std::vector<uint8_t> bytes(header.begin(), header.end());
    // Makes the full size at once, so the loop can store by index.
    bytes.resize(header.size() + count * 2);
    for (size_t i = 0; i < count; ++i) {
        // Going through the unsigned type keeps the bit pattern of negative samples and makes the
        // shift plain: -2 becomes 0xFFFE and is stored as FE FF.
        const auto v = static_cast<uint16_t>(samples[i]);
        bytes[header.size() + i * 2] = static_cast<uint8_t>(v & 0xFF);
        bytes[header.size() + i * 2 + 1] = static_cast<uint8_t>(v >> 8);
    }
    // The write's own result is the answer to the caller; nothing has touched the disk before this
    // point.
    return atomicFileWrite(path, bytes);
}

} // namespace tevak2
