/*
 * Checks that measured text width varies by letter, and that the pair AV measures narrower than
 * its two letters measured apart, as kerning would make it.
 */
#include "render/TextRenderer.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

namespace tevak2 {

void testTextMetrics()
{
    selftest::describe("proportional font metrics");
    CHECK(TextRenderer::measure("iiii", 1.0f) < TextRenderer::measure("WWWW", 1.0f));
    CHECK(TextRenderer::measure("AV", 1.0f) < TextRenderer::measure("A", 1.0f) + TextRenderer::measure("V", 1.0f));
    CHECK(TextRenderer::measure("world hello", 1.55f) > 1.0f);
    CHECK(TextRenderer::measure("", 2.0f) == 0.0f);
}

} // namespace tevak2
