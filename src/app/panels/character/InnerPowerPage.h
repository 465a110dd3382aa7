// The inner power page of the five-page character sheet: the inner power level, the value of the
// character's job, the damage reduction and the experience pool against the next level's need,
// with one button that raises the level. The server decides every value; the page asks for data,
// draws the updates the sheet hands it and animates level gains. The sheet owns the page and
// builds it the first time its page is shown.
#pragma once
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class InnerPowerPage {
public:
    // What the page needs of the sheet that holds it.
    struct Frame {
        // A request on a script path: the action under "actionid", then the fields.
        std::function<void(const std::string& path, std::string_view action, const nlohmann::ordered_json& fields)>
            send;
    };

    static constexpr const char* kPath = "gui.PanelInnerPower.onOpenPanel";
    // The push type the page draws; the sheet's channel takes it and hands it on.
    static constexpr const char* kPushType = "PanelInnerPower";
    static constexpr const char* kLayout = "uilayout/PanelAvatar_innerPower.uif";

    // Effects: the orb, ready to raise, the burst of a level gain, the spark riding the bar.
    static constexpr int kOrbEffect = 50013;
    static constexpr int kReadyEffect = 60014;
    static constexpr int kBurstEffect = 60015;
    static constexpr int kSparkEffect = 60016;

    // The page's key in the sheet's page list.
    static const char* key();
    // Loads the page's layout; null when it yields nothing (the page is then not built).
    static std::unique_ptr<InnerPowerPage> make(Frame frame);

    ~InnerPowerPage();
    InnerPowerPage(const InnerPowerPage&) = delete;
    InnerPowerPage& operator=(const InnerPowerPage&) = delete;

    host::WidgetPtr root() const;
    // Once, after the sheet has added the root at its origin: the "fresh" request, the button, the
    // level label and the orb. The page has nothing to do at later showings.
    void init();
    // A push of the sheet's channel, decoded; other types and commands are ignored.
    void onPush(const std::string& type, const nlohmann::json& body);

    // True until the first update has been drawn.
    bool waitingFirstUpdate() const;
    // Set by the level-gain animation's steps, cleared by the next update; the button sends only
    // while it is clear.
    bool busy() const;

private:
    struct Impl;
    explicit InnerPowerPage(std::shared_ptr<Impl> impl);
    // Shared so that the page's widgets hold it weakly and do nothing once the page is gone.
    std::shared_ptr<Impl> m_impl;
};
