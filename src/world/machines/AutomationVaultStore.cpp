/*
 * Keeps one map entry per hub, created by the first write, with its item counts, machine controls
 * and a snapshot of the page last shown. Item edits reach the counts through add and remove; the
 * page sync compares the slots with the snapshot, applies the differences and then rewrites both.
 * Orders, cancellations and renames made for one hub first drop that machine's control from the
 * other vaults, while loading through setControls does not.
 */
#include "world/machines/AutomationVaultStore.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace tevak2 {

namespace {

constexpr int64_t kVaultMax = std::numeric_limits<int64_t>::max();

// Orders by height first, then x, then z.
bool vaultPositionLess(const glm::ivec3& a, const glm::ivec3& b) { return std::tie(a.y, a.x, a.z) < std::tie(b.y, b.x, b.z); }

// The vault stores just an id and a count, so a stack holding a caged animal is refused: the
// animal could not be given back.
bool pageTakes(const ItemStack& s) { return s.id != ITEM_NONE && s.count > 0 && !s.hasCagedAnimal(); }

} // namespace

// Looks up without creating a vault, so asking about an unknown hub leaves the store unchanged.
int64_t AutomationVaultStore::count(const glm::ivec3& hub, uint16_t item) const
{
    auto v = vaults_.find(key(hub));
    if (v == vaults_.end())
        return 0;
    auto it = v->second.items.find(item);
    return it == v->second.items.end() ? 0 : it->second;
}

int64_t AutomationVaultStore::add(const glm::ivec3& hub, uint16_t item, int64_t amount)
{
    if (item == ITEM_NONE || amount <= 0)
        return 0;
    int64_t& have = vaults_[key(hub)].items[item];
    // Limits the addition to the room left, so the sum cannot overflow. With room for 5, adding 8
    // stores 5 and returns 5.
    const int64_t added = std::min(amount, kVaultMax - have);
    have += added;
    return added;
}

int64_t AutomationVaultStore::remove(const glm::ivec3& hub, uint16_t item, int64_t amount)
{
    if (item == ITEM_NONE || amount <= 0)
        return 0;
    auto v = vaults_.find(key(hub));
    if (v == vaults_.end())
        return 0;
    auto it = v->second.items.find(item);
    if (it == v->second.items.end())
        return 0;
    const int64_t taken = std::min(it->second, amount);
    it->second -= taken;
    // An item that reaches zero is erased, so it takes up no place in the listing or on a page.
    if (it->second <= 0)
        v->second.items.erase(it);
    return taken;
}

std::vector<AutomationVaultStore::Entry> AutomationVaultStore::entries(const glm::ivec3& hub) const
{
    std::vector<Entry> out;
    auto v = vaults_.find(key(hub));
    if (v == vaults_.end())
        return out;
    for (const auto& [item, n] : v->second.items)
        if (n > 0)
            out.push_back({item, n});
    // The map has no fixed order; sorting keeps an item's place on the pages steady between syncs.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.item < b.item; });
    return out;
}

// The result points into the store and is valid until that control or its vault is erased.
const AutomationVaultStore::MachineControl* AutomationVaultStore::control(const glm::ivec3& hub,
                                                                          const glm::ivec3& machine) const
{
    auto v = vaults_.find(key(hub));
    if (v == vaults_.end())
        return nullptr;
    auto it = v->second.controls.find(key(machine));
    return it == v->second.controls.end() ? nullptr : &it->second;
}

const AutomationVaultStore::MachineControl* AutomationVaultStore::controlForMachine(const glm::ivec3& machine,
                                                                                    glm::ivec3* hub) const
{
    const uint64_t mk = key(machine);
    const MachineControl* best = nullptr;
    uint64_t bestKey = 0;
    for (const auto& [k, vault] : vaults_) {
        auto it = vault.controls.find(mk);
        // More than one vault can hold the machine after loading, so the smallest key wins
        // whatever order the map is walked in. The hub output is written just when a control is
        // found.
        if (it == vault.controls.end() || (best != nullptr && k >= bestKey))
            continue;
        best = &it->second;
        bestKey = k;
    }
    if (best != nullptr && hub != nullptr)
        *hub = unkey(bestKey);
    return best;
}

bool AutomationVaultStore::takeFromOtherVaults(uint64_t hubKey, uint64_t machineKey, MachineControl* first)
{
    bool took = false;
    for (auto& [k, vault] : vaults_) {
        if (k == hubKey)
            continue;
        auto it = vault.controls.find(machineKey);
        if (it == vault.controls.end())
            continue;
        if (!took && first != nullptr)
            *first = it->second;
        took = true;
        // Erases from the inner map while the loop walks the outer one, so the iteration stays
        // valid. The search goes on, since several vaults may hold the machine.
        vault.controls.erase(it);
    }
    return took;
}

void AutomationVaultStore::setOrder(const glm::ivec3& hub, const glm::ivec3& machine, int recipe, int amount,
                                    bool repeating)
{
    const uint64_t hk = key(hub);
    const uint64_t mk = key(machine);
    std::string carried;
    for (auto& [k, vault] : vaults_) {
        if (k == hk)
            continue;
        auto it = vault.controls.find(mk);
        if (it == vault.controls.end())
            continue;
        // Keeps the first name that isn't empty, so an unnamed control met earlier does not hide a
        // named one.
        if (carried.empty())
            carried = it->second.name;
        vault.controls.erase(it);
    }
    MachineControl& c = vaults_[hk].controls[mk];
    c.machine = machine;
    // A name already held by this hub's control wins over the carried one.
    if (c.name.empty())
        c.name = carried;
    // Out-of-range requests are pulled in, so an amount of 0 becomes 1. The count of finished
    // items starts again with each order.
    c.recipe = std::clamp(recipe, 0, 254);
    c.amount = std::clamp(amount, 1, 1000000);
    c.completed = 0;
    c.configured = true;
    c.active = true;
    c.repeating = repeating;
}

// Recipe, amount and progress stay in this hub's control. A machine without one gets a control
// that is configured but inactive.
void AutomationVaultStore::cancelOrder(const glm::ivec3& hub, const glm::ivec3& machine)
{
    const uint64_t hk = key(hub);
    const uint64_t mk = key(machine);
    takeFromOtherVaults(hk, mk, nullptr);
    MachineControl& c = vaults_[hk].controls[mk];
    c.machine = machine;
    c.configured = true;
    c.active = false;
}

void AutomationVaultStore::renameMachine(const glm::ivec3& hub, const glm::ivec3& machine, const std::string& name)
{
    const uint64_t hk = key(hub);
    const uint64_t mk = key(machine);
    MachineControl moved;
    const bool took = takeFromOtherVaults(hk, mk, &moved);
    Vault& vault = vaults_[hk];
    // Must be tested before the lookup below, which creates the control. The moved control, order
    // included, is used just when this hub had none of its own.
    const bool fresh = vault.controls.find(mk) == vault.controls.end();
    MachineControl& c = vault.controls[mk];
    if (took && fresh)
        c = moved;
    c.machine = machine;
    c.name = name.substr(0, kMaxNameBytes);
}

void AutomationVaultStore::recordProduced(const glm::ivec3& machine)
{
    glm::ivec3 hub{0};
    if (controlForMachine(machine, &hub) == nullptr)
        return;
    // The search returns a const pointer, so the control is looked up again for writing. It is
    // known to exist, so nothing is created.
    MachineControl* c = &vaults_[key(hub)].controls[key(machine)];
    if (!c->configured || !c->active)
        return;
    c->completed += 1;
    // A single order for 3 goes inactive on the third item; a repeating one keeps counting.
    if (!c->repeating && c->completed >= c->amount)
        c->active = false;
}

std::vector<AutomationVaultStore::MachineControl> AutomationVaultStore::controls(const glm::ivec3& hub) const
{
    std::vector<MachineControl> out;
    auto v = vaults_.find(key(hub));
    if (v == vaults_.end())
        return out;
    for (const auto& [k, c] : v->second.controls)
        out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](const MachineControl& a, const MachineControl& b) { return vaultPositionLess(a.machine, b.machine); });
    return out;
}

// Replaces the hub's whole set. If two entries name the same machine, the later one stays.
void AutomationVaultStore::setControls(const glm::ivec3& hub, std::vector<MachineControl> controls)
{
    Vault& vault = vaults_[key(hub)];
    vault.controls.clear();
    for (MachineControl& c : controls) {
        c.name.resize(std::min(c.name.size(), kMaxNameBytes));
        vault.controls[key(c.machine)] = std::move(c);
    }
}

void AutomationVaultStore::syncVisiblePage(const glm::ivec3& hub, std::array<ItemStack, 27>& slots, int page,
                                           int& outPage, int& outPageCount)
{
    Vault& vault = vaults_[key(hub)];
    for (int i = 0; i < kPageSlots; ++i) {
        const ItemStack& now = slots[static_cast<size_t>(i)];
        const ItemStack& was = vault.shown[static_cast<size_t>(i)];
        // Without a valid snapshot there is nothing to compare with, so whatever lies in the slots
        // counts as newly put in.
        if (!vault.shownValid) {
            if (pageTakes(now))
                add(hub, now.id, now.count);
            continue;
        }
        if (now.id == was.id) {
            // With the same item in the slot, the difference is the edit: 64 shown and 50 left
            // removes 14 from the vault.
            const int64_t d = int64_t{now.count} - was.count;
            if (d < 0)
                remove(hub, was.id, -d);
            else if (d > 0 && now.id != ITEM_NONE)
                add(hub, now.id, d);
            continue;
        }
        // A different item means a swap: 10 of one replaced by 4 of another removes the 10 and
        // adds the 4.
        if (was.id != ITEM_NONE && was.count > 0)
            remove(hub, was.id, was.count);
        if (pageTakes(now))
            add(hub, now.id, now.count);
    }
    // Read after the edits, so the page shows their outcome.
    const std::vector<Entry> all = entries(hub);
    // Rounds up: 41 kinds need 3 pages, and an empty vault still has one. The requested page is
    // then clamped, as edits may have shortened the list.
    const int pages = std::max<int>(1, static_cast<int>((all.size() + kPageSlots - 1) / kPageSlots));
    const int shownPage = std::clamp(page, 0, pages - 1);
    outPage = shownPage;
    outPageCount = pages;
    for (int i = 0; i < kPageSlots; ++i) {
        const size_t at = static_cast<size_t>(shownPage) * kPageSlots + static_cast<size_t>(i);
        ItemStack s;
        if (at < all.size()) {
            const int64_t maxStack = ItemRegistry::get(all[at].item).maxStack;
            // The slot is a view and the vault keeps the full count. Of 1000 items with a stack
            // limit of 64 it shows 64, and taking those removes 64 at the next sync.
            s = ItemStack(all[at].item, static_cast<int32_t>(std::min(maxStack, all[at].count)));
        }
        slots[static_cast<size_t>(i)] = s;
        // Slot and snapshot must match here, or the next sync would read the gap as a player's
        // edit.
        vault.shown[static_cast<size_t>(i)] = s;
    }
    vault.shownValid = true;
}

void AutomationVaultStore::adoptShownPage(const glm::ivec3& hub, const std::array<ItemStack, 27>& slots)
{
    auto v = vaults_.find(key(hub));
    if (v == vaults_.end())
        return;
    for (int i = 0; i < kPageSlots; ++i)
        v->second.shown[static_cast<size_t>(i)] = slots[static_cast<size_t>(i)];
    v->second.shownValid = true;
}

// Walks the live map, so the callback must not add or erase vaults. Vaults without items are
// passed too, with an empty list.
void AutomationVaultStore::forEach(
    const std::function<void(const glm::ivec3& hub, const std::vector<Entry>& entries)>& fn) const
{
    for (const auto& [k, vault] : vaults_)
        fn(unkey(k), entries(unkey(k)));
}

void AutomationVaultStore::forEachControls(
    const std::function<void(const glm::ivec3& hub, const std::vector<MachineControl>& controls)>& fn) const
{
    for (const auto& [k, vault] : vaults_)
        if (!vault.controls.empty())
            fn(unkey(k), controls(unkey(k)));
}

void AutomationVaultStore::setEntries(const glm::ivec3& hub, std::vector<Entry> entries)
{
    Vault& vault = vaults_[key(hub)];
    // Also drops the controls, so when both are restored this must run before setControls. A
    // repeated item keeps its last count; the counts are not summed.
    vault = Vault{};
    for (const Entry& e : entries)
        if (e.item != ITEM_NONE && e.count > 0)
            vault.items[e.item] = e.count;
}

} // namespace tevak2
