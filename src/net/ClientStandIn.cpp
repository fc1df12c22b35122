// The no-op bodies of the joining client until the multiplayer session lands.

#include "net/Client.h"

namespace tevak2::net {

// Null is the fixed answer, so a caller has to test the pointer before reading through it.
const DodivuvState* Client::hostStory() const
{
    return nullptr;
}

void Client::disconnect()
{
}

// Answers false at once for every address, port and name; no connection is opened and no state
// changes.
bool Client::connect(const std::string& address, uint16_t port, const std::string& playerName)
{
    return false;
}

// Neither the invite nor the relay and password arguments are looked at; false comes back whatever
// they hold.
bool Client::connectInvite(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                           const std::string& password, const std::string& playerName, const std::string& relayText)
{
    return false;
}

void Client::update(double now, const PlayerState& local)
{
}

bool Client::hasDodivuvState() const
{
    return false;
}

// A value-initialised state that says nothing about a host; hasDodivuvState, false here, tells a
// caller not to use it.
DodivuvState Client::dodivuvState() const
{
    return {};
}

// The list is returned by value and empty, so a loop over it runs zero times. The other drains in
// this file answer the same way.
std::vector<GameplayResult> Client::drainGameplayResults()
{
    return {};
}

std::vector<ItemStack> Client::drainStackGrants()
{
    return {};
}

std::vector<AdminAction> Client::drainAdminActions()
{
    return {};
}

std::vector<std::string> Client::drainChatLines()
{
    return {};
}

std::vector<PlayerSkinData> Client::drainSkins()
{
    return {};
}

std::vector<HostEdit> Client::drainEdits()
{
    return {};
}

std::vector<ChunkBlob> Client::drainChunks()
{
    return {};
}

std::vector<ChunkPos> Client::drainPristineChunks()
{
    return {};
}

std::vector<HurtNotice> Client::drainHurts()
{
    return {};
}

std::vector<LootNotice> Client::drainLoot()
{
    return {};
}

std::vector<CageCaptureResult> Client::drainCageCaptures()
{
    return {};
}

// The elements of a vector of bool are proxies, so a loop over the result has to take them by
// value, not by a plain reference.
std::vector<bool> Client::drainCageReleases()
{
    return {};
}

std::vector<uint8_t> Client::drainFeedResults()
{
    return {};
}

std::vector<ContainerState> Client::drainContainerStates()
{
    return {};
}

std::vector<PollutionState> Client::drainPollutionStates()
{
    return {};
}

std::vector<VehicleResult> Client::drainVehicleResults()
{
    return {};
}

// False even with force set, and the slots are not kept for a later try.
bool Client::updateContainer(const glm::ivec3& pos, const std::array<ItemStack, 27>& slots, bool force)
{
    return false;
}

// Stays false, so code that waits for it never goes on to the sync getters below, which give an
// empty blob, zero time and rain and the origin as spawn.
bool Client::worldSyncReady() const
{
    return false;
}

std::vector<uint8_t> Client::takeWorldSyncBlob()
{
    return {};
}

float Client::worldSyncTimeOfDay() const
{
    return 0.0f;
}

float Client::worldSyncRain() const
{
    return 0.0f;
}

glm::vec3 Client::worldSyncSpawn() const
{
    return glm::vec3(0.0f);
}

// The return type is a reference, so a member has to stand behind it; returning a temporary would
// leave the caller with a dangling reference. It is valid only as long as the client lives.
const std::vector<MobState>& Client::mobSnapshot() const
{
    return m_mobs;
}

const CataclysmSnapshot& Client::cataclysm() const
{
    return m_cataclysm;
}

int32_t Client::connectionPhase() const
{
    return 0;
}

std::string Client::statusLine() const
{
    return {};
}

bool Client::welcomeReceived() const
{
    return false;
}

uint32_t Client::hostSeed() const
{
    return 0;
}

glm::vec3 Client::hostSpawn() const
{
    return glm::vec3(0.0f);
}

// Both this and syncTotal are 0, so a progress fraction made from them needs a guard against
// dividing zero by zero.
uint32_t Client::syncDone() const
{
    return 0;
}

uint32_t Client::syncTotal() const
{
    return 0;
}

// Stays false even after connect has answered false, so a failed attempt shows only in the return
// value of the connect call.
bool Client::connectionFailed() const
{
    return false;
}

std::string Client::failureReason() const
{
    return {};
}

bool Client::hostWorldFresh(double now) const
{
    return false;
}

double Client::hostClock() const
{
    return 0.0;
}

float Client::hostRain() const
{
    return 0.0f;
}

// A reference to a member for the same reason as the mob snapshot, as is the winter quest state
// after it.
const GameRules& Client::hostGameRules() const
{
    return m_hostRules;
}

const WinterQuest::State& Client::hostWinterQuest() const
{
    return m_hostWinterQuest;
}

bool Client::hostDimensionFresh() const
{
    return false;
}

// The packet checks elsewhere accept 0 as a dimension number, so this value alone can't say that
// none is known; hostDimensionFresh does.
uint8_t Client::hostDimension() const
{
    return 0;
}

glm::vec3 Client::hostPosition() const
{
    return glm::vec3(0.0f);
}

std::vector<PortalCorrection> Client::drainPortalCorrections()
{
    return {};
}

// The position is dropped, not queued, which agrees with chunkRequestsPending answering false.
void Client::requestChunk(ChunkPos pos)
{
}

void Client::requestChunks(const std::vector<ChunkPos>& chunks)
{
}

void Client::preparePortal(const PortalOpening& nearOpening, const PortalOpening& farOpening)
{
}

std::vector<PortalPreview> Client::drainPortalPreviews()
{
    return {};
}

void Client::sendAttack(uint8_t, uint32_t, float, const glm::vec3&, bool)
{
}

void Client::sendProjectile(uint8_t, const glm::vec3&, const glm::vec3&, float)
{
}

// False with nothing recorded, so no result for this request will come out of
// drainGameplayResults.
bool Client::requestGameplay(const GameplayRequest& request)
{
    return false;
}

void Client::requestCageRelease(const glm::vec3& position, const CagedAnimalData& animal)
{
}

bool Client::connected() const
{
    return false;
}

bool Client::sendChat(const std::string& line)
{
    return false;
}

void Client::requestEdit(int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state, uint16_t heldItem,
                         uint8_t gameMode)
{
}

void Client::setProfile(const std::string& pronouns, const std::string& politics)
{
}

void Client::setLocalSkin(const PlayerSkinData& skin)
{
}

bool Client::requestWorldTravel(uint8_t dim, bool flag)
{
    return false;
}

void Client::clearWorldSnapshotState()
{
}

void Client::clearDrivenVehicle()
{
}

// Refuses every trip, reliable or not, and portalRequestPending accordingly stays false.
bool Client::requestPortalTravel(int32_t entry, int32_t exit, const glm::vec3& pos, bool reliable)
{
    return false;
}

uint32_t Client::transitionEpoch() const
{
    return 0;
}

glm::vec3 Client::worldSyncPosition() const
{
    return glm::vec3(0.0f);
}

bool Client::portalPrepared(int32_t pair) const
{
    return false;
}

bool Client::cataclysmFresh(double now, uint8_t dim) const
{
    return false;
}

TornadoState Client::hostTornado() const
{
    return {};
}

bool Client::portalRequestPending() const
{
    return false;
}

bool Client::chunkRequestsPending() const
{
    return false;
}

bool Client::requestVehicle(uint8_t action, uint32_t vehicle, const glm::vec3& pos, float yaw, uint8_t slot)
{
    return false;
}

void Client::setVehicleInput(uint32_t vehicle, float steer, int8_t throttle, uint8_t flags)
{
}

// The literal has static storage, so the pointer stays valid for the whole run, is not null and
// must not be freed by the caller. The phase number is not looked at.
const char* connectionPhaseName(int32_t phase)
{
    return "";
}

} // namespace tevak2::net
