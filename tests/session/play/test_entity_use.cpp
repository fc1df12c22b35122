// A right-button press on an entity through the controller's hooks: what the
// game does with the held item first, what a joined game asks of its host, and
// the entity manager's own interactions last.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "session/play/EntityUse.h"
#include "session/run/PlayWiring.h"
#include "session/Session.h"
#include "net/Client.h"
#include "player/PlayerController.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>

using namespace tevak2;

namespace {

using K = EntityType;

struct Game {
    Session s;
    PlayRefs play = playRefs(s);
    Dimension* d = nullptr;

    Game()
    {
        testsupport::initBlockTables();
        ItemRegistry::init();
        s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat,
                                                      SuperflatConfig{});
        d = s.world.dimensions[0].get();
        testsupport::fillCells(d->world, {-8, 60, -8}, {8, 63, 8}, BlockId::Dirt);
        testsupport::markGenerated(d->world);
        s.controller = std::make_unique<PlayerController>(s.world.player);
        installEntityUse(play);
        s.world.player.pos = {0.5f, 64.0f, 0.5f};
        s.world.player.camera.yaw = -90.0f; // looking along -z
        s.world.player.camera.pitch = 0.0f;
    }
    int add(K type, glm::vec3 at = {0.5f, 64.0f, -1.5f})
    {
        d->entities->spawn(type, at);
        d->entities->flushPending();
        return static_cast<int>(d->entities->entities().size()) - 1;
    }
    Entity& at(int i) { return d->entities->mutableEntities()[static_cast<size_t>(i)]; }
    void hold(ItemId id, int count = 1) { s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(id, count); }
    std::string lastLine() const
    {
        const auto t = s.chat.transcript();
        return t.empty() ? std::string() : t.back();
    }
    bool rightClick(int index) { return s.controller->useItem(index); }
};

} // namespace

TEST(EntityUse, RightClickReachesTheEntityManagersInteraction)
{
    Game g;
    const int walrus = g.add(K::Walrus);
    const glm::vec3 eye = g.s.world.player.eyePos();
    const glm::vec3 front = glm::normalize(g.at(walrus).pos + glm::vec3(0.0f, 0.5f, 0.0f) - eye);
    ASSERT_EQ(g.s.controller->pickEntity(eye, front, 4.5f), walrus);
    EXPECT_EQ(g.s.controller->pickEntity(eye, -front, 4.5f), -1); // nothing behind
    EXPECT_TRUE(g.rightClick(walrus));
    EXPECT_EQ(g.at(walrus).specialCd, 30.0f); // the walrus gave its advice

    // A ball goes back into the inventory where this game owns the world.
    const int ball = g.add(K::PhysicsBall);
    const int before = g.s.world.inventory.count(items::PhysicsBall);
    EXPECT_TRUE(g.rightClick(ball));
    EXPECT_EQ(g.s.world.inventory.count(items::PhysicsBall), before + 1);

    // An index past the list touches nothing.
    EXPECT_FALSE(g.rightClick(99));
    EXPECT_FALSE(g.rightClick(-1));
}

TEST(EntityUse, JoinedGameAsksTheHostAndChangesNothing)
{
    Game g;
    g.s.frame.client = std::make_unique<net::Client>();
    const int walrus = g.add(K::Walrus);
    const int ball = g.add(K::PhysicsBall, {2.5f, 64.0f, -1.5f});
    const int before = g.s.world.inventory.count(items::PhysicsBall);
    // A joined game sees the host's entities through its mirror.
    g.s.frame.client->entities = g.d->entities->entities();

    // The request queue of this build refuses: the pending line is shown.
    EXPECT_TRUE(g.rightClick(ball));
    EXPECT_EQ(g.lastLine(), "[BALL] The previous request is still pending.");
    EXPECT_TRUE(g.at(ball).alive);
    EXPECT_EQ(g.s.world.inventory.count(items::PhysicsBall), before);
    // The entity manager's own interactions are the host's.
    EXPECT_FALSE(g.rightClick(walrus));
    EXPECT_NE(g.at(walrus).specialCd, 30.0f);
    // A berry for a Kith73 stays in hand.
    const int kith = g.add(K::Kith73, {-2.5f, 64.0f, -1.5f});
    g.hold(items::Berry, 3);
    g.s.frame.client->entities = g.d->entities->entities();
    EXPECT_TRUE(g.rightClick(kith));
    EXPECT_EQ(g.s.world.inventory.count(items::Berry), 3);
    EXPECT_EQ(g.lastLine(), "[KITH73] Offering the berry through the host...");
    // A ringing phone is answered through the host.
    const int phone = g.add(K::RetroPhone, {-2.5f, 64.0f, 1.5f});
    g.hold(ITEM_NONE, 0);
    g.s.frame.client->entities = g.d->entities->entities();
    EXPECT_TRUE(g.rightClick(phone));
    EXPECT_EQ(g.lastLine(), "[RETRO PHONE] Answering through the host...");
    // An empty cage on a farm animal asks the host to secure it; the cage stays.
    const int cow = g.add(K::Cow, {2.5f, 64.0f, 1.5f});
    g.hold(items::EmptyAnimalCage, 1);
    g.s.frame.client->entities = g.d->entities->entities();
    EXPECT_TRUE(g.rightClick(cow));
    EXPECT_EQ(g.lastLine(), "[CAGE] Asking the host to secure this animal...");
    EXPECT_EQ(g.s.world.inventory.count(items::EmptyAnimalCage), 1);
}

TEST(EntityUse, HeldItemsDecideBeforeTheEntity)
{
    struct Case {
        K type;
        ItemId held;
        bool sneaking;
        const char* line; // how the last chat line starts, or null when the wand says nothing
    };
    const Case cases[] = {
        {K::Zombie, items::TeaserWand, false, "[TEASER WAND] You have no available Hologram Cats here."},
        {K::HologramCat, items::TeaserWand, false, nullptr}, // cats cannot be sent after cats
        {K::HologramCat, ITEM_NONE, true, "[HOLOGRAM CAT] Purr."},
    };
    for (const Case& c : cases) {
        Game g;
        const int e = g.add(c.type);
        if (c.held != ITEM_NONE)
            g.hold(c.held);
        g.s.world.player.sneaking = c.sneaking;
        g.rightClick(e);
        if (c.line)
            EXPECT_EQ(g.lastLine().rfind(c.line, 0), 0u) << static_cast<int>(c.type) << ": " << g.lastLine();
        else
            EXPECT_EQ(g.lastLine().rfind("[TEASER WAND]", 0), std::string::npos) << static_cast<int>(c.type);
    }

    // A grown villager opens its trades; a baby goes on to the entity.
    {
        Game v;
        const int adult = v.add(K::Villager);
        EXPECT_TRUE(v.rightClick(adult));
        const int baby = v.add(K::Villager, {2.5f, 64.0f, -1.5f});
        v.at(baby).age = -10.0f;
        v.s.frame.client = std::make_unique<net::Client>();
        v.s.frame.client->entities = v.d->entities->entities();
        EXPECT_FALSE(v.rightClick(baby)); // a joined game leaves the rest to the host
    }

    // A berry for a Kith73 is eaten; sometimes a balloon comes back.
    Game g;
    const int kith = g.add(K::Kith73);
    g.hold(items::Berry, 3);
    EXPECT_TRUE(g.rightClick(kith));
    EXPECT_EQ(g.s.world.inventory.count(items::Berry), 2);
    EXPECT_EQ(g.lastLine().rfind("[KITH73]", 0), 0u);
}

// A joined guest's job is the host's to pay: its game hands the goods in
// through the host and keeps them, paying itself nothing.
TEST(EntityUse, AJoinedGuestsScatlingJobIsAskedOfTheHost)
{
    Game g;
    g.s.frame.client = std::make_unique<net::Client>();
    const int trader = g.add(K::ScatlingTrader);
    g.s.frame.client->entities = g.d->entities->entities();
    const ItemId corn = static_cast<ItemId>(BlockId::Corn);
    g.s.world.inventory.slot(3) = ItemStack(corn, 6); // the first job's goods
    g.hold(items::Stick);
    EXPECT_TRUE(g.rightClick(trader));
    // The request queue of this build refuses: the line says the host was not asked.
    EXPECT_EQ(g.lastLine(), "[OPTIONAL SCATLING JOB] The host could not be asked.");
    EXPECT_EQ(g.s.world.inventory.count(corn), 6) << "the goods leave on the host's answer";
    EXPECT_EQ(g.s.world.inventory.count(items::ScatlingScrip), 0) << "the reward comes as the host's grant";
    EXPECT_EQ(g.s.world.level.scatlingCampaign.jobsCompleted, 0) << "the host's campaign counts it";
}
