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

// At these three limits sendChat, requestVehicle and requestGameplay refuse the new request and
// keep the older ones.
constexpr size_t kMaxPendingChats = 16;
constexpr size_t kMaxPendingVehicles = 4;
constexpr size_t kMaxPendingGameplay = 8;
constexpr size_t kMaxQueuedPortalTravels = 32;
constexpr size_t kHeldEditEntriesBeforeTrim = 4096;
// Edits made in a world just left are sent for this long; the host takes them
// a little longer, so the two clocks' start apart costs nothing.
constexpr double kLeftWorldEditSeconds = 3.0;
constexpr size_t kMaxChatBytes = 256;
// In seconds and, like the handshake and recover limits, counted from the start of the phase. The
// stall limit instead counts from the last progress, so a slow but moving download may take
// longer.
constexpr double kResolveLimit = 10.0;
constexpr double kHandshakeLimit = 10.0;
constexpr double kSyncStallLimit = 60.0;
// A guest follows the host's clock and rain this long after its last world state.
constexpr double kWorldEnvironmentFreshSeconds = 0.5;
constexpr double kRecoverLimit = 25.0;

// Names the world a message speaks for, so that the host can tell a request made in a world since
// left. The order, epoch then dimension, is part of the wire form.
void stampWorld(ByteWriter& w, uint32_t epoch, uint8_t dim)
{
    w.u32(epoch);
    w.u8(dim);
}

// Hands out request ids that are never 0, since 0 stands for "nothing pending" in pendingTravel_.
// After 0xFFFFFFFF the next id is 1.
uint32_t nextNonZero(uint32_t& counter)
{
    if (counter == 0)
        counter = 1;
    const uint32_t id = counter++;
    if (counter == 0)
        counter = 1;
    return id;
}

// The swap hands over the whole queue and leaves it empty, so each item reaches the game once. A
// caller that drops the result loses it.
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
    // Indexed by the enum's value: a phase added or moved in ConnectionPhase needs the same change
    // here and in the bound of the overload below.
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
    hostRoute_ = Route::peer(0);
    hostRoute_.address = Address{};
}

Client::~Client() = default;

std::string Client::hostIdentityNotice() const
{
    if (!transport_.firstContact() || transport_.hostFingerprint().empty())
        return {};
    return "[MULTIPLAYER] First join to this host. It answered as " + groupedFingerprint(transport_.hostFingerprint()) +
           ": check that the host's log, status or invite shows the same before you trust it.";
}

std::string Client::statusLine() const
{
    switch (phase_) {
    case ConnectionPhase::Idle: return "Not connected";
    case ConnectionPhase::Resolving: return "Finding the session";
    case ConnectionPhase::Handshaking: return "Waiting for the host";
    case ConnectionPhase::Syncing: return "Downloading the world";
    case ConnectionPhase::Live: return "Connected";
    case ConnectionPhase::Recovering: return "Reconnecting";
    case ConnectionPhase::Failed: return failureReason_.empty() ? "Connection failed" : failureReason_;
    }
    return {};
}

int32_t Client::connectionPhase() const
{
    return static_cast<int32_t>(phase_);
}

// Called only once the transport has opened, so a failed connect leaves the previous session's
// state as it was. beginLifecycle then puts the phase at Resolving.
void Client::startSession(const std::string& name)
{
    resetCataclysmSession();
    resetChatSession();
    hostRoute_ = Route::peer(0);
    hostRoute_.address = Address{};
    playerName_ = name;
    roster_.clear();
    stagingRoster_.clear();
    rosterTick_ = 0;
    rosterInfo_ = {};
    rosterPageCount_ = 0;
    rosterPageMask_ = 0;
    welcomed_ = false;
    beginLifecycle();
}

bool Client::connect(const std::string& address, uint16_t port, const std::string& playerName,
                     const std::string& hostFingerprint, const std::string& bindAddress)
{
    const Address host = Address::resolve(address, port);
    if (!transport_.openDirectClient(host, hostFingerprint, bindAddress))
        return false;
    startSession(playerName);
    // On the direct path the first join goes out at once. connectInvite doesn't send one, since
    // the relay still has to be resolved.
    sendJoin();
    logInfo("net: connecting to %s from :%u as '%s'", host.str().c_str(), transport_.localPort(),
            sanitizeProfileText(playerName, 64).c_str());
    return true;
}

bool Client::connectInvite(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                           const std::string& password, const std::string& playerName, const std::string& relayText)
{
    const std::optional<ParsedInvite> parsed = parseInvite(invite, relayHost, relayPort);
    if (!parsed)
        return false;
    if (!transport_.openRelayClient(*parsed, password, playerName, relayText))
        return false;
    startSession(playerName);
    logInfo("net: resolving relay invite %s", parsed->code.c_str());
    return true;
}

void Client::setProfile(const std::string& pronouns, const std::string& politics)
{
    // Cleaned and cut to the limits here, because sendJoin writes both texts as they are stored.
    pronouns_ = sanitizeProfileText(pronouns, kMaxPronounsLen);
    politics_ = sanitizeProfileText(politics, kMaxPoliticsLen);
}

// An empty sign function makes sendJoin leave out the account block, so the join then names no
// account.
void Client::setAccount(const Key32& publicKey, std::function<Signature(const std::vector<uint8_t>&)> sign)
{
    accountKey_ = publicKey;
    accountSign_ = std::move(sign);
}

// The result of sending is dropped. Uncounted packets, such as attacks and projectiles, stay out
// of packetsSent_.
void Client::sendPacket(const std::vector<uint8_t>& bytes, bool counted)
{
    transport_.send(hostRoute_, bytes.data(), bytes.size());
    if (counted)
        ++packetsSent_;
}

void Client::sendJoin()
{
    ByteWriter w = gamePacket(packet::Join);
    w.u8(kClientProtocolVersion);
    w.str(playerName_);
    w.str(pronouns_);
    w.str(politics_);
    // Hosts that know no account block read the texts and stop there.
    if (accountSign_) {
        // The account signs a message built from the transport's public key, which ties the proof
        // to this connection. The transport must therefore be open before a join is sent.
        const Signature proof = accountSign_(guestAccountMessage(transport_.publicKey()));
        w.u8(kJoinAccountBlock);
        w.data.insert(w.data.end(), accountKey_.begin(), accountKey_.end());
        w.data.insert(w.data.end(), proof.begin(), proof.end());
    }
    const bool sent = transport_.send(hostRoute_, w.data.data(), w.data.size());
    ++packetsSent_;
    // A failed send is worth a warning only when the transport is ready; before that it is
    // expected.
    if (!sent && transport_.relayReady())
        logWarn("net: failed to send join through ready relay transport");
}

void Client::disconnect()
{
    if (transport_.valid() && welcomed_) {
        const ByteWriter w = gamePacket(packet::Leave);
        // Datagrams can be lost and no answer is awaited, so the leave message goes out three
        // times. It has to come before the transport is closed.
        for (int i = 0; i < 3; ++i)
            transport_.send(hostRoute_, w.data.data(), w.data.size());
    }
    transport_.close();
    welcomed_ = false;
    phase_ = ConnectionPhase::Idle;
    phaseSince_ = -1.0;
    failureReason_.clear();
    resetCataclysmSession();
    resetChatSession();
}

// No clock is at hand here, so -1 marks the start time as unset and the first updatePhase fills it
// in.
void Client::beginLifecycle()
{
    phase_ = ConnectionPhase::Resolving;
    phaseSince_ = -1.0;
    syncProgressSince_ = -1.0;
    syncProgressCount_ = 0;
    welcomedOnce_ = false;
    sessionSealed_ = false;
    joinRefusal_ = 0;
    failureReason_.clear();
}

void Client::setPhase(ConnectionPhase phase, double now)
{
    // Returning early keeps phaseSince_ as it is. updatePhase calls this on every pass, and
    // renewing the time would keep the limits from ever running out.
    if (phase == phase_)
        return;
    logInfo("net: %s -> %s", connectionPhaseName(phase_), connectionPhaseName(phase));
    phase_ = phase;
    phaseSince_ = now;
    // Each download is measured from its own start, not from the last one's.
    if (phase == ConnectionPhase::Syncing)
        syncProgressSince_ = -1.0;
}

// A second failure replaces the reason but keeps the time of the first. Clearing welcomed_ makes
// the request methods refuse from here on.
void Client::failConnection(const std::string& reason, double now)
{
    failureReason_ = reason;
    logWarn("net: connection failed in %s: %s", connectionPhaseName(phase_), reason.c_str());
    if (phase_ != ConnectionPhase::Failed) {
        logInfo("net: %s -> %s", connectionPhaseName(phase_), "FAILED");
        phase_ = ConnectionPhase::Failed;
        phaseSince_ = now;
    }
    welcomed_ = false;
}

std::string Client::unreachedText() const
{
    if (transport_.mode() == DatagramTransport::Mode::DirectClient)
        return "Session not found: the host at " + transport_.remote().str() + " did not answer on the direct path";
    return "Session not found, or the relay did not answer";
}

// The host's own refusal of the join goes before whatever the transport reports.
std::string Client::rejectionReason() const
{
    return joinRefusal_ != 0 ? refusalText(joinRefusal_) : transport_.rejectionText();
}

// Works out the phase anew from the connection's flags on each call instead of following fixed
// transitions, then applies the time limit of the phase it arrives at. Idle and Failed are left
// only through a new connect or a disconnect.
void Client::updatePhase(double now)
{
    if (phase_ == ConnectionPhase::Idle || phase_ == ConnectionPhase::Failed)
        return;
    if (phaseSince_ < 0.0)
        phaseSince_ = now;
    // Tested before the transport's validity, so that the player reads the actual refusal and not
    // just "Connection closed".
    const std::string rejection = rejectionReason();
    if (!rejection.empty()) {
        failConnection(rejection, now);
        return;
    }
    if (!transport_.valid()) {
        failConnection("Connection closed", now);
        return;
    }
    // The tests run from the lowest layer up: transport, welcome, world download. A total of 0
    // means no download is under way and counts as live, as does a download the game has already
    // taken.
    ConnectionPhase target;
    if (!transport_.relayReady())
        target = ConnectionPhase::Resolving;
    else if (!welcomed_)
        target = welcomedOnce_ ? ConnectionPhase::Recovering : ConnectionPhase::Handshaking;
    else if (worldSyncTaken_ || worldSyncTotal_ == 0 || worldSyncReceived_ >= worldSyncTotal_)
        target = ConnectionPhase::Live;
    else
        target = ConnectionPhase::Syncing;
    setPhase(target, now);
    // Read after setPhase, so a phase entered in this very call starts at zero and can't time out
    // at once.
    const double in = now - phaseSince_;
    switch (phase_) {
    case ConnectionPhase::Resolving:
        if (in > kResolveLimit)
            failConnection(welcomedOnce_ ? "Lost the tunnel to the host" : unreachedText(), now);
        break;
    case ConnectionPhase::Handshaking:
        if (in > kHandshakeLimit)
            failConnection("Host did not answer", now);
        break;
    case ConnectionPhase::Syncing:
        // Every change in the received count restarts the clock. If the count last moved at second
        // 100, the transfer fails once the time passes 160.
        if (worldSyncReceived_ != syncProgressCount_ || syncProgressSince_ < 0.0) {
            syncProgressCount_ = worldSyncReceived_;
            syncProgressSince_ = now;
        }
        if (now - syncProgressSince_ > kSyncStallLimit)
            failConnection("World transfer stalled", now);
        break;
    case ConnectionPhase::Recovering:
        if (in > kRecoverLimit)
            failConnection("Lost connection to host", now);
        break;
    default: break;
    }
}

// Runs both when a session starts and when it is closed. It goes further than
// clearWorldSnapshotState in that it also forgets the host's epoch, the quest and campaign state,
// and the world that was left.
void Client::resetCataclysmSession()
{
    cataclysm_ = CataclysmSnapshot{};
    cataclysmSeq_ = 0;
    cataclysmSeqSet_ = false;
    cataclysmReceivedAt_ = -1.0;
    transitionAt_ = -1.0;
    snapshotTickFloor_ = 0;
    inputWorld_ = leftWorld_ = SpokenWorld{};
    leftWorldAt_ = -1.0;
    vehicles.clear();
    envTick_ = 0;
    envReceivedAt_ = -1.0;
    envFlash_.reset();
    hostWinterQuest_ = WinterQuest::State{};
    hostScatlingCampaign_ = ScatlingCampaignState{};
    hostVillage_.reset();
    hostDifficulty_.reset();
    pendingTravel_ = PendingTravel{};
    portalTravels_.clear();
    portalPreparation_ = PortalPreview{};
    previews_.clear();
    corrections_.clear();
    driveVehicle = 0;
    driveAxes = {};
    driveButtons = 0;
    pendingVehicles_.clear();
    vehicleResults_.clear();
    nextVehicleRequestId_ = 1;
    resetWorldSyncReception();
}

// Covers far more than chat: skins, admin actions, gameplay results, containers, grants and the
// reliable stream. The sequence number and its buffer are reset together, so a new session doesn't
// wait for numbers of the old one.
void Client::resetChatSession()
{
    pendingChats_.clear();
    chatLines_.clear();
    nextChatId_ = 1;
    chatCursor_ = 0;
    chatAckSentAt_ = -1.0;
    chatAckDue_ = false;
    hasDodivuv_ = false;
    dodivuv_ = DodivuvState{};
    skinFramesAcked_ = 0;
    skinNextFrame_ = 0;
    skinUploadStamp_ = -1.0;
    skins_.clear();
    skinReceives_.clear();
    bufferedChats_.clear();
    adminActions_.clear();
    pendingGameplay_.clear();
    gameplayResults_.clear();
    containerStates_.clear();
    lastContainerUpdate_.clear();
    stackGrants_.clear();
    adminIds_.clear();
    adminIdSet_.clear();
    grantIds_.clear();
    grantIdSet_.clear();
    containerVersions_.clear();
    pollutionVersions_.clear();
    pollutionStates_.clear();
    arkState_ = ArkProgression::State{};
    arkReceipts_.clear();
    hurts_.clear();
    loot_.clear();
    cageCaptures_.clear();
    cageReleases_.clear();
    feedResults_.clear();
    reliableSeq_ = 0;
    reliableBuffer_.clear();
    deferredPackets_.clear();
}

// Drops what belongs to the world being left but keeps the session, its request ids and the chat.
// cataclysm_ is not touched, so a caller that moves to another world has to set the new epoch and
// dimension itself.
void Client::clearWorldSnapshotState()
{
    snapshotTickFloor_ = cataclysmSeq_;
    transitionAt_ = lastUpdateAt_;
    players_.clear();
    stagingPlayers_.clear();
    remotePlayers.clear();
    playerPageCount_ = 0;
    playerPageMask_ = 0;
    mobs_.clear();
    for (auto& slot : mobSlots_)
        slot.clear();
    mobInterp_ = InterpBuffer(0.15);
    mobLastSeen_.clear();
    mobSetTime_ = 0.0;
    mobMask_ = 0;
    mobExpected_ = 0;
    mobHealth_.clear();
    mobHealthTick_ = 0;
    poolPagesTick_ = 0;
    poolPageCount_ = 0;
    poolPageMask_ = 0;
    poolSetTick_ = 0;
    bloodPools_.clear();
    bloodPoolsFresh_ = true; // the pools of the world left are gone
    vehicles.clear();
    tornado_ = TornadoState{};
    receivedEdits_.clear();
    editPages_.clear();
    seedEditCursor_ = true;
    keepLeftWorldEdits();
    // What the host already did for the player (loot, a caught or released
    // animal, a feeding) is the player's wherever it stands now; only its hurts
    // belong to the world it leaves.
    hurts_.clear();
    // Without this the next input would still name a vehicle of the old world.
    clearDrivenVehicle();
    transfers_.clear();
    heldEdits_.clear();
    completedAcks_.clear();
    chunks_.clear();
    pristine_.clear();
    pendingTravel_ = PendingTravel{};
    envReceivedAt_ = -1.0;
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
    worldSyncBegun_ = worldSyncComplete_ = worldSyncTaken_ = false;
    worldSyncEpoch_ = 0;
    worldSyncDimension_ = 0;
    worldSyncTotal_ = worldSyncReceived_ = 0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity of a
    // whole world download.
    std::vector<uint8_t>().swap(worldSyncBlob_);
    worldSyncTime_ = 0.3f;
    worldSyncRain_ = 0.0f;
    worldSyncSpawn_ = glm::vec3(0.0f, 80.0f, 0.0f);
    syncStatusSentAt_ = -1.0;
    syncStatusDirty_ = false;
    syncProgressSince_ = -1.0;
}

// Forgets the disasters but keeps epoch, dimension and host position. Requests are stamped from
// these, and with an epoch of 0 they would all be refused.
void Client::clearCataclysm()
{
    CataclysmSnapshot fresh;
    fresh.worldEpoch = cataclysm_.worldEpoch;
    fresh.sourceDimension = cataclysm_.sourceDimension;
    fresh.hostPosition = cataclysm_.hostPosition;
    cataclysm_ = fresh;
    cataclysmReceivedAt_ = -1.0;
}

bool Client::hostDimensionFresh(double now) const
{
    // A negative time means that nothing has been received yet, and a clock that reads earlier
    // than the arrival doesn't count as fresh either.
    return cataclysmReceivedAt_ >= 0.0 && now >= cataclysmReceivedAt_ &&
           now - cataclysmReceivedAt_ <= kCataclysmSnapshotStaleSeconds;
}

bool Client::hostDimensionFresh() const
{
    return hostDimensionFresh(lastUpdateAt_);
}

bool Client::cataclysmFresh(double now) const
{
    return cataclysm_.valid && hostDimensionFresh(now);
}

bool Client::cataclysmFresh(double now, uint8_t dim) const
{
    return cataclysmFresh(now) && cataclysm_.sourceDimension == dim;
}

// Ready means complete, not yet taken, and made for the world the client stands in now. A download
// that finishes after a change of world therefore isn't handed out.
bool Client::worldSyncReady() const
{
    return !worldSyncTaken_ && worldSyncBegun_ && worldSyncTotal_ != 0 && worldSyncReceived_ >= worldSyncTotal_ &&
           worldSyncEpoch_ != 0 && worldSyncEpoch_ == cataclysm_.worldEpoch &&
           worldSyncDimension_ == cataclysm_.sourceDimension;
}

std::vector<uint8_t> Client::takeWorldSyncBlob()
{
    if (!worldSyncReady())
        return {};
    // Also lets updatePhase go to Live. The counters stay, so the progress still reads as complete
    // after the blob is gone, while a second call returns nothing.
    worldSyncTaken_ = true;
    std::vector<uint8_t> out;
    out.swap(worldSyncBlob_);
    return out;
}

float Client::worldSyncProgress() const
{
    // Before a total is known the progress is 0, which also avoids a division by zero.
    if (worldSyncTotal_ == 0)
        return 0.0f;
    return static_cast<float>(worldSyncReceived_) / static_cast<float>(worldSyncTotal_);
}

float Client::worldSyncTime() const
{
    return worldSyncTime_;
}

float Client::worldSyncRain() const
{
    return worldSyncRain_;
}

glm::vec3 Client::worldSyncSpawn() const
{
    return worldSyncSpawn_;
}

glm::vec3 Client::worldSyncPosition() const
{
    return worldSyncSpawn_;
}

uint32_t Client::syncDone() const
{
    return worldSyncReceived_;
}

uint32_t Client::syncTotal() const
{
    return worldSyncTotal_;
}

bool Client::connected() const
{
    return welcomed_;
}

// Stays true when the connection is lost and being recovered, while connected() turns false. It is
// reset only when a new session begins.
bool Client::welcomeReceived() const
{
    return welcomedOnce_;
}

uint32_t Client::seed() const
{
    return seed_;
}

glm::vec3 Client::spawn() const
{
    return spawn_;
}

bool Client::failed() const
{
    return phase_ == ConnectionPhase::Failed;
}

std::string Client::failureReason() const
{
    return failureReason_;
}

bool Client::worldEnvironmentFresh(double now) const
{
    return envReceivedAt_ >= 0.0 && now >= envReceivedAt_ && now - envReceivedAt_ < kWorldEnvironmentFreshSeconds;
}

double Client::environmentTime() const
{
    return envTime_;
}

float Client::environmentRain() const
{
    return envRain_;
}

// Hands out a flash once; later calls return nothing until another one has been received.
std::optional<float> Client::takeEnvironmentFlash()
{
    std::optional<float> f = envFlash_;
    envFlash_.reset();
    return f;
}

const GameRules& Client::gameRules() const
{
    return hostRules_;
}

const WinterQuest::State& Client::winterQuest() const
{
    return hostWinterQuest_;
}

uint8_t Client::hostDimension() const
{
    return cataclysm_.sourceDimension;
}

glm::vec3 Client::hostPosition() const
{
    return cataclysm_.hostPosition;
}

uint32_t Client::transitionEpoch() const
{
    return cataclysm_.worldEpoch;
}

TornadoState Client::tornado() const
{
    return tornado_;
}

// False leaves out unchanged, as there is nothing newer. True with an empty list is a real answer:
// after a change of world it tells the game to remove the pools it still draws.
bool Client::takeBloodPools(std::vector<BloodPoolState>& out)
{
    if (!bloodPoolsFresh_)
        return false;
    bloodPoolsFresh_ = false;
    out = bloodPools_;
    return true;
}

uint8_t Client::mobHealth(uint32_t id) const
{
    const auto it = mobHealth_.find(id);
    // 255 stands for an animal or mob whose health isn't known.
    return it != mobHealth_.end() ? it->second : 255;
}

const std::vector<MobState>& Client::mobs() const
{
    return mobs_;
}

const CataclysmSnapshot& Client::cataclysm() const
{
    return cataclysm_;
}

bool Client::sampleMob(uint32_t id, double t, glm::vec3& pos, float& yaw) const
{
    return mobInterp_.sample(id, t, pos, yaw);
}

// Null until the host's state has arrived. The pointer leads into this client, so what it shows
// changes with later updates.
const DodivuvState* Client::hostStory() const
{
    return hasDodivuv_ ? &dodivuv_ : nullptr;
}

bool Client::hasDodivuvState() const
{
    return hasDodivuv_;
}

DodivuvState Client::dodivuvState() const
{
    return dodivuv_;
}

bool Client::portalRequestPending() const
{
    // Plain and unprepared portal travel wait in pendingTravel_, prepared ones in the queue;
    // either makes a request pending.
    return pendingTravel_.id != 0 || !portalTravels_.empty();
}

bool Client::chunkRequestsPending() const
{
    return !transfers_.empty();
}

uint32_t Client::inputsSent() const
{
    return inputSeq_;
}

// Requests.

void Client::sendInput(const PlayerState& local, bool includeEdits)
{
    const uint32_t epoch = cataclysm_.worldEpoch;
    const uint8_t dim = cataclysm_.sourceDimension;
    // The host takes edit ids in order: the left world's go first.
    const bool leftPending = sendLeftWorldEdits(includeEdits) != 0;
    // While edits of the left world remain, this input carries none of the new world's, even when
    // includeEdits is false and nothing was sent for the old one.
    const size_t n = includeEdits && !leftPending ? std::min(pendingEdits_.size(), kMaxEditsPerInput) : 0;
    writeInput(epoch, dim, local, n);
    // Remembered together with the player's state, so that keepLeftWorldEdits knows which world
    // the host last heard this client speak for.
    inputWorld_ = SpokenWorld{epoch, dim, local};
}

// Counts the edits of the left world at the front of the queue and sends up to one packet of them,
// stamped with that world and the player's last state in it. Edits are appended in order, so the
// old world's always come first. The full count is returned even when nothing was sent.
size_t Client::sendLeftWorldEdits(bool includeEdits)
{
    size_t run = 0;
    while (run < pendingEdits_.size() && pendingEdits_[run].epoch == leftWorld_.epoch &&
           pendingEdits_[run].dimension == leftWorld_.dimension && leftWorldAt_ >= 0.0)
        ++run;
    if (run != 0 && includeEdits)
        writeInput(leftWorld_.epoch, leftWorld_.dimension, leftWorld_.state, std::min(run, kMaxEditsPerInput));
    return run;
}

// Edits of the world being left wait for the host, stamped with it; any older
// ones no host takes any more.
void Client::keepLeftWorldEdits()
{
    // A second clearing before this client spoke for the new world leaves the
    // left world as it was.
    if (inputWorld_.epoch != 0 && (leftWorldAt_ < 0.0 || inputWorld_.epoch != leftWorld_.epoch ||
                                    inputWorld_.dimension != leftWorld_.dimension)) {
        // Say the client last spoke for epoch 5 and moves on to 6. A second clearing before its
        // next input still finds 5 in inputWorld_, equal to leftWorld_, so the time limit isn't
        // started again.
        leftWorld_ = inputWorld_;
        leftWorldAt_ = lastUpdateAt_;
    }
    const size_t before = pendingEdits_.size();
    // Only the edits of the world just left may still be sent, so those of every other world are
    // removed and counted as lost.
    std::erase_if(pendingEdits_, [this](const ClientEdit& e) {
        return leftWorldAt_ < 0.0 || e.epoch != leftWorld_.epoch || e.dimension != leftWorld_.dimension;
    });
    if (const size_t lost = before - pendingEdits_.size(); lost != 0) {
        lostEdits_ += static_cast<uint32_t>(lost);
        logWarn("net: %zu block edits made in an earlier world never reached the host", lost);
    }
}

// Ends the wait for the left world when its time is up or none of its edits remain. In the second
// case nothing is erased and no warning appears; the mark is merely cleared, which lets the new
// world's edits flow.
void Client::expireLeftWorldEdits(double now)
{
    if (leftWorldAt_ < 0.0)
        return;
    if (now >= leftWorldAt_ && now - leftWorldAt_ <= kLeftWorldEditSeconds &&
        std::any_of(pendingEdits_.begin(), pendingEdits_.end(), [this](const ClientEdit& e) {
            return e.epoch == leftWorld_.epoch && e.dimension == leftWorld_.dimension;
        }))
        return;
    const size_t before = pendingEdits_.size();
    std::erase_if(pendingEdits_, [this](const ClientEdit& e) {
        return e.epoch == leftWorld_.epoch && e.dimension == leftWorld_.dimension;
    });
    if (const size_t lost = before - pendingEdits_.size(); lost != 0) {
        lostEdits_ += static_cast<uint32_t>(lost);
        logWarn("net: %zu block edits made before leaving a world never reached the host", lost);
    }
    leftWorldAt_ = -1.0;
}

// Writes the first edits of the queue without checking their world, so the caller must make sure
// they all belong to epoch and dim. They aren't removed here and go out again with later inputs
// for as long as they are queued.
void Client::writeInput(uint32_t epoch, uint8_t dim, const PlayerState& state, size_t edits)
{
    // Sequence numbers skip 0 when they wrap: 0xFFFFFFFF is followed by 1.
    const uint32_t seq = inputSeq_ == 0xFFFFFFFFu ? 1 : inputSeq_ + 1;
    inputSeq_ = seq;
    ByteWriter w = gamePacket(packet::Input);
    stampWorld(w, epoch, dim);
    w.u32(seq);
    writePlayerStateBody(w, state);
    w.u32(lastEditId_);
    w.u16(static_cast<uint16_t>(edits));
    for (size_t i = 0; i < edits; ++i) {
        const ClientEdit& e = pendingEdits_[i];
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
    // Only the three lowest button bits are sent.
    w.u8(driveButtons & 7);
    w.u16(state.offhand);
    w.u16(state.boots);
    w.u16(state.head);
    sendPacket(w.data);
}

// Sent once, with no pending entry that could repeat it. Only the x and z of the direction go out.
// An epoch of 0 means that no world is known yet, so there is nothing to stamp the message with.
void Client::sendAttack(uint8_t kind, uint32_t target, float amount, const glm::vec3& direction, bool flag)
{
    if (!welcomed_ || cataclysm_.worldEpoch == 0)
        return;
    ByteWriter w = gamePacket(packet::Attack);
    stampWorld(w, cataclysm_.worldEpoch, cataclysm_.sourceDimension);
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
    if (!welcomed_ || cataclysm_.worldEpoch == 0)
        return;
    ByteWriter w = gamePacket(packet::Projectile);
    stampWorld(w, cataclysm_.worldEpoch, cataclysm_.sourceDimension);
    w.u8(kind);
    writeVec3(w, origin);
    writeVec3(w, velocity);
    w.f32(value);
    w.u8(flag ? 1 : 0);
    sendPacket(w.data, false);
}

// Only queues the edit; sendInput sends it. The stamp is the world at the time of the edit, which
// is how edits are sorted out later when the client changes worlds.
void Client::requestEdit(int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state, uint16_t heldItem,
                         uint8_t gameMode)
{
    ClientEdit e;
    e.id = nextEditId_++;
    e.epoch = cataclysm_.worldEpoch;
    e.dimension = cataclysm_.sourceDimension;
    e.x = x;
    e.y = y;
    e.z = z;
    e.block = block;
    e.state = state;
    e.held = heldItem;
    e.mode = gameMode;
    pendingEdits_.push_back(e);
}

void Client::requestChunk(ChunkPos pos)
{
    requestChunks({pos});
}

void Client::requestChunks(const std::vector<ChunkPos>& chunks)
{
    if (!welcomed_ || chunks.empty() || cataclysm_.worldEpoch == 0)
        return;
    // Positions beyond the limit are left out without notice, so the caller has to ask for them
    // again.
    const size_t n = std::min(chunks.size(), kMaxChunksPerRequest);
    // Trimming takes only entries without edits, and comes before the entries of this request are
    // made, which would otherwise be erased again as empty.
    if (heldEdits_.size() > kHeldEditEntriesBeforeTrim)
        std::erase_if(heldEdits_, [](const auto& entry) { return entry.second.empty(); });
    ByteWriter w = gamePacket(packet::ChunkRequest);
    stampWorld(w, cataclysm_.worldEpoch, cataclysm_.sourceDimension);
    w.u16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        // Adds an empty entry for a chunk not known yet and leaves edits already held for it
        // alone.
        heldEdits_.try_emplace(chunks[i]);
        w.i32(chunks[i].x);
        w.i32(chunks[i].z);
    }
    sendPacket(w.data);
}

// The world comes from the caller and not from the current state, so an answer can still name the
// world its chunk was sent for.
void Client::sendChunkAck(ChunkPos pos, uint32_t epoch, uint8_t dimension, uint32_t received, uint32_t baseEditId)
{
    ByteWriter w = gamePacket(packet::ChunkAck);
    stampWorld(w, epoch, dimension);
    w.i32(pos.x);
    w.i32(pos.z);
    w.u32(received);
    w.u32(baseEditId);
    sendPacket(w.data);
    ++chunkAckPackets_;
}

bool Client::requestWorldTravel(uint8_t dim, bool spawn)
{
    // One travel at a time: while an earlier one is pending the new one is refused. Dimensions run
    // from 0 to 14, without 6.
    if (!welcomed_ || cataclysm_.worldEpoch == 0 || dim > 14 || dim == 6 || pendingTravel_.id != 0)
        return false;
    PendingTravel t;
    t.id = nextNonZero(nextTravelId_);
    t.epoch = cataclysm_.worldEpoch;
    t.fromDimension = cataclysm_.sourceDimension;
    t.target = dim;
    t.spawn = spawn;
    pendingTravel_ = t;
    sendTravel();
    return true;
}

// An unprepared travel is sent and then waits in pendingTravel_ with the client still in its old
// world. A prepared one moves the client over at once and joins a queue of its own.
bool Client::requestPortalTravel(const PortalOpening& from, const PortalOpening& to, const glm::vec3& arrival,
                                 bool prepared)
{
    if (!welcomed_ || cataclysm_.worldEpoch == 0 || pendingTravel_.id != 0)
        return false;
    if (!validPortalOpening(from) || !validPortalOpening(to) || !from.open || !to.open ||
        from.dim != static_cast<int32_t>(cataclysm_.sourceDimension))
        return false;
    // The arrival has to lie within 4 units of the exit's centre.
    if (!cataclysmPositionValid(arrival) || glm::length(arrival - to.center) > 4.0f ||
        portalTravels_.size() >= kMaxQueuedPortalTravels)
        return false;
    if (prepared && !portalPrepared(from, to))
        return false;
    PendingTravel t;
    t.id = nextNonZero(nextTravelId_);
    // Taken before the switch below, so the request carries the world being left.
    t.epoch = cataclysm_.worldEpoch;
    t.fromDimension = cataclysm_.sourceDimension;
    t.target = static_cast<uint8_t>(to.dim);
    t.portal = true;
    t.from = from;
    t.to = to;
    t.arrival = arrival;
    t.prepared = prepared;
    t.preparationId = prepared ? portalPreparation_.id : 0;
    if (prepared) {
        // A portal within the same world keeps all state. Otherwise the client clears the old
        // world and predicts the next epoch itself: from 7 it goes to 8 while the request still
        // says 7. The wrap goes to 1, as 0 means no world.
        if (to.dim != from.dim || to.address != from.address) {
            clearWorldSnapshotState();
            cataclysm_.worldEpoch = cataclysm_.worldEpoch == 0xFFFFFFFFu ? 1 : cataclysm_.worldEpoch + 1;
            cataclysm_.sourceDimension = static_cast<uint8_t>(to.dim);
            cataclysm_.hostPosition = arrival;
        }
        portalTravels_.push_back(t);
        // Only a travel that stands alone in the queue is sent now; one that joins others waits
        // behind them.
        if (portalTravels_.size() == 1)
            sendTravel(portalTravels_.front());
        return true;
    }
    pendingTravel_ = t;
    sendTravel();
    return true;
}

// Optional blocks follow the fixed head according to the kind byte: 0 has none, 1 adds both
// openings and the arrival, 2 adds the preparation id after those. Prepared is tested first,
// because such a travel is a portal travel too.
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
    sendTravel(pendingTravel_);
}

// Asks the host once per pair and epoch, so it can be called repeatedly with the same pair. Only
// one preparation is kept: a different pair replaces it. Openings anchored to an entity are not
// prepared.
void Client::preparePortal(const PortalOpening& entry, const PortalOpening& exit)
{
    if (!welcomed_ || cataclysm_.worldEpoch == 0 || !validPortalOpening(entry) || !validPortalOpening(exit) ||
        !entry.open || !exit.open || entry.dim != static_cast<int32_t>(cataclysm_.sourceDimension) ||
        entry.anchorEntity != 0 || exit.anchorEntity != 0)
        return;
    // A preparation made in a world this client has since left carries that
    // world's epoch, which the host no longer takes: the pair is asked again.
    if (portalPreparation_.epoch == cataclysm_.worldEpoch &&
        samePortalPair(entry, exit, portalPreparation_.entry, portalPreparation_.exit))
        return;
    portalPreparation_ = PortalPreview{};
    portalPreparation_.id = nextNonZero(nextPreparationId_);
    portalPreparation_.epoch = cataclysm_.worldEpoch;
    portalPreparation_.entry = entry;
    portalPreparation_.exit = exit;
    sendPortalPreparation();
}

void Client::sendPortalPreparation()
{
    ByteWriter w = gamePacket(packet::PortalPreparation);
    w.u32(portalPreparation_.epoch);
    w.u32(portalPreparation_.id);
    writePortalOpening(w, portalPreparation_.entry);
    writePortalOpening(w, portalPreparation_.exit);
    sendPacket(w.data);
}

bool Client::portalPrepared(const PortalOpening& entry, const PortalOpening& exit) const
{
    // Both ends in the same world need no preparation, so none has to have been requested.
    if (entry.dim == exit.dim && entry.address == exit.address)
        return true;
    return portalPreparation_.complete() &&
           samePortalPair(entry, exit, portalPreparation_.entry, portalPreparation_.exit);
}

// True means that the line was queued, not that it was sent or has arrived. Text that is empty
// after cleaning is refused.
bool Client::sendChat(const std::string& line)
{
    if (!welcomed_ || pendingChats_.size() >= kMaxPendingChats)
        return false;
    std::string text = sanitizeChatText(line, kMaxChatBytes);
    if (text.empty())
        return false;
    PendingChat c;
    c.id = nextChatId_++;
    c.text = std::move(text);
    c.epoch = cataclysm_.worldEpoch;
    c.dimension = cataclysm_.sourceDimension;
    pendingChats_.push_back(std::move(c));
    return true;
}

void Client::sendChatAck()
{
    // A cursor of 0 means there is no chat line to acknowledge yet.
    if (!welcomed_ || chatCursor_ == 0)
        return;
    ByteWriter w = gamePacket(packet::ChatAck);
    w.u32(chatCursor_);
    sendPacket(w.data);
    chatAckDue_ = false;
    chatAckSentAt_ = lastUpdateAt_;
}

// Starts the upload again from the first frame, because frames acknowledged for the previous skin
// say nothing about this one. The model is reduced to 0 or 1.
void Client::setLocalSkin(const PlayerSkinData& skin)
{
    localSkin_ = skin;
    localSkin_.owner = 0;
    localSkin_.model = localSkin_.model != 0 ? 1 : 0;
    skinUploadActive_ = true;
    skinFramesAcked_ = 0;
    skinNextFrame_ = 0;
    skinUploadStamp_ = -1.0;
}

void Client::sendSkinAck(uint8_t owner, const std::array<uint8_t, 16>& hash, uint8_t frames)
{
    ByteWriter w = gamePacket(packet::SkinAck);
    w.u8(owner);
    w.data.insert(w.data.end(), hash.begin(), hash.end());
    w.u8(frames);
    sendPacket(w.data);
}

// Sends one packet and keeps no record of it, so repeating a lost request is up to the caller.
void Client::requestCageCapture(uint32_t entity)
{
    if (entity == 0 || !welcomed_ || cataclysm_.worldEpoch == 0)
        return;
    ByteWriter w = gamePacket(packet::CageCapture);
    stampWorld(w, cataclysm_.worldEpoch, cataclysm_.sourceDimension);
    w.u32(entity);
    sendPacket(w.data);
}

void Client::requestAnimalFeed(uint32_t entity)
{
    if (entity == 0 || !welcomed_ || cataclysm_.worldEpoch == 0)
        return;
    ByteWriter w = gamePacket(packet::AnimalFeed);
    stampWorld(w, cataclysm_.worldEpoch, cataclysm_.sourceDimension);
    w.u32(entity);
    sendPacket(w.data);
}

void Client::requestPhoneAnswer(uint32_t entity)
{
    if (entity == 0 || !welcomed_ || cataclysm_.worldEpoch == 0)
        return;
    ByteWriter w = gamePacket(packet::PhoneAnswer);
    stampWorld(w, cataclysm_.worldEpoch, cataclysm_.sourceDimension);
    w.u32(entity);
    sendPacket(w.data);
}

bool Client::requestCageRelease(const glm::vec3& position, const CagedAnimalData& animal)
{
    if (!welcomed_ || animal.type == 255 || cataclysm_.worldEpoch == 0)
        return false;
    ByteWriter w = gamePacket(packet::CageRelease);
    stampWorld(w, cataclysm_.worldEpoch, cataclysm_.sourceDimension);
    writeVec3(w, position);
    writeCagedAnimal(w, animal);
    sendPacket(w.data);
    return true;
}

// Checks and queues the request; true means it was accepted, and nothing is sent here. The finite
// test keeps a broken yaw from reaching the host.
bool Client::requestVehicle(VehicleAction action, uint32_t vehicle, const glm::vec3& pos, float yaw, uint8_t param)
{
    if (!welcomed_ || cataclysm_.worldEpoch == 0)
        return false;
    if (!cataclysmPositionValid(pos) || !std::isfinite(yaw) || pendingVehicles_.size() >= kMaxPendingVehicles)
        return false;
    PendingVehicleRequest r;
    r.requestId = nextVehicleRequestId_++;
    r.action = static_cast<uint8_t>(action);
    r.vehicleId = vehicle;
    r.position = pos;
    r.yaw = yaw;
    r.param = param;
    r.epoch = cataclysm_.worldEpoch;
    r.dimension = cataclysm_.sourceDimension;
    pendingVehicles_.push_back(r);
    return true;
}

// Only stores the controls, which go out with the next input. The throttle is the first axis and
// the steering the second; writeInput limits both to -1 to 1.
void Client::setVehicleInput(uint32_t vehicle, float steer, int8_t throttle, uint8_t flags)
{
    driveVehicle = vehicle;
    driveAxes = {static_cast<float>(throttle), steer};
    driveButtons = flags;
}

// Works like requestVehicle but takes ids that skip 0. extent goes through the same test as
// position, so its values must lie within the bounds of a world position.
bool Client::requestGameplay(GameplayActionKind kind, uint8_t subject, uint32_t target, const ItemStack& stack,
                             const glm::vec3& position, const glm::vec3& extent, float angle)
{
    if (!welcomed_ || cataclysm_.worldEpoch == 0 || pendingGameplay_.size() >= kMaxPendingGameplay)
        return false;
    if (!cataclysmPositionValid(position) || !cataclysmPositionValid(extent) || !std::isfinite(angle))
        return false;
    PendingGameplayRequest r;
    r.requestId = nextNonZero(nextGameplayRequestId_);
    r.kind = static_cast<uint8_t>(kind);
    r.subject = subject;
    r.target = target;
    r.stack = stack;
    r.position = position;
    r.extent = extent;
    r.angle = angle;
    r.epoch = cataclysm_.worldEpoch;
    r.dimension = cataclysm_.sourceDimension;
    pendingGameplay_.push_back(r);
    return true;
}

bool Client::requestGameplay(const GameplayRequest& request)
{
    // Only the id, the count and the caged animal of the stack are passed on.
    ItemStack stack(request.stack.id, request.stack.count);
    stack.caged = request.stack.caged;
    return requestGameplay(static_cast<GameplayActionKind>(request.kind), request.entityType, request.entityNetId,
                           stack, request.pos, request.velocity, request.yaw);
}

bool Client::sendArkDeposit(uint64_t world, uint64_t transaction, uint8_t socket, bool query)
{
    // The socket test also protects the shard table, which is indexed with it below.
    if (!welcomed_ || transaction == 0 || socket > 5 || cataclysm_.worldEpoch == 0)
        return false;
    ByteWriter w = gamePacket(packet::ArkDeposit);
    stampWorld(w, cataclysm_.worldEpoch, cataclysm_.sourceDimension);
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
    if (!welcomed_ || cataclysm_.worldEpoch == 0 || pos.y < 0 || pos.y > 255)
        return false;
    // An epoch of 0 stands for the current world, and dim is then ignored. Passing both lets an
    // update name the world its container belongs to after the client has moved on.
    if (epoch == 0) {
        epoch = cataclysm_.worldEpoch;
        dim = cataclysm_.sourceDimension;
    }
    ByteWriter w = gamePacket(packet::ContainerUpdate);
    stampWorld(w, epoch, dim);
    w.u32(containerSeq_++);
    w.i32(pos.x);
    w.i32(pos.y);
    w.i32(pos.z);
    for (const ItemStack& s : slots)
        writeItemStack(w, s);
    // The byte is written only when it is set, so a plain update is one byte shorter.
    if (flag != 0)
        w.u8(flag);
    if (w.data.size() > kSafePayload)
        return false;
    // Stored even if the send below fails, so that resendContainerUpdate can repeat it. An update
    // over the size limit returns earlier and leaves the last stored one in place.
    lastContainerUpdate_ = w.data;
    const bool sent = transport_.send(hostRoute_, w.data.data(), w.data.size());
    if (sent)
        ++packetsSent_;
    return sent;
}

// Repeats the last update byte for byte, with its old sequence number and world stamp.
bool Client::resendContainerUpdate()
{
    if (!welcomed_ || lastContainerUpdate_.empty())
        return false;
    const bool sent = transport_.send(hostRoute_, lastContainerUpdate_.data(), lastContainerUpdate_.size());
    if (sent)
        ++packetsSent_;
    return sent;
}

// Drains.

std::vector<GameplayResult> Client::drainGameplayResults() { return takeAll(gameplayResults_); }
// Like the other drains, returns what has gathered since the last call, in queue order, and an
// empty vector when there is nothing.
std::vector<ItemStack> Client::drainStackGrants() { return takeAll(stackGrants_); }
std::vector<AdminAction> Client::drainAdminActions() { return takeAll(adminActions_); }
std::vector<std::string> Client::drainChatLines() { return takeAll(chatLines_); }
std::vector<PlayerSkinData> Client::drainSkins() { return takeAll(skins_); }
std::vector<EditRecord> Client::drainEdits() { return takeAll(receivedEdits_); }
std::vector<ChunkBlob> Client::drainChunks() { return takeAll(chunks_); }
std::vector<ChunkPos> Client::drainPristineChunks() { return takeAll(pristine_); }
std::vector<HurtEvent> Client::drainHurts() { return takeAll(hurts_); }
std::vector<LootGrant> Client::drainLoot() { return takeAll(loot_); }
std::vector<CageCaptureGrant> Client::drainCageCaptures() { return takeAll(cageCaptures_); }
std::vector<CageReleaseResult> Client::drainCageReleases() { return takeAll(cageReleases_); }
std::vector<AnimalFeedResult> Client::drainAnimalFeedResults() { return takeAll(feedResults_); }
std::vector<ContainerState> Client::drainContainerStates() { return takeAll(containerStates_); }
std::vector<PollutionState> Client::drainPollutionStates() { return takeAll(pollutionStates_); }
std::vector<VehicleResult> Client::drainVehicleResults() { return takeAll(vehicleResults_); }
std::vector<PortalCorrection> Client::drainPortalCorrections() { return takeAll(corrections_); }
std::vector<PortalPreview> Client::drainPortalPreviews() { return takeAll(previews_); }

} // namespace tevak2::net
