/*
 * Builds and draws a list of players as two lines of text each, under a title and a line about the
 * world. drawPlayerList stops unless the list is held open, then playerListRows gathers the
 * players, looking up each real one with playerListProfile and formatting it with rowOfState. Rows
 * and world line choose their source in the same order: the host if there is one, then the client,
 * then the solo world. The solo spawn biome is cached in the frame state between calls.
 */
#include "session/hud/PlayerList.h"

#include "session/hud/HudRefs.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "game/sidemodes/MushroomTrip.h"
#include "input/Input.h"
#include "net/PlayerState.h"
#include "render/HudRenderer.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "dimension/Dimension.h"
#include "world/gen/WorldGen.h"
#include "entity/Player.h"
#include "net/Client.h"
#include "net/Host.h"
#include "ui/HudFrames.h"
#include "ui/HudNames.h"
#include "ui/TextFit.h"
#include "util/KeyCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

constexpr float kPlayerListWidth = 620.0f;
constexpr float kPlayerListTop = 70.0f;
constexpr float kPlayerListLine = 20.0f;
const glm::vec4 kPlayerListAccent{0.35f, 0.85f, 1.0f, 0.95f};
const glm::vec4 kPlayerListFill{0.03f, 0.05f, 0.09f, 0.86f};
const glm::vec4 kPlayerListName{0.95f, 0.97f, 1.0f, 1.0f};
const glm::vec4 kPlayerListDetail{0.62f, 0.72f, 0.82f, 1.0f};

int roundedHp(float hp)
{
    return static_cast<int>(std::lround(hp));
}

// The name comes in apart from the profile so that callers can add a tag such as (HOST) without
// changing the profile itself.
PlayerListRow rowOfState(const net::PlayerState& p, const std::string& name, const net::PlayerProfile& profile)
{
    return {playerNameLine(name, p.level, dimensionDisplayName(p.dimension), roundedHp(p.health), roundedHp(p.maxHealth)),
            playerProfileLine(skinCellText(p.skinHash, p.skinModel != 0), profile.pronouns, profile.politics)};
}

// The trip's invented players, in the same row format; their level comes from
// the skin. One walking away is in the game until it has left.
void addPhantomRows(const HudRefs& s, const net::PlayerState& local, std::vector<PlayerListRow>& rows)
{
    for (const TripPhantom& ph : s.trip.phantoms()) {
        // Gives a level from 1 to 40 that stays the same from frame to frame for one skin: a first
        // hash value of 79 gives 39 + 1 = 40, and 80 gives 1.
        const unsigned level = ph.skinHash[0] % 40u + 1u;
        // A phantom is placed in the local player's dimension with a fixed 20/20 HP, and its empty
        // pronouns and politics come out as UNSET.
        rows.push_back({playerNameLine(ph.name, level, dimensionDisplayName(local.dimension), 20, 20),
                        playerProfileLine(skinCellText(ph.skinHash, ph.slim), "", "")});
    }
}

// The spawn search runs once per world, not in every frame the list is held.
int soloSpawnBiome(HudRefs& s)
{
    FrameState& f = s.frame;
    // Without the first dimension there is no generator to ask. The cache is left alone, so a
    // later call can still fill it.
    if (!s.world.dimensions[0])
        return -1;
    // A negative biome means the cache is empty, and a different seed means it belongs to another
    // world. Biome and seed must be stored together, or the next call would search again or keep a
    // stale answer.
    if (f.soloSpawnBiome < 0 || f.soloSpawnSeed != s.world.seed) {
        const glm::vec3 spawn = s.newWorldSpawn();
        // floor is needed for negative positions: -0.5 lies in block -1, while a plain cast would
        // give block 0.
        f.soloSpawnBiome = static_cast<int32_t>(s.world.dimensions[0]->generator().biomeAt(
            static_cast<int>(std::floor(spawn.x)), static_cast<int>(std::floor(spawn.z))));
        f.soloSpawnSeed = s.world.seed;
    }
    return f.soloSpawnBiome;
}

} // namespace

net::PlayerProfile playerListProfile(const net::Host* host, const net::Client* client, uint8_t id,
                                      const std::string& fallback)
{
    net::PlayerProfile out;
    out.id = id;
    out.name = fallback;
    std::vector<net::PlayerProfile> roster;
    // The host is asked first if both pointers are set. With neither, the roster stays empty and
    // the id and fallback name set above are returned.
    if (host)
        roster = host->profiles();
    else if (client)
        roster = client->roster();
    for (const net::PlayerProfile& p : roster)
        if (p.id == id) {
            // This replaces the whole record, the fallback name included, which is why an empty
            // roster name has to be filled in again.
            out = p;
            if (out.name.empty())
                out.name = fallback;
            break;
        }
    return out;
}

std::string playerNameLine(const std::string& name, unsigned level, const std::string& dimension, int health,
                           int maxHealth)
{
    char line[256];
    // Text beyond 255 bytes is cut. As the name comes first, a very long one pushes the level and
    // health off the end.
    std::snprintf(line, sizeof line, "%s   LV %u   %s   %d/%d HP", name.c_str(), level, dimension.c_str(), health,
                  maxHealth);
    return line;
}

std::string playerProfileLine(const std::string& skinCell, const std::string& pronouns, const std::string& politics)
{
    return "SKIN " + skinCell + "   PRONOUNS " + (pronouns.empty() ? "UNSET" : pronouns) + "   POLITICS " +
           (politics.empty() ? "UNSET" : politics);
}

std::vector<PlayerListRow> playerListRows(HudRefs& s)
{
    std::vector<PlayerListRow> rows;
    const net::PlayerState local = s.buildLocalPlayerState();
    const net::Host* host = s.world.host.get();
    const net::Client* client = s.frame.client.get();
    // Id 0 is the host's, as the (HOST) tag below shows; solo play uses it too.
    const uint8_t myId = client ? client->myId() : 0;
    net::PlayerProfile me = playerListProfile(host, client, myId, s.settings.playerName);
    // Solo play has no roster to supply these two, so they come from the settings. In a session
    // the local player's row shows what the roster holds instead.
    if (!host && !client) {
        me.pronouns = s.settings.playerPronouns;
        me.politics = s.settings.playerPolitics;
    }
    rows.push_back(rowOfState(local, me.name + (host ? " (YOU, HOST)" : " (YOU)"), me));
    if (host) {
        for (const net::PlayerState& p : host->clientStates()) {
            const net::PlayerProfile prof =
                playerListProfile(host, client, p.id, "Player " + std::to_string(p.id));
            rows.push_back(rowOfState(p, prof.name, prof));
        }
    } else if (client) {
        for (const net::PlayerState& p : client->players()) {
            // The local player already has the first row, so an entry with the same id would
            // appear twice.
            if (p.id == myId)
                continue;
            const net::PlayerProfile prof =
                playerListProfile(host, client, p.id, "Player " + std::to_string(p.id));
            rows.push_back(rowOfState(p, prof.name + (p.id == 0 ? " (HOST)" : ""), prof));
        }
    }
    addPhantomRows(s, local, rows);
    return rows;
}

bool playerListHeld(const HudRefs& s)
{
    return s.input.keyDown(kKeyTab) && !s.chat.isOpen && !s.play.screens.quick.active;
}

std::string playerListWorldLine(HudRefs& s)
{
    int spawnBiome = -1;
    // Solo play keeps this value, the player's current mode; the host and client branches replace
    // it with the session's byte.
    uint8_t defaultMode = static_cast<uint8_t>(s.world.player.mode);
    if (s.world.host) {
        spawnBiome = s.world.host->sessionInfo().spawnBiome;
        defaultMode = s.world.host->sessionInfo().defaultGameMode;
    } else if (s.frame.client) {
        spawnBiome = s.frame.client->sessionInfo().spawnBiome;
        defaultMode = s.frame.client->sessionInfo().defaultGameMode;
    } else {
        spawnBiome = soloSpawnBiome(s);
    }
    return "SPAWN BIOME  " + biomeName(spawnBiome) + "     DEFAULT GAMEMODE  " + gmName(static_cast<GameMode>(defaultMode));
}

void drawPlayerList(HudRefs& s)
{
    if (!playerListHeld(s))
        return;
    HudRenderer& hud = s.hud;
    const std::vector<PlayerListRow> rows = playerListRows(s);
    // A narrow screen shrinks the panel to leave 20 on each side: a width of 600 gives w = 560 and
    // x = 20, and 1920 gives w = 620 and x = 650.
    const float w = std::min(kPlayerListWidth, hud.width - 40.0f);
    const float x = (hud.width - w) * 0.5f;
    // Each player takes two lines of 20, so three players give 70 + 120 + 10 = 200. The header
    // fills 66 of its 70: 12 above, two lines of 20 and a gap of 14.
    const float h = 70.0f + static_cast<float>(rows.size()) * 2.0f * kPlayerListLine + 10.0f;
    hudDigitalFrame(hud, x, kPlayerListTop, w, h, kPlayerListAccent, kPlayerListFill);
    const float textX = x + 18.0f;
    const float textW = w - 30.0f;
    float y = kPlayerListTop + 12.0f;
    // Each call moves y down, so the order of calls is the order on screen. The step is the same
    // whatever scale is used, which keeps the text in line with the height worked out above.
    const auto line = [&](const std::string& text, float scale, const glm::vec4& colour) {
        hud.text(textX, y, invFitScale(hud, text, textW, scale), colour, text);
        y += kPlayerListLine;
    };
    line("SESSION  /  PLAYERS " + std::to_string(rows.size()), 1.2f, kPlayerListAccent);
    line(playerListWorldLine(s), 0.9f, kPlayerListDetail);
    y += 14.0f;
    for (const PlayerListRow& r : rows) {
        line(r.nameLine, 1.0f, kPlayerListName);
        line(r.profileLine, 0.85f, kPlayerListDetail);
    }
}

} // namespace tevak2
