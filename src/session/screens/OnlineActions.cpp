/*
 * Starts and joins multiplayer sessions with the texts the online page hands over. Hosting makes
 * and loads a new world, then starts a net::Host on it; joining makes a net::Client and leaves the
 * frame in the Loading state with joinInProgress set. Each of the two drops the opposite role
 * first, and each reaches commitNetworkSettings after its network call has succeeded, so a refused
 * attempt does not store the relay. Reasons for a refusal travel in FrameState::onlineStatusText.
 */
#include "session/screens/OnlineActions.h"

#include "net/Account.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/NetAddress.h"
#include "net/RelayDirectory.h"
#include "net/SessionCode.h"
#include "net/Socket.h"
#include "platform/Window.h"
#include "server/HostWorld.h"
#include "server/WorldSession.h"
#include "session/screens/OnlinePage.h"
#include "session/screens/ScreenRefs.h"
#include "session/state/FrameState.h"
#include "session/state/GameState.h"
#include "session/state/MenuCues.h"
#include "session/state/ModeGuide.h"
#include "session/state/PlayState.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "util/Log.h"
#include "util/Paths.h"

#include <algorithm>
#include <random>

namespace tevak2 {

namespace {

// Prefix of the Bech32 friend codes that findFriendListing builds from a host's public key; a
// different value here would match no saved friend.
constexpr const char* kFriendCodeHrp = "t2pub";

// The page's hosted world: survival on normal, loaded at once.
void openHostedWorld(ScreenRefs& s, uint32_t seed)
{
    // Mode and difficulty come first, because makeHostedWorld copies the player's difficulty into
    // the level data.
    s.world.player.mode = GameMode::Survival;
    s.world.player.difficulty = Difficulty::Normal;
    makeHostedWorld(s, seed);
    s.world.worldLoaded = true;
}

} // namespace

void makeHostedWorld(ScreenRefs& s, uint32_t seed)
{
    WorldRefs refs = s.worldRefs(s.world.worldState);
    resetGameSession(refs, seed, paths::uniqueWorldDir("hosted"));
    createNewWorld(refs);
    s.warmUpChunksAt(s.world.player.pos, {});
    LevelData& l = s.world.level;
    l.worldName = "hosted";
    l.difficulty = static_cast<int32_t>(s.world.player.difficulty);
    clearPerWorldRecords(l);
}

RelayAddress splitRelayAddress(const std::string& text)
{
    RelayAddress a;
    splitRelayEndpoint(text, a.host, a.port);
    return a;
}

RelayAddress splitRelayAddressCopy(std::string text)
{
    return splitRelayAddress(text);
}

void commitNetworkSettings(ScreenRefs& s, const OnlineActionTexts& texts)
{
    Settings& set = s.settings;
    const RelayAddress a = splitRelayAddress(texts.relay);
    std::string defaultHost;
    uint16_t defaultPort = 0;
    bundledRelay(defaultHost, defaultPort);
    // A relay equal to the bundled one in both host and port is stored as an empty address; the
    // same host on another port is written out.
    set.relayAddress = a.host == defaultHost && a.port == defaultPort ? std::string() : a.host;
    set.relayPort = a.port;
    // Recomputed once both relay fields have their new values, so the frame does not go on with
    // the previous relay.
    set.effectiveRelay(s.frame.effectiveRelayHost, s.frame.effectiveRelayPort);
    set.bindAddress = texts.bindAddress.empty() ? "0.0.0.0" : texts.bindAddress;
    set.save("");
    s.onlinePage.storedNetwork = onlineNetworkChoice(s);
}

void hostOnline(ScreenRefs& s, bool viaRelay, const OnlineActionTexts& texts)
{
    FrameState& f = s.frame;
    // Only this attempt's own steps speak for its failure, not a line left by
    // the page (the friends check writes one as it opens).
    f.onlineStatusText.clear();
    std::random_device device("/dev/urandom");
    // One seed serves both the world made here and the host's start call, so the two agree.
    const uint32_t seed = device();
    openHostedWorld(s, seed);
    f.client.reset();
    s.world.host.reset();
    s.world.host = std::make_unique<net::Host>();
    s.configureHost(s.world.host.get());
    bool ok = false;
    if (!viaRelay) {
        const std::string bind = texts.bindAddress.empty() ? "0.0.0.0" : texts.bindAddress;
        ok = s.world.host->startDirect(bind, static_cast<uint16_t>(s.settings.hostPort), seed);
    } else {
        const RelayAddress relay = splitRelayAddress(texts.relay);
        net::RelaySessionOptions options;
        options.name = texts.serverName;
        options.password = texts.password;
        options.isPublic = s.settings.publicListing;
        options.pvp = s.play.pvp;
        // The option is one byte wide; the page's limits of 2 to 32 pass the mask unchanged.
        options.maxPlayers = static_cast<uint8_t>(s.settings.maxPlayers & 0xFF);
        if (s.identity.hasKey) {
            options.accountPublic = s.identity.publicKey;
            // The lambda holds its own copy of the identity, so it can still sign after this
            // function has returned.
            const auto signWithIdentity = [identity = s.identity](const std::vector<uint8_t>& message) {
                return identity.sign(message);
            };
            options.signPresence = signWithIdentity;
        }
        // ok stays false here, and the failure branch below fills in a text only when the status
        // is empty, so this more exact reason survives.
        if (relay.host.empty())
            f.onlineStatusText = "Configure a self-hosted relay address first";
        else
            ok = s.world.host->startRelay(relay.host, relay.port, seed, options);
    }
    if (!ok) {
        s.world.host.reset();
        if (f.onlineStatusText.empty())
            f.onlineStatusText = viaRelay ? "Relay address could not be resolved or reached" : "Could not start direct host";
        return;
    }
    commitNetworkSettings(s, texts);
    s.settings.serverName = texts.serverName;
    s.saveSettingsShown();
    if (!viaRelay) {
        // An empty or wildcard bind address is nothing a friend can connect to, so the preferred
        // local IPv4 address takes its place in the copied text.
        const bool unset = texts.bindAddress.empty() || texts.bindAddress == "0.0.0.0";
        const std::string port = std::to_string(s.settings.hostPort);
        const std::string text =
            net::directAddressText(unset ? net::preferredLocalIPv4() : texts.bindAddress,
                                   static_cast<uint16_t>(s.settings.hostPort),
                                   s.world.host->transport().hostFingerprint());
        if (s.window)
            setClipboardText(s.window->handle, text);
        s.chat.addLine("DIRECT-IP HOST: " + text + " copied. For Internet play, launch Playit or forward UDP " + port +
                       ".");
    }
    f.gameState = GameState::Playing;
    if (s.window)
        s.window->setCursorCaptured(true);
    // A world entered as any other: the mode's guide and bar start from its mode.
    switchGameMode(s.modeGuide, s.world.player.mode, true, s.world.args, s.settings, s.world.now);
}

void joinByInvite(ScreenRefs& s, const OnlineActionTexts& texts)
{
    FrameState& f = s.frame;
    s.cues.playConfirmCue();
    s.onlinePage.joinFailed = false;
    const RelayAddress relay = splitRelayAddress(texts.relay);
    // A running host ends before the invite is tried, so it is gone even when connectInvite
    // refuses.
    s.world.host.reset();
    f.client = std::make_unique<net::Client>();
    s.configureClient(f.client.get());
    if (!f.client->connectInvite(texts.invite, relay.host, relay.port, texts.password, s.settings.playerName,
                                 s.settings.installId)) {
        f.client.reset();
        // The flag is raised for a refused invite except in a run with a screenshot argument; the
        // status line is written in both cases.
        s.onlinePage.joinFailed = s.world.args.screenshot.empty();
        f.onlineStatusText = relay.host.empty() ? "No self-hosted relay is configured" : "Invalid invite code";
        return;
    }
    commitNetworkSettings(s, texts);
    s.settings.joinInvite = texts.invite;
    s.saveSettingsShown();
    f.onlineStatusText = "Connecting through relay...";
    // The attempt starts with a fresh welcome flag and clock, so nothing of an earlier join counts
    // towards this one.
    f.joinInProgress = true;
    f.welcomeHandled = false;
    f.joinStartTime = s.world.now;
    f.menuEntryTime = s.world.now;
    f.gameState = GameState::Loading;
}

void checkFriendsOnline(ScreenRefs& s, const OnlineActionTexts& texts)
{
    OnlinePageState& p = s.onlinePage;
    const std::vector<std::array<uint8_t, 32>> keys = friendKeys(s.friends.entries);
    const RelayAddress relay = splitRelayAddress(texts.relay);
    // The earlier directory is replaced even when a check below refuses, which also ends the join
    // page's public server list.
    p.directory = std::make_unique<net::RelayDirectory>();
    p.friendsQuery = true;
    if (keys.empty()) {
        s.frame.onlineStatusText = "Add a friend first";
        return;
    }
    if (relay.host.empty()) {
        s.frame.onlineStatusText = "Configure a relay under ADVANCED first";
        return;
    }
    p.directory->queryFriends(relay.host, relay.port, keys);
    // Starts the 30 second wait that friendsQueryRepeatDue measures before onlinePage asks again.
    p.friendsQueryAt = s.world.now;
    s.frame.onlineStatusText = "Checking which friends are online...";
}

const net::ServerListing* findFriendListing(const std::vector<net::ServerListing>& kept,
                                            const std::vector<net::ServerListing>* answers,
                                            const std::string& friendCode)
{
    // The order of the two lists is the priority: a friend found in kept hides an answer for the
    // same account. The result points into one of the vectors, so it holds until that vector
    // changes or is destroyed.
    for (const std::vector<net::ServerListing>* list : {&kept, answers}) {
        if (list == nullptr)
            continue;
        for (const net::ServerListing& l : *list)
            if (account::encodeBech32(kFriendCodeHrp, l.accountPublic) == friendCode)
                return &l;
    }
    return nullptr;
}

bool confirmForeignRelay(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                         std::string& pendingInvite, std::string& status, int32_t& screen)
{
    const std::optional<net::ParsedInvite> parsed = net::parseInvite(invite, relayHost, relayPort);
    if (!parsed || !parsed->explicitRelay)
        return false;
    // Both host and port must match to pass without a question; the configured host on another
    // port still waits.
    if (parsed->relayHost == relayHost && parsed->relayPort == relayPort)
        return false;
    std::string shown;
    // The host name comes from the invite's sender, so the shown copy drops spaces and control
    // characters and stops at 48 bytes; a name of 60 shows its first 48. The cast keeps bytes
    // above 127 from counting as negative.
    for (char c : parsed->relayHost) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 32 && u != 127 && shown.size() < 48)
            shown.push_back(c);
    }
    // The invite is kept whole; the shortened name serves the message alone.
    pendingInvite = invite;
    status = "This invite uses the server " + shown + ":" + std::to_string(parsed->relayPort) +
             ". Join only if you trust who sent it.";
    screen = GameState::OnlinePlay;
    logInfo("invite names a different relay; waiting for the player to confirm");
    return true;
}

} // namespace tevak2
