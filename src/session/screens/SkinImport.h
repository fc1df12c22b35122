#pragma once

// Importing a player skin, and the banner that tells how it went.

#include "session/state/SkinBanner.h"

#include <string>

namespace tevak2 {

struct ScreenRefs;
struct Settings;
struct PlayerSkin;
class PlayerSkinRenderer;

// Stores an imported skin in the library and makes it the player's; false when
// it could not be stored, which changes nothing but the banner.
bool applyImportedSkin(PlayerSkin skin, PlayerSkin& playerSkin, PlayerSkinRenderer& renderer, Settings& settings,
                       bool interactiveRun, SkinBanner& banner, double now);
// The player's skin to the host or client of the session, when there is one.
void shareSkinWithSession(ScreenRefs& s);

} // namespace tevak2
