// The no-op bodies of the host's chat and skins, vehicle, container and pollution
// exchange, and combat, animal and phone requests, until those land.

#include "net/Host.h"

namespace tevak2::net {

// Returns a fresh empty vector by value, so a loop over it runs zero times and no member of the
// host is read or cleared.
std::vector<CommandRequest> Host::drainCommands()
{
    return {};
}

std::vector<AttackRequest> Host::drainAttacks()
{
    return {};
}

std::vector<ProjectileRequest> Host::drainProjectiles()
{
    return {};
}

std::vector<EntityRequest> Host::drainCageCaptures()
{
    return {};
}

std::vector<CageRelease> Host::drainCageReleases()
{
    return {};
}

std::vector<EntityRequest> Host::drainAnimalFeeds()
{
    return {};
}

std::vector<EntityRequest> Host::drainPhoneAnswers()
{
    return {};
}

std::vector<PlayerSkinData> Host::drainSkins()
{
    return {};
}

std::vector<ContainerUpdate> Host::drainContainerUpdates()
{
    return {};
}

std::vector<VehicleAction> Host::drainVehicleActions()
{
    return {};
}

// No entry is made even for connected clients, so code that looks one up by client must cope with
// finding none.
std::vector<VehicleControl> Host::vehicleControls() const
{
    return {};
}

// Returns without looking up the client, so nothing is sent for the result.
void Host::sendVehicleResult(uint8_t client, const VehicleResult& result)
{
}

void Host::broadcastChatLine(const std::string& line)
{
}

void Host::broadcastPollutionState(uint8_t dim, int32_t chunkX, int32_t chunkZ, int32_t points)
{
}

// All five arguments go unread, so neither the kind nor the group changes anything here.
void Host::broadcastContainerState(uint8_t dim, const glm::ivec3& pos, const std::array<ItemStack, 27>& stacks,
                                   uint8_t kind, uint32_t group)
{
}

void Host::setLocalSkin(const PlayerSkinData& skin)
{
}

} // namespace tevak2::net
