// Where one world's roadside buildings stand: the accepted sites of a seed
// over a wide square, each kind with its cell, centre and radius, held against
// the kept layout so a change to any placement rule shows as the rows it moved.

#include "support/RecordedText.h"
#include "block/BlockRegistry.h"
#include "world/gen/WorldGen.h"
#include "world/structures/SurfaceSites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

using namespace tevak2;

// A change detector: the output is held against the kept record, not a rule.
TEST(SurfaceSiteLayout, ASeedsBuildingsRecord)
{
    BlockRegistry::init();
    WorldGen gen(1337u);
    std::vector<SurfaceStructureSite> sites = Structures::acceptedSurfaceSitesUncached(gen, -1400, 1400, -1400, 1400);
    std::sort(sites.begin(), sites.end(), [](const SurfaceStructureSite& a, const SurfaceStructureSite& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.cell.x != b.cell.x ? a.cell.x < b.cell.x : a.cell.y < b.cell.y;
    });
    std::set<SurfaceStructureKind> kinds;
    std::ostringstream text;
    for (const SurfaceStructureSite& s : sites) {
        kinds.insert(s.kind);
        text << static_cast<int>(s.kind) << " cell " << s.cell.x << " " << s.cell.y << " centre " << s.center.x << " "
             << s.center.y << " radius " << s.radius << "\n";
    }
    // The square holds every kind that a cell rule places.
    using K = SurfaceStructureKind;
    for (const K k : {K::BunPalace, K::FryDepot, K::MapleMug, K::IceCastle, K::FarmersMarket, K::DataCenter})
        EXPECT_TRUE(kinds.count(k)) << static_cast<int>(k);
    testsupport::expectMatchesRecord("surface_sites_seed_1337", text.str());
}
