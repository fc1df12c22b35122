#pragma once

// Building the block atlas and reloading a texture from its file.

#include "render/Texture.h"

#include <string>

namespace tevak2 {

namespace rhi {
class Device;
}

// Style 1: the realistic atlas; any other style the classic one.
Texture buildBlockAtlas(rhi::Device& device, int textureStyle);

// Replaces the texture only when the file loaded; a failed reload keeps it.
void reloadTexture(rhi::Device& device, Texture& texture, const std::string& path, bool nearest);

} // namespace tevak2
