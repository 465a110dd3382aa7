/*
 * Asks the server for the city's state on opening and draws the answer: opening time, guild name
 * and the first holder of each of three seat lists. onScreenOpen sends "cityPanel", the reply
 * arrives as "panel" in freshPanel, and that hands each seat to updateInnerLooks. A seat's figure
 * is made of children found by name and reused, so drawing an empty seat has to take away what the
 * last holder left. Body and weapon pictures land late, and clearing a sprite also drops the load
 * still due to it.
 */
#include "app/panels/world/PanelImpericalCity.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Effects.h"
#include "app/util/LatePicture.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/ImageView.h"
#include "host/Sprite.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr const char* kImpericalBackdrop = "needload/img_wuhun_bg.png";
constexpr const char* kImpericalCityPicture = "needload/img_huangcheng.png";
constexpr const char* kImpericalRules = "Text_21";
constexpr const char* kImpericalBody = "img_role";
constexpr const char* kImpericalWing = "img_wing";
constexpr const char* kImpericalWeapon = "img_weapon";
constexpr const char* kImpericalEmptyMark = "img_xuwei";
constexpr const char* kImpericalEmptyFrame = "someone";

// The buttons and the destination each sends.
constexpr struct {
    // The same name finds the widget in initView and picks the destination in pushBagButton.
    const char* name;
    int num;
} kImpericalButtons[] = {{"btn_go_city", 1}, {"btnSuiji1", 2}, {"btnSuiji2", 3}, {"btnSuiji3", 4}};

// The holder lists, by seat.
constexpr const char* kImpericalSeatLists[PanelImpericalCity::kSeats] = {"kingInfo", "ViceAdminInfo", "ViceInfo"};

// A seat number: a JSON number, cut towards zero; anything else, or beyond 64 bits, is 0.
int64_t impericalSeatNumber(const nlohmann::json& seat, const char* key) {
    if (!ScriptPanel::numberOnly(seat, key))
        return 0;
    return ScriptPanel::integer(seat, key).value_or(0);
}

// Null both when no child has the name and when the child is of another type; updateInnerLooks
// then makes a new one.
template <class T> std::shared_ptr<T> impericalChild(const host::NodePtr& holder, const char* name) {
    return std::dynamic_pointer_cast<T>(holder->getChildByName(name));
}

// The name is what impericalChild finds the sprite by at the next draw. All get z-order 0, so only
// the order in which updateInnerLooks makes them, wing, body, weapon, sets them apart in depth.
host::SpritePtr impericalMakeSprite(const host::NodePtr& holder, const char* name, float y) {
    auto sprite = host::Sprite::create();
    sprite->setName(name);
    sprite->setPosition(0, y);
    sprite->setLocalZOrder(0);
    holder->addChild(sprite);
    return sprite;
}

void impericalClear(host::Sprite& sprite) {
    // The waiting load is dropped along with the picture; otherwise a file asked for the last
    // holder could land afterwards and appear on an empty seat.
    util::dropLatePicture(sprite.shared_from_this());
    sprite.setTexture("");
}

// Loads the file and shows it on the sprite when it lands, unless the sprite has been given
// another file (or none) meanwhile or is gone.
void impericalLoad(const host::SpritePtr& sprite, const std::string& path, bool show) {
    // The weapon asks to be revealed because updateInnerLooks hides its sprite when a seat has
    // none; the body sprite is never hidden, so it only needs its picture.
    util::loadLatePicture(sprite, path, show ? util::revealPicture : util::showPicture);
}

} // namespace

const std::vector<std::string>& PanelImpericalCity::ruleLines() {
    // Two of the lines are long enough to be written in two pieces.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=18>皇城战说明：</font>",
        "<font color=#b2a58b>1.新区<font color=#30ff00>第4天</font>,自动开启<font "
        "color=#30ff00>首次</font>皇城战</font>",
        "<font color=#ffff00>2.新区首次城战，城主额外获得爵位捐献前6名总和50%的奖励</font>",
        "<font color=#b2a58b>3.老区<font color=#30ff00></font>每天自动开启皇城战</font>",
        "<font color=#b2a58b>4.<font color=#30ff00>所有</font>行会均可参战</font>",
        "<font color=#b2a58b>5.<font color=#30ff00>20:30</font>才能进入皇宫，<font "
        "color=#30ff00>20:30</font>最终占领皇宫的行会将拥有皇城归属权</font>",
        "<font color=#30ff00>6.进入皇宫后可获得皇宫积分，皇宫内生存时间越长积分越多</font>",
        "<font color=#ffff00>7.21:00点城战结束，将依据个人积分除以总积分所得占比，瓜分奖池</font>",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    return lines;
}

PanelImpericalCity::PanelImpericalCity() : ScriptPanel({kModule, kPath, {}, "cmd"}) {
    on("panel", [this](const nlohmann::json& body) { freshPanel(body); });
}

host::WidgetPtr PanelImpericalCity::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    for (const auto& b : kImpericalButtons)
        if (auto button = find(b.name))
            UIRedPoint::addUIPoint(button,
                                   [this](host::Widget& w, host::TouchEventType) { pushBagButton(w.getName()); });
    util::asyncload(root, "bg", kImpericalBackdrop);
    util::asyncload(root, "panelbgleft", kImpericalCityPicture);
    setText("lbl_open_time", "");
    bindHoldTips(find(kImpericalRules), ruleLines());
    return root;
}

void PanelImpericalCity::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("cityPanel");
}

void PanelImpericalCity::pushBagButton(const std::string& button) {
    for (const auto& b : kImpericalButtons) {
        // A name outside the table sends nothing and leaves the screen open.
        if (button != b.name)
            continue;
        // Sent before the close event, since closing may end this panel and send is a call on it.
        // The return right after the event keeps the loop from reading button again. As an
        // example, btnSuiji2 sends num 3.
        send("deliver", {{"num", b.num}});
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
        return;
    }
}

void PanelImpericalCity::freshPanel(const nlohmann::json& body) {
    // A reply without a readable openTime or guildName leaves that label as it was.
    if (auto open = ScriptPanel::textOf(body, "openTime"))
        setText("lbl_open_time", *open);
    if (auto guild = find("lbl_guild_name")) {
        if (auto name = ScriptPanel::textOf(body, "guildName"))
            setText("lbl_guild_name", *name);
        guild->setLocalZOrder(10);
    }
    for (int n = 1; n <= kSeats; ++n) {
        // Seats count from 1 and the table from 0: seat 1 reads kingInfo and seat 3 ViceInfo. A
        // missing list gives null, which draws the seat empty instead of keeping the holder of an
        // earlier reply.
        const nlohmann::json* holders = list(body, kImpericalSeatLists[n - 1]);
        updateInnerLooks(holders ? at(*holders, 1) : nullptr, n);
    }
}

void PanelImpericalCity::updateInnerLooks(const nlohmann::json* seat, int n) {
    // Static because s is a reference and needs a record that outlives the choice below.
    static const nlohmann::json kNoSeat = nlohmann::json::object();
    const nlohmann::json& s = seat && seat->is_object() ? *seat : kNoSeat;
    const std::string index = std::to_string(n);

    // A missing name clears the label, while a name that cannot be read as text leaves the old
    // one.
    if (flagPresent(s, "name")) {
        if (auto name = ScriptPanel::textOf(s, "name"))
            setText("lbl_name" + index, *name);
    } else {
        setText("lbl_name" + index, "");
    }

    auto holder = find("innerlooks_" + index);
    if (!holder)
        return;
    const int64_t cloth = impericalSeatNumber(s, "cloth");
    const int64_t weapon = impericalSeatNumber(s, "weapon");
    const int64_t wing = impericalSeatNumber(s, "wing");
    const int64_t gender = impericalSeatNumber(s, "gender");
    // One value above 0 is enough: a holder with only a gender still counts and gets a default
    // body.
    const bool occupied = cloth > 0 || weapon > 0 || wing > 0 || gender > 0;

    auto mark = impericalChild<host::ImageView>(holder, kImpericalEmptyMark);
    if (occupied) {
        if (mark)
            mark->setVisible(false);
    } else {
        // Made when the seat is first drawn empty; from then on it is only shown or hidden.
        if (!mark) {
            mark = host::ImageView::create();
            mark->setName(kImpericalEmptyMark);
            mark->loadTexture(kImpericalEmptyFrame, host::TextureResType::Plist);
            mark->setPosition(-kEmptyMarkOffset, -kEmptyMarkOffset);
            holder->addChild(mark);
        }
        mark->setVisible(true);
    }

    // Only a value past the base names a wing; an empty seat wears none.
    auto wingHolder = impericalChild<host::Sprite>(holder, kImpericalWing);
    if (!wingHolder)
        wingHolder = impericalMakeSprite(holder, kImpericalWing, 0);
    // The subtraction counts only past the base, so the id is at least 1, and the upper test keeps
    // the cast to int exact. 19001 gives no wing and 19002 gives animation 1.
    const bool hasWing = wing > kWingBase && wing - kWingBase <= static_cast<int64_t>(std::numeric_limits<int>::max());
    // An effect already on the holder is updated in place, so that repeated replies do not stack
    // wings.
    if (!hasWing)
        util::removeEffect(wingHolder, kWingEffect);
    else if (const int wingId = static_cast<int>(wing - kWingBase); !wingHolder->getChildByName(kWingEffect))
        util::addEffect(wingHolder, kWingEffect, AVATAR_RES::WING, wingId, util::OptionalPos{0.f, 0.f},
                        host::Vec2{0.5f, 0.5f}, true);
    else
        util::updateEffect(wingHolder, kWingEffect, wingId, AVATAR_RES::WING);

    auto body = impericalChild<host::Sprite>(holder, kImpericalBody);
    if (!body)
        body = impericalMakeSprite(holder, kImpericalBody, kLookLift);
    int64_t bodyPicture = 0;
    if (occupied) {
        // Without cloth the gender picks the body: 200 gives 10000000, any other value 10000001. A
        // cloth with a configuration uses its IconId, and one without uses its own number as the
        // picture.
        if (cloth == 0)
            bodyPicture = gender == kMaleGender ? kMaleBody : kFemaleBody;
        else if (const ItemCfg* cfg = ItemConfig.GetConfig(cloth))
            bodyPicture = cfg->IconId;
        else
            bodyPicture = cloth;
    }
    if (bodyPicture > 0)
        impericalLoad(body, "vipassana/cloth/" + std::to_string(bodyPicture) + ".png", false);
    else
        impericalClear(*body);

    auto weaponSprite = impericalChild<host::Sprite>(holder, kImpericalWeapon);
    if (!weaponSprite)
        weaponSprite = impericalMakeSprite(holder, kImpericalWeapon, kLookLift);
    if (occupied && weapon > 0) {
        const int64_t* shown = holder->getUser<int64_t>(kWeaponKey);
        // Without a configuration the weapon stays as it was.
        if (const ItemCfg* cfg = ItemConfig.GetConfig(weapon); cfg && (!shown || *shown != weapon)) {
            // The id is noted when the load is asked for, not when it lands, so a second reply
            // with the same weapon does not load it again.
            holder->setUserValue(kWeaponKey, weapon);
            impericalLoad(weaponSprite, "vipassana/weapon/" + std::to_string(cfg->IconId) + ".png", true);
        }
    } else {
        impericalClear(*weaponSprite);
        weaponSprite->setVisible(false);
        // Has to go together with the picture: if the id stayed, the same weapon coming back would
        // count as already shown and remain hidden.
        holder->clearUserValue(kWeaponKey);
    }
}
