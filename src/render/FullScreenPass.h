#pragma once

#include "render/rhi/Rhi.h"

namespace tevak2 {

// A pass that covers the whole target with one triangle whose corners its
// vertex shader makes from the vertex index: no vertex buffer, no depth test,
// opaque.
rhi::PipelineDesc fullScreenPipelineDesc(const char* shader, rhi::CullMode cull = rhi::CullMode::None);

// Draws that triangle with the bound pipeline.
void drawFullScreen(rhi::CommandEncoder& enc);

} // namespace tevak2
