#pragma once

// Everything that exists once per loaded dimension: the block store, its region
// files and chunk streaming with the generator, the entities, the world-dynamics
// systems, the item stores and the chunk render records. Building one is the
// single place where a dimension's systems are chosen, seeded and wired to each
// other. Created, used and destroyed on the main thread; the chunk streaming and
// region writer threads it owns stop inside its destructor.

#include "world/machines/AutomationVaultStore.h"
#include "world/ContainerStore.h"
#include "world/DimId.h"
#include "world/GraveStore.h"
#include "world/machines/JadePollution.h"
#include "world/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

class AsteroidSystem;
class CataclysmSystem;
class ChunkManager;
class EntityManager;
class FireSystem;
class Fluid;
class RegionManager;
class ScatlingSystem;
class TntSystem;
class TornadoSystem;
class WorldGen;
struct JorvGenome;
struct SuperflatConfig;

class Dimension {
public:
    // folder: the dimension's save folder. persistent: chunks are read from and
    // written to its region files (and a Jorv pocket keeps its state file). mode
    // and superflat count only where the dimension runs the caller's generator;
    // genome only for a Jorv pocket (null: loaded or rolled for the folder).
    Dimension(DimId id, uint32_t seed, const std::string& folder, bool persistent, GenMode mode,
              const SuperflatConfig& superflat, const JorvGenome* genome = nullptr);
    ~Dimension();
    Dimension(const Dimension&) = delete;
    Dimension& operator=(const Dimension&) = delete;

    // A pocket's own state into its folder; true without a state path.
    bool saveJorvState();

    // The generator of the chunk streaming.
    WorldGen& generator();
    const WorldGen& generator() const;

    // Construction runs in this order, destruction in the reverse; the systems keep
    // references to the world and to each other, so a dimension never moves.
    DimId id;
    uint32_t seed; // for a Jorv pocket its pocket address
    World world;
    std::unique_ptr<RegionManager> regions;
    std::unique_ptr<ChunkManager> cm;
    std::unique_ptr<EntityManager> entities;
    std::unique_ptr<TntSystem> tnt;
    std::unique_ptr<Fluid> fluid;
    std::unique_ptr<FireSystem> fire;
    std::unique_ptr<TornadoSystem> tornado;
    std::unique_ptr<CataclysmSystem> cataclysm; // Revav Ari only
    std::unique_ptr<ScatlingSystem> scatling;   // the Scatling sea only
    std::unique_ptr<AsteroidSystem> asteroids;  // Weed only
    ContainerStore containers;
    GraveStore graves;
    JadePollution pollution;
    AutomationVaultStore automationVaults;
    // The GPU meshes of this dimension's chunks; the game's render loop makes,
    // fills and reads them (the store is opaque down here).
    std::shared_ptr<void> renders;
    bool jorvStateRestored = false;
    bool flyingFluidRestored = false;
    // Saved fluid cells whose chunk has not loaded yet; each is scheduled when
    // its chunk arrives, so a saved flow resumes.
    std::vector<glm::ivec3> resumeFlow;
    std::string statePath; // non-empty: a persistent pocket, saved on destruction

private:
    void restoreJorvState();
};

} // namespace tevak2
