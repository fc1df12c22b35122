#pragma once

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/CagedAnimalData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tevak2 {

constexpr ItemId itemOfBlock(BlockId b) { return static_cast<ItemId>(b); }
constexpr BlockId blockOfItem(ItemId id) { return id < kBlockCount ? static_cast<BlockId>(id) : BlockId::Air; }

struct ItemDef {
    ItemId id = ITEM_NONE;
    const char* name = "";
    uint16_t maxStack = 4096;
    bool isBlock = false;
    BlockId blockId = BlockId::Air;
    ToolType tool = ToolType::None;
    uint8_t toolTier = tier::None;
    float toolSpeed = 0.0f;
    bool jadeNative = false;
    uint8_t element = 0;
    uint16_t icon = 240;
    float attackDamage = 1.0f;
    float attackSpeed = 4.0f;
    uint8_t armorSlot = 0;
    uint8_t armorPoints = 0;
    bool shield = false;
    uint8_t foodPoints = 0;
    uint8_t healthPoints = 0;
    float saturation = 0.0f;
    float eatSeconds = 0.4f;
    bool developerOnly = false;
};

// One slot's content. Copying a stack copies its caged animal with it.
struct ItemStack {
    ItemId id = ITEM_NONE;
    int32_t count = 0;
    CagedAnimalData caged;

    ItemStack() = default;
    ItemStack(ItemId itemId, int32_t n) : id(itemId), count(n) {}

    bool empty() const { return id == ITEM_NONE || count <= 0; }
    bool hasCagedAnimal() const { return caged.occupied(); }
    bool operator==(const ItemStack&) const = default;
};

// The static item table: filled once after the block table, then read-only.
class ItemRegistry {
public:
    static void init();
    static const ItemDef& get(ItemId id)
    {
        return id < items::Count ? s_table[id] : s_none;
    }
    static int count() { return items::Count; }
    static ItemId byName(std::string_view name);
    static std::string resourceId(ItemId id);
    static ItemId fromResourceId(std::string_view text);

private:
    // Writes the rows from 448 on that are no spawn egg from the item table data.
    static void fillRows();

    static ItemDef s_table[items::Count];
    static const ItemDef s_none;
};

// The item id of spawn egg row `index`; ITEM_NONE for any other index.
ItemId spawnEggItemAt(int index);

} // namespace tevak2
