#include "entity/VillageStructures.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace tevak2;

// The village plan as residents walk it: each building's row and the values
// past the last, which building holds each offset across the plan, every
// construction stage at its boundaries, the projects in unlock order, and
// where each profession's residents stand through a day.
// A change detector: the output is held against the kept record, not a rule.
TEST(BuiltLayoutVillagePlan, PlanAndRoutinesKeepTheirPlacesRecord)
{
    std::ostringstream out;
    for (int b = 0; b <= kVillageBuildingCount; ++b) {
        const VillageBuildingDef& d = VillageStructures::get(static_cast<VillageBuilding>(b));
        out << "building " << b << ": " << int(d.building) << " " << d.name << " at " << d.offset.x << " "
            << d.offset.y << " half " << d.halfSize << " unlock " << d.unlockProsperity << " | " << d.description
            << "\n";
        for (const int64_t f : {int64_t{0}, int64_t{1}, int64_t{2}, int64_t{3}}) {
            const int64_t c = d.unlockProsperity;
            const int32_t p = static_cast<int32_t>(c * f / 3);
            out << "  stage at " << p << ": " << VillageStructures::constructionStage(d.building, p) << " "
                << VillageStructures::constructionStage(d.building, p - 1) << " unlocked "
                << VillageStructures::unlocked(d.building, p) << VillageStructures::unlocked(d.building, p - 1)
                << "\n";
        }
    }
    out << "building 255: " << VillageStructures::get(static_cast<VillageBuilding>(255)).name << "\n";
    for (int z = -60; z <= 60; z += 3) {
        out << "plan z " << z << ":";
        for (int x = -60; x <= 60; x += 3) {
            const auto d = VillageStructures::atOffset({x, z});
            out << " " << (d ? int(d->building) : -1);
        }
        out << "\n";
    }
    for (int32_t p = 0; p < 1000;) {
        const auto next = VillageStructures::nextProject(p);
        const int32_t at = VillageStructures::nextUnlockProsperity(p);
        out << "after " << p << ": " << (next ? next->name : "none") << " at " << at << "\n";
        if (!next)
            break;
        p = at;
    }
    char text[64];
    for (int prof = 0; prof <= 6; ++prof) {
        const auto profession = static_cast<VillagerProfession>(prof);
        out << "profession " << prof << " works at " << int(VillageStructures::professionBuilding(profession)) << ":";
        for (const uint32_t id : {1u, 77u, 40000u})
            for (float t = 0.0f; t < 1.0f; t += 0.0625f) {
                const glm::vec3 o = VillageStructures::destinationOffset(profession, id, t);
                std::snprintf(text, sizeof text, " %.3f,%.3f", o.x, o.z);
                out << text;
            }
        out << "\n";
    }
    out << "homes:";
    for (uint32_t id = 0; id < 24; ++id)
        out << " " << int(VillageStructures::residence(id));
    out << "\n";
    testsupport::expectMatchesRecord("table_village_plan", out.str());
}
