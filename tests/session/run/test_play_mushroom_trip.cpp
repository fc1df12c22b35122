// Magic mushrooms eaten in play, the right button held as a player eats: each
// mushroom leaves the hand and the trip takes its dose, its intensity rising;
// the fifth dose breaks through to the fractal world while the setting allows
// it, and does not while it is off.

#include "support/PastMenusRun.h"
#include "block/ItemIds.h"
#include "entity/Player.h"
#include "game/sidemodes/MushroomTrip.h"
#include "session/Session.h"
#include "session/state/GameState.h"
#include "settings/Settings.h"
#include "world/DimId.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// One to four mushrooms may go down in the time given, so the dose and load checks scale with the
// number eaten instead of fixing it.
TEST(PlayMushroomTrip, EatingAMagicMushroomStartsTheTrip)
{
    testsupport::PastMenusRun run("tevak2_play_mushroom_trip", 2);
    int playStart = -1, frame = -1;
    bool soberBefore = false;
    int eaten = -1, doses = -1;
    float load = 0.0f, intensity = 0.0f;
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        s.input.scripted.captured = true;
        if (s.frame.gameState != GameState::Playing || playStart < 0)
            return;
        // This moves on only while the game is playing, and afterFrame reads the value left by the
        // same pass.
        frame = run.pass - playStart;
        if (frame == 1) {
            s.world.player.mode = GameMode::Survival;
            s.world.inventory.selected = 0;
            s.world.inventory.slot(0) = ItemStack(items::MagicMushroom, 4);
            // Noted before the button goes down, so that an already running trip could not pass
            // for one the mushrooms started.
            soberBefore = !s.trip.active();
        }
        // Two seconds of eating.
        if (frame >= 10 && frame < 10 + 60 * 2)
            s.input.scripted.mouse[1] = 1;
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = run.pass;
        // Pass 160, thirty after the button is let go. The stack began at 4, so whatever is
        // missing from the inventory was eaten.
        if (frame == 10 + 60 * 2 + 30) {
            eaten = 4 - s.world.inventory.count(items::MagicMushroom);
            doses = s.trip.doses();
            load = s.trip.load();
            intensity = s.trip.intensity();
        }
        // frame stands still if the game leaves play, so the pass counts also bound the run.
        if (frame > 10 + 60 * 2 + 30 || run.pass > 4000 || (playStart >= 0 && run.pass > playStart + 400))
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_TRUE(soberBefore);
    ASSERT_GE(eaten, 1) << "at least one mushroom was eaten";
    EXPECT_EQ(doses, eaten) << "one dose for each mushroom eaten";
    // With two eaten the load must lie between 0.45 and 0.48. The next check holds the upper end
    // at the full dose, as wear can only lower it.
    EXPECT_NEAR(load, 0.24f * static_cast<float>(eaten), 0.03f) << "0.24 a dose, less the little that wore off";
    EXPECT_LE(load, 0.24f * static_cast<float>(eaten));
    EXPECT_GT(intensity, 0.15f) << "one dose is about 0.2 intense, two about 0.6";
}

TEST(PlayMushroomTrip, TheFifthDoseBreaksThroughOnlyWhenTheSettingAllows)
{
    struct Case {
        const char* what;
        bool setting;
        int mushrooms;
        DimId after;
    };
    // The second and third cases each differ from the first in one thing, the setting or the fifth
    // mushroom, so each shows that this one thing is needed to break through.
    const Case cases[] = {
        {"five, the fractal setting on", true, 5, DimId::Fractal},
        {"five, the fractal setting off", false, 5, DimId::Overworld},
        {"four, the fractal setting on", true, 4, DimId::Overworld},
    };
    // Each case gets a run and counters of its own, so no doses or world carry over from the one
    // before.
    for (const Case& c : cases) {
        testsupport::PastMenusRun run("tevak2_play_mushroom_breakthrough", 2);
        int playStart = -1, frame = -1, eaten = -1;
        DimId where = DimId::Overworld;
        run.driver.afterEvents = [&](Session& s) {
            run.beginPass(s);
            s.input.scripted.captured = true;
            if (s.frame.gameState != GameState::Playing || playStart < 0)
                return;
            frame = run.pass - playStart;
            if (frame == 1) {
                s.world.player.mode = GameMode::Survival;
                // Set well before the eating starts at pass 10, so the setting already holds when
                // the fifth dose lands.
                s.settings.fractalSpheres = c.setting;
                s.world.inventory.selected = 0;
                s.world.inventory.slot(0) = ItemStack(items::MagicMushroom, c.mushrooms);
            }
            // Up to 360 passes of eating, which allows 72 for each of five mushrooms. The button
            // is let go once the player is out of the overworld.
            if (frame >= 10 && frame < 10 + 60 * 6 && s.world.activeDim == DimId::Overworld)
                s.input.scripted.mouse[1] = 1;
        };
        run.driver.afterFrame = [&](Session& s) {
            run.endPass();
            if (s.frame.gameState == GameState::Playing && playStart < 0)
                playStart = run.pass;
            // Counted in passes: the trip to the fractal world loads it, off the playing state.
            const int at = playStart >= 0 ? run.pass - playStart : -1;
            // Once the fractal world has been seen it is kept, even if the player has left it
            // again by the time of the reading.
            if (s.world.activeDim == DimId::Fractal)
                where = DimId::Fractal;
            // Pass 400, thirty after the longest possible eating. at rises by one a pass, so this
            // is read once.
            if (at == 10 + 60 * 6 + 30) {
                eaten = c.mushrooms - s.world.inventory.count(items::MagicMushroom);
                if (where != DimId::Fractal)
                    where = s.world.activeDim;
            }
            if (at > 10 + 60 * 6 + 30 || run.pass > 6000)
                s.window->setShouldClose(true);
        };
        EXPECT_EQ(run.run(), 0) << c.what;
        ASSERT_GE(playStart, 0) << c.what << ": the world never finished loading";
        // This matters most with the setting off: it shows the fifth mushroom really was eaten, so
        // staying in the overworld is not down to a missing dose.
        EXPECT_EQ(eaten, c.mushrooms) << c.what;
        EXPECT_EQ(where, c.after) << c.what;
    }
}

} // namespace
} // namespace tevak2
