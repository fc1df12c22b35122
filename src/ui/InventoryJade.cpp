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

constexpr size_t kNameLimit = 30;
constexpr size_t kLimitDigits = 5;
constexpr int kAmountMax = 1000000;
constexpr int kVaultSlots = 20;
constexpr int kPageStack = 21;
constexpr int kPageCountStack = 24;

bool enterPressed(const Input& in) { return in.keyPressed(kKeyEnter) || in.keyPressed(kKeyPadEnter); }

} // namespace

bool InventoryScreen::hubOpen() const
{
    return m_jadeMachine && m_machineBlock == BlockId::MachineManagementHub && m_machineSlots != nullptr;
}

bool InventoryScreen::batteryOpen() const
{
    return m_jadeMachine && m_machineSlots != nullptr && JadeMachines::isBattery(m_machineBlock);
}

void InventoryScreen::hubNameTyping(const Input& input, const std::string& text)
{
    for (const char c : text) {
        if (std::isprint(static_cast<unsigned char>(c)) && m_hubNameText.size() < kNameLimit)
            m_hubNameText.push_back(c);
    }
    for (int n = input.keyStrokes(kKeyBackspace); n > 0 && !m_hubNameText.empty(); --n)
        m_hubNameText.pop_back();
    if (enterPressed(input)) {
        if (!m_hubOverview.empty()) {
            m_hubSelected = std::clamp(m_hubSelected, 0, static_cast<int>(m_hubOverview.size()) - 1);
            JadeMachines::MachineOverview& m = m_hubOverview[static_cast<size_t>(m_hubSelected)];
            JadeMachines::queueHubCommand(m_machineSlots, JadeMachines::HubCommandType::Rename, m.position.x,
                                          m.position.y, m.position.z, 0, 1, false, m_hubNameText);
            m.name = m_hubNameText.empty() ? JadeMachines::title(m.block) : m_hubNameText;
        }
        m_hubRenaming = false;
    } else if (input.keyPressed(kKeyEscape)) {
        m_hubRenaming = false;
    }
}

void InventoryScreen::batteryTyping(const Input& input, const std::string& text)
{
    for (const char c : text) {
        if (c >= '0' && c <= '9' && m_batteryText.size() < kLimitDigits)
            m_batteryText.push_back(c);
    }
    for (int n = input.keyStrokes(kKeyBackspace); n > 0 && !m_batteryText.empty(); --n)
        m_batteryText.pop_back();
    if (enterPressed(input)) {
        // At most five digits, so the value always fits.
        JadeMachines::setBatteryOutputLimit(m_machineSlots, m_batteryText.empty() ? 1 : std::stoi(m_batteryText));
        m_batteryEditing = false;
    } else if (input.keyPressed(kKeyEscape)) {
        m_batteryEditing = false;
    }
}

void InventoryScreen::hubVaultPaging(int up, int down)
{
    if (!hubOpen())
        return;
    ItemStack& page = m_machineSlots[kPageStack];
    if (page.id == ITEM_NONE)
        page.id = 1; // not empty, so the page survives
    const int pages = std::max(m_machineSlots[kPageCountStack].count & ~0x8000, 1);
    if (up > 0)
        page.count = std::max(page.count - 1, 0);
    if (down > 0)
        page.count = std::min(page.count + 1, pages - 1);
}

bool InventoryScreen::hubWheel(int steps)
{
    if (!hubOpen() || steps == 0)
        return false;
    const int h = hoveredIndex();
    if (m_views.size() >= kVaultSlots && h >= 0 && h < kVaultSlots) {
        ItemStack& page = m_machineSlots[kPageStack];
        if (page.id == ITEM_NONE)
            page.id = 1;
        const int pages = std::max(m_machineSlots[kPageCountStack].count & ~0x8000, 1);
        page.count = std::clamp(page.count - steps, 0, pages - 1);
        return true;
    }
    const glm::vec4 o = hubOverviewRect();
    if (!inside(o, m_pointer))
        return false;
    const int n = static_cast<int>(m_hubOverview.size());
    if (m_pointer.y >= o.y + 179.0f * m_inventoryScale && n > 0) {
        m_hubSelected = std::clamp(m_hubSelected, 0, n - 1);
        const int r = static_cast<int>(m_hubOverview[static_cast<size_t>(m_hubSelected)].recipes.size());
        m_hubRecipeScroll = std::clamp(m_hubRecipeScroll - steps, 0, std::max(r - 4, 0));
    } else {
        m_hubPage = std::clamp(m_hubPage - steps, 0, std::max((n + 2) / 3, 1) - 1);
    }
    return true;
}

bool InventoryScreen::hubClicks(const SlotPointer& p)
{
    if (!p.leftPressed || !hubOpen())
        return false;
    const int n = static_cast<int>(m_hubOverview.size());
    for (int k = 0; k < 3; ++k) {
        if (!inside(hubMachineRowRect(k), m_pointer))
            continue;
        const int i = m_hubPage * 3 + k;
        if (i < n) {
            const JadeMachines::MachineOverview& m = m_hubOverview[static_cast<size_t>(i)];
            const int r = static_cast<int>(m.recipes.size());
            m_hubSelected = i;
            m_hubRecipe = std::clamp(m.currentRecipe, 0, std::max(r - 1, 0));
            m_hubRecipeScroll = std::max(m_hubRecipe - 3, 0);
            m_hubNameText = m.name;
        }
        return true;
    }
    if (n > 0) {
        m_hubSelected = std::clamp(m_hubSelected, 0, n - 1);
        JadeMachines::MachineOverview& m = m_hubOverview[static_cast<size_t>(m_hubSelected)];
        const int r = static_cast<int>(m.recipes.size());
        for (int l = 0; l < 4 && m_hubRecipeScroll + l < r; ++l) {
            if (inside(hubRecipeRowRect(l), m_pointer)) {
                m_hubRecipe = m_hubRecipeScroll + l;
                return true;
            }
        }
        if (inside(hubNameRect(), m_pointer)) {
            m_hubRenaming = true;
            m_hubNameText = m.name;
            return true;
        }
        const int step = p.shift ? 10 : 1;
        if (inside(hubAmountMinusRect(), m_pointer)) {
            m_hubAmount = std::max(m_hubAmount - step, 1);
            return true;
        }
        if (inside(hubAmountPlusRect(), m_pointer)) {
            m_hubAmount = std::min(m_hubAmount + step, kAmountMax);
            return true;
        }
        if (inside(hubRepeatRect(), m_pointer)) {
            m_hubRepeat = !m_hubRepeat;
            return true;
        }
        if (inside(hubOrderRect(), m_pointer)) {
            if (r > 0) {
                JadeMachines::queueHubCommand(m_machineSlots, JadeMachines::HubCommandType::SetOrder, m.position.x,
                                              m.position.y, m.position.z, m_hubRecipe, m_hubAmount, m_hubRepeat, "");
                // Shown at once, before the hub reports back.
                m.busy = true;
                m.repeating = m_hubRepeat;
                m.currentRecipe = m_hubRecipe;
                m.craftsLeft = m_hubRepeat ? -1 : m_hubAmount;
            }
            return true;
        }
        if (inside(hubCancelRect(), m_pointer)) {
            JadeMachines::queueHubCommand(m_machineSlots, JadeMachines::HubCommandType::CancelOrder, m.position.x,
                                          m.position.y, m.position.z, 0, 1, false, "");
            m.busy = false;
            m.craftsLeft = 0;
            return true;
        }
    }
    glm::vec4 prev{0.0f}, next{0.0f};
    if (hubPageArrowRects(prev, next)) {
        if (inside(prev, m_pointer)) {
            hubVaultPaging(1, 0);
            return true;
        }
        if (inside(next, m_pointer)) {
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
    const glm::vec4 panel = inventoryPanelRect();
    if (inside({panel.x + 28.0f, panel.y + 86.0f, 150.0f, 28.0f}, m_pointer)) {
        const bool input = JadeMachines::batteryMode(m_machineSlots) == JadeMachines::BatteryMode::Charge;
        JadeMachines::setBatteryMode(m_machineSlots,
                                     input ? JadeMachines::BatteryMode::Output : JadeMachines::BatteryMode::Charge);
        m_batteryEditing = false;
        return true;
    }
    if (inside({panel.x + 190.0f, panel.y + 86.0f, 220.0f, 28.0f}, m_pointer)) {
        m_batteryEditing = true;
        m_batteryText = std::to_string(JadeMachines::batteryOutputLimit(m_machineSlots));
        return true;
    }
    return false;
}

} // namespace tevak2
