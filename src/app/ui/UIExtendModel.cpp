/*
 * Keeps two groups of buttons in one box and opens the panel named after a button when it is
 * tapped. refreshRows builds the row group from NetClient's button gate, at init, one second later
 * and on each gate event. The time-limited group is created hidden by init and driven by
 * game::timelimit: handlePanelData stores a pushed table, and timeLimitTick later requests it or
 * has updateTimeLimitLabel place and label the buttons. Storing a table therefore changes nothing
 * on screen until the next due tick. init must come first, as it resets the shared state and sets
 * the box that the refreshes need.
 */
#include "app/ui/UIExtendModel.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/panels/recharge/TimeLimitedRechargePage.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Capped.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Button.h"
#include "host/Director.h"
#include "host/Text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace UIExtendModel {

namespace {

using Rows = std::array<std::vector<std::string>, 3>;

// Candidates by row. The last is empty because refreshRows fills it at run time with what exceeds
// the cap of the middle row and with the GM button.
const Rows kAllExtButtons = {{
    {"Panel_ChallengeLeader", "extend_playing", "Panel_Sponsor", "extend_monthcard"},
    {"extend_welfare", "extend_activity", "extend_firstrecharge", "extend_zbzl"},
    {},
}};

// Column n sits at x -170 - 130n and row r at y 10 - 130r, so columns run leftwards and rows
// downwards.
constexpr float kOffX = -170, kIntervalH = 130, kPosY1 = 10;
constexpr size_t kRowCap = 7;

struct State {
    std::weak_ptr<host::Widget> root, box;
    Rows extendButtons;
    std::optional<int64_t> lastCheck;
    util::CapLog capLog;
};
State state;

host::WidgetPtr box() {
    auto b = state.box.lock();
    return host::Node::isNull(b) ? nullptr : b;
}

// The tap uses the widget's name as the panel key, so the name given to a button decides what it
// opens.
void bindOpen(const host::WidgetPtr& w) {
    UIRedPoint::addUIPoint(w, [](host::Widget& sender, host::TouchEventType) { HudPart::openPanel(sender.getName()); });
}

// The key serves three times: as the normal image, the pressed image and the name that bindOpen
// and the lookups rely on.
host::ButtonPtr makeButton(const std::string& key) {
    auto b = host::Button::create(key, key, "", host::TextureResType::Plist);
    b->setPressedActionEnabled(true);
    b->setZoomScale(-0.12f);
    b->setName(key);
    return b;
}

// Nothing for a missing list, a position past its end or a value that is not a number.
std::optional<int64_t> entry(const nlohmann::json& table, const char* list, size_t j) {
    auto it = table.find(list);
    if (it == table.end() || !it->is_array() || j >= it->size())
        return std::nullopt;
    const auto& v = (*it)[j];
    if (!v.is_number())
        return std::nullopt;
    return util::jsonInteger(v);
}

// Returns a reference into the table, valid only while the table is unchanged. The null is static
// so that a failed lookup also has something lasting to refer to.
const nlohmann::json& raw(const nlohmann::json& table, const char* list, size_t j) {
    static const nlohmann::json kNone;
    auto it = table.find(list);
    return it == table.end() || !it->is_array() || j >= it->size() ? kNone : (*it)[j];
}

// A number without a fraction at position j, else nothing (a fraction is not cut).
std::optional<int64_t> wholeEntry(const nlohmann::json& table, const char* list, size_t j) {
    const auto& v = raw(table, list, j);
    return v.is_number() ? util::wholeNumber(v.get<double>()) : std::nullopt;
}

// The "act_type" list stands for the length of the table; handlePanelData fills the four lists in
// step.
size_t tableSize(const nlohmann::json& table) {
    auto it = table.find("act_type");
    return it != table.end() && it->is_array() ? it->size() : 0;
}

} // namespace

void refreshRows() {
    auto b = box();
    if (!b)
        return;
    auto& rows = state.extendButtons;
    // Only these two are rebuilt. The first row keeps the keys init put there and is gated while
    // placing.
    rows[1].clear();
    rows[2].clear();
    for (size_t r = 1; r < 3; ++r)
        for (const auto& key : kAllExtButtons[r])
            if (NetClient.checkGuiButton(key))
                (rows[1].size() < kRowCap ? rows[1] : rows[2]).push_back(key);
    // Being a GM only adds the key; the gate check in the loop below still decides whether the
    // button appears.
    if (NetClient.isGM > 0)
        rows[2].push_back("extend_GM");

    // A key listed in two rows takes the height of the upper one.
    auto firstRowOf = [&](const std::string& key) {
        for (size_t r = 0; r < rows.size(); ++r)
            if (std::find(rows[r].begin(), rows[r].end(), key) != rows[r].end())
                return r;
        return size_t(0);
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        // Counts only buttons that pass the gate, so a closed one leaves no gap: if the second key
        // of the first row is closed, the third moves to column 1, at x -300 and y 10.
        int n = 0;
        for (const auto& key : rows[r]) {
            auto existing = b->getChildByName(key);
            if (NetClient.checkGuiButton(key)) {
                if (!existing) {
                    auto made = makeButton(key);
                    bindOpen(made);
                    b->addChild(made);
                    existing = made;
                }
                existing->setPosition(kOffX - kIntervalH * float(n), kPosY1 - kIntervalH * float(firstRowOf(key)));
                ++n;
            } else if (existing) {
                existing->removeFromParent();
            }
        }
        // Rows rebuilt above hold only open keys, so a button whose gate has closed since is no
        // longer among them. It has to be found through the full candidate table.
        if (r < 2)
            for (const auto& key : kAllExtButtons[r])
                if (!NetClient.checkGuiButton(key))
                    b->removeChildByName(key);
    }
    // This button is a child of the root, not of the box, and is shown or hidden instead of being
    // created and removed.
    if (auto root = state.root.lock())
        if (auto v = root->getChildByName("extend_vcoinrecyle"))
            v->setVisible(NetClient.checkGuiButton("extend_vcoinrecyle"));
}

void updateTimeLimitLabel() {
    auto b = box();
    const auto& table = game::timelimit;
    if (!b || tableSize(table) == 0)
        return;
    // Read once, so all countdowns of a pass refer to the same moment.
    const auto clock = TimeLimitedRechargePage::clockNow();
    int n = 0;
    for (size_t i = 1; i <= kTimeLimitKeys.size(); ++i) {
        auto button = b->findByName(std::string(kTimeLimitKeys[i - 1]));
        bool shown = false;
        // Takes the first record of this type with a whole "times", a valid window and a text to
        // show. Records failing any of these are passed over, so a later one of the same type can
        // still serve.
        for (size_t j = 0; j < tableSize(table) && button; ++j) {
            auto type = entry(table, "act_type", j), times = wholeEntry(table, "times", j);
            auto window = TimeLimitedRechargePage::windowOf(raw(table, "startDate", j), raw(table, "endDates", j));
            if (!type || *type != int64_t(i) || !times || !window)
                continue;
            auto text = TimeLimitedRechargePage::entryText(*times, *window, clock);
            if (!text)
                continue;
            // n counts shown buttons, which keeps the grid closed up: the sixth shown has n 5, so
            // column 1 and row 1, at x -840 and y -195.
            const int column = n % 4, row = n / 4; // four to a row
            button->setPosition(-700 - 140 * float(column), -50 - 145 * float(row));
            ++n;
            if (auto label = std::dynamic_pointer_cast<host::Text>(button->getChildByName("time_display")))
                label->setString(*text);
            shown = true;
            break;
        }
        if (button)
            button->setVisible(shown);
    }
}

// A push that lacks the command or the array leaves the stored table as it was.
void handlePanelData(const NotifyEvent& event) {
    auto body = HudPart::pushOfType(event, "UIExtendModel");
    if (!body || !body->is_object() || body->value("cmd", nlohmann::json()) != "timelimit")
        return;
    auto infos = body->find("activityInfos");
    if (infos == body->end() || !infos->is_array())
        return;
    // The push is the whole table: a shorter list leaves no stale entries behind.
    nlohmann::json table = game::emptyTimelimit();
    // Each refresh walks the whole table for every button, so a huge list must not be kept.
    const std::size_t kept = std::min(infos->size(), Const::CAP::screenClones);
    if (kept < infos->size())
        state.capLog.dropped("UIExtendModel activityInfos", infos->size() - kept, util::Dropped::Newest);
    for (std::size_t i = 0; i < kept; ++i) {
        const auto& rec = (*infos)[i];
        // A missing field becomes null instead of being left out. Otherwise the lists would shift
        // against each other and position j would mix two records.
        auto field = [&](const char* k) { return rec.is_object() && rec.contains(k) ? rec[k] : nlohmann::json(); };
        table["act_type"].push_back(field("act_type"));
        table["times"].push_back(field("times"));
        table["startDate"].push_back(field("startDate"));
        // The record's "endDate" is stored as "endDates", the name updateTimeLimitLabel reads.
        table["endDates"].push_back(field("endDate"));
    }
    game::timelimit = std::move(table);
}

// After a check at tick 100 the next one happens at 160.
void timeLimitTick() {
    if (state.lastCheck && game::ClockTick - *state.lastCheck < 60)
        return;
    // Stamped before the request, so an unanswered one is repeated only after another 60 ticks
    // rather than on each call.
    state.lastCheck = game::ClockTick;
    if (tableSize(game::timelimit) == 0)
        HudPart::sendScript("gui.PanelTimeLimitActivity.handlePanelData", {{"actionid", "init"}});
    else
        updateTimeLimitLabel();
}

void init(const host::WidgetPtr& righttop) {
    state = State{};
    if (host::Node::isNull(righttop))
        return;
    state.root = righttop;
    // A second pass after one second. It captures no widget, and refreshRows returns at once if
    // the box is gone by then.
    host::Director::getInstance().getScheduler().scheduleOnce([] { refreshRows(); }, 1, "activity rows");
    // Must precede refreshRows, which never fills the first row itself.
    state.extendButtons = kAllExtButtons;
    auto b = HudPart::find<host::Widget>(righttop, "box_extend");
    state.box = b;
    if (b)
        for (auto key : kTimeLimitKeys) {
            std::string name(key);
            // A button already in the box is kept as it is, with no second one made under the same
            // name.
            if (b->findByName(name))
                continue;
            auto button = makeButton(name);
            // Stays hidden until updateTimeLimitLabel finds a record for it.
            button->setVisible(false);
            bindOpen(button);
            util::LabelParams lp;
            lp.text = "";
            lp.fontSize = 20;
            lp.color = host::Color3B{0xff, 0, 0};
            lp.outlineColor = host::Color4B{0, 0, 0, 255};
            lp.outlineStrength = 1;
            lp.position = host::Vec2{49, -15};
            // The name under which updateTimeLimitLabel looks for the countdown among the button's
            // direct children.
            lp.mName = "time_display";
            button->addChild(util::newUILabel(lp));
            b->addChild(button);
        }
    if (auto v = righttop->getChildByName("extend_vcoinrecyle"))
        bindOpen(std::dynamic_pointer_cast<host::Widget>(v));
    refreshRows();
    NetClient.proxy(righttop)
        .addEventListener(std::string(Notify::EVENT_GUI_BUTTON), [](const NotifyEvent&) { refreshRows(); })
        .addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), handlePanelData);
}

} // namespace UIExtendModel
