// A recycling list over a host list view: the list's first item is the template, each row shows
// repeatX copies of it, and at most repeatY + 1 rows exist; moving the window refills rows with
// other entries. Items carry their entry's index ("index") and data ("data").
#pragma once
#include "host/ListView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct UIListParams {
    host::ListViewPtr list;
    int64_t repeatY = 0;
    int64_t repeatX = 1;
    float spaceX = 1;
    float spaceY = 1;
    std::function<void(host::Widget& item)> updateItemfunc;
    std::function<void(host::Widget& item)> selectItemfunc;
    nlohmann::json data = nlohmann::json::array();
};

class UIList {
public:
    using Params = UIListParams;
    static constexpr const char* kIndexKey = "index";
    static constexpr const char* kDataKey = "data";
    static constexpr const char* kMarkName = "img_selected";

    // Without a list that has an item 0 the object stays unconfigured (see isConfigured).
    explicit UIList(const Params& params);
    bool isConfigured() const { return m_s && m_s->list != nullptr; }

    // Entries: a list (entry 1 first) or a table keyed by "1", "2" ...; anything else is ignored.
    void setData(const nlohmann::json& data);
    const nlohmann::json& getData() const { return m_s->data; }
    std::optional<nlohmann::json> getDataByIndex(int64_t n) const;
    int64_t getDataCount() const;
    void ScrollTo(const std::optional<std::string>& n);
    void ScrollTo(int64_t n) { ScrollTo(std::to_string(n)); }
    void setSelectedIndex(int64_t n);
    host::WidgetPtr getSelectedItem() const;
    int64_t getSelectedIndex() const;
    void clearSelectedStyle();
    void dispose();

    int64_t windowStart() const { return m_s->start; }
    static int64_t indexOf(const host::Widget& item);

private:
    struct State {
        host::ListViewPtr list;
        int64_t repeatX = 1, repeatY = 0;
        float spaceX = 1, spaceY = 1;
        float rowHeight = 0;
        std::function<void(host::Widget&)> update, select;
        nlohmann::json data = nlohmann::json::array();
        bool marks = false;
        std::weak_ptr<host::Widget> selected;
        int64_t start = 1;
        void hideMarks();
        void fillRow(const host::WidgetPtr& row, int64_t dataRow);
        int64_t dataRows() const;
    };
    void takeTemplate();
    std::shared_ptr<State> m_s;
};
