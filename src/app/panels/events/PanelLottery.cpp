/*
 * Runs the treasure hunt: draws, reward boxes, showcase, records and the depot the prizes land in.
 * Two tabs switch between the hunt view and a depot page that is built when first shown. Button
 * presses send requests and the server's pushes update labels, boxes and lists, while taking items
 * out of the depot works on the client's item table. The personal records are held in m_myRecords
 * and mirrored in the user store under the character's name, so that name must be read before the
 * store is touched.
 */
#include "app/panels/events/PanelLottery.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/base/RecordList.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/PushFields.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/Log.h"
#include "host/Text.h"
#include "host/Utf8.h"

#include <functional>
#include <span>
#include <utility>

namespace {

constexpr const char* kLotteryFrame = "needload/panel_lottery_bg.png";
constexpr const char* kLotteryHuntBg = "needload/panel_lottery_bg2.jpg";
constexpr const char* kLotteryTabNormal = "cangpin";
constexpr const char* kLotteryTabPressed = "shenmi";
constexpr const char* kLotteryBoxHalo = "btn_normal_light10";
constexpr float kLotteryHaloW = 75, kLotteryHaloH = 70;
constexpr const char* kLotteryEffectName = "spriteEffect";
constexpr float kLotteryEffectX = 33, kLotteryEffectY = 32;
constexpr int kLotteryTipsEnum = 6;
// Compared with "greater than": day 7 still gets the early caption of the recycle button, day 8
// the late one.
constexpr int kLotteryServerDayLate = 7;

constexpr const char* kLotteryNoMode = "<font color='#01ebff'>请选择勾选灵符或荣耀寻宝！             </font>";
constexpr const char* kLotteryBothModes = "<font color='#01ebff'>不可同时勾选灵符和荣耀寻宝！             </font>";

RecordListOptions lotteryRecordOptions() {
    RecordListOptions o;
    o.width = 300;
    o.height = 20;
    o.lineSpace = 2;
    o.fontSize = 18;
    o.margin = 2;
    o.cap = PanelLottery::kListRows;
    return o;
}

// The own character's name as the store keys it: bounded and without control characters.
std::string lotteryRoleName() {
    auto avatar = HudPart::mainAvatar();
    // Without a main avatar the name is empty, and the records are then neither read from nor
    // written to the store.
    return avatar ? pushfields::storeKey(core::toText(avatar->NetAttr(Const::net_name))) : std::string();
}

// Used for new personal records, for those read back from the store and for box tips, so an
// overlong stored line is shortened as well.
std::string lotteryClip(const std::string& line) {
    return host::utf8::clip(line, PanelLottery::kRecordBytes);
}

void lotteryAlert(const std::string& text) {
    NetClient.alertLocalMsg(text, "alert");
}

} // namespace

PanelLottery::PanelLottery() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("updateLotteryRecord", [this](const nlohmann::json& body) { updatePanel(body); });
    on("updateShowItems", [this](const nlohmann::json& body) { updateShowItems(body); });
    on("updateBoxsState", [this](const nlohmann::json& body) { updateBoxsState(body); });
    // Sorting is done through the network client with the depot's flag; the push body is not used.
    on("startSort", [](const nlohmann::json&) { NetClient.SortItem(kSortFlag); });
    on("showBoxTips", [this](const nlohmann::json& body) { showBoxTips(body); });
}

// Maps an item's banner to an effect id: 1 to 5 give 65076 to 65080, above 6 gives 60015, and 6, 0
// and negatives give 65078, the same as banner 3. The first test has to come first, or 0 and below
// would fall into the arithmetic.
int PanelLottery::showEffect(int64_t banner) {
    if (banner <= 0 || banner == 6)
        return 65078;
    if (banner <= 5)
        return static_cast<int>(65078 + banner - 3);
    return 60015;
}

// Null before initTabs() has made the pages; callers must also expect null while the depot page is
// not built.
host::WidgetPtr PanelLottery::bagPage() const {
    return m_pages ? m_pages->page(kBagPage) : nullptr;
}

host::WidgetPtr PanelLottery::initView(const NotifyEvent& record) {
    (void)record;
    // State of an earlier view is dropped before the new one loads. Clearing m_storeRead makes the
    // next record access read the store again, and the old page holder must not outlive the view
    // it was made for.
    m_roleName.clear();
    m_myRecords.clear();
    m_storeRead = false;
    m_serverDay = 0;
    m_noShowTip = m_openYunTie = m_openVcion = false;
    m_pages.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    // The two ticks share one handler through pointers to their flags. The flags are members, so
    // the pointers stay good after the loop; the name is copied into a string for the same reason.
    for (const auto& [name, flag] : {std::pair{"btnOneKey", &m_openYunTie}, std::pair{"btnOneKey1", &m_openVcion}}) {
        auto tick = find<host::Button>(name);
        if (!tick)
            continue;
        tick->setTitleText("");
        // Every phase: a press that ends off the box leaves the widget unhighlighted, so the
        // ticked look is put back to match the flag.
        UIRedPoint::addUIPoint(
            tick,
            [this, flag = flag, name = std::string(name)](host::Widget& sender, host::TouchEventType phase) {
                // Only a finished press changes the flag. A cancelled one restores the highlight:
                // with the mode ticked it is lit again, with the mode off it stays dark.
                if (phase == host::TouchEventType::Ended)
                    toggleMode(*flag, name);
                else if (phase == host::TouchEventType::Canceled)
                    sender.setHighlighted(*flag);
            },
            true);
    }
    events().addEventListener(std::string(Notify::EVENT_GAME_MONEY_CHANGE),
                              [this](const NotifyEvent&) { updateGameMoney(); });
    // Read once for this view; later reads and writes of the records use this key.
    m_roleName = lotteryRoleName();
    m_hunt = find("lotteryBglayer");
    if (auto bar = find<UILoadingBar>("bar"))
        bar->setLabelVisible(false);
    util::asyncload(root, "panelBg", kLotteryFrame);
    util::asyncload(root, "lotteryBg", kLotteryHuntBg);
    const std::pair<const char*, int> raised[] = {
        {"panelBg", kFrameZ}, {"imgTitle", kTitleZ}, {"panel_close", kCloseZ}};
    for (const auto& [name, z] : raised)
        if (auto w = find(name))
            w->setLocalZOrder(z);
    updateGameMoney();
    // The tabs come first because they create the page holder. initBtns() then binds what exists
    // in the hunt view; the depot's own buttons follow when that page is built.
    initTabs();
    initBtns();
    initBoxs();
    return root;
}

void PanelLottery::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // The stored records are shown at once, without waiting for the server's answer.
    updateMyLotteryRecord();
    send("reqShowItems", {{"params", nlohmann::json::object()}});
}

void PanelLottery::updateGameMoney() {
    const NetCharacter& c = NetClient.mCharacter;
    setText("labVcion", util::numberText(c.mVCoin.value_or(0)));
    setText("lblBMoney", util::numberText(c.mGameMoneyBind.value_or(0)));
}

// --- tabs and pages

void PanelLottery::initTabs() {
    // The page loads its layout when built, is placed and bound in initPage, and refills its grid
    // and asks for a sort when opened. Keeping the grid out of initPage lets a later opening show
    // the items held by then.
    PagedPanel::Page bag;
    bag.key = kBagPage;
    bag.build = [] { return UILayoutLoader::load(kBagLayout); };
    bag.initPage = [this](host::Widget& page) { initLotteryBag(page); };
    bag.openPage = [this](host::Widget&) {
        initBagList();
        NetClient.SortItem(kSortFlag);
    };
    m_pages = std::make_unique<PagedPanel>(view(), std::vector<PagedPanel::Page>{std::move(bag)});
    auto tab = find<UITab>("box_tab");
    if (!tab)
        return;
    tab->addTabEventListener([this](host::Button& sender) { onTab(sender.getTag()); });
    // The listener is in place before the first tab is selected, so a selection event would
    // already reach onTab().
    tab->setSelectedTab(1);
    tab->setTabRes(kLotteryTabNormal, kLotteryTabPressed);
}

// Tab 1 shows the hunt view and tab 2 the depot; other tags change nothing.
void PanelLottery::onTab(int index) {
    auto hunt = m_hunt.lock();
    // A pointer that still locks may belong to a node that counts as null to the host; it is
    // treated like a missing one.
    if (host::Node::isNull(hunt))
        hunt = nullptr;
    if (index == 1) {
        if (hunt)
            hunt->setVisible(true);
        if (m_pages)
            m_pages->show(""); // hides the depot page when it is built
    } else if (index == 2) {
        if (hunt)
            hunt->setVisible(false);
        if (m_pages)
            m_pages->show(kBagPage);
    }
}

void PanelLottery::initLotteryBag(host::Widget& page) {
    // In the page area of the hunt page, under the frame, title and close button.
    page.setLocalZOrder(kBagZ);
    if (auto hunt = m_hunt.lock(); !host::Node::isNull(hunt)) {
        const host::Size area = hunt->getContentSize();
        const host::Vec2 corner = hunt->getPosition();
        const host::Size own = page.getContentSize();
        // Centres the page on the hunt view, whose position is taken as the corner: a view 800
        // wide at x 100 and a page 600 wide give 100 + (800 - 600) / 2 = 200.
        page.setPosition(corner.x + (area.width - own.width) / 2, corner.y + (area.height - own.height) / 2);
    }
    page.setVisible(true);
    // The depot's buttons can be found only now that their page exists; the call made in
    // initView() had to pass over them.
    initBtns();
    // Named from the server day held at this first showing.
    setText("btnHuiShou", m_serverDay > kLotteryServerDayLate ? "回收2转以下装备" : "回收90级以下装备");
}

void PanelLottery::initBagList() {
    auto page = bagPage();
    auto grid = page ? HudPart::find<UITableView>(page, "listBag") : nullptr;
    if (!grid)
        return;
    grid->setSliderVisible(false);
    // The grid has one cell for each depot position, filled or not, so its length does not depend
    // on the items held.
    reloadList(*grid, Const::ITEM_LOTTERYSIZE, [](host::Widget& cell, int64_t row) {
        if (row < 1 || row > Const::ITEM_LOTTERYSIZE)
            return;
        // Rows count from 1 and positions from ITEM_LOTTERYDEPOT_BEGIN: row 1 is the first
        // position itself, the last row is BEGIN + ITEM_LOTTERYSIZE - 1.
        const int32_t pos = Const::ITEM_LOTTERYDEPOT_BEGIN + static_cast<int32_t>(row) - 1;
        ItemSlotParam p;
        p.parent = std::dynamic_pointer_cast<host::Widget>(cell.shared_from_this());
        p.pos = pos;
        p.tipsType = Const::TIPS_TYPE::UPGRADE;
        p.enmuPos = kLotteryTipsEnum;
        p.compare = true;
        // The position is captured by value, so each cell takes out its own item.
        p.customCallFunc = [pos] { NetClient.takeItemFromLottory(pos); };
        UIItem::getItem(p);
    });
}

// --- buttons

void PanelLottery::initBtns() {
    // A button that is not in the view is passed over, which lets the same list serve both before
    // and after the depot page is built.
    auto bind = [this](const char* name, std::function<void()> action) {
        auto root = view();
        auto button = root ? HudPart::find<host::Widget>(root, name) : nullptr;
        if (!button)
            return;
        UIRedPoint::addUIPoint(button, [action = std::move(action)](host::Widget&, host::TouchEventType) { action(); });
    };
    bind("btnLottery1", [this] { draw(1); });
    bind("btnLottery5", [this] { draw(5); });
    bind("btnLottery10", [this] { draw(10); });
    bind("btnDuiHuan", [] { HudPart::openPanel("main_convert"); });
    bind("btnChongZhi", [] { HudPart::openPanel("panel_charge"); });
    bind("btnGetAll", [this] { onekeyGetAll(); });
    bind("btnTidy", [] { NetClient.SortItem(kSortFlag); });
    // Unlike the draws, this goes to a path of its own and carries an empty array under "param".
    bind("btnHuiShou", [this] { sendTo(kRecyclePath, "lotteryhuishou", {{"param", nlohmann::json::array()}}); });
}

void PanelLottery::toggleMode(bool& flag, const std::string& button) {
    flag = !flag;
    // The pressed look marks a ticked mode.
    if (auto tick = find<host::Button>(button))
        tick->setHighlighted(flag);
}

// Exactly one mode must be ticked; none or both gives a notice and sends nothing. The mode decides
// only where the request goes: draw(5) sends {"params": {"times": 5}} to the panel's own path or
// to kPath2. Whether the player can pay is not checked here.
void PanelLottery::draw(int times) {
    if (!m_openYunTie && !m_openVcion) {
        lotteryAlert(kLotteryNoMode);
        return;
    }
    if (m_openYunTie && m_openVcion) {
        lotteryAlert(kLotteryBothModes);
        return;
    }
    const nlohmann::ordered_json fields{{"params", {{"times", times}}}};
    if (m_openYunTie)
        send("startLottery", fields);
    else
        sendTo(kPath2, "startLottery", fields);
}

void PanelLottery::onekeyGetAll() {
    // Counted once before the loop, as the number of items that may be moved. A full bag ends
    // here, so the limit below is at least 1 and cannot be met before something was taken.
    const int free = NetClient.getLeftBagNum();
    if (free <= 0) {
        lotteryAlert("背包已满无法提取！");
        return;
    }
    // On the client's own item table: the server's answers are not awaited.
    int taken = 0;
    for (int32_t pos = Const::ITEM_LOTTERYDEPOT_BEGIN; pos < Const::ITEM_LOTTERYDEPOT_BEGIN + Const::ITEM_LOTTERYSIZE;
         ++pos) {
        if (NetClient.getNetItem(pos)) {
            NetClient.UndressItem(pos);
            ++taken;
        }
        // With 3 free cells and 5 items the loop stops after the third and reports 3. With exactly
        // 3 items it stops there too and gives the same bag-full message.
        if (taken >= free) {
            lotteryAlert("已成功提取" + std::to_string(taken) + "个，背包已满无法继续提取！");
            return;
        }
    }
    lotteryAlert(taken == 0 ? "仓库内没有物品可以提取！" : "已成功提取仓库内所有物品！");
}

// --- boxes

void PanelLottery::initBoxs() {
    // Raw: no click sound. The description arrives only while the finger rests on the box.
    for (int i = 1; i <= kBoxes; ++i)
        bindHoldPress(find("btnBox" + std::to_string(i)), [this, i](bool held) {
            // Set before the request goes out, so the answer finds it true; letting go clears it,
            // and an answer that comes later is dropped by showBoxTips().
            m_noShowTip = held;
            if (held)
                send("reqBoxAward", {{"params", {{"index", i}}}});
        });
}

// A push without boxes changes nothing, the progress bar included. A missing "lotteryNum" counts
// as 0 draws.
void PanelLottery::updateBoxsState(const nlohmann::json& body) {
    const nlohmann::json* boxes = list(body, "dataTable");
    if (!boxes || boxes->empty())
        return;
    const double drawn = number(body, "lotteryNum").value_or(0);
    if (auto bar = find<UILoadingBar>("bar")) {
        bar->setPercent(drawn, kBoxBarFull);
        bar->setLabelVisible(false);
    }
    for (int i = 1; i <= kBoxes; ++i) {
        const nlohmann::json* rec = at(*boxes, i);
        const std::optional<double> need = rec ? number(*rec, "needNum") : std::nullopt;
        // A box whose need is unknown or not yet reached keeps its present look. With 60 draws, a
        // box needing 50 is updated and one needing 100 is skipped.
        if (!need || drawn < *need)
            continue;
        const std::string n = std::to_string(i);
        auto box = find("btnBox" + n);
        auto mark = find("imgLing" + n);
        // Anything but 1, a missing field included, means not yet claimed. A claimed box shows its
        // mark and loses the halo; a reached, unclaimed one hides the mark and gets the halo.
        const bool taken = integer(*rec, "ling") == 1;
        if (mark)
            mark->setVisible(taken);
        if (taken)
            util::removeHaloFromButton(box);
        else
            util::addHaloToButton(box, kLotteryBoxHalo, std::nullopt, kLotteryHaloW, kLotteryHaloH);
    }
}

void PanelLottery::showBoxTips(const nlohmann::json& body) {
    // Despite its name, m_noShowTip is true while a box is held, and that is when the tip may
    // show.
    if (!m_noShowTip || !body.is_object())
        return;
    // The tip is one line or a list of lines.
    std::vector<std::string> lines;
    // Empty lines are dropped and at most kCloneCap are kept from a list. A list wins over the
    // single-text form, and if nothing is left no tip is opened.
    if (const nlohmann::json* many = list(body, "desp")) {
        for (const auto& line : *many)
            if (std::string shown = text(line); !shown.empty() && lines.size() < kCloneCap)
                lines.push_back(lotteryClip(shown));
    } else if (std::string shown = text(body, "desp"); !shown.empty()) {
        lines.push_back(lotteryClip(shown));
    }
    if (lines.empty())
        return;
    showHoldTips(lines);
}

// --- records, costs and showcase

void PanelLottery::updatePanel(const nlohmann::json& body) {
    // Each part of the push stands alone: a field that is absent leaves its label or list as it
    // is. A score of 0 is a number and is shown.
    if (auto points = number(body, "curJiFen"))
        setText("labJiFen", util::numberText(*points));
    if (std::string record = text(body, "curRecord"); !record.empty())
        addMyRecord(record);
    // World records go straight to their list and, unlike the personal ones, are not stored.
    if (const nlohmann::json* world = list(body, "curWorldRecord"))
        if (auto view = find<host::ListView>("worldList"))
            RecordList(view, lotteryRecordOptions()).appendFrom(*world);
    updateKeyNum(body);
}

void PanelLottery::updateKeyNum(const nlohmann::json& body) {
    const double keys = number(body, "keyNum").value_or(0);
    // A threshold not met leaves its label as it stands.
    for (int n : {1, 5, 10})
        if (keys >= n)
            setText("labNeed" + std::to_string(n), "宝藏钥匙*" + std::to_string(n));
}

void PanelLottery::updateShowItems(const nlohmann::json& body) {
    // The showcase and the server day are handled separately, so a push with only one of them
    // still counts. An entry that is no 32-bit integer leaves its cell untouched.
    if (const nlohmann::json* items = list(body, "dataTable")) {
        for (int i = 1; i <= kShowCells; ++i) {
            const nlohmann::json* entry = at(*items, i);
            const std::optional<int32_t> id = entry ? ScriptPanel::int32(*entry) : std::nullopt;
            auto cell = find("icon" + std::to_string(i));
            if (!id || !cell)
                continue;
            const int32_t type = *id;
            ItemSlotParam p;
            p.parent = cell;
            p.typeId = type;
            UIItem::getItem(p);
            const ItemCfg* cfg = ItemConfig.GetConfig(type);
            // An item without a configuration is treated as banner 0 and gets effect 65078.
            util::addEffect(cell, kLotteryEffectName, AVATAR_RES::EFFECT, showEffect(cfg ? cfg->Banner : 0),
                            util::OptionalPos{kLotteryEffectX, kLotteryEffectY});
        }
    }
    // Held for the recycle button's caption, which is set when the depot page is first built; a
    // day that arrives after that does not rename it.
    if (auto day = integer(body, "serverday"))
        m_serverDay = *day;
}

void PanelLottery::readStore() {
    if (m_storeRead)
        return;
    // Marked as read before the checks below, so an empty name or unusable stored data is not
    // tried again until the next opening.
    m_storeRead = true;
    m_myRecords.clear();
    // Without a character name there is no key: nothing is read or written.
    if (m_roleName.empty())
        return;
    const nlohmann::json stored = UserConfig::getInfos(m_roleName, kStore);
    if (!stored.is_array())
        return;
    // Entries that are not texts are skipped; the others keep their order, oldest first.
    for (const auto& e : stored)
        if (e.is_string())
            m_myRecords.push_back(lotteryClip(e.get<std::string>()));
    // Keeps the newest records by cutting from the front: with a cap of 20, 23 stored lines would
    // lose the first 3.
    if (m_myRecords.size() > kMyRecords)
        m_myRecords.erase(m_myRecords.begin(), m_myRecords.end() - static_cast<std::ptrdiff_t>(kMyRecords));
}

void PanelLottery::updateMyLotteryRecord() {
    // Forces a fresh read, so each opening shows what the store holds. With no records the list on
    // screen is left alone.
    m_storeRead = false;
    readStore();
    if (m_myRecords.empty())
        return;
    auto view = find<host::ListView>("myList");
    if (!view)
        return;
    RecordList records(view, lotteryRecordOptions());
    // Cleared before the whole set is appended, or lines already in the list would appear twice.
    records.clear();
    records.append(m_myRecords, RecordScroll::Jump);
}

void PanelLottery::addMyRecord(const std::string& record) {
    // The store has to be read before the new line is added: reading clears m_myRecords, and
    // saving without the older lines would overwrite them.
    readStore();
    const std::string line = lotteryClip(record);
    m_myRecords.push_back(line);
    // Removing one line is enough, since the list was within its cap and has grown by one.
    if (m_myRecords.size() > kMyRecords)
        m_myRecords.erase(m_myRecords.begin());
    // Without a name the record lives in memory and on screen only, until the next opening reads
    // again.
    if (!m_roleName.empty()) {
        UserConfig::setInfos(m_roleName, nlohmann::json(m_myRecords), kStore);
        // Kept across runs: the device has the record as soon as it changes.
        if (!UserConfig::save(kStore))
            host::log(std::string(kModule) + ": the personal record did not reach the device");
    }
    // Only the new line is added to the view; the rest of the list is already there and is not
    // rebuilt.
    if (auto view = find<host::ListView>("myList"))
        RecordList(view, lotteryRecordOptions()).append(std::span<const std::string>(&line, 1));
}
