#pragma once

// What a joined player carried in one host's world, kept on its own machine:
// every stack (hotbar, storage pages, armour, offhand, booty, compass, the
// hand's slot, favourites) and its health, hunger, air and experience. A join
// of the same host's same world gives it back. The host keeps none of it: a
// guest's inventory lives on the guest. Each host world has a folder of the
// joined-world folder, named by the host's identity and the world's seed,
// holding a level file with the player's part filled. Main thread only.

#include <cstdint>
#include <string>

namespace tevak2 {

class Inventory;
struct LevelData;
struct Player;

// The folder for a host world under the joined-world folder: the host's
// identity (its fingerprint, as the sealed session verified it) and the seed
// of the world it hosts, which is all a guest is told of which world it is.
// Empty when the identity is not a fingerprint: nothing is kept for such a host.
std::string guestCarriedFolder(const std::string& joinedFolder, const std::string& hostIdentity, uint32_t seed);

// The carried part of the player into a level record, and back; restoring
// replaces the whole inventory. A dead player is kept with full health and
// hunger, as a world save keeps one.
void storeGuestCarried(const Player& player, const Inventory& inventory, LevelData& out);
void applyGuestCarried(const LevelData& kept, Player& player, Inventory& inventory);

// The achievements a joined player earned in that world, kept with what it
// carries so that a rejoin does not announce them again.
struct CarriedAchievements {
    uint64_t bits = 0;
    uint64_t bitsHigh = 0;
};

// Writes the folder's record; false, with the reason, when it could not be written.
bool keepGuestCarried(const std::string& folder, const Player& player, const Inventory& inventory,
                      std::string& why, const CarriedAchievements& earned = {});
// Gives the folder's record back; false, changing nothing, when none is kept
// or it is refused (a refused file is kept beside, as a level file is). The
// kept achievements join those in `earned`.
bool restoreGuestCarried(const std::string& folder, Player& player, Inventory& inventory,
                         CarriedAchievements* earned = nullptr);
// Removes the folder's record; false, with the reason, when one is there and stays.
bool forgetGuestCarried(const std::string& folder, std::string& why);

} // namespace tevak2
