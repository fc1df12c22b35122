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
#include "ui/LoadingScreen.h"
#include "ui/MenuKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cmath>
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

// A travel frame's shapes past its backdrop as rows, named by the part of the dashboard they lie
// in (the framed panel, its header, the globe, the journey column, the footer), "-" elsewhere.
std::string travelRows(const std::vector<uitest::Shape>& shapes, size_t backdrop, float W, float H)
{
    const float pw = std::min(W - 120, 790.0f), px = W / 2 - pw / 2, py = H / 2 - 200;
    const float gx = px + 184, gy = py + 218, rx = px + 350, ry = py + 142;
    const struct {
        const char* name;
        float x, y, w, h;
    } parts[] = {
        {"header", px + 26, py + 26, pw - 52, 46},
        {"globe", gx - 130, gy - 110, 260, 220},
        {"journey", rx, ry - 34, std::max(pw - 400, 0.0f), 230},
        {"footer", px + 28, py + 360, pw - 56, 30},
        {"panel", px - 1, py - 1, pw + 2, 404},
    };
    std::string rows;
    for (size_t i = backdrop; i < shapes.size(); ++i) {
        const uitest::Shape& s = shapes[i];
        const float mx = (s.x0 + s.x1) / 2, my = (s.y0 + s.y1) / 2;
        const char* name = "-";
        for (const auto& part : parts)
            if (mx >= part.x && mx <= part.x + part.w && my >= part.y && my <= part.y + part.h &&
                s.w() <= part.w + 8 && s.h() <= part.h + 8) {
                name = part.name;
                break;
            }
        rows += "  " + uitest::namedRow(s, name);
    }
    return rows;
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

// What the screen shows through a travel: the title, the progress at both ends, the status and
// the seconds since the travel began, drawn at full alpha whatever the HUD was faded to. Under it
// the menus' backdrop at those seconds, checked shape for shape and recorded as its count; the
// rest of each frame is recorded row by row as a change detector. A progress past the end draws
// as the end, and one that is not a number as the start.
TEST(TravelScreenWhole, EachFrameOfATravelRecord)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    TravelScreenRig r;
    Session& s = *r.s;
    s.world.travel.status.label = "THE INFERNO";
    s.world.travel.status.startTime = 18.5;
    const auto rowsOf = [](const std::vector<uitest::Shape>& shapes, size_t from) {
        std::string out;
        for (size_t i = from; i < shapes.size(); ++i)
            out += uitest::namedRow(shapes[i]);
        return out;
    };
    // "" when two lists of rows agree, else the first row where they part.
    const auto firstDifference = [](const std::string& a, const std::string& b) -> std::string {
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        if (at == a.size() && at == b.size())
            return "";
        const auto rowAt = [at](const std::string& s) {
            const size_t from = s.rfind('\n', at == 0 ? 0 : at - 1);
            const size_t begin = from == std::string::npos || at == 0 ? 0 : from + 1;
            return s.substr(begin, s.find('\n', begin) - begin);
        };
        return rowAt(a) + "  /  " + rowAt(b);
    };
    // The menus' backdrop alone, drawn by the same HUD at the given seconds.
    const auto backdropAt = [&](double seconds) {
        r.dev->shapes.clear();
        s.hud.begin(s.window->fbWidth, s.window->fbHeight, 0, 0);
        menukit::backdrop(s.hud, loadingElapsed(static_cast<float>(seconds)), 1.0f);
        std::vector<uitest::Shape> out;
        out.swap(r.dev->shapes);
        return out;
    };
    // One frame: its first line, then the rows past the backdrop, which must be the menus' own.
    const auto frame = [&](float progress, const char* status, double clock) {
        r.now = clock;
        s.hud.alpha = 0.25f;
        const bool drawn = r.draw(progress, status);
        const float alpha = s.hud.alpha;
        const std::vector<uitest::Shape> shapes = r.dev->shapes;
        const std::vector<uitest::Shape> backdrop = backdropAt(clock - s.world.travel.status.startTime);
        EXPECT_GT(backdrop.size(), 0u);
        const std::vector<uitest::Shape> under(
            shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(std::min(backdrop.size(), shapes.size())));
        EXPECT_EQ(firstDifference(rowsOf(under, 0), rowsOf(backdrop, 0)), "")
            << "the menus' backdrop at " << clock - s.world.travel.status.startTime << " s";
        return travelFmt("progress %.2f at %.2f drawn %.0f alpha %.2f backdrop %.0f shapes\n", progress, clock, drawn,
                         alpha, static_cast<double>(backdrop.size())) +
               status + "\n" + travelRows(shapes, backdrop.size(), s.hud.width, s.hud.height);
    };
    struct Frame {
        float progress;
        const char* status;
        double clock;
    };
    const Frame frames[] = {
        {0.0f, "Leaving the current dimension...", 18.0}, {0.02f, "Generating terrain...", 20.25},
        {0.5f, "Generating terrain...", 21.0},            {1.0f, "Arriving", 24.0},
        {1.7f, "", 30.0},
    };
    std::string text;
    for (const Frame& f : frames)
        text += frame(f.progress, f.status, f.clock);
    s.world.travel.status.label = "THE OVERWORLD";
    text += "another label\n" + frame(0.3f, "Arriving", 19.0);

    const struct {
        float progress, drawnAs;
    } ends[] = {{std::nanf(""), 0.0f}, {1.0001f, 1.0f}, {1.7f, 1.0f}, {1e9f, 1.0f}};
    for (const auto& e : ends) {
        r.now = 22.0;
        r.draw(e.progress, "Arriving");
        const std::string past = rowsOf(r.dev->shapes, 0);
        r.draw(e.drawnAs, "Arriving");
        EXPECT_EQ(firstDifference(past, rowsOf(r.dev->shapes, 0)), "")
            << "progress " << e.progress << " draws as " << e.drawnAs;
    }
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
// moving for its guests there, and no other dimension's: the living ones, each
// as it stands, served at the travel's clock.
TEST(TravelScreenWhole, AHostKeepsItsDimensionsMobsMovingBehindTheScreen)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    struct Mob {
        EntityType type;
        glm::vec3 pos;
        bool alive;
    };
    // The dead pig has no state to send.
    const Mob mobs[] = {{EntityType::Cow, {3.0f, 65.0f, 1.0f}, true},
                        {EntityType::Pig, {-6.0f, 65.0f, 2.0f}, false},
                        {EntityType::Pig, {9.0f, 65.0f, -4.0f}, true}};
    for (const DimId dim : {DimId::Overworld, DimId::Inferno}) {
        SCOPED_TRACE(travelFmt("the player in dimension %.0f", static_cast<int>(dim)));
        TravelScreenRig r;
        Session& s = *r.s;
        s.world.dimensions[static_cast<size_t>(DimId::Inferno)] = flatWorld(DimId::Inferno);
        s.world.activeDim = dim;
        s.world.player.pos = glm::vec3(0.5f, 65.0f, 0.5f);
        Dimension& d = *s.world.dimensions[static_cast<size_t>(dim)];
        ASSERT_TRUE(d.entities);
        for (const Mob& m : mobs)
            d.entities->spawn(m.type, m.pos).alive = m.alive;
        s.world.host = std::make_unique<net::Host>();
        ASSERT_TRUE(s.world.host->startDirect("127.0.0.1", 0, 5));
        r.now = 30.0;
        ASSERT_TRUE(r.draw(0.5f, "x"));
        EXPECT_DOUBLE_EQ(s.world.travel.lastNetService, 30.0);
        for (const DimId shown : {DimId::Overworld, DimId::Inferno}) {
            SCOPED_TRACE(travelFmt("the world of dimension %.0f", static_cast<int>(shown)));
            const net::Host::ReplicatedWorld& w = s.world.host->replicatedWorld(static_cast<uint8_t>(shown));
            if (shown != dim) {
                EXPECT_TRUE(w.mobs.empty()) << "a dimension nobody stands in moves nothing";
                continue;
            }
            ASSERT_EQ(w.mobs.size(), 2u) << "the living cow and pig";
            for (size_t i = 0; i < 2; ++i) {
                const Mob& m = mobs[i == 0 ? 0 : 2];
                EXPECT_EQ(w.mobs[i].type, static_cast<uint8_t>(m.type));
                EXPECT_NEAR(glm::distance(w.mobs[i].pos, m.pos), 0.0f, 0.05f);
            }
        }
    }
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

float packetFloat(const std::vector<uint8_t>& p, size_t at)
{
    float f = 0.0f;
    if (at + 4 <= p.size())
        std::memcpy(&f, p.data() + at, 4);
    return f;
}

// A joined client's crossings: through a pair within its world the host is
// asked for a prepared crossing from the partner of the opening left through,
// with the arrival it was given; into another world the pair must have been
// prepared first, so it is refused, as is an arrival more than 4 blocks from
// the exit, and a refused crossing is undone.
TEST(JoinedTravelWhole, PortalCrossingsAskTheHostForAPreparedCrossing)
{
    struct Case {
        const char* what;
        int32_t farDim;
        uint32_t farWorld;
        float arrivalAway; // from the exit's centre, along its normal
        bool asked;
    };
    const Case cases[] = {
        {"within its world", 0, 0, 1.0f, true},
        {"within its world, arriving 4 blocks from the exit", 0, 0, 4.0f, true},
        {"within its world, arriving 4.5 blocks from the exit", 0, 0, 4.5f, false},
        {"into another world of the same kind", 0, 5, 1.0f, false},
        {"into another dimension", 2, 0, 1.0f, false},
    };
    const glm::vec3 near(0.5f, 65.0f, 0.5f), far(10.5f, 65.0f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JoinedRig r;
        ASSERT_TRUE(r.join());
        Session& s = *r.s;
        const uint32_t epoch = r.client->worldEpoch();
        s.world.player.pos = far;
        s.world.portalGun.pairs[0].p[0] = openingAt(0, near);
        s.world.portalGun.pairs[0].p[1] = openingAt(c.farDim, far, c.farWorld);
        const glm::vec3 arrival = far + glm::vec3(0.0f, 0.0f, c.arrivalAway);
        Physics::PortalMotion& m = s.play.motion;
        m.exit = 1;
        m.openings = s.world.portalGun.pairs.data();
        m.crossings.push_back({1, arrival});
        EXPECT_EQ(requestCrossings(*r.client, m), c.asked);
        EXPECT_EQ(r.client->queuedPortalTravels(), c.asked ? 1u : 0u);
        EXPECT_EQ(r.client->worldEpoch(), epoch) << "a crossing within one world keeps the epoch";
        r.step(3);
        const std::vector<uint8_t>* p = r.host.last(net::packet::Travel);
        if (!c.asked) {
            EXPECT_EQ(p, nullptr) << "a refused crossing sends nothing";
            continue;
        }
        ASSERT_NE(p, nullptr);
        // Header, epoch, source, id; target, spawn, kind; both openings of 98 bytes,
        // the arrival and the preparation's id.
        ASSERT_EQ(p->size(), 14u + 98 + 98 + 12 + 4);
        EXPECT_EQ((*p)[11], 0) << "the target dimension";
        EXPECT_EQ((*p)[12], 0) << "no spawn";
        EXPECT_EQ((*p)[13], 2) << "a prepared crossing";
        EXPECT_EQ(packetFloat(*p, 14 + 9), near.x) << "from the partner of the opening left through";
        EXPECT_EQ(packetFloat(*p, 112 + 9), far.x) << "to the opening left through";
        EXPECT_EQ(packetFloat(*p, 210 + 8), arrival.z) << "the arrival as the crossing gave it";
    }
    // The whole step, through either side of the pair: a refused crossing
    // leaves the remembered epoch and the dimension, and the move's crossing is
    // undone.
    for (const int exit : {1, 0}) {
        SCOPED_TRACE(travelFmt("unprepared, out of opening %.0f", exit));
        JoinedRig r;
        ASSERT_TRUE(r.join());
        Session& s = *r.s;
        const glm::vec3 out = exit == 1 ? far : near;
        s.world.player.pos = out;
        s.hostState.client.lastEpoch = 77;
        s.world.portalGun.pairs[0].p[0] = openingAt(exit == 1 ? 0 : 2, near);
        s.world.portalGun.pairs[0].p[1] = openingAt(exit == 1 ? 2 : 0, far);
        Physics::PortalMotion& m = s.play.motion;
        m.exit = exit;
        m.openings = s.world.portalGun.pairs.data();
        m.crossings.push_back({exit, out + glm::vec3(0.0f, 0.0f, 1.0f)});
        TravelRefs t = travelRefs(s);
        applyPortalCrossing(t);
        EXPECT_EQ(m.exit, -1);
        EXPECT_TRUE(m.crossings.empty());
        EXPECT_EQ(s.hostState.client.lastEpoch, 77u);
        EXPECT_EQ(s.world.activeDim, DimId::Overworld);
        EXPECT_EQ(r.client->queuedPortalTravels(), 0u);
    }
}

// A joined client beside linked pairs asks its host to prepare the pair whose
// near opening is nearest, strictly within 160 blocks, the first pair as well
// as a later one, and never one into a dungeon. The pair is asked for once
// however many frames it stays nearest; the host hears that request at once
// and again on the client's next update (its send time is not yet stamped),
// then every 0.5 s until confirmed.
TEST(JoinedTravelWhole, PreviewsPrepareTheNearestPairWithTheHost)
{
    struct Pair {
        int index;
        float away;              // the near opening, north of the player
        DimId far = DimId::Inferno;
    };
    struct Case {
        const char* what;
        std::vector<Pair> pairs;
        size_t preparations;
        float askedAway; // the near opening of the pair asked for
    };
    const Case cases[] = {
        {"the first pair beside the player", {{0, 3.0f}}, 2, 3.0f},
        {"the third pair beside the player", {{2, 3.0f}}, 2, 3.0f},
        {"the nearer of two pairs, the later one", {{0, 12.0f}, {1, 3.0f}}, 2, 3.0f},
        {"the nearer of two pairs, the first one", {{0, 3.0f}, {4, 12.0f}}, 2, 3.0f},
        {"a pair just within reach", {{0, 159.5f}}, 2, 159.5f},
        {"a pair 160 blocks away", {{0, 160.0f}}, 0, 0.0f},
        {"the first pair out of reach", {{0, 500.0f}}, 0, 0.0f},
        {"a pair into a dungeon", {{0, 3.0f, DimId::Dungeon}}, 0, 0.0f},
    };
    const glm::vec3 player(0.5f, 65.0f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JoinedRig r;
        ASSERT_TRUE(r.join());
        Session& s = *r.s;
        s.world.player.pos = player;
        for (const Pair& p : c.pairs) {
            s.world.portalGun.pairs[p.index].p[0] = openingAt(0, player + glm::vec3(0.0f, 0.0f, p.away));
            s.world.portalGun.pairs[p.index].p[1] =
                openingAt(static_cast<int32_t>(p.far), {40.5f, 70.0f, 8.5f + static_cast<float>(p.index)});
        }
        TravelRefs t = travelRefs(s);
        const size_t before = r.host.count(net::packet::PortalPreparation);
        for (int frame = 0; frame < 3; ++frame) {
            stepPortalPreviews(t);
            r.step(2);
        }
        EXPECT_EQ(r.host.count(net::packet::PortalPreparation) - before, c.preparations);
        const std::vector<uint8_t>* prep = r.host.last(net::packet::PortalPreparation);
        if (c.preparations == 0)
            continue;
        ASSERT_NE(prep, nullptr);
        // Header, epoch and id, then the near and the far opening.
        ASSERT_EQ(prep->size(), 10u + 98 + 98);
        EXPECT_EQ(packetFloat(*prep, 10 + 9 + 8), player.z + c.askedAway) << "the near opening first";
        EXPECT_EQ((*prep)[108 + 1], static_cast<uint8_t>(DimId::Inferno)) << "then the far one";
    }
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
// it asks the host for the start of the chamber it died in.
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
        {"in the chambers", DimId::Crucible, false, true, "no travel sent\n"},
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
        const size_t asks = r.host.count(net::packet::GameplayRequest);
        EXPECT_EQ(respawnPlayer(t), c.ready);
        r.step(3);
        // Asked of the host, it lies as it fell until the host's move comes.
        EXPECT_EQ(s.world.player.health > 0.0f, !c.ready) << "alive again only where it wakes";
        EXPECT_EQ(s.world.travel.status.respawnAwaited, c.ready);
        EXPECT_EQ(travelPacketText(r.host.last(net::packet::Travel)), c.sent);
        EXPECT_EQ(r.host.count(net::packet::GameplayRequest) - asks, c.dim == DimId::Crucible ? 1u : 0u)
            << "the chamber's start is asked of the host";
        EXPECT_EQ(s.world.player.pos, glm::vec3(40.0f, 90.0f, 40.0f)) << "where it fell";
    }
}

// The hooks a portal's far dimension is loaded with: a joined game marks it a
// client's world and takes the host's pocket genomes; both install the game's
// hooks; an unloaded dimension's installed previews are forgotten, no other's.
TEST(SessionPortalsWhole, TheHooksAFarDimensionIsLoadedWith)
{
    BlockRegistry::init();
    struct Case {
        const char* what;
        bool joined;
        bool clientWorld, genomes;
    };
    const Case cases[] = {
        {"a game of its own", false, false, false},
        {"a joined game", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_unique<Session>();
        s->world.dimensions[0] = flatWorld(DimId::Overworld);
        if (c.joined)
            s->frame.client = std::make_unique<net::Client>();
        TravelRefs t = travelRefs(*s);
        const PortalDimensionHooks hooks = portalDimensionHooks(t);
        auto far = flatWorld(DimId::Inferno);
        ASSERT_TRUE(hooks.install);
        hooks.install(*far);
        EXPECT_EQ(far->cm->clientWorld, c.clientWorld);
        EXPECT_TRUE(far->entities->zuvovozDriveCar) << "the game's hooks are installed";
        EXPECT_EQ(static_cast<bool>(hooks.genomeFor), c.genomes);
        s->hostState.previews.installed[far.get()].insert({1, 1});
        s->hostState.previews.installed[s->world.dimensions[0].get()].insert({2, 2});
        ASSERT_TRUE(hooks.forget);
        hooks.forget(*far);
        EXPECT_EQ(s->hostState.previews.installed.count(far.get()), 0u) << "the unloaded one's previews go";
        EXPECT_EQ(s->hostState.previews.installed.count(s->world.dimensions[0].get()), 1u) << "the others stay";
    }
}

// A far dimension's saved flow waits there only under its own instance: a
// pocket's address, 0 for any other dimension (never its seed).
TEST(SessionPortalsWhole, AFarDimensionTakesOnlyTheFlowSavedForItsInstance)
{
    BlockRegistry::init();
    auto s = std::make_unique<Session>();
    s->world.dimensions[0] = flatWorld(DimId::Overworld);
    TravelRefs t = travelRefs(*s);
    const PortalDimensionHooks hooks = portalDimensionHooks(t);
    const uint32_t seed = 5; // every flat world's
    for (const uint32_t dim : {1u, 13u})
        for (const uint32_t key : {0u, seed, seed + 1})
            s->world.level.flowingCells.push_back(
                {dim, key, glm::ivec3(4000 + static_cast<int>(dim), 64, 3000 + static_cast<int>(key) * 40)});
    for (const DimId id : {DimId::Inferno, DimId::JorvPocket}) {
        SCOPED_TRACE(static_cast<int>(id));
        auto far = flatWorld(id);
        hooks.install(*far);
        const uint32_t key = id == DimId::JorvPocket ? seed : 0u;
        const std::vector<glm::ivec3> own = {
            glm::ivec3(4000 + static_cast<int>(id), 64, 3000 + static_cast<int>(key) * 40)};
        EXPECT_EQ(far->resumeFlow, own);
    }
}

// A cow walked into a linked opening is carried to the far side by a game of
// its own, never by a joined client (its host moves mobs); the holes the
// openings cut follow the pairs either way.
TEST(SessionPortalsWhole, MobsCrossOnlyInAGameOfItsOwn)
{
    testsupport::initBlockTables();
    struct Case {
        const char* what;
        bool joined;
        bool crossed;
    };
    const Case cases[] = {
        {"a game of its own", false, true},
        {"a joined game", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_unique<Session>();
        for (const DimId id : {DimId::Overworld, DimId::Inferno}) {
            auto d = flatWorld(id);
            testsupport::fillCells(d->world, {-20, 60, -20}, {20, 63, 20}, BlockId::Stone);
            testsupport::markGenerated(d->world);
            s->world.dimensions[static_cast<size_t>(id)] = std::move(d);
        }
        if (c.joined)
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
        EXPECT_EQ(here.entities()[0].alive, !c.crossed) << "the cow left behind, or gone";
        std::vector<const Entity*> there;
        for (const Entity& e : s->world.dimensions[1]->entities->entities())
            if (e.alive)
                there.push_back(&e);
        ASSERT_EQ(there.size(), c.crossed ? 1u : 0u) << "the cow on the far side";
        if (c.crossed) {
            EXPECT_EQ(there[0]->type, EntityType::Cow);
            EXPECT_LT(glm::distance(there[0]->pos + glm::vec3(0.0f, there[0]->size.y * 0.5f, 0.0f), b.center), 1.5f)
                << "out of the far opening";
        }
        // The near opening's one hole (no support cells), its partner loaded and generated.
        EXPECT_EQ(s->world.activeWorld.portalHoles.size(), 1u);
    }
}


// The pocket's door home, opened by the session beside an arrival (1.1 up and
// 4 ahead of it, facing it, fully open, leading home), then walked through: a
// game of its own takes the player to the stored return point at once; a
// joined one asks its host for the trip, stays until the host moves it and
// keeps the arrival for the host's transfer; with no return point stored the
// door leads to the overworld at (0.5, 82, 0.5).
TEST(JorvCrossingWhole, AWalkHomeThroughThePocketsDoor)
{
    BlockRegistry::init();
    struct Case {
        const char* what;
        bool joined;
        bool returnStored;
        glm::vec3 home;
    };
    const glm::vec3 stored(20.5f, 5.0f, -3.5f);
    const Case cases[] = {
        {"a game of its own", false, true, stored},
        {"a joined game", true, true, stored},
        {"a joined game with no return point", true, false, {0.5f, 82.0f, 0.5f}},
    };
    const glm::vec3 arrival(0.5f, 65.0f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rhi::ArenaTestDevice device;
        auto s = std::make_unique<Session>();
        s->arena = std::make_unique<ChunkArena>(&device); // the landing warms up
        s->world.dimensions[0] = flatWorld(DimId::Overworld);
        s->world.dimensions[static_cast<size_t>(DimId::JorvPocket)] = flatWorld(DimId::JorvPocket);
        s->world.activeDim = DimId::JorvPocket;
        std::vector<DimId> asked;
        if (c.joined) {
            s->frame.client = std::make_unique<net::Client>();
            s->world.travelHooks.requestTravel = [&asked](DimId d) {
                asked.push_back(d);
                return true;
            };
        }
        LevelData& level = s->world.level;
        level.jorvReturnValid = c.returnStored;
        level.jorvReturnDim = 0;
        level.jorvReturnX = stored.x;
        level.jorvReturnY = stored.y;
        level.jorvReturnZ = stored.z;
        TravelRefs t = travelRefs(*s);
        openJorvHomePortal(t, arrival, 7);
        const PortalOpening& o = s->play.jorvShot.opening;
        EXPECT_EQ(o.open, 1);
        EXPECT_EQ(o.dim, static_cast<int32_t>(DimId::JorvPocket));
        EXPECT_EQ(o.address, 7u);
        EXPECT_FLOAT_EQ(o.openT, 1.0f) << "fully open at once";
        EXPECT_TRUE(s->play.jorvShot.returnHome);
        EXPECT_LT(glm::distance(o.center, arrival + glm::vec3(0.0f, 1.1f, 4.0f)), 1e-5f);
        EXPECT_EQ(o.normal, glm::vec3(0.0f, 0.0f, -1.0f)) << "facing the arrival";
        EXPECT_EQ(o.right, glm::vec3(-1.0f, 0.0f, 0.0f));
        EXPECT_EQ(s->play.jorvShot.world, &s->world.dimensions[static_cast<size_t>(DimId::JorvPocket)]->world);
        Player& p = s->world.player;
        p.pos = o.center + glm::vec3(0.0f, -p.size.y * 0.5f, 0.3f);
        p.vel = glm::vec3(0.0f, 0.0f, 3.0f);
        s->play.lastJorvCentre = o.center + glm::vec3(0.0f, 0.0f, -0.5f);
        s->world.now = 10.0;
        if (!c.joined) {
            // The home landing is made ahead, so the crossing's own warm-up finds it
            // ready however slowly the machine's workers run.
            s->world.activeDim = DimId::Overworld;
            ClientWorldRefs refs = clientWorldRefs(*s);
            for (int i = 0; i < 20 && !warmUpChunksAt(refs, c.home, {}); ++i) {
            }
            s->world.activeDim = DimId::JorvPocket;
        }
        const glm::vec3 before = p.pos;
        jorvShotStep(t);
        if (c.joined) {
            EXPECT_EQ(asked, std::vector<DimId>{DimId::Overworld}) << "the host is asked for the trip";
            EXPECT_EQ(s->world.activeDim, DimId::JorvPocket) << "and moves the player itself";
            EXPECT_EQ(p.pos, before);
        } else {
            EXPECT_EQ(s->world.activeDim, DimId::Overworld);
            EXPECT_LT(glm::distance(p.pos, c.home), 1e-4f) << "at the door's destination";
        }
        EXPECT_EQ(s->hostState.client.arrival.pending, c.joined) << "a joined game waits for the host's transfer";
        const glm::vec3 kept = s->play.jorvArrival;
        EXPECT_LT(glm::distance(kept, c.joined ? c.home : glm::vec3(0.0f)), 1e-4f)
            << "the arrival kept for the host, only when joined";
        EXPECT_EQ(s->play.jorvShot.opening.open, 0) << "the door closes behind the player";
        for (std::unique_ptr<Dimension>& d : s->world.dimensions)
            if (d)
                ensureChunkRenders(*d).clear();
        s->arena.reset();
    }
}

} // namespace
} // namespace tevak2
