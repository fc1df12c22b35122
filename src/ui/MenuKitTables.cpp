/*
 * Holds the menu kit's two constant colour tables; there is no logic here, and other code selects
 * a colour by row and column. kPal has one row per palette and one column per use, as RGBA floats
 * from 0 to 1. kMdScheme is turned the other way: one row per colour role and one column per
 * scheme variant, as packed hex values without alpha. Position is the only key in both, so the
 * order of rows and columns is part of the contract with the code that indexes them. The counts
 * they are checked against come from outside this code.
 */
#include "ui/MenuKitTables.h"

#include <iterator>

namespace tevak2::menukit {

// clang-format off
const glm::vec4 kPal[][kPaletteSlots] = {
    { // cool blue-white on navy glass
        {0.95f, 0.98f, 1.0f, 1.0f},    // title
        {0.94f, 0.97f, 1.0f, 1.0f},    // text
        {1.0f, 1.0f, 1.0f, 1.0f},      // bright
        {0.55f, 0.66f, 0.82f, 0.9f},   // muted
        {0.44f, 0.55f, 0.74f, 0.82f},  // dim
        {0.4f, 0.48f, 0.62f, 0.6f},    // disabled
        {0.42f, 0.74f, 1.0f, 1.0f},    // accent
        {0.45f, 0.75f, 1.0f, 1.0f},    // glow
        {0.92f, 0.98f, 1.0f, 1.0f},    // caret
        {0.3f, 0.6f, 1.0f, 0.38f},     // selection
        {0.6f, 0.74f, 0.94f, 0.78f},   // icon
    },
    { // dark ink with an orange accent on paper
        {0.106f, 0.145f, 0.212f, 1.0f},
        {0.129f, 0.169f, 0.239f, 1.0f},
        {0.055f, 0.086f, 0.137f, 1.0f},
        {0.365f, 0.427f, 0.514f, 0.95f},
        {0.325f, 0.38f, 0.451f, 1.0f},
        {0.62f, 0.66f, 0.71f, 0.75f},
        {0.949f, 0.404f, 0.055f, 1.0f},
        {1.0f, 0.612f, 0.243f, 1.0f},
        {0.129f, 0.169f, 0.239f, 1.0f},
        {0.949f, 0.404f, 0.055f, 0.34f},
        {0.42f, 0.48f, 0.56f, 0.85f},
    },
    { // toxic green
        {0.86f, 1.0f, 0.72f, 1.0f},
        {0.91f, 1.0f, 0.84f, 1.0f},
        {0.72f, 1.0f, 0.18f, 1.0f},
        {0.54f, 0.78f, 0.66f, 0.94f},
        {0.4f, 0.64f, 0.55f, 0.9f},
        {0.36f, 0.48f, 0.43f, 0.7f},
        {0.42f, 0.94f, 0.22f, 1.0f},
        {0.55f, 1.0f, 0.2f, 1.0f},
        {0.82f, 1.0f, 0.52f, 1.0f},
        {0.36f, 0.96f, 0.28f, 0.34f},
        {0.48f, 0.78f, 0.66f, 0.84f},
    },
    { // white with a violet accent
        {0.96f, 0.97f, 1.0f, 1.0f},
        {0.92f, 0.94f, 1.0f, 1.0f},
        {0.6f, 0.9f, 1.0f, 1.0f},
        {0.61f, 0.64f, 0.78f, 0.94f},
        {0.45f, 0.47f, 0.62f, 0.9f},
        {0.34f, 0.35f, 0.44f, 0.68f},
        {0.55f, 0.36f, 1.0f, 1.0f},
        {0.3f, 0.82f, 1.0f, 1.0f},
        {0.82f, 0.92f, 1.0f, 1.0f},
        {0.48f, 0.28f, 1.0f, 0.38f},
        {0.55f, 0.61f, 0.88f, 0.82f},
    },
    { // white with a yellow accent on brown
        {1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 0.0f, 1.0f},
        {0.7f, 0.7f, 0.7f, 0.95f},
        {0.55f, 0.55f, 0.55f, 0.9f},
        {0.4f, 0.4f, 0.4f, 0.7f},
        {1.0f, 1.0f, 0.0f, 1.0f},
        {1.0f, 0.92f, 0.2f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.8f, 0.7f, 0.2f, 0.4f},
        {0.78f, 0.78f, 0.78f, 0.9f},
    },
    { // pure white on black
        {1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.7f, 0.7f, 0.7f, 0.95f},
        {0.62f, 0.62f, 0.62f, 0.92f},
        {0.4f, 0.4f, 0.4f, 0.75f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 0.3f},
        {0.72f, 0.72f, 0.72f, 0.9f},
    },
};
// Stops the build when a palette is added or removed without changing kPaletteCount. It counts
// rows only: two swapped palettes would still pass, and a row with too few colours would have its
// remaining slots filled with zeros, which is fully transparent black. A new palette must
// therefore list its colours in the slot order that is labelled on the first row alone. For
// example, kPal[1][6] is the accent of the paper palette, the orange 0.949, 0.404, 0.055. The
// tenth entry, selection, keeps an alpha between 0.3 and 0.4 in every row.
static_assert(std::size(kPal) == kPaletteCount);

// A Tonal 3 scheme built around 6750A4.
const uint32_t kMdScheme[][6] = {
    {0x4F378A, 0x3E2578, 0x33196E, 0xCFBCFF, 0xE3D6FF, 0xF5EDFF}, // Primary
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x381E72, 0x2C1067, 0x000000}, // OnPrimary
    {0x6750A4, 0x6750A4, 0x513A8D, 0x6750A4, 0x9A83DB, 0xCCB8FF}, // PrimaryContainer
    {0xE0D2FF, 0xFFFFFF, 0xFFFFFF, 0xE0D2FF, 0x000000, 0x0F0033}, // OnPrimaryContainer
    {0x63597C, 0x3A3151, 0x302747, 0xCDC0E9, 0xE3D6FF, 0xF5EDFF}, // Secondary
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x342B4B, 0x292140, 0x000000}, // OnSecondary
    {0xE1D4FD, 0x72688B, 0x4D4465, 0x4D4465, 0x968BB1, 0xC9BDE5}, // SecondaryContainer
    {0x645A7D, 0xFFFFFF, 0xFFFFFF, 0xBFB2DA, 0x000000, 0x0E0624}, // OnSecondaryContainer
    {0x762A5B, 0x61184A, 0x540C3F, 0xFFAEDB, 0xFFCFE7, 0xFFEBF3}, // Tertiary
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x5A1243, 0x4C0438, 0x000000}, // OnTertiary
    {0x924274, 0x924274, 0x782D5E, 0x924274, 0xCD73A8, 0xFFA8D9}, // TertiaryContainer
    {0xFFCAE5, 0xFFFFFF, 0xFFFFFF, 0xFFCAE5, 0x000000, 0x1F0015}, // OnTertiaryContainer
    {0xBA1A1A, 0x740006, 0x600004, 0xFFB4AB, 0xFFD2CC, 0xFFECE9}, // Error
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x690005, 0x540003, 0x000000}, // OnError
    {0xFFDAD6, 0xCF2C27, 0x98000A, 0x93000A, 0xFF5449, 0xFFAEA4}, // ErrorContainer
    {0x93000A, 0xFFFFFF, 0xFFFFFF, 0xFFDAD6, 0x000000, 0x220001}, // OnErrorContainer
    {0xFDF7FF, 0xFDF7FF, 0xFDF7FF, 0x141218, 0x141218, 0x141218}, // Surface
    {0x1D1B20, 0x121016, 0x000000, 0xE6E0E9, 0xFFFFFF, 0xFFFFFF}, // OnSurface
    {0x494551, 0x383440, 0x000000, 0xCBC4D2, 0xE1DAE8, 0xFFFFFF}, // OnSurfaceVariant
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x0F0D13, 0x08070B, 0x000000}, // SurfaceContainerLowest
    {0xF8F2FA, 0xF8F2FA, 0xF5EFF7, 0x1D1B20, 0x1F1D22, 0x211F24}, // SurfaceContainerLow
    {0xF2ECF4, 0xECE6EE, 0xE6E0E9, 0x211F24, 0x29272D, 0x322F35}, // SurfaceContainer
    {0xECE6EE, 0xE1DBE3, 0xD8D2DA, 0x2B292F, 0x343138, 0x3D3A41}, // SurfaceContainerHigh
    {0xE6E0E9, 0xD5D0D8, 0xCAC5CC, 0x36343A, 0x3F3C43, 0x48464C}, // SurfaceContainerHighest
    {0xDED8E0, 0xCAC5CC, 0xBCB7BF, 0x141218, 0x141218, 0x141218}, // SurfaceDim
    {0xFDF7FF, 0xFDF7FF, 0xFDF7FF, 0x3B383E, 0x46434A, 0x524F55}, // SurfaceBright
    {0x7A7582, 0x55505D, 0x2E2A35, 0x948E9C, 0xB6AFBD, 0xF5EDFC}, // Outline
    {0xCBC4D2, 0x706B78, 0x4B4753, 0x494551, 0x948E9B, 0xC7C0CE}, // OutlineVariant
    {0x322F35, 0x322F35, 0x322F35, 0xE6E0E9, 0xE6E0E9, 0xE6E0E9}, // InverseSurface
    {0xF5EFF7, 0xF5EFF7, 0xFFFFFF, 0x322F35, 0x2B292F, 0x000000}, // InverseOnSurface
    {0xCFBCFF, 0xCFBCFF, 0xCFBCFF, 0x6750A4, 0x50398B, 0x50398B}, // InversePrimary
    {0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000}, // Scrim
};
// Ties the number of rows to the number of roles, but not their order; the role name at the end of
// each row is a comment that the compiler does not check. In each row the first three columns
// belong to light schemes and the last three to dark ones: row 16, Surface, holds FDF7FF in
// columns 0 to 2 and 141218 in columns 3 to 5. A role and its On partner are chosen to contrast
// within the same column, so edit them together and never combine them across columns. The values
// have no alpha, so opacity has to come from whoever reads them.
static_assert(std::size(kMdScheme) == kMaterialRoleCount);
// clang-format on

} // namespace tevak2::menukit
