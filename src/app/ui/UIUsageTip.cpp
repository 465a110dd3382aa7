/*
 * Keeps two queues of offered items, bag entries and display-only entries, and shows one entry at
 * a time in a box. Better-item events push to the front of a queue and redraw; showBoxBetterItem
 * picks the entry, records it for the buttons and starts its timers on the box root. An entry
 * leaves through a button, through expiry in checkAutoCleanItem, or, for bag entries, through
 * cleanBetterItems after an item change. A repeating checker ages the entries waiting behind the
 * shown one while more than one is queued. Expiry relies on both queues staying ordered from
 * newest at the front to oldest at the back.
 */
#include "app/ui/UIUsageTip.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/game.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/Text.h"

#include <algorithm>

namespace UIUsageTip {

namespace {

// Timed actions of the box root, each stopped only by its own job.
constexpr int kBoxTimerTag = 0x5501;
constexpr int kCountDownTag = 0x5502;
constexpr int kCheckerTag = 0x5503;

struct State {
    std::deque<BetterItem> betterItems;
    std::deque<FakeShowItem> fakeShowItems;
    std::weak_ptr<host::Widget> root;
    // Both are set from the shown entry once it is fully drawn. They are separate because expiry
    // clears use on its own before the redraw.
    Carried use, close;
    bool checker = false;
};
State state;

// Ages run on the monotonic host clock: a device-clock jump neither holds nor drops entries.
int64_t now() {
    return host::Clock::millis() / 1000;
}

// Counts both queues together: one bag entry and one display-only entry make 2, enough to start
// the checker.
size_t queued() {
    return state.betterItems.size() + state.fakeShowItems.size();
}

template <class T> std::shared_ptr<T> widget(const std::string& name) {
    return HudPart::find<T>(view(), name);
}

void stopChecker() {
    state.checker = false;
    if (auto r = view())
        r->stopActionByTag(kCheckerTag);
}

void startCheckerIfNeeded() {
    auto r = view();
    // A single entry needs no checker, since the timer started with the box already ends it. The
    // flag prevents a second loop under the same tag.
    if (state.checker || queued() <= 1 || !r)
        return;
    state.checker = true;
    auto pass = host::Sequence::create(
        {host::DelayTime::create(kCheckInterval), host::CallFunc::create([] { checkAutoCleanItem(); })});
    auto loop = host::RepeatForever::create(pass);
    loop->setTag(kCheckerTag);
    r->runAction(loop);
}

// False for an empty position as well as for one that now holds another type, so an entry cannot
// lead to using whatever took its place.
bool holdsType(int32_t pos, int32_t typeId) {
    auto it = NetClient.mItems.find(pos);
    return it != NetClient.mItems.end() && it->second.mTypeID == typeId;
}

// The end of the shown entry's time.
void expiryStep() {
    // The cleaning comes first, so that the redraw picks from what is left instead of the entry
    // that has just run out.
    checkAutoCleanItem();
    state.use = {};
    showBoxBetterItem();
}

void startCountDown(const host::WidgetPtr& root, int64_t left) {
    auto label = widget<host::Text>("time");
    if (label)
        label->setString("(" + std::to_string(left) + ")");
    // Shared, because the repeated tick has to count down one common number across its runs.
    auto remaining = std::make_shared<int64_t>(left);
    std::weak_ptr<host::Text> weakLabel = label;
    auto tick = host::CallFunc::create([remaining, weakLabel] {
        auto l = weakLabel.lock();
        // With left at 5 the label reads (5) at once and (0) after the fifth tick; a sixth tick
        // clears it and ends the loop. That tick is reached when no redraw has stopped the
        // countdown in the meantime.
        if (*remaining <= 0) {
            if (l && !l->isReleased())
                l->setString("");
            if (auto r = view())
                r->stopActionByTag(kCountDownTag);
            return;
        }
        --*remaining;
        if (l && !l->isReleased())
            l->setString("(" + std::to_string(*remaining) + ")");
    });
    auto loop = host::RepeatForever::create(host::Sequence::create({host::DelayTime::create(1), tick}));
    loop->setTag(kCountDownTag);
    root->runAction(loop);

    // The expiry has its own timer and tag, so it does not depend on the label being in the
    // layout.
    auto timer = host::Sequence::create(
        {host::DelayTime::create(static_cast<double>(left)), host::CallFunc::create([] { expiryStep(); })});
    timer->setTag(kBoxTimerTag);
    root->runAction(timer);
}

void fillContent(const ItemCfg& cfg) {
    if (auto equip = widget<host::Widget>("box_equip_attr"); equip && game::isEquipMent(cfg.Type)) {
        equip->setVisible(true);
        for (int i = 1; i <= 3; ++i)
            for (const std::string prefix : {"lbl_attr_pre_", "lbl_attr_"})
                if (auto l = HudPart::find<host::Text>(equip, prefix + std::to_string(i))) {
                    l->setString("");
                    l->setVisible(false);
                }
        return;
    }
    // Reached by equipment when the layout has no attribute box: it gets no description either.
    if (game::isEquipMent(cfg.Type))
        return;
    auto desp = widget<host::Widget>("box_prop_desp");
    if (desp)
        desp->setVisible(true);
    auto label = widget<host::Text>("lbl_prop_desp");
    if (!label)
        return;
    label->setString("");
    // The rich label is a named child of the plain one, so it is created at the first description
    // and reused by later ones.
    auto rich = std::dynamic_pointer_cast<UIRichLabel>(label->getChildByName("richDesp"));
    if (!rich) {
        UIRichLabelOptions o;
        o.size = label->getContentSize();
        o.space = 0;
        o.anchor = {0, 1};
        o.name = "richDesp";
        rich = UIRichLabel::create(o);
        rich->setName("richDesp");
        rich->setAnchorPoint({0, 1});
        // Together with the {0, 1} anchor this puts the text's top left corner at the label's top
        // left corner.
        rich->setPosition(0, label->getContentSize().height);
        label->addChild(rich);
    }
    rich->setRichLabel("<font color=#B2A58B>" + cfg.Desp + "</font>", std::string("tips_desp"), 16.f);
}

// The recorded entry tells which queue to pop: a position means the bag queue, a type alone the
// display-only queue. With neither, nothing is popped and the box is just redrawn.
void closeShown() {
    if (state.close.itemPos) {
        if (!state.betterItems.empty())
            state.betterItems.pop_front();
    } else if (state.close.mTypeID && !state.fakeShowItems.empty()) {
        state.fakeShowItems.pop_front();
    }
    showBoxBetterItem();
}

void onUse() {
    // A display-only entry has no position to use: the button then only closes.
    if (state.use.itemPos && state.use.mTypeID)
        NetClient.BagUseItem(*state.use.itemPos, *state.use.mTypeID, 1);
    // Has to follow the use request, because the redraw inside it overwrites state.use.
    closeShown();
}

void onBetterItem(const NotifyEvent& e) {
    auto typeId = HudPart::integer(e.fields, "mTypeID");
    if (auto pos = HudPart::integer(e.fields, "itemPos"); pos && typeId) {
        state.betterItems.push_front({static_cast<int32_t>(*pos), static_cast<int32_t>(*typeId), now()});
        // The 51st entry pushes out the one at the back, which is the oldest because new entries
        // enter at the front.
        if (state.betterItems.size() > kMaxQueued)
            state.betterItems.pop_back();
        showBoxBetterItem();
    } else if (typeId) {
        state.fakeShowItems.push_front({static_cast<int32_t>(*typeId), now()});
        if (state.fakeShowItems.size() > kMaxQueued)
            state.fakeShowItems.pop_back();
        showBoxBetterItem();
    }
    startCheckerIfNeeded();
}

} // namespace

const std::deque<BetterItem>& betterItems() {
    return state.betterItems;
}
const std::deque<FakeShowItem>& fakeShowItems() {
    return state.fakeShowItems;
}

host::WidgetPtr view() {
    auto r = state.root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

Carried carried() {
    return state.use;
}

bool checkerRunning() {
    return state.checker;
}

void init(const host::NodePtr& scene) {
    // Resetting first also clears the checker flag, so a new box can start its own loop.
    state = State{};
    if (host::Node::isNull(scene))
        return;
    host::WidgetPtr root = UILayoutLoader::load("uilayout/UIBetterItem.uif");
    if (!root)
        return;
    state.root = root;
    util::asyncload(root, "tipsbg", "needload/img_kuan_bg1.png", false);
    root->setAnchorPoint({0.5f, 0});
    host::Rect s = HudPart::screen();
    // The bottom edge of the box sits on the bottom of the screen, 100 units left of the middle.
    root->setPosition(s.minX() + s.size.width / 2 - 100, s.minY());
    scene->addChild(root, 305);
    for (const char* name : {"box_better_item", "box_equip_attr", "box_prop_desp"})
        if (auto w = widget<host::Widget>(name))
            w->setVisible(false);
    if (auto box = widget<host::Widget>("box_better_item"))
        box->setTouchEnabled(true);
    UIRedPoint::addUIPoint(widget<host::Widget>("btn_use_item"), [](host::Widget&, host::TouchEventType) { onUse(); });
    UIRedPoint::addUIPoint(widget<host::Widget>("btn_use_close"),
                           [](host::Widget&, host::TouchEventType) { closeShown(); });
    // Hides the box and nothing more: the entry stays queued and its timers keep running, so
    // equipment is still put on when its time ends.
    UIRedPoint::addUIPoint(widget<host::Widget>("not_tip_btn"), [](host::Widget&, host::TouchEventType) {
        if (auto box = widget<host::Widget>("box_better_item"))
            box->setVisible(false);
    });
    NetClient.proxy(root)
        .addEventListener(std::string(Notify::EVENT_BETTER_ITEM), onBetterItem)
        .addEventListener(std::string(Notify::EVENT_ITEM_CHANGE), [](const NotifyEvent&) {
            // Losing an older entry does not change what the box shows, so a redraw is needed just
            // when the newest one went.
            if (cleanBetterItems())
                showBoxBetterItem();
        });
}

void showBoxBetterItem(int /*tag*/) {
    auto root = view();
    if (!root)
        return;
    auto box = widget<host::Widget>("box_better_item");
    if (box)
        box->setVisible(false);
    // Cleared before any early return, so the buttons cannot act on the previous entry when
    // nothing new is drawn.
    state.use = {};
    state.close = {};

    Carried entry;
    int64_t startTime = 0;
    // Display-only entries go first, even when a newer bag entry is waiting; within a queue the
    // front, the newest, is taken.
    if (!state.fakeShowItems.empty()) {
        entry.mTypeID = state.fakeShowItems.front().mTypeID;
        startTime = state.fakeShowItems.front().startTime;
    } else if (!state.betterItems.empty()) {
        const BetterItem& b = state.betterItems.front();
        if (!holdsType(b.itemPos, b.mTypeID)) {
            cleanBetterItems();
            return;
        }
        entry = {b.itemPos, b.mTypeID};
        startTime = b.startTime;
    } else {
        return;
    }
    const ItemCfg* cfg = ItemConfig.GetConfig(*entry.mTypeID);
    if (!cfg)
        return;
    if (box)
        box->setVisible(true);
    for (const char* name : {"box_equip_attr", "box_prop_desp"})
        if (auto w = widget<host::Widget>(name))
            w->setVisible(false);
    if (auto name = widget<host::Text>("lbl_item_name"))
        name->setString(cfg->Name);
    if (auto icon = widget<host::Widget>("icon")) {
        ItemSlotParam p;
        p.parent = icon;
        p.typeId = *entry.mTypeID;
        p.num = ItemCount(1.0);
        UIItem::getItem(p);
    }
    fillContent(*cfg);
    state.use = entry;
    state.close = entry;

    // Both timers of the earlier entry must go, or its expiry would fire during the new entry's
    // time.
    root->stopActionByTag(kBoxTimerTag);
    root->stopActionByTag(kCountDownTag);
    // Time spent waiting in the queue counts: an entry from second 100 drawn at 103 gets 100 + 5 -
    // 103 = 2 seconds.
    const int64_t left = startTime + autoUseTime - now();
    if (left > 0)
        startCountDown(root, left);
    else
        expiryStep();
}

void checkAutoCleanItem() {
    const int64_t t = now();
    // Walking from the back can stop at the first entry still in time. With starts 100, 102 and
    // 104 at second 106, the ages are 6, 4 and 2, so just the first one goes.
    while (!state.betterItems.empty() && t - state.betterItems.back().startTime >= autoUseTime) {
        // Copied and popped before the use request, so the entry is already out of the queue while
        // that call runs.
        const BetterItem b = state.betterItems.back();
        state.betterItems.pop_back();
        if (game::IsEquipment(b.mTypeID))
            NetClient.BagUseItem(b.itemPos, b.mTypeID, 1);
    }
    while (!state.fakeShowItems.empty() && t - state.fakeShowItems.back().startTime >= autoUseTime)
        state.fakeShowItems.pop_back();
    if (queued() <= 1)
        stopChecker();
}

bool cleanBetterItems() {
    bool removed = false, newestRemoved = false;
    for (auto it = state.betterItems.begin(); it != state.betterItems.end();) {
        const bool stale = !holdsType(it->itemPos, it->mTypeID) ||
                           (game::IsEquipment(it->mTypeID) && !NetClient.check_better_item(it->itemPos));
        if (!stale) {
            ++it;
            continue;
        }
        // Must be tested before the erase, which invalidates the iterator. Once set, the flag
        // stays set, whatever later entries do.
        newestRemoved = newestRemoved || it == state.betterItems.begin();
        it = state.betterItems.erase(it);
        removed = true;
    }
    if (removed && queued() <= 1)
        stopChecker();
    return newestRemoved;
}

} // namespace UIUsageTip
