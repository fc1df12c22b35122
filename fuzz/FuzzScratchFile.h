#pragma once

// Readers that take a path get each input through one scratch file per process.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace tevak2::fuzz {

// Writes the input to a file of this process named with the suffix; its path.
inline std::string scratchFileWith(const uint8_t* data, size_t size, const char* suffix)
{
    const std::string path = "/tmp/tevak2-fuzz-" + std::to_string(::getpid()) + suffix;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

} // namespace tevak2::fuzz
