// The loop in play on scripted input, with the real window and device: after
// the world has loaded, keys walk forward for two seconds, jump, turn with the
// mouse and sneak, and the body never enters a block; the interaction ray
// reports the block and face under the view; the chat line takes a typed line
// on Enter and closes on Escape without sending; two linked openings placed in
// the world carry the body and its speed through them.

#include "support/GlTestSupport.h"
#include "support/TempHome.h"
#include "block/BlockId.h"
#include "collision/PortalOpening.h"
#include "session/run/Args.h"
#include "session/run/GameLoop.h"
#include "session/GameState.h"
#include "session/run/Screenshots.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "ui/Menus.h"
#include "util/Paths.h"
#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "world/themed/TutorialWorld.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 87;
constexpr int kSpace = 32;
constexpr int kLeftShift = 340;
constexpr int kT = 84;
constexpr int kEnter = 257;
constexpr int kEscape = 256;
constexpr int kPlayScriptF1 = 290;

bool chatHas(const Session& s, const std::string& text)
{
    for (const Chat::Line& l : s.chat.lines)
        if (l.text == text)
            return true;
    return false;
}

bool bodyInBlock(Session& s)
{
    const Dimension* d = activeDimension(s);
    return d != nullptr && Physics::boxCollides(d->world, AABB::fromFeet(s.player.pos, s.player.size));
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
    float exitSpeed = 0.0f;
    glm::vec3 exitNormal{0.0f}, exitCentre{0.0f}, afterCross{0.0f}, velAfter{0.0f};
    bool shot = false;
    int overlayLevels[3] = {-1, -1, -1}; // after each of three F1 presses
};

} // namespace

TEST(PlayScript, WalkJumpTurnSneakRayChatAndPortals)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_script");
    Args args;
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
            in.window = nullptr; // the scripted source from here on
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
        Player& p = s.player;
        if (f == 1) {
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
            s.portalGun.pairs[0].p[0] = uprightOpening(centre, glm::vec3(0.0f, 0.0f, 1.0f));
            s.portalGun.pairs[0].p[1] = uprightOpening(sc.exitCentre, sc.exitNormal);
        }
        if (f > 260 && f <= 330 && !sc.crossed)
            in.scripted.keys[kW] = 1;
        // F1 three times: the frame rate, then its profiler rows, then off.
        if (f == 332 || f == 334 || f == 336)
            in.scripted.keys[kPlayScriptF1] = 1;
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && sc.playStart < 0)
            sc.playStart = pass;
        const int f = sc.frame;
        Player& p = s.player;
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
            const Dimension* d = activeDimension(s);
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
        if (f == 333 || f == 335 || f == 337)
            sc.overlayLevels[(f - 333) / 2] = s.frame.overlayLevel;
        if (f == 335)
            writeScreenshot(*s.device, paths::exeDir() + "/play_overlay.png", s.window->fbWidth, s.window->fbHeight);
        if (f >= 340 || pass > 4000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver), 0);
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
    EXPECT_GT(glm::dot(sc.velAfter, sc.exitNormal), 1.0f) << "the speed leaves along the exit's normal";
    EXPECT_EQ(sc.overlayLevels[0], 1) << "F1 shows the frame rate";
    EXPECT_EQ(sc.overlayLevels[1], 2) << "a second F1 adds the profiler rows";
    EXPECT_EQ(sc.overlayLevels[2], 0) << "a third F1 hides the overlay";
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
    args.vsync = false;
    args.rd = 3;
    double clock = 10.0;
    int pass = 0;
    TutorialScript ts;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        in.scripted.keys.fill(0);
        if (pass == 0) {
            in.window = nullptr;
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
            ts.tutorialSeed = s.seed == TutorialWorld::kSeed;
            ts.named = s.level.worldName == "Tutorial World";
            ts.greeted = chatHas(s, "[TUTORIAL] Welcome to the Tutorial World. Complete the basic course to open "
                                    "the northern gate.");
            ts.atSpawn = glm::distance(s.player.pos, TutorialWorld::spawnPosition()) < 2.0f;
            ts.firstFolder = s.worldFolder;
        }
        if (ts.playPass > 0 && pass == ts.playPass + 20)
            writeScreenshot(*s.device, paths::exeDir() + "/play_tutorial_world.png", s.window->fbWidth,
                            s.window->fbHeight);
        if (ts.againPass > 0 && pass == ts.againPass + 1) {
            ts.secondSkipsWarning = state == GameState::Loading || state == GameState::Playing;
            ts.secondFolderDiffers = s.worldFolder != ts.firstFolder && s.seed == TutorialWorld::kSeed;
        }
        if ((ts.againPass > 0 && pass > ts.againPass + 2) || pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver), 0);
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
    EXPECT_TRUE(ts.secondSkipsWarning) << "once accepted, the entry starts the tutorial at once";
    EXPECT_TRUE(ts.secondFolderDiffers) << "each start makes a folder of its own";
}

} // namespace tevak2
