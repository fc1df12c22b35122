// The perceived half of the mushroom trip: the shader look, mob looks, and the
// phantom players, invented chat and stray sounds of each frame.

#include "game/sidemodes/MushroomTrip.h"

#include "block/BlockRegistry.h"
#include "block/CellFaces.h"
#include "util/Numeric.h"
#include "world/gen/JorvGenome.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kHallucDegrees = 57.29577951308232f;
// A top tile with this value makes hallucSwapBlock keep the fallback block.
constexpr uint16_t kHallucNoTile = 240;

// Eases 0 to 1 with flat ends: 0.25 gives 0.0625 * 2.5 = 0.156. The clamp matters because the
// cubic turns back down past 1.
float hallucSmoothstep(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// lo must be below hi, since equal bounds would divide by zero. For lo 0.2 and hi 0.6, x 0.4 gives
// 0.5, and x outside the bounds gives 0 or 1.
float hallucRamp(float lo, float hi, float x)
{
    return hallucSmoothstep((x - lo) / (hi - lo));
}

// Stays at 1 up to intensity 1, then adds 0.35 per unit: intensity 2 gives 1.35.
float hallucBoost(float is)
{
    return 1.0f + 0.35f * std::max(is - 1.0f, 0.0f);
}

float hallucTopTile(BlockId b)
{
    return static_cast<float>(BlockRegistry::get(b).tiles[FACE_POS_Y]);
}

float hallucSideTile(BlockId b)
{
    return static_cast<float>(BlockRegistry::get(b).tiles[FACE_POS_X]);
}

// A pocket block stands in for a world block only when it has a top tile and is a full cube.
BlockId hallucSwapBlock(BlockId candidate, BlockId fallback, bool fluid)
{
    // The tile test comes first and holds for fluids too; the fluid flag waives just the cube
    // test.
    const BlockDef& d = BlockRegistry::get(candidate);
    if (d.tiles[FACE_POS_Y] == kHallucNoTile)
        return fallback;
    if (!fluid && d.shape != BlockShape::Cube)
        return fallback;
    return candidate;
}

} // namespace

// The effect vectors rest at 0 but the tile lanes rest at -1, because 0 can be a tile index.
// swapTint and swapSeed take no part in the test.
bool TripVisuals::neutral() const
{
    const glm::vec4 zeros[] = {vertA, vertB, fragA, fragB, post, postB};
    for (const glm::vec4& v : zeros)
        if (v != glm::vec4(0.0f))
            return false;
    const glm::vec4 lanes[] = {swapFrom0, swapTo0, swapFrom1, swapTo1};
    for (const glm::vec4& v : lanes)
        if (v != glm::vec4(-1.0f))
            return false;
    return intensity == 0.0f && swapAmount == 0.0f;
}

// Effects 0 to 18 fill the shader vectors in order, and 21 is the block swap. Effects 19 and 20
// are absent because mobLook reads them. A new effect must keep these numbers in step with TripFx.
TripVisuals MushroomTrip::visuals() const
{
    TripVisuals v;
    const float is = smoothedIntensity_;
    if (is <= 0.0f)
        return v;
    auto s = [this](int fx) { return strength(static_cast<TripFx>(fx)); };
    v.intensity = is;
    v.vertA = {s(0), s(1), s(2), s(3)};
    v.vertB = {s(4), s(5), s(6), 0.0f};
    v.fragA = {s(7), s(8), s(9), s(10)};
    // Capped at 1 because it is used as a blend fraction, here and in swapAmount.
    const float swap = std::min(s(21), 1.0f);
    v.fragB = {s(11), s(12), swap, 0.0f};
    v.post = {s(13), s(14), s(15), s(16)};
    v.postB = {s(17), s(18), 0.0f, 0.0f};
    // Seed 0 means there is no pocket to borrow blocks from: the tile lanes keep their defaults
    // although fragB already carries the swap strength.
    if (swap <= 0.0f || swapSeed_ == 0)
        return v;
    const JorvDimensionProfile p = jorvDimensionProfile(swapSeed_);
    // Each lane of a swapFrom vector pairs with the same lane of its swapTo vector, so the two
    // must be reordered together. Grass takes two lanes, for its top and its side.
    v.swapFrom0 = {hallucTopTile(BlockId::Grass), hallucSideTile(BlockId::Grass), hallucTopTile(BlockId::Dirt), hallucTopTile(BlockId::Stone)};
    v.swapTo0 = {hallucTopTile(hallucSwapBlock(p.surface, BlockId::Grass, false)),
                 hallucSideTile(hallucSwapBlock(p.surface, BlockId::Grass, false)),
                 hallucTopTile(hallucSwapBlock(p.filler, BlockId::Dirt, false)),
                 hallucTopTile(hallucSwapBlock(p.rock, BlockId::Stone, false))};
    v.swapFrom1 = {hallucTopTile(BlockId::Water), hallucTopTile(BlockId::Sand), hallucTopTile(BlockId::LeavesOak),
                   hallucTopTile(BlockId::Gravel)};
    // Leaves turn into the block the pocket builds its landmarks of.
    const BlockId rock = hallucSwapBlock(p.rock, BlockId::Gravel, false);
    // The pocket's fluid passes true, as it need not be a full cube. The last lane pairs the top
    // of gravel with the side of the pocket's rock.
    v.swapTo1 = {hallucTopTile(hallucSwapBlock(p.fluid, BlockId::Water, true)),
                 hallucTopTile(hallucSwapBlock(p.surface, BlockId::Sand, false)),
                 hallucTopTile(hallucSwapBlock(p.landmarkBlock, BlockId::LeavesOak, false)), hallucSideTile(rock)};
    v.swapTint = {p.sky[0], p.sky[1], p.sky[2]};
    // Even a full swap reaches just 0.85, so some of the real tile can show through.
    v.swapAmount = 0.85f * swap;
    // Carries the seed's exact bits in a float slot. A numeric conversion would round large seeds,
    // so the reader must take the bits back rather than the value.
    v.swapSeed = std::bit_cast<float>(swapSeed_);
    return v;
}

// Computes the look from the id, the time and the trip's strengths without storing anything per
// mob, so a mob keeps its own rhythm from frame to frame.
MobLook MushroomTrip::mobLook(uint32_t id, double time) const
{
    MobLook look;
    const float is = smoothedIntensity_;
    if (is <= 0.0f)
        return look;
    const float boost = hallucBoost(is);
    const float pulse = hallucRamp(0.21f, 0.55f, is) * rawStrength(19) * boost;
    const float morphAmount = hallucRamp(0.33f, 0.75f, is) * rawStrength(20) * boost;
    // The second term is a floor that keeps hues moving when effect 8 is weak: intensity 0.5 gives
    // at least 0.15.
    const float hueAmount = std::max(boost * hallucRamp(0.0f, 0.2f, is) * rawStrength(8), 0.3f * std::min(is, 1.0f));
    if (pulse <= 0.0f && morphAmount <= 0.0f && hueAmount <= 0.0f)
        return look;
    // Wrapped while still a double, because a large clock value narrowed to float would lose the
    // small steps the sines need.
    const float t = static_cast<float>(std::fmod(time, 4096.0));
    // Hashing spreads neighbouring ids over the whole circle of phases, so mobs that spawned
    // together do not pulse in step.
    const uint32_t h = lowbias32(id * 0x9E3779B1u + 29721u);
    const float phase = static_cast<float>(h & 0xFFFFu) / 65535.0f * kTwoPi;
    // The exponential keeps the scale positive and makes growing and shrinking mirror each other:
    // pulse 1 swings between about 0.39 and 2.59.
    const float swell = std::exp(std::sin(0.45f * t + phase) * 0.95f * pulse);
    const float stretch = 1.0f + 0.28f * pulse * std::sin(3.1f * t + 2.0f * phase);
    // Dividing the width by the root of the stretch makes width * width * height equal swell
    // cubed, so stretching alone leaves the volume unchanged.
    const float side = swell / std::sqrt(stretch);
    look.scale = {side, swell * stretch, side};
    if (morphAmount > 0.0f) {
        // A slot number that changes every 2.6 seconds, shifted by the mob's phase so that mobs do
        // not all change at once. Going through int32_t keeps a negative value well defined.
        const uint32_t k = static_cast<uint32_t>(static_cast<int32_t>(std::floor(t / 2.6f + phase)));
        const uint32_t h2 = lowbias32((k * 0x85EBCA77u) ^ h);
        // The low ten bits decide whether this slot morphs and the next sixteen choose the form,
        // so the choice does not lean on the decision. A morphAmount of 0.5 morphs about 42
        // percent of slots.
        if (static_cast<float>(h2 & 0x3FFu) / 1023.0f < 0.85f * morphAmount)
            look.morph = static_cast<int32_t>((h2 >> 10) & 0xFFFFu);
    }
    look.hue = hueAmount * (0.5f + 0.5f * std::sin(0.7f * t + phase)) + morphAmount * phase / kTwoPi;
    return look;
}

void MushroomTrip::learnChat(const std::string& text)
{
    if (chat_.loaded)
        chat_.addLine(text);
}

// Needs the chain loaded, as the name is built from its words. The order of the random draws is
// part of the result: adding or moving one changes what the same state produces afterwards.
void MushroomTrip::spawnPhantom(const TripSenses& senses)
{
    TripPhantom ph;
    ph.id = nextPhantomId_++;
    const std::string w = chat_.randomWord(rng_, 4, 9);
    // For the words river and cat the five shapes are river42, xriverx, river_cat, RiverCat and
    // rivercat7.
    switch (TripMarkov::nextRandom(rng_) % 5u) {
    case 0: ph.name = w + std::to_string(TripMarkov::nextRandom(rng_) % 90u + 10u); break;
    case 1: ph.name = "x" + w + "x"; break;
    case 2: ph.name = w + "_" + chat_.randomWord(rng_, 3, 7); break;
    case 3: {
        std::string a = w;
        std::string b = chat_.randomWord(rng_, 3, 7);
        // Indexing the first letter is valid because randomWord returns a word of at least the
        // asked length or its fixed fallback. toupper needs the unsigned char cast, as a negative
        // char is undefined there.
        a[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(a[0])));
        b[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(b[0])));
        ph.name = a + b;
        break;
    }
    default: {
        const std::string b = chat_.randomWord(rng_, 3, 7);
        ph.name = w + b + std::to_string(TripMarkov::nextRandom(rng_) % 10u);
        break;
    }
    }
    for (uint8_t& byte : ph.skinHash)
        byte = static_cast<uint8_t>(TripMarkov::nextRandom(rng_) & 0xFFu);
    ph.slim = rand01() < 0.5f;
    // Staged phantoms appear ahead of the viewer; otherwise the direction is flipped so they
    // appear behind.
    float bx = senses.forward.x;
    float bz = senses.forward.z;
    if (!senses.staged) {
        bx = -bx;
        bz = -bz;
    }
    // Looking straight up or down leaves hardly any horizontal direction, so +z stands in.
    if (bx * bx + bz * bz < 0.0001f) {
        bx = 0.0f;
        bz = 1.0f;
    }
    const float base = std::atan2(bz, bx);
    const float angle = base + (rand01() - 0.5f) * (senses.staged ? 1.1f : 2.0f);
    // At a rand01 of 0.5 a staged phantom stands 10 blocks away and another one 19.
    const float distance = senses.staged ? 6.0f + 8.0f * rand01() : 12.0f + 14.0f * rand01();
    ph.pos = {senses.position.x + std::cos(angle) * distance, senses.position.y,
              senses.position.z + std::sin(angle) * distance};
    if (senses.groundHeight)
        ph.pos.y = senses.groundHeight(ph.pos.x, ph.pos.z);
    ph.heading = rand01() * kTwoPi;
    ph.yawDegrees = ph.heading * kHallucDegrees;
    ph.speed = 0.0f;
    ph.walkPhase = rand01() * kTwoPi;
    ph.chatTimer = 3.0f + 9.0f * rand01();
    // Fixes at spawn the intensity below which this phantom leaves. Spawned at 1.0 with rand01 at
    // 0.5 it stays down to 0.725; the random share makes phantoms go one by one as the trip fades.
    ph.stayThreshold = std::max(smoothedIntensity_ * (0.55f + 0.35f * rand01()), 0.3f);
    phantoms_.push_back(std::move(ph));
}

// Runs in a fixed order: end or load the trip, retire phantoms, spawn, move and chat, then sounds.
// A load_ of zero drops the phantoms without leave messages and forgets the learned chat, so the
// next trip learns afresh.
std::vector<TripEvent> MushroomTrip::update(float dt, const TripSenses& senses)
{
    std::vector<TripEvent> events;
    if (load_ <= 0.0f) {
        phantoms_.clear();
        chat_.clear();
        chat_.loaded = false;
        return events;
    }
    if (!chat_.loaded) {
        chat_.clear();
        chat_.addSourceCorpus();
        if (senses.chatHistory != nullptr)
            for (const std::string& line : *senses.chatHistory)
                chat_.addLine(line);
        chat_.loaded = true;
    }
    dt = std::max(dt, 0.0f);
    const float is = smoothedIntensity_;
    const bool down = comingDown();
    // The number of phantoms wanted: intensity 0.5 gives floor(0.96) + 1 = 1, 1.0 gives 3, and the
    // cap of 6 is reached near 1.8.
    const int n = is < 0.3f ? 0 : std::min(static_cast<int>(std::floor((is - 0.2f) * 3.2f)) + 1, 6);
    int present = 0;
    for (TripPhantom& ph : phantoms_) {
        if (ph.leaving)
            continue;
        // While coming down the bar is a fifth higher: a threshold of 0.5 already sends the
        // phantom off below 0.6.
        if (is < ph.stayThreshold || (down && is < 1.2f * ph.stayThreshold)) {
            ph.leaving = true;
            ph.leaveTimer = 8.0f;
        } else {
            ++present;
        }
    }
    // Surplus phantoms are retired newest first. Those already leaving were not counted in
    // present, so they are skipped.
    for (auto it = phantoms_.rbegin(); it != phantoms_.rend() && present > n; ++it) {
        if (it->leaving)
            continue;
        it->leaving = true;
        it->leaveTimer = 8.0f;
        --present;
    }
    // Runs on even when no phantom is wanted, so a place that opens after a long wait is filled at
    // once.
    spawnTimer_ -= dt;
    if (present < n && !down) {
        while (spawnTimer_ <= 0.0f) {
            spawnPhantom(senses);
            // A staged trip leaves the timer at zero, so the loop fills every open place in one
            // update. Otherwise the new delay ends the loop after one phantom.
            spawnTimer_ = senses.staged ? 0.0f : 4.0f + 6.0f * rand01();
            if (rand01() < 0.85f) {
                TripEvent e;
                e.text = phantoms_.back().name + " joined the game";
                events.push_back(std::move(e));
                // Remembered because stepPhantoms gives a leave message just to phantoms whose
                // arrival was announced.
                phantoms_.back().announced = true;
            }
            if (++present >= n)
                break;
        }
    }
    stepPhantoms(dt, is, senses, events);
    straySound(dt, is, senses, events);
    return events;
}

void MushroomTrip::stepPhantoms(float dt, float is, const TripSenses& senses, std::vector<TripEvent>& events)
{
    // The index advances only when the phantom stays: after an erase the next one has moved into
    // slot i.
    for (size_t i = 0; i < phantoms_.size();) {
        TripPhantom& ph = phantoms_[i];
        const float dx = senses.position.x - ph.pos.x;
        const float dz = senses.position.z - ph.pos.z;
        const float dist = std::sqrt(dx * dx + dz * dz);
        if (ph.leaving) {
            ph.leaveTimer -= dt;
            // The tiny offset keeps the length from being zero when a phantom stands exactly on
            // the viewer.
            glm::vec3 v = ph.pos - senses.position + glm::vec3(0.0001f);
            const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            v /= len;
            const bool inView = senses.forward.x * v.x + senses.forward.y * v.y + senses.forward.z * v.z >= 0.1f;
            // A phantom in view lasts its full 8 seconds, while one out of view goes once the
            // timer drops under 6, about 2 seconds in. Beyond 44 blocks it goes at once.
            const bool gone = dist > 44.0f || (inView ? ph.leaveTimer <= 0.0f : ph.leaveTimer < 6.0f);
            if (gone) {
                // The message must be built before the erase, which invalidates ph.
                if (ph.announced && rand01() < 0.7f) {
                    TripEvent e;
                    e.text = ph.name + " left the game";
                    events.push_back(std::move(e));
                }
                phantoms_.erase(phantoms_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ph.heading = std::atan2(-dz, -dx);
            ph.speed = 4.3f;
        } else {
            ph.wanderTimer -= dt;
            if (ph.wanderTimer <= 0.0f) {
                ph.wanderTimer = 1.5f + 4.0f * rand01();
                const float r = rand01();
                if (r < 0.3f)
                    ph.speed = 0.0f;
                else if (r < 0.8f)
                    ph.speed = 1.4f + 1.4f * rand01();
                else
                    ph.speed = 4.3f;
                ph.heading += (rand01() - 0.5f) * 2.4f;
            }
            // Overrides the wander heading to keep phantoms between about 4 and 30 blocks: too far
            // turns them towards the viewer, too near turns them away.
            if (dist > 30.0f)
                ph.heading = std::atan2(dz, dx);
            else if (dist < 4.0f)
                ph.heading = std::atan2(-dz, -dx);
        }
        ph.pos.x += std::cos(ph.heading) * ph.speed * dt;
        ph.pos.z += std::sin(ph.heading) * ph.speed * dt;
        if (senses.groundHeight) {
            const float ground = senses.groundHeight(ph.pos.x, ph.pos.z);
            // Eases onto the ground: a dt of 0.05 closes half the gap. The cap keeps a long frame
            // from overshooting.
            ph.pos.y += (ground - ph.pos.y) * std::min(10.0f * dt, 1.0f);
        }
        // A walking phantom looks where it goes; a standing one turns to face the viewer.
        ph.yawDegrees = ph.speed > 0.0f ? ph.heading * kHallucDegrees : std::atan2(dz, dx) * kHallucDegrees;
        ph.walkPhase += dt * ph.speed * 2.2f;
        if (!ph.leaving) {
            // Chat speeds up with intensity: the timer runs at 1.2 per second at intensity 1 and
            // at most 1.8 from 2 up.
            ph.chatTimer -= dt * (0.6f + 0.6f * std::min(is, 2.0f));
            if (ph.chatTimer <= 0.0f) {
                ph.chatTimer = 7.0f + 14.0f * rand01();
                const int maxWords = static_cast<int>(std::floor(12.0f * rand01())) + 6;
                std::string line = chat_.generate(rng_, maxWords);
                if (!senses.playerName.empty() && rand01() < 0.18f)
                    line = (rand01() < 0.5f ? "@" + senses.playerName + " " : senses.playerName + " ") + line;
                if (!line.empty()) {
                    TripEvent e;
                    e.text = "<" + ph.name + "> " + line;
                    events.push_back(std::move(e));
                }
            }
        }
        ++i;
    }
}

void MushroomTrip::straySound(float dt, float is, const TripSenses& senses, std::vector<TripEvent>& events)
{
    soundTimer_ -= dt;
    if (soundTimer_ > 0.0f)
        return;
    // The gap shrinks as intensity grows: with rand01 at 0.5 it is 16 seconds at 0 and 3.5 from
    // 1.5 up. Setting the timer instead of adding to it allows one sound per update at most.
    soundTimer_ = (16.0f - 12.5f * std::min(is / 1.5f, 1.0f)) * (rand01() + 0.5f);
    TripEvent e;
    e.kind = TripEvent::SoundEvent;
    // The cast relies on TripSound having the values 1 to 7.
    e.sound = rand01() < 0.3f ? TripSound::LaserCharge
                              : static_cast<TripSound>(TripMarkov::nextRandom(rng_) % 7u + 1u);
    const float a = rand01() * kTwoPi;
    const float d = 3.0f + 9.0f * rand01();
    const float up = (rand01() - 0.3f) * 4.0f;
    e.pos = {senses.position.x + std::cos(a) * d, senses.position.y + up, senses.position.z + std::sin(a) * d};
    e.gain = std::min(is + 0.4f, 1.0f) * (0.25f + 0.35f * rand01());
    events.push_back(std::move(e));
}

} // namespace tevak2
