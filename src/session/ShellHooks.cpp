/*
 * Session helpers that change state handed in by the caller: the mode guide, textures,
 * achievements, the inventory hand-off and the player's skin. Nothing is kept here between calls.
 * The two that load or store a file, reloadTexture and applyImportedSkin, do that first and
 * replace what is in use only once it has worked.
 */
#include "session/ShellHooks.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "game/progression/Achievements.h"
#include "session/run/Args.h"
#include "session/run/Screenshots.h"
#include "entity/Player.h"
#include "player/PlayerSkin.h"
#include "player/SkinLibrary.h"
#include "render/AtlasBuilder.h"
#include "render/PlayerSkinRenderer.h"
#include "settings/Settings.h"

#include <iterator>

namespace tevak2 {

void switchGameMode(ModeGuideState& guide, GameMode mode, bool forced, const Args& args, const Settings& settings,
                    double now)
{
    // Read before the next lines overwrite it, since the unforced case below compares the old mode
    // with the new.
    const int32_t previous = guide.guideMode;
    const auto m = static_cast<int32_t>(mode);
    guide.guideMode = guide.hudMode = m;
    if (forced) {
        guide.actionBarUntil = 0.0;
        guide.open = false;
    }
    if (args.noGuide && !args.modeGuide)
        return;
    // 0 leaves the guide as it is, 1 opens it, 2 closes it and shows the action bar for 3 seconds.
    // Choosing the mode already set gives 0 unless forced; a forced switch with hints off also
    // gives 0, the guide having been closed above.
    int decision = 0;
    if (forced)
        decision = settings.gameModeHints ? 1 : 0;
    else if (m != previous)
        decision = settings.gameModeHints ? 1 : 2;
    if (decision == 1) {
        guide.open = true;
        guide.actionBarUntil = 0.0;
    } else if (decision == 2) {
        guide.open = false;
        guide.actionBarUntil = now + 3.0;
    }
}

Texture buildBlockAtlas(rhi::Device& device, int textureStyle)
{
    return textureStyle == 1 ? AtlasBuilder::buildRealistic(device) : AtlasBuilder::build(device);
}

void reloadTexture(rhi::Device& device, Texture& texture, const std::string& path, bool nearest)
{
    Texture fresh;
    // Loading goes into a separate texture, so a failure never touches the one in use.
    if (loadImageTexture(device, fresh, path, nearest, 0) && fresh.handle.id != 0)
        texture = std::move(fresh);
}

void onItemCrafted(uint16_t item, int32_t count)
{
    struct Rule {
        int achievement;
        bool (*applies)(uint16_t item);
    };
    // Rules are tested independently, so one item can unlock several: a pickaxe gives 5 and 3.
    static constexpr Rule kRules[] = {
        {5, [](uint16_t) { return true; }},
        {3, [](uint16_t i) { return ItemRegistry::get(i).tool == ToolType::Pickaxe; }},
        {4, [](uint16_t i) { return ItemRegistry::get(i).tool == ToolType::Sword; }},
        {0, [](uint16_t i) { return i == 539; }},
        {30, [](uint16_t i) { return i == 549; }},
        {24, [](uint16_t i) { return i == 563; }},
    };
    static_assert(std::size(kRules) == 6);
    for (const Rule& rule : kRules) {
        if (rule.applies(item))
            unlockAchievement(rule.achievement);
    }
}

void onInventoryClosed(InventoryHandOff& handOff)
{
    // Handing the stack to the mob waits for the entity manager; the hand-off
    // is always forgotten.
    handOff.manager = nullptr;
    handOff.mobId = 0;
    handOff.stack = ItemStack{};
}

bool applyImportedSkin(PlayerSkin skin, PlayerSkin& playerSkin, PlayerSkinRenderer& renderer, Settings& settings,
                       bool interactiveRun, SkinBanner& banner, double now)
{
    // Done before saving, so the stored file and the worn skin have the same alpha.
    skin.normalizeBaseAlpha();
    const SkinLibrary::Stored stored = SkinLibrary::save(skin);
    if (!stored.ok) {
        banner = {"SKIN IMPORT FAILED: " + stored.error, now + 5.0};
        return false;
    }
    playerSkin = skin;
    renderer.setActiveSkin(playerSkin);
    settings.skinFile = stored.path;
    settings.skinSlim = skin.model == PlayerSkin::Model::Slim;
    // Other runs change the settings in memory only.
    if (interactiveRun)
        settings.save();
    banner = {"PLAYER SKIN APPLIED", now + 4.0};
    return true;
}

} // namespace tevak2
