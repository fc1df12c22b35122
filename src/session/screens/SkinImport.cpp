#include "session/screens/SkinImport.h"

#include "player/PlayerSkin.h"
#include "render/PlayerSkinRenderer.h"
#include "settings/Settings.h"

namespace tevak2 {

bool applyImportedSkin(PlayerSkin skin, PlayerSkin& playerSkin, PlayerSkinRenderer& renderer, Settings& settings,
                       bool interactiveRun, SkinBanner& banner, double now)
{
    skin.normalizeBaseAlpha();
    std::string stored, error;
    if (!skin.saveToLibrary(stored, &error)) {
        banner = {"SKIN IMPORT FAILED: " + error, now + 5.0};
        return false;
    }
    playerSkin = skin;
    renderer.setActiveSkin(playerSkin);
    settings.skinFile = stored;
    settings.skinSlim = skin.model == PlayerSkin::Model::Slim;
    if (interactiveRun)
        settings.save();
    banner = {"PLAYER SKIN APPLIED", now + 4.0};
    return true;
}

} // namespace tevak2
