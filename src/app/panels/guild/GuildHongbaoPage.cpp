/*
 * Handles sending and grabbing guild red packets and shows the state of the current one. What the
 * player types is clamped into the shared GuildState, and the send button submits those stored
 * figures rather than the raw text. Server records update the remaining count and countdown, the
 * grabbed amount and the halo on the grab button, while both log handlers trim the stored log and
 * redraw the table through drawLogs. initPageHongbao must come first, since it finds the widgets;
 * openPageHongbao then brings the boxes and the state into line and asks for fresh data.
 */
#include "app/panels/guild/GuildHongbaoPage.h"

#include "app/GameEvent.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kHongbaoHalo = "btn_normal_light3";
// Name given to the rich label in each log cell, so that drawLogs finds it again when the cell is
// reused.
constexpr const char* kHongbaoRowText = "rich_hongbao_log";
constexpr float kHongbaoRowWidth = 308, kHongbaoRowHeight = 30, kHongbaoRowFont = 16;

// HH:MM:SS with the hours in full: a whole day reads 24:00:00, not a clock wrapped to 00:00:00.
std::string hongbaoClock(int64_t seconds) {
    const int64_t s = std::max<int64_t>(0, seconds);
    // Only minutes and seconds wrap: 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so
    // it reads 01:02:05.
    return util::formatText("%02d:%02d:%02d", {s / 3600, s / 60 % 60, s % 60});
}

} // namespace

GuildHongbaoPage::GuildHongbaoPage(std::shared_ptr<GuildState> state) : m_state(std::move(state)) {}

// With the share limits 10 and 50, a 7 becomes 10, an 80 becomes 50 and a 12.7 becomes 12.
int64_t GuildHongbaoPage::boxValue(const std::string& text, int64_t lo, int64_t hi) {
    const auto v = util::toNumber(text);
    // NaN has to leave here: it compares false with both limits and would otherwise reach the
    // integer cast.
    if (!v || std::isnan(*v))
        return lo;
    if (*v <= static_cast<double>(lo))
        return lo;
    // The limits are tested on the double, before the cast, so a figure too large for int64_t ends
    // at hi instead of overflowing.
    if (*v >= static_cast<double>(hi))
        return hi;
    return static_cast<int64_t>(*v);
}

std::string GuildHongbaoPage::logMarkup(const nlohmann::json& entry) {
    // A missing opCode counts as 0 and so as sent; any other value reads as grabbed.
    const bool sent = ScriptPanel::integer(entry, "opCode").value_or(0) == 0;
    // The sender's name is escaped so that characters in it can't act as markup. Sender A with
    // opCode 1 and vcoin 500 shows as 【A】获得500金币.
    return "<font color=#ffdb00>【<font color=#ffdb00>" + util::escapeRichText(ScriptPanel::text(entry, "sender")) +
           "</font>】" + (sent ? "发出" : "获得") + "<font color=#ffdb00>" +
           std::to_string(ScriptPanel::integer(entry, "vcoin").value_or(0)) + "</font>金币</font>";
}

void GuildHongbaoPage::initPageHongbao(host::Widget& page) {
    m_root = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
    util::asyncload(m_root, "hongbao_bg", "needload/img_bg_middle.png");
    util::asyncload(m_root, "hongbao_bg2", "needload/hongbaobg2.png");
    m_list = HudPart::find<UITableView>(m_root, "list_hongbao");
    // The flag given to readBox picks the limits and the target: false for the share count, true
    // for the amount.
    m_numBox = PanelGuild::createNumInputEditBox(m_root, "img_editbox_hongbao_num", "lbl_hongbao_num",
                                                 [this](host::EditBox& box) { readBox(box, false); });
    m_vcoinBox = PanelGuild::createNumInputEditBox(m_root, "img_editbox_hongbao_vcoin", "lbl_hongbao_vcoin",
                                                   [this](host::EditBox& box) { readBox(box, true); });
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_send_hongbao"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) {
            // Both figures come from the state, where readBox has already put them within their
            // limits.
            PanelGuild::sendAction("sendHongbao", {{"vcoin", m_state->mHongBaoVcoin}, {"num", m_state->mHongBaoNum}});
        });
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_grab_hongbao"))
        GameEvent::addClickEventListener(b, [](host::Widget&) { PanelGuild::sendAction("grabHongbao"); });
    bindHoldTips(HudPart::find<host::Widget>(m_root, "btn_hongbao_tips"), PanelGuild::guildHint("hongbao"));
    if (auto figure = HudPart::find<host::Widget>(m_root, "img_hongbao_get")) {
        figure->setVisible(false);
        // The atlas font starts at the character 0 with cells of 34 by 40, so it is meant for
        // plain digits.
        auto digits = host::TextAtlas::create("", "fonts/hongBao.png", 34, 40, U'0');
        digits->setName("atlas_hongbao_get");
        figure->addChild(digits);
        // Kept in the shared state so that onGot can write the amount without searching the page.
        m_state->mHongBaoGot = digits;
    }
}

void GuildHongbaoPage::openPageHongbao() {
    NetClient.reqGuildRedPacketLog();
    // Reading the boxes now gives the state valid figures even if the player sends without typing;
    // a box that holds no number takes its minimum, 10 or 1000.
    if (m_numBox)
        readBox(*m_numBox, false);
    if (m_vcoinBox)
        readBox(*m_vcoinBox, true);
    PanelGuild::sendAction("hongbaoInfo");
}

void GuildHongbaoPage::readBox(host::EditBox& box, bool vcoin) {
    const int64_t v = vcoin ? boxValue(box.getText(), kVcoinMin, kVcoinMax) : boxValue(box.getText(), kNumMin, kNumMax);
    (vcoin ? m_state->mHongBaoVcoin : m_state->mHongBaoNum) = v;
    // The clamped value is written back so the player sees what will be sent: a typed 5 turns into
    // 10 in the share box.
    box.setText(std::to_string(v));
}

void GuildHongbaoPage::onInfo(const nlohmann::json& body) {
    PanelGuild::setTextIn(m_root, "lbl_hongbao_remain", ScriptPanel::text(body, "numRemain"));
    auto label = HudPart::find<host::Text>(m_root, "lbl_hongbao_time");
    // A packet lasts a day at most; a larger figure would overflow the clock text.
    m_state->mHongBaoTime =
        std::clamp<int64_t>(ScriptPanel::integer(body, "timeRemain").value_or(0), 0, kLongestPacket);
    // The remaining time is already stored at this point, so the state is current even without a
    // label.
    if (!label)
        return;
    // One countdown on the label: a new push replaces the running one.
    std::weak_ptr<GuildState> weak = m_state;
    // The callbacks hold the state weakly and not the page, so a countdown still running after the
    // state is gone only draws its label. Each tick writes the time left back to the state, and
    // the end sets it to 0.
    LabelCountdown::start(
        label, m_state->mHongBaoTime,
        [weak](host::Node& l, int64_t left) {
            if (auto s = weak.lock())
                s->mHongBaoTime = left;
            if (auto* t = dynamic_cast<host::Text*>(&l))
                t->setString(hongbaoClock(left));
        },
        [weak](host::Node& l) {
            if (auto s = weak.lock())
                s->mHongBaoTime = 0;
            if (auto* t = dynamic_cast<host::Text*>(&l))
                t->setString(hongbaoClock(0));
        });
}

void GuildHongbaoPage::onGot(const nlohmann::json& body) {
    // A missing or negative amount shows as 0; a minus sign comes before 0 in the character order
    // and has no cell in the atlas.
    if (m_state->mHongBaoGot)
        m_state->mHongBaoGot->setString(
            std::to_string(std::max<int64_t>(0, ScriptPanel::integer(body, "vcoin").value_or(0))));
}

void GuildHongbaoPage::onRedPoint(const nlohmann::json& body) {
    auto grab = HudPart::find<host::Widget>(m_root, "btn_grab_hongbao");
    const bool on = ScriptPanel::flag(body, "showRedPoint");
    if (on)
        util::addHaloToButton(grab, kHongbaoHalo);
    else
        util::removeHaloFromButton(grab);
}

void GuildHongbaoPage::onLogs(const NotifyEvent& event) {
    // The full log replaces the stored one. If logs is missing or no array, the list stays empty
    // and the table is drawn with no rows.
    m_state->mHongBaoLogs.clear();
    auto logs = event.fields.find("logs");
    if (logs != event.fields.end() && logs->is_array())
        for (const auto& e : *logs)
            if (e.is_object())
                m_state->mHongBaoLogs.push_back(e);
    // Keeps the tail, where onLog appends the newest. With a cap of 3, five entries would lose the
    // first two. The size test also keeps end minus the cap from pointing before begin.
    if (m_state->mHongBaoLogs.size() > kLogCap)
        m_state->mHongBaoLogs.erase(m_state->mHongBaoLogs.begin(),
                                    m_state->mHongBaoLogs.end() - static_cast<std::ptrdiff_t>(kLogCap));
    drawLogs();
}

void GuildHongbaoPage::onLog(const NotifyEvent& event) {
    auto log = event.fields.find("log");
    if (log == event.fields.end() || !log->is_object())
        return;
    auto& logs = m_state->mHongBaoLogs;
    logs.push_back(*log);
    // One entry was added to a log that was within the cap, so dropping one restores it.
    if (logs.size() > kLogCap)
        logs.erase(logs.begin());
    drawLogs();
}

void GuildHongbaoPage::drawLogs() {
    if (!m_list)
        return;
    ScriptPanel::reloadList(
        *m_list, static_cast<int64_t>(m_state->mHongBaoLogs.size()), [this](host::Widget& cell, int64_t row) {
            const auto& logs = m_state->mHongBaoLogs;
            if (row < 1 || row > static_cast<int64_t>(logs.size()))
                return;
            auto rich = std::dynamic_pointer_cast<UIRichLabel>(cell.getChildByName(kHongbaoRowText));
            // A cell gets its label once; later fills only replace the text and position.
            if (!rich) {
                UIRichLabel::Options o;
                o.size = {kHongbaoRowWidth, kHongbaoRowHeight};
                o.anchor = {0, 0.5f};
                o.linkSource = util::LinkSource::Player;
                rich = UIRichLabel::create(o);
                rich->setName(kHongbaoRowText);
                cell.addChild(rich);
            }
            rich->setPosition(10, cell.getContentSize().height * 0.6f);
            rich->setRichLabel(logMarkup(logs[static_cast<size_t>(row - 1)]), std::string(PanelGuild::kModule),
                               kHongbaoRowFont);
        });
}
