// The HUD panels and the screens over the world drawn with the real OpenGL
// device at 1280 x 720, saved as hud_<name>.png beside the test program and
// judged by a few pixels: a player's view of what the frame loop draws.

#include "support/GlTestSupport.h"
#include "support/HudFrame.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "session/run/FramePacing.h"
#include "session/run/ScreenWiring.h"
#include "session/hud/DiagnosticOverlay.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "session/hud/PlayerList.h"
#include "session/play/ScreenInput.h"
#include "session/run/HudWiring.h"
#include "session/run/Startup.h"
#include "session/screens/WorldScreens.h"
#include "session/story/StoryStep.h"
#include "ui/DebugSuite.h"
#include "ui/HudNames.h"
#include "ui/RandomInstalledFont.h"
#include "render/AtlasBuilder.h"
#include "render/HudRenderer.h"
#include "util/KeyCodes.h"
#include "util/Paths.h"
#include "world/World.h"
#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "game/portalguns/PortalGun.h"
#include "server/DimensionTable.h"

#include <glm/gtx/string_cast.hpp>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <functional>

using namespace tevak2;

namespace {

using test::HudFrame;
using test::kHudH;
using test::kHudW;

// Draws whole HUD frames with the real OpenGL device and judges them by single pixels. A test
// fills a Session by hand, mostly starting from playing(), and hands it to draw(), which runs the
// HUD's drawing calls in a fixed order, reads the picture back, saves it and returns it. Pixel
// rows count from the top, so a bare pixel is sky above row 430 and grass from there down, and the
// thresholds are picked against those two colours. The world clock is set once and not advanced by
// the tests, so timers are written as offsets from s.world.now. gtest builds a new fixture object
// for each test, so withOverlays set in one does not reach the next.
class HudPanelsGl : public test::GlSuite<kHudW, kHudH> {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base suite's function of the same name, and gtest calls
        // just the one it finds here, so the base set-up has to be called by name.
        GlSuite::SetUpTestSuite();
        BlockRegistry::init();
        ItemRegistry::init();
    }

    // One frame of the HUD and the screens over a plain sky-and-grass backdrop.
    HudFrame draw(Session& s, const char* name)
    {
        // The HUD and both atlases are built again on each call, so a session that is drawn twice,
        // as in the pad test, goes through this twice.
        EXPECT_TRUE(s.hud.init(*device));
        s.blockAtlas = AtlasBuilder::build(*device);
        s.itemAtlas = AtlasBuilder::buildItems(*device);
        // The HUD keeps a pointer into the session, so the atlas has to be in place before the
        // drawing starts and s has to outlive the frame.
        s.hud.itemAtlas = &s.itemAtlas;
        HudFrame f;
        device->beginFrame(kHudW, kHudH);
        // The sky colour comes to about (107, 158, 219) in bytes, a sum near 484. A check such as
        // "blue over 150" therefore means bare sky, and a low sum means that something dark was
        // drawn there.
        rhi::CommandEncoder& enc = device->beginPass({}, true, true, glm::vec4(0.42f, 0.62f, 0.86f, 1.0f));
        s.hud.begin(kHudW, kHudH, kHudW, kHudH);
        // The grass fills rows 430 to 719 over the full width, as 430 + 290 = 720. Its bytes are
        // about (71, 133, 56), a sum near 260, so a darkness check in this part needs a threshold
        // well below that.
        s.hud.rect(0, 430, 1280, 290, {0.28f, 0.52f, 0.22f, 1});
        HudRefs h = hudRefs(s);
        // The order counts: the state is prepared first, then the hint, the HUD, its panels and
        // the screens follow, and what is drawn later lies over what came before.
        prepareHud(h);
        drawPortalPeekHint(h);
        s.hud.renderHud(s.world.player, s.world.inventory, s.blockAtlas, 1.0f, 0.0f, nullptr, false);
        drawHudPanels(h);
        ScreenRefs screens = screenRefs(s);
        drawScreensOverWorld(screens);
        // The overlays come last, over the screens too, and are left out unless the test has set
        // the flag.
        if (withOverlays)
            drawDiagnosticOverlays(h);
        // The pixels have to be read before swapBuffers, because the content of an OpenGL back
        // buffer is undefined after the swap.
        device->readbackBackbuffer(kHudW, kHudH, f.px.data());
        device->endPass(enc);
        device->endFrame();
        window->swapBuffers();
        const std::string out = paths::exeDir() + "/hud_" + name + ".png";
        // stbi_write_png returns 0 on failure. The row stride is 1280 * 3 = 3840 bytes, three per
        // pixel with no padding. A failed write marks the test as failed but still returns the
        // frame, so the pixel checks run as well.
        EXPECT_NE(stbi_write_png(out.c_str(), kHudW, kHudH, 3, f.px.data(), kHudW * 3), 0) << out;
        return f;
    }

    bool withOverlays = false;

    // The common starting point of a test in play. It has to run before the test's own settings:
    // it fills the inventory whose slots the tests then overwrite, and it sets the clock from
    // which their timers are counted.
    static void playing(Session& s)
    {
        fillDefaultInventory(s.world.inventory);
        s.frame.gameState = GameState::Playing;
        s.world.now = 50.0;
        s.world.stepLength = 1.0f / 60.0f;
        s.world.player.pos = {212.4f, 71, -88.6f};
        s.frame.hudPanels.trailCardShown = true; // its own picture below
    }
};

} // namespace

TEST_F(HudPanelsGl, PanelsOverPlay)
{
    // Many panels are filled at once so that the saved picture shows them together. The pixel
    // checks judge two of them, the time badge and the cross-hair.
    Session s;
    playing(s);
    s.world.inventory.slot(s.world.inventory.selected) = ItemStack{items::Shotgun, 1};
    s.world.inventory.slot(5) = ItemStack{items::ShotgunShell, 24};
    s.world.worldState.shotgun.shells = 4; // loaded: the cross-hair shows it ready
    s.world.inventory.offhand() = ItemStack{items::Compass, 1};
    s.world.inventory.armor(1) = ItemStack{items::GoldenChestplate, 1};
    s.world.level.lastDeathValid = true;
    s.world.level.lastDeathX = 180;
    s.world.level.lastDeathY = 64;
    s.world.level.lastDeathZ = -40;
    s.world.player.air = 3.0f;
    s.world.player.lubricantCoat = 0.35f;
    s.modeGuide.hudMode = 0;
    // An absolute time on the world clock: 50 + 2 = 52, still ahead when the frame is drawn at 50.
    s.modeGuide.actionBarUntil = s.world.now + 2;
    s.chat.addLine("<ada> the shelter is north of the lake");
    s.chat.addLine("[CURRENT] Place facing North");
    s.frame.clock.scale = 0.5f;
    const HudFrame f = draw(s, "panels");
    // The time badge's box sits at the top right.
    const glm::ivec3 badge = f.at(kHudW - 30, 30);
    // Bare sky has a blue of about 219 here, so a value below 80 can come only from something
    // drawn over it.
    EXPECT_LT(badge.b, 80) << "dark badge over the sky";
    // The cross-hair's centre dot is bright on the screen's centre.
    const glm::ivec3 dot = f.at(kHudW / 2, kHudH / 2);
    // The centre is row 360, which is sky with a sum near 484. Asking for more than 600 out of 765
    // keeps the bare backdrop from passing.
    EXPECT_GT(dot.r + dot.g + dot.b, 600);
}

TEST_F(HudPanelsGl, OpenChatAndNoFunBanner)
{
    Session s;
    playing(s);
    s.chat.addLine("/timespeed 4");
    s.chat.addLine("Time speed: 4x (world only, you move at normal speed)");
    s.chat.open(true);
    s.chat.setLine("/ti");
    s.chat.setSuggestions({"time", "timespeed", "tip", "title", "tick", "tiles", "tilt"}, 1, 2);
    s.chat.suggIndex = 1;
    // Both end times lie three seconds ahead of the clock, so the flash and the text are both
    // running under the open chat.
    s.frame.hudPanels.noFunFlashUntil = s.world.now + 3;
    s.frame.hudPanels.noFunTextUntil = s.world.now + 3;
    const HudFrame f = draw(s, "chat_open");
    // The open console is an opaque black panel at the left.
    const glm::ivec3 panel = f.at(300, 560);
    // Column 300, row 560 lies on the grass, whose sum is near 260. A sum under 30 leaves room
    // only for a nearly black panel that lets none of the green through.
    EXPECT_LT(panel.r + panel.g + panel.b, 30);
}

TEST_F(HudPanelsGl, CreditsPage)
{
    Session s;
    playing(s);
    s.play.screens.bookcasePage = true;
    s.frame.screens.creditsPictureShown = true;
    const HudFrame f = draw(s, "credits");
    const glm::ivec3 corner = f.at(20, 20);
    EXPECT_LT(corner.r + corner.g + corner.b, 60) << "the page darkens the view";
}

TEST_F(HudPanelsGl, CreditsPageLineInAnInstalledFont)
{
    // Which fonts exist depends on the machine, so an empty list skips the test. GTEST_SKIP
    // returns from the body, and nothing has been set up by then.
    if (RandomInstalledFont::installedFontFiles().empty())
        GTEST_SKIP() << "no fonts installed";
    Session s;
    playing(s);
    s.play.screens.bookcasePage = true;
    // The line is rendered before draw() because the credits page shows what this call leaves in
    // the session: the line itself and the name of the font it used.
    renderCreditsLine(s.creditsLine, s.frame.screens.creditsFont, *device, 7);
    EXPECT_FALSE(s.frame.screens.creditsFont.empty()) << "the font is named under the line";
    const HudFrame f = draw(s, "credits_font");
    int bright = 0;
    // Samples 170 columns by 40 rows, 6800 pixels in all. Sky and grass have reds of about 107 and
    // 71, so neither counts as bright, and more than 40 hits have to come from drawn text.
    for (int x = 300; x < 980; x += 4)
        for (int y = 360; y < 440; y += 2)
            bright += f.at(x, y).r > 150 ? 1 : 0;
    EXPECT_GT(bright, 40) << "the line is drawn below the picture";
}

TEST_F(HudPanelsGl, ProfilerOverlayDebugPanelsAndPlayerList)
{
    Session s;
    playing(s);
    // The session's device is a unique pointer that would delete what it holds. It only borrows
    // the suite's device here, because the overlays and the list are reached through the session.
    s.device.reset(device); // borrowed: released before the session ends
    s.settings.playerName = "ada";
    s.settings.playerPronouns = "she/her";
    s.frame.overlayLevel = 2;
    s.frame.smoothedFps = 42.0;
    s.debugSuite.overlayVisible = true; // its default views: overview, GPU timing, renderer
    s.debugSuite.enabled[static_cast<size_t>(DebugView::PathView)] = true; // no mob: the inspector's hint
    // The key is set as held in the current key state, which is what playerListHeld() is asked
    // about further down. It stays held to the end of the test.
    s.input.keyNow[kKeyTab] = 1;
    HudRefs h = hudRefs(s);
    const std::vector<PlayerListRow> rows = playerListRows(h);
    // An assertion that stops the test, because the next lines index rows[0].
    ASSERT_EQ(rows.size(), 1u) << "alone: the local player only";
    EXPECT_EQ(rows[0].nameLine, "ada (YOU)   LV 0   OVERWORLD   20/20 HP");
    // rfind with start position 0 can match only at the very beginning, so this is a prefix check.
    // The text that follows the prefix is left open.
    EXPECT_EQ(rows[0].profileLine.rfind("SKIN CLASSIC ", 0), 0u) << rows[0].profileLine;
    EXPECT_NE(rows[0].profileLine.find("PRONOUNS she/her   POLITICS UNSET"), std::string::npos);
    EXPECT_TRUE(playerListHeld(h));
    // A mushroom trip's invented player is listed like a real one.
    TripSenses senses;
    senses.position = s.world.player.pos;
    s.trip.spawnPhantom(senses);
    ASSERT_EQ(s.trip.phantoms().size(), 1u);
    // ph refers into the trip's own list, so it is used up before the later spawns and updates
    // change that list.
    const TripPhantom& ph = s.trip.phantoms()[0];
    const std::vector<PlayerListRow> withPhantom = playerListRows(h);
    ASSERT_EQ(withPhantom.size(), 2u);
    // The phantom's level comes from the first byte of its skin hash and lies between 1 and 40: a
    // byte of 85 gives 85 % 40 + 1 = 6.
    EXPECT_EQ(withPhantom[1].nameLine,
              ph.name + "   LV " + std::to_string(ph.skinHash[0] % 40 + 1) + "   OVERWORLD   20/20 HP");
    EXPECT_EQ(withPhantom[1].profileLine, "SKIN " + skinCellText(ph.skinHash, ph.slim) + "   PRONOUNS UNSET   POLITICS UNSET");
    // One walking away is listed until it has left the game.
    s.trip.debugSimulate(0.5f, false, 7);
    s.trip.spawnPhantom(senses);
    s.trip.spawnPhantom(senses);
    s.trip.update(1.0f / 60.0f, senses);
    ASSERT_EQ(s.trip.phantoms().size(), 2u);
    ASSERT_TRUE(s.trip.phantoms()[1].leaving);
    // Three rows: the local player and both phantoms, the leaving one included.
    EXPECT_EQ(playerListRows(h).size(), 3u);
    withOverlays = true;
    const HudFrame f = draw(s, "diagnostics");
    // Gives the pointer up without deleting the device, which the suite goes on using. Without
    // this the session's destructor would delete it.
    s.device.release();
    const glm::ivec3 strip = f.at(12, 14);
    EXPECT_LT(strip.r + strip.g + strip.b, 400) << "the frame-rate line's dark strip over the sky";
    const glm::ivec3 list = f.at(kHudW / 2, 90);
    EXPECT_LT(list.r + list.g + list.b, 150) << "the player list's frame at the top centre";
    const glm::ivec3 inspector = f.at(kHudW - 100, 300);
    EXPECT_LT(inspector.r + inspector.g + inspector.b, 150) << "the mob inspector's panel at the right";
    // Tab is still held, so the answer can turn false only because of the chat.
    s.chat.open(true);
    EXPECT_FALSE(playerListHeld(h)) << "chat owns the keyboard";
    // The chat is closed again first, so that the next check rests on the quick search alone.
    s.chat.isOpen = false;
    s.play.screens.quick.active = true;
    EXPECT_FALSE(playerListHeld(h)) << "the quick hotbar search has Tab";
}

// No pixel is judged here. The test fails only if the HUD cannot start or the picture cannot be
// written, and the card itself is left for the eye.
TEST_F(HudPanelsGl, ModeGuideCard)
{
    Session s;
    playing(s);
    s.modeGuide.open = true;
    s.modeGuide.guideMode = 8;
    draw(s, "mode_guide");
}

TEST_F(HudPanelsGl, FinalBossEntranceCard)
{
    Session s;
    playing(s);
    StoryState& ark = s.story;
    ark.fight = true;
    ark.bossType = EntityType::Zuvovoz;
    ark.introTimer = 3.0;
    const HudFrame f = draw(s, "boss_card");
    const glm::ivec3 band = f.at(40, kHudH / 2);
    // The band is read at row 360 and the sky at row 40. The second check is needed because a card
    // that darkened the whole view would pass the first one too.
    EXPECT_LT(band.r + band.g + band.b, 140) << "the card's dark band crosses the view";
    const glm::ivec3 sky = f.at(40, 40);
    EXPECT_GT(sky.b, 150) << "above the band the world shows";
}

TEST_F(HudPanelsGl, ArkFightPhaseBanner)
{
    Session s;
    playing(s);
    s.story.fight = true;
    s.story.bossType = EntityType::Zorvek;
    s.story.banner = phaseBanner(EntityType::Zorvek, 3);
    s.story.bannerTimer = 1.4;
    const HudFrame f = draw(s, "phase_banner");
    // The row is 720 * 0.3 = 216 plus 38, so 254, and the column is 520. Both follow the screen
    // size, but the 38 has to move along if the banner's layout changes.
    const glm::ivec3 band = f.at(kHudW / 2 - 120, static_cast<int>(kHudH * 0.3f) + 38);
    EXPECT_LT(band.r + band.g + band.b, 120) << "the banner's dark band crosses the view";
    const glm::ivec3 sky = f.at(kHudW / 2, 60);
    EXPECT_GT(sky.b, 150) << "above the banner the world shows";
}

TEST_F(HudPanelsGl, ZorvekShieldedByItsGang)
{
    Session s;
    playing(s);
    s.world.activeDim = DimId::NoahsArk;
    // A reference to the owning slot, so the assignment below puts the new dimension into the
    // world's table, where the active dimension is looked up.
    auto& slot = s.world.dimensions[static_cast<size_t>(DimId::NoahsArk)];
    slot = std::make_unique<Dimension>(DimId::NoahsArk, 7u, std::string(), false, s.world.genMode, s.world.superflat);
    EntityManager& mobs = *slot->entities;
    Entity& boss = mobs.spawn(EntityType::Zorvek, s.world.player.pos + glm::vec3(12, 0, 0));
    // The writes through boss come before the further spawns, so they do not depend on the
    // reference staying valid while the list of mobs grows.
    boss.health = boss.health * 0.45f;
    boss.shielded = true;
    mobs.spawn(EntityType::Orange, s.world.player.pos + glm::vec3(20, 0, 8)).health *= 0.5f;
    mobs.spawn(EntityType::MiniSleepyStar, s.world.player.pos + glm::vec3(30, 0, -8));
    const HudFrame f = draw(s, "boss_gang");
    const glm::ivec3 bar = f.at(kHudW / 2 - 200, 55);
    // The sky's red is about 107, so only a drawn fill gets past 150. The point is 200 left of the
    // centre, so it has to stay inside the part that 45 percent of health fills.
    EXPECT_GT(bar.r, 150) << "the boss's health fill";
}

TEST_F(HudPanelsGl, SideActivityPanels)
{
    Session s;
    playing(s);
    s.world.inventory.slot(s.world.inventory.selected) = ItemStack{items::OreGadget, 1};
    s.world.oreSurvey.panelOpen = true;
    s.world.oreSurvey.readout = {{BlockId::JadeCrystal, {230, 40, -70}, 36},
                           {BlockId::FireGeodeOre, {190, 12, -120}, 65},
                           {BlockId::IceGeodeOre, {-40, 30, 300}, 461}};
    const HudFrame survey = draw(s, "ore_survey");
    const glm::ivec3 panel = survey.at(kHudW / 2, kHudH - 120);
    // Row 600 lies on the grass with a sum near 260, so bare backdrop fails this check.
    EXPECT_LT(panel.r + panel.g + panel.b, 120) << "the survey panel darkens the view";

    // A second session keeps the survey panel out of the next picture. That one shows the car, the
    // fishing line and the heist notice together and has no pixel check of its own.
    Session car;
    playing(car);
    car.world.cars.resize(1);
    car.world.cars[0].speed = 14;
    car.world.cars[0].nitro = 62;
    // An index into world.cars, so the list has to be resized first.
    car.vehicleSeat.drivenCar = 0;
    World pond;
    // The water's top face is at height 65 and the cast starts at 70, falling 0.25 per block. A
    // straight line would drop those 5 in 20 blocks and arrive at x = 20.5, inside the last water
    // column.
    for (int x = 3; x <= 20; ++x)
        pond.setBlock(x, 64, 0, BlockId::Water);
    car.fishing.beginCharge();
    car.fishing.update(0.1f);
    car.fishing.cast(pond, glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(1.0f, -0.25f, 0.0f), 123u);
    // At most 40 steps of 0.1, four seconds of game time, and fewer if the game leaves the waiting
    // phase sooner. The picture shows whichever phase the loop ends in.
    for (int k = 0; k < 40 && car.fishing.phase() == FishingGame::Phase::Waiting; ++k)
        car.fishing.update(0.1f);
    car.play.screens.heist.pending = true;
    car.play.screens.heist.target = 1;
    draw(car, "car_heist_fishing");
}

// The aimed weapons' cross-hair as the frame draws it: the device's arcs in its
// portals' colours with a pip for each open portal of the hand's pair, the
// pocket gun's arcs green, and the shotgun's dot amber until it can fire.
TEST_F(HudPanelsGl, WeaponCrossHairShowsTheGunsState)
{
    if (!device)
        GTEST_SKIP() << "no OpenGL 4.1 display";
    const glm::ivec3 blue(20, 166, 255), orange(255, 122, 15), green(102, 255, 25), amber(255, 184, 71),
        white(255, 255, 255);
    // Adds the differences of the three channels and allows less than 60 for blending at the
    // edges. The colours stay apart: white and amber differ by 71 + 184 = 255, and blue and the
    // sky by about 131.
    const auto near = [](const glm::ivec3& a, const glm::ivec3& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60;
    };
    const int cx = kHudW / 2, cy = kHudH / 2;
    // The arcs' radius is 13 for the portal guns; a pip reaches 3 beyond it,
    // where the arc's own line does not.
    const glm::ivec2 leftArc(cx - 13, cy), leftPip(cx - 16, cy), rightPip(cx + 15, cy);
    struct Row {
        const char* name;
        ItemId held;
        bool blue, orange; // the hand's pair's openings
        int shells;
        glm::ivec3 arc;    // on the left arc; (-1) none drawn there
        bool pipLeft, pipRight;
        glm::ivec3 dot;
    };
    const Row rows[] = {
        {"crosshair_device", items::PortalGun, false, false, 0, blue, false, false, white},
        {"crosshair_device_pair", items::PortalGun, true, true, 0, blue, true, true, white},
        {"crosshair_device_blue", items::PortalGun, true, false, 0, blue, true, false, white},
        {"crosshair_pocket_gun", items::JorvsPortalGun, false, false, 0, green, false, false, white},
        {"crosshair_shotgun_empty", items::Shotgun, false, false, 0, glm::ivec3(-1), false, false, amber},
        {"crosshair_shotgun_loaded", items::Shotgun, false, false, 4, glm::ivec3(-1), false, false, white},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session s;
        playing(s);
        const int slot = s.world.inventory.selected;
        s.world.inventory.slot(slot) = ItemStack{row.held, 1};
        // Portal pairs belong to hotbar places, so the slot is reduced modulo 9: slot 3 uses pair
        // 3, and slot 12 would use the same one. Opening 0 is the blue one, 1 the orange.
        s.world.portalGun.pairs[static_cast<size_t>(slot % 9)].p[0].open = row.blue;
        s.world.portalGun.pairs[static_cast<size_t>(slot % 9)].p[1].open = row.orange;
        s.world.worldState.shotgun.shells = row.shells;
        const HudFrame f = draw(s, row.name);
        // An arc of -1 has a negative red, and such a row leaves the arc's pixel unjudged.
        if (row.arc.r >= 0) {
            EXPECT_TRUE(near(f.at(leftArc.x, leftArc.y), row.arc)) << glm::to_string(f.at(leftArc.x, leftArc.y));
        }
        // Comparing two booleans makes a pip that should not be there fail as well as one that is
        // missing.
        EXPECT_EQ(near(f.at(leftPip.x, leftPip.y), blue), row.pipLeft) << glm::to_string(f.at(leftPip.x, leftPip.y));
        EXPECT_EQ(near(f.at(rightPip.x, rightPip.y), orange), row.pipRight)
            << glm::to_string(f.at(rightPip.x, rightPip.y));
        EXPECT_TRUE(near(f.at(cx, cy), row.dot)) << glm::to_string(f.at(cx, cy));
    }
}

// Under a water curse the view is washed in water like under the sea, out of
// any liquid too; without it the air stays clear.
TEST_F(HudPanelsGl, AWaterCurseDrawsTheWaterOverlay)
{
    if (!device)
        GTEST_SKIP() << "no OpenGL 4.1 display";
    glm::ivec3 sky[2];
    for (int cursed = 0; cursed < 2; ++cursed) {
        Session s;
        playing(s);
        ASSERT_NE(getOrCreateDimension(s.world, DimId::Overworld, false), nullptr);
        s.world.activeDim = DimId::Overworld;
        if (cursed)
            s.world.player.addEffect(EffectType::DungeonWater, 10.0f, 0);
        const HudFrame f = draw(s, cursed ? "water_curse" : "water_curse_none");
        // Row 200 is bare sky. The two frames differ only in the effect, so the change in this
        // pixel is the overlay's tint.
        sky[cursed] = f.at(40, 200);
    }
    EXPECT_LT(sky[1].r, sky[0].r - 20) << glm::to_string(sky[0]) << " " << glm::to_string(sky[1]);
    EXPECT_NE(sky[1], sky[0]);
}

TEST_F(HudPanelsGl, TrailCardAndChamberCards)
{
    Session s;
    playing(s);
    // Takes back the flag that playing() set and starts the card 4.5 seconds in the past, so the
    // frame catches it in the middle of its run and not while it fades in.
    s.frame.hudPanels.trailCardShown = false;
    s.frame.hudPanels.trailCardStart = s.world.now - 4.5;
    s.world.level.winterQuest.stage = WinterQuest::Stage::Rescue;
    s.world.level.winterQuest.village = {200, 60, -80};
    const HudFrame card = draw(s, "trail_card");
    const glm::ivec3 back = card.at(kHudW / 2, static_cast<int>(kHudH * 0.36f) - 10);
    EXPECT_LT(back.b, 120) << "the card's plate over the sky";

    Session c;
    playing(c);
    c.world.activeDim = DimId::Crucible;
    c.world.activeWorld.run.clearedChamber = 6;
    c.world.activeWorld.run.bannerUntil = c.world.now + 1;
    c.world.activeWorld.run.lift.update(7, 0);
    c.world.activeWorld.run.lift.update(7, 0.4f);
    draw(c, "chamber_cleared");
}

namespace {

// The leftmost column of the prompt bar's corner where two frames differ;
// kHudW when they agree.
int promptCornerLeft(const HudFrame& a, const HudFrame& b)
{
    // Columns are the outer loop, so the first difference found is also the leftmost one. The
    // search covers columns 840 to 1273 and rows 10 to 51, and a summed difference of up to 12 is
    // taken as noise.
    for (int x = kHudW - 440; x < kHudW - 6; ++x)
        for (int y = 10; y < 52; ++y) {
            const glm::ivec3 d = glm::abs(a.at(x, y) - b.at(x, y));
            if (d.x + d.y + d.z > 12)
                return x;
        }
    return kHudW;
}

} // namespace

// A pad in hand puts the prompt bar in the top-right corner over play, "Get
// out" in a car, and nothing over the screens that fill the view.
TEST_F(HudPanelsGl, PadPromptBarOverPlayAndClearOfFullScreens)
{
    struct Screen {
        const char* name;
        bool inCar;
        bool barShown;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*open)(Session&);
    };
    const Screen screens[] = {
        {"play", false, true, [](Session&) {}},
        {"car", true, true, [](Session&) {}},
        {"stats", false, false, [](Session& s) { s.play.screens.stats.open = true; }},
        {"achievements", false, false, [](Session& s) { s.play.screens.achievements.openAt(0); }},
        {"journal", false, false, [](Session& s) { s.play.screens.journal.open(); }},
        {"viewer", false, false, [](Session& s) { s.play.screens.viewer.open(); }},
        {"trade", false, false, [](Session& s) { s.play.screens.trade.open(1, 0, 0); }},
        {"chat", false, false, [](Session& s) { s.chat.isOpen = true; }},
        {"instrument", false, false, [](Session& s) { s.frame.instrument.open = true; }},
        {"mode_guide", false, false, [](Session& s) { s.modeGuide.open = true; }},
    };
    int onFootLeft = kHudW, carLeft = kHudW;
    for (const Screen& screen : screens) {
        Session s;
        playing(s);
        s.world.player.inVehicle = screen.inCar;
        screen.open(s);
        // The same session is drawn twice and the test changes only usingPad in between, so a
        // difference in the corner is put down to the prompt bar.
        s.input.usingPad = false;
        const HudFrame without = draw(s, (std::string("pad_off_") + screen.name).c_str());
        s.input.usingPad = true;
        const HudFrame with = draw(s, (std::string("pad_on_") + screen.name).c_str());
        const int left = promptCornerLeft(without, with);
        // promptCornerLeft() returns kHudW when the corners agree, so "less than kHudW" means that
        // a bar appeared.
        EXPECT_EQ(left < kHudW, screen.barShown) << screen.name;
        if (screen.inCar)
            carLeft = left;
        else if (screen.barShown)
            onFootLeft = left;
    }
    // "Get out / Actions" takes less room than "Crafting / Inventory / Actions".
    EXPECT_GT(carLeft, onFootLeft + 30);
}

// A fresh world greets its player once: after the card has shown in this run it
// stays away, though the world's play clock still reads its first seconds.
TEST_F(HudPanelsGl, TrailCardOnceARun)
{
    for (const bool shown : {true, false}) {
        Session s;
        playing(s);
        s.world.level.playTime = 0.5f;
        s.frame.hudPanels.trailCardShown = shown;
        // A start of -1 stands for a card that has not started. Drawing gives it a real time only
        // if the card was not yet marked as shown, so the sign afterwards tells whether it came
        // up.
        s.frame.hudPanels.trailCardStart = -1.0;
        draw(s, shown ? "trail_card_seen" : "trail_card_fresh");
        EXPECT_EQ(s.frame.hudPanels.trailCardStart >= 0.0, !shown) << shown;
    }
}
