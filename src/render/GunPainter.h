#pragma once

// Draws a gun model part by part from the eight kit meshes: sends the material
// only when it changed, rebinds a mesh only when it differs, and queues
// translucent parts for one glass batch after the model. One painter per
// model draw; main thread only.

#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class DynamicLightSet;

enum class GunMesh : int32_t {
    Cube = 0,
    RoundBox = 1,
    SoftBox = 2,
    Cylinder = 3,
    TaperedCylinder = 4,
    Cone = 5,
    Torus = 6,
    Sphere = 7,
};

// Position then unit normal.
struct GunVertex {
    float px, py, pz;
    float nx, ny, nz;
};
static_assert(sizeof(GunVertex) == 24);

struct LatheRing {
    float radius;
    float y;
    float normalOut;
    float normalUp;
};

void gunTri(std::vector<GunVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb,
            glm::vec3 nc);
std::vector<GunVertex> buildRoundBox(float radius, int steps);
std::vector<GunVertex> buildCylinder(float topRadius, float chamfer);
std::vector<GunVertex> buildLathe(const std::vector<LatheRing>& rings, int sides);
// Seconds since the first read, modulo 3600: the one clock of the gun models
// and the liquid blobs.
float gunAnimationClock();
// The eight kit meshes in GunMesh order.
std::array<std::vector<GunVertex>, 8> buildGunKit();

struct GunPainter {
    struct GlassPart {
        GunMesh mesh = GunMesh::Cube;
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        glm::vec4 matParams{0.0f};
        glm::vec4 emissive{0.0f};
    };

    rhi::CommandEncoder* encoder = nullptr;
    const std::array<rhi::BufferHandle, 8>* buffers = nullptr;
    const std::array<uint32_t, 8>* counts = nullptr;
    glm::mat4 base{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 matParams{0.4f, 32.0f, 0.04f, 0.6f};
    glm::vec4 emissive{0.0f};
    bool dirty = true;
    int32_t boundMesh = -1;
    uint32_t drawCount = 0;
    std::vector<GlassPart> glass;

    void draw(GunMesh mesh, const glm::mat4& local);
    void emit(GunMesh mesh, const glm::mat4& model);
    void rod(const glm::vec3& from, const glm::vec3& to, float thickness);
    void flushGlass(rhi::PipelineHandle glassPipeline, const glm::mat4& viewProj, const glm::vec3& eye, float light,
                    const DynamicLightSet* lights, rhi::PipelineHandle restorePipeline);
    // Sets all three material fields and marks them for sending.
    void material(const glm::vec4& c, const glm::vec4& params, const glm::vec4& glow);
    // The two lamp presets: a lit lamp of a hue at a strength, and the same lamp off.
    void Glow(const glm::vec3& hue, float strength);
    void Unlit(const glm::vec3& hue);
};

// The shared noise of the gun models, in single precision: 0..1.
float blinkHash(float x);

} // namespace tevak2
