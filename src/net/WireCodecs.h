#pragma once

// The byte layouts of records that travel inside many messages of both
// directions, one copy for host and clients, and the bounds both check.

#include "net/BloodPoolState.h"
#include "net/CataclysmSnapshot.h"
#include "net/MobState.h"
#include "net/PlayerState.h"
#include "net/SessionRecords.h"
#include "net/VehicleState.h"
#include "world/CagedAnimalBytes.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {
struct ByteReader;
struct ByteWriter;
struct CagedAnimalData;
struct ItemStack;
struct PortalOpening;
} // namespace tevak2

namespace tevak2::net {

// The visual state of a player's pocket-dimension portal gun as the wire carries it.
struct JorvPortalVisual {
    uint8_t state = 0; // bits 0-1 the mode (3 invalid), bit 2 a further flag; above 6 invalid
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float progress = 0.0f;

    bool valid() const;
};

inline constexpr size_t kItemStackBytes = 5;
inline constexpr size_t kJorvPortalVisualBytes = 41;
inline constexpr size_t kTornadoBytes = 60;
inline constexpr size_t kMobStateBytes = 52;
inline constexpr size_t kPlayerStateBytes = 136;
inline constexpr size_t kVehicleStateBytes = 49;
inline constexpr size_t kBloodPoolBytes = 20;
// A blood pool page: tick, epoch, dimension, page, pages and count, then the pools.
inline constexpr size_t kBloodPoolPageHead = 12;
inline constexpr size_t kBloodPoolsPerPage = 59;
inline constexpr size_t kMostBloodPoolPages = 4;

void writeVec3(ByteWriter& w, const glm::vec3& v);
glm::vec3 readVec3(ByteReader& r);
// A peer's body shape, three floats read leniently.
glm::vec3 readBodyShape(ByteReader& r);

// 5 bytes, or 37 for the cage holding an animal.
// A game message begun: the marker byte and its type.
ByteWriter gamePacket(uint8_t type);

void writeItemStack(ByteWriter& w, const ItemStack& stack);
bool readItemStack(ByteReader& r, ItemStack& stack);
bool readCagedAnimal(ByteReader& r, CagedAnimalData& animal);
// 1 byte when closed, else 98 + 12 bytes per support cell.
void writePortalOpening(ByteWriter& w, const PortalOpening& opening);
bool readPortalOpening(ByteReader& r, PortalOpening& opening);
// Whether two pairs of open openings are the same, in either order.
bool samePortalPair(const PortalOpening& a, const PortalOpening& b, const PortalOpening& c, const PortalOpening& d);

void writeJorvPortalVisual(ByteWriter& w, const JorvPortalVisual& v);
// Never fails; bytes missing at the end read as 0. Check the result with valid().
JorvPortalVisual readJorvPortalVisual(ByteReader& r);
// What the local portal gun shows, as the wire carries it.
JorvPortalVisual jorvPortalVisual(const JorvPortalState& s);

void writeTornado(ByteWriter& w, const TornadoState& t);
TornadoState readTornado(ByteReader& r);
void writeMobState(ByteWriter& w, const MobState& m);
MobState readMobState(ByteReader& r);
void writeVehicleState(ByteWriter& w, const VehicleState& v);
VehicleState readVehicleState(ByteReader& r);
void writeBloodPool(ByteWriter& w, const BloodPoolState& p);
BloodPoolState readBloodPool(ByteReader& r);
// The pages of one dimension's pools (one empty page when it has none).
std::vector<std::vector<uint8_t>> bloodPoolPages(uint32_t tick, uint32_t epoch, uint8_t dim,
                                                 const std::vector<BloodPoolState>& pools);
// What the game draws of a replicated player.
RemotePlayer remoteFrom(const PlayerState& s);
// The 136-byte record of a player-state page, id and dimension included.
void writePlayerState(ByteWriter& w, const PlayerState& s);
// The state block of the input message: the page record without id and dimension.
void writePlayerStateBody(ByteWriter& w, const PlayerState& s);
// Reads what writePlayerStateBody wrote into s: slim as 0 or 1, the game mode at
// most 9, the body shape clamped to 1/64..64 (1 where not finite). False when the
// reader ran short or the gun's opening is not a valid one; other values are the
// caller's to check.
bool readPlayerStateBody(ByteReader& r, PlayerState& s);

bool cataclysmPositionValid(const glm::vec3& p);
bool cataclysmDirectionValid(const glm::vec3& d);
bool cataclysmTornadoValid(const TornadoState& t);
bool cataclysmSnapshotValid(const CataclysmSnapshot& s);

// A peer's text cleaned (cleanPeerText: whole UTF-8 characters, no control or
// direction characters) and cut to the limit.
std::string sanitizeProfileText(const std::string& text, size_t limit);
// A player name every screen shows as it is and no other name can pass for:
// 1 to 32 bytes of ASCII letters, digits, '_', '-', '.' and single inner spaces
// (the game draws nothing else; no chat prefix, no invisible or look-alike form).
bool plainPlayerName(const std::string& name);
// What a name looks like, folded so that names a reader would take for the same
// compare equal: case, 0/o, 1/i/l, rn/m and vv/w, with marks ('_', '-', '.')
// and spaces left out.
std::string nameLook(const std::string& name);
// The same, with runs of blanks and refused characters as one space between words, at most max bytes.
std::string sanitizeChatText(const std::string& text, size_t max);

} // namespace tevak2::net
