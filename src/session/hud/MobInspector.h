#pragma once

// The debug suite's mob inspector (its path view): the pinned mob, or else the
// mob under the cross-hair, as a panel of one fact a row. Main thread only.

#include <string>
#include <vector>

namespace tevak2 {

struct Entity;
struct HudRefs;

// The rows after the name line; a client sees only what its snapshot holds.
std::vector<std::string> mobInspectorLines(const Entity& mob, bool client);
void drawMobInspector(HudRefs& s);

} // namespace tevak2
