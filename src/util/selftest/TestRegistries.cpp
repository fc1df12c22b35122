#include "util/selftest/SelfTest.h"
#include "util/selftest/Suites.h"

namespace tevak2 {

void testRegistries()
{
    selftest::describe("registries");
}

} // namespace tevak2
