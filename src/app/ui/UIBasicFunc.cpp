/*
 * Runs a row of buttons that a toggle folds and unfolds, plus a sub-menu strip that is refilled
 * when its type changes. One State shared by all functions holds weak pointers that init looks up,
 * so widgets may be gone at any call. The toggle leads to handleBasicFuncVisible, which sets
 * showProps, shows or hides the row and closes the strip; unfolding by tap also starts the delayed
 * fold. Bar buttons go through pushBasicFuncButton, either to handleSubMenuBox or to a panel from
 * a table. The full mailbox mark is refreshed by an event and whenever a mail button is built.
 */
#include "app/ui/UIBasicFunc.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"

#include <array>
#include <vector>

namespace UIBasicFunc {

namespace {

// Marks the pending fold on the toggle, so that it can be found and stopped before a new one
// starts or the bar changes by hand.
constexpr int kFoldTag = 0x4246;
constexpr float kMargin = 5, kCell = 90, kSeparator = 3, kInnerInset = 15;
constexpr float kUnfoldedX = -220, kUnfoldedReviewX = 53, kFoldedX = 455, kSubMenuY = 90;
constexpr uint8_t kInnerOpacity = 168;
constexpr const char* kSeparatorName = "img_sub_menu_separate";

constexpr std::array<const char*, 10> kBarButtons{
    "btn_main_avatar", "btn_main_skill",   "btn_main_equip",  "btn_main_furnace", "btn_main_wing",
    "btn_main_puzzle", "btn_main_achieve", "btn_main_social", "btn_main_rank",    "btn_main_system"};

// The pointers are weak, so this module never keeps a widget of a closed screen alive. A default
// State stands for no bar, and both init and reset return to it.
struct State {
    std::weak_ptr<host::Widget> box, toggle, subMenu, subMenuBg, subMenuInner;
    bool showProps = true;
    std::string shownType; // on the sub-menu box
    std::string builtType; // on its background
};
State state;

// The order of the names is the order of the buttons from left to right. An unknown type gives an
// empty list, which handleSubMenuBox takes as no such menu.
std::vector<std::string> subMenuButtons(const std::string& type) {
    if (type == "equip")
        return PLATFORM_BANSHU ? std::vector<std::string>{"btn_main_forge", "btn_main_furnace", "btn_main_official"}
                               : std::vector<std::string>{"btn_main_forge", "btn_main_official", "btn_main_compose",
                                                          "btn_main_convert"};
    if (type == "social")
        return PLATFORM_BANSHU
                   ? std::vector<std::string>{"btn_main_friend", "btn_main_group", "btn_main_mail", "btn_main_consign"}
                   : std::vector<std::string>{"btn_main_friend", "btn_main_group", "btn_main_guild", "btn_main_mail",
                                              "btn_main_consign"};
    return {};
}

// The equipment and social buttons have no row here because pushBasicFuncButton handles them
// before it looks. A null result means that the tap opens nothing.
const char* panelOfBarButton(const std::string& name) {
    static const std::array<std::pair<const char*, const char*>, 8> table{{{"btn_main_avatar", "extend_Avatarnew"},
                                                                           {"btn_main_skill", "main_skill"},
                                                                           {"btn_main_furnace", "main_furnace"},
                                                                           {"btn_main_wing", "btn_main_wing"},
                                                                           {"btn_main_puzzle", "main_puzzle"},
                                                                           {"btn_main_achieve", "main_achieve"},
                                                                           {"btn_main_rank", "btn_main_rank"},
                                                                           {"btn_main_system", "menu_setting"}}};
    for (const auto& [button, panel] : table)
        if (name == button)
            return panel;
    return nullptr;
}

// Several buttons may share a panel: friend, group and mail all open extend_Contact.
const char* panelOfSubMenuButton(const std::string& name) {
    static const std::array<std::pair<const char*, const char*>, 10> table{{{"btn_main_forge", "main_forge"},
                                                                            {"btn_main_official", "main_official"},
                                                                            {"btn_main_compose", "main_compose"},
                                                                            {"btn_main_convert", "main_convert"},
                                                                            {"btn_main_furnace", "main_furnace"},
                                                                            {"btn_main_friend", "extend_Contact"},
                                                                            {"btn_main_group", "extend_Contact"},
                                                                            {"btn_main_guild", "extend_GuildNew"},
                                                                            {"btn_main_mail", "extend_Contact"},
                                                                            {"btn_main_consign", "main_consign"}}};
    for (const auto& [button, panel] : table)
        if (name == button)
            return panel;
    return nullptr;
}

bool mailboxFull() {
    // The limit itself counts as full: 24 mails are not, 25 are.
    return NetClient.mails.size() >= kMailFull;
}

void rebuildSubMenu(const host::WidgetPtr& bg, const std::string& type) {
    state.builtType = type;
    // Walks a copy of the child list, because removing a child changes the list being iterated.
    // The inner image is spared, as it is resized below and used for every type.
    for (const auto& child : std::vector<host::NodePtr>(bg->getChildren()))
        if (child && child->getName() != "img_sub_menu_inner")
            child->removeFromParent();
    const std::vector<std::string> names = subMenuButtons(type);
    const float n = float(names.size());
    // Each button takes a cell of 90 with a separator of 3 between cells and a margin of 5 at both
    // ends. Four buttons give 10 + 4 * 93 - 3 = 379, three give 286.
    const float width = 2 * kMargin + n * (kCell + kSeparator) - kSeparator;
    bg->setContentSize({width, kCell});
    if (auto inner = state.subMenuInner.lock())
        inner->setContentSize({width - kInnerInset, kCell});
    for (size_t i = 1; i <= names.size(); ++i) {
        const std::string& name = names[i - 1];
        // The right edge of cell i. The first is 5 + 93 - 3 = 95, which centres its button at 50
        // and puts the separator at 95; the second is 188, with its centre at 143.
        const float x = kMargin + float(i) * (kCell + kSeparator) - kSeparator;
        auto button = host::Button::create();
        button->loadTextureNormal(name, host::TextureResType::Plist);
        button->loadTexturePressed(name, host::TextureResType::Plist);
        button->setPressedActionEnabled(true);
        button->setZoomScale(-0.12f);
        button->setName(name);
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(x - kCell / 2, kCell / 2);
        bg->addChild(button);
        // The lambda takes its own copy of the name, since the list it comes from is gone by the
        // time of a tap.
        UIRedPoint::addUIPoint(button, [name](host::Widget&, host::TouchEventType) { pushSubMenuButton(name); });
        // The last button gets no separator, which matches the one subtracted from the width.
        if (i < names.size()) {
            auto separator = host::Sprite::createWithSpriteFrameName(kSeparatorName);
            separator->setAnchorPoint({0, 0});
            separator->setPosition(x, 0);
            bg->addChild(separator);
        }
        // A new mail button has no mark yet, so the state is applied now instead of at the next
        // event. The button must already be a child of the strip, as handleMailFull finds it by
        // name.
        if (name == "btn_main_mail")
            handleMailFull(mailboxFull());
    }
}

} // namespace

void pushBasicFuncButton(const std::string& name) {
    if (name == "btn_main_equip" || name == "btn_main_social") {
        auto button = HudPart::find<host::Widget>(state.box.lock(), name);
        // The strip opens at the x of the tapped button, or at 0 when that button cannot be found.
        handleSubMenuBox(name == "btn_main_equip" ? "equip" : "social", button ? button->getPosition().x : 0);
        return;
    }
    if (const char* panel = panelOfBarButton(name))
        HudPart::openPanel(panel);
}

void pushSubMenuButton(const std::string& name) {
    if (const char* panel = panelOfSubMenuButton(name))
        HudPart::openPanel(panel);
}

void doDelayHideBasicFunc() {
    auto toggle = state.toggle.lock();
    if (host::Node::isNull(toggle))
        return;
    // Stopping the old fold first makes each call restart the wait: a call at second 3 moves the
    // fold from second 5 to second 8.
    toggle->stopActionByTag(kFoldTag);
    auto fold = host::Sequence::create(
        {host::DelayTime::create(kFoldDelay), host::CallFunc::create([] { handleBasicFuncVisible(false); })});
    fold->setTag(kFoldTag);
    // The wait runs as an action on the toggle, so it ends together with that widget.
    toggle->runAction(fold);
}

void handleBasicFuncVisible(bool visible) {
    auto toggle = state.toggle.lock();
    auto box = state.box.lock();
    // Any change of state cancels the waiting fold. Code that unfolds the bar and wants it to fold
    // by itself has to call doDelayHideBasicFunc afterwards, as the toggle's handler does.
    if (toggle)
        toggle->stopActionByTag(kFoldTag);
    for (const char* name : kBarButtons)
        if (auto b = HudPart::find<host::Widget>(box, name))
            b->setVisible(visible);
    // Set even when the widgets are gone, so showProps() follows the last request and not what is
    // on screen.
    state.showProps = visible;
    if (toggle) {
        auto image = HudPart::find<host::Widget>(toggle, "img_control_func");
        if (visible && PLATFORM_BANSHU) {
            toggle->setPositionX(kUnfoldedReviewX);
            toggle->setScale(1);
        } else if (visible) {
            toggle->setPositionX(kUnfoldedX);
            if (image)
                image->setScale(1);
        } else {
            toggle->setPositionX(kFoldedX);
            // The negative scale turns the same image round, so one picture serves both states.
            if (image)
                image->setScale(-1);
        }
        // The toggle's dot stands in for the row's own dots, so it shows only while the row is
        // folded.
        if (auto dot = toggle->getChildByName("redPoint"))
            dot->setVisible(!visible);
    }
    // The strip closes on unfolding as well as on folding, so the row always appears without an
    // open sub-menu.
    if (auto sub = state.subMenu.lock())
        sub->setVisible(false);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHAT_VISIBLE, {{"visible", !visible}}));
}

void handleSubMenuBox(const std::string& type, float x) {
    if (subMenuButtons(type).empty())
        return;
    if (!state.showProps)
        return;
    // Runs before the strip is looked at, so a tap that closes the sub-menu also gives the bar
    // another full wait.
    doDelayHideBasicFunc();
    auto sub = state.subMenu.lock();
    auto bg = state.subMenuBg.lock();
    if (host::Node::isNull(sub) || host::Node::isNull(bg))
        return;
    // A second tap on the button of the open menu closes it.
    if (state.shownType == type && sub->isVisible()) {
        sub->setVisible(false);
        return;
    }
    // The strip was hidden but still holds this type's buttons, so it is shown again without a
    // rebuild, a move or another menu event.
    if (state.builtType == type) {
        sub->setVisible(!sub->isVisible());
        return;
    }
    rebuildSubMenu(bg, type);
    sub->setPosition(x, kSubMenuY);
    sub->setVisible(true);
    state.shownType = type;
    // For "social" this gives btn_main_social, the name of the bar button that opened the strip.
    const std::string key = "btn_main_" + type;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_UPDATE_MENUDICT, {{"menus", {{key, 1}}}, {"mName", key}}));
}

void handleMailFull(bool full) {
    // There is no mail button until the social menu has been built, and calls before that do
    // nothing. rebuildSubMenu makes up for them when it creates the button.
    auto mail = HudPart::find<host::Widget>(state.subMenu.lock(), "btn_main_mail");
    if (!mail)
        return;
    auto mark = mail->getChildByName("img_mail_full");
    auto dot = mail->getChildByName("redPoint");
    if (full) {
        // The mark is created the first time the mailbox is full; after that it is only shown and
        // hidden.
        if (!mark) {
            auto image = host::ImageView::create();
            image->loadTexture("img_bag_full", host::TextureResType::Plist);
            image->setName("img_mail_full");
            image->setAnchorPoint({0.5f, 0.5f});
            image->setPosition(52, 54);
            mail->addChild(image, 1);
            mark = image;
        }
        mark->setVisible(true);
        // The mark takes the place of the red dot, so the two are not shown together.
        if (dot)
            dot->setVisible(false);
        return;
    }
    if (mark)
        mark->setVisible(false);
    if (dot)
        dot->setVisible(true);
}

void init(const host::WidgetPtr& basicFunc) {
    // Cleared before the null check, so a call without a bar also forgets the previous one.
    state = State{};
    if (host::Node::isNull(basicFunc))
        return;
    state.box = basicFunc;
    auto toggle = HudPart::find<host::Button>(basicFunc, "btn_control_func");
    state.toggle = toggle;
    auto sub = HudPart::find<host::Widget>(basicFunc, "box_sub_menu");
    state.subMenu = sub;
    auto bg = HudPart::find<host::Widget>(sub, "img_sub_menu_bg");
    state.subMenuBg = bg;
    auto inner = HudPart::find<host::Widget>(sub, "img_sub_menu_inner");
    state.subMenuInner = inner;
    if (bg)
        bg->setTouchEnabled(true);
    if (inner)
        inner->setOpacity(kInnerOpacity);
    if (toggle) {
        toggle->setPressedActionEnabled(true);
        state.showProps = true;
        UIRedPoint::addUIPoint(toggle, [](host::Widget&, host::TouchEventType) {
            // The flag is read at the moment of the tap, because the bar may have folded by itself
            // since the last one. Only unfolding starts the wait.
            const bool unfold = !state.showProps;
            handleBasicFuncVisible(unfold);
            if (unfold)
                doDelayHideBasicFunc();
        });
    }
    // Brings the row, the toggle and the strip to the folded state together, and also sends the
    // chat event with visible set to true.
    handleBasicFuncVisible(false);
    for (const char* name : kBarButtons)
        if (auto b = HudPart::find<host::Button>(basicFunc, name)) {
            b->setPressedActionEnabled(true);
            std::string n = name;
            UIRedPoint::addUIPoint(b, [n](host::Widget&, host::TouchEventType) { pushBasicFuncButton(n); });
        }
    // The event's content is ignored and the mails are counted afresh, so the mark follows the
    // list as it is now.
    if (sub)
        NetClient.proxy(sub).addEventListener(std::string(Notify::EVENT_CHECK_MAIL_FULL),
                                              [](const NotifyEvent&) { handleMailFull(mailboxFull()); });
}

void reset() {
    state = State{};
}

bool showProps() {
    return state.showProps;
}
std::string subMenuType() {
    return state.shownType;
}
bool subMenuVisible() {
    auto sub = state.subMenu.lock();
    return sub && sub->isVisible();
}

} // namespace UIBasicFunc
