#include "app/panels/recharge/PanelTiXian.h"

#include "app/UserConfig.h"
#include "app/panels/recharge/PanelOffline.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/EditBox.h"

#include <string_view>
#include <utility>

namespace {

constexpr float kTiXianBoxWidth = 220, kTiXianBoxHeight = 30, kTiXianBoxFont = 24, kTiXianHintFont = 18;

// A stored setting as text; a value of another kind (an edited file) reads as none.
std::string tixianStored(const char* key) {
    const nlohmann::json v = UserConfig::getConf(key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

// The count as shown: a whole count with every digit, a fraction in its shortest form, anything
// else as 0.
std::string tixianCount(const nlohmann::json& v) {
    const auto whole = ScriptPanel::integer(v);
    const auto number = ScriptPanel::number(v);
    // The whole reading cuts a fraction off, which the count keeps.
    if (whole && (!number || *number == static_cast<double>(*whole)))
        return util::numberText(*whole);
    return util::numberText(number.value_or(0));
}

// A caption as the button shows it: a text as it stands, a number in its shortest form, anything
// else as 0.
std::string tixianCaption(const nlohmann::json& v) {
    std::string shown = ScriptPanel::text(v);
    return shown.empty() ? "0" : shown;
}

} // namespace

PanelTiXian::PanelTiXian() : ScriptPanel({kModule, kPath, {kPushType}}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
}

host::WidgetPtr PanelTiXian::initView(const NotifyEvent& record) {
    (void)record;
    m_index = {};
    auto root = loadView();
    if (!root)
        return nullptr;
    m_storedName = tixianStored(kNameKey);
    m_storedAccount = tixianStored(kAccountKey);
    if (auto box = find("box_recharge"))
        util::asyncload(box->getParentPtr(), "box_recharge", kPicture);
    send("fresh");
    return root;
}

void PanelTiXian::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    const std::pair<const char*, const char*> boxes[] = {{"lbl_edit", kAccountBox}, {"name_edit", kNameBox}};
    for (const auto& [holderName, boxName] : boxes) {
        auto holder = find(holderName);
        if (!holder)
            continue;
        const bool account = boxName == std::string_view(kAccountBox);
        util::EditBoxParams p;
        p.size = {kTiXianBoxWidth, kTiXianBoxHeight};
        p.name = boxName;
        p.fontSize = kTiXianBoxFont;
        p.placeHolderSize = kTiXianHintFont;
        p.placeHolder = account ? "请输入支付宝账号" : "请输入支付宝姓名";
        const host::Size area = holder->getContentSize();
        p.x = area.width / 2;
        p.y = area.height / 2;
        PanelOffline::addBox(holder, p, account ? m_storedAccount : m_storedName);
    }
    auto content = find("content");
    for (int i = 0; content && i < kAmounts; ++i)
        PanelOffline::showButton(content, kAmountButtons[static_cast<size_t>(i)], [this, i] { cashOut(i); });
}

void PanelTiXian::fresh(const nlohmann::json& body) {
    const nlohmann::json* captions = list(body, "config");
    for (int i = 0; i < kAmounts; ++i) {
        auto button = find(kAmountButtons[static_cast<size_t>(i)]);
        if (!button)
            continue;
        // Past the sixth, captions have no button.
        const nlohmann::json* caption = captions ? at(*captions, i + 1) : nullptr;
        if (!caption) {
            button->setVisible(false);
            continue;
        }
        m_index[static_cast<size_t>(i)] = i + 1;
        button->setVisible(true);
        setText(kAmountButtons[static_cast<size_t>(i)], tixianCaption(*caption));
    }
    const nlohmann::json* count = body.is_object() && body.contains("count") ? &body["count"] : nullptr;
    setText("tx_sum_null", count ? tixianCount(*count) : std::string("0"));
    if (auto box = find<host::EditBox>(kAccountBox))
        box->setText(text(body, "account"));
}

std::string PanelTiXian::boxText(const char* name) const {
    auto box = find<host::EditBox>(name);
    return box ? box->getText() : std::string();
}

void PanelTiXian::cashOut(int button) {
    const std::string account = boxText(kAccountBox);
    const std::string name = boxText(kNameBox);
    // A payment needs the whole account: one box filled would ask to pay an incomplete one.
    if (account.empty() || name.empty()) {
        NetClient.alertLocalMsg(kIncomplete, "alert");
        return;
    }
    nlohmann::ordered_json param;
    param["account"] = account;
    if (const auto& index = m_index[static_cast<size_t>(button)])
        param["index"] = *index;
    param["name"] = name;
    // Neither text goes to the log.
    send("tixian", {{"param", param}});
    UserConfig::setConf(kNameKey, name);
    UserConfig::setConf(kAccountKey, account);
    UserConfig::save();
}
