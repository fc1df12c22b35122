/*
 * Takes the vertex list from itemmodel::extrudeSprite six at a time, as the two triangles of one
 * quad. For a plus-shaped sprite and a fully opaque one, it sorts the corners of each pair by
 * position into shared and unshared, then uses cross products to show that the triangles lie on
 * opposite sides of the shared edge and wind the same way.
 */
#include "render/ItemMeshes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {
namespace {

glm::vec3 at(const itemmodel::Vertex& v)
{
    return {v.x, v.y, v.z};
}

// Each quad of an extruded sprite is two triangles meeting along one diagonal, side by side and facing the same
// way, so that together they cover the whole rectangle once.
TEST(ItemMeshQuads, EveryQuadSplitsAlongItsDiagonal)
{
    std::vector<uint8_t> plus(16 * 16 * 4, 0);
    // Row 8 and column 8 are opaque from 3 to 12, which gives the outline inner corners as well as
    // outer ones.
    for (int i = 3; i < 13; ++i) {
        plus[(static_cast<size_t>(8) * 16 + i) * 4 + 3] = 255;
        plus[(static_cast<size_t>(i) * 16 + 8) * 4 + 3] = 255;
    }
    std::vector<uint8_t> full(16 * 16 * 4, 255);
    for (const std::vector<uint8_t>* px : {&plus, &full}) {
        const std::vector<itemmodel::Vertex> mesh = itemmodel::extrudeSprite(px->data(), 16, 1.0f / 16.0f);
        // Six quads at least, so that an empty mesh cannot pass by skipping the loop below.
        ASSERT_GE(mesh.size(), 36u);
        ASSERT_EQ(mesh.size() % 6, 0u);
        for (size_t q = 0; q < mesh.size(); q += 6) {
            const glm::vec3 a[3] = {at(mesh[q]), at(mesh[q + 1]), at(mesh[q + 2])};
            const glm::vec3 b[3] = {at(mesh[q + 3]), at(mesh[q + 4]), at(mesh[q + 5])};
            std::vector<glm::vec3> shared, onlyA, onlyB;
            for (const glm::vec3& p : a) {
                bool inB = false;
                // Corners are compared exactly, so both triangles must carry the very same floats
                // along the diagonal.
                for (const glm::vec3& r : b)
                    inB = inB || p == r;
                (inB ? shared : onlyA).push_back(p);
            }
            for (const glm::vec3& r : b) {
                bool inA = false;
                for (const glm::vec3& p : a)
                    inA = inA || p == r;
                if (!inA)
                    onlyB.push_back(r);
            }
            ASSERT_EQ(shared.size(), 2u) << "quad " << q / 6;
            ASSERT_EQ(onlyA.size(), 1u);
            ASSERT_EQ(onlyB.size(), 1u);
            const glm::vec3 edge = shared[1] - shared[0];
            // Third corners on opposite sides of the edge give opposed cross products. With edge
            // (1,1,0) and corners (1,0,0) and (0,1,0), z is -1 and +1, and the dot product is -1.
            const float side = glm::dot(glm::cross(edge, onlyA[0] - shared[0]), glm::cross(edge, onlyB[0] - shared[0]));
            EXPECT_LT(side, 0.0f) << "quad " << q / 6 << ": its triangles overlap";
            const glm::vec3 na = glm::cross(a[1] - a[0], a[2] - a[0]);
            const glm::vec3 nb = glm::cross(b[1] - b[0], b[2] - b[0]);
            EXPECT_GT(glm::dot(na, nb), 0.0f) << "quad " << q / 6 << ": its triangles face apart";
        }
    }
}

} // namespace
} // namespace tevak2
