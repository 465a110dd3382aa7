/*
 * Builds a dialog from a JSON record: a title, a scrolling list of texts, buttons, pictures and
 * item slots, and a fixed row of buttons. initView stores weak pointers to the layout's parts,
 * then updateNpc clears the scroll view and draws the record; a fresh-record event takes the same
 * path again. The title comes first because it sets the height of the view. A sub-layout item also
 * fills a ranking table from the rows NetClient holds and asks for new ones, and their arrival
 * redraws the table.
 */
#include "app/panels/world/PanelTalkNpc.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/CellLayout.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

namespace {

constexpr float kTitleFontSize = 24;
constexpr float kTextFontSize = 20;
constexpr float kButtonFontSize = 24;
constexpr host::Color3B kWhite{255, 255, 255};
constexpr host::Color3B kCaptionColour{0xf1, 0xe8, 0xd0};
constexpr const char* kCaptionOutline = "outline(0e0600,1)";
constexpr float kPressZoom = -0.12f;
constexpr const char* kButtonPicture = "btn_new2";
constexpr const char* kButtonPressed = "btn_new2_sel";
constexpr const char* kSlotFrame = "img_gezi_80";
constexpr int kClockTag = 0x7a1c;

// Positions, sizes and font sizes beyond this are pinned to it, so that a hostile number still
// makes a defined float.
constexpr double kTalkMaxMagnitude = 1e6;

// Rank, name, job, level, value: the column centres of a ranking row and its header texts.
constexpr std::array<float, 5> kChartColumns{75, 250, 400, 500, 600};
constexpr std::array<const char*, 5> kChartHeads{"排行", "姓名", "职业", "等级", "土豪值"};
// The headers are anchored at their left edge and start this far left of the column centre: the
// first one at 75 - 10 = 65.
constexpr float kChartHeadShift = 10;
constexpr float kChartRowMiddle = 27;

// A number, pinned to the magnitude above; anything else is absent.
std::optional<float> talkNumber(const nlohmann::json& obj, std::string_view key) {
    const auto v = ScriptPanel::number(obj, key);
    if (!v)
        return std::nullopt;
    // Pinned while still a double, because casting a double outside float's range is undefined. A
    // posX of 5000000000 becomes 1000000.
    return static_cast<float>(std::clamp(*v, -kTalkMaxMagnitude, kTalkMaxMagnitude));
}

// A missing coordinate counts as 0, so an item without both sits at the origin of its parent.
host::Vec2 talkPosition(const nlohmann::json& item) {
    return {talkNumber(item, "posX").value_or(0), talkNumber(item, "posY").value_or(0)};
}

std::string kindOf(const nlohmann::json& item) {
    return ScriptPanel::text(item, "mtype");
}

// The clock's seconds from data: a whole number, or nothing.
std::optional<int64_t> clockStart(const nlohmann::json& item) {
    if (!ScriptPanel::flagPresent(item, "time"))
        return std::nullopt;
    // Dereferencing the result of find relies on flagPresent being true only for a key that
    // exists.
    return ScriptPanel::integer(*item.find("time"));
}

// Searches inside the one cell; a part that is missing or of another type gives null, and the
// caller skips it.
template <class T> std::shared_ptr<T> chartCellPart(host::Widget& cell, const std::string& name) {
    return std::dynamic_pointer_cast<T>(cell.findByName(name));
}

// Shows the start time at once, then adds one second per tick. The count is shared between this
// function and the tick's closure, so it outlives the call and each label has its own.
void runClock(const host::TextPtr& label, const std::string& prefix, int64_t start) {
    auto seconds = std::make_shared<int64_t>(start);
    label->setString(PanelTalkNpc::clockText(prefix, *seconds));
    // The clock counts its own seconds; the device clock does not set it again.
    auto tick = host::CallFuncN::create([prefix, seconds](host::Node* n) {
        // The label is taken from the action's node rather than captured: a captured pointer would
        // make the label own an action that owns the label.
        auto* text = dynamic_cast<host::Text*>(n);
        if (host::Node::isNull(text))
            return;
        // At the largest value the count stands still, since one more would overflow a signed
        // integer.
        if (*seconds < std::numeric_limits<int64_t>::max())
            ++*seconds;
        text->setString(PanelTalkNpc::clockText(prefix, *seconds));
    });
    auto loop = host::RepeatForever::create(host::Sequence::create({host::DelayTime::create(1), tick}));
    loop->setTag(kClockTag);
    label->runAction(loop);
}

} // namespace

PanelTalkNpc::PanelTalkNpc() : ScriptPanel({kModule, "", {kFreshPush}}) {}

host::WidgetPtr PanelTalkNpc::initView(const NotifyEvent& record) {
    // Goes with the newly loaded layout, whose scroll view has not yet been shortened for a title;
    // drawTitle relies on this flag.
    m_fullHeight = true;
    m_scroll.reset();
    m_fixedRow.reset();
    m_title.reset();
    for (auto& img : m_titleImages)
        img.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "bg", kFramePicture);
    // Taken before the first record draws: later look-ups by name would also see its sub-layouts.
    auto scroll = find<host::ScrollView>("npc_scroll");
    m_scroll = scroll;
    m_fixedRow = find("box_fixed");
    m_title = find<host::Text>("lbl_Title");
    m_titleImages = {find("titleImg_1"), find("titleImg_2")};
    if (scroll) {
        // A record without talk_tab passes null, which leaves an empty scroll view.
        auto it = record.fields.find("talk_tab");
        updateNpc(it == record.fields.end() ? nullptr : &*it);
    }
    // Bound to the root: both end with the dialog.
    NetClient.proxy(root)
        .addEventListener(std::string(Notify::EVENT_FRESH_NPC), [this](const NotifyEvent& e) { handleFreshNpc(e); })
        .addEventListener(std::string(Notify::EVENT_REQCHART_LIST),
                          [this](const NotifyEvent& e) { handleChartList(e); });
    return root;
}

// Unlike the first draw, an event without a talk_tab object changes nothing: the dialog on screen
// stays as it was.
void PanelTalkNpc::handleFreshNpc(const NotifyEvent& event) {
    auto it = event.fields.find("talk_tab");
    if (it == event.fields.end() || !it->is_object() || host::Node::isNull(m_scroll.lock()))
        return;
    updateNpc(&*it);
}

void PanelTalkNpc::handleChartList(const NotifyEvent& event) {
    (void)event;
    // Only redraws. Asking for the chart here as well would make each answer cause the next
    // request.
    drawRanking();
}

void PanelTalkNpc::updateNpc(const nlohmann::json* talk_tab) {
    auto scroll = m_scroll.lock();
    if (host::Node::isNull(scroll))
        return;
    // Clocks and slots go with their widgets.
    scroll->removeAllChildren();
    if (!talk_tab || !talk_tab->is_object())
        return;
    const nlohmann::json& tab = *talk_tab;
    // Must run before the view size is read below: it can change the size of the scroll view, and
    // "rule" pictures later take their width from it.
    drawTitle(tab);

    const nlohmann::json* items = list(tab, "con_tab");
    // One count serves both the height and the drawing loop, so an entry that is not drawn does
    // not lengthen the scroll area.
    const std::size_t count = items ? cloneCount(items->size(), "con_tab") : 0;
    const host::Size view = scroll->getContentSize();
    scroll->setInnerContainerSize({view.width, contentHeight(tab, count)});

    const std::string func = text(tab, "func");
    for (std::size_t i = 0; i < count; ++i)
        drawItem((*items)[i], func);
    drawFixedRow(tab, func);
}

// Expects a live scroll view, which updateNpc has checked. The height depends on whether the
// record has a title, and m_fullHeight remembers which of the two states the view is in.
void PanelTalkNpc::drawTitle(const nlohmann::json& tab) {
    auto scroll = m_scroll.lock();
    auto label = m_title.lock();
    const nlohmann::json* title = object(tab, "title");
    if (!title) {
        scroll->setContentSize({kViewWidth, kViewHeight});
        if (label)
            label->setVisible(false);
        // Hidden until the screen is built anew: a later title shows its label alone.
        for (const auto& weak : m_titleImages)
            if (auto img = weak.lock())
                img->setVisible(false);
        m_fullHeight = true;
        return;
    }
    // The cut is made once. A second titled record finds the flag false and keeps the height;
    // without the flag every refresh would shorten the view by kTitleCut again. A record without a
    // title restores the full size and sets the flag.
    if (m_fullHeight) {
        const host::Size s = scroll->getContentSize();
        const host::Size cut{s.width, std::max(0.0f, s.height - kTitleCut)};
        scroll->setContentSize(cut);
        scroll->setInnerContainerSize(cut);
        m_fullHeight = false;
    }
    if (!label)
        return;
    label->setFontSize(fontSizeOf(*title, kTitleFontSize));
    label->setString(text(*title, "str"));
    const host::Color3B c = colourOf(*title, "color");
    label->setTextColor({c.r, c.g, c.b, 255});
    label->setVisible(true);
}

// The highest posY among the first limit entries, plus the margin. Values of 40, 310 and -5 give
// 310 + kContentMargin; with no entries, or none above 0, the margin alone remains.
float PanelTalkNpc::contentHeight(const nlohmann::json& talk_tab, std::size_t limit) {
    float top = 0;
    if (const nlohmann::json* items = list(talk_tab, "con_tab"))
        for (std::size_t i = 0; i < std::min(limit, items->size()); ++i)
            if (auto y = talkNumber((*items)[i], "posY"))
                top = std::max(top, *y);
    return top + kContentMargin;
}

host::Vec2 PanelTalkNpc::anchorOf(const nlohmann::json& item) {
    static constexpr std::array<host::Vec2, 9> kAnchors{{
        {0.5f, 0.5f}, // 1 centre
        {0, 0},       // 2 left bottom
        {0, 0.5f},    // 3 left centre
        {0, 1},       // 4 left top
        {0.5f, 1},    // 5 centre top
        {1, 1},       // 6 right top
        {1, 0.5f},    // 7 right centre
        {1, 0},       // 8 right bottom
        {0.5f, 0},    // 9 centre bottom
    }};
    // anch counts from 1, so 7 reads index 6, the right centre. An absent value, 0, 10 or 2.5
    // falls back to the left centre, not to entry 1.
    const auto n = talkNumber(item, "anch");
    if (!n || *n < 1 || *n > 9 || std::floor(*n) != *n)
        return {0, 0.5f};
    return kAnchors[static_cast<std::size_t>(*n) - 1];
}

host::Color3B PanelTalkNpc::colourOf(const nlohmann::json& obj, std::string_view key) {
    const std::optional<double> v = number(obj, key);
    if (!v)
        return kWhite;
    // The low 24 bits, of the whole part; past 2^53 every double is whole already.
    const double whole = std::trunc(std::fmod(*v, 16777216.0));
    // fmod has brought the value under 2^24 in magnitude, so a finite number of any size fits the
    // cast. 16744448 is 0xff8000 and gives 255, 128, 0; -1 masks to 0xffffff, which is white.
    const auto rgb = static_cast<uint32_t>(static_cast<int64_t>(whole) & 0xffffff);
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
}

std::optional<std::string> PanelTalkNpc::requestOf(const nlohmann::json& item) {
    // A number goes as its decimal text; an empty text sends nothing.
    std::string value = text(item, "funcIndex");
    if (value.empty())
        return std::nullopt;
    return value;
}

// Formats in the device's time zone. A time that cannot be broken down, such as one whose year
// does not fit an int, leaves the prefix alone.
std::string PanelTalkNpc::clockText(const std::string& prefix, int64_t unixSeconds) {
    const auto when = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    char buf[64];
    if (!localtime_r(&when, &tm))
        return prefix;
    // strftime returns 0 when the text does not fit, and the string built from n characters is
    // then empty.
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return prefix + std::string(buf, n);
}

// The fallback passes through the same limits as a size from the record.
float PanelTalkNpc::fontSizeOf(const nlohmann::json& obj, float fallback) {
    return std::clamp(talkNumber(obj, "fontSize").value_or(fallback), kMinFontSize, kMaxFontSize);
}

// Draws one entry by its mtype; an unknown kind draws nothing. The scroll view is used without a
// check, so callers must have made sure that it is alive.
void PanelTalkNpc::drawItem(const nlohmann::json& item, const std::string& func) {
    auto scroll = m_scroll.lock();
    const std::string kind = kindOf(item);
    if (kind == "text") {
        auto label = host::Text::create(text(item, "str"), std::string(FONT_NAME), fontSizeOf(item, kTextFontSize));
        const host::Color3B c = colourOf(item, "color");
        label->setTextColor({c.r, c.g, c.b, 255});
        label->setAnchorPoint(anchorOf(item));
        label->setPosition(talkPosition(item));
        scroll->addChild(label);
        // With a time, the entry's own text becomes the prefix and the clock replaces the label's
        // string at once.
        if (auto start = clockStart(item))
            runClock(label, text(item, "str"), *start);
    } else if (kind == "button") {
        auto button = makeButton(item, func);
        button->setPosition(talkPosition(item));
        scroll->addChild(button);
    } else if (kind == "itemicon") {
        const std::string frame = text(item, "res");
        auto img = host::ImageView::create(frame.empty() ? kSlotFrame : frame, host::TextureResType::Plist);
        img->setAnchorPoint({0.5f, 0.5f});
        img->setPosition(talkPosition(item));
        scroll->addChild(img);
        ItemSlotParam p;
        p.parent = img;
        // An id outside 32 bits, for example 3000000000, is not narrowed to some other item:
        // typeId then keeps the default of ItemSlotParam.
        if (auto id = integer(item, "id");
            id && *id >= std::numeric_limits<int32_t>::min() && *id <= std::numeric_limits<int32_t>::max())
            p.typeId = static_cast<int32_t>(*id);
        UIItem::getItem(p);
    } else if (kind == "image") {
        const std::string res = text(item, "res");
        if (res.empty())
            return;
        auto img = host::ImageView::create(res, host::TextureResType::Plist);
        const host::Size own = img->getVirtualRendererSize();
        img->setScale9Enabled(true);
        // A "rule" picture is stretched to the width of the view; both cases keep the picture's
        // own height.
        const bool rule = text(item, "imgState") == "rule";
        img->setContentSize({rule ? scroll->getContentSize().width : own.width, own.height});
        img->setAnchorPoint(anchorOf(item));
        img->setPosition(talkPosition(item));
        scroll->addChild(img);
    } else if (kind == "uif") {
        drawSubLayout(item);
    }
}

// Shared by the scroll list and the fixed row. The caller still has to place the button and add it
// to a parent.
host::WidgetPtr PanelTalkNpc::makeButton(const nlohmann::json& item, const std::string& func) const {
    const std::string res = text(item, "res");
    auto button = host::Button::create();
    if (res.empty())
        button->loadTextures(kButtonPicture, kButtonPressed, "", host::TextureResType::Plist);
    else
        button->loadTextures(res, res, "", host::TextureResType::Plist);
    button->setTitleFontName(std::string(FONT_NAME));
    button->setTitleFontSize(fontSizeOf(item, kButtonFontSize));
    button->setTitleColor(kCaptionColour);
    button->setTitleText(text(item, "name"));
    UILayoutLoader::attachEffect(button, kCaptionOutline);
    // The size changes only when w is given: w alone keeps the picture's own height, and h alone
    // has no effect.
    if (auto w = talkNumber(item, "w")) {
        const float ownHeight = button->getVirtualRendererSize().height;
        button->setScale9Enabled(true);
        button->setContentSize({*w, talkNumber(item, "h").value_or(ownHeight)});
    }
    button->setPressedActionEnabled(true);
    button->setZoomScale(kPressZoom);
    button->setAnchorPoint({0.5f, 0.5f});
    // A record without a path or a value sends nothing; the button still closes the dialog.
    std::optional<std::string> request = func.empty() ? std::nullopt : requestOf(item);
    // With haveNext the dialog stays open after the tap, so that a following record can be drawn
    // into it.
    const bool stays = flagPresent(item, "haveNext");
    // Path, value and flag are captured as copies, because the JSON record may be gone by the time
    // the button is tapped.
    button->addTouchEventListener([func, request, stays](host::Widget&, host::TouchEventType type) {
        if (type != host::TouchEventType::Ended)
            return;
        if (request)
            NetClient.PushScriptTable(func, *request);
        if (!stays)
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
    });
    return button;
}

void PanelTalkNpc::drawSubLayout(const nlohmann::json& item) {
    const std::string res = text(item, "res");
    // The name comes from the record and becomes part of a file path, so it has to pass the name
    // check before anything is loaded.
    if (res.empty() || !util::isSafeResName(res, "dialog layout"))
        return;
    auto sub = UILayoutLoader::load("uilayout/" + res + ".uif");
    if (!sub)
        return;
    sub->setPosition(0, 0);
    m_scroll.lock()->addChild(sub);
    for (std::size_t i = 0; i < kChartHeads.size(); ++i) {
        auto head = HudPart::find<host::Text>(sub, "lbl_param_" + std::to_string(i + 1));
        // A layout may lack some of the headers; those present are still set.
        if (!head)
            continue;
        head->setString(kChartHeads[i]);
        head->setAnchorPoint({0, 0.5f});
        head->setPositionX(kChartColumns[i] - kChartHeadShift);
    }
    // The rows already held are shown first, and then page 1 is requested; the answer arrives as
    // EVENT_REQCHART_LIST and draws the table again.
    drawRanking();
    NetClient.GetChartInfo(kChartType, 1);
}

void PanelTalkNpc::drawFixedRow(const nlohmann::json& tab, const std::string& func) {
    const nlohmann::json* items = list(tab, "fixed_tab");
    auto row = m_fixedRow.lock();
    // Returns before the row is cleared: a record without a fixed_tab list leaves the earlier
    // buttons standing, although the scroll view has been emptied.
    if (!items || host::Node::isNull(row))
        return;
    row->removeAllChildren();
    const std::size_t count = cloneCount(items->size(), "fixed_tab");
    for (std::size_t i = 0; i < count; ++i) {
        const nlohmann::json& item = (*items)[i];
        // Entries of other kinds are skipped, but they still use up places in the count.
        if (kindOf(item) != "button")
            continue;
        auto button = makeButton(item, func);
        button->setPosition(talkPosition(item));
        row->addChild(button);
    }
}

// Looks the table up on each call, since it exists only while a sub-layout containing it is drawn.
// Without it a chart event has no effect.
void PanelTalkNpc::drawRanking() {
    auto table = find<UITableView>("list_chart");
    if (!table)
        return;
    table->reloadData(
        static_cast<double>(kChartRows),
        [](host::Widget& cell) {
            CellLayout::prepare(cell);
            const int64_t n = UITableView::entryIndexOf(cell);
            // Read at every draw: the rows of the last answer for chart 110.
            const ChartRow* row = nullptr;
            // Row numbers start at 1, so row 3 reads rows[2]. The table has kChartRows rows
            // whatever the answer holds: those past its end keep their number and show the other
            // columns empty.
            if (auto chart = NetClient.mChartData.find(kChartType); chart != NetClient.mChartData.end())
                if (n >= 1 && static_cast<std::size_t>(n) <= chart->second.rows.size())
                    row = &chart->second.rows[static_cast<std::size_t>(n - 1)];
            if (auto bg = chartCellPart<host::ImageView>(cell, "img_bg"))
                bg->loadTexture(n % 2 ? "img_bg_2" : "img_bg_1", host::TextureResType::Plist);
            const std::array<std::string, 5> texts{
                util::numberText(n), row ? row->name : "", row ? std::string(Const::job_name(row->job)) : "",
                row ? util::numberText(int64_t(row->lv)) : "", row ? util::numberText(row->param) : ""};
            for (std::size_t i = 0; i < texts.size(); ++i)
                if (auto label = chartCellPart<host::Text>(cell, "lbl_listItem_" + std::to_string(i + 1))) {
                    label->setString(texts[i]);
                    label->setAnchorPoint({0.5f, 0.5f});
                    label->setPosition(kChartColumns[i], kChartRowMiddle);
                }
            if (auto medal = chartCellPart<host::ImageView>(cell, "img_rank")) {
                const bool shown = n >= 1 && n <= 3;
                // Set both ways, so that a cell drawn first for rank 2 and later for rank 7 does
                // not keep its medal.
                medal->setVisible(shown);
                if (shown) {
                    medal->loadTexture("img_chart_" + std::to_string(n), host::TextureResType::Plist);
                    medal->setAnchorPoint({0.5f, 0.5f});
                    medal->setPosition(kChartColumns[0], kChartRowMiddle);
                }
            }
        },
        0.0f, false);
}
