/*
 * Builds mip levels by repeated halving: buildMipChain feeds each level that halve returns back in
 * as the source of the next. Rounding therefore carries on from level to level. Level 0 stays with
 * the caller and is not in the result.
 */
#include "render/rhi/Mipmaps.h"

#include <algorithm>

namespace tevak2::rhi {

namespace {

// One level down: a texel of the smaller image averages the texels of the larger
// one that it covers (two in a dimension that halves, one where it is already 1).
MipLevel halve(int32_t w, int32_t h, int32_t layers, const uint8_t* src)
{
    MipLevel out;
    // The division drops an odd last column or row: a width of 5 gives 2 and reads columns 0 to 3.
    out.width = std::max(w / 2, 1);
    out.height = std::max(h / 2, 1);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * layers * 4);
    const int32_t sx = w > 1 ? 2 : 1;
    const int32_t sy = h > 1 ? 2 : 1;
    const uint32_t count = static_cast<uint32_t>(sx * sy);
    for (int32_t layer = 0; layer < layers; ++layer) {
        const uint8_t* in = src + static_cast<size_t>(layer) * w * h * 4;
        uint8_t* dst = out.rgba.data() + static_cast<size_t>(layer) * out.width * out.height * 4;
        for (int32_t y = 0; y < out.height; ++y) {
            for (int32_t x = 0; x < out.width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    uint32_t sum = 0;
                    for (int32_t dy = 0; dy < sy; ++dy)
                        for (int32_t dx = 0; dx < sx; ++dx)
                            sum += in[(static_cast<size_t>(y * sy + dy) * w + (x * sx + dx)) * 4 + c];
                    // Adding half the count rounds to nearest: 1 + 2 + 2 + 2 = 7 gives (7 + 2) / 4
                    // = 2, where plain division gives 1.
                    dst[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                        static_cast<uint8_t>((sum + count / 2) / count);
                }
            }
        }
    }
    return out;
}

} // namespace

std::vector<MipLevel> buildMipChain(int32_t width, int32_t height, int32_t layers, const uint8_t* rgba)
{
    std::vector<MipLevel> levels;
    if (rgba == nullptr || width < 1 || height < 1 || layers < 1)
        return levels;
    int32_t w = width;
    int32_t h = height;
    const uint8_t* src = rgba;
    // 8 x 2 yields 4 x 1, 2 x 1 and 1 x 1; a 1 x 1 image yields no levels.
    while (w > 1 || h > 1) {
        levels.push_back(halve(w, h, layers, src));
        w = levels.back().width;
        h = levels.back().height;
        // Stays valid when levels grows, since moving a MipLevel keeps its pixel storage in place.
        src = levels.back().rgba.data();
    }
    return levels;
}

} // namespace tevak2::rhi
