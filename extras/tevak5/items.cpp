// Tiles, items, the hash every random choice comes from, and the 40-slot inventory.
#include "game.h"

#include <stdio.h>
#include <string.h>

namespace {

// The 17 tile names, the 4 tools (at 17 + id - 100) and the title menu labels.
const char* const NAMES[24] = {
    "EMPTY", "GRASS",     "DIRT",        "STONE",     "WOOD",        "LEAVES",     "COAL",      "COPPER ORE",
    "IRON ORE", "GLOW CRYSTAL", "BEDROCK", "PLANK",   "STONE BRICK", "WORKBENCH",  "TORCH",     "SAND",
    "CLAY",  "WORN PICK", "SHORT SWORD", "IRON PICK", "IRON SWORD",  "NEW WORLD",  "LOAD WORLD", "QUIT",
};

// Indexed by tile id; the 9999 belongs to BEDROCK.
const float HARDNESS[TILE_KINDS] = {0.1f,  0.32f, 0.32f, 1.05f, 0.55f, 0.18f, 0.85f, 0.85f, 1.35f,
                                    1.6f,  9999.0f, 0.55f, 1.05f, 0.55f, 0.1f, 0.32f, 0.32f};

// Mining rate of the two picks on tiles 3 to 12; every other tile uses 0.8 and 1.2.
const float WORN_PICK_RATES[10] = {2.0f, 0.8f, 0.8f, 2.0f, 2.0f, 2.0f, 2.0f, 0.8f, 0.8f, 2.0f};
const float IRON_PICK_RATES[10] = {4.2f, 1.2f, 1.2f, 4.2f, 4.2f, 4.2f, 4.2f, 1.2f, 1.2f, 4.2f};

}  // namespace

// Each step can be undone (shifts with xor, odd multipliers), so two different inputs never give
// the same result. Zero stays zero. Unsigned overflow wraps, which the mixing relies on.
uint32_t hash_mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// b and c get different multipliers so that swapped coordinates do not simply cancel out. The
// result depends on the arguments alone, so the order of calls does not matter.
uint32_t world_hash(uint32_t a, uint32_t b, uint32_t c)
{
    return hash_mix(a ^ (b * 0x9E3779B9u) ^ (c * 0x85EBCA6Bu));
}

bool tile_solid(int tile)
{
    return tile != TILE_EMPTY && tile != TILE_LEAVES && tile != TILE_TORCH;
}

float tile_hardness(int tile)
{
    return tile >= 1 && tile < TILE_KINDS ? HARDNESS[tile] : 0.1f;
}

int tile_drop(int tile)
{
    // GRASS drops DIRT; any other id drops itself.
    return tile == TILE_GRASS ? TILE_DIRT : tile;
}

int tile_to_item(int tile)
{
    return tile >= 1 && tile < TILE_KINDS ? tile : 0;
}

int item_to_tile(int item)
{
    // Tools and unknown ids give 0, and so does BEDROCK, which tile_to_item does let through.
    return item >= 1 && item < TILE_KINDS && item != TILE_BEDROCK ? item : 0;
}

const char* item_name(int item)
{
    if (item >= 0 && item < TILE_KINDS) {
        return NAMES[item];
    }
    if (item >= ITEM_WORN_PICK && item <= ITEM_IRON_SWORD) {
        // ITEM_IRON_PICK: 17 + 102 - 100 = 19, the entry "IRON PICK".
        return NAMES[TILE_KINDS + item - ITEM_WORN_PICK];
    }
    return "UNKNOWN";
}

const char* title_label(int row)
{
    return row >= 0 && row < 3 ? NAMES[21 + row] : "";
}

// Whatever is not the iron pick, a sword or an empty hand included, mines at the worn pick's rate.
// COAL (6) reads entry 3: 2.0 worn, 4.2 iron.
float tile_pick_rate(int tile, int pick)
{
    const bool iron = pick == ITEM_IRON_PICK;
    if (tile >= 3 && tile <= 12) {
        return iron ? IRON_PICK_RATES[tile - 3] : WORN_PICK_RATES[tile - 3];
    }
    return iron ? 1.2f : 0.8f;
}

int tile_at(const Game* g, int x, int y)
{
    // Callers may ask for neighbours past the edge, so the bounds must be checked before the index
    // is formed.
    if (x < 0 || x >= WORLD_W || y < 0 || y >= WORLD_H) {
        return TILE_BEDROCK;
    }
    return g->tiles[y * WORLD_W + x];
}

int inventory_count(const Miner* m, int item)
{
    int total = 0;
    for (const Slot& s : m->slots) {
        if (s.item == item && item != 0) {
            total += s.count;
        }
    }
    return total;
}

// All or nothing: the first loop only counts room, so a refusal leaves the slots untouched.
// Started stacks are topped up before empty slots are used. Adding 1000 DIRT to a stack of 990 and
// one empty slot finds room for 9 + 999, then puts 9 in the stack and 991 in the empty slot.
bool inventory_add(Miner* m, int item, int count)
{
    if (!m || item <= 0 || count <= 0) {
        return false;
    }
    int room = 0;
    for (const Slot& s : m->slots) {
        if (s.item == item) {
            room += STACK_LIMIT - s.count;
        } else if (s.item == 0) {
            room += STACK_LIMIT;
        }
        if (room >= count) {
            break;
        }
    }
    if (room < count) {
        return false;
    }
    int left = count;
    for (Slot& s : m->slots) {
        if (left > 0 && s.item == item && s.count <= STACK_LIMIT - 1) {
            int put = left < STACK_LIMIT - s.count ? left : STACK_LIMIT - s.count;
            s.count = (int16_t)(s.count + put);
            left -= put;
        }
    }
    for (Slot& s : m->slots) {
        if (left > 0 && s.item == 0) {
            int put = left < STACK_LIMIT ? left : STACK_LIMIT;
            s.item = (ItemId)item;
            s.count = (int16_t)put;
            left -= put;
        }
    }
    return true;
}

// Takes nothing unless the whole count is there. It empties slots from the last one back, so the
// hotbar's stacks in slots 0 to 9 go last. A count of zero or less succeeds and changes nothing.
bool inventory_remove(Miner* m, int item, int count)
{
    if (!m || inventory_count(m, item) < count) {
        return false;
    }
    int left = count;
    for (int i = SLOT_COUNT - 1; i >= 0 && left > 0; --i) {
        Slot& s = m->slots[i];
        if (s.item != item) {
            continue;
        }
        int take = left < s.count ? left : s.count;
        s.count = (int16_t)(s.count - take);
        left -= take;
        if (s.count == 0) {
            // Keeps the rule that an empty slot has item 0; inventory_add finds free slots by it.
            s.item = 0;
        }
    }
    return true;
}

// A hotbar index only selects that slot. An index from 10 up swaps that slot with the held one,
// which also works when either is empty.
void inventory_activate(Miner* m, int index)
{
    if (!m || index < 0 || index >= SLOT_COUNT) {
        return;
    }
    // Repaired before use, since the swap below indexes the slots with it.
    if (m->active_slot < 0 || m->active_slot >= HOTBAR_SLOTS) {
        m->active_slot = 0;
    }
    if (index < HOTBAR_SLOTS) {
        m->active_slot = index;
        return;
    }
    Slot held = m->slots[m->active_slot];
    m->slots[m->active_slot] = m->slots[index];
    m->slots[index] = held;
}

// Replaces the current notice and restarts its 2.2 s; null shows as empty text. The copy is cut to
// 63 characters and a NUL, but the result is the full length, so 70 characters return 70.
int game_notice(Game* g, const char* text)
{
    const char* t = text ? text : "";
    snprintf(g->notice, sizeof g->notice, "%s", t);
    g->notice_timer = 2.2f;
    return (int)strlen(t);
}
