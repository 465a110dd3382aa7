/*
 * Runs the two look pages, fashion and mount, with one implementation; what differs between them
 * sits in a table of traits. FashionPage is a thin owner of a shared Impl, and the callbacks given
 * to widgets and events hold only weak pointers to it. The order is make, which loads the layout,
 * then init, which wires the widgets and asks for the overview, then open, which picks a tab and
 * fills the attributes. Pushes arrive through onPush and fill the overview, which is both the list
 * of one tab and the filter for the owned looks of the other. Selecting a row tries its look on
 * the figure, and a tab change, an item change or an avatar change returns the figure to the own
 * look.
 */
#include "app/panels/character/FashionPage.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/CellLayout.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/Capped.h"
#include "app/util/Effects.h"
#include "app/util/Format.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Log.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

// What differs between the two pages.
struct FashionPageTraits {
    // Compared with the frame's current key, so that a page not in front ignores item changes.
    const char* key;
    const char* layout;
    // Where init sends "fresh" when the page is built; showPath and showAction make the request
    // that open sends each time.
    const char* buildPath;
    const char* showPath;
    const char* showAction;
    // A push must match both this type and overviewCmd to be taken as the page's overview.
    const char* overviewType;
    const char* overviewCmd;
    int slot; // the worn slot of the owned sub-tab
};

// The order matters: fashionPageTraits picks entry 0 for Fashion and entry 1 for any other kind.
constexpr std::array<FashionPageTraits, 2> kFashionPageTraitss{{
    {"fashion", "uilayout/PanelFashion_fashion.uif", "gui.PanelFashion.onOpenPanel", "item.chufa.getfashionlook",
     "reqfashionData", "PanelFashion", "getFashionPreview", Const::ITEM_FASHION_CLOTH_POSITION},
    {"zuoqi", "uilayout/PanelFashion_zuoqi.uif", "gui.PanelZuoqi.onOpenPanel", "item.chufa.getzuoqilook",
     "reqzuoqiData", "PanelZuoqi", "getZuoqiPreview", Const::ITEM_MOUNT_POSITION},
}};

const FashionPageTraits& fashionPageTraits(FashionPage::Kind kind) {
    return kFashionPageTraitss[kind == FashionPage::Kind::Fashion ? 0 : 1];
}

// The three fashion slots, whose items give the attribute rows.
constexpr std::array<int, 3> kFashionPageSlots{Const::ITEM_FASHION_CLOTH_POSITION, Const::ITEM_FASHION_WEAPON_POSITION,
                                               Const::ITEM_MOUNT_POSITION};

// Drawn as a "cloth" picture on the fashion page. On the mount page the same number lies below
// kFashionPageMountBase, so there it gives no effect at all.
constexpr int kFashionPageBareBody = 11100002;
// The mount figure's effect id is its look number less this.
constexpr int64_t kFashionPageMountBase = 12986991;
constexpr const char* kFashionPageBackground = "needload/PanelAvatar/img_ditu3.png";
constexpr const char* kFashionPageEffect = "effect";
// Indexed by the job attribute less 100, so the order follows the job numbers 100, 101 and 102.
constexpr std::array<const char*, 3> kFashionPageJobs{"img_role_zhan", "img_role_fa", "img_role_dao"};

// One layer of the figure: the child's name under the root, where it stands, and its drawing
// order. The wing (1) lies behind the body (2), with shield (4) and weapon (5) in front.
struct FashionPagePicture {
    const char* name;
    host::Vec2 centre;
    int z;
};
constexpr FashionPagePicture kFashionPageWing{"img_wing", {308, 330}, 1};
constexpr FashionPagePicture kFashionPageBody{"img_role", {276, 300}, 2};
constexpr FashionPagePicture kFashionPageShield{"img_zuoshoudun", {306, 340}, 4};
constexpr FashionPagePicture kFashionPageWeapon{"img_weapon", {306, 370}, 5};

const std::vector<std::string>& fashionPageHelp() {
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=18>时装说明</font>",
        "1.\t穿戴时装即可获得该时装属性。",
        "2.\t限时类同款套装多次使用，剩余时间叠加。",
        "3.\t选中时装可预览时装形象，佩戴后可改变场景中角色形象。",
    };
    return lines;
}

// Reads an item type id from a pushed entry. The value passes through ScriptPanel::integer, so the
// text "1001" reads as 1001 and 7.9 as 7. Zero, negative numbers and anything above the 32-bit
// range give nothing, which makes the final cast lossless.
std::optional<int32_t> fashionPageTypeId(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object())
        return std::nullopt;
    auto it = entry.find(key);
    if (it == entry.end())
        return std::nullopt;
    auto id = ScriptPanel::integer(*it);
    if (!id || *id <= 0 || *id > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*id);
}

// The one look-up from an optional type id to its configuration; null stands for no id, an id that
// is not positive, or an item without configuration, so callers test only the pointer.
const ItemCfg* fashionPageCfg(std::optional<int32_t> typeId) {
    return typeId && *typeId > 0 ? ItemConfig.GetConfig(*typeId) : nullptr;
}

// The icon id of the item worn at a position, when it has a configuration with one.
std::optional<int64_t> fashionPageWornIcon(int position) {
    const ItemCfg* cfg = NetClient.getItemCfgByPos(position);
    if (!cfg || cfg->IconId <= 0)
        return std::nullopt;
    return cfg->IconId;
}

// Gives 0 when there is no main role, which callers take as no look; the text form below gives an
// empty string instead.
int64_t fashionPageAvatarAttr(int index) {
    auto role = game::GetMainRole();
    return role ? core::toInt(role->NetAttr(index)) : 0;
}

std::string fashionPageAvatarText(int index) {
    auto role = game::GetMainRole();
    return role ? core::toText(role->NetAttr(index)) : std::string();
}

// The body picture without a try-on: the fashion look shown, else the worn clothes, else bare.
std::pair<const char*, int64_t> fashionPageOwnBody() {
    // The folder goes with the number, since the same id may name a picture in either folder. The
    // mount page uses only the number.
    if (int64_t fashion = fashionPageAvatarAttr(Const::net_fashion); fashion > 0)
        return {"fashion", fashion};
    if (auto cloth = fashionPageWornIcon(Const::ITEM_CLOTH_POSITION))
        return {"cloth", *cloth};
    return {"cloth", kFashionPageBareBody};
}

// For example, folder "wing" and id 50000 give "stateitem/wing/50000.png".
std::string fashionPagePicturePath(const char* folder, int64_t id) {
    return std::string("stateitem/") + folder + "/" + std::to_string(id) + ".png";
}

void fashionPageSetText(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto t = HudPart::find<host::Text>(root, name))
        t->setString(value);
}

void fashionPageShow(const host::NodePtr& root, const std::string& name, bool shown) {
    if (auto w = HudPart::find<host::Node>(root, name))
        w->setVisible(shown);
}

} // namespace

// Holds the page's state and must be owned by a shared_ptr before weak() is used: weak_from_this
// gives an empty pointer otherwise, and every callback would silently do nothing. This is why the
// wiring is in init and not in a constructor.
struct FashionPage::Impl : std::enable_shared_from_this<FashionPage::Impl> {
    // One row of the look list: an owned look (with its position) or an overview entry.
    struct Row {
        // Empty for an overview entry whose id could not be read; such a row is listed but cannot
        // be tried on.
        std::optional<int32_t> typeId;
        // Set only for owned looks, and the test for them in fill. A negative position means the
        // look is worn.
        std::optional<int32_t> position;
        std::string name;
        std::string remark;
    };
    struct Overview {
        std::optional<int32_t> id;
        std::string name;
        std::string accessway;
    };

    Kind kind = Kind::Fashion;
    Frame frame;
    host::WidgetPtr root;
    std::optional<NetEventProxy> events;
    // The last overview pushed, in its order. Owned looks are listed only when their icon occurs
    // here.
    std::vector<Overview> overview;
    std::map<int32_t, int64_t> mountLooks; // type id -> look number, the first entry of an id
    std::vector<Row> rows;
    // Weak, so the page does not keep cells alive that the list has let go. fill keeps each cell
    // under one row only.
    std::map<int64_t, std::weak_ptr<host::Widget>> registry; // row number -> the cell that showed it last
    // The picture each look picture took last (none: cleared).
    std::optional<int64_t> weaponId, shieldId;
    // The whole path rather than the id, because a body comes from the "fashion" or the "cloth"
    // folder and a change of folder alone must load again.
    std::optional<std::string> bodyPath;
    std::set<std::string> clashLogged; // picture names whose clash with the layout was logged
    host::WidgetPtr attrModel;
    util::CapLog capLog;

    const FashionPageTraits& traits() const { return fashionPageTraits(kind); }
    std::weak_ptr<Impl> weak() { return weak_from_this(); }

    // Rows count from 1, so 0 means none selected. The number lives with the frame's owner;
    // without a pointer there, nothing is ever selected and writes are dropped.
    int64_t selected() const { return frame.selectedRow ? *frame.selectedRow : 0; }
    void setSelected(int64_t row) {
        if (frame.selectedRow)
            *frame.selectedRow = row;
    }

    // The page's own pair of count-down texts, else the one of the role screen.
    host::TextPtr countdownText(const std::string& name) const {
        if (auto own = HudPart::find<host::Text>(root, name))
            return own;
        return HudPart::find<host::Text>(frame.screenRoot.lock(), name);
    }

    void send(const std::string& path, std::string_view action, const nlohmann::ordered_json& fields) const {
        if (frame.send)
            frame.send(path, action, fields);
    }

    // ---- build and show
    void init() {
        util::asyncload(root, "page_role_bg", kFashionPageBackground, false);
        fashionPageSetText(root, "lbl_role_name", fashionPageAvatarText(Const::net_name));
        if (auto job = HudPart::find<host::ImageView>(root, "img_Job")) {
            // Job 100 gives index 0 and 102 gives 2. Without a main role the attribute is 0 and
            // the index -100, so the check leaves the layout's picture as it is.
            const int64_t index = fashionPageAvatarAttr(Const::net_job) - 100;
            if (index >= 0 && index < static_cast<int64_t>(kFashionPageJobs.size()))
                job->loadTexture(kFashionPageJobs[static_cast<size_t>(index)], host::TextureResType::Plist);
        }
        if (auto tab = HudPart::find<UITab>(root, "tabhfashion")) {
            tab->setItemMargin(0);
            tab->setTabColor(host::Color3B{255, 255, 255}, host::Color3B{255, 255, 255});
            tab->setTabRes("btn_red", "btn_red_sel", host::TextureResType::Plist);
            // Set before open picks a tab. The list is rebuilt by showTab, with the button's tag
            // as tab number.
            tab->addTabEventListener([w = weak()](host::Button& button) {
                if (auto self = w.lock())
                    self->showTab(button.getTag());
            });
        }
        if (auto info = HudPart::find<host::Widget>(root, "btn_info"))
            bindHoldTips(info, fashionPageHelp());
        // The count-down texts stay hidden until ownedRows finds a worn look to show them for.
        for (const char* name : {"lblleftstr", "lbllefttime"})
            if (auto t = countdownText(name))
                t->setVisible(false);
        // The overview comes back later through onPush; until then both tabs have no rows.
        send(traits().buildPath, "fresh", nlohmann::ordered_json::object());
        tryOn(std::nullopt);
        events.emplace(NetClient, root);
        // An event without a readable "pos" still refreshes the list, but not the attributes,
        // which need a known slot.
        events->addEventListener(std::string(Notify::EVENT_ITEM_CHANGE), [w = weak()](const NotifyEvent& e) {
            if (auto self = w.lock())
                self->itemChanged(ScriptPanel::integer(e.fields, "pos"));
        });
        events->addEventListener(std::string(Notify::EVENT_AVATAR_CHANGE), [w = weak()](const NotifyEvent&) {
            if (auto self = w.lock())
                self->tryOn(std::nullopt);
        });
    }

    void open() {
        // Tab 2 is the overview. Tab 1, the owned looks, depends on the overview having arrived.
        if (auto tab = HudPart::find<UITab>(root, "tabhfashion"))
            tab->setSelectedTab(2);
        const std::string guild = fashionPageAvatarText(Const::net_guild_name);
        fashionPageSetText(root, "lbl_guild_name", guild.empty() ? "暂无帮会" : guild);
        freshAttr();
        send(traits().showPath, traits().showAction, {{"params", nlohmann::ordered_json::object()}});
    }

    // ---- the list
    void showTab(int tab) {
        // Try-on, cell registry and selection are all reset before the rows change, since row
        // numbers mean something else in the new list. A tab other than 1 or 2 stops after the
        // reset and leaves the list's rows untouched.
        tryOn(std::nullopt);
        registry.clear();
        setSelected(0);
        if (tab == 1)
            ownedRows();
        else if (tab == 2)
            overviewRows();
        else
            return;
        reload();
    }

    // Builds the rows of the owned tab: the worn look first, then the matching ones of the fashion
    // depot. A look counts only when its icon is in the overview, so with an empty overview the
    // result is empty too.
    void ownedRows() {
        const int slot = traits().slot;
        std::map<int64_t, size_t> icons;
        for (size_t i = 0; i < overview.size(); ++i)
            if (const ItemCfg* cfg = fashionPageCfg(overview[i].id))
                icons.emplace(cfg->IconId, i);
        auto owned = [&](int32_t typeId) -> const ItemCfg* {
            const ItemCfg* cfg = fashionPageCfg(typeId);
            // The match is by icon, not by type id. If the overview lists type 5 with icon 900, an
            // owned item of type 8 with icon 900 is shown as well.
            return cfg && icons.count(cfg->IconId) ? cfg : nullptr;
        };
        rows.clear();
        auto countdown = countdownText("lbllefttime");
        // Stopped before anything else, or a count-down started for an earlier item would go on
        // writing over the text, even over that of a permanent look.
        if (countdown)
            countdown->stopAllActions();
        for (const char* name : {"lblleftstr", "lbllefttime"})
            if (auto t = countdownText(name))
                t->setVisible(false);
        if (const NetItem* worn = NetClient.getNetItem(slot)) {
            if (const ItemCfg* cfg = owned(worn->mTypeID)) {
                // The row takes the slot itself as its position, which is what the button later
                // hands to UndressItem.
                rows.push_back({worn->mTypeID, slot, cfg->Name, {}});
                for (const char* name : {"lblleftstr", "lbllefttime"})
                    if (auto t = countdownText(name))
                        t->setVisible(true);
                timeLeft(countdown, *worn);
            }
        }
        // The fashion depot is a fixed run of positions, so the walk is bounded whatever the map holds.
        auto it = NetClient.mItems.lower_bound(Const::ITEM_FASHIONDEPOT_BEGIN);
        const auto end = NetClient.mItems.lower_bound(Const::ITEM_FASHIONDEPOT_BEGIN + Const::ITEM_FASHIONSIZEE);
        for (; it != end; ++it) {
            const NetItem& item = it->second;
            // The depot mixes looks of several slots; only those that belong to this page's slot
            // are kept.
            if (!game::IsSameFashion(item.mTypeID, slot))
                continue;
            if (const ItemCfg* cfg = owned(item.mTypeID))
                rows.push_back({item.mTypeID, it->first, cfg->Name, {}});
        }
    }

    void overviewRows() {
        // No position marks the rows as not owned, so fill hides the dress button and shows the
        // access text as remark instead.
        rows.clear();
        for (const Overview& entry : overview)
            rows.push_back({entry.id, std::nullopt, entry.name, entry.accessway});
    }

    static void timeLeft(const host::TextPtr& label, const NetItem& item) {
        if (!label)
            return;
        // A duration of 0 means no limit. Otherwise the time left is creation plus duration less
        // the wall clock, summed in 64 bits: created at 1000 for 600 seconds, it gives 100 at 1500
        // and 0 at 1700.
        if (item.mLastTime == 0) {
            label->setString("永久");
            return;
        }
        // A time limit already passed shows zero once.
        const int64_t left =
            std::max<int64_t>(int64_t(item.mCreateTime) + int64_t(item.mLastTime) - host::Clock::wallSeconds(), 0);
        util::runCountDown(label, left, [](host::Node& node, int64_t seconds) {
            // The text is reached through the node passed in, so the callback holds no pointer to
            // the label it runs on. The seconds are clamped at 0 and multiplied by 1000 before
            // formatting.
            if (auto* text = dynamic_cast<host::Text*>(&node))
                text->setString(util::setTimeFormat(std::max<int64_t>(seconds, 0) * 1000, 6));
        });
    }

    void reload() {
        auto list = HudPart::find<UITableView>(root, "fashionList");
        if (!list)
            return;
        // Cells are filled from rows at the time the list asks for them, not from a copy, so rows
        // must be complete before this call and a change to them needs a reload.
        list->reloadData(static_cast<double>(rows.size()), [w = weak()](host::Widget& cell) {
            CellLayout::prepare(cell);
            if (auto self = w.lock())
                self->fill(cell, UITableView::entryIndexOf(cell));
        });
    }

    void fill(host::Widget& cell, int64_t index) {
        // The lower bound is tested first, so that a negative index cannot turn into a huge
        // unsigned one. An index outside the rows leaves the cell as prepared.
        if (index < 1 || static_cast<uint64_t>(index) > rows.size())
            return;
        // Copied, so the fill does not depend on the vector staying unchanged while the calls
        // below run.
        const Row row = rows[static_cast<size_t>(index - 1)];
        host::WidgetPtr self = std::static_pointer_cast<host::Widget>(cell.shared_from_this());
        const bool owned = row.position.has_value();
        // The sign of the position decides here and again in the click handler, so the title and
        // the action of the button agree.
        const bool worn = owned && *row.position < 0;
        if (auto icon = HudPart::find<host::Widget>(self, "icon")) {
            ItemSlotParam p;
            p.parent = icon;
            p.typeId = row.typeId;
            p.iconType = Const::ICONTYPE::NOTIP;
            // Without a type id there is nothing to try on, so the icon gets no callback. The
            // handler captures the id and row number by value and outlives this call.
            if (row.typeId)
                p.callBack = [w = weak(), id = *row.typeId, index] {
                    if (auto page = w.lock())
                        page->select(id, index);
                };
            // Also called for a row without an id, because a reused cell may still carry the item
            // of another row.
            UIItem::getItem(p);
        }
        fashionPageSetText(self, "itemname", row.name);
        if (auto dress = HudPart::find<host::Button>(self, "btn_dress")) {
            // For an overview row the button is only hidden. Its title and handler are set anew
            // when the cell next shows an owned look.
            dress->setVisible(owned);
            if (owned) {
                dress->setTitleText(worn ? "卸下" : "穿戴");
                GameEvent::addClickEventListener(dress,
                                                 [pos = *row.position, id = row.typeId.value_or(0)](host::Widget&) {
                                                     if (pos < 0)
                                                         NetClient.UndressItem(pos);
                                                     else
                                                         NetClient.BagUseItem(pos, id);
                                                 });
            }
        }
        fashionPageShow(self, "hasDress", worn);
        // Cells are reused while scrolling: a refill marks the cell when it now shows the selected row
        // and unmarks it otherwise, so the mark follows the row rather than the cell.
        fashionPageShow(self, "img_selected", index == selected());
        if (auto remark = HudPart::find<host::Text>(self, "lbl_fashion_remark")) {
            remark->setVisible(!owned);
            remark->setString(owned ? std::string() : row.remark);
        }
        cell.setTouchEnabled(true);
        UIRedPoint::addUIPoint(self,
                               [w = weak(), id = row.typeId.value_or(0), index](host::Widget&, host::TouchEventType) {
                                   // Rows without a usable id carry 0 and are ignored here, in
                                   // line with the icon, which has no callback for them.
                                   if (auto page = w.lock(); page && id > 0)
                                       page->select(id, index);
                               });
        // A reused cell leaves the row it showed before.
        for (auto it = registry.begin(); it != registry.end();)
            it = it->second.lock() == self ? registry.erase(it) : std::next(it);
        // Recorded last, after the cell's older entry has gone, so that cellOf never returns a
        // cell that now shows another row.
        registry[index] = self;
    }

    // Null for a row that has not been shown, whose cell was reused, or whose cell no longer
    // exists; callers then skip the mark and leave it to the next fill.
    host::WidgetPtr cellOf(int64_t row) const {
        auto it = registry.find(row);
        return it == registry.end() ? nullptr : it->second.lock();
    }

    // Tries the look on and moves the mark without reloading the list. The old row is unmarked
    // before the new one is marked, so choosing the same row twice leaves it marked. The number is
    // stored last because selected() must still give the old row until then.
    void select(int32_t typeId, int64_t row) {
        tryOn(typeId);
        if (int64_t old = selected(); old > 0)
            if (auto cell = cellOf(old))
                fashionPageShow(cell, "img_selected", false);
        if (auto cell = cellOf(row))
            fashionPageShow(cell, "img_selected", true);
        setSelected(row);
    }

    // ---- attributes
    void freshAttr() {
        auto list = HudPart::find<host::ListView>(root, "attrList");
        // Found before the first row: the rows are clones that carry its name.
        if (!attrModel)
            attrModel = HudPart::find<host::Widget>(root, "model");
        const host::WidgetPtr& model = attrModel;
        if (!list || !model)
            return;
        // Emptied on each run, so repeated calls replace the rows instead of adding to them.
        list->removeAllItems();
        std::vector<const ItemDesp*> held;
        // An empty slot or an item without a definition adds nothing. The three rows still appear,
        // as "0-0" when no slot counts.
        for (int slot : kFashionPageSlots)
            if (const NetItem* item = NetClient.getNetItem(slot))
                if (const ItemDesp* desp = NetClient.getItemDefByID(item->mTypeID))
                    held.push_back(desp);
        struct Sums {
            const char* label;
            int64_t low = 0, high = 0;
        };
        // The order is tied to the indexes used below: 0 takes the DC values, 1 the AC values and
        // 2 the MAC values. Two items with mDC 3 and 5 and mDCMax 7 and 9 show "8-16" in the first
        // row.
        std::array<Sums, 3> sums{{{"物理攻击："}, {"物理防御："}, {"魔法防御："}}};
        for (const ItemDesp* d : held) {
            sums[0].low += d->mDC;
            sums[0].high += d->mDCMax;
            sums[1].low += d->mAC;
            sums[1].high += d->mACMax;
            sums[2].low += d->mMAC;
            sums[2].high += d->mMACMax;
        }
        for (const Sums& s : sums) {
            host::WidgetPtr row = model->clone();
            if (!row)
                continue;
            // A clone takes over the model's visibility, and the model may be hidden in the
            // layout.
            row->setVisible(true);
            fashionPageSetText(row, "attrName", s.label);
            fashionPageSetText(row, "attrValue", std::to_string(s.low) + "-" + std::to_string(s.high));
            list->pushBackCustomItem(row);
        }
    }

    // ---- changes
    void itemChanged(std::optional<int64_t> pos) {
        // Only the page in front reacts; a frame without currentKey counts as not in front.
        if (!frame.currentKey || frame.currentKey() != traits().key)
            return;
        // Rebuilding the tab also drops the try-on and the selection, since an added or removed
        // item can shift the row numbers.
        if (auto tab = HudPart::find<UITab>(root, "tabhfashion"))
            showTab(tab->getCurIndex());
        if (pos && std::find(kFashionPageSlots.begin(), kFashionPageSlots.end(), *pos) != kFashionPageSlots.end())
            freshAttr();
    }

    void takeOverview(const nlohmann::json& body) {
        // Each push replaces the whole overview, so one without a "Data" array empties it.
        overview.clear();
        const nlohmann::json* data = nullptr;
        if (auto it = body.find("Data"); it != body.end() && it->is_array())
            data = &*it;
        if (data) {
            std::size_t bytes = 0, dropped = 0;
            for (const auto& entry : *data) {
                if (!entry.is_object())
                    continue;
                Overview o{fashionPageTypeId(entry, "id"), ScriptPanel::text(entry, "name"),
                           ScriptPanel::text(entry, "accessway")};
                // Dropped entries count as well, so once the text limit is passed every later
                // entry is dropped and the kept ones stay an unbroken start of the list. With a
                // limit of 100 and texts of 60, 50 and 10 bytes, only the first is kept.
                bytes += o.name.size() + o.accessway.size();
                if (overview.size() >= Const::CAP::lookEntries || bytes > Const::CAP::lookBytes) {
                    ++dropped;
                    continue;
                }
                overview.push_back(std::move(o));
            }
            if (dropped)
                capLog.dropped(std::string(traits().key) + " look overview", dropped, util::Dropped::Newest);
        }
        // The cloth slot is passed for both kinds because it is one of the attribute slots: the
        // list and the attributes are then refreshed together, if the page is in front.
        itemChanged(Const::ITEM_FASHION_CLOTH_POSITION);
    }

    void takeMountLooks(const nlohmann::json& body) {
        // Replaced as a whole, like the overview. The figure is not redrawn here; the new numbers
        // count from the next try-on.
        mountLooks.clear();
        auto it = body.find("data");
        if (it == body.end() || !it->is_array())
            return;
        std::size_t dropped = 0;
        for (const auto& entry : *it) {
            auto id = fashionPageTypeId(entry, "id");
            // Entries without a usable id or look number are skipped and are not part of the
            // dropped count, which covers only what the cap refuses.
            if (!id)
                continue;
            auto effect = entry.find("effect");
            // Look numbers are 32-bit; anything wider is malformed.
            auto look = effect == entry.end() ? std::nullopt : ScriptPanel::int32(*effect);
            if (!look)
                continue;
            // A repeated id passes even when the map is full, since emplace adds nothing for it:
            // with 7 mapped to 100, a later 7 with 200 leaves 100 in place.
            if (mountLooks.size() >= Const::CAP::lookEntries && !mountLooks.count(*id)) {
                ++dropped;
                continue;
            }
            mountLooks.emplace(*id, *look);
        }
        if (dropped)
            capLog.dropped("mount look list", dropped, util::Dropped::Newest);
    }

    // ---- figures
    void tryOn(std::optional<int32_t> typeId) {
        // Redraws the figure with the given look, or with the player's own when there is none.
        if (kind == Kind::Fashion)
            fashionFigure(typeId);
        else
            mountFigure(typeId);
    }

    // The sprite of a look picture, made the first time; null when the layout holds another kind
    // of node under its name (a sprite added beside it would be added again on every redraw).
    host::SpritePtr picture(const FashionPagePicture& p) {
        host::NodePtr found = root->getChildByName(p.name);
        if (auto sprite = std::dynamic_pointer_cast<host::Sprite>(found))
            return sprite;
        if (found) {
            // insert reports true only for a new name, so a clash is logged once per page and not
            // on every redraw.
            if (clashLogged.insert(p.name).second)
                host::log(std::string("look picture ") + p.name + ": the layout holds another node of that name");
            return nullptr;
        }
        auto sprite = host::Sprite::create();
        sprite->setName(p.name);
        sprite->setPosition(p.centre);
        root->addChild(sprite, p.z);
        return sprite;
    }

    void clear(const host::SpritePtr& sprite) {
        if (!sprite)
            return;
        // The pending load is dropped first; otherwise a picture still on its way could appear on
        // the sprite after it was cleared.
        util::dropLatePicture(sprite);
        sprite->setTexture("");
        sprite->setVisible(false);
    }

    // Loads the file in the background and shows it on the sprite once it has come, unless the
    // sprite has gone or has been given another file (or none) meanwhile: loads land in any order.
    void load(const host::SpritePtr& sprite, const std::string& path) {
        util::loadLatePicture(sprite, path, util::revealPicture);
    }

    // A look picture that keeps its picture while its id stays; no id clears it.
    void still(const host::SpritePtr& sprite, std::optional<int64_t>& last, std::optional<int64_t> id,
               const char* folder) {
        // Returns before touching the remembered id, so that it does not claim a picture no sprite
        // has.
        if (!sprite)
            return;
        if (!id) {
            clear(sprite);
            // Forgotten along with the picture, so that the same id loads again when it comes
            // back.
            last.reset();
            return;
        }
        if (last == id)
            return;
        last = id;
        load(sprite, fashionPagePicturePath(folder, *id));
    }

    void fashionFigure(std::optional<int32_t> typeId) {
        const bool fashionWorn = NetClient.getItemCfgByPos(Const::ITEM_FASHION_CLOTH_POSITION) != nullptr;
        std::optional<int64_t> weapon;
        // The worn weapon shows only with the own look and without a fashion cloth. In every other
        // case the empty id clears the sprite. The shield below has no such condition.
        if (!typeId && !fashionWorn)
            if (const ItemCfg* cfg = NetClient.getItemCfgByPos(Const::ITEM_WEAPON_POSITION))
                weapon = cfg->IconId;
        still(picture(kFashionPageWeapon), weaponId, weapon, "weapon");
        std::optional<int64_t> shield;
        if (const ItemCfg* cfg = NetClient.getItemCfgByPos(Const::ITEM_DUNPAI_POSITION))
            shield = cfg->IconId;
        still(picture(kFashionPageShield), shieldId, shield, "dunpai");

        // The bare body remains when the item tried on has no configuration or no icon.
        std::pair<const char*, int64_t> body{"cloth", kFashionPageBareBody};
        if (typeId) {
            if (const ItemCfg* cfg = fashionPageCfg(typeId); cfg && cfg->IconId > 0)
                body = {"fashion", cfg->IconId};
        } else {
            body = fashionPageOwnBody();
        }
        const std::string bodyFile = fashionPagePicturePath(body.first, body.second);
        // Only a changed path starts a load, so redraws caused by unrelated item changes do not
        // reload the body.
        if (bodyPath != bodyFile) {
            bodyPath = bodyFile;
            load(picture(kFashionPageBody), bodyFile);
        } else {
            picture(kFashionPageBody);
        }

        auto wing = picture(kFashionPageWing);
        int64_t look = fashionPageAvatarAttr(Const::net_wing);
        // Wing looks 70001 to 70014 use the pictures 50000 to 50013; other numbers are taken as
        // they are.
        if (look >= 70001 && look <= 70014)
            look -= 20001;
        if (look > 0)
            load(wing, fashionPagePicturePath("wing", look));
        else
            clear(wing);
    }

    // Shows the look as an animated effect on the body sprite, which is given no picture of its
    // own here.
    void mountFigure(std::optional<int32_t> typeId) {
        auto node = picture(kFashionPageBody);
        int64_t look = kFashionPageBareBody;
        if (typeId) {
            std::optional<int64_t> found;
            if (const ItemCfg* cfg = fashionPageCfg(typeId); cfg && cfg->IconId > 0)
                found = cfg->IconId;
            // A look number pushed by the server takes precedence over the item's icon id, and
            // without either the figure falls back to the bare number, which draws nothing.
            if (auto it = mountLooks.find(*typeId); it != mountLooks.end())
                found = it->second;
            look = found.value_or(kFashionPageBareBody);
        } else {
            look = fashionPageOwnBody().second;
        }
        if (!node)
            return;
        // Removed before the range test, so a look without an effect leaves the figure empty
        // instead of keeping the last mount. As an example, look 12986995 plays effect 4.
        util::removeEffect(node, kFashionPageEffect);
        // Looks at or below the base name no effect; compared before subtracting so that no look
        // number overflows.
        if (look > kFashionPageMountBase && look - kFashionPageMountBase <= std::numeric_limits<int>::max())
            util::addEffect(node, kFashionPageEffect, AVATAR_RES::EFFECT,
                            static_cast<int>(look - kFashionPageMountBase), util::OptionalPos{0.f, 0.f}, std::nullopt,
                            true);
    }
};

const char* FashionPage::key(Kind kind) {
    return fashionPageTraits(kind).key;
}

// Returns null when the layout cannot be loaded, so the caller must check. Nothing is sent or
// listened to until init runs.
std::unique_ptr<FashionPage> FashionPage::make(Kind kind, Frame frame) {
    auto root = UILayoutLoader::load(fashionPageTraits(kind).layout);
    if (!root)
        return nullptr;
    auto impl = std::make_shared<Impl>();
    impl->kind = kind;
    impl->frame = std::move(frame);
    impl->root = std::move(root);
    return std::unique_ptr<FashionPage>(new FashionPage(std::move(impl)));
}

FashionPage::FashionPage(std::shared_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// The root is shared with whoever called root() and may live longer than the page, so the
// listeners are removed here. They exist only once init has run, hence the check.
FashionPage::~FashionPage() {
    if (m_impl->events)
        m_impl->events->removeAllEventListeners();
}

FashionPage::Kind FashionPage::kind() const {
    return m_impl->kind;
}

host::WidgetPtr FashionPage::root() const {
    return m_impl->root;
}

void FashionPage::init() {
    m_impl->init();
}

void FashionPage::open() {
    m_impl->open();
}

void FashionPage::onPush(const std::string& type, const nlohmann::json& body) {
    if (!body.is_object())
        return;
    // A missing "cmd", or one that is neither text nor number, reads as empty and ends the push
    // here.
    const std::string cmd = ScriptPanel::text(body, "cmd");
    if (cmd.empty())
        return;
    const FashionPageTraits& traits = m_impl->traits();
    // Type and command must both match. The mount looks come under the type "Zuoqi", not the
    // page's overview type, and only the mount page takes them.
    if (type == traits.overviewType && cmd == traits.overviewCmd)
        m_impl->takeOverview(body);
    else if (m_impl->kind == Kind::Zuoqi && type == "Zuoqi" && cmd == "dress_fashion")
        m_impl->takeMountLooks(body);
}
