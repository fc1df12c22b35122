/*
 * Builds box models for the creature types Kith39 to Kith73, Kith55 excepted. jadeFamilyModel
 * checks the type and calls jadeModel, which first looks for a four-legged row in a table and
 * otherwise asks the switch-based builders in turn until one returns true. Designs share one
 * frame, with x = 0 as the mirror plane and the face towards +z, and jadeModel stretches the
 * finished list to the creature's own size as its last step. The builders append to one vector, so
 * a builder that declines a type has to leave that vector untouched for the next one.
 */
#include "mobmodel/MobModelShapes.h"

#include "entity/MobData.h"

#include <cmath>

namespace tevak2 {

using namespace mobshape;

namespace {

constexpr glm::vec3 kJadeDark{0.045f, 0.047f, 0.065f};
constexpr glm::vec3 kJadeCream{0.96f, 0.87f, 0.68f};
constexpr glm::vec3 kJadeMouth{0.16f, 0.07f, 0.07f};

// An extra box in design units, before jadeModel scales it. A box with a twin is listed on its -x
// side, and the defaults let a plain box be written as centre, size and colour alone.
struct JadeBox {
    glm::vec3 center;
    glm::vec3 size;
    glm::vec3 color;
    // Rows that need no turn but want the mirrored flag write {} here, because the fields are
    // filled by position.
    glm::vec3 rotation{0.0f}; // pitch, yaw, roll
    bool mirrored = false;    // appended at -x and then at +x
};

// The values that differ between creatures sharing the fixed torso, head and legs of
// fourLeggedModel. Rows are filled by position, so moving a field means rewriting the table in
// fourLeggedRows to match.
struct FourLeggedRow {
    EntityType type;
    glm::vec3 body;
    glm::vec3 innerEar;
    float earHeight;
    float tailThickness;
    float tailLength;
    glm::vec3 muzzle; // x < 0: the body colour
    glm::vec3 pupil;
    std::vector<JadeBox> extras;
};

// A marker, not a colour: fourLeggedModel tests for the negative x and then paints the muzzle like
// the body. Real colours in the table have no negative component, so the two cannot be confused.
constexpr glm::vec3 kJadeSame{-1.0f, 0.0f, 0.0f};

void appendJadeBox(std::vector<Part>& parts, const JadeBox& b)
{
    // Reflecting a box in the plane x = 0 negates its x and its turns about y and z but keeps the
    // turn about x. A box at x = -0.32 with roll -0.55 thus gets a twin at x = 0.32 with roll
    // 0.55.
    auto one = [&](float sx) {
        Part& p = addBox(parts, {b.center.x * sx, b.center.y, b.center.z}, b.size, b.color, 0);
        p.pitch = b.rotation.x;
        p.yaw = b.rotation.y * sx;
        p.roll = b.rotation.z * sx;
    };
    // The listed position goes first, so for boxes given at negative x the -x part precedes its
    // twin in the list.
    one(1.0f);
    if (b.mirrored)
        one(-1.0f);
}

// Adds the -x ear and then the +x ear with opposite rolls. The height passed on grows with e, so e
// = 0.39 puts the ears at 0.94 + 0.117 = 1.057 and e = 0.24 puts them at 1.012, which keeps short
// ears close to the head.
void earPair(std::vector<Part>& parts, float e, float roll, glm::vec3 outer, glm::vec3 inner, float z)
{
    modelEar(parts, {-0.21f, 0.94f + 0.3f * e, z}, {0.18f, e, 0.12f}, outer, inner, roll);
    modelEar(parts, {0.21f, 0.94f + 0.3f * e, z}, {0.18f, e, 0.12f}, outer, inner, -roll);
}

// The centre moves back by only a quarter of the length, so before the pitch a longer tail also
// reaches further into the body. With l = 0.62 the box runs from z = -1.025 to -0.405, and its
// front end lies just inside the four-legged torso, whose back is at -0.43.
void tail(std::vector<Part>& parts, float t, float l, glm::vec3 color)
{
    addBox(parts, {0.0f, 0.45f, -0.56f - l / 4.0f}, {t, t, l}, color, 0).pitch = -0.28f;
}

// Returns the table by reference. It is built on the first call and then stays unchanged for the
// rest of the program, which is why jadeModel may hold a pointer to a row.
const std::vector<FourLeggedRow>& fourLeggedRows()
{
    const glm::vec3 gold{1.0f, 0.79f, 0.33f};
    const glm::vec3 pink{0.94f, 0.49f, 0.65f};
    // The lambda runs once, during the initialisation of the static, so its reference captures of
    // gold and pink are used only while those locals are alive.
    static const std::vector<FourLeggedRow> rows = [&] {
        std::vector<FourLeggedRow> r;
        // The second extra caps the tail: it ends at z = -0.89 - 0.135 = -1.025, level with the
        // unpitched end of a tail of length 0.62.
        r.push_back({EntityType::Kith39, {0.63f, 0.38f, 0.19f}, kJadeCream, 0.39f, 0.3f, 0.62f, kJadeCream, kJadeDark,
                     {{{0, 0.5f, 0.2f}, {0.58f, 0.31f, 0.27f}, kJadeCream},
                      {{0, 0.57f, -0.89f}, {0.25f, 0.25f, 0.27f}, kJadeCream}}});
        r.push_back({EntityType::Kith40, {0.9f, 0.24f, 0.09f}, gold, 0.39f, 0.3f, 0.62f, kJadeSame, kJadeDark,
                     {{{0, 0.5f, 0.2f}, {0.58f, 0.31f, 0.27f}, gold}, {{0, 0.57f, -0.89f}, {0.25f, 0.25f, 0.27f}, gold}}});
        const glm::vec3 fin{0.84f, 0.94f, 0.78f};
        // The first extra is mirrored, so one entry yields the fins at x = -0.32 and x = 0.32. The
        // three narrow boxes after it lie on the centre line, 0.2 apart along the back.
        r.push_back({EntityType::Kith41, {0.24f, 0.66f, 0.82f}, fin, 0.39f, 0.13f, 0.62f, kJadeSame, kJadeDark,
                     {{{-0.32f, 0.69f, 0.25f}, {0.25f, 0.37f, 0.08f}, fin, {0, 0, -0.55f}, true},
                      {{0, 0.69f, -0.12f}, {0.07f, 0.23f, 0.18f}, {0.15f, 0.38f, 0.58f}},
                      {{0, 0.69f, -0.32f}, {0.07f, 0.23f, 0.18f}, {0.15f, 0.38f, 0.58f}},
                      {{0, 0.69f, -0.52f}, {0.07f, 0.23f, 0.18f}, {0.15f, 0.38f, 0.58f}},
                      {{0, 0.48f, -0.96f}, {0.53f, 0.065f, 0.28f}, {0.24f, 0.66f, 0.82f}}}});
        // Starts with no extras, because the ring is computed below and added before the row is
        // copied into the table.
        FourLeggedRow k42{EntityType::Kith42, {0.98f, 0.78f, 0.12f}, kJadeCream, 0.39f, 0.13f, 0.62f, kJadeSame,
                          kJadeDark, {}};
        // Spaces seven boxes evenly around an ellipse centred on y = 0.51, with radii 0.25 and
        // 0.23. For k = 1 the angle is about 0.898, which gives x = 0.156, y = 0.690 and a roll of
        // -0.898. k stops at 6 because 7 would land on the first box again.
        for (int k = 0; k < 7; ++k) {
            const float th = 6.2831853f * static_cast<float>(k) / 7.0f;
            k42.extras.push_back({{0.25f * std::cos(th), 0.51f + 0.23f * std::sin(th), 0.17f}, {0.15f, 0.23f, 0.15f},
                                  kJadeCream, {0, 0, -th}});
        }
        r.push_back(k42);
        const glm::vec3 a43{0.73f, 0.53f, 0.79f};
        r.push_back({EntityType::Kith43, a43, {0.39f, 0.25f, 0.58f}, 0.39f, 0.13f, 0.62f, kJadeSame, kJadeDark,
                     {{{0, 0.88f, 0.56f}, {0.085f, 0.11f, 0.025f}, {0.83f, 0.08f, 0.23f}},
                      {{-0.12f, 0.56f, -0.97f}, {0.085f, 0.085f, 0.36f}, a43, {0, -0.4f, 0}, true}}});
        const glm::vec3 i44{0.98f, 0.78f, 0.12f};
        // This row sets its own pupil colour, where the others use kJadeDark. The thin plates are
        // placed to stick out slightly: the flank plates reach x = 0.257 while the torso side is
        // at 0.24, and the forehead plate reaches z = 0.558 while the head ends at 0.54.
        r.push_back({EntityType::Kith44, kJadeDark, i44, 0.39f, 0.13f, 0.62f, kJadeSame, {0.9f, 0.22f, 0.1f},
                     {{{-0.22f, 1.04f, 0.408f}, {0.18f, 0.08f, 0.025f}, i44},
                      {{-0.247f, 0.44f, -0.18f}, {0.02f, 0.15f, 0.16f}, i44},
                      {{0.22f, 1.04f, 0.408f}, {0.18f, 0.08f, 0.025f}, i44},
                      {{0.247f, 0.44f, -0.18f}, {0.02f, 0.15f, 0.16f}, i44},
                      {{0, 0.89f, 0.548f}, {0.16f, 0.105f, 0.02f}, i44}}});
        const glm::vec3 i45{0.12f, 0.46f, 0.59f};
        r.push_back({EntityType::Kith45, {0.6f, 0.85f, 0.88f}, i45, 0.39f, 0.13f, 0.62f, kJadeSame, kJadeDark,
                     {{{0, 0.92f, 0.41f}, {0.46f, 0.08f, 0.35f}, i45},
                      {{-0.26f, 0.66f, 0.44f}, {0.1f, 0.37f, 0.1f}, i45, {}, true}}});
        const glm::vec3 i46{0.32f, 0.7f, 0.4f};
        r.push_back({EntityType::Kith46, {0.84f, 0.77f, 0.48f}, i46, 0.39f, 0.13f, 0.62f, kJadeSame, kJadeDark,
                     {{{0, 1.03f, 0.28f}, {0.12f, 0.34f, 0.07f}, i46},
                      {{0, 0.6f, -0.92f}, {0.32f, 0.075f, 0.46f}, i46, {0, 0, 0.4f}}}});
        const glm::vec3 blue{0.27f, 0.62f, 0.88f};
        r.push_back({EntityType::Kith47, {0.98f, 0.89f, 0.8f}, pink, 0.39f, 0.13f, 0.62f, kJadeSame, kJadeDark,
                     {{{-0.11f, 0.54f, 0.58f}, {0.2f, 0.14f, 0.06f}, pink},
                      {{-0.3f, 0.31f, 0.29f}, {0.07f, 0.51f, 0.075f}, pink},
                      {{-0.3f, 0.09f, 0.3f}, {0.085f, 0.11f, 0.085f}, blue},
                      {{0.11f, 0.54f, 0.58f}, {0.2f, 0.14f, 0.06f}, pink},
                      {{0.3f, 0.31f, 0.29f}, {0.07f, 0.51f, 0.075f}, pink},
                      {{0.3f, 0.09f, 0.3f}, {0.085f, 0.11f, 0.085f}, blue}}});
        const glm::vec3 i50{0.12f, 0.36f, 0.24f};
        // The ear height is 0.24 here and in the Kith63 row, against 0.39 in the rest of the
        // table.
        r.push_back({EntityType::Kith50, {0.49f, 0.81f, 0.47f}, i50, 0.24f, 0.13f, 0.62f, kJadeSame, kJadeDark,
                     {{{0, 0.59f, 0.24f}, {0.56f, 0.15f, 0.24f}, i50},
                      {{-0.075f, 0.83f, 0.558f}, {0.14f, 0.09f, 0.02f}, i50, {0, 0, -0.45f}, true}}});
        const glm::vec3 i63{0.86f, 0.19f, 0.12f};
        r.push_back({EntityType::Kith63, kJadeDark, i63, 0.24f, 0.13f, 0.62f, kJadeSame, kJadeDark,
                     {{{-0.16f, 0.7f, 0.56f}, {0.07f, 0.21f, 0.015f}, i63, {}, true},
                      {{0, 0.91f, 0.39f}, {0.12f, 0.09f, 0.38f}, i63}}});
        const glm::vec3 i67{0.21f, 0.1f, 0.09f};
        r.push_back({EntityType::Kith67, {0.66f, 0.27f, 0.13f}, i67, 0.39f, 0.13f, 0.62f, kJadeSame, kJadeDark,
                     {{{0, 0.5f, -0.93f}, {0.48f, 0.19f, 0.37f}, i67},
                      {{-0.14f, 0.65f, 0.56f}, {0.12f, 0.06f, 0.02f}, kJadeCream, {}, true}}});
        const glm::vec3 i68{0.9f, 0.74f, 0.3f};
        r.push_back({EntityType::Kith68, {0.39f, 0.21f, 0.48f}, i68, 0.39f, 0.13f, 0.62f, kJadeSame, kJadeDark,
                     {{{0, 0.48f, 0.245f}, {0.25f, 0.25f, 0.03f}, kJadeCream}}});
        // Shares its body and inner ear colours with the row above but has a tail of 0.95 instead
        // of 0.62.
        FourLeggedRow k69{EntityType::Kith69, {0.39f, 0.21f, 0.48f}, i68, 0.39f, 0.13f, 0.95f, kJadeSame, kJadeDark, {}};
        // Adds six spots, three per flank. At x = 0.245 and 0.016 thick, a spot covers 0.237 to
        // 0.253, so it is anchored in the torso side at 0.24 and shows by 0.013.
        for (float x : {-0.245f, 0.245f})
            for (float z : {-0.32f, -0.06f, 0.16f})
                k69.extras.push_back({{x, 0.43f, z}, {0.016f, 0.075f, 0.1f}, i68});
        r.push_back(k69);
        return r;
    }();
    return rows;
}

// Lays the shared body first and then the row's extras, which are positioned against the fixed
// numbers used here. Moving the torso, head or legs therefore means checking the extras of the
// whole table.
void fourLeggedModel(std::vector<Part>& parts, const FourLeggedRow& row)
{
    const glm::vec3 A = row.body;
    addBox(parts, {0, 0.42f, -0.09f}, {0.48f, 0.36f, 0.68f}, A, 0);
    addBox(parts, {0, 0.7f, 0.34f}, {0.51f, 0.44f, 0.4f}, A, 0);
    // A leg centred at y = 0.14 and 0.28 tall stands on y = 0 and ends at 0.28, which overlaps the
    // torso bottom at 0.24 and leaves no gap.
    const glm::vec3 legSize{0.14f, 0.28f, 0.17f};
    // The last argument is the swing sign. Legs on the same diagonal share it, so the two
    // diagonals move against each other.
    modelFoot(parts, {-0.17f, 0.14f, -0.23f}, legSize, A, 1);
    modelFoot(parts, {-0.17f, 0.14f, 0.23f}, legSize, A, -1);
    modelFoot(parts, {0.17f, 0.14f, -0.23f}, legSize, A, -1);
    modelFoot(parts, {0.17f, 0.14f, 0.23f}, legSize, A, 1);
    modelEyes(parts, {0, 0.75f, 0.55f}, 0.14f, 0.12f, row.pupil, true);
    // A negative x is the kJadeSame marker and selects the body colour. Only x is tested.
    addBox(parts, {0, 0.63f, 0.575f}, {0.22f, 0.13f, 0.13f}, row.muzzle.x < 0.0f ? A : row.muzzle, 0);
    // The nose spans z = 0.6325 to 0.6575, so its back is sunk in the muzzle, which ends at 0.64,
    // and its front stays visible.
    addBox(parts, {0, 0.675f, 0.645f}, {0.085f, 0.05f, 0.025f}, kJadeDark, 0);
    earPair(parts, row.earHeight, 0.2f, A, row.innerEar, 0.34f);
    tail(parts, row.tailThickness, row.tailLength, A);
    for (const JadeBox& b : row.extras)
        appendJadeBox(parts, b);
}

// One box of a side block: the listed box at -x for s = -1, its mirror for s = +1.
void jadeSideBox(std::vector<Part>& parts, float s, const JadeBox& b, bool sphere = false)
{
    // Boxes are listed for the -x side, where s is -1, so the sign is turned round: s = -1 gives a
    // factor of 1 and leaves the box as written, while s = 1 negates x, yaw and roll. The mirrored
    // flag of the box is not read here, since the caller visits both sides itself.
    const float m = -s;
    Part& p = addBox(parts, {b.center.x * m, b.center.y, b.center.z}, b.size, b.color, 0);
    p.pitch = b.rotation.x;
    p.yaw = b.rotation.y * m;
    p.roll = b.rotation.z * m;
    p.round = sphere ? 1 : 0;
}

void jadeSphere(std::vector<Part>& parts, glm::vec3 c, glm::vec3 size, glm::vec3 color)
{
    addBox(parts, c, size, color, 0).round = 1;
}

// One ear of the ear-pair rule in the round and upright families.
void jadeEarSide(std::vector<Part>& parts, float s, float e, float r, glm::vec3 outer, glm::vec3 inner)
{
    // Uses the same height and roll rule as earPair, with z fixed at 0.07. The -x ear gets roll +r
    // and the +x ear gets -r.
    modelEar(parts, {0.21f * s, 0.94f + 0.3f * e, 0.07f}, {0.18f, e, 0.12f}, outer, inner, -s * r);
}

// Colours and ear shape for roundTemplate. Callers can give just the three leading colours, and
// the ears and cheeks then keep the defaults below.
struct RoundLook {
    glm::vec3 body;
    glm::vec3 outerEar;
    glm::vec3 innerEar;
    float earHeight = 0.43f;
    float earRoll = 0.15f;
    glm::vec3 cheek{0.9f, 0.16f, 0.11f};
};

// Appends a complete creature including ears, so callers add only what is special. Boxes in
// perSide must be given for the -x side, since jadeSideBox flips them for the other one.
void roundTemplate(std::vector<Part>& parts, const RoundLook& k, const std::vector<JadeBox>& perSide)
{
    jadeSphere(parts, {0, 0.43f, 0}, {0.56f, 0.62f, 0.42f}, k.body);
    addBox(parts, {0, 0.76f, 0.1f}, {0.52f, 0.39f, 0.4f}, k.body, 0);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        // The foot takes the side as its swing and the arm below takes the opposite, so arm and
        // foot on one side move against each other.
        modelFoot(parts, {0.17f * s, 0.065f, 0.1f}, {0.2f, 0.13f, 0.27f}, k.body, side);
        addBox(parts, {0.3f * s, 0.42f, 0.07f}, {0.13f, 0.3f, 0.15f}, k.body, -side);
        jadeEarSide(parts, s, k.earHeight, k.earRoll, k.outerEar, k.innerEar);
        // The cheek reaches z = 0.317, just in front of the head box, whose face is at 0.3.
        addBox(parts, {0.2f * s, 0.72f, 0.307f}, {0.095f, 0.095f, 0.02f}, k.cheek, 0);
        for (const JadeBox& b : perSide)
            jadeSideBox(parts, s, b);
    }
    modelEyes(parts, {0, 0.82f, 0.311f}, 0.115f, 0.1f, kJadeDark, false);
    modelMouth(parts, {0, 0.67f, 0.315f}, 0.105f, kJadeMouth);
}

// A colours the torso, H the head, F the feet and R the arms. Unlike roundTemplate it adds no
// ears, so a kind that needs them has to add them itself.
void uprightTemplate(std::vector<Part>& parts, glm::vec3 A, glm::vec3 H, glm::vec3 F, glm::vec3 R)
{
    addBox(parts, {0, 0.49f, 0}, {0.43f, 0.43f, 0.29f}, A, 0);
    addBox(parts, {0, 0.81f, 0.05f}, {0.49f, 0.35f, 0.37f}, H, 0);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        modelFoot(parts, {0.145f * s, 0.16f, 0}, {0.16f, 0.32f, 0.2f}, F, side);
        addBox(parts, {0.29f * s, 0.48f, 0}, {0.13f, 0.4f, 0.15f}, R, -side);
    }
    modelEyes(parts, {0, 0.84f, 0.244f}, 0.13f, 0.105f, kJadeDark, true);
    modelMouth(parts, {0, 0.72f, 0.246f}, 0.11f, kJadeMouth);
}

// Calls each with -1 for the -x side and then with 1, the same sign convention that jadeSideBox
// and jadeEarSide expect.
template <typename Each>
void jadeBothSides(Each each)
{
    each(-1.0f);
    each(1.0f);
}

// Returns true once it has appended a complete design. For any other number it returns false
// before touching parts, and jadeModel relies on that when it tries the next builder.
bool roundFamily(std::vector<Part>& parts, int t)
{
    const glm::vec3 red{0.89f, 0.16f, 0.12f};
    const glm::vec3 blue{0.12f, 0.38f, 0.85f};
    switch (t) {
    case 48: {
        const glm::vec3 A{0.98f, 0.78f, 0.12f};
        roundTemplate(parts, {A, A, kJadeDark}, {{{-0.22f, 1.13f, 0.07f}, {0.16f, 0.16f, 0.14f}, kJadeDark}});
        // Three boxes with alternating rolls climb from y = 0.39 to 0.84 and form a bent tail on
        // the +x side. They are not mirrored.
        appendJadeBox(parts, {{0.21f, 0.39f, -0.37f}, {0.14f, 0.32f, 0.12f}, A, {0, 0, -0.6f}});
        appendJadeBox(parts, {{0.34f, 0.61f, -0.42f}, {0.3f, 0.15f, 0.12f}, A, {0, 0, 0.5f}});
        appendJadeBox(parts, {{0.36f, 0.84f, -0.44f}, {0.27f, 0.4f, 0.13f}, A, {0, 0, -0.25f}});
        return true;
    }
    case 49:
        roundTemplate(parts, {kJadeCream, kJadeDark, kJadeDark}, {});
        // Each wing is two flat plates. The cream one is smaller and its top is at y = 0.5125
        // against 0.4975 for the dark one, so the dark plate remains visible as a rim.
        jadeBothSides([&](float s) {
            jadeSideBox(parts, s, {{-0.38f, 0.47f, -0.05f}, {0.43f, 0.055f, 0.52f}, kJadeDark});
            jadeSideBox(parts, s, {{-0.38f, 0.5f, -0.02f}, {0.33f, 0.025f, 0.38f}, kJadeCream});
        });
        tail(parts, 0.25f, 0.65f, kJadeDark);
        return true;
    case 56:
        roundTemplate(parts, {kJadeCream, red, red}, {});
        // Two bars with the same centre, one wide and one tall, make a plus shape. Case 57 lays
        // only the wide one, which leaves a minus.
        addBox(parts, {0, 0.42f, -0.36f}, {0.25f, 0.09f, 0.1f}, red, 0);
        addBox(parts, {0, 0.42f, -0.36f}, {0.09f, 0.26f, 0.1f}, red, 0);
        return true;
    case 57: {
        RoundLook k{kJadeCream, blue, blue};
        // Has to be set before the template runs, because the default cheek colour is red.
        k.cheek = blue;
        roundTemplate(parts, k, {});
        addBox(parts, {0, 0.42f, -0.36f}, {0.25f, 0.09f, 0.1f}, blue, 0);
        return true;
    }
    case 66: {
        const glm::vec3 flame{0.94f, 0.3f, 0.075f};
        RoundLook k{kJadeCream, flame, flame};
        k.earHeight = 0.57f;
        // Taller, more splayed ears than the defaults of 0.43 and 0.15. A height of 0.57 moves the
        // ear position up to 0.94 + 0.171 = 1.111.
        k.earRoll = 0.55f;
        roundTemplate(parts, k, {});
        appendJadeBox(parts, {{-0.3f, 0.44f, -0.25f}, {0.26f, 0.08f, 0.38f}, kJadeCream, {0, -0.45f, 0}, true});
        return true;
    }
    default:
        return false;
    }
}

// Covers 51 to 54, 58 and 59. The numbers 56 and 57 belong to roundFamily, and anything unmatched
// returns false with parts unchanged.
bool uprightKiths51To59(std::vector<Part>& parts, int t)
{
    const glm::vec3 pink{0.94f, 0.49f, 0.65f};
    const glm::vec3 leaf{0.32f, 0.7f, 0.4f};
    switch (t) {
    case 51:
    case 52: {
        const glm::vec3 A{0.49f, 0.81f, 0.47f};
        const glm::vec3 F{0.12f, 0.36f, 0.24f};
        uprightTemplate(parts, A, A, F, A);
        jadeBothSides([&](float s) {
            jadeEarSide(parts, s, 0.27f, 0.2f, F, F);
            jadeSideBox(parts, s, {{-0.14f, 0.87f, 0.257f}, {0.2f, 0.065f, 0.02f}, F});
        });
        tail(parts, 0.12f, 0.6f, A);
        // Both kinds share the body above and part ways here: 51 gets a single ball beside its +x
        // arm, and 52 gets a mirrored pair of plates behind the torso and a pink box at the neck.
        if (t == 51) {
            jadeSphere(parts, {0.41f, 0.31f, 0.12f}, glm::vec3(0.15f), pink);
        } else {
            appendJadeBox(parts, {{-0.22f, 0.5f, -0.2f}, {0.29f, 0.6f, 0.08f}, F, {0, 0, -0.15f}, true});
            addBox(parts, {0, 0.62f, 0.18f}, {0.31f, 0.13f, 0.06f}, pink, 0);
        }
        return true;
    }
    case 53: {
        const glm::vec3 A{0.17f, 0.4f, 0.67f};
        uprightTemplate(parts, A, A, kJadeDark, A);
        jadeBothSides([&](float s) {
            jadeEarSide(parts, s, 0.32f, 0.2f, kJadeDark, kJadeDark);
            jadeSideBox(parts, s, {{-0.21f, 0.74f, -0.18f}, {0.13f, 0.35f, 0.16f}, kJadeDark});
        });
        addBox(parts, {0, 0.49f, 0.17f}, {0.32f, 0.35f, 0.055f}, kJadeCream, 0);
        addBox(parts, {0, 0.5f, 0.25f}, {0.11f, 0.11f, 0.17f}, {0.91f, 0.91f, 0.88f}, 0);
        addBox(parts, {0, 0.77f, 0.29f}, {0.24f, 0.13f, 0.22f}, kJadeDark, 0);
        tail(parts, 0.19f, 0.63f, A);
        return true;
    }
    case 54: {
        const glm::vec3 A{0.19f, 0.3f, 0.55f};
        uprightTemplate(parts, A, A, kJadeCream, A);
        jadeBothSides([&](float s) { jadeEarSide(parts, s, 0.48f, 0.08f, A, kJadeCream); });
        addBox(parts, {0, 0.5f, 0.16f}, {0.34f, 0.36f, 0.035f}, kJadeCream, 0);
        tail(parts, 0.17f, 0.68f, kJadeCream);
        return true;
    }
    case 58: {
        const glm::vec3 A{0.91f, 0.49f, 0.61f};
        uprightTemplate(parts, A, A, kJadeCream, A);
        jadeBothSides([&](float s) {
            // Calls modelEar directly because these narrow ears sit at x = 0.15, while jadeEarSide
            // fixes x at 0.21 and the width at 0.18.
            modelEar(parts, {0.15f * s, 1.04f, 0.02f}, {0.08f, 0.29f, 0.1f}, leaf, pink, -0.4f * s);
            jadeSideBox(parts, s, {{-0.38f, 0.52f, 0.06f}, {0.32f, 0.33f, 0.08f}, pink, {0, 0, 0.4f}});
        });
        // Three strips per leg, with the x and width of the template's feet. A strip starts at z =
        // 0.1005, a hair in front of the foot box, which ends at 0.1.
        for (float y : {0.1f, 0.2f, 0.3f})
            appendJadeBox(parts, {{-0.145f, y, 0.108f}, {0.16f, 0.045f, 0.015f}, kJadeCream, {}, true});
        return true;
    }
    case 59: {
        const glm::vec3 A{0.49f, 0.75f, 0.3f};
        const glm::vec3 F{0.78f, 0.16f, 0.18f};
        uprightTemplate(parts, A, A, F, A);
        jadeBothSides([&](float s) {
            // The two wing plates share one roll so that their edges stay parallel. The inner
            // plate is smaller by 0.075 at each edge and sits in front of the red one, leaving a
            // red border.
            jadeSideBox(parts, s, {{-0.51f, 0.6f, -0.15f}, {0.64f, 0.63f, 0.055f}, F, {0, 0, 0.65f}});
            jadeSideBox(parts, s, {{-0.51f, 0.61f, -0.11f}, {0.49f, 0.49f, 0.025f}, A, {0, 0, 0.65f}});
            jadeEarSide(parts, s, 0.29f, 0.2f, A, F);
        });
        // The last argument makes these boxes round. They follow the wings and ears of both sides
        // in the part list.
        jadeBothSides([&](float s) { jadeSideBox(parts, s, {{-0.15f, 0.85f, 0.257f}, {0.23f, 0.21f, 0.09f}, F}, true); });
        tail(parts, 0.21f, 0.95f, A);
        return true;
    }
    default:
        return false;
    }
}

// Covers 60, 61, 65, 70 and 71. The other numbers in that span are found in the row table, in
// roundFamily or in singleDesign.
bool uprightKiths60To71(std::vector<Part>& parts, int t)
{
    const glm::vec3 leaf{0.32f, 0.7f, 0.4f};
    switch (t) {
    case 60: {
        const glm::vec3 A{0.68f, 0.13f, 0.14f};
        const glm::vec3 F{0.69f, 0.73f, 0.78f};
        uprightTemplate(parts, A, A, F, A);
        addBox(parts, {0, 1.04f, 0.08f}, {0.095f, 0.39f, 0.29f}, F, 0);
        jadeBothSides([&](float s) {
            jadeSideBox(parts, s, {{-0.35f, 0.44f, 0.06f}, {0.065f, 0.4f, 0.24f}, F});
            jadeSideBox(parts, s, {{-0.15f, 0.32f, 0.14f}, {0.28f, 0.055f, 0.2f}, F});
        });
        addBox(parts, {0, 0.53f, 0.2f}, {0.1f, 0.39f, 0.09f}, F, 0);
        return true;
    }
    case 61: {
        const glm::vec3 A{0.94f, 0.49f, 0.65f};
        uprightTemplate(parts, A, kJadeCream, kJadeDark, kJadeCream);
        // At 0.7 wide this box also encloses the lower part of the arms, which reach out to x =
        // 0.355.
        addBox(parts, {0, 0.36f, 0}, {0.7f, 0.24f, 0.43f}, A, 0);
        appendJadeBox(parts, {{-0.22f, 1.04f, 0}, {0.42f, 0.11f, 0.27f}, leaf, {0, 0, -0.35f}, true});
        return true;
    }
    case 65: {
        uprightTemplate(parts, leaf, leaf, kJadeDark, kJadeCream);
        jadeBothSides([&](float s) {
            // The one per-side piece here that differs by colour: s = -1 gives a red ball at -x
            // and s = 1 a blue one at +x.
            const glm::vec3 bloom = s < 0 ? glm::vec3(0.83f, 0.12f, 0.21f) : glm::vec3(0.18f, 0.36f, 0.82f);
            jadeSideBox(parts, s, {{-0.36f, 0.48f, 0.03f}, {0.31f, 0.3f, 0.27f}, bloom}, true);
            jadeEarSide(parts, s, 0.2f, 0.2f, leaf, kJadeDark);
        });
        addBox(parts, {0, 0.34f, 0}, {0.56f, 0.23f, 0.37f}, leaf, 0);
        return true;
    }
    case 70: {
        const glm::vec3 A{0.95f, 0.93f, 0.85f};
        const glm::vec3 F{0.12f, 0.19f, 0.32f};
        uprightTemplate(parts, A, A, F, A);
        jadeBothSides([&](float s) {
            jadeEarSide(parts, s, 0.42f, 0.07f, A, F);
            jadeSideBox(parts, s, {{-0.15f, 0.08f, 0.09f}, {0.21f, 0.16f, 0.33f}, {0.92f, 0.35f, 0.08f}});
        });
        addBox(parts, {0, 0.38f, 0}, {0.47f, 0.18f, 0.31f}, F, 0);
        addBox(parts, {0, 0.65f, 0.17f}, {0.36f, 0.13f, 0.035f}, {0.94f, 0.28f, 0.075f}, 0);
        return true;
    }
    case 71: {
        uprightTemplate(parts, leaf, leaf, kJadeCream, leaf);
        addBox(parts, {0, 0.51f, 0.16f}, {0.34f, 0.35f, 0.03f}, kJadeCream, 0);
        addBox(parts, {0, 0.81f, 0.31f}, {0.29f, 0.2f, 0.24f}, leaf, 0);
        tail(parts, 0.14f, 0.85f, leaf);
        appendJadeBox(parts, {{0, 0.46f, -0.94f}, {0.42f, 0.055f, 0.45f}, leaf, {0, 0, 0.5f}});
        appendJadeBox(parts, {{-0.25f, 0.63f, 0.05f}, {0.15f, 0.17f, 0.09f}, {0.98f, 0.78f, 0.12f}, {}, true});
        return true;
    }
    default:
        return false;
    }
}

// Builds the kinds that fit none of the shared templates, so each case lays its own body, eyes and
// limbs. It keeps to the same contract of returning false without appending.
bool singleDesign(std::vector<Part>& parts, int t)
{
    const glm::vec3 pink{0.94f, 0.49f, 0.65f};
    switch (t) {
    case 62: {
        const glm::vec3 B{0.13f, 0.33f, 0.62f};
        jadeSphere(parts, {0, 0.3f, -0.1f}, {0.55f, 0.45f, 0.84f}, B);
        jadeSphere(parts, {0, 0.63f, 0.26f}, {0.58f, 0.55f, 0.49f}, B);
        appendJadeBox(parts, {{-0.36f, 0.12f, 0.17f}, {0.4f, 0.08f, 0.36f}, B, {0, -0.4f, 0}, true});
        addBox(parts, {0, 0.18f, -0.62f}, {0.56f, 0.07f, 0.25f}, B, 0);
        addBox(parts, {0, 0.44f, 0.19f}, {0.65f, 0.13f, 0.38f}, {0.4f, 0.75f, 0.91f}, 0);
        modelEyes(parts, {0, 0.7f, 0.493f}, 0.15f, 0.12f, {0.045f, 0.035f, 0.04f}, true);
        jadeSphere(parts, {0, 0.56f, 0.57f}, {0.22f, 0.22f, 0.21f}, pink);
        return true;
    }
    case 64: {
        jadeSphere(parts, {0, 0.5f, 0.05f}, {0.31f, 0.39f, 0.25f}, {0.32f, 0.7f, 0.4f});
        const glm::vec3 petals[3] = {pink, {0.98f, 0.78f, 0.12f}, kJadeCream};
        // Nine petals stand about 0.698 radians, or 40 degrees, apart on a circle of radius 0.44.
        // For k = 1 that gives x = 0.337 and y = 0.803. Because 9 is a multiple of 3, the colour
        // cycle also closes cleanly, with cream at k = 8 next to pink at k = 0.
        for (int k = 0; k < 9; ++k) {
            const float a = 0.6981317f * static_cast<float>(k);
            jadeSphere(parts, {0.44f * std::cos(a), 0.52f + 0.44f * std::sin(a), -0.04f}, {0.24f, 0.23f, 0.13f},
                       petals[k % 3]);
        }
        modelEyes(parts, {0, 0.55f, 0.177f}, 0.07f, 0.06f, kJadeDark, false);
        return true;
    }
    case 72: {
        const glm::vec3 milk{1, 0.91f, 0.85f};
        // Three stacked balls narrow from 0.64 to 0.38. They are 0.36 tall and 0.24 apart, so
        // neighbours overlap by 0.12.
        jadeSphere(parts, {0, 0.21f, 0}, {0.64f, 0.36f, 0.5f}, milk);
        jadeSphere(parts, {0, 0.45f, 0}, {0.51f, 0.36f, 0.42f}, milk);
        jadeSphere(parts, {0, 0.69f, 0}, {0.38f, 0.36f, 0.34f}, milk);
        jadeBothSides([&](float s) {
            jadeSideBox(parts, s, {{-0.21f, 0.83f, 0.08f}, {0.18f, 0.22f, 0.16f}, {0.87f, 0.13f, 0.21f}}, true);
        });
        modelEyes(parts, {0, 0.63f, 0.191f}, 0.09f, 0.095f, {0.57f, 0.15f, 0.2f}, false);
        modelFoot(parts, {-0.16f, 0.045f, 0.1f}, {0.2f, 0.09f, 0.23f}, kJadeCream, -1);
        modelFoot(parts, {0.16f, 0.045f, 0.1f}, {0.2f, 0.09f, 0.23f}, kJadeCream, 1);
        return true;
    }
    case 73: {
        const glm::vec3 P{0.95f, 0.57f, 0.72f};
        jadeSphere(parts, {0, 0.48f, 0}, {0.9f, 0.85f, 0.76f}, P);
        jadeBothSides([&](float s) {
            modelEar(parts, {0.29f * s, 0.92f, 0}, {0.23f, 0.28f, 0.15f}, P, kJadeDark, -0.3f * s);
            // s is exactly -1 or 1 here, so the cast to a swing sign loses nothing.
            modelFoot(parts, {0.27f * s, 0.085f, 0.15f}, {0.31f, 0.16f, 0.33f}, P, static_cast<int32_t>(s));
            addBox(parts, {0.46f * s, 0.4f, 0}, {0.19f, 0.2f, 0.18f}, P, 0);
        });
        modelEyes(parts, {0, 0.59f, 0.35f}, 0.22f, 0.235f, {0.1f, 0.48f, 0.65f}, true);
        jadeSphere(parts, {0.06f, 0.89f, 0.28f}, {0.32f, 0.26f, 0.23f}, 0.94f * P);
        modelMouth(parts, {0, 0.37f, 0.381f}, 0.12f, kJadeMouth);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Builds the design for a type in shared units and then fits it to the size from mobDef. The
// result is a new list owned by the caller.
std::vector<Part> jadeModel(EntityType type)
{
    std::vector<Part> parts;
    const FourLeggedRow* row = nullptr;
    // Compares the type with the rows one by one. No type is listed twice, so there is at most one
    // match, and row stays null for kinds built by the switches.
    for (const FourLeggedRow& r : fourLeggedRows())
        if (r.type == type)
            row = &r;
    // The switch cases use plain numbers, so they depend on the numeric values of the enumerators.
    const int t = static_cast<int>(type);
    // The && chain stops at the first builder that returns true, so only one design is appended.
    // If they all decline, a plain cream upright figure is used and the list is not left empty.
    if (row != nullptr)
        fourLeggedModel(parts, *row);
    else if (!roundFamily(parts, t) && !uprightKiths51To59(parts, t) && !uprightKiths60To71(parts, t) &&
             !singleDesign(parts, t))
        uprightTemplate(parts, kJadeCream, kJadeCream, kJadeDark, kJadeCream);
    const glm::vec3 size = mobDef(type).size;
    // The designs are drawn for a creature of 0.64 by 1.0 by 0.72. A size of 0.96, 1.5, 1.08 would
    // give a factor of 1.5 on each axis.
    const glm::vec3 k(size.x / 0.64f, size.y / 1.0f, size.z / 0.72f);
    // Centres and sizes must use the same factor, or neighbouring parts would drift apart. Angles
    // are not changed, so with unequal factors a tilted box keeps its tilt while its proportions
    // change.
    for (Part& p : parts) {
        p.center *= k;
        p.size *= k;
    }
    return parts;
}

namespace mobshape {

// Returns false and leaves parts alone for types outside the family. For a match it replaces the
// contents of parts instead of appending. The range test depends on the Kith enumerators being in
// ascending order, and the variant is ignored.
bool jadeFamilyModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    if (type < EntityType::Kith39 || type > EntityType::Kith73 || type == EntityType::Kith55)
        return false;
    parts = jadeModel(type);
    return true;
}

} // namespace mobshape

} // namespace tevak2
