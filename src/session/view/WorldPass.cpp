/*
 * Draws one view of a world into a render target, from operator() at the end. It fills a
 * WorldPassFrame with the dimension, sky, fog and camera, culls the chunk meshes into two lists,
 * then draws sky, opaque terrain, far terrain, entities, translucent terrain and weather in that
 * order. The steps share that frame and the pass's members, so culling has to follow the camera
 * choice, and drawing has to follow culling. Depth captured after the opaque chunks is read back
 * by a later call, where it hides sections and runs as long as eye, meshes and target still match.
 */
#include "session/view/WorldPass.h"

#include "game/sidemodes/MushroomTrip.h"
#include "session/view/ClipPlanes.h"

#include "server/Args.h"
#include "session/view/ChunkUniforms.h"
#include "entity/Player.h"
#include "render/BiomeTints.h"
#include "render/FarTerrain.h"
#include "render/FractalRenderer.h"
#include "render/ParticleSystem.h"
#include "render/RainRenderer.h"
#include "util/FrameProfiler.h"
#include "util/PassClock.h"
#include "settings/Settings.h"
#include "platform/Window.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Fluid.h"
#include "world/machines/JadeMachines.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {


int dimNumber(DimId d)
{
    return static_cast<int>(d);
}

// Without an arena no mesh can change, so the revision stays put.
uint64_t meshRevisionOf(const WorldPassContext& ctx)
{
    return ctx.arena != nullptr ? ctx.arena->meshRevision : 0;
}

// A mesher box (1/32 blocks of the column) as a box relative to the view's origin;
// corner is the column's block origin relative to it.
void meshBox(const MeshBox& b, const glm::vec3& corner, glm::vec3& lo, glm::vec3& hi)
{
    // Dividing by 32 turns box units into blocks: a bound of 48 lies 1.5 blocks from the corner.
    lo = corner + glm::vec3(b.lo[0], b.lo[1], b.lo[2]) / 32.0f;
    hi = corner + glm::vec3(b.hi[0], b.hi[1], b.hi[2]) / 32.0f;
}

// What runHiddenByDepth needs, carried through selectMeshRuns as an untyped pointer. It lives on
// the stack of drawChunkList's loop and describes one chunk.
struct RunHiddenContext {
    const WorldPass* pass = nullptr;
    const ChunkRender* render = nullptr;
    glm::vec3 corner{0.0f};
};

// Depth filter that drawChunkList hands to selectMeshRuns, asked about single runs. The run number
// indexes opaqueRunBoxes directly, so the boxes must stay parallel to the opaque mesh's runs.
bool runHiddenByDepth(const void* context, int run)
{
    const auto& c = *static_cast<const RunHiddenContext*>(context);
    const MeshBox& b = c.render->opaqueRunBoxes[static_cast<size_t>(run)];
    // An empty box gives nothing to test, so its run is kept.
    if (b.empty())
        return false;
    glm::vec3 lo;
    glm::vec3 hi;
    meshBox(b, c.corner, lo, hi);
    return c.pass->hiddenByDepth(lo, hi);
}

} // namespace

// Builds a matrix that stretches the rectangle r (low x, low y, high x, high y in normalized
// device coordinates) to the full -1..1 square. Multiplied onto a view-projection, it narrows the
// extracted frustum to what shows inside the rectangle. For x from 0 to 0.5 the scale is 4 and the
// offset -1, so 0 maps to -1 and 0.5 to 1.
glm::mat4 screenRectClip(const glm::vec4& r)
{
    glm::mat4 m(1.0f);
    const float w = r.z - r.x;
    const float h = r.w - r.y;
    // Written as a negation so that NaN fails too; an empty or inverted rectangle gives the
    // identity, which narrows nothing.
    if (!(w > 0.0f) || !(h > 0.0f))
        return m;
    m[0][0] = 2.0f / w;
    // The offset sits in the fourth column, so it is multiplied by clip w and still holds after
    // the perspective divide.
    m[3][0] = -(r.x + r.z) / w;
    m[1][1] = 2.0f / h;
    m[3][1] = -(r.y + r.w) / h;
    return m;
}

void WorldPass::fogRange(int rd0, int cap, DimId dim, const PocketAtmosphere* pocket, bool otherDim, bool submerged,
                         float& fogStart, float& fogEnd)
{
    const int id = dimNumber(dim);
    // Dimensions 10 and 4 take their fog from at most cap chunks; the others use the full
    // distance.
    const int rd = (id == 10 || id == 4) ? std::min(rd0, cap) : rd0;
    fogEnd = static_cast<float>(rd) * 16.0f;
    fogStart = fogEnd * 0.8f;
    // A larger fogScale pulls the fog in: an end of 128 with scale 2 becomes 64, and the start
    // 22.4. The floor of 0.5 limits the range to double, and the end stays at 40 blocks or more.
    if (id == 13 && pocket != nullptr && pocket->version >= 2) {
        const float a = std::max(pocket->fogScale, 0.5f);
        fogEnd = std::max(fogEnd / a, 40.0f);
        fogStart = fogEnd * (a > 1.5f ? 0.35f : 0.75f);
    }
    // Past the cap the fog must begin before the chunk meshes run out, at 65% of the cap distance
    // or sooner: a cap of 16 gives at most 166.4 blocks.
    if (rd0 > cap)
        fogStart = std::min(fogStart, static_cast<float>(cap) * 16.0f * 0.65f);
    // These fixed ranges replace everything above. A view into another dimension wins over being
    // submerged.
    if (otherDim) {
        fogStart = 30.0f;
        fogEnd = 44.0f;
    } else if (submerged) {
        fogStart = 2.0f;
        fogEnd = 26.0f;
    }
}

// Settles which dimension is drawn: the override's if one is active and names one, else the
// player's. False means there is none and the frame is skipped; after true, renderDim and world
// are non-null, and later steps dereference them unchecked.
bool WorldPass::resolveDimensions(const SkyParams& sky, WorldPassFrame& f)
{
    f.playerDim = ctx.currentDimension ? ctx.currentDimension() : nullptr;
    f.overrideActive = ctx.override != nullptr && ctx.override->active;
    f.renderDim = f.overrideActive && ctx.override->dimension != nullptr ? ctx.override->dimension : f.playerDim;
    if (f.renderDim == nullptr)
        return false;
    f.renderId = f.renderDim->id;
    f.sameDim = f.renderDim == f.playerDim;
    // Both lookups may leave null here, so users of renders have to check it, as cullChunks does.
    f.renders = ctx.renderMapOf ? ctx.renderMapOf(*f.renderDim) : nullptr;
    f.entities = ctx.entitiesOf ? ctx.entitiesOf(*f.renderDim) : nullptr;
    f.world = &f.renderDim->world;
    if (f.sameDim) {
        // The caller's sky serves only the player's own dimension; another one gets a sky built
        // from the weather, or from default parameters without a weather source.
        f.sky = sky;
    } else {
        f.sky = dimSky(f.renderId, ctx.weatherParams ? ctx.weatherParams() : SkyParams{});
        // A pocket seen from elsewhere keeps the air its genome gave it.
        if (f.renderId == DimId::JorvPocket)
            if (const std::shared_ptr<const JorvGenome> genome = f.renderDim->generator().jorvGenome())
                applyJorvAtmosphere(f.sky, *genome);
    }
    const Window* w = ctx.window;
    // A height below 1, as with a minimised window, would divide by zero, so the aspect falls back
    // to 1.
    f.aspect = (w != nullptr && w->fbHeight >= 1) ? static_cast<float>(w->fbWidth) / static_cast<float>(w->fbHeight)
                                                  : 1.0f;
    f.rd0 = ctx.args != nullptr ? ctx.args->rd : 8;
    f.cap = Settings::fullRenderCap();
    return true;
}

// Hands the far terrain the player's eye and the positions of the chunks that have a render entry.
// Nothing happens unless the player's own dimension is drawn with a render distance above the cap.
void WorldPass::prepareFarTerrain(WorldPassFrame& f)
{
    if (!f.sameDim || f.rd0 <= f.cap || ctx.farTerrain == nullptr || ctx.device == nullptr || f.renders == nullptr)
        return;
    const uint64_t frame = ctx.device->frameIndex();
    // A further view of the same world within one device frame reuses what the first one prepared.
    if (ctx.farPreparedFrame == frame && ctx.farPreparedWorld == f.world)
        return;
    const uint64_t revision = meshRevisionOf(ctx);
    // The position list is kept between frames and rebuilt only on a change. Comparing sizes also
    // catches a map that gained or lost entries while the revision stood still.
    if (detailRev != revision || detailWorld != f.world || detailPositions.size() != f.renders->size()) {
        detailPositions.clear();
        for (const auto& [pos, render] : *f.renders)
            detailPositions.push_back(pos);
        detailRev = revision;
        detailWorld = f.world;
    }
    ctx.farTerrain->prepareFrame(ctx.player->eyePos(), detailPositions);
    ctx.farPreparedFrame = frame;
    ctx.farPreparedWorld = f.world;
}

// Ends the structure preview once the drawn dimension is not number 4, the player is over 24
// blocks away, or the structure is complete. operator() calls it only without an override, so a
// view into another dimension does not clear it.
void WorldPass::upkeepJadePreview(WorldPassFrame& f)
{
    JadeStructurePreview* preview = ctx.jadePreview;
    if (preview == nullptr)
        return;
    if (dimNumber(f.renderId) != 4) {
        preview->active = false;
        preview->parts.clear();
        return;
    }
    if (!preview->active)
        return;
    // The guide promises to clear once the player walks away or the structure stands.
    const glm::vec3 centre = glm::vec3(preview->anchor) + glm::vec3(0.5f);
    const bool distant = glm::length(ctx.player->pos - centre) > 24.0f;
    // The distance is tested first, so the structure's blocks are looked at only while the player
    // is near.
    if (distant || JadeMachines::structureComplete(*f.world, preview->anchor, preview->block, preview->rotation)) {
        preview->active = false;
        preview->parts.clear();
    }
}

// Draws nothing in dimension 1, where the colour the pass was cleared to remains.
void WorldPass::drawSky(WorldPassFrame& f)
{
    if (ctx.sky == nullptr || dimNumber(f.renderId) == 1)
        return;
    const Camera& cam = ctx.player->camera;
    // An override supplies its own view matrix and eye height; only the projection still comes
    // from the player's camera.
    if (f.overrideActive) {
        ctx.sky->renderView(ctx.override->view, cam.proj(f.aspect, kViewNear, kViewFar), ctx.override->eye.y, f.sky);
        return;
    }
    glm::vec3 eye;
    const glm::mat4 view = worldPassSkyView(ctx, f, eye);
    // The player's own eye goes through the sky's own call; a rig in charge frames it with its view.
    if (view == cam.view())
        ctx.sky->render(cam, f.sky, f.aspect);
    else
        ctx.sky->renderView(view, SkyRenderer::projection(cam, f.aspect), eye.y, f.sky);
}

// Returns a mask of the opaque sections worth drawing, bit s for section s. It starts from the
// sections that have runs, keeps those the visibility graph entered, then those whose box meets
// the frustum. With occlusion true, ctx.visibility must be non-null and already computed for this
// view.
uint16_t WorldPass::visibleSections(const WorldPassFrame& f, ChunkPos pos, const ChunkRender& render,
                                    bool occlusion) const
{
    uint16_t bits = sectionsWithRuns(render.opaque.runs.data(), 0, 1);
    if (occlusion)
        bits &= ctx.visibility->sectionsEntered(pos);
    // What each section holds, often far less than its cube; a section with runs is never empty.
    const glm::vec3 corner(static_cast<float>(pos.x) * 16.0f - f.origin.x, 0.0f,
                           static_cast<float>(pos.z) * 16.0f - f.origin.z);
    uint16_t kept = 0;
    // Clearing the lowest set bit on each turn visits just the marked sections: a mask of binary
    // 1010 gives s = 1, then s = 3.
    for (unsigned rest = bits; rest != 0; rest &= rest - 1) {
        const int s = std::countr_zero(rest);
        glm::vec3 lo;
        glm::vec3 hi;
        meshBox(sectionBoxOf(render.opaqueRunBoxes, s), corner, lo, hi);
        if (ctx.frustum->aabbVisible(lo, hi))
            kept = static_cast<uint16_t>(kept | (1u << s));
    }
    return kept;
}

// Decides whether the last fetched depth grid may hide anything in this view. It reads viewEye and
// viewEyeKnown, so cullChunks calls it only after working those out.
void WorldPass::prepareDepthGrid(const WorldPassFrame& f)
{
    // Only what the same eye saw: turning changes nothing about what hides
    // what, but any step, edit or sway could uncover terrain for a frame.
    constexpr float kSameEye = 2.0e-3f;
    int32_t w = 0;
    int32_t h = 0;
    const bool trip = ctx.trip != nullptr && f.renderId != DimId::Fractal && ctx.trip->visuals().intensity > 0.0f;
    // Target, world, dimension, mesh revision, eye and picture size must all match the shot. One
    // mismatch turns depth culling off for this view, which costs extra drawing but loses no
    // terrain.
    useDepthGrid = occlusionGrid.valid() && !f.overrideActive && !trip && viewEyeKnown && ctx.settings != nullptr &&
                   ctx.settings->occlusionCulling && depthShot.target == f.target.id && depthShot.world == f.world &&
                   depthShot.dim == f.renderId && depthShot.revision == meshRevisionOf(ctx) &&
                   glm::length(viewEye - depthShot.eye) <= kSameEye &&
                   ctx.device->renderTargetSize(f.target, w, h) && w == occlusionGrid.width &&
                   h == occlusionGrid.height;
    // Boxes are relative to this frame's origin, the grid to the shot's. With origins at x = 100
    // now and 96 then the shift is 4, so a box at 2 is looked up at 6, the same world position.
    depthGridShift = f.origin - depthShot.origin;
}

// Tests a box given relative to this frame's origin. While the grid is not in use the answer is
// false, so callers draw.
bool WorldPass::hiddenByDepth(const glm::vec3& mn, const glm::vec3& mx) const
{
    // A little room around the box for sub-block motion (lava waves) and rounding.
    constexpr float kPad = 0.25f;
    return useDepthGrid && occlusionGrid.hidden(mn + depthGridShift - kPad, mx + depthGridShift + kPad);
}

// Drops from the given sections those the depth grid hides and returns the rest. It starts from
// the full mask, so a section stays unless it is shown to be hidden.
uint16_t WorldPass::unhiddenSections(const WorldPassFrame& f, ChunkPos pos, const ChunkRender& render,
                                     uint16_t sections) const
{
    if (!useDepthGrid)
        return sections;
    const glm::vec3 corner(static_cast<float>(pos.x) * 16.0f - f.origin.x, 0.0f,
                           static_cast<float>(pos.z) * 16.0f - f.origin.z);
    uint16_t kept = sections;
    for (unsigned rest = sections; rest != 0; rest &= rest - 1) {
        const int s = std::countr_zero(rest);
        const MeshBox b = sectionBoxOf(render.opaqueRunBoxes, s);
        // Without a box there is no evidence that the section is hidden, so its bit stays set.
        if (b.empty())
            continue;
        glm::vec3 lo;
        glm::vec3 hi;
        meshBox(b, corner, lo, hi);
        if (hiddenByDepth(lo, hi))
            kept = static_cast<uint16_t>(kept & ~(1u << s));
    }
    return kept;
}

// Interrupts the running render pass to capture its depth for later frames. On return enc may
// point to a different encoder, so the caller must use it and not a copy taken before.
void WorldPass::captureDepthGrid(WorldPassFrame& f, rhi::CommandEncoder*& enc)
{
    OcclusionCapture* cap = ctx.occlusionDepth;
    if (f.overrideActive || cap == nullptr || !cap->ready() || f.target.id == 0 || ctx.settings == nullptr ||
        !ctx.settings->occlusionCulling || !viewEyeKnown)
        return;
    // Taking the depth splits the terrain's pass (the rasterizer stores and
    // reloads its tiles), so while the last shot still serves this eye, a fresh
    // one is taken only now and then, and never while one is still on its way;
    // a turning view loses a sliver at its edge meanwhile.
    if ((useDepthGrid && framesSinceShot + 1 < kFramesPerShot) || cap->inFlight()) {
        // A shot that still serves is renewed on the kFramesPerShot-th frame after its capture.
        // One that no longer serves is replaced at once, unless another is in flight.
        ++framesSinceShot;
        return;
    }
    int32_t w = 0;
    int32_t h = 0;
    const rhi::TextureHandle depth = ctx.device->renderTargetDepth(f.target);
    if (depth.id == 0 || !ctx.device->renderTargetSize(f.target, w, h))
        return;
    ctx.device->endPass(*enc);
    if (cap->capture(*ctx.device, depth, w, h, f.vpRel)) {
        // This description waits beside the capture and becomes depthShot only when operator()
        // fetches the grid, so a grid is never matched against another shot's eye or revision.
        depthShotPending = {f.target.id, f.world, f.renderId, meshRevisionOf(ctx), f.origin, viewEye};
        framesSinceShot = 0;
    }
    // Reopened without clearing, so the terrain drawn so far stays. This happens even when the
    // capture failed, because the pass has already been ended.
    enc = &ctx.device->beginPass(f.target, false, false, glm::vec4(0.0f));
}

// Fills opaqueList and translucentList for this view, trying the visibility graph and the distance
// before the finer box tests. It also sets viewEye and the depth grid state, which drawChunkList
// uses later. Without a render map both lists stay empty.
void WorldPass::cullChunks(WorldPassFrame& f)
{
    opaqueList.clear();
    translucentList.clear();
    if (f.renders == nullptr)
        return;
    FrameProfiler& prof = FrameProfiler::get();
    const bool occlusion = ctx.settings != nullptr && ctx.settings->occlusionCulling && !f.overrideActive &&
                           ctx.visibility != nullptr;
    if (occlusion) {
        VisibilityGraph& g = *ctx.visibility;
        // Floor instead of a plain cast keeps negative positions right: x = -0.5 belongs to cell
        // -1, while a cast would give 0.
        const int32_t cx = static_cast<int32_t>(std::floor(f.eye.x / 16.0f));
        const int32_t cy = static_cast<int32_t>(std::floor(f.eye.y / 16.0f));
        const int32_t cz = static_cast<int32_t>(std::floor(f.eye.z / 16.0f));
        bool recompute = cx != g.lastCellX || cy != g.lastCellY || cz != g.lastCellZ;
        const uint64_t revision = meshRevisionOf(ctx);
        // Entering another 16-block cell recomputes the graph at once, but changed meshes alone
        // wait: seven frames are counted and the eighth recomputes. A steady stream of mesh
        // changes thus does not rebuild the graph every frame.
        if (g.lastRevision != revision) {
            if (g.staleFrames >= 7)
                recompute = true;
            else
                ++g.staleFrames;
        } else {
            g.staleFrames = 0;
        }
        if (recompute) {
            g.compute(*f.renders, f.eye);
            g.lastCellX = cx;
            g.lastCellY = cy;
            g.lastCellZ = cz;
            g.lastRevision = revision;
            g.staleFrames = 0;
        }
    }
    // The eye the picture is drawn from, which the views that shift the camera
    // (third person, shake, portal views) do not keep in f.eye: the point the
    // view-projection sends to clip x = y = w = 0.
    const glm::vec4 centre = glm::inverse(f.vpRel) * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    // A w close to zero puts the eye at infinity, as a parallel projection would. Then there is no
    // eye to compare, so the depth grid stays off and runs are selected without one.
    viewEyeKnown = std::abs(centre.w) > 1e-6f * glm::length(glm::vec3(centre));
    viewEye = viewEyeKnown ? glm::vec3(centre) / centre.w + f.origin : glm::vec3(0.0f);
    prepareDepthGrid(f);
    // The distance is measured to the column's centre, but a corner can be about 11.3 blocks
    // nearer, so the limit lies 24 blocks beyond the fog's end.
    const float reach = f.fogEnd + 24.0f;
    const Frustum& frustum = *ctx.frustum;
    for (const auto& [pos, render] : *f.renders) {
        if (occlusion && !ctx.visibility->chunkVisible(pos)) {
            ++prof.counters[FrameProfiler::OcclusionCulled];
            ++stats.occlusionCulled;
            continue;
        }
        const float x0 = static_cast<float>(pos.x) * 16.0f;
        const float z0 = static_cast<float>(pos.z) * 16.0f;
        const float dx = x0 + 8.0f - f.eye.x;
        const float dz = z0 + 8.0f - f.eye.z;
        // Height is left out, so a column far below the eye is not dropped by distance.
        const float d2 = dx * dx + dz * dz;
        if (d2 > reach * reach) {
            ++prof.counters[FrameProfiler::FrustumCulled];
            ++stats.frustumCulled;
            continue;
        }
        const ChunkDrawItem item{&render, x0, 0.0f, z0, d2};
        // Tests one box over the whole 16 by 16 column between two heights and lists the item if
        // it meets the frustum. Both mesh kinds use it.
        auto test = [&](int32_t minY, int32_t maxY, std::vector<ChunkDrawItem>& list) {
            const glm::vec3 mn(x0 - f.origin.x, static_cast<float>(minY), z0 - f.origin.z);
            const glm::vec3 mx = mn + glm::vec3(16.0f, static_cast<float>(maxY - minY), 16.0f);
            if (frustum.aabbVisible(mn, mx)) {
                list.push_back(item);
            } else {
                ++prof.counters[FrameProfiler::FrustumCulled];
                ++stats.frustumCulled;
            }
        };
        if (render.opaque.span.valid && render.opaque.span.indexCount != 0) {
            // A mesh without runs can only be drawn whole, so one box decides. With runs, no
            // section left after graph and frustum counts as frustum culled, and sections all
            // behind the depth count as occlusion culled. Otherwise the remaining mask travels
            // with the item to drawChunkList.
            if (render.opaque.runs.empty()) {
                test(render.opaqueMinY, render.opaqueMaxY, opaqueList);
            } else if (const uint16_t seen = visibleSections(f, pos, render, occlusion); seen == 0) {
                ++prof.counters[FrameProfiler::FrustumCulled];
                ++stats.frustumCulled;
            } else if (const uint16_t kept = unhiddenSections(f, pos, render, seen); kept != 0) {
                opaqueList.push_back(item);
                opaqueList.back().sections = kept;
            } else {
                ++prof.counters[FrameProfiler::OcclusionCulled];
                ++stats.occlusionCulled;
            }
        }
        // Counted apart from the opaque mesh, so one column can add two to the culling totals. The
        // depth test uses a box one block taller at both ends than the frustum test does.
        if (render.transparent.span.valid) {
            const glm::vec3 mn(x0 - f.origin.x, static_cast<float>(render.transparentMinY - 1), z0 - f.origin.z);
            const glm::vec3 mx(mn.x + 16.0f, static_cast<float>(render.transparentMaxY + 1), mn.z + 16.0f);
            if (hiddenByDepth(mn, mx)) {
                ++prof.counters[FrameProfiler::OcclusionCulled];
                ++stats.occlusionCulled;
            } else {
                test(render.transparentMinY, render.transparentMaxY, translucentList);
            }
        }
    }
    // Near to far, so the depth test can reject covered fragments before they are shaded.
    std::sort(opaqueList.begin(), opaqueList.end(),
              [](const ChunkDrawItem& a, const ChunkDrawItem& b) { return a.dist2 < b.dist2; });
    // Far to near, because blending needs what lies behind to be in the picture already.
    std::sort(translucentList.begin(), translucentList.end(),
              [](const ChunkDrawItem& a, const ChunkDrawItem& b) { return a.dist2 > b.dist2; });
}

// Prints one line for the first override view while portalCheck is on. It reports the size of
// opaqueList, so it has to run after cullChunks.
void WorldPass::logPortalScene(const WorldPassFrame& f)
{
    if (!ctx.portalCheck || !f.overrideActive || ctx.portalSceneLogged)
        return;
    ctx.portalSceneLogged = true;
    std::fprintf(stderr, "[info]  portal scene QA: dim=%d meshes=%zu opaque=%zu eye=%.1f,%.1f,%.1f target=%u\n",
                 dimNumber(f.renderId), f.renders != nullptr ? f.renders->size() : size_t{0}, opaqueList.size(),
                 static_cast<double>(f.eye.x), static_cast<double>(f.eye.y), static_cast<double>(f.eye.z),
                 f.target.id);
}

// Gathers the uniforms shared by the chunks, picks a pipeline and leaves the drawing to
// drawChunkList. operator() calls it twice per view, with the entities drawn in between.
void WorldPass::drawChunks(WorldPassFrame& f, bool translucent)
{
    ChunkUniformInputs in;
    in.atlas = ctx.blockAtlas;
    in.viewProjRel = f.vpRel;
    // The inputs point at the frame's sky here and at its lights below, so they must not outlive
    // f.
    in.sky = &f.sky;
    in.fullbright = ctx.player->fullbright;
    in.dim = f.renderId;
    in.pocketAmbient = pocketAmbientBase(f.renderDim->generator().jorvGenome().get());
    in.ambientBoost = ctx.settings != nullptr ? ctx.settings->ambientBoost : 0.0f;
    // Clamped to 0..2, so an out-of-range setting never reaches the shader; without settings the
    // style is 1.
    in.lightingStyle = ctx.settings != nullptr ? std::clamp(ctx.settings->lightingStyle, 0, 2) : 1;
    in.fogMode = ctx.settings != nullptr ? ctx.settings->fogMode : 1;
    in.waterWaves = ctx.settings == nullptr || ctx.settings->waterWaves;
    in.fogStart = f.fogStart;
    in.fogEnd = f.fogEnd;
    in.submerged = ctx.submerged;
    in.gameClock = ctx.gameClock;
    in.eye = f.eye;
    in.origin = f.origin;
    in.textureMode = ctx.textureMode;
    in.lights = &f.lights;
    if (ctx.trip != nullptr && f.renderId != DimId::Fractal) {
        const TripVisuals look = ctx.trip->visuals();
        in.trip = {look.intensity, look.vertA, look.vertB, look.fragA, look.fragB,
                   look.swapFrom0, look.swapTo0, look.swapFrom1, look.swapTo1};
    }
    // A linear fog takes the lean pipelines without the haze, all three of them or none.
    const bool wantLinear = chunkFogIsLinear(in.submerged, in.fogMode);
    if (wantLinear)
        makeLinearFogPipelines();
    const bool linear = wantLinear && ctx.chunkOpaqueLeanLinear.id != 0 &&
                        ctx.chunkTranslucentLeanLinear.id != 0 && ctx.chunkSolidLeanLinear.id != 0;
    const rhi::PipelineHandle lean = translucent ? (linear ? ctx.chunkTranslucentLeanLinear : ctx.chunkTranslucentLean)
                                                 : (linear ? ctx.chunkOpaqueLeanLinear : ctx.chunkOpaqueLean);
    const rhi::PipelineHandle solidLean = linear ? ctx.chunkSolidLeanLinear : ctx.chunkSolidLean;
    // The lean pipeline is taken only if it exists and chunkViewIsLean accepts the trip and the
    // number of lights; otherwise the full pipeline draws the view.
    const bool useLean = lean.id != 0 && chunkViewIsLean(in.trip, f.lights.count());
    const rhi::PipelineHandle pipeline = useLean ? lean : translucent ? ctx.chunkTranslucent : ctx.chunkOpaque;
    // The trip can swap a solid face's tile for one with holes: only lean views split.
    if (!translucent && useLean && solidLean.id != 0) {
        // Solid faces go first with their own pipeline, so their depth already covers part of the
        // cutout faces drawn second.
        drawChunkList(f, in, solidLean, ChunkPart::Solid);
        PassClock::get().enter(PassClock::Cutout);
        drawChunkList(f, in, pipeline, ChunkPart::Cutout);
    } else {
        drawChunkList(f, in, pipeline, translucent ? ChunkPart::Translucent : ChunkPart::Opaque);
    }
}

// Creates the three linear-fog pipelines on first need, and does so once. While the lean opaque
// pipeline is not there yet it returns without marking them as made, so a later frame tries again.
void WorldPass::makeLinearFogPipelines()
{
    if (ctx.chunkLinearFogMade || ctx.device == nullptr || ctx.chunkOpaqueLean.id == 0)
        return;
    // Set before creating, so a creation that yields no pipeline is not repeated every frame;
    // drawChunks then keeps the ordinary lean ones.
    ctx.chunkLinearFogMade = true;
    ctx.chunkOpaqueLeanLinear = ctx.device->createPipeline(chunkPipelineDesc(false, true, false, true));
    ctx.chunkTranslucentLeanLinear = ctx.device->createPipeline(chunkPipelineDesc(true, true, false, true));
    ctx.chunkSolidLeanLinear = ctx.device->createPipeline(chunkPipelineDesc(false, true, true, true));
}

// Draws one part of a culled list with one pipeline. Meshes with runs are reduced to index ranges
// first; others, translucent ones included, are drawn as a whole part.
void WorldPass::drawChunkList(WorldPassFrame& f, const ChunkUniformInputs& in, rhi::PipelineHandle pipeline,
                              ChunkPart part)
{
    rhi::CommandEncoder& enc = ctx.device->currentEncoder();
    const bool translucent = part == ChunkPart::Translucent;
    enc.bindPipeline(pipeline);
    setChunkUniforms(enc, in, translucent ? 0.0f : 0.5f);

    FrameProfiler& prof = FrameProfiler::get();
    const std::vector<ChunkDrawItem>& list = translucent ? translucentList : opaqueList;
    // Opaque runs carry part 0 for solid and 1 for cutout: Solid selects 0 to 0, Cutout 1 to 1,
    // and Opaque both.
    const int partLo = part == ChunkPart::Cutout ? 1 : 0;
    const int partHi = part == ChunkPart::Solid ? 0 : 1;
    // No slab has this number, so the first mesh always binds its own; after that, neighbours in
    // the list that share a slab skip the bind.
    uint32_t boundSlab = ~0u;
    for (const ChunkDrawItem& item : list) {
        const ChunkMesh& mesh = translucent ? item.render->transparent : item.render->opaque;
        rangeFirsts.clear();
        rangeCounts.clear();
        uint32_t selected = 0;
        if (!translucent && !mesh.runs.empty()) {
            // The eye moved into the chunk's own coordinates, where x and z count from the
            // column's corner and y is unchanged.
            const glm::vec3 eyeLocal = viewEye - glm::vec3(item.x, 0.0f, item.z);
            // Within the sections left, each run's own box against the depth.
            const RunHiddenContext hiddenRuns{this, item.render, glm::vec3(item.x - f.origin.x, 0.0f, item.z - f.origin.z)};
            // Fills the two range lists and returns how many indices they hold; zero means nothing
            // of this chunk is left for this part.
            selected = selectMeshRuns(mesh.runs.data(), partLo, partHi, item.sections,
                                      viewEyeKnown ? &eyeLocal : nullptr, mesh.span.firstIndex, rangeFirsts,
                                      rangeCounts, useDepthGrid ? runHiddenByDepth : nullptr, &hiddenRuns);
            if (selected == 0)
                continue;
        } else if ((part == ChunkPart::Solid && mesh.solidIndices == 0) ||
                   (part == ChunkPart::Cutout && mesh.span.indexCount <= mesh.solidIndices)) {
            // Without runs, solidIndices tells how much is solid: a mesh of 600 indices with 600
            // solid has no cutout part to draw.
            continue;
        }
        if (mesh.span.slab != boundSlab && ctx.arena != nullptr) {
            ctx.arena->bindSlab(enc, mesh.span.slab);
            boundSlab = mesh.span.slab;
        }
        // Has to use the same origin that viewProjRel was built for, or the chunk lands in the
        // wrong place.
        enc.setUniformVec3("uChunkOrigin", glm::vec3(item.x - f.origin.x, 0.0f, item.z - f.origin.z));
        const ChunkRender& r = *item.render;
        if (translucent) {
            // The array order is 00, 10, 01, 11, so index 1 goes to corner 10 and index 2 to
            // corner 01; the grass and foliage tints follow it too.
            enc.setUniformVec3("uWaterTint00", r.waterTint[0]);
            enc.setUniformVec3("uWaterTint10", r.waterTint[1]);
            enc.setUniformVec3("uWaterTint01", r.waterTint[2]);
            enc.setUniformVec3("uWaterTint11", r.waterTint[3]);
        } else {
            enc.setUniformVec3("uGrassTint00", r.grassTint[0]);
            enc.setUniformVec3("uGrassTint10", r.grassTint[1]);
            enc.setUniformVec3("uGrassTint01", r.grassTint[2]);
            enc.setUniformVec3("uGrassTint11", r.grassTint[3]);
            enc.setUniformVec3("uFoliageTint00", r.foliageTint[0]);
            enc.setUniformVec3("uFoliageTint10", r.foliageTint[1]);
            enc.setUniformVec3("uFoliageTint01", r.foliageTint[2]);
            enc.setUniformVec3("uFoliageTint11", r.foliageTint[3]);
        }
        uint32_t drawn = selected;
        // Zero here means a mesh drawn without run selection, since an empty selection has already
        // moved on to the next chunk.
        if (selected != 0)
            enc.drawIndexedRanges(rangeCounts.data(), rangeFirsts.data(), static_cast<uint32_t>(rangeCounts.size()),
                                  mesh.span.baseVertex);
        else
            drawn = part == ChunkPart::Solid    ? mesh.drawSolid(enc)
                    : part == ChunkPart::Cutout ? mesh.drawCutout(enc)
                                                : mesh.draw(enc);
        const uint64_t tris = drawn / 3;
        ++prof.counters[FrameProfiler::ChunkDraws];
        prof.counters[FrameProfiler::Triangles] += static_cast<int64_t>(tris);
        ++stats.chunkDraws;
        stats.triangles += tris;
        submitWhenDue(tris);
    }
}

// Adds up triangles over both chunk passes of one call and flushes when the sum reaches
// kSubmitTriangles. It runs in the middle of drawChunkList's loop, which carries on with the same
// encoder and bindings, so the flush must leave those in force.
void WorldPass::submitWhenDue(uint64_t triangles)
{
    // Each submit costs the rasterizer a store and reload of its tiles, so only
    // a large batch is worth one.
    trianglesSinceSubmit += triangles;
    if (trianglesSinceSubmit < kSubmitTriangles)
        return;
    trianglesSinceSubmit = 0;
    ctx.device->flush();
}

// Uses the conditions of prepareFarTerrain and also leaves out dimension 4. It shares the chunks'
// fog range, so both kinds of terrain fade at the same distances.
void WorldPass::drawFarTerrain(WorldPassFrame& f)
{
    if (!f.sameDim || f.rd0 <= f.cap || dimNumber(f.renderId) == 4 || ctx.farTerrain == nullptr)
        return;
    ctx.farTerrain->draw(f.vpRel, *ctx.frustum, f.origin, f.eye, f.sky.fogColor, f.fogStart, f.fogEnd,
                         ctx.player->fullbright ? 1.0f : f.sky.dayLight);
}

// Rain follows the player's camera, and particles are drawn only in the player's own dimension.
// Whirlpools and fluids belong to the drawn dimension and take the override's eye when one is
// active.
void WorldPass::drawRainParticlesAndFluids(WorldPassFrame& f)
{
    if (ctx.rain != nullptr) {
        bool snow = false;
        if (dimNumber(f.renderId) == 13 && ctx.pocketAtmosphere) {
            const PocketAtmosphere* pocket = ctx.pocketAtmosphere(*f.renderDim);
            // Only dimension 13 can turn rain into snow, and only when its atmosphere has
            // weatherKind 3.
            snow = pocket != nullptr && pocket->weatherKind == 3;
        }
        ctx.rain->render(f.vp, ctx.player->camera.pos, ctx.gameClock, f.sky.rain, snow);
    }
    if (ctx.particles == nullptr)
        return;
    if (f.sameDim)
        ctx.particles->render(f.vp);
    const glm::vec3 eye = f.overrideActive ? ctx.override->eye : ctx.player->eyePos();
    // One biome, looked up at the eye's column, tints the fluids of the whole view.
    const Biome biome = f.renderDim->generator().biomeAt(static_cast<int>(eye.x), static_cast<int>(eye.z));
    const glm::vec3 tint = waterTint(biome);
    const Fluid& fluid = *f.renderDim->fluid;
    ctx.particles->renderWhirlpools(fluid, f.vp, eye, tint, static_cast<float>(ctx.gameClock));
    ctx.particles->renderFluids(fluid, f.vp, eye, tint);
}

// Renders one complete view into target. Of the steps below, only the returns before beginPass
// leave the target untouched.
void WorldPass::operator()(const SkyParams& sky, rhi::RenderTargetHandle target)
{
    ProfScope renderScope(FrameProfiler::Render);
    stats = {};
    trianglesSinceSubmit = 0;
    // The steps below dereference these three unchecked. Without one of them nothing is drawn and
    // the stats stay at zero.
    if (ctx.device == nullptr || ctx.player == nullptr || ctx.frustum == nullptr)
        return;
    WorldPassFrame f;
    f.target = target;
    if (!resolveDimensions(sky, f))
        return;
    prepareFarTerrain(f);
    if (!f.overrideActive)
        upkeepJadePreview(f);
    const PocketAtmosphere* pocket =
        ctx.pocketAtmosphere && dimNumber(f.renderId) == 13 ? ctx.pocketAtmosphere(*f.renderDim) : nullptr;
    // Passing !sameDim keeps the normal fog for an override that looks into the player's own
    // dimension.
    fogRange(f.rd0, f.cap, f.renderId, pocket, !f.sameDim, ctx.submerged, f.fogStart, f.fogEnd);
    // Applied last, so it stretches the fixed ranges for other dimensions and water too; culling
    // distance and shaders both see the scaled values.
    f.fogStart *= ctx.fogScale;
    f.fogEnd *= ctx.fogScale;

    // Read before the pass begins: the read-back binds its own target.
    if (!f.overrideActive && ctx.occlusionDepth != nullptr) {
        // Without a new shot the last one stays, good for as long as its eye is.
        if (ctx.occlusionDepth->fetch(*ctx.device, occlusionGrid))
            depthShot = depthShotPending;
    }
    PassClock& passes = PassClock::get();
    passes.enter(PassClock::Opaque);
    // Clears depth, and colour to the fog's, so distant terrain fades into the same colour that
    // lies behind it.
    rhi::CommandEncoder* enc = &ctx.device->beginPass(target, true, true, glm::vec4(f.sky.fogColor, 1.0f));
    // Dimension 8 has no chunk drawing: the fractal renderer fills the picture, and the pass must
    // be ended here because the normal end is skipped.
    if (dimNumber(f.renderId) == 8) {
        if (ctx.fractal != nullptr && ctx.journey != nullptr)
            ctx.fractal->render(ctx.player->camera, ctx.player->pos, f.aspect, *ctx.journey,
                                ctx.settings != nullptr && ctx.settings->reduceMenuMotion);
        ctx.device->endPass(*enc);
        return;
    }
    // Comes before the sky and the culling, which depend on the view and eye chosen here.
    chooseWorldPassCamera(ctx, f);
    // First, without depth: everything drawn after it covers it.
    passes.enter(PassClock::Sky);
    drawSky(f);
    passes.enter(PassClock::Opaque);
    // A view through an opening shows only the opening's part of the picture.
    ctx.frustum->extract(f.overrideActive ? screenRectClip(ctx.override->screenRect) * f.vpRel : f.vpRel);
    cullChunks(f);
    logPortalScene(f);
    // Must precede the first drawChunks, which chooses between lean and full pipelines by the
    // number of lights.
    collectDynamicLights(ctx, f);
    {
        ProfScope opaqueScope(FrameProfiler::Opaque);
        drawChunks(f, false);
    }
    // drawChunks may have left the clock on the cutout part.
    passes.enter(PassClock::Opaque);
    // Taken before far terrain and entities are drawn, so the depth holds chunk meshes alone. An
    // entity can move without changing the mesh revision, and its old depth would then hide
    // terrain that has come into view.
    captureDepthGrid(f, enc);
    drawFarTerrain(f);
    passes.enter(PassClock::Entities);
    drawBlobShadowsAndDecals(ctx, f);
    drawWorldPassEntities(ctx, f);
    drawWorldPassOverlays(ctx, f);
    {
        ProfScope transparentScope(FrameProfiler::Transparent);
        passes.enter(PassClock::Translucent);
        // Drawn after the entities and overlays, so water and other translucent faces blend over
        // what stands behind them.
        drawChunks(f, true);
    }
    passes.enter(PassClock::Entities);
    drawRainParticlesAndFluids(f);
    // enc may by now be the encoder that captureDepthGrid opened, so this ends the pass currently
    // running.
    ctx.device->endPass(*enc);
}

} // namespace tevak2
