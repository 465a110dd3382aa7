/*
 * Plays a draw among twelve signs: the target is chosen locally, a card is animated to its slot,
 * and the index is then sent. reqData stores each answer and initDate splits the signs into lit
 * and unlit, the two lists that draw and nextRate work from. The animation is two repeating
 * actions run one after the other on the card, initsmallmapGhosts for the turn and MoveXiaoguo for
 * the flight, and m_isbutton stays false until the second ends. m_infoConf has a fixed layout that
 * several methods index into: the header at 0, the signs at 1 to 12, the suit's rows after them.
 */
#include "app/panels/growth/PanelConstellation.h"

#include "app/ui/CellLayout.h"
#include "app/ui/TipsRequest.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/AttrList.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kConstellationFace = "PanelConstellation_bj";
constexpr const char* kConstellationBack = "PanelConstellation_bj13";
constexpr const char* kConstellationCatcher = "att_catcher";
constexpr float kConstellationFaceScale = 0.65f;
// The catcher around the fold-out: a square reaching well past the screen on every side.
constexpr float kConstellationCatcherSize = 2048, kConstellationCatcherOffset = -700;

constexpr int64_t kConstellationLit = 0xFF0000;
constexpr int64_t kConstellationDim = 0xC3C3C5;
constexpr int64_t kConstellationSuit = 0x14FF00;

// The order defines the sign numbers: element k - 1 names sign k, whose widgets are fp_k and xz_k
// and whose list row is m_infoConf[k].
const std::array<const char*, PanelConstellation::kSigns> kConstellationSigns = {
    "星座·【水瓶座】", "星座·【双鱼座】", "星座·【白羊座】", "星座·【金牛座】", "星座·【双子座】", "星座·【巨蟹座】",
    "星座·【狮子座】", "星座·【处女座】", "星座·【天秤座】", "星座·【天蝎座】", "星座·【射手座】", "星座·【摩蝎座】"};

std::string constellationNumbered(const char* prefix, int64_t n) {
    return prefix + std::to_string(n);
}

std::string constellationHeader(size_t lit) {
    // The 12 is written out here, so it has to change together with kSigns.
    return "星座套装(" + std::to_string(lit) + "/12)";
}

// Gives 14 rows: the header, twelve signs and the suit's caption. initDate overwrites rows 0 to 12
// in place, so dropping or reordering any of them would break its indexes.
std::vector<PanelConstellation::InfoRow> constellationRowsAtOpening() {
    std::vector<PanelConstellation::InfoRow> rows;
    // The count of 1 only stands until initDate writes the real one.
    rows.push_back({constellationHeader(1), kConstellationLit});
    for (const char* sign : kConstellationSigns)
        rows.push_back({sign, kConstellationLit});
    rows.push_back({"集齐套装激活以下属性", kConstellationSuit});
    return rows;
}

} // namespace

PanelConstellation::PanelConstellation() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) { reqData(body); });
}

host::WidgetPtr PanelConstellation::initView(const NotifyEvent& record) {
    (void)record;
    m_time = 0;
    // If the view was closed in the middle of a draw, its actions ended with it and MoveXiaoguo
    // never set this back. Without the reset the draw button would stay dead in the next view.
    m_isbutton = true;
    m_move = 0;
    m_rand = 0;
    // Goes together with the rebuilt m_infoConf below: the fresh rows lack the suit's attributes,
    // and reqData appends them only while this is true.
    m_isattr = true;
    m_ismaterials = 0;
    m_datalist = nlohmann::json::array();
    m_randatat.clear();
    m_randataf.clear();
    m_infoConf = constellationRowsAtOpening();
    auto root = loadView();
    if (!root)
        return nullptr;
    m_paneldatalist = find<UITableView>("paneldatalist");
    m_attPanel = find("att_panel");
    m_xuanz = find("draw");

    for (int k = 1; k <= kSigns; ++k) {
        auto face = find(constellationNumbered("fp_", k));
        if (!face)
            continue;
        face->setScale(kConstellationFaceScale);
        face->setTouchEnabled(true);
        face->addTouchEventListener([this, k](host::Widget&, host::TouchEventType phase) {
            if (phase == host::TouchEventType::Ended)
                showTips(k);
        });
    }

    if (m_attPanel) {
        m_attPanel->setTouchEnabled(true);
        auto catcher = host::Widget::create();
        catcher->setName(kConstellationCatcher);
        catcher->setContentSize({kConstellationCatcherSize, kConstellationCatcherSize});
        catcher->setAnchorPoint({0, 0});
        // With its corner at -700, the square covers -700 to 1348 on both axes of the fold-out.
        catcher->setPosition(kConstellationCatcherOffset, kConstellationCatcherOffset);
        catcher->setTouchEnabled(true);
        catcher->addTouchEventListener([this](host::Widget&, host::TouchEventType phase) {
            if (phase == host::TouchEventType::Ended)
                showFoldOut(false);
        });
        // Behind the fold-out's own content, which keeps its taps.
        m_attPanel->addChild(catcher, -10);
    }
    if (auto suit = find("Buttontz"))
        UIRedPoint::addUIPoint(suit, [this](host::Widget&, host::TouchEventType) {
            showFoldOut(!(m_attPanel && m_attPanel->isVisible()));
        });
    if (auto button = find("Button"))
        UIRedPoint::addUIPoint(button, [this](host::Widget&, host::TouchEventType) { draw(); });
    return root;
}

void PanelConstellation::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqData");
}

const nlohmann::json* PanelConstellation::entry(int64_t sign) const {
    // Signs count from 1. The result can be null, which every caller has to check before use.
    return at(m_datalist, sign);
}

void PanelConstellation::reqData(const nlohmann::json& body) {
    // Entries past the twelfth sign have no card.
    m_datalist = nlohmann::json::array();
    if (const nlohmann::json* data = list(body, "data"))
        for (size_t i = 0; i < data->size() && i < static_cast<size_t>(kSigns); ++i)
            m_datalist.push_back((*data)[i]);
    m_ismaterials = number(body, "ismaterials").value_or(0);

    // The suit's attributes are appended once per view, since later answers would otherwise repeat
    // them. The flag drops after the first answer even if it carried no rows.
    if (m_isattr) {
        const auto it = body.find("buffinfo");
        if (auto rows = util::BUffAttclearup(it == body.end() ? nlohmann::json() : *it))
            for (const auto& [label, value] : *rows)
                m_infoConf.push_back({label + value, kConstellationSuit});
        m_isattr = false;
    }

    if (auto box = find("item_box")) {
        ItemSlotParam p;
        p.parent = box;
        // The item shown comes from the first sign's record, the same one draw takes the cost
        // from. Without a positive id the slot is still requested, with just its parent set.
        if (const nlohmann::json* first = entry(1); first && first->is_object()) {
            const auto item = first->find("item");
            if (auto id = item == first->end() ? std::nullopt : ScriptPanel::int32(*item); id && *id > 0) {
                p.typeId = *id;
                p.num = ItemCount(number(*first, "num").value_or(0));
            }
        }
        UIItem::getItem(p);
    }
    // Runs after the suit's rows are appended, because the table takes its row count from
    // m_infoConf.
    initDate();
}

void PanelConstellation::initDate() {
    m_randatat.clear();
    m_randataf.clear();
    // A sign is lit when its lingqu is above 0; a missing one counts as unlit. Values of 1, 0, 1
    // give m_randatat {1, 3} and m_randataf {2}, and a header count of 2.
    for (size_t i = 0; i < m_datalist.size(); ++i) {
        const int64_t k = static_cast<int64_t>(i) + 1;
        const auto lingqu = number(m_datalist[i], "lingqu");
        const bool lit = lingqu && *lingqu > 0;
        (lit ? m_randatat : m_randataf).push_back(k);
        if (auto face = find(constellationNumbered("fp_", k)))
            face->setVisible(lit);
        // k needs no shift here, as row 0 is the header. reqData's cut at kSigns keeps it within
        // the rows made at opening.
        m_infoConf[static_cast<size_t>(k)].colour = lit ? kConstellationLit : kConstellationDim;
    }
    m_infoConf[0] = {constellationHeader(m_randatat.size()), kConstellationLit};

    if (m_paneldatalist)
        m_paneldatalist->reloadData(
            static_cast<double>(m_infoConf.size()),
            [this](host::Widget& cell) {
                CellLayout::prepare(cell);
                updateListShop(cell, UITableView::entryIndexOf(cell));
            },
            std::nullopt, false);

    // Rates are in ten-thousandths, so dividing by 100 gives a percentage: 2500 shows as 25%. The
    // lists must be split before this, as nextRate counts the lit signs.
    setText("info10", "当前成功率:" + util::numberText(nextRate() / 100) + "%");
}

// The number of lit signs selects the entry, not which signs they are: with any four lit, the rate
// is read from the fifth entry.
double PanelConstellation::nextRate() const {
    // With every sign lit there is no next activation.
    const nlohmann::json* next = entry(static_cast<int64_t>(m_randatat.size()) + 1);
    const double p = next ? number(*next, "probability").value_or(0) : 0;
    // A rate outside the scale is pulled to 0 or 10000, which keeps the percentage shown within 0
    // to 100.
    return std::clamp(p, 0.0, static_cast<double>(kRateScale));
}

void PanelConstellation::updateListShop(host::Widget& cell, int64_t row) const {
    auto label = HudPart::find<host::Text>(cell.shared_from_this(), "attinfo");
    if (!label)
        return;
    // Rows count from 1, unlike m_infoConf. An index outside the list blanks the label so that the
    // cell does not keep an earlier text.
    if (row < 1 || static_cast<size_t>(row) > m_infoConf.size()) {
        label->setString("");
        return;
    }
    const InfoRow& r = m_infoConf[static_cast<size_t>(row - 1)];
    label->setString(r.text);
    label->setTextColor(game::getColor4(r.colour));
}

void PanelConstellation::showFoldOut(bool shown) {
    if (m_attPanel)
        m_attPanel->setVisible(shown);
}

void PanelConstellation::showTips(int sign) const {
    const nlohmann::json* e = entry(sign);
    if (!e || !e->is_object())
        return;
    const auto typeId = e->find("typeId");
    if (typeId == e->end())
        return;
    TipsRequest tips;
    tips.visible = true;
    // An id that int32 cannot deliver leaves this empty, and then no event is dispatched.
    tips.typeId = ScriptPanel::int32(*typeId);
    if (tips.typeId)
        NetClient.dispatchEvent(tips.toEvent());
}

void PanelConstellation::draw() {
    // Before the first answer there is neither a cost nor a rate to draw with.
    const nlohmann::json* first = entry(1);
    if (!first)
        return;
    // Checked before the list of unlit signs, so a player short of materials gets this message
    // even when every sign is lit. A record without num costs 0.
    if (m_ismaterials < number(*first, "num").value_or(0)) {
        NetClient.alertLocalMsg("材料不足！", "alert");
        return;
    }
    showFoldOut(false);
    if (m_randataf.empty()) {
        NetClient.alertLocalMsg("所有星座已激活！", "alert");
        return;
    }
    if (!m_isbutton || !m_xuanz)
        return;
    // Set only after all the early returns, since none of them would set it back. From here on
    // further presses return above until MoveXiaoguo finishes.
    m_isbutton = false;

    // A roll within the rate picks from the unlit signs, any other from the lit ones. At a rate of
    // 2500 the rolls 1 to 2500 succeed, a quarter of them; at 0 none does and at 10000 all do.
    const int64_t r = host::Clock::randomInt(1, kRateScale);
    const std::vector<int64_t>* pool = static_cast<double>(r) <= nextRate() ? &m_randataf : &m_randatat;
    // Nothing lit yet: a draw that misses still lands on an unlit sign.
    if (pool->empty())
        pool = pool == &m_randataf ? &m_randatat : &m_randataf;
    // m_randataf was found non-empty above, so after the swap the pool has at least one sign and
    // the range 1 to size is valid.
    const int64_t pick = host::Clock::randomInt(1, static_cast<int64_t>(pool->size()));
    m_rand = (*pool)[static_cast<size_t>(pick - 1)];
    m_time = 0;
    repeatStep(&PanelConstellation::initsmallmapGhosts);
}

// The step runs at once and then after every kTick, until it calls stopAllActions itself. m_xuanz
// must not be null here; draw checks that before the first step.
void PanelConstellation::repeatStep(void (PanelConstellation::*step)()) {
    // The steps are the card's actions: they end with the screen's widgets.
    m_xuanz->runAction(host::RepeatForever::create(host::Sequence::create(
        {host::CallFunc::create([this, step] { (this->*step)(); }), host::DelayTime::create(kTick)})));
}

void PanelConstellation::initsmallmapGhosts() {
    // m_time doubles as the card's horizontal scale. It falls from 0 by 0.03 a step, so the card
    // widens mirrored from edge-on to -0.99 after 33 steps, and the 34th passes -1 and ends the
    // turn.
    m_time -= kFlipStep;
    if (m_time >= -1) {
        m_xuanz->setScaleX(static_cast<float>(m_time));
        return;
    }
    m_time = -1;
    // Must come before the flight's repeatStep below: stopAllActions does not tell the two actions
    // apart and would end the flight as well.
    m_xuanz->stopAllActions();
    m_xuanz->setScaleX(-1);
    if (auto card = std::dynamic_pointer_cast<host::ImageView>(m_xuanz))
        card->loadTexture(constellationNumbered(kConstellationFace, m_rand), host::TextureResType::Plist);
    // This direct call is the first of the 50 flight steps. The repeated action does the other 49
    // and then the one that takes the card home.
    MoveXiaoguo();
    repeatStep(&PanelConstellation::MoveXiaoguo);
}

void PanelConstellation::MoveXiaoguo() {
    host::Vec2 offset{0, 0};
    host::Node* parent = m_xuanz->getParent();
    // The slot's centre is converted through world space because the slot and the card may have
    // different parents. Without the slot the offset stays 0, and the card waits in place for the
    // same number of steps.
    if (auto slot = find(constellationNumbered("xz_", m_rand)); slot && parent) {
        const host::Size s = slot->getContentSize();
        const host::Vec2 centre = parent->convertToNodeSpace(slot->convertToWorldSpace({s.width / 2, s.height / 2}));
        offset = centre - m_xuanz->getPosition();
    }
    ++m_move;
    if (m_move <= kFlights) {
        // The offset is measured anew at each step, so the card slows down as it nears the slot:
        // from 100 away it has 90, 81 and 72.9 left. After 50 steps about half a percent of the
        // distance remains.
        m_xuanz->setPosition(m_xuanz->getPosition() + offset * 0.1f);
        return;
    }
    m_xuanz->stopAllActions();
    m_xuanz->setPosition(kHomeX, kHomeY);
    // Without this the next flight would start above kFlights and go home on its first step.
    m_move = 0;
    m_isbutton = true;
    if (auto card = std::dynamic_pointer_cast<host::ImageView>(m_xuanz))
        card->loadTexture(kConstellationBack, host::TextureResType::Plist);
    // Sent only when the flight is over. m_rand keeps the drawn sign until the next draw replaces
    // it.
    send("avatar", {{"index", m_rand}});
}
