/*
 * Assembles nine sewer creatures and objects from boxes appended to the caller's list. Constant
 * tables hold the irregular pieces, while loops lay out repeated ones such as segments, legs and
 * pillars along a line or around a circle. Two types consist of a table alone. Within a model the
 * tables and loops run in a set order, which the numbers beside the rows follow. Swing signs
 * alternate between neighbours, and unhandled types return false without adding a part.
 */
#include "mobmodel/MobModelRows.h"
#include "mobmodel/MobModelShapes.h"

#include <cmath>

namespace tevak2::mobshape {

namespace {

// Neighbouring segments and legs swing in opposite phase.
int32_t sewerAlternate(int index, int32_t even)
{
    // The sign depends on parity alone: with even = -1, indices 0, 1, 2 give -1, 1, -1.
    return index % 2 == 0 ? even : -even;
}

void sewerBox(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 color, int32_t swing, glm::vec3 accent,
              int32_t pattern)
{
    Part& p = addBox(parts, c, s, color, swing);
    p.accent = accent;
    p.pattern = pattern;
}

// The eyes have fixed positions just beyond the last segment centre at z 0.92. Changing the
// segment count or spacing in dungwormModel means moving them as well.
const ModelRow kDungwormEyes[] = {
    {{-0.22f, 0.5f, 1.02f}, {0.12f, 0.12f, 0.08f}, {0.94f, 0.82f, 0.24f}, 0, kSame, 7, 0}, // 14
    {{0.22f, 0.5f, 1.02f}, {0.12f, 0.12f, 0.08f}, {0.94f, 0.82f, 0.24f}, 0, kSame, 7, 0}, // 15
};

const ModelRow kSepticTankHull[] = {
    {{0.0f, 1.8f, 0.0f}, {4.2f, 2.8f, 4.2f}, {0.2f, 0.29f, 0.23f}, 0, {0.2648f, 0.2828f, 0.2066f}, 6, 0}, // 0
    {{0.0f, 3.25f, 0.0f}, {3.0f, 0.55f, 3.0f}, {0.56f, 0.25f, 0.1f}, 0, {0.4952f, 0.2572f, 0.1234f}, 6, 0}, // 1
};

const ModelRow kSepticTankFront[] = {
    {{0.0f, 1.75f, 2.18f}, {2.2f, 1.2f, 0.18f}, {0.26f, 0.46f, 0.2f}, 0, {0.54f, 1.0f, 0.36f}, 7, 0}, // 6
    {{-0.65f, 2.05f, 2.3f}, {0.32f, 0.32f, 0.12f}, {0.54f, 1.0f, 0.36f}, 0, kSame, 7, 0}, // 7
    {{0.65f, 2.05f, 2.3f}, {0.32f, 0.32f, 0.12f}, {0.54f, 1.0f, 0.36f}, 0, kSame, 7, 0}, // 8
};

// Numbering starts at 5 because the five logs are added first. No row swings, and neither do the
// logs, so the raft is rigid.
const ModelRow kRaftRigging[] = {
    {{0.0f, 0.42f, -1.05f}, {2.2f, 0.16f, 0.18f}, {0.35f, 0.18f, 0.06f}, 0, {0.3986f, 0.2304f, 0.0888f}, 6, 0}, // 5
    {{0.0f, 0.42f, 1.05f}, {2.2f, 0.16f, 0.18f}, {0.35f, 0.18f, 0.06f}, 0, {0.3986f, 0.2304f, 0.0888f}, 6, 0}, // 6
    {{0.0f, 1.35f, -0.75f}, {0.12f, 2.3f, 0.12f}, {0.35f, 0.18f, 0.06f}, 0, kSame, 6, 0}, // 7
    {{0.0f, 1.55f, -0.7f}, {1.45f, 1.25f, 0.08f}, {0.88f, 0.82f, 0.56f}, 0, {0.3f, 0.48f, 0.22f}, 2, 0}, // 8
};

const ModelRow kStoolCrabShell[] = {
    {{0.0f, 0.38f, 0.0f}, {0.95f, 0.42f, 0.78f}, {0.48f, 0.25f, 0.1f}, 0, {0.534f, 0.2914f, 0.1108f}, 5, 0}, // 0
    {{0.0f, 0.53f, 0.18f}, {0.68f, 0.28f, 0.62f}, {0.78f, 0.48f, 0.16f}, 0, {0.726f, 0.4386f, 0.1492f}, 6, 0}, // 1
};

const ModelRow kStoolCrabEyes[] = {
    {{-0.22f, 0.67f, 0.38f}, {0.09f, 0.16f, 0.09f}, {0.86f, 1.0f, 0.42f}, 0, kSame, 7, 0}, // 8
    {{0.22f, 0.67f, 0.38f}, {0.09f, 0.16f, 0.09f}, {0.86f, 1.0f, 0.42f}, 0, kSame, 7, 0}, // 9
};

// The whole creature is this table. The two thin wing boxes mirror each other in x and have
// opposite swing signs; their accent repeats the glow colour of row 1, so recolour them together.
const ModelRow kMethaneFireflyRows[] = {
    {{0.0f, 0.28f, 0.0f}, {0.28f, 0.28f, 0.48f}, {0.08f, 0.16f, 0.08f}, 0, {0.42f, 1.0f, 0.38f}, 7, 0}, // 0
    {{0.0f, 0.28f, -0.18f}, {0.24f, 0.24f, 0.24f}, {0.42f, 1.0f, 0.38f}, 0, kSame, 7, 0}, // 1
    {{-0.24f, 0.34f, 0.0f}, {0.34f, 0.05f, 0.28f}, {0.58f, 0.92f, 0.72f}, 1, {0.42f, 1.0f, 0.38f}, 2, 0}, // 2
    {{0.24f, 0.34f, 0.0f}, {0.34f, 0.05f, 0.28f}, {0.58f, 0.92f, 0.72f}, -1, {0.42f, 1.0f, 0.38f}, 2, 0}, // 3
};

const ModelRow kPipeEelHead[] = {
    {{0.0f, 0.34f, 1.12f}, {0.58f, 0.46f, 0.52f}, {0.64f, 0.28f, 0.1f}, 0, {0.5572f, 0.3016f, 0.1216f}, 6, 0}, // 8
    {{-0.16f, 0.43f, 1.38f}, {0.08f, 0.08f, 0.06f}, {0.42f, 1.0f, 0.48f}, 0, kSame, 7, 0}, // 9
    {{0.16f, 0.43f, 1.38f}, {0.08f, 0.08f, 0.06f}, {0.42f, 1.0f, 0.48f}, 0, kSame, 7, 0}, // 10
};

// Accents of the body and arms are precomputed mixes, 82 percent own colour and 18 percent of the
// other body colour. For row 0, red is 0.48 * 0.82 + 0.76 * 0.18 = 0.5304.
const ModelRow kCloglingRows[] = {
    {{0.0f, 0.46f, 0.0f}, {0.72f, 0.78f, 0.68f}, {0.48f, 0.2f, 0.13f}, 0, {0.5304f, 0.2252f, 0.139f}, 5, 0}, // 0
    {{0.0f, 0.82f, 0.2f}, {0.58f, 0.46f, 0.5f}, {0.76f, 0.34f, 0.18f}, 0, {0.7096f, 0.3148f, 0.171f}, 5, 0}, // 1
    {{-0.18f, 0.88f, 0.46f}, {0.08f, 0.12f, 0.06f}, {0.92f, 0.84f, 0.56f}, 0, kSame, 7, 0}, // 2
    {{0.18f, 0.88f, 0.46f}, {0.08f, 0.12f, 0.06f}, {0.92f, 0.84f, 0.56f}, 0, kSame, 7, 0}, // 3
    {{-0.46f, 0.34f, 0.0f}, {0.18f, 0.72f, 0.18f}, {0.48f, 0.2f, 0.13f}, -1, {0.5304f, 0.2252f, 0.139f}, 5, 0}, // 4
    {{0.46f, 0.34f, 0.0f}, {0.18f, 0.72f, 0.18f}, {0.48f, 0.2f, 0.13f}, 1, {0.5304f, 0.2252f, 0.139f}, 5, 0}, // 5
};

// The three boxes step forward along z, from 0 to 3.48 to 3.66, so the smaller glowing ones are
// not hidden inside the body. The teeth added later go further still, to 3.7.
const ModelRow kGreatClogFront[] = {
    {{0.0f, 3.8f, 0.0f}, {7.0f, 7.4f, 6.8f}, {0.38f, 0.1f, 0.08f}, 0, {0.4412f, 0.1252f, 0.0908f}, 5, 0}, // 0
    {{0.0f, 4.0f, 3.48f}, {4.8f, 3.1f, 0.22f}, {0.72f, 0.24f, 0.14f}, 0, {1.0f, 0.28f, 0.12f}, 7, 0}, // 1
    {{0.0f, 3.9f, 3.66f}, {1.65f, 1.65f, 0.2f}, {1.0f, 0.28f, 0.12f}, 0, kSame, 7, 0}, // 2
};

void dungwormModel(std::vector<Part>& parts)
{
    for (int i = 0; i < 7; ++i) {
        const float k = static_cast<float>(i);
        // Segments run from z -0.88 at the tail to -0.88 + 0.3 * 6 = 0.92 at the head, narrowing
        // from 0.88 to 0.67. The sine bends the body: segment 2 sits at 0.34 + 0.09 * sin(1.8),
        // about 0.43.
        const float z = -0.88f + 0.3f * k;
        const float y = 0.34f + 0.09f * std::sin(0.9f * k);
        const float w = 0.88f - 0.035f * k;
        sewerBox(parts, {0.0f, y, z}, {w, 0.58f, 0.46f}, {0.34f, 0.18f, 0.08f}, sewerAlternate(i, -1),
                 {0.3976f, 0.2232f, 0.0908f}, 5);
        // The band is 0.03 wider than its segment so that its sides stick out. It makes two boxes
        // per segment, fourteen in all, which is why the eyes are numbered from 14.
        modelPatternBox(parts, {0.0f, y, z + 0.12f}, {w + 0.03f, 0.11f, 0.48f}, {0.66f, 0.42f, 0.14f}, 6);
    }
    appendRows(parts, kDungwormEyes);
}

void septicTankModel(std::vector<Part>& parts)
{
    appendRows(parts, kSepticTankHull);
    for (int k = 0; k < 4; ++k) {
        // 1.5708 is about a quarter turn, which puts the pillars on the axes at radius 2.2. Facing
        // pillars share a swing sign and adjacent ones differ.
        const float a = 1.5708f * static_cast<float>(k);
        sewerBox(parts, {2.2f * std::cos(a), 1.85f, 2.2f * std::sin(a)}, {0.72f, 2.6f, 0.72f}, {0.56f, 0.25f, 0.1f},
                 sewerAlternate(k, -1), {0.4952f, 0.2572f, 0.1234f}, 6);
    }
    appendRows(parts, kSepticTankFront);
}

void scatlingRaftModel(std::vector<Part>& parts)
{
    for (float x : {-0.85f, -0.42f, 0.0f, 0.42f, 0.85f})
        sewerBox(parts, {x, 0.22f, 0.0f}, {0.32f, 0.3f, 2.9f}, {0.88f, 0.58f, 0.1f}, 0, {0.7846f, 0.508f, 0.0928f}, 5);
    appendRows(parts, kRaftRigging);
}

void stoolCrabModel(std::vector<Part>& parts)
{
    appendRows(parts, kStoolCrabShell);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 3; ++k) {
            const float f = static_cast<float>(k);
            // Legs fan out along the body: x grows through 0.48, 0.58, 0.68 while z goes -0.24,
            // -0.02, 0.2. Side 0 is mirrored to negative x.
            const float x = 0.48f + 0.1f * f;
            // The starting sign flips with the side, so the two legs of a pair are in opposite
            // phase. Swing 1 falls on the first and last legs of side 0 and the middle leg of side
            // 1, a tripod gait.
            sewerBox(parts, {side == 0 ? -x : x, 0.2f, -0.24f + 0.22f * f}, {0.45f, 0.1f, 0.12f},
                     {0.48f, 0.25f, 0.1f}, sewerAlternate(k, side == 0 ? 1 : -1), {0.534f, 0.2914f, 0.1108f}, 5);
        }
    appendRows(parts, kStoolCrabEyes);
}

void pipeEelModel(std::vector<Part>& parts)
{
    for (int i = 0; i < 8; ++i) {
        const float k = static_cast<float>(i);
        // The body narrows from 0.42 to 0.336 towards the head end, and the last segment centre is
        // at z 1.0. The head table is fixed at z 1.12, so it does not follow a change to the count
        // or step.
        sewerBox(parts, {0.0f, 0.22f + 0.08f * std::sin(0.8f * k), -0.82f + 0.26f * k}, {0.42f - 0.012f * k, 0.34f, 0.34f},
                 {0.18f, 0.4f, 0.22f}, sewerAlternate(i, -1), {0.2628f, 0.3784f, 0.1984f}, 6);
    }
    appendRows(parts, kPipeEelHead);
}

void dungwormQueenModel(std::vector<Part>& parts)
{
    for (int i = 0; i < 11; ++i) {
        const float k = static_cast<float>(i);
        // Eleven segments span z -2.55 to 2.45, narrowing from 3.0 to 2.3 towards the head. The
        // band colour is also the 18 percent share in the segment accent, so the two should be
        // changed together.
        const float z = -2.55f + 0.5f * k;
        const float y = 0.72f + 0.17f * std::sin(0.75f * k);
        const float w = 3.0f - 0.07f * k;
        sewerBox(parts, {0.0f, y, z}, {w, 1.35f, 0.72f}, {0.42f, 0.2f, 0.08f}, sewerAlternate(i, -1),
                 {0.4956f, 0.2612f, 0.098f}, 5);
        modelPatternBox(parts, {0.0f, y, z + 0.24f}, {w + 0.04f, 0.18f, 0.74f}, {0.84f, 0.54f, 0.18f}, 6);
    }
    // Three upright spikes stand at z 2.55, just past the last segment centre. They do not depend
    // on the loop, so a longer body would leave them behind.
    for (float x : {-1.0f, 0.0f, 1.0f})
        modelPatternBox(parts, {x, 2.12f, 2.55f}, {0.24f, 1.25f, 0.24f}, {0.92f, 0.78f, 0.28f}, 7);
}

void greatClogModel(std::vector<Part>& parts)
{
    appendRows(parts, kGreatClogFront);
    for (int k = 0; k < 8; ++k) {
        // 0.7854 is about an eighth of a turn, so eight limbs ring the body at radius 4.1; k = 1
        // lands near x 2.9, z 2.9. The even count keeps limbs 7 and 0 in opposite phase where the
        // ring closes.
        const float a = 0.7854f * static_cast<float>(k);
        sewerBox(parts, {4.1f * std::cos(a), 1.1f, 4.1f * std::sin(a)}, {0.62f, 4.6f, 0.62f}, {0.38f, 0.1f, 0.08f},
                 sewerAlternate(k, -1), {0.4412f, 0.1252f, 0.0908f}, 5);
    }
    // The teeth come last and are spaced evenly to within 0.01, centred on x 0.
    for (float x : {-1.45f, -0.72f, 0.0f, 0.72f, 1.45f})
        modelPatternBox(parts, {x, 5.35f, 3.7f}, {0.3f, 0.78f, 0.18f}, {0.88f, 0.82f, 0.58f}, 6);
}

} // namespace

bool sewerBeastModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    switch (type) {
    case EntityType::Dungworm: dungwormModel(parts); return true;
    case EntityType::SepticTank: septicTankModel(parts); return true;
    case EntityType::ScatlingRaft: scatlingRaftModel(parts); return true;
    case EntityType::StoolCrab: stoolCrabModel(parts); return true;
    case EntityType::MethaneFirefly: appendRows(parts, kMethaneFireflyRows); return true;
    case EntityType::PipeEel: pipeEelModel(parts); return true;
    case EntityType::Clogling: appendRows(parts, kCloglingRows); return true;
    case EntityType::DungwormQueen: dungwormQueenModel(parts); return true;
    case EntityType::GreatClog: greatClogModel(parts); return true;
    // Returning false without touching the list lets the caller tell an uncovered type from a
    // finished model.
    default: return false;
    }
}

} // namespace tevak2::mobshape
