// The world room's hooks driven whole: an open hub screen following its
// machines, and the boss's car driven through the session's dimension hooks.

#include "support/RecordedText.h"

#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "inventory/Inventory.h"
#include "server/DimensionReactions.h"
#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "session/world/DimensionReactions.h"
#include "session/world/Streaming.h"
#include "settings/Settings.h"
#include "ui/InventoryScreen.h"
#include "world/machines/JadeMachines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

std::string wholeFmt(const char* f, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0,
                     double g = 0, double h = 0, double i = 0)
{
    char buf[320];
    std::snprintf(buf, sizeof buf, f, a, b, c, d, e, g, h, i);
    return buf;
}

std::vector<JadeMachines::MachineOverview> sevenMachines()
{
    std::vector<JadeMachines::MachineOverview> out(7);
    for (int i = 0; i < 7; ++i) {
        out[static_cast<size_t>(i)].x = 100 + i;
        out[static_cast<size_t>(i)].y = 64;
    }
    return out;
}

// The open screen's overview is rebuilt from the world (a lone hub: one page)
// only while the screen shows the hub whose container it holds and the hub's
// block still stands; else the seven machines it opened with stay (three pages).
TEST(OpenHubWhole, AnOpenHubFollowsItsMachinesWhileItsBlockStands)
{
    BlockRegistry::init();
    Crafting::init();
    struct Case {
        const char* what;
        bool open;
        bool hubBlock;        // the hub's block stands at the container
        bool containerSlots;  // the screen shows the container's own slots
        bool hubScreen;       // the screen was opened as the hub
        bool hasDimension;
    };
    const Case cases[] = {
        {"an open hub over its standing block", true, true, true, true, true},
        {"a closed screen", false, true, true, true, true},
        {"the hub's block broken", true, false, true, true, true},
        {"slots of no container", true, true, false, true, true},
        {"another machine's screen", true, true, true, false, true},
        {"no dimension", true, true, true, true, false},
    };
    const glm::ivec3 hub(3, 66, -5);
    std::string text;
    for (const Case& c : cases) {
        auto d = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        d->world.setBlock(hub.x, hub.y, hub.z, c.hubBlock ? BlockId::MachineManagementHub : BlockId::Stone);
        ContainerStore::Slots& slots = d->containers.at(hub);
        ContainerStore::Slots loose{};
        Inventory inventory;
        Settings settings;
        InventoryScreen screen(inventory, settings);
        ItemStack* shown = c.containerSlots ? slots.data() : loose.data();
        if (c.hubScreen)
            screen.openJadeMachine(shown, BlockId::MachineManagementHub, sevenMachines());
        else
            screen.openChest(shown);
        if (!c.open)
            screen.close();
        const int before = screen.hubOverviewPageCount();
        rebuildOpenHub(&screen, c.hasDimension ? d.get() : nullptr);
        text += std::string(c.what) + wholeFmt(": pages %.0f -> %.0f\n", before, screen.hubOverviewPageCount());
    }
    testsupport::expectMatchesRecord("world_open_hub", text);
}

std::string bossText(const Entity& b)
{
    return wholeFmt("pos %.3f %.3f %.3f yaw %.3f speed %.3f steer %.3f", b.pos.x, b.pos.y, b.pos.z, b.yaw, b.carSpeed,
                    b.carSteer) +
           wholeFmt(" pitch %.3f roll %.3f nitro %.3f gear %.0f", b.carState.pitch, b.carState.roll, b.carCondition,
                    b.carGear);
}

// The session's hooks drive the boss's car with the side modes' physics on
// the boss's own fields: throttle, steering both ways, the handbrake and the
// boost, each field carried from frame to frame, the gear's other bits kept;
// and the seat follows the car.
TEST(BossCarWhole, TheBossDrivesItsCarThroughTheSessionsHooks)
{
    BlockRegistry::init();
    auto s = std::make_unique<Session>();
    s->world.dimensions[0] =
        std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    Dimension& d = *s->world.dimensions[0];
    ClientWorldRefs refs = clientWorldRefs(*s);
    const DimHookGame game = sessionHookGame(refs, DimId::Overworld);
    ASSERT_TRUE(game.driveBossCar && game.bossCarSeat);

    std::string text;
    for (const uint8_t gear : {uint8_t{0}, uint8_t{6}, uint8_t{7}}) {
        Entity boss;
        boss.pos = glm::vec3(0.5f, 4.0f, 0.5f);
        boss.yaw = 0.3f;
        boss.carGear = gear;
        boss.carCondition = 60.0f;
        text += wholeFmt("gear %.0f start ", gear) + bossText(boss) + "\n";
        for (int frame = 0; frame < 40; ++frame) {
            EntityManager::ZuvovozCarInput in;
            in.forward = frame < 30;
            in.steer = frame < 10 ? 0.0f : frame < 20 ? 1.0f : -0.6f;
            in.handbrake = frame >= 25 && frame < 28;
            in.boost = frame >= 5 && frame < 15;
            const bool crashed = game.driveBossCar(boss, in, d, 1.0f / 20.0f);
            if (frame % 4 == 3 || crashed) {
                const glm::vec3 seat = game.bossCarSeat(boss);
                text += wholeFmt("  %.0f crashed %.0f ", frame, crashed) + bossText(boss) +
                        wholeFmt(" seat %.3f %.3f %.3f\n", seat.x, seat.y, seat.z);
            }
        }
    }
    // Into a wall: the step says the car is blocked.
    for (int z = -3; z <= 3; ++z)
        for (int y = 3; y <= 8; ++y)
            d.world.setBlock(6, y, z, BlockId::Stone);
    Entity boss;
    boss.pos = glm::vec3(0.5f, 4.0f, 0.5f);
    boss.yaw = 0.0f;
    int blocked = 0;
    for (int frame = 0; frame < 60; ++frame) {
        EntityManager::ZuvovozCarInput in;
        in.forward = true;
        blocked += game.driveBossCar(boss, in, d, 1.0f / 20.0f) ? 1 : 0;
    }
    text += wholeFmt("wall: blocked frames %.0f ", blocked) + bossText(boss) + "\n";
    testsupport::expectMatchesRecord("world_boss_car", text);
}

} // namespace
} // namespace tevak2
