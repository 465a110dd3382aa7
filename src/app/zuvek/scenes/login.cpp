/*
 * Runs the login scene: on entry it resets the game modules through runReloadList, registers the
 * SDK callbacks, loads three atlases one after another and then builds the screen from its layout.
 * Control moves on through the notice scene, reached from the account box or from sdkLoginCallback
 * once game::gameKey holds the account. State that outlives a scene (the module flag, the key
 * listener, the pending entry prompt) sits at namespace or class level, while asynchronous
 * callbacks that touch the scene hold it weakly and stop when it is gone.
 */
#include "app/zuvek/scenes/login.h"

#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/PlatformTool.h"
#include "app/PlayAudio.h"
#include "app/SharedDefs.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/language/zh_CN.h"
#include "app/scenes/SceneLoading.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIList.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/base.h"
#include "app/zuvek/game.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/scenes/SceneNewCreateRole.h"
#include "app/zuvek/scenes/SceneParts.h"
#include "app/zuvek/scenes/notice.h"
#include "app/zuvek/scenes/require.h"
#include "app/zuvek/scenes/selectserver.h"
#include "app/zuvek/scenes/waiting.h"
#include "config.h"
#include "core/CacheManager.h"
#include "core/NativeNetClient.h"
#include "host/Action.h"
#include "host/Director.h"
#include "host/EditBox.h"
#include "host/FileUtils.h"
#include "host/Guard.h"
#include "host/Http.h"
#include "host/ImageView.h"
#include "host/KeyValueStore.h"
#include "host/ListView.h"
#include "host/Log.h"
#include "host/ScrollView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Process-wide: loadModule does its work on the first call and then returns at once until
// resetModule clears this.
bool g_moduleLoaded = false;

// The cast also gives null when the node found is not a T, so one null test at the caller covers a
// missing root and a widget of another type.
template <class T = host::Widget>
std::shared_ptr<T> widgetByName(const std::shared_ptr<host::Widget>& root, const std::string& name) {
    if (host::Node::isNull(root))
        return nullptr;
    return std::dynamic_pointer_cast<T>(GameEvent::getWidgetByName(root, name));
}

// Accepts null, which lets buildScreen pass a box_login that may be absent from the layout.
void centre(const std::shared_ptr<host::Node>& node) {
    if (host::Node::isNull(node))
        return;
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(sceneparts::screenCentre());
}

// Loads the atlases strictly in sequence: each callback calls this again with the rest of the
// list, and the call that gets an empty list runs done. With {a, b} the calls see {a, b}, {b} and
// {}, and done runs in the third. A list that is empty from the start runs done before this
// returns.
void loadAtlasChain(std::vector<std::string> atlases, std::function<void()> done,
                    const std::shared_ptr<host::Node>& guard) {
    if (atlases.empty()) {
        if (done)
            done();
        return;
    }
    // Copied before the erase, because front() refers to the element that is about to go.
    std::string first = atlases.front();
    atlases.erase(atlases.begin());
    std::weak_ptr<host::Node> weak = guard;
    // An expired weak pointer and one made from a null guard both lock to null. This flag tells
    // them apart, so that a chain started without a guard runs on.
    const bool guarded = guard != nullptr;
    asyncload_frames(
        first, ".png",
        [atlases = std::move(atlases), done = std::move(done), weak, guarded](const std::string&) mutable {
            auto node = weak.lock();
            // A guard that has gone ends the chain: the remaining atlases are not requested and
            // done is not run.
            if (guarded && host::Node::isNull(node))
                return;
            loadAtlasChain(std::move(atlases), std::move(done), node);
        },
        guard);
}

} // namespace

// ---------------------------------------------------------------- pure rules

int volumeSwitch(const nlohmann::json& setting) {
    // The volume is reduced to on or off: 80 gives 1, while 0 and -5 give 0.
    auto v = util::jsonNumber(setting);
    if (!v)
        return 1;
    return *v > 0 ? 1 : 0;
}

// Shared by buildScreen, which hides or fills the box, and onLoginButton, which ignores the click
// when this is false. One true condition is enough.
bool accountBoxEnabled() {
    return buildSwitches.IS_TEST_MOD || PlatformTool::platform() == PlatformKind::Desktop ||
           PlatformTool::getPlatformId() == PlatformTool::PLATFORM_TEST_ID || PLATFORM_MILI_LOGIN;
}

// For example "A|||x###junk###B|||y|||z" gives {A, x} and {B, y}: "junk" has no separator and "z"
// is a third part. An empty text gives an empty array.
nlohmann::json parseAnnc1(std::string_view text) {
    // Backslashes go before the separators are searched, so "a\|||b" splits exactly as "a|||b"
    // does.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\\')
            clean += c;
    nlohmann::json out = nlohmann::json::array();
    const std::string_view all = clean;
    size_t start = 0;
    // The <= admits start == size, which happens when the text ends in "###". substr is still
    // valid there and yields an empty piece, which is skipped.
    while (start <= all.size()) {
        size_t end = all.find("###", start);
        std::string_view piece =
            all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        size_t sep = piece.find("|||");
        if (sep != std::string_view::npos) {
            std::string_view title = piece.substr(0, sep);
            std::string_view rest = piece.substr(sep + 3);
            // Without a second "|||" find returns npos, and substr then takes the whole rest.
            std::string_view content = rest.substr(0, rest.find("|||"));
            // The pieces are views into the local string, so they are copied into the result
            // before it is destroyed.
            out.push_back({{"title", std::string(title)}, {"content", std::string(content)}});
        }
        if (end == std::string_view::npos)
            break;
        start = end + 3;
    }
    return out;
}

// centreUrl is used as it stands and no slash is inserted, so it has to end with one. "c/", "a&b",
// "p" and 7 give "c/playerRegister?account=a%26b&password=p&dist=7"; unencoded, the "&" would cut
// the account short.
std::string registerUrl(std::string_view centreUrl, std::string_view account, std::string_view password, int dist) {
    std::string url(centreUrl);
    url += "playerRegister?account=" + PlatformTool::urlEncode(account);
    url += "&password=" + PlatformTool::urlEncode(password);
    url += "&dist=" + PlatformTool::urlEncode(std::to_string(dist));
    return url;
}

// ---------------------------------------------------------------- keys

namespace loginkeys {

namespace {
// 0 stands for "not installed"; install, installed and uninstall all test for it.
int g_listener = 0;
int64_t g_first = 0; // 0: no window open
// Counts the releases inside the window after the one that opened it.
int g_count = 0;
} // namespace

// Called on each entry of the login scene. The test keeps a second listener from being added,
// which would handle each key release twice.
void install() {
    if (g_listener != 0)
        return;
    g_listener = host::TouchDispatcher::shared().addKeyListener(
        1, [](host::KeyCode key) { onKeyReleased(key, game::getTime()); });
}

bool installed() {
    return g_listener != 0;
}

void uninstall() {
    if (g_listener != 0)
        host::TouchDispatcher::shared().removeListener(g_listener);
    // The window is cleared along with the listener, so a release seen before the removal cannot
    // pair with one after a new install.
    g_listener = 0;
    g_first = 0;
    g_count = 0;
}

// Two releases less than 1500 ms apart count as "back". Releases at 10000 and 10800: the first
// opens the window, the second raises the count to 1 and fires. Releases at 10000 and 11600: the
// second only closes the window, and it takes a third to open a new one.
void onKeyReleased(host::KeyCode key, int64_t t) {
    // The menu key is reported at once and leaves an open back window as it is.
    if (key == host::KeyCode::Menu) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_KEYBOARD_PASSED, {{"key", "menu"}}));
        return;
    }
    if (g_first == 0) {
        g_first = t;
        g_count = 0;
    }
    // The opening release has t == g_first and must not count itself, or a single press would
    // fire.
    if (t - g_first < 1500 && t != g_first)
        ++g_count;
    if (t - g_first >= 1500)
        g_first = 0;
    if (g_count >= 1) {
        // On Android the SDK exit is called in addition to the event; elsewhere listeners get the
        // event alone.
        if (PlatformTool::platform() == PlatformKind::Android)
            PlatformTool::doSdkExit();
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_KEYBOARD_PASSED, {{"key", "back"}}));
        g_first = 0;
        g_count = 0;
    }
}

} // namespace loginkeys

// ---------------------------------------------------------------- SDK callbacks

void sdkLoginCallback() {
    // Both keys are stored before the scene change starts, so that the following scenes find them.
    // The atlas load has no guard, because this callback may come when the login scene no longer
    // exists.
    game::gameKey = PlatformTool::getAccount();
    game::loginKey = PlatformTool::getToken();
    asyncload_frames("uipic/SceneNotice", ".png", [](const std::string&) { zuvekEnterScene("notice"); });
}

void sdkLogoutCallback() {
    // The connection is closed and the session data reset before the atlas load is requested, so
    // the new login scene is created on top of the fresh state.
    MAIN_IS_IN_GAME = false;
    NetClient.disconnect();
    NetClient.init();
    game::cleanGame();
    game::initVar();
    game::initSvrVar();
    asyncload_frames("uipic/SceneSelectServer", ".png",
                     [](const std::string&) { host::Director::getInstance().replaceScene(SceneLogin::create()); });
}

void sdkChangeAccountCallback() {
    // The null guard lets the chain finish whichever scene is showing.
    loadAtlasChain(
        {"zuvek/ui/kuafu_ui", "uipic/SceneSelectServer", "uipic/SceneLogin"}, [] { zuvekEnterScene("login"); },
        nullptr);
}

// Leads to the waiting scene rather than back to the login. The connection is dropped before the
// game data is cleared, and the native client is initialised again before the scene change is
// requested.
void sdkSessionInvalidCallback() {
    NetClient.disconnect();
    game::cleanGame();
    core::NativeNetClient::getInstance().initClient();
    asyncload_frames("uipic/SceneWaiting", ".png", [](const std::string&) { zuvekEnterScene("waiting"); });
}

// ---------------------------------------------------------------- module

void SceneLogin::loadModule() {
    if (g_moduleLoaded)
        return;
    // Set before the loads, so a nested call made by one of them returns at once.
    g_moduleLoaded = true;
    shareddefs::load();
    GameEvent::load();
    // The settings are loaded before the scene factories are defined, because the SceneLogin
    // constructor reads them.
    UserConfig::loadConfig();
    zuvekinit::load();
    game::initVar();
    game::initSvrVar();
    zuvekscenes::define("login", [](const std::vector<std::any>&) { return SceneLogin::create(); });
    zuvekscenes::define("notice", [](const std::vector<std::any>&) { return notice::create(); });
    zuvekscenes::define("selectserver", [](const std::vector<std::any>&) { return selectserver::create(); });
    zuvekscenes::define("SceneNewCreateRole", [](const std::vector<std::any>& args) {
        auto arg = [&args](size_t i) {
            // The pointer form of any_cast gives null instead of throwing, so an argument that is
            // missing or not an int becomes 0: args {2} lead to create(2, 0).
            const int* v = i < args.size() ? std::any_cast<int>(&args[i]) : nullptr;
            return v ? *v : 0;
        };
        return SceneNewCreateRole::create(arg(0), arg(1));
    });
    zuvekscenes::define("waiting", [](const std::vector<std::any>&) { return waiting::create(); });
    zuvekscenes::define("SceneLoading", [](const std::vector<std::any>&) { return SceneLoading::create(); });
}

bool SceneLogin::moduleLoaded() {
    return g_moduleLoaded;
}

// Reached from the reload list, and so on each entry of the login scene. It repeats the two
// variable resets but not the scene definitions or the settings load.
void SceneLogin::reloadModule() {
    game::initVar();
    game::initSvrVar();
}

void SceneLogin::resetModule() {
    g_moduleLoaded = false;
}

// ---------------------------------------------------------------- scene

std::shared_ptr<SceneLogin> SceneLogin::create() {
    // The scene must be owned by a shared_ptr, because onEnter and the button handlers call
    // shared_from_this.
    return std::make_shared<SceneLogin>();
}

SceneLogin::SceneLogin() {
    setName("login");
    // The music switch is read from "establishBackgroundZoom" and the effect switch from
    // "establishGameZoom"; these keys hold volumes, whatever their names say.
    G_SwitchMusic = volumeSwitch(UserConfig::getConf("establishBackgroundZoom"));
    G_SwitchEffect = volumeSwitch(UserConfig::getConf("establishGameZoom"));
}

SceneLogin::~SceneLogin() = default;

void SceneLogin::onEnter() {
    host::Scene::onEnter();
    // Comes before the audio calls because the list also resets PlayAudio; music started earlier
    // would run into that reset.
    runReloadList();
    PlayAudio::clear();
    PlayAudio::preload();
    loginkeys::install();
    PlatformTool::setSDKInitCallBack(nullptr);
    // These are free functions that capture no scene, so they stay callable after it has gone.
    // They are registered before buildScreen starts the SDK login.
    PlatformTool::setSDKLoginCallBack(sdkLoginCallback);
    PlatformTool::setSDKLoginOutCallBack(sdkLogoutCallback);
    PlatformTool::setSDKChangeAccount(sdkChangeAccountCallback);
    PlatformTool::setSDKSessionInvalid(sdkSessionInvalidCallback);
    PlatformTool::setPlatfromListener();
    PlayAudio::music("sound/login.mp3");
    // The screen appears once the atlases have arrived; until then m_root and the input boxes are
    // null.
    loadAtlasesThenBuild();
}

void SceneLogin::onExit() {
    host::Scene::onExit();
    core::CacheManager::getInstance().removeUnusedTextures();
}

void SceneLogin::loadAtlasesThenBuild() {
    std::weak_ptr<host::Node> weak = shared_from_this();
    loadAtlasChain(
        {"zuvek/ui/kuafu_ui", "uipic/SceneSelectServer", "uipic/SceneLogin"},
        [weak] {
            if (auto self = std::dynamic_pointer_cast<SceneLogin>(weak.lock()))
                self->buildScreen();
        },
        shared_from_this());
}

void SceneLogin::buildScreen() {
    m_root = UILayoutLoader::load("uilayout/SceneLogin.uif");
    // Without the layout nothing below runs: no input boxes, no announcements and no SDK login.
    // m_root is set to null so that root() does not hand out an unusable node.
    if (host::Node::isNull(m_root)) {
        m_root = nullptr;
        return;
    }
    const host::Rect& vis = VISIBLE_RECT;
    m_root->setContentSize(vis.size);
    centre(m_root);
    addChild(m_root);
    // The handlers are stored on widgets that the scene owns, so a strong pointer in them would
    // form a cycle and keep the scene alive.
    std::weak_ptr<host::Node> weakSelf = shared_from_this();
    auto self = [weakSelf]() { return std::dynamic_pointer_cast<SceneLogin>(weakSelf.lock()); };

    if (auto b = widgetByName(m_root, "btn_login"))
        GameEvent::addClickEventListener(b, [self](host::Widget&) {
            if (auto s = self())
                s->onLoginButton();
        });
    if (auto b = widgetByName(m_root, "btn_register"))
        GameEvent::addClickEventListener(b, [self](host::Widget&) {
            if (auto s = self())
                s->onRegisterButton();
        });

    m_noticeBox = widgetByName(m_root, "box_notice");
    if (m_noticeBox) {
        centre(m_noticeBox);
        // The box takes touches itself, because a click anywhere on it hides it, just as btn_enter
        // does.
        m_noticeBox->setTouchEnabled(true);
        std::weak_ptr<host::Widget> box = m_noticeBox;
        auto hide = [box](host::Widget&) {
            if (auto b = box.lock(); !host::Node::isNull(b))
                b->setVisible(false);
        };
        GameEvent::addClickEventListener(m_noticeBox, hide);
        if (auto enter = widgetByName(m_noticeBox, "btn_enter"))
            GameEvent::addClickEventListener(enter, hide);
    }

    // Anchor {0, 1} is the upper left corner of the picture, which thus lies 10 px in from the
    // left and top edges of the visible area.
    addPictureWhenLoaded("zuvek/ui/logo.png", {0, 1}, {vis.minX() + 10, vis.maxY() - 10});

    if (auto opt = widgetByName(m_root, "box_opt")) {
        opt->setAnchorPoint({1, 1});
        opt->setPosition(vis.maxX(), vis.maxY());
        if (auto b = widgetByName(opt, "btn_notice"))
            GameEvent::addClickEventListener(b, [self](host::Widget&) {
                if (auto s = self())
                    s->readAnnouncements();
            });
    }

    addPictureWhenLoaded("needload/tip_chenmi.png", {0.5f, 0}, {vis.minX() + vis.size.width / 2, vis.minY()});

    auto box = widgetByName(m_root, "box_login");
    centre(box);
    m_prompt = widgetByName<host::Text>(m_root, "Text_Prompt");
    if (m_prompt)
        m_prompt->setVisible(false);
    // The exchange empties the static text, so a single login scene shows it. This has to come
    // after m_prompt is looked up and hidden, or the text would be lost.
    if (!s_entryPrompt.empty())
        showPrompt(std::exchange(s_entryPrompt, std::string()));

    // When the box is hidden, m_account and m_password stay null, and the button handlers read
    // them as empty strings.
    if (!accountBoxEnabled()) {
        if (box)
            box->setVisible(false);
    } else {
        auto makeBox = [](const std::string& holderName, const std::shared_ptr<host::Widget>& root,
                          const std::string& placeHolder) -> host::EditBoxPtr {
            auto holder = widgetByName(root, holderName);
            // With no holder or no factory in links there is no input box, and the screen is built
            // without it.
            if (!holder || !links.newEditBox)
                return nullptr;
            auto edit = links.newEditBox("picicon/null.png", 234, 40, placeHolder);
            if (!edit)
                return nullptr;
            holder->addChild(edit);
            return edit;
        };
        m_account = makeBox("edit_account", m_root, "账号");
        if (m_account) {
            const nlohmann::json last = UserConfig::getConf("LastAccount");
            // A stored value that is missing or not a string leaves the box empty, where get would
            // throw.
            m_account->setText(last.is_string() ? last.get<std::string>() : std::string());
        }
        m_password = makeBox("edit_password", m_root, "密码");
        if (m_password) {
            m_password->setInputFlag(host::EditBox::InputFlag::Password);
            m_password->setText("");
        }
    }

    // Needs m_noticeBox, since it fills the list inside that box and hides the box at the end.
    host::guarded("login announcements", [this] { readAnnouncements(); });

    loadSceneBackground(widgetByName<host::ImageView>(m_root, "img_bg"), "zuvek/ui/Login/0000012.png");

    PlatformTool::doSdkLogin();

    // Shows "0" when no "Version" is stored.
    if (auto ver = widgetByName<host::Text>(m_root, "txt_ver"))
        ver->setString("当前版本：" + host::KeyValueStore::getInstance().getStringForKey("Version", "0"));
}

void SceneLogin::addPictureWhenLoaded(const std::string& file, host::Vec2 anchor, host::Vec2 position) {
    std::weak_ptr<host::Node> weakSelf = shared_from_this();
    asyncload_callback(file, shared_from_this(),
                       [weakSelf, anchor, position](const std::string& path, const std::shared_ptr<core::Texture>&) {
                           auto s = weakSelf.lock();
                           if (host::Node::isNull(s))
                               return;
                           auto picture = host::Sprite::create(path);
                           picture->setAnchorPoint(anchor);
                           picture->setPosition(position);
                           s->addChild(picture, 1);
                       });
}

void loadSceneBackground(const std::shared_ptr<host::ImageView>& image, const std::string& file) {
    if (host::Node::isNull(image))
        return;
    // The widget is centred at once; its picture and scale follow when the load completes,
    // provided the widget still exists.
    centre(image);
    std::weak_ptr<host::ImageView> weak = image;
    asyncload_callback(file, image, [weak](const std::string& path, const std::shared_ptr<core::Texture>&) {
        auto b = weak.lock();
        if (host::Node::isNull(b))
            return;
        b->loadTexture(path);
        b->setScale(MAX_SCALE);
    });
}

void SceneLogin::onLoginButton() {
    if (!accountBoxEnabled())
        return;
    // An input box that was not created reads as empty and leads to the prompt below.
    const std::string account = m_account ? m_account->getText() : std::string();
    const std::string password = m_password ? m_password->getText() : std::string();
    if (account.empty() || password.empty()) {
        showPrompt(sceneparts::lanText("SceneLogin_Account_Empty"));
        return;
    }
    // Set here because the direct route to the notice scene does not pass through
    // sdkLoginCallback.
    game::gameKey = account;
    const bool phone = PlatformTool::platform() != PlatformKind::Desktop;
    // Platforms other than the desktop hand the account to doTestLogin, unless the build is in
    // test mode. The desktop and test builds go straight to the notice scene.
    if (phone && !buildSwitches.IS_TEST_MOD) {
        PlatformTool::doTestLogin(account, password);
    } else {
        std::weak_ptr<host::Node> weak = shared_from_this();
        asyncload_frames(
            "uipic/SceneNotice", ".png",
            [weak](const std::string&) {
                if (!host::Node::isNull(weak.lock()))
                    zuvekEnterScene("notice");
            },
            shared_from_this());
    }
    // buildScreen puts this name into the account box next time.
    UserConfig::setConf("LastAccount", account);
}

void SceneLogin::onRegisterButton() {
    const std::string account = m_account ? m_account->getText() : std::string();
    const std::string password = m_password ? m_password->getText() : std::string();
    const std::string& centreUrl = PlatformTool::getCenterUrl();
    // Without a centre address (the desktop) the request has nowhere to go.
    if (!centreUrl.empty()) {
        host::HttpRequest req;
        req.url = registerUrl(centreUrl, account, password, PlatformTool::getPlatformId());
        // Only code 11 needs the scene, for its prompt. The other messages go through PlatformTool
        // and can appear after the scene has gone.
        std::weak_ptr<host::Node> weak = shared_from_this();
        host::Http::getInstance().send(std::move(req), [weak](const host::HttpResponse& res) {
            if (res.status != 200)
                return;
            auto answer = utilapp::decodePlatformAnswer(res.body);
            // An answer that cannot be decoded, is not an object or has no numeric code is dropped
            // without a message.
            if (!answer || !answer->is_object() || !answer->contains("code"))
                return;
            auto code = util::jsonNumber((*answer)["code"]);
            if (!code)
                return;
            if (*code == 0) {
                PlatformTool::showMsg(sceneparts::lanText("Register_Success"));
            } else if (*code == 10) {
                PlatformTool::showMsg(sceneparts::lanText("Have_Register"));
            } else if (*code == 11) {
                if (auto s = std::dynamic_pointer_cast<SceneLogin>(weak.lock()); !host::Node::isNull(s))
                    s->showPrompt(sceneparts::lanText("SceneLogin_Account_Empty"));
            } else if (*code == 99) {
                auto msg = answer->find("message");
                // The type is checked because get would throw on a message that is not a string.
                if (msg != answer->end() && msg->is_string())
                    PlatformTool::showMsg(msg->get<std::string>());
            }
        });
    }
    UserConfig::setConf("LastAccount", account);
}

void SceneLogin::showPrompt(const std::string& text) {
    if (host::Node::isNull(m_prompt))
        return;
    // Stops the animation of an earlier prompt, whose final Hide would otherwise hide the new text
    // too soon.
    m_prompt->stopAllActions();
    const host::Vec2 c = sceneparts::screenCentre();
    m_prompt->setPosition(c.x, c.y + 200);
    m_prompt->setString(text);
    m_prompt->setVisible(true);
    m_prompt->runAction(host::Sequence::create({host::MoveTo::create(0.8, {c.x, c.y + 250}), host::Hide::create()}));
}

void SceneLogin::readAnnouncements() {
    NetClient.alertLocalMsg("<font color='#30ff00'>获取公告！", "alert");
    auto& files = host::FileUtils::getInstance();
    const std::string path = files.getWritablePath() + "annc1.json";
    // Without the file, game::annc keeps what it had and the list is not filled.
    if (files.isFileExist(path)) {
        game::annc = parseAnnc1(files.getStringFromFile(path));
        if (!m_anncList)
            fillAnnouncementList();
    }
    if (m_noticeBox)
        m_noticeBox->setVisible(false);
}

// Builds the title list and links it to the text area: choosing a row shows that entry's content.
// If the layout has no "list_type", m_anncList stays null and the next read tries again.
void SceneLogin::fillAnnouncementList() {
    auto list = widgetByName<host::ListView>(m_noticeBox, "list_type");
    if (!list)
        return;
    std::weak_ptr<host::Widget> weakText = widgetByName(m_noticeBox, "scroll_annc");
    // The list callbacks share this copy, so a later read that replaces game::annc cannot shift
    // the entries under rows already built.
    auto entries = std::make_shared<nlohmann::json>(game::annc);
    UIList::Params p;
    p.list = list;
    p.data = *entries;
    p.updateItemfunc = [entries](host::Widget& item) {
        const int64_t i = UIList::indexOf(item);
        auto title = std::dynamic_pointer_cast<host::Text>(item.getChildByName("txt_title"));
        // Row indexes start at 1, so row 1 shows entry 0; the range test comes before the array is
        // accessed.
        if (!host::Node::isNull(title) && i >= 1 && i <= static_cast<int64_t>(entries->size()))
            title->setString((*entries)[i - 1].value("title", ""));
    };
    p.selectItemfunc = [entries, weakText](host::Widget& item) {
        const int64_t i = UIList::indexOf(item);
        auto area = weakText.lock();
        if (host::Node::isNull(area) || i < 1 || i > static_cast<int64_t>(entries->size()))
            return;
        auto rich = std::dynamic_pointer_cast<UIRichLabel>(area->getChildByName("annc_text"));
        // The rich label is created on the first selection and then found again by its name, so
        // selections do not pile up labels.
        if (host::Node::isNull(rich)) {
            rich = UIRichLabel::create();
            rich->setName("annc_text");
            area->addChild(rich);
        }
        rich->setRichLabel((*entries)[i - 1].value("content", ""));
    };
    m_anncList = std::make_shared<UIList>(p);
    // Opens with the first entry, whose index is 1, and skips this for an empty list.
    if (m_anncList->isConfigured() && !entries->empty())
        m_anncList->setSelectedIndex(1);
}
