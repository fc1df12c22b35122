#pragma once

// Skin facts shared by the widget sources.

#include "ui/MenuKit.h"

#include <glm/vec4.hpp>

namespace tevak2::widgetlook {

// The skin as a number; values outside 0..6 read as Ribbonmenu.
inline int widgetSkin()
{
    const int s = static_cast<int>(menukit::skin());
    return s >= 0 && s <= 6 ? s : 0;
}

// The colour of a slider's number and of a toggle's state text.
inline glm::vec4 valueColour()
{
    switch (widgetSkin()) {
    case 3: return menukit::mdColor(menukit::MaterialRole::Primary);
    case 5:
    case 6: return {1.0f, 1.0f, 1.0f, 1.0f};
    case 2:
    case 4: return menukit::colBright();
    case 1: return {0.55f, 0.21f, 0.025f, 1.0f};
    default: return {0.42f, 0.82f, 1.0f, 0.96f};
    }
}

} // namespace tevak2::widgetlook
