#pragma once

// Small helpers of the session that other stages call or install as hooks.

#include "render/Texture.h"
#include "inventory/Inventory.h"

#include <cstdint>
#include <string>

namespace tevak2 {

struct Args;
struct Settings;
struct Player;
struct PlayerSkin;
class PlayerSkinRenderer;
class MushroomTrip;
class EntityManager;
enum class GameMode : int32_t;
namespace rhi {
class Device;
}

// The mode guide and the short mode action bar, read by the HUD.
struct ModeGuideState {
    int32_t guideMode = 0;
    int32_t hudMode = 0;
    bool open = false;
    double actionBarUntil = 0.0;
};

// forced: at world entry. The caller sets the player's own game mode.
void switchGameMode(ModeGuideState& guide, GameMode mode, bool forced, const Args& args, const Settings& settings,
                    double now);

// Style 1: the realistic atlas; any other style the classic one.
Texture buildBlockAtlas(rhi::Device& device, int textureStyle);

// Replaces the texture only when the file loaded; a failed reload keeps it.
void reloadTexture(rhi::Device& device, Texture& texture, const std::string& path, bool nearest);

// The crafted-item hook of the inventory screen.
void onItemCrafted(uint16_t item, int32_t count);

// A stack remembered for a mob while the inventory screen is open.
struct InventoryHandOff {
    EntityManager* manager = nullptr;
    uint32_t mobId = 0;
    ItemStack stack;
};

void onInventoryClosed(InventoryHandOff& handOff);

struct SkinBanner {
    std::string text;
    double until = 0.0;
};

// Stores an imported skin in the library and makes it the player's; false when
// it could not be stored, which changes nothing but the banner.
bool applyImportedSkin(PlayerSkin skin, PlayerSkin& playerSkin, PlayerSkinRenderer& renderer, Settings& settings,
                       bool interactiveRun, SkinBanner& banner, double now);

} // namespace tevak2
