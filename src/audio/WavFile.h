#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tevak2 {

// The 44-byte header of a 16-bit PCM RIFF/WAVE file, all little-endian.
std::array<uint8_t, 44> wavHeader(int channels, int sampleRate, uint32_t dataBytes);

// Writes interleaved 16-bit samples as a WAV file; false when it cannot be written.
bool writeWav(const std::string& path, const int16_t* samples, size_t count, int channels, int sampleRate);

} // namespace tevak2
