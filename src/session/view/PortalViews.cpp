/*
 * Draws the far side of linked portal openings and carries the player's own view through one once
 * the eye is past its plane. renderPortalViews settles the peek and the straddled opening, then
 * renders each visible opening into its own target by running the ordinary world pass with
 * s.portalOverride set. aimPlayerView uses the peekTarget, peekBlend and straddledOpening left
 * there, so it has to come second. Openings are numbered 0 to 17: index / 2 is the pair, index % 2
 * the side, and index ^ 1 the partner.
 */
#include "session/view/PortalViews.h"
#include "session/view/ClipPlanes.h"
#include "session/world/DimensionRenders.h"

#include "game/portalguns/PortalGun.h"
#include "server/DimensionWiring.h"
#include "session/state/KeyBindings.h"
#include "server/DimensionTable.h"
#include "server/PortalDimensions.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/view/ViewRefs.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "settings/Settings.h"
#include "ui/InventoryScreen.h"
#include "session/view/WorldPass.h"
#include "render/PortalRenderer.h"
#include "dimension/Dimension.h"

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kPeekReach = 2.5f;

// An opening's address names its own instance (0: a world of one instance);
// an opening of one pocket or dungeon run never shows in another.
bool liveHere(const PortalOpening& o, int32_t dim, uint32_t instance)
{
    return o.open && o.dim == dim && o.address == instance;
}

// Index 7 is side 1 of pair 3, so its partner is side 0 of the same pair. The index must lie in
// 0..17; a negative one has to be ruled out by the caller.
const PortalOpening& partnerOf(const std::array<PortalPair, 9>& pairs, int32_t index)
{
    return pairs[static_cast<size_t>(index / 2)].p[1 - index % 2];
}

// Both entry points test this through viewFrame, so a pass that draws no openings does not move
// the player's view through one either.
bool viewAllowed(const ViewRefs& s)
{
    const Player& p = s.world.player;
    return s.frame.gameState == GameState::Playing && !s.worldPassContext.camera.thirdPerson && !gmIsSol(p.mode) &&
           !p.ragdolled && !p.riding && !s.worldPassContext.camera.carCameraActive &&
           !(s.inventoryScreen && s.inventoryScreen->isOpen());
}

// The peek: the first live opening looked through from close by, while the
// sneak key is held (or a peek capture holds it).
void peek(ViewRefs& s, int32_t dim, uint32_t instance, const std::function<bool(const PortalOpening&)>& loaded)
{
    FrameState& f = s.frame;
    const bool staged = s.world.args.portalPeek && !s.world.args.portalStraddle && !s.world.args.portalOrientation;
    const bool held = staged || sneakHeld(s.input, s.settings);
    const glm::vec3 eye = s.world.player.eyePos();
    const glm::vec3 front = s.world.player.camera.front();
    // Cleared on each call, so letting go of the key drops the target at once. The loop stops at
    // the first match in index order, which need not be the nearest opening.
    f.peekTarget = -1;
    if (held) {
        for (int32_t i = 0; i < 18 && f.peekTarget < 0; ++i) {
            const PortalOpening& o = s.world.portalGun.pairs[static_cast<size_t>(i / 2)].p[i % 2];
            if (liveHere(o, dim, instance) && loaded(partnerOf(s.world.portalGun.pairs, i)) &&
                portalPeek(o, eye, front, kPeekReach).active)
                f.peekTarget = i;
        }
    }
    // The blend follows the key and not the target, so it is already up if the key was held before
    // an opening came into reach. A staged screenshot jumps to 1 because it cannot wait for the
    // easing.
    f.peekBlend = staged && !s.world.args.screenshot.empty() ? 1.0f : stepPeekBlend(f.peekBlend, held, s.world.stepLength);
}

// The linked opening the body straddles whose partner can be drawn; the
// straddle record follows it (the player's double stands on the far side).
int32_t straddledOpening(ViewRefs& s, int32_t dim, uint32_t instance, const DimensionTable& table)
{
    // Emptied first, so the record stays inactive unless an opening below passes every test.
    PortalStraddle& rec = s.world.portalGun.straddle;
    rec = PortalStraddle{};
    for (int32_t i = 0; i < 18; ++i) {
        const PortalPair& pair = s.world.portalGun.pairs[static_cast<size_t>(i / 2)];
        const PortalOpening& o = pair.p[i % 2];
        // The position is at the feet, while the straddle test wants the middle of the body: a
        // height of 1.8 puts it 0.9 up.
        const glm::vec3 centre = s.world.player.pos + glm::vec3(0.0f, s.world.player.size.y * 0.5f, 0.0f);
        if (!pair.linked() || !liveHere(o, dim, instance) || !portalStraddling(o, centre, s.world.player.size))
            continue;
        if (!openingChunkLoaded(table, partnerOf(s.world.portalGun.pairs, i)))
            continue;
        rec.active = true;
        rec.dim = dim;
        // Maps from this opening to its partner, the direction that carries something on the
        // player's side to the far side.
        rec.transform = portalLink(o, partnerOf(s.world.portalGun.pairs, i));
        return i;
    }
    return -1;
}

// The view from an eye along a unit front; unlike a look at a point, no
// subtraction of far-out coordinates blurs the direction.
glm::mat4 viewAlong(const glm::vec3& eye, const glm::vec3& front, const glm::vec3& up)
{
    // up need not be perpendicular to front, as the second cross product straightens it, but it
    // must not be parallel: the first cross product would be zero and could not be normalized.
    const glm::vec3 s = glm::normalize(glm::cross(front, up));
    const glm::vec3 u = glm::cross(s, front);
    glm::mat4 m(1.0f);
    // glm indexes by column first, so this writes side, up and reversed front as the rows of the
    // rotation.
    for (int i = 0; i < 3; ++i) {
        m[i][0] = s[i];
        m[i][1] = u[i];
        m[i][2] = -front[i];
    }
    m[3][0] = -glm::dot(s, eye);
    m[3][1] = -glm::dot(u, eye);
    m[3][2] = glm::dot(front, eye);
    return m;
}

} // namespace

// Pushes the eye against the normal, toward and through the opening. An eye 0.8 in front at full
// blend moves 1.15 and ends 0.35 behind the plane; at half blend it moves 0.575 and has not
// crossed.
PeekView peekView(const PortalOpening& o, const glm::vec3& eye, float blend)
{
    const float ahead = glm::dot(eye - o.center, o.normal);
    // A blend that is not finite counts as no peek, because clamp would let a NaN through into the
    // eye position.
    const float b = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
    PeekView v;
    // The cap of 1.6 limits the push: from 2.0 in front, even a full peek stops 0.4 short of the
    // plane.
    v.eye = eye - o.normal * (b * std::min(std::max(ahead, 0.0f) + 0.35f, 1.6f));
    v.crossed = glm::dot(v.eye - o.center, o.normal) < -0.005f;
    return v;
}

// The body can straddle an opening while the eye is still in front of it. This tells the two
// apart, so the view switches sides only when the eye itself has passed.
bool eyeThroughOpening(const PortalOpening& o, const glm::vec3& eye)
{
    return glm::dot(eye - o.center, o.normal) < -0.002f && portalContains(o, eye, 0.05f);
}

PortalViewOverride viewThrough(const PortalOpening& entry, const PortalOpening& exit, const glm::mat4& view,
                               const glm::mat4& proj, const glm::vec3& eye)
{
    // The camera of the view, carried behind the partner; its up comes from the
    // view itself, so a tilted or rolled view stays tilted.
    const glm::mat3 turn = glm::transpose(glm::mat3(view));
    // A view's rotation is orthonormal, so its transpose undoes it and the camera position can be
    // read back from the translation: with no rotation, a translation of (0, 0, -5) means a camera
    // at (0, 0, 5). The columns of turn are the camera's axes, with the third pointing backwards.
    const glm::vec3 camera = -(turn * glm::vec3(view[3]));
    glm::vec3 at, front, up;
    portalVirtualCamera(entry, exit, camera, -turn[2], turn[1], at, front, up);
    PortalViewOverride o;
    o.active = true;
    o.view = viewAlong(at, front, up);
    // The eye is carried over on its own, since it is passed separately and need not equal the
    // camera held in the view matrix.
    o.eye = glm::vec3(portalLink(entry, exit) * glm::vec4(eye, 1.0f));
    // The virtual camera stands behind the partner, so whatever lies between it and the opening
    // would block the picture. Clipping at the partner's plane cuts that away.
    o.proj = portalObliqueProjection(proj, o.view, portalClipPlane(exit));
    return o;
}

// Returns the opening's bounds as left, bottom, right, top in -1..1. Any doubtful case gives the
// whole screen, which costs time but cuts nothing off.
glm::vec4 openingScreenRect(const PortalOpening& o, const glm::mat4& viewProj)
{
    // The widest halo reaches 1.38 of the oval; the cup sinks 0.35 behind it.
    constexpr int kRing = 16;
    constexpr float kScale = 1.5f;
    constexpr float kCupDepth = 0.4f;
    constexpr float kMargin = 0.02f;
    constexpr float kMinW = 0.05f;
    const glm::vec4 whole(-1.0f, -1.0f, 1.0f, 1.0f);
    glm::vec3 ring[kRing];
    portalOvalRing(o, kRing, ring, kScale);
    glm::vec2 lo(1.0f);
    glm::vec2 hi(-1.0f);
    // Goes round the ring twice: the first 16 points lie on the opening's plane, the next 16 are
    // sunk behind it to take in the cup.
    for (int i = 0; i < 2 * kRing; ++i) {
        const glm::vec3 p = ring[i % kRing] - (i < kRing ? glm::vec3(0.0f) : o.normal * kCupDepth);
        const glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
        // A corner beside or behind the camera has no usable screen position; dividing by its w
        // would mirror it or throw it far off. Written as a negation, the test catches a NaN as
        // well.
        if (!(c.w > kMinW))
            return whole;
        const glm::vec2 ndc(c.x / c.w, c.y / c.w);
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    lo = glm::max(lo - kMargin, glm::vec2(-1.0f));
    hi = glm::min(hi + kMargin, glm::vec2(1.0f));
    // Catches a box that is empty after clamping or holds a NaN.
    if (!(lo.x < hi.x) || !(lo.y < hi.y))
        return whole;
    return {lo.x, lo.y, hi.x, hi.y};
}

float stepPeekBlend(float blend, bool held, float dt)
{
    const float goal = held ? 1.0f : 0.0f;
    // A dt of 0.02 covers 24 percent of the remaining distance. From 1/12 upward the goal is
    // reached in one step, and a negative dt changes nothing.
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
        // An eye inside the outline may sit a hair behind the plane and still see through.
        const bool inside = std::abs(portalFacing(o, eye)) < 0.5f && portalContains(o, eye, 0.0f);
        // The conditions are negated so that a NaN distance or facing drops the opening instead of
        // letting it into the sort.
        if (!(distance <= kPortalViewReach) || !(glm::dot(eye - o.center, o.normal) > (inside ? -0.001f : 0.01f)))
            continue;
        // With the eye inside the outline, the ring can lie wholly outside the picture while the
        // opening fills it, so the ring test would wrongly reject it.
        if (!inside && !openingRingVisible(viewProj, o))
            continue;
        candidates.push_back({i, distance});
    }
    // Nearest first, so the limit below drops the farthest views. Being stable, the sort keeps
    // index order at equal distances, and the choice does not flicker between passes.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<int32_t> out;
    for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(kMaxPortalViews); ++i)
        out.push_back(candidates[i].index);
    return out;
}

namespace {

// The camera and place both entry points start from. Its contents count only after viewFrame has
// returned true; each caller has its own copy, which aimPlayerView changes for a peek.
struct ViewFrame {
    Dimension* here = nullptr;
    int32_t dim = 0;
    uint32_t instance = 0;
    int32_t width = 0;
    int32_t height = 0;
    glm::mat4 view{1.0f};
    glm::mat4 proj{1.0f};
    glm::vec3 eye{0.0f};
};

bool viewFrame(ViewRefs& s, ViewFrame& v)
{
    if (!viewAllowed(s) || !s.portals.ready || !s.window)
        return false;
    v.here = currentDimension(s.world);
    if (v.here == nullptr)
        return false;
    v.dim = static_cast<int32_t>(v.here->id);
    v.instance = dimensionInstanceId(s.world.dimensionRuns, *v.here);
    v.width = s.window->fbWidth;
    v.height = s.window->fbHeight;
    // A window of zero height would divide by zero, so it gets a square aspect.
    const float aspect = v.height > 0 ? static_cast<float>(v.width) / static_cast<float>(v.height) : 1.0f;
    v.view = s.world.player.camera.view();
    v.proj = s.world.player.camera.proj(aspect, kViewNear, kViewFar);
    v.eye = s.world.player.eyePos();
    return true;
}

// The session's view through an opening can be drawn (a joined game: once the
// chunks around it are known and meshed there).
bool portalViewReady(ViewRefs& s, const DimensionTable& t, const PortalOpening& o)
{
    PortalViewChunks chunks;
    chunks.client = s.frame.client != nullptr;
    if (chunks.client) {
        const Dimension* current = currentDimension(t);
        const ClientChunkBook& book = s.hostState.client.book;
        const auto& previewed = s.hostState.previews.installed;
        // Previewed chunks are stored per dimension, but the book's positions carry none. They
        // count only for the current dimension, or the same position elsewhere would pass as
        // known.
        chunks.known = [&](const Dimension& d, ChunkPos c) {
            const auto it = previewed.find(&d);
            if (it != previewed.end() && it->second.count(c) != 0)
                return true;
            return &d == current && (book.receivedChunks.count(c) != 0 || book.pristineChunks.count(c) != 0);
        };
        chunks.meshed = [](const Dimension& d, ChunkPos c) {
            const ChunkRenderMap* renders = chunkRendersOf(d);
            return renders != nullptr && renders->count(c) != 0;
        };
    }
    // Calls the overload that takes the chunk tests, not this function again. Outside a joined
    // game both tests stay empty.
    return portalViewReady(t, o, chunks);
}

} // namespace

void renderPortalViews(ViewRefs& s, const SkyParams& sky)
{
    // These resets come before the early return, so a pass without portal views leaves no marks
    // from the one before.
    s.world.portalGun.viewDrawn.fill(false);
    s.world.portalGun.straddle = PortalStraddle{};
    s.portalOverride = PortalViewOverride{};
    s.frame.straddledOpening = -1;
    ViewFrame v;
    if (!viewFrame(s, v))
        return;
    DimensionTable table = dimensionTable(s.world);
    const auto loaded = [&s, &table](const PortalOpening& o) { return portalViewReady(s, table, o); };
    peek(s, v.dim, v.instance, loaded);
    s.frame.straddledOpening = straddledOpening(s, v.dim, v.instance, table);

    for (const int32_t index :
         visiblePortalViews(s.world.portalGun.pairs, v.dim, v.instance, v.eye, v.proj * v.view, loaded)) {
        const PortalOpening& entry = s.world.portalGun.pairs[static_cast<size_t>(index / 2)].p[index % 2];
        const PortalOpening& exit = partnerOf(s.world.portalGun.pairs, index);
        Dimension* far = dimensionForOpening(table, exit);
        if (far == nullptr)
            continue;
        // A reference to the shared override, which is how the world pass called below learns its
        // camera. viewThrough replaces the whole record, so the fields after it must be set later.
        PortalViewOverride& o = s.portalOverride;
        o = viewThrough(entry, exit, v.view, v.proj, v.eye);
        o.dimension = far;
        o.portalIndex = index ^ 1; // the far opening is not drawn over its own view
        o.throughStraddledPortal = index == s.frame.straddledOpening;
        // Straddled, the opening's cup wraps the eye: its view fills the picture.
        if (!o.throughStraddledPortal)
            o.screenRect = openingScreenRect(entry, v.proj * v.view);
        s.portals.ensureSize(index, v.width, v.height);
        (*s.worldPass)(sky, s.portals.viewTargets[static_cast<size_t>(index)]);
        // Set only after the pass has drawn into the target; an opening skipped above stays false.
        s.world.portalGun.viewDrawn[static_cast<size_t>(index)] = true;
    }
    // Left active, the override would make the next ordinary world pass draw from the last
    // portal's camera.
    s.portalOverride = PortalViewOverride{};
}

void aimPlayerView(ViewRefs& s)
{
    s.portalOverride = PortalViewOverride{};
    ViewFrame v;
    if (!viewFrame(s, v))
        return;
    DimensionTable table = dimensionTable(s.world);
    const auto& pairs = s.world.portalGun.pairs;
    int32_t index = -1;
    bool straddled = false;
    const int32_t st = s.frame.straddledOpening;
    // The straddled opening takes precedence over a peek. If the eye has not passed through it, a
    // peek may still move the view.
    if (st >= 0 && eyeThroughOpening(pairs[static_cast<size_t>(st / 2)].p[st % 2], v.eye)) {
        index = st;
        straddled = true;
    } else if (s.frame.peekTarget >= 0 && pairs[static_cast<size_t>(s.frame.peekTarget / 2)].linked()) {
        // The peek pushes the eye into the opening; once past its plane the view
        // continues from the partner.
        const PortalOpening& o = pairs[static_cast<size_t>(s.frame.peekTarget / 2)].p[s.frame.peekTarget % 2];
        const PeekView peeked = peekView(o, v.eye, s.frame.peekBlend);
        if (peeked.crossed) {
            // Moving the eye is the same as moving the world the opposite way, hence old minus
            // new. The shift sits on the right of the view so that it applies in world space,
            // before the rotation.
            v.view = v.view * glm::translate(glm::mat4(1.0f), v.eye - peeked.eye);
            v.eye = peeked.eye;
            index = s.frame.peekTarget;
        }
    }
    if (index < 0)
        return;
    const PortalOpening& exit = partnerOf(pairs, index);
    Dimension* far = dimensionForOpening(table, exit);
    // Returning here leaves the override cleared, so the player keeps the normal view while the
    // far side cannot be drawn.
    if (far == nullptr || !openingChunkLoaded(table, exit))
        return;
    PortalViewOverride& o = s.portalOverride;
    o = viewThrough(pairs[static_cast<size_t>(index / 2)].p[index % 2], exit, v.view, v.proj, v.eye);
    o.dimension = far;
    o.portalIndex = index ^ 1;
    o.throughStraddledPortal = straddled;
}

} // namespace tevak2
