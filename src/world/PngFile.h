#pragma once

// PNG files written whole or not at all: encoded in memory, then replaced
// through the atomic writer, so a full disk is seen and the old file stays.

#include <cstdint>
#include <string>

namespace tevak2 {

// rows of width pixels of channels bytes (1..4), stride bytes apart; why, when
// given, receives the reason for a failure.
bool writePngFile(const std::string& path, int width, int height, int channels, const uint8_t* pixels, int stride,
                  std::string* why = nullptr);

} // namespace tevak2
