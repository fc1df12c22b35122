#pragma once

#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "game/portalguns/PortalGun.h"
#include "game/sidemodes/Cars.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "server/DimensionTable.h"
#include "server/WorldEvents.h"
#include "server/WorldFiles.h"
#include "world/dynamics/Weather.h"
#include "world/gen/WorldGen.h"
#include "world/machines/VoroRadeveve.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The main loop's objects that the world files reach, owned in one place, in a
// superflat world so that spawning needs no terrain search. With `sideState`
// the weather, the bus, the cars, the chat and the pocket runs are saved and
// restored too; without, they are left out as tools leave them.
struct WorldBundle {
    WorldBundle(uint32_t worldSeed, bool sideState)
    {
        seed = worldSeed;
        if (sideState) {
            refs.weather = &weather;
            refs.bus = &bus;
            refs.cars = &cars;
            refs.events = &events;
            refs.runs = &runs;
        }
    }
    WorldBundle(const WorldBundle&) = delete;
    WorldBundle& operator=(const WorldBundle&) = delete;

    tevak2::Dimension& overworld() { return *dimensions[0]; }
    // The chat lines the steps told, in order.
    std::vector<std::string> said() const
    {
        std::vector<std::string> lines;
        for (const tevak2::WorldEvent& e : events.pending)
            if (e.kind == tevak2::WorldEventKind::Chat)
                lines.push_back(e.text);
        return lines;
    }

    tevak2::LevelData level;
    bool worldLoaded = false;
    uint32_t seed = 0;
    tevak2::GenMode genMode = tevak2::GenMode::Superflat;
    tevak2::SuperflatConfig superflat;
    std::string worldFolder;
    std::array<std::unique_ptr<tevak2::Dimension>, tevak2::kDimCount> dimensions;
    tevak2::Player player;
    tevak2::Inventory inventory;
    tevak2::PortalGunState portalGun;
    tevak2::VoroRadeveve dungeons;
    tevak2::WorldStepState state;
    tevak2::DimId currentDim = tevak2::DimId::Overworld;
    tevak2::Weather weather;
    tevak2::BusDriveState bus;
    std::vector<tevak2::Car> cars;
    tevak2::WorldEvents events;
    tevak2::DimensionRuns runs;
    tevak2::WorldRefs refs{level,     worldLoaded, seed,     genMode, superflat,  worldFolder, dimensions, player,
                           nullptr,   inventory,   portalGun, dungeons, state,    currentDim};
};

} // namespace testsupport
