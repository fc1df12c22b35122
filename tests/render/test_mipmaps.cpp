// Mip levels built on the CPU for array textures: sizes down to 1 x 1, rounding,
// odd edges, layers kept apart, and agreement with the driver's own mip pass.

#include "support/GlTestSupport.h"
#include "render/rhi/Mipmaps.h"
#include "render/rhi/gl/GlDevice.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tevak2 {
namespace {

using rhi::MipLevel;

TEST(MipChain, SizesHalveDownToOneTexel)
{
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {16, 16, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {4, 1, {{2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> px(static_cast<size_t>(c.w) * c.h * 3 * 4, 7);
        const std::vector<MipLevel> levels = rhi::buildMipChain(c.w, c.h, 3, px.data());
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].rgba.size(), static_cast<size_t>(levels[i].width) * levels[i].height * 3 * 4);
        }
    }
    EXPECT_TRUE(rhi::buildMipChain(4, 4, 1, nullptr).empty());
    EXPECT_TRUE(rhi::buildMipChain(0, 4, 1, std::vector<uint8_t>(64).data()).empty());
}

TEST(MipChain, RoundedMeansPerChannelAndPerLayer)
{
    // Two 2 x 2 layers: the first averages to a value that rounds up, the second
    // keeps its alpha apart from its colour.
    const std::vector<uint8_t> px = {
        0, 10, 255, 255, 1, 10, 255, 255, 0, 11, 0, 0, 0, 11, 0, 0,          // layer 0
        200, 0, 0, 0, 200, 0, 0, 0, 200, 0, 0, 255, 200, 0, 0, 255,          // layer 1
    };
    const std::vector<MipLevel> levels = rhi::buildMipChain(2, 2, 2, px.data());
    ASSERT_EQ(levels.size(), 1u);
    const std::vector<uint8_t> expected = {0, 11, 128, 128, 200, 0, 0, 128};
    EXPECT_EQ(levels[0].rgba, expected);

    // A 3-wide edge: the last column is dropped as a driver's box filter does with
    // an odd size, so a 3 x 1 row halves to one texel from its first two.
    const std::vector<uint8_t> row = {10, 10, 10, 10, 20, 20, 20, 20, 250, 250, 250, 250};
    const std::vector<MipLevel> rowLevels = rhi::buildMipChain(3, 1, 1, row.data());
    ASSERT_EQ(rowLevels.size(), 1u);
    EXPECT_EQ(rowLevels[0].rgba, (std::vector<uint8_t>{15, 15, 15, 15}));
}

class MipUpload : public test::GlSuite<64, 64> {};

// Every level the device uploads stays within the rounding of what the driver's
// own mip pass makes of the same random array: one step on the first level, two
// deeper down, where each side rounds its own chain of means.
TEST_F(MipUpload, MatchesTheDriversOwnMipPass)
{
    constexpr int kSize = 16;
    constexpr int kLayers = 5;
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * kLayers * 4);
    std::srand(41);
    for (uint8_t& v : px)
        v = static_cast<uint8_t>(std::rand() & 0xFF);

    rhi::TextureDesc desc;
    desc.kind = rhi::TextureKind::Texture2DArray;
    desc.width = kSize;
    desc.height = kSize;
    desc.layers = kLayers;
    desc.filter = rhi::Filter::Nearest;
    desc.mipmaps = true;
    desc.data = px.data();
    const rhi::TextureHandle ours = device->createTexture(desc);
    const auto* record = static_cast<rhi::gl::GLDevice*>(device)->texture(ours);
    ASSERT_NE(record, nullptr);

    GLuint reference = 0;
    glGenTextures(1, &reference);
    glBindTexture(GL_TEXTURE_2D_ARRAY, reference);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSize, kSize, kLayers, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);

    auto level = [](GLuint name, int lod, int size) {
        std::vector<uint8_t> out(static_cast<size_t>(size) * size * kLayers * 4);
        glBindTexture(GL_TEXTURE_2D_ARRAY, name);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D_ARRAY, lod, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    };
    for (int lod = 1, size = kSize / 2; size >= 1; ++lod, size /= 2) {
        const std::vector<uint8_t> a = level(record->name, lod, size);
        const std::vector<uint8_t> b = level(reference, lod, size);
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i)
            worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        EXPECT_LE(worst, lod == 1 ? 1 : 2) << "level " << lod;
    }
    glDeleteTextures(1, &reference);
    device->destroyTexture(ours);
}

} // namespace
} // namespace tevak2
