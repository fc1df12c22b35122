/*
 * Builds the liquid gun out of primitive meshes, drawn one by one through a GunPainter. The entry
 * point turns its arguments into one LiquidGunState and hands it to four part functions, which
 * draw the grip and body, the tank, the gauge with its lamps, and the hoses with the barrel. A
 * material stays in force for the draws after it, so the order of calls within a function matters.
 * Nothing is kept between draws: the motion follows from the time, the pulse and the spraying
 * flag.
 */
#include "render/GunModels.h"
#include "render/GunPainter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The colours of liquid modes 0 to 6: the lamp of the current mode lights.
constexpr glm::vec3 kLiquidLampHues[7] = {{1.0f, 0.53f, 0.08f}, {0.15f, 0.55f, 1.0f}, {0.93f, 0.93f, 0.95f},
                                          {0.59f, 0.27f, 0.80f}, {0.87f, 0.93f, 0.61f}, {0.25f, 0.50f, 0.95f},
                                          {1.0f, 0.38f, 0.05f}};

// The enumerators up to GaugeGlass are row numbers of kLiquidMaterials, so both lists must keep
// the same order. HazardOrange is 4 and takes the fifth row. A new table material goes in before
// TankLiquid, with its row at the same place.
enum class LiquidMat {
    LiquidGrip, LiquidGrey, LiquidSteel, LiquidShell, HazardOrange, LiquidChrome, LiquidBlack, GaugeFace, NeedleRed,
    HoseRubber, TankGlass, GaugeGlass,
    // Tinted by the liquid, so not rows of the table.
    TankLiquid, TankBubble, SprayStream
};

struct LiquidMaterialRow {
    glm::vec4 color;
    glm::vec4 params;
};

constexpr LiquidMaterialRow kLiquidMaterials[] = {
    {{0.045f, 0.045f, 0.05f, 1.0f}, {0.14f, 10.0f, 0.02f, 0.35f}},
    {{0.36f, 0.38f, 0.40f, 1.0f}, {0.50f, 50.0f, 0.05f, 0.75f}},
    {{0.52f, 0.54f, 0.58f, 1.0f}, {1.10f, 70.0f, 0.60f, 1.0f}},
    {{0.92f, 0.92f, 0.90f, 1.0f}, {0.70f, 80.0f, 0.05f, 0.75f}},
    {{1.0f, 0.50f, 0.08f, 1.0f}, {0.60f, 60.0f, 0.05f, 0.75f}},
    {{0.86f, 0.87f, 0.90f, 1.0f}, {1.10f, 130.0f, 0.85f, 1.0f}},
    {{0.035f, 0.037f, 0.042f, 1.0f}, {0.60f, 60.0f, 0.05f, 0.75f}},
    {{0.95f, 0.95f, 0.92f, 1.0f}, {0.30f, 40.0f, 0.05f, 0.75f}},
    {{0.85f, 0.08f, 0.06f, 1.0f}, {0.60f, 60.0f, 0.05f, 0.75f}},
    {{0.10f, 0.11f, 0.12f, 1.0f}, {0.14f, 10.0f, 0.02f, 0.35f}},
    {{0.85f, 0.92f, 1.0f, 0.30f}, {1.8f, 160.0f, 0.08f, 1.0f}},
    {{1.0f, 1.0f, 1.0f, 0.25f}, {1.8f, 160.0f, 0.08f, 1.0f}},
};

// Valid for table materials only: TankLiquid and the two after it would index past the last row.
// They need the overload that takes the state.
void liquidMaterial(GunPainter& g, LiquidMat m)
{
    const LiquidMaterialRow& r = kLiquidMaterials[static_cast<int>(m)];
    g.material(r.color, r.params, glm::vec4(0.0f));
}

glm::mat4 liquidTurn(const glm::mat4& m, float degrees, const glm::vec3& axis)
{
    return degrees == 0.0f ? m : glm::rotate(m, glm::radians(degrees), axis);
}

// The size is applied first, in the part's own axes, then the turn about its centre, then the
// move. After a turn of -90 about X, the y of the size therefore runs along the gun's z, and that
// is how the cylinders and rings here come to lie along the barrel.
glm::mat4 liquidPart(const glm::vec3& at, const glm::vec3& size, float degrees = 0.0f,
                     const glm::vec3& axis = glm::vec3(1, 0, 0))
{
    return glm::scale(liquidTurn(glm::translate(glm::mat4(1.0f), at), degrees, axis), size);
}

// Floor rounds down for negative input too, so the result stays at or above zero: -0.25 gives
// 0.75.
float liquidFract(float v) { return v - std::floor(v); }

// The animation state of one draw.
struct LiquidGunState {
    // The time, the pulse, and the spraying flag as 0 or 1, so that it can switch terms on by
    // multiplication.
    float t = 0.0f, p = 0.0f, s = 0.0f;
    glm::vec3 c{0.0f};
    float w = 0.0f; // pumping wave, 0..1
    float u = 0.0f; // tank fill
};

// Handles the materials that take the liquid's colour and passes the rest on to the table.
void liquidMaterial(GunPainter& g, LiquidMat m, const LiquidGunState& st)
{
    switch (m) {
    case LiquidMat::TankLiquid:
        g.material(glm::vec4(0.55f * st.c, 1.0f), glm::vec4(1.2f, 110.0f, 0.08f, 0.90f),
                   glm::vec4(st.c, 0.55f + 0.35f * st.s * st.w));
        return;
    case LiquidMat::TankBubble:
        g.material(glm::vec4(0.4f * st.c + 0.6f, 1.0f), glm::vec4(1.0f, 120.0f, 0.10f, 0.80f), glm::vec4(st.c, 0.4f));
        return;
    case LiquidMat::SprayStream:
        g.material(glm::vec4(0.5f * st.c, 0.55f), glm::vec4(1.4f, 120.0f, 0.10f, 0.90f), glm::vec4(st.c, 0.9f));
        return;
    default:
        liquidMaterial(g, m);
    }
}

void liquidGripAndBody(GunPainter& g, const LiquidGunState& st)
{
    liquidMaterial(g, LiquidMat::LiquidGrip);
    g.draw(GunMesh::RoundBox, liquidPart({0, 0.03f, 0.05f}, {0.15f, 0.34f, 0.18f}, -14));
    liquidMaterial(g, LiquidMat::LiquidGrey);
    // The three strips step back by 0.018 in z for each 0.075 in height, which follows the grip's
    // slope of 14 degrees. Changing the grip's angle means moving them too.
    for (const glm::vec3 at : {glm::vec3(0, -0.06f, -0.025f), glm::vec3(0, 0.015f, -0.043f), glm::vec3(0, 0.09f, -0.061f)})
        g.draw(GunMesh::RoundBox, liquidPart(at, {0.155f, 0.018f, 0.03f}, -14));
    liquidMaterial(g, LiquidMat::LiquidSteel);
    // The angle is 18 degrees at rest and 4 while spraying. It jumps between the two, since the
    // flag is not eased.
    g.draw(GunMesh::RoundBox, liquidPart({0, 0.085f, -0.12f}, {0.035f, 0.09f, 0.045f}, 18.0f - 14.0f * st.s));
    g.draw(GunMesh::RoundBox, liquidPart({0, -0.03f, -0.15f}, {0.04f, 0.022f, 0.19f}));
    liquidMaterial(g, LiquidMat::LiquidShell);
    g.draw(GunMesh::SoftBox, liquidPart({0, 0.25f, -0.22f}, {0.27f, 0.22f, 0.66f}));
    liquidMaterial(g, LiquidMat::LiquidGrey);
    g.draw(GunMesh::RoundBox, liquidPart({0, 0.15f, -0.24f}, {0.22f, 0.07f, 0.56f}));
    liquidMaterial(g, LiquidMat::HazardOrange);
    // The body is 0.27 wide, so its flank lies at 0.135. Stripes centred at 0.136 and 0.006 thick
    // stand out of it by 0.004.
    for (const float x : {-0.136f, 0.136f})
        for (int k = 0; k < 3; ++k)
            g.draw(GunMesh::Cube,
                   liquidPart({x, 0.26f, -0.40f + 0.05f * static_cast<float>(k)}, {0.006f, 0.07f, 0.022f}, 25));
}

// The liquid sloshes about the tank axis; the bubbles climb within the fill.
void liquidTank(GunPainter& g, const LiquidGunState& st)
{
    // The roll reaches at most 4.2 degrees at rest and 5.4 while spraying.
    const float roll = 60.0f * (0.05f * std::sin(3.3f * st.t) + 0.02f * (st.s + 1.0f) * std::sin(7.9f * st.t));
    liquidMaterial(g, LiquidMat::TankLiquid, st);
    // The centre sinks as the fill shrinks, which keeps the underside nearly still while the
    // surface drops. At a fill of 0.64 the centre is at about 0.402 and the half height is 0.069,
    // so the liquid runs from 0.333 to 0.471.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.44f - 0.105f * (1.0f - st.u), -0.20f));
    m = glm::rotate(m, glm::radians(-90.0f), glm::vec3(1, 0, 0));
    m = liquidTurn(m, roll, glm::vec3(0, 1, 0));
    // After the quarter turn about X the local z points up, so the fill scales z. The scale comes
    // before the roll, and the flattened shape tilts as a whole.
    g.draw(GunMesh::Cylinder, glm::scale(m, glm::vec3(0.215f, 0.41f, 0.215f * st.u)));
    liquidMaterial(g, LiquidMat::TankBubble, st);
    for (int i = 0; i < 7; ++i) {
        const float j = static_cast<float>(i);
        // The hash arguments hold the bubble's index and no time, so only the height moves. It
        // climbs from 0.37 by 0.13 times the fill, to about 0.453 at a fill of 0.64, below the
        // surface, and then starts again at the bottom.
        const glm::vec3 at((blinkHash(j + 3.0f) - 0.5f) * 0.12f,
                           0.44f - 0.07f + 0.13f * st.u * liquidFract(st.t * (0.35f + 0.25f * st.s) + blinkHash(j)),
                           blinkHash(j + 9.0f) * 0.34f - 0.17f - 0.2f);
        g.draw(GunMesh::Sphere, liquidPart(at, glm::vec3(0.018f + 0.012f * blinkHash(j + 5.0f))));
    }
    liquidMaterial(g, LiquidMat::LiquidChrome);
    for (const float z : {-0.405f, 0.005f})
        g.draw(GunMesh::Torus, liquidPart({0, 0.44f, z}, {0.245f, 0.06f, 0.245f}, -90));
    liquidMaterial(g, LiquidMat::LiquidSteel);
    for (const float z : {-0.415f, 0.015f})
        g.draw(GunMesh::Cylinder, liquidPart({0, 0.44f, z}, {0.225f, 0.03f, 0.225f}, -90));
    // The translucent glass comes after the liquid and bubbles it encloses, because blending needs
    // them drawn first.
    liquidMaterial(g, LiquidMat::TankGlass);
    g.draw(GunMesh::Cylinder, liquidPart({0, 0.44f, -0.20f}, {0.235f, 0.44f, 0.235f}, -90));
    liquidMaterial(g, LiquidMat::LiquidGrey);
    for (const float z : {-0.32f, -0.08f})
        g.draw(GunMesh::RoundBox, liquidPart({0, 0.335f, z}, {0.12f, 0.05f, 0.04f}));
    // The rod's end and the handle share this offset, so they stay joined through the stroke. At
    // rest it is zero.
    const float pump = 0.05f * st.s * st.w;
    liquidMaterial(g, LiquidMat::LiquidChrome);
    g.rod({0, 0.44f, 0.02f}, {0, 0.44f, 0.13f + pump}, 0.035f);
    liquidMaterial(g, LiquidMat::LiquidBlack);
    g.draw(GunMesh::RoundBox, liquidPart({0, 0.44f, 0.15f + pump}, {0.09f, 0.09f, 0.04f}));
}

// The gauge on the right flank, the mode lamps on the left.
void liquidGaugeAndLamps(GunPainter& g, const LiquidGunState& st)
{
    liquidMaterial(g, LiquidMat::LiquidChrome);
    g.draw(GunMesh::Cylinder, liquidPart({0.145f, 0.27f, -0.08f}, {0.10f, 0.02f, 0.10f}, -90, glm::vec3(0, 0, 1)));
    liquidMaterial(g, LiquidMat::GaugeFace);
    g.draw(GunMesh::Cylinder, liquidPart({0.156f, 0.27f, -0.08f}, {0.085f, 0.004f, 0.085f}, -90, glm::vec3(0, 0, 1)));
    // The reading is 0.25 at rest and 0.90 to 1.0 while spraying. The needle's angle is then -30
    // degrees, or between 48 and 60.
    const float gauge = std::clamp(0.25f + 0.65f * st.s + 0.1f * st.s * st.w, 0.0f, 1.0f);
    liquidMaterial(g, LiquidMat::NeedleRed);
    glm::mat4 needle = glm::translate(glm::mat4(1.0f), glm::vec3(0.16f, 0.27f, -0.08f));
    needle = glm::rotate(needle, glm::radians(120.0f * gauge - 60.0f), glm::vec3(1, 0, 0));
    // Shifting after the turn moves the needle along its own length, so it pivots near one end
    // instead of about its middle.
    needle = glm::translate(needle, glm::vec3(0, 0, -0.016f));
    g.draw(GunMesh::Cube, glm::scale(needle, glm::vec3(0.004f, 0.004f, 0.036f)));
    liquidMaterial(g, LiquidMat::GaugeGlass);
    g.draw(GunMesh::Sphere, liquidPart({0.159f, 0.27f, -0.08f}, {0.012f, 0.085f, 0.085f}));
    for (int j = 0; j < 7; ++j) {
        const glm::vec3& hue = kLiquidLampHues[j];
        // The current mode is recognised by its colour, not by a number. The hues lie far enough
        // apart that at most one lamp lights, and a liquid that matches none of them leaves all
        // seven unlit.
        if (glm::distance(hue, st.c) < 0.02f)
            g.Glow(hue, 2.2f);
        else
            g.Unlit(hue);
        g.draw(GunMesh::Sphere, liquidPart({-0.139f, 0.30f, -0.36f + 0.045f * static_cast<float>(j)}, glm::vec3(0.022f)));
    }
    liquidMaterial(g, LiquidMat::LiquidBlack);
    g.draw(GunMesh::RoundBox, liquidPart({-0.133f, 0.30f, -0.225f}, {0.012f, 0.045f, 0.34f}));
}

void liquidHosesAndBarrel(GunPainter& g, const LiquidGunState& st)
{
    liquidMaterial(g, LiquidMat::HoseRubber);
    g.rod({0.06f, 0.36f, -0.40f}, {0.09f, 0.33f, -0.58f}, 0.045f);
    g.rod({0.09f, 0.33f, -0.58f}, {0.05f, 0.28f, -0.66f}, 0.045f);
    liquidMaterial(g, LiquidMat::LiquidChrome);
    // The ball covers the joint where the two rods meet at an angle.
    g.draw(GunMesh::Sphere, liquidPart({0.09f, 0.33f, -0.58f}, glm::vec3(0.05f)));
    liquidMaterial(g, LiquidMat::LiquidGrey);
    g.draw(GunMesh::RoundBox, liquidPart({0, 0.25f, -0.62f}, {0.16f, 0.15f, 0.14f}));
    liquidMaterial(g, LiquidMat::LiquidSteel);
    g.draw(GunMesh::Cylinder, liquidPart({0, 0.25f, -0.80f}, {0.075f, 0.26f, 0.075f}, -90));
    liquidMaterial(g, LiquidMat::LiquidChrome);
    for (const float z : {-0.72f, -0.79f, -0.86f})
        g.draw(GunMesh::Torus, liquidPart({0, 0.25f, z}, {0.10f, 0.03f, 0.10f}, -90));
    // Turned by +90 where the other barrel parts use -90, so the taper faces the opposite way.
    g.draw(GunMesh::TaperedCylinder, liquidPart({0, 0.25f, -0.96f}, {0.13f, 0.08f, 0.13f}, 90));
    g.Glow(st.c, 0.8f + 1.6f * st.s * st.w + st.p);
    g.draw(GunMesh::Torus, liquidPart({0, 0.25f, -1.0f}, {0.11f, 0.03f, 0.11f}, -90));
    if (st.s > 0.0f) {
        const float length = 0.3f + 0.08f * st.w;
        liquidMaterial(g, LiquidMat::SprayStream, st);
        // The centre moves out by half the length, which keeps the near end on the nozzle ring at
        // z = -1.0 while the far end pulses between -1.30 and -1.38.
        g.draw(GunMesh::Cylinder, liquidPart({0, 0.25f, -1.0f - 0.5f * length}, {0.045f, length, 0.045f}, -90));
    }
}

} // namespace

void drawLiquidDispersalGun(GunPainter& painter, float time, float pulse, const glm::vec3& liquid, bool spraying)
{
    LiquidGunState st;
    st.t = time;
    st.p = pulse;
    st.s = spraying ? 1.0f : 0.0f;
    st.c = liquid;
    // The wave stays within 0 to 1. It makes about four strokes a second while spraying, and one
    // in nearly three seconds at rest.
    st.w = 0.5f + 0.5f * std::sin((spraying ? 26.0f : 2.2f) * time);
    st.u = 0.64f - 0.05f * st.s * st.w;
    liquidGripAndBody(painter, st);
    liquidTank(painter, st);
    liquidGaugeAndLamps(painter, st);
    liquidHosesAndBarrel(painter, st);
}

} // namespace tevak2
