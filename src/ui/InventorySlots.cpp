// What the pointer does to the inventory screen's slots: the hovered slot,
// which items a slot takes, shift-click transfers, carrying a stack, spreading
// it by dragging, the click rules with their modifier keys, and dropping the
// held stack outside the panes. The held stack leaves cursor_ only by being
// placed, stored, dropped through onDrop_, deleted on the trash slot or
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

// Measured in the units of pointer_ and compared squared: a move of 3 by 2 gives 13, under 16, and
// counts as a click, while 3 by 3 gives 18 and counts as a carry.
constexpr float kDragTravel = 4.0f;   // under this a release keeps the stack on the pointer
constexpr double kDoubleClick = 0.3;  // seconds
constexpr int kHubVaultSlots = 20;
// Length of a chest's array and the cap on a Jade machine's inputs. A pouch is reached through
// chestSlots_ too but holds one stack, so code that walks chestSlots_ has to test pouch_ first.
constexpr int kContainerSlots = 27;

// GLFW codes the slot rules read.

ItemStack fullStack(ItemId id) { return ItemStack(id, InvOps::maxStackOf(id)); }

// Two cages share an id but each can hold its own animal record, which a merge by count would
// lose, so an occupied cage matches nothing, not even another cage.
bool sameLooseItem(const ItemStack& a, const ItemStack& b)
{
    return a.id == b.id && !a.hasCagedAnimal() && !b.hasCagedAnimal();
}

} // namespace

// Reads the whole input once, so the slot rules of a frame judge the same buttons and modifiers.
// The pressed flags start an action; the down flags tell carryRelease, shiftDrag and dragStep
// whether it is still going on.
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
    // The loop stops at the first hit, so the lowest of several number keys wins. Key 5 is found
    // at k = 4 and stored as 5, which clickHotkeys turns back into hotbar slot 4.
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

// Views may overlap, so the order of the tests decides. Among notes the last one in views_ wins,
// among other slots the first, and a note beats a plain slot.
int InventoryScreen::hoveredIndex() const
{
    bool onEquipment = false;
    if (!chest_ && !machine_ && !foundry_) {
        onEquipment = inside(equipmentPanelRect(layoutSize_), pointer_);
        // Crafting cells are not slots.
        if (!onEquipment && !creative_ && inside(craftingPanelRect(layoutSize_), pointer_))
            return -1;
    }
    int first = -1;
    int lastNote = -1;
    for (size_t i = 0; i < views_.size(); ++i) {
        const SlotView& v = views_[i];
        // Locked views are still reported as hovered, which is why the slot actions test locked
        // for themselves.
        if (v.hidden)
            continue;
        // The equipment pane covers whatever lies beneath it: while the pointer is on it, slots of
        // other regions cannot be hit.
        if (onEquipment && v.region != RegArmor && v.region != RegOffhand)
            continue;
        if (!inside({v.x, v.y, v.w, v.h}, pointer_))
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
    // The empty id passes everywhere, so an empty hand gets through the check in clickPickOrDrag
    // and can take a piece out of an armour slot.
    if (item == ITEM_NONE)
        return true;
    if (view.accept >= 1 && view.accept <= 5)
        return ItemRegistry::get(item).armorSlot == view.accept;
    if (view.accept == 7)
        return Inventory::isCompassItem(item);
    // The hub's page slots only show its vault, which keeps items by id and
    // count: an animal put there would be written over.
    if (view.region == RegContainer && jadeMachine_ && machineBlock_ == BlockId::MachineManagementHub)
        return item != items::AnimalCage;
    return true;
}

// The order of the list is the order in which the slots are offered to the stack helpers. The
// pointers lead into the live inventory and must not be kept across a change of the storage.
std::vector<ItemStack*> InventoryScreen::playerSlots(bool storageFirst) const
{
    std::vector<ItemStack*> storage = inventory_.storagePointers();
    std::vector<ItemStack*> hotbar = inventory_.hotbarPointers();
    std::vector<ItemStack*>& first = storageFirst ? storage : hotbar;
    const std::vector<ItemStack*>& second = storageFirst ? hotbar : storage;
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Covers the panes' whole area, gaps between slots included, so a click that just misses a slot
// does not throw the held stack into the world.
bool InventoryScreen::pointerOverPanes() const
{
    if (inside(inventoryPanelRect(), pointer_))
        return true;
    if (equipmentShown() && inside(equipmentPanelRect(layoutSize_), pointer_))
        return true;
    return craftingShown() && inside(craftingPanelRect(layoutSize_), pointer_);
}

// An animal travels whole with its record; anything else by item and count.
void InventoryScreen::moveToInventory(ItemStack& s)
{
    if (s.hasCagedAnimal()) {
        // A cage that finds no room stays in its slot untouched, since there is no part of it to
        // leave behind.
        if (inventory_.addToStorage(s) <= 0)
            s = ItemStack{};
        return;
    }
    const int rest = inventory_.add(s.id, s.count);
    if (rest <= 0)
        s = ItemStack{};
    else
        s.count = rest;
}

void InventoryScreen::moveToStorage(ItemStack& s)
{
    // The result is what did not fit: for a stack of 64 and a rest of 10, 54 were stored and s
    // keeps 10. A rest of zero clears s entirely, so no id is left behind with a count of zero.
    const int rest = s.hasCagedAnimal() ? inventory_.addToStorage(s) : inventory_.addToStorage(s.id, s.count);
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
    // The source may itself be a backpack stack that is now empty. Normalising can shift the
    // stacks s refers to, so callers return without reading s again.
    inventory_.normalizeStorage();
}

// The order of the branches matters: a Jade machine has machine_ set as well, so its case must
// come before the plain machine's. Within a branch the stack's place gives the direction, out of
// the container into the inventory or the other way.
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
    // Tests by address whether the stack is one of the machine's first n: 3 covers input, fuel and
    // output, 4 the foundry's slots. The null test comes first because the range needs a real
    // array.
    auto isMachineStack = [&](int n) {
        return machineSlots_ != nullptr && view.st >= machineSlots_ && view.st < machineSlots_ + n;
    };

    if (chest_) {
        if (view.region == RegContainer)
            moveToInventory(s);
        else if (chestSlots_ != nullptr)
            moveIntoTargets(s, range(chestSlots_, pouch_ ? 1 : kContainerSlots));
        return;
    }
    if (machine_ && jadeMachine_) {
        if (view.region == RegContainer) {
            moveToInventory(s);
            return;
        }
        const int n = machineBlock_ == BlockId::MachineManagementHub ? kHubVaultSlots
                                                                     : JadeMachines::inputSlots(machineBlock_);
        // A machine without inputs takes nothing, and the cap keeps the range inside the array of
        // 27. Output slots are not among the targets.
        if (n > 0 && machineSlots_ != nullptr)
            moveIntoTargets(s, range(machineSlots_, std::min(n, kContainerSlots)));
        return;
    }
    if (machine_) {
        if (isMachineStack(3)) {
            moveToInventory(s);
            return;
        }
        if (machineSlots_ == nullptr)
            return;
        // Only into the slots the machine shows: elen machines have no fuel slot,
        // the derrick and the combustion chamber no input.
        std::vector<ItemStack*> targets;
        // The fuel slot is listed before the input, so an item that could go into either has the
        // fuel slot first. If neither applies, as with a non-fuel item at the combustion chamber,
        // the list stays empty and the stack does not move.
        if (Crafting::isFuel(s.id) && !machineIsElenPowered(machineMode_))
            targets.push_back(machineSlots_ + 1);
        if (machineMode_ != MachineMode::Combustion && machineMode_ != MachineMode::Derrick)
            targets.push_back(machineSlots_ + 0);
        moveIntoTargets(s, targets);
        return;
    }
    if (foundry_) {
        // Lava buckets go to slot 3 and everything else to slots 0 and 1. Slot 2 is the output, so
        // nothing is moved into it.
        if (isMachineStack(4))
            moveToInventory(s);
        else if (machineSlots_ != nullptr)
            moveIntoTargets(s, s.id == items::LavaBucket ? range(machineSlots_ + 3, 1) : range(machineSlots_, 2));
        return;
    }
    // The own inventory, the forge and the library.
    if (view.region == RegHotbar)
        moveToStorage(s);
    else if (creative_ || view.region == RegMain)
        moveIntoTargets(s, inventory_.hotbarPointers());
    else if (view.region == RegArmor || view.region == RegOffhand)
        moveToInventory(s);
}

// Follows a stack picked up by clickPickOrDrag or clickPalette while the same button stays down.
// It uses up those frames and the one of the release, so no click rule acts on the slots passed on
// the way.
bool InventoryScreen::carryRelease(const SlotPointer& p)
{
    if (pressButton_ < 0)
        return false;
    const bool down = pressButton_ == 0 ? p.leftDown : pressButton_ == 1 ? p.rightDown : false;
    if (down)
        return true;
    pressButton_ = -1;
    const glm::vec2 travel = pointer_ - pressPos_;
    // A release near the press leaves the stack on the pointer, to be placed by a later click. The
    // double-click memory is kept on this path, because the second click needs it.
    if (travel.x * travel.x + travel.y * travel.y < kDragTravel * kDragTravel || cursor_.empty())
        return true;

    if (p.hovered < 0 || p.hovered >= static_cast<int>(views_.size())) {
        // Without a drop hook, or over a gap in a pane, the stack stays held instead of vanishing.
        if (!pointerOverPanes() && onDrop_) {
            onDrop_(cursor_);
            cursor_ = ItemStack{};
        }
    } else {
        const SlotView& v = views_[static_cast<size_t>(p.hovered)];
        ItemStack& s = *v.st;
        if (v.region == RegTrash) {
            cursor_ = ItemStack{};
        } else if (v.palette || v.output || v.locked || !slotAccepts(v, cursor_.id)) {
            // Refused: the stack stays on the pointer.
        } else if (v.region != RegMain) {
            InvOps::placeAll(s, cursor_);
        } else {
            // On a free cell or a stack of the same item the storage chooses the place, not the
            // cell under the pointer. With 40 held and a rest of 8, 32 are stored and 8 stay on
            // the pointer.
            if (v.drop || s.empty() || sameLooseItem(s, cursor_)) {
                const int rest = inventory_.addToStorage(cursor_);
                if (rest <= 0)
                    cursor_ = ItemStack{};
                else
                    cursor_.count = rest;
            } else {
                InvOps::placeAll(s, cursor_);
            }
            inventory_.normalizeStorage();
        }
    }
    // Forgets the last click, so that a press soon after this drop is not taken for the second
    // half of a double click.
    lastClickStack_ = nullptr;
    lastClickTime_ = -100.0;
    return true;
}

// Moves one stack for each slot the pointer sweeps over with shift and the left button held.
// quickMoveIndex_ names the slot handled last, so resting on it does not repeat the move every
// frame.
bool InventoryScreen::shiftDrag(const SlotPointer& p)
{
    const int h = p.hovered;
    // Not while a spread collects slots: a move could shift the storage under them.
    if (dragMode_ >= 0 || h < 0 || h >= static_cast<int>(views_.size()) || !p.shift || !p.leftDown ||
        h == quickMoveIndex_)
        return false;
    const SlotView& v = views_[static_cast<size_t>(h)];
    const ItemStack& s = *v.st;
    if (v.locked || v.palette || v.drop || s.empty())
        return false;
    // At a Jade machine every output may be swept out; at the other machines and the foundry only
    // stack 2 may.
    const bool takeOutput =
        (machine_ || foundry_) && (jadeMachine_ || (machineSlots_ != nullptr && v.st == machineSlots_ + 2));
    if (v.output && !takeOutput)
        return false;
    quickMoveIndex_ = h;
    const SlotView moved = v; // quickMove may normalise the storage under views_
    quickMove(moved);
    return true;
}

// Collects slots while the button that began the spread is held and places on release, since the
// shares depend on how many slots were crossed. dragMode_ is 0 for left, 1 for right and 2 for the
// creative middle drag.
bool InventoryScreen::dragStep(const SlotPointer& p)
{
    if (dragMode_ < 0)
        return false;
    const bool down = dragMode_ == 0 ? p.leftDown : dragMode_ == 1 ? p.rightDown : p.middleDown;
    if (down) {
        const int h = p.hovered;
        if (h < 0 || h >= static_cast<int>(views_.size()))
            return true;
        const SlotView& v = views_[static_cast<size_t>(h)];
        ItemStack* s = v.st;
        const bool fits = s->empty() || (!cursor_.empty() && s->id == cursor_.id);
        // A slot is listed once however often the pointer crosses it; a second entry would count
        // it twice when the stack is shared out.
        if (!v.output && !v.palette && !v.locked && !v.drop && slotAccepts(v, cursor_.id) && fits &&
            std::find(dragSlots_.begin(), dragSlots_.end(), s) == dragSlots_.end())
            dragSlots_.push_back(s);
        return true;
    }
    if (dragMode_ == 2) {
        if (creative_ && !cursor_.empty()) {
            // Each crossed slot gets a full stack and the held one is not used up.
            for (ItemStack* s : dragSlots_)
                *s = fullStack(cursor_.id);
        }
    } else if (dragSlots_.size() >= 2) {
        InvOps::distribute(cursor_, dragSlots_, dragMode_ == 0);
    } else if (dragSlots_.size() == 1) {
        // A drag that stayed on one slot is an ordinary click: right places one item, left as much
        // as placeAll puts down.
        if (dragMode_ == 1)
            InvOps::placeOne(*dragSlots_.front(), cursor_);
        else
            InvOps::placeAll(*dragSlots_.front(), cursor_);
    }
    dragMode_ = -1;
    // The list is emptied before the storage is normalised, because its pointers may no longer
    // name the same stacks afterwards.
    dragSlots_.clear();
    lastClickStack_ = nullptr;
    inventory_.normalizeStorage();
    return true;
}

bool InventoryScreen::clickTrash(const SlotPointer& p)
{
    // Shift empties the inventory as well as the hand, and ends a running spread whose slots were
    // just cleared. Without shift, right destroys one item, 5 becoming 4, and left the whole
    // stack.
    const bool press = p.leftPressed || p.rightPressed;
    if (p.shift && press) {
        inventory_.clearAll();
        cursor_ = ItemStack{};
        trashSlot_ = ItemStack{};
        dragMode_ = -1;
        dragSlots_.clear();
    } else if (press && !cursor_.empty()) {
        // Destroyed, not stored.
        if (p.rightPressed && cursor_.count >= 2)
            --cursor_.count;
        else
            cursor_ = ItemStack{};
    }
    return true;
}

bool InventoryScreen::clickIntoBackpack(const SlotView& v, const SlotPointer& p)
{
    // A drop cell claims every input, even with an empty hand, so later rules do not see it. An
    // ordinary empty backpack cell is claimed for a left press only; a right press goes on and may
    // start a spread.
    if (!v.drop && !(v.region == RegMain && v.st->empty() && p.leftPressed))
        return false;
    if ((p.leftPressed || p.rightPressed) && !cursor_.empty()) {
        ItemStack part = cursor_;
        part.count = p.leftPressed ? cursor_.count : 1;
        // Works out what went in from what came back: 40 offered with a rest of 8 means 32 stored,
        // and a right click offers 1. A negative rest counts as 0, so no more is subtracted than
        // was offered.
        const int stored = part.count - std::max(inventory_.addToStorage(part), 0);
        cursor_.count -= stored;
        if (cursor_.count <= 0)
            cursor_ = ItemStack{};
        if (stored > 0) {
            lastClickStack_ = nullptr;
            lastClickTime_ = -100.0;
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
        // Deleting takes two clicks: the first arms the item, the second removes the stack. The
        // arming is by item id, not by slot, and a click on a different item arms that one
        // instead.
        if (s.id == discardArmed_) {
            s = ItemStack{};
            discardArmed_ = ITEM_NONE;
            inventory_.normalizeStorage();
        } else {
            discardArmed_ = s.id;
        }
        return true;
    }
    if (p.alt) {
        inventory_.toggleFavorite(s.id);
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
            // A library cell is copied, not swapped, so its endless source stays and the target's
            // former content is replaced.
            if (!s.empty())
                target = fullStack(s.id);
        } else if (slotAccepts(v, target.id) || target.empty()) {
            // The test looks at what would enter the hovered slot: an armour slot refuses an
            // unsuitable hotbar item, but an empty hotbar slot can take the armour off.
            std::swap(s, target);
            inventory_.normalizeStorage();
        }
    };
    if (p.numberKey >= 1 && p.numberKey <= 9) {
        if (!v.output)
            swapWith(inventory_.slot(p.numberKey - 1));
        return true;
    }
    if (p.fPressed && !v.output) {
        swapWith(inventory_.offhand());
        return true;
    }
    const bool padDrop = p.padRightThumb && !creative_;
    if ((p.qPressed || padDrop) && !s.empty() && !v.palette && !v.output) {
        // Q drops one item, ctrl with Q or the gamepad stick the whole stack. The count is taken
        // off only after the hook received its copy, so without a hook nothing is lost.
        const int n = p.ctrl || padDrop ? s.count : 1;
        if (onDrop_) {
            ItemStack dropped = s;
            dropped.count = n;
            onDrop_(dropped);
            s.count -= n;
            if (s.count <= 0)
                s = ItemStack{};
        }
        inventory_.normalizeStorage();
        return true;
    }
    return false;
}

bool InventoryScreen::clickOutputOrQuickMove(const SlotView& v, const SlotPointer& p)
{
    ItemStack& s = *v.st;
    const bool quick = ((p.shift && (p.leftPressed || p.rightPressed)) || p.padY) && !v.palette;
    if (quick) {
        const bool stackTwo = machineSlots_ != nullptr && v.st == machineSlots_ + 2;
        // An output slot allows the quick move at a Jade machine or on stack 2; other take-only
        // slots fall through to the rules below.
        if (!v.output || (machine_ && jadeMachine_) || ((machine_ || foundry_) && stackTwo)) {
            const SlotView moved = v;
            quickMove(moved);
            return true;
        }
    }
    if (!v.output || !p.leftPressed || !(machine_ || foundry_))
        return false;
    if (jadeMachine_) {
        if (cursor_.empty()) {
            cursor_ = s;
            s = ItemStack{};
        } else if (!s.empty() && cursor_.id == s.id &&
                   static_cast<int64_t>(cursor_.count) + s.count <= InvOps::maxStackOf(s.id)) {
            // Taken whole or not at all: with a limit of 64, 50 held and 14 made fit, 50 and 15 do
            // not. The sum is formed in 64 bits, so large counts cannot overflow before the
            // comparison.
            cursor_.count += s.count;
            s = ItemStack{};
        }
    } else {
        doFurnaceTake();
    }
    // Ends the click even when nothing fitted, so a press on an output does not begin a spread.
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
        // Goes straight to the inventory and leaves the held stack alone.
        inventory_.addCollected(s.id, InvOps::maxStackOf(s.id));
        return true;
    }
    if (!cursor_.empty()) {
        const int rest = inventory_.addToStorage(cursor_);
        if (rest > 0) {
            cursor_.count = rest; // never replaced while any of it is left
            return true;
        }
    }
    cursor_ = ItemStack(s.id, p.leftPressed ? InvOps::maxStackOf(s.id) : 1);
    // Hands the new stack to carryRelease, so it can be dragged from the library to a slot in one
    // movement as well as by two clicks.
    pressButton_ = p.leftPressed ? 0 : 1;
    pressPos_ = pointer_;
    return true;
}

void InventoryScreen::clickPickOrDrag(const SlotView& v, const SlotPointer& p)
{
    ItemStack& s = *v.st;
    if (!slotAccepts(v, cursor_.id))
        return;
    if (cursor_.empty()) {
        if (s.empty())
            return;
        if (p.leftPressed) {
            cursor_ = s;
            s = ItemStack{};
            pressButton_ = 0;
            pressPos_ = pointer_;
            // Remembers the pick-up for the double click. If a hotbar stack is lifted at 10.0 and
            // its slot pressed again at 10.2, the gap is under 0.3 and the press gathers more of
            // the item instead of placing it.
            lastClickTime_ = p.now;
            lastClickItem_ = cursor_.id;
            lastClickStack_ = &s;
        } else if (p.rightPressed) {
            // Half of the stack goes to the pointer, and the right button now has to be released
            // before another rule acts.
            InvOps::grabHalf(s, cursor_);
            pressButton_ = 1;
            pressPos_ = pointer_;
        }
        return;
    }
    // Take-only slots never start a spread that would place into them.
    if (v.output)
        return;
    if (p.leftPressed) {
        // The remembered address is compared, not read through, so it does no harm if the storage
        // has shifted since. The item test rejects a press made after the held stack was changed
        // for another.
        if (&s == lastClickStack_ && p.now - lastClickTime_ < kDoubleClick && cursor_.id == lastClickItem_) {
            std::vector<ItemStack*> gather = playerSlots(true);
            if (chest_ && chestSlots_ != nullptr) {
                for (int i = 0; i < (pouch_ ? 1 : kContainerSlots); ++i)
                    gather.push_back(chestSlots_ + i);
            }
            InvOps::collect(cursor_, gather);
            lastClickTime_ = -100.0;
            return;
        }
        dragMode_ = 0;
        // Nothing is placed yet; dragStep does that on release. The pressed slot enters without
        // the same-item test, so a single click on a different item still reaches placeAll.
        dragSlots_.assign(1, &s);
        lastClickTime_ = p.now;
        lastClickItem_ = cursor_.id;
        lastClickStack_ = &s;
    } else if (p.rightPressed) {
        dragMode_ = 1;
        dragSlots_.assign(1, &s);
    }
}

void InventoryScreen::slotClick(const SlotPointer& p)
{
    if (p.hovered < 0 || p.hovered >= static_cast<int>(views_.size()))
        return;
    // A copy: the rules may normalise the storage that views_ points into.
    const SlotView v = views_[static_cast<size_t>(p.hovered)];
    // Comes before the general rules, which would otherwise treat the trash as a slot that stores
    // things.
    if (v.region == RegTrash) {
        clickTrash(p);
        return;
    }
    // The rules run from the most specific to the most general and the first match ends the click.
    // Modifier clicks must precede clickPickOrDrag, or a right click with ctrl would pick up half
    // the stack.
    if (v.locked || clickIntoBackpack(v, p) || clickModified(v, p) || clickHotkeys(v, p))
        return;
    if (p.middlePressed && creative_) {
        if (!v.st->empty()) {
            // Replaces whatever was held without storing it. The spread starts with an empty list,
            // which dragStep fills from the next frame on while the button stays down.
            cursor_ = fullStack(v.st->id);
            dragMode_ = 2;
            dragSlots_.clear();
        }
        return;
    }
    if (clickOutputOrQuickMove(v, p) || clickPalette(v, p))
        return;
    clickPickOrDrag(v, p);
}

void InventoryScreen::outsideDrop(const SlotPointer& p)
{
    if (cursor_.empty() || !onDrop_ || pointerOverPanes())
        return;
    if (p.leftPressed) {
        onDrop_(cursor_);
        cursor_ = ItemStack{};
    } else if (p.rightPressed) {
        // The hook gets a separate stack of one and the held count falls afterwards; the last item
        // clears the hand, so no stack with a count of zero remains.
        ItemStack one = cursor_;
        one.count = 1;
        onDrop_(one);
        if (--cursor_.count <= 0)
            cursor_ = ItemStack{};
    }
}

} // namespace tevak2
