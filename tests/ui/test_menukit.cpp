// The menu look: skins and colour roles, the Tonal 3 scheme and its contrast,
// the motion helpers, and what the drawing kit, the icons and the backdrops draw
// (read back from a device that keeps every draw).

#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "support/MenuSkins.h"
#include "render/Texture.h"
#include "ui/MenuKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tevak2;
using namespace tevak2::menukit;
using uitest::CaptureHud;
using uitest::KitGuard;
using uitest::Shape;
using uitest::only;

namespace {

using uitest::kAllSkins;

// Relative luminance as the contrast formula below needs it: each sRGB channel is made linear,
// then weighted. The weights sum to 1, so black gives 0 and white gives 1. Alpha plays no part, so
// a translucent colour is measured as if it were opaque.
float luminance(const glm::vec4& c)
{
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// Ratio of the lighter to the darker colour, so the order of the arguments does not matter. It
// runs from 1 for equal luminance to 21 for white on black: (1 + 0.05) / (0 + 0.05).
float contrast(const glm::vec4& a, const glm::vec4& b)
{
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Compares all four channels, alpha included. The test is <=, so an eps of 0 still accepts
// identical values and means exact equality.
bool sameColour(const glm::vec4& a, const glm::vec4& b, float eps = 1e-5f)
{
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps
           && std::fabs(a.a - b.a) <= eps;
}

// A texture that counts as available without a device.
struct FakeTexture {
    FakeTexture()
    {
        // A nonzero handle is what makes the kit treat a texture as present; an empty Texture is
        // refused in the fallback pictures test. The id stands for no real device resource.
        tex.handle.id = 7;
        tex.width = tex.height = 64;
    }
    // The body of a destructor runs before the members are destroyed, so tex is already without a
    // handle when its own destructor runs and the made-up id is never taken for something to
    // release.
    ~FakeTexture() { tex.handle = {}; }
    Texture tex;
};

// Exact comparison of two captures: same number of shapes, in the same drawing order, with
// identical vertices and colours. Texture coordinates and the kind of draw are not compared, so
// two pictures that differ only there count as the same.
bool sameShapes(const std::vector<Shape>& a, const std::vector<Shape>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].verts != b[i].verts || !sameColour(a[i].colour, b[i].colour, 0.0f))
            return false;
    return true;
}

} // namespace

TEST(MenuKitState, BootShellsPickSkinsAndUnknownSkinsReadAsTheFirst)
{
    KitGuard guard;
    // Boot shells without a skin of their own, here 0 to 2, 8, 9 and 11, and the negative value
    // all give Ribbonmenu.
    const std::pair<int, Skin> cases[] = {{0, Skin::Ribbonmenu}, {1, Skin::Ribbonmenu}, {2, Skin::Ribbonmenu},
                                          {3, Skin::Orbital},    {4, Skin::Portalverse}, {5, Skin::Tonal3},
                                          {6, Skin::CubeBoot},   {7, Skin::Corvanel},   {8, Skin::Ribbonmenu},
                                          {9, Skin::Ribbonmenu}, {10, Skin::Whitespace}, {11, Skin::Ribbonmenu},
                                          {-1, Skin::Ribbonmenu}};
    for (auto [shell, skin] : cases)
        EXPECT_EQ(skinForBootShell(shell), skin) << shell;

    setSkin(Skin::Ribbonmenu);
    // Read while Ribbonmenu is set, because the lines after the next setSkin compare against these
    // copies.
    const glm::vec4 text0 = colText(), surface0 = colSurface();
    setSkin(static_cast<Skin>(9));
    EXPECT_EQ(static_cast<int>(skin()), 9); // stored as given
    EXPECT_TRUE(sameColour(colText(), text0));
    EXPECT_TRUE(sameColour(colSurface(), surface0));
    EXPECT_FALSE(lightBackground());
}

TEST(MenuKitState, Tonal3SettingsAreClampedAndFollowedByItsColours)
{
    KitGuard guard;
    // The arguments are dark scheme, contrast level and reduced motion. Levels are limited to
    // 0..2, so 7 is stored as 2 and -1 as 0.
    configureTonal3(true, 7, false);
    EXPECT_EQ(materialContrast(), 2);
    configureTonal3(true, -1, true);
    EXPECT_EQ(materialContrast(), 0);
    EXPECT_TRUE(reducedMotion());

    // Roles outside the enum are held to its ends: 40 answers as Scrim and -3 as Primary.
    EXPECT_TRUE(sameColour(mdColor(static_cast<MaterialRole>(40)), mdColor(MaterialRole::Scrim)));
    EXPECT_TRUE(sameColour(mdColor(static_cast<MaterialRole>(-3)), mdColor(MaterialRole::Primary)));
    // The second argument becomes the alpha of the result. The expected colour is the dark
    // scheme's primary at contrast 0, which the call with -1 above left in force.
    EXPECT_TRUE(sameColour(mdColor(MaterialRole::Primary, 0.25f), {0xCF / 255.0f, 0xBC / 255.0f, 1.0f, 0.25f}));

    setSkin(Skin::Tonal3);
    // From here the scheme is light, and with Tonal3 as the skin both the background test and the
    // skin's role colours must follow it without another setSkin.
    configureTonal3(false, 0, false);
    EXPECT_TRUE(lightBackground());
    const glm::vec4 lightPrimary = mdColor(MaterialRole::Primary);
    EXPECT_TRUE(sameColour(colBright(), lightPrimary));
    EXPECT_TRUE(sameColour(colSurface(), mdColor(MaterialRole::Surface)));
    configureTonal3(true, 0, false);
    EXPECT_FALSE(lightBackground());
    EXPECT_FALSE(sameColour(mdColor(MaterialRole::Primary), lightPrimary));
    // The primary differs between contrast levels.
    configureTonal3(true, 1, false);
    const glm::vec4 medium = mdColor(MaterialRole::Primary);
    // This scheme, dark at contrast 2, stays in force for the check under Ribbonmenu below, whose
    // expected primary belongs to exactly this level.
    configureTonal3(true, 2, false);
    EXPECT_FALSE(sameColour(mdColor(MaterialRole::Primary), medium));
    // Whatever the skin, mdColor answers with the scheme.
    setSkin(Skin::Ribbonmenu);
    EXPECT_TRUE(sameColour(mdColor(MaterialRole::Primary), {0xF5 / 255.0f, 0xED / 255.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(lightBackground());
}

TEST(MenuKitState, EverySchemeReadsWithAtLeastNormalTextContrast)
{
    KitGuard guard;
    const std::pair<MaterialRole, MaterialRole> pairs[] = {
        {MaterialRole::Primary, MaterialRole::OnPrimary},
        {MaterialRole::PrimaryContainer, MaterialRole::OnPrimaryContainer},
        {MaterialRole::SecondaryContainer, MaterialRole::OnSecondaryContainer},
        {MaterialRole::ErrorContainer, MaterialRole::OnErrorContainer},
        {MaterialRole::Surface, MaterialRole::OnSurface},
    };
    // Two brightnesses, three contrast levels and five pairs make 30 checks. 4.5 is the usual
    // minimum ratio for normal-sized text, and the lowest contrast level has to meet it as well.
    for (bool dark : {false, true})
        for (int level = 0; level < 3; ++level) {
            configureTonal3(dark, level, false);
            for (auto [bg, fg] : pairs)
                EXPECT_GE(contrast(mdColor(bg), mdColor(fg)), 4.5f)
                    << "dark " << dark << " contrast " << level << " role " << static_cast<int>(bg);
        }
}

TEST(MenuKitState, RoleColoursOfEverySkin)
{
    KitGuard guard;
    // Fixes the Tonal3 scheme before the loop, since that skin's colours depend on it and not on
    // the skin alone.
    configureTonal3(true, 0, false);
    for (Skin s : kAllSkins) {
        setSkin(s);
        SCOPED_TRACE(static_cast<int>(s));
        // The highlight amount is limited to 0..1, so 2 looks like 1 and -1 like 0. The third
        // check makes sure the two ends really differ; otherwise the first two would prove little.
        EXPECT_TRUE(sameColour(colIcon(2.0f), colIcon(1.0f)));
        EXPECT_TRUE(sameColour(colIcon(-1.0f), colIcon(0.0f)));
        EXPECT_FALSE(sameColour(colIcon(1.0f), colIcon(0.0f)));
        // mul scales only the alpha; the red channel is checked to show that the colour itself is
        // not darkened.
        const glm::vec4 half = mul(colText(), 0.5f);
        EXPECT_FLOAT_EQ(half.a, colText().a * 0.5f);
        EXPECT_FLOAT_EQ(half.r, colText().r);
        // Opaque roles keep alpha 1; the surface is always opaque.
        for (const glm::vec4& c : {colTitle(), colText(), colBright(), colAccent(), colGlow(), colCaret(), colSurface()})
            EXPECT_FLOAT_EQ(c.a, 1.0f);
        // lightSkin is about the skin alone and holds just for Orbital, even though
        // lightBackground is also true for Tonal3 under its light scheme.
        EXPECT_EQ(lightSkin(), s == Skin::Orbital);
        EXPECT_EQ(corvanelSkin(), s == Skin::Corvanel);
    }
    setSkin(Skin::Orbital);
    // These are bounds rather than exact colours, so shades may be tuned within them. Together
    // they keep the text readable: at the limits the contrast is still (0.75 + 0.05) / (0.30 +
    // 0.05), about 2.3.
    EXPECT_GT(luminance(colSurface()), 0.75f);
    EXPECT_LT(luminance(colText()), 0.30f);
    EXPECT_TRUE(lightBackground());
    setSkin(Skin::Portalverse);
    EXPECT_GT(colText().g - colSurface().g, 0.45f);
    setSkin(Skin::Corvanel);
    EXPECT_GT(colText().r, 0.85f);
    EXPECT_LT(luminance(colSurface()), 0.30f);
    EXPECT_GT(colAccent().g, 0.85f);
    EXPECT_LT(colAccent().b, 0.20f);
    // Icons: bright and opaque when highlighted, the translucent resting colour otherwise.
    setSkin(Skin::Ribbonmenu);
    EXPECT_TRUE(sameColour(colIcon(1.0f), {1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(sameColour(colIcon(0.0f), {0.6f, 0.74f, 0.94f, 0.78f}));
    EXPECT_TRUE(sameColour(colMuted(), {0.55f, 0.66f, 0.82f, 0.9f}));
    setSkin(Skin::Tonal3);
    EXPECT_FLOAT_EQ(colDisabled().a, 0.38f);
    EXPECT_FLOAT_EQ(colDim().a, 0.78f);
    // Unlike Ribbonmenu, whose resting icon has alpha 0.78, Tonal3 keeps a barely highlighted icon
    // opaque.
    EXPECT_FLOAT_EQ(colIcon(0.3f).a, 1.0f);
}

TEST(MenuKitMotion, ReducedMotionSnapsOnlyUnderTonal3AndCubeBoot)
{
    KitGuard guard;
    for (Skin s : kAllSkins) {
        setSkin(s);
        // The setting is on for every skin. Skins that ignore it still report it through
        // reducedMotion at the end of the loop, so the stored setting and its effect are separate
        // things.
        configureTonal3(true, 0, true);
        const bool honoured = s == Skin::Tonal3 || s == Skin::CubeBoot;
        SCOPED_TRACE(static_cast<int>(s));
        // Without the snap one frame covers only 1 - e^(-10/60), about 0.15 of the way, so
        // reaching exactly 1 can only come from reduced motion.
        EXPECT_EQ(easeTo(0.0f, 1.0f, 1.0f / 60.0f, 10.0f) == 1.0f, honoured);
        // Starts with some velocity, because a snap has to clear it too; a leftover speed would
        // carry the value off its target on the next step.
        float v = 0.3f;
        const float p = springTo(0.0f, v, 1.0f, 1.0f / 60.0f);
        EXPECT_EQ(p == 1.0f && v == 0.0f, honoured);
        // At time 0 row 5 has not begun its entrance, so it reads 1 only where the entrance is
        // skipped.
        EXPECT_EQ(enterT(0.0f, 5, 0.4f) == 1.0f, honoured);
        EXPECT_TRUE(reducedMotion());
    }
}

TEST(MenuKitMotion, EasingSpringAndEntrance)
{
    KitGuard guard;
    setSkin(Skin::Ribbonmenu);
    configureTonal3(true, 0, false);
    // The remaining distance shrinks by e^(-rate * dt). Here rate * dt is 10 * 0.1 = 1, so the
    // value reaches 1 - 1/e, about 0.632.
    EXPECT_NEAR(easeTo(0.0f, 1.0f, 0.1f, 10.0f), 1.0f - std::exp(-1.0f), 1e-6f);
    EXPECT_FLOAT_EQ(easeTo(2.0f, 2.0f, 0.1f, 10.0f), 2.0f);

    // From 0 to 1 at 60 frames a second: rises without passing 1 and settles
    // exactly on 1 at the 39th step.
    float pos = 0.0f, vel = 0.0f;
    int settled = 0;
    // Stops at the first settled step, or after 60 if the spring never rests. The exact comparison
    // with 1 and 0 works only because the spring lands on its target instead of creeping towards
    // it; 39 steps are 0.65 s.
    for (int step = 1; step <= 60 && settled == 0; ++step) {
        pos = springTo(pos, vel, 1.0f, 1.0f / 60.0f);
        ASSERT_LE(pos, 1.0f) << step;
        if (pos == 1.0f && vel == 0.0f)
            settled = step;
    }
    EXPECT_EQ(settled, 39);
    // A long frame steps as 1/30 s.
    float v1 = 0.0f, v2 = 0.0f;
    // Position and velocity are both compared, so the half-second step must be cut down before
    // either is worked out. This keeps a stalled frame from throwing the spring past its target.
    EXPECT_EQ(springTo(0.0f, v1, 1.0f, 0.5f), springTo(0.0f, v2, 1.0f, 1.0f / 30.0f));
    EXPECT_EQ(v1, v2);
    float v3 = 0.0f;
    EXPECT_EQ(springTo(0.25f, v3, 1.0f, -1.0f), 0.25f); // a negative step does not move

    // Each row starts 0.07 s after the one above it, so row 3 starts at 3 * 0.07 = 0.21 s and is
    // still at 0 here.
    EXPECT_EQ(enterT(0.2f, 3, 0.4f), 0.0f); // row 3 starts at 0.21 s
    EXPECT_EQ(enterT(1.0f, 0, 0.4f), 1.0f);
    // Row 1 starts at 0.07 s, so at 0.27 s it is 0.2 s into an entrance of 0.4 s, exactly halfway.
    EXPECT_NEAR(enterT(0.27f, 1, 0.4f), 0.5f, 1e-5f);
    EXPECT_EQ(enterT(0.1f, 0, 0.0f), 1.0f); // no duration: a jump, not a division by zero
    // A zero duration removes the movement but not the delay: row 2 starts at 0.14 s, so at 0.1 s
    // it is still hidden.
    EXPECT_EQ(enterT(0.1f, 2, 0.0f), 0.0f);
}

TEST(MenuKitDraw, GlassPlateRadiusFocusAndSkinVariants)
{
    KitGuard guard;
    CaptureHud c;
    setSkin(Skin::Ribbonmenu);
    struct Case {
        float w, h, radius;
    };
    // The corner radius depends on the plate's size: 6 units on the low plate, 14 on the larger
    // one. Each take hands over what was drawn since the previous one, so every case sees only its
    // own plate.
    for (const Case& k : {Case{200, 20, 6}, Case{400, 100, 14}}) {
        glass(c.hud, 100, 100, k.w, k.h, 0.0f, 1.0f);
        const std::vector<Shape> s = c.take();
        ASSERT_EQ(s.size(), 3u); // shadow, rim, face
        // The face is the plate itself; its rounded corner starts radius units in.
        EXPECT_FLOAT_EQ(s[2].x0, 100);
        EXPECT_FLOAT_EQ(s[2].y1, 100 + k.h);
        EXPECT_FLOAT_EQ(s[2].colour.a, 0.96f);
        // Vertices are stored as x, y pairs. Of those lying on the top edge, y = 100, the leftmost
        // is where the corner's arc ends, so its distance from the plate's left side is the
        // radius.
        float topLeftX = 1e9f;
        for (size_t i = 0; i < s[2].verts.size(); i += 2)
            if (std::fabs(s[2].verts[i + 1] - 100) < 1e-3f)
                topLeftX = std::min(topLeftX, s[2].verts[i]);
        EXPECT_NEAR(topLeftX, 100 + k.radius, 1e-3f);
    }
    glass(c.hud, 100, 100, 200, 40, 2.0f, 1.0f); // focus 2 acts as 1
    std::vector<Shape> focused = c.take();
    ASSERT_EQ(focused.size(), 5u); // plus the tint and the focus pip
    EXPECT_FLOAT_EQ(focused[1].colour.a, 0.78f);
    EXPECT_FLOAT_EQ(focused[4].colour.a, 1.0f);

    setSkin(Skin::Corvanel);
    glass(c.hud, 10, 10, 100, 30, 1.0f, 1.0f);
    const std::vector<Shape> block = c.take();
    ASSERT_GE(block.size(), 2u);
    // Focus tints the Corvanel block yellowish. Only a minimum count is required above, because
    // just the second shape matters here.
    EXPECT_TRUE(sameColour(block[1].colour, {0.5f, 0.5f, 0.3f, 0.96f}));
}

TEST(MenuKitDraw, WhitespacePlatesPointAtTheFocusedRow)
{
    KitGuard guard;
    setSkin(Skin::Whitespace);
    CaptureHud c;
    struct Case {
        float x, h, focus;
        bool hand;
    };
    // The arrow needs a focus above 0.5, a plate that is not too tall and enough room on its left.
    // Each of the three refused cases breaks one of these: focus exactly 0.5, height 80, and x 30
    // even at full focus.
    const Case cases[] = {{50, 40, 0.5f, false}, {50, 40, 0.6f, true}, {50, 80, 0.6f, false}, {30, 40, 1.0f, false}};
    glass(c.hud, 50, 100, 200, 40, 0.0f, 1.0f);
    // The unfocused plate gives the baseline: the arrow shows up as additional shapes beyond this
    // count.
    const size_t plain = c.take().size();
    for (const Case& k : cases) {
        glass(c.hud, k.x, 100, 200, k.h, k.focus, 0.5f);
        const std::vector<Shape> s = c.take();
        EXPECT_EQ(s.size() > plain, k.hand) << k.x << " " << k.h << " " << k.focus;
        if (k.hand) { // the drawn arrow fades in: alpha (0.6 - 0.5) x 4 of the plate's
            // (0.6 - 0.5) * 4 = 0.4, times the plate's alpha of 0.5, gives 0.2. The arrow is drawn
            // after the plate, so it is the last shape.
            EXPECT_NEAR(s.back().colour.a, 0.2f, 1e-5f);
        }
    }
}

TEST(MenuKitDraw, GlowKnobChevronAndFallbackPictures)
{
    KitGuard guard;
    CaptureHud c;
    setSkin(Skin::Ribbonmenu);
    // A strength this close to zero draws nothing at all, instead of layers nobody could see.
    glow(c.hud, 50, 50, 10, {1, 0, 0, 1}, 0.01f, 0.0f);
    EXPECT_TRUE(c.take().empty());
    glow(c.hud, 50, 50, 10, {1, 0, 0, 0.2f}, 1.0f, 0.0f);
    std::vector<Shape> g = c.take();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_NEAR(g[0].w(), 41.0f, 0.01f);
    EXPECT_NEAR(g[0].colour.a, 0.045f * 0.82f, 1e-5f); // the colour's own alpha is not used
    setSkin(Skin::Tonal3);
    glow(c.hud, 50, 50, 10, {1, 0, 0, 1}, 1.0f, 0.0f);
    EXPECT_TRUE(c.take().empty());
    knob(c.hud, 50, 50, 10, {1, 1, 1, 1}); // a vertical pill
    g = c.take();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0].w(), 6.0f, 0.01f);
    EXPECT_NEAR(g[0].h(), 31.0f, 0.01f);

    // Chevrons: the tip is the rightmost point for direction 0, the leftmost for -1.
    for (int dir : {0, -1}) {
        chevron(c.hud, 100, 100, 10, dir, {1, 1, 1, 1});
        const std::vector<Shape> dots = c.take();
        // The chevron is captured as separate dots, so its direction is read from their centres.
        // The outermost dot on the pointing side must lie at mid-height, y = 100; if the shape
        // pointed the other way, that dot would be the end of an arm, above or below the middle.
        float minX = 1e9f, maxX = -1e9f, tipY = 0;
        for (const Shape& d : dots) {
            const float cx = (d.x0 + d.x1) * 0.5f;
            minX = std::min(minX, cx);
            if (cx > maxX) {
                maxX = cx;
                if (dir == 0)
                    tipY = (d.y0 + d.y1) * 0.5f;
            }
            // minX already includes this dot, so equality means it is the leftmost so far.
            if (dir < 0 && cx == minX)
                tipY = (d.y0 + d.y1) * 0.5f;
        }
        EXPECT_NEAR(dir == 0 ? maxX : minX, dir == 0 ? 104.2f : 95.8f, 1e-3f);
        EXPECT_NEAR(tipY, 100.0f, 1e-3f);
    }

    // Without pictures: the drawn tile, the drawn hand and no dreamscape.
    corvanelTile(c.hud, CorvanelTile::Dirt, 0, 0, 16, {1, 1, 1, 0.5f}, {0, 0}, {1, 1});
    // A value cast from 5 draws a neutral grey square; the dirt square before it keeps the alpha
    // of the colour passed in.
    corvanelTile(c.hud, static_cast<CorvanelTile>(5), 0, 0, 16, {1, 1, 1, 1}, {0, 0}, {1, 1});
    g = c.take();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_TRUE(g[0].is("hud_solid"));
    EXPECT_TRUE(sameColour(g[0].colour, {0.5f, 0.36f, 0.25f, 0.5f}));
    EXPECT_TRUE(sameColour(g[1].colour, {0.48f, 0.48f, 0.48f, 1.0f}));
    // The false result comes with nothing drawn, so a caller can tell that it still has to paint a
    // background.
    EXPECT_FALSE(dreamscape(c.hud, 1.0f, 1.0f, 0));
    EXPECT_TRUE(c.take().empty());

    FakeTexture picture;
    setDreamscape(&picture.tex);
    setCorvanelTiles(&picture.tex, nullptr);
    EXPECT_TRUE(dreamscape(c.hud, 1.0f, 1.0f, 1));
    corvanelTile(c.hud, CorvanelTile::Dirt, 0, 0, 16, {1, 1, 1, 1}, {0, 0}, {1, 1});
    g = c.take();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_TRUE(g[0].is("hud_image"));
    EXPECT_NEAR(g[0].w(), c.hud.width, 1e-3f);
    EXPECT_TRUE(g[1].is("hud_image"));
    // The tile lands where asked, in the given colour, over the given texture corners.
    corvanelTile(c.hud, CorvanelTile::Dirt, 10, 20, 16, {0.5f, 0.6f, 0.7f, 0.8f}, {0.25f, 0.5f}, {0.5f, 0.75f});
    g = c.take();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0].x0, 10.0f, 1e-3f);
    EXPECT_NEAR(g[0].y0, 20.0f, 1e-3f);
    EXPECT_NEAR(g[0].w(), 16.0f, 1e-3f);
    EXPECT_NEAR(g[0].y1 - g[0].y0, 16.0f, 1e-3f);
    EXPECT_TRUE(sameColour(g[0].colour, {0.5f, 0.6f, 0.7f, 0.8f}));
    ASSERT_FALSE(g[0].uvs.empty());
    // The limits start the wrong way round, so the first coordinate replaces them and the box
    // grows from real values.
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    for (size_t i = 0; i + 1 < g[0].uvs.size(); i += 2) {
        u0 = std::min(u0, g[0].uvs[i]);
        u1 = std::max(u1, g[0].uvs[i]);
        v0 = std::min(v0, g[0].uvs[i + 1]);
        v1 = std::max(v1, g[0].uvs[i + 1]);
    }
    EXPECT_NEAR(u0, 0.25f, 1e-3f);
    EXPECT_NEAR(u1, 0.5f, 1e-3f);
    EXPECT_NEAR(v0, 0.5f, 1e-3f);
    EXPECT_NEAR(v1, 0.75f, 1e-3f);
    // A texture without a device handle does not count.
    Texture empty;
    setDreamscape(&empty);
    EXPECT_FALSE(dreamscape(c.hud, 1.0f, 1.0f, 0));
}

TEST(MenuKitDraw, PromptsListLeftToRightWithTheLastHintRightmost)
{
    KitGuard guard;
    CaptureHud c;
    for (Skin s : kAllSkins) {
        setSkin(s);
        SCOPED_TRACE(static_cast<int>(s));
        prompts(c.hud, {{Pad::A, "SELECT"}, {Pad::B, "BACK"}}, 1.0f);
        const std::vector<Shape> texts = only(c.take(), "hud_text");
        // Labels are recognised by their letter count: SELECT has 6 and BACK has 4, while the key
        // names ENTER, ESC and SHIFT have 5 or 3 and cannot be mistaken for them. The -1 stays if
        // a label was not drawn, and the asserts below catch that.
        float selectX = -1, backX = -1;
        for (const Shape& t : texts) {
            if (t.glyphs() == 6)
                selectX = t.x0;
            if (t.glyphs() == 4 && t.x1 > backX)
                backX = t.x0;
        }
        ASSERT_GE(selectX, 0.0f);
        ASSERT_GE(backX, 0.0f);
        EXPECT_LT(selectX, backX);
        EXPECT_LE(backX, c.hud.width - 36);
    }
    // The key names of the Whitespace boxes: ENTER and ESC, SHIFT for an unknown pad.
    setSkin(Skin::Whitespace);
    prompts(c.hud, {{Pad::A, "GO"}, {Pad::B, "NO"}, {static_cast<Pad>(7), "OK"}}, 1.0f);
    std::vector<int> glyphCounts;
    for (const Shape& t : only(c.take(), "hud_text"))
        glyphCounts.push_back(t.glyphs());
    // Every hint gives two texts, the label and then its key: 2 letters followed by 5 for ENTER, 3
    // for ESC or 5 for SHIFT.
    EXPECT_EQ(glyphCounts, (std::vector<int>{2, 5, 2, 3, 2, 5}));
}

// While the keyboard is in use every skin names the keys instead of drawing the
// pad's buttons: the label, then its key, right to left.
TEST(MenuKitDraw, PromptsNameTheKeysWhileTheKeyboardIsInUse)
{
    KitGuard guard;
    CaptureHud c;
    // Switches the prompts from pad buttons to key names; it holds across the changes of skin in
    // the loop until it is turned on again below.
    setPadPrompts(false);
    for (Skin s : kAllSkins) {
        setSkin(s);
        SCOPED_TRACE(static_cast<int>(s));
        prompts(c.hud, {{Pad::A, "GO"}, {Pad::B, "NO"}}, 1.0f);
        std::vector<int> glyphCounts;
        for (const Shape& t : only(c.take(), "hud_text"))
            glyphCounts.push_back(t.glyphs());
        // The counts follow the drawing order, so the last hint in the list, the rightmost one,
        // comes first.
        EXPECT_EQ(glyphCounts, (std::vector<int>{2, 3, 2, 5})) << "NO, ESC, GO, ENTER";
    }
    setPadPrompts(true);
    setSkin(Skin::Ribbonmenu);
    prompts(c.hud, {{Pad::A, "GO"}, {Pad::B, "NO"}}, 1.0f);
    EXPECT_EQ(only(c.take(), "hud_text").size(), 2u) << "with the pad, shapes and the two labels";
}

TEST(MenuKitDraw, HeaderSlidesInAndItsRuleGrows)
{
    KitGuard guard;
    setSkin(Skin::Ribbonmenu);
    CaptureHud c;
    header(c.hud, 100, 50, 400, "HOME", "SETTINGS", 0.0f, 0.0f);
    std::vector<Shape> s = c.take();
    for (const Shape& t : only(s, "hud_text"))
        EXPECT_EQ(t.colour.a, 0.0f);
    // A zero-width rule draws nothing visible: every solid shape has no width.
    for (const Shape& r : only(s, "hud_solid"))
        EXPECT_EQ(r.w(), 0.0f);
    header(c.hud, 100, 50, 400, "HOME", "SETTINGS", 0.2f, 1.0f);
    s = only(c.take(), "hud_solid");
    ASSERT_EQ(s.size(), 2u); // rule and sweep
    // At full strength the rule spans the whole given width, and the sweep is a second solid shape
    // on it, 24 units in at this moment.
    EXPECT_FLOAT_EQ(s[0].w(), 400.0f);
    EXPECT_FLOAT_EQ(s[1].x0, 100 + 24.0f);
    header(c.hud, 100, 50, 50, "HOME", "SETTINGS", 0.2f, 1.0f); // too short for a sweep
    EXPECT_EQ(only(c.take(), "hud_solid").size(), 1u);
}

TEST(MenuKitIcons, SharedDrawingsUnknownValuesAndAnimation)
{
    KitGuard guard;
    CaptureHud c;
    const glm::vec4 colour{0.8f, 0.9f, 1.0f, 1.0f};
    // Takes the icon as a plain number so that values outside the enum can be tried too. All icons
    // are centred on 200, 200, which the box check below relies on.
    auto draw = [&](int v, float r, float t) {
        icon(c.hud, static_cast<Icon>(v), 200, 200, r, colour, t);
        return c.take();
    };
    // Each pair of values shares one drawing, so a change to one picture has to show up under
    // both.
    const std::pair<int, int> twins[] = {{0, 18}, {1, 36}, {3, 37}, {4, 14}, {5, 9}, {8, 35}, {23, 39}};
    for (auto [a, b] : twins)
        EXPECT_TRUE(sameShapes(draw(a, 20, 0), draw(b, 20, 0))) << a << " " << b;
    // Values beyond either end draw nothing, while the loop below requires every value under
    // kIconCount to draw something.
    EXPECT_TRUE(draw(45, 20, 0).empty());
    EXPECT_TRUE(draw(-1, 20, 0).empty());
    for (int v = 0; v < kIconCount; ++v) {
        SCOPED_TRACE(v);
        const std::vector<Shape> a = draw(v, 20, 0.0f);
        ASSERT_FALSE(a.empty());
        // Everything stays inside the icon's box (a dot or bar may overhang a little).
        for (const Shape& s : a) {
            // With a radius of 20 the allowance is 26 units on each side, so the shapes must stay
            // within 174 to 226 on both axes.
            EXPECT_GE(s.x0, 200 - 20 * 1.3f);
            EXPECT_LE(s.x1, 200 + 20 * 1.3f);
            EXPECT_GE(s.y0, 200 - 20 * 1.3f);
            EXPECT_LE(s.y1, 200 + 20 * 1.3f);
        }
        // Only icons 11 and 17 depend on the time; all the others must look the same at 0 and at
        // 0.7 s.
        const bool animated = v == 11 || v == 17;
        const std::vector<Shape> b = draw(v, 20, 0.7f);
        EXPECT_EQ(sameShapes(a, b), !animated);
        if (animated) { // only the alpha changes
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                EXPECT_EQ(a[i].verts, b[i].verts);
        }
        // Half the size is the same picture, scaled, with no more pieces.
        const std::vector<Shape> half = draw(v, 10, 0.0f);
        EXPECT_LE(half.size(), a.size());
        EXPECT_GE(half.size(), 1u);
    }
}

TEST(MenuKitIcons, CutOutDetailsFollowTheColourAlphaUpToOpaque)
{
    KitGuard guard;
    CaptureHud c;
    // Finds the cut-out by its dark colour, matching red 0.02 and blue 0.17, and returns the alpha
    // of the last match. If nothing matches, the -1 fails both checks.
    auto cutAlpha = [&](float alpha) {
        icon(c.hud, Icon::Skull, 100, 100, 20, {1, 1, 1, alpha}, 0);
        float a = -1;
        for (const Shape& s : c.take())
            if (std::fabs(s.colour.r - 0.02f) < 1e-6f && std::fabs(s.colour.b - 0.17f) < 1e-6f)
                a = s.colour.a;
        return a;
    };
    // 0.46 is 0.92 of the icon's alpha of 0.5. The same share of 1.2 would be 1.104, so the result
    // is held at 1.
    EXPECT_NEAR(cutAlpha(0.5f), 0.46f, 1e-6f);
    EXPECT_NEAR(cutAlpha(1.2f), 1.0f, 1e-6f);
}

TEST(MenuKitBackdrop, EverySkinFillsTheScreenTheSameWayForTheSameTime)
{
    KitGuard guard;
    CaptureHud c;
    for (Skin s : kAllSkins) {
        setSkin(s);
        SCOPED_TRACE(static_cast<int>(s));
        backdrop(c.hud, 12.5f, 1.0f);
        const std::vector<Shape> a = c.take();
        ASSERT_FALSE(a.empty());
        // Joins the bounds of all shapes. They may reach past the screen, since moving pieces can
        // overhang, but together they must touch all four edges.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Shape& x : a) {
            x0 = std::min(x0, x.x0);
            y0 = std::min(y0, x.y0);
            x1 = std::max(x1, x.x1);
            y1 = std::max(y1, x.y1);
        }
        EXPECT_LE(x0, 0.0f);
        EXPECT_LE(y0, 0.0f);
        EXPECT_GE(x1, c.hud.width);
        EXPECT_GE(y1, c.hud.height);
        backdrop(c.hud, 12.5f, 1.0f);
        // Drawing twice for one time must give the identical picture, so a backdrop may depend on
        // the time passed in but not on random numbers or on how often it was drawn.
        EXPECT_TRUE(sameShapes(a, c.take()));
        backdrop(c.hud, 12.5f, 0.0f);
        for (const Shape& x : c.take())
            EXPECT_EQ(x.colour.a, 0.0f);
    }
}

TEST(MenuKitBackdrop, ReducedMotionStillsSomeSkinsButNotTheWavesOrThePortal)
{
    KitGuard guard;
    CaptureHud c;
    configureTonal3(true, 0, true);
    const std::pair<Skin, bool> cases[] = {{Skin::Orbital, true},     {Skin::CubeBoot, true},
                                           {Skin::Whitespace, true},  {Skin::Tonal3, true},
                                           {Skin::Ribbonmenu, false}, {Skin::Portalverse, false}};
    // Compares two moments six seconds apart. Orbital and Whitespace stand still here although
    // their easing and springs ignore reduced motion, so backdrops follow a wider rule than the
    // motion helpers.
    for (auto [s, still] : cases) {
        setSkin(s);
        backdrop(c.hud, 3.0f, 1.0f);
        const std::vector<Shape> a = c.take();
        backdrop(c.hud, 9.0f, 1.0f);
        EXPECT_EQ(sameShapes(a, c.take()), still) << static_cast<int>(s);
    }
    // The picture, where there is one, also stands still.
    FakeTexture picture;
    setDreamscape(&picture.tex);
    setSkin(Skin::Ribbonmenu);
    backdrop(c.hud, 3.0f, 1.0f);
    const std::vector<Shape> a = c.take();
    backdrop(c.hud, 9.0f, 1.0f);
    EXPECT_TRUE(sameShapes(a, c.take()));
}

TEST(MenuKitBackdrop, PictureReplacesTheWavesAndTheTonalBackdropWithATint)
{
    KitGuard guard;
    CaptureHud c;
    FakeTexture picture;
    struct Case {
        Skin skin;
        bool dark;
        bool picture;
        const char* first;
        glm::vec4 tint;
    };
    // The first flag chooses the dark scheme, the second supplies a picture. The tint follows the
    // scheme: pale for light Tonal3, dark for the other two. Empty tints are never compared.
    const Case cases[] = {
        {Skin::Ribbonmenu, true, true, "hud_image", {0.025f, 0.045f, 0.075f, 0.75f}},
        {Skin::Tonal3, false, true, "hud_image", {0.91f, 0.94f, 0.96f, 0.78f}},
        {Skin::Tonal3, true, true, "hud_image", {0.025f, 0.045f, 0.075f, 0.75f}},
        {Skin::Ribbonmenu, true, false, "hud_solid", {}},
        {Skin::Tonal3, true, false, "hud_solid", {}},
        {Skin::Orbital, true, true, "hud_solid", {}}, // its own backdrop regardless
    };
    for (const Case& k : cases) {
        // Skin, scheme and picture are all set again for each case, so nothing carries over from
        // the one before.
        setSkin(k.skin);
        configureTonal3(k.dark, 0, false);
        setDreamscape(k.picture ? &picture.tex : nullptr);
        backdrop(c.hud, 1.0f, 1.0f);
        const std::vector<Shape> s = c.take();
        ASSERT_FALSE(s.empty());
        EXPECT_TRUE(s[0].is(k.first)) << static_cast<int>(k.skin);
        if (k.picture && k.skin != Skin::Orbital) {
            // With a picture the backdrop is exactly two shapes, the image and the tint over it.
            // The drawn backdrops have more than ten, which tells the two paths apart.
            ASSERT_EQ(s.size(), 2u);
            EXPECT_TRUE(sameColour(s[1].colour, k.tint));
        } else {
            EXPECT_GT(s.size(), 10u);
        }
    }
    // Corvanel: the dirt wall, or flat squares; nothing on an empty screen.
    setSkin(Skin::Corvanel);
    setCorvanelTiles(nullptr, nullptr);
    backdrop(c.hud, 1.0f, 1.0f);
    const std::vector<Shape> flat = c.take();
    // Squares of 64 units, with partial ones counted whole: a screen 1280 wide takes 20 columns,
    // and 720 / 64 = 11.25 rounds up to 12 rows, 240 in all.
    EXPECT_EQ(flat.size(), static_cast<size_t>(std::ceil(c.hud.width / 64.0f) * std::ceil(720.0f / 64.0f)));
    EXPECT_TRUE(sameColour(flat[0].colour, {0.125f, 0.09f, 0.0625f, 1.0f}));
    // The width stays 0 for the rest of the test, so the waves below are drawn on the same empty
    // screen.
    c.hud.width = 0;
    backdrop(c.hud, 1.0f, 1.0f);
    EXPECT_TRUE(c.take().empty());
    // With no width the waves still draw their first two columns.
    setSkin(Skin::Ribbonmenu);
    // The last case above left a picture set, which would replace the waves; it has to go before
    // they can be measured.
    setDreamscape(nullptr);
    backdrop(c.hud, 1.0f, 1.0f);
    float maxX = -100;
    for (const Shape& s : c.take())
        if (s.w() == 10.0f)
            maxX = std::max(maxX, s.x0);
    EXPECT_EQ(maxX, 0.0f);
}
