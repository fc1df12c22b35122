/*
 * Checks how an address and a bias of weights become a genome, and how that genome is stored and
 * read back. The roll is pure, so the stored form holds just the inputs (version, address and
 * bias), and reading it rolls the terrain, blocks and transforms afresh. The tests go from
 * clamping a bias, through the roll and its description, to the byte layout, then to loading by
 * folder and saves interrupted by a kill. Several byte tests share one bias with a single block
 * and a single mob, and their fixed offsets depend on those two counts.
 */
#include "block/BlockRegistry.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvGenomeFile.h"

#include "support/SaveFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <tuple>

using namespace tevak2;

namespace {

// Spreads consecutive indices over the 32-bit range. The multipliers are odd and the xor-shifts
// can be undone, so for one seed different indices give different addresses; a repeated genome in
// a sweep is then never due to a repeated address.
uint32_t genomeTestAddress(uint32_t seed, uint32_t index)
{
    uint32_t h = seed ^ 0xC137B00Bu ^ (index * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Exactly one block and one mob, so the stored form has the block count at byte 57, the block id
// at 58 and 59, the mob count at 60 and the mob at 61. Adding an entry here shifts the offsets
// used by the damaged-input cases.
JorvBias jadeLeaningBias()
{
    JorvBias b;
    b.source[static_cast<int>(JorvSource::Jade)] = 2.0f;
    b.terrain[7] = 1.5f;
    b.temperature = 0.4f;
    b.temperaturePull = 1.0f;
    b.blocks = {BlockId::JadeCrystal};
    b.mobs = {39};
    return b;
}

} // namespace

TEST(JorvGenomeNames, OutOfRangeValuesFallBack)
{
    EXPECT_STREQ(jorvSourceName(JorvSource::Latte), "Liminal Latte");
    EXPECT_STREQ(jorvSourceName(static_cast<JorvSource>(11)), "Void");
    EXPECT_STREQ(jorvSourceName(static_cast<JorvSource>(255)), "Void");
    EXPECT_STREQ(jorvTerrainName(JorvTerrain::CanopyFloor), "Canopy Floor");
    EXPECT_STREQ(jorvTerrainName(static_cast<JorvTerrain>(200)), "Strata");
    EXPECT_STREQ(jorvTransformName(-1), "?");
    // Index 16 is the last transform with a name, so 17 tests the upper edge exactly and -1 the
    // lower one.
    EXPECT_STREQ(jorvTransformName(17), "?");
    EXPECT_STREQ(jorvTransformName(16), "sky pillars");
}

TEST(JorvBias, ClampTrimsThenFilters)
{
    JorvBias b;
    // Infinity is not a large weight to be capped at 4 like the 9 below it: it becomes 0, just as
    // NaN does.
    b.source[0] = std::numeric_limits<float>::infinity();
    b.source[1] = 9.0f;
    b.source[2] = -2.0f;
    b.source[3] = std::nanf("");
    b.temperature = -3.0f;
    // Air and id 448 are dropped while 5 and 6 stay in the order given, so the result is {5, 6}.
    b.blocks = {BlockId::Air, static_cast<BlockId>(5), static_cast<BlockId>(448), static_cast<BlockId>(6)};
    b.mobs = {157, 3};
    b.clamp();
    EXPECT_EQ(b.source[0], 0.0f);
    EXPECT_EQ(b.source[1], 4.0f);
    EXPECT_EQ(b.source[2], 0.0f);
    EXPECT_EQ(b.source[3], 0.0f);
    EXPECT_EQ(b.temperature, -1.0f);
    ASSERT_EQ(b.blocks.size(), 2u);
    EXPECT_EQ(b.blocks[0], static_cast<BlockId>(5));
    EXPECT_EQ(b.blocks[1], static_cast<BlockId>(6));
    EXPECT_EQ(b.mobs, std::vector<uint8_t>{3});

    // Trimmed to eight before filtering: eight bad ids and two good ones leave nothing.
    JorvBias late;
    // The eight entries of id 500 fill the whole allowance, so Stone and Dirt, ninth and tenth,
    // are cut off before anything checks whether the ids are valid. Filtering first would have
    // kept both.
    late.blocks.assign(8, static_cast<BlockId>(500));
    late.blocks.push_back(BlockId::Stone);
    late.blocks.push_back(BlockId::Dirt);
    late.clamp();
    EXPECT_TRUE(late.blocks.empty());

    JorvBias warm;
    warm.temperature = 0.5f;
    // A temperature with no pull has no effect on a roll, so the bias still counts as empty. Any
    // comparison against an empty bias has to look at the pull and not at the temperature.
    EXPECT_TRUE(warm.empty());
    warm.temperaturePull = 0.1f;
    EXPECT_FALSE(warm.empty());
}

TEST(JorvGenomeRoll, IsPureAndKeepsItsInvariants)
{
    BlockRegistry::init();
    const JorvBias empty;
    int weirdnessCount[5] = {};
    // Holds a tuple of the main visible choices per genome, so that its size counts how many rolls
    // differ in at least one of them.
    std::set<std::tuple<int, int, int, int, int, uint32_t, int, int, int, int>> combos;
    for (uint32_t i = 1; i <= 1500; ++i) {
        const uint32_t address = genomeTestAddress(4242, i);
        const JorvGenome g = jorvGenomeRoll(address, empty);
        ASSERT_EQ(g.version, 2);
        ASSERT_EQ(g.address, address);
        ASSERT_LE(g.weirdness, 4);
        ++weirdnessCount[g.weirdness];
        EXPECT_GE(g.env.gravity, 5.0f);
        EXPECT_LE(g.env.gravity, 48.0f);
        EXPECT_GE(g.env.playerScale, 0.45f);
        EXPECT_LE(g.env.playerScale, 1.75f);
        for (BlockId b : {g.surface, g.soil, g.rock, g.accent, g.surfaceB, g.soilB, g.rockB, g.stranger})
            EXPECT_TRUE(BlockRegistry::get(b).solid) << BlockRegistry::get(b).name << " at " << address;
        EXPECT_TRUE(g.fluid == BlockId::Air || BlockRegistry::get(g.fluid).liquid);
        // Sea and fluid go together: a sea level of 0 means the fluid is Air, and a level other
        // than 0 means there is a liquid to fill it.
        EXPECT_EQ(g.seaLevel == 0, g.fluid == BlockId::Air);
        // The lowest weirdness keeps a pocket close to normal: player scale exactly 1, gravity
        // within 26 to 34 instead of 5 to 48, no terrain blend, and at most one transform out of
        // five permitted ones.
        if (g.weirdness == 0) {
            EXPECT_EQ(g.env.playerScale, 1.0f);
            EXPECT_GE(g.env.gravity, 26.0f);
            EXPECT_LE(g.env.gravity, 34.0f);
            EXPECT_EQ(g.blend, 0);
            EXPECT_LE(g.transformCount(), 1);
            // Masking out the permitted bits must leave zero. A roll with kTerraced alone passes,
            // while kWarped would survive the mask and fail.
            EXPECT_EQ(g.transforms & ~(jorvfx::kChasms | jorvfx::kTerraced | jorvfx::kMegaflora | jorvfx::kSpikes
                                       | jorvfx::kArches),
                      0u);
        }
        if (g.weirdness == 4) {
            EXPECT_GE(g.transformCount(), 5);
            EXPECT_LE(g.transformCount(), 8);
        }
        combos.insert({g.primary, g.secondary, g.terrainA, g.terrainB, g.blend, g.transforms,
                       static_cast<int>(g.surface), g.treeA, static_cast<int>(g.fluid), g.caveStyle});
    }
    // Of 1500 rolls at most 20 may repeat an earlier combination, which leaves room for chance
    // repeats but not for a roll that ignores much of the address.
    EXPECT_GE(combos.size(), 1480u);
    EXPECT_GE(weirdnessCount[0], 250);
    // Each of the five levels must turn up in at least 60 of 1500 rolls, or 4 percent, so no level
    // can fade out when the odds are tuned.
    for (int n : weirdnessCount)
        EXPECT_GE(n, 60);

    const JorvGenome a = jorvGenomeRoll(0xABCD1234u, jadeLeaningBias());
    const JorvGenome b = jorvGenomeRoll(0xABCD1234u, jadeLeaningBias());
    // The serialized form covers just the inputs, so equal bytes say little about the roll itself.
    // The sky colour, description and chosen fields are therefore compared separately below.
    EXPECT_EQ(serializeJorvGenomeInputs(a), serializeJorvGenomeInputs(b));
    EXPECT_EQ(std::memcmp(a.zenithColor, b.zenithColor, sizeof a.zenithColor), 0);
    EXPECT_EQ(a.describe(), b.describe());
    EXPECT_EQ(std::tie(a.terrainA, a.transforms, a.surface, a.fauna[0], a.env.gravity),
              std::tie(b.terrainA, b.transforms, b.surface, b.fauna[0], b.env.gravity));
}

TEST(JorvGenomeRoll, BiasTiltsButDoesNotForce)
{
    BlockRegistry::init();
    JorvBias jade;
    jade.source[static_cast<int>(JorvSource::Jade)] = 2.4f;
    jade.blocks = {BlockId::JadeCrystal};
    int base = 0, tuned = 0, crystal = 0;
    for (uint32_t k = 1; k <= 600; ++k) {
        const uint32_t address = genomeTestAddress(31337, k);
        // The same address is rolled without and with the bias, so the difference between the two
        // counts comes from the bias and not from a different sample. Each comparison adds 0 or 1.
        base += jorvGenomeRoll(address, JorvBias{}).primary == static_cast<uint8_t>(JorvSource::Jade);
        const JorvGenome g = jorvGenomeRoll(address, jade);
        tuned += g.primary == static_cast<uint8_t>(JorvSource::Jade);
        crystal += g.surface == BlockId::JadeCrystal || g.soil == BlockId::JadeCrystal
                || g.rock == BlockId::JadeCrystal || g.accent == BlockId::JadeCrystal;
    }
    // The bias must more than triple the Jade count, yet fall short of all 600 rolls. With 40 Jade
    // primaries unbiased, for example, the biased count has to be at least 121.
    EXPECT_GT(tuned, 3 * base);
    EXPECT_LT(tuned, 600);
    EXPECT_GT(crystal, 100);

    // A flower is no ground, but it is a plant.
    JorvBias flowers;
    // A biased block is used only in a role it can fill, so the flower has to become the plant in
    // each roll while the surface and the rock stay something else.
    flowers.blocks = {BlockId::Flower};
    for (uint32_t k = 1; k <= 50; ++k) {
        const JorvGenome g = jorvGenomeRoll(genomeTestAddress(77, k), flowers);
        EXPECT_EQ(g.plant, BlockId::Flower);
        EXPECT_NE(g.surface, BlockId::Flower);
        EXPECT_NE(g.rock, BlockId::Flower);
    }
}

TEST(JorvGenomeDescription, NamesTerrainsSourcesAndThreeTransforms)
{
    JorvGenome g;
    g.weirdness = 2;
    g.terrainA = static_cast<uint8_t>(JorvTerrain::Hills);
    g.terrainB = static_cast<uint8_t>(JorvTerrain::Islands);
    g.blend = 1;
    g.primary = static_cast<uint8_t>(JorvSource::Overworld);
    g.secondary = static_cast<uint8_t>(JorvSource::Jade);
    // Four transforms are set but three are named: sky pillars, the last in the list, is left out
    // of the expected text.
    g.transforms = jorvfx::kWarped | jorvfx::kChasms | jorvfx::kSpikes | jorvfx::kSkyPillars;
    EXPECT_EQ(g.describe(), "STRANGE Hills x Islands | Overworld + Jade | warped, chasms, spikes");

    JorvGenome plain;
    plain.terrainA = static_cast<uint8_t>(JorvTerrain::Continents);
    plain.blend = 2; // the same terrain twice shows once
    plain.terrainB = plain.terrainA;
    EXPECT_EQ(plain.describe(), "ORDINARY Continents | Overworld");
    plain.transforms = jorvfx::kTerraced;
    EXPECT_EQ(plain.describe(), "ORDINARY Continents | Overworld | terraced");

    const JorvGenome old = jorvGenomeLegacy(0x1234u);
    // A legacy genome is described by its pocket profile name, which is looked up from the address
    // alone, in place of terrains and sources.
    EXPECT_EQ(old.describe(), std::string("LEGACY ") + jorvPocketProfileName(0x1234u));
    EXPECT_EQ(old.arrivalY, 112);
    EXPECT_TRUE(old.legacy());
}

TEST(JorvGenomeInputs, RoundTripIsByteExact)
{
    const JorvGenome g = jorvGenomeRoll(0xABCD1234u, jadeLeaningBias());
    const std::vector<uint8_t> bytes = serializeJorvGenomeInputs(g);
    // 131 bytes is the size with no blocks and no mobs. A block id takes two bytes and a mob id
    // one, so this bias gives 134.
    ASSERT_EQ(bytes.size(), 131u + 2u + 1u);
    EXPECT_EQ(bytes[0], 0x47);
    EXPECT_EQ(bytes[3], 0x54);
    JorvGenome back;
    ASSERT_TRUE(deserializeJorvGenomeInputs(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.address, g.address);
    EXPECT_EQ(back.terrainA, g.terrainA);
    EXPECT_EQ(back.surface, g.surface);
    EXPECT_EQ(back.bias.blocks, g.bias.blocks);
    EXPECT_EQ(serializeJorvGenomeInputs(back), bytes);

    JorvGenome many;
    // Ten of each are written as eight, the most a bias may hold: 131 + 8 * 2 + 8 = 155.
    many.bias.blocks.assign(10, BlockId::Stone);
    many.bias.mobs.assign(10, 3);
    EXPECT_EQ(serializeJorvGenomeInputs(many).size(), 155u);
    EXPECT_EQ(serializeJorvGenomeInputs(JorvGenome{}).size(), 131u);
}

// The inputs against an image laid out by hand from the byte table: read
// back to the address and bias it holds, written back to the same bytes.
TEST(JorvGenomeInputs, GoldenImageReadsAndWritesBothWays)
{
    std::vector<uint8_t> g;
    // The helpers build the image low byte first: u32(0xABCD1234) appends 34, 12, CD, AB. They are
    // written out here instead of calling the serializer, so a change of layout there cannot go
    // unnoticed.
    auto u8 = [&g](uint32_t v) { g.push_back(static_cast<uint8_t>(v)); };
    auto u16 = [&](uint32_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto f32 = [&](float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    };
    JorvBias bias;
    for (uint32_t v : {0x47, 0x52, 0x32, 0x54})
        u8(v);
    u8(2);
    u32(0xABCD1234u);
    // Each weight goes into the bias and the image in the same step, which keeps the two in
    // agreement. The order of the blocks of code from here to the temperature pull is the byte
    // order itself and must not be changed.
    for (int i = 0; i < kJorvSourceCount; ++i) {
        bias.source[i] = i == 3 ? 2.0f : i == 7 ? 0.5f : 0.0f;
        f32(bias.source[i]);
    }
    bias.blocks = {BlockId::JadeCrystal, BlockId::Stone};
    u8(2);
    for (BlockId b : bias.blocks)
        u16(static_cast<uint32_t>(b));
    bias.mobs = {39, 4, 120};
    u8(3);
    for (uint8_t m : bias.mobs)
        u8(m);
    for (int i = 0; i < kJorvTerrainCount; ++i) {
        bias.terrain[i] = i == 7 ? 1.5f : i == 15 ? 0.25f : 0.0f;
        f32(bias.terrain[i]);
    }
    f32(bias.temperature = -0.4f);
    f32(bias.temperaturePull = 1.0f);
    // Two blocks and three mobs add 4 and 3 bytes to the fixed 131, giving 138.
    ASSERT_EQ(g.size(), 131u + 2u * 2u + 3u);

    JorvGenome read;
    ASSERT_TRUE(deserializeJorvGenomeInputs(g.data(), g.size(), read));
    const JorvGenome rolled = jorvGenomeRoll(0xABCD1234u, bias);
    EXPECT_EQ(read.version, 2);
    EXPECT_EQ(read.address, 0xABCD1234u);
    EXPECT_EQ(std::memcmp(read.bias.source, bias.source, sizeof bias.source), 0);
    EXPECT_EQ(std::memcmp(read.bias.terrain, bias.terrain, sizeof bias.terrain), 0);
    EXPECT_EQ(read.bias.blocks, bias.blocks);
    EXPECT_EQ(read.bias.mobs, bias.mobs);
    EXPECT_EQ(read.bias.temperature, bias.temperature);
    EXPECT_EQ(read.bias.temperaturePull, bias.temperaturePull);
    // The image holds no terrain or transforms, so these match only if reading repeats the roll
    // from the stored address and bias.
    EXPECT_EQ(read.terrainA, rolled.terrainA);
    EXPECT_EQ(read.transforms, rolled.transforms);
    EXPECT_EQ(serializeJorvGenomeInputs(rolled), g);
}

// Outside input: every damaged form is refused and leaves the target as it was.
TEST(JorvGenomeInputs, DamagedInputsAreRefusedWithoutHarm)
{
    const std::vector<uint8_t> good = serializeJorvGenomeInputs(jorvGenomeRoll(0x5151A7A7u, jadeLeaningBias()));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Copies the good bytes with one byte changed, so that each case has a single fault and the
    // copies stay independent of one another.
    auto with = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> b = good;
        b[at] = v;
        return b;
    };
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
    // The cuts follow the layout: 9 bytes end after the address, 40 fall inside the eighth source
    // weight, 57 stop just before the block count, 59 split the block id, and 61 keep a mob count
    // of 1 with no mob behind it.
    const Case cases[] = {
        {"empty", {}},
        {"five bytes", cut(5)},
        {"header only", cut(9)},
        {"sources cut", cut(40)},
        {"no block count", cut(57)},
        {"wrong magic", with(0, 0x48)},
        {"nine blocks", with(57, 9)},
        {"block ids cut", cut(59)},
        {"mob count past the end", cut(58 + 2 + 1)},
        {"mob count too large", with(60, 200)},
    };
    for (const Case& c : cases) {
        // The target starts as a legacy genome with an address that differs from the one in the
        // bytes, so even a partial write of the address or version would show up afterwards.
        JorvGenome target = jorvGenomeLegacy(77u);
        const uint8_t* data = c.bytes.empty() ? nullptr : c.bytes.data();
        EXPECT_FALSE(deserializeJorvGenomeInputs(data, c.bytes.size(), target)) << c.what;
        EXPECT_EQ(target.address, 77u) << c.what;
        EXPECT_TRUE(target.legacy()) << c.what;
    }

    // Unknown ids drop out and the rest still loads; NaN weights are clamped by the roll.
    std::vector<uint8_t> odd = with(58, 0xFF);
    odd[59] = 0xFF;
    std::vector<uint8_t> nan = odd;
    const float bad = std::nanf("");
    // Byte 9 is the start of the first source weight, right after the four magic bytes, the
    // version and the address.
    std::memcpy(&nan[9], &bad, 4);
    for (const auto& bytes : {odd, nan}) {
        JorvGenome g;
        ASSERT_TRUE(deserializeJorvGenomeInputs(bytes.data(), bytes.size(), g));
        EXPECT_TRUE(g.bias.blocks.empty());
        EXPECT_TRUE(std::isfinite(g.bias.source[0]));
        EXPECT_FALSE(g.legacy());
    }

    // Without the terrain part the weights read as zero.
    JorvGenome shortForm;
    // 62 bytes end right after the single mob, which is a permitted stopping point, unlike the
    // cuts above. The full form has 1.5 and 1.0 in these two fields, so the zeros show that they
    // were not read.
    ASSERT_TRUE(deserializeJorvGenomeInputs(good.data(), 59 + 2 + 1, shortForm));
    EXPECT_EQ(shortForm.bias.terrain[7], 0.0f);
    EXPECT_EQ(shortForm.bias.temperaturePull, 0.0f);
}

TEST(JorvGenomeFile, FreshOldAndForeignFolders)
{
    namespace fs = std::filesystem;
    const fs::path root = testsupport::freshTempDir("tevak2-jorv-genome-unit");

    const std::string fresh = (root / "fresh").string();
    // The folder does not exist yet, so the load rolls a genome and writes it. The second load
    // must find that file and still give a rolled genome.
    EXPECT_FALSE(loadJorvGenomeFor(fresh, 0x11u, true).legacy());
    EXPECT_TRUE(fs::is_regular_file(fresh + "/jorv-genome.bin"));
    EXPECT_FALSE(loadJorvGenomeFor(fresh, 0x11u, true).legacy());

    const std::string old = (root / "old").string();
    fs::create_directories(old);
    // One region file without a genome beside it marks the folder as an older pocket. Rolling anew
    // would put different terrain next to its saved chunks, so both loads must stay legacy.
    std::ofstream(old + "/r.0.0.t2r") << "x";
    EXPECT_TRUE(loadJorvGenomeFor(old, 0x22u, true).legacy());
    EXPECT_TRUE(loadJorvGenomeFor(old, 0x22u, true).legacy());

    const JorvGenome g = jorvGenomeRoll(0x33u, JorvBias{});
    const std::string saved = (root / "saved").string();
    ASSERT_TRUE(saveJorvGenome(saved, g));
    const JorvGenome back = loadJorvGenomeFor(saved, 0x33u, true);
    EXPECT_FALSE(back.legacy());
    EXPECT_EQ(back.terrainA, g.terrainA);
    EXPECT_EQ(back.surface, g.surface);
    // Another address: the legacy genome of that address, and the file stays.
    const JorvGenome foreign = loadJorvGenomeFor(saved, 0x44u, true);
    EXPECT_TRUE(foreign.legacy());
    EXPECT_EQ(foreign.address, 0x44u);
    // The size still matches a genome with an empty bias, so the load for the other address did
    // not replace the file.
    EXPECT_EQ(fs::file_size(saved + "/jorv-genome.bin"), 131u);

    // A damaged file keeps the pocket legacy and is not rewritten.
    std::ofstream(saved + "/jorv-genome.bin", std::ios::binary | std::ios::trunc) << "GR2T";
    EXPECT_TRUE(loadJorvGenomeFor(saved, 0x33u, true).legacy());
    EXPECT_EQ(fs::file_size(saved + "/jorv-genome.bin"), 4u);
    fs::remove_all(root);
}

TEST(JorvGenomeFile, KilledSavesLeaveTheLastOrTheNextGenome)
{
    BlockRegistry::init();
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_jorv_genome_kill");
    const std::string folder = (dir / "DIM-JORV").string();
    const std::string path = folder + "/jorv-genome.bin";
    // Save number n stores the genome rolled from address n, so the address read back tells which
    // save the file came from.
    testsupport::killDuringSaves(
        20, 13, 3000, [&](uint32_t n) { return saveJorvGenome(folder, jorvGenomeRoll(n, JorvBias{})); },
        [&](int kill, uint32_t lastDone) {
            std::ifstream in(path, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            JorvGenome back;
            ASSERT_TRUE(deserializeJorvGenomeInputs(bytes.data(), bytes.size(), back)) << "after kill " << kill;
            // A kill may land after the file is in place but before the save is counted. With 41
            // saves counted, address 41 or 42 is right. With none counted, the file must still be
            // readable, but its address is left open.
            if (lastDone > 0) {
                EXPECT_TRUE(back.address == lastDone || back.address == lastDone + 1)
                    << back.address << " after " << lastDone;
            }
            // The whole file has to equal one complete save, which rules out a mixture of two
            // neighbouring genomes that happens to parse.
            EXPECT_EQ(bytes, serializeJorvGenomeInputs(jorvGenomeRoll(back.address, JorvBias{})));
        });
    std::filesystem::remove_all(dir);
}
