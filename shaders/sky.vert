#version 410 core

// One triangle that covers the screen, made from the vertex index alone.
out vec2 vNdc;
#if defined(NO_DUSK) && defined(NO_STARS)
// The far point of the pixel's ray, before the divide: it is affine in the
// screen position, so the rasterizer's interpolation gives what the pixel
// stage would multiply out. Not with stars: their grid cells would flip on
// the last bit of a direction.
uniform mat4 uInvVP;
out vec4 vFar;
#endif

void main()
{
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
#if defined(NO_DUSK) && defined(NO_STARS)
    vFar = uInvVP * vec4(p, 1.0, 1.0);
#endif
    // At the far plane; drawn first and without depth, so its depth is never read.
    gl_Position = vec4(p, 0.999998, 1.0);
}
