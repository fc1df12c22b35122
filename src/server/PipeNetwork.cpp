/*
 * Picks a traveller's exit from the campaign state, testing the latest stage first, and returns a
 * result with neither found nor sealed set when there is no dimension or the landmark cannot be
 * located.
 */
#include "server/PipeNetwork.h"

#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/Structures.h"

#include <cmath>

namespace tevak2 {

PipeDestination pipeNetworkDestination(Dimension* dimension, const LevelData& level, const glm::vec3& from)
{
    PipeDestination d;
    if (!dimension)
        return d;
    const ScatlingCampaignState& campaign = level.scatlingCampaign;
    // Tested before the pump count, which would otherwise decide for a stage 3 campaign that has a
    // repaired pump.
    if (ScatlingCampaign::stage(campaign) == 3) {
        d.found = true;
        d.destination = Structures::scatlingDockArrival();
        d.message = "[PIPE NETWORK] Back to the arrival dock.";
        return d;
    }
    glm::ivec3 p{0};
    if (campaign.pumpsRepaired > 0) {
        // Until the cup is won the purifier's pipe stays shut.
        if (!ScatlingCampaign::purifierReady(campaign)) {
            d.sealed = true;
            return d;
        }
        if (!Structures::grandPurifierLocation(dimension->generator(), p))
            return d;
        d.found = true;
        // A purifier at x 100, z 200 gives an arrival at 100.5, 196.5: centred on its x and 3.5
        // lower in z.
        d.destination = glm::vec3(static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y),
                                  static_cast<float>(p.z) - 3.5f);
        d.message = "[PIPE NETWORK] The Grand Purifier. Right-click it holding the World Cup Trophy.";
        return d;
    }
    // Floored, not truncated, so a traveller at x -0.5 searches from block -1 rather than 0.
    if (!Structures::nearestPumpStation(dimension->generator(), static_cast<int>(std::floor(from.x)),
                                        static_cast<int>(std::floor(from.z)), p))
        return d;
    d.found = true;
    d.destination = glm::vec3(static_cast<float>(p.x) - 2.5f, static_cast<float>(p.y), static_cast<float>(p.z) + 0.5f);
    d.message = "[PIPE NETWORK] Pump Station. Right-click the big pump in the middle of the room.";
    return d;
}

} // namespace tevak2
