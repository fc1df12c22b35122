#include "render/TextRenderer.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <string>
#include <vector>

namespace tevak2 {

void testTextMetrics()
{
    selftest::describe("proportional font metrics");
    CHECK(TextRenderer::measure("iiii", 1.0f) < TextRenderer::measure("WWWW", 1.0f));
    CHECK(TextRenderer::measure("AV", 1.0f) < TextRenderer::measure("A", 1.0f) + TextRenderer::measure("V", 1.0f));
    CHECK(TextRenderer::measure("world hello", 1.55f) > 1.0f);
    CHECK(TextRenderer::measure("", 2.0f) == 0.0f);

    selftest::describe("wrapping and eliding");
    struct WrapCase {
        const char* text;
        float limit;
        std::vector<std::string> lines;
    };
    const WrapCase wraps[] = {
        {"one two three", TextRenderer::measure("one two", 1.0f), {"one two", "three"}},
        {"one    two", TextRenderer::measure("one", 1.0f), {"one", "two"}},
        {"a\n\nb", 1000.0f, {"a", "", "b"}},
        {"abc", 0.5f, {"", "", ""}}, // nothing fits: one byte per line, elided away
    };
    for (const WrapCase& c : wraps)
        CHECK(TextRenderer::wrap(c.text, c.limit, 1.0f) == c.lines);

    // At a limit equal to a prefix plus the dots, that prefix is kept whole
    // (unless the whole title fits).
    const std::string title = "Options and more options";
    for (size_t keep = 1; keep < title.size(); ++keep) {
        std::string cut = title.substr(0, keep) + "...";
        std::string e = TextRenderer::elide(title, TextRenderer::measure(cut, 1.0f), 1.0f);
        CHECK(e == title || e.size() >= cut.size());
    }
}

} // namespace tevak2
