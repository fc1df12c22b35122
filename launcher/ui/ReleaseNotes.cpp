#include "ui/Content.h"

namespace tevak2::launcher {

// Newest first. An empty line is a gap, "- " starts a bullet, anything else is a heading.
const std::string_view RELEASE_NOTES =
    "Launcher 0.1.196\n"
    "\n"
    "- Installs, verifies and starts the game from one window.\n"
    "- Every download is checked against its SHA-256 before anything is unpacked.\n"
    "- When the update server cannot be reached, the installed build starts instead.\n"
    "- Invite links open the game and join your friend's world without a click.\n"
    "- Older builds stay installed and can be started from the versions list.\n"
    "\n"
    "Game updates\n"
    "What changed in the game itself, newest first.\n"
    "\n"
    "March 14, 2025 | Deep Water\n"
    "- Underwater villages with lanterns, kelp gardens and sunken roads.\n"
    "- Ribbon fish drift through the deep trenches at night.\n"
    "- Breath bubbles last longer near glowing coral.\n"
    "- Boats no longer sink when a player stands at the bow.\n"
    "\n"
    "February 2, 2025 | Friends Online\n"
    "- Invite links: share one and your friends join your world.\n"
    "- Hosts see who is joining and can turn a guest away.\n"
    "- Chat keeps the last two hundred lines.\n"
    "\n"
    "December 19, 2024 | Winter Lights\n"
    "- Lanterns and torches light snow with a warm glow.\n"
    "- Frozen lakes crack under heavy mobs and hold under players.\n"
    "- New wool colours for festive banners.\n"
    "- Faster chunk loading on large worlds.\n"
    "\n"
    "November 7, 2024 | Underground Rivers\n"
    "- Deeper caves with underground rivers and waterfalls.\n"
    "- Cliffs along the coast, with nests and hidden ledges.\n"
    "- Torches placed on walls no longer float after a block breaks.\n";

}  // namespace tevak2::launcher
