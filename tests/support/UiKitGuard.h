#pragma once

// Puts the process-wide menu look back as it was when a test ends.

#include "ui/MenuKit.h"

namespace tevak2::uitest {

class KitGuard {
public:
    KitGuard()
        : skin_(menukit::skin()), dark_(menukit::materialDark()), contrast_(menukit::materialContrast()),
          reduced_(menukit::reducedMotion()), padPrompts_(menukit::padPrompts())
    {
    }
    ~KitGuard()
    {
        menukit::setSkin(skin_);
        menukit::configureTonal3(dark_, contrast_, reduced_);
        menukit::setDreamscape(nullptr);
        menukit::setHand(nullptr);
        menukit::setCorvanelTiles(nullptr, nullptr);
        menukit::setPadPrompts(padPrompts_);
    }

private:
    menukit::Skin skin_;
    bool dark_;
    int contrast_;
    bool reduced_;
    bool padPrompts_;
};

} // namespace tevak2::uitest
