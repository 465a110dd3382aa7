#include "app/tips/TipsEnemyTrack.h"

#include "app/Notify.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

using namespace TipsModuleUtil;

namespace {
constexpr const char* kPath = "gui.PanelFriend.onPanelData";
} // namespace

void TipsEnemyTrack::close() {
    m_map.reset();
    hideTips(m_key);
}

void TipsEnemyTrack::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    m_key = self.str;
    m_enemyName = text(event.fields, "enemyName").value_or("");
    auto lblMap = child<host::Text>(self, "lblmap");
    auto lblPos = child<host::Text>(self, "lblposition");
    if (lblMap)
        lblMap->setString("");
    if (lblPos)
        lblPos->setString("");
    onTap(child<host::Widget>(self, "btn_track"), [this] {
        if (NetClient.mCharacter.mVCoin.value_or(0) < kMinVCoin) {
            NetClient.PushScriptTable("server.showChongzhi", "check");
            close();
            return;
        }
        sendScript(kPath, {{"actionid", "enemyTrack"}, {"enemyName", m_enemyName}});
    });
    onTap(child<host::Widget>(self, "btn_go"), [this] {
        if (!m_map)
            return;
        sendScript(kPath, {{"actionid", "gotoEnemy"}, {"enemyName", m_enemyName}});
        close();
    });
    std::weak_ptr<host::Text> wMap = lblMap, wPos = lblPos;
    NetClient.proxy(self.xmlTips)
        .addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), [this, wMap, wPos](const NotifyEvent& e) {
            if (e.get<std::string>("type") != "enemyTrack")
                return;
            auto data = util::decode(e.get<std::string>("data"));
            if (!data || !data->is_object())
                return;
            auto map = text(*data, "map");
            if (!map)
                return;
            m_map = *map;
            if (auto l = wMap.lock())
                l->setString(*map);
            if (auto l = wPos.lock())
                l->setString(text(*data, "x").value_or("") + "," + text(*data, "y").value_or(""));
        });
}
