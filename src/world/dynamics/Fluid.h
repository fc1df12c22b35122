#pragma once

// The fluid system of one dimension: scheduled flow, currents, whirlpools and
// airborne parcels. Declared with no effect until world dynamics land: nothing
// is scheduled, launched or pushed; parcels and whirlpools are only those added.

#include "block/BlockId.h"

#include <glm/vec2.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace tevak2 {

// What the dimension's fluids do to one body box.
struct FluidPush {
    glm::vec3 current{0.0f}; // blocks per second
    float drag = 0.0f;       // 0..1, share of the body's cells that hold water
    glm::vec3 jet{0.0f};     // blocks per second, airborne fluid in those cells
    float jetCoverage = 0.0f;
};

// A lump of water or lava flying outside the cell grid.
struct FluidParcel {
    BlockId fluid = BlockId::Water;
    int32_t volume = 16; // units: 1..16 water, 1..4 lava
    glm::vec3 pos{0.0f};
    glm::vec3 vel{0.0f};
    float age = 0.0f;
    double simTime = 0.0;

    bool operator==(const FluidParcel&) const = default;
};

// A whirlpool over a hole that water pours down.
struct FluidDrain {
    glm::vec3 pos{0.0f}; // centre of the mouth cell
    float surfaceY = 0.0f;
    float rate = 0.0f;     // smoothed inflow, units per second
    float rotation = 1.0f; // +1 or -1
    double lastDrain = 0.0;
    float drained = 0.0f;
    double born = 0.0;

    float radius() const
    {
        return std::clamp(1.5f + 0.32f * std::sqrt(std::max(rate, 0.0f)) + 0.22f * std::max(surfaceY - pos.y, 0.0f),
                          2.5f, 14.0f);
    }
    float strength() const { return std::clamp(0.32f * std::sqrt(std::max(rate, 0.0f)), 0.8f, 9.0f); }
};

class World;
class Fluid;

// What one fluid tick did.
struct FluidTickStats {
    int32_t cells = 0;        // cells written
    int32_t updates = 0;      // scheduled updates run
    int32_t movedParcels = 0; // airborne parcels that moved
    size_t queue = 0;         // updates still waiting
    double slowestMs = 0.0;   // the tick's own time
};

// Where fluid that enters a linked portal goes; filled by the game's routers.
struct FluidPortalRoute {
    Fluid* target = nullptr;
    glm::vec3 pos{0.0f};
    glm::vec3 entryNormal{0.0f, 1.0f, 0.0f};
    glm::vec3 exitNormal{0.0f, 1.0f, 0.0f};
    glm::mat3 basis{1.0f}; // entry velocity to exit velocity
};

class Fluid {
public:
    Fluid() = default;
    explicit Fluid(World& world);
    Fluid(const Fluid&) = delete;
    Fluid& operator=(const Fluid&) = delete;

    // Installed by the dimension: the river current of a column (blocks per second
    // along x and z) and the wind at a point.
    std::function<glm::vec2(int32_t x, int32_t z)> riverCurrent;
    std::function<glm::vec3(const glm::vec3& pos)> windAt;
    // Installed by the game: every cell write, a link between two cells, and the
    // routes of fluid entering a portal as a cell or as a flying parcel.
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onEdit;
    std::function<bool(const glm::ivec3& cell, glm::ivec3& outCell)> cellLink;
    std::function<bool(const glm::ivec3& cell, FluidPortalRoute& route)> cellPortal;
    std::function<bool(const glm::vec3& from, const glm::vec3& to, FluidPortalRoute& route)> parcelPortal;

    void setGravity(float g) { m_gravity = g; }
    float gravity() const { return m_gravity; }
    // One simulation step at world time `time`; later pushAt queries use that time.
    FluidTickStats tick(double time, float budgetMs);
    double lastTickTime() const { return m_lastTick; }
    // Refuses every parcel until the simulation lands.
    bool launch(const FluidParcel& parcel, double timeOffset);

    // A parcel worth launching: water with 1..16 units or lava with 1..4, finite
    // position and velocity inside the world's bounds, a finite age of 0 or
    // more and a speed of at most 64.01.
    static bool validParcel(const FluidParcel& p)
    {
        const uint16_t block = static_cast<uint16_t>(p.fluid);
        if (block != 15 && block != 16)
            return false;
        if (p.volume < 1 || p.volume > (block == 16 ? 4 : 16))
            return false;
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(p.pos[i]) || !std::isfinite(p.vel[i]))
                return false;
        if (std::fabs(p.pos.x) >= 10000000.0f || std::fabs(p.pos.z) >= 10000000.0f)
            return false;
        if (p.pos.y < -64.0f || p.pos.y > 512.0f)
            return false;
        if (!std::isfinite(p.age) || p.age < 0.0f)
            return false;
        const float speed2 = p.vel.x * p.vel.x + p.vel.y * p.vel.y + p.vel.z * p.vel.z;
        return speed2 <= 64.01f * 64.01f;
    }

    FluidPush pushAt(const glm::vec3& feet, const glm::vec3& size, double now) const;
    void scheduleAround(const glm::ivec3& cell, double wallTime);
    const std::deque<FluidParcel>& parcels() const { return m_parcels; }
    // Units of one fluid in flight.
    int32_t airborneVolume(BlockId fluid) const
    {
        int32_t units = 0;
        for (const FluidParcel& p : m_parcels)
            units += p.fluid == fluid ? p.volume : 0;
        return units;
    }
    const std::vector<FluidDrain>& drains() const { return m_drains; }

    // Stand-ins for the simulation's own launching and whirlpool founding.
    void addParcel(const FluidParcel& p);
    void addDrain(const FluidDrain& d);

private:
    float m_gravity = 30.0f;
    double m_lastTick = 0.0;
    std::deque<FluidParcel> m_parcels;
    std::vector<FluidDrain> m_drains;
};

} // namespace tevak2
