/*
 * Shows the sorted guilds, each with a button to apply, cancel or declare war, and the page's
 * buttons for creating, leaving or dissolving a guild. Opening requests the list and at once draws
 * the guilds already known; onGuildList takes a new sorted copy and the player's title, then
 * reloads the table through fillRow. A guild at war shows a countdown instead of its button and
 * goes back to the peaceful look when the time runs out. Creation starts in a tip whose callback
 * holds only the shared state, weakly, so it doesn't depend on the page.
 */
#include "app/panels/guild/GuildListPage.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/panels/guild/PanelGuildNew.h"
#include "app/tips/TipsCreateGuild.h"
#include "app/tips/TipsModule.h"
#include "app/ui/HudPart.h"
#include "app/ui/UITableView.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>

namespace {

constexpr host::Color4B kListWarRed{0xFF, 0x3E, 0x3E, 0xFF}, kListWarGreen{0x30, 0xFF, 0x00, 0xFF};
constexpr host::Color3B kListDimmed{0x80, 0x80, 0x80}, kListBright{0xFF, 0xFF, 0xFF};
// The first level only dims the row button in fillRow; the second is a hard condition in
// createGuild.
constexpr int kListWarLevel = 40, kListCreateLevel = 70;
constexpr int64_t kListCreateMoney = 1000;

// With no hook set, or no level from it, the result is 0, which is below both level limits.
int listRoleLevel() {
    const auto level = game::hooks.mainRoleLevel ? game::hooks.mainRoleLevel() : std::nullopt;
    return level.value_or(0);
}

void listAlert(const std::string& text) {
    NetClient.alertLocalMsg(text, "alert");
}

} // namespace

GuildListPage::GuildListPage(std::shared_ptr<GuildState> state) : m_state(std::move(state)) {}

// Both times are in seconds. A war begun 100 seconds ago has GUILD_WAR_TIME - 100 left; a start of
// 0 or less means no war, and an expired one gives 0 rather than a negative figure.
int64_t GuildListPage::warTimeLeft(int64_t start, int64_t now) {
    if (start <= 0)
        return 0;
    return std::max<int64_t>(0, PanelGuild::GUILD_WAR_TIME - (now - start));
}

void GuildListPage::initPageList(host::Widget& page) {
    m_root = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
    m_list = HudPart::find<UITableView>(m_root, "list_guild");
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_create_guild"))
        GameEvent::addClickEventListener(b, [weak = std::weak_ptr<GuildState>(m_state)](host::Widget&) {
            // The noAutoClose flag leaves closing to createGuild, which hides the tip on some
            // outcomes and keeps it open on others.
            NotifyEvent ask(Notify::EVENT_SHOW_TIPS, {{"str", "createGuild"}, {"noAutoClose", true}});
            ask.setRef("confirmCallBack",
                       TipsCreateGuild::Callback([weak](const std::string& name) { createGuild(name, weak); }));
            NetClient.dispatchEvent(ask);
        });
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_quit_guild"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) {
            // The rank is checked at the click, so a title that changed since the buttons were
            // drawn still leads to the right action.
            if (PanelGuild::isGuildAdmin())
                PanelGuild::checkAndDismissGuild();
            else
                PanelGuild::checkAndLeaveGuild(m_state->myGuildName);
        });
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_onekey_declare"))
        GameEvent::addClickEventListener(b, [](host::Widget&) { PanelGuild::sendAction("guildWarAll"); });
}

void GuildListPage::openPageList() {
    NetClient.ListGuild(0);
    // Fills the page from what is already known instead of leaving it blank until the request is
    // answered.
    onGuildList();
}

void GuildListPage::drawButtons() {
    // Membership decides all three buttons: create shows only without a guild, the other two only
    // with one.
    const bool member = PanelGuild::hasGuild();
    if (auto quit = HudPart::find<host::Button>(m_root, "btn_quit_guild")) {
        quit->setVisible(member);
        quit->setTitleText(PanelGuild::isGuildAdmin() ? "解散行会" : "退出行会");
    }
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_onekey_declare"))
        b->setVisible(member);
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_create_guild"))
        b->setVisible(!member);
}

void GuildListPage::onGuildList() {
    m_state->mSortedGuilds = PanelGuild::getSortedGuilds();
    // Must be set before the reload, because fillRow derives the membership and war rights of each
    // row from m_title.
    m_title = PanelGuild::getMyGuildTitle();
    drawButtons();
    if (m_list)
        ScriptPanel::reloadList(*m_list, static_cast<int64_t>(m_state->mSortedGuilds.size()),
                                [this](host::Widget& cell, int64_t row) { fillRow(cell, row); });
}

void GuildListPage::fillRow(host::Widget& cell, int64_t row) {
    const auto& guilds = m_state->mSortedGuilds;
    auto self = std::dynamic_pointer_cast<host::Widget>(cell.shared_from_this());
    if (row < 1 || row > static_cast<int64_t>(guilds.size()))
        return;
    const GuildSorted g = guilds[static_cast<size_t>(row - 1)];
    PanelGuild::setTextIn(self, "lbl_guild_rank", std::to_string(g.chartIndex));
    if (auto rank = HudPart::find<host::ImageView>(self, "img_guild_rank")) {
        const bool top = g.chartIndex >= 1 && g.chartIndex <= 3;
        // Set for every row, as a reused cell may still show the badge of a top-three guild.
        rank->setVisible(top);
        if (top) {
            rank->loadTexture("ph_rank_" + std::to_string(g.chartIndex), host::TextureResType::Plist);
            rank->setScale(0.8f);
        }
    }
    PanelGuild::setTextIn(self, "lbl_guild_name", g.mName);
    PanelGuild::setTextIn(self, "lbl_guild_level", std::to_string(g.mLevelGuild));
    PanelGuild::setTextIn(self, "lbl_guild_master", g.mLeader);
    const int cap = game::getGuildMemberMax(g.mLevelGuild);
    // The count shown never exceeds the level's limit: 52 members with a limit of 50 read 50/50.
    const int64_t shown = std::min<int64_t>(g.mMemberNumber, cap);
    PanelGuild::setTextIn(self, "lbl_guild_member", std::to_string(shown) + "/" + std::to_string(cap));

    // A player whose title is ENTERING isn't a member yet and so takes the apply and cancel branch
    // below. The row counts as the player's own only if the name matches and the title is above
    // OUT.
    const bool member = m_title > PanelGuild::TAG_GUILD::GUILD_TITLE_TYPE_ENTERING;
    const bool own = g.mName == m_state->myGuildName && m_title > PanelGuild::TAG_GUILD::GUILD_TITLE_TYPE_OUT;
    auto button = HudPart::find<host::Button>(self, "btn_guild_war");
    if (button) {
        // The level affects only the colour: 39 is dimmed, 40 is bright, and the listener is bound
        // either way.
        button->setColor(listRoleLevel() < kListWarLevel ? kListDimmed : kListBright);
        button->setVisible(!own);
        const std::string name = g.mName, seed = g.mGuildSeedId;
        if (!member) {
            const bool applied = g.entering == 1;
            button->setTitleText(applied ? "取消申请" : "申请加入");
            // The captured applied is the one that chose the title, so caption and action agree
            // until the row is filled again.
            GameEvent::addClickEventListener(button, [name, applied](host::Widget&) {
                if (applied)
                    NetClient.LeaveGuild(name);
                else
                    NetClient.JoinGuild(name, 0);
            });
        } else {
            button->setTitleText("宣战");
            GameEvent::addClickEventListener(button, [seed](host::Widget&) {
                PanelGuild::sendAction("guildWar", {{"guildId", seed}});
            });
        }
    }
    auto war = HudPart::find<host::Text>(self, "lbl_guild_war");
    if (!war)
        return;
    war->setVisible(member);
    if (!member)
        return;
    const bool mayDeclare = m_title >= PanelGuild::TAG_GUILD::GUILD_TITLE_TYPE_VICEADMIN && !own;
    // The countdown's end callback may run long after this fill, so it holds the button weakly and
    // skips it once it is gone.
    std::weak_ptr<host::Button> weakButton = button;
    // Serves both as the immediate look of a guild without a war and as the end of the countdown,
    // so both cases leave the label and button alike.
    auto peace = [weakButton, mayDeclare](host::Node& label) {
        if (auto* t = dynamic_cast<host::Text*>(&label)) {
            t->setString("正常");
            t->setTextColor(kListWarGreen);
        }
        if (auto b = weakButton.lock())
            b->setVisible(mayDeclare);
    };
    const int64_t left = warTimeLeft(g.mWarStartTime, host::Clock::wallSeconds());
    if (left <= 0) {
        peace(*war);
        return;
    }
    // No second declaration while a war runs; peace brings the button back for those who may
    // declare.
    if (button)
        button->setVisible(false);
    LabelCountdown::start(
        war, left,
        [](host::Node& label, int64_t secondsLeft) {
            if (auto* t = dynamic_cast<host::Text*>(&label)) {
                // The time is passed in milliseconds, so 90 seconds go in as 90000.
                t->setString("宣战(" + util::setTimeFormat(secondsLeft * 1000, 2) + ")");
                t->setTextColor(kListWarRed);
            }
        },
        peace);
}

// The checks run in a fixed order: membership, money, level, then the name. The first that fails
// ends the call, and nothing is sent to create the guild.
void GuildListPage::createGuild(const std::string& name, const std::weak_ptr<GuildState>& state) {
    auto role = game::GetMainRole();
    if (role && core::toInt(role->NetAttr(Const::net_guild_title)) != 0) {
        listAlert("<font color='#30ff00'>当前已加入行会，不能创建新行会！");
        return;
    }
    const NetCharacter& c = NetClient.mCharacter;
    // Either purse alone is enough and they aren't added up: 400 and 1000 pass, 600 and 600 don't.
    // A missing amount counts as 0.
    if (c.mGameMoney.value_or(0) < kListCreateMoney && c.mGameMoneyBind.value_or(0) < kListCreateMoney) {
        const auto param = NetClient.getServerParam(19);
        // With a positive number in this parameter the player only gets the message and the tip
        // stays open; otherwise the server is asked for its showChongzhi step and the tip closes.
        if (param && util::toNumber(*param).value_or(0) > 0) {
            listAlert("<font color='#30ff00'>创建行会需要1000金币或者绑钻！");
            return;
        }
        NetClient.PushScriptTable("server.showChongzhi", "check");
        TipsModuleUtil::hideTips("createGuild");
        return;
    }
    if (listRoleLevel() < kListCreateLevel) {
        listAlert("<font color='#30ff00'>创建行会需要70级！");
        return;
    }
    // Closed before the name is checked, so after a rejected name the player has to open the tip
    // again.
    TipsModuleUtil::hideTips("createGuild");
    // The five characters are ASCII, so this byte search can't match inside a multi-byte UTF-8
    // character.
    if (name.find_first_of("@~^<>") != std::string::npos) {
        util::showAlert("", "名称中包含非法字符", {"确定"}, nullptr);
        return;
    }
    // The limit itself is already too wide: a name passes only if its width is below
    // kNameWidthLimit.
    if (name.empty() || PanelGuildNew::nameWidth(name) >= PanelGuildNew::kNameWidthLimit) {
        listAlert("<font color='#30ff00'>行会名称长度不符合要求！");
        return;
    }
    NetClient.CreateGuild(name, 0);
    // Set as soon as the request is sent, without waiting for an answer, and skipped if the state
    // no longer exists.
    if (auto s = state.lock())
        s->isFirstInSelfGuild = true;
}
