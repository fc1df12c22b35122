/*
 * Turns a player's pack and vitals into a level record and back, and keeps that record as one
 * level.dat in a folder named for the host and its seed. Keeping fills a fresh record and saves
 * it; restoring loads one and then applies it, so a value added to the store step needs its match
 * in the apply step. An empty folder string means nothing is kept, and each function that takes a
 * folder checks for it before it touches the disk.
 */
#include "server/GuestCarried.h"

#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "server/WorldFiles.h"
#include "util/Log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace tevak2 {

namespace {

constexpr size_t kMostIdentityLength = 64;

std::string recordPath(const std::string& folder)
{
    return folder + "/level.dat";
}

// The identity becomes a folder name, so only 1 to 64 capitals and digits pass; a slash, a dot or
// a small letter refuses the whole text.
bool fingerprintText(const std::string& text)
{
    return !text.empty() && text.size() <= kMostIdentityLength &&
           std::all_of(text.begin(), text.end(), [](char c) {
               // The cast matters: a negative char handed to std::isupper or std::isdigit is
               // undefined behaviour.
               return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
           });
}

} // namespace

std::string guestCarriedFolder(const std::string& joinedFolder, const std::string& hostIdentity, uint32_t seed)
{
    if (joinedFolder.empty() || !fingerprintText(hostIdentity))
        return {};
    // Identity "AB12" with seed 7 under "joined" gives "joined/AB12-7", so two worlds of one host
    // stay apart.
    return joinedFolder + "/" + hostIdentity + "-" + std::to_string(seed);
}

void storeGuestCarried(const Player& player, const Inventory& inventory, LevelData& out)
{
    storeCarriedStacks(inventory, out);
    const bool alive = player.health > 0.0f;
    out.health = alive ? player.health : player.maxHealth;
    out.hunger = alive ? player.hunger : player.maxHunger;
    out.saturation = player.saturation;
    out.air = player.air;
    out.xp = player.xp;
    out.tetrominoStarterGranted = true; // what it carries is all it gets back
}

void applyGuestCarried(const LevelData& kept, Player& player, Inventory& inventory)
{
    LevelData l = kept;
    applyCarriedStacks(l, inventory);
    // The floor of 1 keeps a record with zero health from restoring a dead player; 35 kept against
    // a maximum of 20 comes back as 20. std::clamp needs maxHealth to be at least 1.
    player.health = std::clamp(l.health, 1.0f, player.maxHealth);
    player.hunger = std::clamp(l.hunger, 0.0f, player.maxHunger);
    player.saturation = std::max(l.saturation, 0.0f);
    player.air = std::clamp(l.air, 0.0f, player.maxAir);
    player.xp = l.xp;
}

bool keepGuestCarried(const std::string& folder, const Player& player, const Inventory& inventory,
                      std::string& why, const CarriedAchievements& earned)
{
    if (folder.empty()) {
        why = "no folder";
        return false;
    }
    LevelData l;
    l.worldName = "joined";
    storeGuestCarried(player, inventory, l);
    l.achievements = earned.bits;
    l.achievementsHigh = earned.bitsHigh;
    return saveLevel(recordPath(folder), l, why);
}

bool restoreGuestCarried(const std::string& folder, Player& player, Inventory& inventory,
                         CarriedAchievements* earned)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling one still counts as a record and
    // reaches the load. A plain absence returns without a warning.
    if (!std::filesystem::exists(std::filesystem::symlink_status(recordPath(folder), ec)))
        return false;
    LevelData kept;
    std::string why;
    if (!loadLevel(recordPath(folder), kept, why)) {
        logWarn("net: what this player carried in %s cannot be read (%s); it starts empty-handed", folder.c_str(),
                why.c_str());
        return false;
    }
    // Loading went into a local record, so a failed read has left the player and inventory
    // untouched.
    applyGuestCarried(kept, player, inventory);
    if (earned != nullptr) {
        earned->bits |= kept.achievements;
        earned->bitsHigh |= kept.achievementsHigh;
    }
    return true;
}

bool forgetGuestCarried(const std::string& folder, std::string& why)
{
    std::error_code ec;
    // remove gives false both when nothing was there and when it failed; only the second sets ec,
    // so a missing record counts as forgotten.
    if (folder.empty() || std::filesystem::remove(recordPath(folder), ec) || !ec)
        return true;
    why = ec.message();
    return false;
}

} // namespace tevak2
