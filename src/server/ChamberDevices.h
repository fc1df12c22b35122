#pragma once

// The chamber devices the per-frame update runs inside a test chamber after the
// chamber's progress: the floor buttons, the staged QA checks, the doors, timer
// signs, grill fields, platforms, turrets, grills, goo, gel pipes and props
// through portals; and the use press that sets a carried cube on a button.

#include <glm/vec3.hpp>

namespace tevak2 {

struct ActiveWorldRefs;

void chamberButtons(ActiveWorldRefs&, int /*chamber*/);
void chamberQaStaging(ActiveWorldRefs&, int /*chamber*/, double /*now*/);
void chamberDevices(ActiveWorldRefs&, int /*chamber*/, double /*now*/, float /*dt*/);
// A use press on the test-chamber button at the cell while carrying a cube of
// that chamber: the cube is set on the button when the spot is clear (else the
// chat says why). True when the press was taken, set or refused.
bool pressChamberButton(ActiveWorldRefs&, const glm::ivec3& cell);

} // namespace tevak2
