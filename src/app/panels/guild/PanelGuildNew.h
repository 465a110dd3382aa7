// The guild screen: a player without a guild creates one or applies to join one; a member reads
// the guild's home page, acts on other members, leaves or dismisses the guild and declares war on
// other guilds. Every rule of who may do what is the server's: the screen sends the typed guild
// requests and the script actions, and redraws from the guild records the network client keeps.
#pragma once
#include "app/layers/LayerPanel.h"
#include "app/zuvek/NetRecordsSocial.h"
#include "host/Types.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UITableView;
class RowSelection;
namespace host {
class EditBox;
}

class PanelGuildNew : public PanelModule {
public:
    static constexpr const char* kKey = "extend_GuildNew";
    static constexpr const char* kModule = "PanelGuildNew";
    static constexpr const char* kPath = "gui.PanelGuildNew.onPanelData";
    static constexpr const char* kExamineKey = "extend_examine";
    static constexpr const char* kChatKey = "panel_chatnew";
    static constexpr int kChatTab = 6;
    // The item the create dialog shows.
    static constexpr int kCreateItem = 10002;
    // Longest notice, in characters.
    static constexpr std::size_t kNoticeMax = 60;
    // Widest guild name is one less than this (a Chinese character counts 2).
    static constexpr int64_t kNameWidthLimit = 11;
    // The member cap shown when the guild's level has none.
    static constexpr int kFallbackCap = 30;

    // Pages by number.
    enum Page : int { kJoin = 1, kHome = 2, kMembers = 3, kList = 4 };

    // The player's guild name: "" without one, nothing when there is no main avatar yet. Callers
    // that only ask "has a guild" treat both alike.
    static std::optional<std::string> Getplaeyrguild_name();
    // The guild name, with no main avatar read as no guild.
    static std::string guildName();

    PanelGuildNew();
    ~PanelGuildNew() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;
    void onPushPanelData(const std::string& type, const std::string& data) override;

    // Redraws the home page; the guild-info handler, also called by the review dialog.
    void updateGuildInfo();

    // --- checks and lists, public so that they can be read on their own
    // The create dialog's refusal for a typed name, or nothing when it may be sent.
    static std::optional<std::string> createNameRefusal(const std::string& name);
    // (characters + UTF-8 bytes) / 2: two for a three-byte character, one for ASCII.
    static int64_t nameWidth(std::string_view text);
    // What a guild row shows and acts on: the few fields of a guild record the rows read, so that a
    // list of guilds does not copy their member maps.
    struct GuildRow {
        std::string name, leader, seed;
        int32_t members = 0, levelGuild = 0, masterLevel = 0, entering = 0;
    };
    // The rows of the named guilds, in the list's order.
    static std::vector<GuildRow> joinList(const std::vector<GuildRecord>& guilds);
    // The guild list's page: the list with the own guild replaced by the last one, the last dropped.
    static std::vector<GuildRow> warList(const std::vector<GuildRecord>& guilds, const std::string& own);
    // Where the action box's lower left corner goes for a finger at `finger` (in the page's space):
    // right of it, or left of it where the right has no room, level with it, kept whole inside the
    // page.
    static host::Vec2 actionBoxCorner(host::Vec2 finger, host::Size box, host::Size page);
    // "n/cap": the guild level's member cap, the fallback where the level has none.
    static std::string memberCount(int32_t members, int32_t levelGuild);
    static std::string postName(int64_t title);
    static std::string jobName(int64_t job);

    int index() const { return m_index; }
    int64_t pitchon() const { return m_pitchon; }
    // The members page's entries, by title, highest first.
    const std::vector<nlohmann::json>& membersList() const { return m_members; }
    const std::vector<GuildRow>& shownWarList() const { return m_war; }
    const std::string& hmd() const { return m_hmd; }

private:
    struct Widgets;

    void initPanel();
    void initPanelmain();
    void onTab(int page);
    void hideBoxes();
    void onPanelData1();

    // page 1
    void joinInitButton();
    void updateGuildList();
    void updateListShop(host::Widget& row, int64_t index);
    void onCreate();
    void onEstablish();
    void onJoin(int64_t index);
    // page 2
    void homeInitButton();
    void inputManifesto(const std::string& leader, const std::string& guild);
    void onNoticeEdit(const std::string& phase);
    void showNotice(const std::string& text);
    // page 3
    void memberInitButton();
    void memberPanel();
    void updateMeListShop(host::Widget& row, int64_t index);
    void updateMemberList(const nlohmann::json& data);
    void onMemberRow(int64_t index);
    void onMemberAction(int button);
    void onPost(int button);
    void quit_panel();
    void checkAndDismissGuild();
    void checkAndLeaveGuild();
    // page 4
    void guildInitButton();
    void updateGuildListShop(host::Widget& row, int64_t index);
    void onWar(int64_t index);

    const nlohmann::json* selectedMember() const;

    std::unique_ptr<Widgets> m_w;
    int m_index = kJoin;
    std::vector<nlohmann::json> m_members;
    std::vector<GuildRow> m_war;
    int64_t m_pitchon = 1;
    std::optional<host::Vec2> m_varpos;
    std::string m_hmd;
    std::unique_ptr<RowSelection> m_memberSelection;
};
