#pragma once

// The floating information card of an item stack or a recipe: its record, how
// an item's card is built, the number format of every card, and its drawing
// near the pointer. Main thread only; nothing is kept between calls.

#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tevak2 {

class HudRenderer;

struct TipRow {
    std::string label; // the whole text of a free line
    std::string value; // empty for a free line
    glm::vec4 color{1.0f};
};

struct TipCard {
    std::string title;
    std::string subtitle; // may be empty
    glm::vec4 accent{1.0f};
    std::vector<TipRow> rows;
    std::vector<TipRow> notes; // free lines: label and color only
};

// Whole numbers without decimals, others with at most two: 40, 1.88, 0.6.
std::string compactNumber(float x);
// "Armor - Helmet", "Weapon - Diamond sword", "Block", ...; no fuel suffix.
std::string itemTypeLine(const ItemDef& d);
// An animal trait, 100 being the species average, with its grade.
TipRow traitRow(const char* label, uint8_t value);
// The mode only picks the wording and amount of the fuel row.
TipCard itemTipCard(const ItemStack& stack, MachineMode mode);
// Near the anchor, kept 8 units inside the screen.
void drawTipCard(HudRenderer& hud, glm::vec2 anchor, glm::vec2 screen, const TipCard& card);

} // namespace tevak2
