/*
 * Describes and issues a draw without vertex data: stride 0 matches the three vertices, so bind
 * such a pipeline before drawing.
 */
#include "render/FullScreenPass.h"

namespace tevak2 {

rhi::PipelineDesc fullScreenPipelineDesc(const char* shader, rhi::CullMode cull)
{
    rhi::PipelineDesc d;
    d.name = shader;
    d.stride = 0;
    d.primitive = rhi::Primitive::Triangles;
    d.blend = rhi::BlendMode::Opaque;
    d.depth = rhi::DepthMode::Off;
    d.cull = cull;
    d.depthBias = false;
    return d;
}

void drawFullScreen(rhi::CommandEncoder& enc)
{
    enc.draw(3, 0);
}

} // namespace tevak2
