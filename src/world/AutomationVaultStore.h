#pragma once

// The automation vaults of one dimension and their machine orders, by hub
// position. Declared with no effect until machines and automation land: no vault
// and no order is kept.

#include <cstdint>
#include <functional>
#include <string>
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

    void forEach(const std::function<void(const glm::ivec3& hub, const std::vector<Entry>& entries)>& fn) const {}
    void setEntries(const glm::ivec3& hub, std::vector<Entry> entries) {}
    std::vector<MachineControl> controls(const glm::ivec3& hub) const { return {}; }
    void setControls(const glm::ivec3& hub, std::vector<MachineControl> controls) {}
};

} // namespace tevak2
