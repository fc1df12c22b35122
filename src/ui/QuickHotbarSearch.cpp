/*
 * Searches the inventory by item name and puts the picked item into the selected hotbar slot.
 * refreshQuickSearch rebuilds the choices from the query, fits the window of eight into them and
 * turns the aim into a selection; renderQuickHotbarSearch draws that window as a ring.
 * closeQuickSearch rebuilds the choices again, moves the item if asked, and clears the search. The
 * state's selected is an index into the visible window, not into all choices, so the window has to
 * be settled before it is read.
 */
#include "ui/QuickHotbarSearch.h"

#include "block/ItemRegistry.h"
#include "inventory/Inventory.h"
#include "render/HudRenderer.h"
#include "ui/HudFrames.h"
#include "ui/InventoryPalette.h"
#include "ui/UiDraw.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tevak2 {

namespace {

constexpr glm::vec4 kQuickBright{0.92f, 0.96f, 1.0f, 0.98f};
constexpr glm::vec4 kQuickMuted{0.66f, 0.7f, 0.78f, 0.88f};

std::string quickLower(std::string s)
{
    // Through unsigned char, because tolower is undefined for negative values, which a plain char
    // can hold.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lets a query typed with a space find a name with an underscore, so "iron in" matches
// "iron_ingot".
std::string quickSpaced(std::string s)
{
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

std::string quickItemLower(uint16_t item)
{
    return quickLower(ItemRegistry::get(item).name);
}

// Keeps the window of eight inside the list: 11 choices allow a first index of 0 to 3, and eight
// or fewer allow only 0. Needed after each change of the choices.
void quickClampWindow(QuickHotbarSearchState& state)
{
    const int c = static_cast<int>(state.choices.size());
    state.firstVisible = std::clamp(state.firstVisible, 0, std::max(c - 8, 0));
}

// A framed tile or panel of the overlay: shadow, border, fill and accent bar.
void quickFramed(HudRenderer& hud, float x, float y, float w, float h, float radius, float barH,
                 const glm::vec4& accent, const glm::vec4& fill)
{
    // Painted back to front. Shadow and border take their strength from the accent's alpha, so a
    // brighter accent also deepens the frame.
    hud.roundedRect(x, y + 3, w, h, radius, {0.01f, 0.02f, 0.04f, 0.32f * accent.a});
    hud.roundedRect(x - 1, y - 1, w + 2, h + 2, radius + 1, uidraw::rgba(accent, 0.36f * accent.a));
    hud.roundedRect(x, y, w, h, radius, fill);
    hud.roundedRect(x + 3, y + 8, 3, barH, 1.5f, accent);
}

// The order of the choices: favourite tier, then where the stack sits, then
// names that start with the (lower-case) query, then by name.
bool choiceBefore(const Inventory& inventory, const std::string& q, const QuickInventoryChoice& a,
                  const QuickInventoryChoice& b)
{
    const auto ta = inventory.favoriteTier(a.item), tb = inventory.favoriteTier(b.item);
    if (ta != tb)
        return ta > tb;
    if (a.priority != b.priority)
        return a.priority < b.priority;
    const std::string na = quickItemLower(a.item), nb = quickItemLower(b.item);
    // rfind from position 0 can match only at the start, which makes it a prefix test. An empty
    // query is a prefix of every name, so then the names alone decide.
    const bool pa = na.rfind(q, 0) == 0, pb = nb.rfind(q, 0) == 0;
    if (pa != pb)
        return pa;
    return na < nb;
}

} // namespace

std::string quickPrettyItemName(uint16_t item)
{
    return prettyName(ItemRegistry::get(item).name);
}

// Gives one choice per item, however many stacks hold it. An empty query matches every item;
// otherwise the query may occur anywhere in the name, ignoring case.
std::vector<QuickInventoryChoice> quickInventoryChoices(const Inventory& inventory, const std::string& query)
{
    const std::string q = quickLower(query);
    std::vector<QuickInventoryChoice> out;
    const auto visit = [&](const ItemStack& st, int rank) {
        if (st.count <= 0 || st.id == ITEM_NONE)
            return;
        if (!q.empty()) {
            const std::string name = quickItemLower(st.id);
            if (name.find(q) == std::string::npos && quickSpaced(name).find(q) == std::string::npos)
                return;
        }
        // Stacks of one item merge, adding their counts and keeping the best rank: 5 in hotbar
        // slot 2 (rank 14) and 10 in storage (rank 40) become one choice of 15 with rank 14.
        for (QuickInventoryChoice& c : out) {
            if (c.item == st.id) {
                c.count += st.count;
                c.priority = std::min(c.priority, rank);
                return;
            }
        }
        out.push_back({st.id, st.count, rank});
    };
    // A lower rank sorts earlier, but only among items of the same favourite tier, which
    // choiceBefore compares first. The held slot gets 0, ahead of all other places.
    const int selected = inventory.selectedHotbar();
    visit(inventory.slot(selected), 0);
    for (int k = 0; k < Inventory::kHotbarSize; ++k)
        if (k != selected)
            visit(inventory.slot(k), 12 + k);
    for (const ItemStack& st : inventory.storage())
        visit(st, inventory.favoriteTier(st.id) != Inventory::FavoriteTier::None ? 20 : 40);
    visit(inventory.offhand(), 70);
    for (int a = 0; a < 4; ++a)
        visit(inventory.armor(a), 80 + a);
    visit(inventory.booty(), 85);
    std::sort(out.begin(), out.end(), [&](const QuickInventoryChoice& a, const QuickInventoryChoice& b) {
        return choiceBefore(inventory, q, a, b);
    });
    return out;
}

// Returns a copy of the choices in the window, at most eight. The first index is clamped again
// because the state is const here and may not have been fitted since its choices changed.
std::vector<QuickInventoryChoice> quickVisibleChoices(const QuickHotbarSearchState& state)
{
    const int c = static_cast<int>(state.choices.size());
    const int first = std::clamp(state.firstVisible, 0, std::max(c - 8, 0));
    const int n = std::min(8, c - first);
    return {state.choices.begin() + first, state.choices.begin() + first + n};
}

// Picks the visible tile the aim points at. The sectors must match the ring drawn by
// renderQuickHotbarSearch: tile 0 at the top, the others clockwise.
void quickUpdateSelectionFromAim(QuickHotbarSearchState& state)
{
    const int c = static_cast<int>(state.choices.size());
    const int first = std::clamp(state.firstVisible, 0, std::max(c - 8, 0));
    const int n = std::min(8, c - first);
    if (n <= 0) {
        state.selected = 0;
        return;
    }
    const float len = std::sqrt(state.aim.x * state.aim.x + state.aim.y * state.aim.y);
    // Too close to the centre the direction means little, so the selection stays, clamped in case
    // fewer tiles are visible now.
    if (len < 22.0f) {
        state.selected = std::clamp(state.selected, 0, n - 1);
        return;
    }
    // With y pointing down, atan2 gives -pi/2 for straight up; the added quarter turn makes that
    // 0. Negative results then wrap into 0 to 2 pi.
    float a = std::atan2(state.aim.y, state.aim.x) + kPi / 2;
    if (a < 0.0f)
        a += kTwoPi;
    // The added half sector centres each sector on its tile. With 8 tiles, aiming right gives a =
    // pi/2 and (pi/8 + pi/2) / (2 pi) * 8 = 2.5, so tile 2.
    const int i = static_cast<int>(std::floor((kPi / static_cast<float>(n) + a) / kTwoPi * static_cast<float>(n)));
    // An aim slightly left of straight up yields n, which the modulo brings back to tile 0.
    state.selected = std::clamp(((i % n) + n) % n, 0, n - 1);
}

void refreshQuickSearch(QuickHotbarSearchState& state, const Inventory& inventory)
{
    // The order matters: the window is fitted to the new choices, and the selection to the new
    // window.
    state.choices = quickInventoryChoices(inventory, state.query);
    quickClampWindow(state);
    quickUpdateSelectionFromAim(state);
}

// Ends the search whether or not an item is equipped. Returns true when an item was picked, also
// when the selected slot already held it; only then is the "Equipped" message set.
bool closeQuickSearch(QuickHotbarSearchState& state, Inventory& inventory, double now, bool equip)
{
    // Rebuilt because the inventory may have changed since the last refresh, so the pick comes
    // from what is there now.
    state.choices = quickInventoryChoices(inventory, state.query);
    quickClampWindow(state);
    const std::vector<QuickInventoryChoice> visible = quickVisibleChoices(state);
    bool equipped = false;
    if (equip && !visible.empty()) {
        const int index = std::clamp(state.selected, 0, static_cast<int>(visible.size()) - 1);
        const uint16_t item = visible[static_cast<size_t>(index)].item;
        const int g = inventory.selectedHotbar();
        ItemStack& slot = inventory.slot(g);
        if (item != ITEM_NONE) {
            if (!(slot.id == item && slot.count > 0)) {
                bool moved = false;
                const int storageCount = static_cast<int>(inventory.storage().size());
                // Storage is tried first, then the other hotbar slots, offhand, armor and booty;
                // moved stops the search at the first stack found.
                for (int i = 0; i < storageCount && !moved; ++i) {
                    ItemStack& src = inventory.storageSlot(i);
                    if (src.id != item || src.count <= 0)
                        continue;
                    // Takes at most one full stack: with a limit of 64, a storage entry of 100
                    // gives 64 and keeps 36.
                    const int n = std::min(std::max(Inventory::maxStackFor(item), 1), src.count);
                    src.count -= n;
                    if (src.count <= 0)
                        src = ItemStack();
                    // Copied before the slot is overwritten, or the replaced stack would be lost.
                    // src must not be used after addToStorage, which changes the storage it refers
                    // to.
                    const ItemStack previous = slot;
                    slot = ItemStack(item, n);
                    if (!previous.empty())
                        inventory.addToStorage(previous);
                    moved = true;
                }
                for (int k = 0; k < Inventory::kHotbarSize && !moved; ++k) {
                    ItemStack& other = inventory.slot(k);
                    if (k != g && other.id == item && other.count > 0) {
                        // Whole stacks change places, so nothing is split and the formerly held
                        // stack, even an empty one, lands where the item was.
                        std::swap(other, inventory.slot(g));
                        moved = true;
                    }
                }
                // Does nothing once moved is set, so the order of the calls below is the order of
                // preference.
                const auto swapFrom = [&](ItemStack& src) {
                    if (!moved && src.id == item && src.count > 0) {
                        std::swap(src, inventory.slot(g));
                        moved = true;
                    }
                };
                swapFrom(inventory.offhand());
                for (int a = 0; a < 4; ++a)
                    swapFrom(inventory.armor(a));
                swapFrom(inventory.booty());
                inventory.normalizeStorage();
            }
            state.equippedName = quickPrettyItemName(item);
            // renderQuickHotbarSearch compares this with its own now, so both calls need the same
            // clock.
            state.equippedUntil = now + 1.35;
            equipped = true;
        }
    }
    state.active = false;
    state.query.clear();
    state.choices.clear();
    // Straight up and longer than the 22 unit dead zone, so the next search starts on tile 0 until
    // the aim changes.
    state.aim = {0.0f, -92.0f};
    state.selected = 0;
    state.firstVisible = 0;
    return equipped;
}

// Changes nothing in the state. While the search is inactive it shows only the "Equipped" message,
// until its time runs out.
void renderQuickHotbarSearch(HudRenderer& hud, const Texture& items, const QuickHotbarSearchState& state, double now)
{
    const float W = hud.size().x, H = hud.size().y;
    const float cx = W / 2, cy = 0.46f * H;
    if (!state.active) {
        if (now < state.equippedUntil && !state.equippedName.empty())
            hudCenterText(hud, cx, H - 112, 1.25f, {0.72f, 0.86f, 1.0f, 0.9f}, "Equipped " + state.equippedName);
        return;
    }
    hud.rect(0, 0, W, H, {0.02f, 0.025f, 0.035f, 0.26f});
    const float px = cx - 196, py = cy - 42;
    hud.roundedRect(px, py + 3, 392, 84, 12, {0.01f, 0.02f, 0.04f, 0.224f});
    hud.roundedRect(px - 1, py - 1, 394, 86, 13, {0.54f, 0.74f, 1.0f, 0.252f});
    hud.roundedRect(px, py, 392, 84, 12, {0.055f, 0.065f, 0.08f, 0.78f});
    hud.roundedRect(px + 3, py + 8, 3, 68, 1.5f, {0.54f, 0.74f, 1.0f, 0.7f});
    if (state.query.empty())
        hudCenterText(hud, cx, cy - 20, 1.15f, kQuickMuted, "Quick search: type while holding TAB");
    else
        hudCenterText(hud, cx, cy - 20, 1.15f, kQuickBright, "Quick search: " + state.query);
    hudCenterText(hud, cx, cy + 4, 0.88f, kQuickMuted, "point at an item, release TAB to equip current slot");
    const std::vector<QuickInventoryChoice> visible = quickVisibleChoices(state);
    if (visible.empty()) {
        hudCenterText(hud, cx, cy + 74, 1.25f, {1.0f, 0.56f, 0.42f, 0.96f}, "No matching inventory items");
        return;
    }
    const int n = static_cast<int>(visible.size());
    const int sel = std::clamp(state.selected, 0, n - 1);
    for (int i = 0; i < n; ++i) {
        // Tile i sits i sectors clockwise from the top: with 8 tiles, tile 2 has angle 0 and lies
        // to the right. The 27 subtracted below is half a tile, which centres it on the ring.
        const float a = static_cast<float>(i) * kTwoPi / static_cast<float>(n) - kPi / 2;
        const float x = cx + std::cos(a) * 214 - 27, y = cy + std::sin(a) * 214 - 27;
        const bool on = i == sel;
        const glm::vec4 accent = on ? glm::vec4(0.3f, 0.62f, 1.0f, 0.96f) : glm::vec4(0.54f, 0.74f, 1.0f, 0.7f);
        const glm::vec4 fill = on ? glm::vec4(0.18f, 0.3f, 0.5f, 0.9f) : glm::vec4(0.1f, 0.12f, 0.15f, 0.78f);
        quickFramed(hud, x, y, 54, 54, 10.8f, 38, accent, fill);
        hud.itemIcon(x + 7, y + 7, 40, 40, visible[static_cast<size_t>(i)].item, items);
        const int count = visible[static_cast<size_t>(i)].count;
        // The number is the total over all merged stacks, so it can exceed one stack's limit.
        if (count > 1) {
            const std::string number = std::to_string(count);
            const float w = uidraw::textWidth(hud, number, 1.15f);
            hud.rect(x + 54 - w - 8, y + 37, w + 5, 14, {0.0f, 0.0f, 0.0f, 0.48f});
            hud.text(x + 54 - w - 5, y + 37, 1.15f, kQuickBright, number);
        }
    }
    const std::string name = quickPrettyItemName(visible[static_cast<size_t>(sel)].item);
    const float w = uidraw::textWidth(hud, name, 1.45f);
    // 522 is 1.45 * 360, so a name wider than 360 shrinks to about that width: at w = 450 the
    // scale is 1.16.
    hudCenterText(hud, cx, cy + 184, w > 360 ? 522 / w : 1.45f, kQuickBright, name);
    const int hidden = static_cast<int>(state.choices.size()) - n;
    if (hidden > 0)
        hudCenterText(hud, cx, cy + 206, 0.88f, kQuickMuted, "+" + std::to_string(hidden) + " more - keep typing");
}

} // namespace tevak2
