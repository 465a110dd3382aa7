/*
 * Keeps the chat strip in step with incoming chat records, plays queued voice clips and remembers
 * private-chat names. init_ui fills the file-wide state with weak links to the widgets and
 * registers the listeners; without a live list, chat records are ignored. A record passes the
 * channel filter in handleChatMsg, waits in pendingLines and is drawn by redrawLines in the next
 * frame, through buildLine and chatMarkup. Voice records may also enter voicePlayList, which
 * onVoicePlayFinish works through clip by clip. A channel switch drops the waiting lines and
 * rebuilds the strip from NetClient's history.
 */
#include "app/ui/UILeftBottom.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/layers/LayerVoice.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/AnnounceText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "host/Director.h"
#include "host/ListView.h"
#include "host/Utf8.h"

#include <algorithm>
#include <array>

namespace UILeftBottom {

namespace {

using nlohmann::json;

// Everything tied to one built part. init_ui and reset replace it whole, and the widget links are
// weak, so the state keeps no widget alive and each use has to lock and test first.
struct State {
    std::weak_ptr<host::Widget> root;
    std::weak_ptr<host::Widget> chatBg;
    std::weak_ptr<host::ListView> list;
    // Index of the chosen channel tab. A value outside kChannels means no filter, so every record
    // passes.
    int chanelClock = 0;
    // Records waiting for automatic play, oldest first, at most kMaxVoiceQueue of them.
    std::vector<json> voicePlayList;
    // The "VoiceInTime" setting as read by init_ui. While true, queued clips stay queued and are
    // not started.
    bool intimeChat = false;
    // Records that arrived since the strip was last drawn, oldest first, and the redraw that
    // takes them in the next frame.
    std::vector<json> pendingLines;
    // Zero when no redraw is waiting.
    host::Scheduler::TimerId redraw = 0;
};
State state;

// A sender's name fits a line of the strip in wide characters (three bytes each).
static_assert(Const::CAP::chatNameBytes <= 3 * static_cast<size_t>((kListWidth - kTextSize) / kTextSize));

// The four channels the strip filters on, with their voice button, the voice channel name and
// the auto-play setting.
struct VoiceChannel {
    int index;
    const char* button;
    const char* name; // also the auto-play setting's key
};
// changeChatChannel compares entries by address, so lookups must return pointers into this table
// and not to copies.
constexpr std::array<VoiceChannel, 4> kChannels{{
    {Const::CHANNEL_TAG::WORLD, "btn_voice1", "VoiceChannelWorld"},
    {Const::CHANNEL_TAG::GUILD, "btn_voice4", "VoiceChannelGuild"},
    {Const::CHANNEL_TAG::GROUP, "btn_voice3", "VoiceChannelGroup"},
    {Const::CHANNEL_TAG::NEAR, "btn_voice2", "VoiceChannelNear"},
}};

// The channel's label as chat records carry it; empty outside the table.
std::string_view channelLabel(int index) {
    // The returned view points into the constant table, so it stays valid after the call.
    for (const auto& c : Const::channelInfo)
        if (c.tag == index)
            return c.strChannel;
    return {};
}

// Null means the index is not one of the strip's channels; handleChatMsg takes that as "no filter"
// and changeChatChannel as "nothing to replay".
const VoiceChannel* channelOfIndex(int index) {
    for (const auto& c : kChannels)
        if (c.index == index)
            return &c;
    return nullptr;
}
// The reverse lookup, from the label a record carries to its button and setting. Null for labels
// such as the private one, whose voice is then not queued.
const VoiceChannel* channelOfLabel(std::string_view label) {
    for (const auto& c : kChannels)
        if (channelLabel(c.index) == label)
            return &c;
    return nullptr;
}

// Records come as loose JSON: a missing key or a value of another type gives an empty string here
// instead of an exception.
std::string text(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Same tolerance for numbers: a missing or non-numeric value counts as 0, so a record without a
// duration is treated as having no voice to play.
double number(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : 0;
}
bool hasVoice(const json& record) {
    return !text(record, "httpPath").empty() || !text(record, "localPath").empty();
}

// Locks the list and turns a dead node into null, so callers need a single test.
host::ListViewPtr list() {
    auto l = state.list.lock();
    return host::Node::isNull(l) ? nullptr : l;
}

// The search resumes behind the inserted text. That matters when the replacement contains the
// searched text, as with "<font" becoming "<font bgcolor=...": resuming at the same place would
// match again without end.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Whether a byte begins some emoticon code: most bytes of a line begin none.
bool beginsEmoticon(char c) {
    // Built once, at the first call, from the first byte of each code. The cast to unsigned char
    // is needed because bytes of Chinese text are above 127 and could give a negative index where
    // char is signed.
    static const std::array<bool, 256> begins = [] {
        std::array<bool, 256> t{};
        for (const auto& e : Const::expressions_item)
            if (!e.code.empty())
                t[static_cast<unsigned char>(e.code[0])] = true;
        return t;
    }();
    return begins[static_cast<unsigned char>(c)];
}

// Emoticon codes become pictures in the text between tags; tags are copied as they are.
std::string replaceEmoticons(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            // A tag without its closing bracket runs to the end of the text, so the rest is copied
            // untouched.
            size_t end = markup.find('>', i);
            size_t stop = end == std::string_view::npos ? markup.size() : end + 1;
            out.append(markup.substr(i, stop - i));
            i = stop;
            continue;
        }
        bool replaced = false;
        if (beginsEmoticon(markup[i])) {
            // The first table entry that matches at this position wins, so where one code is the
            // beginning of another, their order in the table decides.
            for (const auto& e : Const::expressions_item) {
                if (markup.substr(i, e.code.size()) == e.code) {
                    out += "<pic src='img_";
                    out += e.img;
                    out += "'/>";
                    i += e.code.size();
                    replaced = true;
                    break;
                }
            }
        }
        // Copying byte by byte keeps multi-byte characters whole, because nothing is inserted or
        // dropped between their bytes.
        if (!replaced)
            out += markup[i++];
    }
    return out;
}

// Wraps the body in one font tag. The body goes in as it is, so a player's text must be escaped
// before it gets here; colours are given without the leading '#'.
std::string span(std::string_view colour, std::string_view bg, std::string_view body, bool outline = false) {
    std::string s = "<font color='#";
    s += colour;
    s += "' bgcolor='#";
    s += bg;
    s += "'";
    if (outline)
        s += " outline='0,0,0,0,1'";
    s += ">";
    s += body;
    s += "</font>";
    return s;
}

// Removes the oldest line while the lines overflow the list.
void trimOverflow(const host::ListViewPtr& l) {
    // One call drops at most one line, and an empty list is left alone. Callers trim before each
    // append, so the test sees the lines already there and not the one about to come.
    if (l && !l->getItems().empty() && l->getInnerContainerSize().height > l->getContentSize().height)
        l->removeItem(0);
}

// The line widget of a record, with no other effect.
host::WidgetPtr buildLine(const json& record) {
    // Draws without noting private names, which lets a channel replay rebuild old lines without
    // touching the recent list.
    if (!record.is_object())
        return nullptr;
    const std::string name = text(record, "m_strName");
    auto l = list();
    // One text size is kept free at the side: for a 530 wide list and a 21.6 text size the label
    // gets 508.4.
    const float width = (l ? l->getContentSize().width : kListWidth) - kTextSize;
    UIRichLabelOptions options;
    options.size = {width, 30};
    options.space = 2;
    options.name = "bottomsMsg";
    // A record without a sender name is taken as the server's, and links in its text are treated
    // accordingly.
    options.linkSource = name.empty() ? util::LinkSource::Server : util::LinkSource::Player;
    auto label = UIRichLabel::create(options);
    label->setName("bottomsMsg");
    label->setRichLabel(chatMarkup(record), std::string("panel_chatnew"), kTextSize);
    label->setTouchEnabled(false);
    return label;
}

// A private record's partner joins the recent names.
void notePrivateName(const json& record) {
    // The raw name is kept here, not the stripped and escaped form that chatMarkup shows.
    const std::string name = text(record, "m_strName");
    if (text(record, "m_strType") == Const::str_chat_private && !name.empty())
        setPrivatePlayerName(name);
}

// buildLine returns null for a record that is not an object, and nothing is added then.
void append(const host::ListViewPtr& l, const json& record) {
    if (auto line = buildLine(record))
        l->pushBackCustomItem(line);
}

host::Scheduler& stripScheduler() {
    return host::Director::getInstance().getScheduler();
}

// The frame's one redraw: every line that arrived since the last, each dropping the oldest line
// when the list overflows, then one scroll.
void redrawLines() {
    // Cleared first, so that a line queued from now on schedules a fresh redraw.
    state.redraw = 0;
    // The batch is moved into a local, so lines that arrive while it is being drawn wait for the
    // next frame and do not disturb the loop. The clear() gives the moved-from vector a known,
    // empty state. Without a list the batch is dropped.
    std::vector<json> records = std::move(state.pendingLines);
    state.pendingLines.clear();
    auto l = list();
    if (!l || records.empty())
        return;
    for (const json& r : records) {
        trimOverflow(l);
        append(l, r);
    }
    l->scrollToBottom(0.1f);
}

void queueLine(const json& record) {
    if (state.pendingLines.size() >= kMaxPendingLines)
        state.pendingLines.erase(state.pendingLines.begin());
    state.pendingLines.push_back(record);
    if (!stripScheduler().isScheduled(state.redraw))
        state.redraw = stripScheduler().nextFrame(redrawLines, "chat strip");
}

// Has to run before the state is replaced: the timer id lives in the state, and once it is lost
// the scheduled redraw can no longer be cancelled.
void dropPendingLines() {
    stripScheduler().cancel(state.redraw);
    state.redraw = 0;
    state.pendingLines.clear();
}

// Replays the channel's latest lines from the session history. It appends to whatever the list
// holds, so changeChatChannel empties the list first.
void updateChanelMsg(int index) {
    auto l = list();
    if (!l)
        return;
    const std::string_view label = channelLabel(index);
    // Pointers avoid copying the history; they hold only as long as the history is not changed,
    // which is the case within this function.
    std::vector<const netChat*> matching;
    for (const netChat& c : NetClient.mChatHistroy)
        if (c.m_strType == label)
            matching.push_back(&c);
    // With 10 matching records and kReplayLines 4 this starts at index 6 and draws the last four;
    // with 4 or fewer it starts at 0. The test also keeps the unsigned subtraction from wrapping.
    const size_t from = matching.size() > kReplayLines ? matching.size() - kReplayLines : 0;
    for (size_t i = from; i < matching.size(); ++i) {
        trimOverflow(l);
        append(l, json(*matching[i]));
    }
    l->scrollToBottom(0.1f);
}

// Empty without a main avatar, so a guild voice press is refused then just as for a player without
// a guild.
std::string guildName() {
    auto avatar = HudPart::mainAvatar();
    return avatar ? core::toText(avatar->NetAttr(core::attr::guild_name)) : std::string();
}

// Hold-to-talk: pressing shows the voice layer, moving updates it, and letting go closes it and
// decides whether to send.
void initArrowBtn(const host::WidgetPtr& r) {
    for (const auto& c : kChannels) {
        auto button = HudPart::find<host::Widget>(r, c.button);
        if (!button)
            continue;
        button->setTouchEnabled(true);
        const std::string channel = c.name;
        const int index = c.index;
        // One flag per button, shared by the phases of a touch. A press refused at its start must
        // also have its move and release ignored, or they would drive a voice layer that was not
        // opened.
        auto ignored = std::make_shared<bool>(false);
        button->addTouchEventListener([channel, index, ignored](host::Widget& sender, host::TouchEventType t) {
            if (t == host::TouchEventType::Began) {
                *ignored = false;
                if (index == Const::CHANNEL_TAG::GROUP && NetClient.mGroupMembers.empty()) {
                    NetClient.alertLocalMsg("请先加入队伍！", "alert");
                    *ignored = true;
                } else if (index == Const::CHANNEL_TAG::GUILD && guildName().empty()) {
                    NetClient.alertLocalMsg("请先加入行会！", "alert");
                    *ignored = true;
                } else {
                    LayerVoice::voiceHandler({{"vis", true}, {"channel", channel}});
                }
                return;
            }
            if (*ignored)
                return;
            const bool moved = t == host::TouchEventType::Moved;
            // Moves are tested at the current finger position, the end of the touch at its last
            // one. Releasing on the button sends; sliding off before release, or a cancelled
            // touch, closes the layer with send false.
            const bool on = sender.hitTest(moved ? sender.getTouchMovePosition() : sender.getTouchEndPosition());
            if (moved)
                LayerVoice::voiceHandler({{"charVis", !on}});
            else
                LayerVoice::voiceHandler({{"vis", false}, {"send", t == host::TouchEventType::Ended && on}});
        });
    }
}

} // namespace

// Unlike init_ui this also empties the recent private names, which otherwise outlive a rebuilt
// part.
void reset() {
    privatePlayerName.clear();
    dropPendingLines();
    state = State{};
}

// Refers to the live queue, so its contents change with the next record, finish event or set-up;
// copy it to keep a snapshot.
const std::vector<json>& voicePlayList() {
    return state.voicePlayList;
}

void setPrivatePlayerName(const std::string& name) {
    // A name already listed keeps its place.
    if (std::find(privatePlayerName.begin(), privatePlayerName.end(), name) != privatePlayerName.end())
        return;
    // Making room before the insert keeps the list at kMaxPrivateNames: with 10 names held, the
    // last one goes and the new one comes first.
    if (privatePlayerName.size() >= kMaxPrivateNames)
        privatePlayerName.pop_back();
    privatePlayerName.insert(privatePlayerName.begin(), name);
}

// Compares in the box's own coordinates, edges included. A hidden box is not hit, so the place it
// covered does not react.
bool hitTestCall(host::Vec2 pos) {
    auto bg = state.chatBg.lock();
    if (host::Node::isNull(bg) || !bg->isVisible())
        return false;
    host::Vec2 local = bg->convertToNodeSpace(pos);
    host::Size s = bg->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

std::string chatMarkup(const json& record) {
    const std::string label = text(record, "m_strType");
    // A label without an entry still needs colours for its spans, so a default look stands in.
    const Const::MsgImg look = Const::msg_img_key(label).value_or(Const::MsgImg{"", "ffffff", "ffffff", "000000"});
    const std::string bg(look.bgcolor);
    const std::string rawName = text(record, "m_strName");
    // No control character reaches the label, whoever wrote the text.
    const std::string name = host::utf8::stripControls(rawName);
    std::string msg = host::utf8::stripControls(text(record, "m_strMsg"));
    // Another player's name and words never carry mark-up of their own; a name that held only
    // control characters still marks the line as a player's.
    const std::string sender = util::escapeRichText(name);
    if (!rawName.empty())
        msg = util::escapeRichText(msg);
    // Gives font tags inside a server message the channel's background: "<font color='#ff0000'>"
    // becomes "<font bgcolor='#000000' color='#ff0000'>" on black. It must run before span() adds
    // tags, which already carry a bgcolor.
    replaceAll(msg, "<font", "<font bgcolor='#" + bg + "'");
    // The icon is added after escaping, since its own tag would otherwise be escaped along with a
    // player's text.
    if (hasVoice(record) && number(record, "duration") > 1)
        msg = "<pic src='img_chat_voice' rotation=180/>" + msg;

    std::string out = span(look.typeColor, bg, label);
    if (label == Const::str_chat_private) {
        if (text(record, "m_MyName").empty()) {
            out += span(look.colorStr, bg, sender);
            out += span(look.colorStr, bg, "对我说:");
        } else {
            out += span(look.colorStr, bg, "我对");
            out += span(look.colorStr, bg, sender);
            out += span(look.colorStr, bg, "说:");
        }
        out += span(look.colorStr, bg, msg);
    } else {
        // Server lines have no name and show the message directly after the label, without a
        // colon.
        if (!name.empty())
            out += span(look.colorStr, bg, sender + ":");
        out += span(look.colorStr, bg, msg, true);
    }
    // Runs on the assembled line, so codes in names are replaced too, while colours and other
    // attributes inside tags are left alone.
    out = replaceEmoticons(out);
    // Applied to the finished line, so the word is exchanged in the label, the name and the
    // message alike.
    replaceAll(out, "帮会", "公会");
    return out;
}

// For callers that want the widget itself: it builds the same line as the strip and also notes a
// private partner.
host::WidgetPtr newChatMsg(const json& record) {
    if (!record.is_object())
        return nullptr;
    notePrivateName(record);
    return buildLine(record);
}

void handleChatMsg(const NotifyEvent& event) {
    auto it = event.fields.find("msg");
    if (it == event.fields.end() || !it->is_object())
        return;
    const json& record = *it;
    if (!list())
        return;
    const std::string label = text(record, "m_strType");
    // A filtered record ends here: it is not drawn, its sender is not noted and its voice is not
    // queued.
    if (const VoiceChannel* filter = channelOfIndex(state.chanelClock); filter && channelLabel(filter->index) != label)
        return;
    // A flood of lines costs one redraw a frame.
    notePrivateName(record);
    queueLine(record);

    if (hasVoice(record) && number(record, "duration") > 0) {
        const VoiceChannel* channel = channelOfLabel(label);
        // Automatic play needs both a channel from the table and that channel's setting switched
        // on.
        if (channel && UserConfig::confOn(channel->name)) {
            if (state.voicePlayList.size() >= kMaxVoiceQueue)
                state.voicePlayList.erase(state.voicePlayList.begin());
            state.voicePlayList.push_back(record);
        }
    }
    // With nothing playing, no finish event would come to start the queue, so the finish step is
    // called directly. Its flag must not be null, or the step would return at once.
    if (!game::isPlayVoice)
        onVoicePlayFinish(NotifyEvent(Notify::EVENT_VOICE_PLAY_FINISH, {{"flag", -1}}));
}

// Takes the finished clip out of the queue and starts the next playable one.
void onVoicePlayFinish(const NotifyEvent& event) {
    auto it = event.fields.find("flag");
    if (it == event.fields.end() || it->is_null())
        return;
    const std::string flag = LayerVoice::flagText(*it);
    auto& queue = state.voicePlayList;
    // Flags are compared as text, so a record matches whether its flag came as a number or a
    // string of the same form.
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [&](const json& r) { return LayerVoice::flagText(r.value("flag", json())) == flag; }),
                queue.end());
    game::isPlayVoice = false;
    if (state.intimeChat)
        return;
    // A record without an address plays nothing; the next one is tried.
    while (!queue.empty()) {
        // The record is copied and removed before playing, so a change of the queue during
        // playClip cannot invalidate it, and an unplayable record is not tried twice.
        const json record = queue.front();
        queue.erase(queue.begin());
        if (LayerVoice::playClip(text(record, "httpPath"), LayerVoice::flagText(record.value("flag", json()))))
            break;
    }
}

void changeChatChannel(int index) {
    // Stored before the lookup: an index outside the table must still lift the filter, though it
    // leaves the button and the drawn lines as they are.
    state.chanelClock = index;
    const VoiceChannel* picked = channelOfIndex(index);
    if (!picked)
        return;
    auto r = state.root.lock();
    if (host::Node::isNull(r))
        return;
    // Shows the picked channel's voice button and hides the other three.
    for (const auto& c : kChannels)
        if (auto b = HudPart::find<host::Widget>(r, c.button))
            b->setVisible(&c == picked);
    // The replay holds the channel's latest lines, those not drawn yet among them.
    dropPendingLines();
    if (auto l = list())
        l->removeAllItems();
    updateChanelMsg(index);
}

void init_ui(const host::WidgetPtr& r) {
    // Cancels a redraw left from an earlier build before its id is overwritten on the next line.
    dropPendingLines();
    state = State{};
    if (host::Node::isNull(r))
        return;
    state.root = r;
    state.intimeChat = UserConfig::confOn("VoiceInTime");
    for (const char* name : {"LBPart_left", "LBPart_HPmian"})
        if (auto w = HudPart::find<host::Widget>(r, name))
            w->setTouchEnabled(true);
    auto l = HudPart::find<host::ListView>(r, "list_chat");
    if (l) {
        // Lets touches on the list travel on to the widgets around it as well, so it does not
        // block the chat box's click.
        l->setSwallowTouches(false);
        l->setPropagateTouchEvents(true);
        state.list = l;
    }
    const host::Rect screen = HudPart::screen();
    if (auto bg = HudPart::find<host::Widget>(r, "chat_bg")) {
        bg->setAnchorPoint({0.5f, 0});
        // Bottom centre of the box at 46.8 percent of the screen width: x is 468 on a screen 1000
        // wide.
        bg->setPosition(screen.size.width * 0.468f, 80);
        bg->setTouchEnabled(true);
        GameEvent::addClickEventListener(bg, [](host::Widget&) {
            HudPart::openPanel("panel_chatnew");
            HudPart::sendScript("count.onClientData", {{"cmd", "点击聊天"}});
        });
        state.chatBg = bg;
    }
    if (auto box = HudPart::find<host::Widget>(r, "box_switch_chat"))
        box->setVisible(false);
    r->setPosition(Const::leftBottom());
    if (auto news = HudPart::find<host::Widget>(r, "news_bg")) {
        news->setAnchorPoint({0, 0});
        news->setPosition(280, 40);
    }
    // Registered after the list and box links are stored, since the handlers work through them.
    NetClient.proxy(r)
        .addEventListener(std::string(Notify::EVENT_CHAT_MSG), handleChatMsg)
        .addEventListener(std::string(Notify::EVENT_CHAT_VISIBLE),
                          [](const NotifyEvent& e) {
                              if (auto bg = state.chatBg.lock(); !host::Node::isNull(bg))
                                  bg->setVisible(e.get<bool>("visible", false));
                          })
        .addEventListener(std::string(Notify::EVENT_VOICE_PLAY_FINISH), onVoicePlayFinish);
    asyncload_frames(
        "uipic/Emoj", ".png", [](const std::string&) {}, r);
    if (l) {
        l->setPosition(PLATFORM_BANSHU ? 0 : 5, 0);
        // buildLine takes its width and trimOverflow its height limit from this size, so it
        // governs both wrapping and the number of lines kept.
        l->setContentSize({kListWidth, kListHeight});
    }
    // On this platform the voice buttons are hidden and get no touch listeners.
    if (PLATFORM_BANSHU) {
        for (const auto& c : kChannels)
            if (auto b = HudPart::find<host::Widget>(r, c.button))
                b->setVisible(false);
    } else {
        initArrowBtn(r);
    }
}

} // namespace UILeftBottom
