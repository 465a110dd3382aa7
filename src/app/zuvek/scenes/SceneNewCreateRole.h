// The character scene: the account's characters on the chosen server in two slots; creating one
// (name only: always a warrior of gender 200), deleting one, or choosing one and handing it to the
// loading scene.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "app/zuvek/NetClient.h"
#include "host/EditBox.h"
#include "host/Scene.h"
#include "host/Widget.h"

namespace rolenames {
// 2 units per wide character, 1 per narrow one.
int getNameLen(std::string_view name);
inline constexpr int kMaxNameUnits = 14;
// The message of the first name rule that fails; none when the name passes.
std::optional<std::string> nameProblem(std::string_view name);
// A random name: a group of the family-name table, one of its entries, and for group 1 a given
// name of list `gender` appended. `pick(n)` gives a whole number from 0 to n - 1.
std::string randomName(const std::function<size_t(size_t n)>& pick, int gender = 1);
// The job text of a slot.
std::string jobText(int job);
} // namespace rolenames

class SceneNewCreateRole : public host::Scene {
public:
    // createType is accepted as the callers pass it; this scene does not use it.
    static std::shared_ptr<SceneNewCreateRole> create(int createType, int relogin);
    SceneNewCreateRole(int createType, int relogin);
    void onEnter() override;

    void initPanel();
    void initData();
    void initButton();
    void handleCharLoaded();
    void handleRoleCreated(const NotifyEvent& event);
    void onKeyboard(const NotifyEvent& event);
    void onDelete();
    bool checkName(const std::string& name);
    std::string randomName();
    void enterScene(const std::string& sceneName);
    void effects();

    // The buttons' actions.
    void onCreateButton();
    void onSubmit();
    void onEnterGame();
    void onDeleteConfirmed();
    void chooseSlot(int slot);
    void onRandomName();
    // Puts a text into `kuang_info1` and shows the message box.
    void message(const std::string& text);
    void closeDialogs();

    int chosenSlot() const { return _index; }
    const std::string& pendingName() const { return m_pendingName; }
    void setPendingName(std::string name) { m_pendingName = std::move(name); }
    bool enterGuard() const { return m_enterGuard; }
    std::shared_ptr<host::Widget> root() const { return m_root; }
    std::shared_ptr<host::EditBox> nameBox() const { return m_nameBox; }
    std::shared_ptr<host::Widget> widget(const std::string& name) const;
    // The shown message text (empty when the message box is hidden).
    std::string shownMessage() const;

private:
    void setSessionFlags();
    const NetChar* slotRecord(int slot) const;

    int relogin;
    int _index = 1;
    int m_curGen = 1;
    std::string m_pendingName;
    bool m_enterGuard = false;
    std::shared_ptr<host::Widget> m_root;
    std::shared_ptr<host::EditBox> m_nameBox;
    std::mt19937 m_random{std::random_device{}()};
};
