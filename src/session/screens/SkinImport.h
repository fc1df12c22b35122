#pragma once

// Importing a player skin, and the banner that tells how it went.

#include <string>

namespace tevak2 {

struct Session;
struct Settings;
struct PlayerSkin;
class PlayerSkinRenderer;

struct SkinBanner {
    std::string text;
    double until = 0.0;
};

// Stores an imported skin in the library and makes it the player's; false when
// it could not be stored, which changes nothing but the banner.
bool applyImportedSkin(PlayerSkin skin, PlayerSkin& playerSkin, PlayerSkinRenderer& renderer, Settings& settings,
                       bool interactiveRun, SkinBanner& banner, double now);
// The player's skin to the host or client of the session, when there is one.
void shareSkinWithSession(Session& s);

} // namespace tevak2
