// What play does with the player's moves on a real session: a Sol ground
// pound lands on every creature around and shakes the camera, a fast
// backwards long jump earns its achievement, the trader and the chamber cube
// answer a right-click, and the car's keys and hands. Alone and joined to a
// host on loopback, each through the input pass the game runs.

#include "support/GlTestSupport.h"
#include "support/LiveSession.h"
#include "support/AudioTestSupport.h"

#include "audio/MusicPlayer.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "net/Client.h"
#include "net/Host.h"
#include "player/PlayerController.h"
#include "session/Session.h"
#include "session/play/PlayInput.h"
#include "game/sidemodes/DodivuvStory.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/ClientStep.h"
#include "session/run/StoryWiring.h"
#include "session/run/ViewWiring.h"
#include "session/run/WorldWiring.h"
#include "session/story/StoryStep.h"
#include "session/view/FrameGrading.h"
#include "session/view/Viewmodel.h"
#include "game/sidemodes/CarRadio.h"
#include "game/sidemodes/Cars.h"
#include "util/KeyCodes.h"
#include "session/world/Streaming.h"
#include "world/ChunkManager.h"
#include "world/gen/Dodivuv.h"
#include "session/run/PlayWiring.h"
#include "session/run/WorldStep.h"
#include "session/state/KeyBindings.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"
#include "world/themed/ScatlingCampaign.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <chrono>
#include <functional>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tevak2 {
namespace {

class ReactionSteps : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        live = std::make_unique<testsupport::LiveSession>("tevak2-reaction-steps");
        session = live->session.get();
    }
    static void TearDownTestSuite()
    {
        session = nullptr;
        live.reset();
    }
    void SetUp() override
    {
        if (!session)
            GTEST_SKIP() << "no session (needs a display with OpenGL 4.1)";
        Session& s = *session;
        s.frame.gameState = GameState::Playing;
        s.world.player.mode = GameMode::Survival;
        s.world.player.vel = glm::vec3(0.0f);
        s.world.player.health = s.world.player.maxHealth;
        s.play.cameraShake = 0.0f;
        s.vehicleSeat.drivenCar = -1;
        s.world.cars.clear();
        pass();
        if (home == glm::vec3(0.0f))
            home = s.world.player.pos;
    }
    void TearDown() override
    {
        if (!session)
            return;
        Session& s = *session;
        s.world.player.mode = GameMode::Survival;
        s.world.player.pos = home;
        s.world.player.vel = glm::vec3(0.0f);
        s.world.player.syncCamera();
        if (Dimension* d = currentDimension(s.world))
            for (Entity& e : d->entities->mutableEntities())
                e.alive = false;
        if (s.frame.client) {
            s.frame.client->disconnect();
            s.frame.client.reset();
        }
    }

    // One pass of the input phase with the given keys down for it.
    static void pass(std::initializer_list<int> keys = {})
    {
        Session& s = *session;
        s.input.scripted.keys.fill(0);
        for (int k : keys)
            s.input.scripted.keys[static_cast<size_t>(k)] = 1;
        now += 1.0 / 60.0;
        s.world.now = now;
        s.input.beginFrame(now);
        PlayRefs play = playRefs(s);
        inputPhase(play);
    }
    static int key(Bind b) { return session->settings.key(b); }
    static Dimension& dim() { return *currentDimension(session->world); }

    // A bedrock floor 13 blocks square one below the player's feet with air
    // above it, so every case stands on the same ground and no pound breaks it.
    static int floorUnder(const glm::vec3& at)
    {
        World& w = dim().world;
        const int x0 = static_cast<int>(std::floor(at.x)), z0 = static_cast<int>(std::floor(at.z));
        const int y0 = static_cast<int>(std::floor(at.y));
        for (int z = z0 - 6; z <= z0 + 6; ++z)
            for (int x = x0 - 6; x <= x0 + 6; ++x)
                for (int y = y0 - 1; y <= y0 + 9; ++y)
                    w.setBlock(x, y, z, y == y0 - 1 ? BlockId::Bedrock : BlockId::Air);
        return y0;
    }
    static bool chatHas(const std::string& text)
    {
        for (const Chat::Line& l : session->chat.lines)
            if (l.text == text)
                return true;
        return false;
    }

    static inline std::unique_ptr<testsupport::LiveSession> live;
    static inline Session* session = nullptr;
    static inline double now = 80.0;
    static inline glm::vec3 home{0.0f};
};

// A loopback host with its mobs replicated to the session's client. The host's
// own player stands where the session's does, so the guest joins there.
struct LoopbackHost {
    net::Host host;
    Session& s;
    net::PlayerState local;
    double clock = 1.0;

    explicit LoopbackHost(Session& session) : s(session) { local.pos = s.world.player.pos; }
    bool join(const std::vector<net::MobState>& mobs)
    {
        if (!host.startDirect("127.0.0.1", 0, s.world.seed))
            return false;
        s.frame.client = std::make_unique<net::Client>();
        if (!s.frame.client->connect("127.0.0.1", host.transport().localPort(), "guest"))
            return false;
        for (int i = 0; i < 300 && host.clientStates().empty(); ++i)
            step(mobs);
        for (int i = 0; i < 400 && (s.frame.client->entities.size() < mobs.size() || s.frame.client->worldEpoch() == 0);
             ++i)
            step(mobs);
        // The ground around has come, as a joined game's chunk stream would
        // have brought it: the body moves on it.
        const ChunkPos at{static_cast<int32_t>(std::floor(s.world.player.pos.x)) >> 4,
                          static_cast<int32_t>(std::floor(s.world.player.pos.z)) >> 4};
        for (int dz = -2; dz <= 2; ++dz)
            for (int dx = -2; dx <= 2; ++dx)
                noteChunkReceived(s.hostState.client.book, ChunkPos{at.x + dx, at.z + dz});
        return s.frame.client->entities.size() == mobs.size() && s.frame.client->worldEpoch() != 0;
    }
    void step(const std::vector<net::MobState>& mobs)
    {
        clock += 0.05;
        host.setDimensionSnapshot(0, net::TornadoState{}, net::CataclysmSnapshot{}, mobs);
        host.update(clock, local);
        net::PlayerState me;
        me.pos = s.world.player.pos;
        s.frame.client->update(clock, me);
        // The client step's mirror of the host's mobs, which the guest's hooks search.
        rebuildHostMobs(s.frame.client->entities, s.frame.client->mobs(), s.world.activeDim,
                        s.frame.client->localId, s.hostState.client);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackHost()
    {
        if (s.frame.client) {
            s.frame.client->disconnect();
            s.frame.client.reset();
        }
        host.stop();
    }
};

// Creatures around the landing spot, at (dx, dz) from it on the floor.
struct Around {
    float dx, dz;
    bool reached; // within the pound's 3 blocks
};
constexpr Around kAround[] = {
    {2.0f, 0.0f, true},   // in front
    {-1.5f, 1.5f, true},  // behind, to the side
    {0.0f, -2.6f, true},  // beside
    {0.0f, 4.5f, false},  // beyond the blow
    {-5.0f, 0.0f, false},
};

// The Sol moves from the air: Sneak pounds, and the passes run until the
// body is down.
void poundFromTheAir(Session& s, const std::function<void(std::initializer_list<int>)>& pass, int sneak)
{
    pass({});
    pass({sneak});
    for (int i = 0; i < 240 && !s.world.player.onGround; ++i)
        pass({});
}

TEST_F(ReactionSteps, ASolPoundStrikesEveryCreatureAroundAndShakesTheCamera)
{
    Session& s = *session;
    const int y0 = floorUnder(home);
    const glm::vec3 spot(std::floor(home.x) + 0.5f, static_cast<float>(y0), std::floor(home.z) + 0.5f);
    std::vector<uint32_t> ids;
    for (const Around& a : kAround)
        ids.push_back(dim().entities->spawn(EntityType::Zombie, spot + glm::vec3(a.dx, 0.0f, a.dz)).netId);
    dim().entities->flushPending();
    const float full = dim().entities->entities()[static_cast<size_t>(dim().entities->indexOfNetId(ids[0]))].health;
    s.world.player.mode = GameMode::Sol;
    s.world.player.pos = spot + glm::vec3(0.0f, 4.0f, 0.0f);
    s.world.player.onGround = false;
    s.world.player.flying = false;
    s.world.player.syncCamera();
    poundFromTheAir(s, [](std::initializer_list<int> k) { pass(k); }, key(Bind::Sneak));
    ASSERT_TRUE(s.world.player.onGround);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const int at = dim().entities->indexOfNetId(ids[i]);
        ASSERT_GE(at, 0);
        const Entity& mob = dim().entities->entities()[static_cast<size_t>(at)];
        if (kAround[i].reached)
            EXPECT_LT(mob.health, full) << "the pound reaches it";
        else
            EXPECT_EQ(mob.health, full) << "out of the pound's reach";
    }
    // The world step that follows starts the frame's shake from the pound's.
    s.world.clockStep.subSteps = 1;
    s.world.clockStep.subStepLength = 1.0f / 60.0f;
    worldStep(s);
    EXPECT_GE(s.play.cameraShake, 7.0f);
}

// In Ultra the moveset's camera roll joins the view bob's in first person: a
// dash tilts the view and the roll is gone once the dash is over.
TEST_F(ReactionSteps, AnUltraDashRollsTheCamera)
{
    Session& s = *session;
    s.settings.viewBobbing = true;
    s.world.player.mode = GameMode::Ultra;
    s.world.clockStep.subSteps = 1;
    s.world.clockStep.subStepLength = 1.0f / 60.0f;
    pass();
    pass({key(Bind::Sprint)});
    ASSERT_GT(s.controller->ultra.dashTimer, 0.0f);
    worldStep(s);
    const float moveset = s.controller->ultra.cameraRollDeg();
    EXPECT_GT(moveset, 0.5f);
    EXPECT_NEAR(s.world.player.camera.viewRollDeg, s.viewBob.cameraRollDeg() + moveset, 1e-4f);
    for (int i = 0; i < 30; ++i)
        pass();
    worldStep(s);
    EXPECT_EQ(s.controller->ultra.cameraRollDeg(), 0.0f);
    EXPECT_NEAR(s.world.player.camera.viewRollDeg, s.viewBob.cameraRollDeg(), 1e-4f);
}

// The view bob walks with the body, but not while a mini-game holds the view.
TEST_F(ReactionSteps, AMiniGameHoldsTheViewBobStill)
{
    Session& s = *session;
    s.world.clockStep.subSteps = 1;
    s.world.clockStep.subStepLength = 1.0f / 60.0f;
    for (const bool pong : {false, true}) {
        SCOPED_TRACE(pong ? "pong" : "walking");
        s.play.screens.pong.active = pong;
        s.viewBob.reset();
        for (int i = 0; i < 20; ++i) {
            s.world.player.onGround = true;
            s.world.player.vel = glm::vec3(4.3f, 0.0f, 0.0f);
            worldStep(s);
        }
        if (pong)
            EXPECT_EQ(s.viewBob.amplitude, 0.0f);
        else
            EXPECT_GT(s.viewBob.amplitude, 0.5f);
    }
    s.play.screens.pong.active = false;
}

// Joined, the pound asks the host to strike each of its mobs in reach; the
// guest's own copies are left to the host's word.
TEST_F(ReactionSteps, AGuestsPoundAsksTheHostForEveryMobAround)
{
    Session& s = *session;
    const int y0 = floorUnder(home);
    const glm::vec3 spot(std::floor(home.x) + 0.5f, static_cast<float>(y0), std::floor(home.z) + 0.5f);
    s.world.player.pos = spot;
    std::vector<net::MobState> mobs;
    for (const Around& a : kAround) {
        net::MobState m;
        m.id = 700 + static_cast<uint32_t>(mobs.size());
        m.type = static_cast<uint8_t>(EntityType::Cow);
        m.pos = spot + glm::vec3(a.dx, 0.0f, a.dz);
        mobs.push_back(m);
    }
    LoopbackHost h(s);
    ASSERT_TRUE(h.join(mobs)) << "the guest sees the host's mobs";
    for (int i = 0; i < 40; ++i)
        h.step(mobs); // the host's word on its world, which an attack names
    s.world.player.mode = GameMode::Sol;
    s.world.player.pos = spot + glm::vec3(0.0f, 4.0f, 0.0f);
    s.world.player.onGround = false;
    s.world.player.syncCamera();
    poundFromTheAir(s, [](std::initializer_list<int> k) { pass(k); }, key(Bind::Sneak));
    ASSERT_TRUE(s.world.player.onGround);
    std::vector<bool> struck(mobs.size(), false);
    for (int i = 0; i < 60; ++i) {
        h.step(mobs);
        for (const net::InAttack& a : h.host.drainAttacks())
            if (a.target >= 700 && a.target < 700 + mobs.size())
                struck[a.target - 700] = true;
    }
    for (size_t i = 0; i < mobs.size(); ++i)
        EXPECT_EQ(struck[i], kAround[i].reached) << "mob " << i;
}

// A backwards long jump past 60 blocks a second names its speed and earns
// TOP SPEED; at 60 it only names it.
TEST_F(ReactionSteps, TheSpeedBannerPastSixtyEarnsTopSpeed)
{
    Session& s = *session;
    ASSERT_TRUE(s.controller && s.controller->onSpeedBanner);
    const uint64_t words = s.world.level.achievements;
    setAchievementNotifier(true);
    const AchievementBinding bound({&s.world.level.achievements, &s.world.level.achievementsHigh, {}, {}, {}});
    struct Row {
        float speed;
        const char* banner;
        bool earned;
    };
    for (const Row& r : {Row{60.0f, "BLJ  60 B/S", false}, Row{61.9f, "BLJ  61 B/S", true}}) {
        s.world.level.achievements &= ~(uint64_t{1} << static_cast<int>(AchievementId::TopSpeed));
        s.controller->onSpeedBanner(r.speed);
        EXPECT_EQ(s.frame.hudPanels.speedBanner, r.banner);
        EXPECT_EQ(hasAchievement(s.world.level.achievements, AchievementId::TopSpeed), r.earned) << r.speed;
    }
    s.world.level.achievements = words;
}

// A creature of the kind stood in front of the eye, its middle on the line
// of sight 2.5 blocks out.
glm::vec3 inFrontOfTheEye(const Player& p, const glm::vec3& size)
{
    return p.eyePos() + p.camera.front() * 2.5f - glm::vec3(0.0f, size.y * 0.5f, 0.0f);
}

struct UseSeen {
    std::string line; // the last chat line after the click, "" for none
    int corn, scrip;
    uint32_t carried;
    bool held;
};

// Right-clicks what stands in front, the keys of one pass, and reads what the
// world says back.
UseSeen rightClick(Session& s, const std::function<void()>& pass, uint32_t cube)
{
    const size_t lines = s.chat.lines.size();
    s.input.scripted.mouse[1] = 1;
    pass();
    s.input.scripted.mouse[1] = 0;
    pass();
    UseSeen seen;
    seen.line = s.chat.lines.size() > lines ? s.chat.lines.back().text : "";
    seen.corn = s.world.inventory.count(static_cast<ItemId>(BlockId::Corn));
    seen.scrip = s.world.inventory.count(items::ScatlingScrip);
    seen.carried = s.world.activeWorld.carriedPropId;
    const Dimension* d = currentDimension(s.world);
    const Entity* e = cube != 0 ? d->entities->entityByNetId(cube) : nullptr;
    seen.held = e != nullptr && e->heldByPlayer;
    return seen;
}

// The liquid gun's water and lava volleys throw a bucket's worth of the
// fluid into the world, shown by a blob that never coats, and give the empty
// bucket back; without the bucket nothing flies.
TEST_F(ReactionSteps, TheLiquidGunThrowsWaterAndLavaFromTheirBuckets)
{
    Session& s = *session;
    const int y0 = floorUnder(home);
    s.world.player.pos = glm::vec3(std::floor(home.x) + 0.5f, static_cast<float>(y0), std::floor(home.z) + 0.5f);
    s.world.player.camera.yaw = 0.0f;
    s.world.player.camera.pitch = 10.0f;
    s.world.player.syncCamera();
    struct Row {
        uint8_t mode;
        ItemId bucket;
        BlockId fluid;
        int32_t volume;
    };
    for (const Row& r : {Row{5, items::WaterBucket, BlockId::Water, 16}, Row{6, items::LavaBucket, BlockId::Lava, 4}}) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        for (const bool carried : {true, false}) {
            s.world.inventory.clearAll();
            s.world.inventory.slot(0) = ItemStack(items::LiquidDispersalGun, 1);
            s.world.inventory.selected = 0;
            if (carried)
                s.world.inventory.addToStorage(r.bucket, 1);
            s.play.gunMode = r.mode;
            s.world.portalGun.liquid.blobs.clear();
            const size_t before = dim().fluid->parcels().size();
            rightClick(s, [] { pass(); }, 0);
            if (!carried) {
                EXPECT_EQ(dim().fluid->parcels().size(), before) << "no bucket, no parcel";
                continue;
            }
            ASSERT_EQ(dim().fluid->parcels().size(), before + 1);
            const FluidParcel& flying = dim().fluid->parcels().back();
            EXPECT_EQ(flying.fluid, r.fluid);
            EXPECT_EQ(flying.volume, r.volume);
            EXPECT_GT(glm::dot(flying.vel, s.world.player.camera.front()), 10.0f) << "thrown along the view";
            EXPECT_EQ(s.world.inventory.count(r.bucket), 0);
            EXPECT_EQ(s.world.inventory.count(items::Bucket), 1);
            ASSERT_FALSE(s.world.portalGun.liquid.blobs.empty());
            EXPECT_TRUE(s.world.portalGun.liquid.blobs.back().visualOnly);
            EXPECT_EQ(s.world.portalGun.liquid.blobs.back().gravity, dim().fluid->gravity()) << "falls as the parcel";
        }
    }
    // Joined, the volley cannot reach the host's world: nothing flies and the bucket stays.
    LoopbackHost h(s);
    ASSERT_TRUE(h.join({}));
    s.world.inventory.addToStorage(items::WaterBucket, 1);
    s.play.gunMode = 5;
    const size_t before = dim().fluid->parcels().size();
    rightClick(s, [] { pass(); }, 0);
    EXPECT_EQ(dim().fluid->parcels().size(), before);
    EXPECT_EQ(s.world.inventory.count(items::WaterBucket), 1);
    s.play.gunMode = 0;
    s.world.inventory.clearAll();
}

// The trader offers the settlements' job and takes it when the goods are
// there; a chamber cube goes into the hands, not the inventory, and a second
// click sets it down.
TEST_F(ReactionSteps, TheTraderOffersItsJobAndAChamberCubeIsCarried)
{
    Session& s = *session;
    const int y0 = floorUnder(home);
    s.world.player.pos = glm::vec3(std::floor(home.x) + 0.5f, static_cast<float>(y0), std::floor(home.z) + 0.5f);
    s.world.player.camera.yaw = 0.0f;
    s.world.player.camera.pitch = 0.0f;
    s.world.player.syncCamera();
    s.world.inventory.clearAll();
    s.world.level.scatlingCampaign = ScatlingCampaignState{};
    s.world.activeWorld.carriedPropId = 0;
    const auto onePass = [] { pass(); };

    Entity& trader = dim().entities->spawn(EntityType::ScatlingTrader, glm::vec3(0.0f));
    trader.pos = inFrontOfTheEye(s.world.player, trader.size);
    dim().entities->flushPending();
    UseSeen seen = rightClick(s, onePass, 0);
    EXPECT_EQ(seen.line, "[OPTIONAL SCATLING JOB] Stock the floating pantry: bring 6 corn.");
    s.world.inventory.add(static_cast<ItemId>(BlockId::Corn), 6);
    seen = rightClick(s, onePass, 0);
    EXPECT_EQ(seen.line, "[OPTIONAL SCATLING JOB] Completed: Stock the floating pantry.");
    EXPECT_EQ(seen.corn, 0);
    EXPECT_EQ(seen.scrip, 2);
    EXPECT_EQ(s.world.level.scatlingCampaign.jobsCompleted, 1);
    for (Entity& e : dim().entities->mutableEntities())
        e.alive = false;
    s.world.inventory.clearAll();

    Entity& made = dim().entities->spawn(EntityType::CrucibleCube, glm::vec3(0.0f));
    made.pos = inFrontOfTheEye(s.world.player, made.size);
    dim().entities->flushPending();
    const uint32_t cube = made.netId;
    seen = rightClick(s, onePass, cube);
    EXPECT_EQ(seen.carried, cube) << "the cube is carried";
    EXPECT_TRUE(seen.held);
    EXPECT_EQ(s.world.inventory.count(ItemRegistry::byName("test_cube")), 0) << "nothing went into the inventory";
    // The world step holds it before the eye; the next click sets it down.
    s.world.clockStep.subSteps = 1;
    s.world.clockStep.subStepLength = 1.0f / 60.0f;
    worldStep(s);
    seen = rightClick(s, onePass, cube);
    EXPECT_EQ(seen.carried, 0u);
    EXPECT_FALSE(seen.held);
    ASSERT_NE(dim().entities->entityByNetId(cube), nullptr) << "set down, not picked up";
}

// A guest's click on either leaves them to the host: the cube is the host's to
// carry, and the trader only tells the job (the host pays a job handed in).
TEST_F(ReactionSteps, AGuestsClickOnTheTraderOrACubeLeavesThemToTheHost)
{
    Session& s = *session;
    const int y0 = floorUnder(home);
    s.world.player.pos = glm::vec3(std::floor(home.x) + 0.5f, static_cast<float>(y0), std::floor(home.z) + 0.5f);
    s.world.player.camera.yaw = 0.0f;
    s.world.player.camera.pitch = 0.0f;
    s.world.player.syncCamera();
    s.world.inventory.clearAll();
    s.world.activeWorld.carriedPropId = 0;
    for (const EntityType kind : {EntityType::ScatlingTrader, EntityType::CrucibleCube}) {
        SCOPED_TRACE(static_cast<int>(kind));
        net::MobState m;
        m.id = 900;
        m.type = static_cast<uint8_t>(kind);
        m.pose = kind == EntityType::CrucibleCube ? glm::vec3(0.8f) : glm::vec3(0.6f, 1.8f, 0.6f); // the body's size
        m.pos = inFrontOfTheEye(s.world.player, m.pose);
        LoopbackHost h(s);
        ASSERT_TRUE(h.join({m}));
        ASSERT_GE(s.controller->pickEntity(s.world.player.eyePos(), s.world.player.camera.front(), 4.0f), 0)
            << "the click finds the host's creature";
        const UseSeen seen = rightClick(s, [] { pass(); }, 0);
        if (kind == EntityType::ScatlingTrader)
            EXPECT_EQ(seen.line.rfind("[OPTIONAL SCATLING JOB] ", 0), 0u) << seen.line;
        else
            EXPECT_EQ(seen.line, "");
        EXPECT_EQ(seen.carried, 0u);
        EXPECT_EQ(s.world.inventory.count(ItemRegistry::byName("test_cube")), 0);
    }
}

// The music step of the frame: a caged Vantosh near the player starts no boss
// theme; let out, the same boss does.
TEST_F(ReactionSteps, ACagedVantoshStartsNoBossTheme)
{
    Session& s = *session;
    Entity& boss = dim().entities->spawn(EntityType::Vantosh, s.world.player.pos + glm::vec3(12.0f, 0.0f, 0.0f));
    dim().entities->flushPending();
    const uint32_t id = boss.netId;
    struct Row {
        uint8_t variant;
        int theme;
    };
    for (const Row& r : {Row{0x80, 0}, Row{0x00, 2}}) {
        dim().entities->entityByNetId(id)->variant = r.variant;
        ViewRefs view = viewRefs(s);
        musicThemeStep(view);
        EXPECT_EQ(s.frame.musicTheme.theme, r.theme) << "variant " << int(r.variant);
    }
    s.frame.musicTheme = MusicThemeState{};
}

// A story scene waits for the ground it looks at: chunks that are generated
// and lit but not yet drawn hold the camera back; once meshed it cuts in.
TEST_F(ReactionSteps, TheStoryCameraWaitsForTheGroundToBeDrawn)
{
    Session& s = *session;
    ASSERT_EQ(s.world.activeDim, DimId::Overworld);
    DodivuvState& story = s.world.level.dodivuv;
    const DodivuvState kept = story;
    story.enabled = true;
    story.stage = DodivuvStage::Welcome;
    s.world.story.dodivuvRevisionSeen = story.revision; // no change of story to answer
    s.world.player.pos = Dodivuv::spawn;
    s.world.player.syncCamera();
    ASSERT_TRUE(Dodivuv::visible(story, s.world.player.pos));
    s.frame.storyScene = StoryScene{};
    s.frame.storyScene.running = true;
    s.story.lastSceneRevision = story.revision;
    const glm::vec3 target = Dodivuv::cameraTarget(story, 0);
    // The target's 5 x 5 chunks generated and stitched, none meshed.
    Dimension& d = dim();
    for (int i = 0; i < 2000; ++i) {
        d.cm->update({target}, 2, 64, false);
        std::vector<MeshResult> dropped = d.cm->drainMeshResults(1024);
        const ChunkCoverage c = chunkCoverage(d, {static_cast<int32_t>(std::floor(target.x)) >> 4,
                                                  static_cast<int32_t>(std::floor(target.z)) >> 4},
                                              2);
        if (c.lit >= c.total)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    StoryRefs refs = storyRefs(s);
    s.story.sceneCamera = false;
    storyTownStep(refs);
    EXPECT_FALSE(s.story.sceneCamera) << "the ground under the target is not drawn yet";
    for (int i = 0; i < 2000 && !s.story.sceneCamera; ++i) {
        streamAround(s, target, 2);
        storyTownStep(refs);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(s.story.sceneCamera) << "drawn, the scene takes the camera";
    s.frame.storyScene = StoryScene{};
    storyTownStep(refs);
    story = kept;
}

// A car at the player's feet, driven.
void seatInACar(Session& s)
{
    Car car;
    car.pos = s.world.player.pos;
    car.id = 77;
    s.world.cars = {car};
    s.vehicleSeat.drivenCar = 0;
}

// At the wheel R tunes the radio on and Shift-R back, alone and joined (the
// radio is the guest's own): a file station plays its file, the last station
// the generated music, and RADIO OFF stops the music.
TEST_F(ReactionSteps, ShiftRTunesTheCarRadioBack)
{
    Session& s = *session;
    const RadioBank kept = s.world.worldState.radio;
    audiotest::ScratchDir songs;
    const std::string one = songs.file("one.wav"), two = songs.file("two.wav");
    audiotest::writeMono(one, audiotest::tone(4410, 330.0f, 0.2f));
    audiotest::writeMono(two, audiotest::tone(4410, 440.0f, 0.2f));
    s.world.worldState.radio = buildRadioBank({one, two});
    floorUnder(home);
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "alone");
        std::unique_ptr<LoopbackHost> h;
        if (joined) {
            h = std::make_unique<LoopbackHost>(s);
            ASSERT_TRUE(h->join({}));
        }
        seatInACar(s);
        s.world.worldState.radioStation = 0;
        struct Press {
            bool shift;
            int station;
        };
        const Press presses[] = {{true, 3}, {true, 2}, {true, 1}, {false, 2}, {false, 3}, {false, 0}};
        for (const Press& p : presses) {
            if (p.shift)
                pass({kKeyLeftShift, kKeyR});
            else
                pass({kKeyR});
            pass(p.shift ? std::initializer_list<int>{kKeyLeftShift} : std::initializer_list<int>{});
            SCOPED_TRACE("station " + std::to_string(p.station));
            EXPECT_EQ(s.world.worldState.radioStation, p.station) << (p.shift ? "Shift-R" : "R");
            const std::string file = p.station == 1 ? one : p.station == 2 ? two : "";
            EXPECT_EQ(s.music.playing(), p.station != 0);
            EXPECT_EQ(s.music.currentFile(), file);
        }
        pass({key(Bind::OpenInventory)});
        pass();
    }
    s.world.worldState.radio = kept;
    s.world.worldState.radioStation = 0;
}

// W and S together at a standstill charge the launch, as the help line says.
TEST_F(ReactionSteps, WAndSTogetherChargeTheLaunch)
{
    Session& s = *session;
    floorUnder(home);
    seatInACar(s);
    for (int i = 0; i < 30; ++i)
        pass({key(Bind::MoveForward), key(Bind::MoveBack)});
    EXPECT_GT(s.world.cars[0].launchCharge, 0.2f);
    EXPECT_LT(std::fabs(s.world.cars[0].speed), 0.5f) << "held, not driven either way";
    pass({key(Bind::OpenInventory)});
    pass();
}

// The hands and the held item show in the driver's seat camera, and no other
// car camera; the same for a guest at the wheel.
TEST_F(ReactionSteps, TheDriversSeatCameraShowsTheHands)
{
    Session& s = *session;
    s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(items::DiamondSword, 1);
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "alone");
        std::unique_ptr<LoopbackHost> h;
        if (joined) {
            h = std::make_unique<LoopbackHost>(s);
            ASSERT_TRUE(h->join({}));
        }
        struct Row {
            bool driving;
            CarCamera camera;
            GameMode mode;
            bool shown;
        };
        for (const Row& r : {Row{false, CarCamera::First, GameMode::Survival, true},
                             Row{false, CarCamera::First, GameMode::Sol, false},
                             Row{true, CarCamera::First, GameMode::Survival, true},
                             Row{true, CarCamera::Second, GameMode::Survival, false},
                             Row{true, CarCamera::Cinematic, GameMode::Survival, false}}) {
            SCOPED_TRACE(static_cast<int>(r.camera));
            s.vehicleSeat.drivenCar = -1;
            if (r.driving)
                seatInACar(s);
            s.play.carCamera = r.camera;
            s.world.player.mode = r.mode;
            ViewRefs view = viewRefs(s);
            EXPECT_EQ(viewmodelShown(viewmodelGate(view)), r.shown) << (r.driving ? "driving" : "walking");
        }
        s.vehicleSeat.drivenCar = -1;
        s.world.cars.clear();
    }
    s.play.carCamera = CarCamera::First;
}

} // namespace
} // namespace tevak2

namespace tevak2 {
namespace {

// The music step on the pass that leaves the world for the main menu chooses
// no world music, whatever played in it: the menu keeps the music it started.
// In the world the same step chooses again once the boss theme has ended.
TEST_F(ReactionSteps, LeavingTheWorldChoosesNoWorldMusic)
{
    Session& s = *session;
    struct Row {
        const char* what;
        int32_t state;
        void (*before)(MusicThemeState&);
        bool chooses;
    };
    const Row rows[] = {
        {"a boss theme ended in the world", GameState::Playing, [](MusicThemeState& m) { m.theme = 2; }, true},
        {"a boss theme played", GameState::MainMenu, [](MusicThemeState& m) { m.theme = 2; }, false},
        {"the sewer's music played", GameState::MainMenu, [](MusicThemeState& m) { m.inPoop = true; }, false},
        {"the Blank Room's music played", GameState::MainMenu, [](MusicThemeState& m) { m.blankRoom = true; }, false},
    };
    const std::string screenshot = s.world.args.screenshot;
    s.world.args.screenshot.clear(); // a capture run never chooses
    for (const Row& r : rows) {
        MusicThemeState& m = s.frame.musicTheme;
        m = MusicThemeState{};
        r.before(m);
        m.fractalTrack = 1; // a choice made outside the Fractal sets it to -1
        s.frame.gameState = r.state;
        ViewRefs view = viewRefs(s);
        musicThemeStep(view);
        EXPECT_EQ(m.fractalTrack == -1, r.chooses) << r.what;
    }
    s.world.args.screenshot = screenshot;
    s.frame.musicTheme = MusicThemeState{};
    s.frame.gameState = GameState::Playing;
}

// Entering or leaving the Blank Room chooses the place's music even while the
// Ark fight runs: the change of room is no fight cue.
TEST_F(ReactionSteps, TheBlankRoomChoiceIgnoresTheArkFight)
{
    Session& s = *session;
    ASSERT_EQ(s.world.activeDim, DimId::Overworld);
    ASSERT_NE(static_cast<int>(dim().generator().biomeAt(static_cast<int>(std::floor(s.world.player.pos.x)),
                                                         static_cast<int>(std::floor(s.world.player.pos.z)))),
              7)
        << "the player stands outside the Blank Room";
    const std::string screenshot = s.world.args.screenshot;
    s.world.args.screenshot.clear(); // a capture run never chooses
    const bool fight = s.story.fight;
    s.story.fight = true;
    s.frame.gameState = GameState::Playing;
    ProceduralScore::Context menu;
    menu.menu = true;
    s.music.playProcedural(menu);
    ASSERT_FALSE(s.music.ambientActive());
    MusicThemeState& m = s.frame.musicTheme;
    m = MusicThemeState{};
    m.blankRoom = true; // the last pass stood in it
    ViewRefs view = viewRefs(s);
    musicThemeStep(view);
    EXPECT_FALSE(m.blankRoom);
    EXPECT_TRUE(s.music.ambientActive()) << "the overworld's exploration music, not the fight's score";
    s.story.fight = fight;
    s.world.args.screenshot = screenshot;
    s.frame.musicTheme = MusicThemeState{};
}

} // namespace
} // namespace tevak2
