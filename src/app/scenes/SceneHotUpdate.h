// The hot-update scene: walks the download server's version list one version at a time, each
// through the update driver, with a progress bar, and opens the login scene once no newer version
// is listed (or the package server reports the offered one as installed). A version list that
// cannot be had shows why in the label and is asked for again after a pause; an error of the
// update itself stays in the label until the application is closed.
#pragma once
#include "host/Scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Text;
class Layout;
class Widget;
} // namespace host

class SceneHotUpdate : public host::Scene {
public:
    static std::shared_ptr<SceneHotUpdate> create();
    SceneHotUpdate();
    void onEnter() override;
    void onExit() override;

    // One pass of the version chain.
    void update();
    // Redraws the bar and the label for a download at `percent` (0 to 100).
    void showProgress(float percent, uint64_t total, uint64_t downloaded);

    static std::string FormatFileSize(uint64_t bytes);

    std::shared_ptr<host::Text> label() const { return m_label.lock(); }
    std::shared_ptr<host::Layout> mask() const { return m_mask.lock(); }
    std::shared_ptr<host::Widget> light() const { return m_light.lock(); }

    static constexpr float kBarWidth = 1136;
    static constexpr float kBarHeight = 227;
    // Pause before the version list is asked for again after a failure.
    static constexpr float kListRetrySeconds = 5;

private:
    void setLabel(const std::string& text);
    void openLogin();
    void retryListLater();

    std::weak_ptr<host::Text> m_label;
    std::weak_ptr<host::Layout> m_mask;
    std::weak_ptr<host::Widget> m_light;
};

// The version list of "version.hud": the entries between "|", those that are not whole numbers
// dropped with a log line.
std::vector<std::string> splitVersionList(std::string_view text);
// The first listed version above the installed one, or the installed one when none is above.
std::string chooseVersion(const std::vector<std::string>& versions, const std::string& installed);
