#pragma once

// The host's answers to guests' shots and animal requests (cage captures and
// releases, feeds, phone answers). Each check is made against the sender's
// replicated position in the request's dimension and the host's own entities;
// nothing the guest sent is taken on trust. Main thread only.

#include "block/CagedAnimalData.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <random>

namespace tevak2 {

class Dimension;
class EntityManager;

namespace net {
struct InCageRelease;
struct EntityRequest;
struct InPhoneAnswer;
struct InProjectile;
} // namespace net

// A shot a guest fired, made by the host with the guest as owner; false when
// nothing was made (an unknown kind, a value that is not a number).
bool fireGuestProjectile(EntityManager& em, const net::InProjectile& r);

inline constexpr float kAnimalReach = 6.0f;
inline constexpr float kReleaseReach = 7.0f;

// A living cageable animal within reach goes into the cage; false otherwise.
bool answerCageCapture(EntityManager& em, const net::EntityRequest& r, const glm::vec3& sender, CagedAnimalData& out);
// The caged record is checked field by field before the animal comes out at a
// free, loaded spot within reach.
bool cagedRecordValid(const CagedAnimalData& a);
bool answerCageRelease(Dimension& d, const net::InCageRelease& r, const glm::vec3& sender);
// 0 refused; a feed's outcome; 4 or 5 for a berry given to a kith73.
uint8_t answerAnimalFeed(EntityManager& em, const net::EntityRequest& r, const glm::vec3& sender, std::mt19937& rng);
// A living retro phone within reach; whether the host answers it.
bool phoneAnswerAllowed(EntityManager& em, const net::InPhoneAnswer& r, const glm::vec3& sender);

} // namespace tevak2
