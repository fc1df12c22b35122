// The hands through the real controller: placing against every face of a
// target, the rules that refuse a placement, eating over the item's time,
// the attack charge and critical hits, and the small rules behind them.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr double kHandDt = 1.0 / 60.0;

// Stone up to y 63 over chunks 0..1 x 0..1, a player in Survival and a
// controller with an inventory; the right button is pressed this frame.
class HandsRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        for (int cz = 0; cz < 2; ++cz) {
            for (int cx = 0; cx < 2; ++cx) {
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        for (int y = 60; y <= 63; ++y)
                            chunk->setBlock(x, y, z, BlockId::Stone);
                chunk->setState(Chunk::State::Stitched);
                world.insertChunk(chunk);
            }
        }
        player.mode = GameMode::Survival;
        controller.world = &world;
        controller.inventory = &inventory;
        controller.settings = &settings;
        controller.onBlockPlaced = [this](const glm::ivec3& c, BlockId b, uint8_t s) { placed.push_back({c, b, s}); };
    }

    void stand(const glm::vec3& feet, const glm::vec3& lookAt)
    {
        player.pos = feet;
        player.onGround = true;
        player.syncCamera();
        player.camera.lookAt(lookAt);
    }

    // One frame with the right button freshly pressed, then released.
    void rightClick()
    {
        input.mouseNow[1] = 1;
        input.mousePrev[1] = 0;
        frame();
        input.mouseNow[1] = 0;
        input.mousePrev[1] = 1;
        frame();
        input.mousePrev[1] = 0;
    }

    void frame()
    {
        clock += kHandDt;
        controller.update(input, kHandDt, false, clock, 0.12f);
    }

    struct Placed {
        glm::ivec3 cell;
        BlockId block;
        uint8_t state;
    };

    World world;
    Inventory inventory;
    Settings settings;
    Player player;
    PlayerController controller{player};
    Input input;
    double clock = 0.0;
    std::vector<Placed> placed;
};

// A floating target block clicked on each of its six faces gets a block in
// the cell beside that face, and each placement spends one item.
TEST_F(HandsRig, PlacesAgainstEveryFaceOfATarget)
{
    const glm::ivec3 target(8, 68, 8);
    struct Case {
        glm::vec3 eye; // looking at the centre of the face
        glm::ivec3 normal;
    };
    const Case cases[] = {
        {{11.5f, 68.5f, 8.5f}, {1, 0, 0}},  {{5.5f, 68.5f, 8.5f}, {-1, 0, 0}},
        {{8.5f, 72.5f, 8.5f}, {0, 1, 0}},   {{8.5f, 65.5f, 8.5f}, {0, -1, 0}},
        {{8.5f, 68.5f, 11.5f}, {0, 0, 1}},  {{8.5f, 68.5f, 5.5f}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "face " << c.normal.x << "," << c.normal.y << "," << c.normal.z);
        world.setBlock(target.x, target.y, target.z, BlockId::Stone);
        const glm::ivec3 cell = target + c.normal;
        world.setBlock(cell.x, cell.y, cell.z, BlockId::Air);
        inventory.slot(0) = ItemStack(itemOfBlock(BlockId::Planks), 3);
        player.flying = true; // keep the floating eye where it is
        stand(c.eye - glm::vec3(0.0f, player.eyeHeight, 0.0f), glm::vec3(target) + glm::vec3(0.5f) +
                                                                 0.5f * glm::vec3(c.normal));
        rightClick();
        EXPECT_EQ(world.getBlock(cell.x, cell.y, cell.z), BlockId::Planks);
        EXPECT_EQ(inventory.slot(0).count, 2);
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed.back().cell, cell);
        world.setBlock(cell.x, cell.y, cell.z, BlockId::Air);
    }
}

// A school sign hung on a side face turns to face out of that face.
TEST_F(HandsRig, ASchoolSignFacesOutOfTheSideItHangsOn)
{
    const glm::ivec3 target(8, 68, 8);
    struct Case {
        glm::vec3 eye;
        glm::ivec3 normal;
        uint8_t state;
    };
    const Case cases[] = {
        {{11.5f, 68.5f, 8.5f}, {1, 0, 0}, 32},
        {{5.5f, 68.5f, 8.5f}, {-1, 0, 0}, 96},
        {{8.5f, 68.5f, 11.5f}, {0, 0, 1}, 64},
        {{8.5f, 68.5f, 5.5f}, {0, 0, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "face " << c.normal.x << "," << c.normal.z);
        world.setBlock(target.x, target.y, target.z, BlockId::Stone);
        const glm::ivec3 cell = target + c.normal;
        world.setBlock(cell.x, cell.y, cell.z, BlockId::Air);
        inventory.slot(0) = ItemStack(itemOfBlock(BlockId::ZodazedSchoolSign), 1);
        player.flying = true;
        stand(c.eye - glm::vec3(0.0f, player.eyeHeight, 0.0f), glm::vec3(target) + glm::vec3(0.5f) +
                                                                 0.5f * glm::vec3(c.normal));
        placed.clear();
        rightClick();
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed.back().cell, cell);
        EXPECT_EQ(placed.back().state, c.state);
        world.setBlock(cell.x, cell.y, cell.z, BlockId::Air);
    }
}

// Solid blocks are never placed into the player's own box; a torch, which
// does not collide, is.
TEST_F(HandsRig, RefusesASolidBlockInThePlayersBox)
{
    stand({3.5f, 64.0f, 3.5f}, {3.5f, 63.9f, 4.2f}); // the floor cell at the feet
    player.camera.lookAt({3.5f, 64.0f, 3.5f});
    player.camera.pitch = -89.0f;
    inventory.slot(0) = ItemStack(itemOfBlock(BlockId::Planks), 3);
    rightClick();
    EXPECT_EQ(world.getBlock(3, 64, 3), BlockId::Air);
    EXPECT_EQ(inventory.slot(0).count, 3);
    inventory.slot(0) = ItemStack(itemOfBlock(BlockId::Torch), 3);
    rightClick();
    EXPECT_EQ(world.getBlock(3, 64, 3), BlockId::TorchLit);
    EXPECT_TRUE(controller.wouldHitPlayer({3, 64, 3}, BlockId::Planks, 0));
    EXPECT_FALSE(controller.wouldHitPlayer({3, 66, 3}, BlockId::Planks, 0));
}

// Holding the button on bread eats it after the eating time: hunger rises,
// one bread is used, and the hook hears of it; with foodHeals off no health.
TEST_F(HandsRig, EatingTakesTheEatingTimeAndRestoresHunger)
{
    stand({3.5f, 64.0f, 3.5f}, {3.5f, 80.0f, 9.5f}); // looking at the sky
    player.hunger = 4.0f;
    player.health = 10.0f;
    player.foodHeals = false;
    inventory.slot(0) = ItemStack(items::Bread, 2);
    std::vector<ItemId> ate;
    controller.onAte = [&](uint16_t item) { ate.push_back(item); };
    const ItemDef& bread = ItemRegistry::get(items::Bread);
    const int frames = static_cast<int>(std::ceil(bread.eatSeconds / kHandDt));
    input.mouseNow[1] = 1;
    for (int i = 0; i < frames - 2; ++i) {
        frame();
        input.mousePrev[1] = 1;
    }
    EXPECT_TRUE(ate.empty());
    EXPECT_GT(controller.eatProgress(), 0.0f);
    for (int i = 0; i < 4; ++i)
        frame();
    ASSERT_EQ(ate.size(), 1u);
    EXPECT_EQ(ate[0], items::Bread);
    EXPECT_FLOAT_EQ(player.hunger, std::min(4.0f + bread.foodPoints, player.maxHunger));
    EXPECT_FLOAT_EQ(player.health, 10.0f);
    EXPECT_EQ(inventory.slot(0).count, 1);
}

// Left clicks on an entity: a swing right after another is weak, a swing
// after the item's cooldown deals the full damage, and a full swing while
// falling is a critical at 1.5 times.
TEST_F(HandsRig, AttacksFollowTheChargeOfTheHeldItem)
{
    stand({3.5f, 64.0f, 3.5f}, {3.5f, 65.6f, 6.5f});
    inventory.slot(0) = ItemStack(items::IronSword, 1);
    const ItemDef& sword = ItemRegistry::get(items::IronSword);
    struct Hit {
        float damage;
        bool critical;
    };
    std::vector<Hit> hits;
    controller.pickEntity = [](const glm::vec3&, const glm::vec3&, float) { return 0; };
    controller.attackEntity = [&](int, float d, const glm::vec3&, bool crit, bool) { hits.push_back({d, crit}); };
    const auto click = [&] {
        input.mouseNow[0] = 1;
        input.mousePrev[0] = 0;
        frame();
        input.mouseNow[0] = 0;
    };
    const float full = sword.attackDamage * player.attackMultiplier();
    const int cooldownFrames = static_cast<int>(std::ceil(1.0f / sword.attackSpeed / kHandDt)) + 1;
    for (int i = 0; i < cooldownFrames; ++i)
        frame();
    click();
    click();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].damage, full, 1e-3f);
    EXPECT_LT(hits[1].damage, 0.25f * full);
    EXPECT_GE(hits[1].damage, 0.2f * full - 1e-4f);
    for (int i = 0; i < cooldownFrames; ++i)
        frame();
    EXPECT_FLOAT_EQ(controller.attackCharge(), 1.0f);
    player.flying = true;
    player.onGround = false;
    player.vel.y = -3.0f;
    input.mouseNow[0] = 1;
    input.mousePrev[0] = 0;
    controller.doInteract(input, static_cast<float>(kHandDt));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_TRUE(hits[2].critical);
    EXPECT_NEAR(hits[2].damage, 1.5f * full, 1e-3f);
}

// The tailless alone takes the Foxfire bonus (twice the count, added to its
// damage) and doubles a critical swung during its own jump; any other sword
// keeps the plain damage and the 1.5 critical.
TEST_F(HandsRig, TheTaillessAloneTakesTheFoxfireBonusAndItsJumpCritical)
{
    struct Row {
        const char* what;
        ItemId item;
        bool foxfire;
        int32_t bonus;
        bool falling;
        bool taillessJump;
        float added;
        float multiplier;
    };
    const Row rows[] = {
        {"foxfire adds twice its count", items::FoxbladeSword, true, 3, false, false, 6.0f, 1.0f},
        {"a count without the effect adds nothing", items::FoxbladeSword, false, 3, false, false, 0.0f, 1.0f},
        {"another sword takes no foxfire bonus", items::IronSword, true, 3, false, false, 0.0f, 1.0f},
        {"its jump doubles a critical", items::FoxbladeSword, false, 0, true, true, 0.0f, 2.0f},
        {"a critical without its jump", items::FoxbladeSword, false, 0, true, false, 0.0f, 1.5f},
        {"another sword in that jump", items::IronSword, false, 0, true, true, 0.0f, 1.5f},
    };
    std::vector<float> hits;
    controller.pickEntity = [](const glm::vec3&, const glm::vec3&, float) { return 0; };
    controller.attackEntity = [&](int, float d, const glm::vec3&, bool, bool) { hits.push_back(d); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        hits.clear();
        player.effects.clear();
        player.flying = false;
        player.vel = glm::vec3(0.0f);
        player.taillessJumpActive = false;
        stand({3.5f, 64.0f, 3.5f}, {3.5f, 65.6f, 6.5f});
        inventory.slot(0) = ItemStack(row.item, 1);
        const ItemDef& def = ItemRegistry::get(row.item);
        const int cooldownFrames = static_cast<int>(std::ceil(1.0f / def.attackSpeed / kHandDt)) + 1;
        for (int i = 0; i < cooldownFrames; ++i)
            frame();
        ASSERT_FLOAT_EQ(controller.attackCharge(), 1.0f);
        if (row.foxfire)
            player.startFoxfire(15.0f);
        player.foxfireBonus = row.bonus;
        if (row.falling) {
            player.flying = true;
            player.onGround = false;
            player.vel.y = -3.0f;
        }
        player.taillessJumpActive = row.taillessJump;
        input.mouseNow[0] = 1;
        input.mousePrev[0] = 0;
        controller.doInteract(input, static_cast<float>(kHandDt));
        input.mouseNow[0] = 0;
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0], (def.attackDamage + row.added) * player.attackMultiplier() * row.multiplier, 1e-3f);
    }
}

// A bottom slab clicked on its top merges into a double slab; stairs face
// the way the player looks; a bed needs two free cells on solid ground.
TEST_F(HandsRig, SlabsMergeStairsFaceTheLookAndBedsNeedRoom)
{
    world.setBlockWithState(5, 64, 5, BlockId::StoneSlab, 0);
    stand({5.5f, 64.0f, 8.5f}, {5.5f, 64.5f, 5.5f});
    inventory.slot(0) = ItemStack(itemOfBlock(BlockId::StoneSlab), 2);
    rightClick();
    EXPECT_EQ(world.getBlock(5, 64, 5), BlockId::StoneSlab);
    EXPECT_EQ(world.getBlockState(5, 64, 5), 2);

    stand({10.5f, 64.0f, 12.5f}, {10.5f, 64.0f, 9.5f}); // looking toward -z at the floor
    inventory.slot(0) = ItemStack(itemOfBlock(BlockId::StoneStairs), 2);
    rightClick();
    ASSERT_EQ(world.getBlock(10, 64, 9), BlockId::StoneStairs);
    EXPECT_EQ(world.getBlockState(10, 64, 9) & 7, 2); // facing -z, upright

    stand({3.5f, 64.0f, 12.5f}, {3.5f, 64.0f, 9.5f});
    world.setBlock(3, 64, 8, BlockId::Stone); // blocks the head cell
    inventory.slot(0) = ItemStack(itemOfBlock(BlockId::Bed), 1);
    rightClick();
    EXPECT_EQ(world.getBlock(3, 64, 9), BlockId::Air);
    world.setBlock(3, 64, 8, BlockId::Air);
    rightClick();
    EXPECT_EQ(world.getBlock(3, 64, 9), BlockId::Bed);
    EXPECT_EQ(world.getBlock(3, 64, 8), BlockId::Bed);
    EXPECT_EQ(world.getBlockState(3, 64, 9), 4);
    EXPECT_EQ(world.getBlockState(3, 64, 8), 12);
    EXPECT_TRUE(inventory.slot(0).empty());
}

// A placement that a fresh press cannot make says why, once a press however
// long the button is held; a placed block or bed says nothing.
TEST_F(HandsRig, ARefusedPlacementSaysWhyOncePerPress)
{
    std::vector<std::string> lines;
    controller.onPlaceRefused = [&lines](const char* line) { lines.emplace_back(line); };
    struct Row {
        const char* what;
        BlockId held;
        BlockId head;      // put into the cell beyond the aimed one, (3, 64, 8)
        BlockId underHead; // put under it
        BlockId aimed;     // put into the aimed cell (3, 64, 9) itself
        glm::vec3 feet;
        int heldFrames;
        const char* line; // null: placed, nothing said
    } rows[] = {
        {"stone in the head cell", BlockId::Bed, BlockId::Stone, BlockId::Stone, BlockId::Air, {3.5f, 64.0f, 12.5f}, 1,
         "[BED] No room for the bed."},
        {"planks in the head cell, button held", BlockId::Bed, BlockId::Planks, BlockId::Stone, BlockId::Air,
         {3.5f, 64.0f, 12.5f}, 40, "[BED] No room for the bed."},
        {"no floor under the head", BlockId::Bed, BlockId::Air, BlockId::Air, BlockId::Air, {3.5f, 64.0f, 12.5f}, 1,
         "[BED] The bed needs solid ground under both halves."},
        // Aimed at tall grass, the bed goes before it on the face looked at, its head on the grass.
        {"tall grass aimed at, nothing beyond it", BlockId::Bed, BlockId::Air, BlockId::Air, BlockId::TallGrass,
         {3.5f, 64.0f, 12.5f}, 1, nullptr},
        {"the player on the foot cell", BlockId::Bed, BlockId::Air, BlockId::Stone, BlockId::Air, {3.5f, 64.0f, 9.6f},
         1, "[BED] You are standing where the bed would go."},
        {"planks into the player's own cell", BlockId::Planks, BlockId::Air, BlockId::Stone, BlockId::Air,
         {3.5f, 64.0f, 9.6f}, 1, "[BUILD] You are standing where the block would go."},
        {"tall grass aimed at, room for both halves", BlockId::Bed, BlockId::TallGrass, BlockId::Stone,
         BlockId::TallGrass, {3.5f, 64.0f, 12.5f}, 1, nullptr},
        {"room for both halves", BlockId::Bed, BlockId::Air, BlockId::Stone, BlockId::Air, {3.5f, 64.0f, 12.5f}, 1,
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        lines.clear();
        world.setBlock(3, 64, 9, row.aimed);
        world.setBlock(3, 64, 8, row.head);
        world.setBlock(3, 63, 8, row.underHead);
        inventory.slot(0) = ItemStack(itemOfBlock(row.held), 1);
        stand(row.feet, {3.5f, 64.0f, 9.5f});
        if (row.feet.z < 10.0f) { // on the cell: look down at the floor under the feet
            player.camera.lookAt({3.5f, 63.5f, 9.4f});
            player.camera.pitch = -89.0f;
        }
        input.mouseNow[1] = 1;
        input.mousePrev[1] = 0;
        for (int i = 0; i < row.heldFrames; ++i) {
            frame();
            input.mousePrev[1] = 1;
        }
        input.mouseNow[1] = 0;
        frame();
        input.mousePrev[1] = 0;
        ASSERT_EQ(lines.size(), row.line ? 1u : 0u);
        if (row.line) {
            EXPECT_EQ(lines[0], row.line);
            EXPECT_EQ(inventory.slot(0).count, 1) << "a refusal spends nothing";
        } else {
            EXPECT_EQ(world.getBlock(3, 64, 9), row.held);
        }
        world.setBlock(3, 64, 10, BlockId::Air);
        world.setBlock(3, 64, 9, BlockId::Air);
        world.setBlock(3, 64, 8, BlockId::Air);
    }
}

// A school door takes its lower cell and the one above, on a solid floor,
// clear of the player's box; refused, it spends nothing and says why once, and
// the held button places it on the very next frame once there is room.
TEST_F(HandsRig, ADoorNeedsTwoFreeCellsOnAFloorAndARefusalLeavesTheButtonReady)
{
    std::vector<std::string> lines;
    controller.onPlaceRefused = [&lines](const char* line) { lines.emplace_back(line); };
    const BlockId door = BlockId::ZodazedSchoolDoor;
    const glm::vec3 standFeet(8.5f, 64.0f, 12.5f), floorAim(8.5f, 64.0f, 9.5f);
    struct Row {
        const char* what;
        int lift;      // the whole scene raised by this many cells
        BlockId upper; // put into the upper cell (8, 65, 9)
        bool floor;    // without one the aim is the side of a block at (8, 64, 8)
        int guarded;   // the world refuses edits of 0 no cell, 1 the lower, 2 the upper
        glm::vec3 feet;
        bool placed;
        float height = 1.0f; // the player's body height attribute
    } rows[] = {
        {"room for both halves", 0, BlockId::Air, true, 0, standFeet, true},
        {"tall grass above gives way", 0, BlockId::TallGrass, true, 0, standFeet, true},
        {"stone above", 0, BlockId::Stone, true, 0, standFeet, false},
        {"no floor under the door", 0, BlockId::Air, false, 0, standFeet, false},
        {"the upper half above the world's top", 191, BlockId::Air, true, 0, standFeet, false},
        {"the upper cell refuses edits", 0, BlockId::Air, true, 2, standFeet, false},
        {"the lower cell refuses edits", 0, BlockId::Air, true, 1, standFeet, false},
        {"the body in the lower half", 0, BlockId::Air, true, 0, {8.5f, 64.0f, 10.1f}, false},
        {"the head in the upper half only", 0, BlockId::Air, true, 0, {8.5f, 65.1f, 10.1f}, false},
        {"a short body in the lower half only", 0, BlockId::Air, true, 0, {8.5f, 64.0f, 10.1f}, false, 0.5f},
    };
    const auto clearScene = [&] {
        world.editGuard = nullptr;
        for (const int y : {64, 65, 66, 254, 255, 256})
            world.setBlock(8, y, 9, BlockId::Air);
        world.setBlock(8, 64, 8, BlockId::Air);
        world.setBlock(8, 63, 9, BlockId::Stone);
    };
    const auto standAt = [&](const glm::vec3& feet, const glm::vec3& look) {
        player.flying = true;
        player.vel = glm::vec3(0.0f);
        stand(feet, look);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        clearScene();
        const glm::ivec3 lower(8, 64 + row.lift, 9), upper = lower + glm::ivec3(0, 1, 0);
        world.setBlock(lower.x, lower.y - 1, lower.z, row.floor ? BlockId::Stone : BlockId::Air);
        world.setBlock(upper.x, upper.y, upper.z, row.upper);
        glm::vec3 look = floorAim;
        if (!row.floor) {
            world.setBlock(8, 64, 8, BlockId::Stone);
            look = {8.5f, 64.5f, 9.0f};
        }
        if (row.guarded != 0) {
            const glm::ivec3 refused = row.guarded == 1 ? lower : upper;
            world.editGuard = [refused](const glm::ivec3& c) { return c == refused; };
        }
        const glm::vec3 lift(0.0f, static_cast<float>(row.lift), 0.0f);
        ASSERT_TRUE(player.attributes.set(AttributeId::Height, row.height));
        standAt(row.feet + lift, look + lift);
        inventory.slot(0) = ItemStack(itemOfBlock(door), 3);
        placed.clear();
        lines.clear();

        input.mouseNow[1] = 1;
        input.mousePrev[1] = 0;
        frame();
        input.mousePrev[1] = 1;
        EXPECT_EQ(lines.size(), row.placed ? 0u : 1u) << "a refusal says why";
        if (row.placed) {
            EXPECT_EQ(world.getBlock(lower.x, lower.y, lower.z), door);
            EXPECT_EQ(world.getBlockState(lower.x, lower.y, lower.z), 2); // facing -z
            EXPECT_EQ(world.getBlock(upper.x, upper.y, upper.z), door);
            EXPECT_EQ(world.getBlockState(upper.x, upper.y, upper.z), 10);
            ASSERT_EQ(placed.size(), 2u);
            EXPECT_EQ(placed[0].cell, lower);
            EXPECT_EQ(placed[0].state, 2);
            EXPECT_EQ(placed[1].cell, upper);
            EXPECT_EQ(placed[1].state, 10);
            EXPECT_EQ(inventory.slot(0).count, 2);
        } else {
            EXPECT_EQ(world.getBlock(lower.x, lower.y, lower.z), BlockId::Air);
            EXPECT_EQ(world.getBlock(upper.x, upper.y, upper.z), row.upper);
            EXPECT_TRUE(placed.empty());
            EXPECT_EQ(inventory.slot(0).count, 3);
            // Room made while the button stays down: the next frame places it.
            clearScene();
            ASSERT_TRUE(player.attributes.set(AttributeId::Height, 1.0f));
            standAt(standFeet, floorAim);
        }
        frame();
        EXPECT_EQ(world.getBlock(8, 64, 9), door);
        EXPECT_EQ(world.getBlock(8, 65, 9), door);
        EXPECT_EQ(placed.size(), 2u);
        EXPECT_EQ(inventory.slot(0).count, 2);
        input.mouseNow[1] = 0;
        frame();
        input.mousePrev[1] = 0;
    }
}

// A block or a bed aimed at a plant that placing may overwrite goes into the
// plant's own cell, in Survival and Creative alike; a flower, which the block
// table keeps, takes a block beside it like any other target.
// A block or a bed aimed at a plant goes on the face aimed at, as at any
// other block, and the plant stays.
TEST_F(HandsRig, ABlockAimedAtAPlantGoesOnTheFaceAimedAt)
{
    const ItemId planks = itemOfBlock(BlockId::Planks), bed = itemOfBlock(BlockId::Bed);
    struct Row {
        const char* what;
        GameMode mode;
        BlockId plant;
        ItemId held;
    } rows[] = {
        {"planks at tall grass, Survival", GameMode::Survival, BlockId::TallGrass, planks},
        {"planks at tall grass, Creative", GameMode::Creative, BlockId::TallGrass, planks},
        {"planks at short grass", GameMode::Survival, BlockId::ShortGrass, planks},
        {"planks at a fern", GameMode::Survival, BlockId::Fern, planks},
        {"a bed at tall grass", GameMode::Survival, BlockId::TallGrass, bed},
        {"planks at a flower", GameMode::Creative, BlockId::Flower, planks},
    };
    const glm::ivec3 beside{8, 64, 9}; // the plant's cell plus the normal of the face looked at
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int z = 6; z <= 10; ++z)
            for (int y = 64; y <= 66; ++y)
                world.setBlock(8, y, z, BlockId::Air);
        world.setBlock(8, 64, 8, row.plant);
        player.mode = row.mode;
        player.flying = false;
        inventory.slot(0) = ItemStack(row.held, 2);
        // Looking toward -z at the plant's side from two cells away.
        stand({8.5f, 64.0f, 10.5f}, {8.5f, 64.4f, 8.5f});
        rightClick();
        const BlockId want = row.held == bed ? BlockId::Bed : BlockId::Planks;
        EXPECT_EQ(world.getBlock(beside.x, beside.y, beside.z), want);
        if (want == BlockId::Bed) {
            EXPECT_EQ(world.getBlockState(beside.x, beside.y, beside.z) & 8, 0) << "the foot";
        }
        EXPECT_EQ(world.getBlock(8, 64, 8), want == BlockId::Bed ? BlockId::Bed : row.plant)
            << "the plant stays, unless the bed's head took its place";
        world.setBlock(8, 64, 7, BlockId::Air);
        world.setBlock(8, 64, 9, BlockId::Air);
    }
}

TEST(HandsRules, RepeatAndIntervalTables)
{
    struct Case {
        bool repeat, held, pressed;
        float cooldown;
        bool expected;
    };
    const Case cases[] = {
        {true, true, false, 0.0f, true},
        {true, true, false, 0.1f, false},
        {false, true, false, 0.0f, false},
        {false, true, true, 1.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerController::shouldRepeatPlace(c.repeat, c.held, c.pressed, c.cooldown), c.expected);
    Player p;
    EXPECT_FLOAT_EQ(PlayerController::placeRepeatInterval(p, false), 0.12f);
    EXPECT_FLOAT_EQ(PlayerController::placeRepeatInterval(p, true), 0.25f);
    ASSERT_TRUE(p.attributes.set(AttributeId::PlaceSpeed, 4.0f));
    EXPECT_FLOAT_EQ(PlayerController::placeRepeatInterval(p, false), 0.03f);
    EXPECT_EQ(PlayerController::placementBlockFor(BlockId::Torch), BlockId::TorchLit);
    EXPECT_EQ(PlayerController::placementBlockFor(BlockId::Planks), BlockId::Planks);
}

TEST(HandsRules, WhoMayEat)
{
    ItemRegistry::init();
    Player p;
    p.mode = GameMode::Survival;
    EXPECT_FALSE(PlayerController::canEatItem(p, items::Bread)); // full
    EXPECT_TRUE(PlayerController::canEatItem(p, items::MagicMushroom));
    EXPECT_FALSE(PlayerController::canEatItem(p, items::IronSword));
    p.health = 10.0f;
    EXPECT_TRUE(PlayerController::canEatItem(p, items::Bread));
    p.health = p.maxHealth;
    p.mode = GameMode::Creative;
    EXPECT_TRUE(PlayerController::canEatItem(p, items::Bread));
    EXPECT_FALSE(PlayerController::consumesFoodItem(GameMode::Creative));
    EXPECT_TRUE(PlayerController::consumesFoodItem(GameMode::Survival));
}

} // namespace
} // namespace tevak2
