#pragma once

// The struct-path scenes after the biome vistas: the landscape finders
// (whitespace, a given column, the ice floor, volcano, cliff spring, fault and
// rift, cliffs, a named biome, ravine, ocean) and the structure vistas with
// their clearings. Main thread only.

namespace tevak2 {

class WorldGen;
struct Session;

// The finder that the --struct text names; false when it names none.
bool stageLandscapeScene(Session& s, const WorldGen& gen);
// The structure the --struct text names, or the nearest dungeon for any other
// text, framed from its group's pose.
void stageStructureVista(Session& s, const WorldGen& gen);

} // namespace tevak2
