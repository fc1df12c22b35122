#include "ui/Menus.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <cstdio>

namespace tevak2 {

void testReturningPlayerOpening()
{
    selftest::describe("returning-player boot sequence");
    const Menus::OpeningFrame black = Menus::openingFrame(0.0f);
    const Menus::OpeningFrame writing = Menus::openingFrame(3.0f);
    const Menus::OpeningFrame spiral = Menus::openingFrame(6.2f);
    const Menus::OpeningFrame hold = Menus::openingFrame(8.0f);
    const Menus::OpeningFrame end = Menus::openingFrame(Menus::openingDuration());

    CHECK(black.whiteMix == 0.0f && black.titleReveal == 0.0f);
    CHECK(writing.whiteMix == 1.0f && writing.titleReveal > 0.0f && writing.titleReveal < 1.0f);
    CHECK(spiral.titleReveal == 1.0f && spiral.spiralReveal > 0.0f && spiral.spiralReveal < 1.0f);
    CHECK(hold.spiralReveal == 1.0f && hold.logoAlpha == 1.0f && !hold.complete);
    CHECK(end.logoAlpha == 0.0f && end.complete);

    // Both ends of each ramp: still at rest just before it starts, moving just
    // after, not yet there just before it ends, there just after.
    struct Ramp {
        const char* name;
        float start, end;
        float Menus::OpeningFrame::*value;
        bool falls;
    };
    const Ramp ramps[] = {
        {"white", 0.12f, 0.74f, &Menus::OpeningFrame::whiteMix, false},
        {"title", 1.55f, 4.6f, &Menus::OpeningFrame::titleReveal, false},
        {"spiral", 5.05f, 7.1f, &Menus::OpeningFrame::spiralReveal, false},
        {"logo", 9.55f, 10.6f, &Menus::OpeningFrame::logoAlpha, true},
    };
    for (const Ramp& r : ramps) {
        const auto at = [&r](float t) {
            const float v = Menus::openingFrame(t).*r.value;
            return r.falls ? 1.0f - v : v;
        };
        const bool ok = at(r.start - 0.01f) == 0.0f && at(r.start + 0.02f) > 0.0f && at(r.end - 0.02f) < 1.0f &&
                        at(r.end + 0.01f) == 1.0f;
        if (!ok)
            std::printf("  opening ramp %s: %.4f %.4f %.4f %.4f\n", r.name, at(r.start - 0.01f), at(r.start + 0.02f),
                        at(r.end - 0.02f), at(r.end + 0.01f));
        CHECK(ok);
    }
}

} // namespace tevak2
