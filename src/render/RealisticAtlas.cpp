/*
 * Builds the block textures at the realistic size from the classic 16-pixel ones, either as a GPU
 * array texture or as one PNG per named layer. Both ways go through buildRealisticPixels, so
 * exported pictures and uploaded texture come from the same synthesis and share its layer order.
 */
#include "render/AtlasBuilder.h"

#include "painter/RealisticTextures.h"
#include "util/Log.h"

#include "world/PngFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

namespace tevak2 {

namespace {

constexpr size_t kRealisticLayerBytes = static_cast<size_t>(kRealisticPixels) * 4;

} // namespace

std::vector<uint8_t> AtlasBuilder::buildRealisticPixels(int& tileSize, int& layers)
{
    // This call also sets layers, so the buffer below can be sized only after it.
    int size16 = 0;
    const std::vector<uint8_t> classic = buildPixels(size16, layers);
    const std::vector<std::string> names = blockTileNames();
    tileSize = kRealisticTileSize;
    std::vector<uint8_t> out(static_cast<size_t>(layers) * kRealisticLayerBytes, 0);
    // On a size mismatch the caller still gets a zeroed buffer covering the full layer count.
    if (size16 != 16) {
        logError("realistic textures: classic atlas is %dpx, expected %d", size16, 16);
        return out;
    }
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    return synthesizeRealisticAtlas(classic, names, layers, threads);
}

Texture AtlasBuilder::buildRealistic(rhi::Device& device)
{
    int size = 0, layers = 0;
    const std::vector<uint8_t> pixels = buildRealisticPixels(size, layers);
    Texture t;
    t.create2DArray(device, size, size, layers, pixels.data(), true, false);
    return t;
}

bool AtlasBuilder::exportRealisticTextures(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Every write would fail: say so before the whole atlas is synthesised.
    if (!std::filesystem::is_directory(folder, ec))
        return false;
    int size = 0, layers = 0;
    const std::vector<uint8_t> pixels = buildRealisticPixels(size, layers);
    const std::vector<std::string> names = blockTileNames();
    int written = 0;
    for (int layer = 0; layer < layers && layer < static_cast<int>(names.size()); ++layer) {
        if (names[layer].empty())
            continue;
        const std::string path = (std::filesystem::path(folder) / (names[layer] + ".png")).string();
        // The cast comes first so that the whole product is computed in size_t, not int.
        const uint8_t* data = pixels.data() + static_cast<size_t>(layer) * size * size * 4;
        if (!writePngFile(path, size, size, 4, data, size * 4))
            return false;
        ++written;
    }
    logInfo("realistic textures: wrote %d layers to %s", written, folder.c_str());
    return written > 0;
}

} // namespace tevak2
