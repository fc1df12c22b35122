#pragma once

// The process-wide menu look: which skin dresses the menus, the colour of each
// role under it, the motion helpers, and the drawing kit every menu composes its
// rows and chrome from (plates, knobs, chevrons, header, button hints, icons and
// full-screen backdrops). State and drawing are main-thread only.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <initializer_list>
#include <string>
#include <utility>

namespace tevak2 {

class HudRenderer;
class Texture;

namespace menukit {

enum class Skin : int { Ribbonmenu = 0, Orbital = 1, Portalverse = 2, Tonal3 = 3, CubeBoot = 4, Corvanel = 5, Whitespace = 6 };

// The 32 roles of the Tonal 3 colour scheme.
enum class MaterialRole : int {
    Primary,
    OnPrimary,
    PrimaryContainer,
    OnPrimaryContainer,
    Secondary,
    OnSecondary,
    SecondaryContainer,
    OnSecondaryContainer,
    Tertiary,
    OnTertiary,
    TertiaryContainer,
    OnTertiaryContainer,
    Error,
    OnError,
    ErrorContainer,
    OnErrorContainer,
    Surface,
    OnSurface,
    OnSurfaceVariant,
    SurfaceContainerLowest,
    SurfaceContainerLow,
    SurfaceContainer,
    SurfaceContainerHigh,
    SurfaceContainerHighest,
    SurfaceDim,
    SurfaceBright,
    Outline,
    OutlineVariant,
    InverseSurface,
    InverseOnSurface,
    InversePrimary,
    Scrim,
};

// State

// The skin that dresses the menus under a boot shell: 3..7 give skin - 2, 10 gives
// Whitespace, anything else Ribbonmenu.
Skin skinForBootShell(int bootShell);
// A value outside 0..6 is kept as given and reads everywhere as Ribbonmenu.
void setSkin(Skin skin);
Skin skin();
inline int skinNumber()
{
    return static_cast<int>(skin());
}
// Contrast is clamped to 0..2.
void configureTonal3(bool dark, int contrast, bool reduceMotion);
bool materialDark();
int materialContrast();
// The stored flag, whatever the skin.
bool reducedMotion();
// Whether the button hints of `prompts` show the pad's buttons (the default) or,
// while a keyboard is in use, the keys that do the same.
void setPadPrompts(bool pad);
bool padPrompts();
// Borrowed pictures (null allowed); the owner keeps them alive until exit.
void setDreamscape(const Texture* texture);
void setHand(const Texture* texture);
void setCorvanelTiles(const Texture* dirt, const Texture* stone);
// Orbital, or Tonal 3 with the light scheme.
bool lightBackground();
inline bool lightSkin()
{
    return skin() == Skin::Orbital;
}
inline bool corvanelSkin()
{
    return skin() == Skin::Corvanel;
}

// Colours (RGBA)

// The role in the current Tonal 3 scheme whatever the skin; the role is clamped to 0..31.
glm::vec4 mdColor(MaterialRole role, float alpha = 1.0f);
glm::vec4 colTitle();
glm::vec4 colText();
glm::vec4 colBright();
glm::vec4 colMuted();
glm::vec4 colDim();
glm::vec4 colDisabled();
glm::vec4 colAccent();
glm::vec4 colGlow();
glm::vec4 colCaret();
glm::vec4 colSelection();
// t (clamped to 0..1) blends the resting icon colour towards the highlighted one.
glm::vec4 colIcon(float t);
// The opaque screen base.
glm::vec4 colSurface();
inline glm::vec4 mul(const glm::vec4& c, float factor)
{
    return {c.r, c.g, c.b, c.a * factor};
}

// Motion (snap to the target under Tonal 3 or CubeBoot with reduced motion)

// Exponential approach; rate in 1/seconds.
float easeTo(float current, float target, float dt, float rate);
// One semi-implicit step of a damped spring; dt is clamped to 0..1/30 s.
float springTo(float current, float& velocity, float target, float dt, float stiffness = 190.0f,
               float damping = 0.86f);
// Staggered entrance of list rows, 0..1: row i starts 0.07 s after row i - 1.
float enterT(float time, int index, float duration);

// Drawing kit

// Face-button kind of a hint; the letter, key or shape shown depends on the skin.
enum class Pad : int { A = 0, B = 1, Y = 2, X = 3 };
enum class CorvanelTile : int { Dirt = 0, Stone = 1 };

// Rows of square dots, crisp at any scale: lines from p to q and arcs from angle a0
// over span (radians, clockwise on screen).
void dottedLine(HudRenderer& hud, glm::vec2 p, glm::vec2 q, float dot, const glm::vec4& colour);
void dottedArc(HudRenderer& hud, float cx, float cy, float radius, float dot, float a0, float span,
               const glm::vec4& colour);

void roundRect(HudRenderer& hud, float x, float y, float w, float h, float radius, const glm::vec4& colour);
// The standard row plate; focus 0..1 is the caller's eased hover or selection amount.
void glass(HudRenderer& hud, float x, float y, float w, float h, float focus, float alpha);
void glow(HudRenderer& hud, float cx, float cy, float r, const glm::vec4& colour, float strength, float time);
void knob(HudRenderer& hud, float cx, float cy, float r, const glm::vec4& colour);
// Points right for direction >= 0, left otherwise.
void chevron(HudRenderer& hud, float cx, float cy, float size, int direction, const glm::vec4& colour);
// Local date and time, ending at rightX; nothing when the time cannot be read.
void clock(HudRenderer& hud, float rightX, float y, float scale, const glm::vec4& colour);
// Screen title with breadcrumb and a rule; t is the entrance progress 0..1.
void header(HudRenderer& hud, float x, float y, float ruleWidth, const std::string& breadcrumb,
            const std::string& title, float time, float t);
// Button hints at the bottom right, the last hint rightmost. fade is accepted and unused.
void prompts(HudRenderer& hud, std::initializer_list<std::pair<Pad, const char*>> hints, float fade);
void tevakWindow(HudRenderer& hud, float x, float y, float w, float h, float alpha, float fillAlpha);
void hand(HudRenderer& hud, float tipX, float cy, float time, float alpha);
void corvanelTile(HudRenderer& hud, CorvanelTile tile, float x, float y, float size, const glm::vec4& colour,
                  glm::vec2 uv0, glm::vec2 uv1);
// False (nothing drawn) while no dreamscape picture is available.
bool dreamscape(HudRenderer& hud, float time, float alpha, int variant);

// Vector icons

enum class Icon : int {
    Game = 0,
    Network = 1,
    Settings = 2,
    Extras = 3,
    Power = 4,
    Continue = 5,
    NewWorld = 6,
    Stopwatch = 7,
    Link = 8,
    Resume = 9,
    Save = 10,
    HostRelay = 11,
    HostDirect = 12,
    Client = 13,
    QuitToMenu = 14,
    Burst = 15,
    Monitor = 16,
    Speaker = 17,
    Gamepad = 18,
    Heart = 19,
    Camera = 20,
    Sprout = 21,
    Swords = 22,
    Skull = 23,
    Landscape = 24,
    Grid = 25,
    Bars = 26,
    Book = 27,
    Tree = 28,
    Layers = 29,
    Bulb = 30,
    Add = 31,
    Back = 32,
    Search = 33,
    Key = 34,
    Friends = 35,
    Globe = 36,
    Sparkle = 37,
    Trophy = 38,
    Errors = 39,
    Disc = 40,
    Person = 41,
    Shield = 42,
    Bolt = 43,
    Pickaxe = 44,
};
constexpr int kIconCount = 45;

// One pictogram in the box of half-size r around (cx, cy), in the caller's colour;
// values outside 0..44 draw nothing. time animates the two broadcasting icons.
void icon(HudRenderer& hud, Icon which, float cx, float cy, float r, const glm::vec4& colour, float time);
// A bust: head and shoulders of size s.
void person(HudRenderer& hud, float cx, float cy, float s, const glm::vec4& colour);

// Backdrops

// The full-screen background of the current skin, drawn first; alpha fades all of it.
void backdrop(HudRenderer& hud, float time, float alpha);

} // namespace menukit
} // namespace tevak2
