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

// Switches the screen between its kinds and keeps its lists in range. Each open method runs
// resetForOpen and then sets its kind flags and slot pointers; close undoes both. Slot arrays
// belong to the caller and are only pointed at. The creative library is built once into giveable_
// and filtered into giveableView_, while the hub overview is replaced as a whole with its
// selection carried over.
constexpr int kLastItem = 978;
constexpr ItemId kCornGuardSpawner = itemOfBlock(BlockId::CornGuardSpawner);

bool isSpawnEgg(ItemId id) { return spawnEggName(id)[0] != '\0'; }

// An egg whose kind is gone: it would spawn nothing.
bool isDeadEgg(ItemId id) { return isSpawnEgg(id) && entityForSpawnEgg(id) == EntityType::COUNT; }

// Builds the list in ascending id order, from 1 up to and including kLastItem. With skipUnholdable
// set, items with a maximum stack of 0 are left out as well.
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
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Lists by id the items that the tools category takes even when their definition has no tool type.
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

// Categories may overlap: a sword passes both 2 and 3. Category 0 and any unlisted number accept
// everything.
bool creativeCategoryAccepts(ItemId item, int category)
{
    const ItemDef& d = ItemRegistry::get(item);
    switch (category) {
    case 1:
        return d.isBlock;
    case 2:
        return d.tool != ToolType::None || isToolLike(item);
    case 3:
        // The damage bound is strict, so exactly 1.5 does not qualify by itself.
        return d.armorSlot != 0 || d.shield || d.tool == ToolType::Sword || item == items::Bow ||
               item == items::WolfSpiritTome || d.attackDamage > 1.5f;
    case 4:
        return d.foodPoints != 0 || item == items::AnimalFeed;
    case 5:
        // The remainder category excludes by definition fields and eggs only, so an item accepted
        // elsewhere by its id can appear here too.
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
    : inventory_(inventory), settings_(settings)
{
}

// Resets what all kinds share. It leaves the kind flags and slot pointers alone, so each caller
// has to set those itself.
void InventoryScreen::resetForOpen()
{
    open_ = true;
    visible_ = true;
    consoleCrafting_ = false;
    storagePage_ = 0;
    craftScroll_ = 0;
    search_.clear();
    controllerIndex_ = -1;
    controllerActive_ = false;
    controllerOnExtra_ = false;
}

void InventoryScreen::open(bool atTable)
{
    resetForOpen();
    atTable_ = atTable;
    chest_ = pouch_ = creative_ = machine_ = foundry_ = infernoForge_ = false;
    chestSlots_ = machineSlots_ = nullptr;
    craftCategory_ = 0;
}

// Keeps the pointer without copying the stacks, so they must stay alive until the screen closes or
// another open replaces them.
void InventoryScreen::openChest(ItemStack* slots)
{
    resetForOpen();
    chest_ = true;
    pouch_ = creative_ = machine_ = foundry_ = infernoForge_ = false;
    chestSlots_ = slots;
    machineSlots_ = nullptr;
}

void InventoryScreen::openPouch(ItemStack* slot)
{
    // openChest clears pouch_, so the flag is set afterwards. chest_ stays true, which lets a
    // pouch use the chest paths.
    openChest(slot);
    pouch_ = true;
}

// Clears powered_ and jadeMachine_, so openers that build on it must set those after the call.
void InventoryScreen::openFurnace(ItemStack* slots, MachineMode mode)
{
    resetForOpen();
    chest_ = pouch_ = creative_ = powered_ = jadeMachine_ = foundry_ = infernoForge_ = false;
    machine_ = true;
    chestSlots_ = nullptr;
    machineSlots_ = slots;
    machineMode_ = mode;
    machineRecipeScroll_ = 0;
}

void InventoryScreen::openTechMachine(ItemStack* slots, MachineMode mode)
{
    openFurnace(slots, mode);
    powered_ = machineIsElenPowered(mode);
}

// The smelter mode is the same for every jade block; machineBlock_ is what tells them apart. The
// hub and battery editing state starts afresh.
void InventoryScreen::openJadeMachine(ItemStack* slots, BlockId block,
                                      std::vector<JadeMachines::MachineOverview> overview)
{
    openFurnace(slots, MachineMode::ElectricSmelter);
    powered_ = true;
    jadeMachine_ = true;
    machineBlock_ = block;
    hubOverview_ = std::move(overview);
    hubPage_ = hubSelected_ = hubRecipe_ = hubRecipeScroll_ = 0;
    hubAmount_ = 1;
    hubRepeat_ = hubRenaming_ = batteryEditing_ = false;
    hubNameText_.clear();
    batteryText_.clear();
}

void InventoryScreen::openMetalFoundry(ItemStack* slots)
{
    resetForOpen();
    atTable_ = chest_ = pouch_ = creative_ = machine_ = powered_ = jadeMachine_ = infernoForge_ = false;
    foundry_ = true;
    chestSlots_ = nullptr;
    machineSlots_ = slots;
}

void InventoryScreen::openInfernoForge()
{
    resetForOpen();
    atTable_ = chest_ = pouch_ = creative_ = machine_ = jadeMachine_ = foundry_ = false;
    infernoForge_ = true;
    chestSlots_ = machineSlots_ = nullptr;
    craftCategory_ = 0;
    machineBlock_ = BlockId::Air;
    batteryEditing_ = false;
    batteryText_.clear();
}

void InventoryScreen::openCreative()
{
    resetForOpen();
    chest_ = pouch_ = machine_ = jadeMachine_ = foundry_ = infernoForge_ = false;
    creative_ = true;
    chestSlots_ = machineSlots_ = nullptr;
    creativePage_ = 0;
    creativeCategory_ = 0;
    // Built on first use and kept for later openings.
    if (giveable_.empty())
        giveable_ = libraryItems(true);
}

// A carried stack goes back to storage first, so it is not left on the cursor after the screen is
// gone.
void InventoryScreen::close()
{
    if (!cursor_.empty()) {
        inventory_.addToStorage(cursor_);
        cursor_ = ItemStack();
    }
    // Runs before the flags and slot pointers are cleared, so the callback can still see what was
    // open.
    if (onClose_)
        onClose_();
    open_ = visible_ = consoleCrafting_ = false;
    chest_ = pouch_ = creative_ = machine_ = jadeMachine_ = foundry_ = infernoForge_ = false;
    batteryEditing_ = searchFocused_ = controllerKeyboardOpen_ = controllerActive_ = controllerOnExtra_ = false;
    paneGesture_ = PaneNone;
    machineBlock_ = BlockId::Air;
    chestSlots_ = machineSlots_ = nullptr;
    batteryText_.clear();
    search_.clear();
    dragMode_ = -1;
    pressButton_ = -1;
    dragSlots_.clear();
    // Dropped along with the slots, so no pointer to a stack outlives the screen.
    lastClickStack_ = nullptr;
    discardArmed_ = ITEM_NONE;
    quickMoveIndex_ = -1;
    controllerIndex_ = -1;
}

// Returns true when the step back was used up by closing the on-screen keyboard; the screen itself
// stays open.
bool InventoryScreen::backOut()
{
    if (!controllerKeyboardOpen_)
        return false;
    controllerKeyboardOpen_ = false;
    searchFocused_ = false;
    return true;
}

// The hub and battery flags count only while their panel is open.
bool InventoryScreen::takingText() const
{
    return searchFocused_ || (hubRenaming_ && hubOpen()) || (batteryEditing_ && batteryOpen());
}

bool InventoryScreen::leaveTextField()
{
    if (!isOpen() || !takingText())
        return false;
    searchFocused_ = hubRenaming_ = batteryEditing_ = false;
    return true;
}

// Keeps the same machine selected by its position, since its index may change between lists.
void InventoryScreen::refreshHubOverview(std::vector<JadeMachines::MachineOverview> overview)
{
    if (!jadeMachine_ || machineBlock_ != BlockId::MachineManagementHub)
        return;
    const int before = static_cast<int>(hubOverview_.size());
    const bool remembered = hubSelected_ >= 0 && hubSelected_ < before;
    glm::ivec3 key{0};
    // Copied before the move below replaces the old list.
    if (remembered)
        key = hubOverview_[static_cast<size_t>(hubSelected_)].position;
    hubOverview_ = std::move(overview);
    const int n = static_cast<int>(hubOverview_.size());
    // Returns early because the clamp below would get an upper bound of -1, which is undefined.
    if (n == 0) {
        hubSelected_ = 0;
        return;
    }
    if (remembered) {
        const auto it = std::find_if(hubOverview_.begin(), hubOverview_.end(), [&](const auto& m) {
            return m.position == key;
        });
        if (it != hubOverview_.end())
            hubSelected_ = static_cast<int>(it - hubOverview_.begin());
    }
    // If the machine is gone, the old index stays, limited to the new list.
    hubSelected_ = std::clamp(hubSelected_, 0, n - 1);
    // Three machines per page: index 4 of 7 is on page 1, and there are 3 pages.
    hubPage_ = std::min(hubOverviewPageCount() - 1, hubSelected_ / 3);
}

int InventoryScreen::hubOverviewPageCount() const
{
    // Division rounded up, but at least one page: 0 and 3 machines give 1, 4 give 2.
    return std::max(1, (static_cast<int>(hubOverview_.size()) + 2) / 3);
}

void InventoryScreen::refreshStorageView()
{
    // Any started kPitch of board height beyond 140 adds a row; shorter boards give 0.
    const int extraRows = static_cast<int>(std::ceil(std::max(boardHeight_ - 140.0f, 0.0f) / NoteBoard::kPitch));
    storagePage_ = std::clamp(storagePage_, 0, extraRows);
}

// Filters by category, developer mode and search text, then pulls the page back into range when
// the list shrinks.
void InventoryScreen::refreshGiveableView()
{
    if (giveable_.empty())
        giveable_ = libraryItems(false);
    giveableView_.clear();
    const std::string query = lowerCased(search_);
    for (const uint16_t id : giveable_) {
        if (!creativeCategoryContains(id, creativeCategory_))
            continue;
        const ItemDef& d = ItemRegistry::get(id);
        if (d.developerOnly && !settings_.developerMode)
            continue;
        if (!query.empty() && lowerCased(d.name).find(query) == std::string::npos)
            continue;
        giveableView_.push_back(id);
    }
    const int n = static_cast<int>(giveableView_.size());
    creativePage_ = n == 0 ? 0 : std::clamp(creativePage_, 0, (n - 1) / 45);
}

// Moves the whole output in slot 2 to the cursor or nothing at all.
void InventoryScreen::doFurnaceTake()
{
    if (machineMode_ == MachineMode::Combustion || machineSlots_ == nullptr)
        return;
    ItemStack& output = machineSlots_[2];
    if (output.empty())
        return;
    // With a maximum of 64, 40 held and 24 waiting merge, while 40 and 25 stay apart. The sum is
    // widened so it cannot overflow.
    if (cursor_.empty()) {
        cursor_ = output;
    } else if (cursor_.id == output.id &&
               static_cast<int64_t>(cursor_.count) + output.count <= ItemRegistry::get(output.id).maxStack) {
        cursor_.count += output.count;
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
    boardPath_ = path;
    board_.load(path);
}

} // namespace tevak2
