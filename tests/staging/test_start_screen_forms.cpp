// The three superflat start pages each open the new-world form on superflat with
// their own editor open and the others shut.

#include "staging/StartScreen.h"

#include "support/TempHome.h"

#include "session/Session.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(StartScreenForms, EachSuperflatPageOpensItsOwnEditor)
{
    testsupport::TempHome home("start-superflat-pages");
    struct Case {
        const char* menu;
        bool layers, blocks, biomes;
    };
    const Case cases[] = {
        {"superflat", true, false, false},
        {"superflat-blocks", false, true, false},
        {"superflat-biomes", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        Session s;
        s.world.args.menu = c.menu;
        stageStartScreen(s);
        const NewWorldForm& form = s.worldPages.form;
        EXPECT_EQ(form.worldType, 11);
        EXPECT_EQ(form.editors.layersOpen, c.layers);
        EXPECT_EQ(form.editors.blockOpen, c.blocks);
        EXPECT_EQ(form.editors.biomeOpen, c.biomes);
    }
}
