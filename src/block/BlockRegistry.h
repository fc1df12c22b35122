#pragma once

#include "block/BlockId.h"
#include "block/CellFaces.h"

#include <cstdint>

namespace tevak2 {

enum class BlockShape : uint8_t {
    Empty = 0,
    Cube = 1,
    Cross = 2,
    Torch = 3,
    GroundQuad = 4,
    Fence = 5,
    Slab = 6,
    Stairs = 7,
    Furniture = 8,
    Chiseled = 9,
};

enum class RenderLayer : uint8_t {
    Opaque = 0,
    Cutout = 1,
    Transparent = 2,
};

enum class ToolType : uint8_t {
    None = 0,
    Pickaxe = 1,
    Axe = 2,
    Shovel = 3,
    Sword = 4,
    Shears = 5,
};

// Tool tiers are names, not strengths: compare them through toolTierRank.
namespace tier {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Wood = 1;
inline constexpr uint8_t Stone = 2;
inline constexpr uint8_t Iron = 3;
inline constexpr uint8_t Diamond = 4;
inline constexpr uint8_t Gold = 5;
inline constexpr uint8_t Steel = 6;
inline constexpr uint8_t MagneticDilby = 7;
inline constexpr uint8_t Sakura = 8;
inline constexpr uint8_t Lavender = 9;
inline constexpr uint8_t Goldwood = 10;
inline constexpr uint8_t Rubber = 11;
inline constexpr uint8_t Silicon = 12;
inline constexpr uint8_t Electric = 13;
inline constexpr uint8_t Kinetic = 14;
inline constexpr uint8_t Elemental = 15;
} // namespace tier

int toolTierRank(uint8_t tier);
float toolTierDefaultSpeed(uint8_t tier);
// "Wood", "Magnetic Dilby", ...; "-" for tier 0 and unknown tiers.
const char* toolTierName(uint8_t tier);

// Sound and break-particle material of a block.
enum class SfxMaterial : uint8_t {
    None = 0,
    Grass = 1,
    Dirt = 2,
    Stone = 3,
    Wood = 4,
    Sand = 5,
    Gravel = 6,
    Glass = 7,
    Metal = 8,
    Water = 9,
    Lava = 10,
    Snow = 11,
    Leaves = 12,
    Cloth = 13,
    Plant = 14,
};

struct BlockDef {
    BlockId id = BlockId::Air;
    const char* name = "air";
    bool solid = false;
    bool opaque = false;
    bool liquid = false;
    bool replaceable = false;
    bool selectable = false;
    uint8_t lightEmission = 0;
    uint8_t lightFilter = 0;
    uint8_t flammability = 0;
    bool oriented = false;
    RenderLayer layer = RenderLayer::Opaque;
    BlockShape shape = BlockShape::Empty;
    float hardness = 0.0f;
    ToolType bestTool = ToolType::None;
    uint8_t minTier = tier::None;
    SfxMaterial sfxMaterial = SfxMaterial::None;
    uint16_t tiles[6] = {240, 240, 240, 240, 240, 240};

    bool isAir() const { return shape == BlockShape::Empty; }
};

// The static block table: filled once on the main thread before any worker
// starts, then read by every thread without locks.
class BlockRegistry {
public:
    static void init();
    static const BlockDef& get(BlockId id)
    {
        uint16_t i = static_cast<uint16_t>(id);
        return s_table[i < kBlockCount ? i : 0];
    }
    static int count() { return kBlockCount; }
    static void debugDump();
    static bool explosionProof(BlockId id);

private:
    // Writes every row's own values; defined beside the table data.
    static void fillRows();

    static BlockDef s_table[kBlockCount];
};

} // namespace tevak2
