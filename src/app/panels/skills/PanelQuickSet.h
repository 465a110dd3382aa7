// The shortcut editor: a skills page (the skill positions of the shortcut bar) and an items page
// (the entries after them). A tap on a position picks it; a tap on a candidate (a held skill, a
// kind of item in the bag) then binds it there, and "清除" empties the picked position. Each change
// is sent at once, and the bar's EVENT_SET_SHORTCUT redraws the skill wheel and the potion slots.
#pragma once
#include "app/Const.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/base/PagedPanel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PanelQuickSet : public PanelModule {
public:
    static constexpr const char* kLayout = "uilayout/PanelQuickSet.uif";
    static constexpr const char* kSkillPage = "skill";
    static constexpr const char* kItemPage = "item";
    // The item entries that follow the skill positions: the editor shows and writes the first four.
    // The server keeps the normal attack's stand-in in the fifth; the potion slots show all six.
    static constexpr int kItemEntriesWritten = 4;
    static constexpr int kTypeItem = 1, kTypeSkill = 2;

    // A page's positions, its position buttons ("btn_skill1" ...) and its candidate list.
    struct PageInfo {
        const char* key;
        const char* layout;
        int first;
        int count;   // shown; the layout's buttons past it are hidden
        int written; // the first ones, which a tap picks
        int type;
        const char* buttonPrefix;
        const char* list;
    };
    static const PageInfo& skillPage();
    static const PageInfo& itemPage();

    // Held skill ids in id order; the bag's item kinds in the order of their first bag position.
    static std::vector<int32_t> skillCandidates();
    static std::vector<int32_t> itemCandidates();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;

    // The page on show and its picked position (0: none).
    std::string currentPage() const { return m_pages ? m_pages->current() : std::string(); }
    int pickedPosition() const { return m_picked; }

private:
    const PageInfo* shownPage() const;
    void bindPositions(host::Widget& page, const PageInfo& info);
    void showPage(host::Widget& page, const PageInfo& info);
    void pickPosition(int position);
    // Writes the picked position's record and sends the bar.
    void bind(int32_t param);
    void drawPositions();

    host::WidgetPtr m_root;
    std::unique_ptr<PagedPanel> m_pages;
    int m_picked = 0;
};
