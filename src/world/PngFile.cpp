/*
 * Gathers the PNG encoder's output in a byte vector through a callback, then passes it to
 * atomicFileWrite, so a failed encoding returns before the target path is touched.
 */
#include "world/PngFile.h"

#include "world/ByteIO.h"

#include <stb/stb_image_write.h>

#include <vector>

namespace tevak2 {

namespace {

// Appends instead of assigning, so output delivered in several pieces stays complete.
void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool writePngFile(const std::string& path, int width, int height, int channels, const uint8_t* pixels, int stride,
                  std::string* why)
{
    std::vector<uint8_t> png;
    // The size and null tests come first, so the encoder never sees such input.
    if (width <= 0 || height <= 0 || pixels == nullptr ||
        stbi_write_png_to_func(appendBytes, &png, width, height, channels, pixels, stride) == 0 || png.empty()) {
        if (why)
            *why = "could not encode the picture";
        return false;
    }
    return atomicFileWrite(path, png, {}, why);
}

} // namespace tevak2
