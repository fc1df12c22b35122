/*
 * Renders what is seen through the portal openings into one target per opening, before the
 * player's own view. Each frame it first settles the peek, then moves the camera through an
 * opening the eye is in or peeks through, and finally picks the visible openings and runs the
 * world pass once for each. An opening's index is pair x 2 + side, so 0..17 covers nine pairs and
 * the partner differs in the lowest bit. The camera for each pass travels in the session's
 * portalOverride, which is active only during these passes.
 */
#include "main/PortalViews.h"

#include "game/PortalGun.h"
#include "main/DimensionTable.h"
#include "main/PlayInput.h"
#include "main/PortalDimensions.h"
#include "main/Startup.h"
#include "main/WorldPass.h"
#include "render/PortalRenderer.h"
#include "world/Dimension.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kNear = 0.05f;
constexpr float kFar = 1200.0f;
constexpr float kPeekReach = 2.5f;

bool liveHere(const PortalOpening& o, int32_t dim, uint32_t instance)
{
    // An address of 0 matches every instance of the dimension; any other must equal the current
    // one.
    return o.open && o.dim == dim && (o.address == 0 || o.address == instance);
}

const PortalOpening& partnerOf(const std::array<PortalPair, 9>& pairs, int32_t index)
{
    // Index 7 is pair 3, side 1, so its partner is side 0 of the same pair, index 6.
    return pairs[static_cast<size_t>(index / 2)].p[1 - index % 2];
}

bool viewAllowed(const Session& s)
{
    const Player& p = s.player;
    return s.frame.gameState == GameState::Playing && !s.worldPassContext.camera.thirdPerson && !gmIsSol(p.mode) &&
           !p.ragdolled && !p.riding && !s.worldPassContext.camera.carCameraActive &&
           !(s.inventoryScreen && s.inventoryScreen->isOpen());
}

// The peek: the first live opening looked through from close by, while the
// sneak key is held (or a peek capture holds it).
void peek(Session& s, int32_t dim, uint32_t instance, const std::function<bool(const PortalOpening&)>& loaded)
{
    FrameState& f = s.frame;
    const bool staged = s.args.portalPeek && !s.args.portalStraddle && !s.args.portalOrientation;
    const bool held = staged || sneakHeld(s.input, s.settings);
    const glm::vec3 eye = s.player.eyePos();
    const glm::vec3 front = s.player.camera.front();
    // The target is found afresh each frame. The loop stops at the first match, so the lowest
    // index wins, not the nearest opening.
    f.peekTarget = -1;
    if (held) {
        for (int32_t i = 0; i < 18 && f.peekTarget < 0; ++i) {
            const PortalOpening& o = s.portalGun.pairs[static_cast<size_t>(i / 2)].p[i % 2];
            if (liveHere(o, dim, instance) && loaded(partnerOf(s.portalGun.pairs, i)) &&
                portalPeek(o, eye, front, kPeekReach))
                f.peekTarget = i;
        }
    }
    // The blend follows the key, not the target, so it also rises while no opening is in reach. A
    // staged peek with a screenshot goes straight to 1, so the picture does not catch it half way.
    f.peekBlend = staged && !s.args.screenshot.empty() ? 1.0f : stepPeekBlend(f.peekBlend, held, f.stepLength);
}

// The camera through an opening the eye stands in, or through the peeked one.
bool throughOpening(Session& s, int32_t dim, uint32_t instance, glm::mat4& link)
{
    const glm::vec3 eye = s.player.eyePos();
    for (int32_t i = 0; i < 18; ++i) {
        const PortalPair& pair = s.portalGun.pairs[static_cast<size_t>(i / 2)];
        const PortalOpening& o = pair.p[i % 2];
        if (!pair.linked() || !liveHere(o, dim, instance))
            continue;
        // Straddling comes before the peek. The body must cross the opening and the eye must lie
        // in it too, so a foot in a portal does not move the camera.
        if (portalStraddling(o, s.player.pos, s.player.size) && portalContains(o, eye, 0.05f)) {
            link = portalLink(o, partnerOf(s.portalGun.pairs, i));
            return true;
        }
    }
    if (s.frame.peekTarget >= 0 && s.frame.peekBlend > 0.0f) {
        const int32_t i = s.frame.peekTarget;
        // The peek search does not test whether the pair is linked, so it is tested here. When
        // false is returned, link is left untouched.
        if (s.portalGun.pairs[static_cast<size_t>(i / 2)].linked()) {
            link = portalLink(s.portalGun.pairs[static_cast<size_t>(i / 2)].p[i % 2], partnerOf(s.portalGun.pairs, i));
            return true;
        }
    }
    return false;
}

} // namespace

float stepPeekBlend(float blend, bool held, float dt)
{
    const float goal = held ? 1.0f : 0.0f;
    // From 0 with dt = 1/60 the step is 0.2 of the way: 0.2, then 0.36. A dt of 1/12 or more lands
    // exactly on the goal without passing it, and a negative dt changes nothing.
    return blend + (goal - blend) * std::min(12.0f * std::max(dt, 0.0f), 1.0f);
}

std::vector<int32_t> visiblePortalViews(const std::array<PortalPair, 9>& pairs, int32_t dim, uint32_t instance,
                                        const glm::vec3& eye, const glm::mat4& viewProj,
                                        const std::function<bool(const PortalOpening&)>& chunkLoaded)
{
    struct Candidate {
        int32_t index;
        float distance;
    };
    std::vector<Candidate> candidates;
    for (int32_t i = 0; i < 18; ++i) {
        const PortalPair& pair = pairs[static_cast<size_t>(i / 2)];
        const PortalOpening& o = pair.p[i % 2];
        // The view shows the partner's side: its chunks must be there.
        if (!pair.linked() || !liveHere(o, dim, instance) || !chunkLoaded(pair.p[1 - i % 2]))
            continue;
        const float distance = glm::length(o.center - eye);
        // Written as a negated comparison so that a NaN distance is dropped as well. The dot
        // product is positive only on the side the normal points to, which rules out openings seen
        // from behind or edge on.
        if (!(distance <= kPortalViewReach) || glm::dot(eye - o.center, o.normal) <= 0.0f)
            continue;
        if (!openingRingVisible(viewProj, o))
            continue;
        candidates.push_back({i, distance});
    }
    // Stable, so openings at equal distance stay in index order and the choice of the nearest four
    // does not change between frames.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<int32_t> out;
    for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(kMaxPortalViews); ++i)
        out.push_back(candidates[i].index);
    return out;
}

void renderPortalViews(Session& s, const SkyParams& sky)
{
    // Both are cleared ahead of the early returns, so a frame that draws no views does not keep
    // the marks of the last one.
    s.portalGun.viewDrawn.fill(false);
    s.portalOverride.active = false;
    if (!viewAllowed(s) || !s.portals.ready || !s.window)
        return;
    Dimension* here = currentDimension(s);
    if (here == nullptr)
        return;
    DimensionTable table = dimensionTable(s);
    const int32_t dim = static_cast<int32_t>(here->id);
    const uint32_t instance = dimensionInstanceId(s.dimensionRuns, *here);
    const auto loaded = [&s, &table](const PortalOpening& o) { return portalViewReady(s, table, o); };
    // Must come before throughOpening, which reads the peek target and blend set here.
    peek(s, dim, instance, loaded);

    const int32_t width = s.window->fbWidth;
    const int32_t height = s.window->fbHeight;
    // The height can be 0, as with a minimised window; the aspect is then 1 instead of a division
    // by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    glm::mat4 view = s.player.camera.view();
    glm::vec3 eye = s.player.eyePos();
    const glm::mat4 proj = s.player.camera.proj(aspect, kNear, kFar);
    glm::mat4 through(1.0f);
    // The eye goes forward through the link and the view takes its inverse, and both must change
    // together. If the link shifts x by 100, an eye at 5 moves to 105 and a point at 107 appears
    // where one at 7 did.
    if (throughOpening(s, dim, instance, through)) {
        // The view continues on the far side: the camera moves through the pair.
        view = view * glm::inverse(through);
        eye = glm::vec3(through * glm::vec4(eye, 1.0f));
    }
    for (const int32_t index : visiblePortalViews(s.portalGun.pairs, dim, instance, eye, proj * view, loaded)) {
        const PortalOpening& entry = s.portalGun.pairs[static_cast<size_t>(index / 2)].p[index % 2];
        const PortalOpening& exit = partnerOf(s.portalGun.pairs, index);
        Dimension* far = dimensionForOpening(table, exit);
        // A skipped opening keeps viewDrawn false, which tells it apart from one whose target was
        // filled this frame.
        if (far == nullptr)
            continue;
        const glm::mat4 link = portalLink(entry, exit);
        PortalViewOverride& o = s.portalOverride;
        o.active = true;
        o.dimension = far;
        o.portalIndex = index ^ 1; // the far opening is not drawn over its own view
        o.view = view * glm::inverse(link);
        o.eye = glm::vec3(link * glm::vec4(eye, 1.0f));
        // The near plane is tilted onto the exit's plane. The moved camera stands behind the far
        // opening, and without this whatever lies between the two would cover the view.
        o.proj = portalObliqueProjection(proj, o.view, portalClipPlane(exit));
        o.throughStraddledPortal = false;
        // The target must have the window's size before the pass below draws into it.
        s.portals.ensureSize(index, width, height);
        (*s.worldPass)(sky, s.portals.viewTargets[static_cast<size_t>(index)]);
        s.portalGun.viewDrawn[static_cast<size_t>(index)] = true;
    }
    // Switched off again so that the player's own view, drawn later, does not use the last
    // opening's camera.
    s.portalOverride.active = false;
}

} // namespace tevak2
