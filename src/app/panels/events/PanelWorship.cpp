/*
 * Builds the worship screen in initView, asks for its state in onScreenOpen, and repaints the
 * changing parts in draw() when a "worshipPanel" body arrives. A tap sends no more than a command
 * name, and what it changed shows with a later push. draw() stores the multiplier level in
 * m_level, which tapTen() reads to choose between a notice and a confirmation. The statue is a set
 * of named sprites, made once inside the holder and reused by later pushes; their pictures load
 * late, so each sprite remembers the file it was last asked to show.
 */
#include "app/panels/events/PanelWorship.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Effects.h"
#include "app/util/Encoding.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Sprite.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr const char* kWorshipBoard = "needload/bg_max2.png";
constexpr const char* kWorshipBackdrop = "needload/img_imperical_bg.png";
// worshipPicture() fills the %d: with an icon id for the weapon, an icon id or a plain look for
// the cloth, and a shifted look for the wing.
constexpr const char* kWorshipClothPicture = "vipassana/cloth/%d.png";
constexpr const char* kWorshipWeaponPicture = "vipassana/weapon/%d.png";
constexpr const char* kWorshipWingPicture = "vipassana/wing/%d.png";
constexpr const char* kWorshipHolder = "panelbg";
constexpr const char* kWorshipBody = "img_role";
constexpr const char* kWorshipWing = "img_wing";
constexpr const char* kWorshipWeapon = "img_weapon";
constexpr const char* kWorshipSecondBody = "femaleCloth";
constexpr const char* kWorshipSecondWeapon = "femaleWeapon";
const host::Vec2 kWorshipMarkPicture{45, 29};
constexpr float kWorshipInfoPressed = 0.88f;

// A look of the lord: a whole number within 32 bits; anything else, a fraction included, reads 0,
// so that every picture is built from a whole number.
int64_t worshipLook(const nlohmann::json& body, const char* key) {
    const std::optional<int64_t> whole = ScriptPanel::whole(body, key);
    // 2147483648 is one past the range and reads 0. A negative look such as -5 passes here, but
    // the "> 0" tests in drawStatue() treat it like 0.
    if (!whole || *whole < std::numeric_limits<int32_t>::min() || *whole > std::numeric_limits<int32_t>::max())
        return 0;
    return *whole;
}

std::string worshipPicture(const char* format, int64_t id) {
    // The cloth format with 10000000 gives "vipassana/cloth/10000000.png".
    return util::formatText(format, {id});
}

// What a plain label shows of a field: a text, or a number as its text; nothing for an empty text
// or another kind.
std::optional<std::string> worshipLabelText(const nlohmann::json& obj, const char* key) {
    std::string shown = ScriptPanel::text(obj, key);
    // Returning no value, not an empty text, leaves the choice to the caller: draw() keeps the old
    // activity time but falls back to "10" for the worships left.
    if (shown.empty())
        return std::nullopt;
    return shown;
}

std::string worshipOwnName() {
    auto avatar = HudPart::mainAvatar();
    // Without a main avatar the name is empty, which is why draw() also tests that the lord's name
    // is not empty before it compares the two.
    return avatar ? core::toText(avatar->NetAttr(Const::net_name)) : std::string();
}

// The statue sprite of that name inside the holder, made at x on first use.
host::SpritePtr worshipSprite(const host::NodePtr& holder, const char* name, float x) {
    if (!holder)
        return nullptr;
    // x counts only when the sprite is made. A sprite found here keeps its place, so drawStatue()
    // sets the position of bodies and weapons itself. A child of that name that is no sprite gives
    // null, which the callers accept.
    if (auto child = holder->getChildByName(name))
        return std::dynamic_pointer_cast<host::Sprite>(child);
    auto sprite = host::Sprite::create();
    sprite->setName(name);
    sprite->setPosition(x, PanelWorship::kStatueY);
    holder->addChild(sprite);
    return sprite;
}

void worshipClear(const host::SpritePtr& sprite) {
    if (!sprite)
        return;
    // The pending picture is dropped before the texture is emptied; otherwise a load still under
    // way could bring the old look back onto a cleared sprite.
    util::dropLatePicture(sprite);
    sprite->setTexture("");
    sprite->setVisible(false);
}

// Shows the file on the sprite once it has loaded (fetched first when missing); a load that lands
// after the sprite was given another file, or none, is dropped. The file asked for last is not
// asked for again.
void worshipShow(const host::SpritePtr& sprite, const std::string& path) {
    if (!sprite)
        return;
    sprite->setVisible(true);
    if (const std::string* wanted = util::latePicture(sprite); wanted && *wanted == path)
        return;
    // The previous look is taken off at once, so it does not stand in for the new one while that
    // loads.
    sprite->setTexture("");
    // A failed fetch is asked for again by the next push.
    util::loadLatePicture(sprite, path);
}

// The weapon picture of an item: its configured icon; nothing without a configuration.
std::optional<std::string> worshipWeapon(int64_t item) {
    // Ids of 0 or below mean no weapon and are not looked up. The picture is named by the
    // configured icon, which may differ from the item's own id.
    const ItemCfg* cfg = item > 0 ? ItemConfig.GetConfig(item) : nullptr;
    if (!cfg)
        return std::nullopt;
    return worshipPicture(kWorshipWeaponPicture, cfg->IconId);
}

void worshipShowWeapon(const host::SpritePtr& sprite, int64_t item) {
    // Clearing in the other case matters because the sprite is reused: the weapon of an earlier
    // push would otherwise stay on the statue.
    if (auto picture = worshipWeapon(item))
        worshipShow(sprite, *picture);
    else
        worshipClear(sprite);
}

void worshipSend(std::string_view cmd) {
    // Needs no screen object, just the class's path constant, so a callback may call it after the
    // screen is gone. worshipSend("ten") sends a table holding cmd = "ten".
    NetClient.PushScriptTable(PanelWorship::kPath, util::encode(nlohmann::ordered_json{{"cmd", std::string(cmd)}}));
}

} // namespace

const std::vector<std::string>& PanelWorship::helpLines() {
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid. Each line carries its own font tags.
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=18>膜拜城主说明：</font>",
        "<font color=#f1e8d0>1.活动开启后可进行膜拜/鄙视城主,每人每天最多可膜拜/鄙视10次</font>",
        "<font color=#f1e8d0>2.刷新奖励后再进行膜拜可获得更多奖励,刷新失败不掉倍率</font>",
        "<font color=#f1e8d0>3.活动期间内在砾镇安全区每5秒获得一次经验奖励,等级越高经验越多</font>",
    };
    return lines;
}

PanelWorship::PanelWorship() : ScriptPanel({kModule, kPath, {kModule}, "cmd"}) {
    on("worshipPanel", [this](const nlohmann::json& body) { draw(body); });
}

host::WidgetPtr PanelWorship::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panelboard", kWorshipBoard);
    util::asyncload(root, kWorshipHolder, kWorshipBackdrop);

    const std::pair<const char*, const char*> plain[] = {
        {"btn_mobai", "mobai"}, {"btn_bishi", "bishi"}, {"btn_fresh", "freshexp"}, {"btn_dailyaward", "getdailyaward"}};
    // `cmd = cmd` copies the pointer into the callback, as a structured binding cannot be captured
    // by its plain name before C++20. The pointer leads to a string literal, so it outlives this
    // local table.
    for (const auto& [name, cmd] : plain)
        if (auto button = find(name))
            UIRedPoint::addUIPoint(button, [this, cmd = cmd](host::Widget&, host::TouchEventType) { send(cmd); });
    if (auto ten = find("btn_ten"))
        UIRedPoint::addUIPoint(ten, [this](host::Widget&, host::TouchEventType) { tapTen(); });

    // One callback serves both ends of the press: held shows the "kingcity" tip, released hides
    // it. It captures nothing of the screen.
    bindHoldPress(find("btn_cityking_stamp"), [](bool held) {
        NetClient.dispatchEvent(
            NotifyEvent(held ? Notify::EVENT_SHOW_TIPS : Notify::EVENT_HIDE_TIPS, {{"str", "kingcity"}}));
    });
    if (auto info = find("btn_info")) {
        // The callback is bound to the very widget it scales. A strong pointer in it could keep
        // the widget alive through itself, so it holds a weak one and locks it at each press.
        std::weak_ptr<host::Widget> weak = info;
        bindHoldPress(info, [weak](bool held) {
            if (auto w = weak.lock(); !host::Node::isNull(w))
                w->setScale(held ? kWorshipInfoPressed : 1.f);
            if (held)
                showHoldTips(helpLines());
        });
    }

    // Widget names count from 1, btn_times1 to btn_times4. The marks start disabled and draw()
    // enables those reached.
    for (int i = 1; i <= kLevels; ++i) {
        const std::string n = std::to_string(i);
        if (auto mark = find("btn_times" + n))
            mark->setEnabled(false);
        if (auto picture = find("img_time" + n))
            picture->setPosition(kWorshipMarkPicture);
    }
    // The bar stands at 0 of 100 until the first push brings a percentage.
    if (auto bar = find<UILoadingBar>("bar")) {
        bar->setLabelVisible(false);
        bar->setPercent(0, 100);
    }
    return root;
}

void PanelWorship::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("worshipPanel");
}

void PanelWorship::tapTen() {
    // With four levels, level 4 gives the notice and level 3 the confirmation. Before the first
    // push m_level is 0, so the confirmation comes then too.
    if (m_level >= kLevels) {
        NetClient.alertLocalMsg("已刷新至最高倍率", "alert");
        return;
    }
    // The tip may outlive the screen, so the confirmation sends on its own.
    NotifyEvent ask(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"},
                                              {"lblConfirm", "将要消耗100金币刷新至顶级奖励"},
                                              {"btnConfirm", "购买一次"},
                                              {"btnCancel", "取消"},
                                              {"checkBox", kTenCheckKey}});
    ask.setRef("confirmCallBack", std::function<void()>([] { worshipSend("ten"); }));
    NetClient.dispatchEvent(ask);
}

void PanelWorship::draw(const nlohmann::json& body) {
    // A body without "expTimes" counts as level 0, which disables the four marks below.
    m_level = number(body, "expTimes").value_or(0);
    const nlohmann::json* awards = list(body, "expAward");
    for (int i = 1; i <= kLevels; ++i) {
        const std::string n = std::to_string(i);
        // At level 2 the marks 1 and 2 are enabled, 3 and 4 disabled. Both states are set each
        // time, so a fall in level shows as well.
        if (auto mark = find("btn_times" + n))
            mark->setEnabled(i <= m_level);
        // A level without its record keeps its label.
        const nlohmann::json* award = awards ? at(*awards, i) : nullptr;
        if (award && award->is_object())
            if (auto exp = worshipLabelText(*award, "exp"))
                setText("lblexp" + n, "经验:" + *exp);
    }
    if (auto bar = find<UILoadingBar>("bar"))
        bar->setPercent(number(body, "percent").value_or(0), 100);

    const std::string lord = text(body, "name");
    setText("lbl_city_name", lord.empty() ? "无" : lord);
    if (auto label = find("lbl_city_name"))
        label->setLocalZOrder(10);
    // A push without this field leaves the label as it was, and the same holds for the cost below.
    // The worships left fall back to "10" instead, the daily limit named in the help lines.
    if (auto time = worshipLabelText(body, "activity_time"))
        setText("lbl_time", *time);
    if (auto coin = worshipLabelText(body, "needcoin"))
        setText("lbl_needcoin", *coin);
    setText("lbl_left_times", worshipLabelText(body, "worshipTimes").value_or("10"));

    drawStatue(body);

    if (auto award = find("btn_dailyaward")) {
        const std::string own = worshipOwnName();
        // Visible to the lord alone. Without the first test, a castle with no lord and a player
        // whose name is not known would match as two empty texts.
        award->setVisible(!lord.empty() && lord == own);
        // integer() gives an optional, and an absent one does not equal 0, so a push without
        // "awardget" disables the button just as a non-zero value does.
        award->setEnabled(integer(body, "awardget") == 0);
    }

    const bool sparkle = flag(body, "showEffect");
    for (const char* sparkled : {"btn_bishi", "btn_mobai"}) {
        auto button = find(sparkled);
        if (!button)
            continue;
        // Switching off hides the named sprite but leaves it on the button, so switching on has to
        // make it visible again. Its actions are stopped too, as a hidden sprite needs no
        // animation.
        if (sparkle) {
            if (auto sprite = util::addEffect(button, kSparkleName, AVATAR_RES::EFFECT, kSparkle, std::nullopt,
                                              std::nullopt, true))
                sprite->setVisible(true);
        } else if (auto sprite = button->getChildByName(kSparkleName)) {
            sprite->stopAllActions();
            sprite->setVisible(false);
        }
    }
}

void PanelWorship::drawStatue(const nlohmann::json& body) {
    const int64_t cloth = worshipLook(body, "cloth");
    const int64_t weapon = worshipLook(body, "weapon");
    const int64_t wing = worshipLook(body, "wing");
    const int64_t gender = worshipLook(body, "gender");
    // One positive look is enough to count as a lord. Gender 200 with the other looks at 0 still
    // draws a single statue, with the default body for that gender.
    const bool lord = cloth > 0 || weapon > 0 || wing > 0 || gender > 0;
    if (auto empty = find("readyfornull"))
        empty->setVisible(!lord);

    auto holder = find(kWorshipHolder);
    if (!holder)
        return;
    // Created in the order wing, bodies, weapons, which is also their order as children of the
    // holder; that matters where they overlap. Keep it when adding a sprite.
    auto wingSprite = worshipSprite(holder, kWorshipWing, kLordX);
    auto body1 = worshipSprite(holder, kWorshipBody, kRightX);
    auto body2 = worshipSprite(holder, kWorshipSecondBody, kLeftX);
    auto weapon1 = worshipSprite(holder, kWorshipWeapon, kWeaponX);
    auto weapon2 = worshipSprite(holder, kWorshipSecondWeapon, kLeftX);

    // Wing pictures are numbered from an offset: look 5 shows "vipassana/wing/1005.png". With no
    // lord the wing is 0 or below, so this also clears a former lord's wing.
    if (wing > 0)
        worshipShow(wingSprite, worshipPicture(kWorshipWingPicture, wing + kWingBase));
    else
        worshipClear(wingSprite);

    // Two default statues stand side by side at x 552 and 352. The positions are set again each
    // time because a lord drawn earlier has moved the first body and weapon to 468.
    if (!lord) {
        if (body1) {
            body1->setPositionX(kRightX);
            worshipShow(body1, worshipPicture(kWorshipClothPicture, kDefaultMaleCloth));
        }
        if (body2) {
            body2->setPositionX(kLeftX);
            worshipShow(body2, worshipPicture(kWorshipClothPicture, kDefaultFemaleCloth));
        }
        if (weapon2) {
            weapon2->setPositionX(kLeftX);
            worshipShowWeapon(weapon2, kDefaultWeaponItem);
        }
        if (weapon1) {
            weapon1->setPositionX(kRightX);
            worshipShowWeapon(weapon1, kDefaultWeaponItem);
        }
        return;
    }

    int64_t bodyId = 0;
    // Three cases: no cloth takes the body by gender, 10000000 for 200 and 10000001 for another
    // value, 0 included; a configured cloth takes its icon; a cloth the registry does not know is
    // itself used as the picture number.
    if (cloth <= 0)
        bodyId = gender == kMaleGender ? kMaleBody : kFemaleBody;
    else if (const ItemCfg* cfg = ItemConfig.GetConfig(cloth))
        bodyId = cfg->IconId;
    else
        bodyId = cloth;
    if (body1) {
        body1->setPositionX(kLordX);
        worshipShow(body1, worshipPicture(kWorshipClothPicture, bodyId));
    }
    // A lord uses only the first body and weapon, so the second pair left from the default statues
    // is emptied here and below.
    worshipClear(body2);
    // A weapon the item registry does not know shows nothing.
    if (weapon1) {
        weapon1->setPositionX(kLordX);
        worshipShowWeapon(weapon1, weapon);
    }
    worshipClear(weapon2);
}
