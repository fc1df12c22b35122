/*
 * Checks that pasted text is appended to a menu field, with line breaks and tabs turned into
 * spaces.
 */
#include "input/Input.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <string>

namespace tevak2 {

void testPlainTextFieldPaste()
{
    selftest::describe("plain menu text-field paste");

    std::string relay = "relay.";
    CHECK(Input::appendClipboardText(relay, "tevak2.test:25667", 80));
    CHECK(relay == "relay.tevak2.test:25667");

    std::string invite;
    CHECK(Input::appendClipboardText(invite, "relay.tevak2.test:25667#ABC\nDEF\t123", 80));
    CHECK(invite == "relay.tevak2.test:25667#ABC DEF 123");

    // The limit covers the whole field: six characters leave room for two of the four, and cutting
    // still returns true.
    std::string capped = "123456";
    CHECK(Input::appendClipboardText(capped, "7890", 8));
    CHECK(capped == "12345678");

    CHECK(!Input::appendClipboardText(capped, nullptr, 80));
    CHECK(capped == "12345678");

}

} // namespace tevak2
