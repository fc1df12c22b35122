#pragma once

// The inventory screen's drawing primitives: the item slot with its states and
// badges, counts, category pictograms, the scroll rail, pane frame and header,
// framed boxes and the machine gauges. Stateless; every length is in HUD units
// and every primitive draws only through the HudRenderer. Shared by the
// screen's drawing files; nothing outside the screen uses them.

#include "block/ItemRegistry.h"
#include "ui/InventoryPalette.h"

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tevak2 {

class HudRenderer;
class Texture;

// The drawn and measured size of a text of size s: max(0.8, s x text scale).
float invTextSize(const HudRenderer& hud, float s);
// The height of one line of size s.
float invLineHeight(const HudRenderer& hud, float s);
float invMeasure(const HudRenderer& hud, const std::string& text, float s);
// Size s, shrunk so that the text measures at most width.
float invFitSize(const HudRenderer& hud, const std::string& text, float s, float width);

// A ring of thickness t laid inside the rectangle.
void invRing(HudRenderer& hud, float x, float y, float w, float h, float t, const glm::vec4& color);

void drawSlot(HudRenderer& hud, const Texture& items, float x, float y, float w, float h, const ItemStack& stack,
              int favoriteTier, bool trash, bool marked, int placeholder, bool hovered, bool focused, bool framed);
void drawSlotCount(HudRenderer& hud, float x, float y, float w, float h, int count);
void invCategoryIcon(HudRenderer& hud, int index, float x, float y, float size, const glm::vec4& color,
                     const glm::vec4& cut);
void drawVerticalScrollRail(HudRenderer& hud, const VerticalScrollRail& rail, glm::vec2 pointer, float time,
                            const std::string& label);
void invPaneFrame(HudRenderer& hud, float x, float y, float w, float h);
void invPanelHeader(HudRenderer& hud, float x, float y, float w, const std::string& title, float scale,
                    const std::string& subtitle);
void invDigitalFrame(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& border,
                     const glm::vec4& fill);
void invArrowShape(HudRenderer& hud, float x, float cy, float w, float h, float endX, const glm::vec4& color);
void invProgressArrow(HudRenderer& hud, float x, float cy, float w, float h, float fraction, const glm::vec4& color);
void invSlotLabel(HudRenderer& hud, float x, float y, float w, float scale, const glm::vec4& color,
                  const std::string& text);
void invLevelBar(HudRenderer& hud, float x, float y, float w, float h, float fraction, const glm::vec4& color);
void invProgressBar(HudRenderer& hud, float x, float y, float w, float h, float fraction, const glm::vec4& fill,
                    float time, const std::string& label);
void invPocket(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& ring, const glm::vec4& fill,
               bool thick);
void invBoltGlyph(HudRenderer& hud, float cx, float cy, float size, const glm::vec4& color);
void invFlameGauge(HudRenderer& hud, float cx, float top, float w, float h, float level);

// The shimmer strip of a rail thumb or progress bar: x offset and width within
// a bar starting at barX, barW wide, at time t; width 0 or less draws nothing.
glm::vec2 invGlint(const std::string& label, float time, float barX, float barW);
// "iron_pickaxe" -> "Iron Pickaxe"; null gives "".
std::string titleCase(const char* name);
// A furnace's fuel line: burning with the share left, ready, or asking for fuel.
std::string machineFuelStatus(int burnLeft, int burnTotal, bool fuelWaiting);
// The share of damage the armour points block, in whole percent.
int armorBlockedPercent(int points);

} // namespace tevak2
