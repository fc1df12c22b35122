// The crafting viewer's pages: ten rows a page, and every match of a search on
// some page, whatever the number of matches.
#include "ui/CraftingViewerScreen.h"

#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

TEST(CraftingViewerPages, EveryMatchHasAPageAndNoPageIsEmpty)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    CraftingViewerScreen v;
    v.open();
    bool oneOver = false; // a search whose last page holds a single row
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b) {
            v.setSearch(std::string{a, b});
            const int n = static_cast<int>(v.filteredEntryCount());
            const int pages = v.pageCount();
            SCOPED_TRACE(testing::Message() << a << b << ": " << n << " matches");
            EXPECT_GE(pages, 1);
            EXPECT_GE(pages * CraftingViewerScreen::kRowsPerPage, n);
            if (n > 0) {
                EXPECT_LT((pages - 1) * CraftingViewerScreen::kRowsPerPage, n);
            }
            oneOver |= n > CraftingViewerScreen::kRowsPerPage && n % CraftingViewerScreen::kRowsPerPage == 1;
        }
    EXPECT_TRUE(oneOver);
}
