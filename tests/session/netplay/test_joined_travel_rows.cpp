// A joined player's chat, commands, trips and what the others see of it, row
// by row against a loopback host with a second guest as witness: the acting
// guest goes through the game's own chat line, death menu and world input,
// and the same action by the host's player alone in that world is the
// single-player path it is compared with. Each row says what must hold on the
// host's world, for the witness and in the player's own chat.

#include "support/InfernoLedge.h"
#include "support/JoinedPlayRig.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "collision/Physics.h"
#include "collision/PortalOpening.h"
#include "dimension/Dimension.h"
#include "entity/ActiveEffect.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/WireCodecs.h"
#include "player/PlayerController.h"
#include "player/PlayerRagdoll.h"
#include "server/DimensionTable.h"
#include "server/DimensionTravel.h"
#include "server/GuestTravel.h"
#include "session/netplay/WorldSyncExchange.h"
#include "session/run/TravelWiring.h"
#include "session/travel/TravelScreen.h"
#include "session/hud/PlayerList.h"
#include "session/play/ChatInput.h"
#include "session/play/ScreenInput.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "session/screens/WorldScreens.h"
#include "session/run/ViewWiring.h"
#include "session/view/FrameGrading.h"
#include "session/view/ViewRefs.h"
#include "session/state/HudState.h"
#include "session/run/HudWiring.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/MenuScreens.h"
#include "session/state/GameState.h"
#include "session/view/WorldPass.h"
#include "ui/Chat.h"
#include "ui/HudNames.h"
#include "ui/Menus.h"
#include "world/GraveStore.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "game/portalguns/JorvPocket.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvGenomeFile.h"
#include "world/gen/WorldGen.h"
#include "world/structures/ScatlingLandmarks.h"
#include "util/AABB.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;
using testsupport::JoinedPlayRig;

// Named, not anonymous: a unity batch joins this file to its neighbours.
namespace joined_travel_rows {

// Where one game's record puts a player: the host's own, a remote's state on
// the host, or a guest's copy of another player.
std::optional<glm::vec3> seenAt(Session& viewer, uint8_t player, DimId dim = DimId::Overworld)
{
    if (viewer.world.host) {
        if (player == 0)
            return viewer.world.player.pos;
        for (const net::PlayerState& p : viewer.world.host->clientStates())
            if (p.id == player && p.dimension == static_cast<uint8_t>(dim))
                return p.pos;
        return std::nullopt;
    }
    const net::Client& c = *viewer.frame.client;
    if (player == c.myId())
        return viewer.world.player.pos;
    for (const net::PlayerState& p : c.players())
        if (p.id == player && p.dimension == static_cast<uint8_t>(dim))
            return p.pos;
    return std::nullopt;
}

uint8_t idOf(Session& s)
{
    return s.frame.client ? s.frame.client->myId() : 0;
}

bool near(const std::optional<glm::vec3>& at, const glm::vec3& want, float within = 0.6f)
{
    return at && glm::distance(*at, want) <= within;
}

size_t countOf(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// The lines from the first that equals first on (none when it is not there).
std::vector<std::string> fromLine(const std::vector<std::string>& lines, const std::string& first)
{
    const auto at = std::find(lines.begin(), lines.end(), first);
    return {at, lines.end()};
}

// A line typed into the chat and sent with Enter, as the chat step submits it.
void say(JoinedPlayRig& rig, Session& s, const std::string& line)
{
    submitChatLine(*rig.game(s).play, line);
}

// The three games' chat transcripts from a mark on.
struct ChatMarks {
    size_t host, actor, witness;
    explicit ChatMarks(JoinedPlayRig& rig)
        : host(rig.host().chat.transcript().size()), actor(rig.actor().chat.transcript().size()),
          witness(rig.witness().chat.transcript().size())
    {
    }
};

struct Seen {
    std::vector<std::string> host, actor, witness;
};

Seen chatSince(JoinedPlayRig& rig, const ChatMarks& m)
{
    return {JoinedPlayRig::linesSince(rig.host(), m.host), JoinedPlayRig::linesSince(rig.actor(), m.actor),
            JoinedPlayRig::linesSince(rig.witness(), m.witness)};
}

// Chat and command lines: what each player reads and what lands in the world.
TEST(JoinedTravelRows, ChatAndCommandsReachTheirPlayersAndTheWorldAsAlone)
{
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    Session& host = rig.host();
    Session& actor = rig.actor();
    Session& witness = rig.witness();
    const uint8_t a = idOf(actor);
    const std::string world = "[WORLD " + std::to_string(a) + "] ";

    struct Row {
        const char* name;
        bool joined;     // the actor types it; else the host's player alone
        std::string line;
        std::function<bool()> landed;               // the world's answer, once it is there
        std::function<void(const Seen&)> check;     // what each player read
    };
    const glm::vec3 actorTo(6.5f, 5.0f, 4.5f), hostTo(-6.5f, 5.0f, 4.5f);
    size_t cowsBefore = 0;
    std::vector<std::string> helpAlone;
    const auto modeOnHost = [&host](uint8_t id) {
        for (const net::PlayerState& p : host.world.host->clientStates())
            if (p.id == id)
                return static_cast<GameMode>(p.gameMode);
        return GameMode::Spectator;
    };
    const auto cows = [&] {
        size_t n = 0;
        for (const Entity& e : rig.hostEntities().entities())
            n += e.alive && e.type == EntityType::Cow;
        return n;
    };
    const Row rows[] = {
        {"a chat line, joined", true, "hello there", [] { return true; },
         [&](const Seen& s) {
             EXPECT_EQ(countOf(s.host, "<actor> hello there"), 1u);
             EXPECT_EQ(countOf(s.actor, "<actor> hello there"), 1u);
             EXPECT_EQ(countOf(s.witness, "<actor> hello there"), 1u);
         }},
        {"a chat line, alone", false, "hi all", [] { return true; },
         [&](const Seen& s) {
             EXPECT_EQ(countOf(s.host, "<host> hi all"), 1u);
             EXPECT_EQ(countOf(s.actor, "<host> hi all"), 1u);
             EXPECT_EQ(countOf(s.witness, "<host> hi all"), 1u);
         }},
        {"/seed, joined: answered at home", true, "/seed", [] { return true; },
         [&](const Seen& s) {
             EXPECT_EQ(countOf(s.actor, "Seed: 5"), 1u);
             EXPECT_TRUE(s.witness.empty());
         }},
        {"/seed, alone", false, "/seed", [] { return true; },
         [&](const Seen& s) {
             EXPECT_EQ(countOf(s.host, "Seed: 5"), 1u);
             EXPECT_TRUE(s.witness.empty());
         }},
        {"/tp, joined: the host moves the guest", true, "/tp 6.5 5 4.5",
         [&] { return near(seenAt(host, a), actorTo) && near(seenAt(witness, a), actorTo); },
         [&](const Seen& s) {
             EXPECT_TRUE(near(seenAt(actor, a), actorTo, 0.6f)) << "the guest stands where the host put it";
             EXPECT_EQ(countOf(s.actor, "World command sent."), 1u);
             EXPECT_EQ(countOf(s.actor, world + "Teleported"), 1u);
             EXPECT_EQ(countOf(s.witness, "<actor> /tp 6.5 5 4.5"), 1u);
             EXPECT_EQ(countOf(s.witness, world + "Teleported"), 1u) << "the others read the answer";
             EXPECT_EQ(countOf(s.host, world + "Teleported"), 1u);
         }},
        {"/tp, alone", false, "/tp -6.5 5 4.5",
         [&] { return near(seenAt(actor, 0), hostTo) && near(seenAt(witness, 0), hostTo); },
         [&](const Seen& s) {
             EXPECT_TRUE(near(seenAt(host, 0), hostTo));
             EXPECT_EQ(countOf(s.host, "Teleported"), 1u);
         }},
        {"/tp of a Survival guest by the host into the ground: set down on it, as the host's own player", false,
         "/tp actor -2.5 2 3.5",
         [&] { return near(seenAt(actor, a), {-2.5f, 5.0f, 3.5f}) && near(seenAt(witness, a), {-2.5f, 5.0f, 3.5f}); },
         [&](const Seen&) { EXPECT_TRUE(near(seenAt(host, a), {-2.5f, 5.0f, 3.5f})); }},
        {"/summon, joined: the cow is the host's", true, "/summon cow ~ ~ ~-3",
         [&] { return cows() == cowsBefore + 1; },
         [&](const Seen& s) {
             EXPECT_EQ(countOf(s.actor, "World command sent."), 1u);
             EXPECT_EQ(countOf(s.witness, "<actor> /summon cow ~ ~ ~-3"), 1u);
         }},
        {"/summon, alone", false, "/summon cow ~ ~ ~-3", [&] { return cows() == cowsBefore + 1; },
         [&](const Seen&) {}},
        {"/help, joined: answered at home as alone", true, "/help", [] { return true; },
         [&](const Seen& s) {
             EXPECT_EQ(fromLine(s.actor, "Commands:"), helpAlone) << "the same help as the host's player reads";
             EXPECT_TRUE(s.witness.empty());
         }},
        {"/gamemode, joined: the host grants it", true, "/gamemode creative",
         [&] { return actor.world.player.mode == GameMode::Creative && modeOnHost(a) == GameMode::Creative; },
         [&](const Seen& s) {
             EXPECT_EQ(countOf(s.actor, "World command sent."), 1u);
             EXPECT_EQ(countOf(s.witness, "<actor> /gamemode creative @s"), 1u);
             EXPECT_EQ(actor.modeGuide.hudMode, static_cast<int32_t>(GameMode::Creative));
             EXPECT_GT(actor.modeGuide.actionBarUntil, actor.world.now) << "the granted mode is announced";
         }},
        {"/gamemode, alone", false, "/gamemode creative", [&] { return host.world.player.mode == GameMode::Creative; },
         [&](const Seen& s) {
             EXPECT_EQ(countOf(s.host, std::string("Game mode set to ") + gmName(GameMode::Creative)), 1u);
             EXPECT_EQ(host.modeGuide.hudMode, static_cast<int32_t>(GameMode::Creative));
             EXPECT_GT(host.modeGuide.actionBarUntil, host.world.now) << "a typed mode is announced as a key's";
         }},
        {"/time, joined: the host's clock and everyone's", true, "/time set 0.75",
         [&] {
             return std::fabs(host.world.weather.timeOfDay - 0.75f) < 0.01f &&
                    std::fabs(witness.frame.client->environmentTime() - 0.75) < 0.01;
         },
         [&](const Seen& s) { EXPECT_EQ(countOf(s.witness, "<actor> /time set 0.75"), 1u); }},
        {"/tp of a guest by the host", false, "/tp actor 3.5 5 -3.5",
         [&] { return near(seenAt(actor, a), {3.5f, 5.0f, -3.5f}) && near(seenAt(witness, a), {3.5f, 5.0f, -3.5f}); },
         [&](const Seen&) { EXPECT_TRUE(near(seenAt(host, a), {3.5f, 5.0f, -3.5f})); }},
        {"/pvp, joined: the host flips it and says so to all", true, "/pvp", [&] { return host.play.pvp; },
         [&](const Seen& s) {
             EXPECT_EQ(countOf(s.actor, "PvP change requested."), 1u);
             EXPECT_EQ(countOf(s.actor, "PvP enabled."), 1u);
             EXPECT_EQ(countOf(s.witness, "PvP enabled."), 1u);
         }},
        {"/pvp, alone", false, "/pvp", [&] { return !host.play.pvp; },
         [&](const Seen& s) { EXPECT_EQ(countOf(s.host, "PvP disabled"), 1u); }},
        // The host's difficulty is every guest's: a joined player's own change
        // would be taken back a moment later, so it is told so instead.
        {"/difficulty, joined: the host's stays the player's", true, "/difficulty peaceful", [] { return true; },
         [&](const Seen& s) {
             EXPECT_EQ(countOf(s.actor, "Only the host can change the difficulty."), 1u);
             EXPECT_EQ(countOf(s.actor, "Difficulty set to PEACEFUL"), 0u);
             EXPECT_EQ(actor.world.player.difficulty, host.world.player.difficulty);
             EXPECT_TRUE(s.witness.empty());
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A second after the last row: a line typed in the moment a trip
        // lands belongs to the world it left and is not run.
        rig.passes(60);
        cowsBefore = cows();
        if (r.line == "/help" && helpAlone.empty()) {
            // The host's player alone first: the lines the guest must read too.
            const size_t mark = host.chat.transcript().size();
            say(rig, host, "/help");
            helpAlone = fromLine(JoinedPlayRig::linesSince(host, mark), "Commands:");
            ASSERT_GT(helpAlone.size(), 12u);
        }
        const ChatMarks marks(rig);
        say(rig, r.joined ? actor : host, r.line);
        EXPECT_TRUE(rig.passesUntil(r.landed, 300)) << "the world's answer never came";
        rig.passes(30);
        r.check(chatSince(rig, marks));
    }
    // On a public session a verb that is not guest-safe is refused to its
    // sender alone (issue 118): the witness reads neither the line nor the refusal.
    {
        SCOPED_TRACE("/tp, joined, on a public session");
        host.world.args.isPublic = true;
        const glm::vec3 before = actor.world.player.pos;
        rig.passes(10);
        const ChatMarks marks(rig);
        say(rig, actor, "/tp 12.5 5 12.5");
        rig.passes(90);
        const Seen s = chatSince(rig, marks);
        EXPECT_EQ(countOf(s.actor, "<actor> /tp 12.5 5 12.5"), 1u);
        EXPECT_EQ(countOf(s.actor, world + "Only the host can use /tp on a public server."), 1u);
        EXPECT_TRUE(s.witness.empty());
        EXPECT_TRUE(near(seenAt(host, a), before));
        host.world.args.isPublic = false;
    }
    // The neighbour's read-out names the host's hunters around the guest, as
    // the host's player reads those around it.
    {
        SCOPED_TRACE("/neighbor, joined");
        const glm::vec3 beside = actor.world.player.pos + glm::vec3(6.0f, 0.0f, 0.0f);
        const uint32_t zombie = rig.spawnOnHost(EntityType::Zombie, beside);
        rig.passes(20);
        const ChatMarks marks(rig);
        say(rig, actor, "/neighbor");
        rig.passes(60);
        const std::vector<std::string> read = chatSince(rig, marks).actor;
        const std::string named = "mob " + std::to_string(zombie) + ":";
        const auto names = [&](const std::string& l) { return l.find(named) != std::string::npos; };
        EXPECT_TRUE(std::any_of(read.begin(), read.end(), names)) << testing::PrintToString(read);
        if (Entity* e = rig.hostEntity(zombie))
            e->alive = false;
    }
    // Every summoned cow is in the host's world, and each guest sees them all.
    rig.passes(30);
    for (Session* g : {&actor, &witness}) {
        size_t mirrored = 0;
        for (const Entity& e : g->frame.client->entities)
            mirrored += e.type == EntityType::Cow;
        EXPECT_EQ(mirrored, cows());
    }
}

// Passes to wait for what the host's workers make (a dimension's first
// chunks, a landing): plenty on a loaded machine, nothing once it is there.
constexpr int kPatience = 6000;

// The grave a death left in a game's copy of the overworld near a place: its
// cell and what it holds; none when there is no gravestone there.
struct GraveSeen {
    bool block = false;
    size_t stacks = 0;
};

GraveSeen graveNear(Session& s, const glm::vec3& at)
{
    GraveSeen g;
    Dimension& d = *s.world.dimensions[0];
    const glm::ivec3 c(glm::floor(at));
    for (int y = c.y - 2; y <= c.y + 2; ++y)
        for (int z = c.z - 2; z <= c.z + 2; ++z)
            for (int x = c.x - 2; x <= c.x + 2; ++x)
                if (d.world.getBlock(x, y, z) == BlockId::Gravestone) {
                    g.block = true;
                    if (const std::vector<ItemStack>* held = d.graves.get({x, y, z}))
                        g.stacks = held->size();
                }
    return g;
}

struct Trip {
    JoinedPlayRig& rig;
    Session& s;     // the player who acts
    Session& other; // a game that watches it: the witness, or a guest when the host acts alone
    glm::vec3 diedAt{0.0f};
    glm::vec3 stoodAt{0.0f}; // where it stood before a move the host refuses
    std::vector<std::string> lines;
    std::string log; // what the games wrote to the log meanwhile
    std::vector<std::string> drawnDead; // how the other games draw the player while it lies dead
    PortalPair pair; // its own gun's pair, as it shot it
    std::vector<float> firstMoves; // how far it strayed from each crossing's exit on coming out
    bool arrivalShown = false;     // the travel screen up after the host's answer
};

// How a game's renderer is given another player: lying, standing or not at all.
std::string drawnAs(Session& viewer, uint8_t player)
{
    const std::vector<net::RemotePlayer>& list =
        viewer.world.host ? viewer.world.host->remotePlayers : viewer.frame.client->remotePlayers;
    for (const net::RemotePlayer& r : list) {
        if (r.id != player)
            continue;
        const std::optional<SolPose> pose = remotePlayerPose(r);
        return pose && pose->bodyRollDeg == 90.0f ? "lying" : "standing";
    }
    return "not drawn";
}

Session& hostOf(Trip& t)
{
    return t.rig.host();
}

// Dies holding five sticks, reads the death screen for two seconds, respawns.
void dieAndRespawn(Trip& t)
{
    for (Session* g : {&t.rig.host(), &t.rig.actor(), &t.rig.witness()})
        g->world.level.keepItemsOnDeath = false;
    JoinedPlayRig::hold(t.s, ItemStack(items::Stick, 5));
    t.rig.passes(5);
    t.diedAt = t.s.world.player.pos;
    t.s.world.player.health = 0.0f;
    t.rig.passesUntil([&] { return t.s.frame.gameState == GameState::Dead; }, 60);
    t.rig.passes(120);
    for (Session* g : {&t.rig.host(), &t.rig.actor(), &t.rig.witness()})
        if (g != &t.s)
            t.drawnDead.push_back(drawnAs(*g, idOf(t.s)));
    ScreenRefs screens = screenRefs(t.s);
    deathAnswer(screens, MenuAction::Resume);
}

bool atSpawn(Trip& t)
{
    const uint8_t id = idOf(t.s);
    const glm::vec3 spawn(0.5f, 5.0f, 0.5f);
    // Alone the player wakes on top of its own grave.
    return t.s.frame.gameState == GameState::Playing && t.s.world.activeDim == DimId::Overworld &&
           near(seenAt(hostOf(t), id), spawn, 2.5f) && near(seenAt(t.other, id), spawn, 2.5f);
}

int sticksCarried(Trip& t)
{
    return t.s.world.inventory.count(items::Stick);
}

void toInferno(Trip& t)
{
    say(t.rig, t.s, "/dimension 1");
}

bool inInferno(Trip& t)
{
    const uint8_t id = idOf(t.s);
    return t.s.world.activeDim == DimId::Inferno && seenAt(hostOf(t), id, DimId::Inferno).has_value() &&
           !seenAt(t.other, id).has_value();
}

void toInfernoAndBack(Trip& t)
{
    toInferno(t);
    t.rig.passesUntil([&] { return inInferno(t); }, kPatience);
    t.rig.passes(180); // a look round before going back
    say(t.rig, t.s, "/dimension 0");
}

// A chest by the spawn, made by the host and told to its guests.
const glm::ivec3 kChestBySpawn(1, 5, -2);

// The player opens the chest on its screen, asks for the Inferno, and in the
// step in which its game hears of the move puts five sticks from its pack into
// the chest.
void sticksIntoAChestAsItLeaves(Trip& t)
{
    EXPECT_TRUE(t.rig.grantMode(t.s, GameMode::Survival));
    Session& h = t.rig.host();
    h.world.dimensions[0]->world.setBlockWithState(kChestBySpawn.x, kChestBySpawn.y, kChestBySpawn.z,
                                                  BlockId::Chest, 0);
    h.world.edits.recordBlockEdit(DimId::Overworld, kChestBySpawn, BlockId::Chest, 0, 0);
    const World& own = t.s.world.dimensions[0]->world;
    t.rig.passesUntil([&] { return own.getBlock(kChestBySpawn.x, kChestBySpawn.y, kChestBySpawn.z) == BlockId::Chest; },
                      kPatience);
    JoinedPlayRig::hold(t.s, ItemStack{});
    t.s.world.inventory.addCollected(items::Stick, 5);
    t.rig.handOver(t.s, ItemStack(items::Stick, 5));
    JoinedPlayRig::standAt(t.s, t.s.world.player.pos, glm::vec3(kChestBySpawn) + glm::vec3(0.5f));
    t.rig.passes(4);
    t.rig.click(t.s, 1);
    Dimension& mine = *t.s.world.dimensions[0];
    ASSERT_TRUE(t.rig.passesUntil(
        [&] { return t.s.inventoryScreen->isOpen() && t.s.hostState.client.container.received; }, 240))
        << "the chest's screen never opened on the host's contents";
    t.rig.passes(12);
    const net::Client& c = *t.s.frame.client;
    const uint32_t epoch = c.worldEpoch();
    toInferno(t);
    ASSERT_TRUE(t.rig.passesUntil([&] { return c.worldEpoch() != epoch; }, kPatience)) << "never moved";
    ASSERT_NE(mine.containers.get(kChestBySpawn), nullptr);
    mine.containers.get(kChestBySpawn)->at(0) = ItemStack(items::Stick, 5);
    EXPECT_EQ(t.s.world.inventory.remove(items::Stick, 5), 5);
}

// Nothing lost: the five sticks are in the host's chest or back in the pack.
void sticksKept(Trip& t)
{
    int inChest = 0;
    if (const ContainerStore::Slots* slots = hostOf(t).world.dimensions[0]->containers.get(kChestBySpawn))
        for (const ItemStack& st : *slots)
            inChest += st.id == items::Stick ? st.count : 0;
    EXPECT_EQ(inChest + sticksCarried(t), 5) << inChest << " in the host's chest, " << sticksCarried(t) << " carried";
}

// An obsidian frame upright along x at z -6 before the spawn, its opening x 0..1
// by y 5..7 over the floor, made by the host and told to its guests.
constexpr int kFrameZ = -6;

// The player lights it with flint and steel from three blocks before it.
void lightTheFrame(Trip& t)
{
    Session& h = t.rig.host();
    World& world = h.world.dimensions[0]->world;
    for (int y = 4; y <= 8; ++y)
        for (int x = -1; x <= 2; ++x)
            if (!(x >= 0 && x <= 1 && y >= 5 && y <= 7)) {
                world.setBlockWithState(x, y, kFrameZ, BlockId::Obsidian, 0);
                h.world.edits.recordBlockEdit(DimId::Overworld, {x, y, kFrameZ}, BlockId::Obsidian, 0, 0);
            }
    const World& own = t.s.world.dimensions[0]->world;
    t.rig.passesUntil([&] { return own.getBlock(2, 8, kFrameZ) == BlockId::Obsidian; }, kPatience);
    JoinedPlayRig::hold(t.s, ItemStack(items::FlintAndSteel, 1));
    t.rig.handOver(t.s, ItemStack(items::FlintAndSteel, 1));
    t.rig.walkTo(t.s, {1.0f, 5.0f, kFrameZ + 2.5f}, {0.5f, 5.02f, kFrameZ + 0.5f});
    t.rig.passes(4);
    t.rig.click(t.s, 1);
    t.rig.passesUntil([&] { return own.getBlock(0, 5, kFrameZ) == BlockId::InfernoPortal; }, 60);
    t.rig.passes(30);
}

// Steps of a quarter block at a point while the player stays in its world and
// (unless it walks out of a portal) waits for no trip: a step into a portal
// ends the walk where the trip begins.
void stepsTowards(Trip& t, const glm::vec3& to, bool outOfAPortal = false)
{
    const DimId from = t.s.world.activeDim;
    for (int i = 0; i < 160 && t.s.world.activeDim == from && (outOfAPortal || !t.s.world.travel.status.requested);
         ++i) {
        const glm::vec3 left = to - t.s.world.player.pos;
        if (glm::length(left) < 0.1f)
            break;
        const glm::vec3 step = glm::length(left) > 0.25f ? glm::normalize(left) * 0.25f : left;
        JoinedPlayRig::standAt(t.s, t.s.world.player.pos + step, to + glm::vec3(0.0f, 1.6f, 0.0f));
        t.rig.pass();
    }
}

// Lit, then walked into, as a player does.
void throughTheFrame(Trip& t)
{
    lightTheFrame(t);
    stepsTowards(t, {1.0f, 5.0f, kFrameZ + 0.5f});
}

// Dirt on the floor beside the player's way in to the green portal: placed in
// the step that crosses into the portal, within the input interval in which
// the trip begins.
const glm::ivec3 kDirtByTheWall(2, 5, -6);

// Steps of a quarter block at a point, as stepsTowards; the step for which
// entering holds also places the dirt it holds.
void stepsPlacingDirt(Trip& t, const glm::vec3& to, const glm::ivec3& dirt,
                      const std::function<bool(const glm::vec3&)>& entering)
{
    JoinedPlayRig::hold(t.s, ItemStack(static_cast<ItemId>(BlockId::Dirt), 8));
    t.rig.handOver(t.s, ItemStack(static_cast<ItemId>(BlockId::Dirt), 8));
    const DimId from = t.s.world.activeDim;
    const glm::vec3 dirtFace = glm::vec3(dirt) + glm::vec3(0.5f, 0.02f, 0.5f);
    bool placed = false;
    for (int i = 0; i < 160 && t.s.world.activeDim == from && !t.s.world.travel.status.requested; ++i) {
        const glm::vec3 left = to - t.s.world.player.pos;
        if (glm::length(left) < 0.1f)
            break;
        const glm::vec3 next = t.s.world.player.pos + (glm::length(left) > 0.25f ? glm::normalize(left) * 0.25f : left);
        const bool now = !placed && entering(next);
        JoinedPlayRig::standAt(t.s, next, now ? dirtFace : to + glm::vec3(0.0f, 1.6f, 0.0f));
        if (now)
            t.rig.click(t.s, 1);
        placed = placed || now;
        t.rig.pass();
    }
    EXPECT_TRUE(placed) << "it never reached the portal";
}

void dirtStandsOnTheHost(Trip& t, const glm::ivec3& cell)
{
    const World& world = hostOf(t).world.dimensions[0]->world;
    EXPECT_EQ(world.getBlock(cell.x, cell.y, cell.z), BlockId::Dirt)
        << "the dirt placed as the trip began never reached the host";
    EXPECT_EQ(t.rig.witness().world.dimensions[0]->world.getBlock(cell.x, cell.y, cell.z), BlockId::Dirt)
        << "the witness never saw it";
}

void dirtStandsByTheWall(Trip& t)
{
    dirtStandsOnTheHost(t, kDirtByTheWall);
}

// The nearest cell of a portal sheet within reach of the player, in its own world.
std::optional<glm::vec3> nearestSheet(Session& s)
{
    const World& own = currentDimension(s.world)->world;
    const glm::ivec3 c(glm::floor(s.world.player.pos));
    std::optional<glm::vec3> best;
    for (int y = c.y - 16; y <= c.y + 16; ++y)
        for (int z = c.z - 24; z <= c.z + 24; ++z)
            for (int x = c.x - 24; x <= c.x + 24; ++x)
                if (own.getBlock(x, y, z) == BlockId::InfernoPortal) {
                    const glm::vec3 at(x + 0.5f, static_cast<float>(y), z + 0.5f);
                    if (!best || glm::distance(at, s.world.player.pos) < glm::distance(*best, s.world.player.pos))
                        best = at;
                }
    return best;
}

// Into the Inferno through the frame it lit, and home through the return
// portal that formed beside where it landed.
void throughTheFrameAndBack(Trip& t)
{
    throughTheFrame(t);
    t.rig.passesUntil([&] { return inInferno(t); }, kPatience);
    t.rig.passes(180); // a look round before going back
    t.rig.passesUntil([&] { return nearestSheet(t.s).has_value(); }, kPatience);
    const std::optional<glm::vec3> sheet = nearestSheet(t.s);
    ASSERT_TRUE(sheet.has_value()) << "no return portal near where it landed";
    stepsTowards(t, *sheet);
}

// Every standing place the Inferno could give an arrival from the frame is
// rock. The host's player watches from above it, flying: the world a host's
// player is in stays loaded, as an unsaved one left alone would not.
void rockWhereItWouldLand(Trip& t)
{
    Session& host = t.rig.host();
    host.world.player.mode = GameMode::Creative;
    host.world.player.flying = true;
    TravelRefs travel = travelRefs(host);
    ASSERT_TRUE(travelToDimension(travel, DimId::Inferno, {0.5f, 200.0f, 0.5f}, false, 0, true));
    Dimension& inferno = *currentDimension(host.world);
    const glm::vec3 arrival(0.125f, 80.0f, kFrameZ * 0.125f);
    ASSERT_TRUE(t.rig.passesUntil([&] { return arrivalTerrainReady(inferno, arrival); }, kPatience));
    for (int z = -18; z <= 17; ++z)
        for (int x = -17; x <= 17; ++x)
            for (int y = 1; y <= 180; ++y)
                inferno.world.setBlockWithState(x, y, z, BlockId::Stone, 0);
}

// The host's player stands in the Inferno far from where the frame leads, its
// ground loaded: the guest's arrival is streamed with the host's ground, not in
// turns with it that let it go while the trip waits.
void throughTheFrameWhileTheHostIsInTheInferno(Trip& t)
{
    Session& host = t.rig.host();
    host.world.player.mode = GameMode::Creative;
    host.world.player.flying = true;
    TravelRefs travel = travelRefs(host);
    const glm::vec3 far(320.5f, 200.0f, 320.5f);
    ASSERT_TRUE(travelToDimension(travel, DimId::Inferno, far, false, 0, true));
    Dimension& inferno = *currentDimension(host.world);
    ASSERT_TRUE(t.rig.passesUntil([&] { return arrivalTerrainReady(inferno, far); }, kPatience));
    t.rig.passes(30);
    const ChunkPos under{static_cast<int>(far.x) >> 4, static_cast<int>(far.z) >> 4};
    const auto loadedAround = [&] {
        int n = 0;
        for (int dz = -2; dz <= 2; ++dz)
            for (int dx = -2; dx <= 2; ++dx)
                n += inferno.world.getChunk(ChunkPos{under.x + dx, under.z + dz}) != nullptr;
        return n;
    };
    const int before = loadedAround();
    int fewest = before;
    throughTheFrame(t);
    t.rig.passesUntil([&] {
        fewest = std::min(fewest, loadedAround());
        return inInferno(t);
    }, kPatience);
    EXPECT_EQ(fewest, before) << "the host's ground went while the guest's trip waited";
}

constexpr const char* kStillHere = "[MULTIPLAYER] The destination request was not accepted. You are still here.";

// With nowhere to land the host drops the trip: the guest, in the portal and
// asking again as it stands there, hears in time that it stays, and steps out.
void intoSolidRock(Trip& t)
{
    rockWhereItWouldLand(t);
    const size_t mark = t.s.chat.transcript().size();
    throughTheFrame(t);
    t.rig.passesUntil([&] { return countOf(JoinedPlayRig::linesSince(t.s, mark), kStillHere) > 0 ||
                                   t.s.world.activeDim != DimId::Overworld; },
                      kPatience);
    t.stoodAt = glm::vec3(1.0f, 5.0f, kFrameZ + 2.5f);
    stepsTowards(t, t.stoodAt, true);
}

void buildWalls(Trip& t);

// Walks into the green portal of its gun, open in the world it is in, through
// the portal's plane.
void intoTheGreenPortal(Trip& t)
{
    const JorvPortalShot& shot = t.s.play.jorvShot;
    t.rig.passesUntil([&] { return shot.opening.open && shot.opening.openT > 0.9f; }, 300);
    t.rig.passes(70); // a second after the last crossing
    const glm::vec3 c = shot.opening.center;
    const glm::vec3 through = c - shot.opening.normal;
    stepsTowards(t, {through.x, c.y - t.s.world.player.size.y * 0.5f, through.z});
}

// A green portal shot at the wall ahead, walked into: into a pocket of its own.
void throughAJorvPortal(Trip& t)
{
    buildWalls(t);
    JoinedPlayRig::hold(t.s, ItemStack(items::JorvsPortalGun, 1));
    t.rig.walkTo(t.s, {0.5f, 5.0f, -5.5f}, {0.5f, 6.5f, -9.0f});
    t.rig.passes(2);
    t.rig.click(t.s, 1);
    intoTheGreenPortal(t);
}

// The same, placing dirt in the step through the portal's plane.
void placingDirtThroughAJorvPortal(Trip& t)
{
    buildWalls(t);
    JoinedPlayRig::hold(t.s, ItemStack(items::JorvsPortalGun, 1));
    t.rig.walkTo(t.s, {0.5f, 5.0f, -5.5f}, {0.5f, 6.5f, -9.0f});
    t.rig.passes(2);
    t.rig.click(t.s, 1);
    const JorvPortalShot& shot = t.s.play.jorvShot;
    t.rig.passesUntil([&] { return shot.opening.open && shot.opening.openT > 0.9f; }, 300);
    t.rig.passes(70);
    const glm::vec3 c = shot.opening.center;
    const glm::vec3 n = shot.opening.normal;
    const float half = t.s.world.player.size.y * 0.5f;
    const glm::vec3 through = c - n;
    stepsPlacingDirt(t, {through.x, c.y - half, through.z}, kDirtByTheWall, [&](const glm::vec3& next) {
        return glm::dot(next + glm::vec3(0.0f, half, 0.0f) - c, n) <= 0.0f;
    });
}

// In its pocket as the host has it, with the green way home open before it.
bool inItsPocket(Trip& t)
{
    const uint8_t id = idOf(t.s);
    const JorvPortalShot& shot = t.s.play.jorvShot;
    return t.s.world.activeDim == DimId::JorvPocket &&
           t.rig.host().world.host->clientDimension(id) == static_cast<uint8_t>(DimId::JorvPocket) &&
           shot.returnHome && shot.opening.open;
}

// And home again through the portal that opened before it in the pocket.
void throughAJorvPortalAndHome(Trip& t)
{
    throughAJorvPortal(t);
    t.rig.passesUntil([&] { return inItsPocket(t); }, kPatience);
    t.rig.passes(120);
    intoTheGreenPortal(t);
}

bool outBeforeTheFrame(Trip& t)
{
    const uint8_t id = idOf(t.s);
    return t.s.world.activeDim == DimId::Overworld && near(t.s.world.player.pos, t.stoodAt, 0.3f) &&
           near(seenAt(hostOf(t), id), t.stoodAt, 0.6f) && near(seenAt(t.other, id), t.stoodAt, 0.6f);
}

void toldItStays(Trip& t)
{
    EXPECT_GE(countOf(t.lines, kStillHere), 1u);
    EXPECT_EQ(t.rig.host().world.host->clientDimension(idOf(t.s)), static_cast<uint8_t>(DimId::Overworld));
}

bool home(Trip& t)
{
    const uint8_t id = idOf(t.s);
    const std::optional<glm::vec3> at = seenAt(hostOf(t), id);
    return t.s.world.activeDim == DimId::Overworld && at && t.s.world.player.onGround &&
           near(seenAt(t.other, id), *at, 1.0f);
}

// Two stone walls across the way, at z -9 and z 9, in every game's world.
void buildWalls(Trip& t)
{
    say(t.rig, t.rig.host(), "/fill -3 5 -9 3 8 -9 stone");
    say(t.rig, t.rig.host(), "/fill -3 5 9 3 8 9 stone");
    const World& own = t.s.world.dimensions[0]->world;
    t.rig.passesUntil([&] { return own.getBlock(3, 8, -9) == BlockId::Stone && own.getBlock(3, 8, 9) == BlockId::Stone; },
                      kPatience);
}

// Blue on the wall ahead (z -9), orange on the wall behind (z 9), in Survival.
void shootOwnPair(Trip& t)
{
    EXPECT_TRUE(t.rig.grantMode(t.s, GameMode::Survival));
    buildWalls(t);
    JoinedPlayRig::hold(t.s, ItemStack(items::PortalGun, 1));
    PortalPair& pair = t.s.world.portalGun.pairs[static_cast<size_t>(t.s.world.inventory.selectedHotbar())];
    t.rig.walkTo(t.s, {0.5f, 5.0f, -4.5f}, {0.5f, 5.3f, -9.0f});
    t.rig.passes(2);
    t.rig.click(t.s, 0);
    t.rig.passesUntil([&] { return pair.p[0].open != 0; }, 60);
    t.rig.passes(30);
    t.rig.walkTo(t.s, {0.5f, 5.0f, 4.5f}, {0.5f, 5.3f, 9.0f});
    t.rig.passes(2);
    t.rig.click(t.s, 1);
    t.rig.passesUntil([&] { return pair.p[1].open != 0; }, 60);
    t.rig.passes(30);
    EXPECT_TRUE(pair.linked());
}

// A walk into the blue one and out of the orange: the host judges every step
// of a guest's walk. Sneaking, several of the guest's inputs find its body
// part-way into the wall behind each opening.
void crossOwnPortals(Trip& t)
{
    shootOwnPair(t);
    t.rig.walkTo(t.s, {0.5f, 5.0f, -6.5f}, {0.5f, 6.0f, -9.0f});
    t.rig.passes(30);
    t.rig.game(t.s).heldKeys.insert({87, 340});
    t.rig.passesUntil([&] { return t.s.world.player.pos.z > 0.0f; }, 240);
    t.rig.passes(40);
    t.rig.game(t.s).heldKeys.erase(87);
    t.rig.game(t.s).heldKeys.erase(340);
}

bool outOfOrange(Trip& t)
{
    const uint8_t id = idOf(t.s);
    const glm::vec3 at = t.s.world.player.pos;
    return at.z > 0.0f && at.z < 8.5f && near(seenAt(hostOf(t), id), at, 1.0f) && near(seenAt(t.other, id), at, 1.0f);
}

// Dead, it lay on the other players' screens; up again, it stands.
void lyingUntilItRose(Trip& t)
{
    EXPECT_EQ(t.drawnDead, std::vector<std::string>(2, "lying"));
    for (Session* g : {&t.rig.host(), &t.rig.actor(), &t.rig.witness()}) {
        if (g != &t.s) {
            EXPECT_EQ(drawnAs(*g, idOf(t.s)), "standing");
        }
    }
}

void graveKept(Trip& t)
{
    lyingUntilItRose(t);
    EXPECT_EQ(sticksCarried(t), 0);
    const GraveSeen g = graveNear(hostOf(t), t.diedAt);
    EXPECT_TRUE(g.block);
    EXPECT_EQ(g.stacks, 1u);
}

void nothingKept(Trip& t)
{
    lyingUntilItRose(t);
    EXPECT_EQ(countOf(t.lines, "[MULTIPLAYER] Shared return-to-spawn requested."), 1u);
    EXPECT_EQ(sticksCarried(t), 5) << "no grave in the host's world can hold it";
    EXPECT_FALSE(graveNear(hostOf(t), t.diedAt).block);
    EXPECT_FALSE(graveNear(t.s, t.diedAt).block) << "no grave in the guest's copy alone";
}

void askedTheHost(Trip& t)
{
    EXPECT_EQ(countOf(t.lines, "[MULTIPLAYER] Dimension travel requested."), 1u);
}

void nothing(Trip&) {}

// The host's set-backs of the acting guest in the log.
size_t setBacksOf(Trip& t)
{
    const std::string line = "net: client " + std::to_string(idOf(t.s)) + " set back to";
    size_t n = 0;
    for (size_t at = t.log.find(line); at != std::string::npos; at = t.log.find(line, at + line.size()))
        ++n;
    return n;
}

void neverSetBack(Trip& t)
{
    EXPECT_EQ(setBacksOf(t), 0u) << "an honest walk was set back";
}

// Passes until the player is in the world, then how far its body strays from
// where the crossing put it: on the pass it arrives, from its centre before that
// pass carried through the pair (less the pass's own move), and on each of the
// next few, the keys let go. It comes out of the opening where the crossing put
// it, whether the host has shown it the pair from this side yet or not.
void firstMovesInto(Trip& t, DimId into, const PortalOpening& entry, const PortalOpening& exit)
{
    constexpr float kPassTime = 1.0f / 60.0f;
    const Player& p = t.s.world.player;
    const auto centre = [&p] { return p.pos + glm::vec3(0.0f, p.size.y * 0.5f, 0.0f); };
    glm::vec3 before = centre();
    float step = 0.0f;
    bool arrived = false;
    for (int i = 0; i < 600 && !arrived; ++i) {
        before = centre();
        step = glm::length(p.vel) * kPassTime;
        t.rig.pass();
        arrived = t.s.world.activeDim == into;
    }
    t.rig.game(t.s).heldKeys.clear();
    if (!arrived) {
        t.firstMoves.push_back(1e9f);
        return;
    }
    const glm::vec3 mapped(portalLink(entry, exit) * glm::vec4(before, 1.0f));
    float most = glm::distance(centre(), mapped) - step;
    glm::vec3 last = p.pos;
    for (int i = 0; i < 8; ++i) {
        t.rig.pass();
        most = std::max(most, glm::distance(p.pos, last));
        last = p.pos;
    }
    t.firstMoves.push_back(most);
}

// Blue on the overworld's wall ahead, orange on the Inferno's floor; in
// Survival, a step onto orange and out of blue's wall, then a walk into blue
// and up out of orange's floor, too slow to leave it: back into orange.
void crossOwnPairBetweenWorlds(Trip& t)
{
    buildWalls(t);
    JoinedPlayRig::hold(t.s, ItemStack(items::PortalGun, 1));
    PortalPair& pair = t.s.world.portalGun.pairs[static_cast<size_t>(t.s.world.inventory.selectedHotbar())];
    t.rig.walkTo(t.s, {0.5f, 5.0f, -4.5f}, {0.5f, 5.3f, -9.0f});
    t.rig.passes(2);
    t.rig.click(t.s, 0);
    t.rig.passesUntil([&] { return pair.p[0].open != 0; }, 60);
    // The host's player alone goes there as the command sends a guest.
    if (t.s.frame.client)
        toInferno(t);
    else
        t.rig.game(t.s).play->travelTo(DimId::Inferno, glm::vec3(3.5f, 150.0f, -0.5f), false, 0, true);
    ASSERT_TRUE(t.rig.passesUntil([&] { return inInferno(t) && t.s.world.player.onGround; }, kPatience));
    t.rig.passes(30);
    const glm::vec3 feet = t.s.world.player.pos;
    JoinedPlayRig::standAt(t.s, feet, feet + glm::vec3(0.0f, 0.0f, -2.0f));
    t.rig.passes(2);
    t.rig.click(t.s, 1);
    ASSERT_TRUE(t.rig.passesUntil([&] { return pair.p[1].open != 0; }, 60)) << "no orange on the Inferno's floor";
    ASSERT_TRUE(pair.linked());
    t.pair = pair;
    const PortalOpening blue = pair.p[0], orange = pair.p[1];
    EXPECT_TRUE(t.rig.grantMode(t.s, GameMode::Survival));
    if (t.s.frame.client)
        t.rig.passesUntil([&] { return t.s.frame.client->portalPrepared(orange, blue); }, 600);
    t.rig.walkTo(t.s, {orange.center.x, feet.y, orange.center.z}, {orange.center.x, feet.y, orange.center.z - 4.0f});
    firstMovesInto(t, DimId::Overworld, orange, blue);
    t.rig.walkTo(t.s, {0.5f, 5.0f, -6.5f}, {0.5f, 6.0f, -9.0f});
    t.rig.passes(30);
    if (t.s.frame.client)
        t.rig.passesUntil([&] { return t.s.frame.client->portalPrepared(blue, orange); }, 600);
    t.rig.game(t.s).heldKeys.insert({87, 340});
    firstMovesInto(t, DimId::Inferno, blue, orange);
}

// Standing out of one of its openings, where the host has it.
bool outOfItsOwnPair(Trip& t)
{
    const Player& p = t.s.world.player;
    const int32_t dim = static_cast<int32_t>(t.s.world.activeDim);
    const std::optional<glm::vec3> at = seenAt(hostOf(t), idOf(t.s), t.s.world.activeDim);
    bool byOne = false;
    for (const PortalOpening& o : t.pair.p)
        byOne = byOne || (o.open && o.dim == dim && near(p.pos, o.center, 2.5f));
    return byOne && p.onGround && near(at, p.pos, 1.0f);
}

void cameOutWhereItCrossed(Trip& t)
{
    neverSetBack(t);
    ASSERT_EQ(t.firstMoves.size(), 2u);
    EXPECT_LT(t.firstMoves[0], 0.25f) << "out of the wall's opening";
    EXPECT_LT(t.firstMoves[1], 0.25f) << "out of the floor's opening";
}

// In front of the wall at z -9, at x, then a step that puts it behind the
// wall at once, as no walk through stone can.
void stepThroughTheWallAt(Trip& t, float x)
{
    t.stoodAt = glm::vec3(x, 5.0f, -6.5f);
    t.rig.walkTo(t.s, t.stoodAt, {x, 6.0f, -9.0f});
    t.rig.passesUntil([&] { return near(seenAt(hostOf(t), idOf(t.s)), t.stoodAt, 0.1f); }, 120);
    t.rig.passes(30);
    JoinedPlayRig::standAt(t.s, {x, 5.0f, -11.5f}, {x, 6.0f, -14.0f});
}

void throughTheWall(Trip& t)
{
    EXPECT_TRUE(t.rig.grantMode(t.s, GameMode::Survival));
    buildWalls(t);
    stepThroughTheWallAt(t, 0.5f);
}

// Its own pair open, the wall two blocks beside the blue opening is still a wall.
void throughTheWallBesideItsOpening(Trip& t)
{
    shootOwnPair(t);
    stepThroughTheWallAt(t, 2.5f);
}

// The host holds it where it stood, the witness sees it there, and its own
// game shows its player put back there.
bool backWhereItStood(Trip& t)
{
    const uint8_t id = idOf(t.s);
    return near(t.s.world.player.pos, t.stoodAt, 0.6f) && near(seenAt(hostOf(t), id), t.stoodAt, 0.6f) &&
           near(seenAt(t.other, id), t.stoodAt, 0.6f);
}

// Its own world lacks the ground under it, which the host has and has not
// sent yet: as a guest put into another world before that world's chunks come.
void awaitItsGround(Trip& t)
{
    EXPECT_TRUE(t.rig.grantMode(t.s, GameMode::Survival));
    t.rig.passes(30);
    t.stoodAt = t.s.world.player.pos;
    const glm::ivec3 feet(glm::floor(t.stoodAt));
    World& own = currentDimension(t.s.world)->world;
    for (int dy : {1, 2})
        own.setBlockWithState(feet.x, feet.y - dy, feet.z, BlockId::Air, 0);
    const ChunkPos chunk{feet.x >> 4, feet.z >> 4};
    ClientChunkBook& book = t.s.hostState.client.book;
    book.receivedChunks.erase(chunk);
    book.pristineChunks.erase(chunk);
    book.revalidateChunks.erase(chunk);
    book.chunkRequestTimes[chunk] = t.rig.now() + 60.0; // not asked for again in the row
}

// It stands where it stood, on its own screen and on the host.
bool whereItStood(Trip& t)
{
    return near(t.s.world.player.pos, t.stoodAt, 0.05f) && near(seenAt(hostOf(t), idOf(t.s)), t.stoodAt, 0.1f);
}

void setBackOnce(Trip& t)
{
    EXPECT_EQ(setBacksOf(t), 1u);
    EXPECT_NE(t.log.find("through solid blocks"), std::string::npos) << "the log names the reason";
}

// Knocked over backwards in Survival, as a blow does, and left lying: the
// body comes to rest on the ground, its feet position then under it.
void knockedDown(Trip& t)
{
    EXPECT_TRUE(t.rig.grantMode(t.s, GameMode::Survival));
    t.rig.passes(30);
    ASSERT_TRUE(t.s.controller->triggerRagdoll(glm::vec3(0.0f, 3.0f, 5.0f), true));
}

// Still lying, and the host and the witness have it where the body lies.
bool lyingWhereItFell(Trip& t)
{
    const PlayerRagdoll& r = t.s.controller->ragdoll;
    if (!r.active())
        return false;
    const glm::vec3 torso = r.pose().body[static_cast<size_t>(RagdollPart::Torso)].center;
    const auto besideTheTorso = [&](const std::optional<glm::vec3>& at) {
        return at && glm::distance(glm::vec2(at->x, at->z), glm::vec2(torso.x, torso.z)) < 0.5f &&
               std::abs(at->y - torso.y) < 1.2f;
    };
    const uint8_t id = idOf(t.s);
    return besideTheTorso(seenAt(hostOf(t), id)) && besideTheTorso(seenAt(t.other, id));
}

// Never set back, and the host has its feet where a standing body is free of
// the ground, not under it.
void lyingFree(Trip& t)
{
    neverSetBack(t);
    const std::optional<glm::vec3> at = seenAt(hostOf(t), idOf(t.s));
    ASSERT_TRUE(at.has_value());
    const glm::vec3 shape(0.6f, 1.8f, 0.6f);
    EXPECT_FALSE(Physics::boxCollides(currentDimension(hostOf(t).world)->world, AABB::fromFeet(*at, shape)))
        << "the host has its feet inside the ground at y " << at->y;
}

// A /tp typed by the host: of its own player alone, else of the acting guest.
void hostMoves(Trip& t, const glm::vec3& to)
{
    std::ostringstream line;
    line << "/tp " << (&t.s == &hostOf(t) ? "" : "actor ") << to.x << ' ' << to.y << ' ' << to.z;
    say(t.rig, hostOf(t), line.str());
}

const glm::vec3 kFloorSpot(3.5f, 5.0f, -3.5f);

// Put by the host 30 blocks over the floor, and on its way down when the host
// puts it on the floor: a fall the move ended.
void fallingWhenSetOnTheFloor(Trip& t)
{
    hostMoves(t, kFloorSpot + glm::vec3(0.0f, 30.0f, 0.0f));
    t.rig.passesUntil([&] { return t.s.world.player.pos.y > 30.0f; }, kPatience);
    t.rig.passesUntil([&] { return t.s.world.player.vel.y < -4.0f; }, 120);
    hostMoves(t, kFloorSpot);
}

void solFallingWhenSetOnTheFloor(Trip& t)
{
    EXPECT_TRUE(t.rig.grantMode(t.s, GameMode::Sol));
    fallingWhenSetOnTheFloor(t);
}

// Put 10 blocks over the floor, where no ground is near enough to stand it on:
// the fall from there is a real one.
void setHighOverTheFloor(Trip& t)
{
    hostMoves(t, kFloorSpot + glm::vec3(0.0f, 10.0f, 0.0f));
}

// On the floor where the host put it, on its own screen and the host's.
bool onTheFloorSpot(Trip& t)
{
    return near(t.s.world.player.pos, kFloorSpot, 0.6f) && near(seenAt(hostOf(t), idOf(t.s)), kFloorSpot, 0.6f);
}

// Down on the floor under where the host put it, lying where the impact threw it.
bool downOnTheFloor(Trip& t)
{
    return near(t.s.world.player.pos, kFloorSpot, 2.0f) && near(seenAt(hostOf(t), idOf(t.s)), kFloorSpot, 2.0f);
}

float flatApart(const glm::vec3& a, const glm::vec3& b)
{
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The Inferno where the frame leads made the rim of a ledge over a drop to a
// lava sea, five columns east of where the frame leads. The host's player
// watches from above it, flying, as in rockWhereItWouldLand.
void aLedgeWhereItWouldLand(Trip& t)
{
    Session& host = t.rig.host();
    host.world.player.mode = GameMode::Creative;
    host.world.player.flying = true;
    TravelRefs travel = travelRefs(host);
    ASSERT_TRUE(travelToDimension(travel, DimId::Inferno, {0.5f, 200.0f, 0.5f}, false, 0, true));
    Dimension& inferno = *currentDimension(host.world);
    const glm::vec3 arrival(0.125f, 80.0f, kFrameZ * 0.125f);
    ASSERT_TRUE(t.rig.passesUntil([&] { return arrivalTerrainReady(inferno, arrival); }, kPatience));
    testsupport::shapeInfernoLedge(inferno.world, arrival, 5);
}

// What a stay on the ledge came to.
struct LedgeStay {
    glm::vec3 landed{0.0f};
    float healthAfterAMinute = -1.0f;
    bool stayedAMinute = false;
    std::vector<std::string> walks; // each walk that did not end where it began, on the ledge
};
LedgeStay ledgeStay;

constexpr int kKeyW = 87;

// Half a second at a walk one way and half a second back, as a player turns
// and takes a few steps.
void stepsOffAndBack(Trip& t, float yaw)
{
    Player& p = t.s.world.player;
    const glm::vec3 from = p.pos;
    for (const float turn : {0.0f, 180.0f}) {
        p.camera.yaw = yaw + turn;
        p.camera.pitch = 0.0f;
        p.syncCamera();
        t.rig.holdKey(t.s, kKeyW, true);
        t.rig.passes(30);
        t.rig.holdKey(t.s, kKeyW, false);
        t.rig.passes(30);
    }
    if (!(p.pos.y > from.y - 0.5f) || t.s.world.activeDim != DimId::Inferno || t.s.frame.gameState != GameState::Playing) {
        std::ostringstream why;
        why << "facing " << yaw << ": ended at " << p.pos.x << " " << p.pos.y << " " << p.pos.z;
        ledgeStay.walks.push_back(why.str());
    }
}

bool onTheLedge(Trip& t)
{
    return inInferno(t) && t.s.world.player.onGround;
}

// Through the frame onto the ledge; a minute standing by the return sheet, a
// few steps each way, then home through the sheet.
void ontoTheLedgeAMinuteAndBack(Trip& t)
{
    ledgeStay = LedgeStay{};
    aLedgeWhereItWouldLand(t);
    EXPECT_TRUE(t.rig.grantMode(t.s, GameMode::Survival));
    throughTheFrame(t);
    ASSERT_TRUE(t.rig.passesUntil([&] { return onTheLedge(t); }, kPatience)) << "never landed in the Inferno";
    ledgeStay.landed = t.s.world.player.pos;
    t.rig.passes(3600);
    ledgeStay.stayedAMinute = inInferno(t) && t.s.frame.gameState == GameState::Playing &&
                              glm::distance(t.s.world.player.pos, ledgeStay.landed) < 0.5f;
    ledgeStay.healthAfterAMinute = t.s.world.player.health;
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f})
        if (inInferno(t))
            stepsOffAndBack(t, yaw);
    t.rig.passesUntil([&] { return nearestSheet(t.s).has_value(); }, kPatience);
    const std::optional<glm::vec3> sheet = nearestSheet(t.s);
    ASSERT_TRUE(sheet.has_value()) << "no return portal near where it landed";
    stepsTowards(t, *sheet);
}

// Home by the frame it left through, on the ground.
bool homeByTheFrame(Trip& t)
{
    const uint8_t id = idOf(t.s);
    const glm::vec3 frame(1.0f, 5.0f, kFrameZ + 0.5f);
    const std::optional<glm::vec3> held = seenAt(hostOf(t), id);
    return t.s.world.activeDim == DimId::Overworld && t.s.world.player.onGround &&
           flatApart(t.s.world.player.pos, frame) < 6.0f && held && flatApart(*held, frame) < 6.0f;
}

void stayedOnTheLedgeAndWasToldOfTheWarp(Trip& t)
{
    EXPECT_TRUE(ledgeStay.stayedAMinute) << "it did not stay a minute where it landed, at " << ledgeStay.landed.x
                                         << " " << ledgeStay.landed.y << " " << ledgeStay.landed.z;
    EXPECT_EQ(ledgeStay.healthAfterAMinute, t.s.world.player.maxHealth) << "a minute on the ledge hurt it";
    for (const std::string& w : ledgeStay.walks)
        ADD_FAILURE() << "a few steps off the landing were its end: " << w;
    EXPECT_EQ(countOf(t.lines, "[INFERNO] A return warp has formed beside your safe landing point."), 1u);
    EXPECT_EQ(setBacksOf(t), 0u) << t.log;
}

// Into The Second, where its air lifts the guest off the floor, and home by
// command while it still floats, soon after it came: the host takes the trip
// once it takes its moves there. The air there poisons it a little.
void liftedInTheSecondAndHome(Trip& t)
{
    EXPECT_TRUE(t.rig.grantMode(t.s, GameMode::Survival));
    say(t.rig, t.s, "/dimension 2");
    ASSERT_TRUE(t.rig.passesUntil(
        [&] { return t.s.world.activeDim == DimId::Second && seenAt(hostOf(t), idOf(t.s), DimId::Second); }, kPatience));
    ASSERT_TRUE(t.rig.passesUntil([&] { return t.s.world.player.hasEffect(EffectType::Levitation); }, 240))
        << "nothing lifted it there";
    t.rig.passes(30);
    say(t.rig, t.s, "/dimension 0");
}

// Trips the player makes: a respawn after a death, travel to another
// dimension and back, by command (with five sticks put into a chest in the
// step its game hears of the move: none lost), through an Inferno portal it
// lit (where the host finds no place to land it stays) and through the green portal of its
// gun into a pocket of its own, and a walk through its own linked portal pair,
// which the host never sets back. Each lands where the host's world says, for the player
// and for the witness, as the same trip of the host's player alone does, and
// leaves the player unhurt. A step through a wall, even one beside its own
// opening, lands back where it stood, on the guest's own screen too. Every row
// plays in a session of its own. The host's own trips between dimensions are
// the single-player path of DimensionTravel.*.
TEST(JoinedTravelRows, RespawnsTripsAndPortalCrossingsLandAsAlone)
{
    struct Row {
        const char* name;
        bool joined;
        void (*act)(Trip&);    // what the player does, through the game's own paths
        bool (*landed)(Trip&); // where it must be once done
        void (*check)(Trip&);  // its own chat, its pockets and the host's world
        bool hurts = false;    // a fall after the move is a fall
    };
    const Row rows[] = {
        {"a death and a respawn, joined: nothing it carried is lost", true, dieAndRespawn, atSpawn, nothingKept},
        {"a death and a respawn, alone: a grave keeps it", false, dieAndRespawn, atSpawn, graveKept},
        {"to the Inferno, joined", true, toInferno, inInferno, askedTheHost},
        {"to the Inferno and back, joined", true, toInfernoAndBack, home, nothing},
        {"to the Inferno, putting sticks into a chest as it leaves, joined: none are lost", true,
         sticksIntoAChestAsItLeaves, inInferno, sticksKept},
        {"through a portal it lit to the Inferno, joined", true, throughTheFrame, inInferno, askedTheHost},
        {"through a portal it lit to the Inferno and back, joined", true, throughTheFrameAndBack, home, nothing},
        {"through a portal it lit to the Inferno, where the host stands far off, joined", true,
         throughTheFrameWhileTheHostIsInTheInferno, inInferno, askedTheHost},
        {"through a portal into an Inferno of rock, joined: it stays", true, intoSolidRock, outBeforeTheFrame,
         toldItStays},
        {"through a green portal it shot, joined", true, throughAJorvPortal, inItsPocket, nothing},
        {"through a green portal it shot, placing dirt in the step in, joined: the dirt stands", true,
         placingDirtThroughAJorvPortal, inItsPocket, dirtStandsByTheWall},
        {"through a green portal it shot and home, joined", true, throughAJorvPortalAndHome, home, nothing},
        {"through its own portals, joined", true, crossOwnPortals, outOfOrange, neverSetBack},
        {"through its own portals, alone", false, crossOwnPortals, outOfOrange, nothing},
        {"through its own portals between worlds, joined", true, crossOwnPairBetweenWorlds, outOfItsOwnPair,
         cameOutWhereItCrossed},
        {"through its own portals between worlds, alone", false, crossOwnPairBetweenWorlds, outOfItsOwnPair,
         cameOutWhereItCrossed},
        {"waiting for its ground, joined: it does not sink into the host's", true, awaitItsGround, whereItStood,
         neverSetBack},
        {"knocked down, joined: never set back where it lies", true, knockedDown, lyingWhereItFell, lyingFree},
        {"a step through a wall, joined: set back on its own screen", true, throughTheWall, backWhereItStood,
         setBackOnce},
        {"a step through the wall beside its own opening, joined", true, throughTheWallBesideItsOpening,
         backWhereItStood, setBackOnce},
        {"falling when the host's /tp sets it on the floor, joined", true, fallingWhenSetOnTheFloor, onTheFloorSpot,
         nothing},
        {"falling in Sol when the host's /tp sets it on the floor, joined", true, solFallingWhenSetOnTheFloor,
         onTheFloorSpot, nothing},
        {"falling in Sol when its own /tp sets it on the floor, alone", false, solFallingWhenSetOnTheFloor,
         onTheFloorSpot, nothing},
        {"put by the host's /tp 10 blocks over the floor, joined: the fall hurts", true, setHighOverTheFloor,
         downOnTheFloor, nothing, true},
        {"through a portal it lit onto the rim of a ledge in the Inferno, a minute there and home, joined", true,
         ontoTheLedgeAMinuteAndBack, homeByTheFrame, stayedOnTheLedgeAndWasToldOfTheWarp},
        {"lifted by The Second's air and home by command as it floats, joined: never set back", true,
         liftedInTheSecondAndHome, home, neverSetBack, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        JoinedPlayRig rig;
        ASSERT_TRUE(rig.join());
        Trip t{rig, r.joined ? rig.actor() : rig.host(), r.joined ? rig.witness() : rig.actor(), glm::vec3(0.0f),
               glm::vec3(0.0f), {}, {}, {}, {}, {}};
        rig.passes(10);
        const size_t mark = t.s.chat.transcript().size();
        testing::internal::CaptureStderr();
        r.act(t);
        EXPECT_TRUE(rig.passesUntil([&] { return r.landed(t); }, kPatience)) << "it never landed";
        // Four seconds on: where it landed it stands, unhurt.
        rig.passes(240);
        t.log = testing::internal::GetCapturedStderr();
        t.lines = JoinedPlayRig::linesSince(t.s, mark);
        EXPECT_TRUE(r.landed(t)) << "it did not stay where it landed";
        EXPECT_EQ(t.s.frame.gameState, GameState::Playing);
        if (r.hurts)
            EXPECT_LT(t.s.world.player.health, t.s.world.player.maxHealth) << "the fall did not hurt";
        else
            EXPECT_EQ(t.s.world.player.health, t.s.world.player.maxHealth) << "the trip hurt the player";
        r.check(t);
    }
}

// What each of the three games reads of a creature of the host's near it, as
// the host's player reads it: the field notes of one it looks at and a boss's
// bar, each with the health the host holds, and the boss's music.
TEST(JoinedTravelRows, EveryGameReadsTheHostsCreaturesAlike)
{
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    struct Row {
        const char* what;
        EntityType type;
        glm::vec3 offset; // from the host's player
        float health;     // set on the host; negative: as it was made
        bool looked;      // each player looks at it
        int32_t panel;
    };
    const Row rows[] = {
        {"a hurt cow's field notes", EntityType::Cow, {0.0f, 0.0f, -4.0f}, 4.0f, true, kPanelThreatGuide},
        {"a hurt boss's bar", EntityType::SleepyStar, {0.0f, 0.0f, -30.0f}, 30.0f, false, kScreenBoss},
    };
    Session* games[] = {&rig.host(), &rig.actor(), &rig.witness()};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        rig.clearHostEntities();
        const uint32_t id = rig.spawnOnHost(r.type, rig.host().world.player.pos + r.offset);
        // Each game's view of it: the host's own entity, a guest's copy of it.
        const auto seenBy = [&](Session& g) -> const Entity* {
            if (!g.frame.client)
                return rig.hostEntity(id);
            const int i = JoinedPlayRig::mirrorIndex(g, id);
            return i >= 0 ? &g.frame.client->entities[static_cast<size_t>(i)] : nullptr;
        };
        std::vector<std::string> read;
        for (int pass = 0; pass < 40; ++pass) {
            if (Entity* e = rig.hostEntity(id); e != nullptr && r.health >= 0.0f)
                e->health = r.health;
            for (Session* g : games)
                if (const Entity* e = seenBy(*g); e != nullptr && r.looked)
                    JoinedPlayRig::standAt(*g, g->world.player.pos, e->pos + glm::vec3(0.0f, e->size.y * 0.5f, 0.0f));
            rig.pass();
        }
        for (Session* g : games) {
            std::vector<HudLine> drawn;
            g->frame.hudPanels.record = &drawn;
            HudRefs hud = hudRefs(*g);
            drawHudPanels(hud);
            ScreenRefs screens = screenRefs(*g);
            drawScreensOverWorld(screens);
            g->frame.hudPanels.record = nullptr;
            std::string lines;
            for (const HudLine& l : drawn)
                if (l.panel == r.panel)
                    lines += l.text + "\n";
            // The music a boss near brings.
            ViewRefs view = viewRefs(*g);
            musicThemeStep(view);
            read.push_back(lines + "theme " + std::to_string(g->frame.musicTheme.theme));
        }
        EXPECT_NE(read[0], "") << "the host's player reads it";
        EXPECT_EQ(read[1], read[0]) << "the acting guest reads what the host's player reads";
        EXPECT_EQ(read[2], read[0]) << "the witness reads it too";
    }
}

// What each of the three games shows of the session and of the others: the
// player list's world line and rows, and where another player stands and
// what it holds.
TEST(JoinedTravelRows, EveryGameShowsTheSameSessionAndPlayers)
{
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    Session& host = rig.host();
    Session& actor = rig.actor();
    Session& witness = rig.witness();
    JoinedPlayRig::hold(actor, ItemStack(items::DiamondSword, 1));
    rig.passesUntil([&] { return witness.frame.client->sessionInfo().spawnBiome != 255; }, 600);
    rig.passes(60);
    HudRefs hostHud = hudRefs(host);
    const std::string worldLine = playerListWorldLine(hostHud);
    EXPECT_EQ(worldLine.find("UNKNOWN"), std::string::npos) << worldLine;

    struct Viewer {
        Session& s;
        const char* own;                // the viewer's own row
        std::vector<std::string> others; // the names of the other rows, sorted
    };
    const Viewer viewers[] = {
        {host, "host (YOU, HOST)", {"actor", "witness"}},
        {actor, "actor (YOU)", {"host (HOST)", "witness"}},
        {witness, "witness (YOU)", {"actor", "host (HOST)"}},
    };
    for (const Viewer& v : viewers) {
        SCOPED_TRACE(v.own);
        HudRefs hud = hudRefs(v.s);
        EXPECT_EQ(playerListWorldLine(hud), worldLine) << "every list names the same spawn biome and mode";
        const std::vector<PlayerListRow> rows = playerListRows(hud);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].nameLine.rfind(std::string(v.own) + "   LV 0   OVERWORLD   20/20 HP", 0), 0u)
            << rows[0].nameLine;
        std::vector<std::string> others;
        for (size_t i = 1; i < rows.size(); ++i)
            others.push_back(rows[i].nameLine.substr(0, rows[i].nameLine.find("   ")));
        std::sort(others.begin(), others.end());
        EXPECT_EQ(others, v.others);
        for (const PlayerListRow& r : rows)
            EXPECT_NE(r.nameLine.find("   OVERWORLD   20/20 HP"), std::string::npos) << r.nameLine;
    }
    // The others see the actor where it stands, with its sword in hand.
    const uint8_t a = idOf(actor);
    for (Session* g : {&host, &witness}) {
        EXPECT_TRUE(near(seenAt(*g, a), actor.world.player.pos, 0.3f));
        bool heldSeen = false;
        const std::vector<net::PlayerState> states =
            g->world.host ? g->world.host->clientStates() : g->frame.client->players();
        for (const net::PlayerState& p : states)
            heldSeen = heldSeen || (p.id == a && p.held == items::DiamondSword);
        EXPECT_TRUE(heldSeen);
    }
}

// The worlds whose arrival builds something or says something: a gate home
// beside every landing in Jade, The Second's floor under it, the Zodazed's
// return portal behind it and the sea's dock under it, each with its line, for
// a guest as for the host's own player (the single-player path of
// DimensionTravel.*), in the host's world and in the guest's own copy; and the
// ways home from there.
const glm::vec3 kBesideSpawn(4.5f, 5.0f, 0.5f);

bool inWorld(Trip& t, DimId d)
{
    const uint8_t id = idOf(t.s);
    const Player& p = t.s.world.player;
    return t.s.world.activeDim == d && seenAt(hostOf(t), id, d).has_value() && (p.onGround || p.inLiquid) &&
           near(seenAt(hostOf(t), id, d), p.pos, 1.0f);
}

void toJade(Trip& t)
{
    say(t.rig, t.s, "/dimension 4");
}

// The Jade notice answered "enter anyway", carried out as the pause state does.
void enterJadeFromItsNotice(Trip& t)
{
    t.s.frame.jadeNotice = true;
    ScreenRefs refs = screenRefs(t.s);
    applyPauseAnswer(refs, {MenuAction::EnterJade, true});
}

bool inJade(Trip& t)
{
    return inWorld(t, DimId::Jade);
}

// A Jade gate near the feet in a game's copy of a world; none when none is there.
std::optional<glm::ivec3> gateNear(Session& g, DimId d, const glm::vec3& feet)
{
    const Dimension* dim = g.world.dimensions[static_cast<size_t>(d)].get();
    if (dim == nullptr)
        return std::nullopt;
    const glm::ivec3 c(glm::floor(feet));
    for (int y = c.y - 3; y <= c.y + 3; ++y)
        for (int z = c.z - 6; z <= c.z + 6; ++z)
            for (int x = c.x - 6; x <= c.x + 6; ++x)
                if (dim->world.getBlock(x, y, z) == BlockId::JadeDimensionalGate)
                    return glm::ivec3(x, y, z);
    return std::nullopt;
}

void aGateAndItsLine(Trip& t)
{
    const glm::vec3 feet = t.s.world.player.pos;
    EXPECT_TRUE(gateNear(hostOf(t), DimId::Jade, feet)) << "no gate beside it in the host's Jade";
    EXPECT_TRUE(gateNear(t.s, DimId::Jade, feet)) << "no gate beside it on its own screen";
    EXPECT_EQ(countOf(t.lines, kJadeGateLine), 1u);
}

// A trip the host made for it: the arrival shown and said, and over once the ground came.
void arrivedAsTold(Trip& t)
{
    const auto asked = std::find(t.lines.begin(), t.lines.end(), "[MULTIPLAYER] Dimension travel requested.");
    ASSERT_NE(asked, t.lines.end());
    EXPECT_EQ(std::count(asked, t.lines.end(), "[MULTIPLAYER] Entering the destination dimension."), 1);
    EXPECT_TRUE(t.arrivalShown) << "no arrival screen after the host's answer";
    EXPECT_FALSE(t.s.world.travel.status.screenVisible) << "the arrival screen stayed up";
}

void aGateItsLineAndItsArrival(Trip& t)
{
    aGateAndItsLine(t);
    arrivedAsTold(t);
}

void askedTheHostForAGate(Trip& t)
{
    askedTheHost(t);
    aGateAndItsLine(t);
    arrivedAsTold(t);
}

void toJadeAndBackByCommand(Trip& t)
{
    toJade(t);
    t.rig.passesUntil([&] { return inJade(t); }, kPatience);
    t.rig.passes(60);
    say(t.rig, t.s, "/dimension 0");
}

void toJadeAndSpawn(Trip& t)
{
    toJade(t);
    t.rig.passesUntil([&] { return inJade(t); }, kPatience);
    t.rig.passes(60);
    say(t.rig, t.s, "/spawn");
}

// A sheet of The Second's portal stands two blocks ahead of the spawn's side:
// the player walks into it.
void intoASecondSheet(Trip& t)
{
    say(t.rig, t.rig.host(), "/fill 4 5 -3 5 6 -3 second_portal");
    const World& own = t.s.world.dimensions[0]->world;
    t.rig.passesUntil([&] { return own.getBlock(5, 6, -3) == BlockId::SecondPortal; }, kPatience);
    t.rig.walkTo(t.s, kBesideSpawn, kBesideSpawn + glm::vec3(0.0f, 1.6f, -4.0f));
    t.rig.passes(30);
    t.rig.walkTo(t.s, {4.5f, 5.0f, -2.5f}, {4.5f, 6.6f, -6.0f});
}

void toSecond(Trip& t)
{
    say(t.rig, t.s, "/dimension 2");
}

// Put on The Second's landing floor: obsidian under where the host put it,
// in the host's world and in its own copy. The Second's air may lift it off
// the floor since, so the place is the first it had there.
bool onSecondFloor(Trip& t)
{
    if (t.s.world.activeDim != DimId::Second || !seenAt(hostOf(t), idOf(t.s), DimId::Second))
        return false;
    if (t.stoodAt == glm::vec3(0.0f))
        t.stoodAt = t.s.world.player.pos;
    const glm::ivec3 c(glm::floor(t.stoodAt));
    for (Session* g : {&hostOf(t), &t.s}) {
        const World& w = g->world.dimensions[static_cast<size_t>(DimId::Second)]->world;
        for (int dz = -2; dz <= 2; ++dz)
            for (int dx = -2; dx <= 2; ++dx)
                if (w.getBlock(c.x + dx, 62, c.z + dz) != BlockId::Obsidian)
                    return false;
    }
    return c.y == 63;
}

// Where the host's own walk into a sheet arrives.
void atTheSheetsArrival(Trip& t)
{
    EXPECT_TRUE(near(t.stoodAt, glm::vec3(8.5f, 63.0f, 8.5f), 0.6f)) << "not where a sheet leads";
}

void toZodazed(Trip& t)
{
    say(t.rig, t.s, "/dimension 12");
}

bool inZodazed(Trip& t)
{
    return inWorld(t, DimId::Zodazed);
}

void itsReturnPortalAndLine(Trip& t)
{
    const glm::ivec3 c(glm::floor(t.s.world.player.pos));
    size_t sheet = 0;
    for (Session* g : {&hostOf(t), &t.s}) {
        const World& w = g->world.dimensions[static_cast<size_t>(DimId::Zodazed)]->world;
        for (int y = c.y - 1; y <= c.y + 4; ++y)
            for (int z = c.z - 4; z <= c.z + 4; ++z)
                for (int x = c.x - 4; x <= c.x + 4; ++x)
                    sheet += w.getBlock(x, y, z) == BlockId::ZodazedPortal;
    }
    EXPECT_GT(sheet, 0u) << "no return portal behind it";
    EXPECT_EQ(countOf(t.lines, kZodazedReturnLine), 1u);
}

// A Zodazed portal two blocks ahead of the spawn's side: the player walks into it.
void intoAZodazedGate(Trip& t)
{
    say(t.rig, t.rig.host(), "/fill 4 5 -3 5 6 -3 zodazed_portal");
    const World& own = t.s.world.dimensions[0]->world;
    t.rig.passesUntil([&] { return own.getBlock(5, 6, -3) == BlockId::ZodazedPortal; }, kPatience);
    t.rig.walkTo(t.s, kBesideSpawn, kBesideSpawn + glm::vec3(0.0f, 1.6f, -4.0f));
    t.rig.passes(30);
    t.rig.walkTo(t.s, {4.5f, 5.0f, -2.5f}, {4.5f, 6.6f, -6.0f});
}

// The gate's own lines come once, with the host's answer: after the return
// portal's line, as the host's own walk into a gate says them.
void itsReturnPortalAndTheGatesLines(Trip& t)
{
    itsReturnPortalAndLine(t);
    const std::string trees = "[THE ZODAZED] Tall blue trees, no sun, and something glowing in the canopy.";
    EXPECT_EQ(countOf(t.lines, trees), 1u);
    EXPECT_EQ(countOf(fromLine(t.lines, kZodazedReturnLine), trees), 1u) << "said before the host's answer";
}

// Manure in the ground before it, an empty bucket used on it.
void flushIntoTheSea(Trip& t)
{
    say(t.rig, t.rig.host(), "/fill 4 4 -2 4 4 -2 manure");
    const World& own = t.s.world.dimensions[0]->world;
    t.rig.passesUntil([&] { return own.getBlock(4, 4, -2) == BlockId::Manure; }, kPatience);
    t.rig.walkTo(t.s, kBesideSpawn, {4.5f, 4.5f, -1.5f});
    JoinedPlayRig::hold(t.s, ItemStack(items::Bucket, 1));
    t.rig.passes(10);
    t.rig.click(t.s, 1);
}

bool onTheDock(Trip& t)
{
    const glm::vec3 dock = Structures::scatlingDockArrival();
    const glm::vec3 at = t.s.world.player.pos;
    return inWorld(t, DimId::Poop) && glm::distance(glm::vec2(at.x, at.z), glm::vec2(dock.x, dock.z)) < 3.0f;
}

// The four lines, as the chat carries a host's line (its runs of blanks as one).
void theDocksLines(Trip& t)
{
    std::vector<std::string> carried;
    for (const std::string& line : scatlingArrivalLines())
        carried.push_back(net::sanitizeChatText(line, line.size()));
    const std::vector<std::string> told = fromLine(t.lines, carried.front());
    ASSERT_GE(told.size(), 4u) << "never told of the dock";
    EXPECT_EQ(std::vector<std::string>(told.begin(), told.begin() + 4), carried);
    EXPECT_EQ(countOf(t.lines, carried.front()), 1u);
}

// The flush's own line once, after it lands on the dock, as for a player
// alone: not while the host has still to answer.
void theDocksLinesThenTheFlushs(Trip& t)
{
    theDocksLines(t);
    const std::string flushed = "[POOP] The manure liquefies into a dimensional flush.";
    EXPECT_EQ(countOf(t.lines, flushed), 1u);
    const std::string dock = net::sanitizeChatText(scatlingArrivalLines().front(), scatlingArrivalLines().front().size());
    EXPECT_EQ(countOf(fromLine(t.lines, dock), flushed), 1u) << "said before the host's answer";
}

// The summary of a pocket the host would make now at the given address.
std::string pocketSummary(uint32_t address)
{
    return "[JORV] " + loadJorvGenomeFor("", address, false).describe();
}

// Through its green portal into a pocket the host makes, one whose summary no
// other world of the guest's reads as.
void throughAJorvPortalIntoATellingPocket(Trip& t)
{
    WorldSession& host = t.rig.host().world;
    const JorvGenome* own = t.s.world.dimensions[0]->generator().jorvGenome().get();
    const std::string plain = own != nullptr ? "[JORV] " + own->describe() : std::string();
    uint32_t& counter = host.hostState.travel.pocketCounter;
    while (pocketSummary(jorvPocketAddress(host.seed, counter + 1)) == plain)
        ++counter;
    throughAJorvPortal(t);
}

// Told once of the pocket it landed in, as the host made it (the genome the
// host sent), and of no other.
void toldOfItsPocket(Trip& t)
{
    const Dimension* pocket = currentDimension(t.s.world);
    ASSERT_NE(pocket, nullptr);
    const JorvGenome* sent = syncedPocketGenome(t.s.hostState.client, pocket->seed);
    ASSERT_NE(sent, nullptr) << "the host sent no genome";
    const std::string told = "[JORV] " + sent->describe();
    EXPECT_EQ(told, pocketSummary(pocket->seed));
    EXPECT_EQ(countOf(t.lines, told), 1u) << told;
    const auto jorvLines = std::count_if(t.lines.begin(), t.lines.end(),
                                         [](const std::string& l) { return l.rfind("[JORV] ", 0) == 0; });
    EXPECT_EQ(jorvLines, 1) << "no other world is described";
}

TEST(JoinedTravelRows, AGuestsArrivalsInOtherWorldsAreBuiltAndToldAsTheHostsOwn)
{
    struct Row {
        const char* name;
        bool joined;
        void (*act)(Trip&);
        bool (*landed)(Trip&);
        void (*check)(Trip&);
    };
    // Joined rows only: the host's own trips here are DimensionTravel.*'s.
    const Row rows[] = {
        {"into Jade, joined: a gate beside it", true, toJade, inJade, aGateItsLineAndItsArrival},
        {"into Jade from its notice, joined: asked of the host, a gate beside it", true, enterJadeFromItsNotice,
         inJade, askedTheHostForAGate},
        {"into Jade and home by command, joined", true, toJadeAndBackByCommand, home, nothing},
        {"into Jade and back to spawn, joined", true, toJadeAndSpawn, home, nothing},
        {"into The Second, joined: on its floor", true, toSecond, onSecondFloor, nothing},
        {"into The Second through a sheet, joined", true, intoASecondSheet, onSecondFloor, atTheSheetsArrival},
        {"into the Zodazed, joined", true, toZodazed, inZodazed, itsReturnPortalAndLine},
        {"into the Zodazed through its gate, joined: the gate's lines with the host's answer", true, intoAZodazedGate,
         inZodazed, itsReturnPortalAndTheGatesLines},
        {"into the sea by a flush, joined: on the dock, the flush said there", true, flushIntoTheSea, onTheDock,
         theDocksLinesThenTheFlushs},
        {"into a pocket through a green portal it shot, joined: told of the host's pocket", true,
         throughAJorvPortalIntoATellingPocket,
         inItsPocket, toldOfItsPocket},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        JoinedPlayRig rig;
        ASSERT_TRUE(rig.join());
        Trip t{rig, r.joined ? rig.actor() : rig.host(), r.joined ? rig.witness() : rig.actor(), glm::vec3(0.0f),
               glm::vec3(0.0f), {}, {}, {}, {}, {}};
        rig.passes(10);
        const size_t mark = t.s.chat.transcript().size();
        r.act(t);
        const auto landedNoting = [&] {
            const TravelStatus& status = t.s.world.travel.status;
            t.arrivalShown = t.arrivalShown || (status.screenVisible && !status.requested);
            return r.landed(t);
        };
        EXPECT_TRUE(rig.passesUntil(landedNoting, kPatience)) << "it never landed";
        // Four seconds on it is still there.
        rig.passes(240);
        t.lines = JoinedPlayRig::linesSince(t.s, mark);
        EXPECT_TRUE(r.landed(t)) << "it did not stay where it landed";
        r.check(t);
    }
}

// A death beside a creature of the host's names it, in the host's game and in
// a guest's alike: a guest's creatures are the host's, as it is shown them.
TEST(JoinedTravelRows, ADeathBesideTheHostsCreatureNamesIt)
{
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    struct Row {
        const char* who;
        Session& s;
    };
    const Row rows[] = {{"the host's player", rig.host()}, {"a guest", rig.actor()}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.who);
        rig.clearHostEntities();
        const glm::vec3 at = r.s.world.player.pos + glm::vec3(0.0f, 0.0f, 1.0f);
        const uint32_t id = rig.spawnOnHost(EntityType::Slime, at);
        if (r.s.frame.client)
            rig.passesUntil([&] { return JoinedPlayRig::mirrorIndex(r.s, id) >= 0; }, kPatience);
        const size_t mark = r.s.chat.transcript().size();
        r.s.world.player.lastHarm = HarmKind::Other;
        r.s.world.player.health = 0.0f;
        rig.passesUntil([&] { return r.s.frame.gameState == GameState::Dead; }, 60);
        const std::vector<std::string> lines = JoinedPlayRig::linesSince(r.s, mark);
        EXPECT_EQ(countOf(lines, "[DEATH] You were killed by a slime."), 1u);
        ScreenRefs screens = screenRefs(r.s);
        deathAnswer(screens, MenuAction::Resume);
        rig.passesUntil([&] { return r.s.frame.gameState == GameState::Playing; }, kPatience);
    }
}

// What a guest holds is the host's to hand out: its own "/give" and "/clear"
// are answered by the host, whose count of the guest's pack moves with its
// bag; on a public session the host refuses them and the bag stays as it was.
TEST(JoinedTravelRows, AGuestsOwnGiveAndClearAreTheHostsToHand)
{
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    Session& host = rig.host();
    Session& actor = rig.actor();
    const uint8_t a = idOf(actor);
    const std::string world = "[WORLD " + std::to_string(a) + "] ";
    const auto held = [&] { return actor.world.inventory.count(items::Diamond); };
    const auto counted = [&] { return host.world.host->givenCount(a, items::Diamond); };
    struct Row {
        const char* name;
        bool isPublic;
        const char* line;
        int bag;          // diamonds in the guest's bag afterwards
        uint32_t pack;    // as the host counts them
        const char* told; // the guest's answer line, after "[WORLD n] "
    };
    const Row rows[] = {
        {"a give of its own", false, "/give diamond 5", 5, 5, "Affected 1 target"},
        {"refused on a public session", true, "/give diamond 2", 5, 5, "Only the host can use /give on a public server."},
        {"a clear of its own", false, "/clear", 0, 0, "Affected 1 target"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.world.args.isPublic = r.isPublic;
        rig.passes(60); // a line typed within half a second of the last is not run
        const ChatMarks marks(rig);
        say(rig, actor, r.line);
        EXPECT_TRUE(rig.passesUntil([&] { return countOf(chatSince(rig, marks).actor, world + r.told) == 1; }, 300))
            << testing::PrintToString(chatSince(rig, marks).actor);
        rig.passes(30);
        EXPECT_EQ(held(), r.bag);
        EXPECT_EQ(counted(), r.pack);
    }
    host.world.args.isPublic = false;
}

// A guest's mode wheel asks the host, which grants the mode: the guest and the
// host's record of it then agree, as after a typed "/gamemode".
TEST(JoinedTravelRows, AGuestsModeWheelChoiceIsGrantedByTheHost)
{
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    Session& host = rig.host();
    Session& actor = rig.actor();
    const uint8_t a = idOf(actor);
    const auto onHost = [&] { return host.world.host->guestMode(a); };
    ASSERT_NE(actor.world.player.mode, GameMode::Creative);
    rig.passes(60);
    chooseGameMode(*rig.game(actor).play, GameMode::Creative);
    EXPECT_TRUE(rig.passesUntil(
        [&] { return actor.world.player.mode == GameMode::Creative && onHost() == uint8_t{1}; }, 300))
        << "the guest's mode " << static_cast<int>(actor.world.player.mode);
    rig.passes(150); // past the host's two-second mode correction
    EXPECT_EQ(actor.world.player.mode, GameMode::Creative) << "the host keeps what it granted";
}

// Experience is the host's to grant, as kills and loot are: a guest's own
// "/xp" is answered by the host, and refused on a public session.
TEST(JoinedTravelRows, AGuestsOwnXpIsTheHostsToGrant)
{
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    Session& host = rig.host();
    Session& actor = rig.actor();
    const std::string world = "[WORLD " + std::to_string(idOf(actor)) + "] ";
    actor.world.player.xp = 10;
    struct Row {
        const char* name;
        bool isPublic;
        const char* line;
        int32_t xp;       // the guest's experience afterwards
        const char* told; // the guest's answer line, after "[WORLD n] "
    };
    const Row rows[] = {
        {"a grant of its own", false, "/xp 30", 40, "Affected 1 target"},
        {"refused on a public session", true, "/xp 500", 40, "Only the host can use /xp on a public server."},
        {"a take of its own, down to none", false, "/xp -100", 0, "Affected 1 target"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.world.args.isPublic = r.isPublic;
        rig.passes(60); // a line typed within half a second of the last is not run
        const ChatMarks marks(rig);
        say(rig, actor, r.line);
        EXPECT_TRUE(rig.passesUntil([&] { return countOf(chatSince(rig, marks).actor, world + r.told) == 1; }, 300))
            << testing::PrintToString(chatSince(rig, marks).actor);
        rig.passes(30);
        EXPECT_EQ(actor.world.player.xp, r.xp);
    }
    host.world.args.isPublic = false;
}

// The host tells a world's pollution only to the players in it: a guest back
// in Jade shows the host's points of now, not those of its last stay, even for
// a chunk that recovered while it was away.
TEST(JoinedTravelRows, AGuestBackInJadeShowsTheHostsPollutionOfNow)
{
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    Trip t{rig, rig.actor(), rig.witness(), glm::vec3(0.0f), glm::vec3(0.0f), {}, {}, {}, {}, {}};
    rig.passes(10);
    toJade(t);
    ASSERT_TRUE(rig.passesUntil([&] { return inJade(t); }, kPatience));
    const glm::vec3 feet = t.s.world.player.pos;
    const ChunkPos chunk{static_cast<int>(std::floor(feet.x)) >> 4, static_cast<int>(std::floor(feet.z)) >> 4};
    Dimension* hostJade = hostOf(t).world.dimensions[static_cast<size_t>(DimId::Jade)].get();
    Dimension* ownJade = t.s.world.dimensions[static_cast<size_t>(DimId::Jade)].get();
    ASSERT_NE(hostJade, nullptr);
    ASSERT_NE(ownJade, nullptr);
    hostJade->pollution.setPoints(chunk, 1500);
    // The chunk recovers as the seconds pass; the guest follows the host's reports.
    EXPECT_TRUE(rig.passesUntil([&] { return ownJade->pollution.points(chunk) > 1000; }, kPatience));

    rig.passes(60); // a line typed within half a second of the last is not run
    say(rig, t.s, "/dimension 0");
    ASSERT_TRUE(rig.passesUntil([&] { return home(t); }, kPatience));
    // One second of recovery clears two points; the host reports the 0 once, to nobody there.
    hostJade->pollution.setPoints(chunk, 2);
    ASSERT_TRUE(rig.passesUntil([&] { return hostJade->pollution.activeChunkCount() == 0; }, kPatience));

    rig.passes(60);
    toJade(t);
    ASSERT_TRUE(rig.passesUntil([&] { return inJade(t); }, kPatience));
    rig.passes(180); // more than a second of the host's reports
    EXPECT_EQ(t.s.world.dimensions[static_cast<size_t>(DimId::Jade)]->pollution.points(chunk), 0);
    EXPECT_EQ(hostJade->pollution.points(chunk), 0);
}

} // namespace joined_travel_rows
