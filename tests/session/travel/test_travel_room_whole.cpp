// The client's travel driven whole: the travel screen's permission, what it
// draws and how often it serves the network; a joined client's portal
// crossings, previews and dimension requests as the host hears them.

#include "net/ScriptedHost.h"
#include "net/Host.h"
#include "support/EntityTestWorld.h"
#include "support/GlTestSupport.h"
#include "support/RecordedText.h"
#include "support/TempDir.h"
#include "support/UiCapture.h"

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "platform/Window.h"
#include "render/ChunkArena.h"
#include "render/rhi/ArenaTestDevice.h"
#include "session/Session.h"
#include "session/run/TravelWiring.h"
#include "session/run/WorldWiring.h"
#include "session/travel/JorvCrossing.h"
#include "session/travel/PortalCrossing.h"
#include "session/travel/PortalPreviewStep.h"
#include "session/travel/Respawn.h"
#include "session/travel/SessionPortals.h"
#include "server/PortalDimensions.h"
#include "session/travel/TravelScreen.h"
#include "session/world/ClientWorldRefs.h"
#include "session/world/DimensionRenders.h"
#include "session/world/LandingWarmup.h"
#include "level/LevelData.h"
#include "ui/Chat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace tevak2 {
namespace {

using uitest::CaptureDevice;

std::string travelFmt(const char* f, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, f, a, b, c, d, e);
    return buf;
}

// The travel screen's backdrop is thousands of small moving quads: those are
// held by a count and a hash of the whole draw, and every other shape in full.
std::string travelShapes(const std::vector<uitest::Shape>& shapes)
{
    std::string rows;
    uint64_t hash = testsupport::kRecordHashStart;
    size_t backdrop = 0;
    for (const uitest::Shape& s : shapes) {
        double sum = 0;
        for (size_t i = 0; i < s.verts.size(); ++i)
            sum += s.verts[i] * (i % 2 ? 0.7 : 1.3);
        char buf[200];
        std::snprintf(buf, sizeof buf, "  %s %.2f,%.2f,%.2f,%.2f %.1f,%.1f %.1fx%.1f n%zu s%.1f\n",
                      s.pipeline.c_str() + 4, s.colour.r, s.colour.g, s.colour.b, s.colour.a, s.x0, s.y0, s.w(), s.h(),
                      s.verts.size() / 2, sum);
        hash = testsupport::recordHash(buf, std::strlen(buf), hash);
        const bool small = s.is("hud_quads") && s.verts.size() == 12 && (s.w() <= 10.5f || s.h() <= 26.0f);
        if (small)
            ++backdrop;
        else
            rows += buf;
    }
    return travelFmt("  %.0f shapes, %.0f of the backdrop, hash ", static_cast<double>(shapes.size()),
                     static_cast<double>(backdrop)) +
           std::to_string(hash) + "\n" + rows;
}

std::unique_ptr<Dimension> flatWorld(DimId id)
{
    return std::make_unique<Dimension>(id, 5, "", false, GenMode::Superflat, SuperflatConfig{});
}

// A session whose travel screen draws into a capture device on a window with
// no client API, its world clock read from `now`.
struct TravelScreenRig {
    std::unique_ptr<Session> s = std::make_unique<Session>();
    CaptureDevice* dev = nullptr;
    double now = 20.0;

    TravelScreenRig()
    {
        BlockRegistry::init();
        s->world.dimensions[0] = flatWorld(DimId::Overworld);
        s->window.emplace(640, 360, "travel", false, false, false);
        s->window->width = s->window->fbWidth = 640;
        s->window->height = s->window->fbHeight = 360;
        auto d = std::make_unique<CaptureDevice>();
        dev = d.get();
        s->device = std::move(d);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(s->hud.init(*s->device));
        testing::internal::GetCapturedStderr();
        s->hud.oneDrawPerShape = true;
        s->arena = std::make_unique<ChunkArena>(s->device.get());
        s->world.travel.loadingScreensEnabled = true;
        s->world.clock = [this] { return now; };
    }
    bool draw(float progress, const char* status)
    {
        dev->shapes.clear();
        TravelRefs t = travelRefs(*s);
        return drawTravelScreen(t, progress, status);
    }
};

// Every gate of the travel screen alone: whether it is drawn, and then that
// it drew something.
TEST(TravelScreenWhole, DrawnOnlyWithEverythingInPlaceAndNotInABench)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    struct Case {
        const char* what;
        bool enabled, window, device, arena;
        int bench;
        const char* screenshot;
        bool preview, captureShows;
        bool drawn;
    };
    const Case cases[] = {
        {"everything in place", true, true, true, true, 0, "", false, false, true},
        {"before start-up ends", false, true, true, true, 0, "", false, false, false},
        {"no window", true, false, true, true, 0, "", false, false, false},
        {"no device", true, true, false, true, 0, "", false, false, false},
        {"no arena", true, true, true, false, 0, "", false, false, false},
        {"a bench of one frame", true, true, true, true, 1, "", false, false, false},
        {"a bench of no frames", true, true, true, true, -1, "", false, false, true},
        {"a screenshot run", true, true, true, true, 0, "shot", false, false, false},
        {"a screenshot run with the preview", true, true, true, true, 0, "shot", true, false, true},
        {"a screenshot run whose capture shows travel", true, true, true, true, 0, "shot", false, true, true},
        {"a bench whose capture shows travel", true, true, true, true, 3, "shot", true, true, false},
        {"a preview without a screenshot", true, true, true, true, 0, "", true, false, true},
    };
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2-travel-gates");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TravelScreenRig r;
        Session& s = *r.s;
        s.world.travel.loadingScreensEnabled = c.enabled;
        s.world.args.benchFrames = c.bench;
        s.world.args.screenshot = *c.screenshot ? (dir / c.screenshot).string() : std::string();
        s.world.args.travelPreview = c.preview;
        s.world.travel.captureShowsTravel = c.captureShows;
        // What a case takes away is put back before the rig goes.
        std::unique_ptr<ChunkArena> arena = c.arena ? nullptr : std::move(s.arena);
        std::unique_ptr<rhi::Device> device = c.device ? nullptr : std::move(s.device);
        if (!c.window)
            s.window.reset();
        EXPECT_EQ(r.draw(0.5f, "Loading"), c.drawn);
        EXPECT_EQ(!r.dev->shapes.empty(), c.drawn) << "a drawn screen draws something, a refused one nothing";
        // Only a drawn screen serves the network, at once and at the travel's clock.
        EXPECT_DOUBLE_EQ(s.world.travel.lastNetService, c.drawn ? r.now : -1.0);
        if (device)
            s.device = std::move(device);
        if (arena)
            s.arena = std::move(arena);
    }
    std::filesystem::remove_all(dir);
    // A preview with no screenshot path has nowhere to write.
    EXPECT_FALSE(std::filesystem::exists("-loading.png"));
    std::filesystem::remove("-loading.png");
}

// What the screen shows through a travel: the title, the progress at and past
// both ends, the status and the seconds since the travel began, drawn at full
// alpha whatever the HUD was faded to. A change detector: every shape of each frame as it was drawn.
TEST(TravelScreenWhole, EachFrameOfATravelRecord)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    TravelScreenRig r;
    Session& s = *r.s;
    s.world.travel.status.label = "THE INFERNO";
    s.world.travel.status.startTime = 18.5;
    struct Frame {
        float progress;
        const char* status;
        double clock;
    };
    const Frame frames[] = {
        {-0.5f, "Leaving the current dimension...", 18.5}, {0.0f, "Leaving the current dimension...", 19.0},
        {0.02f, "Generating terrain...", 20.25},            {0.5f, "Generating terrain...", 21.0},
        {1.0f, "Arriving", 24.0},                           {1.7f, "", 30.0},
    };
    std::string text;
    for (const Frame& f : frames) {
        r.now = f.clock;
        s.hud.alpha = 0.25f;
        const bool drawn = r.draw(f.progress, f.status);
        text += travelFmt("progress %.2f at %.2f drawn %.0f alpha %.2f\n", f.progress, f.clock, drawn, s.hud.alpha) +
                f.status + "\n" + travelShapes(r.dev->shapes);
    }
    s.world.travel.status.label = "THE OVERWORLD";
    r.draw(0.3f, "Arriving");
    text += "another label\n" + travelShapes(r.dev->shapes);
    testsupport::expectMatchesRecord("travel_screen_frames", text);
}

// The network is served at most once in each twentieth of a second, the first
// time at once even at a clock reading of zero; a preview run writes its
// picture of the screen once.
TEST(TravelScreenWhole, ServesTheNetworkAtItsPaceAndWritesThePreviewOnce)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    TravelScreenRig r;
    Session& s = *r.s;
    struct Beat {
        double clock;
        double served; // the clock of the last service after this frame
    };
    // More than 0.05 s since the last service serves again; exactly 0.05 s does not.
    const Beat beats[] = {{0.0, 0.0}, {0.01, 0.0}, {0.049, 0.0}, {0.05, 0.0},  {0.06, 0.06},
                          {0.1, 0.06}, {0.2, 0.2},  {0.2, 0.2},   {0.26, 0.26}, {5.0, 5.0}};
    for (const Beat& b : beats) {
        r.now = b.clock;
        r.draw(0.1f, "x");
        EXPECT_DOUBLE_EQ(s.world.travel.lastNetService, b.served) << "at " << b.clock;
    }
    // With no clock the frame reads zero: a service after it is not yet due.
    s.world.clock = nullptr;
    for (const double last : {0.04, 0.06}) {
        s.world.travel.lastNetService = last;
        r.draw(0.1f, "x");
        EXPECT_DOUBLE_EQ(s.world.travel.lastNetService, last) << "no clock, served at " << last;
    }

    const std::filesystem::path dir = testsupport::freshTempDir("tevak2-travel-preview");
    const std::filesystem::path picture = dir / "shot-loading.png";
    s.world.args.screenshot = (dir / "shot").string();
    s.world.args.travelPreview = true;
    ASSERT_TRUE(r.draw(0.2f, "first"));
    EXPECT_TRUE(s.world.travel.previewWritten);
    EXPECT_TRUE(std::filesystem::exists(picture));
    std::filesystem::remove(picture);
    ASSERT_TRUE(r.draw(0.4f, "second"));
    EXPECT_FALSE(std::filesystem::exists(picture)) << "the preview is written once";
    s.world.travel.previewWritten = false;
    s.world.args.travelPreview = false;
    s.world.travel.captureShowsTravel = true;
    ASSERT_TRUE(r.draw(0.4f, "a capture"));
    EXPECT_FALSE(std::filesystem::exists(picture)) << "only a preview run writes it";
    std::filesystem::remove_all(dir);
}

// A host behind the travel screen keeps the mobs of the player's dimension
// moving for its guests there, and no other dimension's.
TEST(TravelScreenWhole, AHostKeepsItsDimensionsMobsMovingBehindTheScreen)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    std::string text;
    for (const DimId dim : {DimId::Overworld, DimId::Inferno}) {
        TravelScreenRig r;
        Session& s = *r.s;
        s.world.dimensions[static_cast<size_t>(DimId::Inferno)] = flatWorld(DimId::Inferno);
        s.world.activeDim = dim;
        s.world.player.pos = glm::vec3(0.5f, 65.0f, 0.5f);
        Dimension& d = *s.world.dimensions[static_cast<size_t>(dim)];
        ASSERT_TRUE(d.entities);
        d.entities->spawn(EntityType::Cow, glm::vec3(3.0f, 65.0f, 1.0f));
        d.entities->spawn(EntityType::Pig, glm::vec3(-6.0f, 65.0f, 2.0f)).alive = false;
        d.entities->spawn(EntityType::Pig, glm::vec3(9.0f, 65.0f, -4.0f));
        s.world.host = std::make_unique<net::Host>();
        ASSERT_TRUE(s.world.host->startDirect("127.0.0.1", 0, 5));
        r.now = 30.0;
        ASSERT_TRUE(r.draw(0.5f, "x"));
        for (const DimId shown : {DimId::Overworld, DimId::Inferno}) {
            const net::Host::ReplicatedWorld& w = s.world.host->dimensionWorld(static_cast<uint8_t>(shown));
            text += travelFmt("in %.0f, world of %.0f: mobs %.0f", static_cast<int>(dim), static_cast<int>(shown),
                              static_cast<double>(w.mobs.size()));
            for (const net::MobState& m : w.mobs)
                text += travelFmt(" [type %.0f at %.1f %.1f %.1f]", m.type, m.pos.x, m.pos.y, m.pos.z);
            text += "\n";
        }
        text += travelFmt("served at %.1f\n", s.world.travel.lastNetService);
    }
    testsupport::expectMatchesRecord("travel_screen_host", text);
}

// A session joined to a scripted host over loopback.
struct JoinedRig {
    testsupport::ScriptedHost host;
    std::unique_ptr<Session> s = std::make_unique<Session>();
    net::Client* client = nullptr;
    net::PlayerState local;
    double now = 1.0;

    JoinedRig()
    {
        BlockRegistry::init();
        s->world.dimensions[0] = flatWorld(DimId::Overworld);
        s->frame.client = std::make_unique<net::Client>();
        client = s->frame.client.get();
    }
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            now += 0.02;
            host.pump(now);
            client->update(now, local);
            std::this_thread::sleep_for(std::chrono::microseconds(150));
        }
    }
    bool join()
    {
        if (!host.start() || !client->connect("127.0.0.1", host.port(), "guest"))
            return false;
        for (int i = 0; i < 200 && !(client->connected() && client->worldEpoch() == host.epoch); ++i)
            step();
        return client->connected() && client->worldEpoch() == host.epoch;
    }
};

PortalOpening openingAt(int32_t dim, glm::vec3 center, uint32_t world = 0)
{
    PortalOpening o;
    o.open = 1;
    o.dim = dim;
    o.address = world;
    o.center = center;
    o.normal = {0.0f, 0.0f, 1.0f};
    o.right = {1.0f, 0.0f, 0.0f};
    o.up = glm::cross(o.normal, o.right);
    o.openT = 1.0f;
    return o;
}

std::string travelPacketText(const std::vector<uint8_t>* p)
{
    if (p == nullptr)
        return "no travel sent\n";
    // The world stamp, the id, the target, the spawn flag and the kind (portal 1, prepared 2).
    return travelFmt("travel sent: %.0f bytes target %.0f spawn %.0f kind %.0f\n", static_cast<double>(p->size()),
                     p->size() > 12 ? (*p)[11] : -1, p->size() > 12 ? (*p)[12] : -1,
                     p->size() > 13 ? (*p)[13] : -1);
}

// A joined client's crossings: through a pair within its world the host is
// asked for a prepared crossing; into another world the pair must have been
// prepared first, so it is refused and the crossing undone.
TEST(JoinedTravelWhole, PortalCrossingsAskTheHostForAPreparedCrossing)
{
    struct Case {
        const char* what;
        int32_t farDim;
        uint32_t farWorld;
    };
    const Case cases[] = {
        {"within its world", 0, 0},
        {"into another world of the same kind", 0, 5},
        {"into another dimension", 2, 0},
    };
    std::string text;
    for (const Case& c : cases) {
        JoinedRig r;
        ASSERT_TRUE(r.join()) << c.what;
        Session& s = *r.s;
        s.world.player.pos = glm::vec3(10.5f, 65.0f, 0.5f);
        s.hostState.client.lastEpoch = 77;
        s.world.portalGun.pairs[0].p[0] = openingAt(0, {0.5f, 65.0f, 0.5f});
        s.world.portalGun.pairs[0].p[1] = openingAt(c.farDim, {10.5f, 65.0f, 0.5f}, c.farWorld);
        Physics::PortalMotion& m = s.play.motion;
        m.exit = 1;
        m.openings = s.world.portalGun.pairs.data();
        m.crossings.push_back({1, glm::vec3(10.5f, 65.0f, 1.5f)});
        const bool accepted = requestCrossings(*r.client, m);
        text += std::string(c.what) + travelFmt(": asked %.0f queued %.0f epoch %.0f\n", accepted,
                                                static_cast<double>(r.client->queuedPortalTravels()),
                                                r.client->worldEpoch());
        r.step(3);
        text += travelPacketText(r.host.last(net::packet::Travel));
    }
    // The whole step: a refused crossing leaves the epoch and is undone.
    JoinedRig r;
    ASSERT_TRUE(r.join());
    Session& s = *r.s;
    s.world.player.pos = glm::vec3(10.5f, 65.0f, 0.5f);
    s.hostState.client.lastEpoch = 77;
    s.world.portalGun.pairs[0].p[0] = openingAt(0, {0.5f, 65.0f, 0.5f});
    s.world.portalGun.pairs[0].p[1] = openingAt(2, {10.5f, 65.0f, 0.5f});
    Physics::PortalMotion& m = s.play.motion;
    m.exit = 1;
    m.openings = s.world.portalGun.pairs.data();
    m.crossings.push_back({1, glm::vec3(10.5f, 65.0f, 1.5f)});
    TravelRefs t = travelRefs(s);
    applyPortalCrossing(t);
    text += travelFmt("unprepared step: exit %.0f crossings %.0f epoch %.0f dim %.0f\n", m.exit,
                      static_cast<double>(m.crossings.size()), s.hostState.client.lastEpoch, static_cast<int>(s.world.activeDim));
    testsupport::expectMatchesRecord("travel_joined_crossings", text);
}

// A joined client beside a linked pair asks its host to prepare the pair
// nearest to it, the first pair as well as a later one, and only once.
TEST(JoinedTravelWhole, PreviewsPrepareTheNearestPairWithTheHost)
{
    struct Case {
        const char* what;
        int pair;
        float away;
    };
    const Case cases[] = {
        {"the first pair beside the player", 0, 3.0f},
        {"the third pair beside the player", 2, 3.0f},
        {"the first pair out of reach", 0, 500.0f},
    };
    std::string text;
    for (const Case& c : cases) {
        JoinedRig r;
        ASSERT_TRUE(r.join()) << c.what;
        Session& s = *r.s;
        s.world.player.pos = glm::vec3(0.5f, 65.0f, 0.5f);
        s.world.portalGun.pairs[c.pair].p[0] = openingAt(0, {0.5f, 65.0f, 0.5f + c.away});
        s.world.portalGun.pairs[c.pair].p[1] = openingAt(2, {40.5f, 70.0f, 8.5f});
        TravelRefs t = travelRefs(s);
        const size_t before = r.host.count(net::packet::PortalPreparation);
        for (int frame = 0; frame < 3; ++frame) {
            stepPortalPreviews(t);
            r.step(2);
        }
        const std::vector<uint8_t>* prep = r.host.last(net::packet::PortalPreparation);
        text += std::string(c.what) +
                travelFmt(": preparations %.0f bytes %.0f\n",
                          static_cast<double>(r.host.count(net::packet::PortalPreparation) - before),
                          prep ? static_cast<double>(prep->size()) : 0.0);
    }
    testsupport::expectMatchesRecord("travel_joined_previews", text);
}

// A dimension change of a joined game is asked of the host unless it follows
// the host; one with no welcome cannot be sent; a game played alone travels.
TEST(JoinedTravelWhole, ADimensionChangeAskedOfTheHostOrMadeHere)
{
    struct Case {
        int joinedAs; // alone, joined and welcomed, joined with no welcome
        bool follow;
        bool moved;
        DimId dim;
        bool requested;
        const char* label;
        const char* chat;     // the last line the travel said, "" for none
        const char* sent;     // the travel packet the host heard, when joined and welcomed
    };
    const char* asked = "travel sent: 14 bytes target 1 spawn 0 kind 0\n";
    const Case cases[] = {
        {0, false, true, DimId::Inferno, false, "INFERNO", "", nullptr},
        {0, true, true, DimId::Inferno, false, "INFERNO", "", nullptr},
        {1, false, true, DimId::Overworld, true, "THE NEXT DIMENSION", "[MULTIPLAYER] Dimension travel requested.", asked},
        {1, true, true, DimId::Inferno, false, "INFERNO", "", "no travel sent\n"},
        {2, false, false, DimId::Overworld, false, "", "[MULTIPLAYER] Could not send the dimension request.", nullptr},
        {2, true, true, DimId::Inferno, false, "INFERNO", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(travelFmt("joined %.0f follow %.0f", c.joinedAs, c.follow));
        JoinedRig r;
        Session& s = *r.s;
        if (c.joinedAs == 1) {
            ASSERT_TRUE(r.join());
        }
        if (c.joinedAs == 0)
            s.frame.client.reset();
        s.world.dimensions[static_cast<size_t>(DimId::Inferno)] = flatWorld(DimId::Inferno);
        s.world.player.pos = glm::vec3(0.5f, 70.0f, 0.5f);
        TravelRefs t = travelRefs(s);
        EXPECT_EQ(travelToDimension(t, DimId::Inferno, glm::vec3(0.5f, 70.0f, 0.5f), c.follow, 0, true), c.moved);
        EXPECT_EQ(s.world.activeDim, c.dim);
        EXPECT_EQ(s.world.travel.status.requested, c.requested);
        EXPECT_EQ(s.world.travel.status.label, c.label);
        if (c.requested) {
            EXPECT_TRUE(s.world.travel.status.screenVisible) << "a request shows the screen until the host answers";
        }
        std::string said;
        for (const WorldEvent& e : s.world.events.pending)
            if (e.kind == WorldEventKind::Chat)
                said = e.text;
        EXPECT_EQ(said, c.chat);
        if (c.sent != nullptr) {
            r.step(2);
            EXPECT_EQ(travelPacketText(r.host.last(net::packet::Travel)), c.sent);
        }
    }
}

// A joined player's death asks the host for a spawn travel: to the jade world
// from a dungeon or when bound there, else to the overworld; in the chambers
// the client restarts the chamber itself.
TEST(JoinedTravelWhole, ADeathAsksTheHostForTheRightSpawn)
{
    struct Case {
        const char* what;
        DimId dim;
        bool jadeBound;
        bool ready;
        const char* sent; // the spawn travel the host heard
    };
    const Case cases[] = {
        {"in the overworld", DimId::Overworld, false, true, "travel sent: 14 bytes target 0 spawn 1 kind 0\n"},
        {"in the overworld, bound to the jade world", DimId::Overworld, true, true,
         "travel sent: 14 bytes target 4 spawn 1 kind 0\n"},
        {"in a dungeon", DimId::Dungeon, false, true, "travel sent: 14 bytes target 4 spawn 1 kind 0\n"},
        {"in the inferno", DimId::Inferno, false, true, "travel sent: 14 bytes target 0 spawn 1 kind 0\n"},
        {"in the chambers", DimId::Crucible, false, false, "no travel sent\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JoinedRig r;
        ASSERT_TRUE(r.join()) << c.what;
        Session& s = *r.s;
        s.world.activeDim = c.dim;
        s.world.level.jadeBound = c.jadeBound;
        s.world.player.pos = glm::vec3(40.0f, 90.0f, 40.0f);
        s.world.player.health = 0.0f;
        TravelRefs t = travelRefs(s);
        t.warmUpAt = [](const glm::vec3&) { return false; };
        t.newWorldSpawn = [] { return glm::vec3(3.5f, 70.0f, -2.5f); };
        EXPECT_EQ(respawnPlayer(t), c.ready);
        r.step(3);
        EXPECT_GT(s.world.player.health, 0.0f) << "alive again";
        EXPECT_EQ(travelPacketText(r.host.last(net::packet::Travel)), c.sent);
    }
}

// The hooks a portal's far dimension is loaded with: a joined game marks it a
// client's world and takes the host's pocket genomes; both install the game's
// hooks; an unloaded dimension's installed previews are forgotten, no other's.
TEST(SessionPortalsWhole, TheHooksAFarDimensionIsLoadedWith)
{
    BlockRegistry::init();
    std::string text;
    for (const bool joined : {false, true}) {
        auto s = std::make_unique<Session>();
        s->world.dimensions[0] = flatWorld(DimId::Overworld);
        if (joined)
            s->frame.client = std::make_unique<net::Client>();
        TravelRefs t = travelRefs(*s);
        const PortalDimensionHooks hooks = portalDimensionHooks(t);
        auto far = flatWorld(DimId::Inferno);
        ASSERT_TRUE(hooks.install);
        hooks.install(*far);
        s->hostState.previews.installed[far.get()].insert({1, 1});
        s->hostState.previews.installed[s->world.dimensions[0].get()].insert({2, 2});
        ASSERT_TRUE(hooks.forget);
        hooks.forget(*far);
        text += travelFmt("joined %.0f: client world %.0f boss car hooked %.0f genomes %.0f", joined,
                          far->cm->clientWorld, static_cast<bool>(far->entities->zuvovozDriveCar),
                          static_cast<bool>(hooks.genomeFor)) +
                travelFmt(" previews left %.0f of it, %.0f of the overworld\n",
                          static_cast<double>(s->hostState.previews.installed.count(far.get())),
                          static_cast<double>(s->hostState.previews.installed.count(s->world.dimensions[0].get())));
    }
    testsupport::expectMatchesRecord("travel_portal_dimension_hooks", text);
}

// A cow walked into a linked opening is carried to the far side by a game of
// its own, never by a joined client (its host moves mobs); the holes the
// openings cut follow the pairs.
TEST(SessionPortalsWhole, MobsCrossOnlyInAGameOfItsOwn)
{
    testsupport::initBlockTables();
    std::string text;
    for (const bool joined : {false, true}) {
        auto s = std::make_unique<Session>();
        for (const DimId id : {DimId::Overworld, DimId::Inferno}) {
            auto d = flatWorld(id);
            testsupport::fillCells(d->world, {-20, 60, -20}, {20, 63, 20}, BlockId::Stone);
            testsupport::markGenerated(d->world);
            s->world.dimensions[static_cast<size_t>(id)] = std::move(d);
        }
        if (joined)
            s->frame.client = std::make_unique<net::Client>();
        PortalOpening a = openingAt(0, {0.5f, 65.0f, 0.5f});
        a.up = glm::vec3(0.0f, 1.0f, 0.0f);
        a.right = glm::cross(a.up, a.normal);
        PortalOpening b = openingAt(1, {10.5f, 65.0f, 0.5f});
        b.normal = {1.0f, 0.0f, 0.0f};
        b.up = glm::vec3(0.0f, 1.0f, 0.0f);
        b.right = glm::cross(b.up, b.normal);
        s->world.portalGun.pairs[0].p[0] = a;
        s->world.portalGun.pairs[0].p[1] = b;
        EntityManager& here = *s->world.dimensions[0]->entities;
        Entity& cow = here.spawn(EntityType::Cow, glm::vec3(0.0f));
        cow.pos = glm::vec3(0.5f, 65.0f - cow.size.y * 0.5f, 0.2f);
        cow.vel = glm::vec3(0.0f, 0.0f, -2.0f);
        TravelRefs t = travelRefs(*s);
        moveEntitiesThroughPortals(t);
        updatePortalHoles(t);
        size_t there = 0;
        for (const Entity& e : s->world.dimensions[1]->entities->entities())
            there += e.alive ? 1 : 0;
        text += travelFmt("joined %.0f: cow here alive %.0f, mobs there %.0f, portal holes %.0f\n", joined,
                          here.entities()[0].alive, static_cast<double>(there),
                          static_cast<double>(s->world.activeWorld.portalHoles.size()));
    }
    testsupport::expectMatchesRecord("travel_mobs_through_portals", text);
}


// The pocket's door home, opened by the session beside an arrival, then walked
// through: a game of its own takes the player home at once; a joined one
// travels and keeps the arrival for the host's transfer.
TEST(JorvCrossingWhole, AWalkHomeThroughThePocketsDoor)
{
    BlockRegistry::init();
    std::string text;
    for (const bool joined : {false, true}) {
        rhi::ArenaTestDevice device;
        auto s = std::make_unique<Session>();
        s->arena = std::make_unique<ChunkArena>(&device); // the landing warms up
        s->world.dimensions[0] = flatWorld(DimId::Overworld);
        s->world.dimensions[static_cast<size_t>(DimId::JorvPocket)] = flatWorld(DimId::JorvPocket);
        s->world.activeDim = DimId::JorvPocket;
        if (joined)
            s->frame.client = std::make_unique<net::Client>();
        LevelData& level = s->world.level;
        level.jorvReturnValid = true;
        level.jorvReturnDim = 0;
        level.jorvReturnX = 20.5;
        level.jorvReturnY = 5.0;
        level.jorvReturnZ = -3.5;
        TravelRefs t = travelRefs(*s);
        openJorvHomePortal(t, glm::vec3(0.5f, 65.0f, 0.5f), 7);
        const PortalOpening& o = s->play.jorvShot.opening;
        text += travelFmt("joined %.0f door: open %.0f dim %.0f address %.0f home %.0f", joined, o.open, o.dim,
                          o.address, s->play.jorvShot.returnHome) +
                travelFmt(" at %.2f %.2f %.2f facing %.0f %.0f", o.center.x, o.center.y, o.center.z, o.normal.z,
                          o.right.x) +
                travelFmt(" world kept %.0f\n", s->play.jorvShot.world == &s->world.dimensions[static_cast<size_t>(DimId::JorvPocket)]->world);
        Player& p = s->world.player;
        p.pos = o.center + glm::vec3(0.0f, -p.size.y * 0.5f, 0.3f);
        p.vel = glm::vec3(0.0f, 0.0f, 3.0f);
        s->play.lastJorvCentre = o.center + glm::vec3(0.0f, 0.0f, -0.5f);
        s->world.now = 10.0;
        if (!joined) {
            // The home landing is made ahead, so the crossing's own warm-up finds it
            // ready however slowly the machine's workers run.
            s->world.activeDim = DimId::Overworld;
            ClientWorldRefs refs = clientWorldRefs(*s);
            for (int i = 0; i < 20 && !warmUpChunksAt(refs, glm::vec3(20.5f, 5.0f, -3.5f), {}); ++i) {
            }
            s->world.activeDim = DimId::JorvPocket;
        }
        jorvShotStep(t);
        const glm::vec3 a = s->play.jorvArrival;
        text += travelFmt("  walked through: dim %.0f at %.2f %.2f %.2f", static_cast<int>(s->world.activeDim), p.pos.x,
                          p.pos.y, p.pos.z) +
                travelFmt(" arrival kept %.2f %.2f %.2f pending %.0f", a.x, a.y, a.z,
                          s->hostState.client.arrival.pending) +
                travelFmt(" door open %.0f\n", s->play.jorvShot.opening.open);
        for (std::unique_ptr<Dimension>& d : s->world.dimensions)
            if (d)
                ensureChunkRenders(*d).clear();
        s->arena.reset();
    }
    testsupport::expectMatchesRecord("travel_jorv_home", text);
}

} // namespace
} // namespace tevak2
