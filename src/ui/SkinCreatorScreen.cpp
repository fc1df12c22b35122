/*
 * Edits a player skin held in memory and shows it through one texture. working is the skin being
 * edited and the texture is its copy, so code that changes pixels must call refreshTexture
 * afterwards. Undo works with whole snapshots: pushUndo stores working before a change, and a
 * brush stroke stores just one. init keeps the device and makes the texture, open begins an edit,
 * and draw then runs each frame, handling the brush and the buttons and returning the outcome.
 */
#include "ui/SkinCreatorScreen.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/UIContext.h"

#include <algorithm>
#include <cstring>

namespace tevak2 {

namespace {

constexpr float kCanvasX = 42.0f;
constexpr float kCanvasY = 104.0f;
// Screen units per skin pixel. The canvas size must stay 64 times this: 64 * 6 = 384.
constexpr float kCanvasCell = 6.0f;
constexpr float kCanvasSize = 384.0f;
constexpr float kSkinPanelX = 460.0f;

glm::vec4 swatchColour(const std::array<uint8_t, 4>& c)
{
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

// The order of drawing matters: the checkerboard lies under the skin so that transparent pixels
// show it, and the grid goes on top. Each checker square covers 8 by 8 skin pixels, 48 / 6.
void drawSkinCanvas(HudRenderer& hud, const Texture& texture)
{
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            hud.rect(kCanvasX + 48.0f * c, kCanvasY + 48.0f * r, 48.0f, 48.0f,
                     (r + c) % 2 == 0 ? glm::vec4(0.17f, 0.22f, 0.32f, 1.0f) : glm::vec4(0.10f, 0.15f, 0.24f, 1.0f));
    if ((texture.handle.id != 0))
        hud.image(kCanvasX, kCanvasY, kCanvasSize, kCanvasSize, texture, glm::vec4(1.0f));
    // Runs to 64 inclusive, so 65 lines each way close the right and bottom edges. Every eighth
    // line is thicker and stronger, matching the checkerboard.
    for (int i = 0; i <= 64; ++i) {
        const bool major = i % 8 == 0;
        const float t = major ? 1.3f : 0.55f;
        const glm::vec4 colour(0.72f, 0.86f, 1.0f, major ? 0.32f : 0.1f);
        hud.rect(kCanvasX + kCanvasCell * i, kCanvasY, t, kCanvasSize, colour);
        hud.rect(kCanvasX, kCanvasY + kCanvasCell * i, kCanvasSize, t, colour);
    }
}

} // namespace

// The device pointer is kept for refreshTexture, so the device must outlive its use there. False
// means that no texture could be made.
bool SkinCreatorScreen::init(rhi::Device& d)
{
    device = &d;
    startSkin = PlayerSkin::makeDefault();
    working = startSkin;
    texture.create2D(d, PlayerSkin::kSize, PlayerSkin::kSize, working.pixels.data(), true);
    return (texture.handle.id != 0);
}

// Both copies start equal, which is what lets CANCEL restore the opened skin. The brush colour is
// not reset and carries over from the last edit.
void SkinCreatorScreen::open(const PlayerSkin& skin)
{
    working = skin;
    startSkin = skin;
    undoStack.clear();
    editLayer = 1;
    eraser = false;
    strokeActive = false;
    refreshTexture();
}

// Uploads the whole skin. If the texture is missing it tries to create it again; before init there
// is no device and nothing happens.
void SkinCreatorScreen::refreshTexture()
{
    if ((texture.handle.id != 0))
        texture.updateRGBA(working.pixels.data(), 0, 0, PlayerSkin::kSize, PlayerSkin::kSize);
    else if (device)
        texture.create2D(*device, PlayerSkin::kSize, PlayerSkin::kSize, working.pixels.data(), true);
}

bool SkinCreatorScreen::importPng(const std::string& path, std::string* error)
{
    // Loading into a local keeps a failed import from touching the skin or its history. A
    // successful one can be undone, and startSkin stays as it was, so CANCEL still goes back to
    // the opened skin.
    PlayerSkin loaded;
    if (!PlayerSkin::loadPng(path, loaded, error))
        return false;
    pushUndo();
    working = loaded;
    refreshTexture();
    return true;
}

// Call it before the change, since it stores working as it is now.
void SkinCreatorScreen::pushUndo()
{
    // Makes room for one more: at 20 entries it drops 20 - 20 + 1 = 1, the oldest, and the push
    // brings the count back to 20.
    if (undoStack.size() >= kUndoDepth)
        undoStack.erase(undoStack.begin(), undoStack.begin() + static_cast<ptrdiff_t>(undoStack.size() - kUndoDepth + 1));
    undoStack.push_back(working);
}

void SkinCreatorScreen::drawBodyPreview(HudRenderer& hud, float x, float y, float scale, bool back)
{
    // The arm model is passed separately because the texture holds only pixels.
    if ((texture.handle.id != 0))
        hud.skinAvatar(texture, working.model == PlayerSkin::Model::Slim, x, y, scale, back);
}

void SkinCreatorScreen::paintAt(glm::vec2 mouse)
{
    // The right and bottom edges are excluded: x from 42 up to but not including 426 counts as
    // canvas.
    if (mouse.x < kCanvasX || mouse.x >= kCanvasX + kCanvasSize || mouse.y < kCanvasY ||
        mouse.y >= kCanvasY + kCanvasSize)
        return;
    // Mouse x 100 gives 58 / 6 = 9.67, so pixel 9. The clamp covers rounding at the far edge.
    const int px = std::clamp(static_cast<int>((mouse.x - kCanvasX) / kCanvasCell), 0, 63);
    const int py = std::clamp(static_cast<int>((mouse.y - kCanvasY) / kCanvasCell), 0, 63);
    // Only pixels of the chosen layer take paint, and the eraser works on the outer layer alone,
    // so the base cannot be made transparent by it.
    if (static_cast<uint8_t>(PlayerSkin::pixelLayer(px, py)) != editLayer || (editLayer != 2 && eraser))
        return;
    // The snapshot waits for the first pixel that accepts paint, so a press that never reaches one
    // adds no undo step.
    if (!strokeActive) {
        pushUndo();
        strokeActive = true;
    }
    const std::array<uint8_t, 4> value = eraser ? std::array<uint8_t, 4>{0, 0, 0, 0} : color;
    // Rows follow each other with four bytes per pixel: pixel (9, 2) starts at (2 * 64 + 9) * 4 =
    // 548.
    uint8_t* p = &working.pixels[(static_cast<size_t>(py) * PlayerSkin::kSize + static_cast<size_t>(px)) * 4];
    // An unchanged pixel costs no upload.
    if (std::memcmp(p, value.data(), 4) != 0) {
        std::memcpy(p, value.data(), 4);
        refreshTexture();
    }
}

int SkinCreatorScreen::draw(UIContext& ui, HudRenderer& hud, glm::vec2 mouse, bool pressed, bool down, float time)
{
    (void)pressed;
    const float W = hud.width;
    const float H = hud.height;
    menukit::backdrop(hud, time, 1.0f);
    hud.text(42, 34, 2.25f, menukit::colTitle(), "PLAYER SKIN CREATOR");
    hud.text(44, 66, 1.05f, menukit::colMuted(),
             "64 x 64 PLAYER SKIN, BASE AND OUTER LAYER  /  DROP A PNG ANYWHERE TO IMPORT");
    drawSkinCanvas(hud, texture);

    // Letting go ends the stroke, so the next press gets its own undo step.
    if (down)
        paintAt(mouse);
    else
        strokeActive = false;

    // Fills the window less a 42 margin on the right, but never under 390: a width of 1280 gives
    // 778, and 800 gives 390.
    const float pw = std::max(W - 502.0f, 390.0f);
    menukit::glass(hud, kSkinPanelX, 104, pw, 384, 0.22f, 1.0f);
    hud.text(478, 120, 1.25f, menukit::colText(), "LIVE PREVIEW");
    hud.text(502, 152, 1.0f, menukit::colMuted(), "FRONT");
    hud.text(658, 152, 1.0f, menukit::colMuted(), "BACK");
    drawBodyPreview(hud, 502, 182, 4.3f, false);
    drawBodyPreview(hud, 658, 182, 4.3f, true);

    if (ui.choiceRow(478, 352, pw - 36, 34, "EDIT LAYER", editLayer == 1 ? "BASE" : "OUTER")) {
        editLayer = editLayer == 1 ? 2 : 1;
        // paintAt refuses the base layer while the eraser is on, so leaving it set would block
        // painting there.
        if (editLayer == 1)
            eraser = false;
    }
    const bool slim = working.model == PlayerSkin::Model::Slim;
    if (ui.choiceRow(478, 394, pw - 36, 34, "ARM MODEL", slim ? "SLIM 3PX" : "CLASSIC 4PX")) {
        // The model is part of the snapshot. No upload is needed since the pixels do not change.
        pushUndo();
        working.model = slim ? PlayerSkin::Model::Classic : PlayerSkin::Model::Slim;
    }
    if (editLayer == 2)
        ui.toggle(478, 436, pw - 36, 34, "ERASER", eraser);
    else
        hud.text(482, 446, 1.0f, menukit::colMuted(), "ERASER IS AVAILABLE ON THE OUTER LAYER");

    hud.text(42, 508, 1.15f, menukit::colText(), "PALETTE");
    for (size_t i = 0; i < kPalette.size(); ++i) {
        const float x = 42.0f + 30.0f * static_cast<float>(i);
        hud.rect(x, 532, 24, 24, swatchColour(kPalette[i]));
        if (ui.clickedIn(x, 532, 24, 24)) {
            color = kPalette[i];
            eraser = false;
        }
        // Compares colour values, so the frame still marks the right swatch after the screen is
        // opened again.
        if (kPalette[i] == color) {
            const glm::vec4 accent = menukit::colAccent();
            hud.rect(x - 3, 529, 30, 2, accent);
            hud.rect(x - 3, 557, 30, 2, accent);
            hud.rect(x - 3, 529, 2, 30, accent);
            hud.rect(x + 25, 529, 2, 30, accent);
        }
    }

    // Keeps the buttons inside a low window: a height of 600 gives 542, and 720 gives 578.
    const float y = std::min(H - 58.0f, 578.0f);
    // The button comes first in the test so that it is drawn even with an empty history.
    if (ui.button(42, y, 142, 38, "UNDO") && !undoStack.empty()) {
        working = undoStack.back();
        undoStack.pop_back();
        refreshTexture();
    }
    if (ui.button(194, y, 142, 38, "RESET DEFAULT")) {
        pushUndo();
        working = PlayerSkin::makeDefault();
        refreshTexture();
    }
    // Returns at once, so SAVE SKIN is not drawn in that frame. The history is left for open to
    // clear.
    if (ui.button(W - 354, y, 150, 38, "CANCEL")) {
        working = startSkin;
        refreshTexture();
        return 2;
    }
    return ui.button(W - 192, y, 150, 38, "SAVE SKIN") ? 1 : 0;
}

} // namespace tevak2
