/*
 * Fills the role page from two sources, the client's character mirror and the main role's net
 * attributes, and keeps it current through client events. make() loads the layout and wraps it in
 * a shared Impl; init() then finds the widgets, draws everything once and registers the listeners
 * that rerun single update steps. Impl holds the page's state: which equipment set shows, which
 * wing is drawn and weak handles to the bars and the power digits. Button and event callbacks that
 * reach Impl hold it weakly, so they outlive the page without effect.
 */
#include "app/panels/character/RolePage.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/panels/base/InnerLook.h"
#include "app/panels/character/PanelAvatarnew.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITab.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/AnimationManager.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TextAtlas.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <utility>

namespace {

constexpr const char* kRolePageCellPrefix = "equip_";
constexpr const char* kRolePageHpEffectName = "hpEffect";
constexpr const char* kRolePagePowerName = "powerNum";
constexpr const char* kRolePagePowerEffectName = "spriteEffect";
constexpr const char* kRolePageWing = "img_wing";
constexpr double kRolePageRedCheckDelay = 0.01;

// Worn positions in slot order, with the no-tips flag.
constexpr std::array<std::pair<int32_t, bool>, 24> kRolePageFixedSlots{{
    {Const::ITEM_WEAPON_POSITION, false},       {Const::ITEM_CLOTH_POSITION, false},
    {Const::ITEM_GLOVE1_POSITION, false},       {Const::ITEM_RING1_POSITION, false},
    {Const::ITEM_BOOT_POSITION, false},         {Const::ITEM_HAT_POSITION, false},
    {Const::ITEM_NICKLACE_POSITION, false},     {Const::ITEM_GLOVE2_POSITION, false},
    {Const::ITEM_RING2_POSITION, false},        {Const::ITEM_BELT_POSITION, false},
    {Const::ITEM_VOSKTEJIE1_POSITION, false},   {Const::ITEM_VOSKTEJIE2_POSITION, false},
    {Const::ITEM_FACE_CLOTH_POSITION, false},   {Const::ITEM_JADE_PENDANT_POSITION, true},
    {Const::ITEM_DRAGON_HEART_POSITION, true},  {Const::ITEM_SHIELD_POSITION, true},
    {Const::ITEM_DRAGON_BONE_POSITION, false},  {Const::ITEM_CATILLA_POSITION, false},
    {Const::ITEM_WOLFANG_POSITION, true},       {Const::ITEM_MIRROR_ARMOUR_POSITION, true},
    {Const::ITEM_VOSKSHENBING_POSITION, false}, {Const::ITEM_VOSKSHENJIA_POSITION, false},
    {Const::ITEM_VOSKFABAO_POSITION, false},    {Const::ITEM_VOSKKUANGBAO_POSITION, true},
}};
constexpr int kRolePageNewSlots = 25;

// Builds the table on first use and returns the same one afterwards. The 24 fixed positions come
// first, then 25 new ones whose position falls by 2 per row: n = 1 gives ITEM_NEW1_POSITION, n =
// 25 gives ITEM_NEW1_POSITION - 48. Row order matters, because the slots are listed in the order
// of their cells.
const std::vector<WornSlotRow>& rolePageSlots() {
    static const std::vector<WornSlotRow> rows = [] {
        std::vector<WornSlotRow> out;
        out.reserve(kRolePageFixedSlots.size() + kRolePageNewSlots);
        const WornHalo halo{RolePage::kSlotHalo, host::Vec2{33, 32}};
        for (const auto& [pos, noTips] : kRolePageFixedSlots)
            out.push_back({pos, {}, {}, noTips, halo});
        for (int n = 1; n <= kRolePageNewSlots; ++n)
            out.push_back({Const::ITEM_NEW1_POSITION - 2 * (n - 1), {}, {}, false, halo});
        return out;
    }();
    return rows;
}

// Without a main role this yields an empty value, so callers must bring their own fallback.
core::Value rolePageNet(int index) {
    auto me = game::GetMainRole();
    return me ? me->NetAttr(index) : core::Value{};
}

// Missing, non-numeric, infinite and NaN values all become 0, so bars and labels get a finite
// number.
double rolePageNetNumber(int index) {
    const double v = core::toNumber(rolePageNet(index), 0);
    return std::isfinite(v) ? v : 0;
}

// A mirror value that has not been set reads as 0; the range and percent texts below follow the
// same rule, so an unset low with a high of 12 gives "0 - 12".
std::string rolePageStored(const std::optional<int64_t>& v) {
    return util::numberText(v.value_or(0));
}

std::string rolePageRange(const std::optional<int64_t>& low, const std::optional<int64_t>& high) {
    return rolePageStored(low) + " - " + rolePageStored(high);
}

std::string rolePageHundredths(const std::optional<int64_t>& v) {
    return PanelAvatarnew::plainPercent(v.value_or(0));
}

// "%.f" of the move speed: rounded, no decimals.
std::string rolePageWhole(double v) {
    // Large enough for the longest finite double in this format: 309 digits, a sign and the
    // terminator.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.f", v);
    return buf;
}

// Runs the looping frame animation (group, id) on the sprite, in place of what it ran.
void rolePageAnimate(const host::NodePtr& sprite, int group, int64_t id) {
    sprite->stopAllActions();
    util::playEffectLoop(sprite, id, group, InnerLook::kAnimParam, InnerLook::kAnimExtra);
}

} // namespace

// Must be owned by a shared_ptr before init() runs, because guarded() takes its weak pointer from
// that owner.
struct RolePage::Impl : std::enable_shared_from_this<RolePage::Impl> {
    Frame frame;
    host::WidgetPtr root;
    // Weak, since the widget tree owns these; each use locks the handle and also asks isNull
    // before touching the widget.
    std::weak_ptr<UILoadingBar> barHp, barMp;
    std::weak_ptr<host::TextAtlas> powerNum;
    bool showMainEquips = true;
    // The wing whose effect runs now, empty when none is drawn; updateWing() compares against it
    // to avoid restarting the animation.
    std::optional<int64_t> curwingId;

    template <class T = host::Widget> std::shared_ptr<T> find(const std::string& name) const {
        return HudPart::find<T>(root, name);
    }

    // A callback that does nothing once the page is gone.
    std::function<void()> guarded(void (Impl::*fn)()) {
        // The locked pointer also keeps Impl alive until the called method returns, even if that
        // call closes the page.
        return [weak = weak_from_this(), fn] {
            if (auto self = weak.lock())
                ((*self).*fn)();
        };
    }

    // A name missing from the layout is skipped, so one handler less is the only effect. The zoom
    // on press applies to real buttons; other widgets just get the click.
    void onClick(const std::string& name, std::function<void()> action, bool zoom) {
        auto w = find(name);
        if (!w)
            return;
        if (zoom)
            if (auto b = std::dynamic_pointer_cast<host::Button>(w))
                b->setPressedActionEnabled(true);
        GameEvent::addClickEventListener(w, [action = std::move(action)](host::Widget&) { action(); });
    }

    // Captures the bare pointer, not a copy of the text, so the key must live as long as the
    // button does: pass string literals.
    static std::function<void()> opener(const char* key) {
        return [key] { HudPart::openPanel(key); };
    }

    void init();
    void updateBoxEquips(bool wantMain);
    void switchSet() { updateBoxEquips(!showMainEquips); }
    void updateFightPoint();
    void updateHpMp(bool first);
    void animateHpMp() { updateHpMp(false); }
    void updateAvatarAttr();
    void updateInnerLooks();
    void updateWing();
    void updateEquips();
    void checkRedMark();
};

// Run once per page: each call adds another digit label and another set of listeners. The bar and
// digit handles have to be set before the first updates, which return early on an empty handle.
void RolePage::Impl::init() {
    util::asyncload(root, "page_role_bg", kBackground, false);
    if (auto name = find<host::Text>("lbl_role_name"))
        name->setString(core::toText(rolePageNet(Const::net_name)));

    barHp = HudPart::find<UILoadingBar>(root, "bar_hp");
    barMp = HudPart::find<UILoadingBar>(root, "bar_mp");
    if (auto hp = barHp.lock())
        util::addEffect(hp, kRolePageHpEffectName, AVATAR_RES::EFFECT, kHpEffect, util::OptionalPos{-740.f, 65.f});

    static constexpr std::array<const char*, 3> kJobFrames{"img_role_zhan", "img_role_fa", "img_role_dao"};
    // Jobs 100 to 102 map to frames 0 to 2, so 101 loads "img_role_fa". A missing job becomes -1
    // and, like other values outside the range, leaves the layout's picture alone.
    const int64_t job = core::toInt(rolePageNet(Const::net_job), -1);
    if (job >= 100 && job <= 102)
        if (auto img = find<host::ImageView>("img_Job"))
            img->loadTexture(kJobFrames[static_cast<std::size_t>(job - 100)], host::TextureResType::Plist);

    if (auto plate = find("Image_2")) {
        auto digits = host::TextAtlas::create("0", "fonts/www.png", 20, 32, U'0');
        digits->setName(kRolePagePowerName);
        digits->setAnchorPoint({0, 0.5f});
        digits->setPosition(150, 32);
        plate->addChild(digits);
        // The plate owns the label from here on. If the layout has no plate, the handle stays
        // empty and updateFightPoint() does nothing.
        powerNum = digits;
    }

    onClick("btn_switch_equips", guarded(&Impl::switchSet), true);
    onClick("btn_switch_equips7", opener("extend_Contact"), true);
    onClick("btn_switch_equips1", opener("main_xilian"), true);
    onClick("btn_switch_equips5", opener("main_skill"), true);

    showMainEquips = true;
    // Asking for the main set skips the level check, so opening the page cannot raise the second
    // set's notice.
    updateBoxEquips(true);
    updateFightPoint();
    updateHpMp(true);
    updateAvatarAttr();
    updateInnerLooks();
    updateEquips();

    onClick("btn_strength", opener("extend_strengthen"), false);
    // Each event reruns just one update step. An event that arrives after the page is gone finds
    // the weak pointer expired and is ignored.
    const auto listen = [this](std::string_view event, void (Impl::*fn)()) {
        NetClient.proxy(root).addEventListener(std::string(event),
                                               [call = guarded(fn)](const NotifyEvent&) { call(); });
    };
    listen(Notify::EVENT_SELF_HPMP_CHANGE, &Impl::animateHpMp);
    listen(Notify::EVENT_ATTRIBUTE_CHANGE, &Impl::updateAvatarAttr);
    listen(Notify::EVENT_AVATAR_CHANGE, &Impl::updateInnerLooks);
    listen(Notify::EVENT_INNERPOWER_CHANGE, &Impl::updateFightPoint);
    if (auto skill = find("imgSkill")) {
        skill->setTouchEnabled(true);
        onClick("imgSkill", opener("main_skill"), false);
    }

    // Deferred as an action of the root, so the check runs after init() has returned rather than
    // in the middle of the setup.
    root->runAction(host::Sequence::create(
        {host::DelayTime::create(kRolePageRedCheckDelay), host::CallFunc::create(guarded(&Impl::checkRedMark))}));
}

// Copies the mark of the tab at index 1 onto the page. It is a one-time check that only ever shows
// the mark; a missing tab or missing "redPoint" leaves "red" as the layout has it.
void RolePage::Impl::checkRedMark() {
    auto tabs = frame.tabs.lock();
    auto first = tabs && !host::Node::isNull(tabs) ? tabs->getItemByIndex(1) : nullptr;
    if (!first || !first->getChildByName("redPoint"))
        return;
    if (auto red = root->getChildByName("red"))
        red->setVisible(true);
}

// The main set can be shown at any level; the second needs kSecondSetLevel or more, and a missing
// level counts as 0. A refused switch only raises the notice: flag, picture and boxes keep their
// state, so the next click asks for the second set again.
void RolePage::Impl::updateBoxEquips(bool wantMain) {
    if (auto box = find("box_role"))
        box->setLocalZOrder(4);
    const auto show = [this](const char* name, bool visible) {
        if (auto w = find(name))
            w->setVisible(visible);
    };
    const auto picture = [this](const char* frameName) {
        if (auto img = find<host::ImageView>("img_equips_type"))
            img->loadTexture(frameName, host::TextureResType::Plist);
    };
    if (wantMain) {
        showMainEquips = true;
        picture("voskshen");
        show("box_main_equips", true);
        show("box_vice_equips", false);
    } else if (core::toNumber(rolePageNet(Const::net_level), 0) >= static_cast<double>(kSecondSetLevel)) {
        showMainEquips = false;
        picture("voskzhan");
        show("box_main_equips", false);
        show("box_vice_equips", true);
    } else {
        NetClient.alertLocalMsg(kSecondSetNotice, "alert");
    }
}

// Runs at the opening and on each inner power event; an unset fight point is shown as 0.
void RolePage::Impl::updateFightPoint() {
    auto digits = powerNum.lock();
    if (!digits || host::Node::isNull(digits))
        return;
    digits->setString(rolePageStored(NetClient.mCharacter.mFightPoint));
    util::addEffect(digits, kRolePagePowerEffectName, AVATAR_RES::EFFECT, kFightEffect, util::OptionalPos{50.f, -7.f});
}

// The opening call sets the bars at once and styles their text; later calls, coming from the HP/MP
// event, animate to the new value and leave the style alone.
void RolePage::Impl::updateHpMp(bool first) {
    const auto fill = [first](const std::weak_ptr<UILoadingBar>& weak, int value, int max) {
        auto bar = weak.lock();
        if (!bar || host::Node::isNull(bar))
            return;
        const double v = rolePageNetNumber(value), m = rolePageNetNumber(max);
        if (first) {
            bar->setPercent(v, m);
            bar->setFontSize(15);
            bar->enableOutline(host::Color4B{0, 0, 0, 255}, 1);
        } else {
            bar->setPercentWithAnimation(v, m);
        }
    };
    fill(barHp, Const::net_hp, Const::net_maxhp);
    fill(barMp, Const::net_mp, Const::net_maxmp);
}

// Entries whose label the layout lacks are skipped, so attrTexts() may list more than is on show.
void RolePage::Impl::updateAvatarAttr() {
    for (const Value& v : attrTexts())
        if (auto label = find<host::Text>(v.widget))
            label->setString(v.text);
}

// Three outcomes: no wing value clears the sprite, the wing already drawn or -1 changes nothing,
// and another id starts its looping effect.
void RolePage::Impl::updateWing() {
    auto wing = root->getChildByName(kRolePageWing);
    if (host::Node::isNull(wing))
        return;
    const core::Value v = rolePageNet(Const::net_wing);
    if (core::isNothing(v)) {
        wing->stopAllActions();
        if (auto s = std::dynamic_pointer_cast<host::Sprite>(wing))
            s->setSpriteFrame("");
        wing->setVisible(false);
        // Forgetting the id matters: otherwise putting the same wing on again would match the old
        // one and the sprite would stay hidden.
        curwingId.reset();
        return;
    }
    const int64_t w = core::toInt(v, 0);
    // An empty curwingId equals no id, so the first real wing gets drawn.
    if (curwingId == w || w == -1)
        return;
    rolePageAnimate(wing, AVATAR_RES::EFFECT, wingEffect(w));
    wing->setScale(1);
    wing->setVisible(true);
    curwingId = w;
}

void RolePage::Impl::updateInnerLooks() {
    // Made in drawing order: the body over the wings, the weapon over the body.
    struct Layer {
        const char* name;
        host::Vec2 at;
    };
    for (const Layer& l : {Layer{kRolePageWing, {306, 300}}, Layer{InnerLook::kBodyLayer, {470, 60}},
                           Layer{InnerLook::kWeaponLayer, {470, 60}}}) {
        // This method runs again on every avatar change; reusing the named sprites keeps them from
        // piling up and preserves their drawing order.
        if (root->getChildByName(l.name))
            continue;
        auto s = host::Sprite::create();
        s->setName(l.name);
        s->setPosition(l.at);
        root->addChild(s);
    }
    // Has to follow the loop, because updateWing() returns when the wing sprite does not exist
    // yet.
    updateWing();

    InnerLook::Defaults d;
    d.scale = kLookScale;
    d.ownPlacement = false;
    d.still = InnerLook::StillLook::Picture;
    d.stillPlace = host::Vec2{280, 410};
    d.stillKeepsScale = true;
    // The worn figure is split over two draws, one with the body alone and one with the weapon
    // alone, because only the weapon's settings carry a place.
    const InnerLook::Figure worn = InnerLook::wornFigure();
    // The body stays where it stands; only the weapon's animation is centred again.
    InnerLook::Defaults body = d;
    body.bodyId = kBareBody;
    body.hideWeapon = false;
    InnerLook::draw(root, InnerLook::Figure{worn.body, std::nullopt}, body);
    InnerLook::Defaults weapon = d;
    weapon.place = host::Vec2{470, 60};
    InnerLook::draw(root, InnerLook::Figure{std::nullopt, worn.weapon}, weapon);
}

void RolePage::Impl::updateEquips() {
    WornSlotOptions o;
    o.cellPrefix = kRolePageCellPrefix;
    o.tipsType = Const::TIPS_TYPE::GENERAL;
    o.showEquipFlag = true;
    WornSlots::bind(root, equipInfo(), o);
}

// ---- RolePage

const char* RolePage::key() {
    return "role";
}

WornSlotTable RolePage::equipInfo() {
    return rolePageSlots();
}

int64_t RolePage::wingEffect(int64_t wing) {
    // Ids near the ends of the range keep their value rather than wrap.
    const int64_t add = wing < kWingSplit ? kWingLow : kWingHigh;
    // Comparing against the maximum minus the offset avoids the overflow that adding first could
    // cause. With an offset of 10, maximum - 10 still becomes the maximum, while maximum - 9 is
    // returned unchanged.
    if (wing > std::numeric_limits<int64_t>::max() - add)
        return wing;
    return wing + add;
}

// Pairs label names with finished texts and touches no widget. Combat values come from the mirror;
// guild, PK value and move speed come from the main role, so without one they read as the no-guild
// text, "0" and "0". Luck is listed twice because two labels show it.
std::vector<RolePage::Value> RolePage::attrTexts() {
    const NetCharacter& c = NetClient.mCharacter;
    const std::string guild = core::toText(rolePageNet(Const::net_guild_name));
    const auto stored = [](int index) {
        const core::Value v = rolePageNet(index);
        return core::isNothing(v) ? std::string("0") : util::numberText(rolePageNetNumber(index));
    };
    return {
        {"lbl_guild_name", guild.empty() ? std::string("暂无帮会") : guild},
        {"lbl_dc", rolePageRange(c.mDC, c.mMaxDC)},
        {"lbl_mc", rolePageRange(c.mMC, c.mMaxMC)},
        {"lbl_sc", rolePageRange(c.mSC, c.mMaxSC)},
        {"lbl_ac", rolePageRange(c.mAC, c.mMaxAC)},
        {"lbl_mac", rolePageRange(c.mMAC, c.mMaxMAC)},
        {"lbl_accuracy", rolePageStored(c.mAccuracy)},
        {"lbl_dodge", rolePageStored(c.mDodge)},
        {"labSSSH", rolePageStored(c.holyDam)},
        {"lbl_crit_prob", rolePageHundredths(c.critProb)},
        {"lbl_crit_point", rolePageHundredths(c.critPoint)},
        {"lbl_tenacity", rolePageStored(c.tenacity)},
        {"lbl_luck", rolePageStored(c.mLuck)},
        {"lbl_pkvalue", stored(Const::net_pkvalue)},
        {"k_shjc", rolePageHundredths(c.mPreventBaoji)},
        {"k_ftsh", rolePageHundredths(c.mPreventQiege)},
        {"k_xxbl", rolePageStored(c.mXixueProb) + "%"},
        {"k_bgsh", rolePageHundredths(c.mXishou)},
        {"k_gjsd", rolePageStored(c.attackSpeed) + "%"},
        {"k_ydsd", rolePageWhole(rolePageNetNumber(Const::net_speed))},
        {"k_xydl", rolePageStored(c.mLuck)},
    };
}

// Returns null when the layout does not load. The page returned is still unfilled and deaf to
// events until init() is called.
std::unique_ptr<RolePage> RolePage::make(Frame frame) {
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    auto impl = std::make_shared<Impl>();
    impl->frame = std::move(frame);
    impl->root = root;
    return std::unique_ptr<RolePage>(new RolePage(std::move(impl)));
}

// The page is the lasting owner of Impl, so destroying it turns the guarded callbacks into no-ops
// even if the widget tree keeps the root.
RolePage::RolePage(std::shared_ptr<Impl> impl) : m_impl(std::move(impl)) {}
RolePage::~RolePage() = default;

host::WidgetPtr RolePage::root() const {
    return m_impl->root;
}

void RolePage::init() {
    m_impl->init();
}

bool RolePage::mainEquipsShown() const {
    return m_impl->showMainEquips;
}

std::optional<int64_t> RolePage::curwingId() const {
    return m_impl->curwingId;
}
