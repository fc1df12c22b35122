// The tumble bean, ember moth, plumpling, coffin rabbit, vantosh with its furry
// minion, and tevak8dos.

#include "mobmodel/MobModelShapes.h"

namespace tevak2::mobshape {

namespace {

// Returns the new part so that callers can set further fields. Use the reference before adding
// another part, because the vector may reallocate.
Part& roundBox(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 col, int32_t swing)
{
    Part& p = addBox(parts, c, s, col, swing);
    p.round = 1;
    return p;
}

// modelFoot hands back nothing used here, so the foot is reached as the last element. This needs
// modelFoot to append the foot last.
void roundFoot(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 col, int32_t swing)
{
    modelFoot(parts, c, s, col, swing);
    parts.back().round = 1;
}

void tumbleBeanModel(std::vector<Part>& parts)
{
    const glm::vec3 blue{0.2f, 0.64f, 0.92f};
    const glm::vec3 foot{0.13f, 0.31f, 0.58f};
    roundBox(parts, {0, 0.78f, 0}, {0.76f, 1.12f, 0.63f}, blue, 0);
    // The pale plate ends at z = 0.355, and the eyes are placed at 0.366 so they sit in front of
    // it.
    roundBox(parts, {0, 0.98f, 0.29f}, {0.48f, 0.46f, 0.13f}, {0.94f, 0.94f, 0.86f}, 0);
    modelEyes(parts, {0, 1, 0.366f}, 0.1f, 0.07f, {0.025f, 0.035f, 0.06f}, false);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        // The arm swings with the opposite sign to the foot on its side.
        roundBox(parts, {0.49f * s, 0.7f, 0}, {0.22f, 0.54f, 0.24f}, blue, -side).roll = 0.25f * s;
        roundFoot(parts, {0.21f * s, 0.16f, 0.1f}, {0.29f, 0.28f, 0.42f}, foot, side);
    }
}

void emberMothModel(std::vector<Part>& parts)
{
    const glm::vec3 wing{0.98f, 0.3f, 0.04f};
    const glm::vec3 feeler{1, 0.7f, 0.2f};
    roundBox(parts, {0, 0.21f, 0}, {0.14f, 0.18f, 0.44f}, {0.25f, 0.1f, 0.045f}, 0);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        // The wings get opposite swing signs, so they mirror each other as they move.
        Part& w = roundBox(parts, {0.28f * s, 0.24f, -0.04f}, {0.52f, 0.06f, 0.48f}, wing, side);
        w.accent = {0.9836f, 0.39f, 0.0688f};
        w.pattern = 5;
        w.hasPivot = 1;
        // Puts the hinge at x = 0.07, the side of the 0.14 wide body. Without a pivot of its own
        // the wing's joint would not be tied to that edge.
        w.pivot = {0.07f * s, 0.24f, 0};
        addBox(parts, {0.07f * s, 0.37f, 0.2f}, {0.025f, 0.2f, 0.025f}, feeler, 0);
    }
    modelEyes(parts, {0, 0.25f, 0.235f}, 0.05f, 0.035f, {1, 0.85f, 0.3f}, false);
}

// v widens the body and deepens it, while the height stays 1. v = 0 gives W = 1 and v = 2 gives W
// = 1.28. Whatever touches the front, back or sides is placed relative to W.
void plumplingModel(std::vector<Part>& parts, uint8_t v)
{
    const float W = 1.0f + 0.14f * static_cast<float>(v);
    const glm::vec3 yellow{0.97f, 0.83f, 0.18f};
    const glm::vec3 black{0.05f, 0.04f, 0.04f};
    // Half of the body depth 0.95 * W, so it is the front surface. Eyes, cheeks and mouth add
    // small offsets to it to stay visible at any width.
    const float face = 0.475f * W;
    roundBox(parts, {0, 0.52f, 0}, {W, 1, 0.95f * W}, yellow, 0);
    modelEyes(parts, {0, 0.74f, face + 0.01f}, 0.19f, 0.11f, black, false);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        // Not a mirrored pair: both glints sit 0.025 towards +x from the eye offsets of -0.19 and
        // 0.19, as if lit from one side.
        addBox(parts, {side < 0 ? -0.165f : 0.215f, 0.77f, face + 0.03f}, {0.035f, 0.035f, 0.01f},
                    {1, 1, 1}, 0)
            .detail = 1;
        Part& cheek = roundBox(parts, {0.31f * s, 0.58f, face + 0.005f}, {0.17f, 0.14f, 0.03f}, {0.9f, 0.24f, 0.2f}, 0);
        cheek.detail = 1;
        addBox(parts, {0.27f * s, 1.22f, 0}, {0.15f, 0.5f, 0.11f}, yellow, 0).roll = -0.28f * s;
        // The dark tip has the same roll as the ear and is shifted outwards, so it follows the
        // slant.
        addBox(parts, {0.34f * s, 1.44f, 0}, {0.16f, 0.17f, 0.12f}, black, 0).roll = -0.28f * s;
        roundBox(parts, {0.52f * W * s, 0.52f, 0.18f}, {0.17f, 0.22f, 0.17f}, yellow, -side);
        roundFoot(parts, {0.25f * s, 0.07f, 0.14f}, {0.28f, 0.14f, 0.32f}, yellow, side);
    }
    modelMouth(parts, {0, 0.62f, face + 0.012f}, 0.1f, {0.3f, 0.1f, 0.1f});
    // Three boxes make a bent tail. Their z scales with W, which keeps them behind the back
    // surface at -0.475 * W.
    addBox(parts, {0.16f, 0.62f, -0.55f * W}, {0.11f, 0.36f, 0.08f}, {0.55f, 0.34f, 0.16f}, 0).roll = 0.6f;
    addBox(parts, {0.31f, 0.86f, -0.58f * W}, {0.3f, 0.12f, 0.08f}, yellow, 0);
    addBox(parts, {0.44f, 1.1f, -0.6f * W}, {0.14f, 0.44f, 0.08f}, yellow, 0).roll = 0.4f;
}

// Places a large head over a small body, with mirrored face details, ears and side hair made in
// one loop.
void coffinRabbitModel(std::vector<Part>& parts)
{
    const glm::vec3 dark{0.045f, 0.04f, 0.05f};
    roundBox(parts, {0, 0.36f, -0.05f}, {0.6f, 0.46f, 0.7f}, dark, 0);
    // Diagonal feet share a swing sign, as in a trot.
    roundFoot(parts, {-0.19f, 0.11f, -0.26f}, {0.17f, 0.22f, 0.18f}, dark, -1);
    roundFoot(parts, {-0.19f, 0.11f, 0.18f}, {0.17f, 0.22f, 0.18f}, dark, 1);
    roundFoot(parts, {0.19f, 0.11f, -0.26f}, {0.17f, 0.22f, 0.18f}, dark, 1);
    roundFoot(parts, {0.19f, 0.11f, 0.18f}, {0.17f, 0.22f, 0.18f}, dark, -1);
    roundBox(parts, {0, 0.44f, -0.43f}, {0.22f, 0.22f, 0.16f}, {0.98f, 0.98f, 0.96f}, 0);
    roundBox(parts, {0, 0.98f, 0.04f}, {0.7f, 0.64f, 0.6f}, dark, 0);
    // The pale face plate ends at z = 0.34, so the eyes, mouth and brows that follow are set
    // slightly further forward.
    roundBox(parts, {0, 0.92f, 0.31f}, {0.48f, 0.42f, 0.06f}, {0.93f, 0.9f, 0.8f}, 0);
    modelEyes(parts, {0, 0.95f, 0.345f}, 0.115f, 0.1f, {0.8f, 0.48f, 0.82f}, true);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        Part& brow = addBox(parts, {0.115f * s, 1.005f, 0.352f}, {0.14f, 0.035f, 0.02f}, dark, 0);
        brow.roll = -0.18f * s;
        brow.detail = 1;
        Part& lash = addBox(parts, {0.19f * s, 0.99f, 0.35f}, {0.05f, 0.02f, 0.015f}, dark, 0);
        lash.roll = 0.6f * s;
        lash.detail = 1;
        addBox(parts, {0.27f * s, 0.84f, 0.26f}, {0.11f, 0.36f, 0.14f}, dark, 0).roll = 0.12f * s;
        addBox(parts, {0.38f * s, 1.02f, 0}, {0.16f, 0.08f, 0.22f}, dark, 0).roll = -0.55f * s;
        Part& ear = addBox(parts, {0.3f * s, 1.24f, -0.3f}, {0.16f, 0.7f, 0.06f}, dark, 0);
        ear.pitch = -1.05f;
        ear.roll = -0.55f * s;
    }
    // The three fringe boxes fan out: the roll is 1.4 times the x position, so -0.17 gives -0.238,
    // 0 stays straight and 0.16 gives 0.224.
    addBox(parts, {-0.17f, 1.12f, 0.33f}, {0.17f, 0.13f, 0.05f}, dark, 0).roll = -0.238f;
    addBox(parts, {0, 1.12f, 0.33f}, {0.17f, 0.13f, 0.05f}, dark, 0);
    addBox(parts, {0.16f, 1.12f, 0.33f}, {0.17f, 0.13f, 0.05f}, dark, 0).roll = 0.224f;
    modelMouth(parts, {0, 0.83f, 0.343f}, 0.06f, {0.32f, 0.2f, 0.2f});
    addBox(parts, {0.2f, 1.18f, 0.3f}, {0.08f, 0.08f, 0.03f}, {1, 1, 1}, 0).detail = 1;
    // Bridges the gap between the body, which ends at y = 0.59, and the head, which starts at
    // 0.66.
    roundBox(parts, {0, 0.7f, -0.2f}, {0.48f, 0.42f, 0.24f}, dark, 0);
}

// Assembles a walking bookcase: legs, arms and cross braces per side, then three slabs as shelves,
// two rows of books and a face in front.
void vantoshModel(std::vector<Part>& parts)
{
    const glm::vec3 D{0.03f, 0.03f, 0.05f};
    const glm::vec3 brace{0.5f, 0.3f, 0.74f};
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        addBox(parts, {0.42f * s, 0.36f, 0}, {0.1f, 0.72f, 0.1f}, D, side);
        modelFoot(parts, {0.48f * s, 0.06f, 0.12f}, {0.34f, 0.12f, 0.4f}, D, side);
        addBox(parts, {1.36f * s, 1.62f, 0.05f}, {0.09f, 0.95f, 0.09f}, D, -side).roll = 0.55f * s;
        roundBox(parts, {1.66f * s, 1.22f, 0.08f}, {0.26f, 0.26f, 0.24f}, D, 0);
        // At each of two heights the inner loop lays two boxes with the same centre and opposite
        // rolls, which gives a crossed brace. That makes four boxes per side.
        for (float y : {1.3f, 2.36f})
            for (float r : {-0.62f, 0.62f})
                addBox(parts, {0.55f * s, y, -0.36f}, {0.12f, 1.05f, 0.1f}, brace, 0).roll = -r * s;
    }
    // The boss's shelves have navy rims where the plain slab has black ones.
    const glm::vec3 shelves[3] = {{0.86f, 0.26f, 2.4f}, {1.72f, 0.24f, 2.3f}, {3.02f, 0.3f, 2.5f}};
    // The vector holds three separate arguments for modelBandedSlab, not a position.
    for (const glm::vec3& band : shelves) {
        // Remembers an index instead of a reference, since the slab grows the vector. The rims are
        // then first + 3 and first + 4, so a change in the slab's part order would recolour the
        // wrong pieces.
        const size_t first = parts.size();
        modelBandedSlab(parts, band.x, band.y, band.z);
        // The slab lays its three bands, then its two rims.
        for (size_t rim = first + 3; rim < first + 5; ++rim)
            parts[rim].color = parts[rim].accent = {0.12f, 0.16f, 0.38f};
    }
    const glm::vec3 lower[6] = {{0.45f, 0.86f, 0.76f}, {0.97f, 0.86f, 0.92f}, {0.8f, 0.7f, 0.95f},
                                {0.16f, 0.13f, 0.26f}, {0.96f, 0.56f, 0.62f}, {0.42f, 0.52f, 0.86f}};
    const glm::vec3 upper[6] = {{0.98f, 0.66f, 0.8f},  {0.72f, 0.62f, 0.96f}, {0.38f, 0.58f, 0.6f},
                                {0.62f, 0.92f, 0.52f}, {0.66f, 0.86f, 0.96f}, {0.56f, 0.36f, 0.76f}};
    for (int i = 0; i < 6; ++i) {
        // Six books run from x = -0.9 to 0.9 in steps of 0.36. At 0.3 wide they leave gaps of
        // 0.06.
        const float x = -0.9f + 0.36f * static_cast<float>(i);
        // Book 4 is shorter and its label below is lowered to match, while book 3 leans.
        Part& book = addBox(parts, {x, 1.3f, 0}, {0.3f, i == 4 ? 0.48f : 0.62f, 0.72f}, lower[i], 0);
        if (i == 3)
            book.roll = 0.32f;
        // The stripe is a darker shade of the book's own colour and lies directly on its front at
        // z = 0.36.
        addBox(parts, {x, i == 4 ? 1.28f : 1.48f, 0.37f}, {0.31f, 0.07f, 0.02f}, 0.7f * lower[i], 0);
        addBox(parts, {x, 2.2f, 0}, {0.3f, 0.7f, 0.72f}, upper[i], 0);
        addBox(parts, {x, 1.98f, 0.37f}, {0.31f, 0.08f, 0.02f}, 0.65f * upper[i], 0);
    }
    // Tall narrow eyes laid by hand, so the eye flag has to be set here explicitly.
    for (float x : {-0.13f, 0.13f}) {
        Part& eye = addBox(parts, {x, 2.32f, 0.4f}, {0.055f, 0.46f, 0.03f}, D, 0);
        eye.eye = 1;
        eye.detail = 1;
    }
    // The light oval is smaller and 0.02 further forward than the dark one, which remains visible
    // as an outline.
    roundBox(parts, {0, 1.72f, 0.505f}, {0.56f, 0.22f, 0.03f}, D, 0).detail = 1;
    roundBox(parts, {0, 1.72f, 0.525f}, {0.48f, 0.15f, 0.03f}, glm::vec3(0.98f), 0).detail = 1;
}

// One biped body with five fur colours. v also chooses the ears, the tail and the muzzle colour.
void vantoshFurryModel(std::vector<Part>& parts, uint8_t v)
{
    const glm::vec3 furs[5] = {{0.92f, 0.5f, 0.18f}, {0.55f, 0.57f, 0.63f}, {0.24f, 0.22f, 0.27f},
                               {0.78f, 0.58f, 0.38f}, {0.94f, 0.92f, 0.9f}};
    // The modulo keeps the index inside the table for any v. The shape tests further down compare
    // v itself.
    const glm::vec3 F = furs[v % 5];
    const glm::vec3 M{0.98f, 0.94f, 0.86f};
    modelBiped(parts, F, F, 0.85f * F, M, 0, 1.65f);
    addBox(parts, {0, 1.023f, 0.15f}, {0.34f, 0.4f, 0.04f}, M, 0);
    roundBox(parts, {0, 1.49f, 0.3f}, {0.22f, 0.16f, 0.16f}, v == 2 ? F : M, 0);
    addBox(parts, {0, 1.53f, 0.385f}, {0.08f, 0.06f, 0.03f}, {0.08f, 0.06f, 0.07f}, 0).detail = 1;
    // Three ear styles: v = 3 gets a folded pair with hanging flaps, v = 4 gets tall ears 0.52
    // high, and other values get short ears that roll the opposite way.
    if (v == 3) {
        for (int side = -1; side <= 1; side += 2) {
            const float s = static_cast<float>(side);
            addBox(parts, {0.16f * s, 1.87f, 0}, {0.13f, 0.1f, 0.06f}, F, 0).roll = 0.9f * s;
            addBox(parts, {0.27f * s, 1.69f, 0}, {0.1f, 0.24f, 0.06f}, 0.8f * F, 0);
        }
    } else if (v == 4) {
        for (int side = -1; side <= 1; side += 2)
            addBox(parts, {0.12f * static_cast<float>(side), 2.05f, -0.02f}, {0.1f, 0.52f, 0.06f}, F, 0).roll =
                0.12f * static_cast<float>(side);
    } else {
        for (int side = -1; side <= 1; side += 2)
            addBox(parts, {0.16f * static_cast<float>(side), 1.87f, 0}, {0.13f, 0.2f, 0.06f}, F, 0).roll =
                -0.35f * static_cast<float>(side);
    }
    const glm::vec3 tailColor = v == 0 ? glm::vec3(0.98f, 0.96f, 0.92f) : F;
    // v = 4 has a small round tail, and the others get a long one pitched by 0.75.
    if (v == 4) {
        roundBox(parts, {0, 0.7425f, -0.3f}, {0.18f, 0.18f, 0.14f}, tailColor, 0);
    } else {
        roundBox(parts, {0, 0.7425f, -0.3f}, {0.14f, 0.5f, 0.14f}, tailColor, 0).pitch = 0.75f;
    }
}

// A chain of casing and joint boxes that comes down from y = 2.97 to a head at about 1.0. There
// are no feet and the swing values passed here are 0.
void tevak8dosModel(std::vector<Part>& parts)
{
    const glm::vec3 casing{0.93f, 0.93f, 0.95f};
    const glm::vec3 grey{0.2f, 0.2f, 0.24f};
    const glm::vec3 black{0.03f, 0.03f, 0.04f};
    addBox(parts, {0, 2.62f, 0}, {0.16f, 0.7f, 0.16f}, grey, 0);
    addBox(parts, {0, 2.22f, -0.2f}, {0.62f, 0.34f, 0.8f}, casing, 0);
    addBox(parts, {0, 1.96f, -0.02f}, {0.3f, 0.22f, 0.3f}, grey, 0);
    addBox(parts, {0, 1.66f, 0.12f}, {0.5f, 0.46f, 0.62f}, casing, 0).pitch = 0.45f;
    addBox(parts, {0, 1.36f, 0.3f}, {0.22f, 0.18f, 0.22f}, grey, 0);
    roundBox(parts, {0, 1.02f, 0.38f}, {0.58f, 0.56f, 0.52f}, casing, 0);
    roundBox(parts, {0, 1.2f, 0.33f}, {0.64f, 0.3f, 0.56f}, black, 0);
    for (float x : {-0.3f, 0.3f})
        addBox(parts, {x, 0.98f, 0.36f}, {0.08f, 0.4f, 0.4f}, black, 0);
    // Three boxes 0.18 wide at a spacing of 0.18 meet edge to edge and form one fringe 0.54 wide.
    for (float x : {-0.18f, 0.0f, 0.18f})
        addBox(parts, {x, 1.06f, 0.64f}, {0.18f, 0.12f, 0.05f}, black, 0);
    // The front of this plate is at z = 0.655, so the eyes and mouth at 0.66 lie just before it.
    addBox(parts, {0, 0.92f, 0.645f}, {0.42f, 0.32f, 0.02f}, {0.98f, 0.98f, 0.97f}, 0).detail = 1;
    modelEyes(parts, {0, 0.94f, 0.66f}, 0.1f, 0.06f, black, false);
    modelMouth(parts, {0, 0.82f, 0.66f}, 0.06f, {0.25f, 0.22f, 0.22f});
    addBox(parts, {0, 0.7f, 0.56f}, {0.12f, 0.08f, 0.06f}, {1, 0.86f, 0.3f}, 0).detail = 1;
}

} // namespace

// Appends the model for a matching type and returns true, or returns false with parts unchanged.
// The variant matters only for Vezava and VantoshFurry.
bool oddityModel(std::vector<Part>& parts, EntityType type, uint8_t variant)
{
    switch (type) {
    case EntityType::TumbleBean: tumbleBeanModel(parts); return true;
    case EntityType::EmberMoth: emberMothModel(parts); return true;
    case EntityType::Vezava: plumplingModel(parts, variant); return true;
    case EntityType::CoffinRabbit: coffinRabbitModel(parts); return true;
    case EntityType::Vantosh: vantoshModel(parts); return true;
    case EntityType::VantoshFurry: vantoshFurryModel(parts, variant); return true;
    case EntityType::Tevak8dos: tevak8dosModel(parts); return true;
    default: return false;
    }
}

} // namespace tevak2::mobshape
