#version 410 core

// One triangle that covers the screen, made from the vertex index alone.
out vec2 vNdc;

void main()
{
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    // Just in front of the far plane: drawn after the terrain, the depth test
    // keeps the sky's shading to the pixels nothing else covered.
    gl_Position = vec4(p, 0.999998, 1.0);
}
