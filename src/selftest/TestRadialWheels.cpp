/*
 * Checks two radial menus, the tuning wheel and the game mode wheel, by feeding them made-up mouse
 * positions, button flags and times. Both use the same ring geometry, radii and sectorAt of
 * JorvTuningWheel. Each wheel can be worked in two ways: hold the key, point and release to
 * choose, or tap the key so that the wheel stays open and then click. The time passed to open and
 * update tells the two apart, so the times within each opening must rise.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "ui/GameModeWheel.h"
#include "ui/JorvTuningWheel.h"
#include "util/Numeric.h"

#include <cmath>
#include <vector>

namespace tevak2 {

namespace {

constexpr glm::vec2 kWheelSuiteScreen{1280.0f, 720.0f};
// Half of the screen size above; the two must be changed together.
constexpr glm::vec2 kWheelSuiteCentre{640.0f, 360.0f};

} // namespace

void testJorvTuningWheel()
{
    using Action = JorvTuningWheel::Action;
    selftest::describe("Jorv tuning wheel: sectors, hold-release, tap-open");
    BlockRegistry::init();
    ItemRegistry::init();
    float inner = 0.0f, outer = 0.0f;
    JorvTuningWheel::radii(kWheelSuiteScreen, inner, outer);
    CHECK(inner > 0.0f && outer > inner);

    const glm::vec2 c = kWheelSuiteCentre;
    // Halfway between the two radii, so the test points lie well inside the ring and not on an
    // edge.
    const float r = 0.5f * (inner + outer);
    // The hub gives -2 and a point beyond the ring gives -1. Sectors are numbered clockwise from
    // the top with screen y pointing down, so with 8 sectors of 45 degrees right is 2, bottom is 4
    // and left is 6.
    CHECK(JorvTuningWheel::sectorAt(c, c, inner, outer, 8) == -2);
    CHECK(JorvTuningWheel::sectorAt(c + glm::vec2(0, -r), c, inner, outer, 8) == 0);
    CHECK(JorvTuningWheel::sectorAt(c + glm::vec2(r, 0), c, inner, outer, 8) == 2);
    CHECK(JorvTuningWheel::sectorAt(c + glm::vec2(0, r), c, inner, outer, 8) == 4);
    CHECK(JorvTuningWheel::sectorAt(c + glm::vec2(-r, 0), c, inner, outer, 8) == 6);
    CHECK(JorvTuningWheel::sectorAt(c + glm::vec2(2 * outer, 0), c, inner, outer, 8) == -1);

    Inventory inventory;
    inventory.slot(0) = ItemStack(itemOfBlock(BlockId::JadeCrystal), 4);
    inventory.slot(1) = ItemStack(items::JorvsPortalGun, 1);
    inventory.slot(2) = ItemStack(itemOfBlock(BlockId::JadeCrystal), 9);
    std::vector<JorvSample> samples{sampleFromBlock(BlockId::SolGrass)};
    samples[0].fromInventory = 0;

    JorvTuningWheel wheel;
    wheel.open(samples, inventory, 10.0);
    // Three filled slots and one sample give two entries: the sample comes first, the two stacks
    // of jade crystal merge into one, and the portal gun is not offered.
    CHECK(wheel.isOpen() && wheel.entries().size() == 2);
    CHECK(wheel.entries().size() == 2 && !wheel.entries()[0].fromInventory && wheel.entries()[1].fromInventory &&
          wheel.entries()[1].block == static_cast<uint16_t>(BlockId::JadeCrystal));

    const glm::vec2 up = c + glm::vec2(0, -r), down = c + glm::vec2(0, r);
    // The key is already up 0.1 seconds after opening, which counts as a tap, so the wheel stays
    // open and waits for clicks.
    JorvTuningWheel::Result res = wheel.update(up, kWheelSuiteScreen, false, false, false, false, 10.1);
    CHECK(res.action == Action::None && wheel.isOpen());
    // With two entries each sector is half the ring: up is entry 0 and down is entry 1. A click
    // leaves this wheel open, so the following updates go on with the same opening.
    res = wheel.update(up, kWheelSuiteScreen, true, false, false, false, 10.2);
    CHECK(res.action == Action::Toggle && res.entry == 0);
    res = wheel.update(c, kWheelSuiteScreen, true, false, false, false, 10.3);
    CHECK(res.action == Action::Clear);
    res = wheel.update(up, kWheelSuiteScreen, false, true, false, false, 10.4);
    CHECK(res.action == Action::Remove && res.entry == 0);
    res = wheel.update(up, kWheelSuiteScreen, false, false, false, true, 10.5);
    CHECK(res.action == Action::Close && !wheel.isOpen());

    wheel.open(samples, inventory, 20.0);
    // The key is still held at 0.2 seconds and released by 0.6, which counts as a hold: the
    // release picks the entry pointed at and closes the wheel.
    res = wheel.update(down, kWheelSuiteScreen, false, false, true, false, 20.2);
    CHECK(res.action == Action::None && wheel.isOpen());
    res = wheel.update(down, kWheelSuiteScreen, false, false, false, false, 20.6);
    CHECK(res.action == Action::Toggle && res.entry == 1 && !wheel.isOpen());
}

void testGameModeWheel()
{
    selftest::describe("game mode wheel: hold-release, tap-click, cancel");
    float inner = 0.0f, outer = 0.0f;
    JorvTuningWheel::radii(kWheelSuiteScreen, inner, outer);
    CHECK(kGameModeCount == 10 && static_cast<int>(GameMode::Terra) == kGameModeCount - 1);
    const glm::vec2 c = kWheelSuiteCentre;
    const float r = 0.5f * (inner + outer);
    // Gives the middle of sector i out of 10, clockwise from the top in steps of 36 degrees.
    // Sector 0 is straight up and sector 5 straight down.
    const auto pointAt = [&](int i) {
        const float a = static_cast<float>(i) * kTwoPi / 10.0f;
        return glm::vec2(640.0f + std::sin(a) * r, 360.0f - std::cos(a) * r);
    };
    for (int i = 0; i < 10; ++i)
        CHECK(JorvTuningWheel::sectorAt(pointAt(i), c, inner, outer, 10) == i);

    GameModeWheel wheel;
    wheel.open(GameMode::Survival, 0.0);
    // Hold and release: nothing happens while the key is down, and letting go over sector 9 picks
    // the last mode.
    GameModeWheel::Result res = wheel.update(pointAt(9), kWheelSuiteScreen, false, true, false, 0.2);
    CHECK(!res.closed);
    res = wheel.update(pointAt(9), kWheelSuiteScreen, false, false, false, 0.5);
    CHECK(res.closed && res.chosen && res.mode == GameMode::Terra && !wheel.isOpen());

    wheel.open(GameMode::Survival, 1.0);
    res = wheel.update(pointAt(6), kWheelSuiteScreen, false, false, false, 1.1);
    CHECK(!res.closed && wheel.isOpen());
    // After a tap the click chooses and also closes, unlike on the tuning wheel, which stays open
    // after a click.
    res = wheel.update(pointAt(6), kWheelSuiteScreen, true, false, false, 1.5);
    CHECK(res.chosen && res.mode == GameMode::Sol && !wheel.isOpen());

    wheel.open(GameMode::Creative, 2.0);
    // This early update makes the opening a tap. Without it, the released key at 2.5 would count
    // as the end of a hold and close the wheel by itself, so the cancel flag would not be what is
    // tested.
    wheel.update(c, kWheelSuiteScreen, false, false, false, 2.05);
    res = wheel.update(c, kWheelSuiteScreen, false, false, true, 2.5);
    CHECK(res.closed && !res.chosen);

    wheel.open(GameMode::Creative, 3.0);
    // Releasing over the hub after a hold closes the wheel and chooses nothing, so the caller must
    // look at chosen before it uses mode.
    res = wheel.update(c, kWheelSuiteScreen, false, false, false, 3.6);
    CHECK(res.closed && !res.chosen);

    wheel.open(GameMode::Creative, 4.0);
    wheel.update(c, kWheelSuiteScreen, false, false, false, 4.05);
    res = wheel.update(c, kWheelSuiteScreen, true, false, false, 4.4);
    CHECK(res.closed && !res.chosen);
}

} // namespace tevak2
