#pragma once

// What a right click on a block of an Overworld village does: the building
// that holds it offers its service (donations, jobs, healing, meals, lessons,
// fines, offerings), paid from the inventory, with the village's standing and
// prosperity kept in the level data. Main thread only.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

struct BulletinJob;
struct PlayRefs;
struct VillageBuildingDef;
struct WorldSession;

// True when the cell belongs to a village building (or its well) and the press was handled.
bool useVillageBlock(PlayRefs& s, const glm::ivec3& cell);

// The board's line for a job done.

// In Creative always paid and free; otherwise false without count of the item.
bool payVillageFee(WorldSession& w, uint16_t item, int32_t count);

// Clears the fence or hay barrier at an unlocked building's entrance; a joined
// game leaves it to the host.
void openBuildingDoorway(WorldSession& w, bool joined, const glm::ivec3& centre, const VillageBuildingDef& building);
void openAllDoorways(WorldSession& w, bool joined, const glm::ivec3& centre);

} // namespace tevak2
