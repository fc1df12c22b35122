#pragma once

// A villager's trading panel: four fixed offers every villager makes and one
// of its profession, priced by the player's standing with the village. Trades
// are all or nothing against the inventory.

#include "block/ItemIds.h"
#include "entity/VillagerTrades.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

class HudRenderer;
class Inventory;
class Texture;
enum class VillagerProfession : uint8_t;

class VillagerTradeScreen {
public:
    bool active = false;
    std::string name;
    uint8_t profession = 0;
    uint8_t personality = 0;
    int32_t reputation = 0;
    int32_t prosperity = 0;
    bool professionTradeMade = false;
    uint32_t villager = 0;
    int tradedRow = -1; // the row of the trade the last update made; -1: none

    void open(uint32_t villager, int32_t reputation, int32_t prosperity);
    bool isOpen() const { return active; }
    void close() { active = false; }

    // Rows outside 0..3 clamp to the nearest fixed offer.
    static TradeOffer offer(int row);
    static TradeOffer professionOffer(VillagerProfession profession, int32_t reputation);
    static bool performTrade(Inventory& inventory, int row);
    bool performActiveTrade(Inventory& inventory, int row);

    // Positions in HUD units; true when a trade completed.
    bool update(glm::vec2 mouse, glm::vec2 hudSize, bool clicked, Inventory& inventory);
    void render(HudRenderer& hud, const Texture& items);
};

} // namespace tevak2
