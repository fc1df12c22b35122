/*
 * Builds small block worlds, hands them to the mobgym runners and checks how the mobs fared.
 * Wander scenarios count animals that leave a bounded area, while chase scenarios count zombies
 * that reach a goal past an obstacle. The last chase runs on generated terrain, where a site and
 * start columns must first be found. Every scenario owns its world, so none depends on another's
 * blocks.
 */
#include "selftest/EntityFixture.h"
#include "selftest/MobGym.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "world/Lighting.h"
#include "world/gen/WorldGen.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

using selftest::fillCells;

// Feet height of the first standing place from the top: solid below, two free
// cells, no liquid at the feet; -1 when the column has none.
int surfaceAt(const World& world, int x, int z)
{
    // Scanning downwards makes an upper ledge win over a cave below it. Ground at y 64 with air
    // over it gives 65.
    for (int y = 255; y >= 3; --y) {
        const BlockDef& below = BlockRegistry::get(world.getBlock(x, y - 1, z));
        const BlockDef& feet = BlockRegistry::get(world.getBlock(x, y, z));
        const BlockDef& head = BlockRegistry::get(world.getBlock(x, y + 1, z));
        if (below.solid && !feet.solid && !head.solid && !feet.liquid)
            return y;
    }
    return -1;
}

int roundAway(double v)
{
    // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast would
    // cut towards zero.
    return static_cast<int>(std::lround(v));
}

void cliffPlateau()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {-30, 62, -30}, {30, 62, 30}, BlockId::Stone);
    // The top layer is 69, so cows stand at y 70, while the lower floor is stood on at 63. The
    // limit of 69 passed to wander lies between the two.
    fillCells(*world, {-12, 63, -12}, {11, 69, 11}, BlockId::Stone);
    std::vector<glm::vec3> starts;
    for (float z : {-6.5f, 2.5f})
        for (float x : {-8.5f, -4.5f, -0.5f, 3.5f, 7.5f})
            starts.emplace_back(x, 70.0f, z);
    const mobgym::WanderResult cows = mobgym::wander(*world, EntityType::Cow, starts, 150.0f, 69.0f, 101);
    std::printf("[mobgym] cliff plateau: %d/%d cows walked off, mean travel %.1f, facing error %.1f deg\n", cows.fell,
                static_cast<int>(cows.total), cows.moved, cows.facing);
    CHECK(cows.fell == 0);
    // Without a lower bound on travel, cows that stood still would pass the check above.
    CHECK(cows.moved > 2.0);
    CHECK(cows.facing < 25.0);
}

void lakeIsland()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {-30, 58, -30}, {30, 58, 30}, BlockId::Stone);
    fillCells(*world, {-30, 59, -30}, {30, 64, 30}, BlockId::Water);
    // Has to follow the water fill, since it overwrites the lake's middle with stone. Island and
    // water end at the same height, so sheep stepping off meet water and not a drop.
    fillCells(*world, {-8, 59, -8}, {7, 64, 7}, BlockId::Stone);
    std::vector<glm::vec3> starts;
    for (float z : {-4.5f, 3.5f})
        for (float x : {-5.5f, -2.0f, 1.5f, 5.0f})
            starts.emplace_back(x, 65.0f, z);
    const mobgym::WanderResult sheep = mobgym::wander(*world, EntityType::Sheep, starts, 150.0f, 64.5f, 202);
    std::printf("[mobgym] lake island: %d/%d sheep went into the water, mean travel %.1f\n", sheep.wet,
                static_cast<int>(sheep.total), sheep.moved);
    CHECK(sheep.wet == 0);
    CHECK(sheep.moved > 2.0);
}

void uWallDetour()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {-30, 64, -30}, {30, 64, 30}, BlockId::Stone);
    // Three walls close off the goal on the -x, +x and -z sides. The starts lie behind the -z
    // wall, so the straight line is blocked and the way in is the open end past z 5.
    fillCells(*world, {-5, 65, -4}, {5, 67, -4}, BlockId::Bedrock);
    fillCells(*world, {-5, 65, -4}, {-5, 67, 5}, BlockId::Bedrock);
    fillCells(*world, {5, 65, -4}, {5, 67, 5}, BlockId::Bedrock);
    const mobgym::ChaseResult r =
        mobgym::chase(*world, EntityType::Zombie, {0.5f, 65.0f, 0.5f},
                      {{0.5f, 65.0f, -14.5f}, {-3.5f, 65.0f, -16.5f}, {4.5f, 65.0f, -15.5f}}, 40.0f, 303);
    std::printf("[mobgym] U-wall detour: %d/%d zombies reached the player, mean %.1fs, stuck %.1fs, facing error "
                "%.1f deg\n",
                r.reached, r.total, r.meanSeconds, r.stuckSeconds, r.facing);
    CHECK(r.reached == r.total);
    CHECK(r.meanSeconds < 12.0);
}

void staircase()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {-30, 64, -30}, {30, 64, 30}, BlockId::Stone);
    fillCells(*world, {6, 65, -3}, {12, 70, 6}, BlockId::Stone);
    // Step x is x + 1 blocks high: x 0 is stood on at y 66 and x 5 at 71, level with the platform,
    // so every rise is a single block.
    for (int x = 0; x <= 5; ++x)
        fillCells(*world, {x, 65, 4}, {x, 65 + x, 6}, BlockId::Stone);
    const mobgym::ChaseResult r = mobgym::chase(*world, EntityType::Zombie, {9.5f, 71.0f, 0.5f},
                                                {{-8.5f, 65.0f, -6.5f}, {-6.5f, 65.0f, 8.5f}}, 40.0f, 404);
    std::printf("[mobgym] staircase: %d/%d zombies reached the platform, mean %.1fs, stuck %.1fs\n", r.reached,
                r.total, r.meanSeconds, r.stuckSeconds);
    CHECK(r.reached == r.total);
}

void lavaTrench()
{
    auto world = std::make_unique<World>();
    fillCells(*world, {-30, 60, -30}, {30, 64, 30}, BlockId::Stone);
    // Order matters: air cuts the trench, lava then covers its bottom layer, and the bridge goes
    // in last so the air fill cannot remove it. The bridge at x 9 is one block wide and flush with
    // the ground.
    fillCells(*world, {-30, 61, -2}, {30, 64, 1}, BlockId::Air);
    fillCells(*world, {-30, 61, -2}, {30, 61, 1}, BlockId::Lava);
    fillCells(*world, {9, 64, -2}, {9, 64, 1}, BlockId::Stone);
    const mobgym::ChaseResult r = mobgym::chase(*world, EntityType::Zombie, {0.5f, 65.0f, 8.5f},
                                                {{0.5f, 65.0f, -9.5f}, {-4.5f, 65.0f, -8.5f}}, 40.0f, 505);
    std::printf("[mobgym] lava trench: %d/%d zombies crossed by the bridge, mean %.1fs, stuck %.1fs\n", r.reached,
                r.total, r.meanSeconds, r.stuckSeconds);
    CHECK(r.reached == r.total);
}

// The first plains or forest column above the sea on rings of 16 directions.
bool findSite(const WorldGen& gen, int& siteX, int& siteZ)
{
    for (int d = 0; d <= 2976; d += 32) {
        for (int i = 0; i < 16; ++i) {
            // 0.3927 is a sixteenth of a turn in radians. With d 32 and i 4 the probe is column
            // (0, 32); at d 0 the sixteen probes share the origin.
            const double a = 0.3927 * i;
            const int x = roundAway(std::cos(a) * d);
            const int z = roundAway(std::sin(a) * d);
            const int biome = static_cast<int>(gen.biomeAt(x, z));
            if ((biome == 2 || biome == 3) && gen.terrainHeightAt(x, z) > 64) {
                siteX = x;
                siteZ = z;
                return true;
            }
        }
    }
    return false;
}

void generatedTerrain()
{
    WorldGen gen(1337, GenMode::Overworld, SuperflatConfig{});
    int siteX = 0, siteZ = 0;
    const bool found = findSite(gen, siteX, siteZ);
    CHECK(found);
    auto world = std::make_unique<World>();
    // floor on a double keeps negative columns in the right chunk: -1 gives chunk -1, where
    // integer division would give 0.
    const int cx = static_cast<int>(std::floor(siteX / 16.0)), cz = static_cast<int>(std::floor(siteZ / 16.0));
    // Seven by seven chunks leave 48 blocks on each side of the site's chunk, more than the
    // largest start radius of 23.
    for (int dz = -3; dz <= 3; ++dz)
        for (int dx = -3; dx <= 3; ++dx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx + dx, cz + dz});
            gen.generateChunk(*c);
            Lighting::computeChunk(*c);
            c->setState(Chunk::State::Stitched);
            world->insertChunk(c);
        }
    const int goalY = surfaceAt(*world, siteX, siteZ);
    const glm::vec3 goal(siteX + 0.5f, static_cast<float>(goalY), siteZ + 0.5f);
    std::vector<glm::vec3> starts;
    uint32_t x = 5369127;
    for (int tries = 0; tries < 40 && starts.size() < 8; ++tries) {
        // A xorshift step from a fixed nonzero seed, so the same sequence of candidate columns
        // comes out on every run.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const double angle = (x % 6283) * 0.001;
        const int radius = static_cast<int>((x >> 13) % 10) + 14;
        const int colX = siteX + roundAway(std::cos(angle) * radius);
        const int colZ = siteZ + roundAway(std::sin(angle) * radius);
        const int h = surfaceAt(*world, colX, colZ);
        // Drops columns without a standing place, for which h is -1, and those more than 9 blocks
        // above or below the goal.
        if (h >= 1 && std::abs(h - goalY) <= 9)
            starts.emplace_back(colX + 0.5f, static_cast<float>(h), colZ + 0.5f);
    }
    const mobgym::ChaseResult r = mobgym::chase(*world, EntityType::Zombie, goal, starts, 45.0f, 606);
    std::printf("[mobgym] generated terrain (%d,%d): %d/%d zombies reached the player, mean %.1fs, stuck %.1fs, "
                "facing error %.1f deg\n",
                siteX, siteZ, r.reached, r.total, r.meanSeconds, r.stuckSeconds, r.facing);
    // Three quarters are enough, in whole numbers: of 8 zombies 6 pass, as 24 >= 24, and 5 do not,
    // as 20 < 24.
    CHECK(r.reached * 4 >= r.total * 3);
}

} // namespace

void testMobNavigationGym()
{
    std::puts("[selftest] mob navigation gym");
    cliffPlateau();
    lakeIsland();
    uWallDetour();
    staircase();
    lavaTrench();
    generatedTerrain();
}

} // namespace tevak2
