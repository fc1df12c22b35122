#version 410 core

layout(location = 0) in vec3 aPos;

uniform mat4 uVP;
uniform vec3 uOffset; // the cell for unit-cube geometry, zero for pre-mapped world points

void main()
{
    // Blown up a little about the cell centre, so an outline sits just outside the faces.
    vec3 p = (aPos - 0.5) * 1.004 + 0.5;
    gl_Position = uVP * vec4(p + uOffset, 1.0);
}
