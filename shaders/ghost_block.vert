#version 410 core

layout(location = 0) in vec3 aPos; // unit cube
layout(location = 1) in vec2 aUv;  // v = 0 at the top of the tile

uniform mat4 uVP;
uniform vec3 uOffset; // the cell

out vec2 vUv;

void main()
{
    vUv = aUv;
    gl_Position = uVP * vec4(aPos + uOffset, 1.0);
}
