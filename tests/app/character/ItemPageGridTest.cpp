// The page rule of the bag and the depot, the number of pages added positions take, and the money
// text both screens write.
#include "app/panels/character/ItemPageGrid.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace item_page_grid_test {

// The position is base + (page - 1) * 40 + (cell - 1), with pages and cells both counted from 1.
// Base 1000, page 3, cell 17 gives 1000 + 80 + 16 = 1096.
TEST(ItemPageGridRule, CellIOfPagePShowsBasePlusFortyPagesOn) {
    const struct {
        int base, page, cell, position;
    } cases[] = {
        {0, 1, 1, 0},       {0, 1, 40, 39},      {0, 4, 1, 120},     {0, 4, 40, 159},    {0, 5, 40, 199},
        {1000, 1, 1, 1000}, {1000, 5, 40, 1199}, {1000, 6, 1, 1200}, {1000, 6, 5, 1204}, {1000, 3, 17, 1096},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemPageGrid::position(c.base, c.page, c.cell), c.position)
            << c.base << " page " << c.page << " cell " << c.cell;
}

// Added positions are divided by forty and rounded up, then joined to the five pages that are
// there without any. 41 takes two more pages, so 7; 1801 would need 46 more and stops at the limit
// of 50, and a negative count adds none.
TEST(ItemPageGridRule, AddedPositionsTakeWholePagesOfFortyAfterTheFive) {
    const struct {
        int64_t added;
        int pages;
    } cases[] = {
        {0, 5},     {1, 6},  {5, 6},
        {40, 6},    {41, 7}, {1800, 50},
        {1801, 50}, {-3, 5}, {std::numeric_limits<int64_t>::max(), 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemPageGrid::pagesFor(c.added), c.pages) << c.added;
}

// An absent amount counts as 0. The sum has to stop at the limits because int64_t overflow is
// undefined in C++: top plus 1 still reads as top.
TEST(ItemPageGridRule, MoneyIsTheSumInWholeDigitsStoppingAtTheEndsOfTheRange) {
    const int64_t top = std::numeric_limits<int64_t>::max(), bottom = std::numeric_limits<int64_t>::min();
    const struct {
        std::optional<int64_t> a, b;
        const char* shown;
    } cases[] = {
        {std::nullopt, std::nullopt, "0"}, {1234567, std::nullopt, "1234567"}, {std::nullopt, 42, "42"},
        {1000000, 234567, "1234567"},      {top, 1, "9223372036854775807"},    {bottom, -1, "-9223372036854775808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(moneyText(c.a, c.b), c.shown);
}

} // namespace item_page_grid_test
