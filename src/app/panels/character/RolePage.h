// The role page of the five-page character sheet: name, job, guild, fight point, HP and MP bars,
// the combat values, the inner looks (wing, body, weapon), 49 worn slots in a main and a second set
// and shortcuts to four other screens. It sends nothing to the server: it reads the network
// client's mirror and the own avatar, and redraws on their events.
#pragma once
#include "app/panels/base/WornSlots.h"
#include "host/Widget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UITab;

class RolePage {
public:
    // What the page needs of the sheet that holds it.
    struct Frame {
        // The sheet's tab group: the red-mark check looks at its first tab.
        std::weak_ptr<UITab> tabs;
    };

    static constexpr const char* kLayout = "uilayout/PanelAvatar_role.uif";
    static constexpr const char* kBackground = "needload/page_role_bg.jpg";
    static constexpr int kSlotHalo = 65078;
    static constexpr int kFightEffect = 80060;
    static constexpr int kHpEffect = 34048;
    // The body without clothes.
    static constexpr int64_t kBareBody = 10000000;
    static constexpr float kLookScale = 1.5f;
    // The level from which the second set may be shown, and the refusal below it.
    static constexpr int64_t kSecondSetLevel = 200;
    static constexpr const char* kSecondSetNotice =
        "<font color='#30ff00'>等级达到200级开放神装！                   </font> ";
    // Wings below the split run their id plus the low offset, the others plus the high one.
    static constexpr int64_t kWingSplit = 70100, kWingLow = 451000, kWingHigh = 451900;

    // One value text: the widget and what it shows.
    struct Value {
        std::string widget, text;
        bool operator==(const Value&) const = default;
    };

    // The page's key in the sheet's page list.
    static const char* key();
    // Row i feeds the frame "equip_<i>", each with its halo.
    static WornSlotTable equipInfo();
    // The 21 value texts as the mirror and the own avatar give them now, in their order.
    static std::vector<Value> attrTexts();
    // The effect a wing look runs.
    static int64_t wingEffect(int64_t wing);

    // Loads the page's layout; null when it yields nothing (the page is then not built).
    static std::unique_ptr<RolePage> make(Frame frame);

    ~RolePage();
    RolePage(const RolePage&) = delete;
    RolePage& operator=(const RolePage&) = delete;

    host::WidgetPtr root() const;
    // Once, after the sheet has added the root at its origin: texts, bars, looks, slots, buttons,
    // the subscriptions (bound to the root) and the delayed red-mark check.
    void init();

    bool mainEquipsShown() const;
    // The wing drawn now, none when none.
    std::optional<int64_t> curwingId() const;

private:
    struct Impl;
    explicit RolePage(std::shared_ptr<Impl> impl);
    // Shared so that the page's widgets and subscriptions hold it weakly and do nothing once the
    // page is gone.
    std::shared_ptr<Impl> m_impl;
};
