#pragma once

// The host's snapshot of what moves in a dimension, and the client's reading of
// a received tornado with every field a damaged or hostile packet could make
// harmful put back in range. Main thread only.

#include "net/CataclysmSnapshot.h"
#include "entity/Entity.h"
#include "net/MobState.h"
#include "world/dynamics/Cataclysm.h"
#include "world/DimId.h"
#include "world/dynamics/Tornado.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <vector>

namespace tevak2 {

class CataclysmSystem;
class Dimension;
struct RemoteRide;

// Every entity type below 157 is replicated but the props and primed explosives.
bool replicatedType(uint8_t type);
// The surface code of a normal: 1/2 along +x/-x, 5/6 along +z/-z, 0/3 up/down.
uint8_t surfaceCode(const glm::vec3& n);
net::MobState mobStateOf(const Entity& e, DimId dim);
// The normal a surface code stands for; an unknown code reads as up.
glm::vec3 surfaceNormalFromCode(uint8_t code);
// A client's stand-in entity of a host's mob: drawn, picked and collided with.
Entity entityOfMobState(const net::MobState& m);

// A mob's health as its share of its most on the wire (255 whole), and back.
uint8_t healthShareOf(const Entity& e);
float healthOfShare(uint8_t share, EntityType type);

// The chosen snapshot of the dimension's entities around the focus positions.
// mark runs on the full list before the choice (the guests' rides).
std::vector<net::MobState> collectReplicatedMobs(Dimension& d, DimId dim, const std::vector<glm::vec3>& focus,
                                                 const std::function<void(std::vector<net::MobState>&)>& mark = {});

TornadoState fromNetTornado(const net::TornadoState& t);
net::TornadoState toNetTornado(const TornadoState& t);
// The host's disaster records as local states; a record with a value that is
// not finite reads as inactive.
HurricaneState fromNetHurricane(const net::CataclysmHurricaneState& h);
TsunamiState fromNetTsunami(const net::CataclysmTsunamiState& t);
EarthquakeState fromNetEarthquake(const net::CataclysmEarthquakeState& e);

// The host's Revav Ari disasters for the wire: at most four tornadoes and the
// three events, always named as Revav Ari's.
net::CataclysmSnapshot toNetCataclysm(DimId dim, const CataclysmSystem& system);

// The host's disasters of a dimension as a client draws them.
struct HostDisasters {
    std::vector<TornadoState> tornadoes;
    HurricaneState hurricane;
    TsunamiState tsunami;
    EarthquakeState earthquake;
};
void readHostDisasters(const net::CataclysmSnapshot& n, HostDisasters& out);

// Guests riding a replicated mob show as its owner with the ridden mark. A ride
// in a pocket or dungeon run counts only where it is that guest's own world
// (ownWorld tells, for a guest, whether d is it).
void markRemoteRiders(std::vector<net::MobState>& mobs, const std::map<uint8_t, RemoteRide>& rides, DimId dim,
                      const std::function<bool(uint8_t guest)>& ownWorld);

} // namespace tevak2
