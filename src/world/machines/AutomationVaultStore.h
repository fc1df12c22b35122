#pragma once

// The automation vaults of one dimension and their machine orders, by hub
// position. A plain store until machines and automation land: the save and load
// steps fill and walk it.

#include "world/GraveStore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

namespace tevak2 {

class AutomationVaultStore {
public:
    struct Entry {
        uint16_t item = 0xFFFF;
        uint64_t count = 0;
    };
    struct MachineControl {
        glm::ivec3 machine{0};
        int32_t recipe = 0;
        int32_t amount = 0;
        int32_t completed = 0;
        std::string name;
        bool flags[3] = {false, false, false};
    };
    void forEach(const std::function<void(const glm::ivec3& hub, const std::vector<Entry>& entries)>& fn) const
    {
        for (const auto& [key, entries] : m_entries)
            fn(positionFromKey(key), entries);
    }
    // Every hub that has machine orders, with them.
    void forEachControls(
        const std::function<void(const glm::ivec3& hub, const std::vector<MachineControl>& controls)>& fn) const
    {
        for (const auto& [key, controls] : m_controls)
            fn(positionFromKey(key), controls);
    }
    // An empty list removes the vault.
    void setEntries(const glm::ivec3& hub, std::vector<Entry> entries)
    {
        if (entries.empty())
            m_entries.erase(positionKey(hub));
        else
            m_entries[positionKey(hub)] = std::move(entries);
    }
    std::vector<MachineControl> controls(const glm::ivec3& hub) const
    {
        auto it = m_controls.find(positionKey(hub));
        return it == m_controls.end() ? std::vector<MachineControl>{} : it->second;
    }
    void setControls(const glm::ivec3& hub, std::vector<MachineControl> controls)
    {
        if (controls.empty())
            m_controls.erase(positionKey(hub));
        else
            m_controls[positionKey(hub)] = std::move(controls);
    }

private:
    std::unordered_map<uint64_t, std::vector<Entry>> m_entries;
    std::unordered_map<uint64_t, std::vector<MachineControl>> m_controls;
};

} // namespace tevak2
