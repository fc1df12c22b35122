/*
 * Draws an animated hand-held gun from simple meshes, each scaled, turned and placed by a matrix.
 * Colour is painter state: a helper sets a material or glow and the following draws use it, so a
 * new part must set its own. No animation state is stored here; movement is computed from time,
 * and pulse brightens the glow and adds a flare. drawJorv fixes the order of the parts, which
 * matters for the translucent ones.
 */
#include "render/GunModels.h"
#include "render/GunPainter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace tevak2 {

namespace {

struct JorvHue {
    static constexpr glm::vec3 PortalGreen{0.38f, 1.0f, 0.16f};
    static constexpr glm::vec3 BubbleGreen{0.721f, 1.0f, 0.622f};
};

// The enumerators index kJorvMaterials, so the two must keep the same order and length; the lookup
// has no range check.
enum class JorvMat {
    JorvShell, JorvPlate, JorvDark, JorvBlack, JorvChrome, JorvFluid, JorvTube, JorvScreen, JorvSegmentOff, JorvPointer
};

struct JorvMaterialRow {
    glm::vec4 color;
    glm::vec4 params;
    float glow; // strength of a PortalGreen glow; the fluid's breathes with k
};

constexpr JorvMaterialRow kJorvMaterials[] = {
    {{0.84f, 0.86f, 0.82f, 1.0f}, {0.38f, 36.0f, 0.05f, 0.75f}, 0.0f},
    {{0.70f, 0.72f, 0.69f, 1.0f}, {0.30f, 30.0f, 0.05f, 0.75f}, 0.0f},
    {{0.24f, 0.25f, 0.27f, 1.0f}, {0.30f, 24.0f, 0.05f, 0.75f}, 0.0f},
    {{0.04f, 0.04f, 0.045f, 1.0f}, {0.70f, 70.0f, 0.05f, 0.75f}, 0.0f},
    {{0.62f, 0.64f, 0.66f, 1.0f}, {1.10f, 70.0f, 0.60f, 1.0f}, 0.0f},
    {{0.228f, 0.60f, 0.096f, 0.78f}, {1.0f, 90.0f, 0.05f, 0.60f}, 1.35f},
    {{0.85f, 1.0f, 0.90f, 0.22f}, {1.8f, 160.0f, 0.08f, 1.0f}, 0.0f},
    {{0.012f, 0.035f, 0.018f, 1.0f}, {1.4f, 120.0f, 0.10f, 0.90f}, 0.07f},
    {{0.03f, 0.09f, 0.04f, 1.0f}, {0.20f, 20.0f, 0.02f, 0.20f}, 0.05f},
    {{0.95f, 0.95f, 0.93f, 1.0f}, {0.55f, 56.0f, 0.05f, 0.75f}, 0.0f},
};

// glowScale multiplies the row's glow (the fluid's k); rows without glow stay dark.
void jorvMaterial(GunPainter& g, JorvMat m, float glowScale = 1.0f)
{
    const JorvMaterialRow& r = kJorvMaterials[static_cast<int>(m)];
    const glm::vec4 glow = r.glow > 0.0f ? glm::vec4(JorvHue::PortalGreen, r.glow * glowScale) : glm::vec4(0.0f);
    g.material(r.color, r.params, glow);
}

// glm::rotate multiplies on the right, so the turn acts in the local frame of m, before its
// translation. That lets the knob stack one turn upon another. A zero angle returns m as it is.
glm::mat4 jorvTurn(const glm::mat4& m, float degrees, const glm::vec3& axis)
{
    return degrees == 0.0f ? m : glm::rotate(m, glm::radians(degrees), axis);
}

// T · R · S with one turn about one axis.
glm::mat4 jorvPart(const glm::vec3& at, const glm::vec3& size, float degrees = 0.0f,
                   const glm::vec3& axis = glm::vec3(1, 0, 0))
{
    // The scale is applied to the mesh first, so size is given in the mesh's own axes. After a
    // turn of -90 about x, the y component runs along z: a reservoir cap of {0.165, 0.035, 0.165}
    // is 0.035 deep along z.
    return glm::scale(jorvTurn(glm::translate(glm::mat4(1.0f), at), degrees, axis), size);
}

// Floor rounds down, so negative input also wraps into 0..1: -0.25 gives 0.75.
float jorvFract(float v) { return v - std::floor(v); }

struct JorvBodyRow {
    GunMesh mesh;
    glm::vec3 at;
    glm::vec3 size;
    float turnX;
    JorvMat mat;
};

// Parts before the emitter: shell, grip and guard.
constexpr JorvBodyRow kJorvBody[] = {
    {GunMesh::RoundBox, {0, 0.25f, -0.24f}, {0.32f, 0.25f, 0.70f}, 0, JorvMat::JorvShell},
    {GunMesh::RoundBox, {0, 0.245f, -0.59f}, {0.25f, 0.21f, 0.14f}, 0, JorvMat::JorvShell},
    {GunMesh::RoundBox, {0, 0.155f, -0.30f}, {0.24f, 0.06f, 0.50f}, 0, JorvMat::JorvPlate},
    {GunMesh::RoundBox, {0, 0.02f, 0.02f}, {0.17f, 0.36f, 0.20f}, -14, JorvMat::JorvDark},
    {GunMesh::RoundBox, {0, -0.15f, 0.06f}, {0.19f, 0.04f, 0.22f}, -14, JorvMat::JorvDark},
    {GunMesh::RoundBox, {0, 0.07f, -0.13f}, {0.045f, 0.10f, 0.05f}, 12, JorvMat::JorvBlack},
    {GunMesh::RoundBox, {0, -0.025f, -0.15f}, {0.05f, 0.025f, 0.17f}, 0, JorvMat::JorvDark},
    {GunMesh::RoundBox, {0, 0.045f, -0.235f}, {0.05f, 0.13f, 0.03f}, 0, JorvMat::JorvDark},
    {GunMesh::RoundBox, {0, 0.245f, -0.55f}, {0.335f, 0.26f, 0.035f}, 0, JorvMat::JorvDark},
    {GunMesh::TaperedCylinder, {0, 0.245f, -0.70f}, {0.22f, 0.10f, 0.20f}, -90, JorvMat::JorvDark},
};

// The reservoir's caps, rings, posts and rail.
constexpr JorvBodyRow kJorvReservoir[] = {
    {GunMesh::Cylinder, {0, 0.445f, -0.52f}, {0.165f, 0.035f, 0.165f}, -90, JorvMat::JorvPlate},
    {GunMesh::Torus, {0, 0.445f, -0.54f}, {0.17f, 0.10f, 0.17f}, -90, JorvMat::JorvChrome},
    {GunMesh::RoundBox, {0, 0.375f, -0.52f}, {0.08f, 0.07f, 0.05f}, 0, JorvMat::JorvChrome},
    {GunMesh::Cylinder, {0, 0.445f, -0.12f}, {0.165f, 0.035f, 0.165f}, -90, JorvMat::JorvPlate},
    {GunMesh::Torus, {0, 0.445f, -0.10f}, {0.17f, 0.10f, 0.17f}, -90, JorvMat::JorvChrome},
    {GunMesh::RoundBox, {0, 0.375f, -0.12f}, {0.08f, 0.07f, 0.05f}, 0, JorvMat::JorvChrome},
    {GunMesh::RoundBox, {0, 0.37f, -0.32f}, {0.12f, 0.03f, 0.34f}, 0, JorvMat::JorvPlate},
};

// count must not exceed the table's length, as the pointer carries no size.
void jorvRows(GunPainter& g, const JorvBodyRow* rows, int count)
{
    for (int i = 0; i < count; ++i) {
        jorvMaterial(g, rows[i].mat);
        g.draw(rows[i].mesh, jorvPart(rows[i].at, rows[i].size, rows[i].turnX));
    }
}

void jorvEmitter(GunPainter& g, float k)
{
    g.Glow(JorvHue::PortalGreen, 1.8f * k);
    g.draw(GunMesh::Sphere, jorvPart({0, 0.245f, -0.755f}, {0.12f, 0.12f, 0.05f}));
    g.Glow(JorvHue::PortalGreen, 1.1f * k);
    g.draw(GunMesh::Torus, jorvPart({0, 0.245f, -0.745f}, {0.16f, 0.12f, 0.16f}, -90));
}

// Nine bubbles rising through the reservoir, each at its own speed.
void jorvBubbles(GunPainter& g, float t)
{
    g.Glow(JorvHue::BubbleGreen, 2.0f);
    for (int i = 0; i < 9; ++i) {
        // A separate seed for each bubble; the offsets 1, 3 and 7 draw further hash values from
        // it, so speed, start, depth and size don't move in step.
        const float s = 1.618f * static_cast<float>(i);
        // Phase runs from 0 to 1 and wraps, dropping the bubble from y = 0.495 back to 0.395. The
        // position follows from t alone, so skipped frames do no harm.
        const float phase = jorvFract(t * (0.45f + 0.2f * blinkHash(s)) + blinkHash(s + 3.0f));
        const glm::vec3 at(0.03f * std::sin(1.7f * t + s), 0.445f - 0.05f + 0.1f * phase,
                           jorvFract(blinkHash(s + 7.0f) + 0.05f * t) * 0.32f - 0.16f - 0.32f);
        // The diameter shrinks on the way up, to 60% of its starting size at the top.
        const float d = (0.012f + 0.012f * blinkHash(s + 1.0f)) * (1.0f - 0.4f * phase);
        g.draw(GunMesh::Sphere, jorvPart(at, glm::vec3(d)));
    }
}

void jorvFluid(GunPainter& g, float t, float k)
{
    // Two sines of different speed make an uneven slosh that stays within 5 + 3 = 8 degrees either
    // way.
    const float roll = 5.0f * std::sin(1.9f * t) + 3.0f * std::sin(3.3f * t);
    jorvMaterial(g, JorvMat::JorvFluid, k);
    // Written out because jorvPart allows a single turn. The cylinder is first laid along z and
    // then rolled about z; swapping the two rotations would roll it about another axis.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.445f, -0.32f));
    m = glm::rotate(m, glm::radians(roll), glm::vec3(0, 0, 1));
    m = glm::rotate(m, glm::radians(-90.0f), glm::vec3(1, 0, 0));
    g.draw(GunMesh::Cylinder, glm::scale(m, glm::vec3(0.125f, 0.37f, 0.125f)));
    // The tube is wider than the fluid, 0.155 against 0.125, and nearly clear at alpha 0.22, so it
    // follows the fluid it encloses.
    jorvMaterial(g, JorvMat::JorvTube);
    g.draw(GunMesh::Cylinder, jorvPart({0, 0.445f, -0.32f}, {0.155f, 0.36f, 0.155f}, -90));
}

// offset is x and y on the display face. size is given before the 90-degree turn about x, so its z
// becomes the height on the face and its y the thickness.
struct JorvSegment {
    glm::vec2 offset;
    glm::vec3 size;
};

constexpr JorvSegment kJorvSegments[7] = {
    {{0, 0.022f}, {0.019f, 0.004f, 0.0055f}},      {{0.0095f, 0.011f}, {0.0055f, 0.004f, 0.022f}},
    {{0.0095f, -0.011f}, {0.0055f, 0.004f, 0.022f}}, {{0, -0.022f}, {0.019f, 0.004f, 0.0055f}},
    {{-0.0095f, -0.011f}, {0.0055f, 0.004f, 0.022f}}, {{-0.0095f, 0.011f}, {0.0055f, 0.004f, 0.022f}},
    {{0, 0}, {0.019f, 0.004f, 0.0055f}},
};

// The five display characters, as seven-segment codes (bit 0 the top segment).
constexpr unsigned kJorvDisplayCodes[5] = {0x39, 0x40, 0x06, 0x4F, 0x07};

void jorvDisplay(GunPainter& g)
{
    jorvMaterial(g, JorvMat::JorvDark);
    g.draw(GunMesh::RoundBox, jorvPart({-0.04f, 0.275f, 0.113f}, {0.175f, 0.04f, 0.085f}, 90));
    jorvMaterial(g, JorvMat::JorvScreen);
    g.draw(GunMesh::Cube, jorvPart({-0.04f, 0.275f, 0.134f}, {0.152f, 0.006f, 0.064f}, 90));
    for (int c = 0; c < 5; ++c) {
        // The characters are 0.03 apart and centred on the screen's x of -0.04, running from -0.10
        // to 0.02.
        const glm::vec2 centre(-0.04f + (static_cast<float>(c) * 0.03f - 0.06f), 0.275f);
        for (int bit = 0; bit < 7; ++bit) {
            // Bit n of the code belongs to kJorvSegments[n], so the two tables must agree.
            // Segments that are off are drawn as well, in a dim material, and the state is set
            // again for each one because its neighbour may differ.
            if (kJorvDisplayCodes[c] & (1u << bit))
                g.Glow(JorvHue::PortalGreen, 1.8f);
            else
                jorvMaterial(g, JorvMat::JorvSegmentOff);
            const JorvSegment& seg = kJorvSegments[bit];
            // At z 0.1375 a segment stands slightly proud of the screen plate, centred at 0.134,
            // which avoids depth fighting between the two.
            g.draw(GunMesh::Cube, jorvPart(glm::vec3(centre + seg.offset, 0.1375f), seg.size, 90));
        }
    }
}

// The knob steps through four angles; only its pointer visibly turns.
void jorvKnob(GunPainter& g, float t)
{
    // The floor yields 0 to 3, so the angle is -45, -15, 15 or 45 degrees, changing about every
    // 2.9 units of time (1 / 0.35). The twelve ridges are 30 degrees apart, the same as one step,
    // so they land on each other's places.
    const float a = std::floor(std::fmod(0.35f * t, 4.0f)) * 30.0f - 45.0f;
    jorvMaterial(g, JorvMat::JorvChrome);
    g.draw(GunMesh::Torus, jorvPart({0.093f, 0.275f, 0.108f}, {0.085f, 0.12f, 0.085f}, 90));
    jorvMaterial(g, JorvMat::JorvBlack);
    g.draw(GunMesh::Cylinder, jorvPart({0.093f, 0.275f, 0.12f}, {0.068f, 0.05f, 0.068f}, 90));
    // Turns the knob's local y out of the panel, so the later turns about y spin it in the plane
    // of the panel.
    const glm::mat4 knob = jorvTurn(glm::translate(glm::mat4(1.0f), glm::vec3(0.093f, 0.275f, 0.12f)), 90.0f,
                                    glm::vec3(1, 0, 0));
    for (int i = 0; i < 12; ++i) {
        const glm::mat4 m = jorvTurn(knob, a + 30.0f * static_cast<float>(i), glm::vec3(0, 1, 0));
        g.draw(GunMesh::Cube, glm::scale(glm::translate(m, glm::vec3(0.035f, 0, 0)), glm::vec3(0.008f, 0.04f, 0.01f)));
    }
    jorvMaterial(g, JorvMat::JorvPointer);
    const glm::mat4 m = jorvTurn(knob, a, glm::vec3(0, 1, 0));
    g.draw(GunMesh::Cube,
           glm::scale(glm::translate(m, glm::vec3(0.017f, 0.026f, 0)), glm::vec3(0.028f, 0.004f, 0.007f)));
}

void jorvLampAndScrews(GunPainter& g, float t)
{
    // The lamp glows for the first half of each 1.2 period and is drawn unlit for the other half.
    if (std::fmod(t, 1.2f) < 0.6f)
        g.Glow(JorvHue::PortalGreen, 2.2f);
    else
        g.Unlit(JorvHue::PortalGreen);
    g.draw(GunMesh::Sphere, jorvPart({-0.11f, 0.375f, 0.02f}, glm::vec3(0.02f)));
    jorvMaterial(g, JorvMat::JorvChrome);
    // Four screws, two on each side; the turn about z lays them along x, with opposite signs so
    // the two sides mirror each other.
    for (const float x : {-0.151f, 0.151f})
        for (const float z : {-0.45f, -0.05f})
            g.draw(GunMesh::Cylinder,
                   jorvPart({x, 0.25f, z}, {0.022f, 0.01f, 0.022f}, x < 0.0f ? 90.0f : -90.0f, glm::vec3(0, 0, 1)));
}

} // namespace

void drawJorv(GunPainter& painter, float time, float pulse)
{
    // Shared brightness of emitter and fluid: it breathes between 0.70 and 1.00 at rest, and a
    // pulse of 1 raises that to between 1.60 and 1.90.
    const float k = 0.85f + 0.15f * std::sin(3.1f * time) + 0.9f * pulse;
    // 10 here and 7 below are the row counts of the two tables and must change with them: too
    // small drops parts, too large reads past the end.
    jorvRows(painter, kJorvBody, 10);
    jorvEmitter(painter, k);
    jorvRows(painter, kJorvReservoir, 7);
    // The bubbles go before the translucent fluid and tube, so that those can blend over them.
    jorvBubbles(painter, time);
    jorvFluid(painter, time, k);
    jorvDisplay(painter);
    jorvKnob(painter, time);
    jorvLampAndScrews(painter, time);
    // The flare's size, opacity and glow all scale with pulse, so a tiny pulse would show next to
    // nothing and is skipped. At 0.5 it measures 0.11 x 0.11 x 0.19 with alpha 0.3. Being
    // translucent, it comes after the rest of the gun.
    if (pulse > 0.01f) {
        painter.material(glm::vec4(0.114f, 0.3f, 0.048f, 0.6f * pulse), glm::vec4(0.0f, 1.0f, 0.0f, 0.0f),
                         glm::vec4(JorvHue::PortalGreen, 1.8f * pulse));
        painter.draw(GunMesh::Sphere, jorvPart({0, 0.245f, -0.90f}, {0.22f * pulse, 0.22f * pulse, 0.38f * pulse}));
    }
}

} // namespace tevak2
