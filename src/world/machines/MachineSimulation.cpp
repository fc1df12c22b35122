#include "world/machines/MachineSimulation.h"

#include "world/ContainerStore.h"

#include <initializer_list>

namespace tevak2 {

namespace {

void keepNonEmpty(const ContainerStore::Slots& slots, std::initializer_list<int> which, std::vector<ItemStack>& out)
{
    for (int i : which)
        if (!slots[static_cast<size_t>(i)].empty())
            out.push_back(slots[static_cast<size_t>(i)]);
}

} // namespace

bool MachineSimulation::holdsContainer(BlockId block)
{
    switch (block) {
    case BlockId::Furnace:
    case BlockId::Chest:
    case BlockId::Campfire:
    case BlockId::CampfireLit:
    case BlockId::PowerPlant:
    case BlockId::MetalFoundry:
    case BlockId::CreativeBatteryBlock:
    case BlockId::MarbleFurnace:
    case BlockId::Distiller:
    case BlockId::CombustionChamber:
    case BlockId::ElementalChest:
    case BlockId::ZodazedSchoolLocker:
        return true;
    default:
        return false;
    }
}

std::vector<ItemStack> MachineSimulation::takeBrokenContents(BlockId block, const glm::ivec3& pos,
                                                             ContainerStore& containers, AutomationVaultStore*)
{
    std::vector<ItemStack> drops;
    if (!holdsContainer(block))
        return drops;
    const auto it = containers.entries.find(positionKey(pos));
    if (it == containers.entries.end())
        return drops;
    const ContainerStore::Slots& slots = it->second;
    switch (block) {
    case BlockId::Furnace:
    case BlockId::PowerPlant:
    case BlockId::MarbleFurnace:
    case BlockId::Distiller:
        keepNonEmpty(slots, {0, 1, 2}, drops);
        break;
    case BlockId::MetalFoundry:
        keepNonEmpty(slots, {0, 1, 2, 3}, drops);
        break;
    case BlockId::Chest:
    case BlockId::ElementalChest:
    case BlockId::ZodazedSchoolLocker:
        for (const ItemStack& s : slots)
            if (!s.empty())
                drops.push_back(s);
        break;
    case BlockId::Campfire:
    case BlockId::CampfireLit:
        for (int i = 1; i <= 4; ++i)
            if (!slots[static_cast<size_t>(i)].empty()) {
                ItemStack one = slots[static_cast<size_t>(i)];
                one.count = 1;
                drops.push_back(one);
            }
        break;
    case BlockId::CombustionChamber:
        keepNonEmpty(slots, {1}, drops);
        break;
    default:
        break;
    }
    containers.entries.erase(it);
    return drops;
}

} // namespace tevak2
