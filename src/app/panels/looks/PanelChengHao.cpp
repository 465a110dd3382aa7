/*
 * Draws the player's figure in layers, lists the titles from the server's list reply and sends the
 * wear, take-off and buy requests. Opening clears what the last opening left, builds tabs,
 * selection and layers, and ends by asking for the lists with "fresh". The reply goes to
 * setFashiondata, which stores both lists and selects the owned tab; ckickFashionTab then fills
 * the table. A tapped row goes through TryFashionShow to the title picture and the attribute text.
 * Filling and tapping both read shown(), which follows m_tab, so the tab has to be set before the
 * table is reloaded.
 */
#include "app/panels/looks/PanelChengHao.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/MainRole.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "core/MainAvatar.h"
#include "core/ScriptValue.h"
#include "host/Button.h"
#include "host/Log.h"
#include "host/Sprite.h"

#include <array>
#include <limits>
#include <utility>
#include <variant>

namespace {

constexpr const char* kChengHaoBackdrop = "needload/page_role_bg.jpg";
constexpr const char* kChengHaoRichKey = "PanelChengHao";
constexpr float kChengHaoAttrSize = 16;

struct ChengHaoLayer {
    const char* name;
    float x, y;
    int z;
};
constexpr std::array<ChengHaoLayer, 3> kChengHaoFigure{{
    {PanelChengHao::kWingLayer, 306, 330, 0},
    {PanelChengHao::kWeaponLayer, 306, 370, 3},
    {PanelChengHao::kGarmentLayer, 306, 370, 2},
}};
constexpr float kChengHaoTitleX = 302, kChengHaoTitleY = 500;

// A pushed id as a whole number; anything else names no picture.
std::optional<int64_t> chengHaoWholeId(const nlohmann::json& entry) {
    return ScriptPanel::whole(entry, "id");
}

// A whole number from a ghost attribute; an attribute the server has not set reads as 0.
std::optional<int64_t> chengHaoWholeAttr(const core::Value& v) {
    if (core::isNothing(v))
        return int64_t(0);
    if (const auto* i = std::get_if<int64_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return util::wholeNumber(*d);
    // None is kept apart from 0: 0 means no such look, while none is a value that could not be
    // read, which initWing and initCloth log before they clear the layer.
    return std::nullopt;
}

// The avatar is held weakly and may be gone; the caller then gets an empty value.
core::Value chengHaoAttr(int index) {
    auto avatar = MainRole.state._mainAvatar.lock();
    return avatar ? avatar->NetAttr(index) : core::Value{};
}

// The icon of the item worn at a position; none for an empty slot or an item without configuration.
std::optional<int64_t> chengHaoIconAt(int32_t pos) {
    if (!NetClient.getNetItem(pos))
        return std::nullopt;
    const ItemCfg* cfg = NetClient.getItemCfgByPos(pos);
    return cfg ? std::optional<int64_t>(cfg->IconId) : std::nullopt;
}

// chengHaoLook("cloth", 10000001) gives "stateitem/cloth/10000001.png".
std::string chengHaoLook(const char* folder, int64_t id) {
    return std::string("stateitem/") + folder + "/" + std::to_string(id) + ".png";
}

void chengHaoShow(const host::NodePtr& root, const char* name, bool shown) {
    if (auto n = HudPart::find<host::Widget>(root, name))
        n->setVisible(shown);
}

} // namespace

// The two zeros are part of the file name, not of the id: title 12 has the picture
// "stateitem/chenghao/1200.png".
std::string PanelChengHao::titlePicture(int64_t id) {
    return "stateitem/chenghao/" + std::to_string(id) + "00.png";
}

// Every push type reaches the screen; only the list reply acts, whatever its type.
PanelChengHao::PanelChengHao() : ScriptPanel({kKey, kPath, {kEveryType}, "actionid"}) {
    on(kListCmd, [this](const nlohmann::json& body) { setFashiondata(body); });
}

host::WidgetPtr PanelChengHao::initView(const NotifyEvent& record) {
    (void)record;
    // The file records must be forgotten along with the lists: the new layers start empty, and a
    // remembered name equal to the wanted one would make setLayer return without loading anything.
    m_has.clear();
    m_preview.clear();
    m_tab = 0;
    m_selection.reset();
    m_wingFile.reset();
    m_garmentFile.reset();
    m_weaponFile.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    initPageFashion(root);
    return root;
}

void PanelChengHao::initPageFashion(const host::WidgetPtr& root) {
    util::asyncload(root, "page_role_bg", kChengHaoBackdrop);

    // Without the list widget m_selection stays null. The selected row then reads as 0, and the
    // wear and buy buttons do no more than ask for the lists.
    if (auto list = find<UITableView>("fashionList"))
        m_selection = std::make_unique<RowSelection>(list, [](host::Widget& cell, bool selected) {
            chengHaoShow(cell.shared_from_this(), "img_selected", selected);
        });
    if (auto tab = find<UITab>("tabhfashion")) {
        tab->setItemMargin(0);
        tab->setTabRes("btn_fashion", "btn_fashion_sel");
        // The bar's own binding plays nothing: a tapped tab clicks, a reply's choice of the owned tab
        // does not.
        tab->addTabEventListener([this](host::Button& sender) {
            if (!m_pushTab && GameEvent::links.playEffect)
                GameEvent::links.playEffect("sound/click.mp3");
            ckickFashionTab(sender.getTag());
        });
    }
    bindButtons();
    // No tab is chosen before the first reply, so the action buttons stay hidden until
    // ckickFashionTab shows those of its tab.
    for (const char* name : {"btn_dress", "btn_off", "btn_buy"})
        chengHaoShow(root, name, false);

    // The sprites start empty and are named here because setLayer finds them by name. This has to
    // come before initWing and initCloth, which would otherwise find no layer and draw nothing.
    for (const ChengHaoLayer& l : kChengHaoFigure) {
        auto sprite = host::Sprite::create();
        sprite->setName(l.name);
        sprite->setPosition(l.x, l.y);
        root->addChild(sprite, l.z);
    }
    initWing();
    initCloth();

    send("fresh");
}

void PanelChengHao::bindButtons() {
    // Taking off needs no selected row and sends no title, unlike wearing and buying.
    if (auto off = find("btn_off"))
        GameEvent::addClickEventListener(off, [this](host::Widget&) { send("off"); });
    if (auto dress = find("btn_dress"))
        GameEvent::addClickEventListener(dress, [this](host::Widget&) { ckickDressFashionButton(); });
    if (auto buy = find("btn_buy"))
        GameEvent::addClickEventListener(buy, [this](host::Widget&) { ckickBuyFashionButton(); });
}

// Returns a reference so that setLayer can update the record in place. Names are compared by their
// text, and any name other than wing or weapon means the garment.
std::optional<std::string>& PanelChengHao::fileOf(std::string_view layer) {
    return layer == kWingLayer ? m_wingFile : (layer == kWeaponLayer ? m_weaponFile : m_garmentFile);
}

// With showOnArrival the layer is hidden while its new picture loads, so the old look does not
// stand in for it. The garment passes false and keeps the old picture until the new one is there,
// so the figure is not left without a body.
void PanelChengHao::setLayer(const char* layer, const std::optional<std::string>& file, bool showOnArrival) {
    auto root = view();
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(root ? root->getChildByName(layer) : nullptr);
    if (!sprite)
        return;
    std::optional<std::string>& current = fileOf(layer);
    // The record is cleared too, so that asking for the same file later loads it again. The
    // pending load is dropped before the texture is emptied, or a late picture could fill the
    // cleared layer.
    if (!file) {
        current.reset();
        util::dropLatePicture(sprite);
        sprite->setTexture("");
        if (showOnArrival)
            sprite->setVisible(false);
        return;
    }
    if (current == file)
        return;
    // Recorded before the load starts, so a second request for the same file stops at the
    // comparison above even while the first is still loading.
    current = file;
    if (showOnArrival)
        sprite->setVisible(false);
    // A later file takes the layer while this one loads.
    util::loadLatePicture(sprite, *file, showOnArrival ? util::revealPicture : util::showPicture);
}

void PanelChengHao::initWing() {
    const std::optional<int64_t> wing = chengHaoWholeAttr(chengHaoAttr(Const::net_wing));
    if (!wing) {
        host::log("PanelChengHao: the wing look is no whole number, no wing drawn");
        setLayer(kWingLayer, std::nullopt, true);
        return;
    }
    // Look 20004 becomes 20004 - 20001 = 3 and loads "stateitem/wing/3.png"; 0, which is also what
    // an unset attribute reads as, clears the layer.
    setLayer(kWingLayer, *wing > 0 ? std::optional<std::string>(chengHaoLook("wing", *wing - kWingBase)) : std::nullopt,
             true);
}

void PanelChengHao::initCloth() {
    // A fashion garment lying in its slot hides the weapon, whatever the figure wears.
    if (NetClient.getNetItem(Const::ITEM_FASHION_CLOTH_POSITION)) {
        setLayer(kWeaponLayer, std::nullopt, true);
    } else {
        const std::optional<int64_t> weapon = chengHaoIconAt(Const::ITEM_WEAPON_POSITION);
        setLayer(kWeaponLayer, weapon ? std::optional<std::string>(chengHaoLook("weapon", *weapon)) : std::nullopt,
                 true);
    }

    // The garment is chosen in order: the fashion look, the icon of the armour worn, the bare
    // body. An unreadable fashion value clears the layer and stops here; it does not fall back to
    // the armour.
    const std::optional<int64_t> fashion = chengHaoWholeAttr(chengHaoAttr(Const::net_fashion));
    if (!fashion) {
        host::log("PanelChengHao: the fashion look is no whole number, no garment drawn");
        setLayer(kGarmentLayer, std::nullopt, false);
        return;
    }
    if (*fashion > 0) {
        setLayer(kGarmentLayer, chengHaoLook("fashion", *fashion), false);
        return;
    }
    if (const std::optional<int64_t> cloth = chengHaoIconAt(Const::ITEM_CLOTH_POSITION)) {
        setLayer(kGarmentLayer, chengHaoLook("cloth", *cloth), false);
        return;
    }
    // An unreadable gender compares unequal to 200, so it gets the same body as every gender other
    // than male.
    const std::optional<int64_t> gender = chengHaoWholeAttr(chengHaoAttr(Const::net_gender));
    setLayer(kGarmentLayer, chengHaoLook("cloth", gender == kGenderMale ? kBareBodyMale : kBareBodyOther), false);
}

void PanelChengHao::setFashiondata(const nlohmann::json& body) {
    // Only the list reply gets here: any other screen's push leaves the tab and the selection as
    // they are. The wardrobe's look overview shares the cmd but never carries an owned list.
    if (!body.is_object() || !body.contains("Has"))
        return;
    // takeList adds to this count, so the one log line below covers both lists. Both are replaced
    // before the tab is selected, because selecting it fills the table from them.
    std::size_t noPicture = 0;
    m_preview = takeList(body, "Data", noPicture);
    m_has = takeList(body, "Has", noPicture);
    if (noPicture)
        host::log("PanelChengHao: " + std::to_string(noPicture) + " titles have no whole id and show no picture");
    if (auto tab = find<UITab>("tabhfashion")) {
        // The flag covers just this call, so the tab listener has to run inside setSelectedTab for
        // the click sound to be held back.
        m_pushTab = true;
        tab->setSelectedTab(kOwnedTab);
        m_pushTab = false;
    } else {
        ckickFashionTab(kOwnedTab);
    }
}

// A missing list field gives an empty list. Entries are kept whole, since their attribute text is
// read on a tap and the entry itself goes back to the server on wear or buy.
std::vector<nlohmann::json> PanelChengHao::takeList(const nlohmann::json& body, const char* field,
                                                    std::size_t& noPicture) {
    std::vector<nlohmann::json> out;
    const nlohmann::json* entries = list(body, field);
    if (!entries)
        return out;
    std::size_t dropped = 0;
    for (const auto& e : *entries) {
        // An entry without an id, or with a null one, names no title.
        if (!e.is_object())
            continue;
        if (auto id = e.find("id"); id == e.end() || id->is_null())
            continue;
        // The cap counts kept entries, so skipped ones take no room. Going on through the rest
        // gives the log the full number dropped.
        if (out.size() >= Const::CAP::lookEntries) {
            ++dropped;
            continue;
        }
        if (!chengHaoWholeId(e))
            ++noPicture;
        // An entry whose id is no whole number still gets its row, without a picture, and tapping
        // it does nothing.
        out.push_back(e);
    }
    if (dropped)
        m_capLog.dropped(std::string("PanelChengHao ") + field, dropped, util::Dropped::Newest);
    return out;
}

void PanelChengHao::ckickFashionTab(int tab) {
    if (tab != kOwnedTab && tab != kShopTab)
        return;
    // A row number belongs to one list: row 3 of the owned titles is another title than row 3 of
    // the shop.
    if (m_selection)
        m_selection->clear();
    auto root = view();
    for (const char* name : {"btn_dress", "btn_off", "btn_buy"})
        chengHaoShow(root, name, false);
    m_tab = tab;
    if (tab == kOwnedTab) {
        chengHaoShow(root, "btn_dress", true);
        chengHaoShow(root, "btn_off", true);
    } else {
        chengHaoShow(root, "btn_buy", true);
    }
    if (auto list = find<UITableView>("fashionList"))
        reloadList(*list, static_cast<int64_t>(shown().size()),
                   [this](host::Widget& cell, int64_t row) { fillCell(cell, row); });
}

// Rows count from 1 and the vector from 0, so row 1 is entries[0].
void PanelChengHao::fillCell(host::Widget& cell, int64_t row) {
    const std::vector<nlohmann::json>& entries = shown();
    if (row < 1 || static_cast<uint64_t>(row) > entries.size())
        return;
    const std::optional<int64_t> id = chengHaoWholeId(entries[static_cast<std::size_t>(row - 1)]);
    auto self = std::static_pointer_cast<host::Widget>(cell.shared_from_this());
    if (auto icon = HudPart::find<host::Widget>(self, "icon")) {
        auto picture = std::dynamic_pointer_cast<host::Sprite>(icon->getChildByName("img_ch"));
        // The sprite is made once per cell and found by name on later fills; otherwise a reused
        // cell would gather one picture on top of another.
        if (!picture) {
            picture = host::Sprite::create();
            picture->setName("img_ch");
            picture->setPosition(0, 0);
            icon->addChild(picture);
        }
        // The cell may have shown another title before it scrolled here.
        const bool drawn = id && *id > 0;
        picture->setTexture(drawn ? titlePicture(*id) : std::string());
        picture->setVisible(drawn);
    }
    chengHaoShow(self, "img_selected", false);
    chengHaoShow(self, "hasDress", false);
    // Comes after the frame was hidden, so that the selection has the last word on it when a
    // selected row scrolls back into view.
    if (m_selection)
        m_selection->onFill(cell, row);
    cell.setTouchEnabled(true);
    UIRedPoint::addUIPoint(self, [this, row](host::Widget&, host::TouchEventType) { TryFashionShow(row); });
}

void PanelChengHao::TryFashionShow(int64_t row) {
    const std::vector<nlohmann::json>& entries = shown();
    if (row < 1 || static_cast<uint64_t>(row) > entries.size())
        return;
    const nlohmann::json& entry = entries[static_cast<std::size_t>(row - 1)];
    const std::optional<int64_t> id = chengHaoWholeId(entry);
    if (!id || *id <= 0)
        return;
    // Trying on changes the local picture and sends nothing. An entry with an unusable id has
    // already returned above, so the earlier selection and text stay.
    tryOnFashion(*id);
    if (m_selection)
        m_selection->select(row);
    if (auto rich = find<UIRichLabel>("buy_rich_text"))
        rich->setRichLabel(text(entry, "attr"), std::string(kChengHaoRichKey), kChengHaoAttrSize);
}

void PanelChengHao::tryOnFashion(int64_t id) {
    auto root = view();
    if (!root)
        return;
    if (auto old = root->getChildByName(kTitleLayer))
        old->removeFromParent();
    // A new sprite replaces the old one, and the name lets the next call find and remove it.
    auto title = host::Sprite::create(titlePicture(id));
    title->setName(kTitleLayer);
    title->setPosition(kChengHaoTitleX, kChengHaoTitleY);
    root->addChild(title, 0);
}

void PanelChengHao::ckickDressFashionButton() {
    const int64_t row = curFashionListIndex();
    // The row number counts in the list being shown, so it may index m_has while the owned tab is
    // open and no other time. With no row selected just the refresh goes out.
    if (row > 0 && m_tab == kOwnedTab && static_cast<uint64_t>(row) <= m_has.size())
        send("use", {{"id", m_has[static_cast<std::size_t>(row - 1)]}});
    send("fresh");
}

void PanelChengHao::ckickBuyFashionButton() {
    const int64_t row = curFashionListIndex();
    // The same check for the shop list: the tab decides which vector the row number belongs to.
    if (row > 0 && m_tab == kShopTab && static_cast<uint64_t>(row) <= m_preview.size())
        send("buy", {{"id", m_preview[static_cast<std::size_t>(row - 1)]}});
    send("fresh");
}
