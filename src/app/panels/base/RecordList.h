// The rolling list of rich-text records under a list view (draw results, wheel wins, exchanges):
// each record is a rich label of one width appended at the bottom, the oldest rows leave past a
// cap, and the list then slides to its newest row or jumps there.
#pragma once
#include "host/ListView.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <span>
#include <string>

struct RecordListOptions {
    float width = 300;    // of every row
    float height = 20;    // a row's size before its text is laid out
    float lineSpace = 2;  // between the lines of one record
    float fontSize = 18;  // default size of the records' text
    float margin = 2;     // between rows
    std::size_t cap = 20; // rows kept; one more drops the oldest (at least 1)
};

enum class RecordScroll { Eased, Jump };

class RecordList {
public:
    // The slide to the bottom: it waits, then eases over the time.
    static constexpr float kScrollDelay = 0.1f;
    static constexpr float kScrollTime = 1.0f;
    // Tag of the pending slide on the view: a newer append replaces it.
    static constexpr int kScrollTag = 0x7ec0;

    // Sets the view up: vertical, clipped, rows `margin` apart, no scroll bar. A released view
    // makes every call do nothing.
    RecordList(const host::ListViewPtr& view, const RecordListOptions& options);

    // Appends the records in order, dropping the oldest rows past the cap, then scrolls.
    void append(std::span<const std::string> records, RecordScroll scroll = RecordScroll::Eased);
    // Records from a push: a text is one record, a list gives its texts in order (entries of other
    // kinds are skipped); anything else appends nothing and does not scroll.
    void appendFrom(const nlohmann::json& records, RecordScroll scroll = RecordScroll::Eased);
    // Removes every row.
    void clear();

    std::size_t size() const;
    host::ListViewPtr view() const;
    const RecordListOptions& options() const { return m_options; }

private:
    void scrollToEnd(RecordScroll scroll) const;

    std::weak_ptr<host::ListView> m_view;
    RecordListOptions m_options;
};
