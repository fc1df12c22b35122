#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "world/gen/WorldGen.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/themed/ScatlingContent.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

using namespace tevak2;

// Every campaign stage as a player meets it: the texts, the sea's factors and
// the purifier flag for each choice, pump count and clog result, the job chain
// with its capped reputation, the raft kits of every bit, and how often each
// dredged item comes up under each choice.
TEST(BuiltLayoutTables, ScatlingCampaignKeepsItsStagesJobsAndHauls)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (uint8_t choice = 0; choice <= 2; ++choice)
        for (const uint16_t pumps : {0, 1, 7, 8, 40})
            for (const bool clog : {false, true}) {
                ScatlingCampaignState s;
                s.purifierChoice = choice;
                s.pumpsRepaired = pumps;
                s.greatClogDefeated = clog;
                char scales[64];
                std::snprintf(scales, sizeof scales, "%.4f %.4f", ScatlingCampaign::currentScale(s),
                              ScatlingCampaign::hostileScale(s));
                out << "choice " << int(choice) << " pumps " << pumps << " clog " << clog << ": stage "
                    << ScatlingCampaign::stage(s) << " ready " << ScatlingCampaign::purifierReady(s) << " started "
                    << ScatlingCampaign::started(s) << " scales " << scales << " | "
                    << ScatlingCampaign::stageTitle(s) << " | " << ScatlingCampaign::objective(s) << " | "
                    << ScatlingCampaign::hint(s) << "\n";
            }
    ScatlingCampaignState s;
    s.reputation = 900;
    for (int i = 0; i < 13; ++i) {
        const ScatlingJob& j = ScatlingCampaign::currentJob(s);
        out << "job " << s.jobsCompleted << ": " << j.title << " wants " << j.wantedCount << " of "
            << ItemRegistry::get(j.wanted).name << " for " << j.rewardCount << " of " << ItemRegistry::get(j.reward).name
            << " and " << j.reputation << " reputation";
        ScatlingCampaign::countJobDone(s);
        out << " -> " << s.reputation << "\n";
    }
    for (int bit = 0; bit <= 64; ++bit) {
        const ItemId kit = ScatlingCampaign::raftKitForBit(static_cast<uint8_t>(bit));
        out << "raft bit " << bit << ": " << ScatlingCampaign::raftUpgradeName(static_cast<uint8_t>(bit)) << " kit "
            << (kit == ITEM_NONE ? "none" : ItemRegistry::get(kit).name) << "\n";
    }
    for (uint8_t choice = 0; choice <= 2; ++choice) {
        ScatlingCampaignState c;
        c.purifierChoice = choice;
        std::map<std::string, int> hauls;
        for (uint32_t n = 0; n < 20000; ++n)
            ++hauls[ItemRegistry::get(ScatlingCampaign::dredgeReward(77u, static_cast<int>(n % 97) - 48,
                                                                       -static_cast<int>(n / 97), n, c))
                        .name];
        out << "hauls under choice " << int(choice) << ":";
        for (const auto& [name, count] : hauls)
            out << " " << name << " " << count;
        out << "\n";
    }
    testsupport::expectMatchesRecord("table_scatling_campaign", out.str());
}

// The sea's rules over a grid crossing the origin and one tide cycle: biome,
// current, the first casts, and the armour for each valve count.
TEST(BuiltLayoutTables, ScatlingSeaKeepsItsBiomesTidesCurrentsAndCatch)
{
    std::ostringstream out;
    char text[96];
    for (int z = -160; z <= 160; z += 20) {
        out << "z " << z << ":";
        for (int x = -160; x <= 160; x += 20) {
            const glm::vec2 c = ScatlingContent::currentAt(31u, x, z, 17.0);
            std::snprintf(text, sizeof text, " %d/%.3f,%.3f/%u", static_cast<int>(ScatlingContent::biomeAt(31u, x, z)),
                          c.x, c.y, static_cast<unsigned>(ScatlingContent::fishingReward(31u, x, z, 0)));
            out << text;
        }
        out << "\n";
    }
    for (double t = -30.0; t <= 250.0; t += 7.5) {
        std::snprintf(text, sizeof text, "tide %.1f: %.4f %d\n", t, ScatlingContent::tidePhase(t),
                      ScatlingContent::tideOffset(t));
        out << text;
    }
    std::map<unsigned, int> catches;
    for (uint32_t n = 0; n < 5000; ++n)
        ++catches[ScatlingContent::fishingReward(31u, 40, -70, n)];
    out << "catch:";
    for (const auto& [item, count] : catches)
        out << " " << item << " " << count;
    out << "\n";
    for (int n = -1; n <= 5; ++n)
        out << "armour with " << n << " valves: " << ScatlingContent::septicArmorForOpenValves(n) << "\n";
    testsupport::expectMatchesRecord("table_scatling_sea", out.str());
}
