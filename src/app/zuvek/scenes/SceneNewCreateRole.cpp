/*
 * Shows up to two characters from NetClient._netChars and turns clicks into create, delete and
 * enter requests. onEnter loads the layout, wires the dialogs and the name box, subscribes to the
 * network events and ends with initPanel, which fills the slots and wires the main buttons unless
 * a nonzero relogin was passed. _index holds the chosen slot and m_pendingName the name to submit.
 * Requests go out through NetClient; answers come back as events to handleRoleCreated and
 * handleCharLoaded. Entering the game fills the game globals first and then goes through
 * enterScene.
 */
#include "app/zuvek/scenes/SceneNewCreateRole.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/PlatformTool.h"
#include "app/PlayAudio.h"
#include "app/ui/UILayoutLoader.h"
#include "app/util.h"
#include "app/zuvek/base.h"
#include "app/zuvek/game.h"
#include "app/zuvek/scenes/SceneParts.h"
#include "config.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "host/Utf8.h"

namespace rolenames {

int getNameLen(std::string_view name) {
    // Wide = (bytes - characters) / 2, narrow = characters - wide.
    const double chars = static_cast<double>(host::utf8::length(name));
    // A character of three UTF-8 bytes has two bytes more than its count of one, hence the
    // halving. "战士ab" has 8 bytes and 4 characters: 2 wide, 2 narrow, 6 units.
    const double wide = (static_cast<double>(name.size()) - chars) / 2;
    const double narrow = chars - wide;
    return static_cast<int>(2 * wide + narrow);
}

std::optional<std::string> nameProblem(std::string_view name) {
    // Length is tested first, so a name that is both too long and badly formed gets the length
    // message. Seven wide characters make exactly 14 units and still pass.
    if (getNameLen(name) > kMaxNameUnits)
        return std::string("角色名称过长");
    if (util::checkInvalidChar(name))
        return std::string("角色名称不得包含非法字符");
    return std::nullopt;
}

std::string randomName(const std::function<size_t(size_t n)>& pick, int gender) {
    const auto& groups = Const::familyName;
    const size_t g = pick(groups.size());
    const auto& group = groups[g];
    if (group.empty())
        return {};
    std::string name(group[pick(group.size())]);
    // Only the first group takes a given name; an entry of any other group is already the whole
    // name.
    if (g == 0) {
        // gender counts from 1 and the lists from 0: gender 2 reads list 1 if there is one, while
        // 0, a negative or a too large value falls back to list 0.
        const size_t list = gender >= 1 && static_cast<size_t>(gender) <= Const::firstName.size() ? gender - 1 : 0;
        const auto& given = Const::firstName[list];
        if (!given.empty())
            name += given[pick(given.size())];
    }
    return name;
}

std::string jobText(int job) {
    // The warrior's name for all three jobs; our choice for any other id: the same.
    (void)job;
    return "战士";
}

} // namespace rolenames

namespace {

// Our texts for the create results the server explains and the scene otherwise leaves silent.
std::string createResultText(int result, const std::string& msg) {
    // 103 and 105 do not get here, because handleRoleCreated answers them first. An unlisted code
    // shows the server's own text, or a general failure text when that is empty.
    switch (result) {
    case 101:
        return "系统错误，请稍后再试";
    case 102:
        return "角色数量已达上限";
    case 104:
        return "角色名称不得包含非法字符";
    default:
        return msg.empty() ? "创建角色失败" : msg;
    }
}

} // namespace

std::shared_ptr<SceneNewCreateRole> SceneNewCreateRole::create(int createType, int relogin) {
    return std::make_shared<SceneNewCreateRole>(createType, relogin);
}

SceneNewCreateRole::SceneNewCreateRole(int, int re) : relogin(re) {
    setName("SceneNewCreateRole");
}

std::shared_ptr<host::Widget> SceneNewCreateRole::widget(const std::string& name) const {
    return sceneparts::child(m_root, name);
}

std::string SceneNewCreateRole::shownMessage() const {
    auto box = widget("panelmain5");
    if (!box || !box->isVisible())
        return {};
    auto t = sceneparts::child<host::Text>(box, "kuang_info1");
    return t ? t->getString() : std::string();
}

void SceneNewCreateRole::onEnter() {
    host::Scene::onEnter();
    if (PlayAudio::musicName != "sound/role.mp3")
        PlayAudio::music("sound/role.mp3");
    m_root = UILayoutLoader::load("uilayout/SceneNewCreateRole.uif");
    // Without a layout the scene stays empty: no button is wired and no event is subscribed.
    // m_root is reset so that widget() finds nothing.
    if (host::Node::isNull(m_root)) {
        m_root = nullptr;
        return;
    }
    sceneparts::fitToScreen(m_root);
    addChild(m_root);
    _index = 1;
    if (auto bg = sceneparts::child<host::ImageView>(m_root, "mainbj"))
        bg->loadTexture("needload/SceneNewCreateRole_bjmain.png");

    // The callbacks below hold the scene weakly. The scene owns m_nameBox, so a strong pointer in
    // the box's handler would form a cycle and keep both alive for ever.
    std::weak_ptr<SceneNewCreateRole> weak = std::static_pointer_cast<SceneNewCreateRole>(shared_from_this());
    auto self = std::static_pointer_cast<SceneNewCreateRole>(shared_from_this());
    auto on = [self](const std::shared_ptr<host::Widget>& b, std::function<void(SceneNewCreateRole&)> act) {
        sceneparts::onClick(b, self, std::move(act));
    };
    // Every dialog has the same two button names, so they are looked up inside their own panel.
    // Confirming only closes the dialog, except in panel 2, which leaves for the login, and panel
    // 3, which deletes the character.
    for (int i = 1; i <= 5; ++i) {
        auto dialog = widget("panelmain" + std::to_string(i));
        std::function<void(SceneNewCreateRole&)> confirm = [](SceneNewCreateRole& s) { s.closeDialogs(); };
        if (i == 2)
            confirm = [](SceneNewCreateRole& s) {
                s.closeDialogs();
                game::ExitToRelogin();
            };
        else if (i == 3)
            confirm = [](SceneNewCreateRole& s) { s.onDeleteConfirmed(); };
        on(sceneparts::child(dialog, "Buttonquer"), confirm);
        on(sceneparts::child(dialog, "Buttonquxiao"), [](SceneNewCreateRole& s) { s.closeDialogs(); });
    }

    if (auto holder = widget("SceneNewCreateRole_bj8")) {
        m_nameBox = host::EditBox::create(holder->getContentSize(), "picicon/null.png");
        m_nameBox->setFontSize(25);
        m_nameBox->setAnchorPoint({0, 0});
        m_nameBox->setPosition(0, 0);
        m_nameBox->setInputMode(host::EditBox::InputMode::SingleLine);
        m_nameBox->registerEventHandler([weak](host::EditBoxEvent event, host::EditBox& box) {
            auto s = weak.lock();
            if (host::Node::isNull(s))
                return;
            // Starting to edit blanks the box, but this branch leaves m_pendingName alone; the
            // Changed and Return events are what copy the typed text into it.
            if (event == host::EditBoxEvent::Began)
                box.setText("");
            else if (event == host::EditBoxEvent::Changed || event == host::EditBoxEvent::Return)
                s->m_pendingName = box.getText();
        });
        holder->addChild(m_nameBox);
    }
    // A name is pending from the start, so the form can be submitted without typing.
    m_pendingName = randomName();
    if (m_nameBox)
        m_nameBox->setText(m_pendingName);

    NetClient.proxy(shared_from_this())
        .addEventListener(std::string(Notify::EVENT_CREATECHARACTOR),
                          [weak](const NotifyEvent& e) {
                              if (auto s = weak.lock(); !host::Node::isNull(s))
                                  s->handleRoleCreated(e);
                          })
        .addEventListener(std::string(Notify::EVENT_LOADCHAR_LIST),
                          [weak](const NotifyEvent&) {
                              if (auto s = weak.lock(); !host::Node::isNull(s))
                                  s->handleCharLoaded();
                          })
        .addEventListener(std::string(Notify::EVENT_KEYBOARD_PASSED), [weak](const NotifyEvent& e) {
            if (auto s = weak.lock(); !host::Node::isNull(s))
                s->onKeyboard(e);
        });
    // Runs last, when the layout, name box and listeners are in place.
    initPanel();
}

void SceneNewCreateRole::initPanel() {
    // With a nonzero relogin the slots stay unfilled and the main buttons unwired; the dialogs and
    // the name box have already been set up by onEnter.
    if (relogin != 0)
        return;
    effects();
    initData();
    initButton();
}

// Slots count from 1, so slot 2 is record 1; a slot outside the list gives null. The pointer leads
// into NetClient._netChars, so do not keep it across a change of that list.
const NetChar* SceneNewCreateRole::slotRecord(int slot) const {
    if (slot < 1 || static_cast<size_t>(slot) > NetClient._netChars.size())
        return nullptr;
    return &NetClient._netChars[slot - 1];
}

// Also repaints after a new list arrives, so an empty slot has its texts cleared and its figure
// hidden rather than being skipped.
void SceneNewCreateRole::initData() {
    for (int slot = 1; slot <= 2; ++slot) {
        auto panel = widget("role_panel" + std::to_string(slot));
        const NetChar* c = slotRecord(slot);
        sceneparts::setText(sceneparts::child<host::Text>(panel, "datainfo1"), c ? c->mName : std::string());
        sceneparts::setText(sceneparts::child<host::Text>(panel, "datainfo2"),
                            c ? std::to_string(c->mLevel) : std::string());
        sceneparts::setText(sceneparts::child<host::Text>(panel, "datainfo3"),
                            c ? rolenames::jobText(c->mJob) : std::string());
        if (auto figure = widget("effects_role" + std::to_string(slot)))
            figure->setVisible(c != nullptr);
    }
}

void SceneNewCreateRole::effects() {
    std::weak_ptr<SceneNewCreateRole> weak = std::static_pointer_cast<SceneNewCreateRole>(shared_from_this());
    // The frames may arrive after the scene has gone, so the callback checks the weak pointer
    // before it touches a widget.
    asyncload_frames(
        "createRole/createRole3-1@0", ".png",
        [weak](const std::string&) {
            auto s = weak.lock();
            if (host::Node::isNull(s))
                return;
            // Both figures get the same animation whether or not their slot is filled; visibility
            // is set on the parent widget by initData. Six frames of 0.15 s make a pass of 0.9 s.
            for (int slot = 1; slot <= 2; ++slot)
                if (auto figure = s->widget("effects_role" + std::to_string(slot)))
                    figure->addChild(sceneparts::loopingFrameSprite("createRole3-1/0000", 0, 5, ".png", 0.15f));
        },
        shared_from_this());
}

void SceneNewCreateRole::initButton() {
    std::weak_ptr<SceneNewCreateRole> weak = std::static_pointer_cast<SceneNewCreateRole>(shared_from_this());
    auto self = std::static_pointer_cast<SceneNewCreateRole>(shared_from_this());
    auto on = [self](const std::shared_ptr<host::Widget>& b, std::function<void(SceneNewCreateRole&)> act) {
        sceneparts::onClick(b, self, std::move(act));
    };
    on(widget("xuanze1"), [](SceneNewCreateRole& s) { s.chooseSlot(1); });
    on(widget("xuanze2"), [](SceneNewCreateRole& s) { s.chooseSlot(2); });
    auto bar = widget("func_panel");
    on(sceneparts::child(bar, "Button1"), [](SceneNewCreateRole& s) { s.onCreateButton(); });
    // The on-screen back button sends a made-up "back" key event, so it shares the path of the
    // real key and opens the same dialog.
    on(sceneparts::child(bar, "Button2"), [](SceneNewCreateRole& s) {
        s.onKeyboard(NotifyEvent("", {{"key", "back"}}));
    });
    on(sceneparts::child(bar, "Button3"), [](SceneNewCreateRole& s) { s.onDelete(); });
    on(sceneparts::child(bar, "Button4"), [](SceneNewCreateRole& s) {
        if (auto d = s.widget("panelmain4"))
            d->setVisible(true);
    });
    on(sceneparts::child(bar, "Button5"), [](SceneNewCreateRole& s) { s.onEnterGame(); });
    auto form = widget("creation_panel");
    on(sceneparts::child(form, "submit"), [](SceneNewCreateRole& s) { s.onSubmit(); });
    on(sceneparts::child(form, "randname"), [](SceneNewCreateRole& s) { s.onRandomName(); });
    // An account without characters starts with the creation form open.
    if (form)
        form->setVisible(NetClient._netChars.empty());
}

// Called first by the create, submit and enter actions, so these globals are reset even when the
// action then stops early.
void SceneNewCreateRole::setSessionFlags() {
    game::mpaAreatype = 1;
    game::ClockTick = 0;
    game::tishengdsq = 0;
}

void SceneNewCreateRole::closeDialogs() {
    for (int i = 1; i <= 5; ++i)
        if (auto d = widget("panelmain" + std::to_string(i)))
            d->setVisible(false);
}

void SceneNewCreateRole::message(const std::string& text) {
    auto box = widget("panelmain5");
    if (!box)
        return;
    sceneparts::setText(sceneparts::child<host::Text>(box, "kuang_info1"), text);
    box->setVisible(true);
}

// The slot may be empty: nothing is checked here, and the delete and enter actions test the record
// themselves through slotRecord.
void SceneNewCreateRole::chooseSlot(int slot) {
    _index = slot;
    if (auto m = widget("xuanzhong1"))
        m->setVisible(slot == 1);
    if (auto m = widget("xuanzhong2"))
        m->setVisible(slot == 2);
}

void SceneNewCreateRole::onRandomName() {
    m_pendingName = randomName();
    if (m_nameBox)
        m_nameBox->setText(m_pendingName);
}

std::string SceneNewCreateRole::randomName() {
    // The distribution includes both ends, hence n - 1. For n = 0 that would wrap round to the
    // largest size_t, so 0 is returned without drawing.
    return rolenames::randomName(
        [this](size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }, m_curGen);
}

// Shows the reason itself when the name fails, so the caller only has to stop.
bool SceneNewCreateRole::checkName(const std::string& name) {
    if (auto problem = rolenames::nameProblem(name)) {
        message(*problem);
        return false;
    }
    return true;
}

void SceneNewCreateRole::onCreateButton() {
    setSessionFlags();
    auto form = widget("creation_panel");
    auto figure2 = widget("effects_role2");
    // The button toggles: a second press closes the form and hides the second figure again, unless
    // two characters exist and that figure belongs to a real one.
    if (form && form->isVisible()) {
        form->setVisible(false);
        if (NetClient._netChars.size() < 2 && figure2)
            figure2->setVisible(false);
        return;
    }
    // Both slots are taken, so a dialog appears instead of the form.
    if (NetClient._netChars.size() >= 2) {
        if (auto d = widget("panelmain1"))
            d->setVisible(true);
        return;
    }
    if (form)
        form->setVisible(true);
    if (figure2)
        figure2->setVisible(true);
}

void SceneNewCreateRole::onSubmit() {
    setSessionFlags();
    // The empty name needs its own test, since nameProblem measures it as 0 units and does not
    // reject it for length.
    if (m_pendingName.empty()) {
        message("请输入角色名称");
        return;
    }
    if (!checkName(m_pendingName))
        return;
    // The globals are filled before the server has answered; the seed name follows in
    // handleRoleCreated once creation succeeds.
    game::chrName = m_pendingName;
    game::level = "1";
    NetClient.CreateCharacter(m_pendingName, 100, 200, 0, std::string());
    // The form closes without waiting for the result, which arrives later as an event; a refusal
    // is then shown in the message box.
    if (auto form = widget("creation_panel"))
        form->setVisible(false);
}

void SceneNewCreateRole::handleRoleCreated(const NotifyEvent& event) {
    // A missing result reads as 0 and so ends in the general failure branch.
    const int result = event.fields.value("result", 0);
    if (result == 100) {
        // Creation succeeded but the connection has dropped since, so the player goes back to the
        // login instead of the loading scene.
        if (!NetClient._connected) {
            game::ExitToRelogin();
            return;
        }
        game::seedName = event.fields.value("seedname", std::string());
        enterScene("SceneLoading");
        NetClient.ListCharacter();
        PlatformTool::doSubmitExtendData(PlatformTool::TYPE_CREATOR_ROLE);
    } else if (result == 103) {
        message("角色名称已存在");
    } else if (result == 105) {
        message("开服三天后无法创建新角色");
    } else {
        message(createResultText(result, event.fields.value("msg", std::string())));
    }
}

// The list in NetClient has been renewed, so both slots are repainted from it.
void SceneNewCreateRole::handleCharLoaded() {
    initData();
}

void SceneNewCreateRole::onKeyboard(const NotifyEvent& event) {
    // Other keys, and events without a key, are ignored. "back" only opens the question; leaving
    // happens when panel 2 is confirmed.
    if (event.fields.value("key", std::string()) == "back")
        if (auto d = widget("panelmain2"))
            d->setVisible(true);
}

void SceneNewCreateRole::onDelete() {
    if (slotRecord(_index))
        if (auto d = widget("panelmain3"))
            d->setVisible(true);
}

void SceneNewCreateRole::onDeleteConfirmed() {
    closeDialogs();
    // The record is looked up again because the list may have changed while the question was open.
    // The slots are not repainted here; that waits for the next character list event.
    if (const NetChar* c = slotRecord(_index)) {
        NetClient.DeleteCharacter(c->mName);
        chooseSlot(1);
    }
}

void SceneNewCreateRole::onEnterGame() {
    setSessionFlags();
    if (NetClient._netChars.empty()) {
        message("请先创建角色");
        return;
    }
    const NetChar* c = slotRecord(_index);
    // Characters exist but the chosen slot is empty: nothing happens and no message is shown.
    if (!c)
        return;
    if (!NetClient._connected) {
        game::ExitToRelogin();
        return;
    }
    // The globals keep job, gender and level as text, so the numbers are converted: level 35
    // becomes "35".
    game::chrName = c->mName;
    game::seedName = c->mSeedName;
    game::job = std::to_string(c->mJob);
    game::gender = std::to_string(c->mGender);
    game::level = std::to_string(c->mLevel);
    if (game::chrName.empty() || game::seedName.empty()) {
        PlatformTool::showMsg(std::string("角色信息错误"));
        return;
    }
    // Set only after every check has passed, so a refused attempt can be repeated, while further
    // clicks during loading do not start a second scene change.
    if (m_enterGuard)
        return;
    m_enterGuard = true;
    enterScene("SceneLoading");
}

void SceneNewCreateRole::enterScene(const std::string& sceneName) {
    // The scene name also names the picture set, here "uipic/SceneLoading". The callback copies
    // just the name, so it does not need this scene to be alive.
    asyncload_frames("uipic/" + sceneName, ".png", [sceneName](const std::string&) { zuvekEnterScene(sceneName); });
}
