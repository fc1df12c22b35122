#pragma once

// Caret, selection and scroll of one single-line text field, with the editing
// operations on a string the caller owns. Positions are byte indexes; only
// printable ASCII (32..126) is ever inserted. Main thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct GLFWwindow;

namespace tevak2 {

struct Input;

struct TextEdit {
    int caret = 0;
    int anchor = 0;   // the other end of the selection
    int scroll = 0;   // first visible byte, kept by the text field's layout
    float blink = 0;  // seconds since the last edit or caret move

    // Result bits of apply.
    static constexpr int kInserted = 1;
    static constexpr int kRemoved = 2;

    // One key press or repeat: GLFW key code and modifier bits (Shift 1, Control 2, Alt 4, Super 8).
    struct KeyStroke {
        int key = 0;
        int mods = 0;
    };
    // Plain-text clipboard; get answers nothing when it holds no text.
    struct Clipboard {
        std::function<std::optional<std::string>()> get;
        std::function<void(const std::string&)> set;
    };

    void clamp(const std::string& text);
    void moveTo(const std::string& text, int pos, bool extend);
    void selectAll(const std::string& text);
    bool hasSelection() const { return caret != anchor; }
    // Replaces the selection, then inserts the printable bytes of s while the text is
    // shorter than maxLen.
    void insert(std::string& text, const std::string& s, size_t maxLen);
    bool deleteSelection(std::string& text);
    void backspace(std::string& text, bool word);
    void del(std::string& text, bool word);
    // Start of the word left of pos / end of the word right of pos; blanks (bytes
    // up to 32) are skipped first.
    int wordLeft(const std::string& text, int pos) const;
    int wordRight(const std::string& text, int pos) const;

    // Takes this frame's key edits and typed text from the input and applies them;
    // the window serves only the clipboard (null: no copy, cut or paste).
    int apply(Input& input, GLFWwindow* window, std::string& text, size_t maxLen);
    // The same on keys and typed text handed in; a null clipboard disables copy, cut and paste.
    int applyKeys(const std::vector<KeyStroke>& keys, const std::string& typed, const Clipboard* clipboard,
                  std::string& text, size_t maxLen);
};

} // namespace tevak2
