#include "app/panels/world/PanelChuanSong.h"

#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/DrawNode.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

PanelFactory PanelChuanSong::factory(Kind kind) {
    return [kind] { return std::make_unique<PanelChuanSong>(kind); };
}

PanelChuanSong::PanelChuanSong(Kind kind) : ScriptPanel({kind.module, kPath, {}}), m_kind(kind) {}

std::string PanelChuanSong::previewOf(int n) {
    char path[32];
    std::snprintf(path, sizeof path, "minimap/%05d.png", 509 + std::clamp(n, 1, kDestinations));
    return path;
}

std::string PanelChuanSong::wordOf(int n) {
    return "zsditu" + std::to_string(std::clamp(n, 1, kDestinations));
}

bool PanelChuanSong::hasMap() {
    return NetClient.mNetMap.mMapID.has_value();
}

host::WidgetPtr PanelChuanSong::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    auto scroll = find<host::Widget>("mapScroll");
    if (scroll) {
        // Previews smaller than the view stand on black, not on the background picture.
        const host::Size size = scroll->getContentSize();
        auto backdrop = host::DrawNode::create();
        backdrop->drawSolidRect({0, 0}, {size.width, size.height}, host::Color4F{0, 0, 0, 1});
        scroll->addChild(backdrop);
    }
    m_map.build(scroll);
    util::asyncload(root, "panel_minimap_bg", kBackground);
    m_pos = find<host::Text>("pos_current");
    events().addEventListener(std::string(Notify::EVENT_MAP_ENTER), [this](const NotifyEvent&) { handleMapEnter(); });
    for (int n = 1; n <= kEnterButton; ++n) {
        auto button = find<host::Button>("btn" + std::to_string(n));
        if (!button)
            continue;
        button->setPressedActionEnabled(true);
        UIRedPoint::addUIPoint(button, [this, n](host::Widget&, host::TouchEventType) { onButton(n); });
    }
    return root;
}

void PanelChuanSong::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    showPreview(1);
}

void PanelChuanSong::onPanelClose() {
    m_map.hideSelf();
    MiniMapView::stopRefresh(view());
}

void PanelChuanSong::onButton(int n) {
    if (n == kEnterButton) {
        // The choice, the picture and the screen stay: the server's answer comes by other roads.
        sendBare(wordOf(m_chosen));
        return;
    }
    m_chosen = n;
    showPreview(n);
}

void PanelChuanSong::showPreview(int n) {
    if (!hasMap())
        return;
    m_map.loadPicture(previewOf(n));
    setUpView();
}

void PanelChuanSong::setUpView() {
    const bool avatar = MainRole.updateAttr() != nullptr;
    setText("map_name", NetClient.mNetMap.mName);
    m_map.takeHeight();
    m_map.placeSelf(avatar ? std::optional<int>(MainRole.state.mDir) : std::nullopt);
    MiniMapView::startRefresh(view(), kRefreshSeconds, [this] { m_map.moveSelf(m_pos.lock()); });
}

void PanelChuanSong::handleMapEnter() {
    // The first preview comes back whatever was chosen, and the choice stays. The height stays that
    // of the last set-up; the running refresh places the mark by the new map's size.
    if (hasMap())
        m_map.loadPicture(previewOf(1));
}
