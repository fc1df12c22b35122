/*
 * Turns an atlas of 16 x 16 layers into one of larger pictures, dealing the layers out to worker
 * threads. Each named layer goes through readSrc, familyOf, synthesize and packChannel; its seed
 * depends on its index alone, so the thread count does not affect the result.
 */
#include "painter/Painter.h"
#include "painter/RealisticTextures.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <thread>

namespace tevak2 {

namespace {

constexpr size_t kClassicLayerBytes = 16 * 16 * 4;
constexpr size_t kRealisticLayerBytes = static_cast<size_t>(kRealisticPixels) * 4;

// Each worker owns the layers first, first + threads, ...: disjoint slices of out.
void synthesizeLayers(int first, int layers, int threads, const std::vector<uint8_t>& classic,
                      std::vector<uint8_t>& out, const std::vector<std::string>& names)
{
    // Stands in for layers beyond the end of names, which are then handled like layers with an
    // empty name.
    const std::string unnamed;
    for (int layer = first; layer < layers; layer += threads)
        synthesizeRealisticLayer(classic.data() + static_cast<size_t>(layer) * kClassicLayerBytes,
                                 layer < static_cast<int>(names.size()) ? names[layer] : unnamed, layer,
                                 out.data() + static_cast<size_t>(layer) * kRealisticLayerBytes);
}

} // namespace

uint32_t realisticLayerSeed(int layer)
{
    return mix32(static_cast<uint32_t>(layer) * 7919u + 17u);
}

void synthesizeRealisticLayer(const uint8_t* classicLayer, const std::string& name, int layer, uint8_t* out)
{
    // An unnamed layer is enlarged without synthesis: each source pixel becomes an 8 x 8 block, so
    // output column 17 reads source column 2.
    if (name.empty()) {
        for (int y = 0; y < kRealisticTileSize; ++y)
            for (int x = 0; x < kRealisticTileSize; ++x)
                std::copy_n(classicLayer + ((y >> 3) * 16 + (x >> 3)) * 4, 4, out + (y * kRealisticTileSize + x) * 4);
        return;
    }
    const Src src = readSrc(classicLayer);
    Img img;
    synthesize(src, familyOf(name), img, realisticLayerSeed(layer));
    for (int i = 0; i < kRealisticPixels; ++i) {
        out[i * 4 + 0] = packChannel(img.rgb[i].r);
        out[i * 4 + 1] = packChannel(img.rgb[i].g);
        out[i * 4 + 2] = packChannel(img.rgb[i].b);
        out[i * 4 + 3] = packChannel(img.a[i]);
    }
}

std::vector<uint8_t> synthesizeRealisticAtlas(const std::vector<uint8_t>& classic, const std::vector<std::string>& names,
                                              int layers, int threads)
{
    std::vector<uint8_t> out(static_cast<size_t>(layers) * kRealisticLayerBytes, 0);
    // Too little input yields a zero-filled atlas of full size.
    if (classic.size() < static_cast<size_t>(layers) * kClassicLayerBytes)
        return out;
    threads = std::clamp(threads, 1, 16);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(synthesizeLayers, t, layers, threads, std::cref(classic), std::ref(out), std::cref(names));
    // The workers hold references to out, classic and names, so they must finish before this
    // function returns.
    for (std::thread& w : workers)
        w.join();
    return out;
}

} // namespace tevak2
