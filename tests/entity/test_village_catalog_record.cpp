// Every row of the village plan held against its record: name, description,
// place from the centre, half size and the prosperity that opens it.

#include "support/RecordedText.h"

#include "entity/VillageStructures.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tevak2 {
namespace {

TEST(VillageCatalogRecord, EveryRowOfThePlan)
{
    std::ostringstream out;
    for (const VillageBuildingDef& d : VillageStructures::catalog())
        out << int(d.building) << " " << d.name << " | " << d.description << " | " << d.offset.x << "," << d.offset.y
            << " half " << d.halfSize << " opens " << d.unlockProsperity << "\n";
    testsupport::expectMatchesRecord("village_catalog", out.str());
}

} // namespace
} // namespace tevak2
