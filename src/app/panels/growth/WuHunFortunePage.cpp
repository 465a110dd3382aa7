/*
 * Plays one fortune draw from the click to the shown result. build places the widgets and binds
 * the buttons; a draw or redraw click takes m_locked and sends its request, and the shuffle starts
 * once startYaoAction or startGaiYunAction is called. Shuffle steps chain through stepDone until
 * their budget is spent, then the reveal chain ends in revealEnd. Result and animation may finish
 * in either order: updateShowInfo stores the record in m_qqdata and revealEnd draws it, or, when
 * none is stored yet, sets m_resultLate so that the next updateShowInfo draws it. Widgets are
 * looked up by name under m_root, so build comes first.
 */
#include "app/panels/growth/WuHunFortunePage.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace {

// Name of the child that carries the number picture, on the big front stick and on the six result
// slots alike.
constexpr const char* kFortuneFaceName = "imglbl";

// Takes a label or a button, so callers need not know which kind the layout uses. A null node or
// any other kind fails both casts and nothing happens.
void fortuneText(const host::NodePtr& node, const std::string& value) {
    if (auto* label = dynamic_cast<host::Text*>(node.get()))
        label->setString(value);
    else if (auto* button = dynamic_cast<host::Button*>(node.get()))
        button->setTitleText(value);
}

void fortunePicture(const host::NodePtr& node, const std::string& frame) {
    if (auto* image = dynamic_cast<host::ImageView*>(node.get()))
        image->loadTexture(frame, host::TextureResType::Plist);
}

void fortuneShow(const host::NodePtr& node, bool shown) {
    if (!host::Node::isNull(node))
        node->setVisible(shown);
}

// The draw buttons' halo pulses at 0.8 of its size.
void fortuneHalo(const host::WidgetPtr& button, const char* picture, bool on) {
    // Callers pass lookups straight in, so a button the layout lacks ends here.
    if (host::Node::isNull(button))
        return;
    if (!on) {
        util::removeHaloFromButton(button);
        return;
    }
    util::addHaloToButton(button, picture);
    // The claim button's halo keeps the size it was made with; the scaling below is for the draw
    // halo alone.
    if (std::string_view(picture) != WuHunFortunePage::kDrawHalo)
        return;
    if (auto halo = button->getChildByName("img_bln"))
        halo->setScale(WuHunFortunePage::kHaloScale);
}

// A slot value: a whole number, anything else an empty slot.
int64_t fortuneSlotValue(const nlohmann::json& v) {
    auto d = ScriptPanel::number(v);
    return d ? util::wholeNumber(*d).value_or(0) : 0;
}

void fortuneSend(const char* action) {
    HudPart::sendScript(WuHunFortunePage::kPath, {{"actionid", action}});
}

} // namespace

// Row n - 1 is place n, and the sticks walk the places in number order, so the order of the rows
// is the path. The scales grow from 0.6 at the back to 0.9 at the front, and the reveal's closing
// scale of 0.9 has to agree with row 4.
const std::array<WuHunFortunePage::StickPlace, WuHunFortunePage::kSticks>& WuHunFortunePage::itemPos() {
    static const std::array<StickPlace, kSticks> places{{
        {415, 407, 0.6f},
        {545, 385, 0.7f},
        {670, 249.49f, 0.8f},
        {415, 158.09f, 0.9f},
        {160, 249.49f, 0.8f},
        {285, 385, 0.7f},
    }};
    return places;
}

const std::vector<std::string>& WuHunFortunePage::despTable() {
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=18>规则说明：</font>",
        "<font color=#f1e8d0>1、求签每天可求签3次</font>",
        "<font color=#f1e8d0>2、求签每天可免费改运10次</font>",
        "<font color=#f1e8d0>3、免费改运次数用完之后，可以消耗金币继续改运</font>",
        "<font color=#f1e8d0>4、求签求到鸿运签才能获得奖励</font>",
        "<font color=#f1e8d0>5、鸿运签个数越多，获得的奖励越丰厚</font>",
        "<font color=#f1e8d0>6、鸿运签每天24：00整重置，请及时领取奖励</font>",
        "<font color=#ff0000>7、一键求满消耗10万金币求签次数1次直接获得满武魂值</font>",
    };
    return lines;
}

// Null once the page widget is gone, which startQiuQian tests before it begins a shuffle.
host::WidgetPtr WuHunFortunePage::root() const {
    auto p = m_root.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

host::WidgetPtr WuHunFortunePage::node(const std::string& name) const {
    return HudPart::find<host::Widget>(root(), name);
}

void WuHunFortunePage::build(host::Widget& page) {
    auto self = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
    m_root = self;
    util::asyncload(self, "qiuqianBg", kBackground);

    auto result = node("animalPage");
    for (int i = 1; i <= kSticks; ++i) {
        const StickPlace& at = itemPos()[static_cast<size_t>(i - 1)];
        if (auto stick = HudPart::find<host::Widget>(result, "imgAct" + std::to_string(i))) {
            stick->setPosition(at.x, at.y);
            stick->setScale(at.scale);
            // The tag holds the place a stick stands on. -1 means it has not moved yet, and
            // playQiuQianAnim then takes the stick's own number as its place.
            stick->setTag(-1);
        }
        if (auto slot = HudPart::find<host::Widget>(result, "s_imgAct" + std::to_string(i)))
            slot->setScale(kSlotScale);
    }

    bindHoldTips(node("labDesp"), despTable());

    std::weak_ptr<WuHunFortunePage> weak = weak_from_this();
    // Each listener holds this object weakly: a click after the object has gone does nothing, and
    // the widgets do not keep it alive.
    const auto bind = [&](const char* name, std::function<void(WuHunFortunePage&)> act) {
        GameEvent::addClickEventListener(node(name), [weak, act = std::move(act)](host::Widget&) {
            if (auto page = weak.lock())
                act(*page);
        });
    };
    bind("btnQiuqian", [](WuHunFortunePage& p) { p.clickDraw("reqStartYao"); });
    // Does not go through clickDraw, so this button neither checks nor takes m_locked.
    bind("btnFull", [](WuHunFortunePage&) { fortuneSend("reqStartFull"); });
    bind("btnGaiYun", [](WuHunFortunePage& p) { p.clickDraw("reqStartGaiYun"); });
    bind("btnLing", [](WuHunFortunePage& p) { p.clickClaim(); });

    fortuneSend("reqYaoYaoLeTimes");
}

// Draw and redraw share one lock, taken before the request goes out, so a second press of either
// sends nothing. It is released in revealEnd, in updateShowInfo for a late result, or by
// setBtnEnable.
void WuHunFortunePage::clickDraw(const char* action) {
    if (m_locked)
        return;
    m_locked = true;
    fortuneSend(action);
}

void WuHunFortunePage::clickClaim() {
    // With all six sticks lucky there is nothing better to wait for and the claim goes out at
    // once. With fewer, 5 for example, the player is asked first.
    if (m_sixNum >= kLuckyAll) {
        fortuneSend("reqLingWuHun");
        return;
    }
    NotifyEvent ask(Notify::EVENT_SHOW_TIPS,
                    {{"str", "confirm"}, {"lblConfirm", kClaimQuestion}, {"btnConfirm", "是"}, {"btnCancel", "否"}});
    // The tip may outlive the screen: its answer reaches nothing of it.
    ask.setRef("confirmCallBack", std::function<void()>([] { fortuneSend("reqLingWuHun"); }));
    NetClient.dispatchEvent(ask);
}

// The message goes out even when startQiuQian then returns at once because a shuffle is still
// running.
void WuHunFortunePage::startYaoAction() {
    fortuneSend("startChouQian");
    startQiuQian();
}

void WuHunFortunePage::startGaiYunAction() {
    fortuneSend("startGaiYun");
    startQiuQian();
}

void WuHunFortunePage::setBtnEnable() {
    m_locked = false;
}

void WuHunFortunePage::startQiuQian() {
    // A second go-ahead while the sticks still move would run two chains on them.
    if (m_playing || !root())
        return;
    m_playing = true;
    // Cleared at the start so that a record arriving during the shuffle is just stored, and
    // revealEnd draws it after the stick has turned.
    m_resultLate = false;
    fortuneShow(node("normalPage"), false);
    fortuneShow(node("animalPage"), true);
    playQiuQianAnim(kStepSeconds);
}

// Moves each stick one place on and counts the moves started; stepDone counts them down again, so
// the next step waits for the slowest stick. Place 6 wraps to place 1: 6 % 6 + 1 = 1, while 3 % 6
// + 1 = 4.
void WuHunFortunePage::playQiuQianAnim(double seconds) {
    auto result = node("animalPage");
    std::weak_ptr<WuHunFortunePage> weak = weak_from_this();
    m_stepsLeft = 0;
    for (int i = 1; i <= kSticks; ++i) {
        auto stick = HudPart::find<host::Widget>(result, "imgAct" + std::to_string(i));
        if (!stick)
            continue;
        int from = stick->getTag();
        if (from < 1 || from > kSticks)
            from = i;
        const int to = from % kSticks + 1;
        const StickPlace& at = itemPos()[static_cast<size_t>(to - 1)];
        stick->setTag(to);
        ++m_stepsLeft;
        stick->runAction(host::Sequence::create({host::Spawn::create({host::MoveTo::create(seconds, {at.x, at.y}),
                                                                      host::ScaleTo::create(seconds, at.scale)}),
                                                 host::CallFunc::create([weak] {
                                                     if (auto page = weak.lock())
                                                         page->stepDone();
                                                 })}));
    }
    // Without a stick no callback would ever come, and the draw would stay locked. Going straight
    // to the reveal still reaches revealEnd.
    if (m_stepsLeft == 0) {
        m_animEndTime = kStepBudget;
        playQiuQianAnimEnd();
    }
}

void WuHunFortunePage::stepDone() {
    if (--m_stepsLeft > 0)
        return;
    // The budget counts steps, not seconds: 3 falls by 0.5 a step and reaches 0 after the sixth,
    // at about 0.6 seconds. Six steps over six places bring each stick back to its start, so stick
    // 4 is in front again for the reveal. Changing the budget, the cost or the number of sticks
    // breaks that match.
    m_animEndTime -= kStepCost;
    if (m_animEndTime > 0) {
        playQiuQianAnim(kStepSeconds);
        return;
    }
    m_animEndTime = kStepBudget;
    playQiuQianAnimEnd();
}

void WuHunFortunePage::playQiuQianAnimEnd() {
    auto stick = HudPart::find<host::Widget>(node("animalPage"), "imgAct" + std::to_string(kFrontStick));
    if (!stick) {
        revealEnd();
        return;
    }
    std::weak_ptr<WuHunFortunePage> weak = weak_from_this();
    // Wraps a member function as an action that does nothing if this object has gone by the time
    // it runs.
    const auto then = [weak](void (WuHunFortunePage::*step)()) {
        return host::CallFunc::create([weak, step] {
            if (auto page = weak.lock())
                ((*page).*step)();
        });
    };
    // The stick narrows to a tenth of its width, changes its picture while it is almost edge-on,
    // widens again and rests a second. revealEnd follows about two seconds after the start.
    stick->runAction(host::Sequence::create({host::ScaleTo::create(0.5, 0.1f, 0.9f),
                                             then(&WuHunFortunePage::revealFace), host::ScaleTo::create(0.5, 0.9f),
                                             host::DelayTime::create(1), then(&WuHunFortunePage::revealEnd)}));
}

void WuHunFortunePage::revealFace() {
    auto stick = HudPart::find<host::Widget>(node("animalPage"), "imgAct" + std::to_string(kFrontStick));
    if (!stick)
        return;
    auto face = stick->getChildByName(kFortuneFaceName);
    fortuneShow(face, true);
    fortunePicture(stick, kFaceUp);
    // The number shown is that of the record stored so far: a curNum of 4 loads "lbl_qian_4".
    // Without a record or a whole curNum the face keeps its picture.
    if (m_qqdata)
        if (auto value = ScriptPanel::whole(*m_qqdata, "curNum"))
            fortunePicture(face, kFacePrefix + std::to_string(*value));
}

// Ends the animation. The lock is released here if a record is stored; otherwise it stays taken
// until updateShowInfo brings one. The front stick is turned face down again in both cases, ready
// for the next shuffle.
void WuHunFortunePage::revealEnd() {
    m_playing = false;
    if (m_qqdata) {
        m_locked = false;
        const nlohmann::json data = *m_qqdata;
        updateQiuqianShow(data, true);
    } else {
        m_resultLate = true;
    }
    if (auto stick = HudPart::find<host::Widget>(node("animalPage"), "imgAct" + std::to_string(kFrontStick))) {
        fortunePicture(stick, kFaceDown);
        fortuneShow(stick->getChildByName(kFortuneFaceName), false);
    }
}

void WuHunFortunePage::updateShowInfo(const nlohmann::json& body) {
    updateQiuqianShow(body, false);
    // The reveal is over and had nothing to draw, so this record is drawn now and the lock it left
    // behind is released.
    if (m_resultLate && !m_playing) {
        m_resultLate = false;
        m_locked = false;
        updateQiuqianShow(body, true);
    }
}

// Starts from six zeros, so a short list leaves the rest empty: [6, 3] gives 6, 3, 0, 0, 0, 0.
// Values past the sixth are dropped.
void WuHunFortunePage::takeResult(const nlohmann::json& body) {
    m_testArr = {};
    if (const nlohmann::json* values = ScriptPanel::list(body, "curResult"))
        for (size_t i = 0; i < values->size() && i < m_testArr.size(); ++i)
            m_testArr[i] = fortuneSlotValue((*values)[i]);
}

// A missing mfgyTimes counts as 0, so the redraw then shows its price. The halo marks a free
// redraw.
void WuHunFortunePage::setRedrawPrice(const nlohmann::json& body) {
    auto redraw = node("btnGaiYun");
    const bool free = ScriptPanel::number(body, "mfgyTimes").value_or(0) > 0;
    fortuneShow(node("Panel_10"), !free);
    fortuneText(redraw, free ? "免费改运" : "金币改运");
    fortuneHalo(redraw, kDrawHalo, free);
    auto price = node("costVcoin");
    fortuneShow(price, !free);
    if (!free)
        fortuneText(price, "消耗金币: " + CellParts::numberOf(body, "needDiamond"));
}

void WuHunFortunePage::setDrawHalo(const nlohmann::json& body) {
    fortuneHalo(node("btnQiuqian"), kDrawHalo, ScriptPanel::number(body, "yuTimes").value_or(0) > 0);
}

void WuHunFortunePage::drawSlots(const nlohmann::json& body) {
    const nlohmann::json* values = ScriptPanel::list(body, "curResult");
    if (!values)
        return;
    auto result = node("animalPage");
    for (size_t i = 0; i < values->size() && i < static_cast<size_t>(kSticks); ++i) {
        auto slot = HudPart::find<host::Widget>(result, "s_imgAct" + std::to_string(i + 1));
        if (!slot)
            continue;
        // Read from m_testArr, not from the list, so takeResult must have run on the same body
        // before. Slots beyond the end of the list keep their pictures.
        const int64_t value = m_testArr[i];
        auto face = slot->getChildByName(kFortuneFaceName);
        fortuneShow(face, value > 0);
        if (value > 0)
            fortunePicture(face, kFacePrefix + std::to_string(value));
        fortunePicture(slot, value > 0 ? kFaceUp : kFaceDown);
    }
}

void WuHunFortunePage::updateQiuqianShow(const nlohmann::json& body, bool isShow) {
    if (!isShow) {
        m_qqdata = body;
        return;
    }
    takeResult(body);
    fortuneText(node("labSzNum"), CellParts::numberOf(body, "yuTimes"));
    fortuneText(node("labGetWuHun"), "+" + CellParts::numberOf(body, "curWnNum"));
    fortuneText(node("labYunNum"), CellParts::numberOf(body, "mfgyTimes"));
    setRedrawPrice(body);
    setDrawHalo(body);
    drawSlots(body);

    // Held within 0 to 6, whatever the body carries; clickClaim decides by this number.
    m_sixNum = std::clamp<int64_t>(ScriptPanel::whole(body, "sixNum").value_or(0), 0, kLuckyAll);
    auto redraw = node("btnGaiYun");
    const bool all = m_sixNum >= kLuckyAll;
    fortuneHalo(node("btnLing"), kClaimHalo, all);
    // Has to come after setRedrawPrice, which may just have put the halo on the button that is
    // disabled here.
    if (redraw) {
        redraw->setEnabled(!all);
        if (all)
            util::removeHaloFromButton(redraw);
    }
}

void WuHunFortunePage::updateTimesShow(const nlohmann::json& body) {
    takeResult(body);
    fortuneText(node("labSzNum"), CellParts::numberOf(body, "yuTimes"));
    fortuneText(node("labYunNum"), CellParts::numberOf(body, "mfgyTimes"));
    fortuneText(node("labWuHun"), CellParts::numberOf(body, "wuHunNum"));
    // A positive curWnNum opens the result view with its redraw price. With zero or no value, both
    // pages stay as they are.
    if (ScriptPanel::number(body, "curWnNum").value_or(0) > 0) {
        fortuneShow(node("animalPage"), true);
        fortuneShow(node("normalPage"), false);
        setRedrawPrice(body);
    }
    fortuneText(node("labGetWuHun"), "+" + CellParts::numberOf(body, "curWnNum"));
    fortuneShow(node("btnQiuqian"), true);
    setDrawHalo(body);
    drawSlots(body);
}

// Goes back to the opening view and forgets the result, so a claim pressed after this asks for
// confirmation until a new result is drawn.
void WuHunFortunePage::hideLingBox(const nlohmann::json& body) {
    fortuneShow(node("normalPage"), true);
    fortuneShow(node("animalPage"), false);
    fortuneText(node("labWuHun"), CellParts::numberOf(body, "wuHunNum"));
    fortuneText(node("labSzNum"), CellParts::numberOf(body, "yuTimes"));
    m_sixNum = 0;
    m_testArr = {};
    fortuneShow(node("btnQiuqian"), true);
    setDrawHalo(body);
    fortuneHalo(node("btnLing"), kClaimHalo, false);
}
