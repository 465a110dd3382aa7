/*
 * Feeds batches of text records into a list view as rich labels, trims the oldest rows and brings
 * the newest into view. appendFrom turns JSON into a list of texts and hands it to append, which
 * builds the rows and finishes with scrollToEnd. The view is held weakly and looked up again
 * through view() by each method, and the row count is read from the view instead of being kept
 * here.
 */
#include "app/panels/base/RecordList.h"

#include "app/ui/UIRichLabel.h"
#include "host/Action.h"
#include "host/ScrollView.h"

#include <algorithm>
#include <vector>

RecordList::RecordList(const host::ListViewPtr& view, const RecordListOptions& options)
    : m_view(view), m_options(options) {
    // At least 1, so that the trimming loop in append keeps the row it has just added.
    m_options.cap = std::max<std::size_t>(1, m_options.cap);
    if (host::Node::isNull(view))
        return;
    view->setDirection(host::ScrollView::Direction::Vertical);
    view->setItemsMargin(m_options.margin);
    view->setClippingEnabled(true);
    view->setScrollBarEnabled(false);
}

host::ListViewPtr RecordList::view() const {
    host::ListViewPtr v = m_view.lock();
    return host::Node::isNull(v) ? nullptr : v;
}

std::size_t RecordList::size() const {
    host::ListViewPtr v = view();
    return v ? v->getItems().size() : 0;
}

void RecordList::clear() {
    if (host::ListViewPtr v = view())
        v->removeAllItems();
}

void RecordList::append(std::span<const std::string> records, RecordScroll scroll) {
    host::ListViewPtr v = view();
    if (!v || records.empty())
        return;
    // Only the newest `cap` of a long batch would stay: the rest are never built.
    if (records.size() > m_options.cap)
        records = records.subspan(records.size() - m_options.cap);
    UIRichLabelOptions labelOptions;
    labelOptions.size = {m_options.width, m_options.height};
    labelOptions.space = m_options.lineSpace;
    for (const std::string& text : records) {
        auto label = UIRichLabel::create(labelOptions);
        label->setRichLabel(text, std::nullopt, m_options.fontSize);
        v->pushBackCustomItem(label);
        // With a cap of 20 and 20 rows shown, the 21st goes in and row 0 comes out. A loop instead
        // of a single removal also covers extra rows already in the view.
        while (v->getItems().size() > m_options.cap)
            v->removeItem(0);
    }
    scrollToEnd(scroll);
}

void RecordList::appendFrom(const nlohmann::json& records, RecordScroll scroll) {
    if (records.is_string()) {
        const std::string one = records.get<std::string>();
        append(std::span<const std::string>(&one, 1), scroll);
        return;
    }
    if (!records.is_array())
        return;
    // Gathered from the end, as only the newest texts can stay.
    std::vector<std::string> texts;
    // Skipped kinds don't count against the cap: with a cap of 2, ["a", "b", 5, "c"] gathers c, b,
    // and the reverse below restores b, c.
    for (auto it = records.rbegin(); it != records.rend() && texts.size() < m_options.cap; ++it)
        if (it->is_string())
            texts.push_back(it->get<std::string>());
    std::reverse(texts.begin(), texts.end());
    append(texts, scroll);
}

void RecordList::scrollToEnd(RecordScroll scroll) const {
    host::ListViewPtr v = view();
    if (!v)
        return;
    // Done before a jump as well, or a slide still waiting would start after it.
    v->stopActionByTag(kScrollTag);
    if (scroll == RecordScroll::Jump) {
        v->jumpToBottom();
        return;
    }
    // Works on the node it is handed instead of capturing the view, so an action run by the view
    // doesn't hold the view in turn.
    auto slide = host::CallFuncN::create([](host::Node* n) {
        if (auto* list = dynamic_cast<host::ScrollView*>(n); !host::Node::isNull(list))
            list->scrollToBottom(kScrollTime, true);
    });
    auto action = host::Sequence::create({host::DelayTime::create(kScrollDelay), slide});
    action->setTag(kScrollTag);
    v->runAction(action);
}
