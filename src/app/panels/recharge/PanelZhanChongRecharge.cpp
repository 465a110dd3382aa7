/*
 * Shows battle-pet packs as a column of tabs with one pack drawn beside it, and sends the purchase
 * of the chosen one. An "init" answer rebuilds m_packs and m_tabs in parallel and selects the
 * first pack; a tab press goes through select to drawPack. Positions count from 1 in select, tab
 * and m_selected. A purchase changes nothing locally: the button and the pack's state stay as they
 * are until another "init" brings new records.
 */
#include "app/panels/recharge/PanelZhanChongRecharge.h"

#include "app/GameEvent.h"
#include "app/init.h"
#include "app/panels/world/PanelNpcTalk.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/TextAtlas.h"

#include <string>

namespace {

using json = nlohmann::json;

constexpr const char* kZcDigitsPicture = "fonts/clip_zhandouli_shuzi.png";
constexpr float kZcDigitWidth = 15.2f;
constexpr float kZcDigitHeight = 25;
// Scales a cell of 15.2 by 25 to 19.76 by 32.5 on screen.
constexpr float kZcDigitScale = 1.3f;
const host::Vec2 kZcDigitsAt{395, 490};
constexpr int kZcEffect = 300032;
const host::Vec2 kZcEffectAt{420, 220};
constexpr const char* kZcClaimedNotice = "您已经领取该奖励，不可重复购买领取！";

// The pack's type as it goes into picture names; "" for none.
std::string zcTypeText(const json& pack) {
    return ScriptPanel::text(pack, "type");
}

// The pack's state; a pack without one is treated as bought (no touches).
std::optional<double> zcState(const json& pack) {
    return ScriptPanel::number(pack, "state");
}

// A sprite frame named by a prefix and the pack's type, when that name may go into a path; whether
// it was loaded.
bool zcShowFrame(const host::WidgetPtr& image, const std::string& prefix, const json& pack) {
    auto view = std::dynamic_pointer_cast<host::ImageView>(image);
    const std::string type = zcTypeText(pack);
    // Without a type the name would be the bare prefix, which belongs to no pack.
    if (!view || type.empty())
        return false;
    // Type 3 with the prefix lbl_btn_ gives lbl_btn_3. The type comes from the server, hence the
    // check of the whole name before it is loaded.
    const std::string name = prefix + type;
    if (!util::isSafeResName(name, "battle-pet pack picture"))
        return false;
    view->loadTexture(name, host::TextureResType::Plist);
    return true;
}

void zcTabArt(const host::WidgetPtr& tab, bool chosen) {
    auto button = HudPart::find<host::Button>(tab, "btnMode");
    if (!button)
        return;
    const char* art = chosen ? "lbl_list_sel" : "lbl_list_nor";
    // The same picture serves the normal, pressed and disabled looks, so a tab doesn't change
    // while it is held.
    button->loadTextures(art, art, art, host::TextureResType::Plist);
}

} // namespace

PanelZhanChongRecharge::PanelZhanChongRecharge() : ScriptPanel({kModule, kPath, {}}) {
    on("init", [this](const json& body) { init(body); });
    // The purchase's animation is announced; the screen waits for the next "init".
    on("sucessAnimate", [](const json&) {});
}

host::WidgetPtr PanelZhanChongRecharge::initView(const NotifyEvent& record) {
    (void)record;
    m_tabs.clear();
    m_packs = json::array();
    m_selected = 1;
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "box_recharge", "needload/bg_max1.png");
    util::asyncload(root, "img_top", "needload/buy_pack_top.jpg");
    util::asyncload(root, "img_content", "needload/buy_pack_content.png");
    if (auto model = find("render")) {
        model->setVisible(false);
        m_template = model;
    }
    m_list = find<host::ListView>("tabList");
    if (auto button = find("btn_recharge_receive")) {
        // Hidden until drawPack has a pack to set its look by.
        button->setVisible(false);
        GameEvent::addClickEventListener(button, [this](host::Widget&) { receive(); });
    }
    util::addEffect(root, "effect", AVATAR_RES::EFFECT, kZcEffect, util::OptionalPos{kZcEffectAt.x, kZcEffectAt.y},
                    std::nullopt, true);
    // The picture's cells start at '0' and follow the character codes, so the digit 3 is taken
    // three cells after the first.
    auto digits = host::TextAtlas::create("0", kZcDigitsPicture, kZcDigitWidth, kZcDigitHeight, U'0');
    digits->setName(kDigits);
    // Anchored at the left edge, so a longer number grows to the right and its start stays at x
    // 395.
    digits->setAnchorPoint({0, 0.5f});
    digits->setPosition(kZcDigitsAt);
    digits->setScale(kZcDigitScale);
    root->addChild(digits);
    m_digits = digits;
    return root;
}

void PanelZhanChongRecharge::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

host::WidgetPtr PanelZhanChongRecharge::tab(int64_t n) const {
    // With four tabs, 1 to 4 are valid; 0 and 5 give nothing, and so does a tab whose widget is
    // gone.
    if (n < 1 || static_cast<std::size_t>(n) > m_tabs.size())
        return nullptr;
    auto t = m_tabs[static_cast<std::size_t>(n - 1)].lock();
    return host::Node::isNull(t) ? nullptr : t;
}

void PanelZhanChongRecharge::init(const json& body) {
    // Cleared before the check for list and model: if either is missing, no packs remain and both
    // select and receive do nothing.
    m_selected = 1;
    m_tabs.clear();
    m_packs = json::array();
    auto tabList = m_list.lock();
    auto model = m_template.lock();
    if (host::Node::isNull(tabList) || host::Node::isNull(model))
        return;
    tabList->removeAllItems();
    const json* table = list(body, "table");
    // The cap applies to packs and tabs alike, since both are added in the same loop.
    const std::size_t count = table ? cloneCount(table->size(), "table") : 0;
    for (std::size_t k = 0; k < count; ++k) {
        const int64_t n = static_cast<int64_t>(k) + 1;
        const json& pack = (*table)[k];
        // A record that is no object becomes an empty one instead of being skipped; skipping it
        // would shift the later packs against their tabs.
        m_packs.push_back(pack.is_object() ? pack : json::object());
        host::WidgetPtr t = model->clone();
        t->setVisible(true);
        if (auto button = HudPart::find<host::Widget>(t, "btnMode")) {
            button->setTouchEnabled(true);
            // The position is captured by value, so each tab keeps its own number.
            GameEvent::addClickEventListener(button, [this, n](host::Widget&) { select(n); });
        }
        zcShowFrame(HudPart::find<host::Widget>(t, "img_lbl"), "lbl_btn_", m_packs.back());
        zcTabArt(t, n == m_selected);
        tabList->pushBackCustomItem(t);
        m_tabs.push_back(t);
        // True for the first tab only, as m_selected is 1 here. It must follow the push into
        // m_tabs, because select looks the tab up there to give it the chosen picture.
        if (n == m_selected)
            select(n);
    }
    tabList->jumpToTop();
}

void PanelZhanChongRecharge::select(int64_t index) {
    const json* pack = at(m_packs, index);
    if (!pack)
        return;
    // The old tab is reset before the new one is marked. When the chosen tab is pressed again both
    // are the same, and the reverse order would leave it looking unchosen.
    zcTabArt(tab(m_selected), false);
    zcTabArt(tab(index), true);
    m_selected = index;
    drawPack(*pack);
}

void PanelZhanChongRecharge::drawPack(const json& pack) {
    // A pack without a usable type shows no title rather than the previous pack's.
    if (auto title = find("label_title"))
        title->setVisible(zcShowFrame(title, "lbl_zc_title", pack));
    // A pack without a readable needDiamond shows 0.
    if (auto digits = m_digits.lock(); !host::Node::isNull(digits))
        digits->setString(util::numberText(number(pack, "needDiamond").value_or(0)));
    if (const json* awards = list(pack, "awards")) {
        for (int k = 1; k <= kHolders; ++k) {
            auto holder = find("model_item_box_" + std::to_string(k));
            if (!holder)
                continue;
            const json* award = at(*awards, k);
            const bool has = award && award->is_object();
            // With three awards the holders from the fourth on are hidden, and an award that is no
            // object hides its own holder.
            holder->setVisible(has);
            if (has)
                PanelNpcTalk::typeIdSlot(holder, *award);
        }
    }
    auto button = find<host::Button>("btn_recharge_receive");
    if (!button)
        return;
    const auto state = zcState(pack);
    // State 0 gives a bright button with the buy picture; state 1, or no state at all, gives a dim
    // one that takes no touches.
    const bool buyable = state && *state <= 0;
    button->setVisible(true);
    button->setTouchEnabled(buyable);
    button->setBright(buyable);
    const char* art = buyable ? "btn_zc_buy" : "btn_zc_receive";
    button->loadTextureNormal(art, host::TextureResType::Plist);
    button->loadTexturePressed(art, host::TextureResType::Plist);
}

void PanelZhanChongRecharge::receive() {
    const json* pack = at(m_packs, m_selected);
    if (!pack)
        return;
    const auto state = zcState(*pack);
    // The state is tested again here, so the request doesn't rest on the button's look alone; a
    // pack without a state gets the notice as well.
    if (!state || *state != 0) {
        NetClient.alertLocalMsg(kZcClaimedNotice, "alert");
        return;
    }
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // The text form serves only to test that a type is there. The field gets the record's own
    // value, so a type that came as a number goes back as a number.
    if (!text(*pack, "type").empty())
        fields["type"] = pack->at("type");
    send("receive", fields);
}
