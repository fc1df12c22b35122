/*
 * Opens the self-test section that covers saving and loading chunks.
 */
#include "util/selftest/SelfTest.h"
#include "util/selftest/Suites.h"

namespace tevak2 {

void testSaving()
{
    selftest::describe("chunk serialization");
}

} // namespace tevak2
