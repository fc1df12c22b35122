#pragma once

// The host's memory of its guests across their connections, by the account a
// guest proved when it joined (one that proved none is a stranger each time):
// where the host last saw it and the items the host gave it. A guest that comes
// back is put where it left, or on the nearest free place there, once the host
// has that ground loaded. The records are the world's, kept in its
// "guests.dat". Main thread only.

#include "net/Crypto.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tevak2 {

class World;
struct WorldSession;

namespace net {
struct PlayerState;
}

struct GuestRecord {
    bool placed = false; // a place to come back to
    DimId dim = DimId::Overworld;
    glm::vec3 pos{0.0f};
    std::vector<uint16_t> given; // the items the host gave it, ascending
    int64_t seen = 0;            // when last seen connected, in seconds since 1970
    // Of the given items, how many it held by the host's own count
    // (Host::givenCounts): the host's handing kept over a rejoin, never the
    // guest's word.
    std::map<uint16_t, uint32_t> held;
    bool operator==(const GuestRecord&) const = default;
};

inline constexpr size_t kMostGuestRecords = 4096; // past it the longest unseen go
inline constexpr size_t kMostGivenItems = 1024;

struct GuestRecords {
    std::map<net::Key32, GuestRecord> byAccount;
    // The file could not be read as this build writes it (a newer build's, or
    // unreadable): it is left as it is and nothing is written over it.
    bool fileRefused = false;
};

// A joined guest held before its welcome until the ground of its place is there.
struct ReturningGuest {
    DimId dim = DimId::Overworld;
    glm::vec3 pos{0.0f};
    double since = 0.0;
};

// How long a returning guest waits for its ground before it is put at its
// place unchecked (the joiner's own wait for a welcome is longer).
inline constexpr double kReturnGroundWait = 4.0;

// Whether a guest's place is kept in a dimension of the table: not in a
// dungeon run, a pocket, the fractal, the test chambers or the retired sky
// world, which are left by their own ways.
bool placeKeptIn(DimId dim);

// What the host saw of a connected guest: its place (none once it is dead or
// in a dimension no place is kept in), the items given so far (at most
// kMostGivenItems) and how many of them it holds now by the host's count. The
// longest unseen record goes when the records are full.
void noteGuest(GuestRecords& records, const net::Key32& account, const net::PlayerState& last,
               const std::vector<uint16_t>& given, int64_t now, const std::map<uint16_t, uint32_t>& held = {});

// The feet position itself when a standing body's box there is free of
// blocks, else the nearest standing place around it; the position itself when
// there is none. Only loaded chunks are read.
glm::vec3 freePlaceNear(const World& world, const glm::vec3& feet);

// The file's bytes and back. Decoding refuses cut, damaged or foreign bytes
// (why says which; newer is set for a later version's file) and then leaves
// the records as they were; items this build does not know are left out.
std::vector<uint8_t> encodeGuestRecords(const GuestRecords& records);
bool decodeGuestRecords(const uint8_t* bytes, size_t size, GuestRecords& records, std::string& why, bool& newer);

// The world folder's "guests.dat": a missing file is no records; a damaged one
// is kept beside ("guests.dat.damaged[-N]") and the records start empty; a
// newer build's file is left alone, and then saving writes nothing.
void loadGuestRecords(const std::string& worldFolder, GuestRecords& records);
// False when the file could not be written (or was refused at load).
bool saveGuestRecords(const std::string& worldFolder, const GuestRecords& records);

// Part of the host step: each held returning guest whose ground is loaded (or
// that waited kReturnGroundWait) is put at its place and welcomed; every
// connected guest with an account has its record brought up to date.
void placeReturningGuests(WorldSession& w);
void noteConnectedGuests(WorldSession& w, const std::vector<net::PlayerState>& states);

} // namespace tevak2
