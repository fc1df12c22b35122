/*
 * Turns an item stack into a card of text and colours, then either flattens that card to plain
 * lines or draws it as a box near the pointer. itemTipCard sends a cage holding an animal to
 * buildCagedCard; other stacks are looked up in ItemRegistry and filled in by itemTypeLine,
 * addItemRows and descriptionOf. drawTipCard works only from the finished card: it settles the
 * width, wraps the notes to it, adds up the height, and then draws with the same steps.
 */
#include "ui/ItemTips.h"

#include "block/SpawnEggs.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/InventoryPalette.h"
#include "ui/InventoryScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

constexpr const char* kArmorPieces[] = {"Helmet", "Chestplate", "Leggings", "Boots"};
constexpr const char* kToolKinds[] = {"pickaxe", "axe", "shovel", "sword"};
constexpr const char* kToolNotes[] = {"Mines stone and ore faster", "Chops wood faster", "Digs dirt and sand faster",
                                      "Melee weapon"};
constexpr const char* kElements[] = {"Fire", "Water", "Thunder", "Leaf", "Moon", "Sun", "Shiny", "Dusk", "Dawn", "Ice"};
constexpr glm::vec4 kTraitPoor{1.0f, 0.42f, 0.3f, 1.0f};
// A cage with this type holds nothing, so itemTipCard gives it the ordinary item card.
constexpr uint8_t kNoAnimal = 255;
constexpr int kAnimalKinds = 157;

// Kinds count from 1, so kind 1 reads entry 0, "pickaxe". Other values give "shears", 0 included,
// so itemTypeLine deals with 0 before it calls this.
const char* toolKind(int tool) { return tool >= 1 && tool <= 4 ? kToolKinds[tool - 1] : "shears"; }

// The damage one piece takes off alone, as a whole percentage.
int armorPercent(int points)
{
    // Up to 20 points each one is worth 4%, so 10 points give 40%. Past 20 each adds 1% to the 80%
    // reached, so 25 points give 85%, and the sum stops at 90% from 30 points on.
    const float r = points <= 20 ? static_cast<float>(std::min(points, 20)) / 25.0f
                                 : std::min(0.8f + static_cast<float>(points - 20) * 0.01f, 0.9f);
    return static_cast<int>(std::round(100.0f - (1.0f - r) * 100.0f));
}

std::string fuelRowValue(float f)
{
    return compactNumber(f) + (std::fabs(f - 1.0f) < 0.001f ? " item" : " items");
}

// The first test that fits wins, so the order decides for an item with several traits: a food that
// is also a block reads as food. The result is never null; an empty string means no note, which
// itemTipCard checks for.
const char* descriptionOf(ItemId id, const ItemDef& d)
{
    const int tool = static_cast<int>(d.tool);
    if (id == items::AnimalFeed)
        return "Right-click any breedable animal - also grows babies";
    if (d.foodPoints != 0)
        return "Hold right-click to eat";
    if (d.shield)
        return "Hold right-click to block attacks";
    if (id == items::WobbleToy)
        return "Developer novelty item";
    if (d.armorSlot != 0)
        return "Wear it to reduce the damage you take";
    if (tool >= 1 && tool <= 4)
        return kToolNotes[tool - 1];
    // Kinds 1 to 4 have returned by now, so this sees only kind 0 and kinds outside that range.
    if (d.attackDamage > 1.5f)
        return "Melee weapon";
    if (tool != 0)
        return "";
    return d.isBlock ? "Place it to build" : "Crafting material";
}

void addItemRows(TipCard& card, const ItemStack& stack, const ItemDef& d, MachineMode mode)
{
    const int tool = static_cast<int>(d.tool);
    if (tool != 0 || d.attackDamage > 1.0f) {
        card.rows.push_back({"Attack damage", compactNumber(d.attackDamage), kInvText});
        card.rows.push_back({"Attack speed", compactNumber(d.attackSpeed) + " / s", kInvText});
        // Kind 4 is the sword: it shows the attack rows but no mining speed.
        if (tool != 0 && tool != 4) {
            // An item without a positive speed of its own takes the default of its tier.
            const float speed = d.toolSpeed > 0.0f ? d.toolSpeed : toolTierDefaultSpeed(d.toolTier);
            card.rows.push_back({"Mining speed", "x" + compactNumber(speed), kInvText});
        }
    }
    // Elements count from 1, so 4 reads entry 3, "Leaf"; 0 and values above 10 add no row.
    if (d.element >= 1 && d.element <= 10)
        card.rows.push_back({"Element", kElements[d.element - 1], kInvSand});
    if (d.armorSlot != 0 && d.armorPoints != 0) {
        const int p = d.armorPoints;
        card.rows.push_back(
            {"Defense", "+" + std::to_string(p) + "  (" + std::to_string(armorPercent(p)) + "% alone)", kInvText});
    }
    if (d.foodPoints != 0) {
        card.rows.push_back({"Hunger", "+" + std::to_string(d.foodPoints), kInvText});
        card.rows.push_back({"Health", "+" + std::to_string(d.healthPoints), kInvText});
        if (d.saturation > 0.0f)
            card.rows.push_back({"Saturation", "+" + compactNumber(d.saturation), kInvText});
    }
    const int burn = Crafting::getBurnTime(stack.id);
    if (burn > 0) {
        // Each unit of burn time is 0.05 s, so 1600 reads "80 s".
        card.rows.push_back({"Burn time", compactNumber(static_cast<float>(burn) * 0.05f) + " s", kInvAmber});
        // A machine that burns nothing shows what the furnace would make of it.
        float f = Crafting::fuelCapacity(stack.id, mode);
        // The label must be chosen before f is replaced below: a distiller that gets nothing from
        // this fuel shows the furnace amount, so the word has to be "Smelts".
        const char* label = f > 0.0f && mode == MachineMode::Distiller ? "Distills" : "Smelts";
        if (f <= 0.0f)
            f = Crafting::fuelCapacity(stack.id, MachineMode::Furnace);
        card.rows.push_back({label, fuelRowValue(f), kInvAmber});
    }
    if (stack.count > 1)
        card.rows.push_back({"In this stack", std::to_string(stack.count), kInvText});
}

void buildCagedCard(TipCard& card, const CagedAnimalData& caged)
{
    std::string name = "UNKNOWN ANIMAL";
    // The range is checked before the cast to EntityType; types from 157 up keep the fallback
    // name.
    if (caged.type < kAnimalKinds) {
        const ItemId egg = spawnEggForEntity(static_cast<EntityType>(caged.type));
        std::string eggName = egg == ITEM_NONE ? "animal" : spawnEggName(egg);
        constexpr std::string_view kSuffix = "_spawn_egg";
        // The size test comes first because the unsigned subtraction would wrap for a name shorter
        // than the suffix. "cow_spawn_egg" is cut to "cow" and shown as "COW", while "animal"
        // passes unchanged.
        if (eggName.size() >= kSuffix.size() &&
            eggName.compare(eggName.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
            eggName.resize(eggName.size() - kSuffix.size());
        name = prettyName(eggName.c_str());
    }
    card.title = "CAGED " + name;
    card.subtitle = "Caged animal";
    std::string generation = std::to_string(caged.familyGeneration);
    // Flags of 2 add only this mark, 4 only the sterile note below, and 6 both.
    if (caged.flags & 2)
        generation += " - grandparent";
    card.rows.push_back({"Generation", generation, kInvText});
    card.rows.push_back({"Breeding food", "Animal feed", kInvText});
    const AnimalTraits& t = caged.traits;
    card.rows.push_back(traitRow("Meat yield", t.meatYield));
    card.rows.push_back(traitRow("Move speed", t.moveSpeed));
    card.rows.push_back(traitRow("Body size", t.bodySize));
    card.rows.push_back(traitRow("Aging speed", t.agingSpeed));
    card.rows.push_back(traitRow("Ephedrine", t.ephedrineYield));
    card.rows.push_back(traitRow("Manure rate", t.manureRate));
    card.notes.push_back({"Portable animal - right-click the ground to release", "", kInvText});
    if (caged.flags >= 4)
        card.notes.push_back({"Sterile - cannot breed", "", kInvAmber});
}

// The scale never falls below 0.8, however small the HUD text scale is. Measuring, wrapping and
// eliding take this result, while hud.text is handed the plain factor k.
float textSize(const HudRenderer& hud, float k) { return std::max(0.8f, k * hud.textScale); }
float lineOf(const HudRenderer& hud, float k) { return 12.0f * textSize(hud, k); }
float measureAt(const HudRenderer& hud, const std::string& s, float k)
{
    return TextRenderer::measure(s, textSize(hud, k));
}

} // namespace

std::string prettyName(const char* name)
{
    std::string out(name != nullptr ? name : "");
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : out)
        c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A value within 0.001 of a whole number is printed as that number, so 39.9996 gives "40". Others
// are rounded to hundredths: 1.875 becomes 1.88, is printed as "1.880000" and is trimmed to
// "1.88".
std::string compactNumber(float x)
{
    const float whole = std::round(x); // halves away from zero
    // Past 2^53 every float is whole; the integer cast stays in range below it.
    if (std::fabs(x - whole) < 0.001f && std::fabs(whole) < 9.0e15f)
        return std::to_string(static_cast<long long>(whole));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", std::round(static_cast<double>(x) * 100.0) / 100.0);
    std::string s = buf;
    // Zeros are cut only behind a decimal point, so the digits of a whole part are not touched,
    // and text such as "inf" or "nan" is left alone.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    return s;
}

// Armor and shields are settled before tools, and the food, weapon and spawn egg tests apply only
// to items of tool kind 0. An armor slot outside 1 to 4 has no piece name and reads just "Armor".
std::string itemTypeLine(const ItemDef& d)
{
    if (d.armorSlot >= 1 && d.armorSlot <= 4)
        return std::string("Armor - ") + kArmorPieces[d.armorSlot - 1];
    if (d.armorSlot != 0)
        return "Armor";
    if (d.shield)
        return "Shield";
    const int tool = static_cast<int>(d.tool);
    if (tool == 0) {
        if (d.foodPoints != 0)
            return "Food";
        if (d.attackDamage > 1.5f)
            return "Weapon";
        if (isSpawnEggItem(d.id))
            return "Spawn egg";
        return d.isBlock ? "Block" : "Material";
    }
    std::string line = tool == 4 ? "Weapon - " : "Tool - ";
    if (d.toolTier >= 1 && d.toolTier <= 15)
        return line + toolTierName(d.toolTier) + " " + toolKind(tool);
    // With no tier name in front, the kind opens the phrase and needs a capital: "Tool - Shears".
    // The text is copied because the table entries are constant.
    std::string kind = toolKind(tool);
    kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
    return line + kind;
}

TipRow traitRow(const char* label, uint8_t v)
{
    TipRow row{label, "x" + compactNumber(static_cast<float>(v) * 0.01f), kInvText};
    // The grades run from the top down: 170 and above is elite, 135 to 169 high, 75 to 134 has no
    // grade, and below 75 is low. A value of 170 gives "x1.7  ELITE".
    if (v >= 170) {
        row.value += "  ELITE";
        row.color = kInvHot;
    } else if (v >= 135) {
        row.value += "  HIGH";
        row.color = kInvSand;
    } else if (v < 75) {
        row.value += "  LOW";
        row.color = kTraitPoor;
    }
    return row;
}

TipCard itemTipCard(const ItemStack& stack, MachineMode mode)
{
    TipCard card;
    card.accent = kInvSand;
    if (stack.id == items::AnimalCage && stack.caged.type != kNoAnimal) {
        buildCagedCard(card, stack.caged);
        return card;
    }
    const ItemDef& d = ItemRegistry::get(stack.id);
    card.title = prettyName(d.name);
    card.subtitle = itemTypeLine(d);
    if (Crafting::getBurnTime(stack.id) > 0)
        card.subtitle += " - Fuel";
    // The rows leave the title and subtitle alone, so the fuel suffix stays last in the subtitle.
    addItemRows(card, stack, d, mode);
    const char* note = descriptionOf(stack.id, d);
    if (note[0] != '\0')
        card.notes.push_back({note, "", kInvText});
    if (d.jadeNative)
        card.notes.push_back({"Jade-native - keeps working inside Jade", "", kInvSand});
    return card;
}

// Gives title, subtitle, "label: value" rows and then the notes, without colours. An empty stack
// gives no lines, and the subtitle line is present even when its text is empty.
std::vector<std::string> InventoryScreen::itemTooltipText(const ItemStack& stack, MachineMode mode)
{
    std::vector<std::string> lines;
    if (stack.empty())
        return lines;
    const TipCard card = itemTipCard(stack, mode);
    lines.reserve(2 + card.rows.size() + card.notes.size());
    lines.push_back(card.title);
    lines.push_back(card.subtitle);
    for (const TipRow& row : card.rows)
        lines.push_back(row.label + ": " + row.value);
    for (const TipRow& note : card.notes)
        lines.push_back(note.label);
    return lines;
}

void drawTipCard(HudRenderer& hud, glm::vec2 anchor, glm::vec2 screen, const TipCard& card)
{
    const float W = screen.x;
    const float H = screen.y;

    float natural = std::max(measureAt(hud, card.title, 1.12f), measureAt(hud, card.subtitle, 0.8f));
    for (const TipRow& row : card.rows)
        natural = std::max(natural, measureAt(hud, row.label, 0.9f) + 18.0f + measureAt(hud, row.value, 0.9f));
    // A note counts for at most 270 units, since it can wrap; a long one therefore does not
    // stretch the card by itself.
    for (const TipRow& note : card.notes)
        natural = std::max(natural, std::min(measureAt(hud, note.label, 0.9f), 270.0f));
    // The frame adds 20 units to the content width c, so W - 36 leaves 8 units free on either side
    // of a narrow screen. A width of 300 allows 264; from 346 up the limit is 310.
    const float widest = std::max(W - 16.0f < 330.0f ? W - 36.0f : 310.0f, 96.0f);
    // The lower bound is capped by widest, because clamp needs its bounds in order: with widest at
    // 96, a plain 120 would exceed it.
    const float c = std::clamp(natural, std::min(widest, 120.0f), widest);

    struct NoteLine {
        std::string text;
        glm::vec4 color;
    };
    // Wrapping has to come before the height, which depends on the number of wrapped lines and not
    // on the number of notes.
    std::vector<NoteLine> noteLines;
    for (const TipRow& note : card.notes) {
        for (std::string& line : TextRenderer::wrap(note.label, c, textSize(hud, 0.9f)))
            noteLines.push_back({std::move(line), note.color});
    }

    const float rowStep = lineOf(hud, 0.9f) + 3.0f;
    const float noteStep = lineOf(hud, 0.9f) + 2.0f;
    const bool hasRows = !card.rows.empty();
    const bool hasNotes = !noteLines.empty();
    // This sum mirrors the steps of k in the drawing below, so a change to a gap must be made in
    // both. At text scale 1, a title, subtitle, two rows and one note line give 96.44, of which 10
    // remain under the last line.
    float h = lineOf(hud, 1.12f) + 10.0f;
    if (!card.subtitle.empty())
        h += lineOf(hud, 0.8f) + 2.0f;
    if (hasRows || hasNotes)
        h += 9.0f;
    h += static_cast<float>(card.rows.size()) * rowStep + static_cast<float>(noteLines.size()) * noteStep;
    if (hasRows && hasNotes)
        h += 4.0f;
    h += 8.0f;

    // The outer max keeps the clamp bounds in order when the card is larger than the screen; it
    // then starts at 8 and runs over the far edge. With W 800 and c 200, an anchor at 700 is
    // pulled back to x 572.
    const float x = std::clamp(anchor.x + 16.0f, 8.0f, std::max(W - (c + 20.0f) - 8.0f, 8.0f));
    const float y = std::clamp(anchor.y + 10.0f, 8.0f, std::max(H - h - 8.0f, 8.0f));
    hud.rect(x + 3.0f, y + 4.0f, c + 20.0f, h, {0.0f, 0.0f, 0.0f, 0.35f});
    hud.rect(x - 1.5f, y - 1.5f, c + 23.0f, h + 3.0f, kInvEdge);
    hud.rect(x, y, c + 20.0f, h, kInvInk);

    const float left = x + 10.0f;
    float k = y + 8.0f;
    hud.text(left, k, 1.12f, kInvHot, TextRenderer::elide(card.title, c, textSize(hud, 1.12f)));
    k += lineOf(hud, 1.12f);
    if (!card.subtitle.empty()) {
        k += 2.0f;
        hud.text(left, k, 0.8f, card.accent, TextRenderer::elide(card.subtitle, c, textSize(hud, 0.8f)));
        k += lineOf(hud, 0.8f);
    }
    if (hasRows || hasNotes) {
        hud.rect(left, k + 4.0f, c, 1.0f, {card.accent.r, card.accent.g, card.accent.b, 0.3f});
        k += 9.0f;
    }
    const float rowSize = textSize(hud, 0.9f);
    for (const TipRow& row : card.rows) {
        // The label takes whatever a short value leaves, and at least 0.6 c beside a long one,
        // so a card sized to its widest row shows that row whole.
        const float valueRoom = TextRenderer::measure(row.value, rowSize) + 18.0f;
        const std::string label = TextRenderer::elide(row.label, std::max(0.6f * c, c - valueRoom), rowSize);
        const float labelWidth = TextRenderer::measure(label, rowSize);
        // The value gets what the shortened label really uses up, not what it was allowed, so a
        // short label leaves more room. At least 24 units are granted.
        const std::string value = TextRenderer::elide(row.value, std::max(c - labelWidth - 18.0f, 24.0f), rowSize);
        hud.text(left, k, 0.9f, kInvMuted, label);
        hud.text(left + c - TextRenderer::measure(value, rowSize), k, 0.9f, row.color, value);
        k += rowStep;
    }
    if (hasRows && hasNotes)
        k += 4.0f;
    for (const NoteLine& line : noteLines) {
        hud.text(left, k, 0.9f, line.color, line.text);
        k += noteStep;
    }
}

} // namespace tevak2
