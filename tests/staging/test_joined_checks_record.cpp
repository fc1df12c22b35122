// The joined game's checks run whole over loopback: a host takes the guest's
// command lines and the test plays the host's replication into the guest's
// world. The water check's verdicts are stated case by case; the portal
// check's whole output is kept as a record.

#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "session/Session.h"
#include "session/netplay/ClientStep.h"
#include "session/state/GameState.h"
#include "staging/NetworkChecks.h"
#include "support/RecordedText.h"
#include "collision/PortalOpening.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// The replicated water over the 7 x 7 inside, row by row: cellsA cells of
// unitsA, then cellsB of unitsB; raised cells sit two above the floor.
struct WaterPour {
    int cellsA, unitsA, cellsB, unitsB, raised;
    int strayUnits = 0; // one more water cell over the middle of the floor, strayHeight above it
    int strayHeight = 0;
};

struct WaterScenario {
    const char* name;
    bool replicate;     // the host's fills reach the guest's world
    double waterDelay;  // seconds from the water line to the water showing
    WaterPour pour;
    double flickerAt;   // seconds after the water shows that one cell is gone for a frame; negative never
    bool rimClutter = false; // blocks stand on the rim, which the check leaves alone
    bool givesCreative = true; // the host answers the mode line with Creative
};

constexpr const char* kModeLine = "/gamemode creative @s";

// The host's answer to the checks' mode line, as its game gives it: the mode
// for the sender, which the guest's own step takes.
void answerModeLine(net::Host& host, const net::InCommand& c, bool gives)
{
    if (gives && c.text == kModeLine)
        host.sendAdminAction(c.clientId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::GameMode),
                                                        static_cast<int32_t>(GameMode::Creative), 0, 0});
}

void takeAdminActions(Session& s, net::Client& guest)
{
    for (const net::AdminAction& a : guest.drainAdminActions())
        applyAdminAction(s.world.player, s.world.inventory, a);
}

void pourFloor(World& w, const glm::ivec3& base, const WaterPour& pour, bool oneGone)
{
    int n = 0;
    const int cells = pour.cellsA + pour.cellsB - (oneGone ? 1 : 0);
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x, ++n) {
            const int units = n < pour.cellsA ? pour.unitsA : pour.unitsB;
            const bool wet = n < cells;
            const int y = base.y + (n >= cells - pour.raised ? 3 : 1);
            w.setBlock(base.x + x, base.y + 1, base.z + z, BlockId::Air);
            w.setBlock(base.x + x, base.y + 3, base.z + z, BlockId::Air);
            if (wet)
                w.setBlockWithState(base.x + x, y, base.z + z, BlockId::Water,
                                    static_cast<uint8_t>(units == 16 ? 255 : 16 - units));
        }
    if (pour.strayUnits > 0)
        w.setBlockWithState(base.x, base.y + pour.strayHeight, base.z, BlockId::Water,
                            static_cast<uint8_t>(16 - pour.strayUnits));
}

// "/fill x1 y1 z1 x2 y2 z2 block" done in the guest's world as the host would
// replicate it; the water line is left to the scenario.
bool replicateFill(World& w, const std::string& line, bool& water)
{
    int a[6] = {};
    char block[32] = {};
    if (std::sscanf(line.c_str(), "/fill %d %d %d %d %d %d %31s", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], block) != 7)
        return false;
    water = std::string(block) == "water";
    if (water)
        return true;
    const BlockId id = std::string(block) == "stone" ? BlockId::Stone : BlockId::Air;
    for (int y = a[1]; y <= a[4]; ++y)
        for (int z = a[2]; z <= a[5]; ++z)
            for (int x = a[0]; x <= a[3]; ++x)
                w.setBlock(x, y, z, id);
    return true;
}

// What one run of the water check showed: the host's lines, the check's verdict and state, the guest's
// world and the check's log lines (times in seconds from the first step).
struct WaterRun {
    bool joined = false;
    std::vector<std::string> hostLines;
    int32_t result = 0;
    double endAt = 0.0;
    int32_t phase = -1;
    std::vector<int32_t> phases; // each phase as the check entered it
    glm::ivec3 base{0};
    double fillAt = 0.0;
    double settleAt = -1.0;
    int32_t exitStatus = 0;
    int32_t frames = 0;
    int32_t frameCounter = 0;
    glm::vec3 playerFromBase{0.0f};
    float yaw = 0.0f, pitch = 0.0f;
    GameMode mode = GameMode::Survival;
    bool flying = false;
    int basinCellsRight = 0;
    glm::vec3 guestAtFirstFill{0.0f}; // where the host held the guest when it ran the floor's line, from the base
    std::vector<std::string> log;
};

WaterRun runWaterScenario(const WaterScenario& sc)
{
    WaterRun run;
    net::Host host;
    if (!host.startDirect("127.0.0.1", 0, 31))
        return run;
    auto client = std::make_unique<net::Client>();
    if (!client->connect("127.0.0.1", host.transport().localPort(), "builder"))
        return run;
    net::Client* guest = client.get(); // the session owns it once joined
    net::PlayerState state;
    state.pos = {4.0f, 70.0f, -2.0f};
    double now = 1.0;
    auto pump = [&] {
        host.update(now, state);
        guest->update(now, state);
    };
    for (int i = 0; i < 400 && !client->connected(); ++i) {
        now += 0.05;
        pump();
    }
    if (!client->connected())
        return run;
    run.joined = true;

    Session s;
    s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat,
                                                        SuperflatConfig{});
    s.world.activeDim = DimId::Overworld;
    s.world.args.fluidNetCheck = true;
    s.frame.gameState = GameState::Playing;
    s.frame.client = std::move(client);
    World& w = s.world.dimensions[0]->world;
    // From here the guest states where its player is; the host's own stays.
    s.world.player.pos = guest->worldSyncPosition();
    net::PlayerState stated = state;

    const double begun = now;
    double waterShowsAt = -1.0;
    bool flickered = false;
    testing::internal::CaptureStderr();
    // Frames of 1/50 s: the guest's inputs go out every third one, as a drawn game's do, not with each line.
    for (int frame = 0; frame < 1600 && run.result == 0; ++frame) {
        now += 0.02;
        stated.pos = s.world.player.pos;
        host.update(now, state);
        guest->update(now, stated);
        takeAdminActions(s, *guest);
        for (const net::InCommand& c : host.drainCommands()) {
            run.hostLines.push_back(c.text);
            answerModeLine(host, c, sc.givesCreative);
            if (run.hostLines.size() == 2)
                for (const net::PlayerState& g : host.clientStates())
                    if (g.id == c.clientId)
                        run.guestAtFirstFill = g.pos - glm::vec3(s.play.fluidCheck.base);
            bool water = false;
            if (sc.replicate && replicateFill(w, c.text, water) && water)
                waterShowsAt = now + sc.waterDelay;
            if (sc.rimClutter && c.text.find(" air") != std::string::npos)
                for (const glm::ivec3 d : {glm::ivec3(-4, 2, 0), glm::ivec3(4, 2, 0), glm::ivec3(0, 2, -4),
                                           glm::ivec3(0, 2, 4), glm::ivec3(-4, 5, -4)})
                    w.setBlock(s.play.fluidCheck.base.x + d.x, s.play.fluidCheck.base.y + d.y,
                               s.play.fluidCheck.base.z + d.z, BlockId::Stone);
        }
        if (waterShowsAt >= 0.0 && now >= waterShowsAt) {
            pourFloor(w, s.play.fluidCheck.base, sc.pour, false);
            waterShowsAt = -1.0;
            if (sc.flickerAt >= 0.0)
                waterShowsAt = -2.0 - (now + sc.flickerAt);
        } else if (waterShowsAt < -1.0 && now >= -2.0 - waterShowsAt && !flickered) {
            pourFloor(w, s.play.fluidCheck.base, sc.pour, true);
            flickered = true;
        } else if (flickered && waterShowsAt < -1.0) {
            pourFloor(w, s.play.fluidCheck.base, sc.pour, false);
            waterShowsAt = -1.0;
        }
        s.world.now = now;
        s.frame.frameCounter = 1000 + frame;
        networkChecks(s);
        if (s.frame.endAtOnce)
            run.result = -1;
        else if (s.world.args.frames != 0)
            run.result = 1;
        const FluidNetCheck& q = s.play.fluidCheck;
        if (run.phases.empty() || q.phase != run.phases.back())
            run.phases.push_back(q.phase);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    const FluidNetCheck& q = s.play.fluidCheck;
    const Player& p = s.world.player;
    run.endAt = now - begun;
    run.phase = q.phase;
    run.base = q.base;
    run.fillAt = q.fillTime - begun;
    run.settleAt = q.settleTime < 0.0 ? -1.0 : q.settleTime - begun;
    run.exitStatus = s.frame.exitStatus;
    run.frames = s.world.args.frames;
    run.frameCounter = s.frame.frameCounter;
    run.playerFromBase = p.pos - glm::vec3(q.base);
    run.yaw = p.camera.yaw;
    run.pitch = p.camera.pitch;
    run.mode = p.mode;
    run.flying = p.flying;
    for (int y = 0; y <= 8; ++y)
        for (int z = -4; z <= 4; ++z)
            for (int x = -4; x <= 4; ++x)
                run.basinCellsRight += basinCellRight(w, q.base, q.base + glm::ivec3(x, y, z)) ? 1 : 0;
    size_t from = 0;
    while (from < log.size()) {
        const size_t end = log.find('\n', from);
        run.log.push_back(log.substr(from, end - from));
        from = end == std::string::npos ? log.size() : end + 1;
    }
    s.world.dimensions[0].reset();
    return run;
}

std::string openingText(const PortalOpening& o)
{
    char b[160];
    std::snprintf(b, sizeof b, "%s at %.2f %.2f %.2f normal %.0f %.0f %.0f dim %d open %.1f", o.open ? "open" : "shut",
                  o.center.x, o.center.y, o.center.z, o.normal.x, o.normal.y, o.normal.z, o.dim, o.openT);
    return b;
}

// The portal check over a stone floor with a wall ahead (or without either),
// stepped until it ends: the stage it has the host build, the fixture it places
// and the crossings inside one world.
std::string runPortalCheck(const char* name, bool floor, bool wall, bool replicate)
{
    net::Host host;
    auto client = std::make_unique<net::Client>();
    if (!host.startDirect("127.0.0.1", 0, 31) ||
        !client->connect("127.0.0.1", host.transport().localPort(), "walker"))
        return "no link\n";
    net::Client* guest = client.get();
    net::PlayerState state;
    state.pos = {4.0f, 70.0f, -2.0f};
    double now = 1.0;
    for (int i = 0; i < 400 && !guest->connected(); ++i) {
        now += 0.05;
        host.update(now, state);
        guest->update(now, state);
    }
    if (!guest->connected())
        return "not joined\n";
    Session s;
    s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat,
                                                        SuperflatConfig{});
    s.world.activeDim = DimId::Overworld;
    s.world.args.portalNetCheck = true;
    s.frame.gameState = GameState::Playing;
    s.frame.client = std::move(client);
    World& w = s.world.dimensions[0]->world;
    const glm::vec3 sync = guest->worldSyncPosition();
    const glm::ivec3 base(static_cast<int>(std::floor(sync.x - 3.5f)), static_cast<int>(std::floor(sync.y)),
                          static_cast<int>(std::floor(sync.z - 3.5f)));
    for (int z = -12; z <= 10; ++z)
        for (int x = -10; x <= 8; ++x)
            for (int y = -2; y <= 6; ++y) {
                const bool ground = floor && y <= -1;
                const bool face = wall && z <= -7 && y <= 5;
                w.setBlock(base.x + x, base.y + y, base.z + z, ground || face ? BlockId::Stone : BlockId::Air);
            }
    std::string out = std::string("== ") + name + "\n";
    const double begun = now;
    int32_t phase = -1, crossings = 0, result = 0;
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 1400 && result == 0; ++frame) {
        now += 0.05;
        host.update(now, state);
        guest->update(now, state);
        takeAdminActions(s, *guest);
        for (const net::InCommand& c : host.drainCommands()) {
            bool water = false;
            out += "host runs " + c.text + "\n";
            answerModeLine(host, c, true);
            if (replicate)
                replicateFill(w, c.text, water);
        }
        result = portalNetworkQaStep(s, now);
        const PortalNetCheck& q = s.play.portalCheck;
        if (q.phase != phase || q.crossings != crossings) {
            phase = q.phase;
            crossings = q.crossings;
            const Player& p = s.world.player;
            char b[200];
            std::snprintf(b, sizeof b, "t %.2f phase %d crossings %d expect %d dim %d player %.2f %.2f %.2f look %.1f %.1f\n",
                          now - begun, q.phase, q.crossings, q.expectedDim, static_cast<int>(s.world.activeDim),
                          p.pos.x - base.x, p.pos.y - base.y, p.pos.z - base.z, p.camera.yaw, p.camera.pitch);
            out += b;
        }
    }
    const std::string log = testing::internal::GetCapturedStderr();
    char b[96];
    std::snprintf(b, sizeof b, "result %d at %.2f mode %d slot %d selected %d\n", result, now - begun,
                  static_cast<int>(s.world.player.mode), static_cast<int>(s.world.inventory.slot(0).id),
                  s.world.inventory.selected);
    out += b;
    for (int side = 0; side < 2; ++side)
        out += "opening " + std::to_string(side) + " " + openingText(s.world.portalGun.pairs[8].p[side]) + "\n";
    size_t from = 0;
    while (from < log.size()) {
        const size_t end = log.find('\n', from);
        const std::string line = log.substr(from, end - from);
        // The check's own lines only: the network layer's name ports and identities.
        if (line.find("portal network QA") != std::string::npos)
            out += "log " + line + "\n";
        from = end == std::string::npos ? log.size() : end + 1;
    }
    for (auto& d : s.world.dimensions)
        d.reset();
    return out;
}

} // namespace

// A change detector: the record holds the whole output, no rule states each line.
TEST(JoinedChecks, ThePortalCheckPlacesItsFixtureAndWalksTheSameWorldCrossingsRecord)
{
    std::string text = runPortalCheck("floor and wall", true, true, true);
    text += runPortalCheck("no wall", true, false, true);
    text += runPortalCheck("no floor", false, true, true);
    text += runPortalCheck("the host never builds the stage", false, false, false);
    testsupport::expectMatchesRecord("joined_portal_check", text);
}

// The water check over loopback: the guest asks the host for Creative, hovers over the basin once it
// has it, sends the basin's fills once an input has told the host where it hovers, waits for the host's
// replication of the basin, pours 27 cells of water and passes once 432 units lie on the 7 x 7 floor
// with at least 40 cells wet and have stayed so for 1 s; it fails when that took more than 5 s after
// the water line, or at 30 s from its start. The water here shows `waterDelay` after the host runs the
// line, which is two frames (0.04 s) after it is sent, and is counted in the frame it shows or the next.
TEST(JoinedChecks, TheWaterCheckRunsEachReplicationToItsVerdict)
{
    const std::string kPass = "[info]  fluid network QA: PASS complete conserved volume, spread and stable delivery";
    const std::string kSlow = "[error] fluid network QA: replication exceeded five seconds";
    const std::string kStuckCounting = "[error] fluid network QA: timed out at phase 2 base=(-4,80,-4)";
    const std::string kStuckWaiting = "[error] fluid network QA: timed out at phase 1 base=(-4,80,-4)";
    const std::string kNoMode = "[error] fluid network QA: timed out at phase 0 base=(-4,80,-4)";
    struct Reached {
        double seconds; // after the water line was sent, within a frame
        int visible;
    };
    struct Case {
        WaterScenario sc;
        int32_t result;
        std::vector<Reached> reached;
        const std::string& verdict;
        int basinCellsRight; // of the 9 x 9 x 9 cells over the floor: 729 less the wet floor, clutter or missing stone
    };
    const Case cases[] = {
        {{"settles at once", true, 0.2, {48, 9, 0, 0, 0}, -1.0}, 1, {{0.25, 48}}, kPass, 729 - 48},
        {{"settles just in time", true, 4.75, {48, 9, 0, 0, 0}, -1.0}, 1, {{4.8, 48}}, kPass, 729 - 48},
        {{"settles late", true, 5.3, {48, 9, 0, 0, 0}, -1.0}, -1, {{5.35, 48}}, kSlow, 729 - 48},
        // 47 x 9 = 423 units.
        {{"one cell short of the volume", true, 0.2, {47, 9, 0, 0, 0}, -1.0}, -1, {}, kStuckCounting, 729 - 47},
        // 27 x 16 = 432 units on only 27 cells.
        {{"full cells make up the volume", true, 0.2, {27, 16, 0, 0, 0}, -1.0}, -1, {}, kStuckCounting, 729 - 27},
        // 32 x 11 + 8 x 10 = 432 on 40 cells; 36 x 11 + 3 x 12 = 432 on 39.
        {{"forty wet cells", true, 0.2, {32, 11, 8, 10, 0}, -1.0}, 1, {{0.25, 40}}, kPass, 729 - 40},
        {{"thirty-nine wet cells", true, 0.2, {36, 11, 3, 12, 0}, -1.0}, -1, {}, kStuckCounting, 729 - 39},
        // 432 units in all, 423 of them on the floor.
        {{"one cell held up above the floor", true, 0.2, {48, 9, 0, 0, 1}, -1.0}, -1, {}, kStuckCounting, 729 - 48},
        // Water at the basin's top (eight over the floor) is counted, 441 units in all; water above it is not.
        {{"a stray cell at the basin's top", true, 0.2, {48, 9, 0, 0, 0, 9, 8}, -1.0},
         -1, {}, kStuckCounting, 729 - 49},
        {{"a stray cell over the basin's top", true, 0.2, {48, 9, 0, 0, 0, 9, 9}, -1.0},
         1, {{0.25, 48}}, kPass, 729 - 48},
        // A cell gone for one frame 0.5 s after the water shows starts the second over.
        {{"flickers while holding", true, 0.2, {48, 9, 0, 0, 0}, 0.5}, 1, {{0.25, 48}, {0.78, 48}}, kPass, 729 - 48},
        // Five stones above the rim, where the check does not look, though no basin has them.
        {{"blocks stand on the rim", true, 0.2, {48, 9, 0, 0, 0}, -1.0, true}, 1, {{0.25, 48}}, kPass, 729 - 48 - 5},
        // The guest's world keeps its air: 81 floor and 32 rim cells are missing.
        {{"the basin never shows", false, 0.0, {0, 0, 0, 0, 0}, -1.0}, -1, {}, kStuckWaiting, 729 - 113},
        // Floating in its own game's Creative alone, the host would set the body back, and a fill sent
        // while it does is not run: the check hovers only with the host's Creative, and builds nothing.
        {{"the host never gives Creative", true, 0.2, {48, 9, 0, 0, 0}, -1.0, false, false}, -1, {}, kNoMode,
         729 - 113},
    };
    const std::vector<std::string> basinLines = {
        "/fill -8 80 -8 0 80 0 stone", "/fill -8 81 -8 0 81 -8 stone", "/fill -8 81 0 0 81 0 stone",
        "/fill -8 81 -7 -8 81 -1 stone", "/fill 0 81 -7 0 81 -1 stone", "/fill -7 81 -7 -1 88 -1 air",
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sc.name);
        const WaterRun run = runWaterScenario(c.sc);
        ASSERT_TRUE(run.joined);
        EXPECT_EQ(run.base, glm::ivec3(-4, 80, -4));

        // The fixture: the mode line, the basin's fills in order, then the water into the middle once
        // the basin shows.
        std::vector<std::string> lines = {kModeLine};
        if (!c.sc.givesCreative) {
            EXPECT_EQ(run.hostLines, lines);
            EXPECT_EQ(run.mode, GameMode::Survival);
            EXPECT_FALSE(run.flying);
        } else {
            lines.insert(lines.end(), basinLines.begin(), basinLines.end());
            if (c.sc.replicate)
                lines.push_back("/fill -5 84 -5 -3 86 -3 water");
            EXPECT_EQ(run.hostLines, lines);
        }
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.log.back(), c.verdict);
        EXPECT_EQ(run.basinCellsRight, c.basinCellsRight);
        if (!c.sc.givesCreative)
            continue;
        // The host already holds the guest where it hovers when it builds the floor under its old place.
        EXPECT_NEAR(run.guestAtFirstFill.x, 5.5f, 1e-4f);
        EXPECT_NEAR(run.guestAtFirstFill.y, 8.0f, 1e-4f);
        EXPECT_NEAR(run.guestAtFirstFill.z, 6.5f, 1e-4f);
        // The player hovers over the basin's corner in creative flight, looking at its middle floor
        // cell: from the eye at (5.5, 9.62, 6.5) to (0.5, 1, 0.5).
        EXPECT_NEAR(run.playerFromBase.x, 5.5f, 1e-4f);
        EXPECT_NEAR(run.playerFromBase.y, 8.0f, 1e-4f);
        EXPECT_NEAR(run.playerFromBase.z, 6.5f, 1e-4f);
        EXPECT_NEAR(run.yaw, -129.81f, 0.01f);
        EXPECT_NEAR(run.pitch, -47.82f, 0.01f);
        EXPECT_EQ(run.mode, GameMode::Creative);
        EXPECT_TRUE(run.flying);

        // The verdict and how the run ends: a pass ends three frames later, a failure at once.
        EXPECT_EQ(run.result, c.result);
        const std::vector<int32_t> phases = c.sc.replicate ? std::vector<int32_t>{0, 1, 2} : std::vector<int32_t>{0, 1};
        std::vector<int32_t> wantPhases = phases;
        if (c.result > 0)
            wantPhases.push_back(3);
        EXPECT_EQ(run.phases, wantPhases);
        EXPECT_EQ(run.exitStatus, c.result > 0 ? 0 : 1);
        EXPECT_EQ(run.frames, c.result > 0 ? run.frameCounter + 3 : 0);
        if (c.sc.replicate) {
            EXPECT_GT(run.fillAt, 0.0);
        }
        if (c.result > 0) {
            EXPECT_GE(run.endAt - run.settleAt, 1.0 - 1e-6) << "held for a second";
            EXPECT_LT(run.endAt - run.settleAt, 1.1);
        } else if (&c.verdict != &kSlow) {
            EXPECT_GT(run.endAt, 30.0);
            EXPECT_LT(run.endAt, 30.15);
        }

        // The log: the waiting lines, each time the water is counted whole, and the verdict last.
        ASSERT_FALSE(run.log.empty());
        EXPECT_EQ(run.log.back(), c.verdict);
        std::vector<Reached> reached;
        int waiting = 0;
        for (size_t i = 0; i + 1 < run.log.size(); ++i) {
            double seconds = 0.0;
            int visible = 0;
            if (std::sscanf(run.log[i].c_str(),
                            "[info]  fluid network QA: 432 units reached basin in %lfs, %d visible cells", &seconds,
                            &visible) == 2)
                reached.push_back({seconds, visible});
            else if (run.log[i] == "[info]  fluid network QA: waiting cell (-8,80,-8), expected=1 received=0")
                ++waiting;
            else
                ADD_FAILURE() << "unexpected line " << run.log[i];
        }
        ASSERT_EQ(reached.size(), c.reached.size());
        for (size_t i = 0; i < reached.size(); ++i) {
            EXPECT_NEAR(reached[i].seconds, c.reached[i].seconds, 0.021) << "reached " << i;
            EXPECT_EQ(reached[i].visible, c.reached[i].visible) << "reached " << i;
        }
        // Waiting on the first floor cell, a line each time 3 s have passed since the start and since
        // the last line: nine before the 30 s are up. A guest that sees its basin never waits that long.
        EXPECT_EQ(waiting, c.sc.replicate ? 0 : 9);
        EXPECT_EQ(run.basinCellsRight, c.basinCellsRight);
    }
}

} // namespace tevak2
