/*
 * Shows a villager's five offers and carries out the one that is clicked. Opening the panel stores
 * the villager's profile and the clamped standing, which the fifth, profession-based offer is
 * priced from. A click goes from update through row lookup to performActiveTrade and ends in
 * tradeAgainst, where the inventory changes. Update and render compute the same layout separately,
 * so a change to the panel or row geometry must reach both.
 */
#include "ui/VillagerTradeScreen.h"

#include "block/ItemRegistry.h"
#include "entity/VillagerLife.h"
#include "entity/VillagerTrades.h"
#include "inventory/Inventory.h"
#include "render/HudRenderer.h"
#include "ui/MenuKit.h"

#include <algorithm>

namespace tevak2 {

namespace {

// The last of five rows starts at 106 + 4 * 62 = 354 and ends at 408, just inside this height.
// Another row would need a taller panel.
constexpr float kTradePanelHeight = 424.0f;
constexpr float kTradeRowPitch = 62.0f;
constexpr float kTradeRowHeight = 54.0f;
constexpr float kTradeRowMargin = 24.0f;

// Swaps cost for reward completely or not at all. Invalid offers and a short supply are refused
// before anything is touched.
bool tradeAgainst(Inventory& inventory, const TradeOffer& o)
{
    if (o.cost == ITEM_NONE || o.reward == ITEM_NONE || o.costCount <= 0 || o.rewardCount <= 0)
        return false;
    if (inventory.count(o.cost) < o.costCount)
        return false;
    // The cost goes first because it may free the slot the reward needs.
    inventory.remove(o.cost, o.costCount);
    const int leftover = inventory.add(o.reward, o.rewardCount);
    if (leftover == 0)
        return true;
    // Only the part that was really added is taken back: with 5 due and 2 left over, 3 are removed
    // before the cost is returned.
    inventory.remove(o.reward, o.rewardCount - leftover);
    inventory.add(o.cost, o.costCount);
    return false;
}

// Keeps 32 units free on each side until the panel reaches 590: a HUD 600 wide gives 536.
float tradePanelWidth(float hudWidth)
{
    return std::min(hudWidth - 64.0f, 590.0f);
}

// Works on a copy of the registry name, so "iron_ore" with a count of 3 reads "3 iron ore".
std::string itemLabel(uint16_t item, int32_t count)
{
    std::string label = ItemRegistry::get(item).name;
    std::replace(label.begin(), label.end(), '_', ' ');
    return std::to_string(count) + " " + label;
}

} // namespace

void VillagerTradeScreen::open(uint32_t villager, int32_t reputationNow, int32_t prosperityNow)
{
    this->villager = villager;
    const VillagerProfile p = VillagerLife::profile(villager);
    name = p.name;
    profession = static_cast<uint8_t>(p.profession);
    personality = static_cast<uint8_t>(p.personality);
    reputation = VillagerLife::clampReputation(reputationNow);
    prosperity = std::clamp(prosperityNow, 0, 1000);
    professionTradeMade = false;
    active = true;
}

TradeOffer VillagerTradeScreen::offer(int row)
{
    return VillagerTrades::fixedOffer(row);
}

TradeOffer VillagerTradeScreen::professionOffer(VillagerProfession profession, int32_t reputation)
{
    return VillagerTrades::professionOffer(profession, reputation);
}

bool VillagerTradeScreen::performTrade(Inventory& inventory, int row)
{
    // Refused here because the fixed offers clamp their row, and a bad index would otherwise buy
    // the nearest one.
    if (row < 0 || row > 3)
        return false;
    return tradeAgainst(inventory, VillagerTrades::fixedOffer(row));
}

bool VillagerTradeScreen::performActiveTrade(Inventory& inventory, int row)
{
    // Row 4 is the profession's offer; other rows go on to performTrade, which rejects -1 or 5.
    if (row == 4)
        return tradeAgainst(inventory, professionOffer(static_cast<VillagerProfession>(profession), reputation));
    return performTrade(inventory, row);
}

bool VillagerTradeScreen::update(glm::vec2 mouse, glm::vec2 hudSize, bool clicked, Inventory& inventory)
{
    // Cleared ahead of the early return, so both results describe this call only and vanish on the
    // next one.
    professionTradeMade = false;
    tradedRow = -1;
    if (!active || !clicked)
        return false;
    const float L = tradePanelWidth(hudSize.x);
    const float X = (hudSize.x - L) / 2;
    const float y0 = (hudSize.y - kTradePanelHeight) / 2 + 106.0f;
    if (mouse.x < X + kTradeRowMargin || mouse.x > X + L - kTradeRowMargin)
        return false;
    for (int row = 0; row < 5; ++row) {
        const float top = y0 + kTradeRowPitch * static_cast<float>(row);
        // The 8 unit gaps between rows belong to no offer. At a HUD height of 724 the rows start
        // at 256, so y = 330 hits row 1 (318 to 372) and y = 314 hits nothing.
        if (mouse.y < top || mouse.y > top + kTradeRowHeight)
            continue;
        const bool traded = performActiveTrade(inventory, row);
        professionTradeMade = traded && row == 4;
        tradedRow = traded ? row : -1;
        return traded;
    }
    return false;
}

void VillagerTradeScreen::render(HudRenderer& hud, const Texture& items)
{
    if (!active)
        return;
    const float L = tradePanelWidth(hud.width);
    const float X = (hud.width - L) / 2;
    const float Y = (hud.height - kTradePanelHeight) / 2;
    hud.rect(0, 0, hud.width, hud.height, {0.004f, 0.01f, 0.05f, 0.66f});
    hud.rect(X, Y, L, kTradePanelHeight, menukit::mul(menukit::colSurface(), 0.95f));
    menukit::glass(hud, X, Y, L, kTradePanelHeight, 0.22f, 1.0f);
    hud.rect(X, Y, L, 2, {0.44f, 0.95f, 0.40f, 0.9f});
    menukit::glow(hud, X + 40, Y + 34, 15, {0.45f, 0.95f, 0.45f, 1.0f}, 0.8f, 0.0f);
    menukit::icon(hud, menukit::Icon::Person, X + 40, Y + 34, 15, {0.72f, 1.0f, 0.66f, 1.0f}, 0.0f);
    hud.text(X + 68, Y + 14, 1.75f, menukit::colTitle(), name);
    hud.text(X + 70, Y + 42, 0.95f, menukit::colMuted(),
             std::string(VillagerLife::professionName(static_cast<VillagerProfession>(profession))) + "  /  " +
                 VillagerLife::personalityName(static_cast<VillagerPersonality>(personality)));
    hud.text(X + 30, Y + 72, 0.92f, menukit::colBright(),
             std::string("STANDING: ") + VillagerLife::reputationName(reputation) + " (" +
                 std::to_string(reputation) + ")  /  VILLAGE: " + VillagerLife::prosperityName(prosperity));
    for (int row = 0; row < 5; ++row) {
        const float y = Y + 106.0f + kTradeRowPitch * static_cast<float>(row);
        // Asks for the offers with the same arguments as the trade does, so the price shown is the
        // price charged.
        const TradeOffer o =
            row < 4 ? VillagerTrades::fixedOffer(row) : professionOffer(static_cast<VillagerProfession>(profession), reputation);
        menukit::glass(hud, X + 24, y, L - 48, kTradeRowHeight, 0.12f, 1.0f);
        hud.rect(X + 24, y, L - 48, 1.5f, {0.44f, 0.92f, 0.46f, 0.65f});
        hud.itemIcon(X + 38, y + 10, 34, 34, o.cost, items);
        hud.text(X + 82, y + 18, 1.28f, menukit::colText(), itemLabel(o.cost, o.costCount));
        menukit::chevron(hud, X + L / 2 + 2, y + 27, 7, 1, {0.60f, 1.0f, 0.55f, 0.9f});
        hud.itemIcon(X + L / 2 + 28, y + 10, 34, 34, o.reward, items);
        hud.text(X + L / 2 + 72, y + 18, 1.28f, menukit::colBright(), itemLabel(o.reward, o.rewardCount));
    }
}

} // namespace tevak2
