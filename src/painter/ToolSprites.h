#pragma once

// The four tool templates and the material colours of the tool and armour icons,
// shared by the block tile painter's families and the themed painters.

namespace tevak2 {

struct MaterialColour {
    int r, g, b;
};

extern const char* const kPickaxeSprite[16];
extern const char* const kAxeSprite[16];
extern const char* const kShovelSprite[16];
extern const char* const kSwordSprite[16];

// Wood, stone, iron, diamond, gold.
extern const MaterialColour kToolMaterials[5];
// Leather, iron, diamond, gold.
extern const MaterialColour kArmorMaterials[4];

} // namespace tevak2
