#include "ui/HudNames.h"

#include <cstdio>

namespace tevak2 {

glm::vec4 oreLabelColor(BlockId block)
{
    switch (block) {
    case BlockId::SiliconOre:
    case BlockId::SiliconCrystal: return {0.28f, 0.78f, 1.0f, 0.96f};
    case BlockId::JadeCrystal: return {0.16f, 1.0f, 0.62f, 0.96f};
    case BlockId::VibraphoneOre: return {0.64f, 0.82f, 1.0f, 0.96f};
    case BlockId::DenseRoseFlint: return {1.0f, 0.28f, 0.62f, 0.96f};
    case BlockId::ConductiveOre: return {1.0f, 0.82f, 0.16f, 0.96f};
    case BlockId::KineticOre: return {0.82f, 0.44f, 1.0f, 0.96f};
    case BlockId::FireGeodeOre: return {1.0f, 0.2f, 0.08f, 0.96f};
    case BlockId::WaterGeodeOre: return {0.1f, 0.48f, 1.0f, 0.96f};
    case BlockId::ThunderGeodeOre: return {1.0f, 0.92f, 0.12f, 0.96f};
    case BlockId::LeafGeodeOre: return {0.16f, 0.84f, 0.28f, 0.96f};
    case BlockId::MoonGeodeOre: return {0.54f, 0.42f, 0.92f, 0.96f};
    case BlockId::SunGeodeOre: return {1.0f, 0.56f, 0.14f, 0.96f};
    case BlockId::ShinyGeodeOre: return {0.72f, 0.94f, 1.0f, 0.96f};
    case BlockId::DuskGeodeOre: return {0.28f, 0.12f, 0.48f, 0.96f};
    case BlockId::DawnGeodeOre: return {1.0f, 0.48f, 0.68f, 0.96f};
    case BlockId::IceGeodeOre: return {0.4f, 0.86f, 1.0f, 0.96f};
    default: return {0.82f, 0.9f, 0.92f, 0.96f};
    }
}

std::string fmtPlaytime(float seconds)
{
    // Truncated, and capped where an int would overflow.
    const double whole = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    const int s = whole < 2.0e9 ? static_cast<int>(whole) : 2000000000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 - 60 * (s / 3600), s % 60);
    return buf;
}

} // namespace tevak2
