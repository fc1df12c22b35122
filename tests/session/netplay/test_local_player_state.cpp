// The local player's state as the other side sees it.

#include "game/portalguns/JorvPortalShot.h"
#include "session/netplay/LocalPlayerState.h"
#include "session/state/HostStepState.h"
#include "session/Session.h"
#include "session/run/NetplayWiring.h"
#include "net/Client.h"
#include "entity/Player.h"
#include "player/PlayerSkin.h"
#include "player/SolMoveset.h"
#include "inventory/Inventory.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tevak2;

TEST(LocalPlayerState, FieldsFollowThePlayer)
{
    Player p;
    Inventory inv;
    p.pos = glm::vec3(1.0f, 70.0f, -3.0f);
    p.vel = glm::vec3(3.0f, -9.0f, 4.0f);
    p.camera.yaw = 33.0f;
    p.onGround = true;
    p.burnTime = 1.0f;
    p.health = 13.0f;
    p.mode = GameMode::Survival;
    p.xp = 12345;
    p.moveInput = glm::vec2(-1.0f, 0.5f);
    p.jumpInput = true;
    inv.slot(0) = ItemStack(items::Coal, 3);
    inv.booty() = ItemStack(items::Stick, 1);
    PlayerSkin skin;
    skin.model = PlayerSkin::Model::Slim;
    const net::PlayerState s = buildLocalPlayerState({p, inv, &skin, nullptr, DimId::Weed, 77});
    EXPECT_EQ(s.id, 0);
    EXPECT_EQ(s.dimension, 5);
    EXPECT_EQ(s.pos, p.pos);
    EXPECT_FLOAT_EQ(s.yaw, 33.0f);
    EXPECT_FLOAT_EQ(s.speed, 5.0f);
    EXPECT_EQ(s.flags, 1 | 2 | 8);
    EXPECT_EQ(s.held, items::Coal);
    EXPECT_FLOAT_EQ(s.health, 13.0f);
    EXPECT_EQ(s.skinHash, skin.hash());
    EXPECT_EQ(s.skinModel, 1);
    EXPECT_EQ(s.level, 123);
    EXPECT_EQ(s.ridingMob, 77u);
    EXPECT_EQ(s.rideMove, glm::vec2(-1.0f, 0.5f));
    EXPECT_EQ(s.rideJump, 1);
    EXPECT_EQ(s.bodyShape, glm::vec3(p.modeScale()));

    // The half-size modes send half scale; Sol modes send the moveset's facing.
    p.mode = GameMode::SolQuorrin;
    SolMoveset sol;
    sol.facingYaw = 120.0f;
    sol.spinDeg = 45.0f;
    const net::PlayerState half = buildLocalPlayerState({p, inv, nullptr, &sol, DimId::Overworld, 0});
    EXPECT_NEAR(p.modeScale(), 0.5f, 1e-6f);
    EXPECT_NE(half.flags & 4, 0);
    EXPECT_FLOAT_EQ(half.yaw, 120.0f);
    EXPECT_FLOAT_EQ(half.solSpinDeg, 45.0f);
    EXPECT_EQ(half.bodyShape, glm::vec3(0.5f));
    // The movement input goes whether or not the player rides: the host reads it only for a mount it gave.
    EXPECT_EQ(half.ridingMob, 0u);
    EXPECT_EQ(half.rideMove, glm::vec2(-1.0f, 0.5f));
    EXPECT_EQ(half.rideJump, 1);
    p.moveInput = glm::vec2(0.0f);
    p.jumpInput = false;
    const net::PlayerState still = buildLocalPlayerState({p, inv, nullptr, &sol, DimId::Overworld, 0});
    EXPECT_EQ(still.rideMove, glm::vec2(0.0f));
    EXPECT_EQ(still.rideJump, 0);
}

// A lying body's pos is under the ground: the feet it would stand up on go
// instead, only while it lies and only when some height there is free.
TEST(LocalPlayerState, ALyingBodySendsTheFeetItWouldStandOn)
{
    struct Case {
        const char* what;
        bool ragdolled;
        std::optional<glm::vec3> feet;
        glm::vec3 sent;
    };
    const glm::vec3 pos(4.5f, 63.2f, 8.5f), standing(4.5f, 64.1f, 8.5f);
    const Case cases[] = {
        {"lying, free above", true, standing, standing},
        {"lying, nowhere free: where the body is", true, std::nullopt, pos},
        {"standing: its own feet", false, standing, pos},
    };
    Inventory inv;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p;
        p.pos = pos;
        p.ragdolled = c.ragdolled;
        LocalPlayerView view{p, inv};
        view.ragdollFeet = c.feet;
        EXPECT_EQ(buildLocalPlayerState(view).pos, c.sent);
    }
}

TEST(LocalPlayerState, LevelOfExperience)
{
    EXPECT_EQ(levelOfExperience(-50), 0);
    EXPECT_EQ(levelOfExperience(-100), 0);
    EXPECT_EQ(levelOfExperience(99), 0);
    EXPECT_EQ(levelOfExperience(250), 2);
    EXPECT_EQ(levelOfExperience(10000000), 65535);
}

TEST(LocalPlayerState, JorvShotAndRemotePlayers)
{
    struct Case {
        bool flying, open;
        uint8_t state;
        glm::vec3 pos;
    };
    const glm::vec3 flying(1.0f, 2.0f, 3.0f), landing(4.0f, 5.0f, 6.0f);
    const Case cases[] = {
        {false, true, 2, landing}, {true, false, 1, flying}, {false, false, 0, landing},
    };
    for (const Case& c : cases) {
        JorvPortalShot shot;
        shot.flying = c.flying;
        shot.opening.open = c.open ? 1 : 0;
        shot.position = flying;
        shot.opening.center = landing;
        shot.scale = 1.44f;
        const net::JorvPortalState j = jorvPortalState(shot);
        EXPECT_EQ(j.state, c.state);
        EXPECT_EQ(j.position, c.pos);
        EXPECT_FLOAT_EQ(j.size, 2.0f);
    }
    // The state carries the shot only when one is given (the controller is in this world).
    Player p;
    Inventory inv;
    JorvPortalShot shot;
    shot.opening.open = 1;
    LocalPlayerView view{p, inv};
    EXPECT_EQ(buildLocalPlayerState(view).jorvPortal.state, 0);
    view.jorvShot = &shot;
    EXPECT_EQ(buildLocalPlayerState(view).jorvPortal.state, 2);
}

// The session's own player: its dimension and place, and the mount only a
// joined game keeps (a host's own rides are its world's).
TEST(LocalPlayerState, SessionSendsItsOwnPlayer)
{
    Session s;
    NetplayRefs netplay = netplayRefs(s);
    s.world.activeDim = DimId::Inferno;
    s.world.player.pos = glm::vec3(4.0f, 80.0f, 5.0f);
    s.hostState.client.ridden = 9;
    net::PlayerState st = buildLocalPlayerState(netplay);
    EXPECT_EQ(st.dimension, static_cast<uint8_t>(DimId::Inferno));
    EXPECT_EQ(st.pos, s.world.player.pos);
    EXPECT_EQ(st.ridingMob, 0u);
    s.frame.client = std::make_unique<net::Client>();
    st = buildLocalPlayerState(netplay);
    EXPECT_EQ(st.ridingMob, 9u);
}
