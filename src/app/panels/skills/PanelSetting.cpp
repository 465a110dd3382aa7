/*
 * Builds the settings pages and ties their widgets to the values in UserConfig. initView loads the
 * layout and gives PagedPanel a take and a build function for each page; the build functions find
 * widgets by name, draw the stored value and attach listeners. A listener writes with
 * UserConfig::setConf and saves, so the store, not the widget, holds the state. Reading goes
 * through ticked, percentOf and sliderOf, which also cope with missing or odd values. Slider parts
 * and pick-up rows are created in code inside widgets of the layout.
 */
#include "app/panels/skills/PanelSetting.h"

#include "app/PlayAudio.h"
#include "app/UserConfig.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILeftCenter.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRightBottom.h"
#include "app/ui/UITab.h"
#include "app/util/NumberText.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/CheckBox.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/LoadingBar.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>

namespace {

using nlohmann::json;

template <class T = host::Widget> std::shared_ptr<T> settingFind(const host::NodePtr& root, const std::string& name) {
    return HudPart::find<T>(root, name);
}

// The default of a setting the defaults table gives as a switch (SmartEatHP, AutoPickDrug, ...).
bool settingDefaultOn(const std::string& key) {
    return ScriptPanel::flagTrue(UserConfig::GameConf(), key);
}

// A switch box: its tick from the stored value, and a tap that flips the stored value and saves.
void bindSwitchBox(const host::CheckBoxPtr& box, std::string key, bool defaultOn) {
    // A missing box is accepted, so callers can pass the result of a lookup straight in.
    if (!box)
        return;
    // This read has to come before the listener is made, because the listener takes key by move.
    box->setSelected(PanelSetting::ticked(key, defaultOn));
    box->addEventListener([key = std::move(key), defaultOn](host::CheckBox& sender, host::CheckBoxEventType) {
        // The store decides, not the box: a tick drawn before another screen changed it stays right.
        const bool on = !PanelSetting::ticked(key, defaultOn);
        UserConfig::setConf(key, on);
        UserConfig::save();
        // Set from the new stored value, so the tick agrees with the store whatever state the tap
        // left the box in.
        sender.setSelected(on);
    });
}

std::string percentText(int value) {
    return util::formatText("%d%%", {int64_t(value)});
}

// --- sliders: a loading bar as the track and a thumb dragged along it, 0 to 100

struct SliderSpec {
    // Name of the layout widget that gives the track its size and holds it; a page without it gets
    // no slider.
    const char* box;
    const char* label;
    // Must be the same key that apply writes: buildSlider reads the opening value under this one,
    // while apply names its key itself.
    const char* key;
    int fallback;
    bool everyChange; // else applied when the thumb is let go
    void (*apply)(int value);
};

void applyMusicVolume(int value) {
    UserConfig::setConf("establishBackgroundZoom", value);
    UserConfig::save();
    // Zero doubles as the off state: it clears the switch and stops the music, and a value from 1
    // up sets the switch and asks for the current piece.
    if (value > 0) {
        G_SwitchMusic = 1;
        PlayAudio::music(PlayAudio::musicName);
    } else {
        G_SwitchMusic = 0;
        PlayAudio::stop("music");
    }
}

void applyEffectVolume(int value) {
    UserConfig::setConf("establishGameZoom", value);
    UserConfig::save();
    G_SwitchEffect = value > 0 ? 1 : 0;
}

void applyTaskSpacing(int value) {
    UserConfig::setConf("taskjianju", value);
    UserConfig::save();
    UILeftCenter::sssssssssss();
    UISceneGame.updatepos();
}

void applySkillSpacing(int value) {
    UserConfig::setConf("skilljianju", value);
    UserConfig::save(); // as the other sliders: nothing else writes the settings before the client quits
    UIRightBottom::updatepos();
}

// The spacings are applied during the drag, so their effect can be followed. The volumes wait for
// the release, so one drag saves the settings once and does not call PlayAudio::music at each
// step.
constexpr SliderSpec kSliders[] = {
    {"slider_music", "lbl_music", "establishBackgroundZoom", 50, false, applyMusicVolume},
    {"slider_effect", "lbl_effect", "establishGameZoom", 50, false, applyEffectVolume},
    {"slider_task", "lbl_task", "taskjianju", 0, true, applyTaskSpacing},
    {"slider_skill", "lbl_skill", "skilljianju", 0, true, applySkillSpacing},
};

// State a slider's listener shares with its widgets. The pointers are weak because the thumb holds
// the listener and the listener holds these parts; a strong pointer back to the thumb would be a
// cycle that never frees it.
struct SliderParts {
    std::weak_ptr<host::LoadingBar> track;
    std::weak_ptr<host::Widget> thumb;
    std::weak_ptr<host::Text> label;
    int value = 0;

    void show(int v) {
        // Stored before the track is tested, so the number stays current even when there is
        // nothing left to draw on.
        value = v;
        auto bar = track.lock();
        if (!bar || bar->isReleased())
            return;
        bar->setPercent(static_cast<float>(v));
        // On a track 200 wide, value 25 puts the thumb at x = 50.
        if (auto t = thumb.lock())
            t->setPositionX(bar->getContentSize().width * static_cast<float>(v) / 100);
        if (auto l = label.lock())
            l->setString(std::to_string(v));
    }
    // The value under a point of the screen: the share of the track left of it.
    int valueAt(host::Vec2 world) const {
        auto bar = track.lock();
        if (!bar)
            return value;
        const float width = bar->getContentSize().width;
        // A track without width has no share to compute; keeping the value avoids a division by
        // zero.
        if (width <= 0)
            return value;
        // On a track 200 wide, a touch at x = 50 gives 0.25 and so 25; one at x = 260, past the
        // end, is held at 1 and gives 100.
        const float share = std::clamp(bar->convertToNodeSpace(world).x / width, 0.f, 1.f);
        return static_cast<int>(std::lround(share * 100));
    }
};

void buildSlider(const host::NodePtr& page, const SliderSpec& spec) {
    auto box = settingFind(page, spec.box);
    if (!box)
        return;
    const host::Size size = box->getContentSize();
    auto track = host::LoadingBar::create("img_slider_track", host::TextureResType::Plist);
    track->setName(PanelSetting::kTrack);
    track->setScale9Enabled(true);
    track->setContentSize(size);
    // The track starts at x = 0 of the box. The thumb is a child of the box, not of the track, so
    // this shared origin is what lets show and valueAt use the same x.
    track->setAnchorPoint({0, 0.5f});
    track->setPosition(0, size.height / 2);
    box->addChild(track);
    auto thumb = host::ImageView::create("btn_slider_thumb", host::TextureResType::Plist);
    thumb->setName(PanelSetting::kThumb);
    thumb->setAnchorPoint({0.5f, 0.5f});
    thumb->setPosition(0, size.height / 2);
    thumb->setTouchEnabled(true);
    box->addChild(thumb, 1);

    auto parts = std::make_shared<SliderParts>();
    parts->track = track;
    parts->thumb = thumb;
    parts->label = settingFind<host::Text>(page, spec.label);
    // Only draws the stored value; apply is not called, so building the page changes no setting.
    parts->show(PanelSetting::sliderOf(spec.key, spec.fallback));
    thumb->addTouchEventListener([parts, spec](host::Widget& sender, host::TouchEventType type) {
        // A press alone leaves the value as it is. Of the other types, everything but Moved counts
        // as letting go.
        if (type == host::TouchEventType::Began)
            return;
        const bool moving = type == host::TouchEventType::Moved;
        // Kept from before show overwrites it. A move from 40.1 to 40.3 percent rounds to 40 both
        // times, so a slider with everyChange does not apply it again.
        const int before = parts->value;
        parts->show(parts->valueAt(moving ? sender.getTouchMovePosition() : sender.getTouchEndPosition()));
        if (spec.everyChange ? parts->value != before : !moving)
            spec.apply(parts->value);
    });
}

// The pick-up page's row: the label and three boxes side by side.
constexpr float kPickupRowHeight = 56, kPickupBoxGap = 120, kPickupFirstBox = 300;

} // namespace

// With nothing stored the result is defaultOn; a stored 0 is off and 2 is on. A stored text is on
// whatever it says, even "0".
bool PanelSetting::ticked(const std::string& key, bool defaultOn) {
    const json v = UserConfig::getConf(key);
    if (v.is_null())
        return defaultOn;
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() != 0;
    // Like the switches' mirror: any other stored value counts as set.
    return true;
}

int PanelSetting::percentOf(const std::string& key) {
    // The fallbacks chain: the stored value, then the defaults table, then kPercentMin. A stored
    // 34.6 is shown as 35, 95 as 90 and 3 as 10.
    const double fallback = ScriptPanel::number(UserConfig::GameConf(), key).value_or(kPercentMin);
    const double v = UserConfig::confNumber(key, fallback);
    return static_cast<int>(std::lround(std::clamp(v, double(kPercentMin), double(kPercentMax))));
}

int PanelSetting::sliderOf(const std::string& key, int fallback) {
    const double v = UserConfig::confNumber(key, fallback);
    // Clamping comes before rounding, so the cast to int only meets values from 0 to 100; a stored
    // 120 is shown as 100.
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 100.0)));
}

void PanelSetting::fillPickupRows(host::ListView& list, std::span<const PickupRow> rows) {
    list.removeAllItems();
    const float width = list.getContentSize().width;
    int n = 0;
    for (const PickupRow& row : rows) {
        // Rows are numbered from 1 by position and the number goes into the setting key, so moving
        // an entry within the table also moves it to different stored values.
        ++n;
        auto line = host::Widget::create();
        line->setName("pickup_row" + std::to_string(n));
        line->setContentSize({width, kPickupRowHeight});
        auto label = host::Text::create(std::string(row.name), "", 22);
        label->setName("label");
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(20, kPickupRowHeight / 2);
        line->addChild(label);
        for (int b = 1; b <= 3; ++b) {
            // Box 3 of row 2 is stored under con followed by 23. The box number is a single digit,
            // so two rows with the same con cannot share a key.
            const std::string key = std::string(row.con) + std::to_string(n) + std::to_string(b);
            if (UserConfig::getConf(key).is_null())
                UserConfig::setConf(key, !row.hide);
            auto box = host::CheckBox::create("btn_checkbox_big", "btn_checkbox_sel", host::TextureResType::Plist);
            box->setName("CheckBox" + std::to_string(b));
            // The three boxes stand at x = 300, 420 and 540.
            box->setPosition(kPickupFirstBox + kPickupBoxGap * static_cast<float>(b - 1), kPickupRowHeight / 2);
            line->addChild(box);
            bindSwitchBox(box, key, !row.hide);
        }
        list.pushBackCustomItem(line);
    }
}

host::WidgetPtr PanelSetting::initView(const NotifyEvent& record) {
    (void)record;
    host::WidgetPtr root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    auto box = settingFind(root, "pageBox");
    std::weak_ptr<host::Widget> weakBox = box;
    // The pages wait in the container, hidden; the first showing takes each out to be placed again.
    auto take = [weakBox](const char* name) {
        // Only the pointer to name is captured; it points at one of the class's static page
        // constants, which outlive the closure.
        return [weakBox, name]() -> host::WidgetPtr {
            auto page = settingFind(weakBox.lock(), name);
            if (page)
                page->removeFromParent(false);
            return page;
        };
    };
    std::vector<PagedPanel::Page> pages = {
        {kBasicPage, take(kBasicPage), buildBasicPage, nullptr},
        {kDisplayPage, take(kDisplayPage), [](host::Widget& p) { buildOptionPage(p, 1); }, nullptr},
        {kCombatPage, take(kCombatPage), [](host::Widget& p) { buildOptionPage(p, 2); }, nullptr},
        {kPickupPage, take(kPickupPage),
         [](host::Widget& p) {
             if (auto list = settingFind<host::ListView>(p.shared_from_this(), "list_pickup"))
                 fillPickupRows(*list, Settings::pickup);
         },
         nullptr},
    };
    m_pages = std::make_unique<PagedPanel>(box, std::move(pages));
    if (auto tab = settingFind<UITab>(root, "tab_setting")) {
        // The order here is the order of the tabs and has to change together with the tab bar. The
        // tab selected next and the page shown below both stand for the first entry.
        m_pages->bindTab(*tab, {kBasicPage, kDisplayPage, kCombatPage, kPickupPage});
        tab->setTabSelected(1);
    }
    // Outside the test for the tab bar, so a layout without one still opens on a page.
    m_pages->show(kBasicPage);
    return root;
}

void PanelSetting::buildBasicPage(host::Widget& page) {
    auto root = page.shared_from_this();
    // Each key is also the name of its check box in the layout, so renaming either one breaks the
    // binding.
    for (const char* key : {"SmartEatHP", "SmartLowHP", "SmartEatMP"})
        bindSwitchBox(settingFind<host::CheckBox>(root, key), key, settingDefaultOn(key));
    for (const char* key : {"SmartEatHPPercent", "SmartLowHPPercent"}) {
        const std::string name(key);
        auto shown = settingFind<host::Text>(root, name);
        if (shown)
            shown->setString(percentText(percentOf(name)));
        std::weak_ptr<host::Text> label = shown;
        for (int delta : {-kPercentStep, kPercentStep})
            if (auto b = settingFind(root, "btn_" + name + (delta < 0 ? "_minus" : "_plus")))
                UIRedPoint::addUIPoint(b, [name, delta, label](host::Widget&, host::TouchEventType) {
                    // The stored value is read again at each tap, so both buttons work from the
                    // same number: 85 plus 10 is cut to 90, and a minus after that gives 80.
                    const int next = std::clamp(percentOf(name) + delta, kPercentMin, kPercentMax);
                    UserConfig::setConf(name, next);
                    UserConfig::save();
                    if (auto l = label.lock())
                        l->setString(percentText(next));
                });
    }
    // The return stone: two boxes of which the stored one is ticked.
    std::weak_ptr<host::Node> weakPage = root;
    // Any stored id other than kStoneRandom counts as the home stone, so the two boxes never open
    // both ticked or both clear.
    const bool random = UserConfig::confNumber("SmartLowHPItem", kStoneHome) == kStoneRandom;
    for (int id : {kStoneHome, kStoneRandom})
        if (auto box = settingFind<host::CheckBox>(root, "SmartLowHPItem_" + std::to_string(id))) {
            box->setSelected((id == kStoneRandom) == random);
            box->addEventListener([id, weakPage](host::CheckBox&, host::CheckBoxEventType) {
                UserConfig::setConf("SmartLowHPItem", id);
                UserConfig::save();
                // Sets the tapped box as well as the other one, so a tap on the box already ticked
                // leaves it ticked.
                for (int other : {kStoneHome, kStoneRandom})
                    if (auto b =
                            settingFind<host::CheckBox>(weakPage.lock(), "SmartLowHPItem_" + std::to_string(other)))
                        b->setSelected(other == id);
            });
        }
    for (const SliderSpec& spec : kSliders)
        buildSlider(root, spec);
}

void PanelSetting::buildOptionPage(host::Widget& page, int settingsPage) {
    auto root = page.shared_from_this();
    int j = 0;
    for (const SettingEntry& e : Settings::page(settingsPage)) {
        // The counter moves on even when the box is missing, so the third entry belongs to
        // CheckBox3 whether or not CheckBox2 exists.
        auto box = settingFind<host::CheckBox>(root, "CheckBox" + std::to_string(++j));
        if (!box)
            continue;
        if (auto label = std::dynamic_pointer_cast<host::Text>(box->getChildByName("label"))) {
            label->setString(std::string(e.name));
            label->setFontSize(static_cast<float>(e.font));
        }
        bindSwitchBox(box, std::string(e.con), Settings::defaultOn(e));
    }
    // Page 2 is the combat page, as initView passes it. Its pick-up switches are found by key
    // instead of by number and take their defaults from the defaults table.
    if (settingsPage == 2)
        for (const char* key : {"AutoPickDrug", "AutoPickStaff", "AutoPickEquip", "AutoPickCoin", "AutoPickOther"})
            bindSwitchBox(settingFind<host::CheckBox>(root, key), key, settingDefaultOn(key));
}
