/*
 * Runs the solver over the crucible chambers, replays one jump through the real player controller,
 * and compares grill crossings under the current and the old rule. The solver tests hand a chamber
 * index, a flag for starting with the device and a rule set to solveCrucibleChamber, then judge
 * the report it returns. The jump test instead builds the chamber in a world and feeds scripted
 * keys to the controller tick by tick. Each test initialises the block registry itself, so none
 * relies on another having run.
 */
#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "game/chambers/CrucibleSolver.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "selftest/CrucibleWorlds.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "settings/Settings.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace tevak2 {

void testCrucibleSolvable()
{
    selftest::describe("crucible: all 24 chambers solvable");
    BlockRegistry::init();
    const CrucibleSolveRules rules;
    for (int k = 0; k < crucible::kChambers; ++k) {
        const crucible::Chamber& c = crucible::chamber(k);
        // An available device is carried in from the start unless the chamber has a pedestal, in
        // which case the solve begins without it.
        const bool carries = c.deviceAvailable && !c.hasPedestal;
        const CrucibleSolveReport r = solveCrucibleChamber(k, carries, rules);
        std::string notes;
        for (const std::string& n : r.notes)
            notes += (notes.empty() ? "" : ", ") + n;
        std::printf("  chamber %02d %-5s cells %5d device %s  %s%s\n", k, r.solvable ? "OK" : "STUCK", r.cells,
                    r.deviceUsed ? "used" : "-   ", notes.c_str(), r.solvable ? "" : (" | " + r.reason).c_str());
        CHECK(r.solvable);
        if (carries) {
            const CrucibleSolveReport w = solveCrucibleChamber(k, false, rules);
            // Equality is the failing case: a chamber that requires portals must be unsolvable
            // without the device, and one that does not must still be solvable.
            if (w.solvable == c.portalsRequired)
                std::printf("  chamber %02d: %s without the device\n", k, w.solvable ? "solvable" : "STUCK");
            CHECK(w.solvable != c.portalsRequired);
        }
        if (c.portalsRequired)
            CHECK(r.deviceUsed);
    }
}

void testCruciblePropulsionRun()
{
    selftest::describe("crucible: chamber 10 propulsion jump, run for real");
    BlockRegistry::init();
    const crucible::Chamber& c = crucible::chamber(10);
    const float origin = 10.0f * static_cast<float>(crucible::kChamberPitch);
    int cleared = 0;
    for (const float mark : {28.2f, 28.7f, 29.2f, 29.7f}) {
        bool goo = false;
        float landing = 0.0f;
        {
            auto world = std::make_unique<World>();
            buildCrucibleChamber(*world, 10);
            Player player;
            player.pos = c.start;
            player.onGround = true;
            player.camera.pos = c.start + glm::vec3(0.0f, 1.62f, 0.0f);
            player.camera.lookAt(c.start + glm::vec3(100.0f, 1.62f, 0.0f));
            auto inventory = std::make_unique<Inventory>();
            auto settings = std::make_unique<Settings>();
            auto controller = std::make_unique<PlayerController>(player);
            controller->world = world.get();
            controller->inventory = inventory.get();
            controller->settings = settings.get();
            Input input;
            input.scripted.keys[87] = 1;
            input.scripted.keys[341] = 1;
            bool jumped = false;
            // At 60 ticks a second this allows 12 seconds. A run that neither lands nor touches
            // goo leaves landing at 0, prints as clear, and still fails the 38-block test below.
            for (int i = 1; i <= 720; ++i) {
                input.scripted.keys[32] = 0;
                // Key 32 goes down for a single tick, at the first position at or past the mark;
                // clearing it above and the jumped latch keep it from repeating.
                if (!jumped && player.pos.x - origin >= mark) {
                    input.scripted.keys[32] = 1;
                    jumped = true;
                }
                const double now = i / 60.0;
                input.beginFrame(now);
                controller->update(input, 1.0 / 60.0, true, now, 0.12f);
                // Region corners are inclusive block coordinates, so the upper bound gains 1: a
                // goo block at x 30 covers 30.0 up to but not including 31.0. The probe sits 0.1
                // above the player's position.
                const glm::vec3 probe = player.pos + glm::vec3(0.0f, 0.1f, 0.0f);
                bool inGoo = false;
                for (const crucible::Region& g : c.goo)
                    inGoo = inGoo || (probe.x >= g.lo.x && probe.x < g.hi.x + 1 && probe.y >= g.lo.y &&
                                      probe.y < g.hi.y + 1 && probe.z >= g.lo.z && probe.z < g.hi.z + 1);
                // The 31-block bound lies past the last mark, 29.7, so ground contact at takeoff
                // is not taken for the landing.
                if (jumped && player.onGround && player.pos.x - origin > 31.0f) {
                    landing = player.pos.x - origin;
                    break;
                }
                if (inGoo) {
                    goo = true;
                    break;
                }
            }
        }
        std::printf("  jump at %.1f: %s, landed at %.1f\n", mark, goo ? "INTO THE GOO" : "clear", goo ? 0.0f : landing);
        if (!goo && landing >= 38.0f)
            ++cleared;
    }
    CHECK(cleared == 4);
}

void testCrucibleGrillRules()
{
    selftest::describe("crucible: grill crossing rules, runtime and solver");
    BlockRegistry::init();
    CrucibleSolveRules old;
    old.oldGrillRule = true;
    for (const int b : {14, 23}) {
        const crucible::Chamber& c = crucible::chamber(b);
        CHECK(!c.grills.empty());
        if (c.grills.empty())
            continue;
        const crucible::Region& g = c.grills.front();
        // Centre of the grill, treated here as one block thick in x. With lo.z 4 and hi.z 7 the
        // inclusive span covers 4.0 to 8.0, giving z 6.0.
        const glm::vec3 mid(g.lo.x + 0.5f, g.lo.y + 1.0f, (g.lo.z + g.hi.z + 1) / 2.0f);
        const glm::vec3 entry = mid - glm::vec3(6.0f, 0.0f, 4.0f), exit = mid + glm::vec3(6.0f, 0.0f, 4.0f);
        CHECK(crucible::grillSwept(g, mid - glm::vec3(0.6f, 0.0f, 0.0f), mid + glm::vec3(0.6f, 0.0f, 0.0f)));
        CHECK(!crucible::grillSwept(g, mid - glm::vec3(1.2f, 0.0f, 0.0f), mid - glm::vec3(1.2f, 0.0f, 2.0f)));
        // A single diagonal step with both ends 6 blocks off the plane must still count, so
        // testing the end points alone would not do.
        CHECK(crucible::grillSwept(g, entry, exit));
        CHECK(!crucible::grillSwept(g, exit, exit + glm::vec3(0.1f, 0.0f, -0.1f)));
        CHECK(crucible::grillTouches(g, mid - glm::vec3(0.4f), mid + glm::vec3(0.4f)));
        CHECK(!crucible::grillTouches(g, mid - glm::vec3(1.9f, 0.4f, 0.4f), mid - glm::vec3(1.1f, -0.4f, -0.4f)));
        const glm::vec3 eye(mid.x - 6.0f, mid.y + 0.6f, mid.z);
        glm::vec3 at(0.0f);
        CHECK(crucible::grillStopsShot(eye, mid + glm::vec3(6.0f, 0.0f, 0.0f), &at) >= 0 &&
              std::fabs(at.x - static_cast<float>(g.lo.x)) < 0.01f);
        // Climbing 8 over 20, the shot has risen 2.2 when it reaches the near face 5.5 blocks
        // away, about 3.8 above lo.y, and must clear the grill.
        CHECK(crucible::grillStopsShot(eye, eye + glm::vec3(20.0f, 8.0f, 0.0f), &at) < 0);
        const CrucibleSolveReport real = solveCrucibleChamber(b, true, CrucibleSolveRules{});
        const CrucibleSolveReport stuck = solveCrucibleChamber(b, true, old);
        std::printf("  chamber %02d: real rules %s, old rule %s (%s)\n", b, real.solvable ? "solvable" : "STUCK",
                    stuck.solvable ? "solvable" : "STUCK", stuck.reason.c_str());
        CHECK(real.solvable && real.deviceUsed);
        CHECK(!stuck.solvable);
    }
}

} // namespace tevak2
