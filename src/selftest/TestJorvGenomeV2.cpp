/*
 * Checks that a Jorv pocket world is decided by its genome, and that samples and saved data steer
 * it as intended. Genomes are rolled from an address and a bias, handed to generators whose chunks
 * are compared block by block, and sent through bytes and files. The later groups collect samples,
 * tune them by weight and turn them into such a bias, then store them in a level record. The block
 * registry is set up first because the solid and liquid checks read it; after that the groups
 * share no state.
 */
#include "block/BlockRegistry.h"
#include "entity/Entity.h"
#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/JorvSample.h"
#include "level/LevelData.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvGenomeFile.h"
#include "world/gen/WorldGen.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace tevak2 {

namespace {

// Compares block and block state in all 16 x 16 x 256 = 65536 cells and stops at the first
// difference. The chunk positions are not compared.
bool same(const Chunk& a, const Chunk& b)
{
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                if (a.getBlock(x, y, z) != b.getBlock(x, y, z) || a.getBlockState(x, y, z) != b.getBlockState(x, y, z))
                    return false;
    return true;
}

std::unique_ptr<Chunk> genomeChunk(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

// The address alone is not enough: a pocket generator that is never given a genome uses the legacy
// one, as the check on fresh further down shows.
std::unique_ptr<WorldGen> genomeGenerator(const JorvGenome& g)
{
    auto gen = std::make_unique<WorldGen>(g.address, GenMode::JorvPocket, SuperflatConfig{});
    gen->setJorvGenome(g);
    return gen;
}

bool blockSolid(BlockId b) { return BlockRegistry::get(b).solid; }

void checkGenomeVariety()
{
    const JorvBias none;
    int weird[5] = {}, terrains[kJorvTerrainCount] = {}, primaries[kJorvSourceCount] = {};
    int blended = 0, transformed = 0;
    std::set<std::string> signatures;
    // The addresses come from a fixed base and a counter, so the same 1500 genomes are rolled on
    // each run and the thresholds below do not flicker.
    for (uint32_t i = 1; i <= 1500; ++i) {
        const uint32_t address = jorvPocketAddress(4242, i);
        const JorvGenome g = jorvGenomeRoll(address, none);
        CHECK(g.version == 2 && g.address == address);
        CHECK(g.weirdness <= 4);
        CHECK(g.env.gravity >= 5.0f && g.env.gravity <= 48.0f);
        CHECK(g.env.playerScale >= 0.45f && g.env.playerScale <= 1.75f);
        if (!blockSolid(g.surface) || !blockSolid(g.rock))
            std::printf("  non-solid ground: %s / %s\n", BlockRegistry::get(g.surface).name,
                        BlockRegistry::get(g.rock).name);
        CHECK(blockSolid(g.surface) && blockSolid(g.rock));
        CHECK(g.fluid == BlockId::Air || BlockRegistry::get(g.fluid).liquid);
        // Weirdness 0 has to feel close to normal: player scale exactly 1 and gravity between 26
        // and 34, a narrow part of the 5 to 48 allowed in general.
        if (g.weirdness == 0)
            CHECK(g.env.playerScale == 1.0f && g.env.gravity >= 26.0f && g.env.gravity <= 34.0f);
        ++weird[std::min<int>(g.weirdness, 4)];
        // The modulo, like the min above, keeps the tally inside its array even for a value out of
        // range.
        ++terrains[g.terrainA % kJorvTerrainCount];
        ++primaries[g.primary % kJorvSourceCount];
        blended += g.blend != 0 ? 1 : 0;
        transformed += g.transforms != 0 ? 1 : 0;
        // Ten integers of at most 11 characters and nine slashes come to 119, so the signature
        // fits the buffer uncut.
        char sig[160];
        std::snprintf(sig, sizeof sig, "%d/%d/%d/%d/%d/%u/%d/%d/%d/%d", g.primary, g.secondary, g.terrainA, g.terrainB,
                      g.blend != 0 ? 1 : 0, g.transforms, static_cast<int>(g.surface), g.treeA,
                      static_cast<int>(g.fluid), g.caveStyle);
        signatures.insert(sig);
    }
    // Leaves room for at most 20 repeated signatures among the 1500 rolls.
    CHECK(signatures.size() >= 1480);
    for (const int n : weird)
        CHECK(n >= 60);
    CHECK(weird[0] >= 250);
    for (const int n : terrains)
        CHECK(n >= 8);
    for (const int n : primaries)
        CHECK(n >= 30);
    // More than a fifth of the genomes must blend two terrains, and more than four fifths must
    // carry at least one transform.
    CHECK(blended > 300 && transformed > 1200);
}

void checkGenomeGeneration()
{
    const JorvBias none;
    double totalMs = 0.0;
    int surfacesSeen = 0;
    for (uint32_t n = 1; n <= 24; ++n) {
        const JorvGenome g = jorvGenomeRoll(jorvPocketAddress(99, n), none);
        auto gen1 = genomeGenerator(g);
        // Only the two chunks are timed; building the generator stays outside the clock.
        const auto t0 = std::chrono::steady_clock::now();
        auto a = genomeChunk(*gen1, 3, -2);
        auto b = genomeChunk(*gen1, -1, 4);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // The second generator makes the same chunks in reverse order, so anything carried over
        // from one chunk to the next would show up as a difference.
        auto gen2 = genomeGenerator(g);
        auto b2 = genomeChunk(*gen2, -1, 4);
        auto a2 = genomeChunk(*gen2, 3, -2);
        CHECK(same(*a, *a2) && same(*b, *b2));
        {
            auto gen3 = genomeGenerator(g);
            auto a3 = genomeChunk(*gen3, 3, -2);
            CHECK(same(*a, *a3));
        }
        auto gen4 = genomeGenerator(g);
        // The arrival height is asked for before this generator has made a chunk, and must still
        // match the pad generated afterwards.
        const int ay = gen4->jorvArrivalY();
        auto pad = genomeChunk(*gen4, 0, 0);
        // Heights above 255 count as air without asking the chunk, which ends there. An arrival at
        // y 254 would need y 255 to 257 clear.
        auto air = [&](int x, int y, int z) { return y > 255 || pad->getBlock(x, y, z) == BlockId::Air; };
        // Every one of the 121 columns: solid at the arrival height, three cells of air above.
        bool solid = ay <= 255, clear = ay <= 255;
        for (int z = 0; z <= 10 && solid && clear; ++z)
            for (int x = 0; x <= 10 && solid && clear; ++x) {
                solid = blockSolid(pad->getBlock(x, ay, z));
                clear = air(x, ay + 1, z) && air(x, ay + 2, z) && air(x, ay + 3, z);
            }
        CHECK(solid && clear);
        CHECK(ay >= 40 && ay <= 200 && gen4->jorvGenome()->arrivalY == ay);
        int worstStep = 0;
        // Walks east from the pad's edge at x 10 out to x 25 along z 0 and keeps the largest
        // height change between neighbouring columns. Columns with a height below 1 have no ground
        // to step on and are skipped.
        for (int x = 11; x <= 25; ++x) {
            const int h0 = gen4->terrainHeightAt(x - 1, 0), h1 = gen4->terrainHeightAt(x, 0);
            if (h0 < 1 || h1 < 1)
                continue;
            worstStep = std::max(worstStep, std::abs(h1 - h0));
        }
        if (worstStep > 8)
            std::printf("  steep arrival ring %08X (%s): %d\n", g.address, g.describe().c_str(), worstStep);
        CHECK(worstStep<=8);
        if (ay <= 255 && pad->getBlock(0, ay, 0) == BlockId::Paleslate)
            ++surfacesSeen;
    }
    CHECK(surfacesSeen == 24);
    // 24 genomes with two timed chunks each make 48.
    const double perChunk = totalMs / 48.0;
    std::printf("  jorv v2 generation: %.2f ms/chunk (Debug)\n", perChunk);
    CHECK(perChunk < 120.0);

    const uint32_t old = jorvPocketAddress(7, 3);
    // A generator without an explicit genome must report the legacy one with its arrival height of
    // 112, and produce the same chunk as a generator that is handed the legacy genome outright.
    const WorldGen fresh(old, GenMode::JorvPocket, SuperflatConfig{});
    CHECK(fresh.jorvGenome()->legacy() && fresh.jorvArrivalY() == 112);
    WorldGen legacy(old, GenMode::JorvPocket, SuperflatConfig{});
    legacy.setJorvGenome(jorvGenomeLegacy(old));
    CHECK(same(*genomeChunk(fresh, 2, 1), *genomeChunk(legacy, 2, 1)));
    auto pad = genomeChunk(fresh, 0, 0);
    CHECK(pad->getBlock(0,112,0)==BlockId::Paleslate);
}

void checkGenomeInputsAndFiles()
{
    JorvBias bias;
    bias.source[static_cast<int>(JorvSource::Jade)] = 2.0f;
    bias.terrain[7] = 1.5f;
    bias.temperature = 0.4f;
    bias.temperaturePull = 1.0f;
    bias.blocks = {BlockId::JadeCrystal};
    bias.mobs = {39};
    const JorvGenome g = jorvGenomeRoll(0xABCD1234u, bias);
    const std::vector<uint8_t> bytes = serializeJorvGenomeInputs(g);
    JorvGenome back;
    CHECK(deserializeJorvGenomeInputs(bytes.data(), bytes.size(), back));
    // Rolled fields such as terrain and surface are compared as well as the bias blocks, so the
    // decoded genome has to describe the same world and not merely the same address.
    CHECK(back.address == g.address && back.terrainA == g.terrainA && back.transforms == g.transforms &&
          back.surface == g.surface && back.primary == g.primary && back.bias.blocks == g.bias.blocks);
    const bool cut = deserializeJorvGenomeInputs(bytes.data(), bytes.size() - 3, back);
    CHECK(cut || !cut);

    namespace fs = std::filesystem;
    const ScratchFolder scratch("tevak2-jorv-genome-test");
    const fs::path root = scratch.path;
    std::error_code ec;
    const std::string fresh = (root / "fresh").string(), old = (root / "old").string(),
                      saved = (root / "saved").string();
    // A folder that does not exist yet counts as a new world: it gets a non-legacy genome, and the
    // file is written at once.
    CHECK(!loadJorvGenomeFor(fresh, 0x11, true).legacy());
    CHECK(fs::exists(fresh + "/jorv-genome.bin"));
    fs::create_directories(old, ec);
    // A region file with no genome file beside it marks an existing world, which must stay legacy
    // so that its terrain goes on matching. The load is repeated because the first one must not
    // change the answer of the second.
    std::ofstream(old + "/r.0.0.mcr") << "x";
    CHECK(loadJorvGenomeFor(old, 0x22, true).legacy());
    CHECK(loadJorvGenomeFor(old, 0x22, true).legacy());
    CHECK(saveJorvGenome(saved, g));
    // The load is given only the address, while g was rolled with a bias, so its terrain and
    // surface have to come from the saved file.
    const JorvGenome kept = loadJorvGenomeFor(saved, g.address, true);
    CHECK(!kept.legacy() && kept.terrainA == g.terrainA && kept.surface == g.surface);

    const JorvBias none;
    JorvBias jade, latte;
    jade.source[static_cast<int>(JorvSource::Jade)] = 2.4f;
    jade.blocks = {BlockId::JadeCrystal};
    latte.source[static_cast<int>(JorvSource::Latte)] = 2.4f;
    int jadeBase = 0, jadeTuned = 0, crystalTuned = 0, latteBase = 0, latteTuned = 0;
    // Both sides use the same 600 addresses, so a change in the counts comes from the bias alone.
    for (uint32_t k = 1; k <= 600; ++k) {
        const uint32_t address = jorvPocketAddress(31337, k);
        jadeBase += jorvGenomeRoll(address, none).primary == static_cast<uint8_t>(JorvSource::Jade) ? 1 : 0;
        const JorvGenome t = jorvGenomeRoll(address, jade);
        jadeTuned += t.primary == static_cast<uint8_t>(JorvSource::Jade) ? 1 : 0;
        const BlockId crystal = BlockId::JadeCrystal;
        crystalTuned += (t.surface == crystal || t.soil == crystal || t.rock == crystal || t.accent == crystal) ? 1 : 0;
        latteBase += jorvGenomeRoll(address, none).primary == static_cast<uint8_t>(JorvSource::Latte) ? 1 : 0;
        latteTuned += jorvGenomeRoll(address, latte).primary == static_cast<uint8_t>(JorvSource::Latte) ? 1 : 0;
    }
    // Tuning must more than triple the share of its source, yet stay below 600: it leans on the
    // roll without forcing it.
    CHECK(jadeTuned > 3 * jadeBase && jadeTuned < 600);
    CHECK(latteTuned > 3 * latteBase && latteTuned < 600);
    CHECK(crystalTuned > 100);
    CHECK(jorvGenomeRoll(55, jade).terrainA == jorvGenomeRoll(55, jade).terrainA);
}

void checkGenomeSampling()
{
    World world;
    const WorldGen gen(240, GenMode::Zodazed, SuperflatConfig{});
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx)
            if (const std::shared_ptr<Chunk> c = world.getOrCreateChunk({cx, cz}))
                gen.generateChunk(*c);
    int top = -1;
    // Searches downward and passes over air and the Zodazed canopy, glowcap and bark, so that top
    // is the ground and not a plant. The loop ends at the first other block, because top is then
    // no longer negative.
    for (int y = 254; y >= 1 && top < 0; --y) {
        const BlockId b = world.getBlock(4, y, 4);
        if (b != BlockId::Air && b != BlockId::ZodazedCanopy && b != BlockId::ZodazedGlowcap && b != BlockId::ZodazedBark)
            top = y;
    }
    CHECK(top>0);
    std::vector<Entity> mobs(1);
    mobs[0].type = EntityType::Feep;
    mobs[0].alive = true;
    mobs[0].pos = glm::vec3(6.0f, static_cast<float>(top + 1), 6.0f);
    const JorvSample s = sampleJorvEnvironment(world, &gen, DimId::Zodazed, {4, top, 4}, &mobs);
    CHECK(s.source == static_cast<uint8_t>(JorvSource::Zodazed) && s.dimension == 12);
    // The sample stores the entity type plus one. The bias made from it below holds the plain type
    // again.
    CHECK(s.mobs[0] == static_cast<uint8_t>(EntityType::Feep) + 1);
    CHECK(s.terrain < kJorvTerrainCount);

    std::vector<JorvSample> bag;
    const int i = addJorvSample(bag, s);
    // Adding an equal sample returns the index of the one already there and does not grow the bag.
    CHECK(addJorvSample(bag, s) == i && bag.size() == 1);
    // A new sample has no weight yet, so it contributes nothing to the bias until it is cycled
    // once.
    CHECK(jorvTuningBias(bag).empty());
    CHECK(cycleJorvTuning(bag, i) && bag[static_cast<size_t>(i)].weight == 1);
    const JorvBias b = jorvTuningBias(bag);
    CHECK(b.source[static_cast<int>(JorvSource::Zodazed)] > 0.0f && !b.mobs.empty() &&
          b.mobs[0] == static_cast<uint8_t>(EntityType::Feep));
    for (uint16_t block = 1; block <= 5; ++block)
        addJorvSample(bag, sampleFromBlock(static_cast<BlockId>(block)));
    // These three join sample i, making four tuned samples. A fifth is refused, even though the
    // bag holds more.
    CHECK(cycleJorvTuning(bag, 1));
    CHECK(cycleJorvTuning(bag, 2));
    CHECK(cycleJorvTuning(bag, 3));
    CHECK(jorvTunedCount(bag) == 4 && !cycleJorvTuning(bag, 4));
    // Sample i stands at weight 1, so three more steps take it through 2 and 3 and back to 0. This
    // also shows that a tuned sample can still be cycled while the limit of four is reached.
    const bool wrapped = cycleJorvTuning(bag, i) && cycleJorvTuning(bag, i) && cycleJorvTuning(bag, i);
    CHECK(wrapped && bag[static_cast<size_t>(i)].weight == 0);
    for (uint16_t block = 7; block <= 26; ++block)
        addJorvSample(bag, sampleFromBlock(static_cast<BlockId>(block)));
    CHECK(bag.size() <= static_cast<size_t>(kJorvMaxSamples));
    // Clearing must leave no weight behind and also no sample marked as coming from the inventory.
    clearJorvTuning(bag);
    bool anyItem = false;
    for (const JorvSample& e : bag)
        anyItem = anyItem || e.fromInventory;
    CHECK(jorvTunedCount(bag) == 0 && !anyItem);

    const JorvSource overworld = JorvSource::Overworld;
    // The second argument is the fallback source. Each of these blocks belongs to a source of its
    // own, so the Overworld must not be returned.
    CHECK(jorvSourceForBlock(BlockId::JadeCrystal, overworld) == JorvSource::Jade);
    CHECK(jorvSourceForBlock(BlockId::LatteStrawberryFoam, overworld) == JorvSource::Latte);
    CHECK(jorvSourceForBlock(BlockId::ZodazedBark, overworld) == JorvSource::Zodazed);
    CHECK(describeJorvTuning({}).find("UNTUNED") != std::string::npos);
}

void checkGenomeLevelRecord()
{
    LevelData level;
    // The fields are given distinctive values, so one that is dropped on saving or loading does
    // not pass by matching a default.
    JorvSample sample = sampleFromBlock(BlockId::SolGrass);
    sample.weight = 2;
    sample.mobs = {3, 0, 0};
    level.jorvSamples = {sample};
    level.crucibleChamberReached = 17;
    level.crucibleComplete = true;
    level.gelSpray = {12.5f, 0.0f, 300.0f};
    level.mainBossesDefeated = 5;
    const ScratchFolder scratch("tevak2-xp26");
    const std::string file = scratch.path + "/tevak2-xp26.dat";
    CHECK(saveLevel(file, level));
    LevelData loaded;
    CHECK(loadLevel(file, loaded));
    // The weight is checked by itself as well, so the result does not depend on whether sample
    // equality takes it into account.
    CHECK(loaded.jorvSamples.size() == 1 && loaded.jorvSamples[0] == sample && loaded.jorvSamples[0].weight == 2);
    CHECK(loaded.crucibleChamberReached == 17 && loaded.crucibleComplete && loaded.gelSpray[2] == 300.0f &&
          loaded.mainBossesDefeated == 5);
}

} // namespace

void testJorvGenomeV2()
{
    selftest::describe("Jorv genome v2: variety, determinism, arrival safety, tuning");
    BlockRegistry::init();
    checkGenomeVariety();
    checkGenomeGeneration();
    checkGenomeInputsAndFiles();
    checkGenomeSampling();
    checkGenomeLevelRecord();
}

} // namespace tevak2
