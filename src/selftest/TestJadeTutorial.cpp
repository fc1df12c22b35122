#include "block/ItemIds.h"
#include "game/progression/JadeTutorial.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <cstring>
#include <string>

namespace tevak2 {

void testJadeTutorial()
{
    selftest::describe("jade tech tutorial pacing");
    using T = JadeTutorial;

    // Pacing: a stage moves only on its own signal, and passes every later stage
    // whose signal is already set.
    T::Signals sig;
    uint8_t st = T::advance(T::kNotStarted, sig);
    CHECK(st == T::Survey);
    sig.refine = true;
    CHECK(T::advance(st, sig) == T::Survey);
    sig.survey = true;
    st = T::advance(st, sig);
    CHECK(st == T::Power);
    sig.power = true;
    st = T::advance(st, sig);
    CHECK(st == T::Cable);
    sig.cable = true;
    st = T::advance(st, sig);
    CHECK(st == T::Drill);
    sig.drill = true;
    st = T::advance(st, sig);
    CHECK(st == T::Done);

    const T::Signals all{true, true, true, true, true};
    CHECK(T::advance(T::kNotStarted, all) == T::Done);
    CHECK(T::advance(T::Done, T::Signals{}) == T::Done);

    // Texts: present, goals short enough for the HUD line, all distinct.
    for (uint8_t i = 0; i <= T::Done; ++i) {
        CHECK(std::strlen(T::stageTitle(i)) > 0);
        CHECK(std::strlen(T::stageGoal(i)) > 0);
        CHECK(std::strlen(T::stageGoal(i)) <= 64);
        CHECK(T::stageIcon(i) != ITEM_NONE);
        for (uint8_t j = 0; j < i; ++j) {
            CHECK(std::string(T::stageTitle(i)) != T::stageTitle(j));
            CHECK(std::string(T::stageGoal(i)) != T::stageGoal(j));
        }
    }
    CHECK(std::string(T::stageTitle(7)) == "FACTORY ONLINE");
    CHECK(T::stageIcon(7) == items::Rubber);
}

} // namespace tevak2
