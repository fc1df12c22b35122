/*
 * Picks the block atlas builder by style, and reloads a texture through a temporary that is moved
 * over the old one once it holds a handle.
 */
#include "render/TextureLoading.h"

#include "render/AtlasBuilder.h"
#include "render/Screenshots.h"

namespace tevak2 {

Texture buildBlockAtlas(rhi::Device& device, int textureStyle)
{
    return textureStyle == 1 ? AtlasBuilder::buildRealistic(device) : AtlasBuilder::build(device);
}

void reloadTexture(rhi::Device& device, Texture& texture, const std::string& path, bool nearest)
{
    Texture fresh;
    if (loadImageTexture(device, fresh, path, nearest, 0) && fresh.handle.id != 0)
        texture = std::move(fresh);
}

} // namespace tevak2
