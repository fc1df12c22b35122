/*
 * Queues what happens in the world as tagged records: each call fills a fresh WorldEvent and
 * appends it to pending, and take() hands the batch over in call order. Fields a kind does not use
 * keep their defaults, so a reader must go by kind.
 */
#include "server/WorldEvents.h"

#include <utility>

namespace tevak2 {

void WorldEvents::say(std::string line)
{
    WorldEvent e;
    e.kind = WorldEventKind::Chat;
    e.text = std::move(line);
    pending.push_back(std::move(e));
}

void WorldEvents::sound(SoundId id, float volume)
{
    // The position stays at the origin here, which does not mean a sound placed there.
    WorldEvent e;
    e.kind = WorldEventKind::Sound;
    e.sound = id;
    e.volume = volume;
    pending.push_back(std::move(e));
}

void WorldEvents::soundAt(SoundId id, const glm::vec3& at, float volume)
{
    WorldEvent e;
    e.kind = WorldEventKind::SoundAt;
    e.sound = id;
    e.at = at;
    e.volume = volume;
    pending.push_back(std::move(e));
}

void WorldEvents::tone(float frequency, float duration, float volume)
{
    WorldEvent e;
    e.kind = WorldEventKind::Tone;
    e.frequency = frequency;
    e.duration = duration;
    e.volume = volume;
    pending.push_back(std::move(e));
}

void WorldEvents::burst(const glm::vec3& at, const glm::vec3& colour, int count, float speed)
{
    WorldEvent e;
    e.kind = WorldEventKind::Burst;
    e.at = at;
    e.colour = colour;
    e.count = count;
    // Speed shares the amount field with the strength of a shake.
    e.amount = speed;
    pending.push_back(std::move(e));
}

void WorldEvents::shake(float amount)
{
    WorldEvent e;
    e.kind = WorldEventKind::Shake;
    e.amount = amount;
    pending.push_back(std::move(e));
}

void WorldEvents::screen(int32_t gameState)
{
    WorldEvent e;
    e.kind = WorldEventKind::Screen;
    e.screen = gameState;
    pending.push_back(std::move(e));
}

std::vector<WorldEvent> WorldEvents::take()
{
    std::vector<WorldEvent> out;
    // Swapping with an empty vector moves the events out without copying them; later calls start
    // the next batch.
    out.swap(pending);
    return out;
}

} // namespace tevak2
