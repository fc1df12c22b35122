// tevak2_picturecheck PATH: exit 0 when the PNG holds a picture, 1 when it is
// missing, unreadable or blank (one flat colour, give or take a little noise).
// tevak2_picturecheck --sheet OUT.png PICTURE...: the pictures side by side,
// 160 x 90 each, six a row, for looking at a whole set at once.

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

int writeContactSheet(const char* out, int count, char** pictures)
{
    constexpr int kTileW = 160, kTileH = 90, kColumns = 6;
    const int rows = (count + kColumns - 1) / kColumns;
    std::vector<unsigned char> sheet(static_cast<size_t>(kTileW) * kColumns * kTileH * rows * 3, 24);
    for (int i = 0; i < count; ++i) {
        int w = 0, h = 0, channels = 0;
        unsigned char* px = stbi_load(pictures[i], &w, &h, &channels, 3);
        if (px == nullptr) {
            std::fprintf(stderr, "picturecheck: %s: %s\n", pictures[i], stbi_failure_reason());
            continue;
        }
        const int ox = (i % kColumns) * kTileW, oy = (i / kColumns) * kTileH;
        for (int y = 0; y < kTileH; ++y)
            for (int x = 0; x < kTileW; ++x) {
                const unsigned char* p = px + 3 * (static_cast<size_t>(y * h / kTileH) * w + x * w / kTileW);
                std::memcpy(&sheet[3 * (static_cast<size_t>(oy + y) * kTileW * kColumns + ox + x)], p, 3);
            }
        stbi_image_free(px);
    }
    return stbi_write_png(out, kTileW * kColumns, kTileH * rows, 3, sheet.data(), kTileW * kColumns * 3) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--sheet") == 0)
        return writeContactSheet(argv[2], argc - 3, argv + 3);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tevak2_picturecheck PICTURE.png | --sheet OUT.png PICTURE...\n");
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &channels, 3);
    if (px == nullptr) {
        std::fprintf(stderr, "picturecheck: %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    // Colours quantised to 4 bits a channel, so noise does not count as a picture.
    std::set<int> colours;
    long long far = 0;
    const unsigned char* first = px;
    for (long long i = 0; i < static_cast<long long>(w) * h; ++i) {
        const unsigned char* p = px + 3 * i;
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        if (std::abs(p[0] - first[0]) + std::abs(p[1] - first[1]) + std::abs(p[2] - first[2]) > 24)
            ++far;
    }
    stbi_image_free(px);
    const double share = w > 0 && h > 0 ? static_cast<double>(far) / (static_cast<double>(w) * h) : 0.0;
    const bool blank = colours.size() < 8 || share < 0.01;
    std::printf("picturecheck: %s %dx%d, %zu colours, %.1f%% away from the first pixel: %s\n", argv[1], w, h,
                colours.size(), share * 100.0, blank ? "BLANK" : "picture");
    return blank ? 1 : 0;
}
