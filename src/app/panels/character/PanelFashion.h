// The role screen: a frame with the worn equipment around the character's looks (main set, or the
// vice set with its four views) and three pages behind a tab bar: the role page (bars, fight power,
// attribute rows), the fashion page and the mount page. The frame and the role page send nothing;
// they read the network client's mirror and the own avatar. The two look pages talk to their
// scripts through the frame (FashionPage).
#pragma once
#include "app/panels/base/PagedPanel.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/base/WornSlots.h"
#include "app/panels/character/FashionPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UILoadingBar;
class UITableView;

class PanelFashion : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelFashion";
    static constexpr const char* kPath = "gui.PanelFashion.onOpenPanel";
    // The keys of the pages, in tab order: tab n shows key n.
    static const std::vector<std::string>& pageKeys();

    // The halo of a worn slot without a graded item, and the offset of a grade.
    static constexpr int kHaloPlain = 65077;
    static constexpr int kHaloBanner = 65077 - 3;
    static constexpr int kPointEffect = 80060;
    // What the figure shows without cloth or weapon.
    static constexpr int64_t kBareBody = 11100002;
    static constexpr int64_t kBareWeaponMale = 11100012, kBareWeaponFemale = 11110012;
    static constexpr int kAttrCount = 14;

    // One attribute row: its label and its value text.
    struct Row {
        std::string label, value;
        bool operator==(const Row&) const = default;
    };

    // The 26 worn rows: row n fills the block "equip_<n>"; no halo (chosen when the frame is built).
    static WornSlotTable equipInfo();
    // The halo of the slot at a worn position as the worn item makes it now.
    static int haloOf(int32_t pos);
    // The attribute rows as the mirror and the own avatar give them now.
    static std::vector<Row> attrRows();
    // The lines of the help box over the attribute list.
    static std::vector<std::string> attrDespLines();

    PanelFashion();
    ~PanelFashion() override;
    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Shows page `index` (from 1); an index without a page does nothing.
    void showPanelPage(int64_t index);
    // The body, wing, weapon and bamboo-hat pictures together; the shield keeps its state.
    void showInnerLooks(bool visible);
    void updateInnerLooks();
    void updateEquips();
    // Without animate the three bars are set at once; with it HP and MP move to their values.
    void updateHpMp(bool animate);
    void updateAvatarAttr();

    bool mainEquipsShown() const { return m_showMainEquips; }
    // The page on show ("" for none) and a built page's root.
    std::string currentPage() const;
    host::WidgetPtr pageRoot(const std::string& key) const;
    FashionPage* lookPage(FashionPage::Kind kind) const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    host::WidgetPtr buildRolePage();
    void initPageRole(host::Widget& page);
    host::WidgetPtr buildLookPage(FashionPage::Kind kind);
    FashionPage::Frame pageFrame();
    void applyEquipSet();
    void showView(const char* box, bool looks);
    void pushTabButtons(int64_t tag);
    void setLook(std::size_t which, const std::string& folder, std::optional<int64_t> id);
    void updateInnerPower();
    void showFightPoint();

    host::WidgetPtr m_root, m_roleLayout;
    std::shared_ptr<PagedPanel> m_pages;
    std::unique_ptr<FashionPage> m_fashion, m_zuoqi;
    std::shared_ptr<int64_t> m_selectedRow = std::make_shared<int64_t>(0);
    // Held weakly by the pages' callbacks: gone once the screen is.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_showMainEquips = true;
    bool m_looksShown = true;
    // The picture id each look picture last took (body, weapon, bamboo hat, shield).
    std::array<std::optional<int64_t>, 4> m_lastLook;
    // Rows read at the opening; the list's filler shares them.
    std::shared_ptr<std::vector<Row>> m_attrs = std::make_shared<std::vector<Row>>();
    std::weak_ptr<UILoadingBar> m_barHp, m_barMp, m_barPower;
    std::weak_ptr<UITableView> m_listAttr;
    std::weak_ptr<host::Widget> m_fightPoint;
};
