/*
 * Keeps the last JSON it was given, then runs an argument-free callback that can read it through
 * getData.
 */
#include "app/ui/UIRecycleView.h"

#include "host/Guard.h"

UIRecycleViewPtr UIRecycleView::create(host::Size size) {
    auto v = std::make_shared<UIRecycleView>();
    v->setContentSize(size);
    // Scroll and zoom notifications are received and change nothing.
    v->addEventListener([](host::ScrollView&, host::ScrollViewEventType) {});
    return v;
}

void UIRecycleView::setUpdateCellCallback(std::function<void()> f) {
    // An empty function keeps the earlier callback.
    if (f)
        m_update = std::move(f);
}

void UIRecycleView::reloadData(const nlohmann::json& data) {
    m_data = data;
    if (m_update) {
        // Runs a copy, because the callback may replace m_update while it runs.
        auto update = m_update;
        host::guarded("recycle view update", update);
    }
}
