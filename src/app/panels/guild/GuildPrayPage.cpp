/*
 * Builds the twelve guild stones from one model widget and keeps them in step with the server's
 * pushes. A tap stores the chosen stone in the shared GuildState and asks for its price; the pray
 * button sends whatever index is stored there. onPrays replaces the entries, from which the stones
 * and both kinds of tip are drawn, and compares the new locks with those of the previous push to
 * find stones that have just opened. initPagePray must run first, since the other methods work on
 * the widgets it finds and creates.
 */
#include "app/panels/guild/GuildPrayPage.h"

#include "app/GameEvent.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/base/ResultEffect.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/PageView.h"
#include "host/Text.h"

namespace {

// In stone order: stone i uses entry i - 1, so moving a name here changes the picture of a stone.
constexpr const char* kPrayPictures[GuildPrayPage::kStones] = {
    "img_attack_flag",      "img_attack_max_flag", "img_ac_flag",         "img_ac_max_flag",
    "img_mac_flag",         "img_mac_max_flag",    "img_hp_flag",         "img_mp_flag",
    "img_holy_damage_flag", "img_tenacity_flag",   "img_baoji_pres_flag", "img_baoji_prob_flag"};
constexpr float kPrayTipWidth = 220, kPrayTipFont = 16;
constexpr const char* kPrayTipName = "rich_pray_attr";

// Levels past the 32-bit range read as 0, so that sums and the next level stay in range.
int64_t prayLevel(const nlohmann::json& entry, const char* key) {
    // An entry that is no object takes the same path as an absent key and reads as 0.
    const auto it = entry.is_object() ? entry.find(key) : entry.end();
    return it == entry.end() ? 0 : ScriptPanel::int32(*it).value_or(0);
}

std::string prayWrap(const std::string& inner) {
    return "<font color=#fffaec>" + inner + "</font>";
}

} // namespace

GuildPrayPage::GuildPrayPage(std::shared_ptr<GuildState> state) : m_state(std::move(state)) {}

void GuildPrayPage::initPagePray(host::Widget& page) {
    m_root = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
    auto view = HudPart::find<host::PageView>(m_root, "prayPageView");
    auto model = HudPart::find<host::Widget>(m_root, "model_guild_pray");
    // The model serves only as a pattern for the clones, so it is hidden itself; each clone is
    // made visible again below.
    if (model)
        model->setVisible(false);
    if (view && model) {
        const host::Size size = view->getContentSize();
        std::array<host::LayoutPtr, 2> pages;
        for (auto& p : pages) {
            p = host::Layout::create();
            p->setContentSize(size);
            view->addPage(p);
        }
        // Three columns of 150 make the 450 that is centred in the page. With a width of 650, left
        // is 100 + 50 = 150.
        const float left = (size.width - 450) / 2 + 50, top = size.height / 2 + 105;
        for (int i = 1; i <= kStones; ++i) {
            auto stone = model->clone();
            stone->setName("box_guild_pray" + std::to_string(i));
            stone->setTag(i);
            stone->setVisible(true);
            if (auto flag = HudPart::find<host::ImageView>(stone, "img_pray_flag"))
                flag->loadTexture(kPrayPictures[i - 1], host::TextureResType::Plist);
            const int at = (i - 1) % 6; // three stones a row, two rows a page
            const int column = at % 3;
            const int line = at / 3;
            stone->setPosition(left + static_cast<float>(column) * 150, top - static_cast<float>(line) * 170);
            pages[i <= 6 ? 0 : 1]->addChild(stone);
            stone->setTouchEnabled(true);
            // The index is captured by value, as the listener runs long after the loop. A
            // cancelled touch hides the tip but leaves the choice as it was; only a touch that
            // ends on the stone selects it.
            stone->addTouchEventListener([this, i](host::Widget&, host::TouchEventType phase) {
                switch (phase) {
                case host::TouchEventType::Began:
                    showTip(stoneTip(i));
                    break;
                case host::TouchEventType::Ended:
                    hideTip();
                    select(i);
                    break;
                case host::TouchEventType::Canceled:
                    hideTip();
                    break;
                default:
                    break;
                }
            });
            m_stones[static_cast<size_t>(i - 1)] = stone;
        }
        // The arrows follow the page view's own event, so they are right after a swipe as well as
        // after a click on an arrow.
        view->addPageEventListener(
            [this](host::PageView& sender, host::PageViewEventType) { drawArrows(sender.getCurrentPageIndex()); });
    }
    if (auto see = HudPart::find<host::Widget>(m_root, "Button_see")) {
        see->setTouchEnabled(true);
        see->addTouchEventListener([this](host::Widget&, host::TouchEventType phase) {
            // Any phase but Began and Moved hides the tip, so a cancelled touch cannot leave it on
            // show.
            if (phase == host::TouchEventType::Began)
                showTip(summaryTip());
            else if (phase != host::TouchEventType::Moved)
                hideTip();
        });
    }
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_left")) {
        b->setRotation(180);
        GameEvent::addClickEventListener(b, [view](host::Widget&) {
            if (view)
                view->scrollToPage(0);
        });
    }
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_right"))
        GameEvent::addClickEventListener(b, [view](host::Widget&) {
            if (view)
                view->scrollToPage(1);
        });
    drawArrows(0);
    // The index is read from the shared state at the click, not when the listener is bound, so it
    // is the stone chosen last.
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_begin_pray"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) {
            PanelGuild::sendAction("guildPray", {{"index", m_state->mGuildPrayIndex}});
        });
    bindHoldTips(HudPart::find<host::Widget>(m_root, "btn_pray_tips"), PanelGuild::guildHint("pray"));
    // Without this background m_tip stays null, and showTip then does nothing.
    if (auto bg = HudPart::find<host::Widget>(m_root, "img_pray_attr_bg")) {
        bg->setVisible(false);
        UIRichLabel::Options o;
        // Only the width is fixed; showTip takes the height from the laid-out text.
        o.size = {kPrayTipWidth, 0};
        o.outline = {0, 0, 0, 255, 1};
        o.anchor = {0.5f, 0.5f};
        o.name = kPrayTipName;
        m_tip = UIRichLabel::create(o);
        m_tip->setName(kPrayTipName);
        bg->addChild(m_tip);
    }
}

void GuildPrayPage::openPagePray() {
    PanelGuild::sendAction("guildPrays");
    PanelGuild::sendAction("myGuildDonate");
    // The old price is blanked before select asks for the new one, so that no outdated cost stands
    // there while the answer is on its way.
    PanelGuild::setTextIn(m_root, "lbl_pray_cost", "");
    select(static_cast<int>(m_state->mGuildPrayIndex));
}

// Moves the light to the stone and asks for its price, which onNeedDonate writes when it arrives.
// A number outside 1 to 12 changes nothing and sends nothing, so the previous choice stays.
void GuildPrayPage::select(int stone) {
    if (stone < 1 || stone > kStones)
        return;
    m_state->mGuildPrayIndex = stone;
    for (int i = 1; i <= kStones; ++i)
        if (const auto& s = m_stones[static_cast<size_t>(i - 1)])
            if (auto light = s->findByName("img_pray_flag_light"))
                light->setVisible(i == stone);
    PanelGuild::sendAction("prayNeedDonate", {{"index", stone}});
}

// A stone at its top level gets a short text without the bonus. Otherwise the tip gives the level
// and bonus, and the next level only if the entry has a non-null attrNext: level 3 then shows 3
// and, below it, 4.
std::string GuildPrayPage::stoneTip(int stone) const {
    if (stone < 1 || stone > static_cast<int>(m_entries.size()))
        return "";
    const nlohmann::json& e = m_entries[static_cast<size_t>(stone - 1)];
    const int64_t level = prayLevel(e, "level");
    if (level == prayLevel(e, "maxLevel"))
        return prayWrap("当前等级：<br>已满级");
    const std::string name = ScriptPanel::text(e, "attrName");
    std::string tip = "当前等级：<font color=#30ff00>" + std::to_string(level) + "</font><br>" + name +
                      "：<font color=#30ff00>+" + ScriptPanel::text(e, "attrValue") + "</font><br>";
    if (e.contains("attrNext") && !e["attrNext"].is_null())
        tip += "下一级别：<font color=#01c814>" + std::to_string(level + 1) + "</font><br>" + name +
               "：<font color=#01c814>+" + ScriptPanel::text(e, "attrNext") + "</font>";
    return prayWrap(tip);
}

// The total is summed from the entries at each call. Before the first push it is 0 and the
// headings stand without bonus lines.
std::string GuildPrayPage::summaryTip() const {
    int64_t levels = 0;
    for (const auto& e : m_entries)
        levels += prayLevel(e, "level");
    std::string tip = "<font color=#d0a124>神石等级：</font><font color=#01c814>" + std::to_string(levels) +
                      "</font><br><font color=#d0a124>属性加成：</font><br>";
    for (const auto& e : m_entries)
        tip += ScriptPanel::text(e, "attrName") + "：<font color=#01c814>" + ScriptPanel::text(e, "attrValue") +
               "</font><br>";
    return prayWrap(tip);
}

void GuildPrayPage::showTip(const std::string& markup) {
    auto bg = HudPart::find<host::Widget>(m_root, "img_pray_attr_bg");
    if (!bg || !m_tip)
        return;
    // The text is laid out first, because its size decides that of the background. A text of 200
    // by 60 gives a background of 220 by 85 with the label centred at 110, 42.5.
    const host::Size size = m_tip->setRichLabel(markup, std::string(PanelGuild::kModule), kPrayTipFont);
    bg->setContentSize({size.width + 20, size.height + 25});
    m_tip->setPosition((size.width + 20) / 2, (size.height + 25) / 2);
    bg->setVisible(true);
    m_shownTip = markup;
}

void GuildPrayPage::hideTip() {
    if (auto bg = HudPart::find<host::Widget>(m_root, "img_pray_attr_bg"))
        bg->setVisible(false);
    m_shownTip.clear();
}

// There are just two pages, so one arrow is shown at a time: the right one on page 0, the left one
// otherwise.
void GuildPrayPage::drawArrows(size_t page) {
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_left"))
        b->setVisible(page != 0);
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_right"))
        b->setVisible(page == 0);
}

// A push without an "infos" list is dropped whole and the last entries stay.
void GuildPrayPage::onPrays(const nlohmann::json& body) {
    const nlohmann::json* infos = ScriptPanel::list(body, "infos");
    if (!infos)
        return;
    // Stones past the twelfth are not ours to draw.
    m_entries.clear();
    for (const auto& e : *infos) {
        if (m_entries.size() == static_cast<size_t>(kStones))
            break;
        // An entry that is no object is kept as an empty one: skipping it would shift all later
        // entries to the wrong stone.
        m_entries.push_back(e.is_object() ? e : nlohmann::json::object());
    }
    std::array<bool, kStones> locked{};
    m_lastUnlocks.clear();
    int64_t levels = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const nlohmann::json& e = m_entries[i];
        const int64_t level = prayLevel(e, "level");
        levels += level;
        const std::string desp = ScriptPanel::text(e, "lockedDesp");
        // A stone counts as locked exactly when its entry has a lock text.
        locked[i] = !desp.empty();
        const auto& stone = m_stones[i];
        if (!stone)
            continue;
        std::string attr = ScriptPanel::text(e, "attrName");
        // The value is added only when it is above 0: 15 gives the name and "+15", 0 the name
        // alone.
        if (ScriptPanel::number(e, "attrValue").value_or(0) > 0)
            attr += "+" + ScriptPanel::text(e, "attrValue");
        PanelGuild::setTextIn(stone, "lbl_pray_attr", attr);
        PanelGuild::setTextIn(stone, "lbl_pray_unlock", desp);
        if (auto lv = HudPart::find<host::Text>(stone, "item_lv_num")) {
            lv->setString("LV." + std::to_string(level));
            lv->enableOutline({0, 0, 0, 255}, 1);
        }
        auto lock = HudPart::find<host::Widget>(stone, "img_pray_flag_lock");
        if (lock)
            lock->setVisible(locked[i]);
        // m_locked is empty before the first push, so stones that are open from the start play no
        // effect. A stone locked in one push and open in the next is listed and plays once; a
        // further push finds it open in both and does nothing.
        if (m_locked && (*m_locked)[i] && !locked[i]) {
            m_lastUnlocks.push_back(static_cast<int>(i) + 1);
            // The effect goes on the lock's parent at the lock's position, since the lock itself
            // has just been hidden.
            if (lock && lock->getParent())
                util::playEffectOnce(lock->getParent()->shared_from_this(), kUnlockEffect, lock->getPosition());
        }
    }
    // Stored only after the loop, which still needs the previous locks for its comparison.
    m_locked = locked;
    PanelGuild::setTextIn(m_root, "tree_lv_num", std::to_string(levels));
}

void GuildPrayPage::onContribute(const nlohmann::json& body) {
    PanelGuild::setTextIn(m_root, "lbl_my_donate", ScriptPanel::text(body, "contribute"));
}

void GuildPrayPage::onNeedDonate(const nlohmann::json& body) {
    PanelGuild::setTextIn(m_root, "lbl_pray_cost", ScriptPanel::text(body, "needDonate") + "贡献值");
}
