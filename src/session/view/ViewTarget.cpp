/*
 * Holds the small per-frame rules behind the player's view: camera mode, effect strengths, target
 * size and forced capture poses. They compute from their arguments alone, except
 * stepRagdollCamera, which compares this frame with the last through its state record and
 * therefore needs the same record every frame.
 */
#include "session/view/ViewTarget.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

void stepRagdollCamera(RagdollCamera& state, bool ragdolled, bool defaultThird, bool forcedThird, bool& thirdPerson)
{
    // Acts only on the frame the ragdoll starts, so a view change made during the fall does not
    // overwrite the remembered mode.
    if (ragdolled && !state.wasRagdolled) {
        state.rememberedThird = thirdPerson;
        state.switched = !thirdPerson && defaultThird;
        if (state.switched)
            thirdPerson = true;
    } else if (!ragdolled && state.wasRagdolled && state.switched) {
        // Reached only if the start did the switching; a player already in third person is left
        // alone.
        thirdPerson = state.rememberedThird || forcedThird;
        state.switched = false;
    }
    state.wasRagdolled = ragdolled;
}

float pcpStrength(float seconds, int32_t doses)
{
    // Written as a negated test so that a NaN also gives 0.
    if (!(seconds > 0.0f))
        return 0.0f;
    // One dose gives 0.175 per second left, so 2 seconds yield 0.35 and anything from about 5.7
    // seconds is full haze.
    const float s = seconds * 0.25f * (0.55f + 0.15f * static_cast<float>(std::max(doses, 1)));
    return std::clamp(s, 0.0f, 1.0f);
}

float stepMonoBlend(float blend, bool blankRoom, float dt)
{
    // A dt of 0.1 covers a quarter of the remaining way: 0, 0.25, 0.4375. From 0.4 up the target
    // is reached at once, never overshot.
    const float step = std::isfinite(dt) ? std::clamp(2.5f * dt, 0.0f, 1.0f) : 0.0f;
    const float from = std::isfinite(blend) ? blend : 0.0f;
    const float next = from + ((blankRoom ? 1.0f : 0.0f) - from) * step;
    // Easing alone would only creep towards zero, and this cut-off lets the grey stop asking for
    // post effects.
    return next < 0.002f ? 0.0f : next;
}

bool postEffectsNeeded(const PostEffectInputs& in)
{
    if (in.fractal)
        return false;
    constexpr float kEps = 0.001f;
    // Signed amounts count by their distance from neutral; a render scale of 0.9 counts as 0.1.
    const float amounts[] = {in.mono,
                             in.tripVisual,
                             in.pcp,
                             in.moonBlend,
                             in.sunBlend,
                             std::abs(in.exposure - 1.0f),
                             std::abs(in.warmth),
                             std::abs(in.vignette),
                             in.bloom,
                             1.0f - in.renderScale};
    for (const float a : amounts) {
        // A value that is not a number asks for nothing.
        if (a > kEps)
            return true;
    }
    return in.tonemap || in.rayTracing;
}

glm::ivec2 postTargetSize(int32_t width, int32_t height, float renderScale)
{
    const float scale = std::isfinite(renderScale) ? std::clamp(renderScale, 0.25f, 1.0f) : 1.0f;
    const auto side = [scale](int32_t v) {
        // Fractions are dropped, so 1921 at scale 0.5 gives 960, and a minimised window's 0
        // becomes 1.
        return std::max(static_cast<int32_t>(static_cast<float>(std::max(v, 0)) * scale), 1);
    };
    return {side(width), side(height)};
}

CaptureWeaponPose captureWeaponPose(const std::string& name)
{
    using W = CaptureWeapon;
    using A = CaptureAction;
    struct Row {
        const char* name;
        CaptureWeaponPose pose;
    };
    static const Row kPoses[] = {
        {"gun", {W::Gun, A::Idle, 0.0f}},
        {"gun_fire", {W::Gun, A::Fire, 0.14f}},
        {"gun_cycle", {W::Gun, A::Cycle, 0.66f}},
        {"gun_reload", {W::Gun, A::Reload, 2.9f}},
        {"gun_inspect", {W::Gun, A::Inspect, 2.6f}},
        {"gun_equip", {W::Gun, A::Equip, 0.0f}},
        {"aim", {W::Gun, A::Aim, 0.0f}},
        {"sprint", {W::Gun, A::Sprint, 0.0f}},
        {"shotgun_fire", {W::Shotgun, A::Fire, 0.14f}},
        {"shotgun_pump", {W::Shotgun, A::Pump, 0.23f}},
        {"shotgun_reload", {W::Shotgun, A::Reload, 2.9f}},
        {"orange", {W::PortalGun, A::Orange, 0.0f}},
    };
    for (const Row& r : kPoses)
        if (name == r.name)
            return r.pose;
    return {};
}

} // namespace tevak2
