/*
 * Builds the four panels of the login screen from one layout and keeps the player's choice as a
 * position, counted from 1, in the server list. Entering the scene loads the layout, subscribes to
 * network events, creates the login manager and then fills the panels from its list. The zone
 * functions turn a tab and row into a list position, the rows store that position in their click
 * handlers, and Enter resolves it back to an entry. Login continues through callbacks: the manager
 * reports success, the character list is requested, and its arrival event leads to the next scene.
 * Callbacks that need the scene hold weak pointers, so a late one finds it gone and does nothing.
 */
#include "app/zuvek/scenes/selectserver.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/PlayAudio.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/language/zh_CN.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/base.h"
#include "app/zuvek/game.h"
#include "app/zuvek/manager/ManagerLogin.h"
#include "app/zuvek/scenes/SceneParts.h"
#include "config.h"
#include "core/CacheManager.h"
#include "host/FileUtils.h"
#include "host/Guard.h"
#include "host/ImageView.h"
#include "host/Log.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <array>
#include <cmath>

namespace {

// Indexed by zone number less one, where zone 1 holds positions 1 to 100 of the list. The order is
// therefore part of the data: inserting a name in the middle renames the zones after it.
constexpr std::array<std::string_view, 14> kZoneNames = {
    "战盟战区",  "屠龙战区",  "裁决战区",  "炼狱战区",  "怒斩战区",  "屠龙2战区", "屠龙3战区",
    "屠龙4战区", "屠龙5战区", "屠龙6战区", "屠龙7战区", "屠龙8战区", "屠龙9战区", "屠龙10战区",
};

constexpr std::array<std::string_view, 5> kFooter = {
    "著作权人：本游戏运营方  软著登记号：待公布  审批文号：待公布",
    "出版单位：待公布  运营单位：本游戏运营方  ISBN：待公布",
    "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。",
    "适龄提示 :适合16岁以上使用",
    "禁止私下交易，租借账号 一经发现封号处理",
};

constexpr std::array<std::string_view, 3> kIndulge = {
    "1.本游戏是一款角色扮演类游戏，适用于年满18周岁及以上的用户，未成年人应在监护人的监护下使用。",
    "2.本游戏以虚构的奇幻世界为背景，包含打怪、组队、交易和玩家对战等玩法，陌生人社交聊天须遵守相关法律法规。",
    "3."
    "本游戏实行防沉迷和实名制度，未实名认证或认证为未成年人的用户不能登录；游戏中的社交系统有助于玩家之间的互助与交流"
    "。",
};

// Reads a field for display without throwing on odd data. Strings come back as they are and
// integers as decimal digits, so 12 gives "12"; a missing key, a non-object entry, a fraction, a
// boolean or null gives an empty string.
std::string textOf(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object())
        return {};
    auto it = entry.find(key);
    if (it == entry.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<int64_t>());
    return {};
}

// Cells reach the table callbacks as references, while the lookup takes a shared pointer, so the
// widget must already be owned by one. The result is null when the found node is not a Widget, and
// callers test it.
std::shared_ptr<host::Widget> childOf(host::Widget& w, const std::string& name) {
    return std::dynamic_pointer_cast<host::Widget>(
        GameEvent::getWidgetByName(std::static_pointer_cast<host::Widget>(w.shared_from_this()), name));
}

} // namespace

// ---------------------------------------------------------------- zones

namespace serverzones {

// Rounds up, so a started hundred gets its own tab: 0 servers give 0 tabs, 100 give 1 and 101 give
// 2.
size_t tabCount(size_t n) {
    return (n + jiange - 1) / jiange;
}

size_t rowCount(size_t n, size_t tab) {
    const size_t tabs = tabCount(n);
    if (tab < 1 || tab > tabs)
        return 0;
    // The top tab takes what the full zones below it leave over. With 250 servers there are 3 tabs
    // of 50, 100 and 100 rows; with 200 the top tab is itself full, with 100 rows.
    return tab == 1 ? n - jiange * (tabs - 1) : jiange;
}

// Turns the display order round, so the last list entry comes first; 0 means there is no such row.
// With 250 servers, tab 1 row 1 is 50 - 1 + 1 + 200 = 250, tab 1 row 50 is 201, tab 2 row 1 is 200
// and tab 3 row 100 is 1.
size_t rowPosition(size_t n, size_t tab, size_t row) {
    const size_t rows = rowCount(n, tab);
    if (row < 1 || row > rows)
        return 0;
    return rows - row + 1 + jiange * (tabCount(n) - tab);
}

std::string tabLabel(size_t tabs, size_t tab) {
    // Zone numbers run against tab numbers: with 3 tabs, the top one is zone 3 and the bottom one
    // zone 1. An old zone thus keeps its name when new tabs appear above it. For a tab beyond the
    // range this unsigned subtraction can wrap, which is why the condition below tests the tab as
    // well.
    const size_t number = tabs - tab + 1;
    if (tab >= 1 && tab <= tabs && number >= 1 && number <= kZoneNames.size())
        return std::string(kZoneNames[number - 1]);
    return "屠龙" + std::to_string(tab) + "战区";
}

std::optional<size_t> lastServerPosition(const nlohmann::json& servers, const nlohmann::json& lastServerId) {
    auto want = util::jsonNumber(lastServerId);
    if (!want || !servers.is_array())
        return std::nullopt;
    for (size_t i = 0; i < servers.size(); ++i) {
        if (!servers[i].is_object())
            continue;
        auto have = util::jsonNumber(servers[i].value("serverId", nlohmann::json()));
        // Comparing as numbers lets an id stored as text match one the list holds as a number. If
        // an id occurs twice, the earlier entry wins.
        if (have && *have == *want)
            return i + 1;
    }
    return std::nullopt;
}

} // namespace serverzones

// ---------------------------------------------------------------- announcements

std::optional<std::vector<AnncSection>> readAnncFile(const std::string& text) {
    // Text that does not decode, or whose top level is not an array, gives none, which callers can
    // tell from a valid file with no sections.
    const std::optional<nlohmann::json> doc = util::decode(text);
    if (!doc || !doc->is_array())
        return std::nullopt;
    std::vector<AnncSection> out;
    for (const auto& section : *doc) {
        if (!section.is_object())
            continue;
        AnncSection s;
        s.title = textOf(section, "title");
        std::map<size_t, std::string> lines;
        for (const auto& [key, value] : section.items()) {
            // A section keeps its lines under numeric keys beside "title", so keys that are not
            // whole numbers from 1 to 100000 are passed over. The upper bound also keeps the cast
            // to size_t in range. Collecting into a map first makes the order of keys in the file
            // irrelevant: "2" before "1" still reads 1, 2, while keys 1, 2 and 4 yield two lines.
            auto n = util::jsonNumber(key);
            if (!n || *n < 1 || *n != std::floor(*n) || *n > 100000 || !value.is_string())
                continue;
            lines[static_cast<size_t>(*n)] = value.get<std::string>();
        }
        // Lines 1 to n in order: a gap ends the section's lines.
        for (size_t i = 1; lines.count(i); ++i)
            s.lines.push_back(lines[i]);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<AnncSection> builtInAnnouncements() {
    return {
        {"【官方公告】",
         {"1.本服即将关闭，关服补偿请联系客服领取，新服开放时间请留意后续公告。", "2.装备保值，打到的装备都有价值。",
          "3.自动回收、自动拾取，挂机省心。", "4.自由交易，聊天交友，玩家对战。", "5.不花钱也能玩，称号免费领取。"}}};
}

// ---------------------------------------------------------------- scene

std::shared_ptr<selectserver> selectserver::create() {
    // The scene must be owned by a shared pointer, because onEnter() and the panel setup call
    // shared_from_this(). That is not usable during construction, so the constructor sets just the
    // name.
    return std::make_shared<selectserver>();
}

selectserver::selectserver() {
    setName("selectserver");
}

// Panels count from 1: main, server list, announcements, terms. Null comes back for a number
// outside 1 to 4 and for a panel the layout lacks.
std::shared_ptr<host::Widget> selectserver::panel(int n) const {
    return n >= 1 && n <= 4 ? panel_list[n - 1] : nullptr;
}

void selectserver::onEnter() {
    host::Scene::onEnter();
    if (PlayAudio::musicName.empty())
        PlayAudio::music("sound/login.mp3");
    m_root = UILayoutLoader::load("uilayout/SceneSelectServer.uif");
    // Without a layout the scene stays empty and no manager is created. serverList then remains an
    // empty array, so pushLoginButton() returns before it would use m_manager.
    if (host::Node::isNull(m_root)) {
        m_root = nullptr;
        return;
    }
    sceneparts::fitToScreen(m_root);
    addChild(m_root);
    const char* names[4] = {"main_panel", "severelist_panel", "announcement_panel", "indulge_panel"};
    for (int i = 0; i < 4; ++i)
        panel_list[i] = sceneparts::child(m_root, names[i]);
    if (auto bj = sceneparts::child<host::ImageView>(m_root, "mainbjin"))
        bj->loadTexture("needload/SceneSelectServer_bj1112.png");
    if (auto bg = sceneparts::child<host::ImageView>(panel_list[1], "severelist_bg"))
        bg->loadTexture("needload/SceneSelectServer_bj9.png");

    // The listeners capture a weak pointer, as a shared one would let the subscription keep the
    // scene alive. Each locks it and also tests the node before use.
    std::weak_ptr<selectserver> weak = std::static_pointer_cast<selectserver>(shared_from_this());
    NetClient.proxy(shared_from_this())
        .addEventListener(std::string(Notify::EVENT_LOADCHAR_LIST),
                          [weak](const NotifyEvent&) {
                              if (auto s = weak.lock(); !host::Node::isNull(s))
                                  s->handleCharLoaded();
                          })
        .addEventListener(std::string(Notify::EVENT_KEYBOARD_PASSED), [](const NotifyEvent&) {})
        .addEventListener(std::string(Notify::EVENT_SERVER_BUZY), [weak](const NotifyEvent&) {
            if (auto s = weak.lock(); !host::Node::isNull(s))
                s->removeLoading();
        });

    // The manager must exist before InitMain(), which reads the server list from it. The scene and
    // the game namespace refer to the same instance.
    m_manager = ManagerLogin::create();
    game::ManagerLogin = m_manager;
    InitMain();
}

void selectserver::onExit() {
    host::Scene::onExit();
    core::CacheManager::getInstance().removeUnusedTextures();
    // pushLoginButton() ignores presses while this flag is set, and the flag lives outside the
    // scene, so leaving clears it for the next visit.
    game::disEnterButton = false;
}

void selectserver::InitMain() {
    // The order matters: the stored id is looked up in the fetched list, and the panels built next
    // read both the list and the chosen position. m_lastPosition keeps the remembered server even
    // after severeindex moves to another choice.
    serverList = m_manager->getServers();
    m_lastPosition = serverzones::lastServerPosition(serverList, UserConfig::getConf("LastServerId"));
    severeindex = m_lastPosition;
    initMainPanel();
    initServerListPanel();
    host::guarded("server select announcements", [this] { initAnncPanel(); });
    host::guarded("server select terms", [this] {
        initIndulgePanel();
        // _index starts at 3, so a fresh scene opens on the announcements and its close buttons
        // lead to the main panel.
        openPanel(_index);
    });
}

// Shows one panel and hides the others; a number outside 1 to 4 would hide all four.
void selectserver::openPanel(int n) {
    _index = n;
    for (int i = 1; i <= 4; ++i)
        if (auto p = panel(i))
            p->setVisible(i == n);
}

// Null only for an empty list. With no choice, or a position outside the list, the last entry is
// used, which is also the first row of the top tab. The pointer refers into serverList and must
// not be kept across a change of that list.
const nlohmann::json* selectserver::chosenEntry() const {
    if (serverList.empty())
        return nullptr;
    if (severeindex && *severeindex >= 1 && *severeindex <= serverList.size())
        return &serverList[*severeindex - 1];
    return &serverList.back();
}

std::string selectserver::chosenName() const {
    auto name = sceneparts::child<host::Text>(panel(1), "severename");
    return name ? name->getString() : std::string();
}

void selectserver::refreshMainName() {
    if (const nlohmann::json* e = chosenEntry())
        sceneparts::setText(sceneparts::child<host::Text>(panel(1), "severename"), textOf(*e, "name"));
}

void selectserver::initMainPanel() {
    auto main = panel(1);
    auto self = std::static_pointer_cast<selectserver>(shared_from_this());
    // This helper refers to locals of the function, so it may be used only while the function
    // runs. The actions passed to it get the scene as an argument and capture no scene pointer of
    // their own.
    auto on = [&](const std::string& name, std::function<void(selectserver&)> act) {
        sceneparts::onClick(sceneparts::child(main, name), self, std::move(act));
    };
    on("main_Button7", [](selectserver& s) { s.openPanel(3); });
    for (size_t i = 0; i < kFooter.size(); ++i)
        sceneparts::setText(sceneparts::child<host::Text>(main, "describe_info" + std::to_string(i + 1)),
                            std::string(kFooter[i]));
    // With no servers, only the announcement button and the footer are set up; the choice, Enter,
    // tick, terms and relogin buttons get no handler here.
    if (serverList.empty())
        return;
    refreshMainName();
    on("main_Button1", [](selectserver& s) { s.openPanel(2); });
    on("main_Button2", [](selectserver& s) { s.openPanel(2); });
    on("main_Button3", [](selectserver& s) {
        // The visibility of the tick image is itself the record of consent: main_Button4 flips it
        // and Enter reads it, with no separate flag to keep in step.
        auto tick = sceneparts::child(s.panel(1), "xuanzhong");
        if (tick && tick->isVisible())
            s.pushLoginButton();
        else
            sceneparts::showAlert("提示", "请勾选阅读条例!", {"确定", "取消"});
    });
    on("main_Button4", [](selectserver& s) {
        if (auto tick = sceneparts::child(s.panel(1), "xuanzhong"))
            tick->setVisible(!tick->isVisible());
    });
    // Both buttons open panel 4, and the flag decides which of its two texts shows. The pair is
    // set to opposite states each time, so the text from the previous opening does not linger.
    auto terms = [](bool agreement) {
        return [agreement](selectserver& s) {
            if (auto t = sceneparts::child(s.panel(4), "miaoshuinfo2"))
                t->setVisible(agreement);
            if (auto t = sceneparts::child(s.panel(4), "miaoshuinfo"))
                t->setVisible(!agreement);
            s.openPanel(4);
        };
    };
    on("main_Button5", terms(true));
    on("main_Button9", terms(false));
    on("main_Button6", [](selectserver&) { game::ExitToRelogin(); });
}

// None is a valid argument and makes chosenEntry() fall back to the last entry. The position is
// stored before the name is refreshed, since the label is derived from it.
void selectserver::choose(std::optional<size_t> position) {
    severeindex = position;
    refreshMainName();
    openPanel(1);
}

void selectserver::initServerListPanel() {
    auto list = panel(2);
    const size_t n = serverList.size();
    labelnum = serverzones::tabCount(n);
    std::weak_ptr<selectserver> weak = std::static_pointer_cast<selectserver>(shared_from_this());
    if (auto recent = sceneparts::child(list, "recently_button")) {
        std::string name;
        if (n > 0)
            name = textOf(serverList[m_lastPosition.value_or(1) - 1], "name");
        sceneparts::setText(sceneparts::child<host::Text>(recent, "info6"), name);
        GameEvent::addClickEventListener(recent, [weak](host::Widget&) {
            if (auto s = weak.lock(); !host::Node::isNull(s))
                s->choose(s->m_lastPosition);
        });
    }
    if (auto outside = sceneparts::child(list, "touch_layer")) {
        // The layer is stretched to the visible area, so a tap that reaches it anywhere on screen
        // closes the list and leaves the choice unchanged.
        outside->setContentSize(VISIBLE_RECT.size);
        GameEvent::addClickEventListener(outside, [weak](host::Widget&) {
            if (auto s = weak.lock(); !host::Node::isNull(s))
                s->openPanel(1);
        });
    }
    if (list)
        list->setTouchEnabled(true);
    if (auto tabs = sceneparts::child<UITableView>(list, "severelistdata")) {
        tabs->reloadData(static_cast<double>(labelnum), [weak](host::Widget& cell) {
            auto s = weak.lock();
            if (host::Node::isNull(s))
                return;
            // Entry numbers count from 1. Clamping a negative one to 0 keeps the unsigned cast
            // from producing a huge value, and selectTab() rejects 0.
            const auto t = static_cast<size_t>(std::max<int64_t>(0, UITableView::entryIndexOf(cell)));
            if (auto name = std::dynamic_pointer_cast<host::Text>(childOf(cell, "type_name")))
                name->setString(serverzones::tabLabel(s->labelnum, t));
            if (auto mark = childOf(cell, "xuanzhong"))
                mark->setVisible(t == s->label);
            cell.setTouchEnabled(true);
            GameEvent::addClickEventListener(std::static_pointer_cast<host::Widget>(cell.shared_from_this()),
                                             [weak, t](host::Widget&) {
                                                 if (auto s2 = weak.lock(); !host::Node::isNull(s2))
                                                     s2->selectTab(t);
                                             });
        });
    }
    reloadRows(true);
}

void selectserver::selectTab(size_t tab) {
    // Tapping the open tab again changes nothing, and numbers outside the existing tabs are
    // refused.
    if (tab == label || tab < 1 || tab > labelnum)
        return;
    // The new tab is stored first, because the cell code marks the tab equal to label and the row
    // count below is taken for it.
    label = tab;
    if (auto tabs = sceneparts::child<UITableView>(panel(2), "severelistdata"))
        tabs->updateCellInView();
    // severnum still holds the previous tab's count when this is compared. With 250 servers, going
    // from tab 1 to tab 2 changes 50 rows to 100 and rebuilds the table, while going from tab 2 to
    // tab 3 keeps 100 and just refreshes the visible cells.
    reloadRows(serverzones::rowCount(serverList.size(), tab) != severnum);
}

void selectserver::reloadRows(bool sizeChanged) {
    auto rows = sceneparts::child<UITableView>(panel(2), "datalist");
    severnum = serverzones::rowCount(serverList.size(), label);
    if (!rows)
        return;
    if (!sizeChanged) {
        rows->updateCellInView();
        return;
    }
    rows->removeAllData();
    std::weak_ptr<selectserver> weak = std::static_pointer_cast<selectserver>(shared_from_this());
    // The cell code reads the current tab from the scene instead of capturing it, so the same
    // callback serves whichever tab is open when a cell is filled.
    rows->reloadData(static_cast<double>(severnum), [weak](host::Widget& cell) {
        auto s = weak.lock();
        if (host::Node::isNull(s))
            return;
        const auto r = static_cast<size_t>(std::max<int64_t>(0, UITableView::entryIndexOf(cell)));
        const size_t pos = serverzones::rowPosition(s->serverList.size(), s->label, r);
        // Position 0 means the row does not exist in this tab. Leaving here also protects the
        // index pos - 1 below from wrapping.
        if (pos == 0)
            return;
        auto data = childOf(cell, "panel_data");
        if (!data)
            return;
        if (auto info = std::dynamic_pointer_cast<host::Text>(childOf(*data, "info6")))
            info->setString(textOf(s->serverList[pos - 1], "name"));
        data->setTouchEnabled(true);
        // The position is captured by value along with the name just written, so a tap chooses the
        // entry the row displays.
        GameEvent::addClickEventListener(data, [weak, pos](host::Widget&) {
            if (auto s2 = weak.lock(); !host::Node::isNull(s2))
                s2->choose(pos);
        });
    });
}

void selectserver::pushLoginButton() {
    if (game::disEnterButton)
        return;
    const nlohmann::json* e = chosenEntry();
    if (!e)
        return;
    const std::string socket = textOf(*e, "socket");
    // An entry without a socket counts as not yet open: the player sees its opening time and the
    // manager is not called.
    if (socket.empty()) {
        sceneparts::showAlert(sceneparts::lanText("Com_Not_Open"),
                              sceneparts::lanText("Com_Open_Zone_Time") + "：" + textOf(*e, "openDateTime") + "," +
                                  sceneparts::lanText("SceneSelectServer_Refresh_List") + "?",
                              {"确定", "取消"});
        return;
    }
    std::weak_ptr<selectserver> weak = std::static_pointer_cast<selectserver>(shared_from_this());
    // The three callbacks are an alert with the given text, a progress text, and the continuation.
    // The last one only requests the character list; the scene moves on when EVENT_LOADCHAR_LIST
    // arrives and handleCharLoaded() runs.
    m_manager->selectServer(
        e->value("serverId", nlohmann::json()),
        [](const nlohmann::json&, const std::string& text) {
            sceneparts::showAlert(sceneparts::lanText("Com_Tip"), text, {sceneparts::lanText("Com_Confirm")});
        },
        [weak](int, const std::string& text) {
            if (auto s = weak.lock(); !host::Node::isNull(s))
                s->showProgress(text);
        },
        [] { NetClient.ListCharacter(); });
}

// May run many times during one login. Each call replaces the text, while the sprite is found by
// its name "loading" and added once.
void selectserver::showProgress(const std::string& text) {
    auto bj = sceneparts::child(m_root, "mainbjin");
    if (!bj)
        return;
    const bool kuafu = zuvekKuaFu.state == 1;
    // In this state the box is enlarged to the visible area, centred and made touchable. It must
    // happen before the sprite is placed, because the conversion into the box's coordinates
    // depends on where the box lies.
    if (kuafu) {
        bj->setContentSize(VISIBLE_RECT.size);
        bj->setAnchorPoint({0.5f, 0.5f});
        bj->setPosition(sceneparts::screenCentre());
        bj->setTouchEnabled(true);
    }
    bj->setVisible(true);
    sceneparts::setText(sceneparts::child<host::Text>(bj, "tishiinfodata"), text);
    if (!host::Node::isNull(bj->getChildByName("loading")))
        return;
    const host::Vec2 c = sceneparts::screenCentre();
    host::SpritePtr sprite;
    if (kuafu) {
        sprite = host::Sprite::createWithSpriteFrameName("loadmy1");
    } else {
        sprite = sceneparts::loopingFrameSprite("loadmy", 1, 7, "", 0.1f);
        sprite->setScale(0.8f);
    }
    sprite->setName("loading");
    // The target is a screen point 80 units above the centre, converted because a child is
    // positioned relative to its parent.
    sprite->setPosition(bj->convertToNodeSpace({c.x, c.y + 80}));
    bj->addChild(sprite);
}

// Clears the text and the sprite but leaves the box itself as it is. With the named sprite gone,
// the next showProgress() adds a new one.
void selectserver::removeLoading() {
    auto bj = sceneparts::child(m_root, "mainbjin");
    if (!bj)
        return;
    sceneparts::setText(sceneparts::child<host::Text>(bj, "tishiinfodata"), "");
    if (auto loading = bj->getChildByName("loading"); !host::Node::isNull(loading))
        loading->removeFromParent();
}

void selectserver::handleCharLoaded() {
    remove_frames("uipic/SceneSelectServer");
    // The mode, 0 for no characters and 1 for at least one, is fixed when the list arrives, so
    // changes to the list while the frames load do not alter it.
    const int mode = NetClient._netChars.empty() ? 0 : 1;
    asyncload_frames("uipic/SceneNewCreateRole", ".png", [mode](const std::string&) {
        zuvekEnterScene("SceneNewCreateRole", {mode, 0});
    });
}

void selectserver::initAnncPanel() {
    auto annc = panel(3);
    auto& files = host::FileUtils::getInstance();
    const std::string path = files.getWritablePath() + "annc.json";
    // The built-in text appears only when the file is absent. A file that exists but does not
    // decode leaves the list empty and writes a log line.
    if (files.isFileExist(path)) {
        auto sections = readAnncFile(files.getStringFromFile(path));
        if (!sections) {
            host::log("server select: annc.json does not decode");
            anncinfo.clear();
        } else {
            anncinfo = std::move(*sections);
        }
    } else {
        anncinfo = builtInAnnouncements();
    }
    std::weak_ptr<selectserver> weak = std::static_pointer_cast<selectserver>(shared_from_this());
    for (const char* name : {"close", "Button"})
        if (auto b = sceneparts::child(annc, name))
            GameEvent::addClickEventListener(b, [weak](host::Widget&) {
                if (auto s = weak.lock(); !host::Node::isNull(s))
                    s->openPanel(1);
            });
    if (auto list = sceneparts::child<UITableView>(annc, "annclistdata")) {
        list->reloadData(static_cast<double>(anncinfo.size()), [weak](host::Widget& cell) {
            auto s = weak.lock();
            if (host::Node::isNull(s))
                return;
            const auto i = static_cast<size_t>(std::max<int64_t>(0, UITableView::entryIndexOf(cell)));
            // Entry numbers start at 1 and the vector at 0, so the range is checked before the
            // index i - 1 is formed.
            if (i < 1 || i > s->anncinfo.size())
                return;
            if (auto name = std::dynamic_pointer_cast<host::Text>(childOf(cell, "name")))
                name->setString(s->anncinfo[i - 1].title);
            if (auto mark = childOf(cell, "xuanzhong"))
                mark->setVisible(i == s->anncindex);
            cell.setTouchEnabled(true);
            GameEvent::addClickEventListener(
                std::static_pointer_cast<host::Widget>(cell.shared_from_this()), [weak, i](host::Widget&) {
                    auto s2 = weak.lock();
                    if (host::Node::isNull(s2) || i == s2->anncindex)
                        return;
                    // Stored before the refresh, as the cell code shows the mark on the entry
                    // equal to anncindex. A tap on the entry already shown returned above.
                    s2->anncindex = i;
                    if (auto l = sceneparts::child<UITableView>(s2->panel(3), "annclistdata"))
                        l->updateCellInView();
                    s2->showAnnc(i);
                });
        });
    }
    // Fills the text area without waiting for a tap. With no sections showAnnc() returns at once
    // and the panel keeps the texts it has.
    showAnnc(anncindex);
}

void selectserver::showAnnc(size_t index) {
    if (index < 1 || index > anncinfo.size())
        return;
    const AnncSection& s = anncinfo[index - 1];
    sceneparts::setText(sceneparts::child<host::Text>(panel(3), "titleinfo"), s.title);
    // The whole section becomes one coloured run with a line break after each line, so a section
    // without lines clears the previous text to an empty run.
    std::string markup = "<font color=#E1C7A8 >";
    for (const std::string& line : s.lines)
        markup += line + "\n";
    markup += "</font>";
    if (auto rich = sceneparts::child<UIRichLabel>(panel(3), "miaoshuinfo"))
        rich->setRichLabel(markup, std::string("selectserver"), 24.0f);
}

void selectserver::initIndulgePanel() {
    auto terms = panel(4);
    std::weak_ptr<selectserver> weak = std::static_pointer_cast<selectserver>(shared_from_this());
    if (auto b = sceneparts::child(terms, "Button"))
        GameEvent::addClickEventListener(b, [weak](host::Widget&) {
            if (auto s = weak.lock(); !host::Node::isNull(s))
                s->openPanel(1);
        });
    // The text is fixed, so it is set once here. It goes to "miaoshuinfo", the label main_Button9
    // reveals; "miaoshuinfo2", shown by main_Button5, is not filled here.
    std::string markup = "<font color=#DAA520 >";
    for (std::string_view p : kIndulge)
        markup += std::string(p) + "\n";
    markup += "</font>";
    if (auto rich = sceneparts::child<UIRichLabel>(terms, "miaoshuinfo"))
        rich->setRichLabel(markup, std::string("initIndulge_panel"), 20.0f);
}
