// The login scene: its module's first load brings in the shared definitions, the bridge, the
// settings and the session table; each entry reloads the game modules, resets the audio, keeps one
// back and menu key handler for every later scene, registers the channel-SDK callbacks and builds
// the login screen, whose account box (desktop, test mode, test channel) logs in or registers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/Scene.h"
#include "host/TouchDispatcher.h"

namespace host {
class ImageView;
class Widget;
class EditBox;
class Text;
} // namespace host
class UIList;

class SceneLogin : public host::Scene {
public:
    static std::shared_ptr<SceneLogin> create();
    // Sets G_SwitchMusic and G_SwitchEffect from the two volume settings.
    SceneLogin();
    ~SceneLogin() override;
    void onEnter() override;
    void onExit() override;

    // First load of the module, once per process: shared definitions, engine callbacks, bridge,
    // settings, the login platform client's globals, the session resets; defines the scene names
    // "login" and "notice".
    static void loadModule();
    static bool moduleLoaded();
    // A later load through the module reload list: the session resets run again.
    static void reloadModule();
    // Forgets the first load (tests).
    static void resetModule();

    // util.newEditBox: a single-line box of the size on the picture, its lower left corner at (0, 0)
    // of its holder, with a placeholder. Empty: the account box has no input boxes.
    struct Links {
        std::function<std::shared_ptr<host::EditBox>(const std::string& picture, float width, float height,
                                                     const std::string& placeHolder)>
            newEditBox;
    };
    static inline Links links;

    // --- the account box
    void onLoginButton();
    void onRegisterButton();
    // Reads "annc1.json" into game.annc (the box's title list is filled once per scene).
    void readAnnouncements();
    // The floating prompt: 200 px above the centre, moving up 50 px in 0.8 s, then hidden.
    void showPrompt(const std::string& text);
    // Why the game went back to the login: the next login scene shows it as its prompt once built.
    static void promptOnEntry(std::string text) { s_entryPrompt = std::move(text); }

    std::shared_ptr<host::Widget> root() const { return m_root; }
    std::shared_ptr<host::EditBox> accountBox() const { return m_account; }
    std::shared_ptr<host::EditBox> passwordBox() const { return m_password; }

private:
    void loadAtlasesThenBuild();
    void buildScreen();
    // Adds the picture at z-order 1 once it has loaded, while the scene still exists.
    void addPictureWhenLoaded(const std::string& file, host::Vec2 anchor, host::Vec2 position);
    void fillAnnouncementList();

    std::shared_ptr<host::Widget> m_root;
    std::shared_ptr<host::EditBox> m_account, m_password;
    std::shared_ptr<host::Text> m_prompt;
    std::shared_ptr<host::Widget> m_noticeBox;
    std::shared_ptr<UIList> m_anncList;
    static inline std::string s_entryPrompt;
};

// 1 when the volume setting is above 0 or not set (a value that is not a number counts as not
// set), 0 when it is 0 or below.
int volumeSwitch(const nlohmann::json& setting);
// Whether the account box is shown and its buttons act: test mode, the desktop, the test channel
// or the own-channel login.
bool accountBoxEnabled();
// The entries {title, content} of an "annc1.json" text: backslashes dropped, entries split at
// "###", title and text at "|||" (a third part ignored), pieces without "|||" skipped.
nlohmann::json parseAnnc1(std::string_view text);
// Centres a full-screen background image and loads the picture into it, scaled by the cover scale.
void loadSceneBackground(const std::shared_ptr<host::ImageView>& image, const std::string& file);
// The registration request of the account box; every value percent-encoded.
std::string registerUrl(std::string_view centreUrl, std::string_view account, std::string_view password, int dist);

// The back and menu key handler, installed once for the whole run.
namespace loginkeys {
void install();
bool installed();
// Removes it (tests).
void uninstall();
// One key release at host time t (ms).
void onKeyReleased(host::KeyCode key, int64_t t);
} // namespace loginkeys

// The channel-SDK callbacks the login scene registers; they outlive the scene.
void sdkLoginCallback();
void sdkLogoutCallback();
void sdkChangeAccountCallback();
void sdkSessionInvalidCallback();
