/*
 * Adds tiers to the star-raising screen: look buttons, a preview of the next tier, an attribute
 * switch and two pages of rows sent by the server. What is particular to one screen sits in a
 * Track, so the second constructor can run the same code with other names, layouts and lists. The
 * base hands a level to drawTier, which stores it in m_level and derives the tier that drives
 * labels and preview. The pages open when "senderData" or "senderData2" arrives, and switchLine
 * later judges ownership from the stored level.
 */
#include "app/panels/looks/PanelCheng.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/PlayAudio.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

#include <utility>

namespace {

// Built once, on the first call, and kept for the life of the program, so the reference handed out
// stays valid.
const StarUpScreen::Member& chengMember() {
    static const StarUpScreen::Member m = [] {
        StarUpScreen::Member r;
        r.module = "PanelCheng";
        r.path = "gui.PanelCheng.handlePanelData";
        r.levelCmd = "updateCheng";
        r.dataRequest = "reqChengData";
        r.starUp = "reqChengShenJi";
        r.material = "chsuipian";
        r.closesKey = PanelCheng::kKey;
        r.ownedText = "拥有称号石:";
        r.neededText = "本次升星消耗:";
        r.countSuffix = "个";
        r.fallback = {71104, "君临天下"};
        r.floorEffect = 50028;
        r.extra = StarUpScreen::StandingEffect{"chengEff", 50028};
        r.touchImage = "imgcheng";
        return r;
    }();
    return m;
}

void chengSetText(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto t = HudPart::find<host::Text>(root, name))
        t->setString(value);
}

} // namespace

const PanelCheng::Track& PanelCheng::titleTrack() {
    // The values are matched to Track's fields by position, so their order must follow its
    // declaration. The looks, the tier names and the previews run in parallel, ten each to match
    // the tier count: place 0 holds "baqi", its button title and effect 71104. A new tier needs an
    // entry in each of the three and a higher count.
    static const Track t{
        chengMember(),
        kKey,
        10,
        {"baqi", "ziba", "didao", "jiuwu", "zuiq", "yongh", "rongy", "zongh", "yongb", "qunx"},
        {"君临天下", "独霸一方", "气吞山河", "名声鹊起", "我命由我", "纵横四海", "所向披靡", "天下无双", "武道至尊",
         "傲视群雄"},
        {{71104, "1阶"},
         {71202, "2阶"},
         {71204, "3阶"},
         {71212, "4阶"},
         {71407, "5阶"},
         {71215, "6阶"},
         {71408, "7阶"},
         {71410, "8阶"},
         {71411, "9阶"},
         {71409, "10阶"}},
        "img_cheng_view",
        "imgcheng",
        "uilayout/PanelCheng_buy.uif",
        "uilayout/PanelCheng_biao.uif",
        "您没有当前称号！",
        {"<font color=#E7BA52 size=18>称号提升</font>",
         "<font color=#00ff00>1.称号提升:</font>使用称号石提升称号可获得属性加成",
         "<font color=#00ff00>2.称号装备:</font>称号每一阶升满10星获得当前阶位称号装备",
         "<font color=#00ff00>3.材料获取:</font>材料副本、BOSS爆出、购买",
         "<font color=#00ff00>4.称号切换:</font>称号切换界面可切换已拥有的称号外观！"},
    };
    return t;
}

PanelCheng::PanelCheng() : PanelCheng(titleTrack()) {}

PanelCheng::PanelCheng(const Track& track)
    : StarUpScreen(track.star), m_track(track),
      m_buyRows(BuyPageOptions{{},
                               "vcion",
                               "outline(0e0600,1)",
                               [this](int64_t index, const nlohmann::json&) {
                                   // Choosing a row on the first page only sends the request; the
                                   // page itself is left as it is.
                                   send("reqBuyys", {{"params", {{"index", index}}}});
                               }}),
      m_switchRows(BuyPageOptions{{}, "vcion", "outline(0e0600,1)", [this](int64_t index, const nlohmann::json&) {
                                      send("reqBuyys2", {{"params", {{"index", index}}}});
                                      // The line on the switch page is rewritten at once from the
                                      // level already held, without waiting for an answer to the
                                      // request just sent.
                                      switchLine(index);
                                  }}) {
    on("senderData", [this](const nlohmann::json& body) { initBuy(body); });
    on("senderData2", [this](const nlohmann::json& body) { initBuy2(body); });
    // The message is accepted and changes nothing on this screen.
    on("checkRedPoint", [](const nlohmann::json&) {});
}

host::WidgetPtr PanelCheng::initView(const NotifyEvent& record) {
    // The base loads the view first; the buttons bound below are looked up in it, so the order
    // matters.
    auto root = StarUpScreen::initView(record);
    if (!root)
        return nullptr;
    bindButtons();
    bindHoldTips(find("btn_info"), m_track.help);
    PlayAudio::play(kWelcome);
    return root;
}

void PanelCheng::bindButtons() {
    UIRedPoint::addUIPoint(find("btn_jiaose"), [this](host::Widget&, host::TouchEventType) {
        // The other panel is opened before this one is closed. The close names the track's key, so
        // a screen built on another track closes itself and not the title panel.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", kSheetKey}}));
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", m_track.key}}));
    });
    UIRedPoint::addUIPoint(find("btn_allattr"), [this](host::Widget&, host::TouchEventType) { toggleAttributes(); });
    UIRedPoint::addUIPoint(find("btnBuyTu"), [this](host::Widget&, host::TouchEventType) {
        // The press opens nothing by itself: the page appears when "senderData" comes in and
        // initBuy shows it. The button after this one does the same through "senderData2" and
        // initBuy2.
        send("reqBuyData", {{"params", nlohmann::json::object()}});
    });
    UIRedPoint::addUIPoint(find("btnBuyTu2"), [this](host::Widget&, host::TouchEventType) {
        send("reqBuyData2", {{"params", nlohmann::json::object()}});
    });
    // Owned or not, a look button asks for its look: the server decides.
    for (size_t t = 0; t < m_track.looks.size(); ++t)
        UIRedPoint::addUIPoint(
            find("btn_" + std::to_string(t + 1)),
            [this, action = m_track.looks[t]](host::Widget&, host::TouchEventType) { send(action); });
}

void PanelCheng::onScreenOpen(const NotifyEvent& record) {
    StarUpScreen::onScreenOpen(record);
    send("checkRedPoint");
}

// The level is stored before any return, since switchLine needs it even when nothing is drawn.
// Below 1 the labels and preview stay as they are.
void PanelCheng::drawTier(int64_t level) {
    m_level = level;
    if (level < 1)
        return;
    auto tier = tierOf(level, m_track.tiers);
    if (!tier) {
        showLastPicture();
        return;
    }
    setbtn(*tier);
    // The preview is of the tier to come: at tier 3 of 10 it shows tier 4, while tier 10 has none
    // after it and gets the last picture.
    if (*tier < m_track.tiers)
        showPreview(*tier);
    else
        showLastPicture();
}

// At tier 3 the buttons btn_1 to btn_3 take the names at places 0 to 2 with the owned suffix. The
// second bound keeps the loop inside the name list should it be shorter than the tier.
void PanelCheng::setbtn(int64_t tier) {
    // Labels are only added: a button above the tier keeps its title while the screen is open.
    for (int64_t t = 1; t <= tier && t <= static_cast<int64_t>(m_track.tierNames.size()); ++t)
        setText("btn_" + std::to_string(t), m_track.tierNames[static_cast<size_t>(t - 1)] + kOwned);
}

void PanelCheng::showPreview(int64_t tier) {
    const int64_t next = tier + 1;
    if (next < 1 || next > static_cast<int64_t>(m_track.previews.size()))
        return;
    const EffectRecord& record = m_track.previews[static_cast<size_t>(next - 1)];
    // The effect starts only when the previewed tier changes, so stars gained within a tier do not
    // restart it. From tier 1, next is 2 and previews[1] gives effect 71202 with the label "2阶";
    // the label is written on each call.
    if (m_preview != next) {
        m_preview = next;
        playInBox(find("contentBox1"), kPreviewSprite, record.resNei);
    }
    setText("labGhName2", record.name);
}

void PanelCheng::showLastPicture() {
    // The sprite is looked up as a child of the view the track names, for the title track
    // "imgcheng" under "img_cheng_view".
    auto sprite = childSprite(find(m_track.lastView), m_track.lastSprite);
    util::loadLatePicture(sprite, kLastPicture);
}

void PanelCheng::toggleAttributes() {
    // Flips between 1 and 0. At 1 the current attributes show; at 0 the next ones show and the
    // button is highlighted, so the two blocks are not visible together after a press.
    m_pressed = 1 - m_pressed;
    if (auto cur = find("curContent"))
        cur->setVisible(m_pressed == 1);
    if (auto next = find("nextContent"))
        next->setVisible(m_pressed == 0);
    if (auto button = find("btn_allattr"))
        button->setHighlighted(m_pressed == 0);
}

// Loads the page on first use and reuses it afterwards; held tells the two cases apart and belongs
// to the caller, one per page. Returns null when the screen has no view or the layout does not
// load, and then no rows are drawn.
host::WidgetPtr PanelCheng::showPage(std::weak_ptr<host::Widget>& held, const std::string& layout, BuyPage& rows,
                                     const nlohmann::json& body) {
    auto root = view();
    if (!root)
        return nullptr;
    auto page = held.lock();
    if (host::Node::isNull(page)) {
        page = UILayoutLoader::load(layout);
        if (!page)
            return nullptr;
        // The page covers the screen: taps on it never reach the buttons beneath.
        page->setTouchEnabled(true);
        root->addChild(page);
        held = page;
        // Every money label a page holds follows the amounts, whichever of them it carries.
        followMoneyLabels(events(), page,
                          {{"lblcoin", MoneyField::VCoin},
                           {"lblbindcoin", MoneyField::VCoinBind},
                           {"lblVcoin", MoneyField::VCoin},
                           {"lblMoney", MoneyField::GameMoney}});
        // The handler hangs on a button inside the page, so a strong pointer here would make the
        // page keep itself alive.
        std::weak_ptr<host::Widget> weak = page;
        UIRedPoint::addUIPoint(HudPart::find<host::Widget>(page, "btnback"),
                               [weak](host::Widget&, host::TouchEventType) {
                                   // Going back only hides the page. The node stays under the
                                   // screen, and the next reply shows it again with its wiring
                                   // intact.
                                   if (auto p = weak.lock(); !host::Node::isNull(p))
                                       p->setVisible(false);
                               });
    }
    page->setVisible(true);
    const nlohmann::json* data = list(body, "data");
    // A reply without "data" is shown as an empty array, so rows of an earlier reply do not pass
    // for current ones.
    if (auto listView = HudPart::find<UITableView>(page, "listBuy"))
        rows.show(*listView, data ? *data : nlohmann::json::array());
    return page;
}

void PanelCheng::initBuy(const nlohmann::json& body) {
    // Has to be read before showPage, which fills m_buyPage; read afterwards it would be false and
    // the charge button would never get its listener. The flag is true again if the page was
    // destroyed and has to be loaded anew.
    const bool first = host::Node::isNull(m_buyPage.lock());
    auto page = showPage(m_buyPage, m_track.buyLayout, m_buyRows, body);
    if (!page)
        return;
    if (first)
        GameEvent::addClickEventListener(HudPart::find<host::Widget>(page, "btnChongZhi"), [](host::Widget&) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", kChargeKey}}));
        });
}

void PanelCheng::initBuy2(const nlohmann::json& body) {
    showPage(m_switchPage, m_track.switchLayout, m_switchRows, body);
}

void PanelCheng::switchLine(int64_t row) {
    auto page = m_switchPage.lock();
    if (host::Node::isNull(page))
        return;
    // The range checks come first because row - 1 indexes the names. Row 1 is owned from any level
    // above 0, row 3 from a level above 2 * kLevelsPerTier, that is, once the third tier has been
    // entered. A row out of range gets the track's not-owned text.
    const bool owned = row >= 1 && row <= m_track.tiers && row <= static_cast<int64_t>(m_track.tierNames.size()) &&
                       m_level > kLevelsPerTier * (row - 1);
    chengSetText(page, "lbl1", owned ? m_track.tierNames[static_cast<size_t>(row - 1)] + kWorn : m_track.notOwned);
}
