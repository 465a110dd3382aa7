// The re-roll screen: the forging frame with two pages, re-roll (XiLianPage) and attribute
// inheritance (XiLianJiChengPage), without currency labels, shop or looping marks. Every rule of
// attribute, cost and outcome is the server's; the screen sends the chosen pieces and draws the
// pushes of type "PanelXiLian".
//
// "updateXiLian" goes to the re-roll page and "curJiChengEquip" to the inheritance page; each is
// ignored while its page is not shown. "successTransfer" clears the inheritance page when it is
// shown and plays kTransferEffect once on the frame whatever page is shown.
//
// Money changes are not listened to: nothing on the screen follows the purse (the inheritance cost
// is coloured when its push arrives).
//
// A page choice always lists the worn pieces again. Positions live in the screen: curXLPos for the
// re-roll page, the frame's Data (oldPos, oldTypeid, newPos, newTypeid) with oldEquipType for the
// inheritance page; each page forgets its own when it is removed.
#pragma once
#include "app/panels/forging/ForgeScreen.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

class PanelXiLian : public ForgeScreen {
public:
    static constexpr const char* kModule = "PanelXiLian";
    static constexpr const char* kPath = "gui.PanelXiLian.handlePanelData";
    static constexpr int kTabXiLian = 1, kTabJiCheng = 2;
    static constexpr int kTransferEffect = 50021;
    static constexpr host::Vec2 kTransferEffectAt{292, 300};
    // The frame's image that the inheritance page loads its background into.
    static constexpr const char* kFrameBackground = "img_jc_bg";
    static constexpr const char* kBackgroundPicture = "needload/img_dz_bg.jpg";

    // The 14 worn rows the worn list shows, in list order.
    static WornSlotTable roleEquipPos();
    static Config config();

    // The display name of an attribute index, or "" for an index without one.
    static std::string attrName(int64_t index);
    // A list by attribute index (a JSON list or object), or null for anything else.
    static const nlohmann::json* byIndex(const nlohmann::json& obj, const char* key);

    // What both pages share: the screen, and the attribute lines they draw.
    class AttrPage : public ForgeScreen::Page {
    public:
        AttrPage(PanelXiLian& screen, host::WidgetPtr root);
        PanelXiLian& xiLian() const { return m_xiLian; }

    protected:
        // "name:value" for each named attribute index of a pushed list by index (a JSON list, entry
        // n for index n, or an object keyed by the index's digits), in ascending index order.
        // Entries that are neither text nor number are skipped.
        static std::vector<std::string> attrLines(const nlohmann::json& values);
        // "name:min-max" for each named attribute index whose entry is an object, as attrLines
        // orders.
        static std::vector<std::string> rangeLines(const nlohmann::json& datas);
        // Labels prefix + 1 .. prefix + count show the lines, one each, and are shown; a label
        // without a line is emptied and hidden. Lines past count are dropped.
        void showLines(const std::string& prefix, const std::vector<std::string>& lines, int count) const;

    private:
        PanelXiLian& m_xiLian;
    };

    PanelXiLian();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The piece on the re-roll page; kEmptyPos while none.
    int32_t curXLPos = kEmptyPos;
    // The source's item sub-type on the inheritance page, while a source is placed.
    int32_t oldEquipType = 0;
};
