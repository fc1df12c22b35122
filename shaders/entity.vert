#version 410 core

layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;    // texture coordinate; with uMaterial 1 the normal's x and y
layout(location = 2) in float aShade; // baked brightness; with uMaterial 1 the normal's z

uniform mat4 uMVP;
uniform mat4 uModel;
uniform int uMaterial;

out vec3 vWorld;
out vec3 vLocal;
out vec2 vUv;
out float vShade;
out vec3 vNormal;

void main()
{
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vLocal = aPos;
    vUv = aUv;
    vShade = aShade;
    vNormal = uMaterial == 1 ? mat3(uModel) * vec3(aUv, aShade) : vec3(0.0, 1.0, 0.0);
    gl_Position = uMVP * world;
}
