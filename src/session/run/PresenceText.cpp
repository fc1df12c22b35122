/*
 * Turns the screen state, dimension, game mode and network role into the two lines of a Discord
 * presence. updateDiscordStatus reads the live player, host and client and passes plain values to
 * presenceText, which picks the wording and takes its place and mode names from two tables. A
 * state without wording yields nothing, and the presence service is then not called.
 */
#include "session/run/PresenceText.h"

#include "session/state/GameState.h"
#include "net/Client.h"
#include "net/Host.h"
#include "entity/Player.h"
#include "util/DiscordPresence.h"
#include "world/DimId.h"

namespace tevak2 {

namespace {

// Indexed by the value of DimId, so the entries must keep that enum's order. The fixed size does
// not catch a missing entry: the last slot would hold a null pointer.
constexpr const char* kPlaces[kDimCount] = {
    "the Overworld",        "the Inferno",   "The Second",       "Revav Ari's forest",
    "the Jade dimension",   "the Weed dimension", "the Overworld", "Noah's Ark",
    "aveldra",              "the Scatling Sea", "a Jade dungeon", "the Liminal Latte Islands",
    "THE ZODAZED",          "a Jorv pocket dimension", "Crucible Labs",
};

constexpr const char* kModeNames[10] = {
    "SURVIVAL", "CREATIVE", "ADVENTURE", "SPECTATOR", "SCARE", "DALO QUORRIN", "SOL", "SOL QUORRIN", "ULTRA", "TERRA",
};

} // namespace

const char* presencePlace(DimId dim)
{
    const auto i = static_cast<size_t>(dim);
    return i < static_cast<size_t>(kDimCount) ? kPlaces[i] : "the Overworld";
}

const char* presenceModeName(int32_t mode)
{
    // The mode is signed and checked at both ends: -1 and 10 give SPECTATOR, 0 gives SURVIVAL.
    return mode >= 0 && mode <= 9 ? kModeNames[mode] : "SPECTATOR";
}

std::optional<PresenceText> presenceText(int32_t gameState, DimId dim, int32_t gameMode, bool client, bool hosting,
                                         int32_t remotePlayers)
{
    switch (gameState) {
    case GameState::OnlinePlay:
        return PresenceText{"In the main menu", "Looking for friends"};
    case GameState::Title:
    case GameState::MainMenu:
    case GameState::WorldList:
    case GameState::CreateWorld:
    case GameState::SettingsMenu:
    case GameState::PhotosensitivityWarning:
    case GameState::Account:
        return PresenceText{"In the main menu", "Picking a world"};
    case GameState::Dead:
        return PresenceText{"Died", "Watching the red screen"};
    case GameState::Loading:
        return PresenceText{"Loading a world", client ? "Joining a friend" : "Getting ready"};
    case GameState::Playing:
    case GameState::Paused: {
        // The client role is tested first and wins over hosting. A host counts itself, so 2 remote
        // players read as "Hosting 3 players".
        std::string company = "  |  Singleplayer";
        if (client)
            company = "  |  Playing with friends";
        else if (hosting)
            company = "  |  Hosting " + std::to_string(remotePlayers + 1) + " players";
        const char* lead = gameState == GameState::Playing ? "Exploring " : "Paused in ";
        return PresenceText{std::string(lead) + presencePlace(dim), presenceModeName(gameMode) + company};
    }
    default:
        return std::nullopt;
    }
}

void updateDiscordStatus(int32_t gameState, DimId dim, const Player& player, const net::Host* host,
                         const net::Client* client)
{
    // Without a host the count is 0, and presenceText does not use it because hosting is false as
    // well.
    const int32_t remote = host != nullptr ? static_cast<int32_t>(host->connectedRemotePlayers()) : 0;
    const std::optional<PresenceText> text = presenceText(gameState, dim, static_cast<int32_t>(player.mode),
                                                          client != nullptr, host != nullptr, remote);
    if (text)
        DiscordPresence::get().updateActivity(text->details, text->state);
}

} // namespace tevak2
