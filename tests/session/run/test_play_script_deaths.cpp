// A new Survival player's deaths on scripted input, as a first evening goes: the
// mode guide over a world at night with a zombie beside it (the world runs on),
// a blow from behind (the HUD points at it), death, NO on the death screen and
// the world opened again from the list (the guide again, the world runs on
// again), a second death while tapping Space (no choice taken unseen) answered
// with Enter (respawn, not the menu), a bed under leaves that promises nothing,
// a clear bed that is kept, hunger run out that says why health goes, and the
// settings' Quality preset stepped back with Left and with its "<" arrow.

#include "support/HudPointer.h"
#include "support/GlTestSupport.h"
#include "support/PlayHarness.h"
#include "block/BlockId.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "render/Screenshots.h"
#include "session/hud/HudPanels.h"
#include "ui/Chat.h"
#include "util/Paths.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

using namespace playtest;

// Drives a game session pass by pass and gathers what it sees in one DeathRun, whose fields the
// test checks after play returns. The agent picks a step function by r.phase; that function acts
// at fixed distances from phaseFrame and hands over through next. Later phases build on what
// earlier ones leave behind: the second death screen opens on the first one's answer, the bed
// deaths rely on the row chosen after that, and the sweep needs the row height found just before
// it. Reordering phases therefore changes what the checks mean.
constexpr int kSpace = 32, kLeft = 263;

void deathShot(Session& s, const char* name)
{
    writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
}

// Finds head anywhere in a line, among all the lines the chat still holds, so a message from an
// earlier phase matches too. The searched texts must differ for that reason: "[BED] Spawn not set"
// does not contain "[BED] Spawn set", so the refused bed cannot pass for the clear one.
bool saidLine(const Session& s, const std::string& head)
{
    for (const Chat::Line& l : s.chat.lines)
        if (l.text.find(head) != std::string::npos)
            return true;
    return false;
}

// Yaw is measured from +x towards +z and pitch is positive upwards, both in degrees. With d = (2,
// -1.5, 0) the yaw is 0 and the pitch is asin(-1.5 / 2.5), about -37. The target must not be the
// eye position itself, since the length is a divisor.
void lookToward(Player& p, const glm::vec3& target)
{
    const glm::vec3 d = target - p.eyePos();
    p.camera.yaw = glm::degrees(std::atan2(d.z, d.x));
    p.camera.pitch = glm::degrees(std::asin(d.y / glm::length(d)));
    p.syncCamera();
}

Entity* zombieNear(Session& s, const glm::vec3& at)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return nullptr;
    Entity& z = d->entities->spawn(EntityType::Zombie, at);
    return &z;
}

// Clears the alive flag instead of erasing entries, so the container does not change under the
// loop. It takes in the zombies of the whole current dimension, not just those the script spawned.
void killZombies(Session& s)
{
    if (Dimension* d = currentDimension(s.world); d != nullptr && d->entities)
        for (Entity& e : d->entities->mutableEntities())
            if (e.type == EntityType::Zombie)
                e.alive = 0;
}

// A bed two cells ahead of the player along +x, its head at +z, the air over it
// clear, and a leaf block at the given height above the foot (0 none).
glm::ivec3 placeBed(Session& s, int leavesAt)
{
    Dimension* d = currentDimension(s.world);
    const glm::vec3 p = s.world.player.pos;
    // floor, not a plain cast, picks the cell: x = -3.4 lies in cell -4, while a cast gives -3.
    // The 0.01 lifts feet resting a hair below a block boundary, such as 63.995, into cell 64.
    const glm::ivec3 foot(static_cast<int>(std::floor(p.x)) + 2, static_cast<int>(std::floor(p.y + 0.01f)),
                          static_cast<int>(std::floor(p.z)));
    // Clearing comes first, because it covers the bed's own two cells and three cells above them;
    // done later it would wipe out the bed and the leaves.
    for (int dy = 0; dy <= 3; ++dy)
        for (int dz = 0; dz <= 1; ++dz)
            d->world.setBlock(foot.x, foot.y + dy, foot.z + dz, BlockId::Air);
    d->world.setBlockWithState(foot.x, foot.y, foot.z, BlockId::Bed, 0);
    d->world.setBlockWithState(foot.x, foot.y, foot.z + 1, BlockId::Bed, 8);
    if (leavesAt > 0)
        d->world.setBlock(foot.x, foot.y + leavesAt, foot.z, BlockId::LeavesOak);
    // The aim is set here because bedSteps clicks four passes after placing the bed and does not
    // turn the camera itself.
    lookToward(s.world.player, glm::vec3(foot) + glm::vec3(0.5f, 0.3f, 0.5f));
    return foot;
}

// The flags start false and the markers negative, so a phase that is never reached fails its
// checks instead of passing unnoticed.
struct DeathRun {
    // The stderr trace prints these as numbers counted from Menus = 0, so Fight shows as phase 4.
    // A new entry shifts the numbers after it.
    enum Phase {
        Menus, Form, Enter, Guide, Fight, Dying, DeadFirst, ToList, Reloaded, SecondDeath, Respawned,
        BedLeaves, DieLeaves, AfterLeaves, BedClear, DieClear, AfterClear, Starving, Pause, Settings, FindRow, Sweep,
        Done
    };
    Phase phase = Menus;
    // phaseFrame is the pass in which the phase was entered; the step functions time themselves
    // from it. tries belongs to the walk through the main menu and goes back to 0 before the
    // second walk.
    int phaseFrame = 0, tries = 0;
    bool typed = false;
    glm::ivec3 bed{0};
    float timeBefore = 0.0f;
    // what was seen
    bool guideAtEntry = false, ranUnderGuide = false, guideAfterReload = false, ranAfterReload = false;
    bool hitMarked = false, hitBehind = false, diedToZombie = false, quitToMenu = false, reopened = false;
    bool earlyEnterIgnored = false, secondOpenedOnLastAnswer = false, secondEnterRespawned = false;
    bool leavesRefused = false, leavesNoPromise = false, leavesNoBrokenPromise = false;
    bool clearSet = false, wokeAtBed = false;
    bool starvingTold = false, starvingHurt = false;
    // sweep holds one character per change of direction, not one per click.
    std::string presetBefore, presetAfterLeft, sweep;
    // In HUD units; a negative value means the preset row has not been found yet.
    float rowY = -1.0f;
    float sweepX = 0.0f;
    bool capturedHit = false;
    int hitAt = -1;
};

// The agent has already dispatched for this pass, so the new phase first runs in the next one, at
// phaseFrame + 1.
void next(DeathRun& r, DeathRun::Phase p, int frame)
{
    std::fprintf(stderr, "deaths script: phase %d at pass %d\n", static_cast<int>(p), frame);
    r.phase = p;
    r.phaseFrame = frame;
}

// Night, and a zombie spawned a step away; remembers the clock.
void zombieBeside(Session& s, DeathRun& r, const glm::vec3& offset)
{
    s.world.weather.timeOfDay = 0.85f;
    // Full health again, so that damage taken earlier does not bring death forward.
    s.world.player.health = s.world.player.maxHealth;
    r.timeBefore = s.world.weather.timeOfDay;
    zombieNear(s, s.world.player.pos + offset);
}

// The guide is up and the world went on beneath it: the time of day moved.
bool worldRan(Session& s, const DeathRun& r)
{
    // An exact comparison is enough, as the clock only has to have moved at all. The guide must
    // still be open, so callers ask before they press Space.
    return s.modeGuide.open && s.world.weather.timeOfDay != r.timeBefore;
}

// Enter takes whichever row is highlighted. SecondDeath leaves the death screen on the respawn
// answer, and this relies on that.
void dieAndRespawnSteps(Session& s, DeathRun& r, Script& script, int frame, DeathRun::Phase then)
{
    const int32_t state = s.frame.gameState;
    if (frame == r.phaseFrame + 1)
        s.world.player.health = 0.0f;
    if (frame == r.phaseFrame + 30 && state == GameState::Dead)
        script.key(kEnter);
    // Moves on whether or not the respawn worked; the phase that follows has to check the outcome.
    if (frame == r.phaseFrame + 45)
        next(r, then, frame);
}

void settingsSteps(Session& s, DeathRun& r, Script& script, int frame)
{
    const int32_t state = s.frame.gameState;
    Settings& set = s.settings;
    switch (r.phase) {
    case DeathRun::Pause:
        if (frame == r.phaseFrame + 1)
            script.key(kEscape);
        if (frame == r.phaseFrame + 30 && state == GameState::Paused) {
            for (int i = 0; i < 3; ++i) // RESUME, SAVE, MODE GUIDE, SETTINGS
                script.key(kDown);
            script.key(kEnter);
        }
        // Both conditions matter: the queued keys must be played out and the settings screen must
        // be up before Left is sent.
        if (frame > r.phaseFrame + 40 && script.idle() && state == GameState::SettingsMenu)
            next(r, DeathRun::Settings, frame);
        return;
    case DeathRun::Settings:
        if (frame == r.phaseFrame + 20) {
            // A known starting value: the test expects the preset still to read "custom" ten
            // passes after Left.
            set.graphicsPreset = "custom";
            r.presetBefore = set.graphicsPreset;
            script.key(kLeft); // the first row, Quality preset, is highlighted
        }
        if (frame == r.phaseFrame + 30) {
            r.presetAfterLeft = set.graphicsPreset;
            next(r, DeathRun::FindRow, frame);
        }
        return;
    case DeathRun::FindRow: {
        // The pointer walks down the middle of the rows until the preset row answers.
        const int k = frame - r.phaseFrame;
        // The hover seen now belongs to the pointer placed one pass ago, hence k - 1. Found at k =
        // 26, the pointer stood at 40 + 4 * 25 = 140, and rowY becomes 160.
        if (s.ui.lastHover == "choice:Quality preset" && r.rowY < 0.0f) {
            // The pointer of the pass before met the row's top edge; its middle is lower.
            r.rowY = 40.0f + 4.0f * static_cast<float>(k - 1) + 20.0f;
            r.sweepX = s.hud.width - 4.0f;
            next(r, DeathRun::Sweep, frame);
            return;
        }
        s.input.scripted.cursor = testsupport::hudToWindow(*s.window, {s.hud.width * 0.55f, 40.0f + 4.0f * static_cast<float>(k)});
        // Gives up once the pointer has gone down to 40 + 4 * 151 = 644; rowY stays negative and
        // the test reports the row as not found.
        if (k > 150)
            next(r, DeathRun::Done, frame);
        return;
    }
    // The phase's first pass has k = 1, so the pointer moves once before the first click, which
    // lands 12 units from the right edge. After that a round is press at 0, release at 2, and read
    // and move left at 3.
    case DeathRun::Sweep: {
        // Right to left along the row: a click every four passes, each from "fast".
        const int k = (frame - r.phaseFrame) % 4;
        s.input.scripted.cursor = testsupport::hudToWindow(*s.window, {r.sweepX, r.rowY});
        if (k == 0) {
            // "fast" has a neighbour on either side, so the result shows which way a click
            // stepped: "fancy" for forward, "potato" for back.
            set.graphicsPreset = "fast";
            set.applyGraphicsPreset();
            s.input.onMouseButton(0, 1, s.input.scripted.cursor.x, s.input.scripted.cursor.y);
            script.mouse(0);
        }
        if (k == 2)
            s.input.onMouseButton(0, 0, s.input.scripted.cursor.x, s.input.scripted.cursor.y);
        if (k == 3) {
            const std::string& p = set.graphicsPreset;
            // A click past the row's end steps nothing and is not counted.
            const char way = p == "fancy" ? '>' : p == "potato" ? '<' : '.';
            // Repeats are dropped: clicks giving fancy, fancy, fancy leave ">", while fancy,
            // fancy, potato leave "><".
            if (way != '.' && (r.sweep.empty() || r.sweep.back() != way))
                r.sweep += way;
            r.sweepX -= 8.0f;
            // Stops at 40% of the width, or at three entries, when the direction has already
            // changed twice. On a HUD 1000 wide the last click is at 400 or just above.
            if (r.sweepX < s.hud.width * 0.4f || r.sweep.size() >= 3) {
                s.window->setShouldClose(true);
                next(r, DeathRun::Done, frame);
            }
        }
        return;
    }
    default: return;
    }
}

// Both beds follow the same timing: placed at pass 2, clicked at 6, checked at 20, then a death
// and a look at the respawn. The covered bed has to come first, because its check needs
// campfireSpawnValid still false, and the clear bed sets it.
void bedSteps(Session& s, DeathRun& r, Script& script, int frame)
{
    switch (r.phase) {
    case DeathRun::BedLeaves:
        if (frame == r.phaseFrame + 2) {
            killZombies(s);
            r.bed = placeBed(s, 2);
        }
        if (frame == r.phaseFrame + 6)
            script.mouse(1);
        if (frame == r.phaseFrame + 20) {
            r.leavesRefused = saidLine(s, "[BED] Spawn not set");
            r.leavesNoPromise = !s.world.level.campfireSpawnValid;
            next(r, DeathRun::DieLeaves, frame);
        }
        return;
    case DeathRun::DieLeaves: dieAndRespawnSteps(s, r, script, frame, DeathRun::AfterLeaves); return;
    case DeathRun::AfterLeaves:
        // The Playing test also proves that the respawn happened, since the dying steps move on
        // regardless.
        r.leavesNoBrokenPromise = s.frame.gameState == GameState::Playing && !saidLine(s, "is unavailable");
        next(r, DeathRun::BedClear, frame);
        return;
    case DeathRun::BedClear:
        if (frame == r.phaseFrame + 2)
            r.bed = placeBed(s, 0);
        if (frame == r.phaseFrame + 6)
            script.mouse(1);
        if (frame == r.phaseFrame + 20) {
            r.clearSet = saidLine(s, "[BED] Spawn set") && s.world.level.campfireSpawnValid;
            next(r, DeathRun::DieClear, frame);
        }
        return;
    case DeathRun::DieClear: dieAndRespawnSteps(s, r, script, frame, DeathRun::AfterClear); return;
    case DeathRun::AfterClear: {
        const glm::vec3 p = s.world.player.pos;
        // The player must stand at the centre of the foot cell: a bed at x = 10, z = 8 means 10.5
        // and 8.5. Height is not compared.
        r.wokeAtBed = saidLine(s, "[SPAWN] You wake at your bed.") && std::fabs(p.x - (r.bed.x + 0.5f)) < 0.01f &&
                      std::fabs(p.z - (r.bed.z + 0.5f)) < 0.01f;
        next(r, DeathRun::Starving, frame);
        return;
    }
    case DeathRun::Starving: {
        // Hunger run out at Normal: health goes a point every 3 s, and the chat says why.
        Player& pl = s.world.player;
        if (frame == r.phaseFrame + 1) {
            pl.hunger = 0.0f;
            pl.health = 6.0f;
        }
        // At 60 passes a second, 200 passes are about 3.3 s, just past the first loss at 3 s.
        if (frame == r.phaseFrame + 200) {
            r.starvingTold = saidLine(s, "[HEALTH] You are starving and losing health. Eat something.");
            r.starvingHurt = pl.health < 6.0f;
            // Refilled so that starvation does not go on hurting the player during the menu
            // phases.
            pl.hunger = pl.maxHunger;
            next(r, DeathRun::Pause, frame);
        }
        return;
    }
    default: return;
    }
}

void firstWorldSteps(Session& s, DeathRun& r, Script& script, int frame)
{
    const int32_t state = s.frame.gameState;
    Player& p = s.world.player;
    switch (r.phase) {
    case DeathRun::Guide:
        if (frame == r.phaseFrame + 1) {
            r.guideAtEntry = s.modeGuide.open;
            // The zero drops the vertical part of the view, so the zombie stands level with the
            // player's position. The distance is 1.5 for a level view and shrinks as the camera
            // tilts.
            zombieBeside(s, r, p.camera.front() * glm::vec3(1.5f, 0.0f, 1.5f));
        }
        if (frame == r.phaseFrame + 100) {
            r.ranUnderGuide = worldRan(s, r);
            deathShot(s, "play_deaths_guide.png");
            script.key(kSpace);
        }
        if (frame == r.phaseFrame + 110 && !s.modeGuide.open) {
            killZombies(s);
            // The next one comes from behind, out of view.
            zombieBeside(s, r, -p.camera.front() * glm::vec3(1.4f, 0.0f, 1.4f));
            next(r, DeathRun::Fight, frame);
        }
        return;
    case DeathRun::Fight:
        if (p.hitFromTime > 0.0f && !r.hitMarked) {
            r.hitMarked = true;
            r.hitAt = frame;
            // For a unit vector, y above 0.7 means within about 45 degrees of straight down on the
            // HUD.
            r.hitBehind = hitMarkerDirection(p.pos, p.camera.yaw, p.hitFrom).y > 0.7f;
        }
        // Waiting ten passes leaves time to capture the hit marker while the player lives.
        // std::min keeps this from raising health that is already below 2.
        if (r.hitMarked && frame == r.hitAt + 10)
            p.health = std::min(p.health, 2.0f); // the next blow ends it
        if (state == GameState::Dead)
            return next(r, DeathRun::Dying, frame);
        // A limit of 900 passes, about 15 s, in case the zombie never kills; the later phases are
        // skipped and their checks fail.
        if (frame > r.phaseFrame + 900)
            return next(r, DeathRun::Done, frame);
        return;
    case DeathRun::Dying:
        // The player reads the death screen for two thirds of a second, then answers.
        if (frame == r.phaseFrame + 40) {
            for (const Chat::Line& l : s.chat.lines) {
                std::string low = l.text;
                for (char& c : low)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // rfind with position 0 tests the start of the line. A line counts if it begins
                // with "[death] " in any case and has "zombie" somewhere after.
                r.diedToZombie |= low.rfind("[death] ", 0) == 0 && low.find("zombie") != std::string::npos;
            }
            deathShot(s, "play_deaths_first_death.png");
            script.key(kDown); // NO / QUIT TO MENU
            script.key(kEnter);
        }
        if (frame > r.phaseFrame + 40 && script.idle() && state == GameState::MainMenu) {
            r.quitToMenu = true;
            r.tries = 0;
            next(r, DeathRun::ToList, frame);
        }
        return;
    default: return;
    }
}

void reloadSteps(Session& s, DeathRun& r, Script& script, int frame)
{
    const int32_t state = s.frame.gameState;
    Player& p = s.world.player;
    switch (r.phase) {
    case DeathRun::ToList:
        // Takes two turns: while nothing is selected Down picks the world, and once the script is
        // idle again Enter opens it.
        if (state == GameState::WorldList && script.idle() && frame > r.phaseFrame + 20) {
            script.key(s.worldPages.selected < 0 ? kDown : kEnter); // the only world
            return;
        }
        if (state == GameState::Playing) {
            r.reopened = true;
            return next(r, DeathRun::Reloaded, frame);
        }
        throughMainMenu(s, script, GameState::WorldList, r.tries);
        return;
    case DeathRun::Reloaded:
        if (frame == r.phaseFrame + 2) {
            r.guideAfterReload = s.modeGuide.open;
            zombieBeside(s, r, p.camera.front() * glm::vec3(1.5f, 0.0f, 1.5f));
        }
        if (frame == r.phaseFrame + 120) {
            r.ranAfterReload = worldRan(s, r);
            script.key(kSpace);
        }
        if (frame == r.phaseFrame + 130) {
            killZombies(s);
            next(r, DeathRun::SecondDeath, frame);
        }
        return;
    case DeathRun::SecondDeath:
        // Jumping as the blow lands: Space tapped every few passes while dying.
        if (frame == r.phaseFrame + 1)
            p.health = 0.0f;
        // Taps fall on passes 1, 5, 9 and 13. Still being dead at pass 24 then shows that none of
        // them answered the screen.
        if (frame > r.phaseFrame && frame <= r.phaseFrame + 16 && (frame - r.phaseFrame) % 4 == 1)
            script.key(kSpace);
        if (frame == r.phaseFrame + 24) {
            r.earlyEnterIgnored = state == GameState::Dead;
            // The screen keeps the answer of the first death: QUIT TO MENU.
            r.secondOpenedOnLastAnswer = s.menus.death.deathSelected == 1;
        }
        // Moves the highlight from QUIT TO MENU back to respawn, four passes ahead of Enter. The
        // choice stays for the bed deaths, which press Enter alone.
        if (frame == r.phaseFrame + 36 && state == GameState::Dead)
            script.key(kUp);
        if (frame == r.phaseFrame + 40 && state == GameState::Dead)
            script.key(kEnter);
        if (frame == r.phaseFrame + 55) {
            r.secondEnterRespawned = state == GameState::Playing && p.health == p.maxHealth;
            next(r, DeathRun::BedLeaves, frame);
        }
        return;
    default: return;
    }
}

} // namespace

// The checks after the run are EXPECT, not ASSERT, so one failure hides no other and the scratch
// folder is still removed at the end.
TEST(PlayScriptDeaths, NightDeathReloadSecondDeathBedsAndThePresetRow)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    const fs::path home = scratchHome("deaths");
    ScopedHome scopedHome(home);
    DeathRun r;
    auto agent = [&](Session& s, Script& script, int frame) {
        // A new player keeps the hints: the mode guide opens with every world.
        s.settings.gameModeHints = true;
        const int32_t state = s.frame.gameState;
        switch (r.phase) {
        case DeathRun::Menus:
            if (frame < 50)
                return;
            if (state == GameState::CreateWorld)
                return next(r, DeathRun::Form, frame);
            throughMainMenu(s, script, GameState::CreateWorld, r.tries);
            return;
        case DeathRun::Form:
            if (fillNewWorldForm(s, script, "nightfall", "1337", r.typed))
                next(r, DeathRun::Enter, frame);
            return;
        case DeathRun::Enter:
            if (state == GameState::Playing) {
                // Set directly, whatever mode the form produced, since blows and hunger have to
                // take health in the phases that follow.
                s.world.player.mode = GameMode::Survival;
                next(r, DeathRun::Guide, frame);
            }
            return;
        case DeathRun::Guide:
        case DeathRun::Fight:
        case DeathRun::Dying: firstWorldSteps(s, r, script, frame); return;
        case DeathRun::ToList:
        case DeathRun::Reloaded:
        case DeathRun::SecondDeath: reloadSteps(s, r, script, frame); return;
        case DeathRun::DeadFirst:
        case DeathRun::Respawned: return;
        case DeathRun::BedLeaves:
        case DeathRun::DieLeaves:
        case DeathRun::AfterLeaves:
        case DeathRun::BedClear:
        case DeathRun::DieClear:
        case DeathRun::AfterClear:
        case DeathRun::Starving: bedSteps(s, r, script, frame); return;
        case DeathRun::Pause:
        case DeathRun::Settings:
        case DeathRun::FindRow:
        case DeathRun::Sweep: settingsSteps(s, r, script, frame); return;
        case DeathRun::Done: s.window->setShouldClose(true); return;
        }
    };
    auto capture = [&](Session& s, int) {
        if (r.phase == DeathRun::Fight && r.hitMarked && !r.capturedHit) {
            r.capturedHit = true;
            deathShot(s, "play_deaths_hit_marker.png");
        }
        // True from the Left press until its result is read, so the shot is taken repeatedly under
        // one name.
        if (r.phase == DeathRun::Settings && s.frame.gameState == GameState::SettingsMenu && r.presetAfterLeft.empty() &&
            !r.presetBefore.empty())
            deathShot(s, "play_deaths_settings.png");
    };
    EXPECT_EQ(play(agent, capture), 0);

    EXPECT_TRUE(r.guideAtEntry) << "a new world opens with the mode guide";
    EXPECT_TRUE(r.ranUnderGuide) << "the world goes on while the guide covers the screen";
    EXPECT_TRUE(r.earlyEnterIgnored) << "Space tapped while dying takes no choice the player has not seen";
    EXPECT_TRUE(r.hitMarked) << "the zombie behind the player never struck";
    EXPECT_TRUE(r.hitBehind) << "the HUD points down, behind the player";
    EXPECT_TRUE(r.diedToZombie) << "the death names its zombie";
    EXPECT_TRUE(r.quitToMenu) << "Down and Enter on the death screen is NO, the main menu";
    EXPECT_TRUE(r.reopened) << "the world opened again from the list";
    EXPECT_TRUE(r.guideAfterReload) << "the reload shows the guide";
    EXPECT_TRUE(r.ranAfterReload) << "and the world goes on under it";
    EXPECT_TRUE(r.secondOpenedOnLastAnswer) << "the second death screen opens on the first one's answer";
    EXPECT_TRUE(r.secondEnterRespawned) << "Up and Enter after the second death respawn";
    EXPECT_TRUE(r.leavesRefused) << "a bed under leaves says the spawn is not set";
    EXPECT_TRUE(r.leavesNoPromise);
    EXPECT_TRUE(r.leavesNoBrokenPromise) << "so no respawn refuses a bed it promised";
    EXPECT_TRUE(r.clearSet) << "a clear bed sets the spawn";
    EXPECT_TRUE(r.wokeAtBed) << "and the respawn keeps it";
    EXPECT_TRUE(r.starvingHurt) << "hunger run out takes health at Normal";
    EXPECT_TRUE(r.starvingTold) << "and the chat says why";
    EXPECT_EQ(r.presetBefore, "custom");
    EXPECT_EQ(r.presetAfterLeft, "custom") << "Left on the Quality preset leaves it";
    EXPECT_GE(r.rowY, 0.0f) << "the pointer never found the Quality preset row";
    // Exactly one ">" means that at least one click stepped forward and no counted click stepped
    // back.
    EXPECT_EQ(r.sweep, ">") << "from the right: a click anywhere on the row (both arrows, the value, the label) "
                               "steps on";
    fs::remove_all(home);
}

} // namespace tevak2
