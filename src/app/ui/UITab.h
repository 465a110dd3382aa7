// The tab bar: a row (or a column) of tab buttons of which at most one is selected; the selected
// tab shows its selected picture and colour and cannot be pressed again.
#pragma once
#include "host/Button.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class UITab;
using UITabPtr = std::shared_ptr<UITab>;

class UITab : public host::Widget {
public:
    struct Params {
        host::Size size;
        std::string style = "horizon"; // or "vertical"
        std::vector<std::string> titles;
        std::optional<int> defaultTab;
        std::optional<std::string> normal, select;
        std::optional<float> itemsMargin;
    };
    struct Style {
        std::string normal, select;
        int64_t normalColour = 0, selectColour = 0;
        host::Vec2 start;
        float itemsMargin = 10;
        float fontSize = 20;
        host::Vec2 titleOffset;
    };
    static const Style& styleOf(const std::string& name);

    using Listener = std::function<void(host::Button& tab)>;
    static UITabPtr create(const Params& params);
    explicit UITab(const Params& params);
    const char* typeName() const override { return "UITab"; }
    const char* getDescription() const { return "UITab"; }

    UITab& addTabEventListener(Listener listener);
    // Selects and calls the listener as a click would; an index without a tab does nothing.
    UITab& setSelectedTab(int index);
    // Selects without calling the listener.
    UITab& setTabSelected(int index);
    int getCurIndex() const { return m_curIndex; }
    // Hides the listed tabs, shows the others and closes the gaps.
    UITab& hideTab(const std::vector<int>& indexes);
    UITab& hideTab(int index) { return hideTab(std::vector<int>{index}); }
    UITab& setTabVisible(int index, bool visible);
    // New pictures for every tab; every tab back at the place of its index.
    UITab& setTabRes(const std::string& normal, const std::string& selected,
                     host::TextureResType type = host::TextureResType::Plist);
    UITab& setTabColor(host::Color3B normal, host::Color3B selected);
    UITab& setFontSize(float size);
    UITab& setItemMargin(float margin);
    UITab& setScaleEnabled(bool flag);
    host::ButtonPtr getItemByIndex(int index) const;
    // Every tab button, the selected one included, and the bar itself.
    UITab& setTouchEnabled(bool flag);
    const std::vector<host::ButtonPtr>& getTabs() const { return m_tabs; }

private:
    void build(const std::vector<std::string>& titles);
    void placeAt(host::Button& tab, int slot) const;
    void select(int index, bool silent);
    bool vertical() const { return m_styleName == "vertical"; }

    std::vector<host::ButtonPtr> m_tabs;
    int m_curIndex = 1;
    Listener m_listener;
    std::string m_styleName;
    Style m_style;
    host::Color3B m_normalColour, m_selectColour;
    float m_fontSize = 20;
};
