/*
 * Holds the list of gameplay cards and draws it as a row of cloned widgets hanging from an arrow
 * button. A pushed list enters at handleMsg, which replaces the stored cards, and refreshWanfaShow
 * then rebuilds the row from them; closing a card takes the same rebuild. The arrow does not touch
 * the list: jiantouClick slides the existing widgets in or out. init_ui sets up the shared state,
 * registers the listener and then asks the server side for the first list.
 */
#include "app/ui/UIWanfaTips.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/ui/HudPart.h"
#include "app/util/AnnounceText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/ImageView.h"
#include "host/Layout.h"

#include <vector>

namespace UIWanfaTips {

namespace {

// The json members make tidy think the implicit moves can throw; they cannot.
struct Card { // NOLINT(bugprone-exception-escape)
    std::string icon;
    // Kept as raw json, because the enter button sends both back unchanged, whatever their type.
    nlohmann::json wday, id;
};

struct State {
    std::weak_ptr<host::Widget> root;
    std::weak_ptr<host::ImageView> arrow;
    std::weak_ptr<host::Widget> row;
    std::vector<Card> cards;
    bool out = false;
};
State state;

// Folded cards gather at this x, to the right of the first card's home at 80.
constexpr float kFoldedX = 150;

host::Vec2 homeOf(size_t k) {
    // The row grows to the left: card 0 is at x 80, card 1 at -130 and card 2 at -340.
    return {80 - 210 * float(k), 50};
}

void setArrow(const char* frame) {
    if (auto a = state.arrow.lock())
        a->loadTexture(frame, host::TextureResType::Plist);
}

// The index is the card's place at the last rebuild, and stays right because each change to the
// list rebuilds the row. It is taken by value, since the rebuild removes the very button whose
// click is being handled.
void closeCard(size_t k) {
    if (k < state.cards.size())
        state.cards.erase(state.cards.begin() + std::ptrdiff_t(k));
    refreshWanfaShow();
}

} // namespace

host::WidgetPtr cardRow() {
    auto r = state.row.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

bool cardsOut() {
    return state.out;
}

size_t cardCount() {
    return state.cards.size();
}

void refreshWanfaShow() {
    auto root = state.root.lock();
    auto row = cardRow();
    if (host::Node::isNull(root) || !row)
        return;
    row->removeAllChildren();
    if (state.cards.empty()) {
        // Hiding the root takes the arrow away too, so an empty list leaves nothing to fold.
        root->setVisible(false);
        return;
    }
    root->setVisible(true);
    auto model = HudPart::find<host::Widget>(root, "panelWanfaTips_enterBg");
    for (size_t k = 0; k < state.cards.size() && model; ++k) {
        const Card& c = state.cards[k];
        auto card = model->clone();
        card->setVisible(true);
        // The icon name comes from pushed data and becomes part of a path. A refused name costs
        // the card its pictures, while its buttons still work.
        if (util::isSafeResName(c.icon, "gameplay card icon")) {
            util::asyncload(card, "iconImg", "needload/" + c.icon + ".png");
            util::asyncload(card, "nameImg", "needload/fant/" + c.icon + ".png");
        }
        // ordered_json keeps the keys in the order written here; plain json would sort them.
        nlohmann::ordered_json enter = {{"actionid", "entermap"}, {"index", c.wday}, {"tag", c.id}};
        GameEvent::addClickEventListener(HudPart::find<host::Widget>(card, "enterBtn"), [enter](host::Widget&) {
            HudPart::sendScript("gui.PanelWanfa.onPanelData", enter);
        });
        if (auto close = HudPart::find<host::Widget>(card, "Button_close")) {
            close->setScale(1.5f);
            GameEvent::addClickEventListener(close, [k](host::Widget&) { closeCard(k); });
        }
        card->setPosition(homeOf(k));
        row->addChild(card);
    }
    setArrow("img_bru_arrow_right");
    // A rebuild puts the new cards at their home places, so the row counts as out even if it was
    // folded before.
    state.out = true;
}

void handleMsg(const NotifyEvent& event) {
    auto body = HudPart::pushOfType(event, "PanelWanfa");
    // The object test comes first because value() throws on any other json type. A missing cmd
    // becomes null, which does not equal the text.
    if (!body || !body->is_object() || body->value("cmd", nlohmann::json()) != "openOrClose")
        return;
    state.cards.clear();
    auto data = body->find("data");
    if (data != body->end() && data->is_array())
        for (const auto& rec : *data) {
            if (!rec.is_object()) {
                // One malformed record drops the whole list, including the cards read before it,
                // and the refresh below then hides the part.
                state.cards.clear();
                break;
            }
            Card c;
            if (auto icon = rec.find("icon"); icon != rec.end() && icon->is_string())
                c.icon = icon->get<std::string>();
            c.wday = rec.value("wday", nlohmann::json());
            c.id = rec.value("id", nlohmann::json());
            state.cards.push_back(std::move(c));
        }
    refreshWanfaShow();
}

void jiantouClick() {
    state.out = !state.out;
    setArrow(state.out ? "img_bru_arrow_right" : "img_bru_arrow_left");
    auto row = cardRow();
    if (!row)
        return;
    size_t k = 0;
    for (const auto& card : row->getChildren()) {
        if (!card)
            continue;
        ++k;
        // Each card takes 0.03 seconds longer than the one before: the first 0.03, the third 0.09.
        double s = 0.03 * double(k);
        host::Vec2 home = homeOf(k - 1);
        // A quick second click must cancel the running slide, or its closing Hide or Show would
        // act against the new direction.
        card->stopAllActions();
        if (state.out)
            card->runAction(
                host::Sequence::create({host::Spawn::create({host::MoveTo::create(s, home), host::FadeIn::create(s)}),
                                        host::DelayTime::create(0.03), host::Show::create()}));
        else
            card->runAction(
                host::Sequence::create({host::Spawn::create({host::MoveTo::create(s, {kFoldedX, card->getPositionY()}),
                                                             host::FadeOut::create(s)}),
                                        host::DelayTime::create(0.03), host::Hide::create()}));
    }
}

void init_ui(const host::WidgetPtr& r) {
    state = State{};
    if (host::Node::isNull(r))
        return;
    state.root = r;
    host::Rect s = HudPart::screen();
    r->setPosition(s.maxX() - 400, s.maxY() - 400);
    r->setVisible(false);
    auto arrow = HudPart::find<host::ImageView>(r, "img_bru_arrow_left");
    if (arrow) {
        arrow->setTouchEnabled(true);
        arrow->addClickEventListener([](host::Widget&) { jiantouClick(); });
        auto row = host::Layout::create();
        row->setAnchorPoint({1, 0.5f});
        row->setPosition(-30, 44);
        row->setContentSize({200, 200});
        arrow->addChild(row);
        state.arrow = arrow;
        state.row = row;
    }
    // Registered before the request below goes out, so the answer finds its listener.
    NetClient.proxy(r).addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), handleMsg);
    HudPart::sendScript("gui.PanelWanfa.onPanelData", {{"actionid", "openOrClose"}});
}

} // namespace UIWanfaTips
