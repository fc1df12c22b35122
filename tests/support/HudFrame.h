#pragma once

// A full-size HUD frame read back from the GPU as tightly packed RGB.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tevak2::test {

inline constexpr int kHudW = 1280;
inline constexpr int kHudH = 720;

struct HudFrame {
    std::vector<uint8_t> px = std::vector<uint8_t>(static_cast<size_t>(kHudW) * kHudH * 3);
    glm::ivec3 at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * kHudW + static_cast<size_t>(x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

} // namespace tevak2::test
