/*
 * Asks the server for the necklace's luck state on opening and redraws the whole screen from each
 * answer that carries data. initView resets the state and creates the effects and two empty level
 * labels; draw later writes those labels through weak pointers. The flag m_isbutton gates the
 * refine button: a tap clears it, and either answer, reqData or upData, sets it again. Only
 * reqData draws.
 */
#include "app/panels/forging/PanelLucky.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/growth/RepairStageScreen.h"
#include "app/ui/UIItem.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr const char* kLuckyEffectArea = "PanelLucky_10";
// Where the two effects sit on their panel: behind the two necklace pictures.
constexpr std::pair<const char*, host::Vec2> kLuckyEffects[] = {{"effectSprite", {150, 150}},
                                                                {"effectSprite1", {450, 150}}};
constexpr int kLuckyTopLevel = 10;
// Above the icon's order, so the level stays readable on top of the icon, which is added anew on
// later draws.
constexpr int kLuckyLabelOrder = 2;
constexpr int kLuckyIconOrder = 1;

// An absent entry still makes the getItem call, with the box as parent and the type and amount
// left at their defaults.
void luckySlot(const host::WidgetPtr& box, const std::optional<RepairStageScreen::CostEntry>& entry) {
    if (!box)
        return;
    ItemSlotParam p;
    p.parent = box;
    if (entry) {
        p.typeId = entry->first;
        p.num = entry->second;
    }
    UIItem::getItem(p);
}

std::string luckyLevel(double level) {
    return "+" + util::numberText(level);
}

} // namespace

PanelLucky::PanelLucky() : ScriptPanel({kModule, kPath, {kModule}}) {
    // The button is armed before the data is checked, so an answer without data still allows the
    // next tap.
    on("reqData", [this](const nlohmann::json& body) {
        m_isbutton = true;
        // An answer without its data object leaves the screen as it was.
        if (const nlohmann::json* data = object(body, "data")) {
            m_recdata = *data;
            draw(m_recdata);
        }
    });
    on("upData", [this](const nlohmann::json&) { m_isbutton = true; });
}

host::WidgetPtr PanelLucky::initView(const NotifyEvent& record) {
    (void)record;
    // Everything tied to an earlier view is dropped before loading, so a failed load leaves no old
    // data or labels behind.
    m_isbutton = true;
    m_recdata = nullptr;
    m_dqeve.reset();
    m_xjeve.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    addEffects();
    addLevelLabels();
    // A plain click listener: no button sound.
    if (auto button = find("Button"))
        button->addClickEventListener([this](host::Widget&) { refine(); });
    return root;
}

void PanelLucky::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqData");
}

void PanelLucky::addEffects() {
    auto area = find(kLuckyEffectArea);
    if (!area)
        return;
    for (const auto& [name, at] : kLuckyEffects) {
        // Removes a sprite of the same name first, so running this again on the same panel does
        // not stack effects.
        if (auto old = area->getChildByName(name))
            old->removeFromParent();
        auto sprite = host::Sprite::create();
        sprite->setName(name);
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(at);
        area->addChild(sprite);
        core::AnimationManager::getInstance().loadAnimationAsync(sprite, AVATAR_RES::EFFECT, kEffectId, 4, 0, 5, true);
    }
}

void PanelLucky::addLevelLabels() {
    // Each tuple ties a picture to its label's name and to the member that remembers it. The
    // picture owns the label; the member only observes it and stays empty if the picture is not
    // found.
    for (auto [holder, name, kept] :
         {std::tuple{"item1", kLevelNow, &m_dqeve}, std::tuple{"item2", kLevelNext, &m_xjeve}}) {
        auto picture = find(holder);
        if (!picture)
            continue;
        auto label = host::TextBMFont::create("", kLevelFont);
        label->setName(name);
        // Anchored at its lower right corner, 4 units in from the picture's, so a longer text such
        // as "+10" grows to the left and stays inside the right edge.
        label->setAnchorPoint({1, 0});
        const host::Size size = picture->getContentSize();
        label->setPosition(size.width - 4, 4);
        picture->addChild(label, kLuckyLabelOrder);
        *kept = label;
    }
}

void PanelLucky::refine() {
    if (!m_isbutton)
        return;
    // Cleared before sending, so further taps do nothing until an answer or a new initView sets
    // the flag.
    m_isbutton = false;
    send("sophistication");
}

void PanelLucky::draw(const nlohmann::json& data) {
    // A missing, zero or negative rate leaves the text as it was.
    if (const auto succeed = number(data, "succeed"); succeed && *succeed > 0)
        setText("xjatt3", "升级成功率：" + util::numberText(*succeed) + "%");

    // The list under refreshtime is read as the material costs: entry 1 goes to item_box1 and
    // entry 2 to item_box2.
    const nlohmann::json* materials = list(data, "refreshtime");
    luckySlot(find("item_box1"), RepairStageScreen::costAt(materials, 1));
    luckySlot(find("item_box2"), RepairStageScreen::costAt(materials, 2));

    drawNecklace();

    // A level that is no number reads 0.
    const double level = number(data, "level").value_or(0);
    auto now = m_dqeve.lock();
    auto next = m_xjeve.lock();
    // Level 7 shows +7 and +8 with 8 as the next luck. At 10 or more both labels show +10 and the
    // next luck stays at 10, as there is no further step to announce.
    if (level >= kLuckyTopLevel) {
        if (!host::Node::isNull(now))
            now->setString(luckyLevel(kLuckyTopLevel));
        if (!host::Node::isNull(next))
            next->setString(luckyLevel(kLuckyTopLevel));
        setText("xjatt1", "下阶幸运：" + util::numberText(kLuckyTopLevel) + "点");
    } else {
        if (!host::Node::isNull(now))
            now->setString(luckyLevel(level));
        if (!host::Node::isNull(next))
            next->setString(luckyLevel(level + 1));
        setText("xjatt1", "下阶幸运：" + util::numberText(level + 1) + "点");
    }

    // Only the first entry of rand is used, as the next critical value; without it the line keeps
    // its wording with no number.
    const nlohmann::json* rand = list(data, "rand");
    const nlohmann::json* nextCrit = rand ? at(*rand, 1) : nullptr;
    setText("xjatt2", "下阶暴击：" + (nextCrit ? RepairStageScreen::valueText(*nextCrit) : std::string()) + "点");
    // Uses the level as received, without the cap applied to the labels above.
    setText("dqatt1", "当前幸运：" + util::numberText(level) + "点");
    setText("dqatt2", "当前暴击：" + text(data, "baoji") + "点");

    if (auto title = find("title1"))
        title->setVisible(true);
    if (auto title = find("title2"))
        title->setVisible(false);
}

// Both pictures get the same icon, that of the necklace worn at the moment of drawing; only the
// level labels tell them apart. A necklace changed meanwhile shows with the next answer that
// carries data.
void PanelLucky::drawNecklace() {
    const NetItem* worn = NetClient.getNetItem(Const::ITEM_NICKLACE_POSITION);
    const ItemCfg* cfg = worn ? ItemConfig.GetConfig(worn->mTypeID) : nullptr;
    // Without a necklace the pictures keep what they showed.
    if (!cfg)
        return;
    for (const char* holder : {"item1", "item2"}) {
        auto picture = find(holder);
        if (!picture)
            continue;
        // The old icon is found by the name given to the new one below; without the removal, icons
        // would pile up with each answer.
        if (auto old = picture->getChildByName(kIcon))
            old->removeFromParent();
        auto icon = util::createItemIconSprite(cfg->Id, std::string(kIcon));
        const host::Size size = picture->getContentSize();
        icon->setPosition(size.width / 2, size.height / 2);
        picture->addChild(icon, kLuckyIconOrder);
    }
}
