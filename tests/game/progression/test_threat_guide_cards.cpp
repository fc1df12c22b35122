// The field notes at their seams: the bosses the notes call bosses, the kinds
// around a range the notes leave out, and neighbouring creatures keeping their
// own cards.
#include "game/progression/ThreatGuide.h"

#include "block/EntityType.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "world/DimId.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

namespace {

EntityType kind(int n) { return static_cast<EntityType>(n); }

} // namespace

TEST(ThreatGuideCards, BossesAndTheirNeighbours)
{
    const std::pair<int, bool> cases[] = {
        {37, true}, {36, false}, {38, false}, {83, true}, {84, true}, {85, false}, {146, true}, {145, false},
    };
    for (const auto& [n, boss] : cases) {
        Entity e;
        e.type = kind(n);
        EXPECT_EQ(threatDisposition(e, DimId::Overworld, false, false) == ThreatDisposition::Boss, boss) << n;
    }
}

TEST(ThreatGuideCards, LeftOutRangesEndWhereTheyShould)
{
    const std::pair<int, bool> cases[] = {
        {135, true}, {136, false}, {141, false}, {142, true}, {149, true}, {150, false}, {153, false}, {154, true},
    };
    for (const auto& [n, shown] : cases)
        EXPECT_EQ(threatGuideAvailable(kind(n), DimId::Overworld), shown) << n;
}

TEST(ThreatGuideCards, RaidFighterAndArkReinforcementKeepTheirCards)
{
    ItemRegistry::init();
    const std::string raid = threatGuideEntry(kind(84)).behavior;
    const std::string reinforcement = threatGuideEntry(kind(85)).behavior;
    EXPECT_EQ(raid.rfind("Armored raid fighter", 0), 0u);
    EXPECT_EQ(reinforcement.rfind("Fast melee reinforcement", 0), 0u);
}
