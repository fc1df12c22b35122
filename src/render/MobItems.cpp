/*
 * Draws single items as a gun model, a textured box or an icon given thickness, choosing the form
 * from the item id and its registry entry. renderItemAt sets up the pipeline state itself and then
 * hands over to one of these paths, with a flat textured quad as the last resort. Icon meshes are
 * built on first use and cached by item id. Replacing the atlas empties that cache, but the GPU
 * buffers wait in a retired list until the frames that may still read them have completed.
 */
#include "render/MobRenderer.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "render/DynamicLights.h"
#include "render/ItemMeshes.h"
#include "render/rhi/Rhi.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tevak2 {

namespace {

// These ids are tested before the block check, both in itemGeometry and in renderItemAt, so a
// listed id gets a gun model whatever its registry entry says.
bool isGunItem(uint16_t item)
{
    return item == 539 || item == 926 || item == 935 || item == 953 || item == 974;
}

bool boxShape(BlockShape s)
{
    return s == BlockShape::Cube || s == BlockShape::Slab || s == BlockShape::Stairs;
}

} // namespace

// The result is a layer of the block atlas, so it must be paired with that texture. The item atlas
// is indexed by the item id itself.
uint16_t MobRenderer::itemIconTile(uint16_t item)
{
    const ItemDef& def = ItemRegistry::get(item);
    if (def.isBlock && def.blockId != BlockId::Air)
        return BlockRegistry::get(def.blockId).tiles[3];
    return def.icon;
}

MobRenderer::ItemGeometry MobRenderer::itemGeometry(uint16_t item)
{
    if (isGunItem(item))
        return ItemGeometry::Model;
    return blockItemIsBox(item) ? ItemGeometry::Cube : ItemGeometry::Sprite;
}

// Air is ruled out before the shape lookup, so a block item without a real block falls through to
// the sprite form.
bool MobRenderer::blockItemIsBox(uint16_t item)
{
    const ItemDef& def = ItemRegistry::get(item);
    return def.isBlock && def.blockId != BlockId::Air && boxShape(BlockRegistry::get(def.blockId).shape);
}

// Cached meshes were cut from the old pixels, so they are all dropped here. The pixel vector is
// held by pointer, not copied, and must outlive its use by extrudedItem.
void MobRenderer::setItemAtlas(const Texture* atlas, const std::vector<uint8_t>* pixels, int tileSize)
{
    itemAtlas = atlas;
    const uint64_t frame = device != nullptr ? device->frameIndex() : 0;
    // Entries with id 0 record a failed buffer creation and have nothing to retire.
    for (const auto& [id, entry] : extrudedItems)
        if (entry.buffer.id != 0)
            retiredBuffers.push_back({frame, entry.buffer});
    extrudedItems.clear();
    itemAtlasPixels = pixels;
    itemTileSize = tileSize;
}

void MobRenderer::releaseRetiredBuffers()
{
    if (retiredBuffers.empty() || device == nullptr)
        return;
    const uint64_t F = device->frameIndex();
    const uint64_t C = device->completedFrameIndex();
    std::vector<RetiredBuffer> kept;
    for (const RetiredBuffer& r : retiredBuffers) {
        // A buffer retired in frame 7 is kept while the completed index is 7 or lower and
        // destroyed once it reaches 8. At frame index 0 the whole list is destroyed at once.
        if (F == 0 || r.frame < C)
            device->destroyBuffer(r.buffer);
        else
            kept.push_back(r);
    }
    retiredBuffers.swap(kept);
}

// Returns a pointer into the cache, which setItemAtlas invalidates. A failed creation is cached
// too, so it yields null without a new attempt until the atlas is set again.
const MobRenderer::ExtrudedItem* MobRenderer::extrudedItem(uint16_t item)
{
    if (device == nullptr || itemAtlasPixels == nullptr || item > 978 || itemTileSize < 1)
        return nullptr;
    // Four bytes per pixel, one square layer per item: with 16-pixel tiles a layer is 1024 bytes,
    // so item 2 starts at byte 2048 and needs at least 3072 bytes in the vector.
    const size_t layerBytes = static_cast<size_t>(itemTileSize) * static_cast<size_t>(itemTileSize) * 4;
    if (itemAtlasPixels->size() < (static_cast<size_t>(item) + 1) * layerBytes)
        return nullptr;
    if (auto it = extrudedItems.find(item); it != extrudedItems.end())
        return it->second.buffer.id != 0 ? &it->second : nullptr;
    const std::vector<itemmodel::Vertex> mesh = itemmodel::extrudeSprite(
        itemAtlasPixels->data() + static_cast<size_t>(item) * layerBytes, itemTileSize,
        1.0f / static_cast<float>(itemTileSize));
    ExtrudedItem entry;
    entry.buffer = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static,
                                        mesh.size() * sizeof(itemmodel::Vertex), mesh.data());
    entry.vertexCount = static_cast<uint32_t>(mesh.size());
    const ExtrudedItem& stored = extrudedItems.emplace(item, entry).first->second;
    return stored.buffer.id != 0 ? &stored : nullptr;
}

// Every false return comes before the encoder is touched, so the caller can go on to draw the flat
// quad. On success the item's own vertex buffer stays bound.
bool MobRenderer::drawExtrudedItem(rhi::CommandEncoder& encoder, const glm::mat4& model, uint16_t item)
{
    if (itemAtlas == nullptr || itemAtlas->handle.id == 0)
        return false;
    const ExtrudedItem* mesh = extrudedItem(item);
    if (mesh == nullptr)
        return false;
    encoder.bindTexture(0, itemAtlas->handle, {});
    encoder.setUniformInt("uTextured", 1);
    encoder.setUniformFloat("uLayer", static_cast<float>(item));
    encoder.bindVertexBuffer(mesh->buffer);
    encoder.setUniformMat4("uModel", model);
    encoder.draw(mesh->vertexCount, 0);
    return true;
}

void MobRenderer::drawBlockItem(rhi::CommandEncoder& encoder, const glm::mat4& model, BlockId block,
                                const Texture& atlas, bool frontFirst)
{
    itemmodel::FaceRun runs[6];
    const int count = itemmodel::blockCubeRuns(block, frontFirst, runs);
    encoder.bindTexture(0, atlas.handle, {});
    encoder.setUniformInt("uTextured", 1);
    encoder.bindVertexBuffer(cubeMesh);
    const BlockShape shape = BlockRegistry::get(block).shape;
    glm::mat4 boxes[2] = {model, model};
    int boxCount = 1;
    // The offset is applied in unscaled model units. For a cube from -0.5 to 0.5, the slab covers
    // y from -0.5 to 0.
    if (shape == BlockShape::Slab || shape == BlockShape::Stairs)
        boxes[0] = glm::scale(glm::translate(model, glm::vec3(0, -0.25f, 0)), glm::vec3(1, 0.5f, 1));
    if (shape == BlockShape::Stairs) {
        // The second stair box fills the upper half, y from 0 to 0.5, over the half of the depth
        // with z from -0.5 to 0.
        boxes[1] = glm::scale(glm::translate(model, glm::vec3(0, 0.25f, -0.25f)), glm::vec3(1, 0.5f, 0.5f));
        boxCount = 2;
    }
    for (int b = 0; b < boxCount; ++b) {
        encoder.setUniformMat4("uModel", boxes[b]);
        // The layer is a uniform, so faces with different tiles need separate draws.
        for (int r = 0; r < count; ++r) {
            encoder.setUniformFloat("uLayer", static_cast<float>(runs[r].layer));
            encoder.draw(runs[r].count, runs[r].first);
        }
    }
}

void MobRenderer::renderItemAt(const glm::mat4& viewProj, const glm::mat4& model, uint16_t item,
                               const Texture& blockAtlas, float brightness, const DynamicLightSet& lights)
{
    if (item == 0xFFFF || device == nullptr || opaquePipeline.id == 0)
        return;
    // The limit matches the id check in extrudedItem; higher ids use the block atlas and their
    // icon tile.
    const bool atlasUsable = itemAtlas != nullptr && itemAtlas->handle.id != 0 && item < 979;
    const bool gun = isGunItem(item);
    const bool box = !gun && blockItemIsBox(item);
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(opaquePipeline);
    resetMaterial(enc);
    enc.setUniformMat4("uMVP", viewProj);
    enc.setUniformVec3("uFog", glm::vec3(0.0f));
    enc.setUniformFloat("uFogAmt", 0.0f);
    enc.setUniformVec3("uAccent", glm::vec3(0.0f));
    enc.setUniformInt("uPattern", 0);
    enc.bindTexture(0, atlasUsable ? itemAtlas->handle : blockAtlas.handle, {});
    enc.setUniformInt("uAtlas", 0);
    if (mobTextureLoaded[0])
        enc.bindTexture(1, mobTextures[0].handle, {});
    enc.setUniformInt("uEntityTexture", 1);
    lights.upload(enc, glm::vec3(0.0f));
    enc.bindVertexBuffer(box ? cubeMesh : quadMesh);
    enc.setUniformFloat("uLight", brightness);
    if (gun) {
        GunDrawContext ctx{viewProj, eyeFromViewProj(viewProj, glm::vec3(0.0f)), brightness, opaquePipeline, &lights};
        drawGunModel(enc, glm::rotate(model, glm::radians(180.0f), glm::vec3(0, 1, 0)), item, ctx, 0.0f, false);
        return;
    }
    releaseRetiredBuffers();
    if (box) {
        drawBlockItem(enc, model, ItemRegistry::get(item).blockId, blockAtlas, false);
        return;
    }
    if (atlasUsable && drawExtrudedItem(enc, model, item))
        return;
    enc.setUniformInt("uTextured", 1);
    enc.setUniformFloat("uLayer", static_cast<float>(atlasUsable ? item : itemIconTile(item)));
    enc.setUniformMat4("uModel", model);
    enc.bindVertexBuffer(quadMesh);
    enc.draw(12, 0);
}

} // namespace tevak2
