#pragma once

// The skin creator as a page of the title menus.

namespace tevak2 {

struct ScreenRefs;

// One frame of the creator: SAVE SKIN stores and wears the painted skin,
// CANCEL or Escape goes back to the main menu with the skin unchanged.
void skinCreatorPage(ScreenRefs& s);

} // namespace tevak2
