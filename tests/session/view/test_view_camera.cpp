// The camera in charge of a view: the rig over everything, the override and
// chase cameras only in the world, the chase camera forced in two modes.

#include "session/view/ViewCamera.h"

#include "entity/Camera.h"
#include "entity/Player.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Each row turns on more inputs than its winner needs, so the order of precedence is what gets
// tested. The returned matrix is ignored here; only the eye is compared.
TEST(ViewCamera, TheFirstCameraThatAppliesIsInCharge)
{
    Camera cam;
    cam.pos = {10.0f, 70.0f, -4.0f};
    cam.yaw = 30.0f;
    cam.pitch = -10.0f;
    // No two of the four candidate eyes share a coordinate on an axis: x is 1, 4, 7 or 10. A wrong
    // pick therefore fails on all three comparisons.
    const glm::vec3 rig{1, 2, 3}, over{4, 5, 6}, chase{7, 8, 9};
    enum Pick { Rig, Override, Chase, FirstPerson };
    struct Case {
        const char* what;
        bool scripted, overrideView, inWorld, thirdPerson, chaseValid;
        int32_t mode;
        Pick pick;
    } const cases[] = {
        {"rig over all", true, true, true, true, true, 0, Rig},
        {"rig on a menu too", true, false, false, false, false, 0, Rig},
        {"override in the world", false, true, true, true, true, 0, Override},
        {"no override off the world", false, true, false, true, true, 0, FirstPerson},
        {"chase when chosen", false, false, true, true, true, 0, Chase},
        {"chase forced in mode 6", false, false, true, false, true, 6, Chase},
        {"chase forced in mode 7", false, false, true, false, true, 7, Chase},
        {"no chase when it is not valid", false, false, true, true, false, 6, FirstPerson},
        {"no chase off the world", false, false, false, true, true, 0, FirstPerson},
        {"first person otherwise", false, false, true, false, true, 0, FirstPerson},
    };
    for (const Case& c : cases) {
        ViewCameraInputs in;
        in.scripted = c.scripted;
        in.rigEye = rig;
        // A look-at needs a target apart from its eye, so the rig looks five blocks along -z.
        in.rigTarget = rig + glm::vec3(0, 0, -5);
        in.overrideView = c.overrideView;
        in.overrideEye = over;
        in.inWorld = c.inWorld;
        in.thirdPerson = c.thirdPerson;
        in.chaseValid = c.chaseValid;
        in.chaseEye = chase;
        // No candidate has -1 on any axis, so a call that left the eye unwritten would fail every
        // row.
        glm::vec3 eye{-1.0f};
        selectViewCamera(in, cam, static_cast<GameMode>(c.mode), eye);
        // The view offset keeps its default in this table, so first person must land on the
        // camera's own position.
        const glm::vec3 want = c.pick == Rig ? rig : c.pick == Override ? over : c.pick == Chase ? chase : cam.pos;
        EXPECT_NEAR(eye.x, want.x, 1e-3f) << c.what;
        EXPECT_NEAR(eye.y, want.y, 1e-3f) << c.what;
        EXPECT_NEAR(eye.z, want.z, 1e-3f) << c.what;
    }
}

// Without an offset the whole matrix must equal the camera's own view from its position, not just
// the eye.
TEST(ViewCamera, TheFirstPersonViewFollowsTheOffset)
{
    Camera cam;
    cam.pos = {3.0f, 64.0f, 3.0f};
    ViewCameraInputs in;
    in.inWorld = true;
    glm::vec3 eye;
    const glm::mat4 plain = selectViewCamera(in, cam, GameMode::Survival, eye);
    const glm::mat4 direct = cam.viewFrom(cam.pos);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_FLOAT_EQ(plain[c][r], direct[c][r]);
    // Two blocks up from y 64 puts the eye at 66. The camera itself is not moved for it.
    in.viewOffset = {0.0f, 2.0f, 0.0f};
    selectViewCamera(in, cam, GameMode::Survival, eye);
    EXPECT_NEAR(eye.y, 66.0f, 1e-3f);
}

} // namespace
} // namespace tevak2
