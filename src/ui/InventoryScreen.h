#pragma once

// The one screen through which the player handles items: the own inventory
// with its crafting pane, a chest, a tamed creature's pouch, every machine,
// the metal foundry, the inferno forge and the creative library. main owns one
// for the whole run over the player's inventory and the settings; the screen
// edits the slot arrays it is opened over in place and never owns them.
// Everything runs on the main thread inside the frame loop.
//
// Every slot the screen shows is one entry of views_, rebuilt by buildLayout
// for the open kind and the renderer's size; input, controller focus and
// drawing read positions only from views_ and the rectangle queries here.

#include "block/BlockId.h"
#include "block/ItemRegistry.h"
#include "ui/ControllerUi.h"
#include "crafting/Crafting.h"
#include "ui/NoteBoard.h"
#include "world/machines/JadeMachines.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tevak2 {

class HudRenderer;
class Inventory;
class Texture;
struct Input;
struct Settings;
struct TipCard;

class InventoryScreen {
    friend class InventoryScreenTestAccess;

public:
    // Regions of views_.
    static constexpr int RegMain = 0;      // the 27 backpack grid cells and the board notes
    static constexpr int RegHotbar = 1;
    static constexpr int RegArmor = 2;     // the armour slots and the compass slot
    static constexpr int RegOffhand = 3;
    static constexpr int RegContainer = 4; // chest, pouch, machine, foundry or Jade machine slots
    static constexpr int RegPalette = 5;   // the visible creative library cells
    static constexpr int RegTrash = 6;

    // Pane gestures.
    static constexpr int PaneNone = 0;
    static constexpr int DragInventory = 1;
    static constexpr int ResizeInventory = 2;
    static constexpr int DragCrafting = 3;
    static constexpr int ResizeCrafting = 4;
    static constexpr int DragEquipment = 5;
    static constexpr int ResizeEquipment = 6;

    // One laid-out slot; valid until the next buildLayout.
    struct SlotView {
        ItemStack* st = nullptr; // never null in views_
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        bool output = false;  // take-only
        int accept = 0;       // 1..5: only that armour slot's items; 7: only compass items; else anything
        bool palette = false; // an endless creative source
        int region = RegMain;
        bool locked = false;  // no clicks, moves, drops or focus
        bool hidden = false;  // not drawn, not in any bounds, no focus
        bool drop = false;    // an empty backpack grid cell that only receives
        bool note = false;    // a backpack stack shown as a note on the board
        int pile = 0;         // the note's pile, 0 otherwise
    };

    // One visible crafting cell, in screen space.
    struct CraftCell {
        glm::vec4 rect{0.0f};
        int recipe = -1;
        bool ready = false;
        bool path = false; // a dimension path recipe
    };

    // One row of the console crafting list.
    struct ConsoleRecipe {
        int recipe = -1;
        bool ready = false;
        bool path = false;
        int shortfall = 0; // missing items, plus 1000 without the station; 0 when ready
    };

    // A crafting tab or creative chip, in the layout space of its pane.
    struct CategoryButton {
        int index = 0;
        glm::vec4 rect{0.0f};
        const char* label = "";
    };
    using CraftTab = CategoryButton;
    using CreativeChip = CategoryButton;

    InventoryScreen(Inventory& inventory, Settings& settings);
    InventoryScreen(const InventoryScreen&) = delete;
    InventoryScreen& operator=(const InventoryScreen&) = delete;

    // Open kinds. Each resets the search, pages, scroll and controller focus;
    // none touches the held stack or the note board.
    void open(bool atTable);
    void openChest(ItemStack* slots);  // 27 stacks
    void openPouch(ItemStack* slot);   // one stack
    void openFurnace(ItemStack* slots, MachineMode mode);
    void openTechMachine(ItemStack* slots, MachineMode mode);
    void openJadeMachine(ItemStack* slots, BlockId block, std::vector<JadeMachines::MachineOverview> overview);
    void openMetalFoundry(ItemStack* slots);
    void openInfernoForge();
    void openCreative();
    // Puts a held stack into storage first; nothing is ever dropped.
    void close();
    // Closes the on-screen keyboard when it is open; false when there was nothing to back out of.
    bool backOut();
    // Escape's step before the screen closes: the search or a machine panel's
    // text field gives up the keys; false when none had them.
    bool leaveTextField();

    bool isOpen() const { return open_ && visible_; }
    // The stack held by the pointer.
    ItemStack& cursorStack() { return cursor_; }
    const ItemStack& cursorStack() const { return cursor_; }
    // Open but not shown: the inventory key shows it again as it was.
    bool hidden() const { return open_ && !visible_; }
    void show() { visible_ = true; }
    // The search or a machine panel's text field has the keys, so the open key
    // types rather than closes.
    bool takingText() const;
    bool isPouch() const { return pouch_; }
    // A chest, machine, foundry or Jade machine's slots are shown.
    bool containerView() const { return open_ && (chest_ || machine_ || jadeMachine_ || foundry_); }
    bool consoleCraftingOpen() const { return open_ && visible_ && consoleCrafting_; }
    int consoleSelectedRecipe() const { return consoleSelected_; }

    void refreshHubOverview(std::vector<JadeMachines::MachineOverview> overview);
    // The open machine's stacks (null when none) and block.
    const ItemStack* machineSlots() const { return machineSlots_; }
    BlockId machineBlock() const { return machineBlock_; }
    int hubOverviewPageCount() const;
    void refreshStorageView();
    void refreshGiveableView();
    // The machine's output onto the held stack, when it fits whole.
    void doFurnaceTake();
    static bool creativeCategoryContains(uint16_t item, int category);

    // Layout.
    void buildLayout(const HudRenderer& hud);
    void applyInventoryTransform(glm::vec2 size);
    glm::vec4 transformInventoryRect(const glm::vec4& r) const;
    // Both keep the clamped pane offset in the settings, like the transform does.
    glm::vec4 equipmentPanelRect(glm::vec2 size) const;
    glm::vec4 transformCraftRect(const glm::vec4& r, glm::vec2 size) const;
    // Default pane placement; ends pane gestures and slot drags. Saves nothing.
    void recenter();
    // Writes the layout through saveSettings_ when the game installed it.
    void saveLayoutSettings();

    // Rectangles derived from views_ and the pane transforms.
    void computeBounds();
    glm::vec4 inventoryPanelRect() const;
    glm::vec4 regionRect(int region) const;
    glm::vec4 craftingPanelRect(glm::vec2 size) const;
    glm::vec4 craftingContentRect(glm::vec2 size) const;
    std::vector<CraftCell> craftCells(const HudRenderer& hud) const;
    std::vector<CraftTab> craftCategoryTabs(const HudRenderer& hud, glm::vec2 size) const;
    std::vector<CreativeChip> creativeCategoryChips(const HudRenderer& hud, glm::vec2 size) const;
    glm::vec4 machineGuideRect() const;
    int storagePageCount() const;
    bool pageArrowRects(glm::vec4& up, glm::vec4& down) const;
    bool paletteArrowRects(glm::vec4& up, glm::vec4& down) const;
    bool containerButtonRects(glm::vec4& loot, glm::vec4& dump) const;
    bool hubPageArrowRects(glm::vec4& prev, glm::vec4& next) const;
    glm::vec4 hubOverviewRect() const;
    glm::vec4 hubMachineRowRect(int row) const;
    glm::vec4 hubRecipeRowRect(int row) const;
    glm::vec4 hubNameRect() const;
    glm::vec4 hubAmountMinusRect() const;
    glm::vec4 hubAmountPlusRect() const;
    glm::vec4 hubOrderRect() const;
    glm::vec4 hubCancelRect() const;
    glm::vec4 hubRepeatRect() const;
    glm::vec4 boardModeRect(int mode) const;

    // Crafting pane.
    static int craftCategoryCount();
    static const char* craftCategoryName(int tab);
    static bool craftCategoryContains(const Recipe& recipe, int tab);
    void rebuildCraftLists();
    // Once, or as often as the ingredients allow.
    void doCraft(int recipe, bool all);
    // 2 over the crafting pane (when shown), 1 over the inventory pane, else 0.
    static int scrollTargetForPoint(const glm::vec4& inventoryPane, const glm::vec4& craftingPane, glm::vec2 p,
                                    bool craftingShown);
    static int visibleCraftRowsForHeight(float height);

    // Slot clicks, carrying and dragging. The pointer state of one frame's
    // click handling, read from the input after the frame's last layout.
    struct SlotPointer {
        int hovered = -1; // index into views_
        bool leftPressed = false, rightPressed = false, middlePressed = false;
        bool leftDown = false, rightDown = false, middleDown = false;
        bool shift = false, ctrl = false, alt = false;
        int numberKey = 0; // 1..9 pressed this frame, 0 none
        bool fPressed = false, qPressed = false;
        bool padRightThumb = false, padY = false;
        double now = 0.0;
    };
    static SlotPointer readSlotPointer(const Input& input, int hovered, double now);
    // The slot under pointer_, or -1; notes lie on top of the backpack grid.
    int hoveredIndex() const;
    bool slotAccepts(const SlotView& view, uint16_t item) const;
    std::vector<ItemStack*> playerSlots(bool storageFirst) const;
    // The shift-click transfer of one slot's stack.
    void quickMove(const SlotView& view);
    // The slot actions of the click step, in this order; each of the first
    // three returns true when it ended the frame.
    bool carryRelease(const SlotPointer& p);
    bool shiftDrag(const SlotPointer& p);
    bool dragStep(const SlotPointer& p);
    void slotClick(const SlotPointer& p);
    void outsideDrop(const SlotPointer& p);

    // One frame of input while the screen is open; pointer in HUD units.
    void update(Input& input, const HudRenderer& hud, glm::vec2 pointer, double now);
    void updateInner(Input& input, const HudRenderer& hud, glm::vec2 pointer, double now);
    // The game leaves its own keys alone while this holds (a text field has the
    // keys, or Tab is held for the search).
    bool capturesKeyboard(const Input& input) const;
    // Note board mode buttons and pile choice; true when the click was used.
    bool boardClick(Input& input, const HudRenderer& hud);

    // Gamepad focus. The controls besides the slots, in focus order.
    std::vector<glm::vec4> controllerExtraTargets(const HudRenderer& hud) const;
    // The best target ahead of the current one in the direction; the current
    // index when there is none.
    static int controllerNeighbor(const std::vector<glm::vec4>& targets, int current, glm::vec2 dir);
    // The first usable hotbar view, else the first usable view, else -1.
    int initialControllerFocus() const;
    // One frame of focus handling; the focused target's centre becomes pointer_.
    void controllerFocusStep(const Input& input, const HudRenderer& hud);

    // The tip card of a stack as text lines: title, type line (even when
    // empty), "label: value" rows, then the notes. Empty for an empty stack.
    static std::vector<std::string> itemTooltipText(const ItemStack& stack, MachineMode mode = MachineMode::Furnace);

    // Keeps the note board in this file; an empty path keeps it unsaved.
    void enableBoardPersistence(const std::string& path);

    // Console crafting: one large panel of tabs, a recipe grid, the chosen
    // recipe's details and the hotbar, built for a gamepad.
    struct ConsoleLayout {
        glm::vec2 origin{0.0f}; // panel top-left
        glm::vec2 size{0.0f};
        glm::vec4 list{0.0f}; // the recipe grid
        glm::vec4 detail{0.0f};
        glm::vec4 craftButton{0.0f};
        glm::vec4 craftAllButton{0.0f};
        glm::vec4 hotbar{0.0f};
        float cell = 0.0f;
        float gap = 6.0f;
        int cols = 1;
        int rows = 1;
        std::vector<glm::vec4> tabs; // one per craft category
    };
    // open, then the console view on the All tab.
    void openConsoleCrafting(bool nearTable);
    // From the open inventory view or the inferno forge; a held stack goes to storage first.
    void switchToConsoleCrafting();
    void switchToInventory();
    void rebuildConsoleList();
    ConsoleLayout consoleLayout(glm::vec2 size) const;
    // One frame of the console view's input; only the renderer's size is used.
    void updateConsoleCraft(Input& input, const HudRenderer& hud, double now);

    // Drawing, once per frame after the world and the HUD; draws nothing while
    // closed. Lays out views_ for the renderer's size first.
    void render(HudRenderer& hud, const Texture& items, float clock);
    // The worn armour, offhand and compass pane.
    void renderEquipment(HudRenderer& hud, const Texture& items);
    // The gamepad prompts of the open kind, in bar order.
    std::vector<padui::Prompt> padPrompts() const;
    // The console view, drawn instead of everything else while it is open.
    void renderConsoleCraft(HudRenderer& hud, const Texture& items, float clock);
    // A line the screen shows under its slots until the render clock passes
    // `until`: an answer the player waited on here (a throw the host refused).
    void showNotice(const std::string& text, float until);
    // The line shown at that clock; empty: none.
    std::string noticeAt(float clock) const { return clock < noticeUntil_ ? notice_ : std::string(); }

    // Hooks installed by the game; an empty one is not called.
    std::function<void(const ItemStack&)> onDrop_;
    std::function<void(uint16_t item, int count)> onCraft_;
    // Once per craft command: the recipe's index and how many times it was made.
    std::function<void(int recipe, int times)> onRecipeMade_;
    std::function<void()> onClose_;
    // Writes the settings the layout changed and tells the player when that
    // failed; empty: the settings are written without a word.
    std::function<bool()> saveSettings_;

    // Console crafting.
    bool consoleCrafting_ = false;
    std::vector<ConsoleRecipe> consoleList_;
    int consoleSelected_ = -1;
    int consoleScroll_ = 0;
    double consoleClickTime_ = -100.0;
    double consoleCraftTime_ = -100.0;

    // Input device, copied from Input by update and by the game before render.
    int padStyle_ = 0;
    bool padActive_ = false;

    // Equipment pane; written by the game before every render.
    const Texture* skinTexture_ = nullptr;
    bool skinSlim_ = false;

    std::string notice_;
    float noticeUntil_ = -1.0f;

    Inventory& inventory_;
    Settings& settings_;

    // Open state.
    bool open_ = false;
    bool sharedPending_ = false; // a shared container's contents have not arrived yet
    bool visible_ = true;
    bool atTable_ = false;
    bool chest_ = false;
    bool pouch_ = false;
    bool creative_ = false;
    bool machine_ = false;
    bool powered_ = false;
    bool jadeMachine_ = false;
    bool foundry_ = false;
    bool infernoForge_ = false;
    uint8_t difficulty_ = 2; // Difficulty, written by the game every frame
    uint8_t dimension_ = 0;  // DimId, written by the game every frame
    ItemStack* chestSlots_ = nullptr;
    ItemStack* machineSlots_ = nullptr; // 27 stacks: 0 input, 1 fuel, 2 output, then machine state
    MachineMode machineMode_ = MachineMode::Furnace;
    BlockId machineBlock_ = BlockId::Air;

    // Machine and hub controls.
    bool batteryEditing_ = false;
    std::string batteryText_;
    int machineRecipeScroll_ = 0;
    std::vector<JadeMachines::MachineOverview> hubOverview_;
    int hubPage_ = 0;
    int hubSelected_ = 0;
    int hubRecipe_ = 0;
    int hubRecipeScroll_ = 0;
    int hubAmount_ = 1;
    bool hubRepeat_ = false;
    bool hubRenaming_ = false;
    std::string hubNameText_;

    // Library, backpack page, search and keyboard.
    int creativePage_ = 0;     // 45 items a page
    int creativeCategory_ = 0; // 0..7
    int storagePage_ = 0;      // backpack scroll in board rows
    std::string search_;
    bool searchFocused_ = false;
    bool controllerKeyboardOpen_ = false;
    int keyboardKey_ = 0;
    int quickMoveIndex_ = -1;

    // Scratch stacks and the creative lists.
    std::array<ItemStack, 27> gridCells_{};
    std::vector<uint16_t> giveable_;     // built once
    std::vector<uint16_t> giveableView_; // the current category and search
    std::array<ItemStack, 45> paletteCells_{};
    ItemStack trashSlot_;
    uint16_t discardArmed_ = ITEM_NONE;

    // Crafting pane lists: recipe indices.
    std::vector<int> craftReady_;
    std::vector<int> craftNear_;
    std::vector<int> craftNearUnique_; // at most one per output item
    std::vector<int> craftPaths_;
    int craftCategory_ = 0; // 0..6
    int craftScroll_ = 0;

    // Layout and pointer.
    glm::vec2 boundsMin_{0.0f};
    glm::vec2 boundsMax_{0.0f};
    glm::vec2 inventoryPivot_{0.0f};
    glm::vec2 inventoryOffset_{0.0f};
    float inventoryScale_ = 1.0f;
    ItemStack cursor_; // held by the pointer
    std::vector<SlotView> views_;
    glm::vec2 pointer_{0.0f};
    glm::vec2 layoutSize_{1280.0f, 720.0f};

    // Controller focus.
    int controllerIndex_ = -1;
    bool controllerActive_ = false;
    bool controllerOnExtra_ = false;

    // Note board.
    NoteBoard board_;
    std::string boardPath_;
    float boardScroll_ = 0.0f; // board units
    float boardHeight_ = 0.0f;
    double lastUpdateTime_ = 0.0;
    glm::vec4 boardWindow_{0.0f}; // layout space
    float boardScale_ = 1.0f;     // layout units per board unit

    glm::vec4 controllerExtraRect_{0.0f};

    // Capture staging: where the drawing puts the pointer.
    bool stageFuelHover_ = false;
    bool stageCageHover_ = false;
    uint16_t stageHoverItem_ = ITEM_NONE;

    // Pointer gestures.
    int paneGesture_ = PaneNone;
    glm::vec2 gestureStart_{0.0f};
    glm::vec2 gestureOrigin_{0.0f};
    float gestureScale_ = 1.0f;
    int pressButton_ = -1;
    glm::vec2 pressPos_{0.0f};
    int dragMode_ = -1;
    std::vector<ItemStack*> dragSlots_;
    double lastClickTime_ = -100.0;
    uint16_t lastClickItem_ = ITEM_NONE;
    ItemStack* lastClickStack_ = nullptr;

private:
    void resetForOpen();
    // buildLayout's pieces.
    float pushGridAndNotes(float x0, float gridTop, bool creative);
    void pushHotbar(float x0, float y, float cell, float pitch);
    void pushEquipment(float cell);
    // Null, and nothing pushed, without a slot array.
    SlotView* pushContainer(ItemStack* slots, int k, float x, float y, float w, float h, bool output);
    void layoutCreative(glm::vec2 size);
    void layoutFoundry(glm::vec2 size);
    void layoutMachine(glm::vec2 size);
    void layoutJadeMachine(glm::vec2 size, float y);
    void layoutPouch(glm::vec2 size);
    void layoutChest(glm::vec2 size);
    void layoutPlain(glm::vec2 size);
    // The note ids of the backpack, after the search filter (outside the library).
    void collectNoteIds(bool creative);
    // Pieces of update.
    bool textAndPageKeys(Input& input, bool& typing);
    void onScreenKeyboard(Input& input);
    void wheelStep(Input& input, const HudRenderer& hud);
    bool startPaneGesture();
    void continuePaneGesture(const Input& input, const HudRenderer& hud);
    bool clickChipsAndTabs(const HudRenderer& hud, const SlotPointer& p);
    bool clickArrowsAndCrafting(const HudRenderer& hud, const SlotPointer& p);
    // The last scroll row of the crafting grid.
    int lastCraftScroll(float height) const;
    int64_t storageTotal(ItemId item) const;
    // Where a stack let go over the board in free mode sticks its note.
    void placeNoteAtPointer(ItemId item);

    // The Jade machine hub's and battery's controls within update.
    bool hubOpen() const;
    bool batteryOpen() const;
    void hubNameTyping(const Input& input, const std::string& text);
    void batteryTyping(const Input& input, const std::string& text);
    // Page keys step the hub's vault page; every frame keeps its page stack alive.
    void hubVaultPaging(int up, int down);
    // True when the hub's vault or overview took the wheel.
    bool hubWheel(int steps);
    bool hubClicks(const SlotPointer& p);
    bool batteryClicks(const SlotPointer& p);

    // Pieces of the slot actions.
    bool equipmentShown() const { return !chest_ && !machine_ && !foundry_; }
    bool craftingShown() const { return !chest_ && !machine_ && !foundry_ && !creative_; }
    // Over the inventory panel or a shown equipment or crafting pane.
    bool pointerOverPanes() const;
    void moveToInventory(ItemStack& s);
    void moveToStorage(ItemStack& s);
    void moveIntoTargets(ItemStack& s, const std::vector<ItemStack*>& targets);
    // Rules of slotClick, each true when it matched.
    bool clickTrash(const SlotPointer& p);
    bool clickIntoBackpack(const SlotView& v, const SlotPointer& p);
    bool clickModified(const SlotView& v, const SlotPointer& p);
    bool clickHotkeys(const SlotView& v, const SlotPointer& p);
    bool clickOutputOrQuickMove(const SlotView& v, const SlotPointer& p);
    bool clickPalette(const SlotView& v, const SlotPointer& p);
    void clickPickOrDrag(const SlotView& v, const SlotPointer& p);
    // A crafted stack the held stack cannot take: into storage, any rest to the world.
    void stowOutput(ItemId item, int count);

    // Layers of render.
    std::string paneTitle() const;
    // The focused slot while the controller focus is on a slot, else -1.
    int controllerSlot() const;
    // Moves the pointer where the capture staging settings ask.
    void stagePointer();
    void drawBoardNotes(HudRenderer& hud, const Texture& items, int hovered, int focused);
    void drawBoardWindow(HudRenderer& hud, const glm::vec4& pane);
    void drawSearchAndModes(HudRenderer& hud, const glm::vec4& pane, std::string& hint);
    void drawHotbarDivider(HudRenderer& hud);
    void drawCreativeChips(HudRenderer& hud, std::string& hint);
    void drawSlots(HudRenderer& hud, const Texture& items, int focused);
    void drawPaging(HudRenderer& hud, float clock);
    void drawChestButtons(HudRenderer& hud);
    void drawEquipment(HudRenderer& hud, const Texture& items, int focused);
    // The Jade machine's charge, progress, battery or structure state and the hub overview.
    void renderJadePanel(HudRenderer& hud, const glm::vec4& pane, float clock);
    void drawHubOverview(HudRenderer& hud, float clock);
    // The furnace-type machine's panel and guide, and the metal foundry's panel.
    void renderMachinePanel(HudRenderer& hud, const Texture& items);
    void drawMachineGuide(HudRenderer& hud, const Texture& items);
    void renderFoundryPanel(HudRenderer& hud);
    // The gamepad's hand, prompt bar and on-screen keyboard.
    void drawPadOverlays(HudRenderer& hud, float clock, int focused);
    // The crafting pane of the plain inventory and the inferno forge.
    void renderCraftingPanel(HudRenderer& hud, const Texture& items, float clock, std::string& hint);
    // What the cell's recipe, or every near miss for its output, needs against what is held.
    TipCard recipeTipCard(const CraftCell& cell) const;
    // The console view's pieces.
    void drawConsoleTabs(HudRenderer& hud, const Texture& items, const ConsoleLayout& l);
    void drawConsoleGrid(HudRenderer& hud, const Texture& items, const ConsoleLayout& l, float clock);
    void drawConsoleDetails(HudRenderer& hud, const Texture& items, const ConsoleLayout& l, float clock);

    // Console list scratch, rebuilt every frame; keeps its capacity.
    std::vector<ConsoleRecipe> consoleWaiting_;
    std::vector<ConsoleRecipe> consoleRest_;
    std::vector<uint16_t> noteIds_; // layout scratch; keeps its capacity
    std::vector<int> noteStacks_;   // storage index of each note id
};

} // namespace tevak2
