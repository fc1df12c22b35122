// The guidance the HUD draws over play for each place and step of the story:
// the gate's sockets and altar, the tutorial's cards, every test chamber with
// its gates, switches, lift and result card, the winter quest's steps, the
// sewer campaign's opening card, the factory tutorial's stages, the bus and
// what Sol carries, on a capture device, held whole against their records.

#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "dimension/Dimension.h"
#include "game/progression/ArkProgression.h"
#include "game/progression/JadeTutorial.h"
#include "player/PlayerController.h"
#include "server/DimensionTable.h"
#include "session/Session.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "session/run/HudWiring.h"
#include "session/state/GameState.h"
#include "world/WorldClock.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/themed/TutorialWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;

namespace guidance_records {

using uitest::CaptureDevice;
using uitest::Shape;

namespace {

// Puts a default world clock in place for one drawing and gives the former one back at the end.
// The member initialiser copies the shared clock before the constructor body resets it, so the
// records do not depend on what an earlier test left there.
struct ClockGuard {
    WorldClock saved = WorldClock::get();
    ClockGuard() { WorldClock::get() = WorldClock{}; }
    ~ClockGuard() { WorldClock::get() = saved; }
};

// Both x and z lie between 0 and 15, so the cell falls in chunk (0, 0), the one aimAt inserts.
// Moving it past 15 would need another chunk position there.
constexpr glm::ivec3 kAimed{2, 64, 3};

// The aimed cell holds a block, in a chunk of its own.
void aimAt(Session& s, BlockId block)
{
    // This follows activeDim, so aimAt must run after drawState has chosen the dimension, which
    // holds inside its callback. A failed assertion leaves only this function, and the drawing
    // still goes on.
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    chunk->setState(Chunk::State::Stitched);
    // The chunk goes in before the block is set, so that the cell has a chunk to be written to.
    d->world.insertChunk(chunk);
    d->world.setBlock(kAimed.x, kAimed.y, kAimed.z, block);
    // The hit is filled in by hand to agree with the block just placed, as no aiming step runs
    // before the panels are drawn.
    s.play.hit.hit = true;
    s.play.hit.cell = kAimed;
}

// The HUD's panels of one state at 1280 x 720, in the state's dimension.
std::string drawState(DimId dim, const std::function<void(Session&)>& set)
{
    // Declared before the session and so destroyed after it: the old clock returns only once the
    // session is gone.
    ClockGuard clock;
    Session s;
    auto owned = std::make_unique<CaptureDevice>();
    // The session takes over the device on the next line. The object itself does not move, so this
    // reference stays valid for as long as the session keeps it.
    CaptureDevice& dev = *owned;
    s.device = std::move(owned);
    // An EXPECT is used because the ASSERT macros return without a value, which a function
    // returning a string does not allow.
    EXPECT_NE(getOrCreateDimension(s.world, dim, false), nullptr);
    s.world.activeDim = dim;
    // Time, place and view are fixed so that each drawing can be repeated. They are set before the
    // callback, which may replace any of them and may count from now, for example now + 1.0 = 501.
    s.world.now = 500.0;
    s.world.stepLength = 1.0f / 60.0f;
    s.world.player.pos = {10.5f, 70, -20.5f};
    s.world.player.camera.yaw = 30.0f;
    s.world.player.camera.pitch = 89.0f;
    s.world.player.mode = GameMode::Survival;
    s.frame.gameState = GameState::Playing;
    s.input.device = nullptr;
    // Nothing is held or pressed, with no real input device attached either.
    s.input.scripted.keys.fill(0);
    s.input.scripted.mouse.fill(0);
    set(s);
    s.input.beginFrame(s.world.now);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(s.hud.init(dev));
    testing::internal::GetCapturedStderr();
    s.hud.begin(1280, 720, 1280, 720);
    // Drops whatever was captured up to here, so the text covers the panels alone.
    dev.shapes.clear();
    HudRefs h = hudRefs(s);
    drawHudPanels(h);
    std::string out = uitest::shapesSumText(dev.shapes);
    dev.shapes.clear();
    return out;
}

// Each test calls this first, so that it also works when it is run alone through a filter.
void init()
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
}

} // namespace

// Every socket, the frame locked and open on both sides, the forge's notes and
// the altar at each step of the encounter.
TEST(GuidanceRecords, TheGateAndItsAltarPromptAsRecorded)
{
    init();
    struct Case {
        const char* name;
        DimId dim;
        BlockId block;
        uint8_t deposited;
        uint8_t encounter;
    };
    // The locked and open frames differ by one: 62 is binary 111110 and 63 is 111111, so a single
    // clear bit decides between them. The last altar row repeats step 2 in another dimension.
    std::vector<Case> cases = {
        {"stone", DimId::Overworld, BlockId::Stone, 0, 0},
        {"forge notes", DimId::Overworld, BlockId::ForgeInscription, 0, 0},
        {"frame locked", DimId::Overworld, BlockId::ArkFrame, 62, 0},
        {"frame open", DimId::Overworld, BlockId::ArkFrame, 63, 0},
        {"frame open away", DimId::Inferno, BlockId::ArkFrame, 63, 0},
        {"altar ready", DimId::NoahsArk, BlockId::SleepyStarAltar, 63, 0},
        {"altar active", DimId::NoahsArk, BlockId::SleepyStarAltar, 63, 1},
        {"altar complete", DimId::NoahsArk, BlockId::SleepyStarAltar, 63, 2},
        {"altar past complete", DimId::NoahsArk, BlockId::SleepyStarAltar, 63, 3},
        {"altar in the overworld", DimId::Overworld, BlockId::SleepyStarAltar, 63, 2},
    };
    // Walks the block numbers from the first socket to the last, both included. A block added
    // between them becomes a further case and changes the record.
    for (int socket = static_cast<int>(BlockId::ArkSocketOverworld);
         socket <= static_cast<int>(BlockId::ArkSocketWeedFilled); ++socket)
        cases.push_back({"socket", DimId::Overworld, static_cast<BlockId>(socket), 0, 0});
    std::string text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block's number keeps the socket cases apart, since they share one name. It also
        // means that renumbering blocks changes the record even where the drawing stays the same.
        text += "== " + std::string(c.name) + " " + std::to_string(static_cast<int>(c.block)) + "\n" +
                drawState(c.dim, [&](Session& s) {
                    aimAt(s, c.block);
                    s.world.level.progression.deposited = c.deposited;
                    s.world.level.progression.encounter = c.encounter;
                });
    }
    testsupport::expectMatchesRecord("guidance_gate_prompts", text);
}

// The tutorial's card at each stage and at the finale lesson, none for a
// spectator or paused; the winter quest's card at each stage, near and far.
TEST(GuidanceRecords, TutorialAndWinterCardsAtEveryStage)
{
    init();
    std::string text;
    // Returns the callback that drawState will run. It captures by value because the parameters
    // are gone by the time it is called.
    const auto tutorial = [](int stage, glm::vec3 pos, GameMode mode, int32_t state) {
        return [=](Session& s) {
            s.world.seed = TutorialWorld::kSeed;
            s.world.level.tutorialStage = stage;
            s.world.player.pos = pos;
            s.world.player.mode = mode;
            s.frame.gameState = state;
        };
    };
    for (int stage = 0; stage <= 6; ++stage)
        text += "== tutorial " + std::to_string(stage) + "\n" +
                drawState(DimId::Overworld, tutorial(stage, {10.5f, 70, -20.5f}, GameMode::Survival, GameState::Playing));
    // The finale cases keep stage 2 and move the player, so the difference from the plain stage 2
    // card comes from the position alone.
    text += "== tutorial finale\n" +
            drawState(DimId::Overworld, tutorial(2, {0.5f, 66, 56.5f}, GameMode::Survival, GameState::Playing));
    text += "== tutorial finale edge\n" +
            drawState(DimId::Overworld, tutorial(2, {12.4f, 66, 56.5f}, GameMode::Survival, GameState::Playing));
    text += "== tutorial spectator\n" +
            drawState(DimId::Overworld, tutorial(2, {10.5f, 70, -20.5f}, GameMode::Spectator, GameState::Playing));
    text += "== tutorial paused\n" +
            drawState(DimId::Overworld, tutorial(2, {10.5f, 70, -20.5f}, GameMode::Survival, GameState::Paused));
    const auto winter = [](int stage, float away, DimId) {
        return [=](Session& s) {
            s.world.level.winterQuest.stage = static_cast<WinterQuest::Stage>(stage);
            s.world.level.winterQuest.village = {40, 60, -20};
            // The player shares the village's z, so the level distance is exactly the given one:
            // 96 puts x at 136 against the village's 40. The height differs by 10.
            s.world.player.pos = {40.0f + away, 70.0f, -20.0f};
        };
    };
    for (int stage = 0; stage <= 5; ++stage)
        text += "== winter " + std::to_string(stage) + "\n" + drawState(DimId::Overworld, winter(stage, 30, DimId::Overworld));
    // This case and the next lie on either side of the limit, at 96 and 96.5 blocks, with the same
    // stage.
    text += "== winter at the edge\n" + drawState(DimId::Overworld, winter(2, 96, DimId::Overworld));
    text += "== winter past the edge\n" + drawState(DimId::Overworld, winter(2, 96.5f, DimId::Overworld));
    text += "== winter in another world\n" + drawState(DimId::Inferno, winter(2, 30, DimId::Inferno));
    testsupport::expectMatchesRecord("guidance_tutorial_winter", text);
}

// Every test chamber with the player inside: its route card, and in turn a gate
// running, a gate run out, one switch or both powered, a cube carried, the lift
// leaving and the chamber's result card; the checkpoint card; a spectator none.
TEST(GuidanceRecords, EveryTestChamberWithItsGatesSwitchesLiftAndResult)
{
    init();
    std::string text;
    for (int k = 0; k < 24; ++k) {
        const crucible::Chamber& c = crucible::chamber(k);
        // The high corner is a cell that still belongs to the chamber, so one is added to reach
        // its far face. Cells 0 to 9 give (0 + 9 + 1) / 2 = 5, the true middle.
        const glm::vec3 inside = (glm::vec3(c.lo) + glm::vec3(c.hi) + glm::vec3(1.0f)) * 0.5f;
        text += "== chamber " + std::to_string(k) + "\n" + drawState(DimId::Crucible, [&](Session& s) {
                    s.world.player.pos = inside;
                    s.world.level.crucibleChamberReached = k;
                    ChamberRunState& run = s.world.activeWorld.run;
                    // The remainder by 4 picks the gate and switch state, and the remainder by 3
                    // below decides on the portal gun. Together they repeat after 12 chambers, so
                    // 24 chambers show each pairing twice.
                    switch (k % 4) {
                    case 0: break;
                    case 1:
                        // Gate times are moments on the world's clock, so this gate has 4.25
                        // seconds left, while the 1.0 in the next case is long past at 500.
                        run.doorOpenUntil[3] = s.world.now + 4.25;
                        run.pressedButtons = 1;
                        s.world.activeWorld.carriedPropId = 7;
                        break;
                    case 2:
                        run.doorOpenUntil[0] = 1.0;
                        // 6 is binary 110, two bits set, against the single bit of the case above.
                        run.pressedButtons = 6;
                        break;
                    default: s.world.activeWorld.carriedPropId = 7; break;
                    }
                    if (k % 3 == 0)
                        s.world.inventory.slot(5) = ItemStack(items::PortalGun, 1);
                    run.lift.chamber = k;
                    run.lift.elapsed = 0.4f;
                    // The result card needs both the cleared chamber and an end time still ahead,
                    // here one second.
                    run.clearedChamber = k;
                    run.bannerUntil = s.world.now + 1.0;
                })
             + "-- pad\n" + drawState(DimId::Crucible, [&](Session& s) {
                    s.world.player.pos = inside;
                    // The same spot with a pad in use and one switch pressed, so prompts that
                    // depend on the input device are recorded too.
                    s.input.usingPad = true;
                    s.world.activeWorld.run.pressedButtons = 1;
                });
    }
    text += "== between chambers\n" + drawState(DimId::Crucible, [](Session& s) {
        s.world.player.pos = {-500.0f, 70.0f, 0.0f};
        // The checkpoint card runs until 501, while the banner below ended at 499.9. A cleared
        // chamber is therefore set, but its time is over.
        s.frame.checkpointCardUntil = s.world.now + 1.0;
        s.world.activeWorld.run.clearedChamber = 4;
        s.world.activeWorld.run.bannerUntil = s.world.now - 0.1;
    });
    text += "== spectator\n" + drawState(DimId::Crucible, [](Session& s) {
        const crucible::Chamber& c = crucible::chamber(2);
        s.world.player.pos = glm::vec3(c.lo) + glm::vec3(1.5f);
        s.world.player.mode = GameMode::Spectator;
        s.world.activeWorld.run.clearedChamber = 2;
        // The banner would still be running, so it is the spectator mode that is tested here and
        // not an expired time.
        s.world.activeWorld.run.bannerUntil = s.world.now + 1.0;
    });
    testsupport::expectMatchesRecord("guidance_test_chambers", text);
}

// The sewer campaign's opening card and locator, the factory tutorial at each
// stage with the oil field marked, the bus at both sides of its low-fuel colour,
// and what Sol carries.
TEST(GuidanceRecords, CampaignFactoryBusAndCarryingAsRecorded)
{
    init();
    std::string text;
    text += "== sewer start\n" + drawState(DimId::Poop, [](Session& s) { s.frame.hudPanels.scatlingStarted = 0; });
    text += "== sewer later\n" + drawState(DimId::Poop, [](Session& s) {
        s.frame.hudPanels.scatlingStarted = 1;
        s.world.level.scatlingCampaign.pumpsRepaired = 1;
    });
    // The stage before the start is cast to int so that it can share a list with 0 to 5. Each of
    // the seven is drawn without and with the oil field, giving 14 drawings.
    for (const int stage : {static_cast<int>(JadeTutorial::kNotStarted), 0, 1, 2, 3, 4, 5})
        for (const bool field : {false, true})
            text += "== jade " + std::to_string(stage) + (field ? " field" : "") + "\n" +
                    drawState(DimId::Jade, [&](Session& s) {
                        s.world.level.jadeTechStage = static_cast<uint8_t>(stage);
                        s.world.techScanner.oilFieldValid = field;
                        s.world.techScanner.oilField = {40, 60, -60};
                    });
    // 25 and 25.5 lie close together at the colour's change. The heading multiplies by ten to give
    // 250 and 255, as whole numbers alone would name both 25.
    for (const float fuel : {80.0f, 25.0f, 25.5f})
        for (const bool flying : {false, true})
            text += "== bus " + std::to_string(static_cast<int>(fuel * 10)) + (flying ? " flying" : "") + "\n" +
                    drawState(DimId::Overworld, [&](Session& s) {
                        s.world.bus.driving = true;
                        s.world.bus.speed = 17.5f;
                        s.world.bus.fuel = fuel;
                        s.world.bus.flying = flying;
                    });
    const auto sol = [](BlockId block, uint32_t mob) {
        return [=](Session& s) {
            s.world.player.mode = GameMode::Sol;
            // What is carried is kept on the controller, so each case builds one over the
            // session's own player before filling it in.
            s.controller = std::make_unique<PlayerController>(s.world.player);
            s.controller->carriedBlock = block;
            s.controller->carriedMob = mob;
        };
    };
    // Air and 0 stand for empty hands, and each later case changes just one of the two.
    text += "== sol empty\n" + drawState(DimId::Overworld, sol(BlockId::Air, 0));
    text += "== sol block\n" + drawState(DimId::Overworld, sol(BlockId::Cobblestone, 0));
    text += "== sol creature\n" + drawState(DimId::Overworld, sol(BlockId::Air, 12));
    testsupport::expectMatchesRecord("guidance_campaign_factory_bus", text);
}

} // namespace guidance_records
