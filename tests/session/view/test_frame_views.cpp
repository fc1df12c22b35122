// The frame loop's choices for the fluid ticks and the views: the fluid budget,
// the stress scene's wall origin, the capture poses' weapon timings, the peek
// blend and which portal openings get a view of their own.

#include "support/EntityTestWorld.h"
#include "session/view/PortalViews.h"
#include "session/run/Present.h"
#include "session/view/ViewTarget.h"
#include "world/DimId.h"
#include "session/run/WorldStep.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

// The budget is per sub-step. A step gets 2 ms after a quick frame or 1 ms after a slow one, and
// all steps of a frame together get at most four times that.
TEST(FrameFluids, BudgetFollowsTheLastFrameAndTheSubSteps)
{
    struct Row {
        double lastFrame;
        int32_t subSteps;
        float ms;
    };
    // 1/45 s still counts as quick, 0.0223 s no longer does. Eight quick steps share 8 ms, so each
    // gets 1; six slow ones share 4 ms, so each gets 4/6; sixteen get 0.25. Zero sub-steps gives
    // the plain 2 ms and must not end in a division by zero.
    const Row rows[] = {
        {1.0 / 60.0, 0, 2.0f}, {1.0 / 60.0, 1, 2.0f},      {1.0 / 30.0, 1, 1.0f},
        {1.0 / 45.0, 1, 2.0f}, {0.0223, 1, 1.0f},          {1.0 / 60.0, 2, 2.0f},
        {1.0 / 60.0, 4, 2.0f}, {1.0 / 60.0, 8, 1.0f},      {1.0 / 30.0, 6, 4.0f / 6.0f},
        {0.5, 16, 0.25f},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(fluidBudgetMs(r.lastFrame, r.subSteps), r.ms) << r.lastFrame << " s, " << r.subSteps;
}

TEST(FrameFluids, StressWallStandsOnTheHighestSolidCell)
{
    testsupport::initBlockTables();
    World w;
    testsupport::fillCells(w, {0, 0, 0}, {3, 40, 3}, BlockId::Stone);
    w.setBlock(1, 70, 1, BlockId::Stone); // an overhang above the column
    // The result is the cell above the highest solid one: the lone block at y 70 gives 71,
    // although the cells between 41 and 69 are empty. The neighbouring column without it gives 41.
    EXPECT_EQ(fluidStressOrigin(w, {1, 90, 1}), glm::ivec3(1, 71, 1));
    EXPECT_EQ(fluidStressOrigin(w, {2, 90, 2}), glm::ivec3(2, 41, 2));
    // Only y 2 and below is solid, or nothing: the surface defaults to 63.
    testsupport::fillCells(w, {20, 0, 0}, {20, 1, 0}, BlockId::Stone);
    // The height asked from is 5 here and the answer is still 63, so the default doesn't depend on
    // where the caller stands. x and z are passed through unchanged.
    EXPECT_EQ(fluidStressOrigin(w, {20, 5, 0}), glm::ivec3(20, 63, 0));
    EXPECT_EQ(fluidStressOrigin(w, {400, 5, 400}), glm::ivec3(400, 63, 400));
}

TEST(FrameViews, CapturePosesForceTheirWeaponTimings)
{
    struct Row {
        const char* name;
        CaptureWeapon weapon;
        CaptureAction action;
        float time;
    };
    // Poses such as gun_fire freeze an action at a fixed moment, so that a capture shows the same
    // picture each time. Names are matched exactly, case included; whatever names no weapon pose
    // falls back to None, Idle and 0.
    const Row rows[] = {
        {"gun", CaptureWeapon::Gun, CaptureAction::Idle, 0.0f},
        {"gun_fire", CaptureWeapon::Gun, CaptureAction::Fire, 0.14f},
        {"gun_cycle", CaptureWeapon::Gun, CaptureAction::Cycle, 0.66f},
        {"gun_reload", CaptureWeapon::Gun, CaptureAction::Reload, 2.9f},
        {"gun_inspect", CaptureWeapon::Gun, CaptureAction::Inspect, 2.6f},
        {"shotgun_pump", CaptureWeapon::Shotgun, CaptureAction::Pump, 0.23f},
        {"shotgun_reload", CaptureWeapon::Shotgun, CaptureAction::Reload, 2.9f},
        {"aim", CaptureWeapon::Gun, CaptureAction::Aim, 0.0f},
        {"orange", CaptureWeapon::PortalGun, CaptureAction::Orange, 0.0f},
        {"walk", CaptureWeapon::None, CaptureAction::Idle, 0.0f}, // a view bob pose only
        {"", CaptureWeapon::None, CaptureAction::Idle, 0.0f},
        {"GUN_FIRE", CaptureWeapon::None, CaptureAction::Idle, 0.0f},
    };
    for (const Row& r : rows) {
        const CaptureWeaponPose p = captureWeaponPose(r.name);
        EXPECT_EQ(p.weapon, r.weapon) << r.name;
        EXPECT_EQ(p.action, r.action) << r.name;
        // The time matters even where it is 0, since a leftover value would show an idle or aimed
        // weapon partway through a motion.
        EXPECT_FLOAT_EQ(p.time, r.time) << r.name;
    }
}

TEST(FrameViews, PeekBlendEasesAndNeverOvershoots)
{
    float b = 0.0f;
    b = stepPeekBlend(b, true, 1.0f / 60.0f);
    // A step covers 12 * dt of the way, so 1/60 s gives 0.2 and, on the way back from 1, 1/120 s
    // gives 0.1. Both steps start a full unit from their goal.
    EXPECT_NEAR(b, 0.2f, 1e-6f);
    b = stepPeekBlend(b, true, 1.0f); // a long frame lands on the goal
    // Here 12 * dt is 12 and has to be limited to the whole way. Exact equality matters: the blend
    // must reach 1, not come near it or pass it.
    EXPECT_EQ(b, 1.0f);
    b = stepPeekBlend(b, false, 1.0f / 120.0f);
    EXPECT_NEAR(b, 0.9f, 1e-6f);
    EXPECT_EQ(stepPeekBlend(0.5f, false, -1.0f), 0.5f) << "a negative step moves nothing";
}

// Builds an upright, fully open opening. The normal must be horizontal and of unit length, because
// right is the cross product of up and normal and is a unit vector only then. For a normal of +z,
// right comes out as +x.
PortalOpening openingAt(int32_t dim, const glm::vec3& centre, const glm::vec3& normal)
{
    PortalOpening o;
    o.open = 1;
    o.dim = dim;
    o.center = centre;
    o.normal = normal;
    o.up = glm::vec3(0.0f, 1.0f, 0.0f);
    o.right = glm::cross(o.up, o.normal);
    o.openT = 1.0f;
    return o;
}

// The eye at (0, 64, 0) looking down -z; pair k's first opening lies in the
// overworld, its partner in The Second.
struct ViewRig {
    // Each pair holds two openings, and visiblePortalViews names them by 2 * pair + side, so the
    // first opening of pair 3 is number 6. Pairs that were never placed must not show up.
    std::array<PortalPair, 9> pairs{};
    glm::vec3 eye{0.0f, 64.0f, 0.0f};
    // Members are initialised in the order they are declared, so eye has to stay above this line.
    // Changing eye later does not update the matrix.
    glm::mat4 viewProj = glm::perspective(glm::radians(70.0f), 16.0f / 9.0f, 0.05f, 1200.0f) *
                         glm::lookAt(eye, eye + glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));

    // Fills both sides, since a view needs an open partner. Tests that need another dimension,
    // address or link state must change it after this call, which would overwrite it.
    void place(int k, const glm::vec3& centre, const glm::vec3& normal = {0.0f, 0.0f, 1.0f})
    {
        pairs[static_cast<size_t>(k)].p[0] = openingAt(0, centre, normal);
        pairs[static_cast<size_t>(k)].p[1] = openingAt(2, glm::vec3(500.0f, 70.0f, 500.0f), normal);
    }
    // Looks from dimension 0, instance 0. The loaded answer is the same for every opening asked
    // about, so it can't tell the two sides apart.
    std::vector<int32_t> visible(bool loaded = true) const
    {
        return visiblePortalViews(pairs, 0, 0, eye, viewProj, [loaded](const PortalOpening&) { return loaded; });
    }
};

TEST(FrameViews, VisibleOpeningsNearestFirstAtMostFour)
{
    // The distances are about 30, 10, 50, 20 and 80 blocks, deliberately out of index order, so
    // that neither the order of the pairs nor that of the sides can give the right answer by
    // chance.
    ViewRig rig;
    rig.place(0, {0.0f, 64.0f, -30.0f});
    rig.place(1, {2.0f, 64.0f, -10.0f});
    rig.place(2, {-3.0f, 64.0f, -50.0f});
    rig.place(3, {0.0f, 66.0f, -20.0f});
    rig.place(4, {1.0f, 64.0f, -80.0f});
    // Sorted by distance the pairs are 1, 3, 0, 2 and 4, which makes the numbers 2, 6, 0, 4 and 8.
    // The last is in range at 80 blocks and falls out only because of the limit of four.
    EXPECT_EQ(rig.visible(), (std::vector<int32_t>{2, 6, 0, 4}));
    EXPECT_TRUE(rig.visible(false).empty()) << "an opening whose chunk is not loaded shows nothing";
}

TEST(FrameViews, OpeningsOutOfViewGetNone)
{
    struct Row {
        const char* what;
        glm::vec3 centre;
        glm::vec3 normal;
        bool linked;
        int32_t dim;
        bool seen;
    };
    // Each unseen row breaks one condition. The opening behind the eye is turned to face it, so
    // that only the picture's bounds can reject it, and 109 and 111 blocks lie on either side of
    // the range limit.
    const Row rows[] = {
        {"in front, facing the eye", {0.0f, 64.0f, -20.0f}, {0.0f, 0.0f, 1.0f}, true, 0, true},
        {"facing away", {0.0f, 64.0f, -20.0f}, {0.0f, 0.0f, -1.0f}, true, 0, false},
        {"beyond 110 blocks", {0.0f, 64.0f, -111.0f}, {0.0f, 0.0f, 1.0f}, true, 0, false},
        {"within 110 blocks", {0.0f, 64.0f, -109.0f}, {0.0f, 0.0f, 1.0f}, true, 0, true},
        {"behind the eye", {0.0f, 64.0f, 20.0f}, {0.0f, 0.0f, -1.0f}, true, 0, false},
        {"not linked", {0.0f, 64.0f, -20.0f}, {0.0f, 0.0f, 1.0f}, false, 0, false},
        {"another dimension", {0.0f, 64.0f, -20.0f}, {0.0f, 0.0f, 1.0f}, true, 3, false},
    };
    for (const Row& r : rows) {
        ViewRig rig;
        rig.place(0, r.centre, r.normal);
        rig.pairs[0].p[0].dim = r.dim;
        // The opening looked into stays open; closing its partner alone must be enough to leave
        // nothing to show.
        if (!r.linked)
            rig.pairs[0].p[1].open = 0;
        EXPECT_EQ(rig.visible().size(), r.seen ? 1u : 0u) << r.what;
    }
}

// In the worlds that come in instances (pockets, dungeon runs) an opening shows
// only in the instance its address names; an address of 0 names the single
// instance of every other world, never each instance of a pocket or dungeon.
TEST(FrameViews, AnOpeningShowsOnlyInItsOwnInstance)
{
    // These two worlds share one dimension number among many instances, so comparing the dimension
    // alone would show an opening from one pocket in another.
    constexpr int32_t kPocket = static_cast<int32_t>(DimId::JorvPocket);
    constexpr int32_t kDungeon = static_cast<int32_t>(DimId::Dungeon);
    struct Row {
        const char* what;
        int32_t dim;
        uint32_t address; // of the opening
        uint32_t instance; // the eye is in
        bool seen;
    };
    // The rows with address 0 are the ones a wildcard reading would get wrong: 0 matches the
    // overworld's instance 0, but not instance 99 of a pocket or 8 of a dungeon.
    const Row rows[] = {
        {"the overworld's, from the overworld", 0, 0, 0, true},
        {"a pocket's, from that pocket", kPocket, 4242, 4242, true},
        {"a pocket's, from another pocket", kPocket, 4242, 99, false},
        {"an unaddressed pocket opening, from a pocket", kPocket, 0, 99, false},
        {"a dungeon run's, from that run", kDungeon, 7, 7, true},
        {"a dungeon run's, from another run", kDungeon, 7, 8, false},
        {"an unaddressed dungeon opening, from a run", kDungeon, 0, 8, false},
    };
    for (const Row& r : rows) {
        ViewRig rig;
        rig.place(0, {0.0f, 64.0f, -20.0f});
        rig.pairs[0].p[0].dim = r.dim;
        rig.pairs[0].p[0].address = r.address;
        // The eye is placed in the opening's own dimension and readiness is always granted, which
        // leaves the address against the instance as the only thing that differs between rows.
        const std::vector<int32_t> seen = visiblePortalViews(rig.pairs, r.dim, r.instance, rig.eye, rig.viewProj,
                                                             [](const PortalOpening&) { return true; });
        EXPECT_EQ(seen.size(), r.seen ? 1u : 0u) << r.what;
    }
}

TEST(FrameViews, PeekPushesTheEyeThroughTheOpening)
{
    // The opening lies in the plane z = 0 and faces +z, so the eye's z is its distance in front
    // and a negative z means it has gone through.
    const PortalOpening o = openingAt(0, {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    struct Row {
        const char* what;
        float eyeZ;
        float blend;
        float pushedZ;
        bool crossed;
    };
    // A full push is the distance to the opening plus 0.35, at most 1.6, and the blend scales it.
    // From 0.4 that is 0.75, ending at -0.35, and half of it ends at 0.025. From 2.0 the wanted
    // 2.35 is cut to 1.6, so the eye stops at 0.4, still in front.
    const Row rows[] = {
        {"full blend from close by", 0.4f, 1.0f, -0.35f, true},
        {"no blend leaves the eye", 0.4f, 0.0f, 0.4f, false},
        {"half way is still in front", 0.4f, 0.5f, 0.025f, false},
        {"the push is capped at 1.6", 2.0f, 1.0f, 0.4f, false},
        {"a blend past 1 counts as 1", 0.4f, 3.0f, -0.35f, true},
        {"a blend that is not a number pushes nothing", 0.4f, NAN, 0.4f, false},
    };
    for (const Row& r : rows) {
        const PeekView v = peekView(o, {0.0f, 2.0f, r.eyeZ}, r.blend);
        EXPECT_NEAR(v.eye.z, r.pushedZ, 1e-5f) << r.what;
        // The push runs along the opening's normal only, so the sideways position must stay
        // exactly as it was.
        EXPECT_EQ(v.eye.x, 0.0f) << r.what;
        EXPECT_EQ(v.crossed, r.crossed) << r.what;
    }
}

TEST(FrameViews, ViewThroughAPairSeesFromThePartner)
{
    // The two openings face different ways, +z and -x, so the link has to turn the view as well as
    // move it. Two parallel openings would not show a missing turn.
    const PortalOpening entry = openingAt(0, {0.0f, 64.0f, -5.0f}, {0.0f, 0.0f, 1.0f});
    const PortalOpening exit = openingAt(2, {100.0f, 70.0f, 40.0f}, {-1.0f, 0.0f, 0.0f});
    const glm::vec3 eye(0.5f, 64.2f, -3.0f);
    const glm::mat4 view = glm::lookAt(eye, eye + glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 proj = glm::perspective(glm::radians(70.0f), 16.0f / 9.0f, 0.05f, 1200.0f);
    const PortalViewOverride o = viewThrough(entry, exit, view, proj, eye);
    EXPECT_TRUE(o.active);
    // The link matrix is the reference for the override's eye: both must carry a point from the
    // entry side to the exit side in the same way.
    const glm::vec3 mapped = glm::vec3(portalLink(entry, exit) * glm::vec4(eye, 1.0f));
    EXPECT_NEAR(glm::length(o.eye - mapped), 0.0f, 1e-4f);
    // The camera of the carried view stands at the carried eye.
    const glm::vec3 cameraAt = glm::vec3(glm::inverse(o.view)[3]);
    // The last column of an inverted view matrix is the camera's world position. The tolerance is
    // wider here because inverting at coordinates around 100 loses some float precision.
    EXPECT_NEAR(glm::length(cameraAt - o.eye), 0.0f, 1e-3f);
    // The eye 2 in front of the entry stands 2 behind the exit, looking out of it.
    EXPECT_NEAR(glm::dot(o.eye - exit.center, exit.normal), -2.0f, 1e-3f);
    // The eye stands at z -3 and the entry at z -5 facing +z, so it is on the front side. Being
    // near an opening must not count as having gone through.
    EXPECT_FALSE(eyeThroughOpening(entry, eye)) << "an eye in front has not passed through";
}

// The carried view is the view moved behind the partner: the same picture as
// the view times the inverse of the pair's link, for a level, a steep, a
// tilted and a rolled camera.
TEST(FrameViews, ViewThroughAPairKeepsTheCamerasOwnUp)
{
    const PortalOpening entry = openingAt(0, {0.0f, 64.0f, -5.0f}, {0.0f, 0.0f, 1.0f});
    const PortalOpening exit = openingAt(2, {100.0f, 70.0f, 40.0f}, {-1.0f, 0.0f, 0.0f});
    const glm::mat4 link = portalLink(entry, exit);
    const glm::mat4 proj = glm::perspective(glm::radians(70.0f), 16.0f / 9.0f, 0.05f, 1200.0f);
    // The front vectors needn't have unit length, since lookAt normalises them. The last two
    // cameras have an up vector away from the world's, which a view rebuilt with a fixed upward
    // direction would straighten.
    const struct {
        const char* what;
        glm::vec3 eye, front, up;
    } views[] = {
        {"level", {0.5f, 64.2f, -3.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}},
        {"steep", {0.5f, 64.2f, -3.0f}, {0.2f, -0.9f, -0.4f}, {0.0f, 1.0f, 0.0f}},
        {"tilted up", {-0.4f, 63.5f, -2.0f}, {0.1f, 0.2f, -1.0f}, {0.6f, 0.8f, 0.0f}},
        {"rolled", {0.3f, 64.8f, -4.0f}, {0.0f, 0.0f, -1.0f}, {-0.7f, 0.7f, 0.1f}},
    };
    for (const auto& c : views) {
        const glm::mat4 view = glm::lookAt(c.eye, c.eye + c.front, c.up);
        const PortalViewOverride o = viewThrough(entry, exit, view, proj, c.eye);
        // The inverse link runs first: it takes a point on the partner's side back to the entry
        // side, where the original view applies. Swapping the factors would give a different
        // picture.
        const glm::mat4 carried = view * glm::inverse(link);
        // All sixteen elements are compared, because a camera at the right place with the wrong
        // roll would pass a check of its position alone. glm matrices are indexed by column first.
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(o.view[col][row], carried[col][row], 5e-5f) << c.what << " [" << col << "][" << row << "]";
    }
}

TEST(FrameViews, AnOpeningsViewIsBoundToItsPartOfThePicture)
{
    const glm::vec3 eye(0.0f, 64.0f, 0.0f);
    const glm::mat4 viewProj = glm::perspective(glm::radians(70.0f), 16.0f / 9.0f, 0.05f, 1200.0f) *
                               glm::lookAt(eye, eye + glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // A rect is stored as left, bottom, right, top in normalised device coordinates, so this one
    // is the full picture.
    const glm::vec4 whole(-1.0f, -1.0f, 1.0f, 1.0f);
    struct Row {
        const char* what;
        glm::vec3 centre;
        glm::vec3 normal;
        bool narrowed;
    };
    // In the last two rows the points have a clip w around zero or below, where dividing by w
    // gives no usable position. The full picture is the fallback, which costs drawing time but
    // cuts nothing off.
    const Row rows[] = {
        {"ahead, facing the eye", {0.0f, 64.0f, -20.0f}, {0.0f, 0.0f, 1.0f}, true},
        {"off to one side, seen slanted", {-12.0f, 63.0f, -15.0f}, {0.6f, 0.0f, 0.8f}, true},
        {"half off the picture's edge", {-12.4f, 64.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, true},
        {"the eye in its plane", {0.3f, 64.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false},
        {"behind the eye", {0.0f, 64.0f, 20.0f}, {0.0f, 0.0f, -1.0f}, false},
    };
    for (const Row& r : rows) {
        const PortalOpening o = openingAt(0, r.centre, r.normal);
        const glm::vec4 rect = openingScreenRect(o, viewProj);
        if (!r.narrowed) {
            EXPECT_EQ(rect, whole) << r.what;
            continue;
        }
        EXPECT_GE(rect.x, -1.0f) << r.what;
        EXPECT_LE(rect.z, 1.0f) << r.what;
        // The full picture has an area of 2 * 2 = 4 in these units, so each rect must stay under a
        // quarter of it. Without this, returning the full picture every time would satisfy the
        // checks that follow.
        EXPECT_LT((rect.z - rect.x) * (rect.w - rect.y), 1.0f) << r.what << ": a small part of the picture";
        // Every point of the drawn oval, its widest halo and the cup behind it
        // that lands on the picture lands in the rect.
        glm::vec3 ring[24];
        // The ring array has room for exactly the 24 points asked for, so the two numbers must
        // change together. The last scale is the widest and needs a larger rect than the opening
        // itself.
        for (const float scale : {1.0f, 1.14f, 1.38f}) {
            portalOvalRing(o, 24, ring, scale);
            for (const glm::vec3& p : ring)
                for (const float sink : {0.0f, 0.364f}) {
                    // Sinking a point against the normal moves it behind the opening. Seen at a
                    // slant, such a point lands beside the flat oval, so bounds taken from the
                    // oval alone could miss it.
                    const glm::vec4 c = viewProj * glm::vec4(p - o.normal * sink, 1.0f);
                    const glm::vec2 ndc = glm::vec2(c) / c.w;
                    // The rect is limited to the picture, so points beyond its edge can't be
                    // inside it and are skipped. This matters for the opening that is half off the
                    // edge.
                    if (std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f)
                        continue;
                    EXPECT_TRUE(ndc.x >= rect.x && ndc.x <= rect.z && ndc.y >= rect.y && ndc.y <= rect.w)
                        << r.what << " scale " << scale << " sink " << sink;
                }
        }
    }
}

TEST(FrameViews, TheRectsClipMatrixStretchesItOverThePicture)
{
    const glm::vec4 rect(-0.5f, 0.2f, 0.1f, 0.6f);
    // The rect is 0.6 wide and 0.4 high, so stretching it over a picture 2 wide and 2 high scales
    // x by 2 / 0.6 and y by 5, along with a shift that moves its centre to 0.
    const glm::mat4 m = screenRectClip(rect);
    // Clip-space corners of the rect (at w = 2) map to the picture's corners.
    const glm::vec4 lo = m * glm::vec4(rect.x * 2.0f, rect.y * 2.0f, 0.3f, 2.0f);
    const glm::vec4 hi = m * glm::vec4(rect.z * 2.0f, rect.w * 2.0f, 0.3f, 2.0f);
    // With w = 2 the shift has to be multiplied by w to survive the division: lo.x is -1 * 3.333 +
    // 2 * 0.667 = -2, and -2 / 2 is -1. At w = 1 a shift that ignored w would go unnoticed.
    EXPECT_NEAR(lo.x / lo.w, -1.0f, 1e-5f);
    EXPECT_NEAR(lo.y / lo.w, -1.0f, 1e-5f);
    EXPECT_NEAR(hi.x / hi.w, 1.0f, 1e-5f);
    EXPECT_NEAR(hi.y / hi.w, 1.0f, 1e-5f);
    EXPECT_EQ(lo.z, 0.3f) << "depth is left alone";
    // The full picture needs no stretching, and the result must be exactly the identity, so such a
    // view is drawn as if there were no rect.
    EXPECT_EQ(screenRectClip({-1.0f, -1.0f, 1.0f, 1.0f}), glm::mat4(1.0f));
    // Left and right are both 0.2, so the scale would divide by a width of zero. This rect and the
    // one holding a NaN both give the identity instead of spreading infinities or NaNs into the
    // vertices.
    EXPECT_EQ(screenRectClip({0.2f, 0.0f, 0.2f, 0.5f}), glm::mat4(1.0f)) << "an empty rect bounds nothing";
    EXPECT_EQ(screenRectClip({0.0f, NAN, 0.5f, 0.5f}), glm::mat4(1.0f));
}

} // namespace

// A view shows the partner's side: its readiness is asked of the partner, not
// of the opening looked into.
TEST(FrameViews, ReadinessIsAskedOfThePartner)
{
    // ViewRig comes from the unnamed namespace closed above, whose names stay usable in the rest
    // of this source file.
    ViewRig rig;
    rig.place(0, {0.0f, 64.0f, -10.0f});
    // The rig puts the near opening in dimension 0 and its partner in 2, so the dimension tells
    // which side the callback was handed. Only the partner is ready here, and opening 0 must still
    // be listed.
    const auto partnerReady = [](const PortalOpening& o) { return o.dim == 2; };
    EXPECT_EQ(visiblePortalViews(rig.pairs, 0, 0, rig.eye, rig.viewProj, partnerReady), std::vector<int32_t>{0});
    // The reverse case: the near side is ready and the partner isn't. Asking the wrong side would
    // list opening 0 here and leave the check above empty.
    const auto nearReady = [](const PortalOpening& o) { return o.dim == 0; };
    EXPECT_TRUE(visiblePortalViews(rig.pairs, 0, 0, rig.eye, rig.viewProj, nearReady).empty());
}

} // namespace tevak2
