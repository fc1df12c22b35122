#pragma once

// The chamber devices the per-frame update runs inside a test chamber after the
// chamber's progress: the floor buttons, the staged QA checks, the doors, timer
// signs, grill fields, platforms, turrets, grills, goo, gel pipes and props
// through portals, and the glow boxes that show their state. The staged QA
// checks and the use press on a button are declared with no effect until they
// land.

#include <glm/vec3.hpp>

namespace tevak2 {

struct ActiveWorldRefs;
struct ActiveWorldState;

void chamberButtons(ActiveWorldRefs&, int /*chamber*/);
void chamberQaStaging(ActiveWorldRefs&, int /*chamber*/, double /*now*/);
void chamberDevices(ActiveWorldRefs&, int /*chamber*/, double /*now*/, float /*dt*/);
void chamberGlowBoxes(ActiveWorldRefs&, int /*chamber*/, double /*now*/);
// A use press on the test-chamber button at the cell; true when the button step
// took it.
bool pressChamberButton(ActiveWorldState&, const glm::ivec3& /*cell*/);

} // namespace tevak2
