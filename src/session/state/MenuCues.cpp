/*
 * Turns interface events into short groups of tones sent to one sink, and converts the pointer to
 * HUD units. Each cue goes through chord, which is where silence is decided, so a new cue needs no
 * check of its own. The widget hooks and the ambient chime call the same cue methods as the game
 * does.
 */
#include "session/state/MenuCues.h"

#include "audio/AudioManager.h"
#include "server/Args.h"
#include "ui/UIContext.h"
#include "input/Input.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

// The sink holds the audio manager by reference and args is kept as a reference, so both must
// outlive this object.
MenuCues::MenuCues(const Args& args, AudioManager& audio)
    : args_(args), tone_([&audio](float hz, float seconds, float gain) { audio.playMenuTone(hz, seconds, gain); })
{
}

MenuCues::MenuCues(const Args& args, ToneSink sink) : args_(args), tone_(std::move(sink)) {}

bool MenuCues::silent() const
{
    // An empty sink counts as silence, because calling an empty std::function throws.
    return !args_.screenshot.empty() || !tone_;
}

void MenuCues::chord(std::initializer_list<Tone> tones) const
{
    if (silent())
        return;
    // The tones are handed over back to back with no wait between them; their differing lengths
    // make the cue's tail.
    for (const Tone& t : tones)
        tone_(t.hz, t.seconds, t.gain);
}

void MenuCues::playHoverCue(const std::string& widgetId) const
{
    chord({{hoverCuePitch(widgetId), 0.105f, 0.024f}});
}

void MenuCues::playClickCue() const
{
    chord({{587.33f, 0.16f, 0.04f}, {1174.66f, 0.24f, 0.028f}});
}

void MenuCues::playChangeCue() const
{
    chord({{987.77f, 0.12f, 0.032f}, {1318.51f, 0.18f, 0.018f}});
}

void MenuCues::playTypeCue() const
{
    chord({{1396.91f, 0.075f, 0.016f}});
}

void MenuCues::playBackCue() const
{
    chord({{739.99f, 0.2f, 0.066f}, {493.88f, 0.31f, 0.052f}});
}

void MenuCues::playOpenCue() const
{
    chord({{523.25f, 0.22f, 0.075f}, {1046.5f, 0.34f, 0.05f}});
}

void MenuCues::playConfirmCue() const
{
    chord({{783.99f, 0.18f, 0.08f}, {1174.66f, 0.3f, 0.058f}, {1567.98f, 0.38f, 0.032f}});
}

void MenuCues::playEnterCue() const
{
    chord({{659.25f, 0.25f, 0.07f}, {987.77f, 0.4f, 0.052f}, {1318.51f, 0.54f, 0.035f}});
}

void MenuCues::playSendCue() const
{
    chord({{659.25f, 0.18f, 0.052f}, {987.77f, 0.3f, 0.036f}});
}

void MenuCues::playAmbientCue() const
{
    chord({{293.66f, 0.48f, 0.018f}, {880.0f, 0.62f, 0.013f}});
}

void MenuCues::installHooks(UIContext& ui) const
{
    ui.setSoundHooks([this](const std::string& id) { playHoverCue(id); }, [this] { playClickCue(); },
                     [this] { playChangeCue(); }, [this] { playTypeCue(); }, [this] { playBackCue(); });
}

void MenuCues::tickAmbientChime(double now, double& nextChime) const
{
    // While silent the schedule stays as it is, so nextChime does not move.
    if (silent() || now < nextChime)
        return;
    playAmbientCue();
    // The gap varies with the clock, from 1.2 s to just under 2.3 s: at now = 10 the remainder of
    // 3.7 by 1.1 is 0.4, so the next chime is due at 11.6.
    nextChime = now + 1.2 + std::fmod(0.37 * now, 1.1);
}

float hoverCuePitch(std::string_view widgetId)
{
    // An empty id takes step 1, 1119.9 Hz; the steps run from 1046.5 to 1340.1 Hz.
    const uint32_t r = widgetId.empty() ? 1u : fnv1a(widgetId) % 5u;
    return 1046.5f + 73.4f * static_cast<float>(r);
}

glm::vec2 mouseToHud(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize)
{
    // A framebuffer without height, as when minimised, counts as square instead of dividing by
    // zero.
    const double aspect =
        framebufferSize.y < 1 ? 1.0 : static_cast<double>(framebufferSize.x) / static_cast<double>(framebufferSize.y);
    // The cursor is scaled by the window's size, and the framebuffer gives only the aspect: (640,
    // 360) in a 1280 x 720 window with a 2560 x 1440 framebuffer stays (640, 360).
    const double y = cursor.y / std::max(windowSize.y, 1) * 720.0;
    const double x = aspect * cursor.x / std::max(windowSize.x, 1) * 720.0;
    return {static_cast<float>(x), static_cast<float>(y)};
}

glm::vec2 mouseToHud(const Window& window, const Input& input)
{
    return mouseToHud(input.mousePos, {window.width, window.height}, {window.fbWidth, window.fbHeight});
}

glm::vec2 mouseToHud(const std::optional<Window>& window, const Input& input)
{
    if (window)
        return mouseToHud(*window, input);
    return mouseToHud(input.mousePos, input.scripted.windowSize, input.scripted.windowSize);
}

} // namespace tevak2
