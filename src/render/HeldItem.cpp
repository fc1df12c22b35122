/*
 * Draws the item in the player's hand, straight in camera space. renderHeld sets the shared state
 * once, then tests the item against a chain of cases, where the first match draws and returns:
 * gun, empty, soft-body shape, tool, torch, sprite, chair or directional block, plain block. The
 * order matters, as later cases rely on earlier ones having taken their items. Most cases draw
 * scaled copies of the cube bound at the start, coloured by the small tables here.
 */
#include "render/MobRenderer.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/ZodazedFlow.h"
#include "inventory/Inventory.h"
#include "render/rhi/Rhi.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

using glm::mat4;
using glm::vec3;

// Each cell is a column and a row, counted from the lower left.
struct TetrominoShape {
    int cells[4][2];
};

const TetrominoShape kTetrominoCells[7] = {
    {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}, {{{0, 0}, {1, 0}, {2, 0}, {1, 1}}},
    {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}}, {{{1, 0}, {2, 0}, {0, 1}, {1, 1}}}, {{{0, 0}, {1, 0}, {2, 0}, {0, 1}}},
    {{{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
};

// Runs parallel to kTetrominoCells; both are indexed by the shape number minus one.
const vec3 kTetrominoColors[7] = {{0.15f, 0.85f, 1.0f}, {1.0f, 0.8f, 0.22f},  {0.74f, 0.42f, 1.0f},
                                  {0.4f, 0.92f, 0.57f}, {1.0f, 0.35f, 0.5f},  {0.32f, 0.48f, 1.0f},
                                  {1.0f, 0.57f, 0.23f}};

struct HeldBox {
    vec3 min, max;
};

// Corners in block units from 0 to 1: two short legs, two posts of full height, the seat and two
// slats between the posts. The boxes are recentred when drawn.
const HeldBox kChairParts[7] = {
    {{0.125f, 0, 0.125f}, {0.25f, 0.4375f, 0.25f}},        {{0.75f, 0, 0.125f}, {0.875f, 0.4375f, 0.25f}},
    {{0.125f, 0, 0.75f}, {0.25f, 1, 0.875f}},              {{0.75f, 0, 0.75f}, {0.875f, 1, 0.875f}},
    {{0.125f, 0.4375f, 0.125f}, {0.875f, 0.5625f, 0.875f}}, {{0.25f, 0.71875f, 0.78125f}, {0.75f, 0.8125f, 0.84375f}},
    {{0.25f, 0.90625f, 0.78125f}, {0.75f, 1, 0.84375f}},
};

// pos is the box's centre, unlike HeldBox, which stores corners.
struct TorchBox {
    vec3 pos, size, color;
    bool litOnly;
};

const TorchBox kTorchBoxes[6] = {
    {{0, 0.13f, 0}, {0.1f, 0.5f, 0.1f}, {0.39f, 0.24f, 0.11f}, false},
    {{-0.035f, 0.13f, -0.052f}, {0.022f, 0.47f, 0.006f}, {0.64f, 0.43f, 0.2f}, false},
    {{0, 0.4f, 0}, {0.125f, 0.105f, 0.125f}, {0.2f, 0.14f, 0.1f}, false},
    {{0, 0.48f, 0}, {0.15f, 0.14f, 0.15f}, {1.0f, 0.4f, 0.045f}, true},
    {{0, 0.56f, 0}, {0.1f, 0.12f, 0.1f}, {1.0f, 0.73f, 0.13f}, true},
    {{0, 0.59f, 0}, {0.052f, 0.1f, 0.052f}, {1.0f, 0.96f, 0.57f}, true},
};

// The turn is multiplied on the right, so in a nested call the outermost turn acts first on the
// vertices, within the frame set up by the inner ones.
mat4 turn(mat4 m, float deg, vec3 axis)
{
    return glm::rotate(m, glm::radians(deg), axis);
}

const vec3 kHeldX{1, 0, 0}, kHeldY{0, 1, 0}, kHeldZ{0, 0, 1};

// Expects the cube mesh to be bound, 36 vertices centred on the origin.
void drawHeldBox(rhi::CommandEncoder& enc, const mat4& m)
{
    enc.setUniformMat4("uModel", m);
    enc.draw(36, 0);
}

} // namespace

void MobRenderer::renderHeld(float aspect, uint16_t item, const HandPose& pose, const Texture& blockAtlas)
{
    if (device == nullptr || opaquePipeline.id == 0)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    releaseRetiredBuffers();
    const bool gun = item == 539 || item == 926 || item == 935 || item == 953 || item == 974;
    // Guns take the lit material and the soft-body shapes a pattern; the rest need neither.
    const bool plain = !gun && softbodyItemShape(item) == 0;
    const int sides = pose.mirrored ? 1 : 0;
    // Mirroring reverses triangle winding, so a pipeline that culls back faces would hide the near
    // sides of the item.
    rhi::PipelineHandle pipeline = sides != 0 ? twoSidedPipeline : opaquePipeline;
    if (plain && heldPipelines[sides].id != 0)
        pipeline = heldPipelines[sides];
    enc.bindPipeline(pipeline);
    resetMaterial(enc);
    // uMVP gets the projection alone, with no view matrix, which keeps the item fixed to the
    // camera however the player looks.
    const mat4 proj = glm::perspective(glm::radians(70.0f), aspect, 0.01f, 10.0f);
    enc.setUniformMat4("uMVP", proj);
    enc.setUniformVec3("uFog", vec3(0.0f));
    enc.setUniformFloat("uFogAmt", 0.0f);
    enc.setUniformFloat("uLight", 1.0f);
    enc.setUniformInt("uDynLightCount", 0);
    enc.setUniformVec3("uAccent", vec3(0.0f));
    enc.setUniformInt("uPattern", 0);
    enc.bindTexture(0, blockAtlas.handle, {});
    enc.setUniformInt("uAtlas", 0);
    enc.setUniformInt("uEntityTexture", 1);
    enc.bindVertexBuffer(cubeMesh);
    // Turns the swing's 0..1 progress into an out-and-back motion: 0 at the start, 1 halfway, 0
    // again at the end. A gun's pitch thus goes from 8 to 33 degrees and back.
    const float s = std::sin(3.14159265f * std::clamp(pose.swing, 0.0f, 1.0f));
    const mat4 H = handPoseMatrix(pose);
    // The item id is itself the layer in the item atlas, hence the upper bound. Failing this test
    // falls back to the block atlas and the definition's icon.
    const bool atlasUsable = itemAtlas != nullptr && itemAtlas->handle.id != 0 && item < 979;

    if (gun) {
        mat4 m = glm::translate(H, vec3(0.6f, -0.505f, -0.91f));
        m = glm::scale(turn(turn(m, 25.0f * s + 8.0f, kHeldX), 22.0f, kHeldY), vec3(0.55f));
        const GunDrawContext ctx{proj, vec3(0.0f), 1.0f, pipeline, nullptr};
        drawGunModel(enc, m, item, ctx, pose.weaponPulse, pose.orange);
        return;
    }
    if (item == 0xFFFF)
        return;
    const ItemDef& def = ItemRegistry::get(item);
    // Shape numbers start at 1, with 0 meaning the item has no such shape.
    if (const int k = softbodyItemShape(item); k != 0) {
        const vec3 c = kTetrominoColors[k - 1];
        enc.setUniformInt("uTextured", 0);
        enc.setUniformInt("uPattern", 6);
        enc.setUniformVec4("uColor", glm::vec4(c, 1.0f));
        enc.setUniformVec3("uAccent", c * 0.5f + vec3(0.5f));
        // The width in cells centres the shape sideways. A row of four has w = 4, so its cells sit
        // at -1.5 to 1.5 times 0.14, or -0.21 to 0.21. Height is not centred; row 0 stays at the
        // frame's origin.
        int w = 0;
        for (const auto& cell : kTetrominoCells[k - 1].cells)
            w = std::max(w, cell[0] + 1);
        const mat4 frame = turn(glm::translate(H, vec3(0.48f, -0.4f, -0.8f)), -20.0f, kHeldY);
        for (const auto& cell : kTetrominoCells[k - 1].cells) {
            const vec3 off((static_cast<float>(cell[0]) - static_cast<float>(w - 1) / 2.0f) * 0.14f,
                           static_cast<float>(cell[1]) * 0.14f, 0.0f);
            drawHeldBox(enc, glm::scale(glm::translate(frame, off), vec3(0.14f)));
        }
        return;
    }
    if (def.tool != ToolType::None) {
        drawHeldTool(enc, H, s, item);
        return;
    }
    const BlockId block = def.blockId;
    const int blockNumber = static_cast<int>(block);
    // Items that are not blocks are sprites, and so are blocks without a box shape, except the
    // numbers that have a case of their own below. A new special block must be listed here too, or
    // it is drawn flat.
    const bool sprite = !def.isBlock || (!blockItemIsBox(item) && blockNumber != 191 && blockNumber != 25 &&
                                         blockNumber != 55 && blockNumber != 344 && blockNumber != 358);
    // Both torch blocks share the boxes; the litOnly ones appear for 55 alone.
    if (def.isBlock && (blockNumber == 25 || blockNumber == 55)) {
        enc.setUniformInt("uTextured", 0);
        enc.setUniformInt("uPattern", 0);
        mat4 T = glm::translate(H, vec3(0.6f, -0.51f, -0.91f));
        T = turn(turn(T, 25.0f * s - 12.0f, kHeldX), -9.0f, kHeldZ);
        for (const TorchBox& b : kTorchBoxes) {
            if (b.litOnly && blockNumber != 55)
                continue;
            enc.setUniformVec4("uColor", glm::vec4(b.color, 1.0f));
            drawHeldBox(enc, glm::scale(glm::translate(T, b.pos), b.size));
        }
        return;
    }
    if (sprite) {
        enc.setUniformInt("uTextured", 1);
        enc.setUniformInt("uPattern", 0);
        if (atlasUsable) {
            enc.bindTexture(0, itemAtlas->handle, {});
            enc.setUniformFloat("uLayer", static_cast<float>(item));
        } else {
            enc.setUniformFloat("uLayer", static_cast<float>(def.icon));
        }
        // Large items are tilted further and drawn bigger, in both the extruded form and the flat
        // one.
        const bool large = def.attackDamage > 1.2f || item == 511;
        mat4 M = glm::translate(mat4(1.0f), vec3(0.5f, -0.22f, -0.98f));
        M = turn(turn(turn(M, 36.0f * s - 20.0f, kHeldX), 24.0f, kHeldY), large ? 34.0f : 16.0f, kHeldZ);
        // When no extruded mesh can be drawn, a flat quad with the same placement takes over.
        if (!drawExtrudedItem(enc, H * M * glm::scale(mat4(1.0f), vec3(large ? 0.56f : 0.4f)), item)) {
            enc.bindVertexBuffer(quadMesh);
            enc.setUniformMat4("uModel", H * M *
                                             glm::scale(mat4(1.0f), large ? vec3(0.36f, 0.62f, 0.045f)
                                                                          : vec3(0.38f, 0.38f, 0.045f)));
            enc.draw(12, 0);
        }
        // Puts back the cube binding made at the start, which the quad replaces.
        enc.bindVertexBuffer(cubeMesh);
        return;
    }
    enc.setUniformInt("uTextured", 1);
    enc.setUniformInt("uPattern", 0);
    mat4 M = glm::translate(mat4(1.0f), vec3(0.53f, -0.35f, -0.97f));
    M = turn(turn(turn(M, 42.0f * s - 20.0f, kHeldX), 36.0f, kHeldY), -8.0f, kHeldZ);
    M = glm::scale(M, vec3(0.24f));
    // A negative heldDirection means no direction; such a block then goes to the plain block path
    // at the end.
    const bool directional = (blockNumber == 344 || blockNumber == 358) && pose.heldDirection >= 0;
    if (blockNumber == 191 || directional) {
        // A directional block takes its layer from ZodazedFlow and reads it from the block atlas,
        // even when the item atlas is usable.
        const bool useItemAtlas = atlasUsable && !directional;
        enc.bindTexture(0, useItemAtlas ? itemAtlas->handle : blockAtlas.handle, {});
        // The layer must belong to the atlas just bound. Directions wrap into 0..5, so 7 gives 1.
        float layer = 0.0f;
        if (directional)
            layer = ZodazedFlow::tile(static_cast<BlockId>(blockNumber), static_cast<uint8_t>(pose.heldDirection % 6));
        else if (atlasUsable)
            layer = item;
        else
            layer = def.icon == 240 ? BlockRegistry::get(block).tiles[3] : def.icon;
        enc.setUniformFloat("uLayer", layer);
        if (directional) {
            drawHeldBox(enc, H * M);
            return;
        }
        // The cube is centred on the origin, so each part moves to its midpoint minus half a
        // block. The seat's midpoint is (0.5, 0.5, 0.5), giving no offset and a size of 0.75 x
        // 0.125 x 0.75.
        for (const HeldBox& b : kChairParts)
            drawHeldBox(enc, H * M * glm::scale(glm::translate(mat4(1.0f), (b.min + b.max) * 0.5f - vec3(0.5f)),
                                                b.max - b.min));
        return;
    }
    drawBlockItem(enc, H * M, block, blockAtlas, true);
}

} // namespace tevak2
