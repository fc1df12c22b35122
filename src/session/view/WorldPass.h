#pragma once

// The world render pass: one call draws one view of a dimension into one render
// target (sky, chunks front to back, far terrain, shadows and decals, entities and
// props, overlays and portal surfaces, translucent chunks back to front, rain,
// particles and fluids). Built once over references to the main loop's
// long-lived objects; owns nothing and reports no failure. Main thread only.

#include "session/state/Camera.h"
#include "player/SolMoveset.h"
#include "session/view/Sky.h"
#include "render/ChunkArena.h"
#include "render/Culling.h"
#include "render/DynamicLights.h"
#include "render/MobRenderer.h"
#include "render/OcclusionDepth.h"
#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tevak2 {

class BlobShadowRenderer;
class DecalRenderer;
class Dimension;
class EntityManager;
class FarTerrain;
class FractalJourney;
class FractalRenderer;
class Inventory;
class MushroomTrip;
class ParticleSystem;
class PlayerController;
class PlayerSkinRenderer;
class PortalRenderer;
class RainRenderer;
class SelectionRenderer;
class StaticModelRenderer;
class Texture;
class Window;
class World;
struct Args;
struct ChunkUniformInputs;
struct DebugSuite;
struct GelBlob;
struct JadeStructurePreview;
struct JorvPortalShot;
struct TechScanState;
struct BulletHoles;
struct BusDriveState;
struct Car;
class FishingGame;
struct LevelData;
struct Player;
struct PortalGunState;
struct Settings;
enum class DimId : uint8_t;
enum class CarCamera : uint8_t;
namespace net {
class Client;
class Host;
class InterpBuffer;
struct RemotePlayer;
} // namespace net

// Set by the main loop before a portal view (and while the player's eye is through
// a straddled opening); cleared after the portal views.
struct PortalViewOverride {
    bool active = false;
    Dimension* dimension = nullptr; // null: the player's current dimension
    int32_t portalIndex = -1;       // 0..17, the opening the view looks out of
    glm::mat4 view{1.0f};           // absolute world coordinates
    glm::mat4 proj{1.0f};
    glm::vec3 eye{0.0f};
    bool throughStraddledPortal = false;
    // The part of the picture (x0, y0, x1, y1 in normalised device coordinates)
    // the view is shown in: nothing outside it is drawn.
    glm::vec4 screenRect{-1.0f, -1.0f, 1.0f, 1.0f};
};

// The clip-space matrix that stretches rect (x0, y0, x1, y1, normalised device
// coordinates) over the whole picture: a frustum taken of it times a
// view-projection bounds only what lands in rect. Identity for the whole picture.
glm::mat4 screenRectClip(const glm::vec4& rect);

struct ChunkDrawItem {
    const ChunkRender* render = nullptr;
    float x = 0.0f; // chunk x * 16
    float y = 0.0f;
    float z = 0.0f;
    float dist2 = 0.0f; // horizontal, eye to column centre
    uint16_t sections = 0xFFFF; // opaque sections to draw, bit s for y 16s..16s+15
};

// The sewer's beacon column in the Scatling sea, while the campaign shows it.
struct SewerBeacon {
    bool active = false;
    glm::vec3 pos{0.0f}; // foot of the column
};

// A Jorv pocket's genome values the pass reads.
struct PocketAtmosphere {
    uint8_t version = 2;
    float fogScale = 1.0f;
    uint8_t weatherKind = 0; // 3: rain falls as snow
};

struct WorldPassContext {
    // View.
    PortalViewOverride* override = nullptr;
    std::function<Dimension*()> currentDimension;
    rhi::Device* device = nullptr;
    const Window* window = nullptr; // its size gives the aspect ratio

    // Frame stamps.
    uint64_t farPreparedFrame = ~0ull;
    const World* farPreparedWorld = nullptr;
    bool portalSceneLogged = false;

    // Player.
    Player* player = nullptr;
    PlayerController* controller = nullptr;
    Inventory* inventory = nullptr;

    // Settings and the options the pass reads: the live render distance and the QA switches.
    const Settings* settings = nullptr;
    const Args* args = nullptr;
    bool portalCheck = false; // "--portal-travel-check" or "--portal-crossdim"
    bool tetrominoTest = false;
    bool gaitTest = false;
    std::string gaitPose;

    // Clock.
    double gameClock = 0.0;
    float frameDt = 0.0f;

    // World state.
    std::function<SkyParams()> weatherParams; // the weather's record before the dimension's sky
    bool submerged = false;  // the camera is in a fluid (the frame's sky grading)
    float fogScale = 1.0f;   // the fog distances' factor: the Blank Room draws them in
    LevelData* level = nullptr;

    // Renderers and their inputs.
    SkyRenderer* sky = nullptr;
    FractalRenderer* fractal = nullptr;
    const FractalJourney* journey = nullptr;
    FarTerrain* farTerrain = nullptr;
    OcclusionCapture* occlusionDepth = nullptr; // null: no culling by last frame's depth
    ChunkArena* arena = nullptr;
    rhi::PipelineHandle chunkOpaque;
    rhi::PipelineHandle chunkTranslucent;
    // Without the trip and dynamic-light code, for views that use neither; 0: the full ones serve.
    rhi::PipelineHandle chunkOpaqueLean;
    rhi::PipelineHandle chunkTranslucentLean;
    rhi::PipelineHandle chunkSolidLean; // lean, and no alpha test for the solid faces; 0: drawn with the cutouts
    // The same three without the height haze, for a view whose fog is linear, made
    // by the pass at the first such view (each program costs the driver memory and
    // start-up time); 0: the ones above serve.
    rhi::PipelineHandle chunkOpaqueLeanLinear;
    rhi::PipelineHandle chunkTranslucentLeanLinear;
    rhi::PipelineHandle chunkSolidLeanLinear;
    bool chunkLinearFogMade = false;
    const Texture* blockAtlas = nullptr;
    int32_t textureMode = 0;
    Frustum* frustum = nullptr;
    VisibilityGraph* visibility = nullptr;
    BlobShadowRenderer* blobShadows = nullptr;
    DecalRenderer* decals = nullptr;
    const BulletHoles* bulletHoles = nullptr;
    MobRenderer* mobs = nullptr;
    PlayerSkinRenderer* skins = nullptr;
    // Three cars, the bus, the retro phone, the pump shotgun; any may be null.
    std::array<StaticModelRenderer*, 3> carModels{};
    StaticModelRenderer* busModel = nullptr;
    StaticModelRenderer* phoneModel = nullptr;
    StaticModelRenderer* shotgunModel = nullptr;
    SelectionRenderer* selection = nullptr;
    PortalRenderer* portals = nullptr;
    RainRenderer* rain = nullptr;
    ParticleSystem* particles = nullptr;
    // The render map and entities of a dimension; null when it has none.
    std::function<ChunkRenderMap*(const Dimension&)> renderMapOf;
    std::function<EntityManager*(const Dimension&)> entitiesOf;
    // The pocket genome of a Jorv pocket dimension, null elsewhere.
    std::function<const PocketAtmosphere*(const Dimension&)> pocketAtmosphere;
    // The game's first-person view: the view matrix, with the eye written.
    std::function<glm::mat4(glm::vec3& eye)> currentView;

    // Side modes and tools.
    WorldPassCameraState camera;
    const std::vector<Car>* cars = nullptr;
    // The showroom: the slots whose car was taken, and whether the shotgun left
    // its display case.
    const uint8_t* dealershipCarsTaken = nullptr;
    const bool* dealershipShotgunTaken = nullptr;
    BusDriveState* bus = nullptr;
    MushroomTrip* trip = nullptr;
    PortalGunState* portalGun = nullptr;
    const std::vector<MobRenderer::GlowBox>* glowBoxes = nullptr;
    const FishingGame* fishing = nullptr;
    net::Host* host = nullptr;
    net::Client* client = nullptr;
    const net::InterpBuffer* interp = nullptr;
    // A capture's forced Sol pose (--solpose), drawn in place of the moveset's.
    bool solPoseOverride = false;
    SolPose solPose;

    // Tools and debug views shown in the overlay step; the pointers may be null.
    int32_t chiselGroupSize = 0; // 2 bits: a stroke's group is 1 << it sub-cells wide
    bool chunkBorders = false;
    SewerBeacon sewerBeacon;
    const DebugSuite* debugSuite = nullptr;
    const TechScanState* techScan = nullptr;
    JadeStructurePreview* jadePreview = nullptr; // cleared by the pass once it no longer applies
    const JorvPortalShot* jorvShot = nullptr;
    // The instance of a multi-instance dimension (dungeon, pocket); null: 0 everywhere.
    std::function<uint32_t(const Dimension&)> instanceOf;

    // Walk phases kept across frames.
    float playerWalkPhase = 0.0f;
    std::unordered_map<uint32_t, float> remoteWalkPhases;
    std::unordered_map<uint32_t, float> zuvovozWalkPhases;

    // Outputs: the dealership site cache, for the player's 128-block cell, the
    // generator's identity and the render distance it was built for.
    struct SiteCache {
        int32_t cellX = INT32_MIN;
        int32_t cellZ = INT32_MIN;
        int32_t generator = 0;
        int32_t renderDistance = -1;
        std::vector<glm::ivec2> dealerships; // (x, z) of each site's centre
    } siteCache;
};

// What the steps of one pass share.
struct WorldPassFrame {
    Dimension* renderDim = nullptr;
    Dimension* playerDim = nullptr;
    ChunkRenderMap* renders = nullptr;
    EntityManager* entities = nullptr;
    const World* world = nullptr;
    DimId renderId{};
    bool sameDim = true;
    bool overrideActive = false;
    SkyParams sky;
    float aspect = 1.0f;
    int32_t rd0 = 8;
    int32_t cap = 28;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    glm::vec3 eye{0.0f};
    glm::vec3 origin{0.0f};
    glm::mat4 proj{1.0f};
    glm::mat4 vp{1.0f};
    glm::mat4 vpRel{1.0f};
    bool bodyVisible = true;
    bool solView = false;
    bool ragdollCamera = false;
    bool orbit = false;
    bool carCamera = false;
    bool cutscene = false;
    bool capture = false;
    DynamicLightSet lights;
    rhi::RenderTargetHandle target;
};

// Per-pass counts for the benchmarks and the debug overlay.
struct WorldPassStats {
    uint32_t chunkDraws = 0;
    uint64_t triangles = 0;
    uint32_t frustumCulled = 0;
    uint32_t occlusionCulled = 0;
};

class WorldPass {
public:
    explicit WorldPass(WorldPassContext& context) : ctx(context) {}

    void operator()(const SkyParams& sky, rhi::RenderTargetHandle target);

    // The fog distances of a view: rd0 live render distance, cap the fully streamed one.
    static void fogRange(int rd0, int cap, DimId dim, const PocketAtmosphere* pocket, bool otherDim,
                         bool submerged, float& fogStart, float& fogEnd);

    WorldPassContext& ctx;
    WorldPassStats stats;
    std::vector<ChunkDrawItem> opaqueList;
    std::vector<ChunkDrawItem> translucentList;
    std::vector<uint32_t> rangeFirsts; // the index ranges of one chunk draw
    std::vector<uint32_t> rangeCounts;
    static constexpr uint64_t kSubmitTriangles = 30000;
    uint64_t trianglesSinceSubmit = 0;
    glm::vec3 viewEye{0.0f}; // world position of the camera of the last cull
    bool viewEyeKnown = false;
    // The last main view's terrain depth, and what it was taken of.
    OcclusionGrid occlusionGrid;
    struct DepthShot {
        uint32_t target = 0;
        const World* world = nullptr;
        DimId dim{};
        uint64_t revision = ~0ull;
        glm::vec3 origin{0.0f};
        glm::vec3 eye{0.0f};
    };
    DepthShot depthShot;
    DepthShot depthShotPending;
    bool useDepthGrid = false;  // this view culls by occlusionGrid
    // Whether this view's depth grid hides the box, relative to the view's origin.
    bool hiddenByDepth(const glm::vec3& min, const glm::vec3& max) const;
    static constexpr uint32_t kFramesPerShot = 3;
    uint32_t framesSinceShot = 0;
    glm::vec3 depthGridShift{0.0f}; // this view's origin less the shot's
    uint64_t detailRev = ~0ull;
    const World* detailWorld = nullptr;
    std::vector<ChunkPos> detailPositions;

private:
    bool resolveDimensions(const SkyParams& sky, WorldPassFrame& f);
    void prepareFarTerrain(WorldPassFrame& f);
    void upkeepJadePreview(WorldPassFrame& f);
    void drawSky(WorldPassFrame& f);
    void cullChunks(WorldPassFrame& f);
    // Reads the last main view's depth and decides whether this view may cull by it.
    void prepareDepthGrid(const WorldPassFrame& f);
    // Hands the terrain depth drawn so far to the device's reduction; ends and
    // resumes the pass.
    void captureDepthGrid(WorldPassFrame& f, rhi::CommandEncoder*& enc);
    // The sections (bit s) of a column that the depth grid does not hide.
    uint16_t unhiddenSections(const WorldPassFrame& f, ChunkPos pos, const ChunkRender& render,
                              uint16_t sections) const;
    // The opaque sections of a column with a run table that pass the frustum and the flood.
    uint16_t visibleSections(const WorldPassFrame& f, ChunkPos pos, const ChunkRender& render, bool occlusion) const;
    // Submits the recorded work once enough triangles have gone out since the last submit.
    void submitWhenDue(uint64_t triangles);
    void logPortalScene(const WorldPassFrame& f);
    void drawChunks(WorldPassFrame& f, bool translucent);
    // The linear-fog pipelines, made once at the first view that asks for them.
    void makeLinearFogPipelines();
    // Which index range of each listed mesh one chunk draw loop draws.
    enum class ChunkPart : uint8_t { Opaque, Solid, Cutout, Translucent };
    void drawChunkList(WorldPassFrame& f, const ChunkUniformInputs& in, rhi::PipelineHandle pipeline, ChunkPart part);
    void drawFarTerrain(WorldPassFrame& f);
    void drawRainParticlesAndFluids(WorldPassFrame& f);
};

// Steps of the pass in files of their own.
void chooseWorldPassCamera(WorldPassContext& ctx, WorldPassFrame& f);
// The view the sky is drawn with, after chooseWorldPassCamera; its eye goes to eye.
glm::mat4 worldPassSkyView(const WorldPassContext& ctx, const WorldPassFrame& f, glm::vec3& eye);
void collectDynamicLights(WorldPassContext& ctx, WorldPassFrame& f);
void drawBlobShadowsAndDecals(WorldPassContext& ctx, WorldPassFrame& f);
void drawWorldPassEntities(WorldPassContext& ctx, WorldPassFrame& f);
// The block outline, overlays and portal surfaces.
void drawWorldPassOverlays(WorldPassContext& ctx, WorldPassFrame& f);

// The pose another player is drawn in: on its side while it lies dead, the Sol
// moveset's pose in the two Sol modes; none: the walking pose.
std::optional<SolPose> remotePlayerPose(const net::RemotePlayer& r);

// Helpers of the entity step, open to the main loop's portal transforms.
void grabHighlightBounds(const glm::vec3& position, const glm::vec3& size, glm::vec3& outMin, glm::vec3& outMax);
glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p);
glm::vec3 transformDir(const glm::mat4& m, const glm::vec3& d);

// Every live blob of the liquid gun as the renderer draws it, the blobs that
// only show a flying parcel included.
std::vector<MobRenderer::LiquidBlobVisual> liquidGunBlobVisuals(const std::vector<GelBlob>& blobs);

// The story town's figures that stand on a column with a mesh; the others
// would stand in the air over ground not yet drawn.
std::vector<Entity> actorsOnDrawnColumns(std::vector<Entity> actors, const ChunkRenderMap* renders);

} // namespace tevak2
