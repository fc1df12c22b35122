// The client's choice of chunks to ask the host for.

#include "world/gen/Dodivuv.h"
#include "game/sidemodes/DodivuvStory.h"
#include "server/LocalPlayerState.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/HostStep.h"
#include "session/world/DimensionRenders.h"
#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "world/Chunk.h"
#include "server/SurvivalStep.h"
#include "session/Session.h"
#include "session/run/NetplayWiring.h"
#include "entity/Player.h"
#include "render/ParticleSystem.h"
#include "inventory/Inventory.h"
#include "block/ItemIds.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

using namespace tevak2;

namespace {

int ringOf(ChunkPos c, ChunkPos centre)
{
    return std::max(std::abs(c.x - centre.x), std::abs(c.z - centre.z));
}

const std::function<bool(ChunkPos)> kNothingLoaded = [](ChunkPos) { return false; };

} // namespace

namespace tevak2::net {

// Puts the client in the state a frame leaves it: answers queued, connection failed.
class ClientTestAccess {
public:
    static void queue(Client& c, const VehicleResult& r) { c.vehicleResults_.push_back(r); }
    static void queue(Client& c, const ContainerState& st) { c.containerStates_.push_back(st); }
    static void fail(Client& c, const std::string& why) { c.failConnection(why, 0.0); }
};

} // namespace tevak2::net

TEST(ClientChunks, NearestRingsFirstAtMostTwelve)
{
    ClientChunkBook book;
    const glm::vec3 player(8.0f, 70.0f, 8.0f);
    const auto first = requestMissingChunks(book, 1.0, {player, player}, 4, 12, kNothingLoaded);
    ASSERT_EQ(first.size(), 12u);
    int rings[3] = {0, 0, 0};
    for (size_t i = 0; i < first.size(); ++i) {
        const int ring = ringOf(first[i], {0, 0});
        ASSERT_LE(ring, 2);
        ++rings[ring];
        if (i > 0) {
            EXPECT_LE(ringOf(first[i - 1], {0, 0}), ring) << "ring order";
        }
    }
    EXPECT_EQ(rings[0], 1);
    EXPECT_EQ(rings[1], 8);
    EXPECT_EQ(rings[2], 3);

    // Not again before 0.1 s; after it, the asked chunks wait 1.5 s.
    EXPECT_TRUE(requestMissingChunks(book, 1.05, {player}, 4, 12, kNothingLoaded).empty());
    const auto second = requestMissingChunks(book, 1.1, {player}, 4, 12, kNothingLoaded);
    ASSERT_EQ(second.size(), 12u);
    for (const ChunkPos& c : second)
        EXPECT_TRUE(std::find(first.begin(), first.end(), c) == first.end()) << "asked again too soon";

    // Everything of the 11 x 11 square (rings 0 to 5) is asked for once before
    // the first requests are due again at 2.5 s.
    size_t total = first.size() + second.size();
    for (double t = 1.2001; t < 2.4; t += 0.1001)
        for (const ChunkPos& c : requestMissingChunks(book, t, {player}, 4, 12, kNothingLoaded)) {
            EXPECT_LE(ringOf(c, {0, 0}), 5);
            ++total;
        }
    EXPECT_EQ(total, 121u);
}

TEST(ClientChunks, RetriesReceivedAndRevalidated)
{
    ClientChunkBook book;
    const glm::vec3 player(-0.5f, 70.0f, 0.5f); // chunk -1, not 0
    for (int z = -1; z <= 1; ++z)
        for (int x = -2; x <= 0; ++x)
            noteChunkReceived(book, {x, z});
    book.revalidateChunks.insert({-1, 0});
    book.chiselRefetchChunks.insert({0, 0});
    const auto a = requestMissingChunks(book, 10.0, {player}, 0, 12, kNothingLoaded);
    ASSERT_EQ(a.size(), 2u) << "render distance 0 still looks at the 3 x 3 around the player";
    EXPECT_EQ(a[0].x + a[1].x, -1); // (-1, 0) and (0, 0), both ring 0 and 1

    // The chisel refetch comes again after 0.2 s, the other after 1.5 s.
    EXPECT_EQ(requestMissingChunks(book, 10.21, {player}, 0, 12, kNothingLoaded).size(), 1u);
    EXPECT_EQ(requestMissingChunks(book, 11.6, {player}, 0, 12, kNothingLoaded).size(), 2u);
    noteChunkReceived(book, {-1, 0});
    noteChunkReceived(book, {0, 0});
    EXPECT_TRUE(requestMissingChunks(book, 20.0, {player}, 0, 12, kNothingLoaded).empty());

    // Pristine chunks are made locally, not asked for.
    ClientChunkBook p;
    noteChunkPristine(p, {0, 0});
    const auto b = requestMissingChunks(p, 1.0, {glm::vec3(1.0f)}, 0, 12, kNothingLoaded);
    EXPECT_EQ(b.size(), 8u);
}

TEST(ClientChunks, PruningForgetsFarBookkeeping)
{
    ClientChunkBook book;
    book.chunkRequestTimes[{40, 40}] = 0.5;
    book.chunkRequestTimes[{2, 2}] = 0.5;
    book.pristineChunks.insert({50, 0});
    book.pristineChunks.insert({60, 0}); // far but loaded: kept
    book.pendingChunkEdits[{0, 70}][3] = PendingChunkEdit{};
    book.pendingChunkEdits[{50, 0}][4] = PendingChunkEdit{}; // far, but its chunk is pristine (and loaded): kept
    const auto loaded = [](ChunkPos c) { return c.x == 60 || c.x == 50; };
    requestMissingChunks(book, 1.0, {glm::vec3(0.0f)}, 4, 12, loaded);
    EXPECT_EQ(book.chunkRequestTimes.count({40, 40}), 0u);
    EXPECT_EQ(book.chunkRequestTimes.count({2, 2}), 1u);
    EXPECT_EQ(book.pristineChunks.count({60, 0}), 1u);
    EXPECT_EQ(book.pendingChunkEdits.count({0, 70}), 0u);
    EXPECT_EQ(book.pendingChunkEdits.count({50, 0}), 1u);
    EXPECT_DOUBLE_EQ(book.nextChunkPruneTime, 6.0);
}

// The requests reach the client as one list per call, nearest ring first, and
// only while it is connected; a disconnected client does not even move the timer.
TEST(ClientChunks, RequestsGoOutAsOneListWhileConnected)
{
    ClientChunkBook book;
    bool connected = false;
    std::vector<std::vector<ChunkPos>> sent;
    const ChunkRequestLink link{[&] { return connected; }, [&](const std::vector<ChunkPos>& l) { sent.push_back(l); }};
    const glm::vec3 player(-0.5f, 70.0f, 8.0f); // chunk (-1, 0)
    requestMissingChunks(book, 1.0, {player, player}, 4, 12, kNothingLoaded, link);
    EXPECT_TRUE(sent.empty());
    EXPECT_DOUBLE_EQ(book.nextChunkRequestTime, 0.0);
    EXPECT_TRUE(book.chunkRequestTimes.empty());

    connected = true;
    requestMissingChunks(book, 1.0, {player, player}, 4, 12, kNothingLoaded, link);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 12u);
    for (size_t i = 1; i < sent[0].size(); ++i)
        EXPECT_LE(ringOf(sent[0][i - 1], {-1, 0}), ringOf(sent[0][i], {-1, 0})) << "ring order";
    EXPECT_EQ(ringOf(sent[0][0], {-1, 0}), 0);

    // Too soon, then everything near already asked for: no empty list goes out.
    requestMissingChunks(book, 1.05, {player}, 0, 12, kNothingLoaded, link);
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -2; dx <= 0; ++dx)
            book.receivedChunks.insert({dx, dz});
    requestMissingChunks(book, 1.2, {player}, 0, 12, kNothingLoaded, link);
    EXPECT_EQ(sent.size(), 1u);
}

// A change of dimension: a silent one keeps what the previews brought of the
// destination, to be fetched again in full; any other starts empty.
TEST(ClientChunks, DimensionChangeResetsTheBook)
{
    const auto dirty = [] {
        ClientChunkBook b;
        b.receivedChunks = {{1, 1}, {2, 2}};
        b.pristineChunks = {{3, 3}};
        b.chiselRefetchChunks = {{1, 1}};
        b.chunkRequestTimes[{4, 4}] = 2.0;
        b.pendingChunkEdits[{5, 5}][1] = PendingChunkEdit{};
        b.nextChunkRequestTime = 9.0;
        return b;
    };
    const std::unordered_set<ChunkPos> previewed = {{7, 7}, {7, 8}};
    for (const bool silent : {true, false}) {
        ClientChunkBook book = dirty();
        resetClientChunkBook(book, silent ? &previewed : nullptr);
        const std::unordered_set<ChunkPos> expected = silent ? previewed : std::unordered_set<ChunkPos>{};
        EXPECT_EQ(book.receivedChunks, expected);
        EXPECT_EQ(book.revalidateChunks, expected);
        EXPECT_TRUE(book.pristineChunks.empty() && book.chiselRefetchChunks.empty());
        EXPECT_TRUE(book.chunkRequestTimes.empty() && book.pendingChunkEdits.empty());
        EXPECT_DOUBLE_EQ(book.nextChunkRequestTime, 0.0);
        // The held chunks are asked for again at once.
        const auto asked = requestMissingChunks(book, 0.0, {glm::vec3(120.0f, 64.0f, 120.0f)}, 0, 12, kNothingLoaded);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), ChunkPos{7, 7}), 1);
    }
}

TEST(ClientChunks, ReleasedAnimalEmptiesItsCage)
{
    Inventory inv;
    ItemStack cage(items::AnimalCage, 1);
    cage.caged.type = 2;
    cage.caged.familyId = 7;
    cage.caged.health = 0.3f;
    ItemStack other = cage;
    other.caged.familyId = 8;
    inv.slot(3) = other;
    inv.slot(Inventory::OFFHAND) = cage;
    const ReleasedAnimal animal{2, 7, 0, 0};
    ASSERT_TRUE(emptyReleasedCage(inv, animal)) << "found in the offhand after everything else";
    EXPECT_EQ(inv.slot(Inventory::OFFHAND), ItemStack(items::EmptyAnimalCage, 1));
    EXPECT_FALSE(inv.slot(Inventory::OFFHAND).caged.occupied());
    EXPECT_EQ(inv.slot(3), other) << "another family's cage stays";
    EXPECT_FALSE(emptyReleasedCage(inv, animal));
    EXPECT_FALSE(emptyReleasedCage(inv, ReleasedAnimal{255, 0, 0, 0}));
}

TEST(ClientChunks, RemoteSkinsAreCheckedAgainstTheirHash)
{
    PlayerSkin skin = PlayerSkin::makeDefault();
    skin.model = PlayerSkin::Model::Slim;
    net::PlayerSkinData data = localSkinData(skin);
    EXPECT_EQ(data.owner, 0);
    EXPECT_EQ(data.model, 1);
    const std::optional<PlayerSkin> back = verifiedRemoteSkin(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->hash(), skin.hash());
    EXPECT_EQ(back->model, PlayerSkin::Model::Slim);

    net::PlayerSkinData badModel = data;
    badModel.model = 2;
    EXPECT_FALSE(verifiedRemoteSkin(badModel));
    net::PlayerSkinData tampered = data;
    tampered.pixels[100] ^= 0x40;
    EXPECT_FALSE(verifiedRemoteSkin(tampered)) << "pixels that do not match the hash";
    net::PlayerSkinData relabelled = data;
    relabelled.model = 0;
    EXPECT_FALSE(verifiedRemoteSkin(relabelled)) << "the model byte is part of the hash";
}

TEST(ClientChunks, HeldEditsApplyWhenTheirChunkArrives)
{
    ClientChunkBook book;
    auto edit = [](int x, BlockId b) { return PendingChunkEdit{glm::ivec3(x, 64, 0), b, 0}; };
    book.pendingChunkEdits[{0, 0}][7] = edit(7, BlockId::Dirt);
    book.pendingChunkEdits[{0, 0}][3] = edit(3, BlockId::Stone); // older than the chunk data
    book.pendingChunkEdits[{0, 0}][9] = edit(9, BlockId::Air);
    book.pendingChunkEdits[{1, 0}][2] = edit(20, BlockId::Stone);
    std::vector<int> applied;
    const auto apply = [&](const PendingChunkEdit& e) { applied.push_back(e.cell.x); };
    applyPendingChunkEdits(book, {0, 0}, 5, apply);
    EXPECT_EQ(applied, (std::vector<int>{7, 9})) << "newer than the data, in sequence order";
    EXPECT_EQ(book.pendingChunkEdits.count({0, 0}), 0u);
    EXPECT_EQ(book.pendingChunkEdits.count({1, 0}), 1u);
    applyPendingChunkEdits(book, {5, 5}, 0, apply);
    EXPECT_EQ(applied.size(), 2u) << "no bucket: nothing";
}

TEST(ClientChunks, FoxfireKills)
{
    struct Case {
        GameMode mode;
        bool hurts;
    };
    for (const Case& c : {Case{GameMode::Survival, true}, Case{GameMode::Creative, false}}) {
        Player p;
        p.mode = c.mode;
        p.health = 20.0f;
        Inventory inv;
        inv.slot(inv.selectedHotbar()) = ItemStack(items::FoxbladeSword, 1);
        EffectClocks clocks;
        ParticleSystem sparks;
        FoxfireKill k{p, inv, true, &clocks, nullptr, &sparks};
        for (int kill = 1; kill <= 3; ++kill) {
            refreshFoxfire(k);
            ASSERT_TRUE(p.hasEffect(EffectType::Foxfire));
            EXPECT_FLOAT_EQ(p.health, 20.0f) << "kill " << kill << " only refreshes";
        }
        EXPECT_TRUE(sparks.particles.empty());
        refreshFoxfire(k);
        EXPECT_FLOAT_EQ(p.health, c.hurts ? 18.0f : 20.0f);
        EXPECT_FLOAT_EQ(clocks.hurtFlash, c.hurts ? 0.35f : 0.0f);
        EXPECT_FALSE(sparks.particles.empty()) << "the sparks show in every mode";
    }
    // Another held item: nothing.
    Player p;
    Inventory inv;
    FoxfireKill k{p, inv};
    refreshFoxfire(k);
    EXPECT_FALSE(p.hasEffect(EffectType::Foxfire));
    // Not allowed to start: nothing either.
    inv.slot(inv.selectedHotbar()) = ItemStack(items::FoxbladeSword, 1);
    k.foxfireEnabled = false;
    refreshFoxfire(k);
    EXPECT_FALSE(p.hasEffect(EffectType::Foxfire));
}

// The story camera's target is the second centre only while a story scene plays
// in the overworld; its own chunk is among the first asked for.
TEST(ClientChunks, StoryCameraIsTheSecondCentre)
{
    struct Case {
        bool running;
        DimId dim;
        bool camera;
    };
    for (const Case c : {Case{false, DimId::Overworld, false}, {true, DimId::Overworld, true},
                         {true, DimId::RevavAri, false}}) {
        Session s;
        NetplayRefs netplay = netplayRefs(s);
        s.world.player.pos = glm::vec3(1000.0f, 70.0f, -1000.0f);
        s.frame.storyScene.running = c.running;
        s.frame.storyScene.index = 3;
        s.world.activeDim = c.dim;
        const glm::vec3 target = Dodivuv::cameraTarget(s.world.level.dodivuv, 3);
        const glm::vec3 second = secondRequestCentre(netplay);
        SCOPED_TRACE(static_cast<int>(c.dim) * 2 + (c.running ? 1 : 0));
        EXPECT_EQ(second, c.camera ? target : s.world.player.pos);

        ClientChunkBook book;
        const auto first = requestMissingChunks(book, 1.0, {s.world.player.pos, second}, 4, 12, kNothingLoaded);
        const ChunkPos targetChunk{static_cast<int32_t>(std::floor(target.x)) >> 4,
                                   static_cast<int32_t>(std::floor(target.z)) >> 4};
        const bool asked = std::find(first.begin(), first.end(), targetChunk) != first.end();
        EXPECT_EQ(asked, c.camera);
        EXPECT_TRUE(std::find(first.begin(), first.end(), ChunkPos{62, -63}) != first.end()) << "player's chunk";
    }
}

// After a stall the keys come back only once the 3 x 3 chunks around the player
// are all there: generated, known from the host (received or its own pristine
// copy) and drawn. A chunk that is neither drawn nor known holds the wait.
TEST(ClientChunks, AStallEndsOnceTheGroundAroundIsKnownAndDrawn)
{
    struct Case {
        const char* what;
        bool known;
        bool drawn;
        bool over;
    };
    const Case cases[] = {
        {"known and drawn", true, true, true},
        {"known, not drawn yet", true, false, false},
        {"drawn, not known", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        s.world.activeDim = DimId::Overworld;
        s.world.player.pos = glm::vec3(8.0f, 70.0f, 8.0f);
        Dimension& d = *s.world.dimensions[0];
        ChunkRenderMap& renders = ensureChunkRenders(d);
        ClientChunkBook& book = s.hostState.client.book;
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) {
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                chunk->setState(Chunk::State::Generated);
                d.world.insertChunk(chunk);
                // The last of the nine lacks what the case says.
                const bool last = cx == 1 && cz == 1;
                if (!last || c.known)
                    book.pristineChunks.insert({cx, cz});
                if (!last || c.drawn)
                    renders[{cx, cz}];
            }
        s.frame.client = std::make_unique<net::Client>();
        s.frame.stalled = true;
        NetplayRefs refs = netplayRefs(s);
        clientStep(refs);
        EXPECT_EQ(!s.frame.stalled, c.over);
        s.frame.client.reset();
    }
}

// A remote player's open Jorv portal shimmers in every game that sees it: in a
// joined game's and in the host's own, which has no client step of its own.
TEST(ClientChunks, OpenJorvPortalsShimmerOnTheHostToo)
{
    struct Case {
        const char* what;
        uint8_t portal;
        uint8_t dim;
        bool shimmers;
    };
    const Case cases[] = {
        {"open, in this world", 2, 0, true},
        {"closed", 0, 0, false},
        {"open, in another world", 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        s.world.activeDim = DimId::Overworld;
        s.world.host = std::make_unique<net::Host>();
        net::RemotePlayer guest;
        guest.id = 1;
        guest.dim = c.dim;
        guest.jorvPortal = c.portal;
        guest.jorvPortalCenter = glm::vec3(3.0f, 70.0f, -4.0f);
        s.world.host->remotePlayers = {guest};
        NetplayRefs refs = netplayRefs(s);
        clientStep(refs);
        const bool near = std::any_of(s.particles.particles.begin(), s.particles.particles.end(),
                                      [](const ParticleSystem::P& p) {
                                          return glm::length(p.pos - glm::vec3(3.0f, 70.0f, -4.0f)) < 0.5f;
                                      });
        EXPECT_EQ(near, c.shimmers);
    }
}

// The host's answers that came in with the frame the session ends still count:
// the bus it placed uses up the held one, and its chest is what it sent.
TEST(ClientChunks, TheLastAnswersApplyOnTheFrameTheSessionFails)
{
    Session s;
    s.world.dimensions[0] =
        std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    s.world.activeDim = DimId::Overworld;
    s.world.player.mode = GameMode::Survival;
    s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(items::DovUreziviBus, 2);
    s.frame.client = std::make_unique<net::Client>();
    net::VehicleResult placed;
    placed.seq = 1;
    placed.action = 2;
    placed.success = 1;
    placed.arg = 1;
    net::ClientTestAccess::queue(*s.frame.client, placed);
    net::ContainerState chest;
    chest.pos = glm::ivec3(4, 64, 5);
    chest.slots[0] = ItemStack(items::Berry, 3);
    net::ClientTestAccess::queue(*s.frame.client, chest);
    net::ClientTestAccess::fail(*s.frame.client, "Lost connection to host");
    NetplayRefs refs = netplayRefs(s);
    clientStep(refs);
    EXPECT_FALSE(s.frame.client) << "the session ends";
    EXPECT_TRUE(s.frame.sessionLost);
    EXPECT_EQ(s.world.inventory.slot(s.world.inventory.selectedHotbar()), ItemStack(items::DovUreziviBus, 1));
    const auto* stored = s.world.dimensions[0]->containers.get(chest.pos);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ((*stored)[0], ItemStack(items::Berry, 3));
}
