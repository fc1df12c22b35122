/*
 * Runs the cat creator panel: opening binds the block's slot, the player's inventory and the
 * create callback, then update handles typing and clicks and render draws from the same state. The
 * yarn in the slot is the gate: without it the colour, style and submit controls are neither
 * clickable nor drawn. Boxes are offsets from a centred panel whose origin is computed alike for
 * hits and for drawing, so the mouse must arrive in HUD units.
 */
#include "ui/CatCreatorScreen.h"

#include "block/BlockId.h"
#include "block/ItemRegistry.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "util/Text.h"

namespace tevak2 {

namespace {

constexpr ItemId kYarnItem = itemOfBlock(BlockId::YarnBlock);
// The swatch colour when the typed text does not parse; it equals the field's initial #66F7FF.
constexpr uint32_t kCatDefaultColour = 0x66F7FFFFu;
constexpr float kCatPanelW = 620.0f;
constexpr float kCatPanelH = 410.0f;

struct CatBox {
    float x, y, w, h;
};

// Offsets from the panel's top-left.
constexpr CatBox kYarnBox{42, 94, 72, 72};
constexpr CatBox kColourField{154, 112, 210, 48};
constexpr CatBox kPreviewBox{376, 112, 146, 48};
constexpr CatBox kMeleeBox{154, 196, 178, 52};
constexpr CatBox kRangedBox{344, 196, 178, 52};
constexpr CatBox kSubmitBox{154, 282, 368, 62};

bool catBoxHit(const CatBox& b, glm::vec2 origin, glm::vec2 p)
{
    const float x = origin.x + b.x;
    const float y = origin.y + b.y;
    return p.x >= x && p.x <= x + b.w && p.y >= y && p.y <= y + b.h;
}

bool yarnLoaded(const ItemStack* slot)
{
    return slot != nullptr && slot->id == kYarnItem && slot->count > 0;
}

glm::vec4 catRgba(uint32_t c)
{
    // The low byte is ignored and alpha is always 1: 0x66F7FFFF gives red 0x66 / 255 = 0.4.
    return {static_cast<float>((c >> 24) & 0xFF) / 255.0f, static_cast<float>((c >> 16) & 0xFF) / 255.0f,
            static_cast<float>((c >> 8) & 0xFF) / 255.0f, 1.0f};
}

} // namespace

void CatCreatorScreen::open(ItemStack* blockSlot, Inventory* playerInventory, CreateCat create)
{
    slot = blockSlot;
    inventory = playerInventory;
    onCreate = std::move(create);
    // Both pointers are needed because update moves yarn between them; with either null the screen
    // stays closed. The colour text and combat style are kept from the last use.
    active = slot != nullptr && inventory != nullptr;
    colorFocused = false;
    message.clear();
    colorEdit.caret = colorEdit.anchor = static_cast<int>(colorText.size());
}

void CatCreatorScreen::close()
{
    active = false;
    colorFocused = false;
    // The pointers are not owned, so they are dropped and not freed; yarn left in the block's slot
    // stays there.
    slot = nullptr;
    inventory = nullptr;
    onCreate = nullptr;
}

bool CatCreatorScreen::parseHexColor(const std::string& text, uint32_t& out)
{
    // For "#66F7FF" start is 1 and the length 7 equals 1 + 6. The digits build 0x66F7FF, and
    // moving that up one byte and adding 255 gives 0x66F7FFFF.
    const size_t start = !text.empty() && text[0] == '#' ? 1 : 0;
    if (text.size() != start + 6)
        return false;
    uint32_t rgb = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const int d = hexDigitValue(text[i]);
        if (d < 0)
            return false;
        rgb = rgb * 16 + static_cast<uint32_t>(d);
    }
    out = rgb * 256 + 255;
    return true;
}

int CatCreatorScreen::update(Input& input, GLFWwindow* window, glm::vec2 mouse, glm::vec2 hudSize)
{
    if (!active || slot == nullptr || inventory == nullptr)
        return 0;
    int flags = 0;
    if (colorFocused) {
        flags = colorEdit.apply(input, window, colorText, 7);
        // Typing into an emptied field puts the '#' back, and caret and anchor move along with the
        // text they stood in. Empty text is left alone so that the field can be cleared.
        if (flags != 0 && !colorText.empty() && colorText[0] != '#') {
            colorText.insert(colorText.begin(), '#');
            ++colorEdit.caret;
            ++colorEdit.anchor;
        }
    }
    if (!input.mousePressed(0))
        return flags;
    const glm::vec2 origin{(hudSize.x - kCatPanelW) / 2, (hudSize.y - kCatPanelH) / 2};
    if (catBoxHit(kYarnBox, origin, mouse)) {
        colorFocused = false;
        // Ejecting hands over the stack before the slot is cleared, since addCollected reads from
        // it. Loading fills the slot only when remove reports that one block was taken, so no yarn
        // appears from nothing.
        if (yarnLoaded(slot)) {
            inventory->addCollected(*slot);
            *slot = ItemStack{};
            message = "Yarn Block returned.";
        } else if (inventory->remove(kYarnItem, 1) == 1) {
            *slot = ItemStack(kYarnItem, 1);
            message = "Yarn loaded. Configure your cat.";
        } else {
            message = "You need a Yarn Block.";
        }
        return flags | TextEdit::kInserted;
    }
    // Clicks on the controls below count only with yarn loaded, the same test render uses before
    // drawing them.
    if (!yarnLoaded(slot)) {
        colorFocused = false;
        return flags;
    }
    const bool wasFocused = colorFocused;
    colorFocused = catBoxHit(kColourField, origin, mouse);
    // A click into the field puts the caret after the colour: the field draws no caret to place by pointer.
    if (colorFocused && !wasFocused)
        colorEdit.moveTo(colorText, static_cast<int>(colorText.size()), false);
    if (catBoxHit(kMeleeBox, origin, mouse))
        combatStyle = 0;
    if (catBoxHit(kRangedBox, origin, mouse))
        combatStyle = 1;
    if (catBoxHit(kSubmitBox, origin, mouse)) {
        uint32_t colour = 0;
        // The yarn is spent only after onCreate returns true; a bad colour, an empty callback or a
        // refusal leaves it in the slot for another try.
        if (!parseHexColor(colorText, colour)) {
            message = "Use a six-digit color such as #66F7FF.";
        } else if (onCreate && onCreate(colour, combatStyle == 1)) {
            *slot = ItemStack{};
            message = "Hologram Cat created.";
        } else {
            message = "The cat could not be created yet.";
        }
    }
    return flags;
}

void CatCreatorScreen::render(HudRenderer& hud, const Texture& items) const
{
    if (!active || slot == nullptr)
        return;
    const float X = (hud.width - kCatPanelW) / 2;
    const float Y = (hud.height - kCatPanelH) / 2;
    const auto glassOver = [&](const CatBox& b, float emphasis) {
        menukit::glass(hud, X + b.x, Y + b.y, b.w, b.h, emphasis, 1.0f);
    };
    hud.rect(0, 0, hud.width, hud.height, {0.005f, 0.012f, 0.025f, 0.76f});
    hud.rect(X, Y, kCatPanelW, kCatPanelH, menukit::colSurface());
    menukit::glass(hud, X, Y, kCatPanelW, kCatPanelH, 0.25f, 1.0f);
    hud.rect(X, Y, kCatPanelW, 3, {0.20f, 0.92f, 1.0f, 0.95f});
    hud.text(X + 34, Y + 28, 1.9f, menukit::colTitle(), "CAT CREATOR");
    hud.text(X + 35, Y + 61, 0.95f, menukit::colMuted(), "LOAD ONE YARN BLOCK, PICK A COLOR, THEN SUBMIT");
    const bool loaded = yarnLoaded(slot);
    // Icons and labels use literal offsets that follow the boxes: 54 is kYarnBox.x + 12 and 106 is
    // kYarnBox.y + 12. Moving a box means moving these too.
    glassOver(kYarnBox, 0.18f);
    if (loaded)
        hud.itemIcon(X + 54, Y + 106, 48, 48, kYarnItem, items);
    else
        hud.text(X + 61, Y + 119, 2.0f, menukit::colMuted(), "+");
    hud.text(X + 42, Y + 174, 0.82f, menukit::colMuted(), loaded ? "CLICK TO EJECT" : "CLICK TO LOAD");
    if (loaded) {
        // Half-typed text falls back to the default for the swatch, whereas submitting it is
        // refused.
        uint32_t colour = kCatDefaultColour;
        if (!parseHexColor(colorText, colour))
            colour = kCatDefaultColour;
        const glm::vec4 preview = catRgba(colour);
        hud.text(X + 154, Y + 91, 0.9f, menukit::colMuted(), "HOLOGRAM COLOR");
        glassOver(kColourField, colorFocused ? 0.34f : 0.13f);
        hud.text(X + 168, Y + 127, 1.25f, menukit::colText(), colorText);
        hud.rect(X + kPreviewBox.x, Y + kPreviewBox.y, kPreviewBox.w, kPreviewBox.h, preview);
        hud.text(X + 154, Y + 174, 0.9f, menukit::colMuted(), "COMBAT STYLE");
        // The order matters: the index is the value stored in combatStyle.
        const CatBox* styles[2] = {&kMeleeBox, &kRangedBox};
        const char* labels[2] = {"MELEE", "RANGED"};
        for (int i = 0; i < 2; ++i) {
            const CatBox& b = *styles[i];
            const bool selected = combatStyle == i;
            glassOver(b, selected ? 0.38f : 0.1f);
            hud.rect(X + b.x, Y + b.y, b.w, 2, selected ? preview : menukit::colMuted());
            hud.text(X + b.x + 48, Y + 215, 1.15f, menukit::colText(), labels[i]);
        }
        glassOver(kSubmitBox, 0.32f);
        hud.rect(X + kSubmitBox.x, Y + kSubmitBox.y, kSubmitBox.w, 3, preview);
        hud.text(X + 285, Y + 305, 1.35f, menukit::colTitle(), "SUBMIT");
    } else {
        hud.text(X + 154, Y + 116, 1.25f, menukit::colText(), "INSERT A YARN BLOCK TO UNLOCK CONTROLS");
    }
    if (!message.empty())
        hud.text(X + 42, Y + 374, 0.92f, menukit::colMuted(), message);
}

} // namespace tevak2
