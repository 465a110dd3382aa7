// The per-index level screens: a few numbered indexes, each raised one level at a time, and a suit
// whose tier in force is the lowest level among them. The screen asks for the list when it opens
// and for one index's detail when the player chooses it; the server pushes every level, attribute,
// cost and red dot that is drawn. Three screens share this class, each described by one member row:
// the beads (cells cloned into a one-column view), the holy costume (the same in two columns, with
// its own red-dot rule) and the eight trigrams (eight fixed icons of the layout).
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "host/ListView.h"
#include "host/ScrollView.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IndexLevelScreen : public ScriptPanel {
public:
    enum class Kind {
        Beads,       // cells in one column; every cell dot follows each detail reply
        HolyCostume, // cells in two columns; a cell dot only goes out, when its piece is chosen
        Trigrams,    // the icons gua_1 to gua_8; the whole list is drawn again after each detail
    };

    struct Member {
        std::string module; // registry key, push type and layout name
        Kind kind = Kind::Beads;
        std::string background;             // holds the icon view, the cost row and the suit overlay
        std::string suitButton, upButton;   // open the suit overlay, raise the chosen index
        std::string cellFolder, nameFolder; // cell pictures: folder + icon + ".png"
        std::string suitPicture, suitTitle; // sprite frames of the suit overlay
        float suitListWidth = 0, suitListHeight = 0;
        std::string tierPrefix, tierSuffix; // the tier header: prefix + tier + suffix
        host::Vec2 costAt;                  // the cost row's centre in the background
    };

    // The icon view: cells stand from its top down, a row every rowStep; its content is never grown.
    static constexpr float kViewWidth = 260, kViewHeight = 684;
    static constexpr float kViewX = 80, kViewY = 76;
    static constexpr float kFirstRowTop = 700;
    static constexpr float kBeadRowStep = 130, kCostumeRowStep = 131;
    static constexpr int kTrigrams = 8;
    static constexpr int kAttrRows = 4;
    // The suit overlay: above everything in the background; rows of texts.
    static constexpr int kSuitZOrder = 10;
    static constexpr float kSuitRowWidth = 300, kSuitRowHeight = 35, kSuitTopGap = 10, kSuitRowGap = 10;
    static constexpr float kSuitFontSize = 20;
    static constexpr int64_t kSuitLit = 0xFCD2A4, kSuitValue = 0x00FF00, kSuitGrey = 0x7A7A7A;

    static constexpr const char* kIconView = "iconScrollView";
    static constexpr const char* kCostRow = "itemLayout";
    static constexpr const char* kSuitPanel = "tzsxPanel";
    static constexpr const char* kSuitList = "tzsxList";

    static const std::vector<Member>& members();
    static const Member* member(std::string_view module);
    // Makes the screen of a member; the module must be a member's.
    static PanelFactory factory(std::string_view module);

    explicit IndexLevelScreen(const Member& member);

    host::WidgetPtr initView(const NotifyEvent& record) override;

    const Member& memberRow() const { return m_member; }
    // The smallest level among the indexes; nothing without any.
    std::optional<double> lowestLevel() const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    struct Record {
        std::string icon;
        bool iconSafe = false;
        std::optional<int64_t> type; // trigrams: 1 to 8, else the record is skipped
        double level = 0;
    };

    bool hasRecord(int64_t index) const;
    bool flag(int64_t index) const;
    bool isCells() const { return m_member.kind != Kind::Trigrams; }

    void openData(const nlohmann::json& body);
    void indexData(const nlohmann::json& body);
    // The cells of the bead and holy costume screens; the costume's own name for the same
    // drawing is initHolyCostume, whose differences follow the member row.
    void initDreamDzi();
    void initDreamDziRed();
    void baguaOpenRefresh();
    void choose(int64_t index);
    void refreshChoose();
    void refreshCurAtt();
    void drawCost();
    void showSuitElement();
    void fillSuitList(host::ListView& list);

    const Member& m_member;
    int64_t m_index = 1;
    std::vector<Record> m_datas;
    nlohmann::json m_redData;
    nlohmann::json m_suitAttrs;
    nlohmann::json m_curBuffinfo, m_nextBuffinfo, m_items;
    std::vector<std::weak_ptr<host::Widget>> m_icons;
    std::weak_ptr<host::ScrollView> m_iconScrollView;
    std::weak_ptr<host::Widget> m_itemLayout;
    std::weak_ptr<host::Widget> m_tzsxPanel;
};
