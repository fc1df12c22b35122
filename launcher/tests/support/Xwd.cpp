/*
 * Captures the root window with the xwd program, decodes the dump by hand and writes its top-left
 * part as a PNG. The dump is a temporary file beside the PNG, read into memory and removed before
 * decoding. Each failure returns its own text.
 */
#include "support/Xwd.h"

#include <stb_image_write.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <cstdlib>
#include <vector>

#include "support/Archives.h"

namespace tevak2::launcher::test {

namespace {

// Reads four bytes, highest first. The cast through unsigned char stops bytes above 0x7f from
// being sign-extended. The caller must have checked that at + 3 is within the string.
std::uint32_t be32(const std::string& s, size_t at) {
    const auto b = [&](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Counts the zero bits below the mask: 0x00ff0000 gives 16. A zero mask gives 0 instead of looping
// forever.
int shiftOf(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

}  // namespace

std::string screenshotPng(const std::filesystem::path& png, int width, int height) {
    std::filesystem::create_directories(png.parent_path());
    const std::filesystem::path dump = png.string() + ".xwd";
    const std::string cmd = "xwd -root -silent -out '" + dump.string() + "' 2>/dev/null";
    // A virtual X server under load now and then refuses one request: try again.
    bool dumped = false;
    for (int attempt = 0; attempt < 5 && !dumped; ++attempt) {
        // Five attempts at most, so the pauses add up to no more than 800 ms.
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        dumped = std::system(cmd.c_str()) == 0;
    }
    if (!dumped) return "xwd failed";
    const std::string x = readFile(dump);
    std::filesystem::remove(dump);
    if (x.size() < 100) return "short xwd file";
    const std::uint32_t headerSize = be32(x, 0), format = be32(x, 8), w = be32(x, 16), h = be32(x, 20);
    const std::uint32_t byteOrder = be32(x, 28), bpp = be32(x, 44), bpl = be32(x, 48);
    const std::uint32_t rm = be32(x, 56), gm = be32(x, 60), bm = be32(x, 64), ncolors = be32(x, 76);
    if (format != 2 || (bpp != 32 && bpp != 24))
        return "unexpected xwd pixel format " + std::to_string(format) + "/" + std::to_string(bpp);
    // The pixels follow the header and a colour table of 12 bytes per entry.
    const size_t data = headerSize + static_cast<size_t>(ncolors) * 12;
    if (x.size() < data + static_cast<size_t>(bpl) * h) return "truncated xwd file";
    // A screen smaller than the requested size gives a smaller picture, not an error.
    const int ow = std::min<int>(width, static_cast<int>(w)), oh = std::min<int>(height, static_cast<int>(h));
    std::vector<unsigned char> rgb(static_cast<size_t>(ow) * oh * 3);
    for (int y = 0; y < oh; ++y)
        for (int i = 0; i < ow; ++i) {
            const size_t bytes = bpp / 8;
            // Rows are bpl bytes apart, which may be more than the width times the pixel size.
            const size_t at = data + static_cast<size_t>(y) * bpl + static_cast<size_t>(i) * bytes;
            const auto c = [&](size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(x[at + k])); };
            std::uint32_t p = 0;
            // Bytes 11 22 33 00 become 0x00332211 when byteOrder is 0, and 0x11223300 otherwise.
            for (size_t k = 0; k < bytes; ++k) p |= c(k) << (8 * (byteOrder == 0 ? k : bytes - 1 - k));
            unsigned char* o = &rgb[(static_cast<size_t>(y) * ow + i) * 3];
            o[0] = static_cast<unsigned char>((p & rm) >> shiftOf(rm));
            o[1] = static_cast<unsigned char>((p & gm) >> shiftOf(gm));
            o[2] = static_cast<unsigned char>((p & bm) >> shiftOf(bm));
        }
    if (!stbi_write_png(png.c_str(), ow, oh, 3, rgb.data(), ow * 3)) return "could not write the PNG";
    return "";
}

}  // namespace tevak2::launcher::test
