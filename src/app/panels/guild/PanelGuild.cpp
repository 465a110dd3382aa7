/*
 * Runs the guild screen: it sets up the pages and tabs, switches between them and passes pushes
 * and notifications on to the page objects. initView starts a fresh GuildState, which the page
 * objects share, and lists the pages with their builders; onScreenOpen then adds the listeners and
 * picks the first page by guild membership. A page object exists only once its builder has run, so
 * the handlers test its pointer before use. The info and member pages have no class of their own
 * and are drawn here from NetClient's guild records. The static helpers at the top serve the other
 * pages too.
 */
#include "app/panels/guild/PanelGuild.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/panels/guild/GuildApplyPage.h"
#include "app/panels/guild/GuildHongbaoPage.h"
#include "app/panels/guild/GuildListPage.h"
#include "app/panels/guild/GuildLogPage.h"
#include "app/panels/guild/GuildPrayPage.h"
#include "app/panels/guild/PanelGuildNew.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/Text.h"

#include <algorithm>

namespace {

constexpr const char* kGuildInfoLayout = "uilayout/PanelGuild_info.uif";
constexpr const char* kGuildMemberLayout = "uilayout/PanelGuild_member.uif";
constexpr host::Color3B kGuildTabOn{0xEA, 0xB0, 0x65}, kGuildTabOff{0xB6, 0xAA, 0x9A};

std::string guildTabName(const std::string& key) {
    return "tab_" + key;
}

// A member entry's fields as the pages read them; the entries carry no seed name, so the nick
// name stands in for it.
nlohmann::json guildMemberCopy(const GuildMember& m) {
    return {{"com", m.title},       {"name", m.nick_name}, {"seedname", m.nick_name}, {"title", m.title},
            {"level", m.level},     {"online", m.online},  {"gender", m.gender},      {"job", m.job},
            {"guildpt", m.guildpt}, {"fight", m.fight},    {"entertime", m.entertime}};
}

// A missing or non-integer field counts as 0, so the sort below can compare entries that lack it.
int64_t guildNumberOf(const nlohmann::json& entry, const char* key) {
    return ScriptPanel::integer(entry, key).value_or(0);
}

} // namespace

// ---------------------------------------------------------------- shared operations

const std::vector<std::string>& PanelGuild::pageKeys() {
    // The keys showPanelPage accepts. It is wider than the tabs: apply, hongbao and log are pages
    // without a tab.
    static const std::vector<std::string> keys{"info", "member", "depot", "pray", "list", "apply", "hongbao", "log"};
    return keys;
}

const std::vector<std::string>& PanelGuild::tabKeys() {
    // The list is a function static, so noPray is read on the first call only. Without the pray
    // page its tab key is left out here, just as initView leaves out the page.
    static const std::vector<std::string> keys = noPray ? std::vector<std::string>{"info", "member", "list"}
                                                        : std::vector<std::string>{"info", "member", "pray", "list"};
    return keys;
}

std::vector<std::string> PanelGuild::guildHint(const std::string& key) {
    if (key == "info")
        return {"<font color=#E7BA52 size=18>行会说明</font>", "1.行会成员可在行会中共同成长，参与行会活动。",
                "2.会长与副会长可审核入会申请，管理行会成员。"};
    if (key == "pray")
        return {"<font color=#E7BA52 size=18>行会祈祷说明</font>", "1.行会神石可提升个人属性。",
                "2.离开行会后神石属性加成消失，但神石等级保留。", "3.再次加入行会后神石属性加成恢复。"};
    if (key == "hongbao")
        return {"<font color=#E7BA52 size=18>行会红包说明</font>", "1.行会所有成员都可以发红包和抢红包。",
                "2.抢到的红包金额随机。", "3.红包有效期为24小时。", "4.24小时后未被抢完的红包将通过邮件返还。"};
    // A key without a help text gives an empty list.
    return {};
}

// The guild name decides first: with no main role or an empty name the answer is OUT, whatever
// title the role still carries.
int64_t PanelGuild::getMyGuildTitle() {
    auto role = game::GetMainRole();
    if (!role || core::toText(role->NetAttr(Const::net_guild_name)).empty())
        return TAG_GUILD::GUILD_TITLE_TYPE_OUT;
    return core::toInt(role->NetAttr(Const::net_guild_title));
}

bool PanelGuild::hasGuild() {
    // Strictly greater: a player whose title is still ENTERING counts as having no guild and gets
    // the screen without one.
    return getMyGuildTitle() > TAG_GUILD::GUILD_TITLE_TYPE_ENTERING;
}

bool PanelGuild::isGuildAdmin() {
    return getMyGuildTitle() == TAG_GUILD::GUILD_TITLE_TYPE_ADMIN;
}

std::optional<std::string> PanelGuild::getMyGuildName() {
    return PanelGuildNew::Getplaeyrguild_name();
}

// Copies the named guilds and ranks them by level, then by member count, both descending. Level 3
// with 10 members, level 3 with 20 and level 5 with 2 come out as level 5, then the 20, then the
// 10, with chartIndex 1, 2 and 3. Full ties keep the order of the list.
std::vector<GuildSorted> PanelGuild::getSortedGuilds() {
    std::vector<GuildSorted> out;
    out.reserve(NetClient.mGuildList.size());
    for (const GuildRecord& g : NetClient.mGuildList) {
        if (g.mName.empty())
            continue;
        GuildSorted s;
        s.mName = g.mName;
        s.mLeader = g.mLeader;
        s.mGuildSeedId = g.mGuildSeedId;
        s.mMemberNumber = g.mMemberNumber;
        s.mLevelGuild = g.mLevelGuild;
        s.entering = g.entering;
        s.mWarStatus = g.mWarStatus;
        s.mWarStartTime = g.mWarStartTime;
        out.push_back(std::move(s));
    }
    std::stable_sort(out.begin(), out.end(), [](const GuildSorted& a, const GuildSorted& b) {
        if (a.mLevelGuild != b.mLevelGuild)
            return a.mLevelGuild > b.mLevelGuild;
        return a.mMemberNumber > b.mMemberNumber;
    });
    // Numbered only after the sort, because chartIndex is the rank and starts at 1.
    for (size_t i = 0; i < out.size(); ++i)
        out[i].chartIndex = static_cast<int64_t>(i) + 1;
    return out;
}

// Returns nullopt when there is no own guild name, no record for it or an unknown member type; a
// guild with nobody to list gives an empty list instead. Callers can so tell "not known" from
// "none". The entries are copies, so they stay valid when the record changes.
std::optional<PanelGuild::SortedMembers> PanelGuild::getSortedMemebrs(int64_t memberType, bool onlineOnly) {
    const auto name = getMyGuildName();
    const GuildRecord* g = name ? NetClient.getGuildByName(*name) : nullptr;
    if (!g)
        return std::nullopt;
    SortedMembers out;
    if (memberType == TAG_GUILD::LIST_TYPE_ENTERING_MEMBER) {
        for (const auto& [key, m] : g->mEnteringMembers)
            out.list.push_back(guildMemberCopy(m));
    } else if (memberType == TAG_GUILD::LIST_TYPE_REAL_MEMBER) {
        for (const auto& [key, m] : g->mRealMembers) {
            // Members with a title of OUT or below are neither listed nor counted.
            if (m.title <= TAG_GUILD::GUILD_TITLE_TYPE_OUT)
                continue;
            // Counted before the online filter: with 5 members of whom 2 are online, onlineOnly
            // gives a list of 2 but still online 2 and total 5.
            ++out.total;
            if (m.online == 1)
                ++out.online;
            if (!onlineOnly || m.online == 1)
                out.list.push_back(guildMemberCopy(m));
        }
    } else {
        return std::nullopt;
    }
    // For applicants only the total is set; online stays as SortedMembers starts it.
    if (memberType == TAG_GUILD::LIST_TYPE_ENTERING_MEMBER)
        out.total = static_cast<int64_t>(out.list.size());
    // Highest title first, then highest level. The sort is stable, so equal entries keep the order
    // of the record's container and do not jump about between redraws.
    std::stable_sort(out.list.begin(), out.list.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        const int64_t ta = guildNumberOf(a, "title"), tb = guildNumberOf(b, "title");
        if (ta != tb)
            return ta > tb;
        return guildNumberOf(a, "level") > guildNumberOf(b, "level");
    });
    return out;
}

// Puts a numeric edit box into the named holder and blanks the label lblName. Without the holder
// it returns null and leaves the label alone, so callers must check the result.
host::EditBoxPtr PanelGuild::createNumInputEditBox(const host::WidgetPtr& root, const std::string& pName,
                                                   const std::string& lblName,
                                                   std::function<void(host::EditBox&)> onReturn) {
    auto holder = HudPart::find<host::Widget>(root, pName);
    if (!holder)
        return nullptr;
    PanelGuild::setTextIn(root, lblName, "");
    util::FillEditBoxParams p;
    p.parent = holder;
    p.inputMode = host::EditBox::InputMode::Numeric;
    p.fontSize = 18;
    p.color = 0xFDDFAE;
    // "img_editbox_hongbao_num" holds "edit_hongbao_num".
    const std::string holderPrefix = "img_editbox_";
    // A holder without the prefix keeps its whole name: "box_num" gives "edit_box_num".
    p.name = "edit_" + (pName.rfind(holderPrefix, 0) == 0 ? pName.substr(holderPrefix.size()) : pName);
    // Only the "return" event reaches the caller; the other events of the box are dropped. The
    // callback is moved into the listener, which outlives this call.
    p.listener = [onReturn = std::move(onReturn)](const std::string& event, host::EditBox& box) {
        if (event == "return" && onReturn)
            onReturn(box);
    };
    return util::addEditBoxTo(p);
}

// Sends an action with its fields under this panel's path. It is static, so the page objects can
// send without a pointer to the panel. A field that is itself called "actionid" would replace the
// action.
void PanelGuild::sendAction(const std::string& action, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json body{{"actionid", action}};
    for (const auto& [k, v] : fields.items())
        body[k] = v;
    HudPart::sendScript(kPath, body);
}

// Writes to a text or to a button's title, whichever the name finds. A null root, an unknown name
// or another kind of widget is passed over, so callers can use it before their page is built.
void PanelGuild::setTextIn(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (!root)
        return;
    auto node = root->findByName(name);
    if (auto* label = dynamic_cast<host::Text*>(node.get()))
        label->setString(value);
    else if (auto* button = dynamic_cast<host::Button*>(node.get()))
        button->setTitleText(value);
}

// The tip may outlive the screen: its answers reach no member of it.
void PanelGuild::checkAndDismissGuild() {
    NotifyEvent ask(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"},
                                              {"lblConfirm", "你确认解散行会吗？行会仓库内的所有东西将消失"},
                                              {"btnConfirm", "确认"},
                                              {"btnCancel", "取消"}});
    ask.setRef("confirmCallBack", std::function<void()>([] { sendAction("dismissGuild"); }));
    NetClient.dispatchEvent(ask);
}

// Asks first and leaves only on confirmation.
void PanelGuild::checkAndLeaveGuild(const std::string& guildName) {
    NotifyEvent ask(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"},
                                              {"lblConfirm", "主动退出行会贡献之清零,你确认要退出行会吗"},
                                              {"btnConfirm", "确认"},
                                              {"btnCancel", "取消"}});
    // The name is captured by value: the callback runs after this call has returned, when the
    // caller's string may be gone.
    ask.setRef("confirmCallBack", std::function<void()>([guildName] { NetClient.LeaveGuild(guildName); }));
    NetClient.dispatchEvent(ask);
}

// ---------------------------------------------------------------- the frame

PanelGuild::PanelGuild() : ScriptPanel({kModule, kPath, {}}), m_state(std::make_shared<GuildState>()) {
    // These handlers are bound once, in the constructor, while initView replaces the page objects.
    // They therefore look at the member when a push arrives rather than keep a page pointer, and a
    // push for a page not yet built is dropped.
    on("guildPrays", [this](const nlohmann::json& b) {
        if (m_pray)
            m_pray->onPrays(b);
    });
    on("contribute", [this](const nlohmann::json& b) {
        if (m_pray)
            m_pray->onContribute(b);
    });
    on("prayNeedDonate", [this](const nlohmann::json& b) {
        if (m_pray)
            m_pray->onNeedDonate(b);
    });
    on("guildHongbao", [this](const nlohmann::json& b) {
        if (m_hongbao)
            m_hongbao->onInfo(b);
    });
    on("getHongBao", [this](const nlohmann::json& b) {
        if (m_hongbao)
            m_hongbao->onGot(b);
    });
    on("redPacket", [this](const nlohmann::json& b) {
        if (m_hongbao)
            m_hongbao->onRedPoint(b);
    });
}

PanelGuild::~PanelGuild() = default;

host::WidgetPtr PanelGuild::initView(const NotifyEvent& record) {
    auto root = ScriptPanel::initView(record);
    // A new state object instead of a cleared one: whoever still holds the former state cannot
    // write into this opening's. The page objects, which hold the former state too, are dropped
    // with it.
    m_state = std::make_shared<GuildState>();
    m_pray.reset();
    m_list.reset();
    m_apply.reset();
    m_hongbao.reset();
    m_log.reset();
    m_info.reset();
    m_member.reset();
    m_members.clear();
    m_onlineOnly = false;
    m_current.clear();
    if (!root)
        return nullptr;
    m_state->xmlPanel = root;
    m_state->myGuildName = getMyGuildName().value_or("");

    // Returns a function that loads the layout, so no file is read while the page list is being
    // put together.
    auto layout = [](const char* file) { return [file] { return UILayoutLoader::load(file); }; };
    std::vector<PagedPanel::Page> pages;
    pages.push_back({"info", layout(kGuildInfoLayout), [this](host::Widget& p) { initPageInfo(p); },
                     [this](host::Widget&) { openPageInfo(); }});
    pages.push_back({"member", layout(kGuildMemberLayout), [this](host::Widget& p) { initPageMember(p); },
                     [this](host::Widget&) { openPageMember(); }});
    // The depot page has no builder: showing it shows nothing.
    pages.push_back({"depot", nullptr, nullptr, nullptr});
    if (!noPray)
        pages.push_back({"pray", layout(GuildPrayPage::kLayout),
                         [this](host::Widget& p) {
                             // The order matters: the page's widget is put into the shared state
                             // before the page object is created and set up, so it is there for
                             // the object to read. The open callback uses m_pray without a test
                             // and so relies on this builder having run. The pages below follow
                             // the same pattern.
                             m_state->xmlPagePray = std::dynamic_pointer_cast<host::Widget>(p.shared_from_this());
                             m_pray = std::make_unique<GuildPrayPage>(m_state);
                             m_pray->initPagePray(p);
                         },
                         [this](host::Widget&) { m_pray->openPagePray(); }});
    pages.push_back({"list", layout(GuildListPage::kLayout),
                     [this](host::Widget& p) {
                         m_state->xmlPageList = std::dynamic_pointer_cast<host::Widget>(p.shared_from_this());
                         m_list = std::make_unique<GuildListPage>(m_state);
                         m_list->initPageList(p);
                     },
                     [this](host::Widget&) { m_list->openPageList(); }});
    pages.push_back({"apply", layout(GuildApplyPage::kLayout),
                     [this](host::Widget& p) {
                         m_state->xmlPageApply = std::dynamic_pointer_cast<host::Widget>(p.shared_from_this());
                         m_apply = std::make_unique<GuildApplyPage>(m_state);
                         m_apply->initPageApply(p);
                     },
                     [this](host::Widget&) { m_apply->openPageApply(); }});
    pages.push_back({"hongbao", layout(GuildHongbaoPage::kLayout),
                     [this](host::Widget& p) {
                         m_state->xmlPageHongbao = std::dynamic_pointer_cast<host::Widget>(p.shared_from_this());
                         m_hongbao = std::make_unique<GuildHongbaoPage>(m_state);
                         m_hongbao->initPageHongbao(p);
                     },
                     [this](host::Widget&) { m_hongbao->openPageHongbao(); }});
    pages.push_back({"log", layout(GuildLogPage::kLayout),
                     [this](host::Widget& p) {
                         m_state->xmlPageLog = std::dynamic_pointer_cast<host::Widget>(p.shared_from_this());
                         m_log = std::make_unique<GuildLogPage>(m_state);
                         m_log->initPageLog(p);
                     },
                     [this](host::Widget&) { m_log->openPageLog(); }});
    m_pages = std::make_unique<PagedPanel>(root, std::move(pages));

    for (const std::string& key : tabKeys())
        if (auto tab = find<host::Widget>(guildTabName(key))) {
            tab->setTouchEnabled(true);
            // The key is captured by value, since the listener outlives the loop.
            tab->addTouchEventListener(
                [this, key](host::Widget&, host::TouchEventType phase) { pushTabButtons(key, phase); });
        }
    return root;
}

void PanelGuild::onScreenOpen(const NotifyEvent& record) {
    const bool member = hasGuild();
    // Goes through all four tabs by name rather than tabKeys(), so that a tab left out by noPray
    // is hidden and not just left as the layout has it. Without a guild only the list tab remains.
    for (const std::string key : {"info", "member", "pray", "list"})
        if (auto tab = find<host::Widget>(guildTabName(key))) {
            const bool listed = std::find(tabKeys().begin(), tabKeys().end(), key) != tabKeys().end();
            tab->setVisible(listed && (member || key == "list"));
        }
    // Taken once here as a starting point, before a page is shown.
    m_state->mSortedGuilds = getSortedGuilds();

    events()
        .addEventListener(std::string(Notify::EVENT_GUILD_INFO), [this](const NotifyEvent&) { onGuildInfo(); })
        .addEventListener(std::string(Notify::EVENT_GUILD_LIST),
                          [this](const NotifyEvent&) {
                              // The own guild's name is read again before the page redraws,
                              // because joining or leaving a guild changes it while the screen is
                              // open.
                              m_state->myGuildName = getMyGuildName().value_or("");
                              if (m_list)
                                  m_list->onGuildList();
                          })
        .addEventListener(std::string(Notify::EVENT_GUILD_WAR_CHANGE),
                          [this](const NotifyEvent&) {
                              // The war state lives in the list: the list page asks for it again.
                              if (m_list)
                                  NetClient.ListGuild(0);
                          })
        .addEventListener(std::string(Notify::EVENT_GUILD_MEMBER),
                          [this](const NotifyEvent& e) {
                              m_state->myGuildName = getMyGuildName().value_or("");
                              if (m_apply)
                                  m_apply->onMembers(e);
                              // The same event also carries other member lists; only the real
                              // members redraw the member page. A missing or non-integer type
                              // matches nothing.
                              auto type = e.fields.find("memberType");
                              if (m_member && type != e.fields.end() &&
                                  ScriptPanel::integer(*type) == TAG_GUILD::LIST_TYPE_REAL_MEMBER)
                                  drawMembers();
                          })
        .addEventListener(std::string(Notify::EVENT_GUILD_MEMBER_CHANGE),
                          [this](const NotifyEvent&) {
                              if (m_apply)
                                  m_apply->onMemberChange();
                          })
        .addEventListener(std::string(Notify::EVENT_GUILD_HONGBAO_LOGS),
                          [this](const NotifyEvent& e) {
                              if (m_hongbao)
                                  m_hongbao->onLogs(e);
                          })
        .addEventListener(std::string(Notify::EVENT_GUILD_HONGBAO_LOG),
                          [this](const NotifyEvent& e) {
                              if (m_hongbao)
                                  m_hongbao->onLog(e);
                          })
        .addEventListener(std::string(Notify::EVENT_GUILD_ITEM_LOGS), [this](const NotifyEvent& e) {
            if (m_log)
                m_log->onLogs(e);
        });

    // With a guild the info page comes first, and the opening record may then lead on to apply or
    // hongbao; another name is ignored and info stays. Without a guild the record's page is not
    // read at all and the list is shown.
    if (member) {
        showPanelPage("info");
        const std::string page = text(record.fields, "page");
        if (page == "apply" || page == "hongbao")
            showPanelPage(page);
    } else {
        showPanelPage("list");
    }
    send("checkRedPacket");
    if (auto tab = find<host::Widget>(guildTabName("member")))
        if (auto point = tab->findByName("img_red_point"))
            point->setVisible(false);
}

// Empties the stored "tip_guild" messages but keeps the entry itself in the map.
void PanelGuild::onPanelClose() {
    auto it = NetClient.tipsMsg.find("tip_guild");
    if (it != NetClient.tipsMsg.end())
        it->second.clear();
    m_current.clear();
}

// Does nothing for an unknown key or before initView has made the pages, so m_current holds only
// keys from pageKeys() or is empty.
void PanelGuild::showPanelPage(const std::string& key) {
    const auto& keys = pageKeys();
    if (!m_pages || std::find(keys.begin(), keys.end(), key) == keys.end())
        return;
    m_current = key;
    m_pages->show(key);
}

void PanelGuild::pushTabButtons(const std::string& tab, host::TouchEventType phase) {
    // Below guild level 2 the pray tab only explains itself. The message comes on Began alone, so
    // one tap gives one message, while the return covers every phase and keeps the page and tab
    // colours as they are. mGuildLevel is filled by onGuildInfo.
    if (tab == "pray" && m_state->mGuildLevel < 2) {
        if (phase == host::TouchEventType::Began)
            NetClient.alertLocalMsg("<font color='#30ff00'>行会2级开启行会祈祷", "alert");
        return;
    }
    if (phase != host::TouchEventType::Ended)
        return;
    // All tabs are coloured again on each tap, which also turns off the one that was lit before.
    for (const std::string& key : tabKeys())
        if (auto button = find<host::Button>(guildTabName(key)))
            button->setTitleColor(key == tab ? kGuildTabOn : kGuildTabOff);
    showPanelPage(tab);
}

// ---------------------------------------------------------------- the info page

void PanelGuild::initPageInfo(host::Widget& page) {
    // Kept because onGuildInfo can run at any time after this; while it is null, setTextIn writes
    // nothing.
    m_info = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
    if (auto b = HudPart::find<host::Widget>(m_info, "btn_applicant_list"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) { showPanelPage("apply"); });
}

// Asks for fresh data and draws at once from the record already held. When the answer arrives,
// EVENT_GUILD_INFO calls onGuildInfo again and the texts are brought up to date.
void PanelGuild::openPageInfo() {
    m_state->myGuildName = getMyGuildName().value_or("");
    NetClient.GetGuildInfo(m_state->myGuildName, 0);
    onGuildInfo();
}

void PanelGuild::onGuildInfo() {
    m_state->myGuildName = getMyGuildName().value_or("");
    const GuildRecord* g = NetClient.getGuildByName(m_state->myGuildName);
    // Without a guild name or a record the page keeps its texts, and mGuildLevel its last value.
    if (!g || m_state->myGuildName.empty())
        return;
    m_state->mGuildLevel = g->mLevelGuild;
    PanelGuild::setTextIn(m_info, "lbl_guild_name", g->mName);
    PanelGuild::setTextIn(m_info, "lbl_guild_level", std::to_string(g->mLevelGuild));
    PanelGuild::setTextIn(m_info, "lbl_guild_notice", g->mNotice);
    // When the admin's guild has no notice, a default one is sent and the info asked for again.
    // The flag is cleared before sending, since the reply comes back to this method and would
    // otherwise send it a second time if the notice were still empty. It lives in GuildState, so a
    // new opening starts with a new flag.
    if (m_state->isFirstInSelfGuild && g->mNotice.empty() && getMyGuildTitle() == TAG_GUILD::GUILD_TITLE_TYPE_ADMIN) {
        m_state->isFirstInSelfGuild = false;
        // Copied so that the two calls do not depend on the record behind g.
        const std::string name = g->mName;
        NetClient.SetGuildInfo(name, "desp", std::string(Const::str_guildinfo));
        NetClient.GetGuildInfo(name, 0);
    }
}

// ---------------------------------------------------------------- the member page

void PanelGuild::initPageMember(host::Widget& page) {
    m_member = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
    if (auto hongbao = HudPart::find<host::Widget>(m_member, "btn_guild_hongbao"))
        hongbao->setVisible(false);
    if (auto filter = HudPart::find<host::CheckBox>(m_member, "chk_online")) {
        // The box is set from m_onlineOnly, not the other way round, so the layout's own setting
        // has no say. Changing it redraws from the members already held, without a request.
        filter->setSelected(m_onlineOnly);
        filter->addEventListener([this](host::CheckBox& box, host::CheckBoxEventType) {
            m_onlineOnly = box.isSelected();
            drawMembers();
        });
    }
}

// Shows the members already held while the new list is fetched; EVENT_GUILD_MEMBER then draws them
// again.
void PanelGuild::openPageMember() {
    NetClient.ListGuildMember(m_state->myGuildName, TAG_GUILD::LIST_TYPE_REAL_MEMBER);
    drawMembers();
}

void PanelGuild::drawMembers() {
    auto sorted = getSortedMemebrs(TAG_GUILD::LIST_TYPE_REAL_MEMBER, m_onlineOnly);
    // The table reads m_members when it fills its cells, so the new list must be in place before
    // reloadList. Without a guild record the list becomes empty and the count text stays as it is.
    m_members = sorted ? std::move(sorted->list) : std::vector<nlohmann::json>();
    // The count ignores the filter: 2 of 5 online reads "2/5" whether or not the offline members
    // are shown.
    if (sorted)
        PanelGuild::setTextIn(m_member, "lbl_online_count",
                              std::to_string(sorted->online) + "/" + std::to_string(sorted->total));
    if (auto list = HudPart::find<UITableView>(m_member, "list_member"))
        reloadList(*list, static_cast<int64_t>(m_members.size()),
                   [this](host::Widget& cell, int64_t row) { fillMember(cell, row); });
}

// Rows count from 1, as in the other tables here. The texts are written before the tap area is
// looked up, so a cell without img_member_bg is still filled but cannot be tapped.
void PanelGuild::fillMember(host::Widget& cell, int64_t row) {
    if (row < 1 || row > static_cast<int64_t>(m_members.size()))
        return;
    const nlohmann::json& m = m_members[static_cast<size_t>(row - 1)];
    auto self = std::dynamic_pointer_cast<host::Widget>(cell.shared_from_this());
    PanelGuild::setTextIn(self, "lbl_member_name", ScriptPanel::text(m, "name"));
    PanelGuild::setTextIn(self, "lbl_member_level", ScriptPanel::text(m, "level"));
    PanelGuild::setTextIn(self, "lbl_member_job",
                          std::string(Const::job_name(static_cast<int>(guildNumberOf(m, "job")))));
    PanelGuild::setTextIn(self, "lbl_member_state", guildNumberOf(m, "online") == 1 ? "在线" : "离线");
    auto tap = HudPart::find<host::Widget>(self, "img_member_bg");
    if (!tap)
        return;
    tap->setTouchEnabled(true);
    // The touch is passed on, so that the table beneath can still be scrolled by a drag that
    // starts on a row.
    tap->setSwallowTouches(false);
    // Only the row number is captured, not the entry, because m_members may be replaced between
    // drawing and tapping. The range is checked again for the same reason, and the tip is about
    // whoever holds the row at the moment of the tap.
    GameEvent::addClickEventListener(tap, [this, row](host::Widget&) {
        if (row < 1 || row > static_cast<int64_t>(m_members.size()))
            return;
        const nlohmann::json& m = m_members[static_cast<size_t>(row - 1)];
        const std::string name = ScriptPanel::text(m, "name");
        auto role = game::GetMainRole();
        // The entries carry no seed name: the own row is known by its name.
        if (!role || name == core::toText(role->NetAttr(Const::net_name)))
            return;
        // The entry goes into the event together with the name, which also fills memberSeedName.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_TIPS, {{"str", "guildMember"},
                                                                      {"memberName", name},
                                                                      {"data", m},
                                                                      {"memberSeedName", name},
                                                                      {"online", guildNumberOf(m, "online")}}));
    });
}
