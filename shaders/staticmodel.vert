#version 410 core

layout(location = 0) in vec3 aPos;    // model space
layout(location = 1) in vec3 aNormal; // unit length
layout(location = 2) in vec4 aColor;  // linear RGBA

uniform mat4 uMVP;
uniform mat4 uModel;

out vec3 vWorld; // world position (view space for view models)
out vec3 vNormal;
out vec4 vColor;

void main()
{
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
    // Models are placed with uniform scales, so the model matrix turns normals too.
    vNormal = mat3(uModel) * aNormal;
    vColor = aColor;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
