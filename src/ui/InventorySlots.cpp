// What the pointer does to the inventory screen's slots: the hovered slot,
// which items a slot takes, shift-click transfers, carrying a stack, spreading
// it by dragging, the click rules with their modifier keys, and dropping the
// held stack outside the panes. The held stack leaves m_cursor only by being
// placed, stored, dropped through m_onDrop, deleted on the trash slot or
// replaced by a creative middle click.
#include "ui/InventoryScreen.h"

#include "inventory/InvOps.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "util/KeyCodes.h"
#include "ui/PointInRect.h"

#include <algorithm>

namespace tevak2 {

namespace {

constexpr float kDragTravel = 4.0f;   // under this a release keeps the stack on the pointer
constexpr double kDoubleClick = 0.3;  // seconds
constexpr int kHubVaultSlots = 20;
constexpr int kContainerSlots = 27;

// GLFW codes the slot rules read.

ItemStack fullStack(ItemId id) { return ItemStack(id, InvOps::maxStackOf(id)); }

bool sameLooseItem(const ItemStack& a, const ItemStack& b)
{
    return a.id == b.id && !a.hasCagedAnimal() && !b.hasCagedAnimal();
}

} // namespace

InventoryScreen::SlotPointer InventoryScreen::readSlotPointer(const Input& in, int hovered, double now)
{
    SlotPointer p;
    p.hovered = hovered;
    p.leftPressed = in.mousePressed(0);
    p.rightPressed = in.mousePressed(1);
    p.middlePressed = in.mousePressed(2);
    p.leftDown = in.mouseDown(0);
    p.rightDown = in.mouseDown(1);
    p.middleDown = in.mouseDown(2);
    p.shift = in.keyDown(kKeyLeftShift) || in.keyDown(kKeyRightShift);
    p.ctrl = in.keyDown(kKeyLeftControl) || in.keyDown(kKeyRightControl);
    p.alt = in.keyDown(kKeyLeftAlt) || in.keyDown(kKeyRightAlt);
    for (int k = 0; k < 9 && p.numberKey == 0; ++k) {
        if (in.keyPressed(kKey1 + k))
            p.numberKey = k + 1;
    }
    p.fPressed = in.keyPressed(kKeyF);
    p.qPressed = in.keyPressed(kKeyQ);
    p.padRightThumb = in.padPressed(kPadRightStick);
    p.padY = in.padPressed(kPadY);
    p.now = now;
    return p;
}

int InventoryScreen::hoveredIndex() const
{
    bool onEquipment = false;
    if (!m_chest && !m_machine && !m_foundry) {
        onEquipment = inside(equipmentPanelRect(m_layoutSize), m_pointer);
        // Crafting cells are not slots.
        if (!onEquipment && !m_creative && inside(craftingPanelRect(m_layoutSize), m_pointer))
            return -1;
    }
    int first = -1;
    int lastNote = -1;
    for (size_t i = 0; i < m_views.size(); ++i) {
        const SlotView& v = m_views[i];
        if (v.hidden)
            continue;
        if (onEquipment && v.region != RegArmor && v.region != RegOffhand)
            continue;
        if (!inside({v.x, v.y, v.w, v.h}, m_pointer))
            continue;
        if (v.note)
            lastNote = static_cast<int>(i);
        else if (first < 0)
            first = static_cast<int>(i);
    }
    return lastNote >= 0 ? lastNote : first;
}

bool InventoryScreen::slotAccepts(const SlotView& view, uint16_t item) const
{
    if (item == ITEM_NONE)
        return true;
    if (view.accept >= 1 && view.accept <= 5)
        return ItemRegistry::get(item).armorSlot == view.accept;
    if (view.accept == 7)
        return Inventory::isCompassItem(item);
    // The hub's page slots only show its vault, which keeps items by id and
    // count: an animal put there would be written over.
    if (view.region == RegContainer && m_jadeMachine && m_machineBlock == BlockId::MachineManagementHub)
        return item != items::AnimalCage;
    return true;
}

std::vector<ItemStack*> InventoryScreen::playerSlots(bool storageFirst) const
{
    std::vector<ItemStack*> storage = m_inventory.storagePointers();
    std::vector<ItemStack*> hotbar = m_inventory.hotbarPointers();
    std::vector<ItemStack*>& first = storageFirst ? storage : hotbar;
    const std::vector<ItemStack*>& second = storageFirst ? hotbar : storage;
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

bool InventoryScreen::pointerOverPanes() const
{
    if (inside(inventoryPanelRect(), m_pointer))
        return true;
    if (equipmentShown() && inside(equipmentPanelRect(m_layoutSize), m_pointer))
        return true;
    return craftingShown() && inside(craftingPanelRect(m_layoutSize), m_pointer);
}

// An animal travels whole with its record; anything else by item and count.
void InventoryScreen::moveToInventory(ItemStack& s)
{
    if (s.hasCagedAnimal()) {
        if (m_inventory.addToStorage(s) <= 0)
            s = ItemStack{};
        return;
    }
    const int rest = m_inventory.add(s.id, s.count);
    if (rest <= 0)
        s = ItemStack{};
    else
        s.count = rest;
}

void InventoryScreen::moveToStorage(ItemStack& s)
{
    const int rest = s.hasCagedAnimal() ? m_inventory.addToStorage(s) : m_inventory.addToStorage(s.id, s.count);
    if (rest <= 0)
        s = ItemStack{};
    else
        s.count = rest;
}

void InventoryScreen::moveIntoTargets(ItemStack& s, const std::vector<ItemStack*>& targets)
{
    if (targets.empty())
        return;
    InvOps::moveInto(s, targets);
    m_inventory.normalizeStorage();
}

void InventoryScreen::quickMove(const SlotView& view)
{
    ItemStack& s = *view.st;
    if (view.locked || s.empty())
        return;
    auto range = [](ItemStack* first, int n) {
        std::vector<ItemStack*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(first + i);
        return out;
    };
    auto isMachineStack = [&](int n) {
        return m_machineSlots != nullptr && view.st >= m_machineSlots && view.st < m_machineSlots + n;
    };

    if (m_chest) {
        if (view.region == RegContainer)
            moveToInventory(s);
        else if (m_chestSlots != nullptr)
            moveIntoTargets(s, range(m_chestSlots, m_pouch ? 1 : kContainerSlots));
        return;
    }
    if (m_machine && m_jadeMachine) {
        if (view.region == RegContainer) {
            moveToInventory(s);
            return;
        }
        const int n = m_machineBlock == BlockId::MachineManagementHub ? kHubVaultSlots
                                                                     : JadeMachines::inputSlots(m_machineBlock);
        if (n > 0 && m_machineSlots != nullptr)
            moveIntoTargets(s, range(m_machineSlots, std::min(n, kContainerSlots)));
        return;
    }
    if (m_machine) {
        if (isMachineStack(3)) {
            moveToInventory(s);
            return;
        }
        if (m_machineSlots == nullptr)
            return;
        // Only into the slots the machine shows: elen machines have no fuel slot,
        // the derrick and the combustion chamber no input.
        std::vector<ItemStack*> targets;
        if (Crafting::isFuel(s.id) && !machineIsElenPowered(m_machineMode))
            targets.push_back(m_machineSlots + 1);
        if (m_machineMode != MachineMode::Combustion && m_machineMode != MachineMode::Derrick)
            targets.push_back(m_machineSlots + 0);
        moveIntoTargets(s, targets);
        return;
    }
    if (m_foundry) {
        if (isMachineStack(4))
            moveToInventory(s);
        else if (m_machineSlots != nullptr)
            moveIntoTargets(s, s.id == items::LavaBucket ? range(m_machineSlots + 3, 1) : range(m_machineSlots, 2));
        return;
    }
    // The own inventory, the forge and the library.
    if (view.region == RegHotbar)
        moveToStorage(s);
    else if (m_creative || view.region == RegMain)
        moveIntoTargets(s, m_inventory.hotbarPointers());
    else if (view.region == RegArmor || view.region == RegOffhand)
        moveToInventory(s);
}

bool InventoryScreen::carryRelease(const SlotPointer& p)
{
    if (m_pressButton < 0)
        return false;
    const bool down = m_pressButton == 0 ? p.leftDown : m_pressButton == 1 ? p.rightDown : false;
    if (down)
        return true;
    m_pressButton = -1;
    const glm::vec2 travel = m_pointer - m_pressPos;
    if (travel.x * travel.x + travel.y * travel.y < kDragTravel * kDragTravel || m_cursor.empty())
        return true;

    if (p.hovered < 0 || p.hovered >= static_cast<int>(m_views.size())) {
        if (!pointerOverPanes() && m_onDrop) {
            m_onDrop(m_cursor);
            m_cursor = ItemStack{};
        }
    } else {
        const SlotView& v = m_views[static_cast<size_t>(p.hovered)];
        ItemStack& s = *v.st;
        if (v.region == RegTrash) {
            m_cursor = ItemStack{};
        } else if (v.palette || v.output || v.locked || !slotAccepts(v, m_cursor.id)) {
            // Refused: the stack stays on the pointer.
        } else if (v.region != RegMain) {
            InvOps::placeAll(s, m_cursor);
        } else {
            if (v.drop || s.empty() || sameLooseItem(s, m_cursor)) {
                const int rest = m_inventory.addToStorage(m_cursor);
                if (rest <= 0)
                    m_cursor = ItemStack{};
                else
                    m_cursor.count = rest;
            } else {
                InvOps::placeAll(s, m_cursor);
            }
            m_inventory.normalizeStorage();
        }
    }
    m_lastClickStack = nullptr;
    m_lastClickTime = -100.0;
    return true;
}

bool InventoryScreen::shiftDrag(const SlotPointer& p)
{
    const int h = p.hovered;
    // Not while a spread collects slots: a move could shift the storage under them.
    if (m_dragMode >= 0 || h < 0 || h >= static_cast<int>(m_views.size()) || !p.shift || !p.leftDown ||
        h == m_quickMoveIndex)
        return false;
    const SlotView& v = m_views[static_cast<size_t>(h)];
    const ItemStack& s = *v.st;
    if (v.locked || v.palette || v.drop || s.empty())
        return false;
    const bool takeOutput =
        (m_machine || m_foundry) && (m_jadeMachine || (m_machineSlots != nullptr && v.st == m_machineSlots + 2));
    if (v.output && !takeOutput)
        return false;
    m_quickMoveIndex = h;
    const SlotView moved = v; // quickMove may normalise the storage under m_views
    quickMove(moved);
    return true;
}

bool InventoryScreen::dragStep(const SlotPointer& p)
{
    if (m_dragMode < 0)
        return false;
    const bool down = m_dragMode == 0 ? p.leftDown : m_dragMode == 1 ? p.rightDown : p.middleDown;
    if (down) {
        const int h = p.hovered;
        if (h < 0 || h >= static_cast<int>(m_views.size()))
            return true;
        const SlotView& v = m_views[static_cast<size_t>(h)];
        ItemStack* s = v.st;
        const bool fits = s->empty() || (!m_cursor.empty() && s->id == m_cursor.id);
        if (!v.output && !v.palette && !v.locked && !v.drop && slotAccepts(v, m_cursor.id) && fits &&
            std::find(m_dragSlots.begin(), m_dragSlots.end(), s) == m_dragSlots.end())
            m_dragSlots.push_back(s);
        return true;
    }
    if (m_dragMode == 2) {
        if (m_creative && !m_cursor.empty()) {
            for (ItemStack* s : m_dragSlots)
                *s = fullStack(m_cursor.id);
        }
    } else if (m_dragSlots.size() >= 2) {
        InvOps::distribute(m_cursor, m_dragSlots, m_dragMode == 0);
    } else if (m_dragSlots.size() == 1) {
        if (m_dragMode == 1)
            InvOps::placeOne(*m_dragSlots.front(), m_cursor);
        else
            InvOps::placeAll(*m_dragSlots.front(), m_cursor);
    }
    m_dragMode = -1;
    m_dragSlots.clear();
    m_lastClickStack = nullptr;
    m_inventory.normalizeStorage();
    return true;
}

bool InventoryScreen::clickTrash(const SlotPointer& p)
{
    const bool press = p.leftPressed || p.rightPressed;
    if (p.shift && press) {
        m_inventory.clearAll();
        m_cursor = ItemStack{};
        m_trashSlot = ItemStack{};
        m_dragMode = -1;
        m_dragSlots.clear();
    } else if (press && !m_cursor.empty()) {
        // Destroyed, not stored.
        if (p.rightPressed && m_cursor.count >= 2)
            --m_cursor.count;
        else
            m_cursor = ItemStack{};
    }
    return true;
}

bool InventoryScreen::clickIntoBackpack(const SlotView& v, const SlotPointer& p)
{
    if (!v.drop && !(v.region == RegMain && v.st->empty() && p.leftPressed))
        return false;
    if ((p.leftPressed || p.rightPressed) && !m_cursor.empty()) {
        ItemStack part = m_cursor;
        part.count = p.leftPressed ? m_cursor.count : 1;
        const int stored = part.count - std::max(m_inventory.addToStorage(part), 0);
        m_cursor.count -= stored;
        if (m_cursor.count <= 0)
            m_cursor = ItemStack{};
        if (stored > 0) {
            m_lastClickStack = nullptr;
            m_lastClickTime = -100.0;
        }
    }
    return true;
}

bool InventoryScreen::clickModified(const SlotView& v, const SlotPointer& p)
{
    ItemStack& s = *v.st;
    if (!p.rightPressed || s.empty() || v.palette || v.output)
        return false;
    if (p.ctrl) {
        if (s.id == m_discardArmed) {
            s = ItemStack{};
            m_discardArmed = ITEM_NONE;
            m_inventory.normalizeStorage();
        } else {
            m_discardArmed = s.id;
        }
        return true;
    }
    if (p.alt) {
        m_inventory.toggleFavorite(s.id);
        return true;
    }
    return false;
}

bool InventoryScreen::clickHotkeys(const SlotView& v, const SlotPointer& p)
{
    ItemStack& s = *v.st;
    // A number key swaps with that hotbar slot, F with the offhand.
    auto swapWith = [&](ItemStack& target) {
        if (v.palette) {
            if (!s.empty())
                target = fullStack(s.id);
        } else if (slotAccepts(v, target.id) || target.empty()) {
            std::swap(s, target);
            m_inventory.normalizeStorage();
        }
    };
    if (p.numberKey >= 1 && p.numberKey <= 9) {
        if (!v.output)
            swapWith(m_inventory.slot(p.numberKey - 1));
        return true;
    }
    if (p.fPressed && !v.output) {
        swapWith(m_inventory.offhand());
        return true;
    }
    const bool padDrop = p.padRightThumb && !m_creative;
    if ((p.qPressed || padDrop) && !s.empty() && !v.palette && !v.output) {
        const int n = p.ctrl || padDrop ? s.count : 1;
        if (m_onDrop) {
            ItemStack dropped = s;
            dropped.count = n;
            m_onDrop(dropped);
            s.count -= n;
            if (s.count <= 0)
                s = ItemStack{};
        }
        m_inventory.normalizeStorage();
        return true;
    }
    return false;
}

bool InventoryScreen::clickOutputOrQuickMove(const SlotView& v, const SlotPointer& p)
{
    ItemStack& s = *v.st;
    const bool quick = ((p.shift && (p.leftPressed || p.rightPressed)) || p.padY) && !v.palette;
    if (quick) {
        const bool stackTwo = m_machineSlots != nullptr && v.st == m_machineSlots + 2;
        if (!v.output || (m_machine && m_jadeMachine) || ((m_machine || m_foundry) && stackTwo)) {
            const SlotView moved = v;
            quickMove(moved);
            return true;
        }
    }
    if (!v.output || !p.leftPressed || !(m_machine || m_foundry))
        return false;
    if (m_jadeMachine) {
        if (m_cursor.empty()) {
            m_cursor = s;
            s = ItemStack{};
        } else if (!s.empty() && m_cursor.id == s.id &&
                   static_cast<int64_t>(m_cursor.count) + s.count <= InvOps::maxStackOf(s.id)) {
            m_cursor.count += s.count;
            s = ItemStack{};
        }
    } else {
        doFurnaceTake();
    }
    return true;
}

bool InventoryScreen::clickPalette(const SlotView& v, const SlotPointer& p)
{
    if (!v.palette)
        return false;
    const ItemStack& s = *v.st;
    if (!(p.leftPressed || p.rightPressed) || s.empty())
        return true; // library cells take nothing
    if (p.shift) {
        m_inventory.addCollected(s.id, InvOps::maxStackOf(s.id));
        return true;
    }
    if (!m_cursor.empty()) {
        const int rest = m_inventory.addToStorage(m_cursor);
        if (rest > 0) {
            m_cursor.count = rest; // never replaced while any of it is left
            return true;
        }
    }
    m_cursor = ItemStack(s.id, p.leftPressed ? InvOps::maxStackOf(s.id) : 1);
    m_pressButton = p.leftPressed ? 0 : 1;
    m_pressPos = m_pointer;
    return true;
}

void InventoryScreen::clickPickOrDrag(const SlotView& v, const SlotPointer& p)
{
    ItemStack& s = *v.st;
    if (!slotAccepts(v, m_cursor.id))
        return;
    if (m_cursor.empty()) {
        if (s.empty())
            return;
        if (p.leftPressed) {
            m_cursor = s;
            s = ItemStack{};
            m_pressButton = 0;
            m_pressPos = m_pointer;
            m_lastClickTime = p.now;
            m_lastClickItem = m_cursor.id;
            m_lastClickStack = &s;
        } else if (p.rightPressed) {
            InvOps::grabHalf(s, m_cursor);
            m_pressButton = 1;
            m_pressPos = m_pointer;
        }
        return;
    }
    // Take-only slots never start a spread that would place into them.
    if (v.output)
        return;
    if (p.leftPressed) {
        if (&s == m_lastClickStack && p.now - m_lastClickTime < kDoubleClick && m_cursor.id == m_lastClickItem) {
            std::vector<ItemStack*> gather = playerSlots(true);
            if (m_chest && m_chestSlots != nullptr) {
                for (int i = 0; i < (m_pouch ? 1 : kContainerSlots); ++i)
                    gather.push_back(m_chestSlots + i);
            }
            InvOps::collect(m_cursor, gather);
            m_lastClickTime = -100.0;
            return;
        }
        m_dragMode = 0;
        m_dragSlots.assign(1, &s);
        m_lastClickTime = p.now;
        m_lastClickItem = m_cursor.id;
        m_lastClickStack = &s;
    } else if (p.rightPressed) {
        m_dragMode = 1;
        m_dragSlots.assign(1, &s);
    }
}

void InventoryScreen::slotClick(const SlotPointer& p)
{
    if (p.hovered < 0 || p.hovered >= static_cast<int>(m_views.size()))
        return;
    // A copy: the rules may normalise the storage that m_views points into.
    const SlotView v = m_views[static_cast<size_t>(p.hovered)];
    if (v.region == RegTrash) {
        clickTrash(p);
        return;
    }
    if (v.locked || clickIntoBackpack(v, p) || clickModified(v, p) || clickHotkeys(v, p))
        return;
    if (p.middlePressed && m_creative) {
        if (!v.st->empty()) {
            m_cursor = fullStack(v.st->id);
            m_dragMode = 2;
            m_dragSlots.clear();
        }
        return;
    }
    if (clickOutputOrQuickMove(v, p) || clickPalette(v, p))
        return;
    clickPickOrDrag(v, p);
}

void InventoryScreen::outsideDrop(const SlotPointer& p)
{
    if (m_cursor.empty() || !m_onDrop || pointerOverPanes())
        return;
    if (p.leftPressed) {
        m_onDrop(m_cursor);
        m_cursor = ItemStack{};
    } else if (p.rightPressed) {
        ItemStack one = m_cursor;
        one.count = 1;
        m_onDrop(one);
        if (--m_cursor.count <= 0)
            m_cursor = ItemStack{};
    }
}

} // namespace tevak2
