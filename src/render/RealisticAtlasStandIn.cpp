// The realistic texture set has no effect until it lands: the atlas it gives
// holds no texture.

#include "render/AtlasBuilder.h"

namespace tevak2 {

Texture AtlasBuilder::buildRealistic(rhi::Device& device)
{
    return Texture{};
}

} // namespace tevak2
