// Water and lava poured into a small built basin and run for a few seconds:
// the cells of every layer, the push a body feels across the basin and the
// flight of parcels thrown every way, held against their records. A slip in
// a spreading rule, a mirrored side or a current shows as the rows it moved.

#include "support/RecordedText.h"

#include "block/BlockRegistry.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "world/dynamics/Fluid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

using namespace tevak2;

namespace {

// Generous enough that no tick is cut short by the clock.
constexpr double kFluidRecordBudgetMs = 1.0e9;

// Fluid adds the process's world-clock offset to the times it is given; a
// time-speed run earlier in the process moves it, so each record runs at zero.
struct FluidClockAtZero {
    double before = WorldClock::get().offset;
    FluidClockAtZero() { WorldClock::get().offset = 0.0; }
    ~FluidClockAtZero() { WorldClock::get().offset = before; }
    FluidClockAtZero(const FluidClockAtZero&) = delete;
    FluidClockAtZero& operator=(const FluidClockAtZero&) = delete;
};

std::string fluidFigure(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::abs(v) < 0.0005f ? 0.0f : v);
    return buf;
}

std::string fluidVec(const glm::vec3& v)
{
    return fluidFigure(v.x) + "," + fluidFigure(v.y) + "," + fluidFigure(v.z);
}

// A basin 17 x 17 with a floor at y 60 stepping down towards +x, a wall with
// a gap, a pit in the -z half that falls to y 54, and a ledge over open air
// on the -x side.
void fluidRecordBasin(World& w)
{
    for (int z = -8; z <= 8; ++z)
        for (int x = -8; x <= 8; ++x) {
            const int top = 60 - std::max(x, 0) / 3;
            for (int y = 50; y <= top; ++y)
                w.setBlock(x, y, z, BlockId::Stone);
            if (std::abs(x) == 8 || std::abs(z) == 8)
                for (int y = top + 1; y <= 64; ++y)
                    w.setBlock(x, y, z, BlockId::Stone);
        }
    for (int y = 61; y <= 64; ++y) {
        w.setBlock(2, y, 1, BlockId::Stone);
        w.setBlock(2, y, 2, BlockId::Stone);
        w.setBlock(2, y, 4, BlockId::Stone);
    }
    for (int y = 55; y <= 60; ++y) {
        w.setBlock(-3, y, -4, BlockId::Air);
        w.setBlock(-3, y, -5, BlockId::Air);
    }
    for (int y = 61; y <= 64; ++y)
        w.setBlock(-8, y, 0, BlockId::Air);
    for (int y = 50; y <= 60; ++y)
        for (int z = -1; z <= 1; ++z)
            w.setBlock(-9, y, z, BlockId::Air);
}

char fluidCellChar(const World& w, int x, int y, int z)
{
    const BlockId b = w.getBlock(x, y, z);
    if (b == BlockId::Air)
        return '.';
    if (b == BlockId::Water)
        return "0123456789abcdefg"[std::clamp(volumeAt(w, {x, y, z}, BlockId::Water), 0, 16)];
    if (b == BlockId::Lava)
        return "LMNOP"[std::clamp(volumeAt(w, {x, y, z}, BlockId::Lava), 0, 4)];
    if (b == BlockId::Stone)
        return '#';
    if (b == BlockId::Obsidian)
        return 'X';
    if (b == BlockId::Cobblestone)
        return 'C';
    return '?';
}

void fluidLayers(std::ostringstream& out, const World& w, int lo, int hi)
{
    for (int y = lo; y <= hi; ++y) {
        std::string rows;
        bool any = false;
        for (int z = -9; z <= 9; ++z) {
            for (int x = -10; x <= 9; ++x) {
                const char c = fluidCellChar(w, x, y, z);
                any = any || (c != '.' && c != '#');
                rows += c;
            }
            rows += ' ';
        }
        if (any)
            out << "  y" << y << " " << rows << "\n";
    }
}

} // namespace

TEST(FluidRecords, WaterAndLavaPouredIntoABasin)
{
    BlockRegistry::init();
    const FluidClockAtZero clock;
    std::ostringstream out;
    for (int scene = 0; scene < 3; ++scene) {
        World w;
        fluidRecordBasin(w);
        Fluid f(w);
        int edits = 0;
        f.onEdit = [&](const glm::ivec3&, BlockId, uint8_t) { ++edits; };
        if (scene == 0) {
            f.setVolume({-5, 62, 3}, BlockId::Water, 16, 0.0);
            f.setVolume({-5, 61, 3}, BlockId::Water, 16, 0.0);
            f.setVolume({5, 60, -5}, BlockId::Water, 12, 0.0);
        } else if (scene == 1) {
            f.setVolume({-5, 61, 5}, BlockId::Lava, 4, 0.0);
            f.setVolume({-4, 61, 5}, BlockId::Lava, 4, 0.0);
            f.setVolume({-6, 61, -1}, BlockId::Water, 16, 0.0);
            f.setVolume({-6, 62, -1}, BlockId::Water, 16, 0.0);
        } else {
            for (int x = -7; x <= -4; ++x)
                for (int z = -2; z <= 2; ++z)
                    f.setVolume({x, 61, z}, BlockId::Water, 16, 0.0);
        }
        out << "scene " << scene << "\n";
        for (int i = 1; i <= 120; ++i) {
            const Fluid::Stats s = f.tick(0.05 * i, kFluidRecordBudgetMs);
            if (i % 30 == 0) {
                out << " t" << i << " updates " << s.updates << " edits " << edits << " pending " << f.pending()
                    << " drains " << f.drains().size() << "\n";
                fluidLayers(out, w, 50, 64);
            }
        }
        const glm::vec3 body(0.6f, 1.8f, 0.6f);
        for (int z = -6; z <= 6; z += 3)
            for (int x = -7; x <= 7; x += 2) {
                const FluidPush p = f.pushAt({x + 0.5f, 60.0f - std::max(x, 0) / 3 + 1.0f, z + 0.5f}, body, 6.0);
                if (p.drag > 0.0f || glm::length(p.current) > 0.0f)
                    out << " push " << x << "," << z << " " << fluidVec(p.current) << " d" << fluidFigure(p.drag)
                        << "\n";
            }
        for (const FluidDrain& d : f.drains())
            out << " drain " << fluidVec(d.pos) << " " << fluidFigure(d.surfaceY) << "\n";
    }
    testsupport::expectMatchesRecord("fluid_basin", out.str());
}

TEST(FluidRecords, ParcelsThrownEveryWayLandAndPour)
{
    BlockRegistry::init();
    const FluidClockAtZero clock;
    std::ostringstream out;
    World w;
    for (int z = -12; z <= 12; ++z)
        for (int x = -12; x <= 12; ++x)
            w.setBlock(x, 60, z, BlockId::Stone);
    for (int y = 61; y <= 63; ++y)
        w.setBlock(6, y, 0, BlockId::Stone);
    Fluid f(w);
    const glm::vec3 dirs[] = {{6, 8, 0}, {-6, 8, 0}, {0, 8, 6}, {0, 8, -6}, {4, 2, 4}, {0, 14, 0}, {-3, -2, 5}};
    int k = 0;
    for (const glm::vec3& v : dirs) {
        FluidParcel p;
        p.fluid = k == 4 ? BlockId::Lava : BlockId::Water;
        p.volume = k == 4 ? 3 : 5 + k;
        p.pos = {0.5f, 64.5f, 0.5f + static_cast<float>(k) * 0.25f};
        p.vel = v;
        out << "launch " << k << " " << f.launchAt(p, 0.0) << "\n";
        ++k;
    }
    f.setVolume({-3, 61, -3}, BlockId::Water, 16, 0.0);
    out << "lift " << f.liftCell({-3, 61, -3}, {1.0f, 9.0f, -2.0f}, 0.0) << "\n";
    for (int i = 1; i <= 60; ++i) {
        f.tick(0.05 * i, kFluidRecordBudgetMs);
        if (i % 6 == 0) {
            out << " t" << i << " airborne " << f.airborneVolume(BlockId::Water) << "/"
                << f.airborneVolume(BlockId::Lava) << "\n";
            for (const FluidParcel& p : f.parcels())
                out << "   " << int(p.fluid) << "x" << p.volume << " " << fluidVec(p.pos) << " v" << fluidVec(p.vel)
                    << "\n";
        }
    }
    std::string cells;
    for (int z = -12; z <= 12; ++z)
        for (int x = -12; x <= 12; ++x)
            for (int y = 61; y <= 63; ++y)
                if (Fluid::isFluid(w.getBlock(x, y, z)))
                    cells += " " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ":" +
                             fluidCellChar(w, x, y, z);
    out << "cells" << cells << "\n";
    for (int fl = 0; fl < 2; ++fl) {
        const BlockId fluid = fl ? BlockId::Lava : BlockId::Water;
        out << "states " << int(fluid) << ":";
        for (int s = 0; s <= 16; ++s)
            out << " " << Fluid::volumeOfState(fluid, static_cast<uint8_t>(s));
        out << " |";
        for (int v = 0; v <= 17; ++v)
            out << " " << int(Fluid::stateForVolume(fluid, v));
        out << "\n";
    }
    out << "head";
    for (float h : {0.0f, 0.5f, 1.0f, 3.0f, 100.0f, 10000.0f})
        out << " " << fluidFigure(Fluid::headSpeed(24.0f, h));
    out << "\n";
    testsupport::expectMatchesRecord("fluid_parcels", out.str());
}

// A world keeps at most sixteen whirlpools; those placed past that are dropped.
TEST(FluidRecords, WhirlpoolsStopAtSixteen)
{
    BlockRegistry::init();
    World w;
    Fluid f(w);
    for (int i = 0; i < 20; ++i) {
        FluidDrain d;
        d.pos = {static_cast<float>(i * 10) + 0.5f, 61.5f, 0.5f};
        d.surfaceY = 66.0f;
        f.addDrain(d);
        EXPECT_EQ(f.drains().size(), static_cast<size_t>(std::min(i + 1, 16)));
    }
    EXPECT_EQ(f.drains().back().pos.x, 150.5f);
}

// A body of up to 48 cells feels the water it stands in; a bigger one none.
TEST(FluidRecords, ThePushStopsPastFortyEightCells)
{
    BlockRegistry::init();
    World w;
    for (int y = 60; y <= 70; ++y)
        for (int z = -6; z <= 6; ++z)
            for (int x = -6; x <= 6; ++x)
                w.setBlockWithState(x, y, z, y == 60 ? BlockId::Stone : BlockId::Water, 0);
    Fluid f(w);
    struct Case {
        glm::vec3 feet, size;
        int cells;
    };
    const Case cases[] = {
        {{0.0f, 64.0f, 0.0f}, {3.8f, 3.0f, 3.8f}, 48}, {{0.0f, 64.0f, 0.0f}, {3.8f, 4.0f, 3.8f}, 64},
        {{0.0f, 64.0f, 0.0f}, {5.8f, 2.0f, 3.8f}, 48}, {{0.0f, 64.0f, 0.0f}, {3.8f, 2.0f, 5.8f}, 48},
        {{0.5f, 64.0f, 0.5f}, {6.0f, 0.9f, 6.0f}, 49}, {{0.0f, 64.0f, 0.0f}, {5.8f, 2.0f, 5.8f}, 72},
        {{0.5f, 64.0f, 0.5f}, {0.6f, 1.8f, 0.6f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        const FluidPush p = f.pushAt(c.feet, c.size, 0.0);
        EXPECT_EQ(p.drag, c.cells <= 48 ? 1.0f : 0.0f);
    }
}

// Lava that pours through a link onto water hardens where it stands: a full
// cell to obsidian, any less to cobblestone.
TEST(FluidRecords, LavaLinkedOntoWaterHardensByItsVolume)
{
    BlockRegistry::init();
    for (int volume = 1; volume <= 4; ++volume) {
        SCOPED_TRACE(volume);
        World w;
        for (int x = -4; x <= 4; ++x)
            for (int z = -4; z <= 4; ++z)
                w.setBlock(x, 63, z, BlockId::Stone);
        w.setBlock(0, 64, 0, BlockId::Stone);
        Fluid f(w);
        f.setVolume({0, 65, 0}, BlockId::Lava, volume, 0.0);
        f.setVolume({3, 64, 3}, BlockId::Water, 16, 0.0);
        f.cellLink = [](const glm::ivec3& cell, glm::ivec3& out) {
            if (cell != glm::ivec3(0, 65, 0))
                return false;
            out = {3, 64, 3};
            return true;
        };
        f.handle({{0, 65, 0}, 0.0}, 0.0);
        f.flushEdits();
        EXPECT_EQ(w.getBlock(0, 65, 0), volume == 4 ? BlockId::Obsidian : BlockId::Cobblestone);
    }
}

// Water linked from a walled cell to another walled cell pours half its difference, and the source comes up
// again only once the flow's delay has passed: the far cell is emptied by hand after each pour, and the
// record holds when each next pour comes, tick by tick.
TEST(FluidRecords, WaterLinkedAcrossPoursAgainOnlyAfterItsDelay)
{
    BlockRegistry::init();
    FluidClockAtZero clock;
    World w;
    for (int x = -6; x <= 6; ++x)
        for (int z = -3; z <= 3; ++z)
            w.setBlock(x, 63, z, BlockId::Stone);
    for (const glm::ivec3 c : {glm::ivec3(-4, 64, 0), glm::ivec3(4, 64, 0)})
        for (const glm::ivec3 n : {glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0), glm::ivec3(0, 0, 1), glm::ivec3(0, 0, -1)})
            w.setBlock(c.x + n.x, c.y, c.z + n.z, BlockId::Stone);
    Fluid f(w);
    f.cellLink = [](const glm::ivec3& cell, glm::ivec3& out) {
        if (cell != glm::ivec3(-4, 64, 0))
            return false;
        out = {4, 64, 0};
        return true;
    };
    f.setVolume({-4, 64, 0}, BlockId::Water, 16, 0.0);
    f.enqueue({-4, 64, 0}, 0.0);
    std::string text;
    int last = 16;
    for (int step = 0; step <= 120; ++step) {
        const double t = 0.005 * step;
        f.tick(t, kFluidRecordBudgetMs);
        f.flushEdits();
        const int from = volumeAt(w, {-4, 64, 0}, BlockId::Water);
        const int to = volumeAt(w, {4, 64, 0}, BlockId::Water);
        if (from != last || to != 0)
            text += "t " + fluidFigure(static_cast<float>(t)) + " from " + std::to_string(from) + " to " +
                    std::to_string(to) + "\n";
        last = from;
        if (to != 0) {
            f.setVolume({4, 64, 0}, BlockId::Water, 0, t);
            f.flushEdits();
        }
    }
    testsupport::expectMatchesRecord("fluid_linked_pour", text);
}
