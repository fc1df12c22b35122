// Which mob the path view's inspector shows: the pinned one while it lives,
// whatever else is around, and the hint when nothing is pinned or in sight.

#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/EntityKinds.h"
#include "server/DimensionTable.h"
#include "session/Session.h"
#include "session/hud/HudRefs.h"
#include "session/hud/MobInspector.h"
#include "session/run/HudWiring.h"
#include "ui/DebugSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;
using uitest::CaptureDevice;
using uitest::Shape;

namespace {

// Mobs differ in x and share z 40. Each needs its own id, since a pin is matched by netId.
Entity mob(EntityType type, uint32_t id, float x, bool alive = true)
{
    Entity e;
    e.type = type;
    e.netId = id;
    e.alive = alive;
    e.pos = {x, 64, 40};
    return e;
}

// The capture is compared by glyph count, and blanks are left out of it. The hint LOOK AT A MOB
// AND PRESS F8 TO PIN IT counts 27.
size_t nonBlank(const std::string& s)
{
    size_t n = 0;
    for (char c : s)
        n += c != ' ';
    return n;
}

} // namespace

TEST(MobInspectorPin, ThePinnedMobIsTheOneShown)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const Entity zombie = mob(EntityType::Zombie, 5, 3);
    const Entity cow = mob(EntityType::Cow, 9, 6);
    const Entity deadPig = mob(EntityType::Pig, 12, 9, false);
    Entity ahead = mob(EntityType::Cow, 21, 0.5f);
    ahead.pos.z = 6.5f; // in the cross-hair
    struct Case {
        const char* name;
        std::vector<Entity> list;
        uint32_t pinned;
        // Points at the locals above, while list holds copies with the same values, so the
        // expected rows can be built from the original.
        const Entity* shown; // null: the hint
        bool lookAhead = false;
    };
    // List order varies so that taking the first mob would fail: cow 9 sits behind zombie 5, then
    // the zombie behind the cow. Id 77 matches no mob and 0 means no pin. A live pin wins over the
    // mob in sight, while a dead one gives way to it, so pin 12 shows cow 21.
    const Case cases[] = {
        {"the cow pinned behind a zombie", {zombie, cow, deadPig}, 9, &cow},
        {"the zombie pinned behind a cow", {cow, deadPig, zombie}, 5, &zombie},
        {"the zombie pinned, alone", {zombie}, 5, &zombie},
        {"a dead mob pinned", {zombie, deadPig, cow}, 12, nullptr},
        {"a mob no longer here", {zombie, cow}, 77, nullptr},
        {"nothing pinned", {zombie, cow}, 0, nullptr},
        {"nothing pinned, a cow in sight", {zombie, ahead}, 0, &ahead, true},
        {"a dead mob pinned, a cow in sight", {deadPig, ahead}, 12, &ahead, true},
        {"the zombie pinned, a cow in sight", {ahead, zombie}, 5, &zombie, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureDevice dev; // outlives the session's HUD
        Session s;
        Dimension* d = getOrCreateDimension(s.world, DimId::Overworld, false);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->entities, nullptr);
        // Replaces the whole list, so the case's mobs are the only ones present and keep the ids
        // and alive flags set above.
        d->entities->mutableEntities() = c.list;
        s.world.player.pos = {0.5f, 64, 0.5f}; // the others stand 40 blocks away, out of the cross-hair
        s.world.player.camera.yaw = 90.0f;   // along +z
        // The cow ahead stands 6 blocks along +z, near level, so -8 brings it into view, while 89
        // is almost vertical.
        s.world.player.camera.pitch = c.lookAhead ? -8.0f : 89.0f;
        s.debugSuite.overlayVisible = true;
        s.debugSuite.enabled[static_cast<size_t>(DebugView::PathView)] = true;
        s.debugSuite.inspectedEntity = c.pinned;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(s.hud.init(dev));
        testing::internal::GetCapturedStderr();
        s.hud.begin(1280, 720, 1280, 720);
        // Drops whatever was captured up to here, so the counts below cover drawMobInspector
        // alone.
        dev.shapes.clear();
        HudRefs h = hudRefs(s);
        drawMobInspector(h);
        std::vector<Shape> texts = uitest::only(dev.shapes, "hud_text");
        // Must be fatal, since texts[1] is read in both branches: it is the hint or the mob's
        // name.
        ASSERT_GE(texts.size(), 2u) << "the title and a first row";
        if (c.shown == nullptr) {
            EXPECT_EQ(texts.size(), 2u) << "the hint alone";
            EXPECT_EQ(static_cast<size_t>(texts[1].glyphs()), nonBlank("LOOK AT A MOB AND PRESS F8 TO PIN IT"));
            continue;
        }
        const std::vector<std::string> rows = mobInspectorLines(*c.shown, false);
        // One text for the title, one for the name, then one for each row.
        EXPECT_EQ(texts.size(), 2 + rows.size());
        const std::string name = entityDebugName(c.shown->type) + "  #" + std::to_string(c.shown->netId);
        // The two spaces before the # do not count, so id 21 adds three glyphs to the kind's name.
        EXPECT_EQ(static_cast<size_t>(texts[1].glyphs()), nonBlank(name));
        EXPECT_EQ(texts[1].colour.g < 0.5f, isHostile(c.shown->type)) << "a hostile mob's name in red";
    }
}
