// One frame of the inventory screen's input: the fixed order in which keys,
// typing, the wheel, pane moves and resizes, the board and every control that
// is not a slot are looked at, before the slot actions get the click.
#include "ui/InventoryScreen.h"

#include "render/HudRenderer.h"
#include "inventory/InvOps.h"
#include "inventory/Inventory.h"
#include "ui/InventoryPalette.h"
#include "input/Input.h"
#include "util/KeyCodes.h"
#include "settings/Settings.h"
#include "ui/PointInRect.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tevak2 {

namespace {


constexpr glm::vec4 kRecenterButton{14.0f, 10.0f, 84.0f, 24.0f};
constexpr float kGrip = 18.0f;
constexpr int kKeyboardKeys = 29;
constexpr size_t kKeyboardTextLimit = 47; // a key adds only while the search is at most this long
constexpr const char* kKeyboardLetters = "qwertyuiopasdfghjklzxcvbnm";
constexpr int kContainerSlots = 27;

glm::vec4 gripOf(const glm::vec4& r) { return {r.x + r.z - kGrip, r.y + r.w - kGrip, kGrip, kGrip}; }

} // namespace

VerticalScrollRail verticalScrollRail(const glm::vec4& content, int offset, int largestOffset)
{
    const float ch = content.w;
    const float b = std::clamp(0.13f * ch, 12.0f, 18.0f);
    const float k = std::min(0.28f * ch, b);
    const float x = content.x + content.z + 4.0f;
    VerticalScrollRail rail;
    rail.up = {x, content.y, b, k};
    rail.down = {x, content.y + ch - k, b, k};
    const float t = std::max(ch - 2.0f * k - 6.0f, 1.0f);
    rail.track = {x + 2.0f, content.y + k + 3.0f, b - 4.0f, t};
    const float m = std::min(std::max(t / static_cast<float>(std::max(largestOffset, 0) + 1), 10.0f), t);
    const float f = largestOffset < 1
                        ? 0.0f
                        : std::clamp(static_cast<float>(offset) / static_cast<float>(largestOffset), 0.0f, 1.0f);
    rail.thumb = {x + 2.0f, rail.track.y + (t - m) * f, b - 4.0f, m};
    return rail;
}

bool InventoryScreen::capturesKeyboard(const Input& input) const
{
    return isOpen() && (takingText() || input.keyDown(kKeyTab));
}

int64_t InventoryScreen::storageTotal(ItemId item) const
{
    int64_t n = 0;
    for (const ItemStack& s : m_inventory.storage()) {
        if (s.id == item && s.count > 0)
            n += s.count;
    }
    return n;
}

void InventoryScreen::saveLayoutSettings()
{
    if (m_saveSettings)
        m_saveSettings();
    else
        m_settings.save();
}

void InventoryScreen::placeNoteAtPointer(ItemId item)
{
    const glm::vec2 origin = m_inventoryPivot +
                             (glm::vec2(m_boardWindow.x, m_boardWindow.y) - m_inventoryPivot) * m_inventoryScale +
                             m_inventoryOffset;
    const glm::vec2 size = glm::vec2(m_boardWindow.z, m_boardWindow.w) * m_inventoryScale;
    if (size.x <= 0.0f || !inside({origin, size}, m_pointer))
        return;
    const float u = size.x / NoteBoard::kWidth;
    const float half = NoteBoard::kNote * 0.5f;
    m_board.place(item, {(m_pointer.x - origin.x) / u - half, (m_pointer.y - origin.y) / u - half + m_boardScroll});
}

void InventoryScreen::update(Input& input, const HudRenderer& hud, glm::vec2 pointer, double now)
{
    const double dt = std::clamp(now - m_lastUpdateTime, 0.0, 0.1);
    m_lastUpdateTime = now;
    // The board eases towards the page and settles exactly on its row.
    const float target = static_cast<float>(m_storagePage) * NoteBoard::kPitch;
    m_boardScroll += (target - m_boardScroll) * static_cast<float>(1.0 - std::exp(-16.0 * dt));
    if (std::fabs(target - m_boardScroll) < 0.4f)
        m_boardScroll = target;

    if (!m_cursor.empty()) {
        const ItemId held = m_cursor.id;
        const int64_t before = storageTotal(held);
        updateInner(input, hud, pointer, now);
        if (m_open && m_board.mode == NoteBoard::Free && storageTotal(held) > before)
            placeNoteAtPointer(held);
    } else {
        updateInner(input, hud, pointer, now);
    }
    // Never while a stack is held, so a drag over the board writes nothing.
    if (m_board.dirty && !m_boardPath.empty() && m_cursor.empty())
        m_board.save(m_boardPath);
}

bool InventoryScreen::textAndPageKeys(Input& input, bool& typing)
{
    const std::string text = input.consumeText();
    // The machine panels' own text fields come before the search.
    bool editorActive = false;
    if (batteryOpen() && m_batteryEditing) {
        batteryTyping(input, text);
        editorActive = true;
    } else if (hubOpen() && m_hubRenaming) {
        hubNameTyping(input, text);
        editorActive = true;
    }
    typing = !editorActive && (input.keyDown(kKeyTab) || m_searchFocused);
    bool changed = false;
    if (typing) {
        for (const char c : text) {
            if (std::isprint(static_cast<unsigned char>(c))) {
                m_search.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
                changed = true;
            }
        }
        for (int n = input.keyStrokes(kKeyBackspace); n > 0 && !m_search.empty(); --n) {
            m_search.pop_back();
            changed = true;
        }
    }
    const int up = !typing && input.keyPressed(kKeyPageUp) ? 1 : 0;
    const int down = !typing && input.keyPressed(kKeyPageDown) ? 1 : 0;
    const bool hub = hubOpen();
    if (changed || up != 0 || down != 0) {
        m_dragMode = -1;
        m_dragSlots.clear();
        m_lastClickStack = nullptr;
        if (m_creative) {
            if (changed)
                m_creativePage = 0;
            m_storagePage += down - up; // the backpack, not the library
            refreshGiveableView();
        } else {
            if (changed)
                m_storagePage = 0;
            if (hub)
                hubVaultPaging(up, down);
            else
                m_storagePage += down - up;
        }
    } else if (m_creative) {
        refreshGiveableView();
    } else if (hub) {
        hubVaultPaging(0, 0);
    }
    return changed;
}

void InventoryScreen::updateInner(Input& input, const HudRenderer& hud, glm::vec2 pointer, double now)
{
    if (!isOpen())
        return;
    if (m_sharedPending && (m_chest || m_machine || m_foundry))
        return;
    m_pointer = pointer;
    m_padStyle = static_cast<int>(input.padStyle);
    m_padActive = input.usingPad;
    if (consoleCraftingOpen()) {
        updateConsoleCraft(input, hud, now);
        return;
    }
    if (input.keyPressed(kKeyHome) ||
        (input.mousePressed(0) && !m_controllerActive && inside(kRecenterButton, m_pointer))) {
        recenter();
        saveLayoutSettings();
        buildLayout(hud);
        computeBounds();
        input.consumeCurrentPresses();
        return;
    }
    bool typing = false;
    textAndPageKeys(input, typing);

    if (craftingShown())
        rebuildCraftLists();
    buildLayout(hud);
    computeBounds();
    const glm::vec2 size = hud.size();

    const glm::vec4 panel = inventoryPanelRect();
    const glm::vec4 field{panel.x + 24.0f, panel.y + 43.0f, std::max(panel.z - 150.0f, 120.0f), 30.0f};
    const bool overEquipment = equipmentShown() && inside(equipmentPanelRect(size), m_pointer);
    const bool overCrafting = craftingShown() && inside(craftingPanelRect(size), m_pointer);
    if (input.mousePressed(0) && !m_controllerActive && inside(field, m_pointer) && !overEquipment && !overCrafting) {
        m_searchFocused = !m_searchFocused;
        m_controllerKeyboardOpen = false;
        input.consumeCurrentPresses();
        return;
    }
    // A press elsewhere leaves the search and still acts this frame.
    if (m_searchFocused && !m_controllerKeyboardOpen && (input.mousePressed(0) || input.mousePressed(1))) {
        m_searchFocused = false;
        typing = input.keyDown(kKeyTab);
    }
    if (input.padPressed(kPadX) && craftingShown()) {
        switchToConsoleCrafting();
        input.consumeCurrentPresses();
        return;
    }
    if (input.padPressed(kPadBack)) {
        m_searchFocused = m_controllerKeyboardOpen = m_controllerActive = true;
        m_keyboardKey = std::clamp(m_keyboardKey, 0, kKeyboardKeys - 1);
        input.consumeCurrentPresses();
        return;
    }
    if (m_controllerKeyboardOpen) {
        onScreenKeyboard(input);
        return;
    }
    controllerFocusStep(input, hud);
    if (!typing && boardClick(input, hud))
        return;
    wheelStep(input, hud);

    const SlotPointer p = readSlotPointer(input, hoveredIndex(), now);
    if (!(p.shift && p.leftDown))
        m_quickMoveIndex = -1;
    if (typing)
        return; // clicks do nothing while the search takes the keyboard

    glm::vec4 loot{0.0f}, dump{0.0f};
    if (p.leftPressed && m_cursor.empty() && containerButtonRects(loot, dump)) {
        if (inside(loot, m_pointer)) {
            ContainerOps::lootAll(m_inventory, m_chestSlots, kContainerSlots);
            return;
        }
        if (inside(dump, m_pointer)) {
            ContainerOps::dumpAll(m_inventory, m_chestSlots, kContainerSlots);
            return;
        }
    }
    if (hubClicks(p) || batteryClicks(p))
        return;
    if (m_paneGesture != PaneNone) {
        continuePaneGesture(input, hud);
        return;
    }
    if (p.leftPressed && !m_controllerActive && startPaneGesture())
        return;
    if (clickChipsAndTabs(hud, p))
        return;
    if (carryRelease(p) || shiftDrag(p) || dragStep(p))
        return;
    if (!equipmentShown() || !inside(equipmentPanelRect(size), m_pointer)) {
        if (clickArrowsAndCrafting(hud, p))
            return;
    }
    if (p.hovered >= 0)
        slotClick(p);
    else
        outsideDrop(p);
}

void InventoryScreen::onScreenKeyboard(Input& input)
{
    int c = m_keyboardKey % 10;
    int r = m_keyboardKey / 10;
    if (input.keyPressed(kKeyLeft))
        c = std::max(c - 1, 0);
    if (input.keyPressed(kKeyRight))
        c = std::min(c + 1, 9);
    if (input.keyPressed(kKeyUp))
        r = std::max(r - 1, 0);
    if (input.keyPressed(kKeyDown))
        r = std::min(r + 1, 2);
    m_keyboardKey = std::min(10 * r + c, kKeyboardKeys - 1);
    if (input.padPressed(kPadA)) {
        const int k = m_keyboardKey;
        if (k < 26 && m_search.size() <= kKeyboardTextLimit)
            m_search.push_back(kKeyboardLetters[k]);
        else if (k == 26 && m_search.size() <= kKeyboardTextLimit)
            m_search.push_back(' ');
        else if (k == 27 && !m_search.empty())
            m_search.pop_back();
        else if (k == 28)
            m_searchFocused = m_controllerKeyboardOpen = false;
        m_creativePage = 0;
        m_storagePage = 0;
        if (m_creative)
            refreshGiveableView();
        else
            refreshStorageView();
    }
    input.consumeCurrentPresses();
}

int InventoryScreen::lastCraftScroll(float height) const
{
    const size_t total = m_craftPaths.size() + m_craftReady.size() + m_craftNearUnique.size();
    const int rows = static_cast<int>((total + 6) / 7);
    return std::max(rows - visibleCraftRowsForHeight(height), 0);
}

void InventoryScreen::wheelStep(Input& input, const HudRenderer& hud)
{
    int s = input.scrollSteps();
    if (s == 0)
        return;
    m_dragMode = -1;
    m_dragSlots.clear();
    m_lastClickStack = nullptr;
    const glm::vec2 size = hud.size();

    const int h = hoveredIndex();
    if (input.keyDown(kKeyLeftAlt) || input.keyDown(kKeyRightAlt)) {
        const SlotView* v = h >= 0 ? &m_views[static_cast<size_t>(h)] : nullptr;
        if (v != nullptr && !v->palette && !v->output && !v->st->empty() &&
            m_inventory.favoriteTier(v->st->id) != Inventory::FavoriteTier::None) {
            m_inventory.cycleFavoriteTier(v->st->id, s >= 1 ? 1 : -1);
            m_storagePage = 0;
            buildLayout(hud);
            computeBounds();
            return;
        }
    }
    if (hubWheel(s)) {
        // The hub's vault and overview took the wheel.
    } else if (m_machine && !m_jadeMachine && inside(machineGuideRect(), m_pointer)) {
        const int n = static_cast<int>(Crafting::machineRecipes(m_machineMode).size());
        m_machineRecipeScroll = n == 0 ? 0 : std::clamp(m_machineRecipeScroll - s, 0, (n - 1) / 8);
    } else {
        int target = scrollTargetForPoint(inventoryPanelRect(), craftingPanelRect(size), m_pointer, craftingShown());
        if (equipmentShown() && inside(equipmentPanelRect(size), m_pointer))
            target = 0;
        if (target == 2) {
            m_craftScroll = std::clamp(m_craftScroll - s, 0, lastCraftScroll(size.y));
        } else if (target == 1 && m_creative && m_pointer.y < regionRect(RegMain).y) {
            const int n = static_cast<int>(m_giveableView.size());
            m_creativePage = n == 0 ? 0 : std::clamp(m_creativePage - s, 0, (n - 1) / 45);
        } else if (target == 1) {
            m_storagePage -= s; // clamped by the next layout
        }
    }
    buildLayout(hud);
    computeBounds();
}

bool InventoryScreen::boardClick(Input& input, const HudRenderer& hud)
{
    if (!input.mousePressed(0))
        return false;
    if (equipmentShown() && inside(equipmentPanelRect(hud.size()), m_pointer))
        return false;
    for (int m = 0; m < 3; ++m) {
        if (inside(boardModeRect(m), m_pointer)) {
            m_board.mode = m;
            m_board.dirty = true;
            m_storagePage = 0;
            input.consumeCurrentPresses();
            return true;
        }
    }
    if (m_board.mode == NoteBoard::Stacks && m_cursor.empty()) {
        const int h = hoveredIndex();
        if (h >= 0 && m_views[static_cast<size_t>(h)].note && m_views[static_cast<size_t>(h)].pile >= 1) {
            // The spread category is not saved, so the board stays clean.
            m_board.spread = m_views[static_cast<size_t>(h)].pile;
            m_storagePage = 0;
            input.consumeCurrentPresses();
            return true;
        }
    }
    return false;
}

bool InventoryScreen::startPaneGesture()
{
    const glm::vec2 size = m_layoutSize;
    const glm::vec4 panel = inventoryPanelRect();
    const glm::vec4 craft = craftingPanelRect(size);
    const glm::vec4 equip = equipmentPanelRect(size);
    auto begin = [this](int gesture, glm::vec2 origin, float scale) {
        m_paneGesture = gesture;
        m_gestureStart = m_pointer;
        m_gestureOrigin = origin;
        m_gestureScale = scale;
        return true;
    };
    if (equipmentShown()) {
        if (inside(gripOf(equip), m_pointer))
            return begin(ResizeEquipment, m_gestureOrigin, m_settings.equipmentUiScale);
        if (inside({equip.x, equip.y, equip.z, equip.z * 38.0f / 400.0f}, m_pointer))
            return begin(DragEquipment, {m_settings.equipmentUiX, m_settings.equipmentUiY}, m_gestureScale);
        if (inside(equip, m_pointer))
            return false;
    }
    const bool overCrafting = craftingShown() && inside(craft, m_pointer);
    if (craftingShown() && inside(gripOf(craft), m_pointer))
        return begin(ResizeCrafting, m_gestureOrigin, m_settings.craftingUiScale);
    if (!overCrafting && inside(gripOf(panel), m_pointer))
        return begin(ResizeInventory, m_gestureOrigin, m_settings.inventoryUiScale);
    if (craftingShown() && inside({craft.x + 18.0f, craft.y + 38.0f, craft.z - 36.0f, 28.0f}, m_pointer))
        return begin(DragCrafting, {m_settings.craftingUiX, m_settings.craftingUiY}, m_gestureScale);
    if (!overCrafting && inside({panel.x, panel.y, panel.z, 38.0f}, m_pointer))
        return begin(DragInventory, {m_settings.inventoryUiX, m_settings.inventoryUiY}, m_gestureScale);
    return false;
}

void InventoryScreen::continuePaneGesture(const Input& input, const HudRenderer& hud)
{
    const glm::vec2 d = m_pointer - m_gestureStart;
    const glm::vec2 moved = m_gestureOrigin + d;
    const float scale = std::clamp(m_gestureScale + (d.x + d.y) / 700.0f, 0.65f, 1.5f);
    switch (m_paneGesture) {
    case DragInventory:
        m_settings.inventoryUiX = moved.x;
        m_settings.inventoryUiY = moved.y;
        break;
    case ResizeInventory:
        m_settings.inventoryUiScale = scale;
        break;
    case DragCrafting:
        m_settings.craftingUiX = moved.x;
        m_settings.craftingUiY = moved.y;
        break;
    case ResizeCrafting:
        m_settings.craftingUiScale = scale;
        break;
    case DragEquipment:
        m_settings.equipmentUiX = moved.x;
        m_settings.equipmentUiY = moved.y;
        break;
    case ResizeEquipment:
        m_settings.equipmentUiScale = scale;
        break;
    default:
        break;
    }
    buildLayout(hud);
    computeBounds();
    if (input.mouseDown(0))
        return;
    // Written once per gesture, not while dragging.
    m_paneGesture = PaneNone;
    saveLayoutSettings();
}

bool InventoryScreen::clickChipsAndTabs(const HudRenderer& hud, const SlotPointer& p)
{
    const glm::vec2 size = hud.size();
    if (!p.leftPressed || (equipmentShown() && inside(equipmentPanelRect(size), m_pointer)))
        return false;
    if (m_creative) {
        for (const CreativeChip& chip : creativeCategoryChips(hud, size)) {
            if (chip.index >= 0 && chip.index <= 7 && inside(transformInventoryRect(chip.rect), m_pointer)) {
                m_creativeCategory = chip.index;
                m_creativePage = 0;
                refreshGiveableView();
                buildLayout(hud);
                computeBounds();
                return true;
            }
        }
        return false;
    }
    if (!craftingShown())
        return false;
    for (const CraftTab& tab : craftCategoryTabs(hud, size)) {
        if (tab.index >= 0 && tab.index <= 6 && inside(transformCraftRect(tab.rect, size), m_pointer)) {
            m_craftCategory = tab.index;
            m_craftScroll = 0;
            rebuildCraftLists();
            return true;
        }
    }
    return false;
}

bool InventoryScreen::clickArrowsAndCrafting(const HudRenderer& hud, const SlotPointer& p)
{
    const glm::vec2 size = hud.size();
    const bool overCrafting = craftingShown() && inside(craftingPanelRect(size), m_pointer);
    if (p.leftPressed && !overCrafting) {
        glm::vec4 up{0.0f}, down{0.0f};
        if (pageArrowRects(up, down)) {
            if (inside(up, m_pointer)) {
                --m_storagePage;
                return true;
            }
            if (inside(down, m_pointer)) {
                ++m_storagePage;
                return true;
            }
        }
        if (paletteArrowRects(up, down)) {
            if (inside(up, m_pointer)) {
                --m_creativePage;
                return true;
            }
            if (inside(down, m_pointer)) {
                ++m_creativePage;
                return true;
            }
        }
    }
    if (!craftingShown())
        return false;
    const size_t total = m_craftPaths.size() + m_craftReady.size() + m_craftNearUnique.size();
    const int rowsBeyond = static_cast<int>((total + 6) / 7) - visibleCraftRowsForHeight(size.y);
    m_craftScroll = std::clamp(m_craftScroll, 0, std::max(rowsBeyond, 0));
    if (rowsBeyond >= 1 && p.leftPressed) {
        const VerticalScrollRail rail = verticalScrollRail(craftingContentRect(size), m_craftScroll, rowsBeyond);
        if (inside(rail.up, m_pointer)) {
            --m_craftScroll;
            return true;
        }
        if (inside(rail.down, m_pointer)) {
            ++m_craftScroll;
            return true;
        }
    }
    for (const CraftCell& cell : craftCells(hud)) {
        if (!inside(cell.rect, m_pointer))
            continue;
        if ((p.leftPressed || p.rightPressed) && cell.ready)
            doCraft(cell.recipe, p.shift || p.rightPressed);
        return true; // slot handling is skipped over a cell
    }
    return false;
}

} // namespace tevak2
