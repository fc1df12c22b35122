#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "world/ContainerStore.h"
#include "world/gen/WorldGen.h"
#include "world/themed/LatteIslands.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/themed/ScatlingContent.h"
#include "world/themed/SecondContent.h"
#include "world/themed/TutorialWorld.h"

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
// A change detector: the earlier output kept whole.
TEST(BuiltLayoutTables, ScatlingCampaignStagesJobsAndHaulsRecord)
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
            << ItemRegistry::get(j.wanted).name << " for " << j.rewardCount << " of "
            << ItemRegistry::get(j.reward).name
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
// A change detector: the earlier output kept whole.
TEST(BuiltLayoutTables, ScatlingSeaBiomesTidesCurrentsAndCatchRecord)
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

// The tutorial's texts and checks a player meets: each stage's title and
// instruction (and the clamped ones past both ends), the finale lines, the
// lesson area's edge on each side, and what the nine campus containers hold.
// A change detector: the earlier output kept whole.
TEST(BuiltLayoutTables, TutorialStagesAndContainersTextRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (int stage = -1; stage <= 6; ++stage)
        out << "stage " << stage << ": " << TutorialWorld::stageTitle(stage) << " | "
            << TutorialWorld::stageInstruction(stage) << "\n";
    for (int line = -1; line <= 4; ++line)
        out << "finale " << line << ": " << TutorialWorld::finaleLessonLine(line) << "\n";
    const glm::ivec3 altar = TutorialWorld::finaleLessonAltarPosition();
    out << "altar " << altar.x << " " << altar.y << " " << altar.z << "\n";
    const glm::vec3 c(static_cast<float>(altar.x) + 0.5f, 0.0f, static_cast<float>(altar.z) + 0.5f);
    for (const glm::vec3 d : {glm::vec3(11.9f, 0, 0), glm::vec3(12.1f, 0, 0), glm::vec3(-11.9f, 0, 0),
                              glm::vec3(-12.1f, 0, 0), glm::vec3(0, 90, 11.9f), glm::vec3(0, 0, -12.1f),
                              glm::vec3(8.4f, 0, -8.4f), glm::vec3(8.6f, 0, 8.6f)})
        out << "lesson area " << d.x << " " << d.y << " " << d.z << ": " << TutorialWorld::inFinaleLessonArea(c + d)
            << "\n";
    ContainerStore store;
    TutorialWorld::stockContainers(store);
    std::map<std::string, std::string> held;
    store.forEach([&](const glm::ivec3& p, const ContainerStore::Slots& slots) {
        std::ostringstream row;
        for (size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].empty())
                row << " " << i << ":" << ItemRegistry::get(slots[i].id).name << "x" << slots[i].count;
        held[std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z)] = row.str();
    });
    for (const auto& [pos, row] : held)
        out << "container " << pos << ":" << row << "\n";
    testsupport::expectMatchesRecord("table_tutorial_stages", out.str());
}

// The Second's catalogue of named things and its zone names, past the last.
// A change detector: the earlier output kept whole.
TEST(BuiltLayoutTables, SecondCatalogueNamesRecord)
{
    std::ostringstream out;
    for (int i = 0; i < SecondContent::thingCount(); ++i)
        out << "thing " << i << ": " << SecondContent::things()[i].name << " "
            << int(SecondContent::things()[i].category) << "\n";
    for (int z = 0; z <= 16; ++z)
        out << "zone " << z << ": " << SecondContent::zoneName(static_cast<SecondContent::Zone>(z)) << "\n";
    testsupport::expectMatchesRecord("table_second_catalogue", out.str());
}

// The Latte places a player checks by walking: the cage's inside against its
// walls, the coffins, the room chests and the causeway decks.
// A change detector: the earlier output kept whole.
TEST(BuiltLayoutTables, LattePlaceEdgesRecord)
{
    constexpr uint32_t seed = 0x1A77E5u;
    std::ostringstream out;
    const glm::ivec3 cage = latte::cageCenter(seed);
    for (int dy = -1; dy <= latte::kCageHeight + 1; dy += 2) {
        out << "cage dy " << dy << ":";
        for (int dz = -7; dz <= 7; ++dz) {
            out << " ";
            for (int dx = -7; dx <= 7; ++dx)
                out << (latte::insideCage(seed, cage.x + dx, cage.y + dy, cage.z + dz) ? '#' : '.');
        }
        out << "\n";
    }
    for (int z = -400; z <= 400; z += 8) {
        std::string row;
        for (int x = -400; x <= 400; x += 8)
            row += latte::coffinAt(seed, x, z) ? 'c' : '.';
        if (row.find('c') != std::string::npos)
            out << "coffins z " << z << ": " << row << "\n";
    }
    for (int cz = -3; cz <= 3; ++cz)
        for (int cx = -3; cx <= 3; ++cx) {
            latte::Room r;
            if (!latte::roomAt(seed, cx, cz, r))
                continue;
            out << "room " << cx << " " << cz << " chests:";
            for (int dz = -r.halfZ - 1; dz <= r.halfZ + 1; ++dz)
                for (int dx = -r.halfX - 1; dx <= r.halfX + 1; ++dx)
                    for (int dy = 0; dy <= 2; ++dy)
                        if (latte::roomChestAt(seed, {r.x + dx, r.floorY + dy, r.z + dz}))
                            out << " " << dx << "," << dy << "," << dz;
            out << "\n";
        }
    char text[64];
    for (const int n : {0, 1}) {
        out << "causeway " << n << " deck:";
        for (float t = -0.1f; t <= 1.1f; t += 0.05f) {
            std::snprintf(text, sizeof text, " %.2f", latte::causewaySurface(seed, n, t));
            out << text;
        }
        out << "\n";
    }
    for (int z = latte::mapBounds().minZ; z < latte::mapBounds().maxZ; z += 64) {
        out << "names z " << z << ":";
        for (int x = latte::mapBounds().minX; x < latte::mapBounds().maxX; x += 64) {
            const char* name = latte::islandNameAt(x, z);
            out << " " << (name ? latte::labelIndex(name) : -1);
        }
        out << "\n";
    }
    testsupport::expectMatchesRecord("table_latte_places", out.str());
}
