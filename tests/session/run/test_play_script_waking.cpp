// A new Survival player's bed and waking on scripted input, on seed 1337: a bed
// aimed at tall grass over a drop and a block aimed at the player's own cell
// each say why they are not placed; a bed
// with cobblestone over both halves promises nothing, a clear one is kept, a
// death among slimes and a zombie at that bed wakes the player there with no
// hostile beside it and a few seconds to act, and the pause menu's HOST DIRECT
// IP is asked with a click and then confirmed, under three boot shells' pause
// menus: by a second click, by a slow press long after, by Enter on the lit row.

#include "support/HudPointer.h"
#include "support/GlTestSupport.h"
#include "support/PlayHarness.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "net/Host.h"
#include "render/Screenshots.h"
#include "session/screens/MenuScreens.h"
#include "ui/Chat.h"
#include "ui/bootshells/BootShellNames.h"
#include "ui/Menus.h"
#include "util/Paths.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace tevak2 {
namespace {

using namespace playtest;

void wakingShot(Session& s, const char* name)
{
    writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
}

bool saidLine(const Session& s, const std::string& head)
{
    for (const Chat::Line& l : s.chat.lines)
        if (l.text.find(head) != std::string::npos)
            return true;
    return false;
}

void lookToward(Player& p, const glm::vec3& target)
{
    const glm::vec3 d = target - p.eyePos();
    p.camera.yaw = glm::degrees(std::atan2(d.z, d.x));
    p.camera.pitch = glm::degrees(std::asin(d.y / glm::length(d)));
    p.syncCamera();
}

// A bed two cells ahead along +x, its head at +z, on stone, with open air over
// it, or cobblestone right over both halves.
glm::ivec3 placeBed(Session& s, bool covered)
{
    Dimension* d = currentDimension(s.world);
    const glm::vec3 p = s.world.player.pos;
    const glm::ivec3 foot(static_cast<int>(std::floor(p.x)) + 2, static_cast<int>(std::floor(p.y + 0.01f)),
                          static_cast<int>(std::floor(p.z)));
    for (int dz = 0; dz <= 1; ++dz) {
        d->world.setBlock(foot.x, foot.y - 1, foot.z + dz, BlockId::Stone);
        for (int dy = 0; dy <= 3; ++dy)
            d->world.setBlock(foot.x, foot.y + dy, foot.z + dz, BlockId::Air);
    }
    d->world.setBlockWithState(foot.x, foot.y, foot.z, BlockId::Bed, 0);
    d->world.setBlockWithState(foot.x, foot.y, foot.z + 1, BlockId::Bed, 8);
    if (covered)
        for (int dz = 0; dz <= 1; ++dz)
            d->world.setBlock(foot.x, foot.y + 1, foot.z + dz, BlockId::Cobblestone);
    lookToward(s.world.player, glm::vec3(foot) + glm::vec3(0.5f, 0.3f, 0.5f));
    return foot;
}

int hostilesWithin(Session& s, const glm::vec3& at, float reach)
{
    Dimension* d = currentDimension(s.world);
    int n = 0;
    if (d != nullptr && d->entities)
        for (const Entity& e : d->entities->entities())
            n += e.alive && isHostile(e.type) && glm::distance(e.pos, at) <= reach ? 1 : 0;
    return n;
}

void spawnAround(Session& s, const glm::vec3& at)
{
    Dimension* d = currentDimension(s.world);
    const glm::vec3 offsets[] = {{1.2f, 0.0f, 0.0f}, {-1.2f, 0.0f, 0.4f}, {0.3f, 0.0f, -1.3f}, {0.0f, 0.0f, 2.2f}};
    for (int i = 0; i < 4; ++i)
        d->entities->spawn(i == 3 ? EntityType::Zombie : EntityType::Slime, at + offsets[i]);
}

struct WakingRun {
    enum Phase { Menus, Form, Enter, Refusals, BedCovered, BedClear, Dying, Awake, Pause, FindRow, Confirm, Done };
    Phase phase = Menus;
    int phaseFrame = 0, tries = 0;
    bool typed = false;
    glm::ivec3 bed{0};
    bool coveredRefused = false, coveredNoPromise = false, clearSet = false;
    bool bedOverDropSaid = false, ownCellSaid = false, nothingSpent = false;
    bool wokeAtBed = false;
    int hostilesBefore = 0, hostilesAtWake = -1;
    float lowestHealthInGrace = -1.0f, maxHealth = 0.0f;
    // Hosting by mouse under each boot shell's pause menu, in this order.
    static constexpr BootShell kShells[] = {BootShell::Ribbonmenu, BootShell::CubeBoot, BootShell::Whitespace};
    size_t shell = 0;
    std::string asked, hosted; // one letter per shell: y or n
    glm::vec2 row{-1.0f};
};

// The pause row of HOST DIRECT IP as the pointer finds it in each pause menu.
bool hostDirectRowUnderPointer(const std::string& hover)
{
    const std::string title = "HOST DIRECT IP";
    return hover == "cubepause:item:5" ||
           (hover.size() > title.size() && hover.compare(hover.size() - title.size(), title.size(), title) == 0);
}

void next(WakingRun& r, WakingRun::Phase p, int frame)
{
    std::fprintf(stderr, "waking script: phase %d at pass %d\n", static_cast<int>(p), frame);
    r.phase = p;
    r.phaseFrame = frame;
}

// A bed aimed at tall grass whose foot, before the grass, would hang over a drop, then planks
// aimed at the player's own cell: neither is placed, and each says why.
void refusalSteps(Session& s, WakingRun& r, Script& script, int frame)
{
    Dimension* d = currentDimension(s.world);
    Player& p = s.world.player;
    const glm::ivec3 feet(static_cast<int>(std::floor(p.pos.x)), static_cast<int>(std::floor(p.pos.y + 0.01f)),
                          static_cast<int>(std::floor(p.pos.z)));
    const int k = frame - r.phaseFrame;
    if (k == 2) {
        const glm::ivec3 grass = feet + glm::ivec3(2, 0, 0);
        for (int dx = 2; dx <= 3; ++dx)
            for (int dy = -1; dy <= 2; ++dy)
                d->world.setBlock(feet.x + dx, feet.y + dy, feet.z, BlockId::Air);
        d->world.setBlock(grass.x, grass.y - 1, grass.z, BlockId::Stone);
        d->world.setBlock(grass.x, grass.y, grass.z, BlockId::TallGrass);
        d->world.setBlock(feet.x + 1, feet.y - 1, feet.z, BlockId::Air);
        s.world.inventory.slot(0) = ItemStack(itemOfBlock(BlockId::Bed), 1);
        s.world.inventory.slot(1) = ItemStack(itemOfBlock(BlockId::Planks), 4);
        script.key('1');
        lookToward(p, glm::vec3(grass) + glm::vec3(0.5f, 0.3f, 0.5f));
    }
    if (k == 6)
        script.mouse(1);
    if (k == 16) {
        r.bedOverDropSaid = saidLine(s, "[BED] The bed needs solid ground under both halves.");
        script.key('2');
        lookToward(p, p.pos + glm::vec3(0.05f, -0.9f, 0.0f)); // the floor under the feet
    }
    if (k == 20)
        script.mouse(1);
    if (k == 30) {
        r.ownCellSaid = saidLine(s, "[BUILD] You are standing where the block would go.");
        r.nothingSpent = s.world.inventory.slot(0).count == 1 && s.world.inventory.slot(1).count == 4;
        s.world.inventory.slot(0) = ItemStack();
        s.world.inventory.slot(1) = ItemStack();
        next(r, WakingRun::BedCovered, frame);
    }
}

void bedSteps(Session& s, WakingRun& r, Script& script, int frame)
{
    switch (r.phase) {
    case WakingRun::BedCovered:
        if (frame == r.phaseFrame + 2)
            r.bed = placeBed(s, true);
        if (frame == r.phaseFrame + 6)
            script.mouse(1);
        if (frame == r.phaseFrame + 20) {
            r.coveredRefused = saidLine(s, "[BED] Spawn not set");
            r.coveredNoPromise = !s.world.level.campfireSpawnValid && !saidLine(s, "[BED] Spawn set");
            next(r, WakingRun::BedClear, frame);
        }
        return;
    case WakingRun::BedClear:
        if (frame == r.phaseFrame + 2)
            r.bed = placeBed(s, false);
        if (frame == r.phaseFrame + 6)
            script.mouse(1);
        if (frame == r.phaseFrame + 20) {
            r.clearSet = saidLine(s, "[BED] Spawn set") && s.world.level.campfireSpawnValid;
            next(r, WakingRun::Dying, frame);
        }
        return;
    case WakingRun::Dying: {
        const glm::vec3 wake = glm::vec3(r.bed) + glm::vec3(0.5f, 1.01f, 0.5f);
        if (frame == r.phaseFrame + 1) {
            spawnAround(s, wake);
            r.hostilesBefore = hostilesWithin(s, wake, 4.0f);
            s.world.player.health = 0.0f;
        }
        if (frame == r.phaseFrame + 30 && s.frame.gameState == GameState::Dead)
            script.key(kEnter);
        if (frame > r.phaseFrame + 30 && s.frame.gameState == GameState::Playing && script.idle()) {
            const glm::vec3 p = s.world.player.pos;
            r.wokeAtBed = std::fabs(p.x - wake.x) < 0.01f && std::fabs(p.z - wake.z) < 0.01f;
            r.hostilesAtWake = hostilesWithin(s, wake, 8.0f);
            r.maxHealth = s.world.player.maxHealth;
            r.lowestHealthInGrace = s.world.player.health;
            // One comes back to the bed at once: the grace still holds.
            spawnAround(s, wake);
            next(r, WakingRun::Awake, frame);
        }
        if (frame > r.phaseFrame + 400)
            next(r, WakingRun::Done, frame);
        return;
    }
    case WakingRun::Awake:
        r.lowestHealthInGrace = std::min(r.lowestHealthInGrace, s.world.player.health);
        if (frame == r.phaseFrame + 60)
            wakingShot(s, "play_waking_at_bed.png");
        if (frame == r.phaseFrame + 240) {
            Dimension* d = currentDimension(s.world);
            for (Entity& e : d->entities->mutableEntities())
                if (isHostile(e.type))
                    e.alive = false;
            next(r, WakingRun::Pause, frame);
        }
        return;
    default: return;
    }
}

void clickAt(Session& s, Script& script, glm::vec2 hud)
{
    s.input.scripted.cursor = testsupport::hudToWindow(*s.window, hud);
    s.input.onMouseButton(0, 1, s.input.scripted.cursor.x, s.input.scripted.cursor.y);
    script.mouse(0);
}

void hostSteps(Session& s, WakingRun& r, Script& script, int frame)
{
    const int32_t state = s.frame.gameState;
    switch (r.phase) {
    case WakingRun::Pause:
        if (frame == r.phaseFrame + 1) {
            s.settings.bindAddress = "127.0.0.1";
            s.settings.hostPort = 0;
            s.frame.runBootShell = WakingRun::kShells[r.shell];
            script.key(kEscape);
        }
        if (frame > r.phaseFrame + 30 && script.idle() && state == GameState::Paused) {
            s.ui.lastHover.clear(); // what the last shell's menu answered
            next(r, WakingRun::FindRow, frame);
        }
        return;
    case WakingRun::FindRow: {
        // The pointer walks down three columns until the row answers to it.
        const int k = frame - r.phaseFrame;
        const float xs[] = {0.5f, 0.15f, 0.75f};
        const glm::vec2 at(s.hud.width * xs[(k / 170) % 3], 10.0f + 4.0f * static_cast<float>(k % 170));
        if (hostDirectRowUnderPointer(s.ui.lastHover) && k > 1) {
            // The pass before put the pointer where the row answered; a step lower is well inside it.
            r.row += glm::vec2(0.0f, 8.0f);
            next(r, WakingRun::Confirm, frame);
            return;
        }
        r.row = at;
        s.input.scripted.cursor = testsupport::hudToWindow(*s.window, at);
        if (k > 510) {
            r.asked += '-';
            r.hosted += '-';
            s.input.onKey(kEscape, 1, 0);
            script.key(kEscape);
            next(r, ++r.shell < std::size(WakingRun::kShells) ? WakingRun::Pause : WakingRun::Done, frame);
        }
        return;
    }
    case WakingRun::Confirm: {
        // The first shell gets two plain clicks a second apart; the others a player
        // who reads the question for six and a half seconds, then confirms with a slow press
        // and release, or with Enter on the row the pointer lit.
        const int k = frame - r.phaseFrame;
        const int second = r.shell == 0 ? 60 : 60 + 390;
        if (k == 2)
            clickAt(s, script, r.row);
        if (k == 4)
            s.input.onMouseButton(0, 0, s.input.scripted.cursor.x, s.input.scripted.cursor.y);
        if (k == 30) {
            r.asked += s.frame.hostAsked == MenuAction::HostDirect && !s.world.host && state == GameState::Paused ? 'y'
                                                                                                                : 'n';
            if (r.shell == 0)
                wakingShot(s, "play_waking_host_question.png");
        }
        if (k == 40)
            s.input.scripted.cursor = testsupport::hudToWindow(*s.window, r.row + glm::vec2(6.0f, 1.0f));
        if (k == second) {
            if (r.shell == 2) {
                script.key(kEnter);
            } else if (r.shell == 1) {
                s.input.onMouseButton(0, 1, s.input.scripted.cursor.x, s.input.scripted.cursor.y);
                script.holdMouse = 0;
            } else {
                clickAt(s, script, r.row + glm::vec2(6.0f, 1.0f));
            }
        }
        if (k == second + 2 && r.shell == 0)
            s.input.onMouseButton(0, 0, s.input.scripted.cursor.x, s.input.scripted.cursor.y);
        if (k == second + 30 && r.shell == 1) {
            script.holdMouse = -1;
            s.input.onMouseButton(0, 0, s.input.scripted.cursor.x, s.input.scripted.cursor.y);
        }
        if (k == second + 40) {
            r.hosted += s.world.host ? 'y' : 'n';
            if (s.world.host)
                s.world.host->stop();
            s.world.host.reset();
            s.frame.hostAsked = 0;
            if (state == GameState::Paused)
                script.key(kEscape);
        }
        if (k == second + 70)
            next(r, ++r.shell < std::size(WakingRun::kShells) ? WakingRun::Pause : WakingRun::Done, frame);
        return;
    }
    default: return;
    }
}

} // namespace

TEST(PlayScriptWaking, CoveredBedWakingAmongSlimesAndHostingByMouse)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    const fs::path home = scratchHome("waking");
    ScopedHome scopedHome(home);
    WakingRun r;
    auto agent = [&](Session& s, Script& script, int frame) {
        const int32_t state = s.frame.gameState;
        switch (r.phase) {
        case WakingRun::Menus:
            if (frame < 50)
                return;
            if (state == GameState::CreateWorld)
                return next(r, WakingRun::Form, frame);
            throughMainMenu(s, script, GameState::CreateWorld, r.tries);
            return;
        case WakingRun::Form:
            if (fillNewWorldForm(s, script, "waking", "1337", r.typed))
                next(r, WakingRun::Enter, frame);
            return;
        case WakingRun::Enter:
            if (state == GameState::Playing) {
                s.world.player.mode = GameMode::Survival;
                s.world.weather.timeOfDay = 0.3f;
                next(r, WakingRun::Refusals, frame);
            }
            return;
        case WakingRun::Refusals: refusalSteps(s, r, script, frame); return;
        case WakingRun::BedCovered:
        case WakingRun::BedClear:
        case WakingRun::Dying:
        case WakingRun::Awake: bedSteps(s, r, script, frame); return;
        case WakingRun::Pause:
        case WakingRun::FindRow:
        case WakingRun::Confirm: hostSteps(s, r, script, frame); return;
        case WakingRun::Done: s.window->setShouldClose(true); return;
        }
    };
    EXPECT_EQ(play(agent), 0);

    EXPECT_TRUE(r.bedOverDropSaid) << "a bed aimed at tall grass with its foot over a drop says why it is not placed";
    EXPECT_TRUE(r.ownCellSaid) << "a block aimed at the player's own cell says why it is not placed";
    EXPECT_TRUE(r.nothingSpent);
    EXPECT_TRUE(r.coveredRefused) << "cobblestone right over the bed: the bed says the spawn is not set";
    EXPECT_TRUE(r.coveredNoPromise) << "and promises nothing";
    EXPECT_TRUE(r.clearSet) << "a clear bed sets the spawn";
    EXPECT_GE(r.hostilesBefore, 3) << "the slimes and the zombie never stood at the bed";
    EXPECT_TRUE(r.wokeAtBed) << "the respawn keeps the bed";
    EXPECT_EQ(r.hostilesAtWake, 0) << "no hostile waits beside the waking cell";
    EXPECT_GT(r.maxHealth, 0.0f);
    EXPECT_EQ(r.lowestHealthInGrace, r.maxHealth) << "no blow lands in the first seconds after waking";
    EXPECT_EQ(r.asked, "yyy") << "one click on HOST DIRECT IP asks, in every shell's pause menu (- row not found)";
    EXPECT_EQ(r.hosted, "yyy") << "a second press confirms, as the question says: a click a second later, a slow "
                                  "press 6.5 s later, Enter on the lit row 6.5 s later";
    fs::remove_all(home);
}

} // namespace tevak2
