#pragma once

// The Scatling sea's currents, geysers, conveyors, compactors, rafts, tides,
// vents, crops and raids: the per-frame simulation of a Poop dimension.

#include "block/BlockId.h"
#include "world/ChunkPos.h"
#include "world/themed/ScatlingCampaign.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class World;
class EntityManager;
class WorldGen;
class Inventory;
struct Entity;
struct Player;
enum class GameMode : int32_t;

// Owned by the dimension; main thread only.
class ScatlingSystem {
public:
    ScatlingSystem(World& world, EntityManager& entities, const WorldGen& gen, uint32_t seed);
    ScatlingSystem(const ScatlingSystem&) = delete;
    ScatlingSystem& operator=(const ScatlingSystem&) = delete;

    // 0 tide high, 1 tide neutral or low, 2 methane vents opened or closed, 3 a
    // raid at the settlement, 4 a dredging rig found something.
    enum class Event : uint8_t { TideHigh = 0, TideLow = 1, Vents = 2, Raid = 3, Dredged = 4 };

    static constexpr int kFrameEditBudget = 128;
    static constexpr int kFrameColumnBudget = 384;

    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> editHook;
    std::function<void(Event event, bool announce, const glm::vec3& pos)> eventHook;
    // The line an event puts in the chat of the players in the sea; null for none.
    static const char* eventLine(Event event);
    std::function<void(float damage, const glm::vec3& pos)> hurtHook;

    // When the popcorn and the compactor last met one body.
    struct BodyClocks {
        double lastPopcorn = -100.0;
        double lastCompactor = -100.0;
    };

    // The frame step; returns the number of world edits it made.
    int tick(double now, float dt, Player& player, Inventory& inventory);
    // The sea on the player, then on everything that drifts.
    void applyMotion(double now, float dt, Player& player, Inventory& inventory);
    // What the sea does to a body's speed: the current, the geysers, the
    // conveyors. A joined game feels it on its own body from its copy of the sea.
    void pushBody(double now, float dt, Player& player, const Inventory& inventory) const;
    // Whether a geyser throws a body standing at feet up (one at its feet or
    // up to two cells under them).
    static bool geyserUnder(const World& world, const glm::vec3& feet);
    // What a body at pos does to the sea's world and the sea to it: a popcorn
    // geyser drops popcorn, a garbage compactor hurts through hurt.
    void bodyEffects(double now, const glm::vec3& pos, GameMode mode, BodyClocks& clocks,
                     const std::function<void(float damage, const glm::vec3& at)>& hurt);
    // The currents, geysers, bubbles, harpoons and dredges on the entities.
    void driftEntities(double now, float dt);
    // The rafts that remote players ride this frame (network ids): they count
    // as ridden for the harpoon and the dredge. The host sets them.
    std::vector<uint32_t> remoteRafts;
    int scanLoaded(double now, bool highTide, bool ventWindow);
    // Writes one cell of a loaded chunk and tells the edit hook.
    bool edit(const glm::ivec3& cell, BlockId block, uint8_t state);
    // The sewer campaign's progress as the level keeps it.
    void setCampaign(const ScatlingCampaignState& campaign);

    uint32_t seed() const { return seed_; }
    int dredgeCount() const { return dredgeCount_; }

private:
    void raid(double now, const Player& player);

    World& world_;
    EntityManager& entities_;
    const WorldGen& gen_;
    uint32_t seed_ = 1;
    std::vector<ChunkPos> chunkKeys_;
    uint64_t chunkCursor_ = 0;
    int columnCursor_ = 0;
    int lastTide_ = 99;
    int64_t lastRaidPeriod_ = -1;
    bool ventWindowOpen_ = false;
    BodyClocks playerClocks_; // the local player's
    double lastDredge_ = -100.0;
    int dredgeCount_ = 0;
    ScatlingCampaignState campaign_{};
};

} // namespace tevak2
