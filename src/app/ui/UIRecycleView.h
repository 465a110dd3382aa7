// A scroll view that keeps the data it is given and calls one update callback on each reload.
#pragma once
#include "host/ScrollView.h"

#include <functional>

#include <nlohmann/json.hpp>

class UIRecycleView;
using UIRecycleViewPtr = std::shared_ptr<UIRecycleView>;

class UIRecycleView : public host::ScrollView {
public:
    static UIRecycleViewPtr create(host::Size size = {100, 100});
    const char* typeName() const override { return "UIRecycleView"; }

    void setUpdateCellCallback(std::function<void()> f);
    // Stores the data and calls the update callback, if any.
    void reloadData(const nlohmann::json& data);
    const nlohmann::json& getData() const { return m_data; }
    // The screens call these; the view keeps no rows of its own, so there is nothing to move.
    void scrollToTop() {}
    void insertItemAtLast() {}
    void insertItemAtHead() {}

private:
    nlohmann::json m_data = nlohmann::json::object();
    std::function<void()> m_update;
};
