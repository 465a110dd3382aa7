/*
 * Draws chat lines and runs the chat panel with its channel tabs. ChatRows::build turns a message
 * record into a row, with a head line above a text or voice body, and append adds the row to a
 * list and keeps that list bounded. PanelChatNew fills its list from NetClient.mChatHistroy and
 * adds later messages as events arrive, both filtered by m_tab. showTab changes the tab and
 * refreshes what depends on it. initView has to run first, since the other steps look up widgets
 * under m_root. The private partner is kept in NetClient, where send reads it.
 */
#include "app/panels/social/PanelChatNew.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/layers/LayerVoice.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILeftBottom.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/util/AnnounceText.h"
#include "app/util/Link.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/EditBox.h"
#include "host/ImageView.h"
#include "host/KeyValueStore.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "host/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace ChatRows {

namespace {

using nlohmann::json;

constexpr float kRowFont = 22;
constexpr float kHeadHeight = 30;
constexpr float kRowGap = 4;
constexpr host::Size kBubbleSize{140, 36};
// A clip's length as shown: whole seconds, rounded up, at most this many.
constexpr double kMaxShownSeconds = 999;

std::string field(const json& record, std::string_view key) {
    return ScriptPanel::text(record, key);
}

// Reads hexadecimal digits as red, green and blue: "ff8000" gives 255, 128, 0. When the text does
// not start with a hex digit, from_chars leaves v alone and the colour stays white.
host::Color4B colourOf(std::string_view hex) {
    unsigned v = 0xffffff;
    std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
}

host::TextPtr piece(const std::string& text, host::Color4B colour) {
    auto t = host::Text::create(text, "", kRowFont);
    t->setTextColor(colour);
    // Anchored at the middle of the left edge, so build can line pieces up by adding widths and
    // centre them on one height.
    t->setAnchorPoint({0, 0.5f});
    return t;
}

// The name of an "event:local_chat_<name>" link; nothing for any other link.
std::optional<std::string> chatLinkName(std::string_view link) {
    constexpr std::string_view prefix = "event:local_chat_";
    if (!link.starts_with(prefix))
        return std::nullopt;
    std::string_view name = link.substr(prefix.size());
    // "event:local_chat_Bob" gives Bob, while "event:local_chat_a_b" gives nothing. This agrees
    // with onTalkPanel, which accepts a single name field after "chat".
    if (name.empty() || name.find('_') != std::string_view::npos)
        return std::nullopt;
    return std::string(name);
}

host::WidgetPtr voiceBubble(const json& record, const std::string& url, const std::string& path, bool self) {
    auto bubble = host::Widget::create();
    bubble->setName(kBubble);
    bubble->setContentSize(kBubbleSize);
    bubble->setTouchEnabled(true);
    auto icon = host::ImageView::create(LayerVoice::kIconRest, host::TextureResType::Plist);
    icon->setName(LayerVoice::kIconName);
    icon->setPosition(24, kBubbleSize.height / 2);
    bubble->addChild(icon);
    double duration = ScriptPanel::number(record, "duration").value_or(0);
    // A negative, infinite or NaN length becomes 0 here, before the cast to int below, which is
    // undefined for values an int cannot hold.
    if (!std::isfinite(duration) || duration < 0)
        duration = 0;
    // The record counts in milliseconds: 1200 is 1.2 seconds and is shown as 2, and a very long
    // clip stops at 999.
    const double seconds = std::min(std::ceil(duration / 1000), kMaxShownSeconds);
    auto length = piece(std::to_string(static_cast<int>(seconds)) + "\"", {255, 255, 255, 255});
    length->setName("lbl_voice_len");
    length->setPosition(50, kBubbleSize.height / 2);
    bubble->addChild(length);
    auto flag = record.find("flag");
    // The bubble gets the length in milliseconds, not the rounded seconds of the label. A record
    // without a flag passes a null value to flagText.
    LayerVoice::setBubble(bubble, {url, path, LayerVoice::flagText(flag == record.end() ? json() : *flag), duration});
    bubble->setUserValue(kSelfVoice, self);
    GameEvent::addClickEventListener(bubble, [](host::Widget& sender) {
        LayerVoice::playVoice(std::static_pointer_cast<host::Widget>(sender.shared_from_this()));
    });
    return bubble;
}

// Builds the text body of a row. The order matters: control characters are stripped first, then a
// player's text is escaped, and only then is the font tag put around it; escaping later would turn
// that tag into visible text.
host::WidgetPtr messageText(const json& record, bool fromPlayer, const Const::MsgImg& look, const Options& options) {
    std::string msg = host::utf8::stripControls(field(record, "m_strMsg"));
    // Another player's words never carry mark-up; the server's own lines keep theirs.
    if (fromPlayer)
        msg = util::escapeRichText(msg);
    UIRichLabelOptions o;
    o.size = {options.width, kHeadHeight};
    o.name = kText;
    // Tells the label whose links these are, by the same test that decided on the escaping.
    o.linkSource = fromPlayer ? util::LinkSource::Player : util::LinkSource::Server;
    auto label = UIRichLabel::create(o);
    label->setName(kText);
    label->setRichLabel("<font color='#" + std::string(look.colorStr) + "'>" + msg + "</font>", options.owner,
                        kRowFont);
    if (options.onNameLink) {
        auto onLink = options.onNameLink;
        // Runs after setRichLabel, because the pieces that carry links come from the text set
        // there. Each listener holds its own copy of the callback, the name and the record, since
        // the tap comes long after this function has returned.
        label->walk([&](host::Node& n) {
            auto* w = dynamic_cast<host::Widget*>(&n);
            const std::string* link = n.getUser<std::string>(util::kLinkUserData);
            if (w && link)
                if (auto name = chatLinkName(*link))
                    w->addClickEventListener([onLink, name = *name, record](host::Widget&) { onLink(name, record); });
            return true;
        });
    }
    return label;
}

} // namespace

// Gives null for a record that is not an object, and append then adds nothing. The callbacks in
// options may be empty; the matching taps are then not bound.
host::WidgetPtr build(const json& record, const Options& options) {
    if (!record.is_object())
        return nullptr;
    const std::string label = field(record, "m_strType");
    // A label missing from the table still gets a row, drawn with this fallback look.
    const Const::MsgImg look = Const::msg_img_key(label).value_or(Const::MsgImg{"", "ffffff", "ffffff", "000000"});
    // Kept beside the stripped name on purpose. A name made only of control characters leaves no
    // sender in the head, but its text must still be treated as a player's and escaped.
    const std::string rawName = field(record, "m_strName");
    const std::string name = host::utf8::stripControls(rawName);
    const host::Color4B textColour = colourOf(look.colorStr);
    const bool isPrivate = label == Const::str_chat_private;
    // In a private message a filled m_MyName marks the player's own line, so m_strName is then the
    // partner and not the author.
    const bool sentByMe = isPrivate && !field(record, "m_MyName").empty();

    std::vector<host::WidgetPtr> head;
    auto channel = piece(label, colourOf(look.typeColor));
    channel->setName(kChannel);
    head.push_back(channel);
    if (!name.empty()) {
        // A private line to Bob reads 我对 Bob 说:, one from Bob reads Bob 对我说:, and in the other
        // channels the name is followed by a plain colon.
        if (sentByMe)
            head.push_back(piece("我对", textColour));
        auto sender = piece(name, textColour);
        sender->setName(kSender);
        sender->setTouchEnabled(true);
        if (options.onSender)
            GameEvent::addClickEventListener(
                sender, [onSender = options.onSender, record](host::Widget&) { onSender(record); });
        head.push_back(sender);
        head.push_back(piece(isPrivate ? (sentByMe ? "说:" : "对我说:") : ":", textColour));
    }

    const std::string url = field(record, "httpPath"), path = field(record, "localPath");
    host::WidgetPtr body;
    // Either path is enough to make the message a voice clip; its m_strMsg is then not drawn.
    if (!url.empty() || !path.empty())
        body = voiceBubble(record, url, path, sentByMe || (!name.empty() && name == game::chrName));
    else
        body = messageText(record, !rawName.empty(), look, options);

    auto row = host::Widget::create();
    row->setName(kRow);
    // A body lower than a head line counts as 30, so a one-line row is at least 30 + 4 + 30 = 64
    // high. A voice bubble of 36 makes it 70.
    const float bodyHeight = std::max(body->getContentSize().height, kHeadHeight);
    row->setContentSize({options.width, bodyHeight + kRowGap + kHeadHeight});
    body->setAnchorPoint({0, 0});
    body->setPosition(0, 0);
    row->addChild(body);
    float x = 0;
    for (const auto& p : head) {
        // The head sits above the body: with a body of 30 its middle is at 30 + 4 + 15 = 49. Each
        // piece starts 4 after the end of the one before.
        p->setPosition(x, bodyHeight + kRowGap + kHeadHeight / 2);
        row->addChild(p);
        x += p->getContentSize().width + kRowGap;
    }
    return row;
}

// Finds a player by name in the chat history and returns the whole message. Lines without a job or
// a positive source id are passed over, so a notice that carries the same name is not taken for
// the player.
std::optional<json> playerOf(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    // Goes from the back, so the newest line wins and the level or guild in it is the latest one
    // seen.
    for (auto it = NetClient.mChatHistroy.rbegin(); it != NetClient.mChatHistroy.rend(); ++it)
        if (it->m_strName == name && it->m_job != 0 && it->m_uSrcId && *it->m_uSrcId > 0)
            return json(*it);
    return std::nullopt;
}

void append(host::Widget& list, const json& record, const Options& options) {
    auto* view = dynamic_cast<host::ListView*>(&list);
    if (!view)
        return;
    // Built before any old row is dropped, so a record that gives no row costs the list nothing.
    auto row = build(record, options);
    if (!row)
        return;
    // Makes room for exactly one more row, so the list never grows past the cap through this
    // function. The oldest row is at index 0.
    while (view->getItems().size() >= Const::CAP::chatHistoryEntries)
        view->removeItem(0);
    view->pushBackCustomItem(row);
    view->jumpToBottom();
}

} // namespace ChatRows

namespace {

using nlohmann::json;

constexpr const char* kChatTabBar = "tab_chat";
constexpr const char* kChatList = "list_chat";
constexpr const char* kChatPrivateBox = "box_private";
constexpr const char* kChatTarget = "lbl_private_target";
constexpr const char* kChatPartners = "list_partner";
constexpr const char* kChatInputBox = "box_input";
constexpr const char* kChatEdit = "edit_chat";
constexpr const char* kChatSend = "btn_send";
constexpr const char* kChatVoiceButton = "btn_voice";
constexpr host::Size kChatPartnerSize{150, 44};

int chatOpeningTab(const NotifyEvent& record) {
    const std::optional<int64_t> tab = ScriptPanel::integer(record.fields, "tab");
    // The range is tested on the 64-bit number before the cast, so a huge value cannot wrap into a
    // valid tab. A missing or unknown tab opens the first one.
    return tab && *tab >= PanelChatNew::kFirstTab && *tab <= PanelChatNew::kLastTab ? static_cast<int>(*tab)
                                                                                    : PanelChatNew::kFirstTab;
}

// The tab number is used directly as an index into Const::channelInfo, so that table has to keep
// the order of the channel tags. Outside it the label is empty.
std::string_view chatLabelOf(int tab) {
    return tab >= 0 && tab < static_cast<int>(Const::channelInfo.size()) ? Const::channelInfo[tab].strChannel
                                                                         : std::string_view();
}

} // namespace

// An empty result means that the tab has no voice channel; showTab hides the voice button on that
// answer.
std::string_view PanelChatNew::voiceChannelOf(int tab) {
    for (const auto& c : kVoiceChannels)
        if (c.tab == tab)
            return c.name;
    return {};
}

// Decides whether a message with this label belongs on a tab, for the history and for new messages
// alike. The ALL tab takes every label, even one that has no tab of its own.
bool PanelChatNew::shownOn(int tab, std::string_view label) {
    if (tab == Const::CHANNEL_TAG::ALL)
        return true;
    // The range test guards the comparison: an unknown tab has an empty label, which would
    // otherwise match a message without one.
    return tab >= kFirstTab && tab <= kLastTab && chatLabelOf(tab) == label;
}

host::WidgetPtr PanelChatNew::initView(const NotifyEvent& record) {
    m_root = UILayoutLoader::load(kLayout);
    if (!m_root)
        return nullptr;
    // Only remembered here; the tab is shown in onPanelOpen, once the widgets are bound.
    m_tab = chatOpeningTab(record);
    if (auto bar = HudPart::find<UITab>(m_root, kChatTabBar)) {
        m_tabBar = bar;
        // The tag of a tab button is the channel number that showTab expects.
        bar->addTabEventListener([this](host::Button& tab) { showTab(tab.getTag()); });
    }
    if (auto box = HudPart::find<host::Widget>(m_root, kChatInputBox)) {
        util::EditBoxParams p;
        p.image = std::string("#img_chat_input");
        p.size = box->getContentSize();
        p.name = kChatEdit;
        p.anchor = host::Vec2{0, 0};
        p.x = 0;
        p.y = 0;
        p.placeHolder = "请输入聊天内容";
        p.fontSize = 22;
        box->addChild(util::newEditBox(p));
    }
    if (auto send = HudPart::find<host::Widget>(m_root, kChatSend))
        UIRedPoint::addUIPoint(send, [this](host::Widget&, host::TouchEventType) { this->send(); });
    bindSwitches();
    bindVoiceButton();
    return m_root;
}

void PanelChatNew::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    events()
        .addEventListener(std::string(Notify::EVENT_CHAT_MSG), [this](const NotifyEvent& e) { onChatMsg(e); })
        .addEventListener(std::string(Notify::EVENT_TALK_PANEL), [this](const NotifyEvent& e) { onTalkPanel(e); });
    showTab(m_tab);
}

void PanelChatNew::showTab(int tab) {
    if (tab < kFirstTab || tab > kLastTab)
        tab = kFirstTab;
    // Set before the refills below, because fillHistory filters by m_tab.
    m_tab = tab;
    if (auto bar = m_tabBar.lock(); bar && !host::Node::isNull(bar))
        bar->setTabSelected(tab);
    UILeftBottom::changeChatChannel(tab);
    const bool isPrivate = tab == Const::CHANNEL_TAG::PRIVATE;
    if (auto box = HudPart::find<host::Widget>(m_root, kChatPrivateBox))
        box->setVisible(isPrivate);
    if (auto voice = HudPart::find<host::Widget>(m_root, kChatVoiceButton))
        voice->setVisible(!voiceChannelOf(tab).empty());
    if (isPrivate)
        fillPartners();
    fillHistory();
}

void PanelChatNew::chatPrivately(const std::string& name) {
    if (name.empty() || name == game::chrName)
        return;
    // Stored before showTab, whose fillPartners reads it for the target label. An empty name or
    // the player's own is turned away above, so neither becomes the target.
    NetClient.m_strPrivateChatTarget = name;
    UILeftBottom::setPrivatePlayerName(name);
    showTab(Const::CHANNEL_TAG::PRIVATE);
}

ChatRows::Options PanelChatNew::rowOptions() {
    ChatRows::Options o;
    auto list = HudPart::find<host::Widget>(m_root, kChatList);
    // Without a list the default width of the options stays.
    o.width = list ? list->getContentSize().width : o.width;
    o.owner = kKey;
    o.onSender = [this](const json& record) {
        chatPrivately(host::utf8::stripControls(ScriptPanel::text(record, "m_strName")));
    };
    return o;
}

void PanelChatNew::fillHistory() {
    auto list = HudPart::find<host::ListView>(m_root, kChatList);
    if (!list)
        return;
    list->removeAllItems();
    const ChatRows::Options options = rowOptions();
    // Adds the history from old to new, so when more lines match than the cap allows, append drops
    // the oldest and the newest remain.
    for (const netChat& c : NetClient.mChatHistroy)
        if (shownOn(m_tab, c.m_strType))
            ChatRows::append(*list, json(c), options);
}

void PanelChatNew::fillPartners() {
    const std::string target = NetClient.m_strPrivateChatTarget.value_or("");
    if (auto label = HudPart::find<host::Text>(m_root, kChatTarget))
        label->setString(host::utf8::stripControls(target));
    auto list = HudPart::find<host::ListView>(m_root, kChatPartners);
    if (!list)
        return;
    list->removeAllItems();
    std::weak_ptr<host::Text> targetLabel = HudPart::find<host::Text>(m_root, kChatTarget);
    for (const std::string& name : UILeftBottom::privatePlayerName) {
        auto b = host::Button::create("btn_partner", "", "", host::TextureResType::Plist);
        b->setScale9Enabled(true);
        b->setContentSize(kChatPartnerSize);
        b->setName("partner");
        b->setTouchEnabled(true);
        b->setTitleFontSize(20);
        b->setTitleText(host::utf8::stripControls(name));
        // The tap stores the name as it came and strips it only for display, because the stored
        // name is the one PrivateChat receives. The label is held weakly, so a button does not
        // keep it alive.
        UIRedPoint::addUIPoint(b, [name, targetLabel](host::Widget&, host::TouchEventType) {
            NetClient.m_strPrivateChatTarget = name;
            if (auto l = targetLabel.lock(); l && !host::Node::isNull(l))
                l->setString(host::utf8::stripControls(name));
        });
        list->pushBackCustomItem(b);
    }
}

void PanelChatNew::onChatMsg(const NotifyEvent& event) {
    auto msg = event.fields.find("msg");
    if (msg == event.fields.end() || !msg->is_object())
        return;
    // A message for another tab is not drawn now; showTab rebuilds the list from the history when
    // that tab is opened.
    if (!shownOn(m_tab, ScriptPanel::text(*msg, "m_strType")))
        return;
    if (auto list = HudPart::find<host::Widget>(m_root, kChatList))
        ChatRows::append(*list, *msg, rowOptions());
}

void PanelChatNew::onTalkPanel(const NotifyEvent& event) {
    // A "local_chat" link: the fields "local", "chat" and a name, nothing more.
    auto result = event.fields.find("result");
    if (result == event.fields.end() || !result->is_array() || result->size() != 3)
        return;
    const json& f = *result;
    if (ScriptPanel::text(f[1]) != "chat")
        return;
    const std::string name = ScriptPanel::text(f[2]);
    // The name must belong to a player found in the chat history, so a link cannot start a private
    // chat with an arbitrary name.
    if (name.empty() || name == game::chrName || !ChatRows::playerOf(name))
        return;
    chatPrivately(name);
}

// Sends the text through the channel of the current tab. An empty box sends nothing, and each path
// that sends goes on to clear the box.
void PanelChatNew::send() {
    auto box = HudPart::find<host::EditBox>(m_root, kChatEdit);
    if (!box || box->getText().empty())
        return;
    const std::string text = box->getText();
    switch (m_tab) {
    case Const::CHANNEL_TAG::WORLD:
        NetClient.WorldChat(text);
        break;
    case Const::CHANNEL_TAG::GUILD:
        NetClient.GuildChat(text);
        break;
    case Const::CHANNEL_TAG::GROUP:
        NetClient.GroupChat(text);
        break;
    case Const::CHANNEL_TAG::NEAR:
        NetClient.NormalChat(text);
        break;
    case Const::CHANNEL_TAG::PRIVATE:
        // Without a partner the text stays in the box.
        if (!NetClient.m_strPrivateChatTarget)
            return;
        NetClient.PrivateChat(*NetClient.m_strPrivateChatTarget, text);
        break;
    // Tabs without a case of their own, such as ALL, use the channel last chatted on.
    default:
        NetClient.sendChatToLastChannel(text);
        break;
    }
    box->setText("");
}

// Binds two groups of boxes that live in different stores: the refusals per channel as "1" or "0"
// in KeyValueStore, and the voice switches per channel in UserConfig. Boxes the layout lacks are
// skipped.
void PanelChatNew::bindSwitches() {
    for (int tab = Const::CHANNEL_TAG::WORLD; tab <= kLastTab; ++tab) {
        auto box = HudPart::find<host::CheckBox>(m_root, kRefuseBox + std::to_string(tab));
        if (!box)
            continue;
        // Keyed by the label, as the history reads it.
        const std::string key = kRefuseKey + std::string(chatLabelOf(tab));
        // A ticked box means refused; a channel with nothing stored counts as not refused.
        box->setSelected(host::KeyValueStore::getInstance().get(key).value_or("0") == "1");
        box->addEventListener([key](host::CheckBox&, host::CheckBoxEventType type) {
            auto& store = host::KeyValueStore::getInstance();
            store.set(key, type == host::CheckBoxEventType::Selected ? "1" : "0");
            store.flush();
        });
    }
    for (const auto& c : kVoiceChannels) {
        auto box = HudPart::find<host::CheckBox>(m_root, c.name);
        if (!box)
            continue;
        const std::string key = c.name;
        box->setSelected(UserConfig::confOn(key));
        box->addEventListener([key](host::CheckBox&, host::CheckBoxEventType type) {
            UserConfig::setConf(key, type == host::CheckBoxEventType::Selected);
            UserConfig::save();
        });
    }
}

// Turns a hold on the voice button into voice events: the press shows the recorder, moves report
// whether the finger has left the button, and the end hides it and says whether to send.
void PanelChatNew::bindVoiceButton() {
    auto button = HudPart::find<host::Widget>(m_root, kChatVoiceButton);
    if (!button)
        return;
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](host::Widget& sender, host::TouchEventType t) {
        auto dispatch = [](json fields) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_VOICE_HANDLE, std::move(fields)));
        };
        if (t == host::TouchEventType::Began) {
            // The channel is taken at the press and sent only with this event, so the later ones
            // do not repeat it.
            dispatch({{"vis", true}, {"channel", std::string(voiceChannelOf(m_tab))}});
            return;
        }
        const bool moved = t == host::TouchEventType::Moved;
        const bool on = sender.hitTest(moved ? sender.getTouchMovePosition() : sender.getTouchEndPosition());
        // charVis is true while the finger is off the button, where letting go would not send.
        if (moved)
            dispatch({{"charVis", !on}});
        else
            dispatch({{"vis", false}, {"send", t == host::TouchEventType::Ended && on}});
    });
}
