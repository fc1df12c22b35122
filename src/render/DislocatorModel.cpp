/*
 * Draws a shotgun-like weapon with a rabbit strapped along its barrel, built from primitive meshes
 * passed to a GunPainter. The surface is chosen first and applies to the draws after it, so the
 * order of calls matters. Most parts go through two placement helpers, one for fixed parts and one
 * for those that share the squirm; legs and ears build their own pivot matrices. The pose comes
 * from the look record and the time t, and no state is kept here between frames. The vial is a
 * drawing of its own, which the gun places by moving the painter's base matrix for a moment.
 */
#include "render/GunModels.h"
#include "render/GunPainter.h"

#include "entity/Dislocator.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Each enumerator is the row number of its material in kDislocatorMaterials, so inserting or
// moving one needs the same change in the table.
enum class DislocatorMat {
    DislocatorWood, DislocatorDarkWood, Bandage, PinWhite, DislocatorSteel, DislocatorBright, DislocatorBlack,
    RabbitFur, RabbitCream, RabbitDark, RabbitEye, RabbitPink,
    VialSteel, VialBlood, VialGlass, DripBlood, BlastDroplet
};

struct DislocatorMaterialRow {
    glm::vec4 color;
    glm::vec4 params;
};

constexpr DislocatorMaterialRow kDislocatorMaterials[] = {
    {{0.40f, 0.20f, 0.09f, 1}, {0.35f, 26, 0.05f, 0.75f}}, // DislocatorWood
    {{0.26f, 0.12f, 0.05f, 1}, {0.30f, 22, 0.05f, 0.75f}}, // DislocatorDarkWood
    {{0.80f, 0.74f, 0.62f, 1}, {0.14f, 10, 0.02f, 0.35f}}, // Bandage
    {{0.95f, 0.93f, 0.88f, 1}, {0.30f, 30, 0.05f, 0.75f}}, // PinWhite
    {{0.30f, 0.31f, 0.34f, 1}, {1.10f, 60, 0.55f, 1.0f}}, // DislocatorSteel
    {{0.62f, 0.63f, 0.66f, 1}, {1.10f, 110, 0.80f, 1.0f}}, // DislocatorBright
    {{0.03f, 0.03f, 0.035f, 1}, {0.50f, 60, 0.05f, 0.75f}}, // DislocatorBlack
    {{0.74f, 0.50f, 0.28f, 1}, {0.10f, 8, 0.02f, 1.15f}}, // RabbitFur
    {{0.92f, 0.78f, 0.58f, 1}, {0.10f, 8, 0.02f, 1.20f}}, // RabbitCream
    {{0.56f, 0.34f, 0.18f, 1}, {0.08f, 8, 0.02f, 1.0f}}, // RabbitDark
    {{0.02f, 0.015f, 0.015f, 1}, {2.2f, 200, 0.25f, 0.40f}}, // RabbitEye
    {{0.93f, 0.62f, 0.62f, 1}, {0.15f, 10, 0.02f, 0.70f}}, // RabbitPink
    {{0.58f, 0.60f, 0.64f, 1}, {1.1f, 80, 0.70f, 1.0f}}, // VialSteel
    {{0.50f, 0.015f, 0.03f, 1}, {1.4f, 120, 0.06f, 0.80f}}, // VialBlood
    {{0.95f, 0.85f, 0.88f, 0.35f}, {1.8f, 160, 0.08f, 1.0f}}, // VialGlass
    {{0.52f, 0.015f, 0.03f, 1}, {1.4f, 130, 0.07f, 0.80f}}, // DripBlood
    {{0.45f, 0.0f, 0.02f, 1}, {0.9f, 60, 0.05f, 0.50f}}, // BlastDroplet
};

struct DislocatorHue {
    static constexpr glm::vec3 BlastRed{1.0f, 0.12f, 0.08f};
};

// Because glow defaults to zero, choosing a material without one also ends the glow of the part
// before it.
void dislocatorUse(GunPainter& g, DislocatorMat m, const glm::vec4& glow = glm::vec4(0.0f))
{
    const DislocatorMaterialRow& r = kDislocatorMaterials[static_cast<int>(m)];
    g.material(r.color, r.params, glow);
}

glm::mat4 dislocatorAt(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

// Appends the turn on the right, in m's own frame; a zero angle returns m without building a
// rotation.
glm::mat4 dislocatorTurned(const glm::mat4& m, float deg, const glm::vec3& axis)
{
    return deg == 0.0f ? m : glm::rotate(m, glm::radians(deg), axis);
}

constexpr glm::vec3 kDislocatorX(1, 0, 0), kDislocatorY(0, 1, 0), kDislocatorZ(0, 0, 1);

// T(p) · RX(x) · RZ(z) · S(size): the stock's parts turn about x first.
void dislocatorPart(GunPainter& g, GunMesh mesh, const glm::vec3& p, const glm::vec3& size, float x = 0.0f,
                     float z = 0.0f)
{
    g.draw(mesh, glm::scale(dislocatorTurned(dislocatorTurned(dislocatorAt(p), x, kDislocatorX), z, kDislocatorZ),
                            size));
}

// T(p) · RZ(6s) · RY(3s) · S(size): the squirm of the body, belly and tufts.
void dislocatorSquirming(GunPainter& g, GunMesh mesh, const glm::vec3& p, const glm::vec3& size, float s)
{
    g.draw(mesh, glm::scale(dislocatorTurned(dislocatorTurned(dislocatorAt(p), 6.0f * s, kDislocatorZ), 3.0f * s,
                                             kDislocatorY),
                            size));
}

// Gives a value from 0 up to but not including 1, for negative input too: -0.25 becomes 0.75. It
// turns a steadily growing time into a repeating cycle.
float dislocatorFract(float v) { return v - std::floor(v); }

} // namespace

// Draws the vial around the origin, so the caller positions it through the painter's base. level
// runs from 0 for empty to 1 for full.
void drawDislocatorVial(GunPainter& g, float level)
{
    dislocatorUse(g, DislocatorMat::VialSteel);
    // One cap at each end of the tube; the turn by -90 about x lays the cylinders along z.
    for (float z : {-0.075f, 0.075f})
        dislocatorPart(g, GunMesh::Cylinder, {0, 0, z}, {0.062f, 0.022f, 0.062f}, -90.0f);
    if (level > 0.02f) {
        dislocatorUse(g, DislocatorMat::VialBlood,
                      glm::vec4(0.45f, 0.0f, 0.0f, 0.25f));
        // After the turn, the third size is the height of the blood. It shrinks with level but
        // stops at 0.0069, which is 0.046 * 0.15, so a small rest stays visible until the cut-off
        // at 0.02.
        const float h = level > 0.15f ? 0.046f * level : 0.0069f;
        // The centre sinks as the height shrinks, so the blood rests on the bottom of the tube: at
        // level 0.5 it is 0.023 high and lies 0.011 below the middle.
        dislocatorPart(g, GunMesh::Cylinder, {0, -(1.0f - level) * 0.022f, 0}, {0.046f, 0.13f, h}, -90.0f);
    }
    // The glass is translucent, with an alpha of 0.35, so it is drawn after the blood inside it.
    dislocatorUse(g, DislocatorMat::VialGlass);
    dislocatorPart(g, GunMesh::Cylinder, {0, 0, 0}, {0.054f, 0.14f, 0.054f}, -90.0f);
    // Clears the glow directly on the painter and raises dirty with it, so that the caller's next
    // parts do not inherit it.
    g.emissive = glm::vec4(0.0f);
    g.dirty = true;
}

void drawDislocator(GunPainter& g, float t, const DislocatorLook& look)
{
    // One signed value between -squirm and +squirm drives body, belly and tufts together, so the
    // fur does not slide over the body. At 18 radians per unit of t it swings nearly three times
    // per unit.
    const float s = look.squirm * std::sin(18.0f * t);
    dislocatorUse(g, DislocatorMat::DislocatorWood);
    dislocatorPart(g, GunMesh::RoundBox, {0, -0.03f, 0.36f}, {0.105f, 0.17f, 0.46f}, -9.0f);
    dislocatorPart(g, GunMesh::RoundBox, {0, -0.075f, 0.05f}, {0.075f, 0.17f, 0.10f}, -22.0f);
    dislocatorUse(g, DislocatorMat::DislocatorDarkWood);
    dislocatorPart(g, GunMesh::RoundBox, {0, -0.075f, 0.60f}, {0.112f, 0.215f, 0.035f}, -9.0f);
    dislocatorUse(g, DislocatorMat::Bandage);
    dislocatorPart(g, GunMesh::RoundBox, {0, -0.035f, 0.30f}, {0.118f, 0.182f, 0.085f}, -9.0f, 4.0f);
    dislocatorPart(g, GunMesh::RoundBox, {0, -0.045f, 0.41f}, {0.116f, 0.19f, 0.045f}, -14.0f, -6.0f);
    dislocatorUse(g, DislocatorMat::PinWhite);
    for (float x : {-0.054f, 0.054f}) {
        dislocatorPart(g, GunMesh::Sphere, {x, -0.055f, 0.50f}, {0.006f, 0.05f, 0.05f});
        dislocatorPart(g, GunMesh::Cube, {x, -0.005f, 0.488f}, {0.004f, 0.05f, 0.01f});
        dislocatorPart(g, GunMesh::Cube, {x, -0.005f, 0.512f}, {0.004f, 0.05f, 0.01f});
    }
    dislocatorUse(g, DislocatorMat::DislocatorSteel);
    dislocatorPart(g, GunMesh::RoundBox, {0, 0.055f, -0.05f}, {0.115f, 0.12f, 0.30f});
    dislocatorUse(g, DislocatorMat::DislocatorBright);
    for (const glm::vec3& r : {glm::vec3(-0.059f, 0.08f, -0.15f), glm::vec3(0.059f, 0.08f, -0.15f),
                               glm::vec3(-0.059f, 0.08f, 0.05f), glm::vec3(0.059f, 0.08f, 0.05f)})
        dislocatorPart(g, GunMesh::Sphere, r, glm::vec3(0.018f));
    // The turn by -90 about z stands the ring upright in the plane of the barrel; the sizes then
    // read as height, thickness across the gun, length.
    dislocatorPart(g, GunMesh::Torus, {0, -0.035f, -0.06f}, {0.085f, 0.022f, 0.10f}, 0.0f, -90.0f);
    dislocatorUse(g, DislocatorMat::DislocatorBlack);
    dislocatorPart(g, GunMesh::RoundBox, {0, -0.03f, -0.04f}, {0.016f, 0.07f, 0.025f}, 12.0f);
    dislocatorUse(g, DislocatorMat::DislocatorSteel);
    dislocatorPart(g, GunMesh::Cylinder, {0, 0.07f, -0.62f}, {0.055f, 0.80f, 0.055f}, -90.0f);
    // At pump = 1 the fore-end slides 0.16 towards the stock, from z = -0.50 to -0.34. The ridges
    // below add the same rack and move with it.
    const float rack = 0.16f * look.pump;
    dislocatorUse(g, DislocatorMat::DislocatorDarkWood);
    dislocatorPart(g, GunMesh::RoundBox, {0, 0.03f, -0.50f + rack}, {0.10f, 0.085f, 0.22f});
    dislocatorUse(g, DislocatorMat::DislocatorWood);
    for (int k = 0; k < 4; ++k)
        dislocatorPart(g, GunMesh::RoundBox, {0, 0.03f, -0.585f + 0.055f * static_cast<float>(k) + rack},
                        {0.104f, 0.02f, 0.02f});

    dislocatorUse(g, DislocatorMat::RabbitFur);
    dislocatorSquirming(g, GunMesh::SoftBox, {0, 0.20f, -0.47f}, {0.21f, 0.20f, 0.64f}, s);
    dislocatorPart(g, GunMesh::Sphere, {0, 0.19f, -0.20f}, {0.22f, 0.21f, 0.24f});
    dislocatorUse(g, DislocatorMat::RabbitCream);
    dislocatorSquirming(g, GunMesh::SoftBox, {0, 0.13f, -0.47f}, {0.17f, 0.08f, 0.56f}, s);
    // The puff at the rear end breathes between 0.075 and 0.095 in size.
    dislocatorPart(g, GunMesh::Sphere, {0, 0.25f, -0.08f}, glm::vec3(0.085f + 0.01f * std::sin(5.0f * t)));
    // Fourteen tufts run along the back from z = -0.15 to -0.80.
    for (int i = 0; i < 14; ++i) {
        const float fi = static_cast<float>(i);
        // The hash arguments depend on i and not on t, so time moves the tufts only through s.
        const float v = blinkHash(3.1f * fi);
        // One value sets shade, height and size together, so lighter tufts are also higher and
        // larger. With v = 0.6 a tuft is cream, sits at 0.297 and has size 0.062.
        dislocatorUse(g, v > 0.55f ? DislocatorMat::RabbitCream : v > 0.25f ? DislocatorMat::RabbitFur : DislocatorMat::RabbitDark);
        dislocatorSquirming(g, GunMesh::Sphere, {(blinkHash(fi) - 0.5f) * 0.08f, 0.285f + 0.02f * v, -0.15f - 0.05f * fi},
                            glm::vec3(0.05f + 0.02f * v), s);
    }
    dislocatorUse(g, DislocatorMat::RabbitCream);
    dislocatorPart(g, GunMesh::SoftBox, {-0.085f, 0.085f, -0.18f}, {0.06f, 0.05f, 0.14f});
    dislocatorPart(g, GunMesh::SoftBox, {0.085f, 0.085f, -0.18f}, {0.06f, 0.05f, 0.14f});
    for (float side : {-1.0f, 1.0f}) {
        // The left leg swings only 0.8 times as far as the right, so the pair does not look
        // rigidly coupled.
        const float k = side < 0.0f ? 0.8f : 1.0f;
        // The matrix has its origin at the hip, and thigh and foot are placed below it, so both
        // swing about that point. legSwing is passed on unconverted and is therefore in radians.
        const glm::mat4 leg = glm::rotate(dislocatorAt({0.06f * side, 0.14f, -0.74f}), k * look.legSwing, kDislocatorX);
        dislocatorUse(g, DislocatorMat::RabbitFur);
        g.draw(GunMesh::SoftBox, glm::scale(glm::translate(leg, {0, -0.06f, 0}), {0.05f, 0.13f, 0.055f}));
        dislocatorUse(g, DislocatorMat::RabbitCream);
        g.draw(GunMesh::Sphere, glm::scale(glm::translate(leg, {0, -0.125f, 0.01f}), {0.055f, 0.04f, 0.07f}));
    }
    dislocatorUse(g, DislocatorMat::RabbitFur);
    dislocatorPart(g, GunMesh::Sphere, {0, 0.22f, -0.84f}, {0.18f, 0.17f, 0.21f});
    dislocatorPart(g, GunMesh::Sphere, {0, 0.175f, -0.91f}, {0.13f, 0.10f, 0.12f});
    dislocatorUse(g, DislocatorMat::RabbitEye);
    // A blink flattens the eyes in height only, and at blink = 1 a tenth remains: 0.0032 instead
    // of 0.032.
    const float eyeHeight = 0.032f * (1.0f - 0.9f * look.blink);
    dislocatorPart(g, GunMesh::Sphere, {-0.072f, 0.255f, -0.89f}, {0.03f, eyeHeight, 0.03f});
    dislocatorPart(g, GunMesh::Sphere, {0.072f, 0.255f, -0.89f}, {0.03f, eyeHeight, 0.03f});
    dislocatorUse(g, DislocatorMat::RabbitPink);
    dislocatorPart(g, GunMesh::Sphere, {0, 0.20f, -0.965f}, {0.026f + 0.006f * look.nose, 0.02f, 0.02f});
    for (float side : {-1.0f, 1.0f}) {
        const float e = side < 0.0f ? look.earLeft : look.earRight;
        // The origin is the root of the ear, so the turns leave it attached to the head. The first
        // one tips the two ears 10 degrees towards each other.
        glm::mat4 ear = glm::rotate(dislocatorAt({0.05f * side, 0.29f, -0.81f}), glm::radians(10.0f * side),
                                    kDislocatorZ);
        // With e at zero the ear lies 62 degrees back along the body, and a growing value brings
        // it upright and then forward.
        ear = glm::rotate(ear, glm::radians(62.0f - 55.0f * (57.29578f * e)), kDislocatorX);
        dislocatorUse(g, DislocatorMat::RabbitFur);
        g.draw(GunMesh::SoftBox, glm::scale(glm::translate(ear, {0, 0.11f, 0}), {0.05f, 0.24f, 0.03f}));
        dislocatorUse(g, DislocatorMat::RabbitPink);
        // The pink lining uses the same ear matrix, shifted 0.012 to the front face, so it follows
        // each movement of the fur behind it.
        g.draw(GunMesh::SoftBox, glm::scale(glm::translate(ear, {0, 0.115f, -0.012f}), {0.03f, 0.19f, 0.012f}));
    }
    dislocatorUse(g, DislocatorMat::DislocatorSteel);
    dislocatorPart(g, GunMesh::RoundBox, {0, 0.15f, -0.99f}, {0.11f, 0.095f, 0.22f});
    dislocatorUse(g, DislocatorMat::DislocatorBright);
    dislocatorPart(g, GunMesh::Cylinder, {0, 0.205f, -0.97f}, {0.035f, 0.02f, 0.035f});
    dislocatorUse(g, DislocatorMat::DislocatorBlack);
    dislocatorPart(g, GunMesh::Cylinder, {0, 0.15f, -1.10f}, {0.05f, 0.012f, 0.05f}, -90.0f);
    // Two straps hold the body to the barrel, each with a buckle on the right side.
    for (float z : {-0.33f, -0.64f}) {
        dislocatorUse(g, DislocatorMat::DislocatorSteel);
        dislocatorPart(g, GunMesh::RoundBox, {0, 0.17f, z}, {0.25f, 0.28f, 0.055f});
        dislocatorUse(g, DislocatorMat::DislocatorBright);
        dislocatorPart(g, GunMesh::Sphere, {0.125f, 0.17f, z}, glm::vec3(0.025f));
    }
    if (look.vialAttached) {
        // The base is saved because the vial is drawn about its own origin. Without restoring it,
        // the drips and the muzzle flash below would be shifted along with the vial.
        const glm::mat4 saved = g.base;
        // vialOffset moves the vial sideways away from the gun: 0 leaves it at x = -0.115, 1 puts
        // it at -0.205.
        g.base = saved * dislocatorAt({-0.115f - 0.09f * look.vialOffset, 0.15f, -0.22f});
        drawDislocatorVial(g, look.vialLevel);
        g.base = saved;
    }
    if (look.drip > 0.02f) {
        const float d = look.drip;
        dislocatorUse(g, DislocatorMat::DripBlood, glm::vec4(0.4f, 0.0f, 0.0f, 0.22f));
        // q counts through one fall and then starts again. Squaring it makes the drop speed up as
        // it falls, while its size shrinks to half: at q = 0.5 it is 0.025 down and at three
        // quarters of its size.
        const float q = dislocatorFract(1.3f * t);
        dislocatorPart(g, GunMesh::Sphere, {-0.025f, 0.1f - 0.1f * q * q, -1.05f},
                        glm::vec3((1.0f - 0.5f * q) * (0.022f + 0.01f * d)));
        // The second drop has another rate and starts half a cycle later, so the two do not fall
        // in step.
        const float w = dislocatorFract(1.7f * t + 0.5f);
        dislocatorPart(g, GunMesh::Sphere, {0.03f, 0.1f - 0.1f * w * w, -1.06f},
                        glm::vec3((1.0f - 0.5f * w) * (0.022f + 0.01f * d)));
        // The smear at the muzzle stays in place and widens with drip.
        dislocatorPart(g, GunMesh::Sphere, {0, 0.105f, -1.06f}, {0.07f * d, 0.02f, 0.04f});
    }
    if (look.flash > 0.02f) {
        const float f = look.flash;
        // The flash fades through its glow strength, size and forward reach together: the ball is
        // 0.20 wide at f = 1 and close to 0.04 just before the cut-off.
        g.Glow(DislocatorHue::BlastRed, 2.2f * f);
        dislocatorPart(g, GunMesh::Sphere, {0, 0.15f, -1.18f - 0.05f * f}, glm::vec3(0.04f + 0.16f * f));
        dislocatorUse(g, DislocatorMat::BlastDroplet, glm::vec4(0.9f, 0.05f, 0.05f, 1.2f * f));
        for (int i = 0; i < 6; ++i) {
            // 1.047 radians is 60 degrees, so six droplets fill the circle evenly. The ring turns
            // with t, and its radius, droplet size and distance ahead of the muzzle grow with f.
            const float a = 1.047f * static_cast<float>(i) + 3.0f * t;
            dislocatorPart(g, GunMesh::Sphere,
                            {0.1f * f * std::cos(a), 0.15f + 0.1f * f * std::sin(a), -1.24f - 0.08f * f},
                            glm::vec3(0.045f * f));
        }
    }
}

} // namespace tevak2
