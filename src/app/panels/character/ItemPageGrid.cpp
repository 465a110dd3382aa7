/*
 * Maps a page number and a cell number to a container position and keeps tabs, cells and the tidy
 * button in step with that mapping. m_page is the shared state: press and syncTabs change it, then
 * initButton redraws the tab looks and rebinds the cells from it. The count of added positions is
 * asked for again at each use, so syncTabs has to run after that count changes for the tabs to
 * follow. Widgets are held weakly and looked up through tab(), so a missing one is skipped.
 */
#include "app/panels/character/ItemPageGrid.h"

#include "app/GameEvent.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"

#include <algorithm>
#include <limits>
#include <utility>

// Pages and cells count from 1, positions from base: with base 0, page 2 and cell 3 give 0 + 40 +
// 2 = 42. Nothing is checked here; cellPosition does the range check first.
int ItemPageGrid::position(int base, int page, int cell) {
    return base + (page - 1) * kCells + cell - 1;
}

// Rounds up to whole pages: 0 added gives (200 + 39) / 40 = 5, 1 added gives 240 / 40 = 6, and 41
// added gives 280 / 40 = 7. A negative count is taken as 0, so the result does not fall below
// five.
int ItemPageGrid::pagesFor(int64_t added) {
    const int64_t total = kShown + std::clamp<int64_t>(added, 0, kMaxAdded);
    return static_cast<int>((total + kCells - 1) / kCells);
}

// A tab that is not found still takes its place in m_tabs and m_columnAt, which keeps tab i at
// index i - 1. The places are recorded now because placeTabs may later move the tabs into another
// parent with other coordinates. The tap handlers hold this, so the grid must stay at its address
// while the buttons can be pressed.
ItemPageGrid::ItemPageGrid(const host::WidgetPtr& root, Options options) : m_root(root), m_options(std::move(options)) {
    for (int i = 1; i <= kPages; ++i) {
        auto t = HudPart::find<host::Widget>(root, "listtab" + std::to_string(i));
        m_tabs.push_back(t);
        m_columnAt.push_back(t ? t->getPosition() : host::Vec2{});
        wireTab(t, i);
    }
    // Each further tab one step on from the fifth, the step from the fourth to the fifth.
    auto fourth = tab(kPages - 1), fifth = tab(kPages);
    // With the fourth tab missing, further tabs go sideways by the fifth one's width.
    if (fourth && fifth)
        m_columnStep = fifth->getPosition() - fourth->getPosition();
    else if (fifth)
        m_columnStep = {fifth->getContentSize().width, 0};
    for (int i = 1; i <= kCells; ++i)
        m_cells.push_back(HudPart::find<host::Widget>(root, "bag_cellbox" + std::to_string(i)));
}

int64_t ItemPageGrid::added() const {
    return m_options.added ? std::clamp<int64_t>(m_options.added(), 0, kMaxAdded) : 0;
}

// Gives null for a number out of range, an expired widget or one the host counts as null, so
// callers need just one check.
host::WidgetPtr ItemPageGrid::tab(int i) const {
    if (i < 1 || i > static_cast<int>(m_tabs.size()))
        return nullptr;
    auto t = m_tabs[static_cast<size_t>(i - 1)].lock();
    return host::Node::isNull(t) ? nullptr : t;
}

void ItemPageGrid::wireTab(const host::WidgetPtr& button, int i) {
    if (!button)
        return;
    auto onTap = [this, i](host::Widget&) { press(i); };
    if (m_options.clickSound)
        GameEvent::addClickEventListener(button, onTap);
    else
        button->addClickEventListener(onTap);
}

// The offset is counted without base, so that it can be compared with the number of positions.
// With 5 added there are 205: on page 6, cell 5 has offset 204 and is shown, cell 6 has 205 and
// gets nothing.
std::optional<int> ItemPageGrid::cellPosition(int cell) const {
    if (cell < 1 || cell > kCells)
        return std::nullopt;
    const int offset = (m_page - 1) * kCells + cell - 1;
    if (offset >= kShown + added())
        return std::nullopt;
    return position(m_options.base, m_page, cell);
}

void ItemPageGrid::press(int tab) {
    if (tab < 1 || tab > pageCount())
        return;
    // The look is set again, but the cells stay bound and pageShown does not run.
    if (tab == m_page) {
        if (auto b = std::dynamic_pointer_cast<host::Button>(this->tab(tab)))
            b->loadTextureNormal(kTabSelected, host::TextureResType::Plist);
        return;
    }
    // Must come before initButton, as both the tab looks and the cell positions are worked out
    // from m_page.
    m_page = tab;
    initButton();
    if (m_options.pageShown)
        m_options.pageShown();
}

void ItemPageGrid::initButton() {
    showTabs();
    fill();
}

void ItemPageGrid::showTabs() {
    for (int i = 1; i <= static_cast<int>(m_tabs.size()); ++i)
        if (auto b = std::dynamic_pointer_cast<host::Button>(tab(i)))
            b->loadTextureNormal(i == m_page ? kTabSelected : kTabNormal, host::TextureResType::Plist);
}

void ItemPageGrid::fill() {
    for (int i = 1; i <= kCells; ++i) {
        auto cell = m_cells[static_cast<size_t>(i - 1)].lock();
        if (host::Node::isNull(cell))
            continue;
        ItemSlotParam p;
        p.parent = cell;
        const std::optional<int> pos = cellPosition(i);
        if (pos) {
            p.pos = *pos;
            p.iconType = m_options.iconType;
            p.tipsType = m_options.tipsType;
            p.compare = m_options.compare;
        }
        // A cell past the last position holds no slot at all: cleared, and not shown.
        UIItem::getItem(p);
        cell->setVisible(pos.has_value());
    }
}

void ItemPageGrid::syncTabs() {
    const int pages = pageCount();
    auto last = tab(kPages);
    // Further tabs are clones of the fifth, so without it none are made.
    for (int i = kPages + 1; i <= pages && last; ++i) {
        // A tab hidden by an earlier, smaller count is shown again instead of being cloned twice.
        if (tab(i)) {
            tab(i)->setVisible(true);
            continue;
        }
        auto parent = last->getParent();
        auto made = last->clone();
        if (!parent || !made)
            break;
        made->setName("listtab" + std::to_string(i));
        // In the scroll view its place is set below.
        made->setPosition(columnAt(i));
        // Just a tab whose original carries a title gets its number as title; picture-only tabs
        // stay without text.
        if (auto b = std::dynamic_pointer_cast<host::Button>(made); b && !b->getTitleText().empty())
            b->setTitleText(util::numberText(i));
        parent->addChild(made);
        if (static_cast<int>(m_tabs.size()) < i)
            m_tabs.resize(static_cast<size_t>(i));
        m_tabs[static_cast<size_t>(i - 1)] = made;
        wireTab(made, i);
    }
    // Surplus tabs are hidden, not removed, so that a later growth finds them in m_tabs.
    for (int i = pages + 1; i <= static_cast<int>(m_tabs.size()); ++i)
        if (auto t = tab(i))
            t->setVisible(false);
    placeTabs(pages);
    // pages is at least five, so the page fallen back to exists. pageShown runs here too, because
    // the page changed without a press.
    if (m_page > pages) {
        m_page = pages;
        initButton();
        if (m_options.pageShown)
            m_options.pageShown();
    } else {
        // A partly filled last page may have gained positions: its cells are bound again.
        initButton();
    }
}

// Past the recorded tabs the column goes on by whole steps: with the fifth at y 100 and a step of
// -50, tab 7 stands at 100 - 2 * 50 = 0.
host::Vec2 ItemPageGrid::columnAt(int i) const {
    if (i >= 1 && i <= static_cast<int>(m_columnAt.size()))
        return m_columnAt[static_cast<size_t>(i - 1)];
    const host::Vec2 last = m_columnAt.empty() ? host::Vec2{} : m_columnAt.back();
    return last + m_columnStep * static_cast<float>(i - static_cast<int>(m_columnAt.size()));
}

void ItemPageGrid::placeTabs(int pages) {
    auto first = tab(1);
    auto frame = root();
    if (!first || !frame)
        return;
    const host::Size size = first->getContentSize();
    const host::Vec2 anchor = first->getAnchorPoint();
    // The anchor is taken out to get the edges: a first tab at y 300, 40 high with anchor 0.5, has
    // its top at 320; a last tab at y 0 has its foot at -20.
    const float top = columnAt(1).y + size.height * (1 - anchor.y);
    const float bottom = columnAt(pages).y - size.height * anchor.y;
    auto scroll = m_tabScroll.lock();
    if (host::Node::isNull(scroll)) {
        // The frame's foot is its origin: a column that ends above it stays as laid out.
        if (bottom >= 0 || top <= 0)
            return;
        scroll = host::ScrollView::create();
        scroll->setName(kTabScroll);
        scroll->setDirection(host::ScrollView::Direction::Vertical);
        scroll->setAnchorPoint({0, 0});
        scroll->setPosition({columnAt(1).x - size.width * anchor.x, 0});
        scroll->setContentSize({size.width, top});
        frame->addChild(scroll);
        m_tabScroll = scroll;
    }
    // The inner container holds the whole column, its top at the view's top.
    const float height = std::max(top, top - bottom);
    // With top 320 and bottom -20 the container is 340 high and its origin lies at 320 - 340 =
    // -20, so the last tab moves from y 0 to y 20 and its foot meets the container's. When the
    // pages shrink again, the existing scroll view stays and the height is held to at least the
    // view's own.
    scroll->setInnerContainerSize({size.width, height});
    const host::Vec2 origin{scroll->getPositionX(), top - height};
    for (int i = 1; i <= static_cast<int>(m_tabs.size()); ++i) {
        auto t = tab(i);
        if (!t)
            continue;
        if (t->getParent() != scroll->getInnerContainer().get()) {
            // The local t keeps the tab alive between the two parents; m_tabs holds it just
            // weakly.
            t->removeFromParent(false);
            scroll->addChild(t);
        }
        t->setPosition(columnAt(i) - origin);
    }
}

void ItemPageGrid::bindTidy(const std::string& buttonName, const std::string& labelName, int32_t sortFlag,
                            std::function<void()> done) {
    auto button = HudPart::find<host::Button>(root(), buttonName);
    if (!button)
        return;
    auto onTap = [this, buttonName, labelName, sortFlag, done = std::move(done)](host::Widget&) {
        tidy(buttonName, labelName, sortFlag, done);
    };
    if (m_options.clickSound)
        GameEvent::addClickEventListener(button, onTap);
    else
        button->addClickEventListener(onTap);
}

// The button is looked up again at each press by name. The label is held weakly because the
// callback runs at the end of the cool-down, when the label may be gone; done still runs then.
void ItemPageGrid::tidy(const std::string& buttonName, const std::string& labelName, int32_t sortFlag,
                        const std::function<void()>& done) {
    auto button = HudPart::find<host::Button>(root(), buttonName);
    if (!button)
        return;
    NetClient.SortItem(sortFlag);
    button->stopAllActions();
    std::weak_ptr<host::Node> label = HudPart::find<host::Node>(root(), labelName);
    if (auto l = label.lock())
        l->setVisible(false);
    util::setCountDown(button, Const::BagTidyIntrval, 1, [label, done](host::Button& b) {
        b.setTitleText("");
        if (auto l = label.lock(); l && !host::Node::isNull(l))
            l->setVisible(true);
        if (done)
            done();
    });
}

std::string moneyText(const std::optional<int64_t>& a, const std::optional<int64_t>& b) {
    const int64_t x = a.value_or(0), y = b.value_or(0);
    int64_t sum = 0;
    // Two numbers overflow only when they share a sign, so the sign of x alone tells which end was
    // passed.
    if (__builtin_add_overflow(x, y, &sum))
        sum = x > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return util::numberText(sum);
}
