/*
 * Derives a resident's name, trade and temper from one 32-bit identity, and sorts times, blocks
 * and scores into fixed categories. A profile is recomputed from the hash on demand, so the
 * identity is all that has to be kept. identityWithProfession works the other way, trying
 * identities in turn until profile gives the wanted trade. The name tables are indexed by enum
 * value and must keep the enums' order.
 */
#include "entity/VillagerLife.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tevak2 {

namespace {

constexpr const char* kFirstNames[20] = {"Mira",  "Fenwick", "Juniper", "Theo", "Nell",  "Orin",   "Poppy",
                                         "Iris",  "Milo",    "Ada",     "Clover", "Rowan", "Tess",  "Emmett",
                                         "Luna",  "Fern",    "Ollie",   "Mae",  "Kit",   "Wren"};
constexpr const char* kSurnames[16] = {"Brook", "Moss",  "Bell",  "Vale",  "Reed",  "Thistle", "Stone", "Marsh",
                                       "Willow", "Wells", "Fable", "Grove", "Dawn", "Ash",     "Bloom", "Moon"};
constexpr const char* kProfessions[6] = {"FARMER", "MINER", "GUARD", "MERCHANT", "MECHANIC", "HEALER"};
constexpr const char* kPersonalities[6] = {"KIND", "SHY", "BOLD", "GRUMPY", "CURIOUS", "CHAOTIC"};
// Hashed in place of identity 0, which therefore has the same profile as this identity.
constexpr uint32_t kZeroIdentity = 0x56494C4C;

} // namespace

uint32_t VillagerLife::identityHash(uint32_t x)
{
    return lowbias32(x);
}

VillagerProfile VillagerLife::profile(uint32_t identity)
{
    // Each trait reads the hash from a different bit upward. For h = 0x01020304, h % 20 is 0
    // (Mira), the surname bits give 3 (Vale), 0x0102 % 6 is 0 (farmer) and 1 % 6 is 1 (shy).
    // Changing a shift, a table's order or its length changes who existing identities are.
    const uint32_t h = identityHash(identity == 0 ? kZeroIdentity : identity);
    VillagerProfile p;
    p.name = std::string(kFirstNames[h % 20]) + " " + kSurnames[(h >> 8) & 15];
    p.profession = static_cast<VillagerProfession>((h >> 16) % 6);
    p.personality = static_cast<VillagerPersonality>((h >> 24) % 6);
    return p;
}

const char* VillagerLife::professionName(VillagerProfession p)
{
    // An unknown value reads the last name, HEALER, whereas workItem answers 0xFFFF for it.
    return kProfessions[std::min<uint8_t>(static_cast<uint8_t>(p), 5)];
}

const char* VillagerLife::personalityName(VillagerPersonality p)
{
    return kPersonalities[std::min<uint8_t>(static_cast<uint8_t>(p), 5)];
}

uint16_t VillagerLife::workItem(VillagerProfession profession)
{
    // The tool of each trade: shovel, pickaxe, sword, emerald, iron, bread.
    static constexpr uint16_t kItems[] = {items::IronShovel, items::IronPickaxe, items::IronSword,
                                          items::Emerald,    items::IronIngot,   items::Bread};
    const auto i = static_cast<size_t>(profession);
    return i < std::size(kItems) ? kItems[i] : 0xFFFF;
}

VillagerRoutine VillagerLife::routineAt(float dayFraction)
{
    // Taking off the floor wraps any day count, negative ones too: 2.25 and -0.75 both become
    // 0.25.
    const float f = dayFraction - std::floor(dayFraction);
    // The negated test matters because NaN fails every comparison; written as f < 0.2f it would
    // let NaN through to Home. Sleep spans midnight, from 0.82 round to 0.2.
    if (!(f >= 0.2f) || f >= 0.82f) // a non-finite time sleeps
        return VillagerRoutine::Sleep;
    if (f < 0.3f)
        return VillagerRoutine::Breakfast;
    if (f < 0.68f)
        return VillagerRoutine::Work;
    if (f < 0.78f)
        return VillagerRoutine::Social;
    return VillagerRoutine::Home;
}

uint32_t VillagerLife::identityWithProfession(VillagerProfession profession, uint32_t start)
{
    // Above this bound start + 20000 would wrap past zero and the loop would not run as meant.
    // Such a start comes back unchecked, so a result equal to start does not prove that the
    // profession matches.
    if (start > 0xFFFFB1DFu)
        return start;
    for (uint32_t id = start; id < start + 20000u; ++id) {
        if (profile(id).profession == profession)
            return id;
    }
    return start;
}

bool VillagerLife::cropMature(BlockId block, uint8_t state)
{
    // The first group counts as ripe at any state; the second only from state 2 on.
    switch (block) {
    case BlockId::Corn:
    case BlockId::LegacySweetPotatoCrop1:
    case BlockId::SweetPotatoCrop2: return true;
    case BlockId::SweetPotatoCrop0:
    case BlockId::GarlicCrop:
    case BlockId::MutantSlurryCrop: return state >= 2;
    default: return false;
    }
}

bool VillagerLife::plantSoil(BlockId block)
{
    return block == BlockId::Grass || block == BlockId::Dirt || block == BlockId::Manure;
}

uint16_t VillagerLife::harvestItem(BlockId block)
{
    // Being ripe does not guarantee an item: MutantSlurryCrop can pass cropMature and still yields
    // ITEM_NONE here, so callers must handle that value.
    switch (block) {
    case BlockId::SweetPotatoCrop0:
    case BlockId::LegacySweetPotatoCrop1:
    case BlockId::SweetPotatoCrop2: return items::SweetPotato;
    case BlockId::GarlicCrop: return items::Garlic;
    case BlockId::Corn: return itemOfBlock(BlockId::Corn);
    default: return ITEM_NONE;
    }
}

bool VillagerLife::isOre(BlockId block)
{
    switch (block) {
    case BlockId::CoalOre:
    case BlockId::IronOre:
    case BlockId::GoldOre:
    case BlockId::DiamondOre:
    case BlockId::CinnabarOre:
    case BlockId::LapisOre:
    case BlockId::InfernoQuartzOre:
    case BlockId::OhioMemeOre:
    case BlockId::SiliconOre:
    case BlockId::NeodymiumOre:
    case BlockId::JorvOre: return true;
    default: return false;
    }
}

bool VillagerLife::quarryBlock(BlockId block)
{
    // Every ore counts as quarry material, so a block added to isOre is accepted here as well.
    return isOre(block) || block == BlockId::Stone || block == BlockId::Dirt || block == BlockId::Cobblestone ||
           block == BlockId::Gravel || block == BlockId::OhioCavestone;
}

bool VillagerLife::workstation(BlockId block)
{
    switch (block) {
    case BlockId::CraftingTable:
    case BlockId::Furnace:
    case BlockId::CampfireLit:
    case BlockId::InfernoForge:
    case BlockId::BrokenInfernoForge:
    case BlockId::MetalFoundry:
    case BlockId::WireFactory: return true;
    default: return false;
    }
}

int32_t VillagerLife::clampReputation(int32_t r) { return std::clamp(r, -100, 100); }

const char* VillagerLife::reputationName(int32_t r)
{
    // Tested from the top down, so each line only needs its lower bound. The bad side includes its
    // edges: -19 is NEUTRAL, -20 DISTRUSTED and -60 HUNTED. tradePrice uses the same 60, 20 and
    // -20 steps.
    if (r >= 60)
        return "BELOVED";
    if (r >= 20)
        return "TRUSTED";
    if (r > -20)
        return "NEUTRAL";
    if (r > -60)
        return "DISTRUSTED";
    return "HUNTED";
}

const char* VillagerLife::prosperityName(int32_t p)
{
    // Each bound belongs to the higher name: 399 is STABLE, 400 is GROWING.
    if (p >= 750)
        return "THRIVING";
    if (p >= 400)
        return "GROWING";
    if (p >= 150)
        return "STABLE";
    return "HUMBLE";
}

} // namespace tevak2
