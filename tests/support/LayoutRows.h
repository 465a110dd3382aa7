// Layout tests: a layout file's rows checked against the table of its named nodes.
#pragma once

#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace screentest {

// One named node as a layout's table gives it.
struct LayoutNode {
    const char* file;
    std::string name;
    std::string parent; // the name of the row it hangs under
    int kind;
    std::optional<std::string> text; // a label's text or a button's title; nothing: not fixed
    bool visible;
    std::optional<std::string> ud = std::nullopt;
    std::optional<double> fs = std::nullopt; // font size, where the table fixes it
};

// The file's root row: its last row with parent 0; nothing in a file without one.
inline const UILayoutNode* lastTopRow(const std::vector<UILayoutNode>& rows) {
    const UILayoutNode* last = nullptr;
    for (const auto& r : rows)
        if (r.parent == 0)
            last = &r;
    return last;
}

// How many rows of the file have parent 0 (a layout has one root).
inline size_t topRowCount(const std::vector<UILayoutNode>& rows) {
    return static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [](const UILayoutNode& r) { return r.parent == 0; }));
}

inline const UILayoutNode* layoutRowById(const std::vector<UILayoutNode>& rows, std::optional<int64_t> id) {
    for (const auto& r : rows)
        if (id && r.id == id)
            return &r;
    return nullptr;
}

// The rows of a name whose parent row has the given name (names repeat across a file's templates).
inline std::vector<const UILayoutNode*> layoutRowsUnder(const std::vector<UILayoutNode>& rows, const std::string& name,
                                                        const std::string& parent) {
    std::vector<const UILayoutNode*> found;
    for (const auto& r : rows) {
        const UILayoutNode* up = layoutRowById(rows, r.parent);
        if (r.n == name && up && up->n == parent)
            found.push_back(&r);
    }
    return found;
}

// The rows at a path of names from a top-level row down, "/" between them: each step a row of that
// name under a row of the step before (for names that repeat under different parents).
inline std::vector<const UILayoutNode*> layoutRowsAt(const std::vector<UILayoutNode>& rows, std::string_view path) {
    std::vector<const UILayoutNode*> at;
    bool first = true;
    for (size_t from = 0; from <= path.size();) {
        const size_t to = std::min(path.find('/', from), path.size());
        const std::string_view step = path.substr(from, to - from);
        std::vector<const UILayoutNode*> next;
        for (const auto& r : rows) {
            if (r.n != step)
                continue;
            const UILayoutNode* up = layoutRowById(rows, r.parent);
            if (first ? r.parent == 0 : std::find(at.begin(), at.end(), up) != at.end())
                next.push_back(&r);
        }
        at = std::move(next);
        first = false;
        from = to + 1;
    }
    return at;
}

// The file's root is its last row with parent 0, a panel named `rootName`; every node of `want`
// that belongs to the file stands once under its parent, with its kind and visibility, and its
// text, user data and font size where the table gives them.
inline void expectLayoutRows(const char* path, const std::string& rootName, const std::vector<LayoutNode>& want) {
    SCOPED_TRACE(path);
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, rootName) << "the root is the last row with parent 0";
    EXPECT_EQ(last->type, 0);
    for (const auto& w : want) {
        if (std::string_view(w.file) != path)
            continue;
        SCOPED_TRACE(w.parent + "/" + w.name);
        const auto found = layoutRowsUnder(*rows, w.name, w.parent);
        ASSERT_EQ(found.size(), 1u) << "one node of the name under that parent";
        EXPECT_EQ(found[0]->type, w.kind);
        EXPECT_EQ(found[0]->v.value_or(false), w.visible);
        if (w.text) {
            EXPECT_EQ(found[0]->text.value_or(""), *w.text);
        }
        if (w.ud) {
            EXPECT_EQ(found[0]->ud, w.ud);
        }
        if (w.fs) {
            EXPECT_EQ(found[0]->fs, w.fs);
        }
    }
}

// The file builds a root of that name and size.
inline void expectBuiltRoot(const char* path, const std::string& name, float w, float h) {
    auto built = UILayoutLoader::load(path);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->getName(), name);
    EXPECT_FLOAT_EQ(built->getContentSize().width, w);
    EXPECT_FLOAT_EQ(built->getContentSize().height, h);
}

// Layouts built and put into the running scene, as the screens would.
class LayoutScreen : public ScreenFixture {
protected:
    host::WidgetPtr place(const char* path) {
        auto root = UILayoutLoader::load(path);
        if (root)
            scene->addChild(root);
        return root;
    }

    // The list of the name under root has its view size, one column and its row pitch, and a row
    // it builds holds the `shown` nodes visible and the `hidden` ones hidden.
    void expectListRows(const host::WidgetPtr& root, const char* name, host::Size view, host::Size pitch,
                        const std::vector<const char*>& shown, const std::vector<const char*>& hidden) {
        ASSERT_TRUE(root);
        auto list = std::dynamic_pointer_cast<UITableView>(root->findByName(name));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->getViewSize(), view);
        EXPECT_EQ(list->getCellLen(), 1);
        EXPECT_EQ(list->getCellSize(), pitch);
        list->reloadData(2, [](host::Widget&) {});
        frames(1);
        auto row = list->getModelByIndex(2);
        ASSERT_TRUE(row);
        for (const char* n : shown) {
            auto w = row->findByName(n);
            ASSERT_TRUE(w) << n;
            EXPECT_TRUE(w->isVisible()) << n;
        }
        for (const char* n : hidden) {
            auto w = row->findByName(n);
            ASSERT_TRUE(w) << n;
            EXPECT_FALSE(w->isVisible()) << n;
        }
    }
};

} // namespace screentest
