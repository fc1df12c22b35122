#pragma once

// Immediate-mode 2D drawing of every screen, menu and HUD. Coordinates are HUD
// units of a virtual screen 720 units high, origin top-left, y downward, width
// following the framebuffer's aspect; colours are RGBA floats 0..1. Each call is
// one draw through the device's current encoder, at once: nothing is held back,
// so other renderers may draw between the calls. Main thread only.

#include "render/TextRenderer.h"
#include "render/rhi/Rhi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tevak2 {

class Inventory;
class Texture;
enum class GameMode : int32_t;
struct ItemStack;
struct Player;
struct UltraArsenal;

// How much of each HUD group shows while the HUD dissolves: 1 shown, 0 gone.
struct HudIsoIcons;

struct HudVisibility {
    float hearts = 1.0f;
    float hunger = 1.0f;
    float status = 1.0f;
    float hotbar = 1.0f;
    float crosshair = 1.0f;
};

class HudRenderer {
public:
    HudRenderer();
    HudRenderer(const HudRenderer&) = delete;
    HudRenderer& operator=(const HudRenderer&) = delete;
    ~HudRenderer();
    // Pipelines, the text renderer, then the three buffers; false when a pipeline
    // or the text renderer cannot be made.
    bool init(rhi::Device& device);
    // Size and projection of the following draws; touches neither device nor viewport.
    void begin(int fbWidth, int fbHeight, int layoutW, int layoutH);
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 layoutSize() const { return {layoutWidth, layoutHeight}; }

    void rect(float x, float y, float w, float h, const glm::vec4& color);
    void disk(float cx, float cy, float r, const glm::vec4& color);
    void ellipse(float cx, float cy, float rx, float ry, const glm::vec4& color);
    void roundedRect(float x, float y, float w, float h, float radius, const glm::vec4& color);
    // Corners in the order given, any winding.
    void quad(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d, const glm::vec4& color);

    void icon(float x, float y, float w, float h, int layer, const Texture& atlas, float shade);
    // The slice u0..u1 of a layer over a box (u1 - u0) * w wide: a partly filled icon.
    void iconEx(float x, float y, float w, float h, int layer, const Texture& atlas, const glm::vec4& tint, float u0,
                float u1);
    // Corner i at (x + corners[i].x * w, y + corners[i].y * h).
    void iconQuad(float x, float y, float w, float h, const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                  int layer, const Texture& atlas, float shade);
    void image(float x, float y, float w, float h, const Texture& texture, const glm::vec4& tint);
    // uv0..uv1 with the origin at the texture's top-left.
    void imageSub(float x, float y, float w, float h, const Texture& texture, const glm::vec2& uv0,
                  const glm::vec2& uv1, const glm::vec4& tint);
    // Scaled to fit inside the box keeping the aspect ratio, centred.
    void imageContain(float x, float y, float w, float h, const Texture& texture, const glm::vec4& tint);
    void itemIcon(float x, float y, float w, float h, uint16_t item, const Texture& blockAtlas);
    // A flat full-body figure of a 64 x 64 skin, base then overlay layer, scale units per
    // skin pixel, top-left at (x, y); 2 x arm width + 8 pixels wide and 32 tall.
    void skinAvatar(const Texture& skin, bool slim, float x, float y, float scale, bool back);

    // Round hotbar slot pieces, drawn for a ring of radius 26 and scaled with r.
    void roundSlot(float cx, float cy, float r, const glm::vec4& ringColor, bool selected, const glm::vec4& wellColor);
    void roundSlotIcon(float cx, float cy, float r, uint16_t item, const Texture& blockAtlas);
    void roundSlotBadge(float cx, float cy, float r, float scale, const glm::vec4& textColor, const std::string& label,
                        bool tall);

    // (x, y) is the left edge and top of the line; sizes are factors of a 12-unit line.
    void text(float x, float y, float size, const glm::vec4& color, const std::string& s);
    // Wrapped into the box, vertically centred, the last kept line elided.
    void textBox(float x, float y, float w, float h, float maxSize, const glm::vec4& color, const std::string& s,
                 bool centred);

    // The in-game HUD of one frame, after updateHotbar and begin: crosshair and
    // attack meter, hotbar and offhand, hearts, hunger, the stats line and the
    // moveset HUD of the game mode. dissolve 0..1 fades the sections out in
    // turn; the HUD alpha is the entry alpha again afterwards.
    void renderHud(const Player& player, Inventory& inventory, const Texture& blockAtlas, float attackCharge,
                   float dissolve, const UltraArsenal* arsenal, bool hideCrosshair);

    // The HUDs of the alternative movesets, drawn by the survival HUD after its stats line.
    void renderSolHud(const Player& player);
    void renderUltraHud(const Player& player, const UltraArsenal* arsenal);
    void renderTerraHud(const Player& player);

    // The armour and lube meters above the heart row; 24 when anything was drawn.
    float renderArmorLube(int armorPoints, float lube, bool noSpeedCap, double time);
    // The air bubbles over the heart row while the air is not full.
    void renderAir(const Player& player);
    // The full-screen guide card of a game mode.
    void renderModeGuide(GameMode mode);
    // The one-line summary at the top of a game mode's guide card.
    static const char* modeGuideTagline(GameMode mode);
    // The hand-held guns' cross-hair: two arcs or a gapped ring, then the centre dot.
    void weaponCrosshair(const glm::vec2& centre, float radius, bool twinArcs, bool green, bool leftPip,
                         bool rightPip, float spread, bool ready);

    void updateHotbar(bool classic, int selectedSlot, float dt, bool snap);
    static float hotbarLift(float selected, float slot);
    static HudVisibility whitespaceVisibility(float progress);

    rhi::Device* device = nullptr;
    rhi::PipelineHandle solidPipeline;
    rhi::PipelineHandle iconPipeline;
    rhi::PipelineHandle imagePipeline;
    rhi::BufferHandle rectBuffer; // 6 solid vertices: one rectangle or quad
    rhi::BufferHandle iconBuffer; // 6 textured vertices
    rhi::BufferHandle fanBuffer;  // 96 solid vertices: one 32-triangle fan
    // The in-game HUD section being drawn ("crosshair", "hotbar", ...; "" outside
    // renderHud): tests that read draws back name each by it.
    const char* drawingSection = "";
    bool classicHotbar = false;
    bool hotbarAnimStarted = false;
    float animatedHotbarSlot = 0.0f; // 0..8
    TextRenderer textRenderer;
    const Texture* itemAtlas = nullptr; // set by the main program after init
    // The item's sticky-note paper in a box (x, y, w, h) at a scale, in a colour;
    // the note board lives above the renderer, so the main program installs it.
    std::function<void(HudRenderer&, float, float, float, float, uint16_t, float, const glm::vec4&)> stickyNote;
    float textScale = 1.0f;             // the user's text size, 1.0 to 1.6
    float alpha = 1.0f;                 // multiplies every draw's alpha; callers keep it in 0..1
    glm::mat4 projection{1.0f};
    float width = 1280.0f;
    float height = 720.0f;
    float layoutWidth = 1280.0f;
    float layoutHeight = 720.0f;

private:
    // Sections of renderHud (HudSurvival.cpp); rowTop is the heart row's top.
    void drawCrosshair(const Player& player, float attackCharge);
    void drawClassicHotbar(Inventory& inventory, const Texture& blockAtlas, float x0);
    void drawLiftedHotbar(Inventory& inventory, const Texture& blockAtlas, float x0);
    void drawOffhand(const ItemStack& offhand, const Texture& blockAtlas);
    void drawHearts(float health, const Texture& blockAtlas, float x0, float rowTop);
    void drawHunger(float hunger, const Texture& blockAtlas, float x0, float rowTop);
    void drawStatsLine(const Player& player, float rowTop);

    // Colour used as given: callers have already applied the global alpha.
    // Six vertices go through the rect buffer, a fan through the fan buffer.
    void drawSolid(const float* xy, uint32_t vertexCount, const glm::vec4& color);
    // Six textured vertices (x, y, u, v) through "hud_icon" with an array layer.
    void drawIcon(const float* verts, int layer, const Texture& atlas, float shade, const glm::vec4& tint);
    void drawImage(const float* verts, const Texture& texture, const glm::vec4& tint);

    std::vector<std::string> boxLines_; // textBox scratch; keeps its capacity
    // Isometric faces of the block items drawn so far, by block: main thread.
    std::unique_ptr<HudIsoIcons> isoIcons_;
};

} // namespace tevak2
