/*
 * Checks the Second pack from its tables up to its generated world. A sweep over generator modes
 * tests that climate and tint values are sane, then the catalogue, registry names, zones,
 * landmarks, loot, hazards and mobs are compared with fixed expectations. Most world checks ask
 * SecondContent directly by seed and position, with no chunk built; only the repeatability check
 * generates chunks. The block and item registries must be initialised before the name checks.
 */
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"
#include "game/progression/Achievements.h"
#include "render/BiomeTints.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootTable.h"
#include "world/themed/SecondContent.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace tevak2 {

namespace {

constexpr uint32_t kSecondSuiteSeed = 424242u;

bool secondFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void secondSweepGenerators()
{
    const int points[3][2] = {{0, 0}, {-80, -16}, {688, -336}};
    // Modes 0 to 15 are cast straight to GenMode. With two seeds and three points that makes 96
    // samples, some at negative coordinates, where rounding errors tend to show.
    for (int m = 0; m <= 15; ++m)
        for (uint32_t seed : {1u, 1337u}) {
            auto gen = std::make_unique<WorldGen>(seed, static_cast<GenMode>(m), SuperflatConfig{});
            for (const auto& p : points) {
                const int x = p[0];
                const int z = p[1];
                const Biome biome = gen->biomeAt(x, z);
                const ClimateSample climate = gen->climateAt(x, z);
                CHECK(static_cast<int>(biome) < static_cast<int>(Biome::COUNT));
                CHECK(std::isfinite(climate.temperature) && std::fabs(climate.temperature) <= 1.0f);
                CHECK(std::isfinite(climate.humidity) && std::fabs(climate.humidity) <= 1.0f);
                // Asks again after the climate query, so an answer that shifts with earlier calls
                // is caught.
                CHECK(gen->biomeAt(x, z) == biome);
                // Blended water colour is tested at the sample point and 16 blocks further along
                // x, z and both, the four corners of a chunk-sized square.
                CHECK(secondFinite(blendedBiomeTints(*gen, x, z).water));
                CHECK(secondFinite(blendedBiomeTints(*gen, x + 16, z).water));
                CHECK(secondFinite(blendedBiomeTints(*gen, x, z + 16).water));
                CHECK(secondFinite(blendedBiomeTints(*gen, x + 16, z + 16).water));
            }
        }
}

void secondCheckCatalogue()
{
    CHECK(SecondContent::thingCount() == 100);
    int counts[7] = {};
    const SecondContent::Thing* things = SecondContent::things();
    for (int i = 0; i < 100; ++i) {
        CHECK(things[i].name != nullptr && things[i].name[0] != '\0');
        const int c = static_cast<int>(things[i].category);
        // The guard keeps an odd category from writing outside the array. Such an entry goes
        // uncounted and shows as a shortfall below, because the expected counts add up to exactly
        // 100.
        if (c >= 0 && c < 7)
            ++counts[c];
    }
    const int expected[7] = {15, 25, 20, 12, 12, 8, 8};
    for (int c = 0; c < 7; ++c)
        CHECK(counts[c] == expected[c]);
}

bool secondBlockNamed(BlockId id, const char* name) { return std::strcmp(BlockRegistry::get(id).name, name) == 0; }

// The pack's dressing blocks keep their registry names; the chunk dressing writes them by id.
struct SecondBlockName {
    BlockId id;
    const char* name;
};

const SecondBlockName kSecondPackBlocks[] = {
    {BlockId::SecondStone, "second_stone"},
    {BlockId::Flower, "flower"},
    {BlockId::JadeCrystal, "jade_crystal"},
    {BlockId::Obsidian, "obsidian"},
    {BlockId::Glass, "glass"},
    {BlockId::BlockOfLapisLazuli, "block_of_lapis_lazuli"},
    {BlockId::BlockOfGold, "block_of_gold"},
    {BlockId::Lumenite, "lumenite"},
    {BlockId::LevitationBlock, "levitation_block"},
    {BlockId::Gravel, "gravel"},
    {BlockId::PurpleIce, "purple_ice"},
    {BlockId::Bedrock, "bedrock"},
    {BlockId::Wool, "wool"},
    {BlockId::Water, "water"},
    {BlockId::Lava, "lava"},
    {BlockId::Air, "air"},
    {BlockId::SecondPortalFrame, "second_portal_frame"},
    {BlockId::Bookshelf, "bookshelf"},
    {BlockId::Planks, "planks"},
    {BlockId::Cobblestone, "cobblestone"},
    {BlockId::Chest, "chest"},
};

const ItemId kSecondSpawnEggs[] = {items::NullMiteSpawnEgg,       items::PearlWraithSpawnEgg,
                                   items::GlassWatcherSpawnEgg,   items::LapisLibrarianSpawnEgg,
                                   items::VoidCowSpawnEgg,        items::SecondSentinelSpawnEgg};

// 10 is the length of the suffix. The length test comes first so that n - 10 cannot wrap around on
// a short name, and it also demands at least one character before the suffix.
bool secondEndsWithSpawnEgg(const char* name)
{
    const size_t n = std::strlen(name);
    return n > 10 && std::strcmp(name + n - 10, "_spawn_egg") == 0;
}

void secondCheckRegistries()
{
    CHECK(secondBlockNamed(BlockId::Fence, "oak_fence"));
    for (const SecondBlockName& b : kSecondPackBlocks)
        CHECK(secondBlockNamed(b.id, b.name));
    for (ItemId egg : kSecondSpawnEggs)
        CHECK(secondEndsWithSpawnEgg(ItemRegistry::get(egg).name));
    CHECK(std::strcmp(SecondContent::zoneName(SecondContent::LavaTearPits), "Lava Tear Pits") == 0);
    CHECK(secondBlockNamed(BlockId::ElementalChest, "elemental_chest"));
    CHECK(secondBlockNamed(BlockId::CompactZodazedFall, "compact_zodazed_fall"));
    CHECK(secondBlockNamed(BlockId::WhiteChocolate, "white_chocolate"));

    const ItemId chocolate = itemOfBlock(BlockId::WhiteChocolate);
    CHECK(ItemRegistry::get(chocolate).isBlock);
    // The loop runs on after a match, so the last white chocolate entry is the one judged. Null
    // means the mob does not drop it at all.
    const MobDef::Drop* last = nullptr;
    for (const MobDef::Drop& d : mobDef(EntityType::Vantosh).drops)
        if (d.id == chocolate)
            last = &d;
    CHECK(last != nullptr && last->minN == 3 && last->maxN == 20 && last->chance == 1.0f);
    CHECK(!ItemRegistry::get(itemOfBlock(BlockId::CornGuardSpawner)).isBlock);

    CHECK(std::strcmp(SecondContent::zoneName(SecondContent::NullBloomFields), "Null Bloom Fields") == 0);
    // A value outside the enum must still give a usable name, and it falls back to that of the
    // Lava Tear Pits.
    CHECK(std::strcmp(SecondContent::zoneName(static_cast<SecondContent::Zone>(200)), "Lava Tear Pits") == 0);
    // Both ends of the span from -192 to -1 must lie in one zone. Plain integer division by 192
    // would split them, giving 0 for -1 and -1 for -192.
    CHECK(SecondContent::zoneAt(kSecondSuiteSeed, -1, 0) == SecondContent::zoneAt(kSecondSuiteSeed, -192, 0));
    // The two results start out different, so the comparison cannot pass if neither search writes
    // its position. The short and the long name must lead to the same landmark.
    glm::ivec3 byShortName{0};
    glm::ivec3 byLongName{1};
    SecondContent::nearestLandmark(kSecondSuiteSeed, 0, 0, "vault", byShortName, nullptr);
    SecondContent::nearestLandmark(kSecondSuiteSeed, 0, 0, "second_vault", byLongName, nullptr);
    CHECK(byShortName == byLongName);

    const ItemId artifacts[12] = {items::NullPetal,     items::CantusShard,    items::StarfallPearl, items::VoidSilk,
                                  items::LapisLens,     items::GlassKey,       items::ObsidianSeal,  items::SecondCompass,
                                  items::LevitationCharm, items::RiftBread,    items::ObservatoryMap, items::RoyalSecondRelic};
    for (ItemId id : artifacts)
        CHECK(ItemRegistry::get(id).icon != static_cast<uint16_t>(Tile::Missing));
    CHECK(ItemRegistry::get(items::RiftBread).foodPoints >= 5);
}

// FNV-style hash of all 65,536 block ids in storage order (y, then z, then x).
uint64_t hashChunkBlocks(const Chunk& c)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                h = (h ^ static_cast<uint64_t>(static_cast<uint16_t>(c.getBlock(x, y, z)))) * 0x100000001B3ull;
    // Ids are narrowed to 16 unsigned bits before widening, so a high id is not sign-extended. Xor
    // followed by multiply makes the order matter: two swapped blocks normally change the result.
    return h;
}

void secondCheckWorldQueries()
{
    // Each of the 15 zones must occur within a 25 by 25 grid of points 192 apart, 625 at most. The
    // scan for a zone ends at its first hit.
    for (int i = 0; i < 15; ++i) {
        bool seen = false;
        for (int j = -12; j <= 12 && !seen; ++j)
            for (int k = -12; k <= 12 && !seen; ++k)
                seen = static_cast<int>(SecondContent::zoneAt(kSecondSuiteSeed, 192 * k, 192 * j)) == i;
        CHECK(seen);
    }

    {
        // Two separate generators build the same chunk, so the match cannot come from state kept
        // inside one of them.
        auto ga = std::make_unique<WorldGen>(kSecondSuiteSeed, GenMode::Second, SuperflatConfig{});
        auto gb = std::make_unique<WorldGen>(kSecondSuiteSeed, GenMode::Second, SuperflatConfig{});
        auto ca = std::make_unique<Chunk>(ChunkPos{-3, 4});
        auto cb = std::make_unique<Chunk>(ChunkPos{-3, 4});
        ga->generateChunk(*ca);
        gb->generateChunk(*cb);
        CHECK(hashChunkBlocks(*ca) == hashChunkBlocks(*cb));
    }

    glm::ivec3 loc{0};
    int kind = -1;
    CHECK(SecondContent::nearestLandmark(kSecondSuiteSeed, 0, 0, "second_vault", loc, &kind));
    CHECK(kind == 19);
    bool chestSeen = false;
    bool vaultSeen = false;
    // Searches a box 57 blocks square and 15 high around the landmark for a position that reports
    // vault loot. The query needs only seed and position, so no chunk is generated first.
    for (int y = loc.y - 4; y <= loc.y + 10; ++y)
        for (int z = loc.z - 28; z <= loc.z + 28; ++z)
            for (int x = loc.x - 28; x <= loc.x + 28; ++x)
                if (SecondContent::lootKindAt(kSecondSuiteSeed, {x, y, z}) == LootKind::SecondVaultChest) {
                    chestSeen = true;
                    vaultSeen = true;
                }
    CHECK(chestSeen);
    CHECK(vaultSeen);

    auto holds = [](const std::array<ItemStack, 27>& slots, ItemId id) {
        for (const ItemStack& s : slots)
            if (s.id == id && s.count > 0)
                return true;
        return false;
    };
    const auto vault = LootTable::roll(LootKind::SecondVaultChest, 77);
    CHECK(holds(vault, items::RoyalSecondRelic));
    CHECK(holds(vault, items::SecondCompass));
    const auto cache = LootTable::roll(LootKind::SecondCacheChest, 78);
    // Any one of the three suffices here, whereas the vault roll must hold both of its items.
    CHECK(holds(cache, items::NullPetal) || holds(cache, items::CantusShard) || holds(cache, items::RiftBread));

    uint8_t bits = 0;
    for (int i = -16; i <= 16; ++i)
        for (int j = -16; j <= 16; ++j)
            bits |= SecondContent::hazardAt(kSecondSuiteSeed, {192.0f * j + 8.5f, 70.0f, 192.0f * i + 8.5f}).flags;
    CHECK((bits & 1) != 0);
    CHECK((bits & 4) != 0);
    CHECK((bits & 16) != 0);
    CHECK((bits & 128) != 0);
    CHECK((bits & 8) != 0);

    CHECK(isHostile(EntityType::NullMite));
    CHECK(isHostile(EntityType::PearlWraith));
    CHECK(isHostile(EntityType::SecondSentinel));
    CHECK(isPassive(EntityType::VoidCow));
    CHECK(!mobDef(EntityType::NullMite).drops.empty());
    CHECK(!mobDef(EntityType::SecondSentinel).drops.empty());
    bool seal = false;
    // Goes through the whole drop list, so the seal may stand at any place in it.
    for (const MobDef::Drop& d : mobDef(EntityType::SecondSentinel).drops)
        seal = seal || d.id == items::ObsidianSeal;
    CHECK(seal);

    CHECK(std::string(achievementDef(AchievementId::SecondSight).title) == "SECOND SIGHT");
    CHECK(achievementDef(AchievementId::SecondDepth).iconTile == static_cast<uint16_t>(Tile::BadgeSecondDepth));
}

} // namespace

void testSecondContent()
{
    selftest::describe("The Second 100-content pack");
    BlockRegistry::init();
    ItemRegistry::init();
    secondSweepGenerators();
    secondCheckCatalogue();
    secondCheckRegistries();
    secondCheckWorldQueries();
}

} // namespace tevak2
