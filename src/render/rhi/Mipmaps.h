#pragma once

// The mip levels of an RGBA8 image (or array of layers) built on the CPU: the
// software rasteriser spends far longer on a driver-side mipmap pass over the
// thousand-layer atlases than this box filter does.

#include <cstdint>
#include <vector>

namespace tevak2::rhi {

struct MipLevel {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba; // every layer, layer 0 first, rows tightly packed
};

// Levels 1 .. down to 1 x 1 of level 0 (w x h x layers RGBA8 pixels). Each texel
// is the rounded mean of the 2 x 2 (or 2 x 1, 1 x 2 at an odd edge of 1) texels
// below it, every channel alone, as a box-filtered driver pass does.
std::vector<MipLevel> buildMipChain(int32_t width, int32_t height, int32_t layers, const uint8_t* rgba);

} // namespace tevak2::rhi
