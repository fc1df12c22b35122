#pragma once

// The skin creator: paint the 64 x 64 player skin pixel by pixel on its base or
// outer layer, pick the arm model, undo, reset, import a dropped PNG. SAVE SKIN
// hands `working` back to the caller. Main thread only.

#include "player/PlayerSkin.h"
#include "render/Texture.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;
class UIContext;

namespace rhi {
class Device;
}

class SkinCreatorScreen {
public:
    static constexpr size_t kUndoDepth = 20;
    static constexpr std::array<std::array<uint8_t, 4>, 12> kPalette{{
        {0x19, 0x18, 0x1F, 0xFF}, {0xEB, 0xCA, 0xB0, 0xFF}, {0xE2, 0xE0, 0xD6, 0xFF}, {0x97, 0x1F, 0x37, 0xFF},
        {0xFF, 0xFF, 0xFF, 0xFF}, {0x69, 0x6E, 0x7C, 0xFF}, {0x2A, 0x5B, 0xA4, 0xFF}, {0x40, 0x97, 0x6B, 0xFF},
        {0xEF, 0xB5, 0x39, 0xFF}, {0xE2, 0x69, 0x43, 0xFF}, {0x99, 0x5B, 0xAB, 0xFF}, {0x4D, 0x30, 0x28, 0xFF},
    }};

    bool init(rhi::Device& device);
    // Starts an edit of the player's skin: no history, base layer, eraser off.
    void open(const PlayerSkin& skin);
    void refreshTexture();
    // Loads a dropped picture into the creator; false, with the loader's reason, when it is no usable skin.
    bool importPng(const std::string& path, std::string* error);
    bool importPng(const std::string& path, std::string& error) { return importPng(path, &error); }
    void pushUndo();
    void drawBodyPreview(HudRenderer& hud, float x, float y, float scale, bool back);
    // One frame: 0 stay open, 1 SAVE SKIN, 2 CANCEL (working is the opened skin again).
    int draw(UIContext& ui, HudRenderer& hud, glm::vec2 mouse, bool pressed, bool down, float time);

    rhi::Device* device = nullptr;
    Texture texture;
    PlayerSkin startSkin;
    PlayerSkin working;
    std::vector<PlayerSkin> undoStack; // oldest first
    uint8_t editLayer = 1;             // 1 base, 2 outer
    std::array<uint8_t, 4> color = kPalette[0];
    bool eraser = false;
    bool strokeActive = false;

private:
    void paintAt(glm::vec2 mouse);
};

} // namespace tevak2
