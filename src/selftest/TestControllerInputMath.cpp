/*
 * Checks controller input and the menus it drives, from small helpers with fixed numbers up to a
 * real PlayerController mining in a small world. The mining runs build a rig, wire the controller
 * to it and step it at 60 frames a second, then compare how soon or how often a block breaks. The
 * layout part feeds hand-set button states to an action menu. The remaining checks mostly pass
 * plain values to static functions for stick filtering, menu directions, grid navigation and pane
 * choice.
 */
#include "block/BlockRegistry.h"
#include "util/KeyCodes.h"
#include "block/ItemRegistry.h"
#include "ui/LoadingScreen.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "ui/ControllerUi.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "selftest/ControllerInputTestAccess.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

constexpr int kKeyJ = 74, kKeyP = 80, kKeyL = 76;

// A stone floor at y 63 over x and z 0..11 in one stitched chunk.
void miningFloor(World& world)
{
    for (int z = 0; z < 12; ++z)
        for (int x = 0; x < 12; ++x)
            world.setBlock(x, 63, z, BlockId::Stone);
    if (std::shared_ptr<Chunk> c = world.getChunk({0, 0}))
        c->setState(Chunk::State::Stitched);
}

// One self-contained mining scene. player is declared before controller because the controller is
// built from it, and members are built in the order they are declared. World, inventory and
// settings are not connected here: wire() must run before the first frame.
struct MiningRig {
    World world;
    Player player;
    Inventory inventory;
    Settings settings;
    Input input;
    PlayerController controller{player};

    MiningRig(float speed, GameMode mode, glm::vec3 feet)
    {
        miningFloor(world);
        player.pos = feet;
        player.camera.pos = feet + glm::vec3(0.0f, 1.62f, 0.0f);
        // Aims at the centre of the target block at (3, 65, 3) from eyes 1.62 above the feet; the
        // mouse button set below stays held for the whole run.
        player.camera.lookAt({3.5f, 65.5f, 3.5f});
        player.mode = mode;
        settings.miningSpeed = speed;
        input.mouseNow[0] = 1;
    }
    void frame(int j) { controller.update(input, 1.0 / 60.0, true, j / 60.0, 0.12f); }
    bool targetSolid() const { return world.getBlock(3, 65, 3) != BlockId::Air; }
};

} // namespace

void ControllerInputTestAccess::miningTiming()
{
    BlockRegistry::init();
    ItemRegistry::init();
    auto wire = [](MiningRig& r) {
        r.controller.world = &r.world;
        r.controller.inventory = &r.inventory;
        r.controller.settings = &r.settings;
    };
    // Returns the first frame after which the target is gone, or 0 when it outlasts 1800 frames,
    // which is 30 seconds of play.
    auto breakFrames = [&](float speed, GameMode mode) {
        MiningRig r(speed, mode, {3.5f, 64.0f, 6.5f});
        r.world.setBlock(3, 65, 3, BlockId::Stone);
        wire(r);
        for (int j = 1; j <= 1800; ++j) {
            r.frame(j);
            if (!r.targetSolid())
                return j;
        }
        return 0;
    };
    auto heldBreaks = [&](float speed) {
        MiningRig r(speed, GameMode::Creative, {3.5f, 64.0f, 8.5f});
        wire(r);
        int breaks = 0;
        for (int j = 1; j <= 120; ++j) {
            // The block is put back before the frame and counted when that frame removes it, so a
            // frame adds one break at most. The 120 frames make two seconds.
            if (!r.targetSolid())
                r.world.setBlock(3, 65, 3, BlockId::Stone);
            const bool solid = r.targetSolid();
            r.frame(j);
            breaks += solid && !r.targetSolid() ? 1 : 0;
        }
        return breaks;
    };

    const int normal = breakFrames(1.0f, GameMode::Survival);
    const int slow = breakFrames(0.25f, GameMode::Survival);
    const int fast = breakFrames(4.0f, GameMode::Survival);
    // normal must be above 0 as well, or three runs that broke nothing would agree on 0.
    // miningSpeed doesn't change Survival, and a first Creative break comes on frame 1 at both
    // limits.
    CHECK(normal>0 && slow==normal && fast==normal);
    CHECK(breakFrames(.25f,GameMode::Creative)==1);
    CHECK(breakFrames(4,GameMode::Creative)==1);

    const int creativeSlow = heldBreaks(0.25f);
    const int creativeNormal = heldBreaks(1.0f);
    const int creativeFast = heldBreaks(4.0f);
    // At 0.20 s a break, two seconds hold about 10, and at 0.05 s about 40; the ranges leave room
    // for rounding to whole frames.
    CHECK(creativeSlow >= 2 && creativeSlow <= 4);
    CHECK(creativeNormal >= 9 && creativeNormal <= 12);
    CHECK(creativeFast >= 34 && creativeFast <= 42);
    CHECK(std::fabs(PlayerController::creativeBreakInterval(1.0f) - 0.20f) < 1e-6f);
    CHECK(std::fabs(PlayerController::creativeBreakInterval(4.0f) - 0.05f) < 1e-6f);
    std::printf("[selftest] actual mining controller: survival %d frames at every setting; creative held breaks "
                ".25x=%d 1x=%d 4x=%d per 2s\n",
                normal, creativeSlow, creativeNormal, creativeFast);
}

void ControllerInputTestAccess::consoleLayout()
{
    selftest::describe("controller families, glyph labels, Actions menu");
    using PadStyle = Input::PadStyle;
    struct Family {
        const char* name;
        PadStyle style;
    };
    for (const Family& f : {Family{"DualSense Wireless Controller", PadStyle::Symbols},
                            Family{"PS4 Controller", PadStyle::Symbols},
                            Family{"Nintendo Switch Pro Controller", PadStyle::Swapped},
                            Family{"Xbox Wireless Controller", PadStyle::Standard},
                            Family{"Logitech Gamepad F310", PadStyle::Standard}})
        CHECK(Input::styleForName(f.name) == f.style);

    CHECK(padui::glyphLabel(padui::Glyph::A, PadStyle::Swapped) == "B");
    CHECK(padui::glyphLabel(padui::Glyph::Y, PadStyle::Swapped) == "X");
    CHECK(padui::glyphLabel(padui::Glyph::LB, PadStyle::Symbols) == "L1");
    CHECK(padui::glyphLabel(padui::Glyph::RT, PadStyle::Swapped) == "ZR");
    CHECK(padui::glyphLabel(padui::Glyph::View, PadStyle::Standard) == "VIEW");

    const std::vector<padui::MapRow>& map = padui::gameplayButtonMap();
    int mapped = 0;
    for (const padui::MapRow& row : map)
        mapped += row.action != nullptr && row.action[0] != '\0' ? 1 : 0;
    CHECK(mapped == static_cast<int>(map.size()) && mapped >= 18);

    auto action = [](const char* label, int key) {
        padui::Action a;
        a.label = label;
        a.id = key;
        a.glyph = padui::Glyph::Menu;
        return a;
    };
    Input down, a, up, b, pulse;
    down.keyNow[kKeyDown] = 1;
    a.padNow[kPadA] = 1;
    up.keyNow[kKeyUp] = 1;
    b.padNow[kPadB] = 1;
    padui::ActionMenu menu;
    menu.open({action("One", kKeyJ), action("Two", kKeyP), action("Three", kKeyL)});
    CHECK(menu.isOpen());
    // A result of 0 means nothing was chosen. Down moves from One to Two, so A returns kKeyP, the
    // id of the second entry, and closes the menu.
    CHECK(menu.update(down, glm::vec2(-1), false) == 0);
    CHECK(menu.update(a, glm::vec2(-1), false) == kKeyP);
    CHECK(!menu.isOpen());
    menu.open({action("One", kKeyJ)});
    menu.update(up, glm::vec2(-1), false);
    // B closes the menu and returns 0, so cancelling can't be mistaken for a choice.
    CHECK(menu.update(b, glm::vec2(-1), false) == 0);
    CHECK(!menu.isOpen());

    pulse.pulseKey(kKeyJ);
    CHECK(pulse.pulseQueue.size() == 1 && pulse.pulseQueue[0] == kKeyJ);
    pulse.altLatch_ = !pulse.altLatch_;
    CHECK(pulse.keyLatched(kKeyLeftAlt));
    pulse.altLatch_ = !pulse.altLatch_;
    CHECK(!pulse.keyLatched(kKeyLeftAlt));
}

void testControllerInputMath()
{
    ControllerInputTestAccess::miningTiming();
    ControllerInputTestAccess::consoleLayout();

    const float inf = std::numeric_limits<float>::infinity();
    for (const float t : {-1.0f, -0.00001f, 0.0f, 1.25f, 5.0f, 1e30f, inf, std::nanf("")}) {
        // Comparisons with NaN are false, so the result may be neither negative nor NaN even when
        // the input is. The tip index has to stay within 0 to 3 for the same inputs.
        CHECK(loadingElapsed(t) >= 0.0f);
        const int tip = loadingTipIndex(t, 4);
        CHECK(tip >= 0 && tip <= 3);
    }
    // The mining-speed bounds the steps below rely on, fixed when the program is built.
    static_assert(Settings::kMinMiningSpeed == 0.25f);
    static_assert(Settings::kMaxMiningSpeed == 4.0f);
    static_assert(Settings::kMinMiningSpeed < Settings::kMaxMiningSpeed);
    // static_assert leaves nothing to count at run time, so the three are added to the total by
    // hand.
    selftest::checks += 3;

    Settings mining;
    CHECK(mining.miningSpeed == 1.0f);
    CHECK(mining.adjustMiningSpeed(1) && mining.miningSpeed == 1.25f);
    CHECK(mining.adjustMiningSpeed(-1) && mining.miningSpeed == 1.0f);
    // Fifty steps are more than the range needs, so the value has to stop at the limit, and one
    // more step then returns false. Quarters are exact in a float, which is why == fits here.
    for (int i = 0; i < 50; ++i)
        mining.adjustMiningSpeed(-1);
    CHECK(mining.miningSpeed == Settings::kMinMiningSpeed);
    CHECK(!mining.adjustMiningSpeed(-1));
    for (int i = 0; i < 50; ++i)
        mining.adjustMiningSpeed(1);
    CHECK(mining.miningSpeed == Settings::kMaxMiningSpeed);
    CHECK(!mining.adjustMiningSpeed(1));

    struct Direction {
        glm::vec2 stick;
        glm::ivec2 expected;
    };
    // The stronger axis decides and a weak push gives nothing. y changes sign: a positive stick y
    // becomes -1, the step towards a smaller row.
    for (const Direction& d : {Direction{{0.3f, -0.2f}, {0, 0}}, Direction{{0.8f, 0.2f}, {1, 0}},
                               Direction{{-0.8f, 0.2f}, {-1, 0}}, Direction{{0.2f, 0.8f}, {0, -1}},
                               Direction{{0.2f, -0.8f}, {0, 1}}})
        CHECK(Input::menuDirection(d.stick) == d.expected);

    selftest::describe("controller input");

    const std::string mappings = Input::extraPadMappings();
    for (const char* part : {"e60c", "f20d", "platform:Windows", "platform:Mac OS X", "platform:Linux"})
        CHECK(mappings.find(part) != std::string::npos);
    CHECK(mappings.find("lefttrigger:") != std::string::npos && mappings.find("righttrigger:") != std::string::npos);
    CHECK(mappings.find("dpup:") != std::string::npos && mappings.find("start:") != std::string::npos);

    // This push has length 0.1 and falls in the dead zone. Further down, 0.59 has to come out near
    // a half while a full push stays 1, so the range past the dead zone is stretched.
    CHECK(glm::length(Input::filterStick({0.08f, -0.06f})) == 0.0f);
    const glm::vec2 full = Input::filterStick({1.0f, 0.0f});
    CHECK(std::fabs(full.x - 1.0f) < 0.0001f && std::fabs(full.y) < 0.0001f);
    const glm::vec2 diagonal = Input::filterStick({0.8f, 0.8f});
    CHECK(glm::length(diagonal) <= 1.0001f && diagonal.x > 0.0f && diagonal.y > 0.0f);
    const glm::vec2 half = Input::filterStick({0.59f, 0.0f});
    CHECK(half.x > 0.45f && half.x < 0.55f);

    std::vector<glm::vec4> grid;
    for (int i = 0; i < 9; ++i)
        grid.push_back({48.0f * static_cast<float>(i % 3), 48.0f * static_cast<float>(i / 3), 44.0f, 44.0f});
    // Uneven places: down from rectangle 1 finds 2 although it lies far to the left, and down from
    // 2 finds nothing below and stays at 2.
    const std::vector<glm::vec4> spread{{0, 0, 44, 44}, {300, 4, 44, 44}, {60, 70, 44, 44}};
    struct Move {
        const std::vector<glm::vec4>* rects;
        int from;
        glm::vec2 dir;
        int expected;
    };
    for (const Move& m : {Move{&grid, 4, {-1, 0}, 3}, Move{&grid, 4, {1, 0}, 5}, Move{&grid, 4, {0, -1}, 1},
                          Move{&grid, 4, {0, 1}, 7}, Move{&spread, 0, {1, 0}, 1}, Move{&spread, 0, {0, 1}, 2},
                          Move{&spread, 1, {0, 1}, 2}, Move{&spread, 2, {0, 1}, 2}})
        CHECK(InventoryScreen::controllerNeighbor(*m.rects, m.from, m.dir) == m.expected);

    const glm::vec4 invPane{100, 300, 400, 260};
    const glm::vec4 craftPane{180, 80, 300, 260};
    const glm::vec4 overlapCraft{150, 330, 200, 160};
    // Panes are x, y, width and height; the result is 2 for crafting, 1 for the inventory and 0
    // for neither. Where both cover the point, as in the last case, crafting wins.
    CHECK(InventoryScreen::scrollTargetForPoint(invPane, craftPane, {250, 150}, true) == 2);
    CHECK(InventoryScreen::scrollTargetForPoint(invPane, craftPane, {250, 400}, true) == 1);
    CHECK(InventoryScreen::scrollTargetForPoint(invPane, craftPane, {40, 40}, true) == 0);
    CHECK(InventoryScreen::scrollTargetForPoint(invPane, overlapCraft, {200, 380}, true) == 2);

    CHECK(InventoryScreen::visibleCraftRowsForHeight(480.0f) == 1);
    CHECK(InventoryScreen::visibleCraftRowsForHeight(600.0f) == 2);
    CHECK(InventoryScreen::visibleCraftRowsForHeight(720.0f) == 4);
}

} // namespace tevak2
