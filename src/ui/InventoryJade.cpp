// The Jade machine hub's and battery's controls of the inventory screen: name
// and limit typing, vault paging, the overview's wheel and the clicks on rows
// and buttons. Machine state lives in the machine's stacks and changes only
// through JadeMachines.
#include "ui/InventoryScreen.h"

#include "input/Input.h"
#include "util/KeyCodes.h"
#include "ui/PointInRect.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tevak2 {

namespace {

// Both limits are checked before each character is appended, so longer input is dropped rather
// than replacing earlier text.
constexpr size_t kNameLimit = 30;
constexpr size_t kLimitDigits = 5;
constexpr int kAmountMax = 1000000;
constexpr int kVaultSlots = 20;
// In the hub, the count of this stack is the zero-based vault page, and the count of
// kPageCountStack is the number of pages. For multiblock controllers the panel reads stack 21 as
// the structure state instead, so its meaning depends on the block.
constexpr int kPageStack = 21;
constexpr int kPageCountStack = 24;

bool enterPressed(const Input& in) { return in.keyPressed(kKeyEnter) || in.keyPressed(kKeyPadEnter); }

} // namespace

// Guards the hub handlers below: once it holds, machineSlots_ may be indexed. A closed screen or
// another block makes them return early.
bool InventoryScreen::hubOpen() const
{
    return jadeMachine_ && machineBlock_ == BlockId::MachineManagementHub && machineSlots_ != nullptr;
}

bool InventoryScreen::batteryOpen() const
{
    return jadeMachine_ && machineSlots_ != nullptr && JadeMachines::isBattery(machineBlock_);
}

// Applies one frame of input in a fixed order: typed characters, then backspaces, then Enter or
// Escape. Enter therefore commits text typed in the same frame, and wins if Escape is pressed with
// it.
void InventoryScreen::hubNameTyping(const Input& input, const std::string& text)
{
    for (const char c : text) {
        // std::isprint is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        if (std::isprint(static_cast<unsigned char>(c)) && hubNameText_.size() < kNameLimit)
            hubNameText_.push_back(c);
    }
    for (int n = input.keyStrokes(kKeyBackspace); n > 0 && !hubNameText_.empty(); --n)
        hubNameText_.pop_back();
    if (enterPressed(input)) {
        // With no machine in the overview, Enter just closes the field and queues nothing.
        if (!hubOverview_.empty()) {
            hubSelected_ = std::clamp(hubSelected_, 0, static_cast<int>(hubOverview_.size()) - 1);
            JadeMachines::MachineOverview& m = hubOverview_[static_cast<size_t>(hubSelected_)];
            JadeMachines::queueHubCommand(machineSlots_, JadeMachines::HubCommandType::Rename, m.position.x,
                                          m.position.y, m.position.z, 0, 1, false, hubNameText_);
            // The local entry is renamed at once so the panel needn't wait for the hub. An empty
            // text is queued as it is, while the entry falls back to the block's title.
            m.name = hubNameText_.empty() ? JadeMachines::title(m.block) : hubNameText_;
        }
        hubRenaming_ = false;
    } else if (input.keyPressed(kKeyEscape)) {
        hubRenaming_ = false;
    }
}

void InventoryScreen::batteryTyping(const Input& input, const std::string& text)
{
    for (const char c : text) {
        if (c >= '0' && c <= '9' && batteryText_.size() < kLimitDigits)
            batteryText_.push_back(c);
    }
    for (int n = input.keyStrokes(kKeyBackspace); n > 0 && !batteryText_.empty(); --n)
        batteryText_.pop_back();
    // An empty field commits a limit of 1. Escape closes the field without touching the stored
    // limit.
    if (enterPressed(input)) {
        // At most five digits, so the value always fits.
        JadeMachines::setBatteryOutputLimit(machineSlots_, batteryText_.empty() ? 1 : std::stoi(batteryText_));
        batteryEditing_ = false;
    } else if (input.keyPressed(kKeyEscape)) {
        batteryEditing_ = false;
    }
}

// Moves at most one page per direction and call, however large up or down is. The page lives in
// the machine's own stack, not in a field of the screen.
void InventoryScreen::hubVaultPaging(int up, int down)
{
    if (!hubOpen())
        return;
    ItemStack& page = machineSlots_[kPageStack];
    if (page.id == ITEM_NONE)
        page.id = 1; // not empty, so the page survives
    // Bit 0x8000 is masked out of the page count: 0x8003 gives 3 pages. A count of 0 still gives
    // one page, which keeps pages - 1 from going negative.
    const int pages = std::max(machineSlots_[kPageCountStack].count & ~0x8000, 1);
    if (up > 0)
        page.count = std::max(page.count - 1, 0);
    if (down > 0)
        page.count = std::min(page.count + 1, pages - 1);
}

// Returns true when the wheel was used here. Positive steps move towards the start of a list,
// since they are subtracted from each position.
bool InventoryScreen::hubWheel(int steps)
{
    if (!hubOpen() || steps == 0)
        return false;
    // The hub layout pushes its 20 vault slots before all other views, so a hovered index below
    // kVaultSlots means the pointer is over the vault.
    const int h = hoveredIndex();
    if (views_.size() >= kVaultSlots && h >= 0 && h < kVaultSlots) {
        ItemStack& page = machineSlots_[kPageStack];
        if (page.id == ITEM_NONE)
            page.id = 1;
        const int pages = std::max(machineSlots_[kPageCountStack].count & ~0x8000, 1);
        page.count = std::clamp(page.count - steps, 0, pages - 1);
        return true;
    }
    const glm::vec4 o = hubOverviewRect();
    if (!inside(o, pointer_))
        return false;
    const int n = static_cast<int>(hubOverview_.size());
    // The overview splits 179 scaled units below its top: the lower part scrolls the selected
    // machine's recipes, the upper part turns the machine pages.
    if (pointer_.y >= o.y + 179.0f * inventoryScale_ && n > 0) {
        hubSelected_ = std::clamp(hubSelected_, 0, n - 1);
        const int r = static_cast<int>(hubOverview_[static_cast<size_t>(hubSelected_)].recipes.size());
        // Four recipes are visible at a time, so 10 recipes allow a scroll of 0 to 6, and four or
        // fewer allow none.
        hubRecipeScroll_ = std::clamp(hubRecipeScroll_ - steps, 0, std::max(r - 4, 0));
    } else {
        // Three machines fill a page, rounded up: 7 machines give 3 pages and a last index of 2.
        // An empty list stays on page 0.
        hubPage_ = std::clamp(hubPage_ - steps, 0, std::max((n + 2) / 3, 1) - 1);
    }
    return true;
}

// Tests machine rows, then the selected machine's controls, then the vault arrows; the first hit
// consumes the click.
bool InventoryScreen::hubClicks(const SlotPointer& p)
{
    if (!p.leftPressed || !hubOpen())
        return false;
    const int n = static_cast<int>(hubOverview_.size());
    for (int k = 0; k < 3; ++k) {
        if (!inside(hubMachineRowRect(k), pointer_))
            continue;
        const int i = hubPage_ * 3 + k;
        if (i < n) {
            const JadeMachines::MachineOverview& m = hubOverview_[static_cast<size_t>(i)];
            const int r = static_cast<int>(m.recipes.size());
            hubSelected_ = i;
            // Selecting a machine also loads its recipe and name. The scroll puts the current
            // recipe on the last of the four rows where possible: recipe 7 scrolls to 4, recipe 2
            // to 0.
            hubRecipe_ = std::clamp(m.currentRecipe, 0, std::max(r - 1, 0));
            hubRecipeScroll_ = std::max(hubRecipe_ - 3, 0);
            hubNameText_ = m.name;
        }
        return true;
    }
    // These controls need a selected machine, and the clamp needs n - 1 to be at least 0.
    if (n > 0) {
        hubSelected_ = std::clamp(hubSelected_, 0, n - 1);
        JadeMachines::MachineOverview& m = hubOverview_[static_cast<size_t>(hubSelected_)];
        const int r = static_cast<int>(m.recipes.size());
        for (int l = 0; l < 4 && hubRecipeScroll_ + l < r; ++l) {
            if (inside(hubRecipeRowRect(l), pointer_)) {
                hubRecipe_ = hubRecipeScroll_ + l;
                return true;
            }
        }
        if (inside(hubNameRect(), pointer_)) {
            hubRenaming_ = true;
            hubNameText_ = m.name;
            return true;
        }
        // The amount stays within 1 to kAmountMax: shift-plus from 1 gives 11, and shift-minus
        // from 5 stops at 1.
        const int step = p.shift ? 10 : 1;
        if (inside(hubAmountMinusRect(), pointer_)) {
            hubAmount_ = std::max(hubAmount_ - step, 1);
            return true;
        }
        if (inside(hubAmountPlusRect(), pointer_)) {
            hubAmount_ = std::min(hubAmount_ + step, kAmountMax);
            return true;
        }
        if (inside(hubRepeatRect(), pointer_)) {
            hubRepeat_ = !hubRepeat_;
            return true;
        }
        if (inside(hubOrderRect(), pointer_)) {
            if (r > 0) {
                JadeMachines::queueHubCommand(machineSlots_, JadeMachines::HubCommandType::SetOrder, m.position.x,
                                              m.position.y, m.position.z, hubRecipe_, hubAmount_, hubRepeat_, "");
                // Shown at once, before the hub reports back.
                m.busy = true;
                m.repeating = hubRepeat_;
                m.currentRecipe = hubRecipe_;
                // The -1 stands for an endless order. The drawing code tests repeating first, so
                // it isn't printed as a number.
                m.craftsLeft = hubRepeat_ ? -1 : hubAmount_;
            }
            return true;
        }
        if (inside(hubCancelRect(), pointer_)) {
            JadeMachines::queueHubCommand(machineSlots_, JadeMachines::HubCommandType::CancelOrder, m.position.x,
                                          m.position.y, m.position.z, 0, 1, false, "");
            // The repeating flag can stay set, because the overview reads it for busy machines
            // alone.
            m.busy = false;
            m.craftsLeft = 0;
            return true;
        }
    }
    // Outside the machine check above, so the vault can be paged with no machine connected.
    glm::vec4 prev{0.0f}, next{0.0f};
    if (hubPageArrowRects(prev, next)) {
        if (inside(prev, pointer_)) {
            hubVaultPaging(1, 0);
            return true;
        }
        if (inside(next, pointer_)) {
            hubVaultPaging(0, 1);
            return true;
        }
    }
    return false;
}

bool InventoryScreen::batteryClicks(const SlotPointer& p)
{
    if (!p.leftPressed || !batteryOpen())
        return false;
    // These rectangles repeat the numbers drawn by renderJadePanel, in HUD units without
    // inventoryScale_. Change both places together, or clicks miss the boxes.
    const glm::vec4 panel = inventoryPanelRect();
    if (inside({panel.x + 28.0f, panel.y + 86.0f, 150.0f, 28.0f}, pointer_)) {
        const bool input = JadeMachines::batteryMode(machineSlots_) == JadeMachines::BatteryMode::Charge;
        JadeMachines::setBatteryMode(machineSlots_,
                                     input ? JadeMachines::BatteryMode::Output : JadeMachines::BatteryMode::Charge);
        // Switching the mode closes the limit field and drops what was typed but not confirmed.
        batteryEditing_ = false;
        return true;
    }
    if (inside({panel.x + 190.0f, panel.y + 86.0f, 220.0f, 28.0f}, pointer_)) {
        batteryEditing_ = true;
        // Editing starts from the stored limit, so Enter without typing keeps it as long as it has
        // at most five digits.
        batteryText_ = std::to_string(JadeMachines::batteryOutputLimit(machineSlots_));
        return true;
    }
    return false;
}

} // namespace tevak2
