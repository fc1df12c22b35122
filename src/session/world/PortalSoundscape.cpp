/*
 * Turns portal blocks and the held gun into looping sounds. The scanner gathers humming cells into
 * clusters over several step calls and publishes them as sources once the last column is swept;
 * sources() hands out a copy that fits Frame::sources. update then drives loop 0 for the gun and
 * loops 1 to 4 for the portal slots, so a portal's loop number is its slot index plus one. onStep
 * and kick raise envelopes that later updates decay and turn into gain and pitch.
 */
#include "session/world/PortalSoundscape.h"

#include "audio/AudioManager.h"
#include "block/ItemIds.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

namespace tevak2 {

namespace {

struct PortalHumRow {
    SoundId sound;
    float gain;
    float radius;
};

// Indexed by the value of PortalHum, so the rows must keep the enum's order: Inferno is 2 and
// takes the third row. The accessors below test against the same 7.
const PortalHumRow kPortalHumRows[7] = {
    {SoundId::PortalHumCrucible, 0.38f, 22.0f}, {SoundId::PortalHumJorv, 0.55f, 28.0f},
    {SoundId::PortalHumInferno, 0.55f, 30.0f},  {SoundId::PortalHumSecond, 0.5f, 30.0f},
    {SoundId::PortalHumCirrus, 0.5f, 28.0f},    {SoundId::PortalHumZodazed, 0.45f, 28.0f},
    {SoundId::PortalHumJade, 0.4f, 20.0f},
};

struct HeldGunRow {
    SoundId equip;
    float equipGain;
    SoundId hum;
    float baseGain;
    SoundId step;
    float stepGain;
};

// Rows for Crucible, Jorv and RevavAri.
const HeldGunRow kHeldGunRows[3] = {
    {SoundId::CrucibleEquip, 0.55f, SoundId::CrucibleHum, 0.10f, SoundId::CrucibleStep, 0.14f},
    {SoundId::JorvEquip, 0.55f, SoundId::JorvHum, 0.11f, SoundId::JorvStep, 0.16f},
    {SoundId::RevavariEquip, 0.6f, SoundId::RevavariHum, 0.12f, SoundId::RevavariStep, 0.17f},
};

// Values 1 to 3 pick rows 0 to 2. Any other value gives null, which the callers take as a gun
// without sounds.
const HeldGunRow* heldGunRow(HeldGun g)
{
    const int i = static_cast<int>(g);
    return i >= 1 && i <= 3 ? &kHeldGunRows[i - 1] : nullptr;
}

// The 5 x 5 grid that sweepColumn decodes with % 5 and / 5; the three must change together.
constexpr int kSweepColumns = 25;
// Bounds the cells of one sweep. Once it is reached, the remaining columns add nothing until
// publish clears the count.
constexpr int kSweepCellCap = 4096;
constexpr int kHumCandidates = 32;

} // namespace

PortalHum portalHumOfBlock(BlockId block)
{
    switch (block) {
    case BlockId::SecondPortal:
        return PortalHum::Second;
    case BlockId::InfernoPortal:
        return PortalHum::Inferno;
    case BlockId::JadeDimensionalGate:
    case BlockId::DungeonGate:
        return PortalHum::Jade;
    case BlockId::CirrusPortal:
        return PortalHum::Cirrus;
    case BlockId::ZodazedPortal:
        return PortalHum::Zodazed;
    default:
        return PortalHum::COUNT;
    }
}

SoundId portalHumSound(PortalHum hum)
{
    const int i = static_cast<int>(hum);
    return i >= 0 && i < 7 ? kPortalHumRows[i].sound : SoundId::PortalHumCrucible;
}

float portalHumGain(PortalHum hum)
{
    const int i = static_cast<int>(hum);
    return i >= 0 && i < 7 ? kPortalHumRows[i].gain : 0.0f;
}

// The 0 for COUNT keeps it silent: no distance is below 0, so updatePortals drops such a source.
float portalHumRadius(PortalHum hum)
{
    const int i = static_cast<int>(hum);
    return i >= 0 && i < 7 ? kPortalHumRows[i].radius : 0.0f;
}

// centre_ may keep its old value, because with columns_ at 0 the next step takes a new one.
void BlockPortalScanner::reset()
{
    world_ = nullptr;
    columns_ = 0;
    cells_ = 0;
    clusters_.clear();
    published_.clear();
}

// The cell joins the first cluster of its hum whose box, grown by 2 on each side, holds it. A cell
// that bridges two clusters extends just the first; publish joins them later.
void BlockPortalScanner::addCell(PortalHum hum, const glm::ivec3& cell)
{
    ++cells_;
    for (Cluster& c : clusters_) {
        // A box spanning x 10 to 12 takes cells from x 8 to 14; a cell at 15 does not fit it.
        if (c.hum != hum || glm::any(glm::lessThan(cell, c.lo - 2)) || glm::any(glm::greaterThan(cell, c.hi + 2)))
            continue;
        c.lo = glm::min(c.lo, cell);
        c.hi = glm::max(c.hi, cell);
        c.sum += glm::vec3(cell);
        ++c.count;
        return;
    }
    clusters_.push_back({hum, cell, cell, glm::vec3(cell), 1});
}

void BlockPortalScanner::publish()
{
    // The search restarts after each merge, since the grown box may now reach a cluster that was
    // already passed over.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < clusters_.size() && !merged; ++i)
            for (size_t j = i + 1; j < clusters_.size() && !merged; ++j) {
                Cluster& a = clusters_[i];
                const Cluster& b = clusters_[j];
                if (a.hum != b.hum || glm::any(glm::lessThan(a.hi + 2, b.lo)) ||
                    glm::any(glm::lessThan(b.hi, a.lo - 2)))
                    continue;
                a.lo = glm::min(a.lo, b.lo);
                a.hi = glm::max(a.hi, b.hi);
                a.sum += b.sum;
                a.count += b.count;
                // The erase invalidates b, so merged also ends both inner loops before it can be
                // read again.
                clusters_.erase(clusters_.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
    published_.clear();
    for (const Cluster& c : clusters_) {
        // Loudness grows with the root of the cell count: 6 cells give 1.0, and from 14 cells on
        // it stays at 1.2. The added 0.5 moves the mean from block corners to block centres.
        const float n = static_cast<float>(c.count);
        published_.push_back(
            {c.hum, c.sum / n + glm::vec3(0.5f), 0.6f + 0.4f * std::min(std::sqrt(n / 6.0f), 1.5f)});
    }
    clusters_.clear();
    cells_ = 0;
}

void BlockPortalScanner::sweepColumn(const World& world, int column)
{
    // Column 0 is the chunk at (-2, -2) from the centre chunk and column 7 the one at (0, -1).
    const ChunkPos pos{(centre_.x >> 4) - 2 + column % 5, (centre_.z >> 4) - 2 + column / 5};
    const std::shared_ptr<Chunk> chunk = world.getChunk(pos);
    if (!chunk || static_cast<int>(chunk->state()) <= 1)
        return;
    // The range is 40 blocks each way, cut to 0 to 255: a centre at y 230 gives 190 to 255.
    const int yLo = std::max(centre_.y - 40, 0);
    const int yHi = std::min(centre_.y, 215) + 40;
    std::shared_lock lock(chunk->mutex());
    for (int s = std::max(yLo >> 4, 0); s <= std::min(yHi >> 4, Chunk::NUM_SECTIONS - 1); ++s) {
        const ChunkSection& sec = chunk->section(s);
        // The palette is tested first, so the walk over the cells runs only for entries that hum.
        for (size_t p = 0; p < sec.palette.size(); ++p) {
            const PortalHum hum = portalHumOfBlock(sec.palette[p]);
            if (hum == PortalHum::COUNT)
                continue;
            for (int i = 0; i < ChunkSection::VOL && cells_ < kSweepCellCap; ++i) {
                if (sec.getIndex(i) != sec.palette[p])
                    continue;
                // The index holds x in bits 0 to 3, z in bits 4 to 7 and y above them: 858 is x
                // 10, z 5, y 3.
                const int y = s * 16 + (i >> 8);
                if (y < yLo || y > yHi)
                    continue;
                addCell(hum, {pos.x * 16 + (i & 15), y, pos.z * 16 + ((i >> 4) & 15)});
            }
        }
    }
}

void BlockPortalScanner::step(const World& world, const glm::vec3& listener, int columns)
{
    // A change of world drops the published sources at once, so hums of the old world do not
    // linger for a sweep.
    if (&world != world_) {
        reset();
        world_ = &world;
    }
    // The centre is fixed for a whole sweep; following the listener midway would skip some columns
    // and read others twice.
    if (columns_ == 0)
        centre_ = glm::ivec3(glm::floor(listener));
    for (int k = 0; k < columns; ++k) {
        // With 3 columns a call, the ninth call sweeps the 25th column, publishes here and leaves
        // its third turn unspent.
        if (columns_ >= kSweepColumns) {
            publish();
            columns_ = 0;
            return;
        }
        sweepColumn(world, columns_);
        ++columns_;
    }
    // Publishes in the same call when the budget ends exactly on the last column, as with 5 a
    // call.
    if (columns_ >= kSweepColumns) {
        publish();
        columns_ = 0;
    }
}

std::vector<PortalSoundscape::Source> PortalSoundscape::sources(const BlockPortalScanner& scanner)
{
    return scanner.sources();
}

// With started_ false, the next update adopts the held gun without its equip sound. random_ runs
// on.
void PortalSoundscape::reset()
{
    slots_ = {};
    gun_ = HeldGun::None;
    started_ = false;
    level_ = swell_ = kick_ = phase_ = gunGain_ = 0.0f;
}

void PortalSoundscape::update(AudioManager& audio, const Frame& frame)
{
    // A long stall counts as 0.1 s, which keeps the smoothing steps small.
    const float dt = std::clamp(frame.dt, 0.0f, 0.1f);
    updateGun(audio, frame, dt);
    updatePortals(audio, frame, dt);
}

void PortalSoundscape::onStep(AudioManager& audio, HeldGun held, bool sprinting)
{
    const HeldGunRow* row = heldGunRow(held);
    if (row == nullptr)
        return;
    swell_ = 1.0f;
    audio.play(row->step, row->stepGain * (sprinting ? 1.25f : 1.0f));
}

void PortalSoundscape::updateGun(AudioManager& audio, const Frame& frame, float dt)
{
    if (!started_) {
        gun_ = frame.held;
        started_ = true;
    } else if (frame.held != gun_) {
        gun_ = frame.held;
        if (const HeldGunRow* row = heldGunRow(gun_)) {
            audio.play(row->equip, row->equipGain);
            // The larger value wins, so switching guns cannot weaken the kick of a recent shot.
            kick_ = std::max(kick_, 0.6f);
        }
    }
    // Speed 4.3 on the ground gives 1.0, half that in the air; the clamp holds a sprint to 1.3.
    const float target = (frame.onGround ? 1.0f : 0.5f) * std::clamp(frame.speed / 4.3f, 0.0f, 1.3f);
    level_ += (target - level_) * std::min(4.0f * dt, 1.0f);
    // Exponential decay makes the fade independent of the frame rate: about 37 % is left after
    // 0.18 s.
    swell_ *= std::exp(-dt / 0.18f);
    kick_ *= std::exp(-dt / 0.6f);
    phase_ = std::fmod(phase_ + dt, 1000.0f);
    const HeldGunRow* row = heldGunRow(gun_);
    if (row == nullptr) {
        // A gain above 0 marks the loop as playing, so the stop is sent once and not every frame.
        if (gunGain_ > 0.0f)
            audio.stopLoop(0);
        gunGain_ = 0.0f;
        return;
    }
    // For a base gain of 0.10, standing still gives 0.075 and a level of 1 gives 0.13; a full kick
    // would multiply that by 1.6.
    gunGain_ = row->baseGain * (0.75f + 0.55f * level_) * (1.0f + 0.35f * swell_) * (1.0f + 0.6f * kick_);
    AudioManager::LoopParams loop;
    loop.leftGain = loop.rightGain = gunGain_;
    loop.rate = 1.0f + 0.02f * level_ + 0.06f * kick_ + 0.004f * std::sin(0.8f * phase_);
    loop.brightness = 0.7f + 0.3f * std::min(level_, 1.0f);
    loop.width = 0.45f;
    audio.setLoop(0, row->hum, loop);
}

// Playing slots are matched to sources before free slots are filled, so a voice that goes on keeps
// its loop number. The candidates point into frame.sources and hold for this call only.
void PortalSoundscape::updatePortals(AudioManager& audio, const Frame& frame, float dt)
{
    struct Candidate {
        const Source* source;
        float distance;
        bool taken;
    };
    std::array<Candidate, kHumCandidates> held{};
    int count = 0;
    for (const Source& s : frame.sources) {
        if (s.hum == PortalHum::COUNT)
            continue;
        const float d = glm::length(frame.eye - s.pos);
        // Written as a negation so that a NaN distance is dropped too.
        if (!(d < portalHumRadius(s.hum)))
            continue;
        if (count < kHumCandidates) {
            held[static_cast<size_t>(count++)] = {&s, d, false};
            continue;
        }
        // With the list full, a nearer source replaces the farthest one, which keeps the 32
        // nearest.
        auto far = std::max_element(held.begin(), held.end(),
                                    [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        if (d < far->distance)
            *far = {&s, d, false};
    }
    std::stable_sort(held.begin(), held.begin() + count,
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    // One more than there are slots: a playing source that slips to fifth place keeps its voice,
    // which avoids swapping back and forth.
    const int nearest = std::min(count, 5);
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.used)
            continue;
        Candidate* best = nullptr;
        // A source's mean shifts when a new sweep finds other cells, so the same hum within 3
        // blocks counts as the same source.
        float bestDistance = 3.0f;
        for (int k = 0; k < nearest; ++k) {
            Candidate& c = held[static_cast<size_t>(k)];
            const float d = glm::length(c.source->pos - slot.pos);
            if (!c.taken && c.source->hum == slot.hum && d < bestDistance) {
                best = &c;
                bestDistance = d;
            }
        }
        if (best == nullptr) {
            slot.used = false;
            audio.stopLoop(static_cast<int>(i) + 1);
            continue;
        }
        best->taken = true;
        slot.pos = best->source->pos;
        slot.loudness = best->source->loudness;
    }
    for (int k = 0; k < count; ++k) {
        Candidate& c = held[static_cast<size_t>(k)];
        if (c.taken)
            continue;
        auto freeSlot = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.used; });
        if (freeSlot == slots_.end())
            break;
        c.taken = true;
        random_ = random_ * 1664525u + 1013904223u;
        // The upper 16 bits give 0 to 65535, hence a pitch of 0.988 to 1.012 that sets equal hums
        // apart. The lastDistance of -1 marks a slot without a previous distance.
        const float r = static_cast<float>(random_ >> 16);
        *freeSlot = {true, c.source->hum, c.source->pos, c.source->loudness, -1.0f, 1.0f,
                     1.0f + 0.012f * (r / 32767.5f - 1.0f)};
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.used)
            continue;
        const float d = glm::length(frame.eye - slot.pos);
        float target = 1.0f;
        // No Doppler on a slot's first frame, at a tiny dt, or after a jump of 3 blocks or more
        // such as a teleport. Receding at 20 blocks a second gives 343 / 363, about 0.945.
        if (slot.lastDistance >= 0.0f && dt > 1e-4f && std::fabs(d - slot.lastDistance) < 3.0f)
            target = std::clamp(343.0f / ((d - slot.lastDistance) / dt + 343.0f), 0.94f, 1.06f);
        slot.doppler += std::min(6.0f * dt, 1.0f) * (target - slot.doppler);
        slot.lastDistance = d;
        AudioManager::LoopParams loop =
            audio.loopAt(slot.pos, portalHumGain(slot.hum) * slot.loudness, portalHumRadius(slot.hum));
        loop.rate = slot.pitch * slot.doppler;
        audio.setLoop(static_cast<int>(i) + 1, portalHumSound(slot.hum), loop);
    }
}

} // namespace tevak2
