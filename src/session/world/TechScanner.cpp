#include "session/world/TechScanner.h"

#include "server/TechScanner.h"
#include "session/Session.h"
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

TechScannerRefs sessionRefs(Session& s, DimensionTable& t)
{
    TechScannerRefs r(t, s.world.player, s.world.inventory, s.world.level, s.world.events, s.world.techScanner);
    r.stageFixed = s.world.args.jadetut >= 0;
    s.worldPassContext.techScan = &s.world.techScanner.scan;
    return r;
}

} // namespace

void tickTechScanner(Session& s, double now)
{
    DimensionTable t = dimensionTable(s.world);
    TechScannerRefs r = sessionRefs(s, t);
    tickTechScanner(r, now);
}

std::vector<std::string> techReadout(Session& s, const std::string& arg)
{
    DimensionTable t = dimensionTable(s.world);
    TechScannerRefs r = sessionRefs(s, t);
    return techReadout(r, arg, s.world.now);
}

} // namespace tevak2
