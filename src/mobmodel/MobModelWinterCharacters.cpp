/*
 * Builds the box models of two entity types by appending parts to the caller's vector.
 * winterCharacterModel picks the builder by type; a type it doesn't know leaves the vector
 * untouched and returns false. The shapes live mostly in constant row tables that appendRows turns
 * into parts, and code then adds what a row doesn't hold, such as pivots, arm angles and the chest
 * emblem. Some of those later steps address parts by index, so the order of the rows and of the
 * append calls is part of the model.
 */
#include "mobmodel/MobModelRows.h"
#include "mobmodel/MobModelShapes.h"

namespace tevak2::mobshape {

namespace {

// boymoderModel reaches into these rows by number: 2, 3, 8 and 10 get hip pivots, 4 and 5 get
// angles. Inserting, removing or moving a row before those shifts the indices, and the wrong boxes
// would then swing or tilt. The jacket's lighter trims are its base colour scaled, for example
// 0.07 * 1.3 = 0.091 in rows 6 and 7.
const ModelRow kBoymoderBody[] = {
    {{0.0f, 0.92f, 0.0f}, {0.58f, 0.56f, 0.36f}, {0.07f, 0.07f, 0.08f}, 0, kSame, 0, 0, 0.0f, PartRole::Body}, // 0
    {{0.0f, 1.4f, 0.0f}, {0.46f, 0.44f, 0.42f}, {0.97f, 0.9f, 0.86f}, 0, kSame, 0, 0, 0.0f, PartRole::Head}, // 1
    {{-0.11f, 0.33f, 0.0f}, {0.16f, 0.66f, 0.17f}, {0.09f, 0.085f, 0.1f}, 1, kSame, 0, 0, 0.0f, PartRole::Leg}, // 2
    {{0.11f, 0.33f, 0.0f}, {0.16f, 0.66f, 0.17f}, {0.09f, 0.085f, 0.1f}, -1, kSame, 0, 0, 0.0f, PartRole::Leg}, // 3
    {{0.235f, 1.11f, 0.16f}, {0.18f, 0.19f, 0.36f}, {0.07f, 0.07f, 0.08f}, 0, kSame, 0, 0, 0.0f, PartRole::Arm}, // 4
    {{-0.085f, 1.15f, 0.325f}, {0.18f, 0.19f, 0.8f}, {0.07f, 0.07f, 0.08f}, 0, kSame, 0, 0, 0.0f, PartRole::Arm}, // 5
    {{0.17f, 1.14f, 0.33f}, {0.19f, 0.17f, 0.11f}, {0.091f, 0.091f, 0.104f}, 0, kSame, 0, 0}, // 6
    {{0.13f, 1.19f, 0.65f}, {0.19f, 0.17f, 0.11f}, {0.091f, 0.091f, 0.104f}, 0, kSame, 0, 0}, // 7
    {{-0.11f, 0.61f, 0.0f}, {0.165f, 0.09f, 0.175f}, {0.97f, 0.9f, 0.86f}, 1, kSame, 0, 0}, // 8
    {{-0.11f, 0.04f, 0.05f}, {0.17f, 0.08f, 0.26f}, {0.072f, 0.068f, 0.08f}, 1, kSame, 0, kRowFoot}, // 9
    {{0.11f, 0.61f, 0.0f}, {0.165f, 0.09f, 0.175f}, {0.97f, 0.9f, 0.86f}, -1, kSame, 0, 0}, // 10
    {{0.11f, 0.04f, 0.05f}, {0.17f, 0.08f, 0.26f}, {0.072f, 0.068f, 0.08f}, -1, kSame, 0, kRowFoot}, // 11
    {{0.0f, 0.66f, 0.0f}, {0.6f, 0.06f, 0.38f}, {0.0875f, 0.0875f, 0.1f}, 0, kSame, 0, 0}, // 12
    {{0.0f, 1.18f, 0.0f}, {0.3f, 0.07f, 0.3f}, {0.098f, 0.098f, 0.112f}, 0, kSame, 0, 0}, // 13
    {{0.0f, 1.17f, -0.2f}, {0.44f, 0.18f, 0.14f}, {0.0805f, 0.0805f, 0.092f}, 0, kSame, 0, 0}, // 14
    {{-0.32f, 1.06f, 0.0f}, {0.14f, 0.18f, 0.24f}, {0.07f, 0.07f, 0.08f}, 0, kSame, 0, 0}, // 15
    {{0.32f, 1.06f, 0.0f}, {0.14f, 0.18f, 0.24f}, {0.07f, 0.07f, 0.08f}, 0, kSame, 0, 0}, // 16
    {{0.0f, 0.8f, 0.182f}, {0.32f, 0.13f, 0.02f}, {0.105f, 0.105f, 0.12f}, 0, kSame, 0, kRowDetail}, // 17
};

// The trailing numbers are part indices in the finished model and start at 52 because 18 body rows
// and 34 emblem tiles (26 from the glyphs, 8 extras) come first. Changing the emblem shifts them.
const ModelRow kBoymoderHairAndFace[] = {
    {{0.0f, 1.64f, -0.01f}, {0.5f, 0.1f, 0.47f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, 0}, // 52
    {{0.0f, 1.2f, -0.235f}, {0.52f, 0.7f, 0.1f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, 0}, // 53
    {{-0.255f, 1.3f, -0.02f}, {0.07f, 0.58f, 0.42f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, 0}, // 54
    {{-0.21f, 1.06f, 0.1f}, {0.1f, 0.22f, 0.08f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, 0}, // 55
    {{0.255f, 1.3f, -0.02f}, {0.07f, 0.58f, 0.42f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, 0}, // 56
    {{0.21f, 1.06f, 0.1f}, {0.1f, 0.22f, 0.08f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, 0}, // 57
    {{0.0f, 1.555f, 0.218f}, {0.48f, 0.11f, 0.05f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, 0}, // 58
    {{-0.18f, 1.495f, 0.225f}, {0.07f, 0.04f, 0.04f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, kRowDetail}, // 59
    {{-0.09f, 1.495f, 0.225f}, {0.07f, 0.04f, 0.04f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, kRowDetail}, // 60
    {{0.0f, 1.495f, 0.225f}, {0.07f, 0.04f, 0.04f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, kRowDetail}, // 61
    {{0.09f, 1.495f, 0.225f}, {0.07f, 0.04f, 0.04f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, kRowDetail}, // 62
    {{0.18f, 1.495f, 0.225f}, {0.07f, 0.04f, 0.04f}, {0.2f, 0.15f, 0.15f}, 0, kSame, 0, kRowDetail}, // 63
    {{-0.1f, 1.41f, 0.212f}, {0.1f, 0.02f, 0.012f}, {0.04f, 0.03f, 0.04f}, 0, kSame, 0, kRowDetail | kRowEye}, // 64
    {{-0.15f, 1.42f, 0.212f}, {0.02f, 0.02f, 0.012f}, {0.04f, 0.03f, 0.04f}, 0, kSame, 0, kRowDetail}, // 65
    {{-0.13f, 1.355f, 0.211f}, {0.08f, 0.035f, 0.01f}, {0.98f, 0.62f, 0.68f}, 0, kSame, 0, kRowDetail}, // 66
    {{0.1f, 1.41f, 0.212f}, {0.1f, 0.02f, 0.012f}, {0.04f, 0.03f, 0.04f}, 0, kSame, 0, kRowDetail | kRowEye}, // 67
    {{0.15f, 1.42f, 0.212f}, {0.02f, 0.02f, 0.012f}, {0.04f, 0.03f, 0.04f}, 0, kSame, 0, kRowDetail}, // 68
    {{0.13f, 1.355f, 0.211f}, {0.08f, 0.035f, 0.01f}, {0.98f, 0.62f, 0.68f}, 0, kSame, 0, kRowDetail}, // 69
    {{-0.018f, 1.3f, 0.212f}, {0.03f, 0.016f, 0.012f}, {0.04f, 0.03f, 0.04f}, 0, kSame, 0, kRowDetail, -0.6f}, // 70
    {{0.018f, 1.3f, 0.212f}, {0.03f, 0.016f, 0.012f}, {0.04f, 0.03f, 0.04f}, 0, kSame, 0, kRowDetail, 0.6f}, // 71
};

// The chest emblem: three 3 x 5 glyphs, then the pixels that join and extend them.
constexpr const char* kBoymoderGlyphs[3][5] = {
    {"x..", "x..", "xxx", "x.x", "xxx"},
    {"...", "xxx", "x.x", "xxx", "..."},
    {"...", "x.x", "x.x", "xxx", "..x"},
};
// Column and row pairs in the same grid as the glyphs, where glyph g starts at column 4 * g. Rows
// may be negative (above the glyph tops) or past 4 (below them): {7, 0} fills the gap column
// before the third glyph, and {10, 5} continues its last pixel downwards.
constexpr int kBoymoderEmblemExtras[8][2] = {{7, 0}, {8, -1}, {9, -2}, {8, -2}, {9, -1}, {10, 5}, {9, 6}, {8, 6}};

// Adds one emblem tile for a grid cell. Rows count downwards as in the glyph text, so a larger row
// gives a smaller y.
void boymoderEmblemPixel(std::vector<Part>& parts, int column, int row)
{
    // Column 4, row 2 gives x = -0.165 + 0.112 = -0.053 and y = 1.12 - 0.056 = 1.064. The z of
    // 0.185 lies just outside the torso's front face at 0.36 / 2 = 0.18, so the tile shows on the
    // cloth.
    const glm::vec3 c(-0.165f + 0.028f * static_cast<float>(column), 1.12f - 0.028f * static_cast<float>(row), 0.185f);
    // A tile is 0.0294 wide on a grid step of 0.028, so neighbours overlap slightly and no seam
    // shows between them.
    addBox(parts, c, {0.0294f, 0.0294f, 0.012f}, {0.84f, 0.05f, 0.07f}, 0).detail = 1;
}

// Expects an empty vector: the indices below count from its start, so parts already in it would
// receive the pivots and angles meant for this body.
void boymoderModel(std::vector<Part>& parts)
{
    appendRows(parts, kBoymoderBody);
    // The legs and the skin above the knees swing about the hips.
    for (size_t i : {2u, 3u, 8u, 10u}) {
        // Each pivot takes its part's own x and a height of 0.68, just above the leg's top at 0.33
        // + 0.33 = 0.66. A leg and the skin band on it share the same x, so they turn about the
        // same point and stay together.
        parts[i].hasPivot = 1;
        parts[i].pivot = {parts[i].center.x, 0.68f, 0.0f};
    }
    // These angles and the boxes of rows 6 and 7 belong together. With yaw 0.585 the 0.8 long arm
    // 5 reaches 0.4 * sin(0.585) = 0.22 to the side of its centre, so its front end comes to about
    // x = 0.135, where row 7 sits at 0.13. Changing an angle means moving the box at that arm's
    // end too.
    parts[4].pitch = -0.17f;
    parts[4].yaw = -0.386f;
    parts[5].pitch = -0.13f;
    parts[5].yaw = 0.585f;
    // Three columns of glyph and one blank make the step of 4, so the last glyph's last column is
    // 4 * 2 + 2 = 10.
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r < 5; ++r)
            for (int j = 0; j < 3; ++j)
                if (kBoymoderGlyphs[g][r][j] == 'x')
                    boymoderEmblemPixel(parts, 4 * g + j, r);
    for (const auto& px : kBoymoderEmblemExtras)
        boymoderEmblemPixel(parts, px[0], px[1]);
    appendRows(parts, kBoymoderHairAndFace);
}

// No code here addresses these rows by index. Shades derive from the coat colour: the legs are
// 0.75 of it (0.56 * 0.75 = 0.42) and the thin bands of rows 12 to 14 are 0.88 of it, so a new
// coat colour means recomputing both.
const ModelRow kWinterRows[] = {
    {{0.0f, 0.98f, 0.0f}, {0.56f, 0.56f, 0.36f}, {0.56f, 0.78f, 0.96f}, 0, kSame, 0, 0, 0.0f, PartRole::Body}, // 0
    {{0.0f, 1.46f, 0.0f}, {0.44f, 0.44f, 0.42f}, {0.98f, 0.91f, 0.86f}, 0, kSame, 0, 0, 0.0f, PartRole::Head}, // 1
    {{-0.11f, 0.36f, 0.0f}, {0.16f, 0.72f, 0.17f}, {0.42f, 0.585f, 0.72f}, 1, kSame, 0, 0, 0.0f, PartRole::Leg}, // 2
    {{0.11f, 0.36f, 0.0f}, {0.16f, 0.72f, 0.17f}, {0.42f, 0.585f, 0.72f}, -1, kSame, 0, 0, 0.0f, PartRole::Leg}, // 3
    {{-0.37f, 0.97f, 0.0f}, {0.18f, 0.54f, 0.2f}, {0.56f, 0.78f, 0.96f}, -1, kSame, 0, 0, 0.0f, PartRole::Arm}, // 4
    {{0.37f, 0.97f, 0.0f}, {0.18f, 0.54f, 0.2f}, {0.56f, 0.78f, 0.96f}, 1, kSame, 0, 0, 0.0f, PartRole::Arm}, // 5
    {{-0.11f, 0.06f, 0.05f}, {0.19f, 0.12f, 0.28f}, {0.9f, 0.92f, 0.96f}, 1, kSame, 0, kRowFoot}, // 6
    {{-0.37f, 0.67f, 0.01f}, {0.19f, 0.1f, 0.2f}, {0.96f, 0.58f, 0.76f}, 0, kSame, 0, 0}, // 7
    {{-0.11f, 0.16f, 0.0f}, {0.19f, 0.06f, 0.2f}, {0.98f, 0.98f, 0.97f}, 0, kSame, 0, 0}, // 8
    {{0.11f, 0.06f, 0.05f}, {0.19f, 0.12f, 0.28f}, {0.9f, 0.92f, 0.96f}, -1, kSame, 0, kRowFoot}, // 9
    {{0.37f, 0.67f, 0.01f}, {0.19f, 0.1f, 0.2f}, {0.96f, 0.58f, 0.76f}, 0, kSame, 0, 0}, // 10
    {{0.11f, 0.16f, 0.0f}, {0.19f, 0.06f, 0.2f}, {0.98f, 0.98f, 0.97f}, 0, kSame, 0, 0}, // 11
    {{0.0f, 0.86f, 0.0f}, {0.585f, 0.03f, 0.375f}, {0.4928f, 0.6864f, 0.8448f}, 0, kSame, 0, 0}, // 12
    {{0.0f, 1.01f, 0.0f}, {0.585f, 0.03f, 0.375f}, {0.4928f, 0.6864f, 0.8448f}, 0, kSame, 0, 0}, // 13
    {{0.0f, 1.16f, 0.0f}, {0.585f, 0.03f, 0.375f}, {0.4928f, 0.6864f, 0.8448f}, 0, kSame, 0, 0}, // 14
    {{0.0f, 0.71f, 0.0f}, {0.6f, 0.07f, 0.39f}, {0.98f, 0.98f, 0.97f}, 0, kSame, 0, 0}, // 15
    {{0.0f, 1.24f, 0.0f}, {0.48f, 0.1f, 0.4f}, {0.96f, 0.58f, 0.76f}, 0, kSame, 0, 0}, // 16
    {{0.12f, 1.05f, 0.19f}, {0.1f, 0.26f, 0.04f}, {0.96f, 0.58f, 0.76f}, 0, kSame, 0, 0}, // 17
    {{0.0f, 1.71f, 0.0f}, {0.48f, 0.12f, 0.46f}, {0.64f, 0.84f, 1.0f}, 0, kSame, 0, 0}, // 18
    {{0.0f, 1.82f, 0.0f}, {0.12f, 0.12f, 0.12f}, {0.98f, 0.98f, 0.97f}, 0, kSame, 0, kRowRound}, // 19
    {{0.0f, 1.66f, 0.0f}, {0.5f, 0.05f, 0.48f}, {0.98f, 0.98f, 0.97f}, 0, kSame, 0, 0}, // 20
    {{0.0f, 1.28f, -0.235f}, {0.48f, 0.6f, 0.1f}, {0.93f, 0.95f, 1.0f}, 0, kSame, 0, 0}, // 21
    {{-0.25f, 1.38f, -0.02f}, {0.06f, 0.4f, 0.4f}, {0.93f, 0.95f, 1.0f}, 0, kSame, 0, 0}, // 22
    {{0.25f, 1.38f, -0.02f}, {0.06f, 0.4f, 0.4f}, {0.93f, 0.95f, 1.0f}, 0, kSame, 0, 0}, // 23
    {{0.0f, 1.6f, 0.22f}, {0.44f, 0.07f, 0.04f}, {0.93f, 0.95f, 1.0f}, 0, kSame, 0, 0}, // 24
    {{-0.1f, 1.46f, 0.212f}, {0.07f, 0.08f, 0.012f}, {0.1f, 0.14f, 0.3f}, 0, kSame, 0, kRowDetail | kRowEye}, // 25
    {{-0.085f, 1.48f, 0.219f}, {0.02f, 0.02f, 0.01f}, {0.98f, 0.98f, 0.97f}, 0, kSame, 0, kRowDetail}, // 26
    {{-0.14f, 1.4f, 0.211f}, {0.07f, 0.03f, 0.01f}, {0.98f, 0.66f, 0.72f}, 0, kSame, 0, kRowDetail}, // 27
    {{0.1f, 1.46f, 0.212f}, {0.07f, 0.08f, 0.012f}, {0.1f, 0.14f, 0.3f}, 0, kSame, 0, kRowDetail | kRowEye}, // 28
    {{0.115f, 1.48f, 0.219f}, {0.02f, 0.02f, 0.01f}, {0.98f, 0.98f, 0.97f}, 0, kSame, 0, kRowDetail}, // 29
    {{0.14f, 1.4f, 0.211f}, {0.07f, 0.03f, 0.01f}, {0.98f, 0.66f, 0.72f}, 0, kSame, 0, kRowDetail}, // 30
};

void winterModel(std::vector<Part>& parts)
{
    appendRows(parts, kWinterRows);
    // The mouth's z of 0.212 puts it just in front of the head's front face, which is at 0.42 / 2
    // = 0.21.
    modelMouth(parts, {0.0f, 1.36f, 0.212f}, 0.08f, {0.16f, 0.07f, 0.07f});
}

} // namespace

// The unnamed last argument has no effect on either model.
bool winterCharacterModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    if (type == EntityType::Boymoder) {
        boymoderModel(parts);
        return true;
    }
    if (type == EntityType::Winter) {
        winterModel(parts);
        return true;
    }
    return false;
}

} // namespace tevak2::mobshape
