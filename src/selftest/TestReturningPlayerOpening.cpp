/*
 * Samples the opening animation at five times to check that title, spiral and logo come in order
 * and that the last frame is complete.
 */
#include "ui/Menus.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

namespace tevak2 {

void testReturningPlayerOpening()
{
    selftest::describe("returning-player boot sequence");
    const Menus::OpeningFrame black = Menus::openingFrame(0.0f);
    const Menus::OpeningFrame writing = Menus::openingFrame(3.0f);
    const Menus::OpeningFrame spiral = Menus::openingFrame(6.2f);
    const Menus::OpeningFrame hold = Menus::openingFrame(8.0f);
    const Menus::OpeningFrame end = Menus::openingFrame(Menus::openingDuration());

    // Exact compares work only if openingFrame reaches 0 and 1 exactly outside each fade, not just
    // nearly.
    CHECK(black.whiteMix == 0.0f && black.titleReveal == 0.0f);
    CHECK(writing.whiteMix == 1.0f && writing.titleReveal > 0.0f && writing.titleReveal < 1.0f);
    CHECK(spiral.titleReveal == 1.0f && spiral.spiralReveal > 0.0f && spiral.spiralReveal < 1.0f);
    CHECK(hold.spiralReveal == 1.0f && hold.logoAlpha == 1.0f && !hold.complete);
    CHECK(end.logoAlpha == 0.0f && end.complete);
}

} // namespace tevak2
