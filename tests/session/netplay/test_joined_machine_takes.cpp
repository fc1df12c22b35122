// A joined guest takes a furnace's output through its screen while the host's
// furnace has made another since the state the guest's screen shows: the
// guest carries what it took, the new ingot stays in the furnace and the
// host's count of the guest's pack is what the guest carries.

#include "JoinedPlayRows.h"

#include <optional>

namespace joinedplay {

TEST(JoinedMachineTakes, AnIngotTakenAsTheFurnaceMakesAnotherLeavesTheNewOneInIt)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    net::Host& h = *rig.host().world.host;
    const uint8_t me = g.frame.client->myId();
    g.world.inventory.clearAll();
    // Nothing to smelt or burn: the host alone puts the second ingot in.
    const Target t = containerAhead(rig, g, BlockId::Furnace, {{2, ItemStack(items::IronIngot, 1)}});
    JoinedPlayRig::hold(g, ItemStack{});
    JoinedPlayRig::standAt(g, g.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f));
    rig.passesUntil([&] { return g.play.hit.hit && g.play.hit.cell == t.cell; }, 60);
    rig.click(g, 1);
    const auto shown = [&] {
        return JoinedPlayRig::slotOnScreen(g, [](const InventoryScreen::SlotView& v) {
            return v.region == InventoryScreen::RegContainer && v.st->count == 1 && v.st->id == items::IronIngot;
        });
    };
    ASSERT_TRUE(rig.passesUntil([&] { return g.inventoryScreen->isOpen() && shown().has_value(); }, 240));
    // Made on the host after the state the guest's screen shows.
    currentDimension(rig.host().world)->containers.at(t.cell)[2] = ItemStack(items::IronIngot, 2);
    ItemStack* const target = &g.world.inventory.slot(g.world.inventory.selectedHotbar());
    rig.pointAt(g, *shown());
    rig.passes(2);
    rig.click(g, 0);
    rig.passes(3);
    const std::optional<glm::vec2> to =
        JoinedPlayRig::slotOnScreen(g, [target](const InventoryScreen::SlotView& v) { return v.st == target; });
    ASSERT_TRUE(to.has_value());
    rig.pointAt(g, *to);
    rig.passes(2);
    rig.click(g, 0);
    rig.passes(3);
    rig.press(g, kKeyEscape);
    rig.passes(20);
    EXPECT_EQ(g.world.inventory.count(items::IronIngot), 1) << "the guest carries the one it took";
    EXPECT_EQ(containerAndCarried(rig.host(), t.cell, items::IronIngot, nullptr), "1 inside")
        << "the one made since stays in the host's furnace";
    EXPECT_EQ(h.givenCount(me, items::IronIngot), 1u) << "the host counts what the guest carries";
}

} // namespace joinedplay
