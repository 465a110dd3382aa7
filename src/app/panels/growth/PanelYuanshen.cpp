/*
 * Keeps two positions, the stage and star reached and the stage and star broken through, and
 * flattens each into one node number that the drawing compares. An "update" body stores these
 * numbers, adds missing pages by cloning a prepared template and then scrolls, in that order,
 * because the page view's events run updatePageView, which reads the stored numbers to draw one
 * page. Each drawn circle carries its node number, so a tap can open the tip for it, and the tip's
 * buttons either send a request or scroll. The shop sub-page is loaded when the first
 * "senderysData" body arrives and is reused after that. Widgets are held weakly, since the view
 * tree owns them.
 */
#include "app/panels/growth/PanelYuanshen.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/PlayAudio.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/Log.h"
#include "host/PageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TextAtlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr const char* kYsWelcome = "sound/MallWellCome.mp3";
constexpr const char* kYsBarFrame = "img_progress-bar";
constexpr const char* kYsRedBarFrame = "img_progressbar_red";
const host::Rect kYsBarInsets{5, 5, 274, 1};
constexpr float kYsBarHeight = 11;
constexpr float kYsEffectRise = 46;
constexpr float kYsInnerDrop = 90;
constexpr float kYsSkipShift = 20;
// The attribute block stands centred in a column this wide.
constexpr float kYsAttrColumn = 316;
// On the spirit figure, clear of the page view so that it hides no node.
const host::Vec2 kYsSpiritEffectAt{800, 470};
// The buy page is anchored at its middle, so this is where its centre lands in the root.
const host::Vec2 kYsBuyCentre{480, 300};
// Stage and star numbers past this are no progress the screen can draw; they are held here so that
// the node arithmetic never overflows.
constexpr int64_t kYsNumberCap = 1'000'000;

// A stage or star number: a whole number, 0 for anything else, held within 0 and the cap.
int64_t ysWhole(const nlohmann::json& body, const char* key) {
    // A negative number also comes out as 0, and update() later raises that 0 to 1.
    return std::clamp<int64_t>(ScriptPanel::whole(body, key).value_or(0), 0, kYsNumberCap);
}

// What a label shows of a value: a text, or a number as its text; nothing for any other kind.
std::optional<std::string> ysTextOf(const nlohmann::json* v) {
    // A null pointer and an empty text both end as nothing, which callers take as "leave the label
    // as it is".
    std::string shown = v ? ScriptPanel::text(*v) : std::string();
    if (shown.empty())
        return std::nullopt;
    return shown;
}

std::string ysCircleName(int64_t i) {
    return "circle" + std::to_string(i);
}

host::WidgetPtr ysChild(const host::NodePtr& root, const std::string& name) {
    return HudPart::find<host::Widget>(root, name);
}

// The effect sprite over a circle: 46 px above its centre, drawn additively.
host::SpritePtr ysNodeEffect(host::Widget& circle) {
    // The sprite is looked up by name first, so drawing a page again reuses the one sprite instead
    // of stacking a new one on the circle.
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(circle.getChildByName(PanelYuanshen::kNodeEffect));
    if (!sprite) {
        sprite = host::Sprite::create();
        sprite->setName(PanelYuanshen::kNodeEffect);
        circle.addChild(sprite);
    }
    // The position is in the circle's own coordinates, counted from its lower left corner: a
    // circle of 60 by 60 puts the sprite at (30, 76).
    const host::Size s = circle.getContentSize();
    sprite->setPosition(s.width / 2, s.height / 2 + kYsEffectRise);
    sprite->setBlendAdditive(true);
    return sprite;
}

void ysBarFrame(host::ImageView& bar, const char* frame) {
    // The size is read before the texture changes and set again afterwards, so the bar keeps the
    // length prepareTemplate() gave it, which is the distance between two circles.
    const host::Size size = bar.getContentSize();
    bar.setScale9Enabled(true);
    bar.loadTexture(frame, host::TextureResType::Plist);
    bar.setCapInsets(kYsBarInsets);
    bar.setContentSize(size);
}

// The attack caption of the character's job.
std::string ysAttackName() {
    // Without an avatar the job counts as 0. A job outside the three cases gives an empty caption,
    // and update() then shows only ":+" and the value.
    auto avatar = HudPart::mainAvatar();
    const int64_t job = avatar ? core::toInt(avatar->NetAttr(Const::net_job), 0) : 0;
    switch (job) {
    case Const::JOB_ZS:
        return "累计物攻";
    case Const::JOB_FS:
        return "累计魔攻";
    case Const::JOB_DS:
        return "累计道攻";
    default:
        return "";
    }
}

} // namespace

PanelYuanshen::PanelYuanshen()
    : ScriptPanel({kModule, kPath, {}}),
      m_buyRows(BuyPageOptions{{}, "vcion", "outline(0e0600,1)", [this](int64_t index, const nlohmann::json&) {
                                   // A purchase names the row by its index alone, nested under
                                   // "params"; no price or item goes with it.
                                   send("reqBuyys", {{"params", {{"index", index}}}});
                               }}) {
    on("update", [this](const nlohmann::json& body) { update(body); });
    on("senderysData", [this](const nlohmann::json& body) { initBuy(body); });
    // A body under this name is accepted and changes nothing on the screen.
    on("checkRedPoint", [](const nlohmann::json&) {});
}

host::WidgetPtr PanelYuanshen::initView(const NotifyEvent& record) {
    (void)record;
    // Everything from an earlier view is dropped before the layout loads, so a rebuilt panel
    // starts without old numbers and without pointers into the former widget tree.
    m_jie = m_xing = m_tpJie = m_tpXing = 0;
    m_yslAttr.clear();
    m_pressed = 1;
    m_buyData = nlohmann::json::array();
    m_template.reset();
    m_digits.reset();
    m_buyPage.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    // The template has to be ready before the first "update" body, because initPageview() adds no
    // page without it.
    prepareTemplate();
    bindButtons();
    // The view starts at the first page, where there is nothing to the left; updatePageView() sets
    // both arrows from then on.
    if (auto left = find("BtnLeft"))
        left->setBright(false);

    if (auto spirit = find("img_zongyuanshen")) {
        // The strip's first cell stands for the character '0', so the digits of a string pick
        // their cells by their distance from it.
        auto digits = host::TextAtlas::create("0", kDigitsPicture, kDigitWidth, kDigitHeight, U'0');
        digits->setName(kDigitsName);
        digits->setAnchorPoint({0, 0.5f});
        const host::Size s = spirit->getContentSize();
        // The anchor is the middle of the left edge and sits at the picture's right edge, so a
        // longer number grows to the right and never over the picture.
        digits->setPosition(s.width, s.height / 2 + 3);
        spirit->addChild(digits);
        m_digits = digits;
    }
    // Pages are drawn one at a time, when the page view reports them, so a page that was added but
    // not yet turned to still shows the bare template.
    if (auto pv = pages())
        pv->addPageEventListener(
            [this](host::PageView& sender, host::PageViewEventType) { updatePageView(sender.getCurrentPageIndex()); });

    // A tap on the tip itself closes it; its two buttons have listeners of their own.
    if (auto tips = find("topoTips")) {
        tips->setTouchEnabled(true);
        tips->addClickEventListener([](host::Widget& sender) { sender.setVisible(false); });
        if (auto up = ysChild(tips, "Btn_up"))
            up->addClickEventListener([this](host::Widget&) {
                if (auto t = find("topoTips"))
                    t->setVisible(false);
                // Only the request goes out here; the held numbers stay as they are until an
                // "update" body replaces them.
                send("tpUprade");
            });
        if (auto skip = ysChild(tips, "Btn_skip"))
            skip->addClickEventListener([this](host::Widget&) {
                // Stage s is on page s - 1, so a broken-through stage of 3 scrolls to index 2. The
                // lower bound of 0 covers the time before the first update, when m_tpJie is still
                // 0 and the subtraction gives -1.
                if (auto pv = pages(); pv && pv->getPageCount() > 0)
                    pv->scrollToPage(static_cast<std::size_t>(std::max<int64_t>(m_tpJie - 1, 0)));
                if (auto t = find("topoTips"))
                    t->setVisible(false);
            });
    }
    bindHoldTips(
        find("btn_info"),
        std::vector<std::string>{
            "<font color=#E7BA52 size=18>元神提升/突破</font>",
            "<font color=#00ff00>1.元神提升:</font>使用元神珠提升元神可获得属性加成",
            "<font color=#00ff00>2.元神获取:</font>元神塔、BOSS爆出、商城购买",
            std::string("<font color=#00ff00>3.元神突破:</font>") +
                "元神升阶后点击升级球可转到元神突破，使用元神令突破可获得属性加成！",
            "<font color=#00ff00>4.超级属性:</font>提升元神后点击切换旁边的红色按钮可加神圣之力4-10秒，CD时间30秒",
        });
    if (auto look = find("imgyuanshen"))
        look->setTouchEnabled(true);
    util::addEffect(root, kSpiritEffect, AVATAR_RES::EFFECT, kSpiritEffectId,
                    util::OptionalPos{kYsSpiritEffectAt.x, kYsSpiritEffectAt.y});
    PlayAudio::play(kYsWelcome);
    return root;
}

// Works on the one background in the loaded layout, which stays hidden and serves as the model for
// initPageview(). Anchors, bars and names set here reach each page through the clone, so they need
// no work per page.
void PanelYuanshen::prepareTemplate() {
    auto bg = find("ysBg");
    if (!bg)
        return;
    m_template = bg;
    std::vector<host::WidgetPtr> circles;
    for (int64_t i = 1; i <= kStars; ++i) {
        auto circle = ysChild(bg, ysCircleName(i));
        // A missing circle is stored as an empty pointer too, so that circles[i - 1] stays circle
        // i and the bars below join the right pair.
        circles.push_back(circle);
        if (!circle)
            continue;
        // Circles and bars start hidden; updatePageView() shows those that the progress has
        // earned.
        circle->setVisible(false);
        const host::Size s = circle->getContentSize();
        circle->setAnchorPoint({0.5f, 0.5f});
        // Moving the anchor to the centre would shift the picture, so the position moves along by
        // half the size. This keeps a circle in place if its anchor was the top left corner: 60 by
        // 60 at (100, 200) comes to (130, 170). Bars and effects then rely on the position being
        // the centre.
        circle->setPosition(circle->getPosition() + host::Vec2{s.width / 2, -s.height / 2});
        // Circles lie above the bars, which are added at order 2, so that the bar ends disappear
        // under them.
        circle->setLocalZOrder(3);
        ysNodeEffect(*circle);
    }
    for (int64_t i = 1; i < kStars; ++i) {
        const auto& from = circles[static_cast<std::size_t>(i - 1)];
        const auto& to = circles[static_cast<std::size_t>(i)];
        if (!from || !to)
            continue;
        // These are centres only because the loop above has already moved each circle's anchor, so
        // the two loops can't be merged.
        const host::Vec2 a = from->getPosition(), b = to->getPosition();
        const float dx = b.x - a.x, dy = b.y - a.y;
        auto bar = host::ImageView::create();
        bar->setName("progressBar" + std::to_string(i));
        bar->setScale9Enabled(true);
        bar->loadTexture(kYsBarFrame, host::TextureResType::Plist);
        bar->setCapInsets(kYsBarInsets);
        // The bar is as long as the distance between the two centres: a step of (30, 40) gives 50,
        // and the rotation below then comes to about 126.9 degrees.
        bar->setContentSize({std::hypot(dx, dy), kYsBarHeight});
        // The bar runs leftwards from its anchor; the clockwise turn points that end at the next circle.
        bar->setAnchorPoint({1, 0.5f});
        bar->setPosition(a);
        bar->setRotation(std::atan2(dy, -dx) * 180.0f / std::numbers::pi_v<float>);
        bar->setVisible(false);
        bg->addChild(bar, 2);
    }
    bg->setVisible(false);
}

void PanelYuanshen::bindButtons() {
    const auto bind = [this](const char* name, const std::string& title, std::function<void()> tap) {
        // A button the layout lacks is skipped without an error, so the others still get bound.
        auto w = find(name);
        if (!w)
            return;
        setText(name, title);
        w->addClickEventListener([tap = std::move(tap)](host::Widget&) { tap(); });
    };
    bind("btn_allattr", "", [this] {
        // Flips between 1 and 0: 1 shows the box of single attributes, 0 the box of all of them,
        // so exactly one of the two is visible after a tap.
        m_pressed = 1 - m_pressed;
        if (auto b = find("btn_allattr"))
            b->setHighlighted(m_pressed == 0);
        if (auto single = find("box_singleattr"))
            single->setVisible(m_pressed == 1);
        if (auto all = find("box_allattr"))
            all->setVisible(m_pressed == 0);
    });
    bind("btn_upgrade", std::string(Const::str_promote_yuanshen), [this] { send("promote"); });
    bind("btn_getyuanshen", "元神塔", [this] {
        send("yuanshen");
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
    });
    bind("BtnLeft", "", [this] {
        auto pv = pages();
        // The index is tested before 1 is taken from it, so it can't drop below the first page.
        if (pv && pv->getPageCount() > 0 && pv->getCurrentPageIndex() > 0)
            pv->scrollToPage(pv->getCurrentPageIndex() - 1);
    });
    bind("BtnRight", "", [this] {
        auto pv = pages();
        // Adding 1 to the index, rather than taking 1 from the count, keeps the test right for an
        // empty page view: 0 + 1 < 0 is false.
        if (pv && pv->getCurrentPageIndex() + 1 < pv->getPageCount())
            pv->scrollToPage(pv->getCurrentPageIndex() + 1);
    });
    bind("BtnJiaose", "返回角色", [] {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "extend_Avatarnew"}}));
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
    });
    // The tap only asks for the goods; the shop appears when a "senderysData" body reaches
    // initBuy().
    bind("btnBuyTu", "购买", [this] { send("reqBuyData", {{"params", nlohmann::json::object()}}); });
}

void PanelYuanshen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // The view has no progress of its own to show; pages, labels and attributes are filled when an
    // "update" body comes.
    send("fresh");
    send("checkRedPoint");
}

// With all four numbers at 0, reached() and broken() both give 0, so a closed panel keeps no
// progress and no attribute lines from its last use.
void PanelYuanshen::onPanelClose() {
    m_jie = m_xing = m_tpJie = m_tpXing = 0;
    m_yslAttr.clear();
    if (auto tips = find("topoTips"))
        tips->setVisible(false);
}

std::shared_ptr<host::PageView> PanelYuanshen::pages() const {
    return find<host::PageView>("pageView");
}

// A page whose node is gone counts as no page, which makes initBuy() load a new one.
host::WidgetPtr PanelYuanshen::buyPage() const {
    auto page = m_buyPage.lock();
    return host::Node::isNull(page) ? nullptr : page;
}

// Numbers the nodes through all stages: stage 3, star 4 is (3 - 1) * 10 + 4 = 24. Before the first
// update the zeros would give -10, hence the lower bound.
int64_t PanelYuanshen::reached() const {
    return std::max<int64_t>((m_jie - 1) * kStars + m_xing, 0);
}

// Counts in the same numbering as reached(), so that the two can be compared directly with a node
// number.
int64_t PanelYuanshen::broken() const {
    return std::max<int64_t>((m_tpJie - 1) * kStars + m_tpXing, 0);
}

// Pages are only ever added, never removed: with 3 pages present, n = 5 adds two and n = 2 adds
// none. The bound of kStages limits how many clones a body from the server can cause.
void PanelYuanshen::initPageview(int64_t n) {
    auto pv = pages();
    auto model = m_template.lock();
    if (!pv || host::Node::isNull(model))
        return;
    const int64_t want = std::clamp<int64_t>(n, 0, kStages);
    for (auto have = static_cast<int64_t>(pv->getPageCount()); have < want; ++have) {
        auto page = host::Layout::create();
        page->setContentSize(pv->getContentSize());
        auto copy = model->clone();
        // The model is hidden and the clone takes that over, so it has to be shown again.
        copy->setVisible(true);
        copy->setPosition(0, 0);
        page->addChild(copy);
        pv->addPage(page);
    }
}

void PanelYuanshen::update(const nlohmann::json& body) {
    // The labels show the numbers as sent; only the copies used for the nodes are held to the cap.
    const int64_t sentJie = ScriptPanel::whole(body, "ysJie").value_or(0);
    const int64_t sentXing = ScriptPanel::whole(body, "ysXing").value_or(0);
    m_jie = ysWhole(body, "ysJie");
    m_xing = ysWhole(body, "ysXing");
    m_tpJie = ysWhole(body, "tpJie");
    m_tpXing = ysWhole(body, "tpXing");
    // A body without this list leaves the earlier lines in place. With the list, at most kCloneCap
    // entries are read, and those without a text are left out, so the lines close up.
    if (const nlohmann::json* attrs = list(body, "yslAttr")) {
        m_yslAttr.clear();
        const std::size_t kept = std::min(attrs->size(), kCloneCap);
        for (std::size_t k = 0; k < kept; ++k)
            if (auto t = ysTextOf(&(*attrs)[k]))
                m_yslAttr.push_back(*t);
    }
    // Zeros become 1 before the numbers are used, so after an update a stage always maps to a page
    // index of at least 0.
    for (int64_t* v : {&m_jie, &m_xing, &m_tpJie, &m_tpXing})
        if (*v == 0)
            *v = 1;
    // A star past the tenth moves to star 1 of the next stage: 3 and 11 become 4 and 1. This has
    // to come before the stage limit below, so that 20 and 11 pass through 21 and 1 and end at 20
    // and 10.
    if (m_xing > kStars) {
        m_xing = 1;
        m_jie += 1;
    }
    if (m_jie > kStages) {
        m_jie = kStages;
        m_xing = kStars;
    }
    // The pages must exist before the scroll; the count that checks "pageIndex" also depends on
    // them.
    initPageview(m_jie);
    if (auto pv = pages(); pv && pv->getPageCount() > 0) {
        // The page of the current stage is the default. "pageIndex" counts from 1 and wins only if
        // that page exists: with 4 pages, 2 leads to index 1, while 0 or 5 is ignored.
        int64_t target = m_jie - 1;
        if (auto index = ScriptPanel::whole(body, "pageIndex");
            index && *index >= 1 && *index <= static_cast<int64_t>(pv->getPageCount()))
            target = *index - 1;
        pv->scrollToPage(static_cast<std::size_t>(target));
    }

    setText("lbl_1", text(body, "chenghao"));
    setText("lbl_xing", std::to_string(sentXing) + "星");
    setText("lbl_2", "魂魄：" + text(body, "xingName"));
    // The sent numbers are tested, not the corrected ones. At the top the digits keep their last
    // value, because there is no further cost to compare them with.
    if (sentJie >= kStages && sentXing >= kStars) {
        if (auto up = find("btn_upgrade"))
            up->setVisible(false);
        setText("lbl_5", "已升至最高阶");
    } else {
        if (auto d = m_digits.lock(); !host::Node::isNull(d))
            d->setString(text(body, "xwExp"));
        setText("lbl_5", "本次提升需:" + text(body, "needexp") + std::string(Const::str_yuanshen));
    }
    drawAttributes(body);
    if (sentJie > 0) {
        // The totals are entries 4 to 6 of the table, counted from 1. A missing one leaves its
        // label's text alone, but the label still takes part in the alignment below.
        const nlohmann::json* table = list(body, "attrTable");
        const std::string names[3] = {ysAttackName(), "累计物防", "累计魔防"};
        std::vector<std::shared_ptr<host::Text>> labels;
        for (int k = 0; k < 3; ++k) {
            auto label = find<host::Text>("lbl_attr" + std::to_string(k + 1));
            if (!label)
                continue;
            if (auto value = ysTextOf(table ? at(*table, k + 4) : nullptr))
                label->setString(names[k] + ":+" + *value);
            labels.push_back(label);
        }
        // Widths are measured after the texts are set. All labels get the same x, worked out from
        // the widest: a width of 200 gives (316 - 200) / 2 = 58.
        float widest = 0;
        for (const auto& l : labels)
            widest = std::max(widest, l->getContentSize().width);
        for (const auto& l : labels)
            l->setPositionX((kYsAttrColumn - widest) / 2);
    }
}

// Fills the three current values from entries 1 to 3; an empty or missing list, or an entry
// without a text, leaves the old label text.
void PanelYuanshen::drawAttributes(const nlohmann::json& body) {
    const nlohmann::json* cur = list(body, "curAttr");
    if (!cur || cur->empty())
        return;
    for (int k = 1; k <= 3; ++k)
        if (auto value = ysTextOf(at(*cur, k)))
            setText("labCur" + std::to_string(k), *value);
}

// Redraws the whole page from the held numbers, so it can run any number of times on the same
// page. Circles and bars are found by the names that the clone took over from the template.
void PanelYuanshen::updatePageView(std::size_t p) {
    auto pv = pages();
    if (!pv)
        return;
    const auto count = pv->getPageCount();
    if (auto left = find("BtnLeft"))
        left->setBright(p > 0);
    if (auto right = find("BtnRight"))
        right->setBright(p + 1 < count);
    auto page = pv->getPage(p);
    if (!page)
        return;
    const auto stage = static_cast<int64_t>(p) + 1;
    if (auto level = find<host::ImageView>("img_jie_level")) {
        const bool known = stage >= 1 && stage <= kStages;
        level->setVisible(known);
        if (known)
            level->loadTexture("img_order" + std::to_string(stage), host::TextureResType::Plist);
    }
    const int64_t P = reached(), B = broken();
    const auto pi = static_cast<int64_t>(p);
    // On a page of an earlier stage the stars are complete, so the star number applies only to the
    // page of the current stage and those after it.
    const bool before = pi < m_jie - 1;
    for (int64_t i = 1; i <= kStars; ++i) {
        // The same numbering as reached() and broken(): circle 4 on page index 2 is node 24.
        const int64_t n = pi * kStars + i;
        if (i < kStars)
            if (auto bar = HudPart::find<host::ImageView>(page, "progressBar" + std::to_string(i))) {
                bar->setVisible(before || i < m_xing - 1);
                // Bar n joins nodes n and n + 1, so it is red only when both are broken through:
                // with B = 24, bar 23 is red and bar 24 is not.
                ysBarFrame(*bar, n < B ? kYsRedBarFrame : kYsBarFrame);
            }
        auto circle = HudPart::find<host::ImageView>(page, ysCircleName(i));
        if (!circle)
            continue;
        circle->setVisible(before || i <= m_xing);
        // The number is kept on the circle, and the listener reads it at the tap, so it is the one
        // from the latest drawing.
        circle->setUserValue(kNodeKey, n);
        // Nodes already broken through take no taps.
        circle->setTouchEnabled(n >= B + 1);
        circle->addClickEventListener([this](host::Widget& sender) {
            if (const int64_t* node = sender.getUser<int64_t>(kNodeKey))
                showTip(sender, *node);
        });
        auto effect = ysNodeEffect(*circle);
        // The circle may carry an animation from an earlier drawing, in which its node had another
        // state.
        effect->stopAllActions();
        // The next node to break through has no glow, and neither has the last node reached or
        // anything after it: with P = 24 and B = 12 that is node 13 and those from 24 on.
        const bool glows = n < P && n != B + 1;
        effect->setVisible(glows);
        if (glows)
            core::AnimationManager::getInstance().loadAnimationAsync(
                effect, AVATAR_RES::EFFECT, n < B ? kBrokenEffectId : kReachedEffectId, 4, 0, 3, true);
        // The first matching test decides, so their order matters. With P = 24 and B = 12, nodes 1
        // to 12 take the first picture, 13 the second, 14 to 23 the third and 24 onwards the last.
        const char* picture = n <= B       ? "img_tp_reach_cur"
                              : n == B + 1 ? "img_tp_reach"
                              : n < P      ? "img_current target"
                                           : "img_Goal-has-been-reached";
        circle->loadTexture(picture, host::TextureResType::Plist);
    }
    if (m_jie == kStages && m_xing == kStars) {
        if (auto c9 = ysChild(page, ysCircleName(9)))
            c9->setVisible(true);
        if (auto c10 = HudPart::find<host::ImageView>(page, ysCircleName(10)))
            c10->loadTexture("img_Goal-has-been-reached", host::TextureResType::Plist);
    }
}

// The node's place between the two positions decides what the tip offers. With B = 12 and P = 24,
// node 13 shows the inner tip, 14 to 24 show the skip button, and from 25 on only the attribute
// lines remain.
void PanelYuanshen::showTip(const host::Widget& circle, int64_t node) {
    auto tips = find("topoTips");
    if (!tips)
        return;
    tips->setVisible(true);
    const int64_t P = reached(), B = broken();
    const host::Size s = circle.getContentSize();
    // The circle and the parts of the tip have different parents, so the centre goes through world
    // coordinates and back into each part's own parent.
    const host::Vec2 world = circle.convertToWorldSpace({s.width / 2, s.height / 2});
    const auto placeAt = [&](const host::WidgetPtr& w, host::Vec2 shift) {
        if (auto parent = w->getParent())
            w->setPosition(parent->convertToNodeSpace(world) + shift);
    };
    if (auto inner = ysChild(tips, "innerTips")) {
        inner->setVisible(node == B + 1);
        placeAt(inner, {0, -kYsInnerDrop});
    }
    if (auto skip = ysChild(tips, "Btn_skip")) {
        skip->setVisible(B + 1 < node && node <= P);
        placeAt(skip, {kYsSkipShift, kYsSkipShift});
    }
    if (auto table = HudPart::find<UITableView>(tips, "topoTableView")) {
        table->setSliderVisible(false);
        table->setAnimateEnabled(true);
        // The cell callback gets its own copy of the lines, because update() and onPanelClose()
        // clear m_yslAttr while the table may still draw cells.
        const std::vector<std::string> lines = m_yslAttr;
        reloadList(*table, static_cast<int64_t>(lines.size()), [lines](host::Widget& cell, int64_t row) {
            auto label = HudPart::find<host::Text>(cell.shared_from_this(), "Text_info");
            if (label && row >= 1 && static_cast<std::size_t>(row) <= lines.size())
                label->setString(lines[static_cast<std::size_t>(row - 1)]);
        });
    }
}

// Shows the shop with the goods of this body. The layout, the money labels and the buttons are set
// up only when no page exists, so repeated bodies don't bind them twice.
void PanelYuanshen::initBuy(const nlohmann::json& body) {
    auto root = view();
    if (!root)
        return;
    auto page = buyPage();
    if (!page) {
        page = UILayoutLoader::load(kBuyLayout);
        if (!page) {
            host::log("PanelYuanshen: the buy page did not load");
            return;
        }
        page->setAnchorPoint({0.5f, 0.5f});
        page->setPosition(kYsBuyCentre);
        root->addChild(page, 10);
        m_buyPage = page;
        followMoneyLabels(events(), page, {{"lblcoin", MoneyField::VCoin}, {"lblbindcoin", MoneyField::VCoinBind}});
        // The back button only hides the page, which lets the next body reuse it.
        UIRedPoint::addUIPoint(ysChild(page, "btnback"), [this](host::Widget&, host::TouchEventType) {
            if (auto p = buyPage())
                p->setVisible(false);
        });
        if (auto charge = ysChild(page, "btnChongZhi")) {
            charge->setTouchEnabled(true);
            charge->addClickEventListener([](host::Widget&) {
                NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "panel_charge"}}));
            });
        }
    }
    page->setVisible(true);
    const nlohmann::json* rows = list(body, "data");
    // A body without "data" empties the list, so goods from an earlier body don't stay on offer.
    m_buyData = rows ? *rows : nlohmann::json::array();
    if (auto listView = HudPart::find<UITableView>(page, "listBuy"))
        m_buyRows.show(*listView, m_buyData);
}
