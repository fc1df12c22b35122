#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkRules.h"
#include "world/structures/LootTable.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace tevak2;

namespace {

std::string stacksText(const LootTable::Chest& chest)
{
    std::ostringstream out;
    for (const ItemStack& s : chest)
        if (!s.empty())
            out << " " << ItemRegistry::get(s.id).name << "x" << s.count;
    return out.str();
}

std::string at(const glm::ivec3& p)
{
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
}

} // namespace

// The chests every kind rolls (and the kinds past both ends, which hold
// nothing) for a few seeds, every dungeon element's chest, and each tier of
// the chicken-stars treasure.
// A change detector: the output is held against the kept record, not a rule.
TEST(BuiltLayoutTables, LootRollsRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (int kind = 0; kind <= kLootKindCount; ++kind)
        for (const uint32_t seed : {0u, 1u, 77u, 0xDEADBEEFu})
            out << "kind " << kind << " seed " << seed << ":"
                << stacksText(LootTable::roll(static_cast<LootKind>(kind), seed)) << "\n";
    out << "kind 255:" << stacksText(LootTable::roll(static_cast<LootKind>(255), 5u)) << "\n";
    for (int element = -1; element <= 11; ++element)
        for (const uint32_t seed : {3u, 4096u})
            out << "element " << element << " seed " << seed << ":"
                << stacksText(LootTable::rollDungeonElement(element, seed)) << "\n";
    for (int tier = 0; tier < 8; ++tier) {
        out << "treasure " << tier << ":";
        for (const ItemStack& s : LootTable::chickenStarsTreasure(static_cast<uint8_t>(tier)))
            out << " " << ItemRegistry::get(s.id).name << "x" << s.count;
        out << "\n";
    }
    testsupport::expectMatchesRecord("table_loot_rolls", out.str());
}

// Each landmark grid's answer for the cells on both sides of the origin, and
// the surface sites accepted over a square crossing it.
// A change detector: the output is held against the kept record, not a rule.
TEST(BuiltLayoutTables, LandmarkCellsAndSurfaceSitesRecord)
{
    BlockRegistry::init();
    const WorldGen over(1337u, GenMode::Overworld);
    const WorldGen inferno(1337u, GenMode::Inferno);
    const WorldGen jade(1337u, GenMode::Jade);
    const WorldGen poop(1337u, GenMode::Poop);
    std::ostringstream out;
    for (int cz = -3; cz <= 2; ++cz)
        for (int cx = -3; cx <= 2; ++cx) {
            out << "cell " << cx << " " << cz << ":";
            glm::ivec3 p{0};
            out << " dungeon " << (Structures::dungeonInfo(over, cx, cz, p) ? at(p) : "-");
            int x = 0, z = 0, y = 0, turn = 0;
            out << " | firehouse " << (Structures::firehouseInfo(jade, cx, cz, x, z) ? at({x, 0, z}) : "-");
            out << " | castle " << at(Structures::jadeCastleInfo(inferno, cx, cz));
            out << " | fortress " << (Structures::zodazedFortressInfo(inferno, cx, cz, p) ? at(p) : "-");
            out << " | city " << (Structures::jadeCityInfo(jade, cx, cz, p) ? at(p) : "-");
            const bool palace = Structures::cornPalaceInfo(poop, cx, cz, x, z, y, turn);
            out << " | palace " << (palace ? at({x, y, z}) + " turn " + std::to_string(turn) : "-");
            out << " | stronghold " << (Structures::strongholdInfo(poop, cx, cz, p) ? at(p) : "-");
            for (int kind = 0; kind <= 4; ++kind) {
                const bool site = Structures::scatlingSiteInfo(poop, static_cast<ScatlingSiteKind>(kind), cx, cz, p);
                out << " | site " << kind << " " << (site ? at(p) : "-");
            }
            out << "\n";
        }
    for (int kind = 0; kind <= 4; ++kind)
        out << "site " << kind << " cell " << Structures::scatlingSiteCell(static_cast<ScatlingSiteKind>(kind)) << "\n";
    for (const SurfaceStructureSite& s : Structures::acceptedSurfaceSites(over, -1800, 1800, -1800, 1800, false))
        out << "surface " << int(s.kind) << " cell " << s.cell.x << " " << s.cell.y << " centre " << s.center.x << " "
            << s.center.y << " radius " << s.radius << "\n";
    testsupport::expectMatchesRecord("table_landmark_cells", out.str());
}
