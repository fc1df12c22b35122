#include "session/netplay/HostSetup.h"

#include "net/Host.h"
#include "player/PlayerSkin.h"
#include "server/HostWorld.h"
#include "session/Session.h"

namespace tevak2 {

void configureHost(Session& s, net::Host* host)
{
    if (host == nullptr)
        return;
    Session* session = &s;
    HostRoster roster;
    roster.say = [session](const std::string& line) { session->chat.addLine(line); };
    roster.broadcast = [host](const std::string& line) { host->broadcastChatLine(line); };
    roster.findRun = [session](uint32_t run) -> std::optional<DungeonRunInfo> {
        const VoroRadeveve::Run* r = session->world.dungeons.runById(run);
        if (r == nullptr)
            return std::nullopt;
        return DungeonRunInfo{r->groupId, r->spawn, r->sourceGate};
    };
    roster.setClientDungeonGroup = [host](uint8_t player, uint32_t run) { host->setClientDungeonGroup(player, run); };
    roster.transitionClient = [host](uint8_t player, DimId dim, const glm::vec3& pos) {
        host->transitionClient(player, static_cast<uint8_t>(dim), pos);
    };
    roster.forget = [session](uint8_t player) { session->world.hostPlayers.rides.erase(player); };
    HostCallbacks callbacks;
    callbacks.joined = [session, roster](uint8_t id, const std::string& name) {
        onPlayerJoined(session->world.hostPlayers, roster, id, name);
    };
    callbacks.left = [session, roster](uint8_t id, const std::string& name) {
        onPlayerLeft(session->world.hostPlayers, roster, id, name);
    };
    callbacks.chatLine = [session](uint8_t, const std::string& line) { session->chat.addLine(line); };
    s.skins.clearRemoteSkins();
    HostProfile profile{s.settings.playerName, s.settings.playerPronouns, s.settings.playerPolitics,
                        static_cast<uint8_t>(s.world.player.mode)};
    configureHost(*host, profile, localSkinData(s.skin), callbacks);
}

} // namespace tevak2
