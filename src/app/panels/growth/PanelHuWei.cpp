/*
 * Draws the companion screen from server records and sends the player's taps back as requests.
 * Opening asks for the panel data; updateData then redraws labels, bars, skill icons, look and
 * buttons from the reply. A changed name makes it call openNewSkill, which shows a notice and
 * starts a flight that ends in landFlight; m_huiState is set in between and affects how
 * drawSkillIcons colours the icons. The two buy boxes are built on their first reply in initBuy
 * and reused afterwards. The notice and the boxes are owned by the view and held here by weak
 * pointers, so they are locked and checked before use.
 */
#include "app/panels/growth/PanelHuWei.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/panels/base/CellParts.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSkillOpen = "该技能已经成功激活";
// Placeholder for the owned line, shown from the building of the experience box until a reply
// carries ownData.
constexpr const char* kFirstOwned = "拥有战神经验珠(小)：<font color=#00ff00>0</font>";
constexpr float kRichFontSize = 16;
constexpr float kRichWidth = 350;
constexpr float kRichSpace = 3;
constexpr float kBarFontSize = 14;
const host::Vec2 kPowerPlace{750, 505};
const host::Vec2 kUpEffectPlace{473.48f, 499};
const host::Vec2 kFlightStart{300, 321};
const host::Vec2 kBoxCentre{234, 280};
const host::Vec2 kRichPlace{30, 435};
const host::Vec2 kLookCentre{95, 190};

// The attribute labels: now from curData, after the next advance from nextData; a range joins its
// two fields with "-".
constexpr struct {
    const char* now;
    const char* next;
    const char* low;
    const char* high; // nullptr: a single value
} kAttrLabels[] = {
    {"curHp", "nextHp", "maxhp", nullptr},  {"curGj", "nextGj", "wgmin", "wgmax"},
    {"curWf", "nextWf", "wfmin", "wfmax"},  {"curMf", "nextMf", "mfmin", "mfmax"},
    {"curHx", "nextHx", "huixue", nullptr},
};

// With low 10 and high 20 the label reads "10-20"; a null high gives just the low number, without
// a dash.
std::string huWeiAttr(const nlohmann::json& obj, const char* low, const char* high) {
    std::string out = CellParts::numberOf(obj, low);
    if (high)
        out += "-" + CellParts::numberOf(obj, high);
    return out;
}

// A slot number from data: a whole number from 1 to 10, else nothing.
std::optional<int> huWeiSlot(std::optional<double> value) {
    // The finite and range tests come before the cast because converting an out-of-range double to
    // int is undefined. So 4 gives slot 4, while 4.5, 0 and 11 give nothing.
    if (!value || !std::isfinite(*value) || *value != std::floor(*value) || *value < 1 || *value > PanelHuWei::kSkills)
        return std::nullopt;
    return static_cast<int>(*value);
}

// A picture id of the look: present, as text, and fit for a file name; else nothing.
std::optional<std::string> huWeiPictureId(const nlohmann::json& body, std::string_view key) {
    const std::string id = ScriptPanel::text(body, key);
    if (id.empty() || !util::isSafeResName(id, "guard look"))
        return std::nullopt;
    return id;
}

void huWeiSetText(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto t = HudPart::find<host::Text>(root, name))
        t->setString(value);
}

void huWeiGrey(const host::NodePtr& node, bool grey) {
    if (host::Node::isNull(node))
        return;
    // A shading left at its defaults is what takes the grey off again, so the same call works in
    // both directions.
    host::NodeShading shading;
    if (grey)
        shading.kind = host::NodeShading::Kind::Grey;
    node->setShading(shading);
}

void huWeiFrame(const host::NodePtr& node, const std::string& frame) {
    // Layout nodes may be image widgets or plain sprites, which take a frame by different calls. A
    // null node or one of another type is left alone, since the casts give null.
    if (auto* image = dynamic_cast<host::ImageView*>(node.get()))
        image->loadTexture(frame, host::TextureResType::Plist);
    else if (auto* sprite = dynamic_cast<host::Sprite*>(node.get()))
        sprite->setSpriteFrame(frame);
}

// A node's position in another node's parent space.
host::Vec2 huWeiPlaceIn(const host::Node& node, const host::Node& other) {
    host::Vec2 p = node.getPosition();
    const host::Node* from = node.getParent();
    const host::Node* to = other.getParent();
    // Siblings already share a coordinate space, and a node without a parent has no space to
    // convert from, so the position is returned unchanged. Otherwise it goes through world space
    // into the other node's parent space, ready for that node's setPosition.
    if (!from || !to || from == to)
        return p;
    return to->convertToNodeSpace(from->convertToWorldSpace(p));
}

} // namespace

// The order is the slot number: entry 0 is slot 1, so callers index with slot minus 1 and must
// check the range first. The frames, names and texts here feed the tips box, the notice and the
// flying icon alike.
const std::array<PanelHuWei::Skill, PanelHuWei::kSkills>& PanelHuWei::skills() {
    static const std::array<Skill, kSkills> table{{
        {"hw_skill_1", "半月斩", "主动技能", "扇形攻击"},
        {"hw_skill_2", "增防", "被动技能", "自身防御增加50%"},
        {"hw_skill_3", "增血", "被动技能", "自身血量增加50%"},
        {"hw_skill_4", "增伤", "被动技能", "杀怪伤害增加50%"},
        {"hw_skill_5", "伤害减少", "被动技能", "受到的伤害减少50%"},
        {"hw_skill_6", "圆月斩", "主动技能", "圆形攻击"},
        {"hw_skill_7", "神圣攻击", "被动技能", "无视防御攻击"},
        {"hw_skill_8", "暴击", "被动技能", "10%概率触发暴击"},
        {"hw_skill_9", "守护", "被动技能", "玩家角色受到的伤害减少"},
        {"hw_skill_10", "聚力", "被动技能", "护卫属性的百分比增加到角色身上"},
    }};
    return table;
}

PanelHuWei::PanelHuWei()
    : ScriptPanel({kModule, kPath, {}}),
      m_expRows(BuyPageOptions{{},
                               "vcion",
                               "",
                               [this](int64_t index, const nlohmann::json&) {
                                   // The rows are members of this panel, so the captured this
                                   // stays valid as long as they can call back. Only the index is
                                   // sent; price and limits are not part of the request.
                                   send("reqBuyTheExp", {{"params", {{"index", index}}}});
                               }}),
      m_danRows(BuyPageOptions{{}, "vcion", "", [this](int64_t index, const nlohmann::json&) {
                                   send("reqBuyTheDan", {{"params", {{"index", index}}}});
                               }}) {
    on("updateHuWei", [this](const nlohmann::json& body) { updateData(body); });
    on("senderExpData", [this](const nlohmann::json& body) { initBuy(Box::Exp, body); });
    on("senderDanData", [this](const nlohmann::json& body) { initBuy(Box::Dan, body); });
    on("huWeiZhaoHuan", [this](const nlohmann::json&) { setSummoned(true); });
    on("updateBtnHalo", [this](const nlohmann::json& body) { updateBtnHalo(body); });
    // Price, currency, remaining purchases and (experience rows: none) count are the screen's own.
    auto extra = [](bool pills) {
        // The flag is captured by value because the inner function outlives this call: it is kept
        // by the row pages and run for their cells.
        return [pills](host::Widget& cell, int64_t, const nlohmann::json& row) {
            host::NodePtr root = cell.shared_from_this();
            // No offer (a cell past the list, or a row that is no record): the cell is emptied.
            if (!row.is_object()) {
                huWeiSetText(root, "labPrice", "");
                if (auto left = HudPart::find<host::Node>(root, "labYuTimes"))
                    left->setVisible(false);
                return;
            }
            // A positive bvcion decides both the currency picture and which field gives the price.
            // With bvcion 50 and vcion 80 the cell shows 50 with the bound picture; with bvcion 0
            // or missing it shows 80 with the other one.
            const bool bound = number(row, "bvcion").value_or(0) > 0;
            huWeiFrame(HudPart::find<host::Node>(root, "vcoin"), bound ? "vcoin_bind" : "vcoin");
            huWeiSetText(root, "labPrice", CellParts::numberOf(row, bound ? "bvcion" : "vcion"));
            if (auto left = HudPart::find<host::Text>(root, "labYuTimes")) {
                const std::optional<double> con = number(row, "con");
                // Visibility is written both ways, because the branch for an empty offer hides
                // this label and the same cell may later take a row with a count.
                left->setVisible(con.has_value());
                if (con) {
                    // con counts up towards maxNum, so the remainder is the difference: maxNum 10
                    // and con 3 show 7/10. A missing maxNum counts as 0.
                    const double max = number(row, "maxNum").value_or(0);
                    left->setString("剩余：" + util::numberText(max - *con) + "/" + util::numberText(max));
                }
            }
            if (pills)
                return;
            if (auto icon = HudPart::find<host::Widget>(root, "icon")) {
                ItemSlotParam p;
                p.parent = icon;
                // An id that is missing, not positive or beyond int32 leaves typeId at its
                // default, so the narrowing cast never changes a value.
                if (auto id = integer(row, "id"); id && *id > 0 && *id <= std::numeric_limits<int32_t>::max())
                    p.typeId = static_cast<int32_t>(*id);
                UIItem::getItem(p);
            }
        };
    };
    // The flag is true for pills: those rows stop before the icon, while experience rows go on to
    // make an item slot.
    m_expRows.setCellExtra(extra(false));
    m_danRows.setCellExtra(extra(true));
}

host::WidgetPtr PanelHuWei::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    auto power = host::TextBMFont::create("0", kPowerFont);
    // The label is made in code rather than by the layout; updateData finds it again by this name.
    power->setName(kPowerName);
    power->setAnchorPoint({0, 0});
    power->setPosition(kPowerPlace);
    root->addChild(power);
    bindControls();
    // Half a second out and half a second in make a one-second pulse. It goes on repeating while
    // setSummoned only switches the light's visibility.
    if (auto light = find("img_light"))
        light->runAction(host::RepeatForever::create(
            host::Sequence::create({host::FadeOut::create(0.5), host::FadeIn::create(0.5)})));
    util::asyncload(root, "imgBg", kBackground);
    for (const char* name : {"levelBar", "expBar"})
        if (auto bar = find<UILoadingBar>(name))
            bar->setPercent(0, 100).setFontSize(kBarFontSize).enableOutline({0, 0, 0, 255}, 1);
    for (const char* name : {"labCurTimes", "labTimesDesp"})
        if (auto w = find(name))
            w->setVisible(false);
    // The button stays hidden and dead until the first record tells the state; setSummoned then
    // shows it and sets whether it can be tapped.
    if (auto summon = find("btnZhaoHuan")) {
        summon->setVisible(false);
        summon->setEnabled(false);
        summon->setTouchEnabled(false);
    }
    if (auto stand = find("Image_33"))
        stand->setScale(0.6f);
    for (const char* name : {"Image_3", "Image_3_0", "Image_3_1"})
        if (auto w = find(name))
            w->setVisible(true);
    return root;
}

void PanelHuWei::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // The view holds only layout defaults at this point; the values arrive later as updateHuWei.
    send("reqPanelData", {{"params", nlohmann::json::object()}});
}

void PanelHuWei::onPanelClose() {
    send("panelClose", {{"params", nlohmann::json::object()}});
}

void PanelHuWei::bindControls() {
    for (int i = 1; i <= kSkills; ++i) {
        auto slot = find("skillBg" + std::to_string(i));
        if (!slot)
            continue;
        slot->setTouchEnabled(true);
        // The tip shows only while the slot is held. Canceled is handled like Ended, otherwise a
        // finger sliding off the slot would leave the box open.
        slot->addTouchEventListener([this, i](host::Widget&, host::TouchEventType phase) {
            if (phase == host::TouchEventType::Began) {
                showSkillTip(i);
            } else if (phase == host::TouchEventType::Ended || phase == host::TouchEventType::Canceled) {
                if (auto box = find("box_skill_tip"))
                    box->setVisible(false);
            }
        });
    }
    const std::pair<const char*, const char*> plain[] = {
        {"btnJinJie", "reqJinJie"}, {"btnZhaoHuan", "reqZhaoHuan"}, {"btnZhaoHui", "reqZhaoHui"}};
    // The handler takes its own copy of the request name, since the table is local to this method
    // and the handler runs long after it.
    for (const auto& [name, action] : plain)
        UIRedPoint::addUIPoint(find(name), [this, action = std::string(action)](host::Widget&, host::TouchEventType) {
            send(action, {{"params", nlohmann::json::object()}});
        });
    UIRedPoint::addUIPoint(find("btnBuyExp"), [this](host::Widget&, host::TouchEventType) { tapBoxButton(Box::Exp); });
    UIRedPoint::addUIPoint(find("btnBuyDan"), [this](host::Widget&, host::TouchEventType) { tapBoxButton(Box::Dan); });
}

void PanelHuWei::updateData(const nlohmann::json& body) {
    auto root = view();
    static const nlohmann::json kNone = nlohmann::json::object();
    const nlohmann::json* cur = object(body, "curData");
    const nlohmann::json* next = object(body, "nextData");
    for (const auto& l : kAttrLabels) {
        // A missing curData or nextData is read as an empty record, so the labels are still
        // rewritten and do not keep numbers from the previous record.
        setText(l.now, huWeiAttr(cur ? *cur : kNone, l.low, l.high));
        setText(l.next, huWeiAttr(next ? *next : kNone, l.low, l.high));
    }
    if (auto power = find<host::TextBMFont>(kPowerName))
        power->setString(CellParts::numberOf(body, "addFightPoint"));
    setText("labFailDesp", "10次内必定成功：" + CellParts::numberOf(body, "failNum") + "/10");
    setText("labTiaoJian", "护卫等级达到" + CellParts::numberOf(body, "needLevel") + "级");
    setText("labXiaoHao", CellParts::numberOf(body, "curDanNum") + "/" + CellParts::numberOf(body, "needDanNum"));
    const std::pair<const char*, std::pair<const char*, const char*>> bars[] = {{"levelBar", {"curLevel", "needLevel"}},
                                                                                {"expBar", {"curExp", "needExp"}}};
    // Level and experience are drawn as current against needed. A missing number counts as 0, so
    // the bars are redrawn even from a partial record.
    for (const auto& [name, fields] : bars)
        if (auto bar = find<UILoadingBar>(name))
            bar->setPercent(number(body, fields.first).value_or(0), number(body, fields.second).value_or(0));

    // A record without a name leaves the name, and the tier change it marks, as they were.
    const std::string name = text(body, "name");
    const bool named = !name.empty();
    if (named)
        setText("labHwName", name);
    // Runs before openNewSkill, which greys the announced icon again; in the other order this pass
    // could overwrite that grey.
    drawSkillIcons(body);
    if (named) {
        // The first name received only sets the baseline, so opening the screen announces nothing.
        // Later a different name counts as a tier change, while a repeated one does not.
        if (m_huWeiName && *m_huWeiName != name) {
            const std::optional<double> skill = number(body, "skillNum");
            // skillNum wins over curJie when both are present. If it is present but no valid slot,
            // nothing is announced, as there is no second try with curJie.
            const std::optional<double> slot = skill ? skill : number(body, "curJie");
            if (auto n = huWeiSlot(slot))
                openNewSkill(*n);
        }
        m_huWeiName = name;
    }
    drawLook(body);
    if (auto jie = number(body, "curJie"))
        m_hwLevel = *jie;
    // Only a state of exactly 1 counts as summoned; a record without state makes the button
    // tappable again.
    setSummoned(integer(body, "state") == 1);
    if (auto upgrade = find("btnJinJie")) {
        if (flag(body, "canUpgrade"))
            util::addHaloToButton(upgrade, kUpgradeHalo);
        else
            util::removeHaloFromButton(upgrade);
    }
    if (flag(body, "up"))
        util::playEffectOnce(root, kUpEffect, kUpEffectPlace);
}

void PanelHuWei::drawSkillIcons(const nlohmann::json& body) {
    const std::optional<double> skill = number(body, "skillNum");
    // A record without a tier draws the last one.
    const double jie = number(body, "curJie").value_or(m_hwLevel);
    // While a notice runs, the newest tier's icon is held back. With curJie 4 and no skillNum,
    // slots 1 to 4 are lit normally, but only 1 to 3 during the notice.
    const int held = !skill && m_huiState ? 1 : 0;
    for (int i = 1; i <= kSkills; ++i) {
        auto icon = find("skillIcon" + std::to_string(i));
        if (!icon)
            continue;
        icon->setVisible(true);
        huWeiGrey(icon, !(jie - held >= i));
    }
    // A named skill is lit even when it lies above the tier: tier 2 with skillNum 6 lights slots
    // 1, 2 and 6. During a notice this is skipped, so the announced icon is not coloured early.
    if (skill && !m_huiState)
        if (auto n = huWeiSlot(skill))
            huWeiGrey(find("skillIcon" + std::to_string(*n)), false);
}

void PanelHuWei::drawLook(const nlohmann::json& body) {
    auto box = find("box_cloth_weap");
    if (!box)
        return;
    // The weapon is made after the body, so it draws over it.
    for (const char* name : {"img_role", "img_weapon"})
        if (!box->getChildByName(name)) {
            auto sprite = host::Sprite::create();
            sprite->setName(name);
            sprite->setPosition(kLookCentre);
            sprite->setVisible(false);
            box->addChild(sprite);
        }
    // Comparing with the held id keeps repeated records from hiding and reloading the same
    // picture. A record without a usable cloth id leaves the body as it is, unlike the weapon
    // below.
    if (auto cloth = huWeiPictureId(body, "clothRes"); cloth && cloth != m_curClothId) {
        m_curClothId = cloth;
        loadLookPicture("img_role", "stateitem/cloth/" + *cloth + ".png");
    }
    if (auto weapon = huWeiPictureId(body, "weapRes")) {
        if (weapon != m_curWeaponId) {
            m_curWeaponId = weapon;
            loadLookPicture("img_weapon", "stateitem/weapon/" + *weapon + ".png");
        }
    } else {
        // Forgetting the id matters: if the same weapon comes back, it must differ from the held
        // one, or the load would be skipped and the sprite would stay hidden.
        m_curWeaponId.reset();
        if (auto sprite = box->getChildByName("img_weapon")) {
            util::dropLatePicture(sprite);
            sprite->setVisible(false);
        }
    }
}

void PanelHuWei::loadLookPicture(const std::string& spriteName, const std::string& path) {
    auto box = find("box_cloth_weap");
    auto sprite = box ? std::dynamic_pointer_cast<host::Sprite>(box->getChildByName(spriteName)) : nullptr;
    if (!sprite)
        return;
    // The old picture goes away at once, so it does not stand in for the new id while that loads.
    sprite->setVisible(false);
    // A later id (or none) takes the sprite while this picture loads.
    util::loadLatePicture(sprite, path, util::revealPicture);
}

void PanelHuWei::setSummoned(bool summoned) {
    if (auto summon = find("btnZhaoHuan")) {
        // This also undoes the hiding done in initView, so the button is visible after the first
        // record in either state; only its use depends on being summoned.
        summon->setVisible(true);
        summon->setEnabled(!summoned);
        summon->setTouchEnabled(!summoned);
    }
    if (auto light = find("img_light"))
        light->setVisible(!summoned);
}

void PanelHuWei::showSkillTip(int slot) {
    auto box = find("box_skill_tip");
    auto bg = find("skillBg" + std::to_string(slot));
    if (!box || !bg)
        return;
    fillSkillTip(slot);
    // The slot and the box may sit under different parents, so the slot's place is first put into
    // the box's space.
    const host::Vec2 at = huWeiPlaceIn(*bg, *box);
    const float w = bg->getContentSize().width;
    const host::Size tip = box->getContentSize();
    // With the slot at (500, 300), 60 wide, and a tip of 200 by 100, a slot up to 5 puts the box
    // at (530, 250) and a later one at (270, 250). The left case also subtracts the tip's width so
    // the box ends at the slot's edge.
    if (slot <= kRightTips)
        box->setPosition(at.x + w / 2, at.y - tip.height / 2);
    else
        box->setPosition(at.x - w / 2 - tip.width, at.y - tip.height / 2);
    box->setVisible(true);
}

void PanelHuWei::fillSkillTip(int slot) {
    if (m_skillIndex == slot)
        return;
    m_skillIndex = slot;
    auto box = find("box_skill_tip");
    const Skill& s = skills()[static_cast<size_t>(slot - 1)];
    huWeiFrame(HudPart::find<host::Node>(box, "skillIcon"), s.frame);
    huWeiSetText(box, "skillName", s.name);
    huWeiSetText(box, "skillZb", s.kind);
    huWeiSetText(box, "skillDesp", s.desp);
    // At tier 3, slot 3 shows the activated line, and slot 5 shows the line naming tier 5 as the
    // condition.
    huWeiSetText(box, "skillOpen",
                 slot <= m_hwLevel ? std::string(kSkillOpen) : "护卫品阶提升值至" + std::to_string(slot) + "级开启");
}

void PanelHuWei::openNewSkill(int64_t slot) {
    if (slot < 1 || slot > kSkills)
        return;
    const int n = static_cast<int>(slot);
    auto root = view();
    auto notice = m_notice.lock();
    // The notice is built on first use and then reused, so its tap handlers are attached only
    // once.
    if (host::Node::isNull(notice)) {
        notice = UILayoutLoader::load(kNewSkillLayout);
        // Without the notice nothing would end the announcement, so none starts: the icon keeps
        // the colours the record gave it.
        if (!notice || !root)
            return;
        notice->setAnchorPoint({0, 0});
        notice->setPosition(0, 0);
        root->addChild(notice);
        m_notice = notice;
        for (const char* name : {"imgBg", "box_new_skill"}) {
            auto part = HudPart::find<host::Widget>(notice, name);
            if (!part)
                continue;
            part->setTouchEnabled(true);
            part->addTouchEventListener([this](host::Widget&, host::TouchEventType phase) {
                if (phase != host::TouchEventType::Ended)
                    return;
                // A tap skips the waiting time. The slot is read from m_flySlot at the tap,
                // because one notice serves all slots and capturing the first slot here would send
                // later icons to the wrong place.
                hideNotice();
                startFlight(m_flySlot, false);
            });
        }
    }
    huWeiGrey(find("skillIcon" + std::to_string(n)), true);
    // Set only after the notice is known to exist; landFlight clears it at the end of the flight.
    m_huiState = true;
    notice->setVisible(true);
    const Skill& s = skills()[static_cast<size_t>(n - 1)];
    huWeiSetText(notice, "skillName", std::string("【") + s.name + "】");
    huWeiFrame(HudPart::find<host::Node>(notice, "skillIcon"), s.frame);
    startFlight(n, true);
}

void PanelHuWei::startFlight(int slot, bool wait) {
    if (slot < 1 || slot > kSkills)
        return;
    m_flySlot = slot;
    auto fly = find("flyIcon");
    auto target = find("skillBg" + std::to_string(slot));
    if (!fly) {
        // Without the icon there is nothing to fly: a tap ends the notice.
        if (!wait)
            landFlight();
        return;
    }
    // Drops a sequence still running from an earlier start. Its callbacks would otherwise hide the
    // new notice or clear m_huiState in the middle of this flight.
    fly->stopAllActions();
    fly->setPosition(kFlightStart);
    huWeiFrame(fly, skills()[static_cast<size_t>(slot - 1)].frame);
    fly->setVisible(true);
    // Without a target slot the icon moves to where it already is, so the sequence still runs
    // through and landFlight still ends the announcement.
    const host::Vec2 to = target ? huWeiPlaceIn(*target, *fly) : kFlightStart;
    std::vector<host::ActionPtr> steps;
    // An untouched notice stays 7 seconds, then the icon flies for 0.5, landing after 7.5 seconds.
    // After a tap only the 0.5 second flight remains.
    if (wait) {
        steps.push_back(host::DelayTime::create(kNoticeSeconds));
        steps.push_back(host::CallFunc::create([this] { hideNotice(); }));
    }
    steps.push_back(host::MoveTo::create(kFlightSeconds, to));
    steps.push_back(host::CallFunc::create([this] { landFlight(); }));
    fly->runAction(host::Sequence::create(std::move(steps)));
}

void PanelHuWei::hideNotice() {
    if (auto notice = m_notice.lock(); !host::Node::isNull(notice))
        notice->setVisible(false);
}

void PanelHuWei::landFlight() {
    hideNotice();
    m_huiState = false;
}

void PanelHuWei::initBuy(Box which, const nlohmann::json& body) {
    auto root = view();
    if (!root)
        return;
    const bool exp = which == Box::Exp;
    // A reference to the member, so that assigning held below records the new box for this kind.
    std::weak_ptr<host::Widget>& held = boxOf(which);
    auto box = held.lock();
    if (host::Node::isNull(box)) {
        box = UILayoutLoader::load(exp ? kBuyExpLayout : kBuyDanLayout);
        if (!box)
            return;
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(kBoxCentre);
        root->addChild(box);
        held = box;
        followMoneyLabels(events(), box, {{"lblVcoin", MoneyField::VCoin}, {"lblMoney", MoneyField::GameMoney}});
        // The handler belongs to a child of the box, so a strong pointer in it would form a cycle
        // and keep the box alive after the view is gone.
        std::weak_ptr<host::Widget> weak = box;
        UIRedPoint::addUIPoint(HudPart::find<host::Widget>(box, "btnback"),
                               [weak](host::Widget&, host::TouchEventType) {
                                   if (auto b = weak.lock(); !host::Node::isNull(b))
                                       b->setVisible(false);
                               });
        // The box's backdrop takes the touches, so nothing beneath it reacts.
        if (auto bg = HudPart::find<host::Widget>(box, "imgBg"))
            bg->setTouchEnabled(true);
        UIRedPoint::addUIPoint(HudPart::find<host::Widget>(box, "btnChongZhi"),
                               [](host::Widget&, host::TouchEventType) { HudPart::openPanel(kChargeKey); });
        if (exp) {
            UIRedPoint::addUIPoint(HudPart::find<host::Widget>(box, "btnUse"),
                                   [this](host::Widget&, host::TouchEventType) {
                                       send("reqExpDanUse", {{"params", nlohmann::json::object()}});
                                   });
            UIRichLabel::Options o;
            o.size = {kRichWidth, kRichFontSize};
            o.space = kRichSpace;
            o.name = kRichName;
            auto rich = UIRichLabel::create(o);
            rich->setName(kRichName);
            rich->setPosition(kRichPlace);
            rich->setRichLabel(kFirstOwned, std::nullopt, kRichFontSize);
            box->addChild(rich);
        }
    }
    // The reply is what opens the box, both when it has just been built and when it was hidden
    // earlier.
    box->setVisible(true);
    const nlohmann::json* data = list(body, "data");
    // An experience reply without rows keeps the rows shown; a pill reply without rows empties them.
    if (auto rows = HudPart::find<UITableView>(box, exp ? "listBuyExp" : "listBuyDan")) {
        if (!exp)
            m_danRows.show(*rows, data ? *data : nlohmann::json::array());
        else if (data && !data->empty())
            m_expRows.show(*rows, *data);
    }
    if (!exp)
        return;
    // A reply without ownData leaves the owned line as it was last drawn.
    if (const nlohmann::json* own = object(body, "ownData"))
        if (auto rich = HudPart::find<UIRichLabel>(box, kRichName))
            rich->setRichLabel("拥有" + text(*own, "itemName") + "：<font color=#00ff00>" +
                                   CellParts::numberOf(*own, "num") + "</font>",
                               std::nullopt, kRichFontSize);
}

void PanelHuWei::tapBoxButton(Box which) {
    // At most one box shows: a box button first puts the other one away.
    auto other = boxOf(which == Box::Exp ? Box::Dan : Box::Exp).lock();
    if (!host::Node::isNull(other))
        other->setVisible(false);
    auto own = boxOf(which).lock();
    // A second tap on the same button closes its box and sends nothing. Otherwise only the request
    // goes out, and the box appears when initBuy gets the reply, so reopening brings fresh rows.
    if (!host::Node::isNull(own) && own->isVisible()) {
        own->setVisible(false);
        return;
    }
    send(which == Box::Exp ? "reqBuyExpData" : "reqBuyDanData", {{"params", nlohmann::json::object()}});
}

void PanelHuWei::updateBtnHalo(const nlohmann::json& body) {
    // A count that is missing or no number leaves its halo as it is.
    const std::pair<const char*, const char*> halos[] = {{"haloExp", "btnBuyExp"}, {"haloDan", "btnBuyDan"}};
    // The two buttons are handled independently, so a record with just one count updates just that
    // halo.
    for (const auto& [field, name] : halos) {
        const std::optional<double> left = number(body, field);
        auto button = find(name);
        if (!left || !button)
            continue;
        // A count of 0 or below puts the halo on, and a count of 1 takes it off.
        if (*left <= 0)
            util::addHaloToButton(button, kBoxHalo);
        else
            util::removeHaloFromButton(button);
    }
}
