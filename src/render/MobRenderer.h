#pragma once

// Every entity of a dimension that is not terrain or a player: box-model mobs,
// projectiles, balls, dropped items and primed explosives; the items that
// entities and the player hold; the procedural gun models. One instance per
// process, main thread only, drawing through the "entity" shader.

#include "entity/Dislocator.h"
#include "player/ViewBob.h"
#include "mobmodel/MobModel.h"
#include "render/Texture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tevak2 {

namespace rhi {
class Device;
class CommandEncoder;
}
class DynamicLightSet;
struct GunPainter;
class MushroomTrip;
struct UltraArsenal;
class World;
struct BloodPool;
struct Entity;
enum class BlockId : uint16_t;

// The vertex of every mesh the entity shader draws: position, uv (or with the
// lit material part of the normal), shade (or the rest of the normal).
struct EntityVertex {
    float x, y, z;
    float u, v;
    float shade;
};
static_assert(sizeof(EntityVertex) == 24);

class MobRenderer {
public:
    // A lit box of the test chambers: the unit cube through its matrix.
    struct GlowBox {
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
    };
    struct LiquidBlobVisual {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 color{1.0f};
        float radius = 0.0f;
        int kind = 0; // 1 for liquid mode 5, 2 for mode 6, else 0
    };
    // What the renderer has seen of one entity, from frame to frame.
    struct MobAnim {
        glm::vec3 lastPos{0.0f};
        double lastTime = 0.0;
        float yaw = 0.0f;   // degrees in [-180, 180)
        float speed = 0.0f; // blocks per second
        float gait = 0.0f;  // 0..1
        float phase = 0.0f; // radians in [0, 4 pi)
        float headYaw = 0.0f;
        float graze = 0.0f;
        float stillTime = 0.0f;
        uint8_t type = 0;
        bool valid = false;
    };
    struct MobPose {
        float yaw = 0.0f;   // degrees
        float swing = 0.0f; // radians
        float bob = 0.0f;   // fraction of the mob's height
        float hop = 0.0f;
        float sway = 0.0f;  // radians
        float headYaw = 0.0f; // degrees
        float headPitch = 0.0f; // radians, nose down
    };
    struct ModelMetrics {
        int parts = 0;
        int eyes = 0;
        int feet = 0;
        int arms = 0;
        int headParts = 0;
        bool finite = true;
        glm::vec3 extent{0.0f};
    };
    enum class ItemGeometry : uint8_t { Cube = 0, Sprite = 1, Model = 2 };
    struct ExtrudedItem {
        rhi::BufferHandle buffer; // 0: creating it failed
        uint32_t vertexCount = 0;
    };
    struct GunDrawContext {
        glm::mat4 viewProj{1.0f};
        glm::vec3 eye{0.0f};
        float light = 1.0f;
        rhi::PipelineHandle pipeline;
        const DynamicLightSet* lights = nullptr;
    };

    MobRenderer() = default;
    ~MobRenderer();
    MobRenderer(const MobRenderer&) = delete;
    MobRenderer& operator=(const MobRenderer&) = delete;

    bool init(rhi::Device& device);
    // Reads the mob pictures again on the device given to init; nothing before it.
    void reloadTextures();
    // The item atlas with its pixels (owned by the caller, read in place).
    void setItemAtlas(const Texture* atlas, const std::vector<uint8_t>* pixels, int tileSize);

    // The entity pass. drawDistance (blocks) 0 or less draws every entity.
    void render(const std::vector<Entity>& entities, const glm::mat4& viewProj, const World& world, float daylight,
                double clock, const Texture& blockAtlas, const DynamicLightSet& lights, bool fullbright,
                const glm::vec3& eye, float drawDistance, const std::vector<GlowBox>* glowBoxes);
    void renderItemAt(const glm::mat4& viewProj, const glm::mat4& model, uint16_t item, const Texture& blockAtlas,
                      float brightness, const DynamicLightSet& lights);
    void drawLiquidBlobs(const glm::mat4& viewProj, const std::vector<LiquidBlobVisual>& blobs, float brightness,
                         const DynamicLightSet& lights);
    void drawBloodPools(const glm::mat4& viewProj, const std::vector<BloodPool>& pools, float brightness,
                        const DynamicLightSet& lights);
    // Where a blob of the list is drawn: stretched along its flight, wobbling
    // with time and shrunk when right at the eye.
    static glm::mat4 liquidBlobMatrix(const LiquidBlobVisual& blob, size_t index, float time, const glm::vec3& eye);

    // First-person views, in view space with the window's aspect ratio.
    void renderHeld(float aspect, uint16_t item, const HandPose& pose, const Texture& blockAtlas);
    void renderUltraWeapon(float aspect, const UltraArsenal& arsenal, const HandPose& pose);
    void renderDislocatorViewmodel(float aspect, const DislocatorPose& pose, const Texture& itemAtlas);

    // Animation derived from observed motion.
    static MobPose animateMob(MobAnim& state, const Entity& entity, double now, float legLength, bool inLiquid);
    MobPose poseFor(const World& world, const Entity& entity, double now, float legLength, bool inLiquid);
    void sweepAnimationStates(double now);
    size_t animationStateCount() const { return animationStates.size(); }
    static bool usesDerivedAnimation(const Entity& entity);

    // Model queries.
    static bool hasProceduralModel(EntityType type);
    static ModelMetrics modelMetrics(EntityType type);
    static bool showsEquipment(EntityType type);
    // The RGB tint of an armour item's material.
    static glm::vec3 armorTint(uint16_t item);
    // The material index of an armour item: leather 0, iron 1 (also for any
    // other item), diamond 2, gold 3.
    static int armorTintIndex(uint16_t item);
    // The extra motion of a species, multiplied onto the model matrix, and the
    // swing that replaces the gait's.
    static glm::mat4 speciesMotion(const Entity& e, float time);
    static float speciesSwing(const Entity& e, float time, float swing);
    // The buffalo's head tilt for one of its parts (identity for other parts).
    static glm::mat4 buffaloHeadTilt(const Entity& e, float time, const Part& part);

    // Items.
    static ItemGeometry itemGeometry(uint16_t item);
    // The tile of an item's flat icon in the block atlas.
    static uint16_t itemIconTile(uint16_t item);
    // The dislocator at rest: a full vial in its port.
    static DislocatorLook restingDislocatorLook();
    // The look of a dislocator that a mob holds, from its phase; squirming
    // with the vial half out for the boymoder's squirming state.
    static DislocatorLook heldDislocatorLook(float phase, bool squirming);
    static bool blockItemIsBox(uint16_t item);
    void releaseRetiredBuffers();
    const ExtrudedItem* extrudedItem(uint16_t item);
    bool drawExtrudedItem(rhi::CommandEncoder& encoder, const glm::mat4& model, uint16_t item);
    void drawBlockItem(rhi::CommandEncoder& encoder, const glm::mat4& model, BlockId block, const Texture& atlas,
                       bool frontFirst);

    // Guns.
    void drawGunModel(rhi::CommandEncoder& encoder, const glm::mat4& model, uint16_t item, const GunDrawContext& ctx,
                      float pulse, bool orange);
    static void resetMaterial(rhi::CommandEncoder& encoder);
    static glm::vec3 eyeFromViewProj(const glm::mat4& viewProj, const glm::vec3& fallback);

    // Read by the gun models; written by the game.
    glm::vec3 liquidGunColor{1.0f};
    // The look of the dislocator model; whoever animates it writes it before
    // drawing and resets it after.
    DislocatorLook dislocatorLook = restingDislocatorLook();
    bool liquidGunSpraying = false;
    // The active trip, whose looks squash, recolour and disguise mobs; null when none.
    const MushroomTrip* mushroomTrip = nullptr;

    // Resources, written by init and read by the drawing paths.
    rhi::Device* device = nullptr;
    rhi::PipelineHandle opaquePipeline, twoSidedPipeline, shellPipeline, translucentPipeline, overlayPipeline;
    rhi::BufferHandle cubeMesh, sphereMesh, softSphereMesh, quadMesh;
    uint32_t sphereVertexCount = 0;
    std::vector<float> sphereVertices;
    std::array<rhi::BufferHandle, 8> gunBuffers{};
    std::array<uint32_t, 8> gunVertexCounts{};
    rhi::PipelineHandle gunGlassPipeline;
    // The held item's one- and two-sided pipelines without the lit material,
    // patterns and lights, for items that use none of them.
    rhi::PipelineHandle heldPipelines[2];
    std::array<Texture, 9> mobTextures;
    std::array<bool, 9> mobTextureLoaded{};
    // The asset names of the mob textures that did not load, joined by ", ";
    // empty when every one did.
    std::string missingTextureNames() const;
    // Reads one mob picture into the texture; on failure the warning line goes
    // to the error stream and the texture is left as it was.
    static bool loadMobTextureFile(rhi::Device& device, Texture& texture, const std::string& path, bool nearest);

private:
    struct RetiredBuffer {
        uint64_t frame = 0;
        rhi::BufferHandle buffer;
    };
    struct PassFrame;
    struct MobDrawState;

    bool initGunMeshes();
    bool beginLiquidPass(const glm::mat4& viewProj, float brightness, const DynamicLightSet& lights,
                         GunPainter& painter, glm::vec3& eye);
    void endLiquidPass(GunPainter& painter, const glm::mat4& viewProj, const glm::vec3& eye, float brightness,
                       const DynamicLightSet& lights);
    bool loadMobTexture(size_t index);
    void drawBoxMob(PassFrame& frame, const Entity& e);
    void drawLooseEntity(PassFrame& frame, const Entity& e);
    void drawProjectile(PassFrame& frame, const Entity& e);
    void drawBall(PassFrame& frame, const Entity& e);
    void drawDroppedItem(PassFrame& frame, const Entity& e);
    void drawPrimedCharge(PassFrame& frame, const Entity& e);
    void drawProps(PassFrame& frame);
    void drawMobArmor(PassFrame& frame, const Entity& e, const MobDrawState& s);
    void drawMobHeldItem(PassFrame& frame, const Entity& e, const MobDrawState& s);
    void drawSpeciesExtras(PassFrame& frame, const Entity& e, const MobDrawState& s);
    void drawHeldTool(rhi::CommandEncoder& encoder, const glm::mat4& hand, float swing, uint16_t item);

    std::unordered_map<uint64_t, MobAnim> animationStates;
    double nextSweepTime = 0.0;
    std::vector<Part> passParts; // refilled for every mob
    const Texture* itemAtlas = nullptr;
    const std::vector<uint8_t>* itemAtlasPixels = nullptr;
    int itemTileSize = 0;
    std::unordered_map<uint16_t, ExtrudedItem> extrudedItems;
    std::vector<RetiredBuffer> retiredBuffers;
};

} // namespace tevak2
