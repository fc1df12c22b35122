#include "session/screens/SkinImport.h"

#include "player/PlayerSkin.h"
#include "player/SkinLibrary.h"
#include "render/PlayerSkinRenderer.h"
#include "settings/Settings.h"

namespace tevak2 {

bool applyImportedSkin(PlayerSkin skin, PlayerSkin& playerSkin, PlayerSkinRenderer& renderer, Settings& settings,
                       bool interactiveRun, SkinBanner& banner, double now)
{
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
    if (interactiveRun)
        settings.save();
    banner = {"PLAYER SKIN APPLIED", now + 4.0};
    return true;
}

} // namespace tevak2
