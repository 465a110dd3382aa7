#include "app/panels/recharge/PanelCharge.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/PlatformTool.h"
#include "app/ui/HudPart.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Link.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Log.h"
#include "host/Text.h"

#include <climits>
#include <string_view>

namespace {

// The part of a web address between "://" and the first "/", "?" or "#".
std::string_view chargeAuthority(std::string_view url) {
    const size_t start = url.find("://");
    if (start == std::string_view::npos)
        return {};
    url.remove_prefix(start + 3);
    return url.substr(0, url.find_first_of("/?#"));
}

} // namespace

PanelCharge::PanelCharge() : ScriptPanel({kModule, kPath, {}}) {
    on("fresh", [this](const nlohmann::json& body) {
        m_gateway = text(body, "gateWay");
        auto limit = body.find("limit6Charge");
        m_limit6Charge = limit == body.end() ? nlohmann::json() : *limit;
        const nlohmann::json* data = list(body, "data");
        if (!data)
            return;
        m_tiers = *data;
        if (auto view = find<UITableView>("chargeList"))
            reloadList(*view, static_cast<int64_t>(m_tiers.size()),
                       [this](host::Widget& cell, int64_t index) { fillTier(cell, index); });
    });
}

host::WidgetPtr PanelCharge::initView(const NotifyEvent& record) {
    (void)record;
    m_tiers = nlohmann::json::array();
    m_limit6Charge = nullptr;
    m_gateway.clear();
    m_amount = 0;
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panel_bg", kBackdrop);
    if (auto button = find("alipay"))
        GameEvent::addClickEventListener(button, [this](host::Widget&) { pay(kAlipay); });
    if (auto button = find("wechat"))
        GameEvent::addClickEventListener(button, [this](host::Widget&) { pay(kWechat); });
    events().addEventListener(std::string(Notify::EVENT_GAME_MONEY_CHANGE),
                              [this](const NotifyEvent&) { showBalance(); });
    showBalance();
    return root;
}

void PanelCharge::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh", {{"sys", deviceSystem()}, {"platformId", PlatformTool::getPlatformId()}});
}

std::string PanelCharge::deviceSystem() {
    switch (PlatformTool::platform()) {
    case PlatformKind::Android:
        return "android";
    case PlatformKind::Ios:
        return "ios";
    case PlatformKind::Desktop:
        break;
    }
    return "windows";
}

void PanelCharge::showBalance() {
    setText("lblVcoin", util::numberText(NetClient.mCharacter.mVCoin.value_or(0)));
}

void PanelCharge::fillTier(host::Widget& cell, int64_t index) {
    const nlohmann::json* found = at(m_tiers, index);
    if (!found)
        return;
    // A tier that is not a record fills the cell as an empty tier whose button does nothing, so a
    // reused cell keeps nothing of the tier it showed before.
    static const nlohmann::json kEmptyTier = nlohmann::json::object();
    const bool isTier = found->is_object();
    const nlohmann::json* tier = isTier ? found : &kEmptyTier;
    auto root = cell.shared_from_this();
    auto label = [&](const char* name, const std::string& value) {
        if (auto t = HudPart::find<host::Text>(root, name))
            t->setString(value);
    };
    const double amount = number(*tier, "num").value_or(0);
    label("vcoin", text(*tier, "vcoin"));
    label("rmb2", PlatformTool::getPlatformId() == PlatformTool::PLATFORM_GOOGLE_ID ? std::string(kChargeWord)
                                                                                    : util::numberText(amount));
    if (auto icon = HudPart::find<host::ImageView>(root, "icon")) {
        std::string res = text(*tier, "res");
        if (res.empty() || !util::isSafeResName(res, "charge tier picture"))
            res = kTierPicture;
        icon->loadTexture(res, host::TextureResType::Plist);
    }
    if (auto button = HudPart::find<host::Button>(root, "btn_charge")) {
        const auto whole = util::wholeNumber(amount);
        button->setTag(whole && *whole >= INT_MIN && *whole <= INT_MAX ? static_cast<int>(*whole) : 0);
        button->setScale9Enabled(true);
        button->setContentSize({kTierButtonWidth, kTierButtonHeight});
        // Reused cells: each fill binds the button to its own tier.
        if (isTier)
            GameEvent::addClickEventListener(button, [this, amount](host::Widget&) { choose(amount); });
        else
            GameEvent::addClickEventListener(button, [](host::Widget&) {});
    }
}

void PanelCharge::choose(double amount) {
    m_amount = amount;
    setText("info", "充值金额：" + util::numberText(amount) + "元");
}

void PanelCharge::pay(int type) {
    if (!(m_amount > 0)) {
        send("charge", {{"payId", kNoTierPayId}});
        NetClient.alertLocalMsg(kNoTier, "alert");
        return;
    }
    // The server's address must be a web address by itself whose host ends before the amount: an
    // empty, schemeless or pathless one would otherwise turn the amount into part of the host.
    const std::string url = m_gateway + util::numberText(m_amount) + "&type=" + std::to_string(type);
    if (!util::isWebUrl(m_gateway) || !util::isWebUrl(url) || chargeAuthority(url) != chargeAuthority(m_gateway)) {
        host::log("PanelCharge: refused a gateway address that is not a web address");
        return;
    }
    PlatformTool::openURL(url);
}
