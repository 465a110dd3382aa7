/*
 * Shows an amount and a level, rolling the amount's digits into place one after another from the
 * units up. The opening record and the recycleUpLevel push both end in show, which turns the raw
 * fields into a bounded number and a digit text before roll draws them. roll replaces a roll in
 * progress, lays out the places and queues one timed sequence on numBox. The bounding matters:
 * roll relies on the amount having at most kPlaces digits.
 */
#include "app/panels/forging/PanelLevelTip.h"

#include "app/Notify.h"
#include "app/ui/UIRedPoint.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/ImageView.h"
#include "host/TextAtlas.h"

#include <cmath>
#include <vector>

namespace {

constexpr const char* kLevelTipFont = "fonts/levelTip.png";
constexpr const char* kLevelTipLabel = "lblLevel";
constexpr float kLevelTipCellWidth = 32;
constexpr float kLevelTipCellHeight = 38;
// The label sits above the digits on the body.
constexpr host::Vec2 kLevelTipLabelAt{500, 220};
constexpr double kLevelTipPop = 0.2;
// Longer than the pop of 0.2 seconds, so on opening the panel has reached full size before the
// first digit moves.
constexpr double kLevelTipWait = 0.5;
constexpr double kLevelTipStep = 0.015;
constexpr int kLevelTipSteps = 10;
// numBox holds the ten places centred at this x; each hidden place moves it half a place.
constexpr float kLevelTipCentreX = 500;
constexpr float kLevelTipHalfPlace = 25;

std::string levelTipFrame(int digit) {
    return "lv" + std::to_string(digit);
}

} // namespace

// Text "12.9" gives 12 and 1e12 gives 9999999999. Infinity counts as not a number here and gives
// 0, not the maximum. The upper bound is tested before the cast because converting a double
// outside the int64_t range is undefined.
int64_t PanelLevelTip::shownAmount(const nlohmann::json* value) {
    const std::optional<double> v = value ? ScriptPanel::number(*value) : std::nullopt;
    if (!v || !std::isfinite(*v) || *v < 0)
        return 0;
    if (*v > static_cast<double>(kMostShown))
        return kMostShown;
    return static_cast<int64_t>(std::floor(*v));
}

// Only a missing or non-numeric level falls back to 1; a negative one is a number and becomes "0"
// through shownAmount. The result holds digits only, which is what the atlas label can draw.
std::string PanelLevelTip::shownLevel(const nlohmann::json* value) {
    const std::optional<double> v = value ? ScriptPanel::number(*value) : std::nullopt;
    if (!v)
        return "1";
    return std::to_string(shownAmount(value));
}

PanelLevelTip::PanelLevelTip() : ScriptPanel({kModule, "", {kModule}}) {
    on("recycleUpLevel", [this](const nlohmann::json& body) { show(body); });
}

host::WidgetPtr PanelLevelTip::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    auto bg = find("panelBg");
    if (bg) {
        bg->setTouchEnabled(true);
        UIRedPoint::addUIPoint(bg, [](host::Widget&, host::TouchEventType) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
        });
        // The font picture is cut into cells of 32 by 38 starting at the character 0. The label is
        // a child of panelBg, so it scales with the pop.
        auto level = host::TextAtlas::create("0", kLevelTipFont, kLevelTipCellWidth, kLevelTipCellHeight, U'0');
        level->setName(kLevelTipLabel);
        level->setAnchorPoint({0.5f, 0.5f});
        level->setPosition(kLevelTipLabelAt);
        bg->addChild(level);
    }
    for (int k = 1; k <= kPlaces; ++k)
        if (auto place = find<host::ImageView>("num" + std::to_string(k)))
            place->loadTexture(levelTipFrame(0), host::TextureResType::Plist);
    return root;
}

void PanelLevelTip::onScreenOpen(const NotifyEvent& record) {
    if (auto bg = find("panelBg")) {
        // The scale must start at 0 for the pop to be seen; the action then brings it to 1.
        bg->setScale(0);
        bg->runAction(host::EaseSineOut::create(host::ScaleTo::create(kLevelTipPop, 1)));
    }
    if (const nlohmann::json* param = object(record.fields, "mParam"))
        show(*param);
}

void PanelLevelTip::show(const nlohmann::json& fields) {
    auto exp = fields.find("exp");
    auto level = fields.find("upLevel");
    roll(shownAmount(exp == fields.end() ? nullptr : &*exp), shownLevel(level == fields.end() ? nullptr : &*level));
}

void PanelLevelTip::roll(int64_t amount, const std::string& level) {
    auto box = find("numBox");
    if (!box)
        return;
    // A roll still running would write the same places.
    box->stopActionByTag(kRollTag);
    const std::string digits = std::to_string(amount);
    const int n = static_cast<int>(digits.size());
    std::vector<std::shared_ptr<host::ImageView>> places;
    for (int k = 1; k <= kPlaces; ++k) {
        auto place = find<host::ImageView>("num" + std::to_string(k));
        if (place) {
            place->setVisible(k <= n);
            place->loadTexture(levelTipFrame(0), host::TextureResType::Plist);
        }
        // A place that is not found is still pushed as null, so that index k - 1 keeps meaning
        // numk.
        places.push_back(place);
    }
    // With three digits, seven places are hidden and the box goes to 500 - 7 * 25 = 325; with all
    // ten shown it stays at 500.
    box->setPositionX(kLevelTipCentreX - static_cast<float>(kPlaces - n) * kLevelTipHalfPlace);
    if (auto label = find<host::TextAtlas>(kLevelTipLabel))
        label->setString(level);

    std::vector<host::ActionPtr> steps{host::DelayTime::create(kLevelTipWait)};
    for (int k = 1; k <= n; ++k) {
        // Place 1 is the units, so the text is read from its end: for "120", k = 1 takes the 0, k
        // = 2 the 2 and k = 3 the 1.
        const int digit = digits[static_cast<size_t>(n - k)] - '0';
        // Held weakly, so the queued steps do not keep a picture alive after its view is gone;
        // each step checks again before it writes.
        std::weak_ptr<host::ImageView> place = places[static_cast<size_t>(k - 1)];
        for (int step = 1; step <= kLevelTipSteps; ++step) {
            const std::string frame = levelTipFrame(step < kLevelTipSteps ? step : digit);
            steps.push_back(host::DelayTime::create(kLevelTipStep));
            steps.push_back(host::CallFunc::create([place, frame] {
                if (auto p = place.lock(); p && !host::Node::isNull(p))
                    p->loadTexture(frame, host::TextureResType::Plist);
            }));
        }
    }
    auto action = host::Sequence::create(std::move(steps));
    // The tag is how the next call to roll finds and stops this sequence; without it two rolls
    // would run on the same places.
    action->setTag(kRollTag);
    box->runAction(action);
}
