// The older tabbed guild screen: the frame with its four tabs, the guild info and member pages
// (only what the later pages lean on), and the later pages in their own classes: stones, the
// guild list, applications, red packets and the item log. A page is built from its own layout the
// first time it is shown and refreshed at every showing; hidden pages live until the screen closes.
#pragma once
#include "app/panels/base/PagedPanel.h"
#include "app/panels/base/ScriptPanel.h"
#include "host/EditBox.h"
#include "host/TextAtlas.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GuildPrayPage;
class GuildListPage;
class GuildApplyPage;
class GuildHongbaoPage;
class GuildLogPage;
class UITableView;

// A guild of the list, copied without its member maps; chartIndex is its 1-based place.
struct GuildSorted {
    std::string mName, mLeader, mGuildSeedId;
    int64_t mMemberNumber = 0, mLevelGuild = 0, entering = 0, mWarStatus = 0, mWarStartTime = 0;
    int64_t chartIndex = 0;
};

// The screen's state table, made anew at each opening and shared by its pages.
struct GuildState {
    host::WidgetPtr xmlPanel;
    std::vector<GuildSorted> mSortedGuilds;
    std::vector<nlohmann::json> mGuildApply;
    std::vector<nlohmann::ordered_json> mSelectedApplicants; // never filled: rows cannot be chosen
    int64_t mGuildLevel = 0;
    std::string myGuildName;
    bool isFirstInSelfGuild = false;
    int64_t mHongBaoVcoin = 0, mHongBaoNum = 0, mHongBaoTime = 0;
    std::vector<nlohmann::json> mHongBaoLogs;
    host::TextAtlasPtr mHongBaoGot;
    int64_t mGuildPrayIndex = 1;
    host::WidgetPtr xmlPagePray, xmlPageList, xmlPageApply, xmlPageHongbao, xmlPageLog;
};

class PanelGuild : public ScriptPanel {
public:
    static constexpr const char* kKey = "menu_guild";
    static constexpr const char* kModule = "PanelGuild";
    static constexpr const char* kPath = "gui.PanelGuild.onPanelData";

    struct TAG_GUILD {
        static constexpr int64_t GUILD_TITLE_NONE = 0;
        static constexpr int64_t GUILD_TITLE_TYPE_OUT = 100;
        static constexpr int64_t GUILD_TITLE_TYPE_ENTERING = 101;
        static constexpr int64_t GUILD_TITLE_TYPE_NORMAL = 102;
        static constexpr int64_t GUILD_TITLE_TYPE_ADV = 200;
        static constexpr int64_t GUILD_TITLE_TYPE_VICEADMIN = 300;
        static constexpr int64_t GUILD_TITLE_TYPE_ADMIN = 1000;
        static constexpr int64_t LIST_TYPE_ENTERING_MEMBER = 100;
        static constexpr int64_t LIST_TYPE_REAL_MEMBER = 101;
    };
    // Seconds a guild war counts down from its start.
    static constexpr int64_t GUILD_WAR_TIME = 1440;
    static constexpr bool noPray = false;

    static const std::vector<std::string>& pageKeys();
    static const std::vector<std::string>& tabKeys();

    // Help lines by key ("info", "pray", "hongbao"): a title line, then numbered lines.
    static std::vector<std::string> guildHint(const std::string& key);
    // The own title code; 100 without a guild name.
    static int64_t getMyGuildTitle();
    static bool hasGuild();
    static bool isGuildAdmin();
    static std::optional<std::string> getMyGuildName();
    // The network client's guild list by level, then member count, highest first.
    static std::vector<GuildSorted> getSortedGuilds();
    struct SortedMembers {
        std::vector<nlohmann::json> list;
        int64_t online = 0, total = 0;
    };
    // The own guild's applicants (100) or members above 100 (101), by title then level.
    static std::optional<SortedMembers> getSortedMemebrs(int64_t memberType, bool onlineOnly = false);
    // A numeric box over root's widget pName; empties lblName; onReturn gets the box at "return".
    static host::EditBoxPtr createNumInputEditBox(const host::WidgetPtr& root, const std::string& pName,
                                                  const std::string& lblName,
                                                  std::function<void(host::EditBox&)> onReturn);
    // Sets the text of root's label or button title of that name; nothing when there is none.
    static void setTextIn(const host::NodePtr& root, const std::string& name, const std::string& value);
    // Sends {"actionid": action, fields...} on the guild's script path (the pages are no script screens).
    static void sendAction(const std::string& action,
                           const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    static void checkAndDismissGuild();
    static void checkAndLeaveGuild(const std::string& guildName);

    PanelGuild();
    ~PanelGuild() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // Shows a page by key; the first showing builds it.
    void showPanelPage(const std::string& key);
    // The tabs' handler: tab key and touch phase.
    void pushTabButtons(const std::string& tab, host::TouchEventType phase);

    const std::string& currentPage() const { return m_current; }
    const GuildState& state() const { return *m_state; }
    GuildPrayPage* prayPage() const { return m_pray.get(); }
    // The member page's rows as drawn.
    const std::vector<nlohmann::json>& members() const { return m_members; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void initPageInfo(host::Widget& page);
    void openPageInfo();
    void onGuildInfo();
    void initPageMember(host::Widget& page);
    void openPageMember();
    void drawMembers();
    void fillMember(host::Widget& cell, int64_t row);

    std::shared_ptr<GuildState> m_state;
    std::unique_ptr<PagedPanel> m_pages;
    std::string m_current;
    std::unique_ptr<GuildPrayPage> m_pray;
    std::unique_ptr<GuildListPage> m_list;
    std::unique_ptr<GuildApplyPage> m_apply;
    std::unique_ptr<GuildHongbaoPage> m_hongbao;
    std::unique_ptr<GuildLogPage> m_log;
    host::WidgetPtr m_info, m_member;
    std::vector<nlohmann::json> m_members;
    bool m_onlineOnly = false;
};
