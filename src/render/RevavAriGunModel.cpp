/*
 * Draws one animated gun model from scratch on each call, as a fixed sequence of scaled and turned
 * meshes sent to a GunPainter. Nothing is kept between calls: the time t and the pulse p decide
 * the whole picture, and drawRevavAri derives from t a breathing factor b that it hands to three
 * section functions before the muzzle flash. The painter's material is sticky: revavUse, Glow,
 * Unlit and material set it, and the parts and rods after them take it until the next such call,
 * so moving a draw can change its look.
 */
#include "render/GunModels.h"
#include "render/GunPainter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace tevak2 {

namespace {

struct RevavHue {
    static constexpr glm::vec3 Magenta{1.00f, 0.22f, 0.86f};
    static constexpr glm::vec3 Cyan{0.25f, 0.95f, 1.00f};
    static constexpr glm::vec3 Amber{1.00f, 0.62f, 0.12f};
    static constexpr glm::vec3 Green{0.55f, 1.00f, 0.25f};
    static constexpr glm::vec3 Red{1.00f, 0.14f, 0.12f};
    // Magenta moved 35% toward white: 0.22 + 0.35 * 0.78 = 0.493. Rose is the same mix at 40%,
    // which gives 0.532.
    static constexpr glm::vec3 Pink{1.00f, 0.493f, 0.909f};
    static constexpr glm::vec3 Rose{1.00f, 0.532f, 0.916f};
};
// Order matters: the lamp grid takes the first three by column, the right panel steps through all
// four.
constexpr glm::vec3 lampHues[4] = {RevavHue::Magenta, RevavHue::Cyan, RevavHue::Amber, RevavHue::Green};

// The enumerator's position is the row index into kRevavMaterials, so an insertion or a swap here
// needs the same change in the table.
enum class RevavMat { ShellPurple, DeepPurple, GripRubber, Gunmetal, Chrome, Black, Copper, DialFace, NeedleWhite,
                      ScreenGlass, CanisterGlass };

struct RevavMaterialRow {
    // The fourth value is 1 in each row but the last, where 0.28 makes the canister sleeve
    // see-through.
    glm::vec4 color;
    glm::vec4 params;
};

// Rows follow RevavMat, two to a source line: ShellPurple and DeepPurple first, CanisterGlass
// alone at the end.
constexpr RevavMaterialRow kRevavMaterials[] = {
    {{0.40f, 0.08f, 0.58f, 1}, {1.0f, 90, 0.16f, 0.95f}},  {{0.14f, 0.04f, 0.20f, 1}, {0.8f, 70, 0.10f, 0.80f}},
    {{0.10f, 0.05f, 0.13f, 1}, {0.14f, 10, 0.02f, 0.35f}}, {{0.30f, 0.30f, 0.36f, 1}, {1.1f, 60, 0.55f, 1.0f}},
    {{0.88f, 0.87f, 0.93f, 1}, {1.1f, 140, 0.88f, 1.0f}},  {{0.03f, 0.025f, 0.04f, 1}, {0.6f, 70, 0.05f, 0.75f}},
    {{0.95f, 0.55f, 0.32f, 1}, {1.1f, 80, 0.75f, 1.0f}},   {{0.95f, 0.92f, 0.82f, 1}, {0.2f, 20, 0.05f, 0.75f}},
    {{0.97f, 0.97f, 0.97f, 1}, {0.55f, 56, 0.05f, 0.75f}}, {{0.01f, 0.03f, 0.035f, 1}, {1.4f, 120, 0.10f, 0.90f}},
    {{0.95f, 0.80f, 1.00f, 0.28f}, {1.8f, 160, 0.08f, 1.0f}},
};

// Selects a table material for the parts that follow. It is also the way back from a Glow or
// Unlit, since those stay in force until replaced.
void revavUse(GunPainter& g, RevavMat m)
{
    const RevavMaterialRow& r = kRevavMaterials[static_cast<int>(m)];
    // ScreenGlass alone gets a faint cyan glow of its own; the other materials pass a zero glow.
    const glm::vec4 glow = m == RevavMat::ScreenGlass ? glm::vec4(RevavHue::Cyan, 0.05f) : glm::vec4(0.0f);
    g.material(r.color, r.params, glow);
}

constexpr glm::vec3 kRevavX(1, 0, 0), kRevavY(0, 1, 0), kRevavZ(0, 0, 1);

glm::mat4 revavTurn(const glm::mat4& m, float deg, const glm::vec3& axis)
{
    // glm::rotate multiplies on the right, so a second turn acts about the axes already turned by
    // the first. Zero returns the matrix unchanged.
    return deg == 0.0f ? m : glm::rotate(m, glm::radians(deg), axis);
}

// T(p) · R(first) · R(second) · S(size); a zero angle is no turn.
void revavPart(GunPainter& g, GunMesh mesh, const glm::vec3& p, const glm::vec3& size, float a = 0.0f,
               const glm::vec3& axisA = kRevavX, float b = 0.0f, const glm::vec3& axisB = kRevavX)
{
    // A vertex meets these factors from right to left: scaling first, then turn b, turn a and the
    // move. So size is measured along the mesh's own axes, while p stays in model space whatever
    // the turns.
    g.draw(mesh, glm::scale(revavTurn(revavTurn(glm::translate(glm::mat4(1.0f), p), a, axisA), b, axisB), size));
}

// Lays a mesh standing along y down along z: -90 degrees about x takes +y to -z, the muzzle
// direction. The middle value of size therefore becomes the length along the barrel. Passing 90
// points +y to the rear instead, which matters for tapered meshes.
void revavLathe(GunPainter& g, GunMesh mesh, const glm::vec3& p, const glm::vec3& size, float x = -90.0f)
{
    revavPart(g, mesh, p, size, x, kRevavX);
}

// A lamp lit as Glow(hue, strength), dark as Unlit(hue).
void revavLamp(GunPainter& g, bool lit, const glm::vec3& hue, float strength)
{
    if (lit)
        g.Glow(hue, strength);
    else
        g.Unlit(hue);
}

// A lamp that flickers without stored state: the same n, rate and t give the same answer. The
// number n names the lamp, so two lamps sharing both n and rate would blink together.
bool revavHashedLamp(float n, float rate, float t)
{
    // Counts the draws so far. At rate 1.5 a state holds for about 0.67 of a unit of t, and the
    // hash of n shifts the moment of change from lamp to lamp.
    const float draw = std::floor(std::fma(rate, t, blinkHash(n)));
    // The draw number goes into the hash, so the lamp is decided anew when the count steps and
    // stays put in between.
    return blinkHash(std::fma(7.31f, n, draw)) > 0.45f;
}

// Turns a direction; with w = 0 a translation could not affect it. The knob helpers use it to
// place parts with the same turns that revavPart applies to the meshes.
glm::vec3 revavTurned(const glm::vec3& v, float deg, const glm::vec3& axis)
{
    return glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(deg), axis) * glm::vec4(v, 0.0f));
}

// A toothed knob about the axis that frame turn fz (degrees about z) gives +y.
void revavKnobTeeth(GunPainter& g, const glm::vec3& c, float fz, int teeth, float step, const glm::vec3& size,
                    float reach)
{
    // Teeth times step should make a full circle: the callers use 10 * 36 and 12 * 30 degrees.
    for (int i = 0; i < teeth; ++i) {
        const float a = step * static_cast<float>(i);
        // The turn about the knob's own y axis comes first, then the frame turn, matching the
        // matrix order in revavPart, so a tooth faces the way it sticks out. With fz = 90 the
        // knob's +y points to -x, and the first tooth sits straight above the centre.
        const glm::vec3 at = c + revavTurned(revavTurned({reach, 0, 0}, a, kRevavY), fz, kRevavZ);
        revavPart(g, GunMesh::Cube, at, size, fz, kRevavZ, a, kRevavY);
    }
}

void revavPointer(GunPainter& g, const glm::vec3& c, float fz, float theta, const glm::vec3& arm,
                  const glm::vec3& size)
{
    // The arm's x is the distance from the knob's axis, its y the height along it. With fz = 90 an
    // arm height of 0.020 moves the mark from x = -0.172 to -0.192, outside the cap centred at
    // -0.188.
    const glm::vec3 at = c + revavTurned(revavTurned(arm, theta, kRevavY), fz, kRevavZ);
    revavPart(g, GunMesh::Cube, at, size, fz, kRevavZ, theta, kRevavY);
}

// Cubic Bezier point for s from 0 to 1. It gives p[0] at s = 0 and p[3] at s = 1; the two middle
// points pull the curve without lying on it in general.
glm::vec3 revavBezier(const glm::vec3 (&p)[4], float s)
{
    const float u = 1.0f - s;
    return u * u * u * p[0] + 3.0f * s * u * u * p[1] + 3.0f * s * s * u * p[2] + s * s * s * p[3];
}

void revavFrame(GunPainter& g, float t, float p, float b)
{
    // 1. Body and grip.
    revavUse(g, RevavMat::ShellPurple);
    revavPart(g, GunMesh::RoundBox, {0, 0.26f, -0.20f}, {0.30f, 0.27f, 0.62f});
    revavUse(g, RevavMat::DeepPurple);
    revavPart(g, GunMesh::RoundBox, {0, 0.13f, -0.16f}, {0.24f, 0.10f, 0.52f});
    revavUse(g, RevavMat::GripRubber);
    revavPart(g, GunMesh::RoundBox, {0, -0.01f, 0.04f}, {0.15f, 0.34f, 0.19f}, -14.0f);
    revavUse(g, RevavMat::Gunmetal);
    // The rings follow the lean of the grip: 0.07 down goes with 0.017 back, close to the tangent
    // of 14 degrees. Changing the grip's angle means moving these centres too.
    for (const glm::vec3& at : {glm::vec3(0, -0.10f, 0.062f), glm::vec3(0, -0.03f, 0.045f), glm::vec3(0, 0.04f, 0.028f)})
        revavPart(g, GunMesh::Torus, at, {0.17f, 0.08f, 0.21f}, -14.0f);
    revavPart(g, GunMesh::RoundBox, {0, -0.17f, 0.08f}, {0.17f, 0.03f, 0.21f}, -14.0f);
    revavUse(g, RevavMat::Chrome);
    revavPart(g, GunMesh::RoundBox, {0, 0.06f, -0.13f}, {0.03f, 0.09f, 0.04f}, 18.0f);
    revavPart(g, GunMesh::RoundBox, {0, -0.04f, -0.15f}, {0.035f, 0.022f, 0.18f});
    revavPart(g, GunMesh::RoundBox, {0, 0.04f, -0.235f}, {0.035f, 0.14f, 0.022f});
    // 2. Side light strips, left then right, one travelling wave.
    for (float x : {-0.151f, 0.151f})
        for (int j = 0; j < 6; ++j) {
            const float fj = static_cast<float>(j);
            // Strength runs from 0.5 to 1.9. The phase grows with j, which counts toward the
            // muzzle, so the bright spot travels to the rear; x plays no part, so both sides
            // match.
            g.Glow(RevavHue::Magenta, 0.5f + 1.4f * (0.5f + 0.5f * std::sin(6.0f * t + 0.9f * fj)));
            revavPart(g, GunMesh::Cube, {x, 0.175f, 0.04f - 0.09f * fj}, {0.006f, 0.012f, 0.075f});
        }
    // 3. Top rail.
    revavUse(g, RevavMat::Chrome);
    revavPart(g, GunMesh::RoundBox, {0, 0.405f, -0.25f}, {0.08f, 0.025f, 0.40f});
    revavUse(g, RevavMat::Gunmetal);
    for (int i = 0; i < 8; ++i)
        revavPart(g, GunMesh::Cube, {0, 0.416f, -0.09f - 0.045f * static_cast<float>(i)}, {0.083f, 0.008f, 0.010f});
    // 4. Barrel, rings and muzzle.
    revavUse(g, RevavMat::Gunmetal);
    revavLathe(g, GunMesh::Cylinder, {0, 0.26f, -0.62f}, {0.15f, 0.30f, 0.15f});
    revavUse(g, RevavMat::Chrome);
    revavLathe(g, GunMesh::Cylinder, {0, 0.26f, -0.80f}, {0.09f, 0.36f, 0.09f});
    for (int i = 0; i < 7; ++i)
        revavLathe(g, GunMesh::Cylinder, {0, 0.26f, -0.51f - 0.033f * static_cast<float>(i)}, {0.225f, 0.012f, 0.225f});
    // Degrees. With p held at 0 the lights turn 90 per unit of t, with p held at 1 they turn 330.
    const float spin = t * (90.0f + 240.0f * p);
    // Draws a chrome ring, then its evenly spaced lights under one glow. Dir is 1 or -1, so the
    // two rings turn against each other.
    const auto ring = [&](float z, int lights, float start, float dir, float step, const glm::vec3& hue) {
        revavUse(g, RevavMat::Chrome);
        revavLathe(g, GunMesh::Torus, {0, 0.26f, z}, {0.19f, 0.16f, 0.19f});
        g.Glow(hue, 1.2f + 0.8f * b);
        for (int k = 0; k < lights; ++k) {
            const float theta = start + dir * spin + step * static_cast<float>(k);
            const float r = glm::radians(theta);
            // Zero degrees is straight up and the angle grows toward -x: theta = 90 puts the light
            // at x = -0.088, y = 0.26. The minus on the sine keeps this in step with the turn
            // about +z passed below.
            revavPart(g, GunMesh::Sphere, {-0.088f * std::sin(r), 0.26f + 0.088f * std::cos(r), z}, glm::vec3(0.026f),
                      theta, kRevavZ);
        }
    };
    ring(-0.74f, 6, 0.0f, 1.0f, 60.0f, RevavHue::Magenta);
    ring(-0.83f, 4, 30.0f, -1.0f, 90.0f, RevavHue::Cyan);
    revavUse(g, RevavMat::Chrome);
    // The 90 turns the taper end for end compared with the default -90, as at the front of the
    // scope.
    revavLathe(g, GunMesh::TaperedCylinder, {0, 0.26f, -0.97f}, {0.17f, 0.08f, 0.17f}, 90.0f);
    // As b stays between 0.5 and 1, the bore glows at 1 to 2 when p = 0, and p = 1 adds 2 more.
    g.Glow(RevavHue::Magenta, 2.0f * b + 2.0f * p);
    revavLathe(g, GunMesh::Cylinder, {0, 0.26f, -1.005f}, {0.075f, 0.010f, 0.075f});
    g.Glow(RevavHue::Rose, 1.2f * b);
    revavLathe(g, GunMesh::Torus, {0, 0.26f, -1.00f}, {0.12f, 0.10f, 0.12f});
    // 5. Scope.
    revavUse(g, RevavMat::DeepPurple);
    revavLathe(g, GunMesh::Cylinder, {0, 0.50f, -0.22f}, {0.09f, 0.30f, 0.09f});
    revavUse(g, RevavMat::Chrome);
    revavLathe(g, GunMesh::TaperedCylinder, {0, 0.50f, -0.41f}, {0.14f, 0.08f, 0.14f}, 90.0f);
    revavLathe(g, GunMesh::TaperedCylinder, {0, 0.50f, -0.05f}, {0.12f, 0.06f, 0.12f});
    revavLathe(g, GunMesh::Torus, {0, 0.50f, -0.30f}, {0.10f, 0.12f, 0.10f});
    revavLathe(g, GunMesh::Torus, {0, 0.50f, -0.15f}, {0.10f, 0.12f, 0.10f});
    g.Glow(RevavHue::Magenta, 1.4f * b);
    // A sphere squeezed along z serves as the lens; the front one breathes with b, the rear one
    // glows steadily.
    revavPart(g, GunMesh::Sphere, {0, 0.50f, -0.445f}, {0.10f, 0.10f, 0.02f});
    g.Glow(RevavHue::Cyan, 0.8f);
    revavPart(g, GunMesh::Sphere, {0, 0.50f, -0.02f}, {0.07f, 0.07f, 0.015f});
    revavUse(g, RevavMat::Chrome);
    revavPart(g, GunMesh::RoundBox, {0, 0.44f, -0.31f}, {0.05f, 0.07f, 0.045f});
    revavPart(g, GunMesh::RoundBox, {0, 0.44f, -0.16f}, {0.05f, 0.07f, 0.045f});
    // 6. Scope knobs: on top, then on the left side.
    for (int k = 0; k < 2; ++k) {
        const glm::vec3 c = k == 0 ? glm::vec3(0, 0.56f, -0.23f) : glm::vec3(-0.06f, 0.50f, -0.23f);
        // A turn of 0 leaves the knob's axis pointing up; 90 about z points it to -x, out of the
        // left side.
        const float fz = k == 0 ? 0.0f : 90.0f;
        revavUse(g, RevavMat::Chrome);
        revavPart(g, GunMesh::Cylinder, c, {0.05f, 0.04f, 0.05f}, fz, kRevavZ);
        revavUse(g, RevavMat::Gunmetal);
        revavKnobTeeth(g, c, fz, 10, 36.0f, {0.006f, 0.030f, 0.008f}, 0.026f);
        g.Glow(RevavHue::Amber, 1.4f);
        // Swings 40 degrees either way; adding k to the phase keeps the two pointers from moving
        // together.
        const float theta = 40.0f * std::sin(0.6f * t + static_cast<float>(k));
        revavPointer(g, c, fz, theta, {0.012f, 0.021f, 0}, {0.022f, 0.004f, 0.005f});
    }
}

void revavInstruments(GunPainter& g, float t, float p, float b)
{
    // 7. Left flank plate.
    revavUse(g, RevavMat::Gunmetal);
    // The flank parts are stacked outward along -x, from this plate at -0.152 to the lamps at
    // -0.172, so that nearer layers are not buried in those behind them.
    revavPart(g, GunMesh::RoundBox, {-0.152f, 0.275f, -0.21f}, {0.014f, 0.19f, 0.44f});
    revavUse(g, RevavMat::Black);
    revavPart(g, GunMesh::Cube, {-0.158f, 0.275f, -0.21f}, {0.006f, 0.17f, 0.42f});
    // 8. Lamp grid.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const float y = 0.33f - 0.05f * static_cast<float>(i), z = -0.03f - 0.045f * static_cast<float>(j);
            revavUse(g, RevavMat::Chrome);
            revavPart(g, GunMesh::RoundBox, {-0.164f, y, z}, {0.010f, 0.038f, 0.038f});
            // Lamp numbers run from 0 to 8 here, 40 to 47 in the top row and 80 to 91 in the right
            // panel, so no two lamps share one. The rate rises by column: 1.5, 1.8, 2.1.
            const bool lit = revavHashedLamp(static_cast<float>(3 * i + j), 1.5f + 0.3f * static_cast<float>(j), t);
            revavLamp(g, lit, lampHues[j], 1.5f);
            revavPart(g, GunMesh::RoundBox, {-0.172f, y, z}, {0.014f, 0.028f, 0.028f});
        }
    // 9. Dial gauge.
    revavUse(g, RevavMat::Chrome);
    // A turn of 90 about z points the mesh's y axis to -x, so the dial faces outward; the other
    // round parts on this flank use the same turn.
    revavPart(g, GunMesh::Torus, {-0.162f, 0.28f, -0.215f}, {0.11f, 0.14f, 0.11f}, 90.0f, kRevavZ);
    revavUse(g, RevavMat::DialFace);
    revavPart(g, GunMesh::Cylinder, {-0.162f, 0.28f, -0.215f}, {0.088f, 0.008f, 0.088f}, 90.0f, kRevavZ);
    revavUse(g, RevavMat::Black);
    for (int j = 0; j < 7; ++j) {
        // Seven ticks from -90 to 90 degrees, with 0 straight up and positive angles toward +z,
        // the rear. The turn about x by the same angle lines a tick up with its radius.
        const float a = -90.0f + 30.0f * static_cast<float>(j), r = glm::radians(a);
        revavPart(g, GunMesh::Cube, {-0.168f, 0.28f + 0.034f * std::cos(r), -0.215f + 0.034f * std::sin(r)},
                  {0.003f, 0.010f, 0.003f}, a, kRevavX);
    }
    // A slow sweep of 50 degrees plus a quick tremor of 8, so the needle stays within 58 of
    // upright, inside the ticks.
    const float needle = 50.0f * std::sin(1.3f * t) + 8.0f * std::sin(9.0f * t), rn = glm::radians(needle);
    g.Glow(RevavHue::Red, 1.0f);
    // The offset 0.018 is half the length 0.036, which keeps the needle's inner end at the dial's
    // centre as it swings.
    revavPart(g, GunMesh::Cube, {-0.170f, 0.28f + 0.018f * std::cos(rn), -0.215f + 0.018f * std::sin(rn)},
              {0.003f, 0.036f, 0.004f}, needle, kRevavX);
    revavUse(g, RevavMat::Chrome);
    revavPart(g, GunMesh::Sphere, {-0.171f, 0.28f, -0.215f}, glm::vec3(0.010f));
    // 10. Toggle switches.
    for (int k = 0; k < 3; ++k) {
        const float fk = static_cast<float>(k), z = -0.29f - 0.045f * fk;
        // The position is drawn again every 2 units of t; 0.3 * fk staggers the switches, so
        // neighbours change 0.6 apart.
        const bool up = blinkHash(std::fma(3.7f, fk, std::floor(std::fma(0.5f, t, 0.3f * fk)))) > 0.5f;
        // The lever tip lies 0.02 above or below the pivot at y = 0.335.
        const float ye = up ? 0.355f : 0.315f;
        revavUse(g, RevavMat::Gunmetal);
        revavPart(g, GunMesh::RoundBox, {-0.162f, 0.335f, z}, {0.012f, 0.040f, 0.030f});
        revavUse(g, RevavMat::Chrome);
        revavPart(g, GunMesh::Cylinder, {-0.170f, 0.335f, z}, {0.018f, 0.012f, 0.018f}, 90.0f, kRevavZ);
        // The rod and its end ball have no material call of their own and take the chrome set for
        // the collar.
        g.rod({-0.172f, 0.335f, z}, {-0.207f, ye, z}, 0.009f);
        revavPart(g, GunMesh::Sphere, {-0.207f, ye, z}, glm::vec3(0.014f));
        // The lamp reads the same flag as the lever, so green goes with up and red with down.
        g.Glow(up ? RevavHue::Green : RevavHue::Red, 1.2f);
        revavPart(g, GunMesh::Sphere, {-0.162f, 0.303f, z}, glm::vec3(0.009f));
    }
    // 11. Lower knobs.
    for (int k = 0; k < 2; ++k) {
        const glm::vec3 c(-0.172f, 0.225f, k == 0 ? -0.30f : -0.37f);
        revavUse(g, RevavMat::Black);
        revavPart(g, GunMesh::Cylinder, c, {0.048f, 0.030f, 0.048f}, 90.0f, kRevavZ);
        revavUse(g, RevavMat::Gunmetal);
        revavKnobTeeth(g, c, 90.0f, 12, 30.0f, {0.006f, 0.026f, 0.007f}, 0.024f);
        revavUse(g, RevavMat::Chrome);
        revavPart(g, GunMesh::Cylinder, {-0.188f, 0.225f, c.z}, {0.030f, 0.006f, 0.030f}, 90.0f, kRevavZ);
        revavUse(g, RevavMat::NeedleWhite);
        // The first knob stands still at -35 degrees; the second swings 60 either way.
        const float theta = k == 0 ? -35.0f : 60.0f * std::sin(0.8f * t);
        revavPointer(g, c, 90.0f, theta, {0.011f, 0.020f, 0}, {0.018f, 0.004f, 0.005f});
    }
    // 12. Orb socket.
    revavUse(g, RevavMat::Chrome);
    revavPart(g, GunMesh::Cylinder, {-0.085f, 0.40f, 0.045f}, {0.07f, 0.02f, 0.07f});
    revavPart(g, GunMesh::Torus, {-0.085f, 0.415f, 0.045f}, {0.085f, 0.12f, 0.085f});
    g.Glow(RevavHue::Magenta, 1.6f * b + 1.5f * p);
    revavPart(g, GunMesh::Sphere, {-0.085f, 0.418f, 0.045f}, {0.05f, 0.03f, 0.05f});
    // 13. Screen with its level bars.
    revavUse(g, RevavMat::Black);
    revavPart(g, GunMesh::RoundBox, {0.045f, 0.398f, 0.045f}, {0.14f, 0.014f, 0.075f});
    revavUse(g, RevavMat::ScreenGlass);
    revavPart(g, GunMesh::Cube, {0.045f, 0.405f, 0.045f}, {0.12f, 0.004f, 0.058f});
    g.Glow(RevavHue::Cyan, 1.6f);
    for (int j = 0; j < 12; ++j) {
        const float fj = static_cast<float>(j);
        // The product of sine and cosine stays within -1 and 1, so a bar is 0.008 to 0.038 long.
        // Two different speeds keep the pattern from being one plain travelling wave.
        const float h = 0.008f + 0.03f * (0.5f + 0.5f * std::sin(7.0f * t + 0.75f * fj) * std::cos(2.3f * t + 0.31f * fj));
        // The centre moves by half the length, so the bars share a fixed edge at z = 0.067 and
        // grow toward the muzzle.
        revavPart(g, GunMesh::Cube, {0.008f * fj, 0.408f, 0.067f - h / 2.0f}, {0.005f, 0.003f, h});
    }
    // 14. Lamp rows: hashed magenta, then the level meter.
    for (int j = 0; j < 8; ++j) {
        revavLamp(g, revavHashedLamp(40.0f + static_cast<float>(j), 3.0f, t), RevavHue::Magenta, 1.7f);
        revavPart(g, GunMesh::RoundBox, {-0.0875f + 0.025f * static_cast<float>(j), 0.40f, -0.005f},
                  {0.016f, 0.012f, 0.012f});
    }
    // Ranges from 0.4 to 7.6: the first lamp is lit at any time, the last one only near the peak.
    const float level = 8.0f * (0.5f + 0.45f * std::sin(2.2f * t));
    for (int j = 0; j < 8; ++j) {
        const glm::vec3 hue = j <= 4 ? RevavHue::Green : j <= 6 ? RevavHue::Amber : RevavHue::Red;
        // With the sine at 0 the level is 4, which lights lamps 0 to 3; lamp 4 needs more than 4.
        revavLamp(g, level > static_cast<float>(j), hue, 1.7f);
        revavPart(g, GunMesh::RoundBox, {-0.0875f + 0.025f * static_cast<float>(j), 0.40f, -0.025f},
                  {0.016f, 0.012f, 0.012f});
    }
    // 15. Right lamp panel.
    revavUse(g, RevavMat::Gunmetal);
    revavPart(g, GunMesh::RoundBox, {0.152f, 0.335f, -0.085f}, {0.012f, 0.085f, 0.13f});
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 4; ++k) {
            // Adding row and column makes the hues run in diagonals. The low rate and strength
            // keep this panel calmer than the other lamps.
            revavLamp(g, revavHashedLamp(static_cast<float>(80 + 4 * j + k), 0.7f, t), lampHues[(j + k) % 4], 0.8f);
            revavPart(g, GunMesh::RoundBox, {0.16f, 0.36f - 0.025f * static_cast<float>(j), -0.04f - 0.03f * static_cast<float>(k)},
                      {0.012f, 0.019f, 0.024f});
        }
}

void revavCoilsAndCanister(GunPainter& g, float t, float p, float b)
{
    // 16. Coil tube.
    revavUse(g, RevavMat::Chrome);
    revavPart(g, GunMesh::RoundBox, {0.155f, 0.24f, -0.39f}, {0.06f, 0.035f, 0.03f});
    revavPart(g, GunMesh::RoundBox, {0.155f, 0.24f, -0.09f}, {0.06f, 0.035f, 0.03f});
    g.Glow(RevavHue::Magenta, 1.3f * b + p);
    revavLathe(g, GunMesh::Cylinder, {0.185f, 0.24f, -0.24f}, {0.05f, 0.32f, 0.05f});
    revavUse(g, RevavMat::Copper);
    // Eleven turns, from z = -0.375 to -0.105, centred like the tube on -0.24 and lying between
    // the end caps.
    for (int i = 0; i < 11; ++i)
        revavLathe(g, GunMesh::Torus, {0.185f, 0.24f, -0.375f + 0.027f * static_cast<float>(i)}, {0.085f, 0.16f, 0.085f});
    revavUse(g, RevavMat::Chrome);
    revavLathe(g, GunMesh::Cylinder, {0.185f, 0.24f, -0.40f}, {0.09f, 0.015f, 0.09f});
    revavLathe(g, GunMesh::Cylinder, {0.185f, 0.24f, -0.08f}, {0.09f, 0.015f, 0.09f});
    // 17. Coil posts.
    for (int j = 0; j < 4; ++j) {
        // The remainder picks the side and the integer division the row: posts 0 and 1 stand at z
        // = -0.47, posts 2 and 3 at -0.54.
        const float x = j % 2 == 0 ? -0.045f : 0.045f, z = -0.47f - 0.07f * static_cast<float>(j / 2);
        revavUse(g, RevavMat::DeepPurple);
        revavPart(g, GunMesh::Cylinder, {x, 0.40f, z}, {0.04f, 0.08f, 0.04f});
        revavUse(g, RevavMat::Chrome);
        revavPart(g, GunMesh::Cylinder, {x, 0.445f, z}, {0.042f, 0.012f, 0.042f});
        g.Glow(j % 2 == 0 ? RevavHue::Magenta : RevavHue::Cyan,
                  0.9f + 0.9f * (0.5f + 0.5f * std::sin(5.0f * t + 1.6f * static_cast<float>(j))));
        revavPart(g, GunMesh::Torus, {x, 0.41f, z}, {0.05f, 0.12f, 0.05f});
    }
    // 18. Deck plate.
    revavUse(g, RevavMat::Gunmetal);
    revavPart(g, GunMesh::RoundBox, {0, 0.355f, -0.505f}, {0.15f, 0.015f, 0.17f});
    // 19. Rear canister; its sleeve goes to the glass queue after the core and sparks.
    revavUse(g, RevavMat::Chrome);
    revavLathe(g, GunMesh::Cylinder, {0, 0.28f, 0.115f}, {0.17f, 0.02f, 0.17f}, 90.0f);
    revavLathe(g, GunMesh::Cylinder, {0, 0.28f, 0.265f}, {0.17f, 0.02f, 0.17f}, 90.0f);
    for (int j = 0; j < 4; ++j) {
        // Four struts at 45, 135, 225 and 315 degrees. Their second turn, -90 about x, lays the
        // cylinders along z between the two caps.
        const float theta = 45.0f + 90.0f * static_cast<float>(j), r = glm::radians(theta);
        revavPart(g, GunMesh::Cylinder, {-0.078f * std::sin(r), 0.28f + 0.078f * std::cos(r), 0.19f},
                  {0.014f, 0.15f, 0.014f}, theta, kRevavZ, -90.0f, kRevavX);
    }
    revavUse(g, RevavMat::Gunmetal);
    revavLathe(g, GunMesh::Cylinder, {0, 0.28f, 0.285f}, {0.07f, 0.03f, 0.07f}, 90.0f);
    g.Glow(RevavHue::Magenta, b + 1.0f);
    revavLathe(g, GunMesh::Cylinder, {0, 0.28f, 0.19f}, {0.035f, 0.13f, 0.035f});
    g.Glow(RevavHue::Pink, 2.0f);
    for (int j = 0; j < 8; ++j) {
        // 0.785 is about a quarter of pi, so eight sparks spread round one circle; with z rising
        // by 0.0157 from spark to spark they form a helix that turns about the core.
        const float phi = 3.2f * t + 0.785f * static_cast<float>(j);
        revavPart(g, GunMesh::Sphere, {0.045f * std::cos(phi), 0.28f + 0.045f * std::sin(phi), 0.135f + 0.0157f * static_cast<float>(j)},
                  glm::vec3(0.016f));
    }
    revavUse(g, RevavMat::CanisterGlass);
    revavLathe(g, GunMesh::Cylinder, {0, 0.28f, 0.19f}, {0.14f, 0.13f, 0.14f});
    // 20. Hoses, their segments interleaved, then the joints.
    const glm::vec3 hoseA[4] = {{-0.07f, 0.35f, 0.17f}, {-0.30f, 0.50f, 0.06f}, {-0.29f, 0.47f, -0.44f}, {-0.06f, 0.33f, -0.52f}};
    // The last point meets the rear cap of the coil tube, at nearly the same place, (0.185, 0.24,
    // -0.08).
    const glm::vec3 hoseB[4] = {{0.06f, 0.30f, 0.12f}, {0.20f, 0.36f, 0.12f}, {0.25f, 0.30f, -0.02f}, {0.19f, 0.24f, -0.08f}};
    for (int j = 1; j <= 10; ++j) {
        // One segment's s1 is computed as the next one's s0, so the ten rods join without gaps.
        const float s0 = static_cast<float>(j - 1) / 10.0f, s1 = static_cast<float>(j) / 10.0f;
        const float m = 0.5f + 0.5f * std::sin(7.0f * t - 0.9f * static_cast<float>(j - 1));
        // Cubing m narrows the pulse: halfway, m = 0.5 gives 0.725, while the peak reaches 2.3.
        // The falling phase sends it from the canister end of the hose toward the front.
        g.Glow(RevavHue::Cyan, 0.5f + 1.8f * m * m * m);
        g.rod(revavBezier(hoseA, s0), revavBezier(hoseA, s1), 0.022f);
        // The loop alternates between two materials, so both must be set on each pass; otherwise
        // one hose would take the look of the other.
        revavUse(g, RevavMat::GripRubber);
        g.rod(revavBezier(hoseB, s0), revavBezier(hoseB, s1), 0.026f);
    }
    // The fourth hose end gets no ball, as it runs into the coil tube's cap. The antenna rod and
    // its foot below keep this chrome.
    revavUse(g, RevavMat::Chrome);
    for (const glm::vec3& at : {hoseA[0], hoseA[3], hoseB[0]})
        revavPart(g, GunMesh::Sphere, at, glm::vec3(0.035f));
    // 21. Antenna with its blinking tip.
    g.rod({0.10f, 0.39f, 0.07f}, {0.15f, 0.62f, 0.13f}, 0.01f);
    revavPart(g, GunMesh::Cylinder, {0.10f, 0.40f, 0.07f}, {0.03f, 0.02f, 0.03f});
    // Lit for the first quarter of each unit of t, counting from t = 0 upward.
    revavLamp(g, std::fmod(t, 1.0f) < 0.25f, RevavHue::Red, 3.0f);
    revavPart(g, GunMesh::Sphere, {0.15f, 0.625f, 0.13f}, glm::vec3(0.025f));
    // 22. Rivets and screws.
    revavUse(g, RevavMat::Chrome);
    // The sign flips the turn with the side: -90 about z points the rivet to +x on the right, 90
    // to -x on the left.
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i)
            revavPart(g, GunMesh::Cylinder, {0.152f * side, 0.13f, 0.06f - 0.14f * static_cast<float>(i)},
                      {0.018f, 0.008f, 0.018f}, -90.0f * side, kRevavZ);
    // The corners of the flank plate, 0.01 in from its edges: the plate spans y 0.18 to 0.37 and z
    // -0.43 to 0.01. Resizing it means moving these.
    for (const glm::vec3& at : {glm::vec3(-0.16f, 0.19f, 0), glm::vec3(-0.16f, 0.36f, 0), glm::vec3(-0.16f, 0.19f, -0.42f),
                                glm::vec3(-0.16f, 0.36f, -0.42f)})
        revavPart(g, GunMesh::Cylinder, at, {0.014f, 0.006f, 0.014f}, 90.0f, kRevavZ);
}

} // namespace

// Entry point for one frame. The sections run in their numbered order, and the flash comes last,
// so it follows the solid parts and the canister glass.
void drawRevavAri(GunPainter& g, float t, float p)
{
    // Swings between 0.5 and 1, so glows scaled by it dim but do not go out.
    const float breath = 0.75f + 0.25f * std::sin(4.0f * t);
    revavFrame(g, t, p, breath);
    revavInstruments(g, t, p, breath);
    revavCoilsAndCanister(g, t, p, breath);
    // 23. The muzzle flash, translucent at every pulse.
    if (p > 0.01f) {
        // The colour is Magenta times 0.3. Opacity, glow and size all scale with p, so the flash
        // swells and fades as one; below the threshold it is skipped, not drawn at almost no size.
        g.material({0.30f, 0.066f, 0.258f, 0.6f * p}, {0.0f, 1.0f, 0.0f, 0.0f}, glm::vec4(RevavHue::Magenta, 1.8f * p));
        revavPart(g, GunMesh::Sphere, {0, 0.26f, -1.15f}, {0.22f * p, 0.22f * p, 0.38f * p});
    }
}

} // namespace tevak2
