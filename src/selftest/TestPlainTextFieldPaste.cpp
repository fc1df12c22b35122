#include "input/Input.h"
#include "ui/TextEdit.h"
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

    std::string capped = "123456";
    CHECK(Input::appendClipboardText(capped, "7890", 8));
    CHECK(capped == "12345678");

    CHECK(!Input::appendClipboardText(capped, nullptr, 80));
    CHECK(capped == "12345678");

    // Copy and cut take exactly a selection that starts inside the field.
    constexpr int kKeyC = 67, kKeyX = 88, kControl = 2;
    std::string board;
    TextEdit::Clipboard clip;
    clip.set = [&board](const std::string& s) { board = s; };
    for (const int key : {kKeyC, kKeyX}) {
        std::string field = "abcdef";
        TextEdit edit;
        edit.anchor = 1;
        edit.caret = 4;
        board.clear();
        edit.applyKeys({{key, kControl}}, "", &clip, field, 80);
        CHECK(board == "bcd");
        CHECK(field == (key == kKeyX ? "aef" : "abcdef"));
    }
}

} // namespace tevak2
