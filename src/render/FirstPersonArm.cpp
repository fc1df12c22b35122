/*
 * Draws the player's arm over the view from two vertex ranges of the skin mesh, with a projection
 * of its own. One entry point places the arm by a fixed anchor and a hand pose, the other by a
 * frame the caller supplies; both take the width from the active skin model and end in the same
 * two-layer draw.
 */
#include "render/PlayerSkinRenderer.h"

#include "render/rhi/Rhi.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tevak2 {

namespace {

const glm::vec3 kViewmodelHandAnchor{0.6f, -0.46f, -0.88f};

glm::mat4 armRotation()
{
    glm::mat4 r = glm::rotate(glm::mat4(1.0f), glm::radians(14.0f), glm::vec3(0, 0, 1));
    r = glm::rotate(r, glm::radians(152.0f), glm::vec3(1, 0, 0));
    return glm::rotate(r, glm::radians(-28.0f), glm::vec3(0, 1, 0));
}

} // namespace

glm::mat4 PlayerSkinRenderer::firstPersonArmMatrix(PlayerSkin::Model model, const HandPose& pose)
{
    const glm::mat4 R = armRotation();
    // Mesh height y = -0.5 scales to -0.62 / 2 = -0.31, so subtracting that rotated offset puts
    // this end of the arm exactly on the anchor. A change to the 0.62 below needs the same change
    // here.
    const glm::vec3 t = kViewmodelHandAnchor - glm::vec3(R * glm::vec4(0.0f, -0.31f, 0.0f, 0.0f));
    const float w = model == PlayerSkin::Model::Slim ? 0.195f : 0.24f;
    return handPoseMatrix(pose) * glm::translate(glm::mat4(1.0f), t) * R *
           glm::scale(glm::mat4(1.0f), glm::vec3(w, 0.62f, 0.25f));
}

glm::mat4 PlayerSkinRenderer::firstPersonArmAtMatrix(PlayerSkin::Model model, const glm::mat4& frame)
{
    const float w = model == PlayerSkin::Model::Slim ? 0.1404f : 0.1728f;
    // The shift acts before the scale: y from -0.5 to 0.5 becomes 0 to 0.8, so the arm starts at
    // the frame's origin.
    return glm::translate(glm::scale(frame, glm::vec3(w, 0.8f, 0.18f)), glm::vec3(0.0f, 0.5f, 0.0f));
}

void PlayerSkinRenderer::drawArm(float aspect, const glm::mat4& arm, bool left)
{
    if (device == nullptr || opaquePipeline.id == 0)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    const glm::mat4 proj = glm::perspective(glm::radians(70.0f), aspect, 0.01f, 10.0f);
    bindCommon(enc, armPipelines[0].id != 0 ? armPipelines[0] : opaquePipeline, activeTexture, proj, 1.0f, nullptr);
    enc.bindVertexBuffer(meshOf(active.model));
    enc.setUniformMat4("uModel", arm);
    enc.draw(36, left ? 108 : 72);
    bindCommon(enc, armPipelines[1].id != 0 ? armPipelines[1] : translucentPipeline, activeTexture, proj, 1.0f,
               nullptr);
    enc.bindVertexBuffer(meshOf(active.model));
    // Six percent larger, so the second layer's faces do not coincide with the first's and fight
    // for depth.
    enc.setUniformMat4("uModel", arm * glm::scale(glm::mat4(1.0f), glm::vec3(1.06f)));
    enc.draw(36, left ? 324 : 288);
}

void PlayerSkinRenderer::renderFirstPersonArm(float aspect, const HandPose& pose)
{
    glm::mat4 m = firstPersonArmMatrix(active.model, pose);
    // Multiplied on the right, the flip acts on the arm's own x before width, rotation and pose,
    // so the anchored end stays in place.
    if (pose.mirrored)
        m = m * glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    drawArm(aspect, m, pose.mirrored);
}

void PlayerSkinRenderer::renderFirstPersonArmAt(float aspect, const glm::mat4& frame, bool left)
{
    drawArm(aspect, firstPersonArmAtMatrix(active.model, frame), left);
}

} // namespace tevak2
