#include "app/panels/recharge/PanelBreakUp.h"

#include "app/GameEvent.h"
#include "app/PlatformTool.h"
#include "app/panels/recharge/PanelOffline.h"
#include "app/util/Encoding.h"
#include "app/util/Link.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "config.h"
#include "host/EditBox.h"
#include "host/Log.h"
#include "host/Text.h"

namespace {

constexpr float kBreakUpBoxWidth = 180, kBreakUpBoxHeight = 45, kBreakUpBoxFont = 20;

// Every redeem button the template may hold; the layout has the first only.
constexpr const char* kBreakUpButtons[] = {"btn_10",  "btn_20",  "btn_30",  "btn_40",  "btn_50",
                                           "btn_100", "btn_107", "btn_108", "btn_109", "btn_110"};

} // namespace

PanelBreakUp::PanelBreakUp() : ScriptPanel({kModule, kPath, {}}) {}

std::string PanelBreakUp::giftFor(const std::string& code) {
    for (const auto& entry : buildSwitches.CONFIG_GIFT_CODES)
        if (entry.code == code)
            return entry.gift;
    return {};
}

host::WidgetPtr PanelBreakUp::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto box = find("box_recharge"))
        util::asyncload(box->getParentPtr(), "box_recharge", kPicture);
    // The first hint line names the newbie code of this build.
    std::string newbie;
    for (const auto& entry : buildSwitches.CONFIG_GIFT_CODES)
        if (entry.gift == kNewbieGift) {
            newbie = entry.code;
            break;
        }
    if (auto hint = find<host::Text>("libaoma"))
        hint->setString(kNewbieHint + newbie);
    return root;
}

void PanelBreakUp::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    if (auto holder = find("lbl_edit")) {
        util::EditBoxParams p;
        p.size = {kBreakUpBoxWidth, kBreakUpBoxHeight};
        p.name = kCodeBox;
        p.fontSize = kBreakUpBoxFont;
        p.x = 0;
        p.y = 0;
        p.anchor = host::Vec2{0, 0};
        p.placeHolder = kPlaceHolder;
        PanelOffline::addBox(holder, p, "");
    }
    if (auto content = find("content"))
        for (const char* name : kBreakUpButtons)
            PanelOffline::showButton(content, name, [this] { redeem(); });
    if (auto join = find("btn_JoinQQ"))
        GameEvent::addClickEventListener(join, [this](host::Widget&) { joinGroup(); });
}

void PanelBreakUp::redeem() {
    auto box = find<host::EditBox>(kCodeBox);
    const std::string code = box ? box->getText() : std::string();
    if (code.empty()) {
        NetClient.alertLocalMsg(kEmptyCode, "alert");
        return;
    }
    // The server checks the typed code and hands out the gift it names; the build's table only
    // puts the gift's name beside the code, for a server that reads the name. Nothing is logged.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (const std::string gift = giftFor(code); !gift.empty())
        body["gift"] = gift;
    body["code"] = code;
    sendBare(util::encode(body));
}

void PanelBreakUp::joinGroup() {
    const std::string& link = buildSwitches.CONFIG_GROUP_LINK;
    if (!util::isWebUrl(link)) {
        host::log("PanelBreakUp: no web address set for the group link");
        return;
    }
    PlatformTool::openURL(link);
}
