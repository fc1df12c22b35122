#pragma once

// Constant colour data of the menu look (MenuKitTables.cpp).

#include <glm/vec4.hpp>

#include <cstdint>

namespace tevak2::menukit {

enum PaletteSlot : int {
    kSlotTitle,
    kSlotText,
    kSlotBright,
    kSlotMuted,
    kSlotDim,
    kSlotDisabled,
    kSlotAccent,
    kSlotGlow,
    kSlotCaret,
    kSlotSelection,
    kSlotIcon,
    kPaletteSlots
};

constexpr int kPaletteCount = 6;
constexpr int kMaterialRoleCount = 32;

// Palette rows: 0 Ribbonmenu, 1 Orbital, 2 Portalverse, 3 CubeBoot, 4 Corvanel, 5 Whitespace.
extern const glm::vec4 kPal[kPaletteCount][kPaletteSlots];
// One row per Material role, 0xRRGGBB in the column order light standard, light
// medium, light high, dark standard, dark medium, dark high.
extern const uint32_t kMdScheme[kMaterialRoleCount][6];

} // namespace tevak2::menukit
