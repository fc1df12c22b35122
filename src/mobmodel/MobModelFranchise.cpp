/*
 * Builds the models of several character types, mostly from tables of box rows. franchiseModel
 * picks a case by type: it appends one table, adds rows on top of a modelBiped figure, or calls a
 * helper that appends a table and then edits chosen entries by index. Those edits count from the
 * start of the list, so they need it empty on entry and depend on the order of the rows. An
 * unknown type adds nothing and returns false.
 */
#include "mobmodel/MobModelRows.h"
#include "mobmodel/MobModelShapes.h"

namespace tevak2::mobshape {

namespace {

// Row order matters: brewlingModel changes entries 1, 12, 13 and 14 by number, so a row added or
// moved here must be matched there. The fourth value is the swing; an arm has the opposite sign to
// the leg on its side, and shoe and glove follow their limb.
const ModelRow kSiplingRows[] = {
    {{0.0f, 0.805f, 0.0f}, {0.42f, 0.35f, 0.26f}, {0.1f, 0.1f, 0.1f}, 0, kSame, 0, 0}, // 0
    {{0.0f, 0.61f, 0.0f}, {0.46f, 0.14f, 0.28f}, {0.85f, 0.05f, 0.05f}, 0, kSame, 0, 0}, // 1
    {{-0.15f, 0.28f, 0.0f}, {0.14f, 0.56f, 0.14f}, {0.1f, 0.1f, 0.1f}, 1, kSame, 0, 0}, // 2
    {{0.15f, 0.28f, 0.0f}, {0.14f, 0.56f, 0.14f}, {0.1f, 0.1f, 0.1f}, -1, kSame, 0, 0}, // 3
    {{-0.15f, 0.05f, 0.04f}, {0.18f, 0.1f, 0.22f}, {0.85f, 0.65f, 0.15f}, 1, kSame, 0, 0}, // 4
    {{0.15f, 0.05f, 0.04f}, {0.18f, 0.1f, 0.22f}, {0.85f, 0.65f, 0.15f}, -1, kSame, 0, 0}, // 5
    {{-0.28f, 0.805f, 0.0f}, {0.12f, 0.35f, 0.12f}, {0.1f, 0.1f, 0.1f}, -1, kSame, 0, 0}, // 6
    {{0.28f, 0.805f, 0.0f}, {0.12f, 0.35f, 0.12f}, {0.1f, 0.1f, 0.1f}, 1, kSame, 0, 0}, // 7
    {{-0.28f, 0.61f, 0.0f}, {0.16f, 0.12f, 0.16f}, {0.95f, 0.95f, 0.95f}, -1, kSame, 0, 0}, // 8
    {{0.28f, 0.61f, 0.0f}, {0.16f, 0.12f, 0.16f}, {0.95f, 0.95f, 0.95f}, 1, kSame, 0, 0}, // 9
    {{0.0f, 1.29f, 0.0f}, {0.48f, 0.36f, 0.48f}, {0.95f, 0.95f, 0.95f}, 0, kSame, 0, 0}, // 10
    {{0.26f, 1.29f, 0.0f}, {0.1f, 0.22f, 0.18f}, {0.95f, 0.95f, 0.95f}, 0, kSame, 0, 0}, // 11
    {{0.0f, 1.27f, 0.26f}, {0.1f, 0.1f, 0.1f}, {0.85f, 0.05f, 0.05f}, 0, kSame, 0, 0}, // 12
    {{0.08f, 1.53f, -0.05f}, {0.08f, 0.12f, 0.08f}, {0.95f, 0.95f, 0.95f}, 0, {0.85f, 0.05f, 0.05f}, 3, 0}, // 13
    {{0.11f, 1.61f, -0.05f}, {0.14f, 0.08f, 0.08f}, {0.95f, 0.95f, 0.95f}, 0, {0.85f, 0.05f, 0.05f}, 3, 0}, // 14
};

// Placed over a figure built by modelBiped with height 1.85, so these heights need to change with
// it. The five tall rows form a mirrored fan: x -0.32 with 0.7 against x 0.32 with -0.7, the
// middle one untilted and highest at 2.14.
const ModelRow kJorvHeadgear[] = {
    {{0.0f, 1.96f, -0.04f}, {0.56f, 0.22f, 0.56f}, {0.66f, 0.85f, 0.95f}, 0, {0.5f, 0.7f, 0.85f}, 0, 0}, // 15
    {{0.0f, 1.7f, 0.27f}, {0.34f, 0.05f, 0.04f}, {0.62f, 0.78f, 0.9f}, 0, {0.5f, 0.7f, 0.85f}, 0, 0}, // 16
    {{-0.32f, 2.06f, -0.035f}, {0.14f, 0.35f, 0.26f}, {0.61f, 0.83f, 0.92f}, 0, kSame, 0, 0, 0.7f}, // 17
    {{-0.16f, 2.1f, -0.035f}, {0.14f, 0.35f, 0.26f}, {0.61f, 0.83f, 0.92f}, 0, kSame, 0, 0, 0.35f}, // 18
    {{0.0f, 2.14f, -0.035f}, {0.14f, 0.35f, 0.26f}, {0.61f, 0.83f, 0.92f}, 0, kSame, 0, 0}, // 19
    {{0.16f, 2.1f, -0.035f}, {0.14f, 0.35f, 0.26f}, {0.61f, 0.83f, 0.92f}, 0, kSame, 0, 0, -0.35f}, // 20
    {{0.32f, 2.06f, -0.035f}, {0.14f, 0.35f, 0.26f}, {0.61f, 0.83f, 0.92f}, 0, kSame, 0, 0, -0.7f}, // 21
    {{0.0f, 1.24f, 0.172f}, {0.26f, 0.51f, 0.03f}, {0.37f, 0.77f, 0.82f}, 0, kSame, 0, 0}, // 22
};

// The values left out at the end take their defaults from ModelRow.
const ModelRow kDilbyCap = {{0.0f, 1.58f, -0.02f}, {0.54f, 0.16f, 0.54f}, {0.42f, 0.28f, 0.15f}, 0, {0.3f, 0.2f, 0.1f}};

// gurgleHalvornModel edits rows 3, 4 and 5 by number, so their places must hold. The accent of
// rows 0 and 2 is 82% of their own colour and 18% of row 1's accent: 0.92 * 0.82 + 0.7 * 0.18 =
// 0.8804.
const ModelRow kGurgleRows[] = {
    {{0.0f, 0.28f, 0.05f}, {0.66f, 0.56f, 0.62f}, {0.92f, 0.93f, 0.95f}, 0, {0.8804f, 0.8922f, 0.9194f}, 6, 0}, // 0
    {{0.0f, 0.7f, -0.28f}, {0.66f, 0.5f, 0.16f}, {0.92f, 0.93f, 0.95f}, 0, {0.7f, 0.72f, 0.78f}, 0, 0}, // 1
    {{0.0f, 0.56f, 0.08f}, {0.66f, 0.12f, 0.64f}, {0.92f, 0.93f, 0.95f}, 0, {0.8804f, 0.8922f, 0.9194f}, 6, 0}, // 2
    {{0.0f, 0.74f, 0.06f}, {0.16f, 0.26f, 0.16f}, {0.82f, 0.64f, 0.5f}, 0, {0.6f, 0.42f, 0.3f}, 0, 0}, // 3
    {{0.0f, 1.02f, 0.06f}, {0.4f, 0.4f, 0.4f}, {0.82f, 0.64f, 0.5f}, 0, {0.6f, 0.42f, 0.3f}, 0, 0}, // 4
    {{0.0f, 1.23f, 0.04f}, {0.42f, 0.12f, 0.44f}, {0.16f, 0.11f, 0.08f}, 0, {0.1f, 0.08f, 0.07f}, 0, 0}, // 5
    {{-0.1f, 1.04f, 0.27f}, {0.09f, 0.11f, 0.04f}, {0.1f, 0.08f, 0.07f}, 0, kSame, 0, 0}, // 6
    {{0.1f, 1.04f, 0.27f}, {0.09f, 0.11f, 0.04f}, {0.1f, 0.08f, 0.07f}, 0, kSame, 0, 0}, // 7
};

// Several colours are derived from row 0 and written out, so they do not follow a change to it.
// Rows 5 and 6 use 0.8 of it (0.34 gives 0.272) and row 2 uses 0.7. Accents with pattern 6 mix in
// 18% of row 1's colour: 0.34 * 0.82 + 0.76 * 0.18 = 0.4156.
const ModelRow kBoilerBotRows[] = {
    {{0.0f, 0.72f, 0.0f}, {0.88f, 1.15f, 0.72f}, {0.34f, 0.36f, 0.38f}, 0, {0.4156f, 0.3924f, 0.3512f}, 6, 0}, // 0
    {{0.0f, 1.38f, 0.0f}, {0.62f, 0.24f, 0.62f}, {0.76f, 0.54f, 0.22f}, 0, {0.46f, 0.92f, 1.0f}, 0, 0}, // 1
    {{0.0f, 1.78f, -0.18f}, {0.26f, 0.55f, 0.26f}, {0.238f, 0.252f, 0.266f}, 0, {0.46f, 0.92f, 1.0f}, 0, 0}, // 2
    {{-0.26f, 0.78f, 0.39f}, {0.18f, 0.24f, 0.08f}, {0.46f, 0.92f, 1.0f}, 0, kSame, 7, 0}, // 3
    {{0.26f, 0.78f, 0.39f}, {0.18f, 0.24f, 0.08f}, {0.46f, 0.92f, 1.0f}, 0, kSame, 7, 0}, // 4
    {{-0.28f, 0.12f, 0.15f}, {0.2f, 0.24f, 0.28f}, {0.272f, 0.288f, 0.304f}, 1, {0.35984f, 0.33336f, 0.28888f}, 6, 0}, // 5
    {{0.28f, 0.12f, 0.15f}, {0.2f, 0.24f, 0.28f}, {0.272f, 0.288f, 0.304f}, -1, {0.35984f, 0.33336f, 0.28888f}, 6, 0}, // 6
};

// Reuses the Sipling boxes and recolours their red parts. Entry 12 also grows from 0.1 to 0.18 and
// moves forward, so its front goes from z 0.31 to 0.38. Entries 13 and 14 change only their
// accent, which keeps their white base.
void brewlingModel(std::vector<Part>& parts)
{
    const glm::vec3 blue{0.05f, 0.35f, 0.85f};
    appendRows(parts, kSiplingRows);
    parts[1].color = parts[1].accent = blue;
    parts[12].center = {0.0f, 1.25f, 0.29f};
    parts[12].size = glm::vec3(0.18f);
    parts[12].color = parts[12].accent = blue;
    parts[13].accent = parts[14].accent = blue;
}

// Starts from the plain table, then gives entries 3 and 4 one shared skin tone and makes entry 5
// slightly wider and pale. The tie is appended last, so the indices used before it are unaffected.
void gurgleHalvornModel(std::vector<Part>& parts)
{
    appendRows(parts, kGurgleRows);
    for (size_t i : {3u, 4u}) {
        parts[i].color = {0.84f, 0.66f, 0.52f};
        parts[i].accent = {0.62f, 0.44f, 0.32f};
    }
    parts[5].size = {0.44f, 0.12f, 0.44f};
    parts[5].color = {0.92f, 0.92f, 0.86f};
    parts[5].accent = {0.72f, 0.72f, 0.68f};
    Part& tie = addBox(parts, {0.0f, 0.83f, 0.39f}, {0.14f, 0.3f, 0.05f}, {0.04f, 0.1f, 0.28f}, 0);
    tie.accent = {0.72f, 0.04f, 0.05f};
}

} // namespace

bool franchiseModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    switch (type) {
    case EntityType::Sipling:
        appendRows(parts, kSiplingRows);
        return true;
    case EntityType::Brewling:
        brewlingModel(parts);
        return true;
    case EntityType::Jorv:
        modelBiped(parts, {0.86f, 0.87f, 0.9f}, {0.88f, 0.7f, 0.58f}, {0.36f, 0.4f, 0.3f}, {0.55f, 0.62f, 0.7f}, 4,
                   1.85f);
        appendRows(parts, kJorvHeadgear);
        return true;
    case EntityType::Dilby:
        modelBiped(parts, {0.95f, 0.84f, 0.22f}, {0.9f, 0.72f, 0.6f}, {0.3f, 0.34f, 0.55f}, {0.45f, 0.3f, 0.16f}, 4,
                   1.55f);
        // A single row is passed as a pointer and a length of 1, because appendRows takes a
        // sequence of rows.
        appendRows(parts, {&kDilbyCap, 1});
        return true;
    case EntityType::GurgleToilet:
        appendRows(parts, kGurgleRows);
        return true;
    case EntityType::GurgleHalvorn:
        gurgleHalvornModel(parts);
        return true;
    case EntityType::BoilerBot:
        appendRows(parts, kBoilerBotRows);
        return true;
    default:
        return false;
    }
}

} // namespace tevak2::mobshape
