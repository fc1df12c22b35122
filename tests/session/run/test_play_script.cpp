// The loop in play on scripted input, with the real window and device: after
// the world has loaded, keys walk forward for two seconds, jump, turn with the
// mouse and sneak, and the body never enters a block; the interaction ray
// reports the block and face under the view; the chat line takes a typed line
// on Enter and closes on Escape without sending; the open inventory shows a page
// of painted item icons, themed ones among them; two linked openings placed in
// the world carry the body and its speed through them; a wall of painted blocks, fluids and plants is built
// in the air and captured, in the classic and the realistic set. The later
// scripts are in test_play_script_later.cpp.

#include "support/GlTestSupport.h"
#include "support/Items.h"
#include "support/PastMenusRun.h"
#include "support/PlayWindow.h"
#include "support/TempHome.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "collision/PortalOpening.h"
#include "render/MobRenderer.h"
#include "crafting/Crafting.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "game/progression/Achievements.h"
#include "session/state/GameState.h"
#include "render/Screenshots.h"
#include "session/Session.h"
#include "util/KeyCodes.h"
#include "server/ProgressionInPlay.h"
#include "session/world/Streaming.h"
#include "ui/InventoryScreen.h"
#include "ui/Menus.h"
#include "util/Paths.h"
#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "world/ChunkManager.h"
#include "world/WorldClock.h"
#include "world/themed/TutorialWorld.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "PlayScriptSteps.h"

namespace tevak2 {
namespace {

using namespace playsteps;

namespace fs = std::filesystem;

constexpr int kW = 87;
constexpr int kLeftShift = 340;


bool bodyInBlock(Session& s)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr && Physics::boxCollides(d->world, AABB::fromFeet(s.world.player.pos, s.world.player.size));
}

// One opening standing upright in the air of the overworld, facing `normal`.
PortalOpening uprightOpening(const glm::vec3& centre, const glm::vec3& normal)
{
    PortalOpening o;
    o.open = 1;
    o.dim = 0;
    o.center = centre;
    o.normal = normal;
    o.up = glm::vec3(0.0f, 1.0f, 0.0f);
    o.right = glm::cross(o.up, o.normal);
    o.openT = 1.0f;
    return o;
}

// The scripted play: each phase runs for its frames from the first playing pass.
// Pixels of the magenta that marks a texture with no painted tile.
int missingTilePixels(const std::string& png)
{
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (px == nullptr)
        return -1;
    int count = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + 3 * i;
        count += p[0] > 220 && p[1] < 50 && p[2] > 220 ? 1 : 0;
    }
    stbi_image_free(px);
    return count;
}

// The items shown in the open inventory: tools, armour, food, ingots and gems.
constexpr ItemId kPaintedIcons[] = {
    items::Stick, items::Coal, items::IronIngot, items::GoldIngot, items::Diamond, items::Emerald,
    items::IronPickaxe, items::GoldenAxe, items::IronShovel, items::DiamondSword, items::Apple, items::Bread,
    items::CookedBeef, items::RawFish, items::Bucket, items::WaterBucket, items::Bow, items::Feather,
    items::Bone, items::String, items::Leather, items::Gunpowder, items::SweetPotato, items::GoldenApple,
    items::FireGeode, items::KineticPickaxe, items::LiquidDispersalGun,
};

// Themed icons on the hotbar and the last storage row of the same page: sewer-world,
// gadget, soft-body and armour pictures of the themed painters.
constexpr ItemId kThemedIcons[] = {
    items::RoseGoldHelmet, items::SlimeBoots, items::MethaneCanister, items::ScatlingRaft, items::PumpGear,
    items::Skateboard, items::TeaserWand, items::PortalGun, items::RainbowHeart, items::SoftbodyBall,
    items::SoftbodyT, items::IceCream,
};

// The scene of painted tiles: a back wall of three rows (the top one of themed
// blocks), a step of grass in front of it and the plants standing on the step.
// Offsets along the view, up, sideways.
constexpr BlockId kSceneWall[3][9] = {
    {BlockId::Grass, BlockId::Dirt, BlockId::Stone, BlockId::CoalOre, BlockId::IronOre, BlockId::GoldOre,
     BlockId::DiamondOre, BlockId::Sand, BlockId::Planks},
    {BlockId::WoodOak, BlockId::LeavesOak, BlockId::Glass, BlockId::Water, BlockId::Lava, BlockId::CraftingTable,
     BlockId::Furnace, BlockId::Bookshelf, BlockId::Cobblestone},
    {BlockId::MetalFoundry, BlockId::SaturationChamber, BlockId::SakuraPlanks, BlockId::ZodazedSchoolSign,
     BlockId::CruciblePanel, BlockId::CoffeeGrounds, BlockId::LatteStrawberryFoam, BlockId::ElementalChest,
     BlockId::ZodazedSchoolBoard},
};
constexpr BlockId kScenePlants[9] = {BlockId::Torch, BlockId::Flower, BlockId::Dandelion, BlockId::Tulip,
                                     BlockId::SweetPotatoCrop2, BlockId::GarlicCrop, BlockId::Cornflower,
                                     BlockId::Sunflower, BlockId::Torch};

void buildPaintedScene(Session& s, const glm::ivec3& eye)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    for (int k = 0; k < 9; ++k) {
        const int z = eye.z - 4 + k;
        d->world.setBlock(eye.x + 7, eye.y - 1, z, kSceneWall[0][k]);
        d->world.setBlock(eye.x + 7, eye.y, z, kSceneWall[1][k]);
        d->world.setBlock(eye.x + 7, eye.y + 1, z, kSceneWall[2][k]);
        d->world.setBlock(eye.x + 5, eye.y - 3, z, BlockId::Grass);
        d->world.setBlock(eye.x + 5, eye.y - 2, z, kScenePlants[k]);
    }
}

struct ScriptState {
    int frame = 0;        // passes since play began
    int playStart = -1;   // pass count at the first playing pass
    glm::vec3 startPos{0.0f}, walkEnd{0.0f}, startFront{0.0f};
    float startYaw = 0.0f, turnedYaw = 0.0f;
    float peakY = -1e9f, groundY = 0.0f;
    bool jumped = false, sneaked = false, everInBlock = false;
    bool rayHit = false, rayFaceUp = false, rayBlockSolid = false;
    bool chatOpened = false, chatSent = false, escClosed = false, escNotSent = false;
    bool invOpened = false, invClosedByKey = false, invClosedByEscape = false, invEscapeDidNotPause = false;
    bool crossed = false;
    // The portal gun on two walls and a floor.
    glm::ivec3 room{0};
    bool wallPair = false, wallsFloored = false, floorPlaced = false;
    bool wallWalked = false;           // walked into the blue wall opening, out of the orange one
    float wallWalkDeepest = 1e9f;      // nearest the feet came to the blue wall's face, z above it
    float floorFallSpeed = 0.0f, floorExitSpeed = 0.0f; // just before and after the floor-to-wall crossing
    int floorCarriedAt = -1;
    glm::vec3 floorPrevVel{0.0f};
    bool sceneBuilt = false;
    int sceneMissing = -1;
    int realisticTileSize = 0, classicTileSizeAgain = 0;
    float exitSpeed = 0.0f;
    glm::vec3 exitNormal{0.0f}, exitCentre{0.0f}, afterCross{0.0f}, velAfter{0.0f};
    bool shot = false;
    int animalsSpawned = 0;
    int animalPixelsChanged = -1;
    // Chat commands typed after the portal walk.
    int diamondsBefore = -1, diamondsAfter = -1;
    float timeAfter = -1.0f;
    bool nightAfter = false;
    glm::vec3 beforeTp{0.0f}, afterTp{0.0f};
    int overlayLevels[3] = {-1, -1, -1}; // after each of three presses of the overlay key
    bool guideAfterFirstF1 = false, guideAfterEscape = true;
    float timeSpeed = -1.0f;
    bool sharedClock = false;
    // A boss summoned in front of the player, its first phase recorded by its own brain.
    std::string summonLine;
    int zorvekPhase = -1;
};



// The portal gun in play: a stone room high in the air with two walls, a blue
// shot (left button) on the north wall and an orange one (right button) on the
// east wall, a capture through the blue opening, a walk through the blue one
// and out of the orange one, then a blue shot straight down onto the floor from
// four blocks up and a fall through it, out of the east wall.
constexpr int kPortalStepsStart = 392;
constexpr int kPortalWallWalk = 70;
constexpr int kPortalFloorShot = 90;
constexpr int kPortalFloorFall = 108;
constexpr int kPortalStepsEnd = kPortalStepsStart + 145;
// Then a Zorvek summoned through the chat in Survival.
constexpr int kZorvekStepsStart = kPortalStepsEnd + 2;

void portalRoomBuild(Session& s, ScriptState& sc)
{
    Dimension* d = currentDimension(s.world);
    Player& p = s.world.player;
    if (d == nullptr)
        return;
    const glm::ivec3 c(static_cast<int>(std::floor(p.pos.x)), static_cast<int>(std::floor(p.pos.y)),
                       static_cast<int>(std::floor(p.pos.z)));
    sc.room = c;
    for (int x = -6; x <= 6; ++x)
        for (int z = -6; z <= 6; ++z) {
            d->world.setBlock(c.x + x, c.y - 1, c.z + z, BlockId::Stone);
            for (int y = 0; y <= 12; ++y)
                d->world.setBlock(c.x + x, c.y + y, c.z + z, BlockId::Air);
        }
    for (int k = -6; k <= 6; ++k)
        for (int y = 0; y <= 5; ++y) {
            d->world.setBlock(c.x + k, c.y + y, c.z - 4, BlockId::Stone); // north wall, face at z = c.z - 3
            d->world.setBlock(c.x + 4, c.y + y, c.z + k, BlockId::Stone); // east wall, face at x = c.x + 4
        }
    for (PortalPair& pair : s.world.portalGun.pairs)
        pair.clear();
    s.world.inventory.slot(0) = test::stackOf(items::PortalGun, 1);
    s.world.inventory.selected = 0;
    p.mode = GameMode::Survival;
    p.flying = false;
    p.vel = glm::vec3(0.0f);
    p.pos = glm::vec3(c.x + 0.5f, static_cast<float>(c.y), c.z + 0.5f);
}

void portalFace(Player& p, float yaw, float pitch)
{
    p.camera.yaw = yaw;
    p.camera.pitch = pitch;
    p.syncCamera();
}

void playPortalGunSteps(Session& s, ScriptState& sc, int f)
{
    Input& in = s.input;
    Player& p = s.world.player;
    const int t = f - kPortalStepsStart;
    if (t < 0)
        return;
    in.scripted.captured = true;
    if (t == 0)
        portalRoomBuild(s, sc);
    // Aimed a little down, so the snapped opening rests on the floor. The first
    // click after the pointer is taken may go to the hands; a second follows.
    if (t == 18)
        portalFace(p, -90.0f, -11.0f);
    if (t == 20 || t == 40)
        in.pulseKey(Input::kPulseMouseBase + 0);
    if (t == 58)
        portalFace(p, 0.0f, -11.0f);
    if (t == 62)
        in.pulseKey(Input::kPulseMouseBase + 1);
    if (t == 67)
        portalFace(p, -90.0f, 0.0f);
    // A block in front of the blue opening, walking into it.
    const PortalOpening& blue = s.world.portalGun.pairs[0].p[0];
    if (t == kPortalWallWalk) {
        p.pos = glm::vec3(blue.center.x, static_cast<float>(sc.room.y), blue.center.z + 1.2f);
        p.vel = glm::vec3(0.0f);
        portalFace(p, -90.0f, 0.0f);
    }
    if (t > kPortalWallWalk && t < kPortalFloorShot && !sc.wallWalked)
        in.scripted.keys[kW] = 1;
    // Four blocks above the middle of the floor, looking straight down, held
    // there while the gun fires; then let fall.
    if (t >= kPortalFloorShot && t < kPortalFloorFall) {
        p.pos = glm::vec3(sc.room.x + 0.5f, sc.room.y + 4.0f, sc.room.z + 0.5f);
        p.vel = glm::vec3(0.0f);
        portalFace(p, 0.0f, -89.9f);
    }
    if (t == kPortalFloorShot + 2 || t == kPortalFloorShot + 16)
        in.pulseKey(Input::kPulseMouseBase + 0);
    // Back on the floor, away from the openings, for the steps after, with
    // the other portal gun in hand.
    if (sc.floorCarriedAt >= 0 && t == sc.floorCarriedAt + 3) {
        p.pos = glm::vec3(sc.room.x - 2.5f, static_cast<float>(sc.room.y), sc.room.z + 2.5f);
        p.vel = glm::vec3(0.0f);
        s.world.inventory.slot(1) = test::stackOf(items::JorvsPortalGun, 1);
        s.world.inventory.selected = 1;
        portalFace(p, -90.0f, 0.0f);
    }
}

void watchPortalGunSteps(Session& s, ScriptState& sc, int f)
{
    const int t = f - kPortalStepsStart;
    if (t < 0)
        return;
    const PortalPair& pair = s.world.portalGun.pairs[0];
    if (t == 66) {
        sc.wallPair = pair.linked() && pair.p[0].normal == glm::vec3(0, 0, 1) && pair.p[1].normal == glm::vec3(-1, 0, 0);
        sc.wallsFloored = pair.p[0].center.y == static_cast<float>(sc.room.y + 1) &&
                          pair.p[1].center.y == static_cast<float>(sc.room.y + 1);
    }
    if (t == 69)
        writeScreenshot(*s.device, paths::exeDir() + "/play_portal_view.png", s.window->fbWidth, s.window->fbHeight);
    const Player& p = s.world.player;
    const PortalOpening& orange = pair.p[1];
    if (t > kPortalWallWalk && t < kPortalFloorShot && !sc.wallWalked) {
        if (p.pos.x > pair.p[0].center.x - 1.0f && p.pos.x < pair.p[0].center.x + 1.0f)
            sc.wallWalkDeepest = std::min(sc.wallWalkDeepest, p.pos.z - pair.p[0].center.z);
        const float outX = orange.center.x - p.pos.x;
        sc.wallWalked = outX > 0.0f && outX < 1.5f && std::fabs(p.pos.z - orange.center.z) < 0.6f;
    }
    if (t == kPortalFloorFall - 1)
        sc.floorPlaced = pair.linked() && pair.p[0].normal == glm::vec3(0, 1, 0);
    // The fall ends moving out of the east wall as fast as it went in.
    if (t >= kPortalFloorFall && sc.floorCarriedAt < 0) {
        if (sc.floorPrevVel.y < -5.0f && -p.vel.x > 0.5f * -sc.floorPrevVel.y && p.pos.x < orange.center.x) {
            sc.floorCarriedAt = t;
            sc.floorFallSpeed = -sc.floorPrevVel.y;
            sc.floorExitSpeed = -p.vel.x;
        }
        sc.floorPrevVel = p.vel;
    }
    if (t == kPortalFloorFall + 2)
        writeScreenshot(*s.device, paths::exeDir() + "/play_portal_fall.png", s.window->fbWidth, s.window->fbHeight);
    if (t == kPortalStepsEnd - kPortalStepsStart)
        writeScreenshot(*s.device, paths::exeDir() + "/play_jorv_gun.png", s.window->fbWidth, s.window->fbHeight);
}

} // namespace

TEST(PlayScript, WalkJumpTurnSneakRayChatAndPortals)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_script");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 3;
    double clock = 10.0;
    int pass = 0;
    ScriptState sc;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        if (pass == 0) {
            in.device = nullptr; // the scripted source from here on
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            // The script walks from the first playing pass, past the mode guide
            // as a player who turned the hints off.
            s.settings.gameModeHints = false;
        }
        in.scripted.keys.fill(0);
        if (s.frame.gameState != GameState::Playing || sc.playStart < 0)
            return;
        const int f = pass - sc.playStart;
        sc.frame = f;
        Player& p = s.world.player;
        if (f == 1) {
            // A player who has read the trail card already, so it hides no capture.
            s.frame.hudPanels.trailCardShown = true;
            s.frame.hudPanels.trailCardStart = -1.0;
            p.mode = GameMode::Survival;
            sc.startPos = p.pos;
            sc.startFront = glm::normalize(glm::vec3(p.camera.front().x, 0.0f, p.camera.front().z));
        }
        if (f >= 1 && f <= 120)
            in.scripted.keys[kW] = 1; // two seconds forward
        if (f == 121)
            sc.walkEnd = p.pos;
        if (f == 140)
            sc.groundY = p.pos.y;
        if (f >= 140 && f <= 143)
            in.scripted.keys[kSpace] = 1;
        if (f == 180)
            sc.startYaw = p.camera.yaw;
        if (f > 180 && f <= 200)
            in.scripted.cursor.x += 10.0; // 200 pixels to the right over 20 passes
        if (f == 205)
            sc.turnedYaw = p.camera.yaw;
        if (f >= 210 && f <= 230)
            in.scripted.keys[kLeftShift] = 1;
        if (f == 235) {
            p.camera.pitch = -89.0f; // straight down at the ground
            p.syncCamera();
        }
        // The chat: T opens it, typed text and Enter send it; Escape closes without sending.
        if (f == 240)
            in.scripted.keys[kT] = 1;
        if (f == 242)
            for (char c : std::string("hello there"))
                in.onChar(static_cast<unsigned>(c));
        if (f == 243)
            in.onKey(kEnter, 1, 0);
        if (f == 246)
            in.scripted.keys[kT] = 1;
        if (f == 248)
            for (char c : std::string("not sent"))
                in.onChar(static_cast<unsigned>(c));
        if (f == 249)
            in.onKey(kEscape, 1, 0);
        // The inventory: its key opens and closes it; Escape closes it without pausing.
        if (f == 250) {
            for (size_t i = 0; i < std::size(kPaintedIcons); ++i)
                s.world.inventory.storageSlot(static_cast<int>(i)) = test::stackOf(kPaintedIcons[i], 1);
            for (int i = 0; i < Inventory::kHotbarSize; ++i)
                s.world.inventory.slot(i) = test::stackOf(kThemedIcons[i], 1);
            for (size_t i = Inventory::kHotbarSize; i < std::size(kThemedIcons); ++i)
                s.world.inventory.storageSlot(static_cast<int>(std::size(kPaintedIcons) + i - Inventory::kHotbarSize)) =
                    test::stackOf(kThemedIcons[i], 1);
        }
        const int invKey = s.settings.keys[static_cast<int>(Bind::OpenInventory)];
        if (f == 251 || f == 254 || f == 256)
            in.scripted.keys[invKey] = 1;
        if (f == 257)
            in.scripted.keys[kEscape] = 1;
        // Portals: fly high, one opening three blocks ahead facing back at the player,
        // its partner twenty blocks to the side facing +x.
        if (f == 260) {
            p.mode = GameMode::Creative;
            p.flying = true;
            p.vel = glm::vec3(0.0f);
            p.pos = glm::vec3(std::floor(p.pos.x) + 0.5f, 150.0f, std::floor(p.pos.z) + 0.5f);
            p.camera.yaw = -90.0f; // along -z
            p.camera.pitch = 0.0f;
            p.syncCamera();
            const glm::vec3 centre = p.pos + glm::vec3(0.0f, p.size.y * 0.5f, -3.0f);
            sc.exitCentre = centre + glm::vec3(20.0f, 0.0f, 0.0f);
            sc.exitNormal = glm::vec3(1.0f, 0.0f, 0.0f);
            s.world.portalGun.pairs[0].p[0] = uprightOpening(centre, glm::vec3(0.0f, 0.0f, 1.0f));
            s.world.portalGun.pairs[0].p[1] = uprightOpening(sc.exitCentre, sc.exitNormal);
        }
        if (f > 260 && f <= 330 && !sc.crossed)
            in.scripted.keys[kW] = 1;
        // Animals: the view turns a little down, then four farm animals appear ahead of it.
        if (f == 332) {
            p.vel = glm::vec3(0.0f);
            p.camera.pitch = -15.0f;
            p.syncCamera();
        }
        if (f == 336)
            if (Dimension* d = currentDimension(s.world)) {
                const glm::vec3 ahead = glm::normalize(glm::vec3(p.camera.front().x, 0.0f, p.camera.front().z));
                const glm::vec3 side(-ahead.z, 0.0f, ahead.x);
                const EntityType kinds[4] = {EntityType::Cow, EntityType::Pig, EntityType::Sheep, EntityType::Chicken};
                for (int i = 0; i < 4; ++i) {
                    const glm::vec3 at = p.pos + ahead * 6.0f + side * (1.6f * (static_cast<float>(i) - 1.5f)) -
                                         glm::vec3(0.0f, 1.2f, 0.0f);
                    Entity& animal = d->entities->spawn(kinds[i], at);
                    animal.yaw = glm::degrees(std::atan2(-ahead.z, -ahead.x)); // facing the camera
                    ++sc.animalsSpawned;
                }
            }
        // The painted scene: a wall of every main block, looked at along +x.
        if (f == 342) {
            p.vel = glm::vec3(0.0f);
            p.camera.yaw = 0.0f; // along +x
            p.camera.pitch = -12.0f;
            p.syncCamera();
            const glm::vec3 eye = p.pos + glm::vec3(0.0f, p.size.y * 0.9f, 0.0f);
            buildPaintedScene(s, glm::ivec3(glm::floor(eye)));
            sc.sceneBuilt = true;
        }
        // Commands through the chat as a player types them.
        typeChatCommand(in, f, 360, "/time night");
        typeChatCommand(in, f, 367, "/give diamond 7");
        if (f == 377)
            sc.beforeTp = p.pos;
        typeChatCommand(in, f, 374, "/tp ~5 ~ ~");
        typeChatCommand(in, f, 380, "/timespeed 4");
        typeChatCommand(in, f, kZorvekStepsStart, "/gamemode survival");
        if (f == kZorvekStepsStart + 5) {
            const glm::vec3 ahead = p.pos + glm::normalize(glm::vec3(p.camera.front().x, 0.0f, p.camera.front().z)) * 14.0f;
            sc.summonLine = "/summon zorvek " + std::to_string(static_cast<int>(std::floor(ahead.x))) + " ~ " +
                            std::to_string(static_cast<int>(std::floor(ahead.z)));
        }
        if (f >= kZorvekStepsStart + 5)
            typeChatCommand(in, f, kZorvekStepsStart + 5, sc.summonLine);
        // F1 three times: the frame rate, then its profiler rows, then off. F1 is
        // the mode guide's key too, so the guide opens, shuts and opens; Escape shuts it.
        if (f == 384 || f == 386 || f == 388)
            in.scripted.keys[290] = 1;
        if (f == 389)
            in.scripted.keys[256] = 1;
        playPortalGunSteps(s, sc, f);
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && sc.playStart < 0)
            sc.playStart = pass;
        const int f = sc.frame;
        Player& p = s.world.player;
        if (sc.playStart >= 0 && f >= 1 && f < 260)
            sc.everInBlock |= bodyInBlock(s);
        if (f > 140 && f < 180) {
            sc.peakY = std::max(sc.peakY, p.pos.y);
            sc.jumped |= p.vel.y > 0.5f;
        }
        if (f > 212 && f <= 230)
            sc.sneaked |= p.sneaking;
        if (f == 237) {
            const RaycastHit& hit = s.play.hit;
            sc.rayHit = hit.hit;
            sc.rayFaceUp = hit.normal == glm::ivec3(0, 1, 0);
            const Dimension* d = currentDimension(s.world);
            sc.rayBlockSolid = d && d->world.getBlock(hit.cell.x, hit.cell.y, hit.cell.z) != BlockId::Air;
        }
        if (f == 241)
            sc.chatOpened = s.chat.isOpen;
        if (f >= 241 && f <= 244 && std::getenv("PLAY_SCRIPT_DEBUG")) {
            std::fprintf(stderr, "pass %d open=%d input='%s' lines=%zu\n", f, s.chat.isOpen ? 1 : 0,
                         s.chat.input().c_str(), s.chat.lines.size());
            for (const Chat::Line& l : s.chat.lines)
                std::fprintf(stderr, "  line '%s'\n", l.text.c_str());
        }
        if (f == 244)
            sc.chatSent = !s.chat.isOpen && chatHas(s, "<" + s.settings.playerName + "> hello there") &&
                          !s.chat.history.empty() && s.chat.history.back() == "hello there";
        if (f == 250) {
            sc.escClosed = !s.chat.isOpen;
            sc.escNotSent = !chatHas(s, "<" + s.settings.playerName + "> not sent");
        }
        if (f == 252) {
            sc.invOpened = s.inventoryScreen && s.inventoryScreen->isOpen();
            writeScreenshot(*s.device, paths::exeDir() + "/play_inventory.png", s.window->fbWidth, s.window->fbHeight);
        }
        if (f == 255)
            sc.invClosedByKey = s.inventoryScreen && !s.inventoryScreen->isOpen();
        if (f == 258) {
            for (int i = 0; i < Inventory::kHotbarSize; ++i)
                s.world.inventory.slot(i) = ItemStack();
            sc.invClosedByEscape = s.inventoryScreen && !s.inventoryScreen->isOpen();
            sc.invEscapeDidNotPause = s.frame.gameState == GameState::Playing;
        }
        if (f > 261 && !sc.crossed && glm::distance(p.pos, sc.exitCentre) < 3.0f) {
            sc.crossed = true;
            sc.afterCross = p.pos;
            sc.velAfter = p.vel;
        }
        if (f == 250 && !sc.shot) {
            sc.shot = true;
            writeScreenshot(*s.device, paths::exeDir() + "/play_script.png", s.window->fbWidth, s.window->fbHeight);
        }
        if (f == 335)
            writeScreenshot(*s.device, paths::exeDir() + "/play_before_animals.png", s.window->fbWidth,
                            s.window->fbHeight);
        if (f == 338) {
            writeScreenshot(*s.device, paths::exeDir() + "/play_animals.png", s.window->fbWidth, s.window->fbHeight);
            sc.animalPixelsChanged = changedMiddlePixels(paths::exeDir() + "/play_before_animals.png",
                                                         paths::exeDir() + "/play_animals.png");
        }
        if (f == 354) {
            const std::string shot = paths::exeDir() + "/play_painted_scene.png";
            writeScreenshot(*s.device, shot, s.window->fbWidth, s.window->fbHeight);
            sc.sceneMissing = missingTilePixels(shot);
        }
        // The settings row "Textures" flips the set; the next frame builds that atlas.
        if (f == 355 || f == 358)
            s.settings.textureMode = 1 - s.settings.textureMode;
        if (f == 357) {
            sc.realisticTileSize = s.blockAtlas.width;
            writeScreenshot(*s.device, paths::exeDir() + "/play_painted_scene_realistic.png", s.window->fbWidth,
                            s.window->fbHeight);
        }
        if (f == 359)
            sc.classicTileSizeAgain = s.blockAtlas.width;
        if (f == 364 && std::getenv("PLAY_SCRIPT_DEBUG"))
            for (const Chat::Line& l : s.chat.lines)
                std::fprintf(stderr, "  line '%s'\n", l.text.c_str());
        if (f == 364) {
            sc.timeAfter = s.world.weather.time();
            sc.nightAfter = s.world.weather.isNight();
            sc.diamondsBefore = s.world.inventory.count(items::Diamond);
        }
        if (f == 372)
            sc.diamondsAfter = s.world.inventory.count(items::Diamond);
        if (f == 379) {
            sc.afterTp = p.pos;
            writeScreenshot(*s.device, paths::exeDir() + "/play_commands.png", s.window->fbWidth, s.window->fbHeight);
        }
        if (f == 385 || f == 387 || f == 389)
            sc.overlayLevels[(f - 385) / 2] = s.frame.overlayLevel;
        if (f == 385)
            sc.guideAfterFirstF1 = s.modeGuide.open;
        if (f == 387)
            writeScreenshot(*s.device, paths::exeDir() + "/play_overlay.png", s.window->fbWidth, s.window->fbHeight);
        if (f == 390) {
            sc.guideAfterEscape = s.modeGuide.open;
            sc.timeSpeed = WorldClock::get().scale;
            sc.sharedClock = &s.frame.clock == &WorldClock::get();
            writeScreenshot(*s.device, paths::exeDir() + "/play_timespeed.png", s.window->fbWidth, s.window->fbHeight);
        }
        watchPortalGunSteps(s, sc, f);
        if (f == kZorvekStepsStart + 16) {
            if (const Dimension* d = currentDimension(s.world))
                for (const Entity& e : d->entities->entities())
                    if (e.alive && e.type == EntityType::Zorvek)
                        sc.zorvekPhase = e.variant;
            writeScreenshot(*s.device, paths::exeDir() + "/play_zorvek.png", s.window->fbWidth, s.window->fbHeight);
        }
        if (f >= kZorvekStepsStart + 17 || pass > 4000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    EXPECT_EQ(sc.zorvekPhase, 1) << "a summoned Zorvek records its first phase: " << sc.summonLine;
    // The clock is the process's: the runs after this one start at normal speed.
    WorldClock::get() = WorldClock{};
    ASSERT_GE(sc.playStart, 0) << "the world never finished loading";
    const glm::vec3 walked = sc.walkEnd - sc.startPos;
    EXPECT_GT(glm::dot(walked, sc.startFront), 1.5f) << "two seconds of W move the player forward";
    EXPECT_FALSE(sc.everInBlock) << "the body never enters a block";
    EXPECT_TRUE(sc.jumped);
    EXPECT_GT(sc.peakY, sc.groundY + 0.5f) << "the jump lifts the body";
    EXPECT_NEAR(sc.turnedYaw - sc.startYaw, 200.0f * 0.12f, 1.0f) << "the mouse turns the view";
    EXPECT_TRUE(sc.sneaked);
    EXPECT_TRUE(sc.rayHit) << "the ray reports the ground below";
    EXPECT_TRUE(sc.rayFaceUp);
    EXPECT_TRUE(sc.rayBlockSolid);
    EXPECT_TRUE(sc.chatOpened);
    EXPECT_TRUE(sc.chatSent) << "Enter puts the line in the chat log";
    EXPECT_TRUE(sc.escClosed);
    EXPECT_TRUE(sc.escNotSent) << "Escape closes the chat without sending";
    EXPECT_TRUE(sc.invOpened) << "the inventory key opens the screen";
    EXPECT_EQ(missingTilePixels(paths::exeDir() + "/play_inventory.png"), 0)
        << "every item in the open inventory has its icon";
    EXPECT_TRUE(sc.invClosedByKey) << "and closes it again";
    EXPECT_TRUE(sc.invClosedByEscape) << "Escape closes the screen";
    EXPECT_TRUE(sc.invEscapeDidNotPause) << "the Escape that closes a screen does not open the pause menu";
    EXPECT_TRUE(sc.crossed) << "walking into the opening comes out of its partner";
    EXPECT_TRUE(sc.sceneBuilt);
    EXPECT_EQ(sc.sceneMissing, 0) << "every block of the scene has its painted tile";
    EXPECT_EQ(sc.realisticTileSize, 128) << "the realistic set replaces the block atlas";
    EXPECT_EQ(sc.classicTileSizeAgain, 16) << "and the classic set comes back";
    EXPECT_GT(glm::dot(sc.velAfter, sc.exitNormal), 1.0f) << "the speed leaves along the exit's normal";
    EXPECT_EQ(sc.animalsSpawned, 4);
    EXPECT_GT(sc.animalPixelsChanged, 400) << "the animals ahead show in play_animals.png";
    EXPECT_NEAR(sc.timeAfter, 0.75f, 0.01f) << "/time night sets the clock to night";
    EXPECT_TRUE(sc.nightAfter) << "and the sky is dark";
    EXPECT_EQ(sc.diamondsAfter - sc.diamondsBefore, 7) << "/give puts the items in the inventory";
    EXPECT_NEAR(sc.afterTp.x - sc.beforeTp.x, 5.0f, 0.01f) << "/tp moves the player";
    EXPECT_NEAR(sc.afterTp.z, sc.beforeTp.z, 0.01f);
    EXPECT_EQ(sc.overlayLevels[0], 1) << "the overlay's key shows the frame rate";
    EXPECT_EQ(sc.overlayLevels[1], 2) << "a second press adds the profiler rows";
    EXPECT_EQ(sc.overlayLevels[2], 0) << "a third press hides the overlay";
    EXPECT_TRUE(sc.guideAfterFirstF1) << "F1 opens the mode guide as well";
    EXPECT_FALSE(sc.guideAfterEscape) << "Escape shuts the guide";
    EXPECT_EQ(sc.timeSpeed, 4.0f) << "/timespeed 4 speeds up the one world clock";
    EXPECT_TRUE(sc.sharedClock) << "the frame state refers to the process-wide clock";
    EXPECT_TRUE(sc.wallPair) << "a left and a right click put a blue and an orange opening on the two walls";
    EXPECT_TRUE(sc.wallsFloored) << "snapped to whole blocks, both wall openings rest on the floor";
    EXPECT_TRUE(sc.floorPlaced) << "a shot straight down puts the blue opening on the floor";
    EXPECT_TRUE(sc.wallWalked) << "walking into the blue wall opening comes out of the orange one; nearest the face: "
                               << sc.wallWalkDeepest;
    EXPECT_LT(sc.wallWalkDeepest, 0.3f) << "the walk passes the blue opening's face instead of stopping short of it";
    EXPECT_GE(sc.floorCarriedAt, 0) << "a fall onto the floor opening comes out of the east wall";
    EXPECT_GT(sc.floorExitSpeed, 0.9f * sc.floorFallSpeed) << "the fall's speed carries out of the wall: fell at "
                                                           << sc.floorFallSpeed << ", left at " << sc.floorExitSpeed;
}

namespace {

// What the hands run saw: eating, the right click on a cow and a donkey,
// and the creative middle click on the ground.
struct HandsScript {
    int playStart = -1;
    int frame = 0;
    float hungerBefore = 0.0f, hungerAfter = 0.0f;
    int toastId = -1;
    float toastLeft = 0.0f;
    int achievementLines = 0;
    int ironAgeLines = 0, journalLines = 0, torchesBefore = 0, torchesAfter = 0;
    bool milked = false, bucketSpent = false;
    bool tamed = false;
    BlockId ground = BlockId::Air;
    ItemId picked = ITEM_NONE;
    int pickedCount = 0;
    int summoned = 0, dressed = 0, bestiaryPixels = 0;
    int journalStep = -1, journalSelected = -1, journalPage = -1, journalAimPage = -1;
    bool journalOpened = false, journalClosed = false;
    // The fishing rod's timing game.
    int biteFrame = -1, strikeFrame = -1;
    bool struck = false, cast = false, caughtLine = false;
    int fishBefore = 0, fishAfter = 0;
};

// Creatures of the later model families that the chat summons ahead of the
// player along +x.
const char* const kBestiaryLines[] = {"/summon buffalo ~6 ~ ~-3", "/summon vantosh ~6 ~ ~2.5"};

// Clears the air around the feet and floors a 7 x 7 square under them, so the
// creatures stand in plain view.
void handsFlatten(Session& s)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    const glm::ivec3 feet(static_cast<int>(std::floor(s.world.player.pos.x)), static_cast<int>(std::floor(s.world.player.pos.y)),
                          static_cast<int>(std::floor(s.world.player.pos.z)));
    for (int dx = -3; dx <= 3; ++dx)
        for (int dz = -3; dz <= 3; ++dz) {
            d->world.setBlock(feet.x + dx, feet.y - 1, feet.z + dz, BlockId::Grass);
            for (int dy = 0; dy <= 3; ++dy)
                d->world.setBlock(feet.x + dx, feet.y + dy, feet.z + dz, BlockId::Air);
        }
    s.world.player.pos = glm::vec3(feet.x + 0.5f, static_cast<float>(feet.y), feet.z + 0.5f);
    s.world.player.vel = glm::vec3(0.0f);
}

// A pond along +x from 3 to 20 blocks ahead, three wide, level with the floor.
void handsPondAhead(Session& s)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    const glm::ivec3 feet(static_cast<int>(std::floor(s.world.player.pos.x)), static_cast<int>(std::floor(s.world.player.pos.y)),
                          static_cast<int>(std::floor(s.world.player.pos.z)));
    for (int dx = 3; dx <= 20; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
            d->world.setBlock(feet.x + dx, feet.y - 2, feet.z + dz, BlockId::Stone);
            d->world.setBlock(feet.x + dx, feet.y - 1, feet.z + dz, BlockId::Water);
            for (int dy = 0; dy <= 3; ++dy)
                d->world.setBlock(feet.x + dx, feet.y + dy, feet.z + dz, BlockId::Air);
        }
}

// A creature two blocks ahead along +x, at the player's feet height.
Entity* handsCreatureAhead(Session& s, EntityType type)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return nullptr;
    Entity& e = d->entities->spawn(type, s.world.player.pos + glm::vec3(2.0f, 0.0f, 0.0f));
    e.alive = true;
    e.age = 1.0f;
    return &e;
}

void handsFaceAhead(Player& p, float pitch)
{
    p.camera.yaw = 0.0f; // along +x
    p.camera.pitch = pitch;
    p.syncCamera();
}

} // namespace

// In play on scripted input: holding the right button on bread while hungry
// eats it; a right click with a bucket milks a cow and one with an apple
// tames a donkey; a middle click in Creative puts the block under the
// view into the hand; creatures of the later model families, two of them
// summoned through the chat, stand in view, one of them armed.
TEST(PlayScript, EatUseCreaturesAndCreativePick)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_hands");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 3;
    double clock = 10.0;
    int pass = 0;
    HandsScript hs;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            s.settings.gameModeHints = false;
        }
        in.scripted.keys.fill(0);
        in.scripted.mouse.fill(0);
        if (s.frame.gameState != GameState::Playing || hs.playStart < 0)
            return;
        const int f = pass - hs.playStart;
        hs.frame = f;
        Player& p = s.world.player;
        if (f == 1) {
            p.mode = GameMode::Survival;
            handsFlatten(s);
            handsFaceAhead(p, 80.0f); // at the sky: nothing to use but the food
            p.hunger = 8.0f;
            s.world.inventory.selected = 0;
            s.world.inventory.slot(0) = ItemStack(items::Bread, 4);
            hs.hungerBefore = p.hunger;
            // The first log and the first craft were earlier; an ingot is carried now.
            s.world.level.achievements |= (uint64_t{1} << 2) | (uint64_t{1} << 5);
            s.world.inventory.slot(8) = ItemStack(items::IronIngot, 1);
            hs.torchesBefore = s.world.inventory.count(25);
        }
        if (f >= 5 && f <= 90)
            in.scripted.mouse[1] = 1;
        if (f == 100) {
            const AchievementToast toast = achievementToast();
            hs.toastId = toast.id;
            hs.toastLeft = toast.timeLeft;
            for (const Chat::Line& l : s.chat.lines) {
                hs.achievementLines += l.text == "[ACHIEVEMENT] BON APPETIT - Eat some food" ? 1 : 0;
                hs.ironAgeLines += l.text == achievementChatLine(6) ? 1 : 0;
                hs.journalLines += l.text == "[JOURNAL] FIRST STEPS complete: Field notes" ? 1 : 0;
            }
            hs.torchesAfter = s.world.inventory.count(25);
            s.world.inventory.slot(0) = ItemStack(items::Bucket, 1);
            handsFlatten(s);
            handsCreatureAhead(s, EntityType::Cow);
            handsFaceAhead(p, -20.0f);
        }
        if (f == 104)
            in.scripted.mouse[1] = 1;
        if (f == 110) {
            if (Dimension* d = currentDimension(s.world))
                for (Entity& e : d->entities->mutableEntities())
                    if (e.type == EntityType::Cow)
                        e.alive = false;
            s.world.inventory.slot(0) = ItemStack(items::Apple, 2);
            handsFlatten(s);
            handsCreatureAhead(s, EntityType::Donkey);
            handsFaceAhead(p, -20.0f);
        }
        if (f == 114)
            in.scripted.mouse[1] = 1;
        if (f == 130) {
            if (Dimension* d = currentDimension(s.world))
                for (Entity& e : d->entities->mutableEntities())
                    if (e.type == EntityType::Donkey)
                        e.alive = false;
            p.mode = GameMode::Creative;
            s.world.inventory.selected = 2;
            s.world.inventory.slot(2) = ItemStack();
            handsFaceAhead(p, -89.0f);
        }
        if (f == 134)
            in.scripted.mouse[2] = 1;
        if (f == 139) {
            handsFlatten(s);
            handsFaceAhead(p, -12.0f);
        }
        for (int i = 0; i < 2; ++i)
            typeChatCommand(in, f, 142 + 4 * i, kBestiaryLines[i]);
        if (f == 150)
            if (Dimension* d = currentDimension(s.world)) {
                const EntityType others[3] = {EntityType::Donkey, EntityType::Oriel, EntityType::Feep};
                for (int i = 0; i < 3; ++i) {
                    Entity& e = d->entities->spawn(others[i], p.pos + glm::vec3(4.5f, 0.0f, 1.4f * (i - 1)));
                    e.yaw = 180.0f; // facing the player
                    if (others[i] == EntityType::Oriel) {
                        e.equipArmor[0] = items::IronHelmet;
                        e.equipMain = items::IronSword;
                    }
                }
            }
        // The journal key opens the journal on the next step, and closes it again.
        if (f == 155 || f == 160)
            in.scripted.keys[static_cast<size_t>(s.settings.key(Bind::Journal))] = 1;
        if (f == 155) {
            const AdventureQuest step = nextAdventureStep(s.world.worldState.journal, adventureContextOf(s.world));
            hs.journalStep = static_cast<int>(step);
            hs.journalAimPage = adventureQuestDef(step).chapter;
        }
        // The rod: hold the button to charge, let go to cast onto the pond,
        // and strike while the marker sweeps through the green zone.
        if (f == 165) {
            p.mode = GameMode::Survival;
            handsFlatten(s);
            handsPondAhead(s);
            handsFaceAhead(p, -14.0f);
            s.world.inventory.selected = 0;
            s.world.inventory.slot(0) = ItemStack(items::FishingRod, 1);
            hs.fishBefore = s.world.inventory.count(items::RawFish);
        }
        if (f >= 167 && f < 175)
            in.scripted.mouse[1] = 1;
        // The quiet wait before the bite passes a second a frame.
        for (int k = 0; f > 176 && k < 10 && s.fishing.phase() == FishingGame::Phase::Waiting; ++k)
            s.fishing.update(0.1f);
        const FishingGame& rod = s.fishing;
        if (f > 175 && !hs.struck && rod.phase() == FishingGame::Phase::Bite &&
            std::abs(rod.marker() - rod.target()) < 0.4f * rod.tolerance()) {
            in.scripted.mouse[1] = 1;
            hs.struck = true;
            hs.strikeFrame = f;
        }
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && hs.playStart < 0)
            hs.playStart = pass;
        const int f = hs.frame;
        if (f == 60)
            writeScreenshot(*s.device, paths::exeDir() + "/play_eat.png", s.window->fbWidth, s.window->fbHeight);
        if (f == 95)
            hs.hungerAfter = s.world.player.hunger;
        if (f == 103)
            writeScreenshot(*s.device, paths::exeDir() + "/play_cow.png", s.window->fbWidth, s.window->fbHeight);
        if (f == 106) {
            hs.milked = s.world.inventory.count(items::MilkBucket) > 0;
            hs.bucketSpent = s.world.inventory.count(items::Bucket) == 0;
        }
        if (f == 118) {
            if (const Dimension* d = currentDimension(s.world))
                for (const Entity& e : d->entities->entities())
                    hs.tamed |= e.type == EntityType::Donkey && e.alive && e.tamed;
            hs.tamed &= s.world.inventory.count(items::Apple) == 1 &&
                        chatHas(s, "<Donkey> It accepts the apple and trusts you now.");
            writeScreenshot(*s.device, paths::exeDir() + "/play_donkey.png", s.window->fbWidth, s.window->fbHeight);
        }
        if (f == 133) {
            const RaycastHit& hit = s.play.hit;
            if (const Dimension* d = currentDimension(s.world); d && hit.hit)
                hs.ground = d->world.getBlock(hit.cell.x, hit.cell.y, hit.cell.z);
        }
        if (f == 137) {
            const ItemStack& st = s.world.inventory.slot(s.world.inventory.selectedHotbar());
            hs.picked = st.id;
            hs.pickedCount = st.count;
            writeScreenshot(*s.device, paths::exeDir() + "/play_creative_pick.png", s.window->fbWidth,
                            s.window->fbHeight);
        }
        if (f == 140)
            writeScreenshot(*s.device, paths::exeDir() + "/play_before_bestiary.png", s.window->fbWidth,
                            s.window->fbHeight);
        if (f == 153) {
            const std::string shot = paths::exeDir() + "/play_bestiary.png";
            writeScreenshot(*s.device, shot, s.window->fbWidth, s.window->fbHeight);
            hs.bestiaryPixels = changedMiddlePixels(paths::exeDir() + "/play_before_bestiary.png", shot);
            if (const Dimension* d = currentDimension(s.world))
                for (const Entity& e : d->entities->entities()) {
                    const EntityType t = e.type;
                    hs.summoned += e.alive && (t == EntityType::Buffalo || t == EntityType::Donkey ||
                                               t == EntityType::Vantosh || t == EntityType::Oriel ||
                                               t == EntityType::Feep);
                    hs.dressed += e.alive && t == EntityType::Oriel && e.equipMain == items::IronSword;
                }
        }
        if (f == 157) {
            const AdventureJournalScreen& js = s.play.screens.journal;
            hs.journalOpened = js.isOpen();
            hs.journalSelected = js.selected;
            hs.journalPage = js.page;
            writeScreenshot(*s.device, paths::exeDir() + "/play_journal.png", s.window->fbWidth, s.window->fbHeight);
        }
        if (f == 161)
            hs.journalClosed = !s.play.screens.journal.isOpen();
        if (f == 176)
            hs.cast = s.fishing.phase() == FishingGame::Phase::Waiting;
        if (hs.biteFrame < 0 && s.fishing.phase() == FishingGame::Phase::Bite) {
            hs.biteFrame = f;
            writeScreenshot(*s.device, paths::exeDir() + "/play_fishing_bite.png", s.window->fbWidth,
                            s.window->fbHeight);
        }
        // The rod runs at the game's longest step, so few frames are spent.
        if (f >= 165)
            clock += 1.0 / 30.0 - 1.0 / 60.0;
        if (hs.strikeFrame >= 0 && f == hs.strikeFrame + 3) {
            hs.fishAfter = s.world.inventory.count(items::RawFish);
            for (const Chat::Line& l : s.chat.lines)
                hs.caughtLine |= l.text.rfind("[FISHING] ", 0) == 0 && l.text.find("! +") != std::string::npos;
            writeScreenshot(*s.device, paths::exeDir() + "/play_fishing_catch.png", s.window->fbWidth,
                            s.window->fbHeight);
        }
        const bool fishingDone = (hs.strikeFrame >= 0 && f >= hs.strikeFrame + 4) || f >= 520;
        if (fishingDone || pass > 4000 || (hs.playStart >= 0 && pass > hs.playStart + 700))
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_GE(hs.playStart, 0) << "the world never finished loading";
    EXPECT_GT(hs.hungerAfter, hs.hungerBefore) << "holding the right button on bread eats it";
    EXPECT_EQ(hs.toastId, 12) << "the first meal unlocks its achievement and shows its toast";
    EXPECT_GT(hs.toastLeft, 0.0f);
    EXPECT_EQ(hs.achievementLines, 1) << "announced once however many bites";
    EXPECT_EQ(hs.ironAgeLines, 1) << "carrying an ingot unlocks its achievement once";
    EXPECT_EQ(hs.journalLines, 1) << "the first quest completes once";
    EXPECT_EQ(hs.torchesAfter - hs.torchesBefore, 8) << "and gives its torches";
    EXPECT_TRUE(hs.milked) << "a bucket on a cow gives milk";
    EXPECT_TRUE(hs.bucketSpent);
    EXPECT_TRUE(hs.tamed) << "an apple offered to a donkey tames it";
    ASSERT_NE(hs.ground, BlockId::Air) << "the view looks at the ground";
    EXPECT_EQ(hs.picked, itemOfBlock(hs.ground)) << "the middle click picks the block under the view";
    EXPECT_EQ(hs.pickedCount, 1);
    EXPECT_EQ(hs.summoned, 5) << "both /summon lines bring their creatures";
    EXPECT_EQ(hs.dressed, 1);
    EXPECT_GT(hs.bestiaryPixels, 2000) << "the creatures of the later families show in play_bestiary.png";
    EXPECT_TRUE(hs.journalOpened) << "the journal key opens the journal (play_journal.png)";
    EXPECT_NE(hs.journalStep, 0) << "the first quest is complete, so the journal moves on";
    EXPECT_EQ(hs.journalSelected, hs.journalStep) << "the journal opens on the next step";
    EXPECT_EQ(hs.journalPage, hs.journalAimPage);
    EXPECT_TRUE(hs.journalClosed) << "the same key closes it";
    EXPECT_TRUE(hs.cast) << "letting go of the charged rod casts the bobber onto the pond";
    EXPECT_GT(hs.biteFrame, 175) << "a fish bites after the wait (play_fishing_bite.png)";
    EXPECT_TRUE(hs.struck) << "the marker swept through the green zone during the bite";
    EXPECT_GT(hs.fishAfter, hs.fishBefore) << "a strike in the zone lands raw fish (play_fishing_catch.png)";
    EXPECT_TRUE(hs.caughtLine);
}

namespace {

constexpr int kTutorialDownKey = 264;

// The row of the main menu's first category that starts the tutorial.
int tutorialMenuRow(bool canContinue)
{
    Menus::Entry rows[Menus::kMaxEntries];
    const int count = Menus::categoryEntries(0, canContinue, false, rows);
    for (int i = 0; i < count; ++i)
        if (rows[i].action == MenuAction::Tutorial)
            return i;
    return -1;
}

// What the tutorial run saw at each of its steps.
struct TutorialScript {
    int row = -1;
    int confirmPass = -1;   // Enter on the tutorial row
    int dismissPass = -1;   // Space on the warning
    int playPass = -1;      // first playing pass of the first start
    int againPass = -1;     // Enter on the row once more, the warning accepted
    bool warningShown = false, warningBeforeAccept = false;
    bool loadingAfterSpace = false, acceptedSaved = false;
    bool playing = false, tutorialSeed = false, named = false, greeted = false, atSpawn = false;
    bool secondSkipsWarning = false, secondFolderDiffers = false;
    bool shelterStamped = false, shelterStocked = false, firstInstruction = false;
    std::string firstFolder;
};

} // namespace

// From the main menu, the tutorial entry shows the photosensitivity warning
// first; Space accepts it and the tutorial world opens, and from then on the
// entry opens a fresh tutorial world at once.
TEST(PlayScript, TutorialEntryOpensItsWorldAfterTheWarning)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_tutorial");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 3;
    args.boot = "ribbonmenu"; // the script walks the default menu
    double clock = 10.0;
    int pass = 0;
    TutorialScript ts;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        in.scripted.keys.fill(0);
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::MainMenu;
            s.settings.gameModeHints = false;
            s.settings.photosensitivityAccepted = false; // a first start
            ts.row = tutorialMenuRow(s.worldPages.anyWorld);
            return;
        }
        // Once the menu has slid in: Down to the tutorial row, then Enter.
        const Menus::MainLayoutState& menu = s.menus.main.crossBar;
        if (ts.confirmPass < 0 && pass >= 60 && pass % 4 == 0 && s.frame.gameState == GameState::MainMenu &&
            menu.category == 0) {
            if (menu.selected[0] != ts.row) {
                in.scripted.keys[kTutorialDownKey] = 1;
            } else {
                in.scripted.keys[kEnter] = 1;
                ts.confirmPass = pass;
            }
        }
        if (ts.confirmPass > 0 && pass == ts.confirmPass + 20) {
            in.scripted.keys[kSpace] = 1;
            ts.dismissPass = pass;
        }
        // Back at the menu with the warning accepted, the entry starts the tutorial at once.
        if (ts.playPass > 0 && pass == ts.playPass + 30) {
            s.frame.gameState = GameState::MainMenu;
            s.window->setCursorCaptured(false);
        }
        if (ts.playPass > 0 && pass == ts.playPass + 100) {
            in.scripted.keys[kEnter] = 1;
            ts.againPass = pass;
        }
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        const int32_t state = s.frame.gameState;
        if (ts.confirmPass > 0 && pass == ts.confirmPass + 10) {
            ts.warningShown = state == GameState::PhotosensitivityWarning;
            ts.warningBeforeAccept = !s.settings.photosensitivityAccepted;
            writeScreenshot(*s.device, paths::exeDir() + "/play_tutorial_warning.png", s.window->fbWidth,
                            s.window->fbHeight);
        }
        if (ts.dismissPass > 0 && pass == ts.dismissPass + 1) {
            ts.loadingAfterSpace = state == GameState::Loading || state == GameState::Playing;
            ts.acceptedSaved = s.settings.photosensitivityAccepted;
        }
        if (ts.dismissPass > 0 && ts.playPass < 0 && state == GameState::Playing) {
            ts.playPass = pass;
            ts.playing = true;
            ts.tutorialSeed = s.world.seed == TutorialWorld::kSeed;
            ts.named = s.world.level.worldName == "Tutorial World";
            ts.greeted = chatHas(s, "[TUTORIAL] Welcome to the Tutorial World. Complete the basic course to open "
                                    "the northern gate.");
            ts.atSpawn = glm::distance(s.world.player.pos, TutorialWorld::spawnPosition()) < 2.0f;
            ts.firstFolder = s.world.worldFolder;
            ts.firstInstruction = chatHas(s, "[TUTORIAL] " + TutorialWorld::stageInstruction(0));
            if (const Dimension* d = currentDimension(s.world)) {
                ts.shelterStamped = d->world.getBlock(0, 65, -27) == BlockId::Chest &&
                                    d->world.getBlock(-4, 66, -33) == BlockId::Glass;
                const ContainerStore::Slots* chest = d->containers.get({0, 65, -27});
                ts.shelterStocked = chest != nullptr && (*chest)[0].id == itemOfBlock(BlockId::Planks);
            }
        }
        if (ts.playPass > 0 && pass == ts.playPass + 20)
            writeScreenshot(*s.device, paths::exeDir() + "/play_tutorial_world.png", s.window->fbWidth,
                            s.window->fbHeight);
        if (ts.againPass > 0 && pass == ts.againPass + 1) {
            ts.secondSkipsWarning = state == GameState::Loading || state == GameState::Playing;
            ts.secondFolderDiffers = s.world.worldFolder != ts.firstFolder && s.world.seed == TutorialWorld::kSeed;
        }
        if ((ts.againPass > 0 && pass > ts.againPass + 2) || pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_GE(ts.row, 0) << "the main menu lists the tutorial";
    EXPECT_TRUE(ts.warningShown) << "the tutorial entry shows the photosensitivity warning first";
    EXPECT_TRUE(ts.warningBeforeAccept);
    EXPECT_TRUE(ts.loadingAfterSpace) << "Space on the warning starts the tutorial world";
    EXPECT_TRUE(ts.acceptedSaved) << "and remembers the acceptance";
    ASSERT_TRUE(ts.playing) << "the tutorial world never finished loading";
    EXPECT_TRUE(ts.tutorialSeed);
    EXPECT_TRUE(ts.named);
    EXPECT_TRUE(ts.greeted) << "the chat greets the player";
    EXPECT_TRUE(ts.atSpawn) << "the player starts in the shelter";
    EXPECT_TRUE(ts.shelterStamped) << "the starting shelter with its chest and window stands around the spawn";
    EXPECT_TRUE(ts.shelterStocked) << "its chest holds the starting planks";
    EXPECT_TRUE(ts.firstInstruction) << "the chat shows the first stage's instruction";
    EXPECT_TRUE(ts.secondSkipsWarning) << "once accepted, the entry starts the tutorial at once";
    EXPECT_TRUE(ts.secondFolderDiffers) << "each start makes a folder of its own";
}

namespace {

// Feet height on the ground of a column near the top of the terrain, or -1.
float nightGroundAt(const World& w, int x, int z)
{
    for (int y = 200; y > 2; --y)
        if (BlockRegistry::get(w.getBlock(x, y - 1, z)).solid && !BlockRegistry::get(w.getBlock(x, y, z)).solid &&
            !BlockRegistry::get(w.getBlock(x, y + 1, z)).solid)
            return static_cast<float>(y);
    return -1.0f;
}

// What the night run saw.
struct NightScript {
    int playStart = -1;
    uint32_t skeleton = 0, spider = 0, blastling = 0;
    float spiderStartY = 0.0f, spiderPeakRise = 0.0f;
    int arrowsSeen = 0;
    bool blastlingGone = false, craterNearPlayer = false;
    float damageTaken = 0.0f, blastDamage = 0.0f;
    glm::vec3 blastAt{0.0f};
    int blastFrame = -1;
    bool night = false, arrowShot = false, blastShot = false;
};

uint32_t nightSpawnOnGround(Dimension& d, EntityType type, int x, int z)
{
    const float y = nightGroundAt(d.world, x, z);
    if (y < 0.0f)
        return 0;
    Entity& e = d.entities->spawn(type, glm::vec3(x + 0.5f, y, z + 0.5f));
    e.onGround = true;
    return e.netId;
}

int nightSolidAround(const World& w, const glm::vec3& c)
{
    int n = 0;
    for (int y = -2; y <= 1; ++y)
        for (int z = -1; z <= 1; ++z)
            for (int x = -1; x <= 1; ++x)
                n += BlockRegistry::get(w.getBlock(static_cast<int>(std::floor(c.x)) + x,
                                                   static_cast<int>(std::floor(c.y)) + y,
                                                   static_cast<int>(std::floor(c.z)) + z))
                         .solid
                         ? 1
                         : 0;
    return n;
}

} // namespace

// At midnight in a survival world: a skeleton nine blocks off shoots arrows,
// a spider climbs the ground after the player, and a blastling walks up and
// blows a crater beside the player, whose health takes the blast.
TEST(PlayScript, NightSkeletonShootsSpiderClimbsBlastlingExplodes)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_night");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 3;
    double clock = 10.0;
    int pass = 0;
    NightScript ns;
    int solidBefore = 0;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            s.settings.gameModeHints = false;
        }
        in.scripted.keys.fill(0);
        if (s.frame.gameState != GameState::Playing || ns.playStart < 0)
            return;
        const int f = pass - ns.playStart;
        Player& p = s.world.player;
        Dimension* d = currentDimension(s.world);
        if (d == nullptr || !d->entities)
            return;
        // The HUD shows each frame's loss; the body is healed before the next so the run goes on.
        if (p.health < p.maxHealth && f > 1) {
            ns.damageTaken += p.maxHealth - p.health;
            if (ns.blastFrame >= 0 && f - ns.blastFrame < 3)
                ns.blastDamage += p.maxHealth - p.health;
            p.health = p.maxHealth;
        }
        p.vel.x = p.vel.z = 0.0f;
        if (f == 1) {
            p.mode = GameMode::Survival;
            p.difficulty = Difficulty::Normal; // hostiles live
            s.world.weather.timeOfDay = 0.0f;
            p.camera.yaw = 0.0f; // along +x, toward the mobs
            p.camera.pitch = -8.0f;
            p.syncCamera();
            // The player stands on open ground: the first column along -x whose ground is level
            // with the column nine blocks ahead, where the skeleton will stand.
            int px = static_cast<int>(std::floor(p.pos.x));
            const int pz = static_cast<int>(std::floor(p.pos.z));
            float ground = nightGroundAt(d->world, px, pz);
            for (int k = 0; k < 24; ++k) {
                const float here = nightGroundAt(d->world, px - k, pz);
                const float ahead = nightGroundAt(d->world, px - k + 9, pz);
                if (here > 0.0f && std::fabs(here - ahead) <= 2.0f) {
                    px -= k;
                    ground = here;
                    break;
                }
            }
            if (ground > 0.0f) {
                p.pos = glm::vec3(px + 0.5f, ground, pz + 0.5f);
                p.vel = glm::vec3(0.0f);
                p.syncCamera();
            }
            ns.skeleton = nightSpawnOnGround(*d, EntityType::Skeleton, px + 9, pz);
            // The spider starts at the bottom of a pit two blocks deep with one step on the player's side.
            const int sx = px + 5, sz = pz + 3;
            const float top = nightGroundAt(d->world, sx, sz);
            if (top > 3.0f) {
                const int g = static_cast<int>(top);
                for (int y = g - 2; y <= g + 1; ++y)
                    for (int z = sz - 1; z <= sz + 1; ++z)
                        for (int x = sx - 1; x <= sx + 1; ++x)
                            d->world.setBlock(x, y, z, y == g - 2 && x == sx - 1 ? BlockId::Stone : BlockId::Air);
                for (int z = sz - 1; z <= sz + 1; ++z)
                    for (int x = sx - 1; x <= sx + 1; ++x)
                        d->world.setBlock(x, g - 3, z, BlockId::Stone);
                if (d->entities->onChunkEdited)
                    d->entities->onChunkEdited(ChunkPos{static_cast<int>(std::floor(sx / 16.0f)),
                                                        static_cast<int>(std::floor(sz / 16.0f))});
                Entity& sp = d->entities->spawn(EntityType::Spider, glm::vec3(sx + 0.5f, g - 2.0f, sz + 0.5f));
                sp.onGround = true;
                ns.spider = sp.netId;
            }
            ns.blastling = nightSpawnOnGround(*d, EntityType::Blastling, px + 4, pz - 1);
            if (Entity* sp = d->entities->entityByNetId(ns.spider))
                ns.spiderStartY = sp->pos.y;
        }
        if (f > 1)
            ns.night = ns.night || s.world.weather.isNight();
        // Near the end the view turns to where the blastling stood.
        if (f == 300 && ns.blastlingGone) {
            const glm::vec3 to = ns.blastAt - p.camera.pos;
            p.camera.yaw = std::atan2(to.z, to.x) * 57.29578f;
            p.camera.pitch = std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * 57.29578f;
        }
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && ns.playStart < 0)
            ns.playStart = pass;
        if (ns.playStart < 0)
            return;
        const int f = pass - ns.playStart;
        Dimension* d = currentDimension(s.world);
        if (d != nullptr && d->entities && f > 2) {
            int arrows = 0;
            for (const Entity& e : d->entities->entities())
                arrows += e.alive && e.type == EntityType::Arrow ? 1 : 0;
            ns.arrowsSeen = std::max(ns.arrowsSeen, arrows);
            if (arrows > 0 && !ns.arrowShot && f > 30) {
                ns.arrowShot = true;
                writeScreenshot(*s.device, paths::exeDir() + "/play_night_arrow.png", s.window->fbWidth,
                                s.window->fbHeight);
            }
            if (const Entity* sp = d->entities->entityByNetId(ns.spider); sp && sp->alive)
                ns.spiderPeakRise = std::max(ns.spiderPeakRise, sp->pos.y - ns.spiderStartY);
            if (std::getenv("PLAY_SCRIPT_DEBUG") && f % 30 == 0) {
                std::fprintf(stderr, "f %d player (%.1f,%.1f,%.1f) hp %.1f mode %d diff %d night %d\n", f,
                             s.world.player.pos.x, s.world.player.pos.y, s.world.player.pos.z, s.world.player.health,
                             static_cast<int>(s.world.player.mode), static_cast<int>(s.world.player.difficulty),
                             s.world.weather.isNight() ? 1 : 0);
                for (uint32_t id : {ns.skeleton, ns.spider, ns.blastling})
                    if (const Entity* e = d->entities->entityByNetId(id))
                        std::fprintf(stderr, "  %u type %d alive %d (%.1f,%.1f,%.1f) alert %.1f fuse %.2f\n", id,
                                     static_cast<int>(e->type), e->alive ? 1 : 0, e->pos.x, e->pos.y, e->pos.z,
                                     e->alert, e->fuse);
            }
            const Entity* b = d->entities->entityByNetId(ns.blastling);
            if (b != nullptr && b->alive) {
                ns.blastAt = b->pos;
                solidBefore = nightSolidAround(d->world, b->pos);
            } else if (!ns.blastlingGone && ns.blastling != 0) {
                ns.blastlingGone = true;
                ns.blastFrame = f;
                ns.craterNearPlayer = glm::distance(ns.blastAt, s.world.player.pos) < 6.0f &&
                                      nightSolidAround(d->world, ns.blastAt) < solidBefore;
            }
            if (ns.blastFrame >= 0 && f == ns.blastFrame && !ns.blastShot) {
                ns.blastShot = true;
                writeScreenshot(*s.device, paths::exeDir() + "/play_night_blast.png", s.window->fbWidth,
                                s.window->fbHeight);
            }
        }
        if (f == 340)
            writeScreenshot(*s.device, paths::exeDir() + "/play_night_end.png", s.window->fbWidth, s.window->fbHeight);
        if (f >= 340 || pass > 5000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_GE(ns.playStart, 0) << "the world never finished loading";
    EXPECT_TRUE(ns.night) << "the weather's clock stands at midnight";
    ASSERT_NE(ns.skeleton, 0u);
    ASSERT_NE(ns.spider, 0u);
    ASSERT_NE(ns.blastling, 0u);
    EXPECT_GT(ns.arrowsSeen, 0) << "the skeleton shoots";
    EXPECT_GT(ns.spiderPeakRise, 0.9f) << "the spider climbs at least a block";
    EXPECT_TRUE(ns.blastlingGone) << "the blastling blows up";
    EXPECT_TRUE(ns.craterNearPlayer) << "beside the player, leaving a crater";
    EXPECT_GT(ns.blastDamage, 0.0f) << "and the blast hurts the player";
    EXPECT_GT(ns.damageTaken, ns.blastDamage) << "arrows or the spider hurt the player too";
}

} // namespace tevak2
