/*
 * Assembles a gun from scaled primitive meshes and hands them one at a time to the painter. A
 * material or Glow call chooses the surface for the draws that follow it, so the order of
 * statements is part of the result. The helpers build one placement matrix per mesh, and the draw
 * function works from grip and shell to the glowing core, the claws, the glass and last the burst
 * at the muzzle. Movement is worked out afresh from t and p, with nothing remembered between
 * calls.
 */
#include "render/GunModels.h"
#include "render/GunPainter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace tevak2 {

namespace {

const glm::vec3 kCrucibleAxisX(1, 0, 0), kCrucibleAxisY(0, 1, 0), kCrucibleAxisZ(0, 0, 1);

// The turn is multiplied on the right, so it happens in the frame m has already set up. In nested
// calls the outermost call's turn is the one closest to the mesh.
glm::mat4 crucibleTurn(const glm::mat4& m, float degrees, const glm::vec3& axis)
{
    return degrees == 0.0f ? m : glm::rotate(m, glm::radians(degrees), axis);
}

// T · R · S with one turn about one axis.
glm::mat4 cruciblePart(const glm::vec3& at, const glm::vec3& size, float degrees = 0.0f,
                       const glm::vec3& axis = {1, 0, 0})
{
    return glm::scale(crucibleTurn(glm::translate(glm::mat4(1.0f), at), degrees, axis), size);
}

// The enumerators serve as row numbers of kCrucibleMaterials, so both must keep the same order and
// change together.
enum class CrucibleMat { CrucibleGrip, Slate, Silver, ShellBlack, ShellWhite, LensGlass };

struct CrucibleMaterialRow {
    glm::vec4 color;
    glm::vec4 params;
};

constexpr CrucibleMaterialRow kCrucibleMaterials[] = {
    {{0.045f, 0.045f, 0.05f, 1}, {0.14f, 10, 0.02f, 0.35f}},
    {{0.15f, 0.16f, 0.17f, 1}, {0.55f, 40, 0.05f, 0.75f}},
    {{0.62f, 0.64f, 0.67f, 1}, {1.1f, 60, 0.55f, 1.0f}},
    {{0.035f, 0.037f, 0.042f, 1}, {0.6f, 60, 0.05f, 0.75f}},
    {{0.93f, 0.93f, 0.91f, 1}, {0.7f, 80, 0.05f, 0.75f}},
    {{0.80f, 0.90f, 0.95f, 0.20f}, {1.8f, 160, 0.08f, 1.0f}},
};

// The zero third argument keeps a glow set for an earlier part from carrying over to this one.
void crucibleMaterial(GunPainter& g, CrucibleMat m)
{
    const CrucibleMaterialRow& r = kCrucibleMaterials[static_cast<int>(m)];
    g.material(r.color, r.params, glm::vec4(0.0f));
}

} // namespace

void drawCrucible(GunPainter& g, bool orange, float t, float p)
{
    const glm::vec3 portalHue = orange ? glm::vec3(1.00f, 0.45f, 0.06f) : glm::vec3(0.10f, 0.58f, 1.00f);
    // Mixes the hue with white, raising the dimmest channels most: orange (1.00, 0.45, 0.06)
    // becomes about (1.00, 0.70, 0.48).
    const glm::vec3 softHue = 0.45f + 0.55f * portalHue;
    // Swings between 0.44 and 1.00, so the glows scaled by it dim without going out.
    const float hum = 0.72f + 0.28f * std::sin(2.4f * t);

    crucibleMaterial(g, CrucibleMat::CrucibleGrip);
    g.draw(GunMesh::RoundBox, cruciblePart({0, 0.03f, 0.05f}, {0.15f, 0.34f, 0.18f}, -14));
    crucibleMaterial(g, CrucibleMat::Slate);
    // The three bands step up by 0.075 and forward by 0.018, a slope of about 13.5 degrees that
    // follows the grip's 14 degree lean.
    g.draw(GunMesh::RoundBox, cruciblePart({0, -0.06f, -0.025f}, {0.155f, 0.018f, 0.03f}, -14));
    g.draw(GunMesh::RoundBox, cruciblePart({0, 0.015f, -0.043f}, {0.155f, 0.018f, 0.03f}, -14));
    g.draw(GunMesh::RoundBox, cruciblePart({0, 0.09f, -0.061f}, {0.155f, 0.018f, 0.03f}, -14));
    crucibleMaterial(g, CrucibleMat::Silver);
    g.draw(GunMesh::RoundBox, cruciblePart({0, 0.085f, -0.12f}, {0.035f, 0.09f, 0.045f}, 18));
    crucibleMaterial(g, CrucibleMat::ShellBlack);
    g.draw(GunMesh::RoundBox, cruciblePart({0, 0.14f, -0.24f}, {0.20f, 0.11f, 0.50f}));
    g.draw(GunMesh::RoundBox, cruciblePart({0, 0.02f, -0.16f}, {0.04f, 0.025f, 0.16f}));

    crucibleMaterial(g, CrucibleMat::ShellWhite);
    g.draw(GunMesh::Sphere, cruciblePart({0, 0.28f, -0.08f}, {0.44f, 0.37f, 0.84f}));
    g.draw(GunMesh::Sphere, cruciblePart({0, 0.20f, -0.02f}, {0.34f, 0.27f, 0.58f}));
    crucibleMaterial(g, CrucibleMat::Silver);
    // Turning by -90 about x lays the mesh's own y along the barrel, so the sizes read as width,
    // depth along the gun, height.
    g.draw(GunMesh::Torus, cruciblePart({0, 0.28f, -0.30f}, {0.40f, 0.10f, 0.33f}, -90));
    crucibleMaterial(g, CrucibleMat::Slate);
    g.draw(GunMesh::Cylinder, cruciblePart({0, 0.28f, 0.335f}, {0.15f, 0.03f, 0.15f}, 90));
    g.Glow(portalHue, 1.3f * hum);
    g.draw(GunMesh::Torus, cruciblePart({0, 0.28f, 0.352f}, {0.11f, 0.10f, 0.11f}, 90));
    crucibleMaterial(g, CrucibleMat::ShellBlack);
    g.draw(GunMesh::RoundBox, cruciblePart({0, 0.455f, -0.12f}, {0.10f, 0.04f, 0.44f}));
    g.Glow(portalHue, 1.6f * hum + 1.5f * p);
    g.draw(GunMesh::SoftBox, cruciblePart({0, 0.47f, -0.12f}, {0.055f, 0.025f, 0.38f}));

    for (float side : {-1.0f, 1.0f}) {
        crucibleMaterial(g, CrucibleMat::ShellBlack);
        g.draw(GunMesh::SoftBox, cruciblePart({0.198f * side, 0.30f, -0.03f}, {0.04f, 0.085f, 0.20f}));
        crucibleMaterial(g, CrucibleMat::Slate);
        for (int i = 0; i < 4; ++i)
            g.draw(GunMesh::RoundBox,
                   cruciblePart({0.214f * side, 0.30f, 0.035f - 0.042f * i}, {0.012f, 0.065f, 0.014f}, -20));
        crucibleMaterial(g, CrucibleMat::Silver);
        // Multiplying the angle by side makes the mesh's y point outward on both flanks.
        g.draw(GunMesh::Cylinder,
               cruciblePart({0.207f * side, 0.30f, -0.155f}, {0.03f, 0.02f, 0.03f}, -90.0f * side, kCrucibleAxisZ));
    }

    crucibleMaterial(g, CrucibleMat::ShellBlack);
    g.draw(GunMesh::Cylinder, cruciblePart({0, 0.28f, -0.49f}, {0.28f, 0.22f, 0.28f}, -90));
    crucibleMaterial(g, CrucibleMat::Silver);
    g.draw(GunMesh::Torus, cruciblePart({0, 0.28f, -0.40f}, {0.30f, 0.10f, 0.30f}, -90));
    g.draw(GunMesh::Torus, cruciblePart({0, 0.28f, -0.60f}, {0.27f, 0.10f, 0.27f}, -90));
    crucibleMaterial(g, CrucibleMat::Slate);
    g.draw(GunMesh::Cylinder, cruciblePart({0, 0.28f, -0.605f}, {0.20f, 0.02f, 0.20f}, -90));

    const glm::vec3 core(0, 0.28f, -0.70f);
    g.Glow(softHue, 2.4f * hum + 2.5f * p);
    g.draw(GunMesh::Sphere, cruciblePart(core, glm::vec3(0.095f + 0.012f * std::sin(6.3f * t) + 0.05f * p)));
    const glm::mat4 atCore = glm::translate(glm::mat4(1.0f), core);
    g.Glow(portalHue, 1.4f * hum);
    // The spin about z comes before the tilt, so the tilted ring itself sweeps around the gun's
    // axis. In the opposite order the tilt would stay fixed in space.
    g.draw(GunMesh::Torus, glm::scale(crucibleTurn(crucibleTurn(atCore, 220.0f * t, kCrucibleAxisZ), 62, kCrucibleAxisX),
                                      {0.16f, 0.05f, 0.16f}));
    g.draw(GunMesh::Torus,
           glm::scale(crucibleTurn(crucibleTurn(crucibleTurn(atCore, 90.0f - 160.0f * t, kCrucibleAxisZ), -48, kCrucibleAxisX),
                                   90.0f * t, kCrucibleAxisY),
                      {0.13f, 0.05f, 0.13f}));
    g.Glow(softHue, 2.0f);
    // The sparks start a quarter turn apart, and their unequal speeds make them drift out of that
    // even spacing.
    const float sparkSpeed[4] = {3.0f, 3.7f, 4.4f, 5.1f}, sparkPhase[4] = {0.0f, 1.57f, 3.14f, 4.71f};
    for (int k = 0; k < 4; ++k) {
        const float a = sparkSpeed[k] * t + sparkPhase[k];
        g.draw(GunMesh::Sphere, cruciblePart({0.085f * std::cos(a), 0.28f + 0.085f * std::sin(a),
                                              -0.70f + 0.03f * std::sin(1.7f * a)},
                                             glm::vec3(0.018f)));
    }

    for (int k = 0; k < 3; ++k) {
        const float psi = 4.0f * std::sin(0.9f * t) + 120.0f * k;
        // At p = 0 a claw opens between 3.5 and 8.5 degrees, with the three out of step; p = 1
        // adds 16 degrees to each.
        const float omega = 6.0f + 2.5f * std::sin(2.1f * t + 2.1f * k) + 16.0f * p;
        const float r = glm::radians(psi);
        // The hinge sits 0.135 from the barrel axis, in the direction that a turn by psi gives to
        // straight up. With psi = 0 it is (0, 0.415, -0.60).
        const glm::vec3 pivot(-0.135f * std::sin(r), 0.28f + 0.135f * std::cos(r), -0.60f);
        // Turning by psi first makes the frame's y point away from the barrel, so the omega turn
        // lifts the claw's tip outward for all three claws.
        const glm::mat4 frame =
            crucibleTurn(crucibleTurn(glm::translate(glm::mat4(1.0f), pivot), psi, kCrucibleAxisZ), omega, kCrucibleAxisX);
        // Offsets are measured from the hinge, and size is applied last so that it stretches the
        // mesh but not its offset.
        const auto clawPart = [&](const glm::vec3& offset, const glm::vec3& size, float degrees, const glm::vec3& axis) {
            return glm::scale(crucibleTurn(glm::translate(frame, offset), degrees, axis), size);
        };
        crucibleMaterial(g, CrucibleMat::Silver);
        g.draw(GunMesh::Cylinder, clawPart({0, 0, 0}, {0.07f, 0.08f, 0.07f}, 90, kCrucibleAxisZ));
        crucibleMaterial(g, CrucibleMat::ShellBlack);
        g.draw(GunMesh::RoundBox, clawPart({0, 0.035f, -0.12f}, {0.065f, 0.07f, 0.26f}, 8, kCrucibleAxisX));
        g.draw(GunMesh::RoundBox, clawPart({0, 0.045f, -0.28f}, {0.052f, 0.055f, 0.15f}, -16, kCrucibleAxisX));
        crucibleMaterial(g, CrucibleMat::Silver);
        g.draw(GunMesh::RoundBox, clawPart({0, 0.022f, -0.37f}, {0.045f, 0.045f, 0.07f}, -30, kCrucibleAxisX));
        g.Glow(portalHue, 0.9f * hum + p);
        g.draw(GunMesh::Cube, clawPart({0, 0.072f, -0.12f}, {0.012f, 0.006f, 0.18f}, 8, kCrucibleAxisX));
    }

    // The glass has an alpha of 0.20, so it follows the core, rings and sparks that should show
    // through it.
    crucibleMaterial(g, CrucibleMat::LensGlass);
    g.draw(GunMesh::Cylinder, cruciblePart(core, {0.25f, 0.17f, 0.25f}, -90));

    // Both spheres scale with p, so near zero they would shrink to nothing and are skipped.
    if (p > 0.01f) {
        g.Glow(softHue, 2.2f * p);
        g.draw(GunMesh::Sphere, cruciblePart({0, 0.28f, -0.88f}, glm::vec3(0.12f * p)));
        g.material(glm::vec4(0.3f * portalHue, 0.45f * p), glm::vec4(0, 1, 0, 0), glm::vec4(portalHue, 1.6f * p));
        g.draw(GunMesh::Sphere, cruciblePart({0, 0.28f, -0.90f}, glm::vec3(0.26f * p)));
    }
}

} // namespace tevak2
