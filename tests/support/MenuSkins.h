#pragma once

#include "ui/MenuKit.h"

namespace tevak2::uitest {

// Every menu-kit skin, in enum order.
inline constexpr menukit::Skin kAllSkins[] = {menukit::Skin::Ribbonmenu, menukit::Skin::Orbital,
                                              menukit::Skin::Portalverse, menukit::Skin::Tonal3,
                                              menukit::Skin::CubeBoot, menukit::Skin::Corvanel,
                                              menukit::Skin::Whitespace};

} // namespace tevak2::uitest
