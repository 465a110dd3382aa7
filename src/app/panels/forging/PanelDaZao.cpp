/*
 * Sets up the forging frame for combining pieces and splitting them again, leaving the work on a
 * piece to two pages. The constructor hands the frame its configuration and then registers the
 * pushes. Opening resets the combine choice, lets the frame build its view, and then fills in this
 * screen's own controls. Tab taps switch pages through the frame, and pushes reach whichever page
 * it has on show.
 */
#include "app/panels/forging/PanelDaZao.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/panels/forging/ChaifenPage.h"
#include "app/panels/forging/ShengshiPage.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/TouchGroup.h"

#include <array>

namespace {

constexpr WornSlotRow daZaoRow(int32_t pos, int etype) {
    return WornSlotRow{pos, {}, etype, false, {}};
}

constexpr std::array<WornSlotRow, 10> kDaZaoRoleEquipPos = [] {
    namespace C = Const;
    return std::array<WornSlotRow, 10>{{
        daZaoRow(C::ITEM_WEAPON_POSITION, C::EQUIP_TAG::WEAPON),
        daZaoRow(C::ITEM_CLOTH_POSITION, C::EQUIP_TAG::CLOTH),
        daZaoRow(C::ITEM_GLOVE1_POSITION, C::EQUIP_TAG::GLOVE),
        daZaoRow(C::ITEM_RING1_POSITION, C::EQUIP_TAG::RING),
        daZaoRow(C::ITEM_BOOT_POSITION, C::EQUIP_TAG::BOOT),
        daZaoRow(C::ITEM_HAT_POSITION, C::EQUIP_TAG::HAT),
        daZaoRow(C::ITEM_NICKLACE_POSITION, C::EQUIP_TAG::NECKLACE),
        daZaoRow(C::ITEM_GLOVE2_POSITION, C::EQUIP_TAG::GLOVE),
        daZaoRow(C::ITEM_RING2_POSITION, C::EQUIP_TAG::RING),
        daZaoRow(C::ITEM_BELT_POSITION, C::EQUIP_TAG::BELT),
    }};
}();

} // namespace

WornSlotTable PanelDaZao::roleEquipPos() {
    return kDaZaoRoleEquipPos;
}

// The comparison is strict: with kMinGrade at 30, a piece of grade 30 is refused and one of 31
// passes. The null test comes first because the other two tests read the configuration.
bool PanelDaZao::eligible(const NetItem& item) {
    const ItemCfg* cfg = ItemConfig.GetConfig(item.mTypeID);
    return cfg && game::isEquipMent(cfg->Type) && cfg->Frame > kMinGrade;
}

ForgeScreen::Config PanelDaZao::config() {
    Config c;
    c.channel = {kModule, kPath, {}, "actionid"};
    c.roleEquipPos = roleEquipPos();
    // Only this screen makes these pages, so the screen they are given is this one.
    c.pages = {[](ForgeScreen& s) { return ShengshiPage::make(static_cast<PanelDaZao&>(s)); },
               [](ForgeScreen& s) { return ChaifenPage::make(static_cast<PanelDaZao&>(s)); }};
    c.pickerCells = kPickerCells;
    c.shop = true;
    return c;
}

PanelDaZao::PanelDaZao() : ForgeScreen(config()) {
    for (const char* cmd : {"updateShengshi", "dazaoSucess"})
        routeToPage(cmd);
    // Registered by hand rather than with routeToPage, because the effect has to play even when
    // there is no page to take the push.
    on("chaifenSucess", [this](const nlohmann::json& body) {
        if (page())
            page()->onPush("chaifenSucess", body);
        playOnFrame(kSplitEffect, kSplitEffectAt);
    });
}

host::WidgetPtr PanelDaZao::initView(const NotifyEvent& record) {
    // Before the frame makes the first page, which reads the choice.
    m_choice = Choice{};
    auto root = ForgeScreen::initView(record);
    if (!root)
        return nullptr;
    // A balance that has not been set reads as 0.
    setText("lblVcoin", util::numberText(NetClient.mCharacter.mVCoin.value_or(0)));
    if (auto group = find<host::TouchGroup>(kTabGroup)) {
        // The listener holds a bare this, so it also carries a weak reference to a token the
        // screen owns. Once the screen is destroyed the lock fails, and a late tap returns before
        // this is used.
        std::weak_ptr<int> alive = m_alive;
        group->addTabEventListener([this, alive](host::TouchGroup&, host::Button& tab) {
            if (!alive.lock())
                return;
            if (tab.getName() == kTabShengshiButton)
                showPage(kTabShengshi);
            else if (tab.getName() == kTabChaifenButton)
                showPage(kTabChaifen);
        });
    }
    util::asyncload(root, "panel_bg", kBackground);
    // No tap has happened yet at opening, so the button of the first page is highlighted here.
    if (auto button = find<host::Widget>(kTabShengshiButton))
        button->setHighlighted(true);
    return root;
}
