// Layout tests: a named row's picture and size as the layout file gives them.
#pragma once
#include "app/ui/UILayoutLoader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace screentest {

// The last row of the name stands with the picture and the size given.
inline void expectRowSized(const std::vector<UILayoutNode>& rows, const std::string& name,
                           const std::optional<std::string>& res, double w, double h) {
    const UILayoutNode* row = nullptr;
    for (const auto& r : rows)
        if (r.n == name)
            row = &r;
    ASSERT_TRUE(row) << name;
    EXPECT_EQ(row->res, res);
    EXPECT_EQ(row->w, w);
    EXPECT_EQ(row->h, h);
}

} // namespace screentest
