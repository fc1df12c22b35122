/*
 * Holds the element lookups and the rules that need only the world or a gate's container. Elements
 * 0 to 9 index the tables and are added to the first id of each item or block family, so the
 * tables and ids must keep one shared order. Element 10, the rainbow, has a name and a sky colour
 * but no entry in those families. The position checks read the world without changing it.
 */
#include "world/machines/VoroRadeveve.h"

#include "util/Numeric.h"
#include "world/ContainerStore.h"
#include "world/machines/PowerGrid.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr const char* kRunElementNames[11] = {"FIRE", "WATER", "THUNDER", "LEAF", "MOON",   "SUN",
                                              "SHINY", "DUSK", "DAWN",    "ICE",  "RAINBOW"};

constexpr float kRunSkyColors[10][3] = {
    {1.0f, 0.12f, 0.06f}, {0.05f, 0.34f, 0.74f}, {1.0f, 0.86f, 0.1f},  {0.22f, 0.82f, 0.28f}, {0.55f, 0.24f, 0.84f},
    {1.0f, 0.64f, 0.08f}, {0.96f, 0.98f, 1.0f},  {0.19f, 0.06f, 0.29f}, {1.0f, 0.88f, 0.66f}, {0.42f, 0.8f, 1.0f}};

constexpr ItemId kRunSignatureLoot[10] = {items::FirePickaxe,           items::HelmetOfTheWaterHeart,
                                          items::BootsOfTheThunderHeart, items::LeafAxe,
                                          items::LeggingsOfTheMoonHeart, items::ChestplateOfTheSunHeart,
                                          items::CharmOfTheShinyHeart,   items::DuskSword,
                                          items::DawnSword,              items::IceShovel};

// Guards the table reads and id sums below, and turns away the rainbow element as well as values
// out of range.
bool plainElement(int e) { return e >= 0 && e <= 9; }

bool freeCell(const World& w, int x, int y, int z) { return !w.isSolid(x, y, z) && !w.isLiquid(x, y, z); }

} // namespace

uint32_t VoroRadeveve::mix(uint32_t x)
{
    return lowbias32(x);
}

// Element 3 gives FireGeode + 3. The rainbow gives ITEM_NONE here, although elementForStone does
// map the rainbow stone to 10.
ItemId VoroRadeveve::stoneForElement(int e) { return plainElement(e) ? static_cast<ItemId>(items::FireGeode + e) : ITEM_NONE; }

ItemId VoroRadeveve::keyForElement(int e)
{
    return plainElement(e) ? static_cast<ItemId>(items::FireDungeonKey + e) : ITEM_NONE;
}

ItemId VoroRadeveve::heartForElement(int e) { return plainElement(e) ? static_cast<ItemId>(items::FireHeart + e) : ITEM_NONE; }

ItemId VoroRadeveve::signatureLootForElement(int e) { return plainElement(e) ? kRunSignatureLoot[e] : ITEM_NONE; }

// Anything but 0 to 9 falls back to the fire brick, so turning element 10 into a brick and back
// with elementForBrick gives 0, not 10.
BlockId VoroRadeveve::brickForElement(int e)
{
    return static_cast<BlockId>(static_cast<int>(BlockId::FireElementalBrick) + (plainElement(e) ? e : 0));
}

int VoroRadeveve::elementForBrick(BlockId block)
{
    const int e = static_cast<int>(block) - static_cast<int>(BlockId::FireElementalBrick);
    return plainElement(e) ? e : -1;
}

const char* VoroRadeveve::elementName(int e)
{
    return e >= 0 && e <= kRainbowElement ? kRunElementNames[e] : "UNKNOWN";
}

glm::vec3 VoroRadeveve::skyColor(int e)
{
    if (e == kRainbowElement)
        return {0.92f, 0.84f, 1.0f};
    // Out-of-range elements take the nearest end of the table: -1 gets the fire colour and 11 the
    // ice colour.
    const float* c = kRunSkyColors[std::clamp(e, 0, 9)];
    return {c[0], c[1], c[2]};
}

int VoroRadeveve::detectElement(const World& world, const glm::vec3& pos)
{
    // Floor is needed for negative positions: -0.5 lies in cell -1, while a bare cast would give
    // 0.
    const int x = static_cast<int>(std::floor(pos.x));
    const int z = static_cast<int>(std::floor(pos.z));
    if (world.getBlock(x, kFloorY, z) != BlockId::DungeonFloor)
        return -1;
    const int s = world.getBlockState(x, kFloorY, z);
    // The floor's block state stores the element plus one, so state 1 is fire, 11 is the rainbow
    // and 0 means no element.
    return s >= 1 && s <= 11 ? s - 1 : -1;
}

bool VoroRadeveve::validMobSpawnCell(const World& world, int x, int z)
{
    if (world.getBlock(x, kFloorY, z) != BlockId::DungeonFloor)
        return false;
    // Needs three free cells above the floor, y 61 to 63, with neither solid blocks nor liquid.
    for (int y = kFloorY + 1; y <= kFloorY + 3; ++y)
        if (!freeCell(world, x, y, z))
            return false;
    return true;
}

glm::vec3 VoroRadeveve::safeReturnPosition(const World& world, const glm::ivec3& gate)
{
    // Heights are tried nearest the gate's top first. For a gate at y 64 the feet go to 65, 66,
    // 67, 64, 68, then 63.
    static constexpr int kRiseOrder[6] = {0, 1, 2, -1, 3, -2};
    for (int r = 0; r <= 8; ++r)
        for (int dz = -r; dz <= r; ++dz)
            for (int dx = -r; dx <= r; ++dx) {
                // Keeps only the edge of the square of radius r, as its inner columns were tried
                // in earlier rounds. Nearer columns therefore win.
                if (std::max(std::abs(dx), std::abs(dz)) != r)
                    continue;
                const int x = gate.x + dx, z = gate.z + dz;
                for (const int dy : kRiseOrder) {
                    const int y = gate.y + dy + 1;
                    // Keeps the ground cell at y 0 or higher and the head cell at 255 or lower.
                    if (y < 1 || y > 254)
                        continue;
                    if (freeCell(world, x, y, z) && freeCell(world, x, y + 1, z) && world.isSolid(x, y - 1, z))
                        return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.01f,
                                static_cast<float>(z) + 0.5f};
                }
            }
    return glm::vec3(gate) + glm::vec3(0.5f, 1.01f, 0.5f);
}

// Only reads the gate and spends nothing. Without a usable stone both charge flags stay false,
// however much elen is stored.
VoroRadeveve::GateReadiness VoroRadeveve::gateReadiness(const ContainerStore& containers, const glm::ivec3& gate)
{
    GateReadiness r;
    const ContainerStore::Slots* slots = containers.get(gate);
    if (slots == nullptr || (*slots)[0].empty())
        return r;
    r.element = elementForStone((*slots)[0].id);
    if (r.element < 0)
        return r;
    const int32_t elen = PowerGrid::elen(*slots);
    r.gateCharged = elen >= elenCostForStone(stoneForElement(0));
    // True for plain elements, so a caller can require both flags for any stone. A rainbow stone
    // with 5,000,000 elen passes the first flag but fails this one, which needs 10,000,000.
    r.rainbowCharged = r.element != kRainbowElement || elen >= elenCostForStone(items::RainbowStone);
    return r;
}

} // namespace tevak2
