#pragma once

// The in-game console: the scrolling log of messages, the one-line input with
// caret and selection, the history of sent lines and the completion candidates.
// Input editing follows TextEdit's rules on the console's own line of at most
// 256 bytes. One object owned by the main loop; main thread only.

#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;

class Chat {
public:
    struct Line {
        std::string text;        // never holds a line feed
        float age = 0;           // seconds since it was added
        bool hallucination = false; // made up by the trip: never learned, removable as a group
    };

    static constexpr size_t kMaxInput = 256;
    static constexpr size_t kMaxLines = 100;
    static constexpr size_t kMaxHistory = 100;
    // Text scale of the open console.
    static constexpr float kOpenTextScale = 1.32f;

    // Opening and closing.
    void open(bool slash);
    void close();
    void clearInput();
    void clearSuggestions();
    // The first 256 bytes of s become the input, caret at its end.
    void setLine(const std::string& s);
    const std::string& input() const { return input_; }

    // Editing.
    void insert(const std::string& s);
    void addChar(char c);
    bool hasSelection() const { return caret != anchor; }
    bool deleteSelection();
    void backspace(bool word);
    void del(bool word);
    int wordLeft(int pos) const;
    int wordRight(int pos) const;
    void moveLeft(bool word, bool extend);
    void moveRight(bool word, bool extend);
    void moveHome(bool extend);
    void moveEnd(bool extend);
    void selectAll();
    std::string selectedText() const;

    // History of sent lines.
    void pushHistory(const std::string& line);
    void historyPrev();
    void historyNext();

    // The log.
    void addLine(const std::string& text);
    void addHallucination(const std::string& text);
    void forgetHallucinations();
    int hallucinationCount() const;
    // History entries, then the real log lines, oldest first.
    std::vector<std::string> transcript() const;
    void scrollLines(int n);
    void tick(float dt);

    // Completion candidates for the byte range [start, start + length) of the input.
    void setSuggestions(std::vector<std::string> list, int start, int length);
    void suggMove(int delta);
    bool acceptSuggestion();
    // Completes the verb of a command line from the verbs (without slash) given.
    bool autocompleteCommand(const std::vector<std::string>& names);

    // Draws the console: closed, the fresh messages; open, the panel, the input
    // line and the completion list. Records the layout the pointer operations read.
    void render(HudRenderer& hud, float time) const;

    // Pointer operations on the layout of the last drawn frame.
    bool clickInput(float x, float y);
    int suggestionAt(float x, float y) const;
    int visibleCols() const;

    // Pieces no wider than width at the scale, breaking after a blank where one is
    // near; joined in order they give the text back exactly.
    static std::vector<std::string> wrapForWidth(const std::string& text, float width, float scale);

    std::vector<Line> lines; // oldest first
    int caret = 0;
    int anchor = 0;
    bool isOpen = false;
    std::vector<std::string> history; // oldest first
    int historyIndex = -1;            // entry shown while browsing; -1 not browsing
    std::string savedInput;           // the input as it was when browsing began
    int scroll = 0;                   // log lines scrolled back from the newest
    std::vector<std::string> suggestions;
    int suggIndex = 0;
    int replaceStart = 0;
    int replaceLen = 0;
    float blink = 0;

    // Layout of the last drawn frame; inputW 0 means no input box is on screen.
    mutable float inputX = 0, inputY = 0, inputW = 0, inputH = 0;
    mutable float charW = 0;
    mutable float textX = 0;
    mutable float textScale = 1;
    mutable int firstVisible = 0;
    mutable float suggX = 0, suggY = 0, suggW = 0, suggRowH = 0;
    mutable int suggFirst = 0;
    mutable int suggCount = 0;

private:
    std::string input_; // the line being typed, at most 256 printable bytes

    void clampPositions();
    void showHistoryEntry(const std::string& entry);
    template <typename F>
    auto edit(F&& f);
};

} // namespace tevak2
