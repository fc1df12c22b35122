#pragma once

// The player's account key pair and friends list. Declared with no effect until
// the online services land: loading finds nothing, so both stay empty.

namespace tevak2::account {

class Identity {
public:
    // Reads the identity from the save folder; a missing file leaves it empty.
    void load() {}
};

class Friends {
public:
    // Reads the friends list from the save folder; a missing file leaves it empty.
    void load() {}
};

} // namespace tevak2::account
