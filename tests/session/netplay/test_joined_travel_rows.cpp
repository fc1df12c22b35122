// A joined player's chat, commands, trips and what the others see of it, row
// by row against a loopback host with a second guest as witness: the acting
// guest goes through the game's own chat line, death menu and world input,
// and the same action by the host's player alone in that world is the
// single-player path it is compared with. Each row says what must hold on the
// host's world, for the witness and in the player's own chat.

#include "support/JoinedPlayRig.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "collision/PortalOpening.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "session/hud/PlayerList.h"
#include "session/play/ChatInput.h"
#include "session/run/HudWiring.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/MenuScreens.h"
#include "session/state/GameState.h"
#include "ui/Chat.h"
#include "ui/Menus.h"
#include "world/GraveStore.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace tevak2;
using testsupport::JoinedPlayRig;

namespace {

// Where one game's record puts a player: the host's own, a remote's state on
// the host, or a guest's copy of another player.
std::optional<glm::vec3> seenAt(Session& viewer, uint8_t player, DimId dim = DimId::Overworld)
{
    if (viewer.world.host) {
        if (player == 0)
            return viewer.world.player.pos;
        for (const net::PlayerState& p : viewer.world.host->remoteStates())
            if (p.playerId == player && p.dimension == static_cast<uint8_t>(dim))
                return p.pos;
        return std::nullopt;
    }
    const net::Client& c = *viewer.frame.client;
    if (player == c.myId())
        return viewer.world.player.pos;
    for (const net::PlayerState& p : c.playerStates())
        if (p.playerId == player && p.dimension == static_cast<uint8_t>(dim))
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

} // namespace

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
        {"/summon, joined: the cow is the host's", true, "/summon cow ~ ~ ~-3",
         [&] { return cows() == cowsBefore + 1; },
         [&](const Seen& s) {
             EXPECT_EQ(countOf(s.actor, "World command sent."), 1u);
             EXPECT_EQ(countOf(s.witness, "<actor> /summon cow ~ ~ ~-3"), 1u);
         }},
        {"/summon, alone", false, "/summon cow ~ ~ ~-3", [&] { return cows() == cowsBefore + 1; },
         [&](const Seen&) {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        rig.passes(10);
        cowsBefore = cows();
        const ChatMarks marks(rig);
        say(rig, r.joined ? actor : host, r.line);
        EXPECT_TRUE(rig.passesUntil(r.landed, 300)) << "the world's answer never came";
        rig.passes(30);
        r.check(chatSince(rig, marks));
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

namespace {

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

} // namespace

// Trips the player makes: a respawn after a death, travel to another
// dimension and back, and a walk through its own linked portal pair. Each
// lands where the host's world says, for the player and for the witness, as
// the same trip of the host's player alone does, and leaves the player
// unhurt. Every row plays in a session of its own. The host's own trips
// between dimensions are the single-player path of DimensionTravel.*.
TEST(JoinedTravelRows, RespawnsTripsAndPortalCrossingsLandAsAlone)
{
    struct Trip {
        JoinedPlayRig& rig;
        Session& s;     // the player who acts
        Session& other; // a game that watches it: the witness, or a guest when the host acts alone
        glm::vec3 diedAt{0.0f};
        std::vector<std::string> lines;
    };
    struct Row {
        const char* name;
        bool joined;
        std::function<void(Trip&)> act;    // what the player does, through the game's own paths
        std::function<bool(Trip&)> landed; // where it must be once done
        std::function<void(Trip&)> check;  // its own chat, its pockets and the host's world
    };
    const auto host = [](Trip& t) -> Session& { return t.rig.host(); };
    const auto die = [](Trip& t) {
        for (Session* g : {&t.rig.host(), &t.rig.actor(), &t.rig.witness()})
            g->world.level.keepItemsOnDeath = false;
        JoinedPlayRig::hold(t.s, ItemStack(items::Stick, 5));
        t.rig.passes(5);
        t.diedAt = t.s.world.player.pos;
        t.s.world.player.health = 0.0f;
        t.rig.passesUntil([&] { return t.s.frame.gameState == GameState::Dead; }, 60);
        t.rig.passes(120); // the death screen is read
        ScreenRefs screens = screenRefs(t.s);
        deathAnswer(screens, MenuAction::Resume);
    };
    const auto atSpawn = [host](Trip& t) {
        const uint8_t id = idOf(t.s);
        const glm::vec3 spawn(0.5f, 5.0f, 0.5f);
        // Alone the player wakes on top of its own grave.
        return t.s.frame.gameState == GameState::Playing && t.s.world.activeDim == DimId::Overworld &&
               near(seenAt(host(t), id), spawn, 2.5f) && near(seenAt(t.other, id), spawn, 2.5f);
    };
    const auto carried = [](Trip& t) { return t.s.world.inventory.count(items::Stick); };
    const auto toInferno = [](Trip& t) { say(t.rig, t.s, "/dimension 1"); };
    const auto inInferno = [host](Trip& t) {
        const uint8_t id = idOf(t.s);
        return t.s.world.activeDim == DimId::Inferno && seenAt(host(t), id, DimId::Inferno).has_value() &&
               !seenAt(t.other, id).has_value();
    };
    const auto backHome = [toInferno, inInferno](Trip& t) {
        toInferno(t);
        t.rig.passesUntil([&] { return inInferno(t); }, kPatience);
        t.rig.passes(180); // a look round before going back
        say(t.rig, t.s, "/dimension 0");
    };
    const auto home = [host](Trip& t) {
        const uint8_t id = idOf(t.s);
        const std::optional<glm::vec3> at = seenAt(host(t), id);
        return t.s.world.activeDim == DimId::Overworld && at && t.s.world.player.onGround &&
               near(seenAt(t.other, id), *at, 1.0f);
    };
    // Blue on the wall ahead, orange on the wall behind, then a walk into the blue one.
    const auto crossPortals = [](Trip& t) {
        say(t.rig, t.rig.host(), "/fill -3 5 -9 3 8 -9 stone");
        say(t.rig, t.rig.host(), "/fill -3 5 9 3 8 9 stone");
        const World& own = t.s.world.dimensions[0]->world;
        t.rig.passesUntil([&] { return own.getBlock(3, 8, -9) == BlockId::Stone && own.getBlock(3, 8, 9) == BlockId::Stone; },
                          kPatience);
        JoinedPlayRig::hold(t.s, ItemStack(items::PortalGun, 1));
        PortalPair& pair = t.s.world.portalGun.pairs[static_cast<size_t>(t.s.world.inventory.selectedHotbar())];
        JoinedPlayRig::standAt(t.s, {0.5f, 5.0f, -4.5f}, {0.5f, 5.3f, -9.0f});
        t.rig.passes(2);
        t.rig.click(t.s, 0);
        t.rig.passesUntil([&] { return pair.p[0].open != 0; }, 60);
        t.rig.passes(30);
        JoinedPlayRig::standAt(t.s, {0.5f, 5.0f, 4.5f}, {0.5f, 5.3f, 9.0f});
        t.rig.passes(2);
        t.rig.click(t.s, 1);
        t.rig.passesUntil([&] { return pair.p[1].open != 0; }, 60);
        t.rig.passes(30);
        EXPECT_TRUE(pair.linked());
        JoinedPlayRig::standAt(t.s, {0.5f, 5.0f, -6.5f}, {0.5f, 6.0f, -9.0f});
        t.rig.game(t.s).heldKeys.insert(87);
        t.rig.passesUntil([&] { return t.s.world.player.pos.z > 0.0f; }, 120);
        t.rig.passes(20);
        t.rig.game(t.s).heldKeys.erase(87);
    };
    const auto outOfOrange = [host](Trip& t) {
        const uint8_t id = idOf(t.s);
        const glm::vec3 at = t.s.world.player.pos;
        return at.z > 0.0f && at.z < 8.5f && near(seenAt(host(t), id), at, 1.0f) && near(seenAt(t.other, id), at, 1.0f);
    };
    const auto nothing = [](Trip&) {};
    const Row rows[] = {
        {"a death and a respawn, joined: nothing it carried is lost", true, die, atSpawn,
         [carried, host](Trip& t) {
             EXPECT_EQ(countOf(t.lines, "[MULTIPLAYER] Shared return-to-spawn requested."), 1u);
             EXPECT_EQ(carried(t), 5) << "no grave in the host's world can hold it";
             EXPECT_FALSE(graveNear(host(t), t.diedAt).block);
             EXPECT_FALSE(graveNear(t.s, t.diedAt).block) << "no grave in the guest's copy alone";
         }},
        {"a death and a respawn, alone: a grave keeps it", false, die, atSpawn,
         [carried, host](Trip& t) {
             EXPECT_EQ(carried(t), 0);
             const GraveSeen g = graveNear(host(t), t.diedAt);
             EXPECT_TRUE(g.block);
             EXPECT_EQ(g.stacks, 1u);
         }},
        {"to the Inferno, joined", true, toInferno, inInferno,
         [](Trip& t) { EXPECT_EQ(countOf(t.lines, "[MULTIPLAYER] Dimension travel requested."), 1u); }},
        {"to the Inferno and back, joined", true, backHome, home, nothing},
        {"through its own portals, joined", true, crossPortals, outOfOrange, nothing},
        {"through its own portals, alone", false, crossPortals, outOfOrange, nothing},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        JoinedPlayRig rig;
        ASSERT_TRUE(rig.join());
        Trip t{rig, r.joined ? rig.actor() : rig.host(), r.joined ? rig.witness() : rig.actor(), glm::vec3(0.0f), {}};
        rig.passes(10);
        const size_t mark = t.s.chat.transcript().size();
        r.act(t);
        EXPECT_TRUE(rig.passesUntil([&] { return r.landed(t); }, kPatience)) << "it never landed";
        // Four seconds on: where it landed it stands, unhurt.
        rig.passes(240);
        t.lines = JoinedPlayRig::linesSince(t.s, mark);
        EXPECT_TRUE(r.landed(t)) << "it did not stay where it landed";
        EXPECT_EQ(t.s.frame.gameState, GameState::Playing);
        EXPECT_EQ(t.s.world.player.health, t.s.world.player.maxHealth) << "the trip hurt the player";
        r.check(t);
    }
}
