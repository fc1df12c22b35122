/*
 * Tests achievements from the bit masks up to a saved level, along with the items and biomes they
 * lean on. Registries come first, since the later lookups use them. One generator then serves the
 * world part: a coarse biome search records positions, and the surface and plant checks reuse
 * those positions. The masks built at the start gain two more bits near the end and go through a
 * save and load, so the counting rules checked early also hold for the reloaded data.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "game/progression/Achievements.h"
#include "level/LevelData.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace tevak2 {

namespace {

// An id kept in the second mask word: a full low word does not unlock it, while bit 0 of the high
// word does.
constexpr AchievementId kAchievementHi = AchievementId::Exit7A;

// The null test has to come first, as strlen on a null pointer is undefined.
bool achievementTextPresent(const char* text)
{
    return text != nullptr && std::strlen(text) > 0;
}

// One biome to look for and the first sampled column where it turned up. Until seen is set, at
// stays at the origin, so it says nothing about the biome.
struct AchievementBiomeFind {
    Biome biome;
    bool seen = false;
    glm::ivec2 at{0, 0};
};

} // namespace

void testAchievements()
{
    selftest::describe("achievements");
    BlockRegistry::init();
    ItemRegistry::init();

    // Bit 49 can be held but is left out of the count. So this mask counts as 1, a full low word
    // as 63 rather than 64, and a full low word plus the high bit as 64.
    uint64_t bits = (uint64_t{1} << 0) | (uint64_t{1} << 49);
    const uint64_t bitsHigh = 1;
    CHECK(hasAchievement(bits, AchievementId::RevavAriGun));
    CHECK(hasAchievement(bits, AchievementId::SolRun));
    CHECK(!hasAchievement(bits, AchievementId::FirstBlood));
    CHECK(achievementsUnlocked(0) == 0);
    CHECK(achievementsUnlocked(uint64_t{1} << 49) == 0);
    CHECK(achievementsUnlocked(uint64_t{1} << 49, 0) == 0);
    CHECK(hasAchievement(0, bitsHigh, kAchievementHi));
    CHECK(!hasAchievement(~uint64_t{0}, 0, kAchievementHi));
    CHECK(achievementsUnlocked(0, bitsHigh) == 1);
    CHECK(achievementsUnlocked(~uint64_t{0}) == 63);
    CHECK(achievementsUnlocked(~uint64_t{0}, bitsHigh) == 64);

    CHECK(achievementsUnlocked(bits) == 1);
    CHECK(std::string(achievementDef(AchievementId::RevavAriGun).title) == "HAPPY ACCIDENT");
    CHECK(std::string(achievementDef(AchievementId::UltimateGoal).title) == "THE ULTIMATE GOAL");
    CHECK(std::string(achievementDef(AchievementId::TheSecond).title) == "THE SECOND?");

    CHECK(ItemRegistry::byName("minimap") == items::Minimap);
    CHECK(ItemRegistry::byName("zuvovoz_shard_second") == items::ZuvovozShardSecond);
    CHECK(ItemRegistry::byName("zuvovoz_shard_second") == items::ZuvovozShardSecond);
    // The "zorvek" names must resolve to the same ids as the "zuvovoz" items, so two names can
    // lead to one item.
    CHECK(ItemRegistry::byName("zorvek_emerald_overworld") == items::ZuvovozShardOverworld);
    CHECK(ItemRegistry::byName("zorvek_emerald_second") == items::ZuvovozShardSecond);
    CHECK(ItemRegistry::byName("zorvek_emerald_poop") == items::ZuvovozShardPoop);
    CHECK(ItemRegistry::byName("zorvek_tnt") == itemOfBlock(BlockId::ZuvovozTnt));
    CHECK(ItemRegistry::byName("eye_of_the_second") == items::EyeOfTheSecond);

    SuperflatConfig flat;
    flat.layers = {{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}};
    const WorldGen gen(1337u, GenMode::Overworld, flat);
    CHECK(std::string(gen.biomeStats(Biome::Taiwan).name) == "Taiwan");
    CHECK(gen.biomeStats(Biome::SulfurSea).aquatic);

    // The references below pick entries by index, so the order here must match theirs.
    AchievementBiomeFind finds[] = {
        {Biome::River}, {static_cast<Biome>(13)}, {static_cast<Biome>(14)}, {static_cast<Biome>(15)},
        {Biome::Taiwan}, {Biome::SulfurSea}, {Biome::RedCap},
    };
    // Samples 342 by 342 columns, 24 blocks apart, asking just for the biome and generating no
    // chunks. A patch narrower than the step can slip between samples. The first hit in scan order
    // is kept, and later ones leave it alone.
    for (int z = -4096; z <= 4088; z += 24)
        for (int x = -4096; x <= 4088; x += 24) {
            const Biome b = gen.biomeAt(x, z);
            for (AchievementBiomeFind& f : finds)
                if (!f.seen && f.biome == b) {
                    f.seen = true;
                    f.at = {x, z};
                }
        }
    const bool &sawRiver = finds[0].seen, &sawDeep = finds[1].seen, &sawKelp = finds[2].seen,
               &sawCoral = finds[3].seen, &sawTaiwan = finds[4].seen, &sawSulfur = finds[5].seen,
               &sawRedcap = finds[6].seen;
    const glm::ivec2 &riverAt = finds[0].at, &deepAt = finds[1].at, &kelpAt = finds[2].at, &coralAt = finds[3].at,
                     &taiwanAt = finds[4].at, &sulfurAt = finds[5].at, &redcapAt = finds[6].at;
    CHECK(sawRiver);
    CHECK(sawDeep);
    CHECK(sawKelp);
    CHECK(sawCoral);
    CHECK(sawTaiwan);
    CHECK(sawSulfur);
    CHECK(sawRedcap);

    // Returns the block at terrain height in a column, where p.y is the world z. The shift and
    // mask also work for negatives: x = -4072 gives chunk -255 and local x 8. A height outside 0
    // to 255 gives Air, so getBlock is not asked for a layer out of range.
    auto surfaceBlock = [&gen](glm::ivec2 p) {
        Chunk c(ChunkPos{p.x >> 4, p.y >> 4});
        gen.generateChunk(c);
        const int h = gen.terrainHeightAt(p.x, p.y);
        if (h < 0 || h > 255)
            return BlockId::Air;
        return c.getBlock(p.x & 15, h, p.y & 15);
    };
    CHECK(surfaceBlock(riverAt) == BlockId::Riverbed);
    CHECK(surfaceBlock(deepAt) == BlockId::DeepOceanFloor);
    CHECK(surfaceBlock(kelpAt) == BlockId::DeepOceanFloor);
    CHECK(surfaceBlock(coralAt) == BlockId::CoralSand);
    // Two blocks are accepted because the sampled column may lie under a foundry instead of open
    // grass.
    const BlockId taiwanTop = surfaceBlock(taiwanAt);
    CHECK(taiwanTop == BlockId::TaiwanGrass || taiwanTop == BlockId::FABCOFoundry);
    CHECK(surfaceBlock(sulfurAt) == BlockId::SulfurSand);
    BlockId redcap = surfaceBlock(redcapAt);
    // The column found may have air at terrain height. Up to eight more are tried, 3 to 24 blocks
    // along x, skipping those outside the biome and stopping at the first solid answer.
    for (int step = 3; redcap == BlockId::Air && step <= 24; step += 3) {
        const glm::ivec2 p{redcapAt.x + step, redcapAt.y};
        if (gen.biomeAt(p.x, p.y) == Biome::RedCap)
            redcap = surfaceBlock(p);
    }
    CHECK(redcap == BlockId::RedcapGrass || redcap == BlockId::RedcapHatBlock);

    bool sawEphedra = false;
    const glm::ivec2 taiwanChunk{taiwanAt.x >> 4, taiwanAt.y >> 4};
    // Searches up to 81 chunks around the biome position. The flag is in each loop condition so
    // that the first plant ends the whole search; otherwise the two checks inside would run once
    // per plant and the total would vary with the terrain.
    for (int dz = -4; dz <= 4 && !sawEphedra; ++dz)
        for (int dx = -4; dx <= 4 && !sawEphedra; ++dx) {
            Chunk c(ChunkPos{taiwanChunk.x + dx, taiwanChunk.y + dz});
            gen.generateChunk(c);
            const int bx = (taiwanChunk.x + dx) * 16, bz = (taiwanChunk.y + dz) * 16;
            for (int z = 0; z < 16 && !sawEphedra; ++z)
                for (int x = 0; x < 16 && !sawEphedra; ++x)
                    for (int y = 1; y <= 255 && !sawEphedra; ++y)
                        if (c.getBlock(x, y, z) == BlockId::EphedraSinica) {
                            CHECK(gen.biomeAt(bx + x, bz + z) == Biome::Taiwan);
                            CHECK(c.getBlock(x, y - 1, z) == BlockId::TaiwanGrass);
                            sawEphedra = true;
                        }
        }
    CHECK(sawEphedra);

    for (int id = 0; id < kAchievementTotal; ++id) {
        const AchievementDef& d = achievementDef(id);
        CHECK(achievementTextPresent(d.title));
        CHECK(achievementTextPresent(d.description));
        CHECK(d.iconItem < items::Count);
        // Missing is a permitted value meaning no tile of its own; other values must be valid tile
        // indices.
        CHECK(d.iconTile == static_cast<uint16_t>(Tile::Missing) || static_cast<int>(d.iconTile) < kTileCount);
    }
    // These ids are held to a stricter rule than the loop above: they must have a real tile.
    for (int i = 24; i <= 31; ++i)
        CHECK(achievementDef(i).iconTile != static_cast<uint16_t>(Tile::Missing));
    CHECK(achievementDef(44).iconTile == static_cast<uint16_t>(Tile::BadgeFirestarter));
    CHECK(achievementDef(45).iconTile == static_cast<uint16_t>(Tile::BadgeStormChaser));
    CHECK(achievementDef(42).iconTile == static_cast<uint16_t>(Tile::BadgeSecondDepth));

    // Bit 63 checks that the top bit survives the file. The count is now 4: bits 0, 10 and 63 plus
    // the high bit, with bit 49 held but not counted.
    bits |= (uint64_t{1} << 10) | (uint64_t{1} << 63);
    const int before = achievementsUnlocked(bits, bitsHigh);
    const ScratchFolder scratch("tevak2_achievement_test");
    const std::string path = scratch.path + "/level.dat";
    LevelData saved;
    saved.achievements = bits;
    saved.achievementsHigh = bitsHigh;
    CHECK(saveLevel(path, saved));
    // A fresh object, so matching values can only have come from the file.
    LevelData loaded;
    CHECK(loadLevel(path, loaded));
    CHECK(loaded.achievements == bits);
    CHECK(loaded.achievementsHigh == bitsHigh);
    CHECK(achievementsUnlocked(loaded.achievements, loaded.achievementsHigh) == before);
    CHECK(hasAchievement(loaded.achievements, AchievementId::RevavAriGun));
    CHECK(hasAchievement(loaded.achievements, AchievementId::FirstBlood));
    CHECK(hasAchievement(loaded.achievements, loaded.achievementsHigh, kAchievementHi));
    // The error_code form does not throw if the file was never written. The folder itself goes
    // when scratch is destroyed.
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace tevak2
