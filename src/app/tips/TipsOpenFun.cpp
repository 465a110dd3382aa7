/*
 * Announces a new function in three stages: initView prepares a hidden card and flies the icon to
 * the middle, arrive reveals the card and starts the closing timer, and close hides the tip and
 * opens the function's panel if one was named. The stages are chained by actions run on the tip's
 * widgets. A tap and the timer both end in close, which acts only once.
 */
#include "app/tips/TipsOpenFun.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/ImageView.h"

using namespace TipsModuleUtil;

namespace {

constexpr const char* kFolder = "needload/OpenFun/";

// Loads the picture into the tip's image of that name once it has arrived.
void loadLater(const TipRecord& self, const std::string& name, const std::string& file) {
    auto img = child<host::ImageView>(self, name);
    if (img && img->getParent())
        util::asyncload(img->getParent()->shared_from_this(), name, file);
}

} // namespace

void TipsOpenFun::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    m_openpanel = text(event.fields, "openpanel").value_or("");
    host::Rect s = HudPart::screen();
    const host::WidgetPtr root = self.xmlTips;
    root->setContentSize(s.size);
    root->setTouchEnabled(true);
    if (auto box = child<host::Widget>(self, "box_open")) {
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(s.size.width / 2, s.size.height / 2);
        // Stays hidden during the flight; arrive shows it.
        box->setVisible(false);
        util::addEffect(box, "funEffect", AVATAR_RES::EFFECT, 50023, util::OptionalPos{163.f, 167.5f}, std::nullopt,
                        true);
        if (auto show = child<host::Widget>(self, "imgShowFun"))
            show->setLocalZOrder(1);
    }
    loadLater(self, "funBg", std::string(kFolder).append("open_img_dt.png"));
    loadLater(self, "imgTitleBg", std::string(kFolder).append("open_img_zidi.png"));
    // The icon's name comes from the server and goes into a path.
    const std::string icon = text(event.fields, "icon").value_or("");
    // A refused name only skips loading the two icon pictures; the flight, the card and the
    // closing go on as usual.
    if (util::isSafeResName(icon, "function icon")) {
        loadLater(self, "imgFlyIcon", kFolder + icon + ".png");
        loadLater(self, "imgShowFun", kFolder + icon + ".png");
    }
    setLabel(self, "funTitle", text(event.fields, "funName").value_or(""));
    auto fly = child<host::Widget>(self, "imgFlyIcon");
    // With no icon to fly there is no action to call arrive, so it is called directly; otherwise
    // the card would stay hidden and the tip could not be closed.
    if (!fly) {
        arrive(root);
        return;
    }
    fly->setVisible(true);
    fly->setPosition(s.size.width, s.size.height - 195);
    // On a screen of 1136 by 640 with an icon 80 wide, the flight goes from (1136, 445) to (608,
    // 320).
    const host::Vec2 to{s.size.width / 2 + fly->getContentSize().width / 2, s.size.height / 2};
    // The callback holds the root weakly, so the action does not keep the tree alive, and arrive
    // is skipped once the root is released.
    std::weak_ptr<host::Widget> weak = root;
    fly->runAction(host::Sequence::create({host::MoveTo::create(kFlySeconds, to), host::CallFunc::create([this, weak] {
                                               auto r = weak.lock();
                                               if (r && !r->isReleased())
                                                   arrive(r);
                                           })}));
}

void TipsOpenFun::arrive(const host::WidgetPtr& root) {
    if (auto box = root->findByName("box_open"))
        box->setVisible(true);
    if (auto fly = root->findByName("imgFlyIcon"))
        fly->setVisible(false);
    // Closable from now on: until here a tap finds no listener and does nothing.
    onTap(root, [this] { close(); });
    // The seven seconds count from the arrival, not from the start of the flight. Running the
    // timer on the root ties it to the tip's own tree.
    root->runAction(
        host::Sequence::create({host::DelayTime::create(kSeconds), host::CallFunc::create([this] { close(); })}));
}

void TipsOpenFun::close() {
    if (m_closed)
        return;
    // Set before hiding, because hideTips re-enters the manager and may end this module; a second
    // call from the tap or the timer then finds the flag already set.
    m_closed = true;
    // Hiding lets the module go: keep what is needed after it.
    const std::string panel = m_openpanel;
    hideTips(kKey);
    // The text "null" is treated like an empty name: the tip closes and no panel opens. The panel
    // is opened after the hide event, using only the local copy.
    if (!panel.empty() && panel != "null")
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", panel}}));
}
