/*
 * Runs the advance button and two daily-limited purchases, index 1 paid in gold and index 2 in
 * ingots. onScreenOpen asks for the data, the reply is copied to m_data and initInterface redraws
 * from it; until then the purchase buttons do nothing. Each purchase has a count that the plus and
 * minus buttons and its edit box all change, and buy checks it against the character's money
 * before sending it and setting it back to 0. The Purchase table holds the keys and widget names
 * that differ, so one set of methods serves both.
 */
#include "app/panels/growth/PanelReincarnation.h"

#include "app/GameEvent.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILoadingBar.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Look and placement of the two edit boxes; only width and starting text differ between them.
constexpr const char* kReinBoxImage = "picicon/null.png";
constexpr float kReinBoxHeight = 45, kReinBoxFont = 20, kReinBoxX = 38, kReinBoxY = 15;
constexpr float kReinGoldBoxWidth = 70, kReinIngotBoxWidth = 50;
constexpr const char* kReinIngotBoxStart = "   0";
constexpr float kReinEffectX = 190, kReinEffectY = 190;
// The further arguments the animation manager is asked with.
constexpr int kReinAnimParam = 4, kReinAnimDir = 0, kReinAnimExtra = 5;
constexpr float kReinBarFont = 16;

// plus shows the first notice when the count passes the daily limit, and the second when it
// refuses to go further.
constexpr const char* kReinOverLimit = "当前数量已超出限购次数，超出数量将按双倍计算！";
constexpr const char* kReinAtCap = "当前数量已超出今日限购次数！";

// Limits and prices from the push are held within this, so that sums and doubles stay exact.
constexpr double kReinFar = 1e15;

// Turns a pushed value into a bounded whole number. Null, non-numbers and non-finite values give
// 0, and fractions are cut towards zero, so 2.9 gives 2.
int64_t reinWhole(const nlohmann::json* v) {
    const auto n = v ? ScriptPanel::number(*v) : std::nullopt;
    if (!n || !std::isfinite(*n))
        return 0;
    return static_cast<int64_t>(std::clamp(*n, -kReinFar, kReinFar));
}

int64_t reinField(const nlohmann::json& data, const char* key) {
    // A missing key reads as 0, so a push without a limit behaves like a limit of 0.
    auto it = data.find(key);
    return reinWhole(it == data.end() ? nullptr : &*it);
}

// Entry i (1-based) of a two-number field such as "item1".
int64_t reinPairEntry(const nlohmann::json& data, const char* key, int i) {
    const nlohmann::json* pair = ScriptPanel::list(data, key);
    return reinWhole(pair ? ScriptPanel::at(*pair, i) : nullptr);
}

} // namespace

// The push keys, widget names and texts of one purchase. Members are filled by position in
// purchase(), so their order must match the initialisers there.
struct PanelReincarnation::Purchase {
    const char* item;   // type id and the unit price within the limit
    const char* beyond; // the unit price beyond it, second entry
    const char* limit;  // units a day at the first price
    const char* bought; // units bought today
    const char* countLabel;
    const char* limitLine;
    const char* priceLine;
    const char* cell;
    const char* currency;    // the price line's caption
    const char* shortNotice; // the notice when the money does not cover a buy
};

// Index 1 gives gold and anything else gives ingots. The entries are static, so the returned
// reference stays valid.
const PanelReincarnation::Purchase& PanelReincarnation::purchase(int index) {
    static const Purchase gold{"item1",         "purchase1",     "zsnum",     "zsnum1", "num_1",
                               "xiangouinfo_1", "xiaohaoinfo_1", "item_box1", "金币：", "金币不足!"};
    static const Purchase ingot{"item2",         "purchase2",     "lsnum",     "lsnum1", "num_2",
                                "xiangouinfo_2", "xiaohaoinfo_2", "item_box2", "元宝：", "元宝不足!"};
    return index == 1 ? gold : ingot;
}

PanelReincarnation::PanelReincarnation() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) {
        const nlohmann::json* data = object(body, "data");
        // A reply without a "data" object is ignored, and the earlier data stays in use.
        if (!data)
            return;
        // Copied, since button clicks read it long after this handler has returned.
        m_data = *data;
        initInterface();
    });
}

host::WidgetPtr PanelReincarnation::initView(const NotifyEvent& record) {
    (void)record;
    // Counts, data and box links of an earlier opening are dropped before the new view is loaded.
    m_zsnum = m_lsnum = 0;
    m_data.reset();
    m_account.reset();
    m_accountls.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    const auto bind = [this](const char* name, std::function<void()> action) {
        // A widget missing from the layout is skipped, so the other buttons still work.
        if (auto w = find(name))
            GameEvent::addClickEventListener(w, [action = std::move(action)](host::Widget&) { action(); });
    };
    bind("Button", [this] { send("repair", {{"index", 1}}); });
    bind("jia_3", [this] { buy(1); });
    bind("jia_4", [this] { buy(2); });
    bind("jian_1", [this] { minus(1); });
    bind("jia_1", [this] { plus(1); });
    bind("jian_2", [this] { minus(2); });
    bind("jia_2", [this] { plus(2); });
    addBox(1);
    addBox(2);
    setText("num_2", "");
    playEffect();
    return root;
}

void PanelReincarnation::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqData", {{"index", 1}});
}

int64_t PanelReincarnation::typedCount(const std::string& text) {
    // "12" gives 12; "-3" and text that is not a number give 0, so typing cannot make a count
    // negative.
    const auto v = util::toNumber(text);
    const auto whole = v ? util::wholeNumber(*v) : std::nullopt;
    return whole && *whole >= 0 ? *whole : 0;
}

// Compares the character's bound and unbound money together with the price of num units. Besides
// answering, it shows the shortage notice, so it is meant for an actual attempt to buy; without
// data it returns false silently.
bool PanelReincarnation::isMaterialsEnough(int index, int64_t num) const {
    if (!m_data)
        return false;
    const Purchase& p = purchase(index);
    const auto& me = NetClient.mCharacter;
    // 128-bit arithmetic, because a typed count can be large: a price of 10^15 times 10^6 units is
    // 10^21, beyond the 64-bit limit of about 9.2 * 10^18.
    const __int128 have = index == 1 ? static_cast<__int128>(me.mGameMoneyBind.value_or(0)) + me.mGameMoney.value_or(0)
                                     : static_cast<__int128>(me.mVCoinBind.value_or(0)) + me.mVCoin.value_or(0);
    // With a limit of 10, 9 bought selects the first price and 10 bought the second. drawLimits
    // makes the same choice for the price on screen, so the two must change together.
    const bool within = reinField(*m_data, p.bought) < reinField(*m_data, p.limit);
    const int64_t price = within ? reinPairEntry(*m_data, p.item, 2) : reinPairEntry(*m_data, p.beyond, 2);
    const __int128 need = static_cast<__int128>(price) * num;
    if (have >= need)
        return true;
    NetClient.alertLocalMsg(p.shortNotice, "alert");
    return false;
}

host::EditBoxPtr PanelReincarnation::boxOf(int index) const {
    // Gives nullptr if the box was not made or its node is gone; the caller has to test for that.
    auto box = (index == 1 ? m_account : m_accountls).lock();
    return host::Node::isNull(box) ? nullptr : box;
}

void PanelReincarnation::buy(int index) {
    // Before the first data there is no price to check against.
    if (!m_data)
        return;
    // A reference to the stored count, so the assignment below clears the member itself.
    int64_t& count = countOf(index);
    if (!isMaterialsEnough(index, count))
        return;
    // Sent before the count is cleared, or the message would carry 0.
    send("diamond", {{"index", index}, {"num", count}});
    count = 0;
    showCount(index);
}

void PanelReincarnation::minus(int index) {
    if (!m_data)
        return;
    int64_t& count = countOf(index);
    // Keeps the count from going below 0.
    if (count <= 0)
        return;
    --count;
    showCount(index);
}

void PanelReincarnation::plus(int index) {
    if (!m_data)
        return;
    const Purchase& p = purchase(index);
    const int64_t limit = reinField(*m_data, p.limit);
    const int64_t bought = reinField(*m_data, p.bought);
    int64_t& count = countOf(index);
    // Today's units may reach twice the limit. With a limit of 10 and 4 bought, the count can be
    // raised to 16, and the next click is refused.
    if (count >= limit * 2 - bought) {
        NetClient.alertLocalMsg(kReinAtCap, "alert");
        return;
    }
    ++count;
    showCount(index);
    // Tested after the increment, so the warning starts with the first unit beyond the limit:
    // limit 10 and 4 bought warn from a count of 7.
    if (count > limit - bought)
        NetClient.alertLocalMsg(kReinOverLimit, "alert");
}

void PanelReincarnation::showCount(int index) {
    const std::string shown = util::numberText(countOf(index));
    const Purchase& p = purchase(index);
    setText(p.countLabel, shown);
    // The label holds the number but stays hidden, as the edit box is where the player sees it.
    if (auto label = find(p.countLabel))
        label->setVisible(false);
    if (auto box = boxOf(index))
        box->setText(shown);
}

void PanelReincarnation::onEdit(int index, const std::string& event, host::EditBox& box) {
    if (event == "began") {
        setText(purchase(index).countLabel, "");
        return;
    }
    // Both events update the count, so a buy made without pressing return uses the text typed so
    // far.
    if (event != "changed" && event != "return")
        return;
    // The server checks a typed count against the limit; here it only has to be a count.
    countOf(index) = typedCount(box.getText());
    // Rewriting the text waits for the end of the input so that it does not disturb typing; "abc"
    // then becomes "0".
    if (event == "return")
        box.setText(util::numberText(countOf(index)));
}

void PanelReincarnation::addBox(int index) {
    // The local name does not hide the namespace in host::EditBox below, since lookup of a name
    // before :: ignores variables.
    auto host = find(index == 1 ? "shur_box1" : "shur_box2");
    if (!host)
        return;
    util::EditBoxParams p;
    p.image = std::string(kReinBoxImage);
    p.size = {index == 1 ? kReinGoldBoxWidth : kReinIngotBoxWidth, kReinBoxHeight};
    p.name = index == 1 ? kGoldBox : kIngotBox;
    p.fontSize = kReinBoxFont;
    p.x = kReinBoxX;
    p.y = kReinBoxY;
    // The index is captured so that both boxes can share onEdit.
    p.listener = [this, index](const std::string& event, host::EditBox& box) { onEdit(index, event, box); };
    auto box = util::newEditBox(p);
    box->setText(index == 1 ? "" : kReinIngotBoxStart);
    // The parent node owns the box; the panel keeps only a weak link, which boxOf checks.
    host->addChild(box);
    (index == 1 ? m_account : m_accountls) = box;
}

void PanelReincarnation::playEffect() {
    auto holder = find("PanelReincarnation_db5");
    if (!holder)
        return;
    auto sprite = host::Sprite::create();
    sprite->setName(kEffectSprite);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(kReinEffectX, kReinEffectY);
    // Attached before the load is requested, so the holder keeps the sprite alive once this
    // function returns.
    holder->addChild(sprite);
    core::AnimationManager::getInstance().loadAnimationAsync(sprite, AVATAR_RES::EFFECT, kEffectId, kReinAnimParam,
                                                             kReinAnimDir, kReinAnimExtra, true);
}

void PanelReincarnation::initInterface() {
    if (!m_data)
        return;
    const nlohmann::json& d = *m_data;
    setText("zhuanshuzhi_2", text(d, "level") + "转");
    // The pushed text for the next level is preferred. Without it the number is worked out: level
    // 3 gives "4转".
    if (const std::string next = text(d, "xjlevel"); !next.empty())
        setText("zhuanshuzhi_3", next);
    else
        setText("zhuanshuzhi_3", util::numberText(reinField(d, "level") + 1) + "转");

    for (int index = 1; index <= 2; ++index) {
        const Purchase& p = purchase(index);
        const nlohmann::json* item = list(d, p.item);
        const nlohmann::json* id = item ? at(*item, 1) : nullptr;
        const auto typeId = id ? ScriptPanel::int32(*id) : std::nullopt;
        auto cell = find(p.cell);
        // A purchase lacking a valid type id or its cell is skipped, and the other one is still
        // drawn.
        if (!typeId || !cell)
            continue;
        ItemSlotParam slot;
        slot.parent = cell;
        slot.typeId = *typeId;
        // The number on the cell is the unit price within the limit, the second entry of the pair.
        slot.num = ItemCount(static_cast<double>(reinPairEntry(d, p.item, 2)));
        UIItem::getItem(slot);
    }

    const nlohmann::json* buffs = list(d, "buffattinfo");
    AttrRows::fill(view(), AttrRows::numbered("attrinfo_", kAttrRows, "attrnum_"), buffs ? *buffs : nlohmann::json(),
                   AttrRows::Options{AttrRows::Missing::Empty, "", false});

    const nlohmann::json* increase = list(d, "increase");
    const nlohmann::json* first = increase ? at(*increase, 1) : nullptr;
    const auto increaseId = first ? ScriptPanel::integer(*first) : std::nullopt;
    // A missing id or an item without configuration leaves the line empty.
    const ItemCfg* cfg = increaseId ? ItemConfig.GetConfig(*increaseId) : nullptr;
    setText("zhuanshuzhi_1", cfg ? cfg->Name + "*" + text(d, "itemnum") : std::string());

    drawLimits(1);
    drawLimits(2);

    if (auto bar = find<UILoadingBar>("PanelReincarnation_db10")) {
        bar->setFontSize(kReinBarFont);
        bar->enableOutline(host::Color4B{0x49, 0x00, 0x00, 0xff}, 1);
        bar->setFormatString("%d/%d");
        // Both values are bounded to 10^15 by reinField, below 2^53, so the conversion to double
        // loses nothing.
        bar->setPercent(static_cast<double>(reinField(d, "xiuwei")), static_cast<double>(reinField(d, "exp")));
    }
}

void PanelReincarnation::drawLimits(int index) {
    // Needs m_data to be set; initInterface has checked it before calling.
    const nlohmann::json& d = *m_data;
    const Purchase& p = purchase(index);
    const int64_t limit = reinField(d, p.limit);
    const int64_t bought = reinField(d, p.bought);
    const bool within = bought < limit;
    // Once the limit is used up the line counts towards the doubled one: with a limit of 10, 4
    // bought shows 4/10 and 10 bought shows 10/20.
    setText(p.limitLine, "每日限购：" + util::numberText(bought) + "/" + util::numberText(within ? limit : limit * 2));
    const int64_t price = within ? reinPairEntry(d, p.item, 2) : reinPairEntry(d, p.beyond, 2);
    setText(p.priceLine, p.currency + util::CurrencyTransition(static_cast<double>(price)));
}
