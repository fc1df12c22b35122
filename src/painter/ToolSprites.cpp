/*
 * Holds the pixel templates and colours declared in the header, as constant data. A template is 16
 * strings of 16 characters, one character per pixel. The include also matters for linking: a const
 * at namespace scope is private to its source file unless an earlier extern declaration, as in the
 * header, makes it shared.
 */
#include "painter/ToolSprites.h"

namespace tevak2 {

namespace {

constexpr const char* kEmptySpriteRow = "................";

} // namespace

// The array bound does not check string lengths, and a missing row would become a null pointer, so
// an edited template needs exactly 16 rows of 16 characters.
const char* const kPickaxeSprite[16] = {
    kEmptySpriteRow,
    "....ooooooo.....",
    "...ollllllloo...",
    "..olmmsmmmmslo..",
    ".olmooowoommslo.",
    ".omo..ohwo..omo.",
    ".oo...ohwo...oo.",
    "......ohwo......",
    ".....ohwo.......",
    ".....ogwo.......",
    "....ohwo........",
    "....owwo........",
    "...ohwo.........",
    "...ogwo.........",
    "....oo..........",
    kEmptySpriteRow,
};

const char* const kAxeSprite[16] = {
    kEmptySpriteRow,
    ".......oooo.....",
    "......olmmloo...",
    ".....oolmmmslo..",
    ".....ohommmmslo.",
    ".....ohommmmslo.",
    ".....ogommmmslo.",
    ".....ohoolmmlo..",
    ".....ohwooooo...",
    "....ohwo........",
    "....owwo........",
    "...ohwo.........",
    "...ohwo.........",
    "..ogwo..........",
    "...oo...........",
    kEmptySpriteRow,
};

const char* const kShovelSprite[16] = {
    kEmptySpriteRow,
    "........oooo....",
    ".......olmmlo...",
    "......olmmmso...",
    "......olmmmso...",
    "......olmmso....",
    ".......omso.....",
    "......ogoo......",
    ".....ohwo.......",
    ".....ohwo.......",
    "....ohwo........",
    "....owwo........",
    "...ohwo.........",
    "..ogwo..........",
    "...oo...........",
    kEmptySpriteRow,
};

const char* const kSwordSprite[16] = {
    kEmptySpriteRow,
    "............oo..",
    "...........olo..",
    "..........olmo..",
    ".........olmso..",
    "........olmso...",
    ".......olmso....",
    "......olmso.....",
    "...oooolmso.....",
    "...ogglmso......",
    "....oggsooo.....",
    "....owwoggo.....",
    "...ohwoooo......",
    "..ogwo..........",
    "...oo...........",
    kEmptySpriteRow,
};

const MaterialColour kToolMaterials[5] = {
    {170, 134, 80}, {132, 132, 137}, {222, 224, 230}, {110, 220, 225}, {246, 216, 86},
};

// There is no stone here, so iron is index 1 against 2 in the tool list. Diamond and gold repeat
// the tool values, and a new tint has to be entered twice.
const MaterialColour kArmorMaterials[4] = {
    {150, 102, 60}, {190, 195, 205}, {110, 220, 225}, {246, 216, 86},
};

} // namespace tevak2
