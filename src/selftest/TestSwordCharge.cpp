/*
 * Exercises the sword rush at two levels: a bare SwordCharge stepped by hand, and a real
 * PlayerController fed with simulated frames of input. testSwordCharge is the entry point and
 * fills the block and item registries first, since the later scenarios look items up. Each
 * controller scenario builds its own world, player and inventory, so nothing carries over from one
 * to the next. Results come back as the world's blocks, the item counts and the state of the
 * charge.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/SwordCharge.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "selftest/ControllerInputTestAccess.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace tevak2 {

namespace {

// A stone floor at y 63 over x and z 0..size-1, its chunks marked stitched.
void stoneFloor(World& world, int size)
{
    for (int z = 0; z < size; ++z)
        for (int x = 0; x < size; ++x)
            world.setBlock(x, 63, z, BlockId::Stone);
    // Runs after the blocks are set and visits each chunk the floor touches: size 80 gives indices
    // 0 to 4, since 4 * 16 is below 80 and 5 * 16 is not.
    for (int cz = 0; cz * 16 < size; ++cz)
        for (int cx = 0; cx * 16 < size; ++cx)
            if (std::shared_ptr<Chunk> c = world.getChunk({cx, cz}))
                c->setState(Chunk::State::Stitched);
}

// Whether the segment from o along d out to maxDist meets the target box.
bool segmentHitsTarget(const glm::vec3& o, const glm::vec3& d, float maxDist)
{
    // A box one block wide and 1.8 high standing on the floor. Its near face at x 30 is 23.5
    // blocks from the start x of 6.5 used in rush.
    const glm::vec3 lo(30.0f, 64.0f, 40.0f);
    const glm::vec3 hi(31.0f, 65.8f, 41.0f);
    // t0 and t1 bound the part of the segment that is inside the slabs seen so far; each axis can
    // only narrow it.
    float t0 = 0.0f;
    float t1 = maxDist;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of planes, the ray is between them for its whole length or not at
        // all, and dividing by d[i] would give no usable distance.
        if (std::fabs(d[i]) < 1e-6f) {
            if (o[i] < lo[i] || o[i] > hi[i])
                return false;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i];
        float b = (hi[i] - o[i]) / d[i];
        // A negative direction meets the high plane first, so the swap keeps a as the entry and b
        // as the exit.
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    // From (6.5, 65.62, 40.5) along +x, the x slab gives 23.5 to 24.5 and the other two axes
    // contain the ray, so the box is met once maxDist reaches 23.5.
    return t0 <= t1;
}

// Holds the use button with a diamond sword for the given number of frames at 60 per second,
// facing +x. The charge is returned by value because the controller that owns it ends with this
// function.
SwordCharge rush(bool withTarget, int frames, float& travelled, int& hits, float& damage)
{
    World world;
    stoneFloor(world, 80);
    Player p;
    p.mode = GameMode::Survival;
    p.pos = {6.5f, 64.0f, 40.5f};
    p.camera.pos = {6.5f, 65.62f, 40.5f};
    p.camera.lookAt({70.5f, 65.62f, 40.5f});
    Inventory inv;
    inv.slot(0) = ItemStack(items::DiamondSword, 1);
    Settings settings;
    Input input;
    input.mouseNow[1] = 1;
    PlayerController c(p);
    c.world = &world;
    c.inventory = &inv;
    c.settings = &settings;
    hits = 0;
    damage = 0.0f;
    // Stands in for the entity lookup: 0 is the index of the one target, -1 means nothing was met.
    c.pickEntity = [withTarget](const glm::vec3& o, const glm::vec3& d, float maxDist) {
        return withTarget && segmentHitsTarget(o, d, maxDist) ? 0 : -1;
    };
    // Counts the calls rather than setting a flag, so a rush that strikes twice shows up as 2.
    c.attackEntity = [&](int, float dmg, const glm::vec3&, bool, bool) {
        ++hits;
        damage = dmg;
    };
    const float startX = p.pos.x;
    for (int j = 1; j <= frames; ++j) {
        c.update(input, 1.0 / 60.0, true, j / 60.0, 0.12f);
        // Set after the first update, so from the second frame on the button reads as held and not
        // as newly pressed.
        input.mousePrev[1] = 1;
    }
    travelled = p.pos.x - startX;
    return c.swordCharge();
}

// The player of the placement scenarios, looking down at the top of floor cell (3, 63, 4).
void standLookingAtFloor(Player& p)
{
    p.mode = GameMode::Survival;
    p.pos = {3.5f, 64.0f, 7.5f};
    p.camera.pos = {3.5f, 65.62f, 7.5f};
    // The aim point is 0.05 below the floor's top at y 64, so the view ray enters the cell through
    // its upper face, at about z 4.59. A block placed there lands in (3, 64, 4).
    p.camera.lookAt({3.5f, 63.95f, 4.5f});
}

// Checks which hand supplies the block to place: 0 is the selected main slot, OFFHAND the other
// hand, and -1 means that no placement should happen.
void placementScenario()
{
    World world;
    stoneFloor(world, 16);
    Player p;
    standLookingAtFloor(p);
    Inventory inv;
    inv.slot(0) = ItemStack(items::IronPickaxe, 1);
    inv.offhand() = ItemStack(itemOfBlock(BlockId::Torch), 4);
    Settings settings;
    Input input;
    input.mouseNow[1] = 1;
    PlayerController controller(p);
    controller.world = &world;
    controller.inventory = &inv;
    controller.settings = &settings;

    CHECK(controller.useSlotForPlacement()==Inventory::OFFHAND);
    controller.update(input, 1.0 / 60.0, true, 1.0 / 60.0, 0.12f);
    CHECK(world.getBlock(3,64,4)==BlockId::TorchLit);
    CHECK(inv.offhand().count==3 && inv.slot(0).id==items::IronPickaxe);

    // With a placeable block in both hands, the main hand wins.
    inv.slot(0) = ItemStack(itemOfBlock(BlockId::Planks), 2);
    CHECK(controller.useSlotForPlacement()==0);
    inv.slot(0) = ItemStack(items::Bread, 1);
    // Bread can't be eaten at full health and hunger, so it doesn't hold back the torches. At
    // hunger 4 below it can, and the answer becomes -1 instead of OFFHAND.
    p.health = p.maxHealth;
    p.hunger = p.maxHunger;
    CHECK(controller.useSlotForPlacement()==Inventory::OFFHAND);
    p.hunger = 4.0f;
    CHECK(controller.useSlotForPlacement()==-1);
    inv.slot(0) = ItemStack(items::FlintAndSteel, 1);
    CHECK(controller.useSlotForPlacement()==-1);
}

// Queries the eating slot without running a frame, so no bread is used up and each answer depends
// just on the hands, health and hunger set before it.
void eatingScenario()
{
    World world;
    stoneFloor(world, 16);
    Player p;
    p.mode = GameMode::Survival;
    p.pos = {3.5f, 64.0f, 7.5f};
    p.camera.pos = {3.5f, 65.62f, 7.5f};
    p.hunger = 6.0f;
    Inventory inv;
    inv.offhand() = ItemStack(items::Bread, 2);
    PlayerController controller(p);
    controller.world = &world;
    controller.inventory = &inv;

    CHECK(controller.useSlotForEating()==Inventory::OFFHAND);
    inv.slot(0) = ItemStack(items::IronSword, 1);
    CHECK(controller.useSlotForEating()==Inventory::OFFHAND);
    p.health = p.maxHealth;
    p.hunger = p.maxHunger;
    CHECK(controller.useSlotForEating()==-1);
    // Both hands now hold bread and the player is hungry again, which shows that the main hand
    // comes first.
    inv.slot(0) = ItemStack(items::Bread, 1);
    p.hunger = 4.0f;
    CHECK(controller.useSlotForEating()==0);
}

// Sword and torch compete for the same button. Placing the torch must win, and keeping the button
// down afterwards must not start a charge.
void torchWithSwordScenario()
{
    World world;
    stoneFloor(world, 16);
    Player p;
    standLookingAtFloor(p);
    Inventory inv;
    inv.slot(0) = ItemStack(items::IronSword, 1);
    inv.offhand() = ItemStack(itemOfBlock(BlockId::Torch), 4);
    Settings settings;
    Input input;
    input.mouseNow[1] = 1;
    PlayerController controller(p);
    controller.world = &world;
    controller.inventory = &inv;
    controller.settings = &settings;

    controller.update(input, 1.0 / 60.0, true, 1.0 / 60.0, 0.12f);
    CHECK(world.getBlock(3,64,4)==BlockId::TorchLit && inv.offhand().count==3);
    input.mousePrev[1] = 1;
    for (int j = 2; j <= 60; ++j)
        controller.update(input, 1.0 / 60.0, true, j / 60.0, 0.12f);
    CHECK(!controller.swordCharge().active());
    // An upper bound and not an exact count, since a held button may place more torches.
    CHECK(inv.offhand().count<=3);
}

} // namespace

void ControllerInputTestAccess::offhandAndSwordRush()
{
    selftest::describe("offhand use (place/eat) and sword rush through the real controller");
    // Read from the registry so that the damage check follows the item's own value.
    const float swordDamage = ItemRegistry::get(items::DiamondSword).attackDamage;

    placementScenario();
    eatingScenario();

    float travelled = 0.0f;
    int hits = 0;
    float damage = 0.0f;
    SwordCharge state = rush(true, 120, travelled, hits, damage);
    CHECK(hits==1);
    // 1.5 is the damage scale of a rush of zero length, so it is the least a hit may deal.
    CHECK(damage>=swordDamage*1.5f-1e-3f);
    CHECK(state.landedHit && !state.rushing());
    // The target's near face is 23.5 blocks away, so 24 leaves half a block of slack before the
    // player would have run past it.
    CHECK(travelled>15.0f && travelled<24.0f);

    // 300 frames are five seconds, long enough for the rush to time out. rush resets hits and
    // damage, so reusing the variables is fine.
    state = rush(false, 300, travelled, hits, damage);
    CHECK(hits==0 && !state.rushing() && !state.landedHit);
    CHECK(travelled > SwordCharge::kRushSpeed * SwordCharge::kMaxRushSeconds * 0.85f);
    CHECK(travelled < SwordCharge::kRushSpeed * SwordCharge::kMaxRushSeconds * 1.1f);

    torchWithSwordScenario();
}

void testSwordCharge()
{
    selftest::describe("sword rush state machine");
    BlockRegistry::init();
    ItemRegistry::init();
    SwordCharge c;
    const glm::vec3 east(1.0f, 0.0f, 0.0f);
    const float dt = 1.0f / 60.0f;

    // Five frames are about 0.08 s, too short to start a rush; letting go then returns the charge
    // to Idle.
    for (int i = 0; i < 5; ++i)
        CHECK(!c.update(true,east,false,dt));
    c.update(false, east, false, dt);
    CHECK(c.phase==SwordCharge::Phase::Idle);

    int starts = 0;
    // update returns true on the frame a rush begins, so the sum must be exactly 1 over half a
    // second of holding.
    for (int i = 0; i < 30; ++i)
        starts += c.update(true, east, false, dt) ? 1 : 0;
    CHECK(starts==1);
    CHECK(c.rushing());
    CHECK(std::abs(glm::length(c.velocity())-SwordCharge::kRushSpeed)<1e-3f);
    CHECK(c.velocity().x>0.99f*SwordCharge::kRushSpeed);

    c.update(true, glm::vec3(0.0f, 0.0f, 1.0f), false, 0.1f);
    // The rush started along +x, so the arc cosine of direction.x is the angle turned. The clamp
    // matters because rounding can push the value just past 1, where acos gives NaN.
    const float turned = std::acos(std::clamp(c.direction.x, -1.0f, 1.0f));
    CHECK(turned > 0.2f && turned < SwordCharge::kTurnRadiansPerSecond * 0.1f + 0.001f);

    for (int i = 0; i < 240 && c.rushing(); ++i)
        c.update(true, east, false, dt);
    // The time limit is noticed at the end of a step, so rushed may exceed it by one dt.
    CHECK(!c.rushing() && c.rushed<=SwordCharge::kMaxRushSeconds+dt);
    // The cooldown grows with the rush: 2 s of rushing would give 0.8 + 0.5 * 2 = 1.8 s.
    const float expected = 0.8f + 0.5f * c.rushed;
    CHECK(std::abs(c.cooldown-expected)<0.05f);

    // The button stays down for four more seconds; the charge must end its cooldown and not start
    // again until a release.
    for (int i = 0; i < 240; ++i)
        c.update(true, east, false, dt);
    CHECK(!c.active());

    // One released frame arms the charge again, so the next half second of holding starts a second
    // rush.
    c.update(false, east, false, dt);
    for (int i = 0; i < 30; ++i)
        c.update(true, east, false, dt);
    CHECK(c.rushing());
    c.update(true, east, true, 0.2f);
    CHECK(!c.rushing() && !c.landedHit);

    // The scale rises from 1.5 to 2.5 over the first 1.5 s and stays there, so 3 s gives no more.
    CHECK(std::abs(SwordCharge::damageScale(0.0f) - 1.5f) < 1e-6f);
    CHECK(std::abs(SwordCharge::damageScale(1.5f) - 2.5f) < 1e-6f);
    CHECK(std::abs(SwordCharge::damageScale(3.0f) - 2.5f) < 1e-6f);

    int swords = 0;
    for (int id = 1; id < items::Count; ++id)
        swords += isSwordItem(static_cast<ItemId>(id)) ? 1 : 0;
    CHECK(swords>=20);
    CHECK(isSwordItem(items::WoodSword) && isSwordItem(items::MintSpear) && isSwordItem(items::FoxbladeSword));
    CHECK(!isSwordItem(items::IronPickaxe) && !isSwordItem(ITEM_NONE) && !isSwordItem(items::Bread));

    ControllerInputTestAccess::offhandAndSwordRush();
}

} // namespace tevak2
