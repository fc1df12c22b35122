#pragma once

// Owns one RGBA8 device texture (2D or 2D array); destroys it when destroyed,
// replaced or re-created. The device must outlive every Texture holding a handle.

#include "render/rhi/Rhi.h"

#include <cstdint>

namespace tevak2 {

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // rgba: width * height * 4 bytes, rows top to bottom; may be null. Clamped edges.
    void create2D(rhi::Device& device, int32_t width, int32_t height, const uint8_t* rgba, bool nearest);
    // Layers one after another; repeating wrap for tiling atlas layers.
    void create2DArray(rhi::Device& device, int32_t width, int32_t height, int32_t layers, const uint8_t* rgba,
                       bool mipmaps, bool nearest);
    // Whole-image replacement at the current size only (x = y = 0; negative sizes
    // mean the current ones); anything else is ignored. The new image is Nearest.
    void updateRGBA(const uint8_t* rgba, int32_t x, int32_t y, int32_t width, int32_t height);
    void destroy();

    rhi::Device* device = nullptr;
    rhi::TextureHandle handle;
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace tevak2
