/*
 * Incoming notices drive this screen. The constructor ties five notice names to handlers, initView
 * builds the fixed parts and asks for the lists, and onScreenOpen loads the stored award lines and
 * asks for the counts. Taps on the boxes only send a request; digits, marks and halos change when
 * a notice comes back. The task and shop replies share one page, built by whichever arrives first.
 * Award lines live in m_lines and are stored under the character key that initView sets, so
 * initView must run before the record is read or written.
 */
#include "app/panels/growth/PanelGongXun.h"

#include "app/Const.h"
#include "app/MainRole.h"
#include "app/UserConfig.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/base/RecordList.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/PushFields.h"
#include "core/MainAvatar.h"
#include "core/ScriptValue.h"
#include "host/Action.h"
#include "host/ListView.h"
#include "host/Log.h"
#include "host/Text.h"
#include "host/TextAtlas.h"
#include "host/Utf8.h"

#include <utility>

namespace {

constexpr const char* kGxBackground = "needload/img_gx_bg.jpg";
constexpr const char* kGxBoxDigits = "fonts/clip_jlsz.png";
constexpr const char* kGxMeritDigits = "fonts/clip_gxsz.png";
constexpr int32_t kGxBoxItem = 23040003;
constexpr float kGxBoxItemScale = 0.5f;
const host::Vec2 kGxBoxNumAt{460, 141}, kGxNumAt{156, 359};
const host::Vec2 kGxBoxHaloAt{28, 27}, kGxBigBoxHaloAt{96, 91.5f};
const host::Vec2 kGxPageAt{755, 283};
const host::Vec2 kGxFlyFrom{287, 234}, kGxFlyTo{660, 0};
constexpr int kGxFlyZ = 100;
constexpr double kGxFlyWait = 0.5, kGxFlyTime = 1;
const host::Color4B kGxBarOutline{0, 0, 0x49, 255};
constexpr float kGxBarFont = 18;

const std::vector<std::string>& gxBigBoxHelp() {
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=18>宝箱说明：</font>",
        "<font color=#f1e8d0>1.完成指定任务即可获得功勋值</font>",
        "<font color=#f1e8d0>2.功勋达到一定数量时可以领取功勋宝箱,还可获得<font "
        "color=#ff0000>转生丹</font>,提升转生等级</font>",
        "<font color=#f1e8d0>3.使用后随机获得以下物品:副本卷轴、护卫经验丹(小)、100绑元、金砖(小)、玛雅卷轴、"
        "护盾碎片(小)</font>",
    };
    return lines;
}

// The list gets the same cap as m_lines, so drawing the whole copy does not push out lines that
// the store still holds.
RecordListOptions gxRecordOptions() {
    RecordListOptions o;
    o.width = 520;
    o.lineSpace = 8;
    o.fontSize = 18;
    o.margin = 2;
    o.cap = PanelGongXun::kAwardLines;
    return o;
}

// Takes the result of a lookup directly: a node that is missing from the layout or already
// destroyed is passed over.
void gxShow(const host::NodePtr& node, bool visible) {
    if (!host::Node::isNull(node))
        node->setVisible(visible);
}

void gxSetText(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto t = HudPart::find<host::Text>(root, name))
        t->setString(value);
}

// The own character's name as the store keys it, the same key the network client empties.
std::string gxRoleName() {
    // The avatar is held weakly and may be gone; the key is then made from an empty name, so
    // callers get a key either way.
    auto avatar = MainRole.state._mainAvatar.lock();
    if (!avatar)
        return pushfields::storeKey("");
    return pushfields::storeKey(core::toText(avatar->NetAttr(Const::net_name)));
}

// A line is kept and drawn within the cap of a displayed record, cut before a character that would
// not fit whole.
std::string gxClipLine(const std::string& line) {
    return host::utf8::clip(line, Const::CAP::recordBytes);
}

// A task row leads somewhere when it names a screen or an NPC.
bool gxTaskLeads(const nlohmann::json& row) {
    return ScriptPanel::flagPresent(row, "panelName") || ScriptPanel::flagPresent(row, "npcId");
}

} // namespace

PanelGongXun::PanelGongXun()
    : ScriptPanel({kModule, kPath, {}}),
      m_shop(BuyPageOptions{{}, "vcion", "outline(0e0600,1)", [this](int64_t index, const nlohmann::json&) {
                                // The shop hands over the chosen row too, but only its index goes
                                // out.
                                send("buyGongXun", {{"params", {{"index", index}}}});
                            }}) {
    on("updateGongXun", [this](const nlohmann::json& body) { updateGongXun(body); });
    on("updateGetRecord", [this](const nlohmann::json& body) { appendRecord(body); });
    on("updateGongXunFly", [this](const nlohmann::json& body) { iconFly(body); });
    on("senderGongXunData", [this](const nlohmann::json& body) { showShop(body); });
    on("senderTaskData", [this](const nlohmann::json& body) { showTasks(body); });
}

host::WidgetPtr PanelGongXun::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    UIRedPoint::addUIPoint(find("btnGet"), [this](host::Widget&, host::TouchEventType) { toggleGetPage(); });
    UIRedPoint::addUIPoint(find("btnBigBox"), [this](host::Widget&, host::TouchEventType) { send("repOpenBox"); });
    // Layout names, request index and drawBox all count boxes from 1; only the lookup in
    // kThresholds subtracts one. The lambda copies i, since the loop variable is gone by the time
    // of a tap.
    for (int i = 1; i <= static_cast<int>(kThresholds.size()); ++i)
        UIRedPoint::addUIPoint(find("btnBox" + std::to_string(i)), [this, i](host::Widget&, host::TouchEventType) {
            send("repLingBox", {{"params", {{"index", i}}}});
        });
    // Taken once per view: readRecord and writeRecord both use this copy, so a record is written
    // back under the key it was read from.
    m_roleName = gxRoleName();
    util::asyncload(root, "imgBg", kGxBackground);

    // The digit picture is cut into cells of 30 by 40 beginning at '0'. With the anchor at the
    // lower left, a longer number grows to the right from a fixed corner.
    auto boxNum = host::TextAtlas::create("0", kGxBoxDigits, 30, 40, U'0');
    boxNum->setName(kBoxNumLabel);
    boxNum->setAnchorPoint({0, 0});
    boxNum->setPosition(kGxBoxNumAt);
    root->addChild(boxNum);
    // The root owns the label as its child; the weak handle lets setDigits notice when the view
    // has gone.
    m_boxNum = boxNum;
    auto gxNum = host::TextAtlas::create("0", kGxMeritDigits, 20, 24, U'0');
    gxNum->setName(kGxNumLabel);
    gxNum->setAnchorPoint({0, 0});
    gxNum->setPosition(kGxNumAt);
    root->addChild(gxNum);
    m_gxNum = gxNum;

    if (auto bar = find<UILoadingBar>("bar"))
        bar->setLabelVisible(false);
    // Hidden until an award arrives or the page is toggled away; both paths show it again.
    gxShow(find("awardList"), false);
    bindHoldTips(find("Text_12"), gxBigBoxHelp());
    send("reqListData");
    for (const char* name : {"icon3", "icon4"}) {
        auto icon = find(name);
        if (!icon)
            continue;
        ItemSlotParam p;
        p.parent = icon;
        p.typeId = kGxBoxItem;
        UIItem::getItem(p);
        icon->setScale(kGxBoxItemScale);
        icon->setTouchEnabled(true);
    }
    return root;
}

// Runs on the key set by initView. The stored lines are drawn at once from the device, without
// waiting for the reply to the request.
void PanelGongXun::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    readRecord();
    send("reqGongXunData");
}

// A page whose node was destroyed with its view counts as no page, which makes initPage build a
// new one.
host::WidgetPtr PanelGongXun::page() const {
    auto p = m_page.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

void PanelGongXun::setDigits(const std::weak_ptr<host::TextAtlas>& label, const std::string& value) {
    if (auto l = label.lock(); !host::Node::isNull(l))
        l->setString(value);
}

// --- merit and boxes

void PanelGongXun::updateGongXun(const nlohmann::json& body) {
    // A count the reply lacks reads as none: 0 merit, no box.
    const double merit = number(body, "curGx").value_or(0);
    // Held as reported: a fraction such as 0.5 is above 0, and the label shows it as it came.
    const double boxes = number(body, "curBoxNum").value_or(0);
    // The bar's full length is the last threshold: merit 60 against 120 fills half of it.
    if (auto bar = find<UILoadingBar>("bar")) {
        bar->setPercent(merit, kBarMax);
        bar->setFontSize(kGxBarFont);
        bar->enableOutline(kGxBarOutline, 1);
    }
    m_curBoxNum = boxes;
    setDigits(m_boxNum, util::numberText(boxes));
    setDigits(m_gxNum, util::numberText(merit));
    // Null when the reply has no such list; every box whose threshold is reached is then drawn as
    // ready.
    const nlohmann::json* states = list(body, "stateTable");
    for (int i = 1; i <= static_cast<int>(kThresholds.size()); ++i)
        drawBox(i, merit, states);
    if (auto big = find("btnBigBox")) {
        if (m_curBoxNum > 0)
            util::addHaloToButton(big, kBigBoxHalo, kGxBigBoxHaloAt);
        else
            util::removeHaloFromButton(big);
    }
    // Clearing loses the record, so only a number equal to 0 asks for it, not a fraction that would
    // cut to 0.
    if (ScriptPanel::number(body, "needClear") == 0.0)
        clearRecord();
}

// Picks one of three looks from merit and the reported state. With merit 75, boxes 1 and 2 (30 and
// 60) are reached and are ready or taken by their state, while boxes 3 and 4 (90 and 120) are
// locked.
void PanelGongXun::drawBox(int index, double merit, const nlohmann::json* states) {
    const std::string n = std::to_string(index);
    auto button = find("btnBox" + n);
    auto mark = find("imgLing" + n);
    if (!button)
        return;
    // Undoes the touch lock that an earlier draw may have put on a taken box; the taken branch
    // below sets it again where it still applies.
    button->setTouchEnabled(true);
    const int64_t threshold = kThresholds[static_cast<std::size_t>(index - 1)];
    // Reaching the threshold exactly is enough: merit 30 opens box 1.
    if (merit < static_cast<double>(threshold)) {
        gxShow(mark, false);
        button->setEnabled(false);
        return;
    }
    const nlohmann::json* state = states ? at(*states, index) : nullptr;
    // A missing or non-numeric state counts as 0, so the box shows as ready, not taken.
    const bool taken = state && ScriptPanel::number(*state).value_or(0) >= 1;
    button->setEnabled(true);
    gxShow(mark, taken);
    // A taken box stays enabled and merely stops reacting to touch, whereas a locked one is
    // disabled.
    if (taken) {
        button->setTouchEnabled(false);
        util::removeHaloFromButton(button);
    } else {
        util::addHaloToButton(button, kBoxHalo, kGxBoxHaloAt);
    }
}

// --- the award record

void PanelGongXun::readRecord() {
    // Emptied before the store is looked at, so a character with nothing stored does not keep
    // lines from an earlier read.
    m_lines.clear();
    const nlohmann::json stored = UserConfig::getInfos(m_roleName, kStore);
    // What the device holds is read as lines where it can be: other entries are skipped, and only
    // the newest lines within the cap are kept.
    if (!stored.is_array())
        return;
    for (const auto& e : stored)
        if (e.is_string())
            m_lines.push_back(gxClipLine(e.get_ref<const std::string&>()));
    // Drops from the front, where the oldest lines are: 35 stored lines lose the first 5. The size
    // check also keeps the iterator from stepping before the beginning.
    if (m_lines.size() > kAwardLines)
        m_lines.erase(m_lines.begin(), m_lines.end() - static_cast<std::ptrdiff_t>(kAwardLines));
    drawRecord();
}

// Replaces the stored list for this character with the whole of m_lines, so callers change m_lines
// first and then call this.
void PanelGongXun::writeRecord() {
    UserConfig::setInfos(m_roleName, nlohmann::json(m_lines), kStore);
    // Kept across runs: the device has the record as soon as it changes.
    if (!UserConfig::save(kStore))
        host::log(std::string(kModule) + ": the award record did not reach the device");
}

// Swaps the page for the record list, so the new award is in view. A notice without a line writes
// nothing to the store but still shows the list and takes over the box count.
void PanelGongXun::appendRecord(const nlohmann::json& body) {
    gxShow(page(), false);
    if (const std::string line = text(body, "record"); !line.empty()) {
        m_lines.push_back(gxClipLine(line));
        if (m_lines.size() > kAwardLines)
            m_lines.erase(m_lines.begin(), m_lines.end() - static_cast<std::ptrdiff_t>(kAwardLines));
        writeRecord();
    }
    drawRecord();
    gxShow(find("btnBigBox"), true);
    // Unlike in updateGongXun, a missing count here leaves the last known number standing instead
    // of reading as 0.
    if (auto boxes = number(body, "boxNum")) {
        m_curBoxNum = *boxes;
        setDigits(m_boxNum, util::numberText(*boxes));
    }
    gxShow(find("awardList"), true);
}

// The emptied list is written before the confirmation goes out, so the sender of the request hears
// of it only after the store was dealt with.
void PanelGongXun::clearRecord() {
    m_lines.clear();
    writeRecord();
    send("clearDataSuccess");
}

void PanelGongXun::drawRecord() {
    auto view = find<host::ListView>("awardList");
    if (!view)
        return;
    RecordList records(view, gxRecordOptions());
    // The view keeps its rows between calls; without clearing, each redraw would add the whole
    // record again below the old rows.
    records.clear();
    std::vector<std::string> rows;
    rows.reserve(m_lines.size());
    // The colour is wrapped around a line only for drawing; m_lines and the store keep the text
    // without it.
    for (const auto& line : m_lines)
        rows.push_back("<font color=#f1e8d0>" + line + "</font>");
    records.append(rows);
}

// --- the flying item

void PanelGongXun::iconFly(const nlohmann::json& body) {
    auto fly = find("iconFly");
    // The key is checked first because the const operator[] of nlohmann::json must not be used
    // with a key that is absent.
    const nlohmann::json* id = body.is_object() && body.contains("typeId") ? &body["typeId"] : nullptr;
    const std::optional<int32_t> typeId = id ? ScriptPanel::int32(*id) : std::nullopt;
    if (!fly || !typeId || *typeId <= 0)
        return;
    // A second item may come while the first is still flying; its old move and hide would
    // otherwise act on the new flight.
    fly->stopAllActions();
    fly->setPosition(kGxFlyFrom);
    fly->setVisible(true);
    fly->setLocalZOrder(kGxFlyZ);
    fly->setScale(1);
    ItemSlotParam p;
    p.parent = fly;
    p.typeId = *typeId;
    p.num = ItemCount(1.0);
    UIItem::getItem(p);
    // Rests for 0.5 seconds, moves for 1, then hides at 1.5. The node is hidden, not removed, so
    // the next flight can use it again.
    fly->runAction(host::Sequence::create(
        {host::DelayTime::create(kGxFlyWait), host::MoveTo::create(kGxFlyTime, kGxFlyTo), host::Hide::create()}));
}

// --- the page of tasks and shop

host::WidgetPtr PanelGongXun::initPage() {
    // Both list replies come through here; the second finds the page of the first, so only one is
    // added to the root.
    if (auto built = page())
        return built;
    auto root = view();
    if (!root)
        return nullptr;
    auto p = UILayoutLoader::load(kPageLayout);
    if (!p)
        return nullptr;
    p->setAnchorPoint({0.5f, 0.5f});
    p->setPosition(kGxPageAt);
    p->setVisible(true);
    root->addChild(p);
    m_page = p;
    return p;
}

void PanelGongXun::showShop(const nlohmann::json& body) {
    auto p = initPage();
    auto listView = p ? HudPart::find<UITableView>(p, "listBuy") : nullptr;
    if (!listView)
        return;
    const nlohmann::json* data = list(body, "data");
    // A reply without data shows an empty shop instead of leaving the former goods in place.
    m_shop.show(*listView, data ? *data : nlohmann::json::array());
}

void PanelGongXun::showTasks(const nlohmann::json& body) {
    auto p = initPage();
    auto listView = p ? HudPart::find<UITableView>(p, "listTask") : nullptr;
    if (!listView)
        return;
    const nlohmann::json* data = list(body, "data");
    // Stored before the reload, because cells are filled from m_tasks by row number through
    // fillTask.
    m_tasks = data ? *data : nlohmann::json::array();
    listView->setSliderVisible(false);
    reloadList(*listView, static_cast<int64_t>(m_tasks.size()),
               [this](host::Widget& cell, int64_t row) { fillTask(cell, row); });
}

void PanelGongXun::fillTask(host::Widget& cell, int64_t row) {
    const nlohmann::json* entry = at(m_tasks, row);
    // A row out of range or not an object becomes an empty object, so the lookups below find
    // nothing and the reused cell loses its former texts.
    const nlohmann::json task = entry && entry->is_object() ? *entry : nlohmann::json::object();
    host::NodePtr root = cell.shared_from_this();
    gxSetText(root, "labTaskName", text(task, "taskName"));
    if (auto place = HudPart::find<host::Text>(root, "labTask")) {
        // The plain label serves only as a place marker: it is blanked, and a rich label is put at
        // its position under the same parent. Searching that parent by name first keeps a reused
        // cell from gathering a second one.
        place->setString("");
        auto* holder = place->getParent();
        auto rich = holder ? std::dynamic_pointer_cast<UIRichLabel>(holder->getChildByName(kTaskDespLabel)) : nullptr;
        if (holder && !rich) {
            UIRichLabelOptions o;
            o.size = {250, 25};
            o.space = 0;
            o.anchor = {0, 0.5f};
            rich = UIRichLabel::create(o);
            rich->setName(kTaskDespLabel);
            rich->setAnchorPoint({0, 0.5f});
            rich->setPosition(place->getPosition());
            holder->addChild(rich);
        }
        if (rich)
            rich->setRichLabel("<font color=#18D129>" + text(task, "taskDesp") + "</font>", std::nullopt, 18.f);
    }
    gxSetText(root, "labAward", text(task, "taskAward") + "点功勋");
    const bool done = number(task, "isCom").value_or(0) > 0;
    if (auto go = HudPart::find<host::Widget>(root, "btnChuan")) {
        UILayoutLoader::attachEffect(go, "outline(0e0600,1)");
        // The button shows only for a task that has a destination and is still open; a finished
        // one shows the flag below instead.
        go->setVisible(gxTaskLeads(task) && !done);
        // The task's id goes back as the server sent it; a row without one sends nothing. Cells are
        // reused, so the listener is set for this row every time.
        nlohmann::ordered_json id;
        if (auto it = task.find("id"); it != task.end()) {
            // Unsigned is tested first because is_number_integer is also true for unsigned values,
            // and an id above the int64_t range would turn negative there. Other kinds, such as a
            // boolean or an object, leave id null.
            if (it->is_number_unsigned())
                id = it->get<uint64_t>();
            else if (it->is_number_integer())
                id = it->get<int64_t>();
            else if (it->is_number_float())
                id = it->get<double>();
            else if (it->is_string())
                id = it->get<std::string>();
        }
        // The id is captured by value, since the task copy it came from ends with this call while
        // the listener stays on the cell.
        UIRedPoint::addUIPoint(go, [this, id](host::Widget&, host::TouchEventType) {
            if (!id.is_null())
                send("reqTaskChuan", {{"params", {{"index", id}}}});
        });
    }
    gxShow(HudPart::find<host::Widget>(root, "imgFlag"), done);
}

// Asks for fresh lists on every tap. Without a page it stops there, and the reply builds one that
// is visible from the start; otherwise the tap shows a hidden page, or hides a visible one and
// brings up the award list.
void PanelGongXun::toggleGetPage() {
    send("reqListData");
    auto p = page();
    if (!p)
        return;
    if (!p->isVisible()) {
        p->setVisible(true);
        return;
    }
    p->setVisible(false);
    gxShow(find("awardList"), true);
}
