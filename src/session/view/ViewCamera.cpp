/*
 * Chooses one camera by fixed precedence and returns its view matrix along with the matching eye.
 * The first branch whose conditions hold wins, so a scripted rig beats everything, even outside a
 * world.
 */
#include "session/view/ViewCamera.h"

#include "entity/Camera.h"
#include "entity/Player.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace tevak2 {

glm::mat4 selectViewCamera(const ViewCameraInputs& in, const Camera& camera, GameMode mode, glm::vec3& eye)
{
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    if (in.scripted) {
        eye = in.rigEye;
        return glm::lookAt(in.rigEye, in.rigTarget, up);
    }
    if (in.overrideView && in.inWorld) {
        eye = in.overrideEye;
        return glm::lookAt(eye, eye + in.overrideForward, in.overrideUp);
    }
    // Two game modes always ride the chase camera while it is valid.
    const bool chaseMode = static_cast<int32_t>(mode) == 6 || static_cast<int32_t>(mode) == 7;
    if ((in.thirdPerson || chaseMode) && in.inWorld && in.chaseValid) {
        eye = in.chaseEye;
        return glm::lookAt(eye, eye + camera.front(), up);
    }
    const glm::mat4 view = camera.viewFrom(camera.pos + in.viewOffset);
    // Read back from the matrix, whose inverse holds the eye in its last column, so the two cannot
    // disagree.
    eye = glm::vec3(glm::inverse(view)[3]);
    return view;
}

} // namespace tevak2
