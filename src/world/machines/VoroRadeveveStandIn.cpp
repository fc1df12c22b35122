// The no-op bodies of the elemental dungeon runs until the dungeon runs land.

#include "world/machines/VoroRadeveve.h"

namespace tevak2 {

// Answers with fixed values or from the arguments alone: no body reads or writes a member, so
// calls can come in any order and one never changes the result of another. A kill passed to
// recordKill or setPlayerKills, for example, does not show up in playerKills, which returns ten
// zeros. The run lookups and the create overload that yields a pointer return null, so callers
// must test for null before using a run.
std::optional<VoroRadeveve::Restored> VoroRadeveve::restore(const glm::ivec3& entrance, uint8_t element,
                                                            uint32_t group, const std::string& text)
{
    return std::nullopt;
}

void VoroRadeveve::recordKill(Dimension& dimension, const glm::vec3& pos, int source) {}

std::shared_ptr<Dimension> VoroRadeveve::dimensionForRun(uint32_t run) const { return nullptr; }

std::vector<uint32_t> VoroRadeveve::openRunIds() const { return {}; }

void VoroRadeveve::maintainPopulation(Dimension& run, const std::vector<glm::vec3>& players) {}

void VoroRadeveve::collectUnused(Dimension& run, const std::vector<glm::vec3>& players) {}

void VoroRadeveve::setFolder(const std::string& folder) {}

void VoroRadeveve::reset() {}

uint32_t VoroRadeveve::restore(const Run& saved, uint32_t seed) { return 0; }

const VoroRadeveve::Run* VoroRadeveve::runById(uint32_t id) { return nullptr; }

const char* VoroRadeveve::elementName(int element) { return ""; }

// Takes the horizontal centre of the cell, one block up: cell (10, 64, -3) gives (10.5, 65, -2.5).
// The world is not consulted, so nothing here tests whether that spot is free.
glm::vec3 VoroRadeveve::safeReturnPosition(World& world, const glm::ivec3& cell)
{
    return glm::vec3(cell) + glm::vec3(0.5f, 1.0f, 0.5f);
}

bool VoroRadeveve::retireIfUnoccupied(Dimension& run, uint32_t id,
                                      const std::vector<glm::vec3>& players) { return false; }

glm::vec3 VoroRadeveve::skyColor(int element) { return glm::vec3(0.5f); }

VoroRadeveve::GateReadiness VoroRadeveve::gateReadiness(const World& world, const glm::ivec3& gate) { return {}; }

// Leaves joined untouched, so the caller must set it before the call if it reads it afterwards.
const VoroRadeveve::Run* VoroRadeveve::create(const glm::ivec3& gate, int element, uint32_t seed,
                                              bool& joined) { return nullptr; }

VoroRadeveve::CreateResult VoroRadeveve::create(Dimension& source, const glm::ivec3& gate, uint16_t stone,
                                                uint32_t seed) { return {}; }

const VoroRadeveve::Run* VoroRadeveve::runForSourceGate(const glm::ivec3& gate) const { return nullptr; }

const VoroRadeveve::Run* VoroRadeveve::runForExitGate(const Dimension& dimension,
                                                      const glm::ivec3& cell) const { return nullptr; }

// Returns null for any world, so a caller that branches on the result takes its no-run path.
const VoroRadeveve::Run* VoroRadeveve::runAt(const World& world) { return nullptr; }

bool VoroRadeveve::unlockChest(Dimension& dimension, const glm::ivec3& chest, uint16_t key) { return false; }

int VoroRadeveve::detectElement(const World& world, const glm::vec3& pos) { return -1; }

bool VoroRadeveve::validMobSpawnCell(const World& world, int x, int z) { return false; }

void VoroRadeveve::setPlayerKills(int slot, const std::array<uint32_t, 10>& kills) {}

std::array<uint32_t, 10> VoroRadeveve::playerKills(int slot) { return {}; }

} // namespace tevak2
