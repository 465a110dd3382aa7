// The panel manager: one full-screen layer that opens, frames, stacks and closes the client's
// screens by panel key. Nothing builds a screen itself: modules dispatch EVENT_OPEN_PANEL or
// EVENT_CLOSE_PANEL and the manager does the rest, keeping only the backdrop of the screen
// requested last visible.
#pragma once
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/Widget.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A screen. The manager makes a fresh instance at every opening, so a screen's state starts over;
// only initView is required, the other operations default to "nothing to do".
class PanelModule {
public:
    virtual ~PanelModule() = default;
    // Builds the screen's widget tree (most often with UILayoutLoader::load) and returns its root.
    // The root may carry the user fields "mAlign" and "mPos" (host::Vec2) and "showTips" (bool).
    virtual host::WidgetPtr initView(const NotifyEvent& record) = 0;
    // Right after the holder is shown: fill the screen, subscribe (through events()), send requests.
    virtual void onPanelOpen(const NotifyEvent& record) { (void)record; }
    // First step of every closing; false keeps the screen open.
    virtual bool checkPanelClose() { return true; }
    // During closing, for rows with closeCall only, while the screen still holds its widgets.
    virtual void onPanelClose() {}
    // After the manager's close button closed the screen and ran the reopening of `from`, the key
    // the opening named (empty when none). The screen's widgets are gone by then.
    virtual void onClosedByButton(const std::string& key, const std::string& from) {
        (void)key;
        (void)from;
    }
    // Names of widgets whose rectangles gestures must leave alone.
    virtual std::vector<std::string> getBlockedArea() { return {}; }
    // Takes the place of a tap-to-close when the root has "showTips" set.
    virtual void closeTopPanel() {}
    // A server push of a type the client does not handle itself (EVENT_PUSH_PANEL_DATA): the push
    // type and its body text, undecoded. Reaches open screens only.
    virtual void onPushPanelData(const std::string& type, const std::string& data) {
        (void)type;
        (void)data;
    }

protected:
    // Subscriptions that go with the screen: they are bound to its holder, which closing destroys.
    NetEventProxy events();
    // The screen's holder while it is open.
    host::NodePtr holder() const { return m_holder.lock(); }

private:
    friend class LayerPanel;
    std::weak_ptr<host::Node> m_holder;
};

using PanelFactory = std::function<std::unique_ptr<PanelModule>()>;
template <class T> std::unique_ptr<PanelModule> makePanel() {
    return std::make_unique<T>();
}

// A row of the registry: the screen module and the options of its frame.
struct PanelRow {
    std::string name; // the module, and the atlas "uipic/" + name
    bool res = false;
    bool noBoader = false;
    bool noBg = false;
    bool noMask = false;
    bool noCache = false; // carried, not read: every closed screen is destroyed
    bool closeCall = false;
    bool btnClose = false;
    float w = 0, h = 0;
    std::optional<float> x, y;
    std::optional<int> z;
    std::optional<std::string> pos; // "left"
    std::optional<int> closeDir;
    std::optional<int> innerRes; // accepted, no effect
    // Makes the screen; empty while the screen is not built, and then the key opens nothing.
    PanelFactory make;

    // The flags a row sets, each by name; a flag not listed stays off.
    enum class Flag { Res, NoBoader, NoBg, NoMask, NoCache, CloseCall, BtnClose };
    static PanelRow row(std::string name, float w, float h, std::initializer_list<Flag> flags,
                        std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt,
                        std::optional<int> z = std::nullopt);

    // The same row with its screen: PanelRow::row(...).screen(makePanel<PanelBag>).
    PanelRow screen(PanelFactory factory) const {
        PanelRow r = *this;
        r.make = std::move(factory);
        return r;
    }
};
using PanelRegistry = std::map<std::string, PanelRow, std::less<>>;

// The registry of panel keys.
const PanelRegistry& panel_all();

class LayerPanel;
using LayerPanelPtr = std::shared_ptr<LayerPanel>;

class LayerPanel : public host::Widget {
public:
    static constexpr const char* kBackdrop = "bg_4";
    static constexpr const char* kCloseButton = "btn_panel_close";
    static constexpr const char* kFrameLayout = "uilayout/PanelFrame.uif";
    static constexpr const char* kGuidePath = "gui.moduleGuide.checkGuide";
    static constexpr int kEffectZOrder = 1000;
    static constexpr float kSlideDistance = 1000;
    static constexpr float kSlideSeconds = 0.2f;
    // The keys that open while the player's character is dead.
    static const std::vector<std::string>& deadAllowList();

    using PanelDict = std::map<std::string, host::WidgetPtr>;

    // The registry is panel_all() in the client; tests hand in their own.
    static LayerPanelPtr create(const PanelRegistry& registry = panel_all());
    explicit LayerPanel(const PanelRegistry& registry);
    const char* typeName() const override { return "LayerPanel"; }

    // --- requests (reached through the events)
    void handleOpenEvent(const NotifyEvent& record);
    void handleCloseEvent(const NotifyEvent& record);
    void closePanel(const std::string& key);
    // What the close button does: close the key, reopen `from` with `mParam` when it names a key
    // (the request passes every gate again), then tell the closed screen (onClosedByButton).
    void closeByButton(const std::string& key, const nlohmann::json& from, const nlohmann::json& mParam);
    void closeWithAnimation(const std::string& key, int dir);
    void closeAllPanels();
    // Shows only the backdrop of the open panel requested last (none with hideAll).
    void handleTranslucentBg(bool hideAll);

    // --- operations for other modules
    // The holder of an open panel, or nothing.
    host::WidgetPtr getPanel(const std::string& key) const;
    // The first widget of that name in an open panel's holder and whether the holder shows.
    std::optional<std::pair<host::NodePtr, bool>> getGuideWidget(const std::string& key,
                                                                 const std::string& widgetName) const;
    host::WidgetPtr getEffectPanel() const { return m_panelEffect; }
    // Adds the standard close button to a widget without a direct child "panel_close".
    static host::ButtonPtr addButtonClose(const host::WidgetPtr& widget);
    // The atlas a row's screen waits for when it has one.
    static std::string atlasOf(const PanelRow& row);

    // --- state
    const PanelDict& panelDict() const { return m_panelDict; }
    const std::vector<std::string>& existPanels() const { return m_existPanels; }
    // The screen of an open panel, or nothing.
    PanelModule* moduleOf(const std::string& key) const;
    const PanelRegistry& registry() const { return m_registry; }

    void onEnter() override;
    void onExit() override;

private:
    void openPanel(const std::string& key, const PanelRow& row, const NotifyEvent& record);
    host::WidgetPtr createPanel(const std::string& key, const PanelRow& row);
    void initPanelView(const std::string& key, const NotifyEvent& record);
    void initBtnClose(const std::string& key, const host::WidgetPtr& root, const NotifyEvent& record);
    void handleOpenAnimation(const std::string& key, const NotifyEvent& record);
    void setBlockedArea(const host::WidgetPtr& holder, const std::string& key);
    void onHolderTapped(const std::string& key);
    void handlePushData(const NotifyEvent& record);
    void checkGuide(const char* action, const std::string& key);
    void dispatchPanelDict(const std::optional<std::string>& pName);
    bool isOpen(const std::string& key) const { return m_panelDict.count(key) != 0; }
    std::weak_ptr<LayerPanel> weakSelf();

    PanelRegistry m_registry;
    PanelDict m_panelDict;
    std::map<std::string, std::shared_ptr<PanelModule>> m_panelFiles;
    std::vector<std::string> m_existPanels;
    host::WidgetPtr m_panelEffect;
    float m_scale = 1;
    std::optional<NetEventProxy> m_listeners;
};
