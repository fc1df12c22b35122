// The joined game's water check run whole over loopback: a host takes the
// guest's command lines, the test plays the host's replication into the
// guest's world, and every phase change, line sent and verdict is recorded.

#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "session/Session.h"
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

namespace tevak2 {
namespace {

// The replicated water over the 7 x 7 inside, row by row: cellsA cells of
// unitsA, then cellsB of unitsB; raised cells sit two above the floor.
struct WaterPour {
    int cellsA, unitsA, cellsB, unitsB, raised;
};

struct WaterScenario {
    const char* name;
    bool replicate;     // the host's fills reach the guest's world
    double waterDelay;  // seconds from the water line to the water showing
    WaterPour pour;
    double flickerAt;   // seconds after the water shows that one cell is gone for a frame; negative never
    bool rimClutter = false; // blocks stand on the rim, which the check leaves alone
};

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

std::string runWaterScenario(const WaterScenario& sc)
{
    net::Host host;
    if (!host.startDirect("127.0.0.1", 0, 31))
        return "no host\n";
    auto client = std::make_unique<net::Client>();
    if (!client->connect("127.0.0.1", host.transport().localPort(), "builder"))
        return "no client\n";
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
        return "not joined\n";

    Session s;
    s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat,
                                                        SuperflatConfig{});
    s.world.activeDim = DimId::Overworld;
    s.world.args.fluidNetCheck = true;
    s.frame.gameState = GameState::Playing;
    s.frame.client = std::move(client);
    World& w = s.world.dimensions[0]->world;

    const double begun = now;
    auto at = [&](double t) {
        char b[16];
        std::snprintf(b, sizeof b, "%.2f", t - begun);
        return std::string(b);
    };
    std::string out = std::string("== ") + sc.name + "\n";
    int32_t phase = -1, result = 0;
    double waterShowsAt = -1.0;
    bool flickered = false;
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 900 && result == 0; ++frame) {
        now += 0.05;
        pump();
        for (const net::InCommand& c : host.drainCommands()) {
            out += "t " + at(now) + " host runs " + c.line + "\n";
            bool water = false;
            if (sc.replicate && replicateFill(w, c.line, water) && water)
                waterShowsAt = now + sc.waterDelay;
            if (sc.rimClutter && c.line.find(" air") != std::string::npos)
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
            result = -1;
        else if (s.world.args.frames != 0)
            result = 1;
        const FluidNetCheck& q = s.play.fluidCheck;
        if (q.phase != phase) {
            phase = q.phase;
            out += "t " + at(now) + " phase " + std::to_string(phase) + " fills " + std::to_string(q.fillsSent) +
                   " settle " + (q.settleTime < 0.0 ? std::string("-") : at(q.settleTime)) + "\n";
        }
    }
    const std::string log = testing::internal::GetCapturedStderr();
    const FluidNetCheck& q = s.play.fluidCheck;
    const Player& p = s.world.player;
    char pose[160];
    std::snprintf(pose, sizeof pose, "player %.2f %.2f %.2f look %.2f %.2f mode %d%s\n", p.pos.x - q.base.x,
                  p.pos.y - q.base.y, p.pos.z - q.base.z, p.camera.yaw, p.camera.pitch, static_cast<int>(p.mode),
                  p.flying ? " flying" : "");
    out += pose;
    out += "result " + std::to_string(result) + " at " + at(now) + " phase " + std::to_string(q.phase) +
           " fill at " + at(q.fillTime) + " exit " + std::to_string(s.frame.exitStatus) + " frames " +
           std::to_string(s.world.args.frames) + " of " + std::to_string(s.frame.frameCounter) + "\n";
    int right = 0;
    for (int y = 0; y <= 8; ++y)
        for (int z = -4; z <= 4; ++z)
            for (int x = -4; x <= 4; ++x)
                right += basinCellRight(w, q.base, q.base + glm::ivec3(x, y, z)) ? 1 : 0;
    out += "basin cells as expected " + std::to_string(right) + "\n";
    size_t from = 0;
    while (from < log.size()) {
        const size_t end = log.find('\n', from);
        out += "log " + log.substr(from, end - from) + "\n";
        from = end == std::string::npos ? log.size() : end + 1;
    }
    s.world.dimensions[0].reset();
    return out;
}

std::string openingText(const PortalOpening& o)
{
    char b[160];
    std::snprintf(b, sizeof b, "%s at %.2f %.2f %.2f normal %.0f %.0f %.0f dim %d open %.1f", o.open ? "open" : "shut",
                  o.center.x, o.center.y, o.center.z, o.normal.x, o.normal.y, o.normal.z, o.dim, o.openT);
    return b;
}

// The portal check over a stone floor with a wall ahead, stepped until it
// ends: its gate, the fixture it places and the first approach and crossing.
std::string runPortalCheck(const char* name, bool floor, bool wall)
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
TEST(JoinedChecks, ThePortalCheckPlacesItsFixtureAndWalksTheFirstCrossingRecord)
{
    std::string text = runPortalCheck("floor and wall", true, true);
    text += runPortalCheck("no wall", true, false);
    text += runPortalCheck("no floor", false, true);
    testsupport::expectMatchesRecord("joined_portal_check", text);
}

TEST(JoinedChecks, TheWaterCheckRunsEachReplicationToItsVerdict)
{
    const WaterScenario scenarios[] = {
        {"settles at once", true, 0.2, {48, 9, 0, 0, 0}, -1.0},
        {"settles just in time", true, 4.75, {48, 9, 0, 0, 0}, -1.0},
        {"settles late", true, 5.3, {48, 9, 0, 0, 0}, -1.0},
        {"one cell short of the volume", true, 0.2, {47, 9, 0, 0, 0}, -1.0},
        {"full cells make up the volume", true, 0.2, {27, 16, 0, 0, 0}, -1.0},
        {"forty wet cells", true, 0.2, {32, 11, 8, 10, 0}, -1.0},
        {"thirty-nine wet cells", true, 0.2, {36, 11, 3, 12, 0}, -1.0},
        {"one cell held up above the floor", true, 0.2, {48, 9, 0, 0, 1}, -1.0},
        {"flickers while holding", true, 0.2, {48, 9, 0, 0, 0}, 0.5},
        {"blocks stand on the rim", true, 0.2, {48, 9, 0, 0, 0}, -1.0, true},
        {"the basin never shows", false, 0.0, {0, 0, 0, 0, 0}, -1.0},
    };
    std::string text;
    for (const WaterScenario& sc : scenarios)
        text += runWaterScenario(sc);
    testsupport::expectMatchesRecord("joined_water_check", text);
}

} // namespace tevak2
