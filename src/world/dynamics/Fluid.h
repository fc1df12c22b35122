#pragma once

// The fluid system of one dimension: scheduled flow, currents, whirlpools and
// airborne parcels. A water or lava cell keeps its volume in its state byte (16
// units in a full water cell, 4 in a full lava cell); volume is moved, never made.

#include "block/BlockId.h"

#include <glm/vec2.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <queue>
#include <unordered_map>
#include <unordered_set>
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
    float flow = 0.0f;     // smoothed inflow, units per second
    float rotation = 1.0f; // +1 or -1
    double lastDrain = 0.0;
    float drained = 0.0f;
    double born = 0.0;

    float radius() const
    {
        return std::clamp(1.5f + 0.32f * std::sqrt(std::max(flow, 0.0f)) + 0.22f * std::max(surfaceY - pos.y, 0.0f),
                          2.5f, 14.0f);
    }
    float strength() const { return std::clamp(0.32f * std::sqrt(std::max(flow, 0.0f)), 0.8f, 9.0f); }
};

class World;
class Fluid;

// Where fluid that enters a linked portal goes; filled by the game's routers.
struct FluidPortalRoute {
    Fluid* target = nullptr;
    glm::vec3 pos{0.0f};
    glm::vec3 entryNormal{0.0f, 1.0f, 0.0f};
    glm::vec3 exitNormal{0.0f, 1.0f, 0.0f};
    glm::mat3 basis{1.0f}; // entry velocity to exit velocity
};

// Main thread only: every member is read and written by the frame loop.
class Fluid {
public:
    static constexpr int kWaterLevels = 15;
    static constexpr float kMaxSpeed = 64.0f;
    static constexpr int kUpdateBudget = 2048;
    static constexpr int kEditBudget = 2048;
    static constexpr int kMaxAtomicEdits = 5;
    static constexpr size_t kMaxParcels = 512;

    struct PosKey {
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        bool operator==(const PosKey&) const = default;
    };
    struct PosKeyHash {
        size_t operator()(const PosKey& k) const;
    };
    struct Update {
        glm::ivec3 pos{0};
        double due = 0.0; // world seconds
    };
    struct EarlierDue {
        bool operator()(const Update& a, const Update& b) const { return a.due > b.due; }
    };
    struct CellMotion {
        glm::vec3 velocity{0.0f};
        double time = 0.0;
    };
    struct JetCell {
        glm::vec3 momentum{0.0f};
        float volume = 0.0f;
    };
    struct Stats {
        int updates = 0;
        int edits = 0;
        int popped = 0;
        int portalTransfers = 0;
        int currentLaunches = 0;
        double elapsedMs = 0.0;
        bool behind = false;
    };

    explicit Fluid(World& world);
    Fluid(const Fluid&) = delete;
    Fluid& operator=(const Fluid&) = delete;

    // Installed by the game: every cell write, a link between two cells, and the
    // routes of fluid entering a portal as a cell or as a flying parcel.
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onEdit;
    std::function<bool(const glm::ivec3& cell, glm::ivec3& outCell)> cellLink;
    std::function<bool(const glm::ivec3& cell, FluidPortalRoute& route)> cellPortal;
    std::function<bool(const glm::vec3& from, const glm::vec3& to, FluidPortalRoute& route)> parcelPortal;
    // Installed by the dimension: the wind at a point and the river current of a
    // column (blocks per second along x and z; none while a cold one is worked out).
    std::function<glm::vec3(const glm::vec3& pos)> windAt;
    std::function<glm::vec2(int32_t x, int32_t z)> riverCurrent;

    // Every entry point taking a wall time adds the world clock's offset.
    static int fullVolume(BlockId fluid) { return fluid == BlockId::Lava ? 4 : 16; }
    static bool isFluid(BlockId b) { return b == BlockId::Water || b == BlockId::Lava; }
    // The units a cell of that fluid holds with that state byte.
    static int volumeOfState(BlockId fluid, uint8_t state);
    static uint8_t stateForVolume(BlockId fluid, int volume);

    void setGravity(float g);
    float gravity() const { return gravity_; }
    Stats tick(double wallTime, double budgetMs);
    double lastTickTime() const { return lastTickTime_; }

    void scheduleAround(const glm::ivec3& cell, double wallTime);
    void scheduleAroundAt(const glm::ivec3& cell, double worldTime);
    void enqueue(const glm::ivec3& cell, double dueWorldTime);
    void setFluid(const glm::ivec3& cell, BlockId block, uint8_t state, double worldTime);
    void setVolume(const glm::ivec3& cell, BlockId fluid, int volume, double worldTime);
    void flushEdits();
    size_t pending() const { return scheduled_.size(); }
    // Every cell with a queued update, for saving the flow mid-way.
    std::vector<glm::ivec3> scheduledCells() const;

    // min(sqrt(2g * max(head - 0.5, 0.5)), 64); head in blocks.
    static float headSpeed(float gravity, float head);
    float sprayRand();

    // The cell rules of one due update (world seconds).
    void handle(const Update& update, double now);
    int headAround(const glm::ivec3& cell, BlockId fluid) const;
    int mouthHead(const glm::ivec3& cell, BlockId fluid) const;
    int columnUnits(const glm::ivec3& cell, BlockId fluid) const;
    int waterHead(const glm::ivec3& cell, BlockId fluid, int limit) const;

    // Cell velocities, fall currents, whirlpools and the push on a body.
    void setCellVelocity(const glm::ivec3& cell, glm::vec3 velocity, double now);
    glm::vec3 cellVelocity(const glm::ivec3& cell, double now) const;
    static glm::vec3 currentVelocity(const World& world, const glm::vec3& position);
    void noteDrain(const glm::ivec3& cell, int units, double now, bool portalMouth);
    void updateDrains(double now);
    bool largeBodyAbove(const glm::ivec3& cell, int top, BlockId fluid) const;
    FluidPush pushAt(const glm::vec3& feet, const glm::vec3& size, double now) const;
    const std::vector<FluidDrain>& drains() const { return drains_; }
    // A whirlpool placed directly, for scenes staged without a pouring lake.
    void addDrain(const FluidDrain& d);

    // A parcel worth launching: water with 1..16 units or lava with 1..4, finite
    // position and velocity inside the world's bounds, a finite age of 0 or
    // more and a speed of at most 64.01.
    static bool validParcel(const FluidParcel& p);
    bool launchAt(FluidParcel parcel, double worldTime);
    bool launch(const FluidParcel& parcel, double wallTime);
    bool liftCell(const glm::ivec3& cell, glm::vec3 velocity, double wallTime);
    int32_t airborneVolume(BlockId fluid) const;
    void advanceParcels(double now, double budgetMs);
    bool settle(FluidParcel& parcel, double now);
    const std::deque<FluidParcel>& parcels() const { return parcels_; }

private:
    void addJet(const FluidParcel& p);
    // One parcel's flight for this tick; false when it is gone.
    bool advanceParcel(FluidParcel& p, double now);
    bool pourPortal(const glm::ivec3& cell, BlockId b, int m, double now, float delay);
    bool pourCurrent(const glm::ivec3& cell, BlockId b, int m, double now, float delay);
    bool pourLink(const glm::ivec3& cell, BlockId b, int m, double now, float delay);
    bool pourDown(const glm::ivec3& cell, BlockId b, int m, double now, float delay);
    void levelOut(const glm::ivec3& cell, BlockId b, int m, double now, float delay);

    World& world_;
    float gravity_ = 24.0f;
    std::priority_queue<Update, std::vector<Update>, EarlierDue> updateQueue_;
    std::unordered_set<PosKey, PosKeyHash> scheduled_;
    bool batching_ = false;
    std::unordered_map<PosKey, std::pair<BlockId, uint8_t>, PosKeyHash> pendingEdits_;
    int edits_ = 0;
    int portalTransfers_ = 0;
    int currentLaunches_ = 0;
    std::deque<FluidParcel> parcels_;
    std::vector<FluidDrain> drains_;
    double lastDrainUpdate_ = 0.0;
    double lastTickTime_ = 0.0;
    std::unordered_map<PosKey, JetCell, PosKeyHash> jetCells_;
    uint32_t sprayState_ = 0x5EED1234u;
    std::unordered_map<PosKey, CellMotion, PosKeyHash> cellMotions_;
};

// Queries the cell rules share.
bool canReceive(const World& world, const glm::ivec3& cell, BlockId fluid);
int volumeAt(const World& world, const glm::ivec3& cell, BlockId fluid);
bool hasLoadedChunk(const World& world, const glm::ivec3& cell);
int downhillDistance(const World& world, const glm::ivec3& start, BlockId fluid);

} // namespace tevak2
