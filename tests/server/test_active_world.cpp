// The per-frame update of the player's surroundings: the carried prop follows
// the view and is forgotten or let go, the armour's coat turns slick past a
// fifth, lift pads take the player into the wing on a cooldown, and leaving the
// wing takes a lent portal gun back once.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "server/ActiveWorld.h"
#include "entity/Player.h"
#include "server/WorldEvents.h"
#include "inventory/Inventory.h"
#include "world/themed/LatteIslands.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;
using testsupport::fillCells;

namespace {

// A small world with one player, ready for updateActiveWorld. The table and refs work on the
// members declared above them, so those must stay declared first. The callbacks capture this rig's
// address as well, so a copied or moved rig would still act on the old one.
struct ActiveWorldRig {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable table{slots, runs, level, 7u, "", GenMode::Overworld, superflat, DimId::Overworld, false, {}, {}};
    Player player;
    Inventory inventory;
    WorldEvents events;
    ActiveWorldState state;
    ActiveWorldRefs refs{table, player, inventory, level, events, state};
    std::vector<std::pair<DimId, glm::vec3>> travels;
    std::vector<int> sounds;
    // What the travel callback answers. The attempt is recorded before the answer, so a refused
    // ride still lengthens travels.
    bool travelWorks = true;
    double cooldown = 0.0;

    ActiveWorldRig()
    {
        testsupport::initBlockTables();
        ItemRegistry::init();
        // Fills slot 0, which world() and mobs() dereference without a check, so this must come
        // before either is used.
        World& w = getOrCreateDimension(table, DimId::Overworld, false)->world;
        // The floor's top cells are at y 63, so their upper face is at 64, exactly where the
        // player's feet are put.
        fillCells(w, {-8, 60, -8}, {8, 63, 8}, BlockId::Stone);
        testsupport::markGenerated(w);
        player.pos = glm::vec3(0.5f, 64.0f, 0.5f);
        player.onGround = true;
        refs.travel = [this](DimId d, const glm::vec3& p) {
            travels.emplace_back(d, p);
            return travelWorks;
        };
        refs.sound = [this](int id, float) { sounds.push_back(id); };
    }
    // The chat lines the update told, in order.
    std::vector<std::string> said() const
    {
        std::vector<std::string> lines;
        for (const WorldEvent& e : events.pending)
            if (e.kind == WorldEventKind::Chat)
                lines.push_back(e.text);
        return lines;
    }
    World& world() { return slots[0]->world; }
    EntityManager& mobs() { return *slots[0]->entities; }
    // The clock stays at 1.0 however many frames run; only dt varies. Tests that need later times
    // call updateActiveWorld themselves. The cooldown is written back to the rig, where tests read
    // or reset it.
    void frame(float dt = 0.016f) { updateActiveWorld(refs, 1.0, dt, cooldown); }
};

} // namespace

TEST(ActiveWorld, CarriedPropFollowsTheViewAndIsForgottenOrLetGo)
{
    ActiveWorldRig r;
    Entity& cube = r.mobs().spawn(EntityType::Cow, glm::vec3(3.5f, 64.0f, 0.5f));
    // The id is kept and the entity looked up again after the update, so the test does not depend
    // on the reference outliving a frame.
    const uint32_t id = cube.netId;
    r.state.carriedPropId = id;
    // Planted so that the empty map checked after the frame proves the update removed the trail of
    // a prop being carried.
    r.state.propTrails[id] = glm::vec3(1.0f);
    r.player.vel = glm::vec3(0.5f, 0.0f, 0.0f);
    r.frame();
    const Entity* held = r.mobs().entityByNetId(id);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->heldByPlayer);
    // The hold point lies 1.8 in front of the eye. An entity's pos is at its base, so half its
    // height is added to compare centres: a prop 1 high would have pos 0.5 below the point.
    const glm::vec3 hold = r.player.eyePos() + r.player.camera.front() * 1.8f;
    EXPECT_NEAR(glm::length(held->pos + glm::vec3(0.0f, held->size.y * 0.5f, 0.0f) - hold), 0.0f, 1e-4f);
    EXPECT_EQ(held->vel, r.player.vel);
    EXPECT_EQ(r.state.carryAnchor, r.player.eyePos());
    EXPECT_TRUE(r.state.propTrails.empty());

    int released = 0;
    r.refs.releaseProp = [&] { ++released; };
    r.player.mode = GameMode::Spectator;
    r.frame();
    EXPECT_EQ(released, 1) << "a spectator lets go through the normal release";
    EXPECT_EQ(r.state.carriedPropId, 0u);

    // Back to survival and carrying the same id again, so that the dead prop is the only reason
    // left for dropping it.
    r.player.mode = GameMode::Survival;
    r.state.carriedPropId = id;
    r.mobs().entityByNetId(id)->alive = false;
    r.frame();
    EXPECT_EQ(r.state.carriedPropId, 0u) << "a prop that is gone is forgotten";
    EXPECT_EQ(released, 1) << "without a release";

    // An id that was never spawned takes the lookup that finds nothing, and must be forgotten just
    // as a dead prop is.
    r.state.carriedPropId = 123456;
    r.frame();
    EXPECT_EQ(r.state.carriedPropId, 0u);
    EXPECT_EQ(r.state.shownChamber, -1) << "no chamber's devices outside the wing";
}

TEST(ActiveWorld, ArmourCoatTurnsSlickPastAFifth)
{
    struct Case {
        bool armour;
        float coat;
        bool slick;
    };
    // The limit is strict: a coat of exactly 0.2 is not slick, 0.2001 is. Without the chestplate
    // even 0.5 does nothing.
    const Case cases[] = {{false, 0.5f, false}, {true, 0.2f, false}, {true, 0.2001f, true}, {true, 0.0f, false}};
    for (const Case& c : cases) {
        // A new rig for each row, so the signal bit and slick flag raised by the third row cannot
        // carry over into the fourth.
        ActiveWorldRig r;
        if (c.armour)
            r.inventory.armor(1) = ItemStack(items::ChestplateOfTheSunHeart, 1);
        r.player.lubricantCoat = c.coat;
        // A long step of 2.5 s, so a coat that wore off with time would show a clear drop in the
        // last check.
        r.frame(2.5f);
        EXPECT_EQ(r.player.lubricated, c.slick) << c.coat;
        EXPECT_EQ((r.level.journalSignals & kSignalArmourLube) != 0, c.slick);
        EXPECT_FLOAT_EQ(r.player.lubricantCoat, c.coat) << "no gel underfoot: the coat stays";
    }
}

TEST(ActiveWorld, LiftPadTakesThePlayerInOnACooldown)
{
    ActiveWorldRig r;
    // Replaces the floor cell directly beneath the player, who stands at x and z 0.5 with feet at
    // y 64.
    r.world().setBlock(0, 63, 0, BlockId::CrucibleLift);
    r.level.crucibleChamberReached = 40;
    r.frame();
    ASSERT_EQ(r.travels.size(), 1u);
    EXPECT_EQ(r.travels[0].first, DimId::Crucible);
    EXPECT_DOUBLE_EQ(r.cooldown, 2.0);
    EXPECT_EQ(r.sounds, std::vector<int>{85});
    r.frame();
    EXPECT_EQ(r.travels.size(), 1u) << "standing on: not re-armed";

    // With the cooldown cleared, only the pad's arming decides. The frame run at x 5.5 is needed,
    // because the update sees where the player is only when it runs; moving off and back between
    // two frames would not re-arm it.
    r.cooldown = 0.0;
    r.player.pos.x = 5.5f; // off the pad
    r.frame();
    r.player.pos.x = 0.5f;
    r.travelWorks = false;
    // Drops the sound of the first ride, which would otherwise hide whether the refused one played
    // anything.
    r.sounds.clear();
    r.state.run.chamber = 5;
    r.frame();
    EXPECT_EQ(r.travels.size(), 2u) << "re-armed after stepping off";
    EXPECT_TRUE(r.sounds.empty()) << "a refused travel leaves the run";
    EXPECT_EQ(r.state.run.chamber, -1) << "outside the wing the run has no chamber";

    // Repeats the step off and on that has just led to a ride, now with no health. Travel is still
    // refused, but an attempt would be recorded all the same, so a count of 2 means none was made.
    r.player.health = 0.0f;
    r.cooldown = 0.0;
    r.player.pos.x = 5.5f;
    r.frame();
    r.player.pos.x = 0.5f;
    r.frame();
    EXPECT_EQ(r.travels.size(), 2u) << "the dead do not ride";
}

TEST(ActiveWorld, LeavingTheWingTakesTheLentGunBackOnce)
{
    struct Case {
        bool lent, complete;
        int gunsAfter;
        size_t lines;
    };
    // Two guns are held at the start. An unfinished loan costs one of them and tells one chat
    // line; with the wing complete, or nothing lent, both stay and nothing is said.
    const Case cases[] = {{true, false, 1, 1}, {true, true, 2, 0}, {false, false, 2, 0}};
    for (const Case& c : cases) {
        ActiveWorldRig r;
        r.inventory.add(items::PortalGun, 2);
        r.level.crucibleLoanerOut = c.lent;
        r.level.crucibleComplete = c.complete;
        r.frame();
        // The second frame shows that the loan is settled once: taking again would leave 0 guns
        // and tell a second line.
        r.frame();
        EXPECT_EQ(r.inventory.count(items::PortalGun), c.gunsAfter);
        const std::vector<std::string> said = r.said();
        EXPECT_EQ(said.size(), c.lines);
        if (c.lines == 1) {
            // rfind from position 0 can only match at the start, so this tests the prefix and
            // leaves the rest of the line free.
            EXPECT_EQ(said[0].rfind("<TEVAK8DOS> You left the testing center", 0), 0u);
        }
        // A loan may remain marked as out only when the wing is complete.
        EXPECT_FALSE(r.level.crucibleLoanerOut && !r.level.crucibleComplete);
    }
}

// The boss of the islands waits at its cage as its lock says: caged while the lock
// is shut, free and angry once open, never after its defeat, once at a time, and
// never spawned by a joined game. Checked every 2 s from 72 blocks.
TEST(ActiveWorld, IslandBossWaitsAtItsCageAsItsLockSays)
{
    struct Case {
        const char* what;
        uint8_t lock;
        bool client;
        float away; // the player's distance from the cage
        int bosses;
        bool caged, angry;
    };
    // Lock 0 is shut, 1 open and 2 defeated. The last row stands half a block beyond the 72 limit
    // with a lock that would otherwise bring the boss.
    const Case cases[] = {
        {"lock shut", 0, false, 10.0f, 1, true, false},
        {"lock open", 1, false, 10.0f, 1, false, true},
        {"defeated", 2, false, 10.0f, 0, false, false},
        {"a joined game", 0, true, 10.0f, 0, false, false},
        {"too far", 0, false, 72.5f, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActiveWorldRig r;
        Dimension* latteDim = getOrCreateDimension(r.table, DimId::Latte, false);
        // Creating the dimension is not enough: the update works on the active one, so the test
        // switches to it by hand.
        r.table.activeDim = DimId::Latte;
        World& w = latteDim->world;
        // Cage and lock positions follow from the dimension's seed, so they are asked for rather
        // than written as fixed coordinates.
        const glm::ivec3 centre = latte::cageCenter(latteDim->seed);
        const glm::ivec3 lock = latte::cageLockPos(latteDim->seed);
        fillCells(w, lock, lock, BlockId::VantoshCageLock, c.lock);
        r.refs.client = c.client;
        r.player.pos = glm::vec3(centre) + glm::vec3(c.away, 0.0f, 0.0f);
        // Looks through both lists, since an entity spawned during the update may still be
        // pending. It returns copies, which stay valid through later updates.
        const auto bosses = [&] {
            std::vector<Entity> out;
            for (const auto* list : {&latteDim->entities->entities(), &latteDim->entities->pending()})
                for (const Entity& e : *list)
                    if (e.alive && e.type == EntityType::Vantosh)
                        out.push_back(e);
            return out;
        };
        updateActiveWorld(r.refs, 1.0, 0.016f, r.cooldown);
        ASSERT_EQ(bosses().size(), static_cast<size_t>(c.bosses));
        if (c.bosses > 0) {
            const Entity b = bosses()[0];
            // The top bit of variant marks a caged boss; the other bits are left out of the
            // comparison.
            EXPECT_EQ((b.variant & 0x80) != 0, c.caged);
            EXPECT_EQ(b.angry, c.angry);
            // Half a block sideways centres the boss in its cell and one block up puts it above: a
            // centre of (10, 70, 10) gives (10.5, 71, 10.5).
            EXPECT_EQ(b.pos, glm::vec3(centre) + glm::vec3(0.5f, 1.0f, 0.5f));
        }
        // A living boss is not doubled, and the next check waits 2 s.
        updateActiveWorld(r.refs, 3.5, 0.016f, r.cooldown);
        EXPECT_EQ(bosses().size(), static_cast<size_t>(c.bosses));
        // The check at 3.5 sets the next one to 3.5 + 2 = 5.5. A joined game never reaches the
        // check, so its time stays at 0.
        EXPECT_DOUBLE_EQ(r.state.nextCageCheck, c.client ? 0.0 : 5.5);
    }
}

TEST(ActiveWorld, LeavingTheIslandsForgetsTheLastName)
{
    ActiveWorldRig r;
    // The state holds a bare pointer, so the text has static storage. The rig stays in the
    // overworld, so one frame there is enough to clear it.
    static const char* const kName = "somewhere";
    r.state.lastIslandName = kName;
    r.frame();
    EXPECT_EQ(r.state.lastIslandName, nullptr) << "announced again on return";
}

// A hosting game's guest by the cage counts as the player does, while the
// player itself is far off on the islands; a joined game still makes none.
TEST(ActiveWorld, IslandBossWaitsAtItsCageForAGuestThere)
{
    struct Case {
        const char* what;
        bool client;
        float guestAway; // the guest's distance from the cage; the player's is 200
        int bosses;
    };
    const Case cases[] = {
        {"a guest by the cage", false, 10.0f, 1},
        {"a guest far from it too", false, 90.0f, 0},
        {"a joined game told of a guest", true, 10.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActiveWorldRig r;
        Dimension* latteDim = getOrCreateDimension(r.table, DimId::Latte, false);
        r.table.activeDim = DimId::Latte;
        const glm::ivec3 centre = latte::cageCenter(latteDim->seed);
        const glm::ivec3 lock = latte::cageLockPos(latteDim->seed);
        fillCells(latteDim->world, lock, lock, BlockId::VantoshCageLock, 0);
        r.refs.client = c.client;
        r.player.pos = glm::vec3(centre) + glm::vec3(200.0f, 0.0f, 0.0f);
        // The player is 200 away along x, far past the 72 limit, so only the guest can bring the
        // boss: 10 is within reach, 90 is not.
        r.refs.guestsHere = {glm::vec3(centre) + glm::vec3(0.0f, 0.0f, c.guestAway)};
        updateActiveWorld(r.refs, 1.0, 0.016f, r.cooldown);
        int bosses = 0;
        for (const auto* list : {&latteDim->entities->entities(), &latteDim->entities->pending()})
            for (const Entity& e : *list)
                bosses += e.alive && e.type == EntityType::Vantosh ? 1 : 0;
        EXPECT_EQ(bosses, c.bosses);
    }
}
