/*
 * Draws a guild screen of four pages, where one can create or join a guild, see the own guild,
 * manage members and challenge other guilds. initView loads the layout, hooks up the buttons and
 * picks the first page from the role's guild name; onPanelOpen then registers the network events
 * and draws. A page is drawn at once from what is already held, and events redraw it when replies
 * arrive. m_index holds the open page, while m_pitchon and m_varpos link a tap on a member row to
 * the action box. Row handlers carry 1-based places, so a list and its table must be renewed
 * together.
 */
#include "app/panels/guild/PanelGuildNew.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/CellLayout.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Encoding.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Button.h"
#include "host/EditBox.h"
#include "host/Text.h"
#include "host/Utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The order is the page number: the place in this array plus one is compared with m_index, so
// "home_guild" at place 1 is page 2. Moving an entry would make the tabs show the wrong page.
constexpr const char* kGuildNewPages[] = {"join_guild", "home_guild", "member_guild", "list_guild"};
constexpr const char* kGuildNewRing = "guangquan";
constexpr const char* kGuildNewTabPrefix = "liebiao_";
constexpr const char* kGuildNewNoticeBox = "edit_guild_notice";
constexpr const char* kGuildNewUnknown = "引擎待添加";
// The gap between the finger and the action box beside it.
constexpr float kGuildNewBoxGap = 20;
constexpr float kGuildNewNameBoxWidth = 250, kGuildNewNameBoxHeight = 45, kGuildNewNameFont = 25;
constexpr float kGuildNewNoticeFont = 20;
constexpr int64_t kGuildNewNoticeColour = 0x28CEE5;
constexpr host::Color4B kGuildNewOnline{0x00, 0xFF, 0x14, 0xFF}, kGuildNewOffline{0x74, 0x77, 0x77, 0xFF};
// Indexed by the appoint button's number minus one in onPost, so the order must follow
// appoint_Button1 to appoint_Button4: button 2 sends "appointVice".
constexpr const char* kGuildNewPosts[] = {"demiseAdmin", "appointVice", "appointAdv", "dismissPost"};

std::shared_ptr<core::PixesGhost> guildNewRole() {
    return game::GetMainRole();
}

std::string guildNewOwnName() {
    auto role = guildNewRole();
    return role ? core::toText(role->NetAttr(Const::net_name)) : std::string();
}

// The title code of the guild shown: outside (100) without a guild name.
int64_t guildNewMyTitle() {
    auto role = guildNewRole();
    if (!role || core::toText(role->NetAttr(Const::net_guild_name)).empty())
        return 100;
    return core::toInt(role->NetAttr(Const::net_guild_title));
}

void guildNewAlert(const std::string& text) {
    NetClient.alertLocalMsg(text, "alert");
}

// An action of the server script on one member.
void guildNewSendFor(std::string_view action, const std::string& memberName) {
    HudPart::sendScript(PanelGuildNew::kPath,
                        nlohmann::ordered_json{{"actionid", std::string(action)}, {"memberName", memberName}});
}

// Works for labels and buttons alike. A name that is not found gives a null node, both casts fail
// and nothing happens, so a layout may lack a field.
void guildNewSetText(host::Widget& root, const char* name, const std::string& value) {
    auto node = root.findByName(name);
    if (auto* label = dynamic_cast<host::Text*>(node.get()))
        label->setString(value);
    else if (auto* button = dynamic_cast<host::Button*>(node.get()))
        button->setTitleText(value);
}

void guildNewShow(const host::WidgetPtr& w, bool shown) {
    if (w)
        w->setVisible(shown);
}

// Shared by the three tables. Each cell is prepared before fill writes to it, and fill gets the
// cell's entry index, which the row functions treat as 1-based and check against their list.
void guildNewReload(UITableView& view, size_t count, std::function<void(host::Widget&, int64_t)> fill) {
    view.reloadData(static_cast<double>(count), [fill = std::move(fill)](host::Widget& cell) {
        CellLayout::prepare(cell);
        fill(cell, UITableView::entryIndexOf(cell));
    });
}

// A member's title for sorting: entries without one (or of another kind) come after every post.
std::optional<double> guildNewTitleOf(const nlohmann::json& member) {
    auto it = member.find("title");
    if (it == member.end())
        return std::nullopt;
    return ScriptPanel::number(*it);
}

} // namespace

// The widgets of one opening, with the join list its rows were drawn from. The constructor already
// makes an empty one, so m_w can be read before initView; a null root then tells that no layout is
// loaded. Every widget may be null when the layout lacks its name, hence the checks at each use.
struct PanelGuildNew::Widgets {
    host::WidgetPtr root;
    std::array<host::WidgetPtr, 4> pages;
    std::array<host::WidgetPtr, 3> tabs;
    host::WidgetPtr establish, checkPanel, appointPanel, quitPanel;
    std::shared_ptr<UITableView> join, members, war;
    std::shared_ptr<UIRichLabel> notice;
    std::shared_ptr<host::EditBox> account;
    std::vector<PanelGuildNew::GuildRow> joinList;

    host::WidgetPtr find(const std::string& name) const { return HudPart::find<host::Widget>(root, name); }
};

// ---------------------------------------------------------------- shared operations

std::optional<std::string> PanelGuildNew::Getplaeyrguild_name() {
    // No main role gives nullopt, while a role outside any guild gives an empty string. guildName
    // folds both into the empty string, which the rest of the screen takes as "not in a guild".
    auto role = guildNewRole();
    if (!role)
        return std::nullopt;
    return core::toText(role->NetAttr(Const::net_guild_name));
}

std::string PanelGuildNew::guildName() {
    return Getplaeyrguild_name().value_or(std::string());
}

// Measures a name in half-width units, a wide character counting as two and a narrow one as one:
// two wide and three narrow characters give 2 * 2 + 3 = 7.
int64_t PanelGuildNew::nameWidth(std::string_view text) {
    const auto [wide, narrow] = util::getStrLen(text);
    return static_cast<int64_t>(wide * 2 + narrow);
}

// Returns the text to show the player, or nullopt when the name is accepted. The first rule broken
// decides the message, so an empty name never reaches the later checks. A width equal to
// kNameWidthLimit is already refused, and so is a name that reads wholly as a number, such as
// "123".
std::optional<std::string> PanelGuildNew::createNameRefusal(const std::string& name) {
    if (name.empty())
        return std::string("请输入行会名称！");
    if (name.find_first_of("@~^<>") != std::string::npos)
        return std::string("名称中包含非法字符");
    if (nameWidth(name) >= kNameWidthLimit)
        return std::string("行会名称长度不符合要求,最多5个中文！");
    if (util::toNumber(name))
        return std::string("不能用纯数字!");
    return std::nullopt;
}

// Copies the client's records into rows of the screen's own and drops those without a name. Places
// in the result can therefore differ from places in the client's list and must not be used on it.
std::vector<PanelGuildNew::GuildRow> PanelGuildNew::joinList(const std::vector<GuildRecord>& guilds) {
    std::vector<GuildRow> out;
    out.reserve(guilds.size());
    for (const GuildRecord& g : guilds)
        if (!g.mName.empty())
            out.push_back(
                {g.mName, g.mLeader, g.mGuildSeedId, g.mMemberNumber, g.mLevelGuild, g.mMasterLevel, g.entering});
    return out;
}

// The join list without the own guild. The last row moves into the gap instead of the rest
// shifting up, so the order changes: with B as own guild, A B C D becomes A D C. An empty own name
// matches nothing, as joinList has dropped nameless guilds.
std::vector<PanelGuildNew::GuildRow> PanelGuildNew::warList(const std::vector<GuildRecord>& guilds,
                                                            const std::string& own) {
    std::vector<GuildRow> out = joinList(guilds);
    auto it = std::find_if(out.begin(), out.end(), [&](const GuildRow& g) { return g.name == own; });
    if (it != out.end()) {
        // When the own guild is the last row it is only popped; moving it would assign the element
        // to itself.
        if (it != out.end() - 1)
            *it = std::move(out.back());
        out.pop_back();
    }
    return out;
}

// Finds the lower left corner of the action box in page coordinates, to the right of the finger if
// it fits, otherwise to the left, and centred on the finger's height. With a page of 800 x 600, a
// box of 200 x 300 and the finger at (700, 100), x = 720 passes the limit of 600 and becomes 700 -
// 20 - 200 = 480, while y = -50 is raised to 0.
host::Vec2 PanelGuildNew::actionBoxCorner(host::Vec2 finger, host::Size box, host::Size page) {
    // Kept at zero or more because std::clamp needs its upper bound not to be below the lower one.
    // A box larger than the page then simply starts at 0.
    const float right = std::max(0.f, page.width - box.width), top = std::max(0.f, page.height - box.height);
    float x = finger.x + kGuildNewBoxGap;
    if (x > right) // a box over the finger would take the next tap meant for a row
        x = finger.x - kGuildNewBoxGap - box.width;
    return {std::clamp(x, 0.f, right), std::clamp(finger.y - box.height / 2, 0.f, top)};
}

std::string PanelGuildNew::memberCount(int32_t members, int32_t levelGuild) {
    // A level for which the rules give no positive cap falls back to kFallbackCap, so the text
    // never ends in "/0".
    const int cap = game::getGuildMemberMax(levelGuild);
    return std::to_string(members) + "/" + std::to_string(cap > 0 ? cap : kFallbackCap);
}

std::string PanelGuildNew::postName(int64_t title) {
    // These title codes are the ones updateMemberList sorts by, highest first, and 1000 is also
    // what quit_panel tests. Any other code, including the 0 used for a missing title, shows the
    // placeholder text.
    switch (title) {
    case 1000:
        return "会长";
    case 300:
        return "副会长";
    case 200:
        return "长老";
    case 102:
        return "弟子";
    default:
        return kGuildNewUnknown;
    }
}

std::string PanelGuildNew::jobName(int64_t job) {
    // Unlike postName, an unknown job gives an empty text, so the label is blanked rather than
    // left with a placeholder.
    switch (job) {
    case 100:
        return "战士";
    case 101:
        return "法师";
    case 102:
        return "道士";
    default:
        return std::string();
    }
}

// ---------------------------------------------------------------- opening

PanelGuildNew::PanelGuildNew() : m_w(std::make_unique<Widgets>()) {}
// Defined here because Widgets is complete only in this file, and destroying m_w needs the
// complete type.
PanelGuildNew::~PanelGuildNew() = default;

host::WidgetPtr PanelGuildNew::initView(const NotifyEvent& record) {
    (void)record;
    // Everything left from an earlier opening is dropped before the layout is loaded, so a failed
    // load leaves a null root and empty lists, which onPanelOpen and onPanelData1 check for.
    // m_pitchon starts at 1, so the first member is marked until a row is tapped.
    m_w = std::make_unique<Widgets>();
    m_index = kJoin;
    m_members.clear();
    m_war.clear();
    m_pitchon = 1;
    m_varpos.reset();
    m_hmd.clear();
    auto root = UILayoutLoader::load(std::string("uilayout/") + kModule + ".uif");
    if (!root)
        return nullptr;
    Widgets& w = *m_w;
    w.root = root;
    for (size_t i = 0; i < w.pages.size(); ++i)
        w.pages[i] = w.find(kGuildNewPages[i]);
    for (size_t i = 0; i < w.tabs.size(); ++i)
        w.tabs[i] = w.find(kGuildNewTabPrefix + std::to_string(i + 1));
    w.establish = w.find("establish_panel");
    w.checkPanel = w.find("check_panel");
    w.appointPanel = w.find("appoint_panel");
    w.quitPanel = w.find("quit_panel");
    w.join = HudPart::find<UITableView>(root, "datalist");
    w.members = HudPart::find<UITableView>(root, "medatalist");
    w.war = HudPart::find<UITableView>(root, "istguild");
    w.notice = HudPart::find<UIRichLabel>(root, "guild_miaoshu");
    if (w.notice)
        w.notice->setLinkSource(util::LinkSource::Player);

    // The tabs cover pages 2 to 4, so tab i leads to page i + 2: "liebiao_1" opens the home page.
    // Page 1 has no tab and is reached only through m_index.
    for (size_t i = 0; i < w.tabs.size(); ++i)
        if (w.tabs[i])
            GameEvent::addClickEventListener(w.tabs[i],
                                             [this, page = static_cast<int>(i) + 2](host::Widget&) { onTab(page); });

    // The touch area remembers where the finger went down, so that the action box opens there.
    if (auto area = w.find("activate_xz")) {
        area->setTouchEnabled(true);
        // The area must let touches through, or the member rows under it would not get the tap
        // that opens the box.
        area->setSwallowTouches(false);
        area->addTouchEventListener([this](host::Widget& sender, host::TouchEventType type) {
            const auto& box = m_w->checkPanel;
            if (type != host::TouchEventType::Began || !box)
                return;
            const host::Node* page = box->getParent();
            if (!page)
                return;
            const host::Size size = box->getContentSize();
            const host::Vec2 corner =
                actionBoxCorner(page->convertToNodeSpace(sender.getTouchBeganPosition()), size, page->getContentSize());
            const host::Vec2 anchor = box->getAnchorPoint();
            // A node's position is that of its anchor point, so the corner is shifted by the
            // anchor's share of the size. For a 200 x 300 box anchored at its middle, corner (480,
            // 0) becomes (580, 150). memberPanel applies the value when the row's click arrives.
            m_varpos = corner + host::Vec2{anchor.x * size.width, anchor.y * size.height};
        });
    }

    // page 1
    if (auto create = w.find("Button_join"))
        GameEvent::addClickEventListener(create, [this](host::Widget&) { onCreate(); });
    if (w.establish) {
        w.establish->setVisible(false);
        if (auto slot = w.find("item_box")) {
            ItemSlotParam p;
            p.parent = slot;
            p.typeId = kCreateItem;
            p.num = 1.0;
            UIItem::getItem(p);
        }
        if (auto holder = w.find("m_account_bg")) {
            util::EditBoxParams p;
            p.image = std::string();
            p.size = {kGuildNewNameBoxWidth, kGuildNewNameBoxHeight};
            p.name = "m_account";
            p.fontSize = kGuildNewNameFont;
            p.inputMode = host::EditBox::InputMode::SingleLine;
            const host::Size area = holder->getContentSize();
            p.x = area.width / 2;
            p.y = area.height / 2;
            // Keeps m_hmd equal to the typed text. onEstablish reads m_hmd and not the box, so
            // both events must be taken here.
            p.listener = [this](const std::string& event, host::EditBox& box) {
                if (event == "changed" || event == "return")
                    m_hmd = box.getText();
            };
            w.account = util::newEditBox(p);
            holder->addChild(w.account);
        }
        if (auto close = w.find("close"))
            GameEvent::addClickEventListener(close, [this](host::Widget&) { guildNewShow(m_w->establish, false); });
        if (auto confirm = w.find("est_button"))
            GameEvent::addClickEventListener(confirm, [this](host::Widget&) { onEstablish(); });
    }

    // page 3
    if (w.members)
        m_memberSelection = std::make_unique<RowSelection>(w.members, [](host::Widget& cell, bool selected) {
            if (auto mark = cell.findByName("player_xz"))
                mark->setVisible(selected);
        });
    for (int i = 1; i <= 5; ++i)
        if (auto b = w.find("check_Button" + std::to_string(i)))
            GameEvent::addClickEventListener(b, [this, i](host::Widget&) { onMemberAction(i); });
    for (int i = 1; i <= 4; ++i)
        if (auto b = w.find("appoint_Button" + std::to_string(i)))
            GameEvent::addClickEventListener(b, [this, i](host::Widget&) { onPost(i); });
    if (auto quit = w.find("quit"))
        GameEvent::addClickEventListener(quit, [this](host::Widget&) { guildNewShow(m_w->quitPanel, true); });
    if (auto apply = w.find("apply"))
        GameEvent::addClickEventListener(apply, [](host::Widget&) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", kExamineKey}}));
        });
    if (auto b = w.find("quit_button"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) { quit_panel(); });
    if (auto b = w.find("quit_close"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) { guildNewShow(m_w->quitPanel, false); });
    hideBoxes();

    // Set before initPanel runs, as that draws whatever page m_index names. Members start on the
    // home page, others on the join page.
    m_index = guildName().empty() ? kJoin : kHome;
    NetClient.ListGuild(0);
    return root;
}

void PanelGuildNew::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    if (!m_w->root)
        return;
    auto ev = events();
    ev.addEventListener(std::string(Notify::EVENT_GUILD_LIST), [this](const NotifyEvent&) { updateGuildList(); });
    ev.addEventListener(std::string(Notify::EVENT_GUILD_INFO), [this](const NotifyEvent&) { updateGuildInfo(); });
    ev.addEventListener(std::string(Notify::EVENT_GUILD_MEMBER), [this](const NotifyEvent& e) {
        // Only lists of real members (101) belong to this page. An event without a type or with
        // another one, such as the applicants' list, must not replace the rows.
        auto type = e.fields.find("memberType");
        if (type == e.fields.end() || ScriptPanel::integer(*type) != int64_t(101))
            return;
        auto data = e.fields.find("data");
        // Missing data is passed on as a null value, which updateMemberList does not take for a
        // list: the rows held so far stay and are drawn again.
        updateMemberList(data == e.fields.end() ? nlohmann::json() : *data);
    });
    initPanel();
}

void PanelGuildNew::onPushPanelData(const std::string& type, const std::string& data) {
    (void)type;
    (void)data;
    onPanelData1();
}

void PanelGuildNew::onPanelData1() {
    // Moves the player off the join page once the role has a guild name, for example after an
    // application was accepted. The test on kJoin means that later pushes leave the page the
    // player has chosen alone.
    if (!m_w->root || m_index != kJoin || guildName().empty())
        return;
    m_index = kHome;
    NetClient.ListGuild(0);
    initPanel();
}

// ---------------------------------------------------------------- pages

void PanelGuildNew::initPanel() {
    for (size_t i = 0; i < m_w->tabs.size(); ++i)
        if (m_w->tabs[i])
            if (auto ring = m_w->tabs[i]->findByName(kGuildNewRing))
                ring->setVisible(static_cast<int>(i) + 2 == m_index);
    initPanelmain();
}

void PanelGuildNew::onTab(int page) {
    // Tapping the open page's tab does nothing, so it neither repeats the requests of
    // initPanelmain nor closes an open box.
    if (page == m_index)
        return;
    for (size_t i = 0; i < m_w->tabs.size(); ++i)
        if (m_w->tabs[i])
            if (auto ring = m_w->tabs[i]->findByName(kGuildNewRing))
                ring->setVisible(static_cast<int>(i) + 2 == page);
    m_index = page;
    initPanelmain();
    hideBoxes();
}

void PanelGuildNew::hideBoxes() {
    guildNewShow(m_w->checkPanel, false);
    guildNewShow(m_w->appointPanel, false);
    guildNewShow(m_w->quitPanel, false);
}

// Shows one page and hides the others, then asks the server for fresh data where the page needs
// it. The drawing call after a request uses what is held at that moment; the event handlers draw
// again when the answer comes.
void PanelGuildNew::initPanelmain() {
    for (size_t i = 0; i < m_w->pages.size(); ++i)
        guildNewShow(m_w->pages[i], static_cast<int>(i) + 1 == m_index);
    const std::string guild = guildName();
    switch (m_index) {
    case kJoin:
        joinInitButton();
        break;
    case kHome:
        NetClient.ListGuild(0);
        NetClient.GetGuildInfo(guild, 0);
        homeInitButton();
        break;
    case kMembers:
        NetClient.ListGuildMember(guild, 101);
        memberInitButton();
        break;
    case kList:
        guildInitButton();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- page 1: create or join

void PanelGuildNew::updateGuildList() {
    joinInitButton();
}

void PanelGuildNew::joinInitButton() {
    // The list is replaced right before the table is reloaded, because updateListShop and onJoin
    // look up their index in it. Changing one without the other would let a button join a
    // different guild from the one its row shows.
    auto& list = m_w->joinList;
    list = joinList(NetClient.mGuildList);
    if (m_w->join)
        guildNewReload(*m_w->join, list.size(), [this](host::Widget& row, int64_t i) { updateListShop(row, i); });
}

void PanelGuildNew::updateListShop(host::Widget& row, int64_t index) {
    const auto& list = m_w->joinList;
    if (index < 1 || index > static_cast<int64_t>(list.size()))
        return;
    const GuildRow& g = list[static_cast<size_t>(index - 1)];
    guildNewSetText(row, "guild_name", g.name);
    guildNewSetText(row, "guild_hz", g.leader);
    guildNewSetText(row, "guild_num", memberCount(g.members, g.levelGuild));
    guildNewSetText(row, "guild_military", "无");
    // The same flag makes onJoin refuse, so a row marked as applied stays tappable but only brings
    // up a message.
    guildNewSetText(row, "Button", g.entering == 1 ? "已申请" : "加入");
    if (auto button = std::dynamic_pointer_cast<host::Widget>(row.findByName("Button")))
        GameEvent::addClickEventListener(button, [this, index](host::Widget&) { onJoin(index); });
}

void PanelGuildNew::onCreate() {
    if (!guildName().empty()) {
        guildNewAlert("你已经加入公会不可创建！");
        return;
    }
    guildNewShow(m_w->establish, true);
}

void PanelGuildNew::onEstablish() {
    // A refused name leaves the box open and the text in place for correction. Only a name that
    // was sent closes the box and clears both the box and m_hmd, so that the next opening does not
    // start from the old name.
    if (auto refusal = createNameRefusal(m_hmd)) {
        guildNewAlert(*refusal);
        return;
    }
    NetClient.CreateGuild(m_hmd, 0);
    guildNewShow(m_w->establish, false);
    m_hmd.clear();
    if (m_w->account)
        m_w->account->setText("");
}

void PanelGuildNew::onJoin(int64_t index) {
    const auto& list = m_w->joinList;
    if (index < 1 || index > static_cast<int64_t>(list.size()))
        return;
    // The guild name is read at the tap, not when the row was drawn, since the player may have
    // been accepted somewhere while the list stayed on screen.
    if (!guildName().empty()) {
        guildNewAlert("请勿重复加入");
        return;
    }
    const GuildRow& g = list[static_cast<size_t>(index - 1)];
    if (g.entering == 1) {
        guildNewAlert("请勿重复申请！");
        return;
    }
    NetClient.JoinGuild(g.name, 0);
}

// ---------------------------------------------------------------- page 2: home

void PanelGuildNew::updateGuildInfo() {
    homeInitButton();
}

void PanelGuildNew::homeInitButton() {
    const std::string guild = guildName();
    if (guild.empty() || !m_w->root)
        return;
    // Null until the client knows the guild. Nothing is drawn then, and the guild info event calls
    // this method again.
    const GuildRecord* g = NetClient.getGuildByName(guild);
    if (!g)
        return;
    // The search starts at the home page because rows of the join and war tables use the same
    // names, such as "guild_name"; from the root it could find one of theirs. The root serves only
    // when the layout has no such page.
    host::Widget& page = m_w->pages[kHome - 1] ? *m_w->pages[kHome - 1] : *m_w->root;
    guildNewSetText(page, "guild_name", g->mName);
    guildNewSetText(page, "guild_num", memberCount(g->mMemberNumber, g->mLevelGuild));
    guildNewSetText(page, "guild_hz", g->mLeader);
    if (!g->mNotice.empty())
        showNotice(g->mNotice);
    const std::string leader = g->mLeader, name = g->mName;
    inputManifesto(leader, name);
}

void PanelGuildNew::showNotice(const std::string& text) {
    // Written by a player: no tag of it may take effect.
    if (m_w->notice)
        m_w->notice->setRichLabel(util::escapeRichText(text), std::string(kModule), kGuildNewNoticeFont);
}

void PanelGuildNew::inputManifesto(const std::string& leader, const std::string& guild) {
    // Only the leader gets an input box, and only one, as homeInitButton runs at every refresh.
    // The empty leader is ruled out first: without a main role the own name is empty too and the
    // two would match.
    if (leader.empty() || guildNewOwnName() != leader || m_w->find(kGuildNewNoticeBox))
        return;
    auto parent = m_w->find("PanelGuildNew_bj6");
    if (!parent)
        return;
    util::FillEditBoxParams p;
    p.parent = parent;
    p.inputMode = host::EditBox::InputMode::Any;
    p.fontSize = kGuildNewNoticeFont;
    p.color = kGuildNewNoticeColour;
    p.name = kGuildNewNoticeBox;
    p.listener = [this, guild](const std::string& event, host::EditBox& box) {
        if (event == "began") {
            // The notice is hidden while typing, as the box has no text of its own to replace it,
            // and comes back at "return" whatever becomes of the input.
            guildNewShow(m_w->notice, false);
            return;
        }
        if (event != "return")
            return;
        guildNewShow(m_w->notice, true);
        const std::string text = box.getText();
        // A text of exactly kNoticeMax characters still passes. A longer one is discarded whole,
        // not cut, and the notice shown before stays.
        if (host::utf8::length(text) > kNoticeMax) {
            guildNewAlert("行会公告最多60个中文！");
            box.setText("");
            return;
        }
        if (text.empty())
            return;
        // The new text is shown at once without waiting for the server. The info request must
        // follow the change, so that its answer can carry the new notice.
        showNotice(text);
        NetClient.SetGuildInfo(guild, kModule, text);
        NetClient.GetGuildInfo(guild, 10);
        box.setText("");
    };
    util::addEditBoxTo(p);
}

// ---------------------------------------------------------------- page 3: members

void PanelGuildNew::updateMemberList(const nlohmann::json& data) {
    // Without a guild, or with data that is no object, the old list is kept and merely drawn
    // again. Entries that are no objects are left out, as the row code reads fields by name.
    if (!guildName().empty() && data.is_object()) {
        std::vector<nlohmann::json> list;
        list.reserve(data.size());
        for (const auto& [key, entry] : data.items())
            if (entry.is_object())
                list.push_back(entry);
        // Orders by title, highest first, with untitled entries last: 200, none, 1000, 300 becomes
        // 1000, 300, 200, none. Two untitled entries compare as equal, which the sort needs for a
        // consistent order, and members of equal title keep the order they arrived in.
        std::stable_sort(list.begin(), list.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
            const auto ta = guildNewTitleOf(a), tb = guildNewTitleOf(b);
            if (!tb)
                return ta.has_value();
            return ta && *ta > *tb;
        });
        m_members = std::move(list);
    }
    memberInitButton();
}

void PanelGuildNew::memberInitButton() {
    if (!m_w->members)
        return;
    // The mark is cleared before the reload and set again afterwards, if the place still exists.
    // With m_pitchon at 5 and a list shrunk to 3, no row is marked and selectedMember returns
    // null.
    if (m_memberSelection)
        m_memberSelection->clear();
    guildNewReload(*m_w->members, m_members.size(), [this](host::Widget& row, int64_t i) { updateMeListShop(row, i); });
    if (m_memberSelection && m_pitchon >= 1 && m_pitchon <= static_cast<int64_t>(m_members.size()))
        m_memberSelection->select(m_pitchon);
}

void PanelGuildNew::updateMeListShop(host::Widget& row, int64_t index) {
    if (index < 1 || index > static_cast<int64_t>(m_members.size()))
        return;
    const nlohmann::json& m = m_members[static_cast<size_t>(index - 1)];
    guildNewSetText(row, "player_name", ScriptPanel::text(m, "nick_name"));
    const std::string level = ScriptPanel::text(m, "level");
    // Missing fields do not stop the row: no level shows the placeholder, no job a blank, no title
    // the placeholder, and no "online" field counts as offline.
    guildNewSetText(row, "player_jjie", level.empty() ? std::string(kGuildNewUnknown) : level);
    guildNewSetText(row, "player_job", jobName(ScriptPanel::integer(m, "job").value_or(0)));
    guildNewSetText(row, "player_zw", postName(ScriptPanel::integer(m, "title").value_or(0)));
    const bool online = ScriptPanel::integer(m, "online") == int64_t(1);
    if (auto state = std::dynamic_pointer_cast<host::Text>(row.findByName("player_zt"))) {
        state->setString(online ? "在线" : "离线");
        state->setTextColor(online ? kGuildNewOnline : kGuildNewOffline);
    }
    // Gives the selection each row as it is filled, so that the mark follows the chosen index and
    // not the cell widget.
    if (m_memberSelection)
        m_memberSelection->onFill(row, index);
    if (auto tap = std::dynamic_pointer_cast<host::Widget>(row.findByName("player_bg"))) {
        tap->setTouchEnabled(true);
        tap->setSwallowTouches(false);
        GameEvent::addClickEventListener(tap, [this, index](host::Widget&) { onMemberRow(index); });
    }
}

void PanelGuildNew::onMemberRow(int64_t index) {
    if (index < 1 || index > static_cast<int64_t>(m_members.size()))
        return;
    // Set before the box opens, since the box's buttons act on selectedMember, which reads
    // m_pitchon.
    m_pitchon = index;
    if (m_memberSelection)
        m_memberSelection->select(index);
    memberPanel();
    guildNewShow(m_w->quitPanel, false);
}

void PanelGuildNew::memberPanel() {
    auto& box = m_w->checkPanel;
    if (!box)
        return;
    // The box toggles: a tap on row 2 opens it, and a tap on row 3 then moves the mark to row 3
    // but closes the box. The position is taken only on opening; with no touch recorded the box
    // stays where the layout put it. Closing takes the appoint box along.
    if (!box->isVisible()) {
        if (m_varpos)
            box->setPosition(*m_varpos);
        box->setVisible(true);
    } else {
        box->setVisible(false);
        guildNewShow(m_w->appointPanel, false);
    }
}

const nlohmann::json* PanelGuildNew::selectedMember() const {
    if (m_pitchon < 1 || m_pitchon > static_cast<int64_t>(m_members.size()))
        return nullptr;
    // Points into m_members, so it holds only until updateMemberList replaces that list. Callers
    // should copy what they need and not store the pointer.
    return &m_members[static_cast<size_t>(m_pitchon - 1)];
}

void PanelGuildNew::onMemberAction(int button) {
    // Handled before the rest because it keeps the action box open and only adds the appoint box;
    // onPost looks up the member later.
    if (button == 4) {
        guildNewShow(m_w->appointPanel, true);
        return;
    }
    const nlohmann::json* m = selectedMember();
    if (!m)
        return;
    const std::string name = ScriptPanel::text(*m, "nick_name");
    guildNewShow(m_w->checkPanel, false);
    guildNewShow(m_w->appointPanel, false);
    switch (button) {
    case 1:
        NetClient.CheckPlayerEquip(name);
        break;
    case 2:
        NetClient.FriendChange(name, 100);
        break;
    case 3:
        NetClient.addChatRecentPlayer(name);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", kChatKey}, {"tab", kChatTab}}));
        break;
    case 5:
        // The list is asked for again after the kick, so the row goes when the answer brings the
        // new list; nothing is removed locally.
        guildNewSendFor("kickOut", name);
        NetClient.ListGuildMember(guildName(), 101);
        break;
    default:
        break;
    }
}

void PanelGuildNew::onPost(int button) {
    const nlohmann::json* m = selectedMember();
    if (!m || button < 1 || button > 4)
        return;
    guildNewSendFor(kGuildNewPosts[button - 1], ScriptPanel::text(*m, "nick_name"));
}

void PanelGuildNew::quit_panel() {
    guildNewShow(m_w->quitPanel, false);
    // The leader (1000) dissolves the guild, anyone else leaves it. Without a role or guild name
    // the title reads as 100 and takes the second way, where the empty name stops the request.
    if (guildNewMyTitle() == 1000)
        checkAndDismissGuild();
    else
        checkAndLeaveGuild();
}

// The tip may outlive the screen, so its answers reach no member of it.
void PanelGuildNew::checkAndDismissGuild() {
    NotifyEvent ask(
        Notify::EVENT_SHOW_TIPS,
        {{"str", "confirm"}, {"lblConfirm", "你确认解散行会吗？"}, {"btnConfirm", "确认"}, {"btnCancel", "取消"}});
    ask.setRef("confirmCallBack", std::function<void()>([] {
                   HudPart::sendScript(kPath, nlohmann::ordered_json{{"actionid", "dismissGuild"}});
               }));
    NetClient.dispatchEvent(ask);
}

void PanelGuildNew::checkAndLeaveGuild() {
    NotifyEvent ask(
        Notify::EVENT_SHOW_TIPS,
        {{"str", "confirm"}, {"lblConfirm", "你确认要退出行会吗"}, {"btnConfirm", "确认"}, {"btnCancel", "取消"}});
    ask.setRef("confirmCallBack", std::function<void()>([] {
                   // The name is read at confirmation, as the membership may have ended while the
                   // tip was open. With no guild left, nothing is sent and the screen is not
                   // closed.
                   const std::string name = guildName();
                   if (name.empty())
                       return;
                   NetClient.LeaveGuild(name);
                   NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
               }));
    NetClient.dispatchEvent(ask);
}

// ---------------------------------------------------------------- page 4: guild list and war

void PanelGuildNew::guildInitButton() {
    // A copy taken when the page is shown. Guild list events do not touch it, so the index in a
    // row's button keeps naming the guild drawn there until the next showing.
    m_war = warList(NetClient.mGuildList, guildName());
    if (m_w->war)
        guildNewReload(*m_w->war, m_war.size(), [this](host::Widget& row, int64_t i) { updateGuildListShop(row, i); });
}

void PanelGuildNew::updateGuildListShop(host::Widget& row, int64_t index) {
    if (index < 1 || index > static_cast<int64_t>(m_war.size()))
        return;
    const GuildRow& g = m_war[static_cast<size_t>(index - 1)];
    guildNewSetText(row, "guild_name", g.name);
    guildNewSetText(row, "guild_hz", g.leader);
    guildNewSetText(row, "guild_rs", std::to_string(g.members));
    guildNewSetText(row, "guild_xz", std::to_string(g.masterLevel));
    if (auto button = std::dynamic_pointer_cast<host::Widget>(row.findByName("Button1")))
        GameEvent::addClickEventListener(button, [this, index](host::Widget&) { onWar(index); });
}

void PanelGuildNew::onWar(int64_t index) {
    if (index < 1 || index > static_cast<int64_t>(m_war.size()))
        return;
    const GuildRow& g = m_war[static_cast<size_t>(index - 1)];
    // warList has already left out the own guild, but the player may have joined one of the listed
    // guilds since the rows were drawn, so the name is compared again at the tap.
    if (g.name == guildName()) {
        guildNewAlert("不能对自己行会宣战");
        return;
    }
    HudPart::sendScript(kPath, nlohmann::ordered_json{{"actionid", "guildWar"}, {"guildId", g.seed}});
}
