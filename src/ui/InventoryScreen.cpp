// The inventory screen's open kinds, closing, the creative library list, the
// backpack page, taking a machine's output and the hub overview bookkeeping.
#include "ui/InventoryScreen.h"

#include "block/SpawnEggs.h"
#include "inventory/Inventory.h"
#include "settings/Settings.h"
#include "world/machines/TechScan.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int kLastItem = 978;
constexpr ItemId kCornGuardSpawner = itemOfBlock(BlockId::CornGuardSpawner);

bool isSpawnEgg(ItemId id) { return spawnEggName(id)[0] != '\0'; }

// An egg whose kind is gone: it would spawn nothing.
bool isDeadEgg(ItemId id) { return isSpawnEgg(id) && entityForSpawnEgg(id) == EntityType::COUNT; }

std::vector<uint16_t> libraryItems(bool skipUnholdable)
{
    std::vector<uint16_t> out;
    out.reserve(kLastItem);
    for (int i = 1; i <= kLastItem; ++i) {
        const auto id = static_cast<ItemId>(i);
        if (id == kCornGuardSpawner || isDeadEgg(id))
            continue;
        if (skipUnholdable && ItemRegistry::get(id).maxStack == 0)
            continue;
        out.push_back(id);
    }
    return out;
}

std::string lowerCased(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isToolLike(ItemId id)
{
    switch (id) {
    case items::FlintAndSteel:
    case items::Bucket:
    case items::WaterBucket:
    case items::HedgeTrimmers:
    case items::Compass:
    case items::MagnetRod:
    case items::Minimap:
    case items::LavaBucket:
    case items::FirehouseCompass:
    case items::Lead:
    case items::FishingRod:
        return true;
    default:
        return false;
    }
}

bool creativeCategoryAccepts(ItemId item, int category)
{
    const ItemDef& d = ItemRegistry::get(item);
    switch (category) {
    case 1:
        return d.isBlock;
    case 2:
        return d.tool != ToolType::None || isToolLike(item);
    case 3:
        return d.armorSlot != 0 || d.shield || d.tool == ToolType::Sword || item == items::Bow ||
               item == items::WolfSpiritTome || d.attackDamage > 1.5f;
    case 4:
        return d.foodPoints != 0 || item == items::AnimalFeed;
    case 5:
        return !d.isBlock && d.tool == ToolType::None && d.armorSlot == 0 && !d.shield && d.foodPoints == 0 &&
               !isSpawnEgg(item);
    case 6:
        return isSpawnEgg(item);
    case 7:
        return TechScan::isTechItem(item);
    default:
        return true;
    }
}

} // namespace

InventoryScreen::InventoryScreen(Inventory& inventory, Settings& settings)
    : m_inventory(inventory), m_settings(settings)
{
}

void InventoryScreen::resetForOpen()
{
    m_open = true;
    m_visible = true;
    m_consoleCrafting = false;
    m_storagePage = 0;
    m_craftScroll = 0;
    m_search.clear();
    m_controllerIndex = -1;
    m_controllerActive = false;
    m_controllerOnExtra = false;
}

void InventoryScreen::open(bool atTable)
{
    resetForOpen();
    m_atTable = atTable;
    m_chest = m_pouch = m_creative = m_machine = m_foundry = m_infernoForge = false;
    m_chestSlots = m_machineSlots = nullptr;
    m_craftCategory = 0;
}

void InventoryScreen::openChest(ItemStack* slots)
{
    resetForOpen();
    m_chest = true;
    m_pouch = m_creative = m_machine = m_foundry = m_infernoForge = false;
    m_chestSlots = slots;
    m_machineSlots = nullptr;
}

void InventoryScreen::openPouch(ItemStack* slot)
{
    openChest(slot);
    m_pouch = true;
}

void InventoryScreen::openFurnace(ItemStack* slots, MachineMode mode)
{
    resetForOpen();
    m_chest = m_pouch = m_creative = m_powered = m_jadeMachine = m_foundry = m_infernoForge = false;
    m_machine = true;
    m_chestSlots = nullptr;
    m_machineSlots = slots;
    m_machineMode = mode;
    m_machineRecipeScroll = 0;
}

void InventoryScreen::openTechMachine(ItemStack* slots, MachineMode mode)
{
    openFurnace(slots, mode);
    m_powered = machineIsElenPowered(mode);
}

void InventoryScreen::openJadeMachine(ItemStack* slots, BlockId block,
                                      std::vector<JadeMachines::MachineOverview> overview)
{
    openFurnace(slots, MachineMode::ElectricSmelter);
    m_powered = true;
    m_jadeMachine = true;
    m_machineBlock = block;
    m_hubOverview = std::move(overview);
    m_hubPage = m_hubSelected = m_hubRecipe = m_hubRecipeScroll = 0;
    m_hubAmount = 1;
    m_hubRepeat = m_hubRenaming = m_batteryEditing = false;
    m_hubNameText.clear();
    m_batteryText.clear();
}

void InventoryScreen::openMetalFoundry(ItemStack* slots)
{
    resetForOpen();
    m_atTable = m_chest = m_pouch = m_creative = m_machine = m_powered = m_jadeMachine = m_infernoForge = false;
    m_foundry = true;
    m_chestSlots = nullptr;
    m_machineSlots = slots;
}

void InventoryScreen::openInfernoForge()
{
    resetForOpen();
    m_atTable = m_chest = m_pouch = m_creative = m_machine = m_jadeMachine = m_foundry = false;
    m_infernoForge = true;
    m_chestSlots = m_machineSlots = nullptr;
    m_craftCategory = 0;
    m_machineBlock = BlockId::Air;
    m_batteryEditing = false;
    m_batteryText.clear();
}

void InventoryScreen::openCreative()
{
    resetForOpen();
    m_chest = m_pouch = m_machine = m_jadeMachine = m_foundry = m_infernoForge = false;
    m_creative = true;
    m_chestSlots = m_machineSlots = nullptr;
    m_creativePage = 0;
    m_creativeCategory = 0;
    if (m_giveable.empty())
        m_giveable = libraryItems(true);
}

void InventoryScreen::close()
{
    if (!m_cursor.empty()) {
        m_inventory.addToStorage(m_cursor);
        m_cursor = ItemStack();
    }
    if (m_onClose)
        m_onClose();
    m_open = m_visible = m_consoleCrafting = false;
    m_chest = m_pouch = m_creative = m_machine = m_jadeMachine = m_foundry = m_infernoForge = false;
    m_batteryEditing = m_searchFocused = m_controllerKeyboardOpen = m_controllerActive = m_controllerOnExtra = false;
    m_paneGesture = PaneNone;
    m_machineBlock = BlockId::Air;
    m_chestSlots = m_machineSlots = nullptr;
    m_batteryText.clear();
    m_search.clear();
    m_dragMode = -1;
    m_pressButton = -1;
    m_dragSlots.clear();
    m_lastClickStack = nullptr;
    m_discardArmed = ITEM_NONE;
    m_quickMoveIndex = -1;
    m_controllerIndex = -1;
}

bool InventoryScreen::backOut()
{
    if (!m_controllerKeyboardOpen)
        return false;
    m_controllerKeyboardOpen = false;
    m_searchFocused = false;
    return true;
}

bool InventoryScreen::takingText() const
{
    return m_searchFocused || (m_hubRenaming && hubOpen()) || (m_batteryEditing && batteryOpen());
}

bool InventoryScreen::leaveTextField()
{
    if (!isOpen() || !takingText())
        return false;
    m_searchFocused = m_hubRenaming = m_batteryEditing = false;
    return true;
}

void InventoryScreen::refreshHubOverview(std::vector<JadeMachines::MachineOverview> overview)
{
    if (!m_jadeMachine || m_machineBlock != BlockId::MachineManagementHub)
        return;
    const int before = static_cast<int>(m_hubOverview.size());
    const bool remembered = m_hubSelected >= 0 && m_hubSelected < before;
    glm::ivec3 key{0};
    if (remembered)
        key = m_hubOverview[static_cast<size_t>(m_hubSelected)].position;
    m_hubOverview = std::move(overview);
    const int n = static_cast<int>(m_hubOverview.size());
    if (n == 0) {
        m_hubSelected = 0;
        return;
    }
    if (remembered) {
        const auto it = std::find_if(m_hubOverview.begin(), m_hubOverview.end(), [&](const auto& m) {
            return m.position == key;
        });
        if (it != m_hubOverview.end())
            m_hubSelected = static_cast<int>(it - m_hubOverview.begin());
    }
    m_hubSelected = std::clamp(m_hubSelected, 0, n - 1);
    m_hubPage = std::min(hubOverviewPageCount() - 1, m_hubSelected / 3);
}

int InventoryScreen::hubOverviewPageCount() const
{
    return std::max(1, (static_cast<int>(m_hubOverview.size()) + 2) / 3);
}

void InventoryScreen::refreshStorageView()
{
    const int extraRows = static_cast<int>(std::ceil(std::max(m_boardHeight - 140.0f, 0.0f) / NoteBoard::kPitch));
    m_storagePage = std::clamp(m_storagePage, 0, extraRows);
}

void InventoryScreen::refreshGiveableView()
{
    if (m_giveable.empty())
        m_giveable = libraryItems(false);
    m_giveableView.clear();
    const std::string query = lowerCased(m_search);
    for (const uint16_t id : m_giveable) {
        if (!creativeCategoryContains(id, m_creativeCategory))
            continue;
        const ItemDef& d = ItemRegistry::get(id);
        if (d.developerOnly && !m_settings.developerMode)
            continue;
        if (!query.empty() && lowerCased(d.name).find(query) == std::string::npos)
            continue;
        m_giveableView.push_back(id);
    }
    const int n = static_cast<int>(m_giveableView.size());
    m_creativePage = n == 0 ? 0 : std::clamp(m_creativePage, 0, (n - 1) / 45);
}

void InventoryScreen::doFurnaceTake()
{
    if (m_machineMode == MachineMode::Combustion || m_machineSlots == nullptr)
        return;
    ItemStack& output = m_machineSlots[2];
    if (output.empty())
        return;
    if (m_cursor.empty()) {
        m_cursor = output;
    } else if (m_cursor.id == output.id &&
               static_cast<int64_t>(m_cursor.count) + output.count <= ItemRegistry::get(output.id).maxStack) {
        m_cursor.count += output.count;
    } else {
        return;
    }
    output = ItemStack();
}

bool InventoryScreen::creativeCategoryContains(uint16_t item, int category)
{
    return creativeCategoryAccepts(item, category);
}

void InventoryScreen::enableBoardPersistence(const std::string& path)
{
    m_boardPath = path;
    m_board.load(path);
}

} // namespace tevak2
