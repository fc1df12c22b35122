// The joining client's lifecycle (connect, join, phases, leave, resets), its
// requests and the drain queues the game empties after each update.

#include "net/Client.h"

#include "game/progression/ArkProgression.h"
#include "net/Crypto.h"
#include "net/GamePackets.h"
#include "net/RelayProtocol.h"
#include "net/WireCodecs.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tevak2::net {

namespace {

constexpr size_t kMaxPendingChats = 16;
constexpr size_t kMaxPendingVehicles = 4;
constexpr size_t kMaxPendingGameplay = 8;
constexpr size_t kMaxQueuedPortalTravels = 32;
constexpr size_t kHeldEditEntriesBeforeTrim = 4096;
// Edits made in a world just left are sent for this long; the host takes them
// a little longer, so the two clocks' start apart costs nothing.
constexpr double kLeftWorldEditSeconds = 3.0;
constexpr size_t kMaxChatBytes = 256;
constexpr double kResolveLimit = 10.0;
constexpr double kHandshakeLimit = 10.0;
constexpr double kSyncStallLimit = 60.0;
constexpr double kRecoverLimit = 25.0;

void stampWorld(ByteWriter& w, uint32_t epoch, uint8_t dim)
{
    w.u32(epoch);
    w.u8(dim);
}

uint32_t nextNonZero(uint32_t& counter)
{
    if (counter == 0)
        counter = 1;
    const uint32_t id = counter++;
    if (counter == 0)
        counter = 1;
    return id;
}

template <typename T>
std::vector<T> takeAll(std::vector<T>& queue)
{
    std::vector<T> out;
    out.swap(queue);
    return out;
}

} // namespace

const char* connectionPhaseName(ConnectionPhase phase)
{
    static const char* const kNames[] = {"IDLE", "RESOLVING", "HANDSHAKING", "SYNCING", "LIVE", "RECOVERING", "FAILED"};
    const auto i = static_cast<size_t>(phase);
    return i < std::size(kNames) ? kNames[i] : "?";
}

const char* connectionPhaseName(int32_t phase)
{
    if (phase < 0 || phase > 6)
        return "?";
    return connectionPhaseName(static_cast<ConnectionPhase>(phase));
}

Client::Client()
{
    m_hostRoute = Route::peer(0);
    m_hostRoute.address = Address{};
}

Client::~Client() = default;

std::string Client::hostIdentityNotice() const
{
    if (!m_transport.firstContact() || m_transport.hostFingerprint().empty())
        return {};
    return "[MULTIPLAYER] First join to this host. It answered as " + groupedFingerprint(m_transport.hostFingerprint()) +
           ": check that the host's log, status or invite shows the same before you trust it.";
}

std::string Client::statusLine() const
{
    switch (m_phase) {
    case ConnectionPhase::Idle: return "Not connected";
    case ConnectionPhase::Resolving: return "Finding the session";
    case ConnectionPhase::Handshaking: return "Waiting for the host";
    case ConnectionPhase::Syncing: return "Downloading the world";
    case ConnectionPhase::Live: return "Connected";
    case ConnectionPhase::Recovering: return "Reconnecting";
    case ConnectionPhase::Failed: return m_failureReason.empty() ? "Connection failed" : m_failureReason;
    }
    return {};
}

int32_t Client::connectionPhase() const
{
    return static_cast<int32_t>(m_phase);
}

void Client::startSession(const std::string& name)
{
    resetCataclysmSession();
    resetChatSession();
    m_hostRoute = Route::peer(0);
    m_hostRoute.address = Address{};
    m_playerName = name;
    m_roster.clear();
    m_stagingRoster.clear();
    m_rosterTick = 0;
    m_rosterInfo = {};
    m_rosterPageCount = 0;
    m_rosterPageMask = 0;
    m_welcomed = false;
    beginLifecycle();
}

bool Client::connect(const std::string& address, uint16_t port, const std::string& playerName,
                     const std::string& hostFingerprint, const std::string& bindAddress)
{
    const Address host = Address::resolve(address, port);
    if (!m_transport.openDirectClient(host, hostFingerprint, bindAddress))
        return false;
    startSession(playerName);
    sendJoin();
    logInfo("net: connecting to %s from :%u as '%s'", host.str().c_str(), m_transport.localPort(),
            sanitizeProfileText(playerName, 64).c_str());
    return true;
}

bool Client::connectInvite(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                           const std::string& password, const std::string& playerName, const std::string& relayText)
{
    const std::optional<ParsedInvite> parsed = parseInvite(invite, relayHost, relayPort);
    if (!parsed)
        return false;
    if (!m_transport.openRelayClient(*parsed, password, playerName, relayText))
        return false;
    startSession(playerName);
    logInfo("net: resolving relay invite %s", parsed->code.c_str());
    return true;
}

void Client::setProfile(const std::string& pronouns, const std::string& politics)
{
    m_pronouns = sanitizeProfileText(pronouns, kMaxPronounsLen);
    m_politics = sanitizeProfileText(politics, kMaxPoliticsLen);
}

void Client::setAccount(const Key32& publicKey, std::function<Signature(const std::vector<uint8_t>&)> sign)
{
    m_accountKey = publicKey;
    m_accountSign = std::move(sign);
}

void Client::sendPacket(const std::vector<uint8_t>& bytes, bool counted)
{
    m_transport.send(m_hostRoute, bytes.data(), bytes.size());
    if (counted)
        ++m_packetsSent;
}

void Client::sendJoin()
{
    ByteWriter w = gamePacket(packet::Join);
    w.u8(kClientProtocolVersion);
    w.str(m_playerName);
    w.str(m_pronouns);
    w.str(m_politics);
    // Hosts that know no account block read the texts and stop there.
    if (m_accountSign) {
        const Signature proof = m_accountSign(guestAccountMessage(m_transport.publicKey()));
        w.u8(kJoinAccountBlock);
        w.data.insert(w.data.end(), m_accountKey.begin(), m_accountKey.end());
        w.data.insert(w.data.end(), proof.begin(), proof.end());
    }
    const bool sent = m_transport.send(m_hostRoute, w.data.data(), w.data.size());
    ++m_packetsSent;
    if (!sent && m_transport.relayReady())
        logWarn("net: failed to send join through ready relay transport");
}

void Client::disconnect()
{
    if (m_transport.valid() && m_welcomed) {
        const ByteWriter w = gamePacket(packet::Leave);
        for (int i = 0; i < 3; ++i)
            m_transport.send(m_hostRoute, w.data.data(), w.data.size());
    }
    m_transport.close();
    m_welcomed = false;
    m_phase = ConnectionPhase::Idle;
    m_phaseSince = -1.0;
    m_failureReason.clear();
    resetCataclysmSession();
    resetChatSession();
}

void Client::beginLifecycle()
{
    m_phase = ConnectionPhase::Resolving;
    m_phaseSince = -1.0;
    m_syncProgressSince = -1.0;
    m_syncProgressCount = 0;
    m_welcomedOnce = false;
    m_sessionSealed = false;
    m_joinRefusal = 0;
    m_failureReason.clear();
}

void Client::setPhase(ConnectionPhase phase, double now)
{
    if (phase == m_phase)
        return;
    logInfo("net: %s -> %s", connectionPhaseName(m_phase), connectionPhaseName(phase));
    m_phase = phase;
    m_phaseSince = now;
    // Each download is measured from its own start, not from the last one's.
    if (phase == ConnectionPhase::Syncing)
        m_syncProgressSince = -1.0;
}

void Client::failConnection(const std::string& reason, double now)
{
    m_failureReason = reason;
    logWarn("net: connection failed in %s: %s", connectionPhaseName(m_phase), reason.c_str());
    if (m_phase != ConnectionPhase::Failed) {
        logInfo("net: %s -> %s", connectionPhaseName(m_phase), "FAILED");
        m_phase = ConnectionPhase::Failed;
        m_phaseSince = now;
    }
    m_welcomed = false;
}

std::string Client::unreachedText() const
{
    if (m_transport.mode() == DatagramTransport::Mode::DirectClient)
        return "Session not found: the host at " + m_transport.remote().str() + " did not answer on the direct path";
    return "Session not found, or the relay did not answer";
}

std::string Client::rejectionReason() const
{
    return m_joinRefusal != 0 ? refusalText(m_joinRefusal) : m_transport.rejectionText();
}

void Client::updatePhase(double now)
{
    if (m_phase == ConnectionPhase::Idle || m_phase == ConnectionPhase::Failed)
        return;
    if (m_phaseSince < 0.0)
        m_phaseSince = now;
    const std::string rejection = rejectionReason();
    if (!rejection.empty()) {
        failConnection(rejection, now);
        return;
    }
    if (!m_transport.valid()) {
        failConnection("Connection closed", now);
        return;
    }
    ConnectionPhase target;
    if (!m_transport.relayReady())
        target = ConnectionPhase::Resolving;
    else if (!m_welcomed)
        target = m_welcomedOnce ? ConnectionPhase::Recovering : ConnectionPhase::Handshaking;
    else if (m_worldSyncTaken || m_worldSyncTotal == 0 || m_worldSyncReceived >= m_worldSyncTotal)
        target = ConnectionPhase::Live;
    else
        target = ConnectionPhase::Syncing;
    setPhase(target, now);
    const double in = now - m_phaseSince;
    switch (m_phase) {
    case ConnectionPhase::Resolving:
        if (in > kResolveLimit)
            failConnection(m_welcomedOnce ? "Lost the tunnel to the host" : unreachedText(), now);
        break;
    case ConnectionPhase::Handshaking:
        if (in > kHandshakeLimit)
            failConnection("Host did not answer", now);
        break;
    case ConnectionPhase::Syncing:
        if (m_worldSyncReceived != m_syncProgressCount || m_syncProgressSince < 0.0) {
            m_syncProgressCount = m_worldSyncReceived;
            m_syncProgressSince = now;
        }
        if (now - m_syncProgressSince > kSyncStallLimit)
            failConnection("World transfer stalled", now);
        break;
    case ConnectionPhase::Recovering:
        if (in > kRecoverLimit)
            failConnection("Lost connection to host", now);
        break;
    default: break;
    }
}

void Client::resetCataclysmSession()
{
    m_cataclysm = CataclysmSnapshot{};
    m_cataclysmSeq = 0;
    m_cataclysmSeqSet = false;
    m_cataclysmReceivedAt = -1.0;
    m_transitionAt = -1.0;
    m_snapshotTickFloor = 0;
    m_inputWorld = m_leftWorld = SpokenWorld{};
    m_leftWorldAt = -1.0;
    vehicles.clear();
    m_envTick = 0;
    m_envReceivedAt = -1.0;
    m_envFlash.reset();
    m_hostWinterQuest = WinterQuest::State{};
    m_hostScatlingCampaign = ScatlingCampaignState{};
    m_hostVillage.reset();
    m_hostDifficulty.reset();
    m_pendingTravel = PendingTravel{};
    m_portalTravels.clear();
    m_portalPreparation = PortalPreview{};
    m_previews.clear();
    m_corrections.clear();
    driveVehicle = 0;
    driveAxes = {};
    driveButtons = 0;
    m_pendingVehicles.clear();
    m_vehicleResults.clear();
    m_nextVehicleRequestId = 1;
    resetWorldSyncReception();
}

void Client::resetChatSession()
{
    m_pendingChats.clear();
    m_chatLines.clear();
    m_nextChatId = 1;
    m_chatCursor = 0;
    m_chatAckSentAt = -1.0;
    m_chatAckDue = false;
    m_hasDodivuv = false;
    m_dodivuv = DodivuvState{};
    m_skinFramesAcked = 0;
    m_skinNextFrame = 0;
    m_skinUploadStamp = -1.0;
    m_skins.clear();
    m_skinReceives.clear();
    m_bufferedChats.clear();
    m_adminActions.clear();
    m_pendingGameplay.clear();
    m_gameplayResults.clear();
    m_containerStates.clear();
    m_lastContainerUpdate.clear();
    m_stackGrants.clear();
    m_adminIds.clear();
    m_grantIds.clear();
    m_containerVersions.clear();
    m_pollutionVersions.clear();
    m_pollutionStates.clear();
    m_arkState = ArkProgression::State{};
    m_arkReceipts.clear();
    m_hurts.clear();
    m_loot.clear();
    m_cageCaptures.clear();
    m_cageReleases.clear();
    m_feedResults.clear();
    m_reliableSeq = 0;
    m_reliableBuffer.clear();
    m_deferredPackets.clear();
}

void Client::clearWorldSnapshotState()
{
    m_snapshotTickFloor = m_cataclysmSeq;
    m_transitionAt = m_lastUpdateAt;
    m_players.clear();
    m_stagingPlayers.clear();
    remotePlayers.clear();
    m_playerPageCount = 0;
    m_playerPageMask = 0;
    m_mobs.clear();
    for (auto& slot : m_mobSlots)
        slot.clear();
    m_mobInterp = InterpBuffer(0.15);
    m_mobLastSeen.clear();
    m_mobSetTime = 0.0;
    m_mobMask = 0;
    m_mobExpected = 0;
    m_mobHealth.clear();
    m_mobHealthTick = 0;
    m_poolPagesTick = 0;
    m_poolPageCount = 0;
    m_poolPageMask = 0;
    m_poolSetTick = 0;
    m_bloodPools.clear();
    m_bloodPoolsFresh = true; // the pools of the world left are gone
    vehicles.clear();
    m_tornado = TornadoState{};
    m_receivedEdits.clear();
    m_editPages.clear();
    m_seedEditCursor = true;
    keepLeftWorldEdits();
    // What the host already did for the player (loot, a caught or released
    // animal, a feeding) is the player's wherever it stands now; only its hurts
    // belong to the world it leaves.
    m_hurts.clear();
    clearDrivenVehicle();
    m_transfers.clear();
    m_heldEdits.clear();
    m_completedAcks.clear();
    m_chunks.clear();
    m_pristine.clear();
    m_pendingTravel = PendingTravel{};
    m_envReceivedAt = -1.0;
    resetWorldSyncReception();
}

void Client::clearDrivenVehicle()
{
    driveVehicle = 0;
    driveAxes = {};
    driveButtons = 0;
}

void Client::resetWorldSyncReception()
{
    m_worldSyncBegun = m_worldSyncComplete = m_worldSyncTaken = false;
    m_worldSyncEpoch = 0;
    m_worldSyncDimension = 0;
    m_worldSyncTotal = m_worldSyncReceived = 0;
    std::vector<uint8_t>().swap(m_worldSyncBlob);
    m_worldSyncTime = 0.3f;
    m_worldSyncRain = 0.0f;
    m_worldSyncSpawn = glm::vec3(0.0f, 80.0f, 0.0f);
    m_syncStatusSentAt = -1.0;
    m_syncStatusDirty = false;
    m_syncProgressSince = -1.0;
}

void Client::clearCataclysm()
{
    CataclysmSnapshot fresh;
    fresh.worldEpoch = m_cataclysm.worldEpoch;
    fresh.sourceDimension = m_cataclysm.sourceDimension;
    fresh.hostPosition = m_cataclysm.hostPosition;
    m_cataclysm = fresh;
    m_cataclysmReceivedAt = -1.0;
}

bool Client::hostDimensionFresh(double now) const
{
    return m_cataclysmReceivedAt >= 0.0 && now >= m_cataclysmReceivedAt &&
           now - m_cataclysmReceivedAt <= kCataclysmSnapshotStaleSeconds;
}

bool Client::hostDimensionFresh() const
{
    return hostDimensionFresh(m_lastUpdateAt);
}

bool Client::cataclysmFresh(double now) const
{
    return m_cataclysm.valid && hostDimensionFresh(now);
}

bool Client::cataclysmFresh(double now, uint8_t dim) const
{
    return cataclysmFresh(now) && m_cataclysm.sourceDimension == dim;
}

bool Client::worldSyncReady() const
{
    return !m_worldSyncTaken && m_worldSyncBegun && m_worldSyncTotal != 0 && m_worldSyncReceived >= m_worldSyncTotal &&
           m_worldSyncEpoch != 0 && m_worldSyncEpoch == m_cataclysm.worldEpoch &&
           m_worldSyncDimension == m_cataclysm.sourceDimension;
}

std::vector<uint8_t> Client::takeWorldSyncBlob()
{
    if (!worldSyncReady())
        return {};
    m_worldSyncTaken = true;
    std::vector<uint8_t> out;
    out.swap(m_worldSyncBlob);
    return out;
}

float Client::worldSyncProgress() const
{
    if (m_worldSyncTotal == 0)
        return 0.0f;
    return static_cast<float>(m_worldSyncReceived) / static_cast<float>(m_worldSyncTotal);
}

float Client::worldSyncTimeOfDay() const
{
    return m_worldSyncTime;
}

float Client::worldSyncRain() const
{
    return m_worldSyncRain;
}

glm::vec3 Client::worldSyncSpawn() const
{
    return m_worldSyncSpawn;
}

glm::vec3 Client::worldSyncPosition() const
{
    return m_worldSyncSpawn;
}

uint32_t Client::syncDone() const
{
    return m_worldSyncReceived;
}

uint32_t Client::syncTotal() const
{
    return m_worldSyncTotal;
}

bool Client::connected() const
{
    return m_welcomed;
}

bool Client::welcomeReceived() const
{
    return m_welcomedOnce;
}

uint32_t Client::seed() const
{
    return m_seed;
}

glm::vec3 Client::spawn() const
{
    return m_spawn;
}

bool Client::failed() const
{
    return m_phase == ConnectionPhase::Failed;
}

std::string Client::failureReason() const
{
    return m_failureReason;
}

bool Client::worldEnvironmentFresh(double now) const
{
    return m_envReceivedAt >= 0.0 && now >= m_envReceivedAt && now - m_envReceivedAt <= kCataclysmSnapshotStaleSeconds;
}

double Client::environmentTime() const
{
    return m_envTime;
}

float Client::environmentRain() const
{
    return m_envRain;
}

std::optional<float> Client::takeEnvironmentFlash()
{
    std::optional<float> f = m_envFlash;
    m_envFlash.reset();
    return f;
}

const GameRules& Client::gameRules() const
{
    return m_hostRules;
}

const WinterQuest::State& Client::winterQuest() const
{
    return m_hostWinterQuest;
}

uint8_t Client::hostDimension() const
{
    return m_cataclysm.sourceDimension;
}

glm::vec3 Client::hostPosition() const
{
    return m_cataclysm.hostPosition;
}

uint32_t Client::transitionEpoch() const
{
    return m_cataclysm.worldEpoch;
}

TornadoState Client::tornado() const
{
    return m_tornado;
}

bool Client::takeBloodPools(std::vector<BloodPoolState>& out)
{
    if (!m_bloodPoolsFresh)
        return false;
    m_bloodPoolsFresh = false;
    out = m_bloodPools;
    return true;
}

uint8_t Client::mobHealth(uint32_t id) const
{
    const auto it = m_mobHealth.find(id);
    return it != m_mobHealth.end() ? it->second : 255;
}

const std::vector<MobState>& Client::mobs() const
{
    return m_mobs;
}

const CataclysmSnapshot& Client::cataclysm() const
{
    return m_cataclysm;
}

bool Client::sampleMob(uint32_t id, double t, glm::vec3& pos, float& yaw) const
{
    return m_mobInterp.sample(id, t, pos, yaw);
}

const DodivuvState* Client::hostStory() const
{
    return m_hasDodivuv ? &m_dodivuv : nullptr;
}

bool Client::hasDodivuvState() const
{
    return m_hasDodivuv;
}

DodivuvState Client::dodivuvState() const
{
    return m_dodivuv;
}

bool Client::portalRequestPending() const
{
    return m_pendingTravel.id != 0 || !m_portalTravels.empty();
}

bool Client::chunkRequestsPending() const
{
    return !m_transfers.empty();
}

uint32_t Client::inputsSent() const
{
    return m_inputSeq;
}

// Requests.

void Client::sendInput(const PlayerState& local, bool includeEdits)
{
    const uint32_t epoch = m_cataclysm.worldEpoch;
    const uint8_t dim = m_cataclysm.sourceDimension;
    // The host takes edit ids in order: the left world's go first.
    const bool leftPending = sendLeftWorldEdits(includeEdits) != 0;
    const size_t n = includeEdits && !leftPending ? std::min(m_pendingEdits.size(), kMaxEditsPerInput) : 0;
    writeInput(epoch, dim, local, n);
    m_inputWorld = SpokenWorld{epoch, dim, local};
}

size_t Client::sendLeftWorldEdits(bool includeEdits)
{
    size_t run = 0;
    while (run < m_pendingEdits.size() && m_pendingEdits[run].epoch == m_leftWorld.epoch &&
           m_pendingEdits[run].dimension == m_leftWorld.dimension && m_leftWorldAt >= 0.0)
        ++run;
    if (run != 0 && includeEdits)
        writeInput(m_leftWorld.epoch, m_leftWorld.dimension, m_leftWorld.state, std::min(run, kMaxEditsPerInput));
    return run;
}

// Edits of the world being left wait for the host, stamped with it; any older
// ones no host takes any more.
void Client::keepLeftWorldEdits()
{
    // A second clearing before this client spoke for the new world leaves the
    // left world as it was.
    if (m_inputWorld.epoch != 0 && (m_leftWorldAt < 0.0 || m_inputWorld.epoch != m_leftWorld.epoch ||
                                    m_inputWorld.dimension != m_leftWorld.dimension)) {
        m_leftWorld = m_inputWorld;
        m_leftWorldAt = m_lastUpdateAt;
    }
    const size_t before = m_pendingEdits.size();
    std::erase_if(m_pendingEdits, [this](const PendingEdit& e) {
        return m_leftWorldAt < 0.0 || e.epoch != m_leftWorld.epoch || e.dimension != m_leftWorld.dimension;
    });
    if (const size_t lost = before - m_pendingEdits.size(); lost != 0) {
        m_lostEdits += static_cast<uint32_t>(lost);
        logWarn("net: %zu block edits made in an earlier world never reached the host", lost);
    }
}

void Client::expireLeftWorldEdits(double now)
{
    if (m_leftWorldAt < 0.0)
        return;
    if (now >= m_leftWorldAt && now - m_leftWorldAt <= kLeftWorldEditSeconds &&
        std::any_of(m_pendingEdits.begin(), m_pendingEdits.end(), [this](const PendingEdit& e) {
            return e.epoch == m_leftWorld.epoch && e.dimension == m_leftWorld.dimension;
        }))
        return;
    const size_t before = m_pendingEdits.size();
    std::erase_if(m_pendingEdits, [this](const PendingEdit& e) {
        return e.epoch == m_leftWorld.epoch && e.dimension == m_leftWorld.dimension;
    });
    if (const size_t lost = before - m_pendingEdits.size(); lost != 0) {
        m_lostEdits += static_cast<uint32_t>(lost);
        logWarn("net: %zu block edits made before leaving a world never reached the host", lost);
    }
    m_leftWorldAt = -1.0;
}

void Client::writeInput(uint32_t epoch, uint8_t dim, const PlayerState& state, size_t edits)
{
    const uint32_t seq = m_inputSeq == 0xFFFFFFFFu ? 1 : m_inputSeq + 1;
    m_inputSeq = seq;
    ByteWriter w = gamePacket(packet::Input);
    stampWorld(w, epoch, dim);
    w.u32(seq);
    writePlayerStateBody(w, state);
    w.u32(m_lastEditId);
    w.u16(static_cast<uint16_t>(edits));
    for (size_t i = 0; i < edits; ++i) {
        const PendingEdit& e = m_pendingEdits[i];
        w.u32(e.id);
        w.i32(e.x);
        w.i32(e.y);
        w.i32(e.z);
        w.u16(e.block);
        w.u8(e.state);
        w.u16(e.held);
        w.u8(e.mode);
    }
    w.u32(driveVehicle);
    // A NaN axis passes through the clamp unchanged; the host checks it.
    for (float a : driveAxes)
        w.f32(std::isnan(a) ? a : std::clamp(a, -1.0f, 1.0f));
    w.u8(driveButtons & 7);
    w.u16(state.offhand);
    w.u16(state.boots);
    w.u16(state.head);
    sendPacket(w.data);
}

void Client::sendAttack(uint8_t kind, uint32_t target, float amount, const glm::vec3& direction, bool flag)
{
    if (!m_welcomed || m_cataclysm.worldEpoch == 0)
        return;
    ByteWriter w = gamePacket(packet::Attack);
    stampWorld(w, m_cataclysm.worldEpoch, m_cataclysm.sourceDimension);
    w.u8(kind);
    w.u32(target);
    w.f32(amount);
    w.f32(direction.x);
    w.f32(direction.z);
    w.u8(flag ? 1 : 0);
    sendPacket(w.data, false);
}

void Client::sendProjectile(uint8_t kind, const glm::vec3& origin, const glm::vec3& velocity, float value, bool flag)
{
    if (!m_welcomed || m_cataclysm.worldEpoch == 0)
        return;
    ByteWriter w = gamePacket(packet::Projectile);
    stampWorld(w, m_cataclysm.worldEpoch, m_cataclysm.sourceDimension);
    w.u8(kind);
    writeVec3(w, origin);
    writeVec3(w, velocity);
    w.f32(value);
    w.u8(flag ? 1 : 0);
    sendPacket(w.data, false);
}

void Client::requestEdit(int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state, uint16_t heldItem,
                         uint8_t gameMode)
{
    PendingEdit e;
    e.id = m_nextEditId++;
    e.epoch = m_cataclysm.worldEpoch;
    e.dimension = m_cataclysm.sourceDimension;
    e.x = x;
    e.y = y;
    e.z = z;
    e.block = block;
    e.state = state;
    e.held = heldItem;
    e.mode = gameMode;
    m_pendingEdits.push_back(e);
}

void Client::requestChunk(ChunkPos pos)
{
    requestChunks({pos});
}

void Client::requestChunks(const std::vector<ChunkPos>& chunks)
{
    if (!m_welcomed || chunks.empty() || m_cataclysm.worldEpoch == 0)
        return;
    const size_t n = std::min(chunks.size(), kMaxChunksPerRequest);
    if (m_heldEdits.size() > kHeldEditEntriesBeforeTrim)
        std::erase_if(m_heldEdits, [](const auto& entry) { return entry.second.empty(); });
    ByteWriter w = gamePacket(packet::ChunkRequest);
    stampWorld(w, m_cataclysm.worldEpoch, m_cataclysm.sourceDimension);
    w.u16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        m_heldEdits.try_emplace(chunks[i]);
        w.i32(chunks[i].x);
        w.i32(chunks[i].z);
    }
    sendPacket(w.data);
}

void Client::sendChunkAck(ChunkPos pos, uint32_t epoch, uint8_t dimension, uint32_t received, uint32_t baseEditId)
{
    ByteWriter w = gamePacket(packet::ChunkAck);
    stampWorld(w, epoch, dimension);
    w.i32(pos.x);
    w.i32(pos.z);
    w.u32(received);
    w.u32(baseEditId);
    sendPacket(w.data);
    ++m_chunkAckPackets;
}

bool Client::requestWorldTravel(uint8_t dim, bool spawn)
{
    if (!m_welcomed || m_cataclysm.worldEpoch == 0 || dim > 14 || dim == 6 || m_pendingTravel.id != 0)
        return false;
    PendingTravel t;
    t.id = nextNonZero(m_nextTravelId);
    t.epoch = m_cataclysm.worldEpoch;
    t.fromDimension = m_cataclysm.sourceDimension;
    t.target = dim;
    t.spawn = spawn;
    m_pendingTravel = t;
    sendTravel();
    return true;
}

bool Client::requestPortalTravel(const PortalOpening& from, const PortalOpening& to, const glm::vec3& arrival,
                                 bool prepared)
{
    if (!m_welcomed || m_cataclysm.worldEpoch == 0 || m_pendingTravel.id != 0)
        return false;
    if (!validPortalOpening(from) || !validPortalOpening(to) || !from.open || !to.open ||
        from.dim != static_cast<int32_t>(m_cataclysm.sourceDimension))
        return false;
    if (!cataclysmPositionValid(arrival) || glm::length(arrival - to.center) > 4.0f ||
        m_portalTravels.size() >= kMaxQueuedPortalTravels)
        return false;
    if (prepared && !portalPrepared(from, to))
        return false;
    PendingTravel t;
    t.id = nextNonZero(m_nextTravelId);
    t.epoch = m_cataclysm.worldEpoch;
    t.fromDimension = m_cataclysm.sourceDimension;
    t.target = static_cast<uint8_t>(to.dim);
    t.portal = true;
    t.from = from;
    t.to = to;
    t.arrival = arrival;
    t.prepared = prepared;
    t.preparationId = prepared ? m_portalPreparation.id : 0;
    if (prepared) {
        if (to.dim != from.dim || to.address != from.address) {
            clearWorldSnapshotState();
            m_cataclysm.worldEpoch = m_cataclysm.worldEpoch == 0xFFFFFFFFu ? 1 : m_cataclysm.worldEpoch + 1;
            m_cataclysm.sourceDimension = static_cast<uint8_t>(to.dim);
            m_cataclysm.hostPosition = arrival;
        }
        m_portalTravels.push_back(t);
        if (m_portalTravels.size() == 1)
            sendTravel(m_portalTravels.front());
        return true;
    }
    m_pendingTravel = t;
    sendTravel();
    return true;
}

void Client::sendTravel(const PendingTravel& t)
{
    ByteWriter w = gamePacket(packet::Travel);
    stampWorld(w, t.epoch, t.fromDimension);
    w.u32(t.id);
    w.u8(t.target);
    w.u8(t.spawn ? 1 : 0);
    w.u8(t.prepared ? 2 : t.portal ? 1 : 0);
    if (t.portal) {
        writePortalOpening(w, t.from);
        writePortalOpening(w, t.to);
        writeVec3(w, t.arrival);
    }
    if (t.prepared)
        w.u32(t.preparationId);
    sendPacket(w.data);
}

void Client::sendTravel()
{
    sendTravel(m_pendingTravel);
}

void Client::preparePortal(const PortalOpening& entry, const PortalOpening& exit)
{
    if (!m_welcomed || m_cataclysm.worldEpoch == 0 || !validPortalOpening(entry) || !validPortalOpening(exit) ||
        !entry.open || !exit.open || entry.dim != static_cast<int32_t>(m_cataclysm.sourceDimension) ||
        entry.anchorEntity != 0 || exit.anchorEntity != 0)
        return;
    // A preparation made in a world this client has since left carries that
    // world's epoch, which the host no longer takes: the pair is asked again.
    if (m_portalPreparation.epoch == m_cataclysm.worldEpoch &&
        samePortalPair(entry, exit, m_portalPreparation.entry, m_portalPreparation.exit))
        return;
    m_portalPreparation = PortalPreview{};
    m_portalPreparation.id = nextNonZero(m_nextPreparationId);
    m_portalPreparation.epoch = m_cataclysm.worldEpoch;
    m_portalPreparation.entry = entry;
    m_portalPreparation.exit = exit;
    sendPortalPreparation();
}

void Client::sendPortalPreparation()
{
    ByteWriter w = gamePacket(packet::PortalPreparation);
    w.u32(m_portalPreparation.epoch);
    w.u32(m_portalPreparation.id);
    writePortalOpening(w, m_portalPreparation.entry);
    writePortalOpening(w, m_portalPreparation.exit);
    sendPacket(w.data);
}

bool Client::portalPrepared(const PortalOpening& entry, const PortalOpening& exit) const
{
    if (entry.dim == exit.dim && entry.address == exit.address)
        return true;
    return m_portalPreparation.complete() &&
           samePortalPair(entry, exit, m_portalPreparation.entry, m_portalPreparation.exit);
}

bool Client::sendChat(const std::string& line)
{
    if (!m_welcomed || m_pendingChats.size() >= kMaxPendingChats)
        return false;
    std::string text = sanitizeChatText(line, kMaxChatBytes);
    if (text.empty())
        return false;
    PendingChat c;
    c.id = m_nextChatId++;
    c.text = std::move(text);
    c.epoch = m_cataclysm.worldEpoch;
    c.dimension = m_cataclysm.sourceDimension;
    m_pendingChats.push_back(std::move(c));
    return true;
}

void Client::sendChatAck()
{
    if (!m_welcomed || m_chatCursor == 0)
        return;
    ByteWriter w = gamePacket(packet::ChatAck);
    w.u32(m_chatCursor);
    sendPacket(w.data);
    m_chatAckDue = false;
    m_chatAckSentAt = m_lastUpdateAt;
}

void Client::setLocalSkin(const PlayerSkinData& skin)
{
    m_localSkin = skin;
    m_localSkin.playerId = 0;
    m_localSkin.model = m_localSkin.model != 0 ? 1 : 0;
    m_skinUploadActive = true;
    m_skinFramesAcked = 0;
    m_skinNextFrame = 0;
    m_skinUploadStamp = -1.0;
}

void Client::sendSkinAck(uint8_t owner, const std::array<uint8_t, 16>& hash, uint8_t frames)
{
    ByteWriter w = gamePacket(packet::SkinAck);
    w.u8(owner);
    w.data.insert(w.data.end(), hash.begin(), hash.end());
    w.u8(frames);
    sendPacket(w.data);
}

void Client::requestCageCapture(uint32_t entity)
{
    if (entity == 0 || !m_welcomed || m_cataclysm.worldEpoch == 0)
        return;
    ByteWriter w = gamePacket(packet::CageCapture);
    stampWorld(w, m_cataclysm.worldEpoch, m_cataclysm.sourceDimension);
    w.u32(entity);
    sendPacket(w.data);
}

void Client::requestAnimalFeed(uint32_t entity)
{
    if (entity == 0 || !m_welcomed || m_cataclysm.worldEpoch == 0)
        return;
    ByteWriter w = gamePacket(packet::AnimalFeed);
    stampWorld(w, m_cataclysm.worldEpoch, m_cataclysm.sourceDimension);
    w.u32(entity);
    sendPacket(w.data);
}

void Client::requestPhoneAnswer(uint32_t entity)
{
    if (entity == 0 || !m_welcomed || m_cataclysm.worldEpoch == 0)
        return;
    ByteWriter w = gamePacket(packet::PhoneAnswer);
    stampWorld(w, m_cataclysm.worldEpoch, m_cataclysm.sourceDimension);
    w.u32(entity);
    sendPacket(w.data);
}

bool Client::requestCageRelease(const glm::vec3& position, const CagedAnimalData& animal)
{
    if (!m_welcomed || animal.type == 255 || m_cataclysm.worldEpoch == 0)
        return false;
    ByteWriter w = gamePacket(packet::CageRelease);
    stampWorld(w, m_cataclysm.worldEpoch, m_cataclysm.sourceDimension);
    writeVec3(w, position);
    writeCagedAnimal(w, animal);
    sendPacket(w.data);
    return true;
}

bool Client::requestVehicle(uint8_t action, uint32_t vehicle, const glm::vec3& pos, float yaw, uint8_t param)
{
    if (!m_welcomed || m_cataclysm.worldEpoch == 0)
        return false;
    if (!cataclysmPositionValid(pos) || !std::isfinite(yaw) || m_pendingVehicles.size() >= kMaxPendingVehicles)
        return false;
    PendingVehicleRequest r;
    r.requestId = m_nextVehicleRequestId++;
    r.action = action;
    r.vehicleId = vehicle;
    r.position = pos;
    r.yaw = yaw;
    r.param = param;
    r.epoch = m_cataclysm.worldEpoch;
    r.dimension = m_cataclysm.sourceDimension;
    m_pendingVehicles.push_back(r);
    return true;
}

void Client::setVehicleInput(uint32_t vehicle, float steer, int8_t throttle, uint8_t flags)
{
    driveVehicle = vehicle;
    driveAxes = {steer, static_cast<float>(throttle)};
    driveButtons = flags;
}

bool Client::requestGameplay(uint8_t kind, uint8_t subject, uint32_t target, const ItemStack& stack,
                             const glm::vec3& position, const glm::vec3& extent, float angle)
{
    if (!m_welcomed || m_cataclysm.worldEpoch == 0 || m_pendingGameplay.size() >= kMaxPendingGameplay)
        return false;
    if (!cataclysmPositionValid(position) || !cataclysmPositionValid(extent) || !std::isfinite(angle))
        return false;
    PendingGameplayRequest r;
    r.requestId = nextNonZero(m_nextGameplayRequestId);
    r.kind = kind;
    r.subject = subject;
    r.target = target;
    r.stack = stack;
    r.position = position;
    r.extent = extent;
    r.angle = angle;
    r.epoch = m_cataclysm.worldEpoch;
    r.dimension = m_cataclysm.sourceDimension;
    m_pendingGameplay.push_back(r);
    return true;
}

bool Client::requestGameplay(const GameplayRequest& request)
{
    ItemStack stack(request.stack.id, request.stack.count);
    stack.caged = request.stack.caged;
    return requestGameplay(request.kind, request.entityType, request.entityNetId, stack, request.pos,
                           request.velocity, request.yaw);
}

bool Client::sendArkDeposit(uint64_t world, uint64_t transaction, uint8_t socket, bool query)
{
    if (!m_welcomed || transaction == 0 || socket > 5 || m_cataclysm.worldEpoch == 0)
        return false;
    ByteWriter w = gamePacket(packet::ArkDeposit);
    stampWorld(w, m_cataclysm.worldEpoch, m_cataclysm.sourceDimension);
    w.u64(world);
    w.u64(transaction);
    w.u8(socket);
    w.u8(query ? 1 : 0);
    w.u16(ArkProgression::shards()[socket]);
    sendPacket(w.data);
    return true;
}

bool Client::updateContainer(const glm::ivec3& pos, const std::array<ItemStack, 27>& slots, bool initial,
                             uint32_t epoch, uint8_t dim)
{
    return sendContainerUpdate(pos, slots, initial ? kContainerOpening : 0, epoch, dim);
}

bool Client::closeContainer(const glm::ivec3& pos, const std::array<ItemStack, 27>& slots, uint32_t epoch,
                            uint8_t dim)
{
    return sendContainerUpdate(pos, slots, kContainerClosing, epoch, dim);
}

bool Client::sendContainerUpdate(const glm::ivec3& pos, const std::array<ItemStack, 27>& slots, uint8_t flag,
                                 uint32_t epoch, uint8_t dim)
{
    if (!m_welcomed || m_cataclysm.worldEpoch == 0 || pos.y < 0 || pos.y > 255)
        return false;
    if (epoch == 0) {
        epoch = m_cataclysm.worldEpoch;
        dim = m_cataclysm.sourceDimension;
    }
    ByteWriter w = gamePacket(packet::ContainerUpdate);
    stampWorld(w, epoch, dim);
    w.u32(m_containerSeq++);
    w.i32(pos.x);
    w.i32(pos.y);
    w.i32(pos.z);
    for (const ItemStack& s : slots)
        writeItemStack(w, s);
    if (flag != 0)
        w.u8(flag);
    if (w.data.size() > kSafePayload)
        return false;
    m_lastContainerUpdate = w.data;
    const bool sent = m_transport.send(m_hostRoute, w.data.data(), w.data.size());
    if (sent)
        ++m_packetsSent;
    return sent;
}

bool Client::resendContainerUpdate()
{
    if (!m_welcomed || m_lastContainerUpdate.empty())
        return false;
    const bool sent = m_transport.send(m_hostRoute, m_lastContainerUpdate.data(), m_lastContainerUpdate.size());
    if (sent)
        ++m_packetsSent;
    return sent;
}

// Drains.

std::vector<GameplayResult> Client::drainGameplayResults() { return takeAll(m_gameplayResults); }
std::vector<ItemStack> Client::drainStackGrants() { return takeAll(m_stackGrants); }
std::vector<AdminAction> Client::drainAdminActions() { return takeAll(m_adminActions); }
std::vector<std::string> Client::drainChatLines() { return takeAll(m_chatLines); }
std::vector<PlayerSkinData> Client::drainSkins() { return takeAll(m_skins); }
std::vector<HostEdit> Client::drainEdits() { return takeAll(m_receivedEdits); }
std::vector<ChunkBlob> Client::drainChunks() { return takeAll(m_chunks); }
std::vector<ChunkPos> Client::drainPristineChunks() { return takeAll(m_pristine); }
std::vector<HurtEvent> Client::drainHurts() { return takeAll(m_hurts); }
std::vector<LootGrant> Client::drainLoot() { return takeAll(m_loot); }
std::vector<CageCaptureGrant> Client::drainCageCaptures() { return takeAll(m_cageCaptures); }
std::vector<CageReleaseResult> Client::drainCageReleases() { return takeAll(m_cageReleases); }
std::vector<AnimalFeedResult> Client::drainAnimalFeedResults() { return takeAll(m_feedResults); }
std::vector<ContainerState> Client::drainContainerStates() { return takeAll(m_containerStates); }
std::vector<PollutionState> Client::drainPollutionStates() { return takeAll(m_pollutionStates); }
std::vector<VehicleResult> Client::drainVehicleResults() { return takeAll(m_vehicleResults); }
std::vector<PortalCorrection> Client::drainPortalCorrections() { return takeAll(m_corrections); }
std::vector<PortalPreview> Client::drainPortalPreviews() { return takeAll(m_previews); }

} // namespace tevak2::net
