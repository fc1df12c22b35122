#include "render/PlayerSkinMesh.h"
#include "render/PlayerSkinRenderer.h"
#include "render/DynamicLights.h"
#include "player/PlayerRagdoll.h"
#include "softbody/SoftbodyLattice.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace tevak2 {
namespace {

// Each face of a cuboid takes its own cell of the skin file's net: the sides in a row under the top and bottom,
// as every skin painted for this layout expects.
TEST(PlayerSkinDraws, CuboidFacesTakeTheirCellsOfTheSkinNet)
{
    const float u = 8, v = 4, w = 8, h = 12, d = 4;
    std::vector<SkinVertex> out;
    addCuboid(out, u, v, w, h, d);
    ASSERT_EQ(out.size(), 36u);
    struct Cell {
        const char* face;
        int axis;
        float side;
        float u0, u1, v0, v1;
    };
    const Cell cells[] = {
        {"front", 2, 0.5f, u + d, u + d + w, v + d, v + d + h},
        {"back", 2, -0.5f, u + 2 * d + w, u + 2 * d + 2 * w, v + d, v + d + h},
        {"+x side", 0, 0.5f, u + d + w, u + 2 * d + w, v + d, v + d + h},
        {"-x side", 0, -0.5f, u, u + d, v + d, v + d + h},
        {"top", 1, 0.5f, u + d, u + d + w, v, v + d},
        {"bottom", 1, -0.5f, u + d + w, u + d + 2 * w, v, v + d},
    };
    int found = 0;
    for (size_t q = 0; q < 36; q += 6) {
        const SkinVertex* f = &out[q];
        for (const Cell& c : cells) {
            const float coord[3] = {f[0].x, f[0].y, f[0].z};
            bool onPlane = true;
            for (int k = 0; k < 6; ++k) {
                const float p[3] = {f[k].x, f[k].y, f[k].z};
                onPlane = onPlane && p[c.axis] == c.side;
            }
            if (!onPlane || coord[c.axis] != c.side)
                continue;
            ++found;
            float lu = 1e9f, hu = -1e9f, lv = 1e9f, hv = -1e9f;
            for (int k = 0; k < 6; ++k) {
                lu = std::min(lu, f[k].u * 64.0f), hu = std::max(hu, f[k].u * 64.0f);
                lv = std::min(lv, f[k].v * 64.0f), hv = std::max(hv, f[k].v * 64.0f);
            }
            EXPECT_EQ(lu, c.u0) << c.face;
            EXPECT_EQ(hu, c.u1) << c.face;
            EXPECT_EQ(lv, c.v0) << c.face;
            EXPECT_EQ(hv, c.v1) << c.face;
        }
    }
    EXPECT_EQ(found, 6);
}

// A player in the world is six parts, each drawn once opaque and once as its overlay, all inside the skin mesh.
TEST(PlayerSkinDraws, APlayerIsSixPartsAndTheirOverlaysInsideTheMesh)
{
    rendertest::RecordingDevice device;
    PlayerSkinRenderer r;
    ASSERT_TRUE(r.init(device));
    const size_t meshVertices = buildSkinMesh(false).size();
    for (const bool prop : {false, true}) {
        device.encoder.clear();
        float phase = 0.0f;
        r.renderWorld({0, 64, 0}, 0.0f, PlayerSkinGait{}, phase, 0.016f, glm::mat4(1.0f), 1.0f, DynamicLightSet{},
                      nullptr, PlayerSkin::Model::Classic, glm::vec3(1.0f), nullptr, prop);
        size_t parts = 0;
        std::vector<uint32_t> firsts;
        for (const rendertest::RecordedDraw& d : device.encoder.draws) {
            if (d.count != 36)
                continue;
            if (d.first + d.count > meshVertices) {
                ADD_FAILURE() << "a draw past the skin mesh at " << d.first;
                continue;
            }
            firsts.push_back(d.first);
            ++parts;
        }
        if (!prop) {
            EXPECT_EQ(parts, 12u);
        }
        std::sort(firsts.begin(), firsts.end());
        EXPECT_TRUE(std::adjacent_find(firsts.begin(), firsts.end()) == firsts.end()) << "a part drawn twice";
    }
}

// A soft ragdoll part is each face of its cuboid cut into a 4 x 4 grid of cells, two triangles each, every corner
// textured from inside that part's cells of the skin net.
TEST(PlayerSkinDraws, SoftRagdollPartsKeepToTheirOwnSkinCells)
{
    rendertest::RecordingDevice device;
    PlayerSkinRenderer r;
    ASSERT_TRUE(r.init(device));
    std::array<SoftbodyLattice, kRagdollParts> lattices;
    PlayerRagdollPose pose;
    for (int i = 0; i < kRagdollParts; ++i) {
        PlayerRagdollPose::Body& b = pose.body[static_cast<size_t>(i)];
        b.center = glm::vec3(0.6f * static_cast<float>(i), 65.0f, 0.0f);
        b.size = glm::vec3(0.45f, 0.675f, 0.225f);
        lattices[static_cast<size_t>(i)].reset(b.center, b.size, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 2);
        b.lattice = &lattices[static_cast<size_t>(i)];
    }
    device.encoder.clear();
    r.renderRagdoll(pose, glm::mat4(1.0f), 1.0f, DynamicLightSet{}, nullptr, PlayerSkin::Model::Classic, false, false);
    // The last soft upload is the left leg's overlay, at (0, 48) in the net: 16 x 16 pixels.
    const size_t floats = device.lastUpdate.size() / sizeof(float);
    ASSERT_EQ(floats % 6, 0u);
    EXPECT_EQ(floats / 6, 6u * 16u * 2u * 3u);
    const float* v = reinterpret_cast<const float*>(device.lastUpdate.data());
    for (size_t i = 0; i < floats; i += 6) {
        EXPECT_GE(v[i + 3], 0.0f);
        EXPECT_LE(v[i + 3], 16.0f / 64.0f + 1e-5f);
        EXPECT_GE(v[i + 4], 48.0f / 64.0f - 1e-5f);
        EXPECT_LE(v[i + 4], 1.0f + 1e-5f);
    }
}

} // namespace
} // namespace tevak2
