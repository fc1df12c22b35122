// The game's reactions to a dimension's systems: the hit rules on the local
// player, curses, mob sounds, dust, relight batches, disaster lines, and the
// installed hooks firing against a real dimension, player and inventory.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "server/BlockDrops.h"
#include "session/world/DimensionReactions.h"
#include "server/SurvivalStep.h"
#include "server/WorldEvents.h"
#include "world/GameRules.h"
#include "game/explosives/TntSystem.h"
#include "net/SessionRecords.h"
#include "render/ParticleSystem.h"
#include "game/storms/AsteroidSystem.h"
#include "game/storms/CataclysmSystem.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"
#include "dimension/ScatlingSystem.h"
#include "world/dynamics/Tornado.h"
#include "entity/Player.h"
#include "inventory/ArmorPoints.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "world/gen/WorldGen.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/World.h"

#include <gtest/gtest.h>

using namespace tevak2;

// Checks how a dimension's systems reach the game, from plain rule functions up to the hooks on a
// real Dimension. The rule tests pass values straight in. The hook tests build a ReactionRig or
// SystemRig, whose constructor runs setupDimCallbacks, then call a hook as the system itself would
// and read back the player, the recorded edits and the queued events. Chat lines and particle
// bursts arrive as WorldEvents, so they have to be read from the queue before they can be checked.
TEST(DimensionReactions, HitRules)
{
    struct Case {
        const char* what;
        HitTaker taker;
        float amount;
        float expected;
    };
    // Builds a taker from the fields most cases vary. Resistance counts from zero and takes (r +
    // 1) * 20%: 1 takes 40%, 4 takes everything, and the default -1 takes nothing.
    auto taker = [](Difficulty d, int armor = 0, bool blocking = false, int resistance = -1,
                    GameMode mode = GameMode::Survival) {
        HitTaker t;
        t.difficulty = d;
        t.armorPoints = armor;
        t.blocking = blocking;
        t.resistance = resistance;
        t.mode = mode;
        return t;
    };
    HitTaker invulnerable = taker(Difficulty::Normal);
    invulnerable.invulnTime = 0.2f;
    HitTaker stat = taker(Difficulty::Normal);
    stat.defenseBonus = 90; // the Defense stat at level 200
    // Armour takes 4% a point up to 20 points, so 10 take 40%. Beyond that a point adds 1%: 25
    // give 80 + 5 = 85% and 30 give 90%, which is the cap that 90 points of natural defence also
    // run into. A negative amount marks an unblockable hit, so -5 costs the full 5 through guard,
    // armour and resistance.
    const Case cases[] = {
        {"peaceful", taker(Difficulty::Peaceful), 5.0f, 0.0f},
        {"nightmare doubles", taker(Difficulty::Nightmare), 5.0f, 10.0f},
        {"easy halves", taker(Difficulty::Easy), 5.0f, 2.5f},
        {"creative", taker(Difficulty::Hard, 0, false, -1, GameMode::Creative), 5.0f, 0.0f},
        {"spectator", taker(Difficulty::Hard, 0, false, -1, GameMode::Spectator), 5.0f, 0.0f},
        {"invulnerable", invulnerable, 5.0f, 0.0f},
        {"10 points take 40%", taker(Difficulty::Normal, 10), 10.0f, 6.0f},
        {"30 points take 90%", taker(Difficulty::Normal, 30), 10.0f, 1.0f},
        {"25 points take 85%", taker(Difficulty::Normal, 25), 10.0f, 1.5f},
        {"defense stat caps at 90%", stat, 10.0f, 1.0f},
        {"blocking quarters", taker(Difficulty::Normal, 0, true), 8.0f, 2.0f},
        {"resistance 1 takes 40%", taker(Difficulty::Normal, 0, false, 1), 10.0f, 6.0f},
        {"resistance 4 takes all", taker(Difficulty::Normal, 0, false, 4), 10.0f, 0.0f},
        {"unblockable ignores guard, armour and resistance", taker(Difficulty::Normal, 30, true, 4), -5.0f, 5.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(hitDamage(c.taker, c.amount), c.expected, 1e-5f) << c.what;

    Player p;
    p.defenseStat.level = 200;
    EXPECT_EQ(p.naturalDefensePoints(), 90);
    // A level below zero must give no points; negative ones would make hits stronger.
    p.defenseStat.level = -1;
    EXPECT_EQ(p.naturalDefensePoints(), 0);
}

TEST(DimensionReactions, SmallRules)
{
    // The middle is counted in chunks, not in blocks. Five chunks starting at -3 have -1 as their
    // third, and the cells need not come in order.
    EXPECT_EQ(middleChunkOf({{-48, 0, 5}, {16, 0, 5}, {-20, 0, 5}}), (ChunkPos{-1, 0})); // chunks -3..1
    EXPECT_EQ(middleChunkOf({{0, 0, 0}, {15, 0, 15}}), (ChunkPos{0, 0})); // one chunk: (0 + 1) / 2 = 0

    EXPECT_EQ(dustColour(SfxMaterial::Grass), glm::vec3(0.40f, 0.62f, 0.30f));
    EXPECT_EQ(dustColour(SfxMaterial::Leaves), glm::vec3(0.25f, 0.45f, 0.20f));
    // A material without a colour of its own falls back to mid grey, as None and Cloth both do.
    EXPECT_EQ(dustColour(SfxMaterial::None), glm::vec3(0.5f));
    EXPECT_EQ(dustColour(SfxMaterial::Cloth), glm::vec3(0.5f));

    EffectType curse{};
    ASSERT_TRUE(curseOfElement(0, curse));
    EXPECT_EQ(curse, EffectType::DungeonFire);
    ASSERT_TRUE(curseOfElement(9, curse));
    EXPECT_EQ(curse, EffectType::DungeonIce);
    // Elements 0 to 9 have a curse and 10 is past the end. The answer comes through the out
    // parameter, so the returned flag has to be tested before curse is used.
    EXPECT_FALSE(curseOfElement(10, curse));

    // The height is rounded to a whole number, 11.6 to 12, while the magnitude below keeps one
    // decimal. 6.25 is exact in binary and sits halfway, so it prints as the even 6.2.
    EXPECT_EQ(cataclysmWarningLine(1, 11.6f), "[REVAV ARI] TSUNAMI WARNING: 12-BLOCK WALL OF WATER INBOUND.");
    EXPECT_EQ(cataclysmWarningLine(2, 6.25f), "[REVAV ARI] MAGNITUDE 6.2 EARTHQUAKE. THE GROUND IS OPENING.");
    // 3e38 has 39 digits before the point, far more than the line has room for, so the text is cut
    // and does not run past its limit.
    EXPECT_EQ(cataclysmWarningLine(2, 3e38f).size(), 95u) << "at most 95 characters";
    EXPECT_EQ(cataclysmCountdownLine(0, 29.5f),
              "[REVAV ARI] THE PRESSURE IS DROPPING. HURRICANE IN ABOUT 30 SECONDS. FIND SHELTER.");
    EXPECT_EQ(cataclysmCountdownLine(7, 3.0f), "[REVAV ARI] A WALL CLOUD IS FORMING. FUNNEL IN ABOUT 3 SECONDS.");
}

TEST(DimensionReactions, MobSounds)
{
    struct Case {
        MobSound sound;
        int type;
        bool audible;
        SoundId first;
        float volume;
        bool death;
    };
    // Type 40 has no voice of its own: Hurt falls back to MobHurt, while Ambient stays silent and
    // returns false. The sound and volume in a silent row are fillers, as the loop skips them. A
    // death is the one case here that sets the second sound.
    const Case cases[] = {
        {MobSound::Hurt, 0, true, SoundId::CowHurt, 0.7f, false},
        {MobSound::Hurt, 17, true, SoundId::ZombieHurt, 0.7f, false},
        {MobSound::Hurt, 40, true, SoundId::MobHurt, 0.7f, false},
        {MobSound::Death, 18, true, SoundId::SkeletonHurt, 0.75f, true},
        {MobSound::Ambient, 25, false, SoundId::MobHurt, 0.0f, false}, // 25 counts as 6: silent
        {MobSound::Ambient, 3, true, SoundId::ChickenCluck, 0.5f, false},
        {MobSound::Ambient, 40, false, SoundId::MobHurt, 0.0f, false},
        {MobSound::Bounce, 150, true, SoundId::GelBounce, 0.85f, false},
        {MobSound::Bounce, 149, true, SoundId::ToskoBounce, 0.85f, false},
        {MobSound::Blip, 1, true, SoundId::Pickup, 0.48f, false},
    };
    for (const Case& c : cases) {
        MobSoundPlay play;
        ASSERT_EQ(mobSoundFor(c.sound, static_cast<EntityType>(c.type), play), c.audible) << c.type;
        if (!c.audible)
            continue;
        EXPECT_EQ(play.first, c.first) << c.type;
        EXPECT_FLOAT_EQ(play.firstVolume, c.volume) << c.type;
        EXPECT_EQ(play.second, c.death);
    }
}

namespace {

// Holds a game just large enough for the entity manager's hooks. It sets no rules, effect clocks
// or replicate handler, so tests that need those use SystemRig.
struct ReactionRig {
    Dimension dim{DimId::Overworld, 77, "", false, GenMode::Superflat, SuperflatConfig{}};
    Player player;
    Inventory inventory;
    WorldEvents events;
    std::mt19937 drops{1};
    int breaks = 0;
    DimHookGame game;

    ReactionRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        player.mode = GameMode::Survival;
        player.difficulty = Difficulty::Normal;
        player.health = 20.0f;
        // Standing at x = 10 lets a hit from x = 0 push towards positive x, and onGround is what
        // gives the hit its lift.
        player.pos = glm::vec3(10.0f, 64.0f, 0.0f);
        player.onGround = true;
        game.player = &player;
        game.inventory = &inventory;
        game.events = &events;
        // Counts the break and then really carries it out, so what a container spills ends up
        // among the entity manager's pending entities. The generator starts from a fixed seed,
        // which keeps runs alike.
        game.breakHandler = [this](Dimension& d, const glm::ivec3& p, BlockId b, uint8_t s, bool drop) {
            ++breaks;
            breakBlockBySystem(d, p, b, s, drop, SystemBreakContext{false, 77, &drops});
        };
        setupDimCallbacks(dim, game);
    }
    // Reads the queue without emptying it, so earlier lines stay and back() is the newest one.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const WorldEvent& e : events.pending)
            if (e.kind == WorldEventKind::Chat)
                out.push_back(e.text);
        return out;
    }
};

} // namespace

TEST(DimensionReactions, InstalledHooksReachTheGame)
{
    ReactionRig r;
    EntityManager& em = *r.dim.entities;

    // A blockable hit with 10 armour points: 40% off, knocked away from the source.
    r.inventory.armor(1) = ItemStack(items::IronHelmet, 1);
    const int32_t armour = playerArmorPoints(r.inventory);
    ASSERT_TRUE(em.onPlayerHurt);
    em.onPlayerHurt(5.0f, glm::vec3(0.0f, 64.0f, 0.0f));
    // The expected loss follows the points the helmet really gives, at 1/25 each, so the check
    // holds if the item's points change.
    const float reduction = armour <= 20 ? armour / 25.0f : 0.9f;
    EXPECT_NEAR(r.player.health, 20.0f - 5.0f * (1.0f - reduction), 1e-4f);
    EXPECT_GT(r.player.vel.x, 0.0f);
    EXPECT_GT(r.player.vel.y, 0.0f) << "on the ground the hit lifts the player";
    EXPECT_FLOAT_EQ(r.player.hurtTime, 0.45f);

    // Curses: the charm in the off-hand protects.
    em.onElementalCurse(2, glm::vec3(0.0f));
    ASSERT_FALSE(r.player.effects.empty());
    EXPECT_EQ(r.player.effects.back().type, EffectType::DungeonThunder);
    // The count is taken before the second curse, since the first one's effect is still in the
    // list and an empty list cannot be expected.
    const size_t effects = r.player.effects.size();
    r.inventory.slot(40) = ItemStack(items::CharmOfTheShinyHeart, 1);
    em.onElementalCurse(5, glm::vec3(0.0f));
    EXPECT_EQ(r.player.effects.size(), effects);

    // Chat lines of mobs.
    em.onChatLine("<Mob> hello");
    ASSERT_FALSE(r.lines().empty());
    EXPECT_EQ(r.lines().back(), "<Mob> hello");

    // A mob's blast: no drop of the block, but a chest spills.
    const glm::ivec3 chest(4, 64, 4);
    ContainerStore::Slots slots;
    slots[3] = ItemStack(items::Coal, 9);
    // The stack goes straight into the store under the key of its cell. The chest itself is not
    // set in the world; the hook works from the block id it is handed.
    r.dim.containers.entries[positionKey(chest)] = slots;
    em.onBlockBlasted(chest, BlockId::Chest, 0);
    EXPECT_EQ(r.breaks, 1);
    // The spilled coal is still pending because nothing has flushed it. The planks blasted next
    // must leave this count at one.
    ASSERT_EQ(em.pending().size(), 1u);
    EXPECT_EQ(em.pending()[0].item, ItemStack(items::Coal, 9));
    em.onBlockBlasted({5, 64, 5}, BlockId::Planks, 0);
    EXPECT_EQ(em.pending().size(), 1u) << "blasted blocks drop nothing themselves";

    // Mob edits relight the chunk.
    const size_t before = r.dim.world.pendingRelights();
    em.onChunkEdited(ChunkPos{7, 7});
    EXPECT_EQ(r.dim.world.pendingRelights(), before + 1);
}

namespace {

// A dimension of one kind with the game's hooks, recording what reaches the game.
struct SystemRig {
    Dimension dim;
    Player player;
    Inventory inventory;
    WorldEvents events;
    Chat chat;
    ParticleSystem particles;
    EffectClocks effects;
    GameRules rules;
    std::vector<std::pair<glm::ivec3, BlockId>> replicated;
    std::vector<bool> breaks; // the drop flag of each break handed to the game

    // Breaks are only written down here, unlike in ReactionRig, so the tests can compare the drop
    // flags without anything being broken or spilled.
    explicit SystemRig(DimId id) : dim(id, 77, "", false, GenMode::Superflat, SuperflatConfig{})
    {
        BlockRegistry::init();
        ItemRegistry::init();
        player.mode = GameMode::Survival;
        player.difficulty = Difficulty::Normal;
        player.health = 20.0f;
        player.pos = glm::vec3(0.0f, 64.0f, 0.0f);
        DimHookGame game;
        game.rules = &rules;
        game.player = &player;
        game.inventory = &inventory;
        game.events = &events;
        game.effects = &effects;
        game.replicate = [this](const glm::ivec3& p, BlockId b, uint8_t) { replicated.emplace_back(p, b); };
        game.breakHandler = [this](Dimension&, const glm::ivec3&, BlockId, uint8_t, bool drop) {
            breaks.push_back(drop);
        };
        setupDimCallbacks(dim, game);
    }
    // The hooks' events as the client shows them.
    void drain()
    {
        // take() hands over the pending events and leaves the queue empty, so draining again
        // before the next count shows no event twice.
        for (const WorldEvent& e : events.take()) {
            if (e.kind == WorldEventKind::Chat)
                chat.addLine(e.text);
            else if (e.kind == WorldEventKind::Burst)
                particles.spawnBurst(e.at, e.colour, e.count, e.amount);
        }
    }
    // Drains first, so a count taken before a hook already includes earlier bursts and the
    // difference belongs to that hook alone.
    size_t particleCount()
    {
        drain();
        return particles.particles.size();
    }
    // Gives an empty string when no line came, which is what the cases without a line compare
    // against.
    std::string lastLine()
    {
        drain();
        return chat.lines.empty() ? std::string() : chat.lines.back().text;
    }
};

} // namespace

TEST(DimensionReactions, WorldSystemHooksReachTheGame)
{
    SystemRig r(DimId::Overworld);
    Dimension& d = r.dim;
    ASSERT_TRUE(d.tnt && d.fluid && d.fire && d.tornado);
    // Compared by address, not by value: a rule changed later in r.rules is then seen by the
    // manager without installing the hooks again.
    EXPECT_EQ(d.entities->mobSpawningRule, &r.rules.spawnMobs) << "the entity manager reads the world's rules";

    // Every system's changed cell is replicated.
    d.fluid->onEdit({1, 60, 1}, BlockId::Water, 16);
    d.fire->onBlockChanged({2, 60, 2}, BlockId::Fire, 3);
    d.tornado->onBlockChanged({3, 60, 3}, BlockId::Air, 0);
    ASSERT_EQ(r.replicated.size(), 3u);
    EXPECT_EQ(r.replicated[0].second, BlockId::Water);
    EXPECT_EQ(r.replicated[2].first, glm::ivec3(3, 60, 3));

    // Explosions: destroyed blocks go to the break handler with their own drop flag;
    // a batch is replicated and relights the middle chunk once.
    d.tnt->onBlockDestroyed({4, 60, 4}, BlockId::Stone, 0, true);
    d.tnt->onBlockDestroyed({4, 60, 5}, BlockId::Stone, 0, false);
    EXPECT_EQ(r.breaks, (std::vector<bool>{true, false}));
    const size_t relights = d.world.pendingRelights();
    // Two edits on top of the three above make five replicated cells. The x values -48 and 16 lie
    // in chunks -3 and 1, yet only one relight is queued for the whole batch.
    d.tnt->onEdits({{{-48, 60, 0}, BlockId::Air, true}, {{16, 60, 0}, BlockId::Air, false}});
    EXPECT_EQ(r.replicated.size(), 5u);
    EXPECT_EQ(d.world.pendingRelights(), relights + 1);

    // Fuses and flashes make particles; the flash's three bursts use at least 12 + n + 30.
    size_t before = r.particleCount();
    d.tnt->onFuseTick(glm::vec3(0.0f, 61.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(r.particleCount(), before + 3);
    before = r.particleCount();
    d.tnt->onFlash(glm::vec3(0.0f, 61.0f, 0.0f), glm::vec3(1.0f), 8, 1.0f);
    EXPECT_EQ(r.particleCount(), before + 12 + 8 + 30);
    // The volume has a floor of 0.75, which a negative power meets, and a ceiling of 1.5, which 40
    // meets; 2.5 lands in between.
    EXPECT_FLOAT_EQ(boomVolume(-3.0f), 0.75f);
    EXPECT_FLOAT_EQ(boomVolume(2.5f), 1.05f);
    EXPECT_FLOAT_EQ(boomVolume(40.0f), 1.5f);

    // A burning cell shows particles up to 32 blocks from the eye, not beyond.
    const glm::vec3 eye = r.player.eyePos();
    // Twenty blocks along z from the eye is inside the limit of 32. The second flicker, 40 further
    // on, is 60 away and must add nothing, so the count stays at the same before + 3.
    const glm::ivec3 near(static_cast<int>(std::floor(eye.x)), static_cast<int>(std::floor(eye.y - 0.65f)) + 0,
                          static_cast<int>(std::floor(eye.z)) + 20);
    before = r.particleCount();
    d.fire->onFlicker(near, false);
    EXPECT_EQ(r.particleCount(), before + 3);
    d.fire->onFlicker(near + glm::ivec3(0, 0, 40), true);
    EXPECT_EQ(r.particleCount(), before + 3);

    // A mob's explosion reaching TNT asks the explosive system (none primed here).
    ASSERT_TRUE(d.entities->onIgniteTnt);
    // No TNT stands in that cell, so the hook has to return false and not merely do nothing.
    EXPECT_FALSE(d.entities->onIgniteTnt({0, 60, 0}));
}

TEST(DimensionReactions, DisasterHooksSpeakInChat)
{
    struct Case {
        DimId dim;
        std::function<void(Dimension&)> fire;
        const char* line; // "" : no line
    };
    // Each row calls a system its own dimension holds: cataclysm, asteroids or scatling. A hook
    // called with false, as for the tsunami and the raid, says nothing. The warning rounds its
    // seconds, 14.6 to 15.
    const Case cases[] = {
        {DimId::RevavAri, [](Dimension& d) { d.cataclysm->onEvent(CataclysmKind::Hurricane, true, 0.0f); },
         "[REVAV ARI] HURRICANE WARNING: STRONG WINDS ARE MOVING THROUGH."},
        {DimId::RevavAri, [](Dimension& d) { d.cataclysm->onEvent(CataclysmKind::Tsunami, false, 9.0f); }, ""},
        {DimId::RevavAri, [](Dimension& d) { d.cataclysm->onWarning(CataclysmKind::Tsunami, 14.6f); },
         "[REVAV ARI] THE HORIZON IS RISING. TSUNAMI IN ABOUT 15 SECONDS. GET TO HIGH GROUND."},
        {DimId::Weed, [](Dimension& d) { d.asteroids->onPhase(AsteroidSystem::Phase::Warning, glm::vec3(0.0f)); },
         "[VADEZ UZED] ASTEROID WARNING: IMPACT IN SIX SECONDS."},
        {DimId::Weed, [](Dimension& d) { d.asteroids->onPhase(AsteroidSystem::Phase::Impact, glm::vec3(0.0f)); },
         "[VADEZ UZED] ASTEROID IMPACT."},
        {DimId::Poop,
         [](Dimension& d) { d.scatling->eventHook(ScatlingSystem::Event::Raid, true, glm::vec3(0.0f)); },
         "[SCATLING] Corn Guard raid incoming at the floating village!"},
        {DimId::Poop,
         [](Dimension& d) { d.scatling->eventHook(ScatlingSystem::Event::Dredged, true, glm::vec3(0.0f)); },
         "[RAFT] The dredger found an item."},
        {DimId::Poop,
         [](Dimension& d) { d.scatling->eventHook(ScatlingSystem::Event::Raid, false, glm::vec3(0.0f)); }, ""},
    };
    for (const Case& c : cases) {
        // A new rig for each row keeps the line of one case from passing as the line of the next.
        SystemRig r(c.dim);
        c.fire(r.dim);
        EXPECT_EQ(r.lastLine(), c.line) << static_cast<int>(c.dim);
    }

    // Their block edits wake fluid and fire and are replicated; Scatling hits land on the player.
    SystemRig sea(DimId::Poop);
    sea.dim.scatling->editHook({1, 40, 1}, BlockId::Water, 0);
    EXPECT_EQ(sea.replicated.size(), 1u);
    sea.dim.scatling->hurtHook(5.0f, glm::vec3(10.0f, 64.0f, 0.0f));
    // No armour and Normal difficulty let the whole hit through: 20 - 5 = 15.
    EXPECT_FLOAT_EQ(sea.player.health, 15.0f);

    // Asteroid debris shows only within 160 blocks of the eye.
    SystemRig weed(DimId::Weed);
    size_t before = weed.particleCount();
    // The offset is added to eyePos() and not to pos, since the distance is measured from the eye:
    // 150 is shown with 180 particles, 170 shows none.
    weed.dim.asteroids->onEffect(weed.player.eyePos() + glm::vec3(0.0f, 0.0f, 150.0f), 1);
    EXPECT_EQ(weed.particleCount(), before + 180);
    before = weed.particleCount();
    weed.dim.asteroids->onEffect(weed.player.eyePos() + glm::vec3(0.0f, 0.0f, 170.0f), 0);
    EXPECT_EQ(weed.particleCount(), before);
}

TEST(DimensionReactions, ThunderBootsRaiseTheirTimers)
{
    SystemRig r(DimId::Overworld);
    r.inventory.slot(39) = ItemStack(items::BootsOfTheThunderHeart, 1);
    int cancelled = 0;
    // Chance decides each hit, so one try proves nothing. With one in four cancelled, forty
    // landing in a row has a chance of 0.75 to the 40th, about 1 in 100,000.
    for (int i = 0; i < 40; ++i) {
        const float before = r.player.health;
        // The last hit leaves the player invulnerable for a moment. Without this reset the next
        // hit would do no damage for that reason and be counted as cancelled by the boots.
        r.player.invulnTime = 0.0f;
        r.dim.entities->onPlayerHurt(0.5f, glm::vec3(0.0f, 64.0f, 5.0f));
        if (r.player.health == before)
            ++cancelled;
    }
    ASSERT_GT(cancelled, 0) << "one hit in four is cancelled";
    // The clocks are compared with a lower bound, as a cancelled hit raises them to at least these
    // values.
    EXPECT_GE(r.effects.thunderFlash, 5.0f);
    EXPECT_GE(r.effects.screenFlicker, 0.28f);
}

TEST(DimensionReactions, PouchDebrisAndStanding)
{
    // Opening a pouch writes the one open before back into its creature.
    SystemRig r(DimId::Overworld);
    EntityManager& em = *r.dim.entities;
    Entity& mule = em.spawn(EntityType::Cow, glm::vec3(0.0f, 64.0f, 0.0f));
    em.flushPending();
    const uint32_t id = mule.netId;
    // Id 0 stands for no creature in the second openPouch call, so a spawned one has to have
    // another.
    ASSERT_NE(id, 0u);
    PouchState pouch;
    bool captured = true;
    PouchTargets to;
    // Opening the pouch has to release the cursor, so captured starts out true to make the change
    // visible.
    to.captureCursor = [&](bool on) { captured = on; };
    openPouch(pouch, to, &em, id, ItemStack(items::Coal, 3));
    EXPECT_EQ(pouch.entity, id);
    EXPECT_FALSE(captured);
    pouch.slot = ItemStack(items::Coal, 7); // the player changed it
    // Opening with id 0 and an empty stack still closes the pouch that was open. Its 7 coal must
    // reach the creature before pouch.slot is overwritten, or the player's change would be lost.
    openPouch(pouch, to, &em, 0, ItemStack());
    Entity* owner = em.entityByNetId(id);
    ASSERT_NE(owner, nullptr);
    ASSERT_FALSE(owner->inventory.empty());
    EXPECT_EQ(owner->inventory.front(), ItemStack(items::Coal, 7));

    // Debris hits the first remote player in the dimension whose body it overlaps.
    std::vector<net::RemotePlayer> players(3);
    // Player 4 stands on the same spot but in another dimension. Players 5 and 6 both overlap the
    // debris, so the order of the list decides, and the result is the player's id, 5, not the
    // index 1.
    players[0].id = 4, players[0].dim = 1, players[0].pos = glm::vec3(0.0f, 64.0f, 0.0f);
    players[1].id = 5, players[1].dim = 0, players[1].pos = glm::vec3(0.0f, 64.0f, 0.0f);
    players[2].id = 6, players[2].dim = 0, players[2].pos = glm::vec3(0.0f, 64.0f, 0.0f);
    EntityManager::DebrisImpact hit;
    // A body at y = 64 reaches up to 65.8, so a box from 65.0 to 65.5 lies within its height.
    hit.boxMin = glm::vec3(-0.1f, 65.0f, -0.1f);
    hit.boxMax = glm::vec3(0.1f, 65.5f, 0.1f);
    EXPECT_EQ(debrisVictim(hit, players, DimId::Overworld), 5);
    EXPECT_EQ(debrisVictim(hit, players, DimId::Inferno), -1) << "only the overworld and Revav Ari";
    // The box now starts exactly where the body ends, 64 + 1.8 = 65.8; touching at the edge is no
    // hit.
    hit.boxMin.y = 65.8f, hit.boxMax.y = 66.0f; // above a 1.8-block body
    EXPECT_EQ(debrisVictim(hit, players, DimId::Overworld), -1);

    // rfind with start 0 can match only at the front, so a result of 0 means the line begins with
    // this text. The rest of the line is left open. A standing of zero is written with a plus
    // sign.
    EXPECT_EQ(villageStandingLine(0, 0).rfind("[VILLAGE] Standing +0  /  ", 0), 0u);
    EXPECT_EQ(villageStandingLine(-3, -10).rfind("[VILLAGE] Standing -3  /  ", 0), 0u);
}

// A blast's crater far from the world's origin is relit where it lies: once the
// world's relights have run, the sky reaches the floor of the shaft it opened.
TEST(DimensionReactions, ABlastRelightsItsOwnCrater)
{
    ReactionRig r;
    World& w = r.dim.world;
    constexpr int kCx = 20, kCz = -7;
    // The eight chunks around the crater's own are filled as well, so computeRegion with radius 1
    // finds each chunk it covers and no light leaks in from the sides.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const std::shared_ptr<Chunk> c = w.getOrCreateChunk({kCx + dx, kCz + dz});
            for (int y = 0; y <= 70; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        c->setBlock(x, y, z, BlockId::Stone);
        }
    // Light has to be worked out once before the blast, so that the darkness checked below comes
    // from the rock above and not from light that was never computed.
    Lighting::computeRegion(w, {kCx, kCz}, 1);
    // This is the middle column of the chunk: x = 20 * 16 + 8 = 328 and z = -7 * 16 + 8 = -104. A
    // relight that went to the chunk at the origin would leave it dark.
    const int x = kCx * 16 + 8, z = kCz * 16 + 8;
    ASSERT_EQ(w.getSky(x, 60, z), 0) << "deep in the rock";
    std::vector<TntBlockEdit> crater;
    for (int y = 60; y <= 70; ++y) {
        // The cells are emptied before the hook is called, so the relight finds an open shaft. It
        // runs from 60 to 70, the top layer of the stone; one block left in place would keep the
        // sky out.
        w.setBlock(x, y, z, BlockId::Air);
        crater.push_back({{x, y, z}, BlockId::Air, false});
    }
    ASSERT_TRUE(r.dim.tnt && r.dim.tnt->onEdits);
    r.dim.tnt->onEdits(crater);
    // onEdits only queues the relight, as the pendingRelights counts in the tests above show, so
    // the queue has to be run before the light is read.
    w.processRelights(16);
    // Sky light falls straight down without losing strength, so the floor eleven cells down has
    // the full 15.
    EXPECT_EQ(w.getSky(x, 60, z), 15) << "the crater was left dark";
}
