/*
 * Turns cells, boxes and ropes into line lists or textured cubes and records their draws on the
 * device's current encoder. init has to run first, because it stores the device, pipelines and
 * buffers that the draw methods use. Free-form boxes and ropes are built on the CPU and go through
 * drawLines, which reuses one dynamic buffer. Ropes and overlay boxes work in batches of begin,
 * add and draw, and the overlay is grouped by colour and depth behaviour so that one upload serves
 * its draws. Points built on the CPU pass through premap, because the line shader enlarges what it
 * is given.
 */
#include "render/SelectionRenderer.h"

#include "block/BlockRegistry.h"
#include "render/Texture.h"
#include "util/Log.h"
#include "collision/Physics.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace tevak2 {

namespace {

// Room for 256 points of 12 bytes: ten whole boxes of 24 points, or twelve ropes of 20.
constexpr size_t kLineBytes = 3072;
// A point takes 12 bytes, so 1024 * 24 * 12 = 294912. The box count has to agree with
// kMaxOverlayBoxes, which keeps drawOverlay's upload inside the buffer.
constexpr size_t kOverlayBytes = 294912; // 1024 boxes of 24 points
constexpr glm::vec4 kOutline{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 kHighlight{0.08f, 1.0f, 0.88f, 1.0f};

// Corners of a world box: bit 0 picks max x, bit 1 max y, bit 2 max z.
constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                  {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// The unit box as a line list, corner numbering of its own.
constexpr float kUnitCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Not interchangeable with kBoxEdges: corner 2 is (1, 1, 0) here, but min x, max y, min z in the
// bit numbering.
constexpr int kUnitEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                   {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Faces -X, +X, -Y, +Y, -Z, +Z, corners a, b, c, d.
constexpr float kCrackFaces[6][4][3] = {
    {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}},
    {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}},
};
// Per face: a, b, c, a, c, d with their texture coordinates.
constexpr int kFaceOrder[6] = {0, 1, 2, 0, 2, 3};
constexpr float kFaceUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// Undoes the shader's inflation about the cell centre, so world-space lines land exactly.
glm::vec3 premap(const glm::vec3& p)
{
    // With a scale of 1.004 about 0.5, p = 1 is stored as roughly 0.998 and comes out of the
    // shader as 1 again. The factor must match the shader's, and the draw must use a zero uOffset.
    // The unit box skips this step, so it lands 0.002 outside its cell on each side, clear of the
    // block's own faces.
    return (p - 0.5f) / 1.004f + 0.5f;
}

void appendPoint(std::vector<float>& out, const glm::vec3& p)
{
    glm::vec3 m = premap(p);
    out.insert(out.end(), {m.x, m.y, m.z});
}

void appendBoxEdges(std::vector<float>& out, const glm::vec3& mn, const glm::vec3& mx)
{
    auto corner = [&](int i) {
        // Corner 5 is binary 101, so it takes max x, min y and max z.
        return glm::vec3((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
    };
    // The two ends of an edge differ in exactly one bit. A box adds 24 points, or 72 floats, since
    // a line list shares no corners.
    for (const auto& e : kBoxEdges) {
        appendPoint(out, corner(e[0]));
        appendPoint(out, corner(e[1]));
    }
}

// Both line pipelines come from here and differ only in depth mode: TestWrite lets nearer geometry
// hide the lines, Off shows them through walls. The 12-byte stride is the three floats that
// appendPoint and the unit box write.
rhi::PipelineDesc lineDesc(rhi::DepthMode depth)
{
    rhi::PipelineDesc d;
    d.name = "selection";
    d.stride = 12;
    d.attributes = {{0, 3, rhi::AttribFormat::Float, 0, false}};
    d.primitive = rhi::Primitive::Lines;
    d.blend = rhi::BlendMode::Alpha;
    d.depth = depth;
    d.cull = rhi::CullMode::Back;
    return d;
}

// Six faces of six vertices with five floats make 180 floats. Position comes first and texture
// coordinates follow at byte 12, the layout init declares for the crack and ghost pipelines.
std::array<float, 36 * 5> cubeVertices()
{
    std::array<float, 36 * 5> v{};
    size_t n = 0;
    for (const auto& face : kCrackFaces) {
        for (int k : kFaceOrder) {
            v[n++] = face[k][0];
            v[n++] = face[k][1];
            v[n++] = face[k][2];
            v[n++] = kFaceUv[k][0];
            v[n++] = kFaceUv[k][1];
        }
    }
    return v;
}

bool fail(const char* message)
{
    logError("%s", message);
    return false;
}

} // namespace

bool SelectionRenderer::init(rhi::Device& dev)
{
    device = &dev;
    // The device pointer is already set if this fails, so drawBox and drawLines test the pipeline
    // id as well as the pointer and do nothing while the id is 0.
    boxPipeline = dev.createPipeline(lineDesc(rhi::DepthMode::TestWrite));
    if (boxPipeline.id == 0)
        return fail("selection box pipeline failed");

    std::vector<float> unit;
    for (const auto& e : kUnitEdges)
        for (int c : e)
            unit.insert(unit.end(), {kUnitCorners[c][0], kUnitCorners[c][1], kUnitCorners[c][2]});
    unitBoxBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, unit.size() * sizeof(float),
                                     unit.data());
    lineBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, kLineBytes, nullptr);
    ropeVertices.reserve(kLineBytes / sizeof(float));

    xrayPipeline = dev.createPipeline(lineDesc(rhi::DepthMode::Off));
    if (xrayPipeline.id == 0)
        return fail("selection xray pipeline failed");
    overlayBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, kOverlayBytes, nullptr);

    rhi::PipelineDesc crack;
    crack.name = "crack";
    crack.stride = 20;
    crack.attributes = {{0, 3, rhi::AttribFormat::Float, 0, false}, {1, 2, rhi::AttribFormat::Float, 12, false}};
    crack.primitive = rhi::Primitive::Triangles;
    crack.blend = rhi::BlendMode::Alpha;
    crack.depth = rhi::DepthMode::TestWrite;
    crack.cull = rhi::CullMode::Back;
    // The crack cube lies in the same planes as the block's faces. The negative bias pulls it
    // towards the viewer in the usual depth convention, so it wins the depth test instead of
    // flickering.
    crack.depthBias = true;
    crack.depthBiasFactor = -1.0f;
    crack.depthBiasUnits = -1.0f;
    crackPipeline = dev.createPipeline(crack);
    if (crackPipeline.id == 0)
        return fail("selection crack pipeline failed");

    // Copying the crack description keeps the vertex layout equal, so both pipelines can read
    // cubeBuffer. The ghost writes no depth, so it does not hide things drawn after it that lie
    // behind it.
    rhi::PipelineDesc ghost = crack;
    ghost.name = "ghost_block";
    ghost.depth = rhi::DepthMode::TestNoWrite;
    ghost.depthBias = false;
    ghostPipeline = dev.createPipeline(ghost);
    if (ghostPipeline.id == 0)
        return fail("selection ghost-block pipeline failed");

    const auto cube = cubeVertices();
    cubeBuffer =
        dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, cube.size() * sizeof(float), cube.data());
    return true;
}

void SelectionRenderer::drawBox(const glm::mat4& viewProj, const glm::ivec3& cell)
{
    if (device == nullptr || boxPipeline.id == 0)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(boxPipeline);
    enc.setUniformMat4("uVP", viewProj);
    enc.setUniformVec3("uOffset", glm::vec3(cell));
    enc.setUniformVec4("uColor", kOutline);
    enc.bindVertexBuffer(unitBoxBuffer);
    enc.draw(24, 0);
}

// Uploads the points to the start of lineBuffer and draws them at once, so blocks, boxes and ropes
// can take turns with the same buffer. The points are already in world space and premapped, hence
// the zero offset. An empty list skips the upload and draws zero vertices.
void SelectionRenderer::drawLines(const glm::mat4& viewProj, const std::vector<float>& points, const glm::vec4& color)
{
    if (device == nullptr || boxPipeline.id == 0)
        return;
    if (!points.empty())
        device->updateBuffer(lineBuffer, points.data(), points.size() * sizeof(float));
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(boxPipeline);
    enc.setUniformMat4("uVP", viewProj);
    enc.setUniformVec3("uOffset", glm::vec3(0.0f));
    enc.setUniformVec4("uColor", color);
    enc.bindVertexBuffer(lineBuffer);
    enc.draw(static_cast<uint32_t>(points.size() / 3), 0);
}

void SelectionRenderer::drawBlock(const glm::mat4& viewProj, const glm::ivec3& cell, BlockId id, uint8_t state)
{
    const BlockShape shape = BlockRegistry::get(id).shape;
    if (shape != BlockShape::Slab && shape != BlockShape::Stairs && shape != BlockShape::Furniture) {
        drawBox(viewProj, cell);
        return;
    }
    AABB boxes[Physics::kMaxBlockBoxes];
    // The clamp keeps the loop below within the boxes array whatever count comes back. A count of
    // 0 leaves scratch_ empty and no outline appears.
    const int n = std::clamp(Physics::blockCollisionBoxes(id, state, cell, boxes), 0, Physics::kMaxBlockBoxes);
    scratch_.clear();
    for (int i = 0; i < n; ++i)
        appendBoxEdges(scratch_, boxes[i].min, boxes[i].max);
    drawLines(viewProj, scratch_, kOutline);
}

void SelectionRenderer::drawAABB(const glm::mat4& viewProj, const glm::vec3& min, const glm::vec3& max)
{
    scratch_.clear();
    // Three nested boxes make the outline look thicker without relying on line width: a side of 1
    // is drawn at 0.964, 1 and 1.036.
    for (float grow : {-0.018f, 0.0f, 0.018f})
        appendBoxEdges(scratch_, min - grow, max + grow);
    drawLines(viewProj, scratch_, kHighlight);
}

void SelectionRenderer::drawCrack(const glm::mat4& viewProj, const glm::ivec3& cell, int stage, const Texture& atlas)
{
    if (device == nullptr || crackPipeline.id == 0)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(crackPipeline);
    enc.setUniformMat4("uVP", viewProj);
    enc.setUniformVec3("uOffset", glm::vec3(cell));
    enc.bindTexture(0, atlas.handle, {});
    enc.setUniformInt("uAtlas", 0);
    // Stage 12 is treated as 9 and gives layer 58; without the clamp it would select a layer
    // outside the crack run.
    enc.setUniformFloat("uLayer", static_cast<float>(49 + std::clamp(stage, 0, 9)));
    enc.bindVertexBuffer(cubeBuffer);
    enc.draw(36, 0);
}

void SelectionRenderer::drawGhostBlock(const glm::mat4& viewProj, const glm::ivec3& cell, BlockId id,
                                       const Texture& atlas, float alpha)
{
    const BlockDef& def = BlockRegistry::get(id);
    if (def.shape == BlockShape::Empty || device == nullptr || ghostPipeline.id == 0)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(ghostPipeline);
    enc.setUniformMat4("uVP", viewProj);
    enc.setUniformVec3("uOffset", glm::vec3(cell));
    enc.bindTexture(0, atlas.handle, {});
    enc.setUniformInt("uAtlas", 0);
    // uLayer is one value for the whole draw, so all six faces of the preview show this single
    // tile.
    enc.setUniformFloat("uLayer", static_cast<float>(def.tiles[4]));
    enc.setUniformFloat("uAlpha", std::clamp(alpha, 0.05f, 0.75f));
    enc.bindVertexBuffer(cubeBuffer);
    enc.draw(36, 0);
}

void SelectionRenderer::beginRopes()
{
    // Starts a new batch. drawRopes does not empty the list, so without this call the earlier
    // ropes would be drawn again. Clearing keeps the reserved memory.
    ropeVertices.clear();
}

void SelectionRenderer::addRope(const glm::vec3& a, const glm::vec3& b, float sag)
{
    constexpr float kPi = 3.14159265358979f;
    auto at = [&](float t) {
        glm::vec3 p = a * (1.0f - t) + b * t;
        // The sine is 0 at the ends and 1 in the middle, so the rope stays on a and b and hangs by
        // the full sag halfway. With both ends at y = 10 and sag 1, the middle is at 9 and the
        // point at t = 0.1 is near 9.69.
        p.y -= std::sin(t * kPi) * sag;
        return p;
    };
    // Ten straight pieces give 20 points. Inner points are written twice because a line list needs
    // both ends of each piece; the same t yields the same point, so no gaps open.
    for (int i = 1; i <= 10; ++i) {
        appendPoint(ropeVertices, at(static_cast<float>(i - 1) / 10.0f));
        appendPoint(ropeVertices, at(static_cast<float>(i) / 10.0f));
    }
}

void SelectionRenderer::drawRopes(const glm::mat4& viewProj)
{
    if (ropeVertices.empty())
        return;
    drawLines(viewProj, ropeVertices, kOutline);
}

void SelectionRenderer::beginOverlay()
{
    // The groups themselves stay, which preserves their order and their vertex memory for the next
    // batch. A group nobody refills is empty and drawOverlay passes over it.
    for (OverlayGroup& g : overlayGroups)
        g.vertices.clear();
    overlayBoxCount = 0;
}

// Finds or creates the group for an exact colour and xray pair; a colour differing in any
// component gets a group of its own. Use the returned reference before asking for another group,
// since push_back may move the vector's contents.
SelectionRenderer::OverlayGroup& SelectionRenderer::overlayGroup(const glm::vec4& color, bool xray)
{
    for (OverlayGroup& g : overlayGroups) {
        if (g.color == color && g.xray == xray)
            return g;
    }
    overlayGroups.push_back({color, xray, {}});
    return overlayGroups.back();
}

void SelectionRenderer::addOverlayCell(const glm::ivec3& cell, const glm::vec4& color, float inset, bool xray)
{
    const glm::vec3 c(cell);
    // Cell x = 3 with inset 0.1 spans 3.1 to 3.9; with inset -0.1 it spans 2.9 to 4.1.
    addOverlayAABB(c + inset, c + 1.0f - inset, color, xray);
}

void SelectionRenderer::addOverlayAABB(const glm::vec3& min, const glm::vec3& max, const glm::vec4& color, bool xray)
{
    // The limit counts boxes over all groups together, because they share overlayBuffer. It is
    // tested before the group lookup, so a dropped box does not create a group either.
    if (overlayBoxCount >= kMaxOverlayBoxes)
        return;
    ++overlayBoxCount;
    appendBoxEdges(overlayGroup(color, xray).vertices, min, max);
}

void SelectionRenderer::drawOverlay(const glm::mat4& viewProj)
{
    if (overlayBoxCount == 0 || device == nullptr)
        return;
    overlayAll_.clear();
    std::vector<uint32_t> first(overlayGroups.size());
    for (size_t i = 0; i < overlayGroups.size(); ++i) {
        // Records where the group starts, counted in vertices and not floats. If group 0 holds two
        // boxes, it fills vertices 0 to 47 and group 1 starts at 48.
        first[i] = static_cast<uint32_t>(overlayAll_.size() / 3);
        overlayAll_.insert(overlayAll_.end(), overlayGroups[i].vertices.begin(), overlayGroups[i].vertices.end());
    }
    if (overlayAll_.empty())
        return;
    device->updateBuffer(overlayBuffer, overlayAll_.data(), overlayAll_.size() * sizeof(float));
    rhi::CommandEncoder& enc = device->currentEncoder();
    // Depth-tested groups go first and xray groups second, so the lines seen through walls end up
    // on top of the ordinary ones.
    for (bool xray : {false, true}) {
        bool bound = false;
        for (size_t i = 0; i < overlayGroups.size(); ++i) {
            const OverlayGroup& g = overlayGroups[i];
            if (g.xray != xray || g.vertices.empty())
                continue;
            // The pipeline and the shared uniforms are set at the first non-empty group of a pass,
            // so a pass with nothing to draw changes no state. After that only the colour changes
            // between draws.
            if (!bound) {
                enc.bindPipeline(xray ? xrayPipeline : boxPipeline);
                enc.setUniformMat4("uVP", viewProj);
                enc.setUniformVec3("uOffset", glm::vec3(0.0f));
                enc.bindVertexBuffer(overlayBuffer);
                bound = true;
            }
            enc.setUniformVec4("uColor", g.color);
            enc.draw(static_cast<uint32_t>(g.vertices.size() / 3), first[i]);
        }
    }
}

// Tests both triangles of a face by comparing their cross product with the direction from the
// cube's centre to the face. For +X the cross product is (1, 0, 0) and outward is (0.5, 0, 0), so
// the dot product is 0.5 and passes. The crack and ghost pipelines cull back faces, so a face
// wound the other way would vanish from outside. Zero also fails, which catches a degenerate
// triangle.
bool SelectionRenderer::crackCubeWindingOutward()
{
    for (const auto& face : kCrackFaces) {
        glm::vec3 a(face[0][0], face[0][1], face[0][2]);
        glm::vec3 b(face[1][0], face[1][1], face[1][2]);
        glm::vec3 c(face[2][0], face[2][1], face[2][2]);
        glm::vec3 d(face[3][0], face[3][1], face[3][2]);
        glm::vec3 centre = (a + b + c + d) * 0.25f;
        glm::vec3 outward = centre - glm::vec3(0.5f);
        if (glm::dot(glm::cross(b - a, c - a), outward) <= 0.0f || glm::dot(glm::cross(c - a, d - a), outward) <= 0.0f)
            return false;
    }
    return true;
}

} // namespace tevak2
