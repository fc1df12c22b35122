/*
 * Sweeps entity type numbers through the threat guide, requiring usable text for each type it
 * offers in the overworld, then pins types it must leave out and the disposition it gives single
 * entities. The item registry is initialised first, and the entities are plain local values added
 * to no world.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "game/progression/ThreatGuide.h"
#include "world/DimId.h"

#include <string>

namespace tevak2 {

void testThreatGuide()
{
    ItemRegistry::init();
    // The bound is a literal, so it has to grow with the enum for types numbered 157 and up to be
    // swept.
    for (int i = 0; i < 157; ++i) {
        const EntityType type = static_cast<EntityType>(i);
        if (!threatGuideAvailable(type, DimId::Overworld))
            continue;
        const ThreatGuideEntry entry = threatGuideEntry(type);
        // The pointer is tested before its first character, so a null text fails the check instead
        // of being dereferenced.
        CHECK(entry.behavior && entry.behavior[0] != '\0');
        CHECK(entry.response && entry.response[0] != '\0');
        CHECK(!threatValueLine(type, entry).empty());
    }
    CHECK(!threatGuideAvailable(EntityType::Cow, DimId::Jade));
    CHECK(!threatGuideAvailable(EntityType::Kith39, DimId::Overworld));
    CHECK(!threatGuideAvailable(EntityType::Foxblade, DimId::Overworld));
    CHECK(!threatGuideAvailable(EntityType::Kith09, DimId::Overworld));
    CHECK(!threatGuideAvailable(EntityType::Donkey, DimId::Poop));
    CHECK(!threatGuideAvailable(EntityType::HologramCat, DimId::Overworld));
    CHECK(!threatGuideAvailable(EntityType::DungeonCaster, DimId::Dungeon));

    Entity spider;
    spider.type = EntityType::Spider;
    Entity secondman;
    secondman.type = EntityType::Secondman;
    Entity pet;
    pet.type = EntityType::ToskoCube;
    pet.tamed = true;
    Entity boss;
    boss.type = EntityType::Zuvovoz;
    // The third argument alone turns a calm spider hostile; further down its angry flag does the
    // same with that argument false.
    CHECK(threatDisposition(spider, DimId::Overworld, false, false) == ThreatDisposition::Neutral);
    CHECK(threatDisposition(spider, DimId::Overworld, true, false) == ThreatDisposition::Hostile);
    spider.angry = true;
    CHECK(threatDisposition(spider, DimId::Overworld, false, false) == ThreatDisposition::Hostile);
    CHECK(threatDisposition(secondman, DimId::Second, false, true) == ThreatDisposition::Neutral);
    CHECK(threatDisposition(secondman, DimId::Second, false, false) == ThreatDisposition::Hostile);
    CHECK(threatDisposition(pet, DimId::Overworld, false, false) == ThreatDisposition::Ally);
    CHECK(threatDisposition(boss, DimId::NoahsArk, false, false) == ThreatDisposition::Boss);

    CHECK(threatValueLine(EntityType::Blastling, threatGuideEntry(EntityType::Blastling)) .find("GUNPOWDER") != std::string::npos);
}

} // namespace tevak2
