// The residents a sunken village gets once every hut's ground is made: who
// comes, where each stands and how far each may roam, at each difficulty and
// state of the winter quest, and the cases that hold them back or bring them
// again.

#include "support/EntityTestWorld.h"
#include "support/RecordedText.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/GenMode.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkQueries.h"
#include "world/structures/Structures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace tevak2 {
namespace {

using K = EntityType;

// A village question goes to the worker the first time; this asks, waits for
// the worker and asks again, as the next frames would.
void checkVillage(EntityManager& m, Player& player, double time)
{
    m.ensureBoymoderVillage(player, time);
    for (int i = 0; i < 60000 && !LandmarkQueries::idle(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m.ensureBoymoderVillage(player, time);
}

struct VillageScene {
    explicit VillageScene(const WorldGen& gen, const glm::ivec3& v)
    {
        testsupport::fillCells(world, {v.x - 40, v.y - 1, v.z - 40}, {v.x + 40, v.y - 1, v.z + 40}, BlockId::Stone);
        testsupport::markGenerated(world);
        player.pos = glm::vec3(v) + glm::vec3(0.5f, 0.0f, 0.5f);
        player.syncCamera();
        m = std::make_unique<EntityManager>(world, 77u, DimId::Overworld);
        m->setWorldGen(&gen);
        m->difficulty = static_cast<uint8_t>(Difficulty::Normal);
    }
    World world;
    Player player;
    std::unique_ptr<EntityManager> m;
};

std::string residentsOf(const EntityManager& m, const glm::ivec3& v)
{
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    for (const Entity& e : m.entities())
        out << "  " << int(e.type) << " v" << int(e.variant) << " at " << e.pos.x - v.x << "," << e.pos.y - v.y << ","
            << e.pos.z - v.z << " home " << e.homePos.x - v.x << "," << e.homePos.y - v.y << ","
            << e.homePos.z - v.z << " r " << e.homeRadius << (e.alive ? "" : " gone") << "\n";
    return out.str();
}

// One guard per hut at the hut's centre, roaming 18 about the village's middle,
// unless the world is peaceful; the elder at (3.5, 2.5) and a pet at (2.75,
// 3.9), roaming 10; a second pet at (4.25, 3.9) unless the winter quest is both
// ready and open at this village.
TEST(VillageResidents, WhoComesAtEachDifficultyAndQuestStateAndWhatHoldsThemBack)
{
    testsupport::initBlockTables();
    const WorldGen gen(4242u, GenMode::Overworld, SuperflatConfig{});
    glm::ivec3 v;
    ASSERT_TRUE(Structures::nearestBoymoderVillage(gen, 0, 0, v));
    struct Case {
        const char* name;
        Difficulty difficulty;
        int quest; // 0 no hooks, 1 ready and open, 2 ready and closed, 3 open and not ready
        bool guards, secondPet;
    };
    const Case cases[] = {{"normal", Difficulty::Normal, 0, true, true},
                          {"peaceful", Difficulty::Peaceful, 0, false, true},
                          {"nightmare, quest ready and open", Difficulty::Nightmare, 1, true, false},
                          {"quest ready and closed", Difficulty::Normal, 2, true, true},
                          {"quest open, not ready", Difficulty::Normal, 3, true, true}};
    constexpr uint8_t kVillagePet = 64; // the variant that marks a village's pet
    struct Resident {
        K type;
        uint8_t variant;
        glm::vec3 at; // from the village's corner cell
        float radius;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VillageScene s(gen, v);
        s.m->difficulty = static_cast<uint8_t>(c.difficulty);
        if (c.quest != 0) {
            s.m->winterQuestReady = [&](const glm::ivec3& at) { return at == v && c.quest != 3; };
            s.m->winterQuestOpenAt = [&](const glm::ivec3& at) { return at == v && c.quest != 2; };
        }
        checkVillage(*s.m, s.player, 10.0);
        std::vector<Resident> want;
        for (int hut = 0; c.guards && hut < 6; ++hut)
            want.push_back({K::Boymoder, 0, glm::vec3(Structures::boymoderHutCenter(v, hut) - v) + glm::vec3(0.5f, 0.1f, 0.5f), 18.0f});
        want.push_back({K::Winter, 0, {3.5f, 0.1f, 2.5f}, 10.0f});
        want.push_back({K::Kith47, kVillagePet, {2.75f, 0.1f, 3.9f}, 10.0f});
        if (c.secondPet)
            want.push_back({K::Kith47, kVillagePet, {4.25f, 0.1f, 3.9f}, 10.0f});
        const std::vector<Entity>& got = s.m->entities();
        ASSERT_EQ(got.size(), want.size()) << residentsOf(*s.m, v);
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("resident " + std::to_string(i));
            const Entity& e = got[i];
            EXPECT_EQ(e.type, want[i].type);
            EXPECT_EQ(e.variant, want[i].variant);
            EXPECT_TRUE(e.alive);
            const glm::vec3 at = e.pos - glm::vec3(v);
            EXPECT_NEAR(at.x, want[i].at.x, 1e-3f);
            EXPECT_NEAR(at.y, want[i].at.y, 1e-3f);
            EXPECT_NEAR(at.z, want[i].at.z, 1e-3f);
            const glm::vec3 home = e.homePos - glm::vec3(v);
            EXPECT_NEAR(home.x, 0.5f, 1e-3f);
            EXPECT_NEAR(home.y, 0.0f, 1e-3f);
            EXPECT_NEAR(home.z, 0.5f, 1e-3f);
            EXPECT_FLOAT_EQ(e.homeRadius, want[i].radius);
        }
    }
}

TEST(VillageResidents, TheyComeOnceEachVisitAndOnlyWhenEveryHutsGroundIsMade)
{
    testsupport::initBlockTables();
    const WorldGen gen(4242u, GenMode::Overworld, SuperflatConfig{});
    glm::ivec3 v;
    ASSERT_TRUE(Structures::nearestBoymoderVillage(gen, 0, 0, v));
    const auto count = [](const EntityManager& m) {
        int n = 0;
        for (const Entity& e : m.entities())
            n += e.alive ? 1 : 0;
        return n;
    };

    {
        SCOPED_TRACE("asked again: within two seconds, later, and after the residents left");
        VillageScene s(gen, v);
        checkVillage(*s.m, s.player, 10.0);
        EXPECT_EQ(count(*s.m), 9);
        s.m->mutableEntities().clear();
        checkVillage(*s.m, s.player, 11.9);
        checkVillage(*s.m, s.player, 14.0);
        EXPECT_EQ(count(*s.m), 0);
        // Gone more than 120 blocks, the village is forgotten; back, it is filled again.
        const glm::vec3 home = s.player.pos;
        s.player.pos = home + glm::vec3(121.0f, 0.0f, 0.0f);
        checkVillage(*s.m, s.player, 16.0);
        EXPECT_EQ(count(*s.m), 0);
        s.player.pos = home;
        checkVillage(*s.m, s.player, 18.0);
        EXPECT_EQ(count(*s.m), 9);
    }
    {
        SCOPED_TRACE("gone only 119 blocks: still remembered");
        VillageScene s(gen, v);
        checkVillage(*s.m, s.player, 10.0);
        s.m->mutableEntities().clear();
        const glm::vec3 home = s.player.pos;
        s.player.pos = home + glm::vec3(0.0f, 0.0f, -119.0f);
        checkVillage(*s.m, s.player, 12.0);
        s.player.pos = home;
        checkVillage(*s.m, s.player, 14.0);
        EXPECT_EQ(count(*s.m), 0);
    }
    for (int hut = 0; hut < 6; ++hut) {
        SCOPED_TRACE(hut);
        VillageScene s(gen, v);
        const glm::ivec3 c = Structures::boymoderHutCenter(v, hut);
        s.world.getChunk(ChunkPos{c.x >> 4, c.z >> 4})->setState(Chunk::State::Empty);
        checkVillage(*s.m, s.player, 10.0);
        EXPECT_EQ(count(*s.m), 0);
        s.world.getChunk(ChunkPos{c.x >> 4, c.z >> 4})->setState(Chunk::State::Generated);
        checkVillage(*s.m, s.player, 12.0);
        EXPECT_EQ(count(*s.m), 9);
    }
    for (const K kind : {K::Vantosh, K::Boymoder, K::Winter, K::Kith47}) {
        for (const float away : {29.5f, 30.5f}) {
            SCOPED_TRACE(testing::Message() << int(kind) << " " << away);
            VillageScene s(gen, v);
            s.m->spawn(kind, glm::vec3(v) + glm::vec3(0.0f, 0.0f, away));
            checkVillage(*s.m, s.player, 10.0);
            EXPECT_EQ(count(*s.m), away < 30.0f ? 1 : 10);
            // Held back by one already there, the village still counts as filled.
            s.m->mutableEntities().clear();
            checkVillage(*s.m, s.player, 12.0);
            EXPECT_EQ(count(*s.m), 0);
        }
    }
    {
        SCOPED_TRACE("another world, the first check too soon, and no village in reach");
        VillageScene s(gen, v);
        EntityManager second(s.world, 77u, DimId::Poop);
        second.setWorldGen(&gen);
        checkVillage(second, s.player, 10.0);
        EXPECT_EQ(count(second), 0);
        EntityManager bare(s.world, 77u, DimId::Overworld);
        checkVillage(bare, s.player, 10.0);
        EXPECT_EQ(count(bare), 0);
        checkVillage(*s.m, s.player, -98.5);
        EXPECT_EQ(count(*s.m), 0);
        s.player.pos = glm::vec3(v) + glm::vec3(0.5f, 0.0f, 73.5f);
        glm::ivec3 other;
        ASSERT_FALSE(Structures::boymoderVillageNear(gen, v.x, v.z + 73, 72, other) && other != v);
        checkVillage(*s.m, s.player, 10.0);
        EXPECT_EQ(count(*s.m), 0);
    }
}

// The sewer's settlement keeps one trader: raised once the player is within 72
// blocks and its chunk is there, unless one lives within 52 blocks in a line.
TEST(VillageResidents, ASettlementGetsItsTraderOnlyWhenNoneIsNearAndItsGroundIsThere)
{
    testsupport::initBlockTables();
    const WorldGen gen(4242u, GenMode::Poop, SuperflatConfig{});
    glm::ivec3 s;
    ASSERT_TRUE(Structures::nearestScatlingSettlement(gen, 0, 0, s));
    struct Case {
        const char* name;
        glm::vec3 player;             // from the settlement
        glm::vec3 other{1e9f};        // a trader already there, from the settlement
        double lastCheck = -100.0;    // the time of the check before
        bool loaded = true;
        DimId dim = DimId::Poop;
        bool raised = true; // a trader is raised at the settlement
    };
    const glm::vec3 none(1e9f);
    const Case cases[] = {
        {"at the settlement", {0.5f, 0.0f, 0.5f}},
        {"71.5 out", {71.5f, 0.0f, 0.0f}},
        {"72.5 out", {0.0f, 0.0f, -72.5f}, none, -100.0, true, DimId::Poop, false},
        {"a trader 40 along and 40 up", {0.5f, 0.0f, 0.5f}, {40.0f, 40.0f, 0.0f}},
        {"a trader 51.5 along", {0.5f, 0.0f, 0.5f}, {-51.5f, 0.0f, 0.0f}, -100.0, true, DimId::Poop, false},
        {"a trader 52.5 along", {0.5f, 0.0f, 0.5f}, {0.0f, 0.0f, 52.5f}},
        {"checked 1.9 s before", {0.5f, 0.0f, 0.5f}, none, 8.1, true, DimId::Poop, false},
        {"checked 2 s before", {0.5f, 0.0f, 0.5f}, none, 8.0},
        {"its chunk not there", {0.5f, 0.0f, 0.5f}, none, -100.0, false, DimId::Poop, false},
        {"in the overworld", {0.5f, 0.0f, 0.5f}, none, -100.0, true, DimId::Overworld, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        if (c.loaded)
            testsupport::fillCells(world, {s.x - 2, s.y - 1, s.z - 2}, {s.x + 2, s.y - 1, s.z + 2}, BlockId::Stone);
        EntityManager m(world, 5u, c.dim);
        m.setWorldGen(&gen);
        Player earlier;
        if (c.lastCheck > -100.0)
            m.ensureVillageResidents(earlier, c.lastCheck);
        m.mutableEntities().clear();
        if (c.other.x < 1e8f)
            m.spawn(K::ScatlingTrader, glm::vec3(s) + c.other);
        Player player;
        player.pos = glm::vec3(s) + c.player;
        player.syncCamera();
        m.ensureVillageResidents(player, 10.0);
        const std::vector<Entity>& got = m.entities();
        const size_t before = c.other.x < 1e8f ? 1 : 0;
        ASSERT_EQ(got.size(), before + (c.raised ? 1 : 0)) << residentsOf(m, s);
        if (before == 1) {
            EXPECT_EQ(got[0].type, K::ScatlingTrader);
            EXPECT_NEAR(glm::length(got[0].pos - (glm::vec3(s) + c.other)), 0.0f, 1e-3f) << "the one there stays put";
        }
        if (c.raised) {
            const Entity& t = got.back();
            EXPECT_EQ(t.type, K::ScatlingTrader);
            EXPECT_TRUE(t.alive);
            EXPECT_NEAR(glm::length(t.pos - (glm::vec3(s) + glm::vec3(0.5f, 0.05f, 0.5f))), 0.0f, 1e-3f);
            EXPECT_NEAR(glm::length(t.homePos - (glm::vec3(s) + glm::vec3(0.5f, 0.0f, 0.5f))), 0.0f, 1e-3f);
            EXPECT_FLOAT_EQ(t.homeRadius, 12.0f);
        }
    }
}

// Spawn passes over grounds laid where the generator answers the snowy, purple
// ice, blank room and cursed biomes, by day and by night, in the open, under
// a low roof and in bands of shade: the biome-bound passives, birds and the cube packs.
// A change detector: the output is held against the kept record, not a rule.
TEST(VillageResidents, SpawnPassesOnTheColdAndCursedBiomesOwnGroundsRecord)
{
    testsupport::initBlockTables();
    const WorldGen gen(4242u, GenMode::Overworld, SuperflatConfig{});
    struct Place {
        Biome biome;
        BlockId ground;
    };
    const Place places[] = {{Biome::Snowy, BlockId::Snow},        {Biome::PurpleIce, BlockId::PurpleIce},
                            {Biome::PurpleIce, BlockId::Snow},    {Biome::BlankRoom, BlockId::Snow},
                            {Biome::Ohio, BlockId::OhioGrass},    {Biome::Ohio, BlockId::CursedDirt},
                            {Biome::Snowy, BlockId::Grass}};
    std::ostringstream out;
    for (const Place& p : places) {
        // The first column of the biome, walking out from the origin in rings 64 apart.
        glm::ivec2 at(0);
        bool found = false;
        for (int r = 0; r <= 120 && !found; ++r)
            for (int i = -r; i <= r && !found; ++i)
                for (const glm::ivec2 c : {glm::ivec2(i, -r), glm::ivec2(i, r), glm::ivec2(-r, i), glm::ivec2(r, i)})
                    if (!found && gen.biomeAt(c.x * 64, c.y * 64) == p.biome) {
                        at = c * 64;
                        found = true;
                    }
        ASSERT_TRUE(found) << int(p.biome);
        for (const int cover : {0, 1, 2}) {
            World world;
            testsupport::fillCells(world, {at.x - 24, 60, at.y - 24}, {at.x + 24, 63, at.y + 24}, BlockId::Stone);
            testsupport::fillCells(world, {at.x - 24, 64, at.y - 24}, {at.x + 24, 64, at.y + 24}, p.ground);
            if (cover == 1)
                testsupport::fillCells(world, {at.x - 24, 67, at.y - 24}, {at.x + 24, 67, at.y + 24}, BlockId::Stone);
            // Shade in bands of every sky level, crossed by bands of every lamp
            // level, so dark and lit cells lie side by side.
            if (cover == 2)
                for (int z = at.y - 24; z <= at.y + 24; ++z)
                    for (int x = at.x - 24; x <= at.x + 24; ++x) {
                        world.setSky(x, 65, z, static_cast<uint8_t>((x - at.x + 24 + z - at.y + 24) % 16));
                        world.setBlockLight(x, 65, z, static_cast<uint8_t>((x - at.x + 24) / 3 % 12));
                    }
            testsupport::markGenerated(world);
            for (const bool night : {false, true}) {
                Player player;
                player.pos = {at.x + 0.5f, 65.0f, at.y + 0.5f};
                player.syncCamera();
                EntityManager m(world, 0x0C0Du, DimId::Overworld);
                m.setWorldGen(&gen);
                std::map<int, int> raised;
                long long where = 0;
                for (int i = 1; i <= 40; ++i) {
                    m.trySpawn(player, 10.0 * i, night);
                    for (const Entity& e : m.entities()) {
                        ++raised[int(e.type) * 256 + e.variant];
                        where += static_cast<long long>((e.pos.x - at.x) * 3.0f + e.pos.y * 5.0f +
                                                        (e.pos.z - at.y) * 7.0f);
                    }
                    m.mutableEntities().clear();
                }
                out << "biome " << int(p.biome) << " ground " << int(p.ground) << (cover == 0 ? " open" : cover == 1 ? " roofed" : " shaded")
                    << (night ? " night" : " day") << ":";
                for (const auto& [kind, n] : raised)
                    out << " " << kind / 256 << "v" << kind % 256 << "x" << n;
                out << " at " << where << "\n";
            }
        }
    }
    testsupport::expectMatchesRecord("spawn_cold_and_cursed", out.str());
}

} // namespace
} // namespace tevak2
