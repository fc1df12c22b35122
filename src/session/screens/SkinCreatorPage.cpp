/*
 * Runs one frame of the skin creator between beginMenuPage and endMenuPage, then acts on the
 * creator's answer. An answer of 1 stores the painted skin through applyImportedSkin and passes it
 * on with shareSkinWithSession; an answer of 2 or a back press leaves for the main menu.
 */
#include "session/screens/SkinCreatorPage.h"

#include "input/Input.h"
#include "player/PlayerSkin.h"
#include "server/WorldSession.h"
#include "session/screens/MenuPage.h"
#include "session/screens/ScreenRefs.h"
#include "session/screens/SkinImport.h"
#include "session/state/FrameState.h"
#include "session/state/GameState.h"
#include "session/state/MenuCues.h"
#include "ui/SkinCreatorScreen.h"

namespace tevak2 {

void skinCreatorPage(ScreenRefs& s)
{
    FrameState& f = s.frame;
    beginMenuPage(s, true, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const int result = s.skinCreator.draw(s.ui, s.hud, f.pointer, s.input.mousePressed(0), s.input.mouseDown(0),
                                          static_cast<float>(s.world.now));
    endMenuPage(s);
    if (result == 1) {
        // The painted skin goes through the library like any import; a failed
        // store keeps the creator open with its reason on the banner.
        if (!applyImportedSkin(s.skinCreator.working, s.skin, s.skins, s.settings, s.world.interactiveRun, f.skinMessage,
                               s.world.now))
            return;
        // Has to follow the store: it sends s.skin, which applyImportedSkin has just replaced.
        shareSkinWithSession(s);
        s.cues.playConfirmCue();
        f.gameState = GameState::MainMenu;
        return;
    }
    if (result == 2 || menuBack(s.input)) {
        // A back press comes without an answer of 2, so the creator is opened again on its
        // starting skin here.
        if (result != 2)
            s.skinCreator.open(s.skinCreator.startSkin);
        s.cues.playBackCue();
        f.gameState = GameState::MainMenu;
    }
}

} // namespace tevak2
