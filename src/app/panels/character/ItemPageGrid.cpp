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

int ItemPageGrid::position(int base, int page, int cell) {
    return base + (page - 1) * kCells + cell - 1;
}

int ItemPageGrid::pagesFor(int64_t added) {
    const int64_t total = kShown + std::clamp<int64_t>(added, 0, kMaxAdded);
    return static_cast<int>((total + kCells - 1) / kCells);
}

ItemPageGrid::ItemPageGrid(const host::WidgetPtr& root, Options options) : m_root(root), m_options(std::move(options)) {
    for (int i = 1; i <= kPages; ++i) {
        auto t = HudPart::find<host::Widget>(root, "listtab" + std::to_string(i));
        m_tabs.push_back(t);
        wireTab(t, i);
    }
    for (int i = 1; i <= kCells; ++i)
        m_cells.push_back(HudPart::find<host::Widget>(root, "bag_cellbox" + std::to_string(i)));
}

int64_t ItemPageGrid::added() const {
    return m_options.added ? std::clamp<int64_t>(m_options.added(), 0, kMaxAdded) : 0;
}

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
    if (tab == m_page) {
        if (auto b = std::dynamic_pointer_cast<host::Button>(this->tab(tab)))
            b->loadTextureNormal(kTabSelected, host::TextureResType::Plist);
        return;
    }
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
    for (int i = kPages + 1; i <= pages && last; ++i) {
        if (tab(i)) {
            tab(i)->setVisible(true);
            continue;
        }
        auto parent = last->getParent();
        auto made = last->clone();
        if (!parent || !made)
            break;
        // Each further tab one step on from the fifth, the step from the fourth to the fifth.
        auto fourth = tab(kPages - 1);
        const host::Vec2 step =
            fourth ? last->getPosition() - fourth->getPosition() : host::Vec2{last->getContentSize().width, 0};
        made->setName("listtab" + std::to_string(i));
        made->setPosition(last->getPosition() + step * static_cast<float>(i - kPages));
        if (auto b = std::dynamic_pointer_cast<host::Button>(made); b && !b->getTitleText().empty())
            b->setTitleText(util::numberText(i));
        parent->addChild(made);
        if (static_cast<int>(m_tabs.size()) < i)
            m_tabs.resize(static_cast<size_t>(i));
        m_tabs[static_cast<size_t>(i - 1)] = made;
        wireTab(made, i);
    }
    for (int i = pages + 1; i <= static_cast<int>(m_tabs.size()); ++i)
        if (auto t = tab(i))
            t->setVisible(false);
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
    if (__builtin_add_overflow(x, y, &sum))
        sum = x > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return util::numberText(sum);
}
