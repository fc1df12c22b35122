// Breaking over the whole registry: for every block, which held tools may break it in each mode
// and place, which harvest a drop and how fast each mines it, one block per row.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "world/DimId.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Gives the empty hand first, then the chosen items in ascending id order. Both tables depend on
// this order: in the block table a tool is known only by its index here, so adding an item in the
// middle shifts the digits and speed entries after it.
std::vector<ItemId> heldTools()
{
    std::vector<ItemId> held{ITEM_NONE};
    for (int i = 0; i < ItemRegistry::count(); ++i) {
        const ItemDef& def = ItemRegistry::get(static_cast<ItemId>(i));
        // These two items are let in by id, whatever their tool type says.
        if (def.tool != ToolType::None || i == items::WireStrippers || i == items::LunarPliers)
            held.push_back(static_cast<ItemId>(i));
    }
    return held;
}

TEST(BreakingTables, EveryBlockBreaksAndDropsAsRecordedForEachTool)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const std::vector<ItemId> held = heldTools();
    // The header lists the tools in held order, so the name at position k, with hand at 0,
    // explains both the k-th hex digit of a row and its "k=" speed entry.
    std::string text = "tools:";
    for (const ItemId h : held)
        text += std::string(" ") + (h == ITEM_NONE ? "hand" : ItemRegistry::get(h).name);
    text += "\n";
    // One hex digit per tool: 1 harvests, 2 breaks in the scare mode, 4 in the dungeon,
    // 8 in the dungeon with the alternate use.
    for (int b = 0; b < BlockRegistry::count(); ++b) {
        const BlockId block = static_cast<BlockId>(b);
        std::string bits;
        std::string speeds;
        for (size_t k = 0; k < held.size(); ++k) {
            const ItemId h = held[k];
            // The four answers take separate bits, so v stays within 0..15 and picks one digit. A
            // tool that harvests and breaks in the scare mode and the dungeon, but not with the
            // alternate use, gives 1 + 2 + 4 = 7; all four give f.
            const int v = (PlayerController::canHarvestDrop(block, h) ? 1 : 0) |
                          (PlayerController::canBreakInMode(GameMode::Scare, block, h) ? 2 : 0) |
                          (PlayerController::canBreakInMode(GameMode::Survival, block, h, DimId::Dungeon) ? 4 : 0) |
                          (PlayerController::canBreakInMode(GameMode::Survival, block, h, DimId::Dungeon, true) ? 8
                                                                                                                 : 0);
            bits += "0123456789abcdef"[v];
            // Most tools mine most blocks at the plain rate; only the others are listed, by tool.
            const float speed = PlayerController::miningSpeedFor(block, h);
            // The comparison is exact, so a speed just off 1 is still listed, though it may print
            // as 1.00. An entry " 3=2.00" means that held[3] mines this block at twice the plain
            // rate.
            if (speed != 1.0f) {
                char buf[64];
                std::snprintf(buf, sizeof buf, " %zu=%.2f", k, static_cast<double>(speed));
                speeds += buf;
            }
        }
        char head[96];
        // The five flags are for the bare hand, in this order: survival, adventure, creative,
        // survival in the Jade dimension, spectator. Names are padded to 28 characters to keep the
        // columns aligned.
        std::snprintf(head, sizeof head, "%3d %-28s %d%d%d%d%d ", b, BlockRegistry::get(block).name,
                      PlayerController::canBreakInMode(GameMode::Survival, block, ITEM_NONE) ? 1 : 0,
                      PlayerController::canBreakInMode(GameMode::Adventure, block, ITEM_NONE) ? 1 : 0,
                      PlayerController::canBreakInMode(GameMode::Creative, block, ITEM_NONE) ? 1 : 0,
                      PlayerController::canBreakInMode(GameMode::Survival, block, ITEM_NONE, DimId::Jade) ? 1 : 0,
                      PlayerController::canBreakInMode(GameMode::Spectator, block, ITEM_NONE) ? 1 : 0);
        text += head + bits + " |" + speeds + "\n";
    }
    testsupport::expectMatchesRecord("breaking_blocks", text);
}

TEST(BreakingTables, WeaponsScaleTheirDamageAsRecordedInEachPlace)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::string text;
    for (const ItemId h : heldTools()) {
        text += h == ITEM_NONE ? "hand" : ItemRegistry::get(h).name;
        // The bound runs one value past Dungeon, so each row also records the scale for the
        // dimension number after it.
        for (int d = 0; d <= static_cast<int>(DimId::Dungeon) + 1; ++d) {
            char buf[16];
            std::snprintf(buf, sizeof buf, " %.2f",
                          static_cast<double>(PlayerController::weaponDamageScale(h, static_cast<DimId>(d))));
            text += buf;
        }
        text += "\n";
    }
    // The list includes a negative speed and zero, so the record also pins the interval for speeds
    // that are not positive.
    for (const float speed : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 4.0f, 10.0f}) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "creative interval %.1f -> %.4f\n", static_cast<double>(speed),
                      static_cast<double>(PlayerController::creativeBreakInterval(speed)));
        text += buf;
    }
    testsupport::expectMatchesRecord("breaking_weapons", text);
}

} // namespace
} // namespace tevak2
