/*
 * Adapts calls that hold a WorldSession to the scanner functions of the same names that take a
 * TechScannerRefs; the argument type picks the overload.
 */
#include "session/world/TechScanner.h"

#include "server/TechScanner.h"
#include "server/WorldSession.h"
#include "server/DimensionWiring.h"
#include "entity/Player.h"
#include "player/Raycast.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

// The refs are built over the caller's table, so both callers keep it in a local until their call
// is done.
TechScannerRefs scannerRefs(WorldSession& w, DimensionTable& t)
{
    TechScannerRefs r(t, w.player, w.inventory, w.level, w.events, w.techScanner);
    // A jadetut of 0 already fixes the stage; only a negative value leaves it free.
    r.stageFixed = w.args.jadetut >= 0;
    return r;
}

} // namespace

void tickTechScanner(WorldSession& w, double now)
{
    DimensionTable t = dimensionTable(w);
    TechScannerRefs r = scannerRefs(w, t);
    tickTechScanner(r, now);
}

std::vector<std::string> techReadout(WorldSession& w, const std::string& arg)
{
    DimensionTable t = dimensionTable(w);
    TechScannerRefs r = scannerRefs(w, t);
    return techReadout(r, arg, w.now);
}

} // namespace tevak2
