#include "ui/TextFit.h"

#include "render/HudRenderer.h"
#include "ui/UiDraw.h"

#include "support/UiCapture.h"

#include <gtest/gtest.h>

using namespace tevak2;

// A caret span is the width of those bytes as the text is drawn at 1.12: the
// end is held to the text, the HUD's text scale counts, and the 0.8 floor holds.
TEST(TextFit, CaretSpansMeasureTheirBytesAtTheCaretSize)
{
    uitest::CaptureHud cap;
    const std::string text = "WIDE MWMW iiii";
    struct Case {
        float textScale;
        size_t begin, end;
        std::string bytes; // the bytes the span covers
    };
    const Case cases[] = {
        {1.0f, 0, 4, "WIDE"},
        {1.0f, 5, 9, "MWMW"},
        {1.0f, 10, 99, "iiii"},
        {1.0f, 0, text.size(), text},
        {1.0f, 3, 3, ""},
        {1.0f, text.size(), text.size() + 5, ""},
        {2.0f, 5, 9, "MWMW"},
        {0.5f, 5, 9, "MWMW"},
    };
    for (const Case& c : cases) {
        cap.hud.textScale = c.textScale;
        const float want = c.bytes.empty() ? 0.0f : uidraw::textWidth(cap.hud, c.bytes, 1.12f);
        EXPECT_FLOAT_EQ(measureTextSpan(cap.hud, text, c.begin, c.end), want)
            << c.textScale << " " << c.begin << ".." << c.end;
    }

    cap.hud.textScale = 1.0f;
    const float wide = measureTextSpan(cap.hud, text, 5, 9);
    EXPECT_GT(wide, measureTextSpan(cap.hud, text, 10, 14)) << "capitals are wider than the thin letters";
    EXPECT_NEAR(wide, TextRenderer::measure("MWMW", 1.12f), 1e-3f);
    cap.hud.textScale = 2.0f;
    EXPECT_NEAR(measureTextSpan(cap.hud, text, 5, 9), TextRenderer::measure("MWMW", 2.24f), 1e-3f);
    cap.hud.textScale = 0.5f;
    EXPECT_NEAR(measureTextSpan(cap.hud, text, 5, 9), TextRenderer::measure("MWMW", 0.8f), 1e-3f)
        << "never measured below 0.8";
}
