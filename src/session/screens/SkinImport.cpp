/*
 * Stores a skin in the library, makes it the one the player wears and hands it to the running
 * session. The store comes first, and a failure there returns before the worn skin, the renderer
 * or the settings change.
 */
#include "session/screens/SkinImport.h"

#include "net/Client.h"
#include "net/Host.h"
#include "net/PlayerSkinData.h"
#include "player/PlayerSkin.h"
#include "render/PlayerSkinRenderer.h"
#include "server/LocalPlayerState.h"
#include "server/WorldSession.h"
#include "session/screens/ScreenRefs.h"
#include "session/state/FrameState.h"
#include "settings/Settings.h"

namespace tevak2 {

bool applyImportedSkin(PlayerSkin skin, PlayerSkin& playerSkin, PlayerSkinRenderer& renderer, Settings& settings,
                       bool interactiveRun, SkinBanner& banner, double now)
{
    // skin is a copy, so the caller's own painting keeps its alpha as it was.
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
    // Other runs wear the skin without writing the settings file.
    if (interactiveRun)
        settings.save();
    banner = {"PLAYER SKIN APPLIED", now + 4.0};
    return true;
}

void shareSkinWithSession(ScreenRefs& s)
{
    if (s.world.host)
        s.world.host->setLocalSkin(localSkinData(s.skin));
    if (s.frame.client)
        s.frame.client->setLocalSkin(localSkinData(s.skin));
}

} // namespace tevak2
