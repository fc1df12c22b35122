#pragma once

// The interface's small synthesised tone cues, and the pointer in HUD units. The
// first five cues are the widget layer's sound hooks; the game plays the others
// itself. Every cue is silent while the run writes a screenshot. Main thread only.

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <optional>
#include <string_view>

namespace tevak2 {

class AudioManager;
class UIContext;
class Window;
struct Args;
struct Input;

class MenuCues {
public:
    // One tone: frequency in Hz, length in seconds, gain.
    using ToneSink = std::function<void(float hz, float seconds, float gain)>;

    // Plays through the audio's menu tones.
    MenuCues(const Args& args, AudioManager& audio);
    MenuCues(const Args& args, ToneSink sink);

    void playHoverCue(const std::string& widgetId) const;
    void playClickCue() const;
    void playChangeCue() const;
    void playTypeCue() const;
    void playBackCue() const;
    void playOpenCue() const;
    void playConfirmCue() const;
    void playEnterCue() const;
    void playSendCue() const;
    void playAmbientCue() const;

    // Installs hover, click, change, type and erase as the context's sound hooks;
    // this object must outlive the context.
    void installHooks(UIContext& ui) const;
    // The title menu's chime: plays once now reaches nextChime and schedules the next.
    void tickAmbientChime(double now, double& nextChime) const;

private:
    struct Tone {
        float hz, seconds, gain;
    };
    bool silent() const;
    void chord(std::initializer_list<Tone> tones) const;

    const Args& args_;
    ToneSink tone_;
};

// The hover blip's pitch for a widget id: one of five, from the id's FNV-1a hash.
float hoverCuePitch(std::string_view widgetId);

// The pointer in HUD units (720 high, 720 x the framebuffer's aspect wide).
glm::vec2 mouseToHud(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize);
glm::vec2 mouseToHud(const Window& window, const Input& input);
// Without a window (a game run headless or scripted) the input's own window
// size stands for the window and its framebuffer.
glm::vec2 mouseToHud(const std::optional<Window>& window, const Input& input);

} // namespace tevak2
