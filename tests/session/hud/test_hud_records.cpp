// The play HUD's panels over a table of player states: what each state draws
// through the panels, the diagnostic overlay and the player list, on a capture
// device at two window widths, held whole against its kept record.

#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "dimension/Dimension.h"
#include "server/DimensionTable.h"
#include "session/Session.h"
#include "session/hud/DiagnosticOverlay.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "session/run/HudWiring.h"
#include "game/sidemodes/Cars.h"
#include "session/hud/MobInspector.h"
#include "session/hud/PlayerList.h"
#include "level/LevelData.h"
#include "block/BlockId.h"
#include "session/state/GameState.h"
#include "util/KeyCodes.h"
#include "world/WorldClock.h"
#include "player/PlayerController.h"
#include "player/SwordCharge.h"
#include "ui/CompassBar.h"
#include "ui/InventoryScreen.h"
#include "ui/GameModeWheel.h"
#include "ui/HudFrames.h"
#include "ui/HudNames.h"
#include "ui/MenuKit.h"
#include "ui/TextFit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;

namespace hud_records {

using uitest::CaptureDevice;
using uitest::Shape;

namespace {

// Turns what the HUD draws, and what its helpers return, into long texts and compares each with a
// kept record. The drawing tests take a State, let drawState() apply it to a new session on a
// capture device and collect the recorded shapes as text; the other tests call the helpers
// directly over chosen inputs. A test joins everything first and compares once at its end, so the
// order of the cases, their labels and the number formats are all part of the record, and changing
// one of them changes the text. The registries have to be initialised before a state is applied,
// because items are looked up by name here.
ItemId id(const char* name)
{
    return ItemRegistry::byName(name);
}

// One row of the table. The name becomes the section's heading in the record, and set changes a
// session that already has drawState()'s defaults, so a state lists only what differs from them.
struct State {
    const char* name;
    std::function<void(Session&)> set;
};

// The lambdas run later, inside drawState(), so building the list needs no registry yet. New
// states shift the sections after them unless they are added at the end.
std::vector<State> states()
{
    return {
        {"plain", [](Session&) {}},
        {"survival hurt", [](Session& s) {
             // drawState() starts each session in Creative, so a state about hurt or air has to
             // switch the mode itself.
             s.world.player.mode = GameMode::Survival;
             s.world.player.air = 4.0f;
             s.world.player.burnTime = 2.0f;
             s.world.inventory.armor(0) = ItemStack(id("iron_helmet"), 1);
             s.world.inventory.armor(2) = ItemStack(id("diamond_leggings"), 1);
         }},
        {"held name", [](Session& s) {
             s.world.inventory.slot(3) = ItemStack(id("diamond_sword"), 1);
             // The slot remembered from the last frame is 0 while slot 3 is selected, so the
             // panels see a change of the held item in the frame being drawn.
             s.frame.hudPanels.lastSlot = 0;
             s.world.inventory.selected = 3;
         }},
        {"shotgun", [](Session& s) { s.world.inventory.slot(0) = ItemStack(items::Shotgun, 1); }},
        {"liquid gun", [](Session& s) { s.world.inventory.slot(0) = ItemStack(items::LiquidDispersalGun, 1); }},
        {"pocket gun", [](Session& s) { s.world.inventory.slot(0) = ItemStack(items::JorvsPortalGun, 1); }},
        {"ore gadget", [](Session& s) { s.world.inventory.offhand() = ItemStack(items::OreGadget, 1); }},
        {"time fast", [](Session& s) { s.frame.clock.scale = 4.0f; }},
        {"time frozen", [](Session& s) {
             // A scale of 0 stops the world's time altogether. The gadget in the off hand shows
             // what its panel does at the same moment.
             s.frame.clock.scale = 0.0f;
             s.world.inventory.offhand() = ItemStack(items::OreGadget, 1);
         }},
        {"speedrun", [](Session& s) { s.frame.speedrunStart = s.world.now - 83.25; }},
        {"last death", [](Session& s) {
             // The place of death keeps its default coordinates. Only the valid flag and the
             // dimension are given, and dimension 0 is written out to match the default one of
             // drawState().
             s.world.level.lastDeathValid = true;
             s.world.level.lastDeathDim = 0;
         }},
        {"banners", [](Session& s) {
             // The end times are spread from 500.5 to 502 around a clock that stands at 500, so
             // all of these banners are active at once and the record shows how they share the
             // screen.
             s.play.portalBannerUntil = s.world.now + 2.0;
             s.play.portalSnap = true;
             s.frame.hudPanels.noFunFlashUntil = s.world.now + 0.5;
             s.frame.hudPanels.noFunTextUntil = s.world.now + 1.5;
             s.world.worldState.saveProblem = "disk full";
             s.modeGuide.actionBarUntil = s.world.now + 1.0;
         }},
        {"ragdoll hit", [](Session& s) {
             s.world.player.ragdolled = true;
             s.world.player.hitFromTime = 0.8f;
             // Reads the player's position, which works because drawState() sets it before it
             // applies the state. The hit comes from 5 blocks away, by the 3-4-5 triangle.
             s.world.player.hitFrom = s.world.player.pos + glm::vec3(4, 0, 3);
         }},
        {"overlay", [](Session& s) {
             // The overlay states show their effect mainly in the part of the record after "--
             // overlays", as the diagnostic overlay is drawn in a pass of its own.
             s.frame.overlayLevel = 1;
             s.frame.smoothedFps = 47.5;
             s.world.player.mode = GameMode::Creative;
         }},
        {"overlay slow", [](Session& s) {
             s.frame.overlayLevel = 1;
             s.frame.smoothedFps = 12.0;
             s.settings.rayTracing = true;
         }},
        {"player list", [](Session& s) { s.input.scripted.keys[kKeyTab] = 1; }},
        {"ark compass", [](Session& s) { s.world.inventory.slot(0) = ItemStack(static_cast<ItemId>(561), 1); }},
        {"firehouse compass offhand", [](Session& s) {
             s.world.inventory.offhand() = ItemStack(static_cast<ItemId>(583), 1);
         }},
        {"spent compasses", [](Session& s) { // ids left behind with nothing in them
             // The item id stays while the count is 0. The record holds what the panels make of
             // such a stack, next to the two states above that carry the same ids with a count of
             // 1.
             s.world.inventory.slot(0) = ItemStack(static_cast<ItemId>(561), 0);
             s.world.inventory.offhand() = ItemStack(static_cast<ItemId>(583), 0);
         }},
        {"spent stacks", [](Session& s) {
             s.world.inventory.slot(0) = ItemStack(static_cast<ItemId>(561), 0);
             s.world.inventory.offhand() = ItemStack(items::OreGadget, 0);
             s.world.inventory.slot(1) = ItemStack(items::Shotgun, 0);
             // Selects the spent shotgun, so the held stack, the off hand and an unselected slot
             // are all ids with a count of 0.
             s.world.inventory.selected = 1;
         }},
        {"compass worn", [](Session& s) {
             s.world.inventory.compass() = ItemStack(items::Compass, 1);
             s.world.level.journalEnabled = true;
             s.world.level.campfireSpawnValid = true;
             s.world.level.campfireSpawnX = 40;
             s.world.level.campfireSpawnZ = -60;
             s.world.level.lastDeathValid = true;
             s.world.level.lastDeathX = -30;
             s.world.level.lastDeathZ = -10;
             // Replaces the steep 89 degree pitch of drawState() with a level view, so the compass
             // is read with the player looking ahead.
             s.world.player.camera.pitch = 0.0f;
         }},
        {"car", [](Session& s) {
             Car car;
             car.model = 1;
             car.speed = 23.5f;
             car.nitro = 40.0f;
             car.rpm = 0.9f;
             car.driftCharge = 0.3f;
             car.boosting = true;
             // The driven car is the second in the list and the first is a default one, so a panel
             // that read index 0 would show other numbers and change the record.
             s.world.cars = {Car{}, car};
             s.vehicleSeat.drivenCar = 1;
         }},
        {"heist car", [](Session& s) {
             s.play.screens.heist.pending = true;
             s.play.screens.heist.target = 1;
         }},
        {"heist stock pad", [](Session& s) {
             s.play.screens.heist.pending = true;
             // The other heist state uses target 1 with the keyboard. This one changes both the
             // target and the input device, so the choices are recorded as a pad user sees them.
             s.play.screens.heist.target = 4;
             s.input.usingPad = true;
         }},
        {"fishing charge", [](Session& s) { s.fishing.beginCharge(); }},
        {"sword charging", [](Session& s) {
             s.world.inventory.slot(0) = ItemStack(items::IronSword, 1);
             s.world.inventory.selected = 0;
             s.controller = std::make_unique<PlayerController>(s.world.player);
             // The phase is written straight into the charge instead of being reached by input,
             // which fixes the moment that is drawn at 0.11 into the phase.
             s.controller->sword.phase = SwordCharge::Phase::Charging;
             s.controller->sword.phaseTime = 0.11f;
         }},
        {"sword charging, inventory open", [](Session& s) {
             s.world.inventory.slot(0) = ItemStack(items::IronSword, 1);
             s.world.inventory.selected = 0;
             s.controller = std::make_unique<PlayerController>(s.world.player);
             s.controller->sword.phase = SwordCharge::Phase::Charging;
             s.controller->sword.phaseTime = 0.11f;
             // The rest of the state equals the one before it, so what differs between the two
             // sections is due to the open inventory.
             s.inventoryScreen = std::make_unique<InventoryScreen>(s.world.inventory, s.settings);
             s.inventoryScreen->open(false);
         }},
        {"paused", [](Session& s) {
             // Overrides the Playing state that drawState() sets, with a changed time scale and a
             // held shotgun that would have panels to show in play.
             s.frame.gameState = GameState::Paused;
             s.frame.clock.scale = 2.0f;
             s.world.inventory.slot(0) = ItemStack(items::Shotgun, 1);
         }},
    };
}

// The world clock is the process's: each state starts from a fresh one and the
// clock found before is put back after.
struct ClockGuard {
    // Member initialisers run before the constructor's body, so this holds the clock as it was
    // found and not the fresh one put in its place.
    WorldClock saved = WorldClock::get();
    ClockGuard() { WorldClock::get() = WorldClock{}; }
    ~ClockGuard() { WorldClock::get() = saved; }
};

// Draws one state in a new session and returns its shapes as text in two parts, the panels first
// and the diagnostic overlays after the "-- overlays" line. The steps are ordered: defaults, then
// the state's own changes, then the input frame, then the drawing.
std::string drawState(const State& st, int width, DimId dim = DimId::Overworld)
{
    // Declared first and so destroyed last: the session is gone before the old clock is put back.
    ClockGuard clock;
    Session s;
    auto owned = std::make_unique<CaptureDevice>();
    // Moving a unique_ptr does not move the object it owns, so this reference stays good after the
    // session has taken the device over, and the shapes can still be read through it.
    CaptureDevice& dev = *owned;
    s.device = std::move(owned); // the session's HUD goes before its device
    Dimension* d = getOrCreateDimension(s.world, dim, false);
    EXPECT_NE(d, nullptr);
    s.world.activeDim = dim;
    // Set before the state is applied, since the states count their timers from it.
    s.world.now = 500.0;
    s.world.stepLength = 1.0f / 60.0f;
    s.world.player.pos = {10.5f, 70, -20.5f};
    s.world.player.camera.yaw = 30.0f;
    s.world.player.camera.pitch = 89.0f;
    s.world.player.mode = GameMode::Creative;
    s.frame.gameState = GameState::Playing;
    // Without a real input device the keys and buttons come from the scripted arrays, which are
    // cleared so that a state holds down only what it names.
    s.input.device = nullptr;
    s.input.scripted.keys.fill(0);
    s.input.scripted.mouse.fill(0);
    // Has to come after the defaults, which would overwrite it, and before beginFrame(), which
    // takes up scripted keys such as the Tab of the player list state.
    st.set(s);
    s.input.beginFrame(s.world.now);
    // Whatever starting the HUD writes to the error stream is caught and dropped, so it does not
    // fill the test's output once per state and width.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(s.hud.init(dev));
    testing::internal::GetCapturedStderr();
    s.hud.begin(width, 720, width, 720);
    // Throws away anything recorded while the HUD was starting, so the first part holds the panels
    // alone.
    dev.shapes.clear();
    HudRefs h = hudRefs(s);
    drawHudPanels(h);
    std::string out = uitest::shapesSumText(dev.shapes) + "-- overlays\n";
    // Cleared between the parts, or the panels' shapes would be counted again among the overlays.
    dev.shapes.clear();
    drawDiagnosticOverlays(h);
    out += uitest::shapesSumText(dev.shapes);
    dev.shapes.clear();
    return out;
}

} // namespace

TEST(HudRecords, EveryPlayerStateDrawsItsPanelsAsRecorded)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    std::string text;
    // Each state gives two sections in a row, "plain 1280" and then "plain 960", so a layout that
    // depends on the width is held at both.
    for (const State& st : states())
        for (const int width : {1280, 960}) {
            SCOPED_TRACE(st.name);
            text += "== " + std::string(st.name) + " " + std::to_string(width) + "\n" + drawState(st, width);
        }
    // The whole text is compared in one go after the loops, so the scoped trace names the state
    // only for failures inside drawState().
    testsupport::expectMatchesRecord("hud_panel_draws", text);
}

// The HUD's name tables and small frames: every block's ore label and thumb
// colour, every biome and dimension name one past each end, play times over
// their unit edges, the compass bar's mapping, and each frame helper's draw.
TEST(HudRecords, NameTablesFramesAndCompassAsRecorded)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::string text;
    char buf[200];
    // Returns a copy of the shared buffer. That is what allows two calls in one expression below:
    // the second call overwrites buf, but the first result is already a string of its own.
    auto colour = [&](const glm::vec4& c) {
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
        return std::string(buf);
    };
    for (int b = 0; b < kBlockCount; ++b)
        text += "block " + std::to_string(b) + " ore " + colour(oreLabelColor(static_cast<BlockId>(b))) + " thumb " +
                colour(blockThumbColor(static_cast<BlockId>(b))) + "\n";
    // Goes below zero and on to 80, so that the record also keeps the name given to an index that
    // has no biome.
    for (int b = -2; b <= 80; ++b)
        text += "biome " + std::to_string(b) + " " + biomeName(b) + "\n";
    for (int d = 0; d <= 16; ++d)
        text += "dim " + std::to_string(d) + " " + dimensionDisplayName(static_cast<uint8_t>(d)) + "\n";
    // The pairs sit on the unit edges: 59.9 and 60 for the minute, 3599 and 3600 for the hour,
    // 86399 and 86400 for the day. 90061 is one day, one hour, one minute and one second, so each
    // unit is 1.
    for (const float t : {0.0f, 0.4f, 59.0f, 59.9f, 60.0f, 61.0f, 3599.0f, 3600.0f, 3661.0f, 86399.0f, 86400.0f, 90061.0f})
        text += "time " + std::to_string(t) + " " + fmtPlaytime(t) + "\n";
    std::array<uint8_t, 16> hash{};
    for (size_t i = 0; i < hash.size(); ++i)
        hash[i] = static_cast<uint8_t>(i * 37 + 5);
    text += "skin " + skinCellText(hash, false) + " / " + skinCellText(hash, true) + "\n";
    text += "counts " + formatBlockCounts({}) + " / " +
            formatBlockCounts({{BlockId::Stone, 12}, {BlockId::Dirt, 1}, {BlockId::Air, 3}}) + "\n";
    // Steps the angle from -2.00 to 2.00 by 0.25. The flag is reset on each pass, so a true value
    // cannot carry over from the angle before.
    for (int a = -8; a <= 8; ++a) {
        bool outside = false;
        const float angle = static_cast<float>(a) * 0.25f;
        const float pos = compassBarPosition(angle, &outside);
        std::snprintf(buf, sizeof buf, "bar %.2f -> %.4f %d\n", angle, pos, outside ? 1 : 0);
        text += buf;
    }
    for (const glm::vec3 f : {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0),
                              glm::vec3(0.6f, 0.3f, -0.6f), glm::vec3(0, 1, 0)}) {
        // Looking straight up leaves no horizontal part, and normalising a zero vector gives no
        // usable numbers. The tiny x keeps the length above zero: (0, 1, 0) then yields a right
        // vector of (1, 0, 0), and the other headings hardly change.
        const glm::vec3 right = glm::normalize(glm::vec3(-f.z, 0, f.x) + glm::vec3(1e-6f, 0, 0));
        std::snprintf(buf, sizeof buf, "heading %.1f,%.1f,%.1f -> %.3f bearings %.3f %.3f %.3f\n", f.x, f.y, f.z,
                      compassHeadingDegrees(f), locatorBearing(f, right, {10, 0}), locatorBearing(f, right, {0, -10}),
                      locatorBearing(f, right, {-3, 4}));
        text += buf;
    }
    // 999.6 and 1000 stand on either side of the thousand, the first one rounding up to it, so the
    // record shows where the form of the text changes.
    for (const float d : {0.0f, 0.4f, 12.6f, 999.0f, 999.6f, 1000.0f, 1049.0f, 12345.0f})
        text += "distance " + guideDistance(d) + "\n";
    text += std::string("alt ") + altKeyLabel() + "\n";

    uitest::CaptureHud cap;
    const glm::vec4 accent{0.4f, 0.9f, 1, 0.9f}, fill{0.01f, 0.03f, 0.06f, 0.8f};
    text += "-- frames\n";
    hudDigitalFrame(cap.hud, 100, 50, 300, 28, accent, fill);
    hudDigitalFrame(cap.hud, 10, 600, 12, 8, accent, fill);
    float y = 40;
    drawProfilerRow(cap.hud, y, accent, "world", 3.25, 11.5);
    drawInspectorRow(cap.hud, 30, y, "speed 4", accent);
    // Printing y after the two rows puts the place where they left it into the record, and the
    // world info row below starts from the same value.
    std::snprintf(buf, sizeof buf, "y %.1f\n", y);
    text += buf;
    // The rectangle starts at x = 200 and is 100 wide. The left bound moves from well before it,
    // through it at 250, to well past it at 500, so uncut, cut and empty results are covered by
    // one loop.
    for (const float left : {0.0f, 150.0f, 250.0f, 400.0f, 500.0f})
        fillClippedRect(cap.hud, 200, 300, 100, 20, fill, left, 120);
    drawWorldInfoRow(cap.hud, menukit::Icon::Game, "Seed", "12345", 300, y, 0.75f, 2.0f, accent, fill);
    // The comma joins the formatting and the append into a single statement, which is the loop's
    // whole body. Split into two statements without braces, only the last chip would reach the
    // text.
    for (const float x : {100.0f, 900.0f, 1150.0f})
        std::snprintf(buf, sizeof buf, "chip %.1f\n",
                      drawInfoChip(cap.hud, menukit::Icon::Settings, "Peaceful", x, 400, 80, 1120, 0.9f, 1.5f)),
            text += buf;
    hudCenterText(cap.hud, 640, 500, 1.4f, accent, "CENTRED LINE");
    // The three fits are a text with room to spare, one that is too long for its width, and an
    // empty one, where a division by the text's width would have nothing to divide by.
    std::snprintf(buf, sizeof buf, "fit %.3f %.3f %.3f\n", invFitScale(cap.hud, "SHORT", 400, 1.2f),
                  invFitScale(cap.hud, "A MUCH LONGER LINE OF TEXT TO FIT", 120, 1.2f), invFitScale(cap.hud, "", 10, 1));
    text += buf;
    text += uitest::shapesSumText(cap.take());

    text += "-- compass\n";
    // The marks are seen from (0, 0). For the first heading, towards negative z, HOME lies nearly
    // ahead, DEATH to the right and BEHIND at the back, while FAR GATE is in nearly the same
    // direction as HOME but 5000 away.
    const std::vector<CompassMarker> markers = {
        {{10, -60}, "HOME", {1, 1, 1}, 0},     {{60, 0}, "DEATH", {1, 0.3f, 0.3f}, 1},
        {{-40, -40}, "GOAL", {1, 0.8f, 0.2f}, 2}, {{0, 80}, "BEHIND", {0.3f, 1, 0.3f}, 3},
        {{5, -5000}, "FAR GATE", {0.6f, 0.4f, 1}, 4}, {{-70, 5}, "TRACK", {0.2f, 0.9f, 0.9f}, 6},
    };
    for (const glm::vec3 f : {glm::vec3(0, 0, -1), glm::vec3(0.7071f, 0, -0.7071f)}) {
        // The right vector has to belong to the heading: for (0, 0, -1) it is (1, 0, 0). A wrong
        // sign would mirror the marks on the bar.
        const glm::vec3 right(-f.z, 0, f.x);
        drawCompassBar(cap.hud, 640, 20, 600, f, right, {0, 0}, markers, {"PIN A", "PIN B"}, true);
        drawCompassBar(cap.hud, 640, 20, 600, f, right, {0, 0}, {}, {"PIN A"}, false);
        text += uitest::shapesSumText(cap.take()) + "--\n";
    }
    LocatorPanel panel;
    panel.kicker = "QUEST";
    panel.title = "FIND THE GATE";
    panel.body = "North of the lake";
    panel.footer = "Hold Alt";
    panel.hasTarget = true;
    panel.bearing = 0.6f;
    panel.distance = 1234.0f;
    // The last argument is true at 0.0 and 0.5 and false at 1.0, so the panel is recorded at three
    // times and with both values of the flag.
    for (const float t : {0.0f, 0.5f, 1.0f}) {
        drawLocatorPanel(cap.hud, panel, 1260, 80, t, t < 0.6f);
        text += uitest::shapesSumText(cap.take()) + "--\n";
    }
    // The same panel again without a target. The bearing and distance keep their old values, so
    // the record shows whether they are still drawn.
    panel.hasTarget = false;
    drawLocatorPanel(cap.hud, panel, 1260, 80, 1.0f, false);
    text += uitest::shapesSumText(cap.take());

    text += "-- wheel\n";
    for (const GameMode m : {GameMode::Survival, GameMode::Creative}) {
        // One wheel serves all five points of a mode, so what it remembers from one point goes on
        // to the next, and their order is part of the result.
        GameModeWheel wheel;
        wheel.open(m, 10.0);
        // The points are the centre, 160 above it, 160 to its right, one to the lower left and one
        // far out near the corner. Together they cover the middle, several directions and a
        // pointer well outside the ring.
        for (const glm::vec2 p : {glm::vec2(640, 360), glm::vec2(640, 200), glm::vec2(800, 360), glm::vec2(500, 500),
                                  glm::vec2(1200, 700)}) {
            const GameModeWheel::Result r = wheel.update(p, {1280, 720}, false, true, false, 10.5);
            wheel.render(cap.hud);
            std::snprintf(buf, sizeof buf, "at %.0f,%.0f hovered %d chosen %d closed %d\n", p.x, p.y, wheel.hovered,
                          r.chosen ? 1 : 0, r.closed ? 1 : 0);
            text += buf + uitest::shapesSumText(cap.take());
        }
        // Differs from the calls above in the second flag, which is now false and stands for
        // letting go, with the pointer 160 right of the centre. The line records whether that
        // chooses a mode and whether the wheel is still open.
        const GameModeWheel::Result r = wheel.update({800, 360}, {1280, 720}, false, false, false, 11.0);
        std::snprintf(buf, sizeof buf, "released chosen %d mode %d open %d\n", r.chosen ? 1 : 0,
                      static_cast<int>(r.mode), wheel.isOpen() ? 1 : 0);
        text += buf;
    }
    testsupport::expectMatchesRecord("hud_names_frames_compass", text);
}

// What the HUD's helpers make of their inputs, each over its edges: the lines,
// labels and colours of every panel that has a text of its own.
TEST(HudRecords, EveryPanelHelperOverItsEdges)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::string text;
    char buf[200];
    auto colour = [&](const glm::vec4& c) {
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
        return std::string(buf);
    };
    // Writes one labelled line. Several loops below use the same label for all their lines, so
    // there only the position tells the cases apart and the loops' order must be kept.
    auto line = [&](const std::string& what, const std::string& v) { text += what + " = " + v + "\n"; };
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f})
        for (const glm::vec3 src : {glm::vec3(5, 70, 0), glm::vec3(0, 70, 5), glm::vec3(-3, 70, -3), glm::vec3(0, 70, 0)}) {
            const glm::vec2 d = hitMarkerDirection({0, 70, 0}, yaw, src);
            std::snprintf(buf, sizeof buf, "hit %.0f %.0f,%.0f -> %.3f,%.3f", yaw, src.x, src.z, d.x, d.y);
            text += std::string(buf) + "\n";
        }
    line("peek", portalPeekHint(true, "SHIFT") + " | " + portalPeekHint(false, "SHIFT"));
    for (const float sp : {0.0f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 10.0f})
        line("time " + std::to_string(sp), timeBadgeText(sp, false) + " | " + timeBadgeText(sp, true) + " | " +
                                                colour(timeBadgeColour(sp)));
    line("vein", oreVeinLine("diamond ore", 10, -54, 300, 42));
    for (const float sp : {-30.0f, -0.5f, 0.0f, 0.4f, 0.5f, 5.0f, 12.9f, 13.0f, 40.0f, 99.99f})
        line("speed " + std::to_string(sp), speedBannerText(sp) + " | " + gearLetter(sp) + " | " + speedReadout(sp));
    // Three charges, two boost and two drift values make twelve lines, all labelled "car", with
    // drifting changing fastest.
    for (const float lc : {0.0f, 0.4f, 1.0f})
        for (const bool boost : {false, true})
            for (const bool drifting : {false, true})
                line("car", carBoostLabel(lc, boost, drifting, 30.5f));
    for (const bool pump : {false, true})
        for (const bool reload : {false, true})
            line("shotgun", shotgunLine(2, 14, 1, 3, pump, reload) + " | " + shotgunLine(0, 0, 0, 0, pump, reload));
    // Starts at -1, below the first target, so the record also keeps what an unknown target gives.
    for (int t = -1; t <= 4; ++t) {
        std::string choices;
        for (const std::string& c : heistPadChoices(t))
            choices += c + "; ";
        line("heist " + std::to_string(t), heistChoiceLine(t) + " | " + choices + heistNoticeTitle("car"));
    }
    for (int mode = -1; mode <= 6; ++mode)
        line("ammo " + std::to_string(mode), liquidAmmoText(mode, false, 9, 23) + " | " + liquidAmmoText(mode, true, 0, 0));
    // The casts reach values on both ends that need not name a mode, which records the label used
    // as a fallback.
    for (int m = -1; m <= 11; ++m)
        line("mode " + std::to_string(m), gameModeLabel(static_cast<GameMode>(m)));
    line("current", currentLine("NORTH"));
    for (const float h : {-1.0f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 5.0f})
        line("getup " + std::to_string(h), std::to_string(ragdollGetUpShare(h)));
    // 59.9 and 60 stand at the minute's edge, 3599 and 3600 at the hour's. 7322.5 is two hours,
    // two minutes and 2.5 seconds.
    for (const double t : {0.0, 59.9, 60.0, 3599.0, 3600.0, 7322.5})
        line("speedrun", speedrunLine(t));
    line("tutorial", tutorialHeader(3, "Craft") + " | " + tutorialHeader(0, ""));
    line("building", buildingPrompt("House", false, "") + " | " + buildingPrompt("Tower", true, "Stone walls"));
    line("villager", villagerPrompt("Ada", "Smith"));
    // The second number is c / 2 in whole numbers: 0 for chamber 1, 4 for chamber 9 and 12 for
    // chamber 24.
    for (const int c : {0, 1, 9, 24})
        line("chamber", chamberHeader(c, c / 2) + " | " + chamberClearedTitle(c));
    for (const float g : {-1.0f, 0.0f, 0.04f, 2.5f, 10.0f})
        line("gate", chamberGateLine(g) + " | " + asteroidLine(g));
    // The samples lie close together near the start and near the end, where the card's opacity
    // changes, and wide apart in between. -1 and 9.5 lie outside the card's run.
    for (const float t : {-1.0f, 0.0f, 0.2f, 0.5f, 1.0f, 4.0f, 8.0f, 8.5f, 9.0f, 9.5f})
        line("trail " + std::to_string(t), std::to_string(trailCardAlpha(t)));
    line("journal", journalTrailTitle("Find the gate", 2) + " | " + journalMarkerName("Gate"));
    for (int f = -1; f <= 5; ++f)
        line("fish " + std::to_string(f), fishingLine(f));
    line("carinfo", carInfoLine("Evco 3", "chase", "Radio 1"));
    for (const bool unlocked : {false, true})
        for (const bool over : {false, true}) {
            std::string lines;
            for (const BlockId b : {BlockId::Stone, static_cast<BlockId>(0)})
                for (const std::string& l : arkGatePrompt(b, unlocked, over, "the Ark"))
                    lines += l + "; ";
            line("ark gate", lines);
        }
    for (int e = 0; e <= 4; ++e) {
        std::string lines;
        for (const std::string& l : arkAltarPrompt(static_cast<uint8_t>(e)))
            lines += l + "; ";
        line("altar " + std::to_string(e), lines);
    }
    // seen is carried from one call to the next and starts at -1, which is neither false nor true,
    // so the first call has no earlier state to compare with. The digits show at which steps a
    // start is reported, including the second rise after a fall.
    int8_t seen = -1;
    std::string starts;
    for (const bool started : {false, false, true, true, false, true})
        starts += campaignJustStarted(seen, started) ? "1" : "0";
    line("campaign", starts);
    for (int t = -1; t <= 12; ++t)
        line("threat " + std::to_string(t), threatCardName(t));
    // Stage values are cast from plain numbers, and 255 is far beyond the named ones, so the
    // fallback is recorded too.
    for (const int st : {0, 1, 2, 3, 4, 5, 6, 7, 8, 255}) {
        const WinterStep w = winterQuestStep(static_cast<WinterQuest::Stage>(st));
        // Either text can be null, and building a std::string from a null pointer is undefined, so
        // null is written out as a word of its own.
        line("winter " + std::to_string(st), std::string(w.title ? w.title : "(null)") + " | " + (w.text ? w.text : "(null)"));
    }
    // Three counts, three pressed values and both carrying states give 18 lines with one label.
    // Some pair a pressed value with no droppers at all.
    for (const size_t droppers : {size_t{0}, size_t{1}, size_t{2}})
        for (const uint32_t pressed : {0u, 1u, 3u})
            for (const bool carrying : {false, true})
                line("step", chamberStepLine(droppers, pressed, carrying));
    line("cleared", chamberClearedLine("Next room") + " | " + chamberClearedLine(nullptr));
    // Covers no offset, the four straight directions, two equal diagonals and (5, -9), where one
    // axis outweighs the other.
    for (const glm::vec2 d : {glm::vec2(0, 0), glm::vec2(2, 2), glm::vec2(3, 0), glm::vec2(-3, 0), glm::vec2(0, 3),
                              glm::vec2(0, -3), glm::vec2(5, -9), glm::vec2(-2.5f, 2.5f)})
        line("death dir", deathDirection(d.x, d.y));
    // The two places are 10.2, 3.8 and 30.6 apart along the axes, none of them whole, so the
    // record fixes how the line rounds.
    line("death", lastDeathLine({0.5f, 64, 0.5f}, {10.7f, 60.2f, -30.1f}));
    line("held", heldItemLabel("diamond_sword") + " | " + heldItemLabel(""));
    // Runs from -1 to 300 through ids that are liquids and ids that are not, so the record holds
    // the result for no liquid beside the tints.
    for (const int b : {-1, 0, 8, 15, 16, 17, 95, 108, 137, 300}) {
        const LiquidOverlay o = liquidOverlayFor(b);
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f tile %d", o.r, o.g, o.b, o.a, o.tile);
        line("liquid " + std::to_string(b), buf);
    }
    // The campfire lies in dimension 0 and the last death in dimension 1, and nothing is set for
    // dimension 2. The loop thus shows that each mark is listed by its dimension, and what an
    // empty list gives.
    LevelData level;
    level.campfireSpawnValid = true;
    level.campfireSpawnDim = 0;
    level.campfireSpawnX = 12;
    level.campfireSpawnZ = -7;
    level.lastDeathValid = true;
    level.lastDeathDim = 1;
    level.lastDeathX = 40;
    level.lastDeathZ = 41;
    for (int dim = 0; dim <= 2; ++dim) {
        std::string marks;
        for (const CompassMarker& m : worldMarkers(level, dim)) {
            std::snprintf(buf, sizeof buf, "%s@%.1f,%.1f t%d; ", m.name.c_str(), m.pos.x, m.pos.y, m.type);
            marks += buf;
        }
        line("markers " + std::to_string(dim), marks);
    }
    line("profile", playerProfileLine("a1b2", "she/her", "green") + " | " + playerProfileLine("", "", ""));
    testsupport::expectMatchesRecord("hud_panel_helpers", text);
}

// The guides each dimension shows over play: its own panels and banners with
// the journal on, drawn for every dimension (and the guide state of a fresh
// session in each).
TEST(HudRecords, EveryDimensionDrawsItsGuides)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    // Survival is set here because drawState() starts in Creative. Everything else keeps the
    // defaults, so the sections differ only by dimension.
    const State journal{"journal on", [](Session& s) {
                            s.world.level.journalEnabled = true;
                            s.world.player.mode = GameMode::Survival;
                        }};
    std::string text;
    // Each dimension gets a session of its own, so no guide state passes from one to the next. A
    // new dimension raises kDimCount and adds a section at the end of the record.
    for (int dim = 0; dim < kDimCount; ++dim)
        text += "== dim " + std::to_string(dim) + "\n" + drawState(journal, 1280, static_cast<DimId>(dim));
    testsupport::expectMatchesRecord("hud_dimension_guides", text);
}

} // namespace hud_records
