/*
 * Draws three growth screens from server replies, with a member row supplying what differs between
 * them. initView clears the kept state and wires the buttons, onScreenOpen asks for the list, and
 * openData turns the reply into records and draws the cells or trigrams. choose stores m_index and
 * requests the detail; indexData keeps that reply and redraws attributes, dots and cost. Indexes
 * are 1-based in messages and in m_index, while m_datas and m_icons are 0-based, so code crossing
 * between them adds or subtracts one. Widgets are held weakly, because the node tree owns them and
 * may drop them first.
 */
#include "app/panels/growth/IndexLevelScreen.h"

#include "app/GameEvent.h"
#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/AnnounceText.h"
#include "app/util/AttrList.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/Text.h"

#include <cmath>
#include <utility>

namespace {

// The picture a widget had before its first late load.
constexpr const char* kIndexPlain = "indexLevelPlainPicture";

// Kept on the image widget itself under kIndexPlain. An empty name means the widget had no
// picture, which indexPlain answers by clearing the texture.
struct IndexPlainPicture {
    std::string name;
    host::TextureResType type = host::TextureResType::Local;
};

// Ten of the parameters are strings passed by position, so two swapped arguments still compile.
// Keep the order in step with the rows in members().
IndexLevelScreen::Member indexMember(std::string module, IndexLevelScreen::Kind kind, std::string background,
                                     std::string suitButton, std::string upButton, std::string cellFolder,
                                     std::string nameFolder, std::string suitPicture, std::string suitTitle,
                                     float listWidth, float listHeight, std::string tierPrefix, std::string tierSuffix,
                                     host::Vec2 costAt) {
    IndexLevelScreen::Member m;
    m.module = std::move(module);
    m.kind = kind;
    m.background = std::move(background);
    m.suitButton = std::move(suitButton);
    m.upButton = std::move(upButton);
    m.cellFolder = std::move(cellFolder);
    m.nameFolder = std::move(nameFolder);
    m.suitPicture = std::move(suitPicture);
    m.suitTitle = std::move(suitTitle);
    m.suitListWidth = listWidth;
    m.suitListHeight = listHeight;
    m.tierPrefix = std::move(tierPrefix);
    m.tierSuffix = std::move(tierSuffix);
    m.costAt = costAt;
    return m;
}

// Loads a picture onto an image; a file that lands after the image was asked for another is
// dropped, so a slow download never covers a newer choice. The picture the image had before its
// first load is kept so that indexPlain can put it back.
void indexPicture(const host::NodePtr& node, const std::string& path) {
    auto image = std::dynamic_pointer_cast<host::ImageView>(node);
    if (host::Node::isNull(image))
        return;
    // Saved once and before the load starts. On a later call the image may already show a loaded
    // picture, and saving that one would make indexPlain restore the wrong picture.
    if (!image->getUser<IndexPlainPicture>(kIndexPlain))
        image->setUserValue(kIndexPlain, IndexPlainPicture{image->getTextureName(), image->getTextureType()});
    util::loadLatePicture(image, path);
}

// Shows no loaded picture: the one the image had before its first load (none when it had none),
// and a load still on its way no longer lands.
void indexPlain(const host::NodePtr& node) {
    auto image = std::dynamic_pointer_cast<host::ImageView>(node);
    if (host::Node::isNull(image))
        return;
    // Runs before the early return below, so a pending load is dropped even when no earlier
    // picture was saved. In that case the image keeps what it shows.
    util::dropLatePicture(image);
    const IndexPlainPicture* plain = image->getUser<IndexPlainPicture>(kIndexPlain);
    if (!plain)
        return;
    if (plain->name.empty())
        image->clearTexture();
    else
        image->loadTexture(plain->name, plain->type);
}

void indexShow(const host::NodePtr& node, bool shown) {
    if (!host::Node::isNull(node))
        node->setVisible(shown);
}

// A trigram's cover while it is not above level 0, and its level label.
void indexTrigram(const host::NodePtr& gua, double level) {
    if (host::Node::isNull(gua))
        return;
    indexShow(HudPart::find<host::Node>(gua, "gua_h"), level <= 0);
    if (auto label = HudPart::find<host::Text>(gua, "lvLabel"))
        label->setString(util::numberText(level) + "阶");
}

// Font, size and string are set here because indexSuitRow measures the text to place its
// neighbour. The left-middle anchor lets that row position a text by its left edge.
host::TextPtr indexText(const std::string& value, int64_t colour) {
    auto t = host::Text::create();
    t->setFontName(std::string(FONT_NAME));
    t->setFontSize(IndexLevelScreen::kSuitFontSize);
    t->setString(value);
    const host::Color3B c = game::getColor(colour);
    t->setTextColor({c.r, c.g, c.b, 255});
    t->setAnchorPoint({0, 0.5f});
    return t;
}

// One row of the suit list: texts side by side from the left, vertically centred.
host::WidgetPtr indexSuitRow(const std::vector<host::TextPtr>& texts) {
    auto row = host::Widget::create();
    row->setContentSize({IndexLevelScreen::kSuitRowWidth, IndexLevelScreen::kSuitRowHeight});
    float x = 0;
    // x is the sum of the widths so far: a name 60 wide is placed at 0 and its value at 60, both
    // at height 17.5. Nothing wraps, so texts wider together than the row run past its right end.
    for (const auto& t : texts) {
        t->setPosition(x, IndexLevelScreen::kSuitRowHeight / 2);
        x += t->getContentSize().width;
        row->addChild(t);
    }
    return row;
}

} // namespace

// Built on the first call and constant afterwards, so pointers and references to a row stay valid;
// factory and m_member rely on that. The trigram row can leave both folders empty because the code
// that builds picture paths from them runs for the cell screens only.
const std::vector<IndexLevelScreen::Member>& IndexLevelScreen::members() {
    static const std::vector<Member> rows{
        indexMember("PanelDreamDzi", Kind::Beads, "PanelDreamDzi_bg1", "btn_suit", "Button", "needload/DreamDzi/Dzi/",
                    "needload/DreamDzi/", "PanelDreamDzi_bg5", "PanelDreamDzi_zt5", 450, 335, "", "阶激活属性",
                    {695, 180}),
        indexMember("FiveElementsEightTrigrams", Kind::Trigrams, "FiveElementsEightTrigrams_bg", "tzsx_btn",
                    "Button_jh", "", "", "FiveElementsEightTrigrams_bg2", "FiveElementsEightTrigrams_zt5", 350, 335,
                    "全八卦+", "激活属性", {870, 190}),
        indexMember("PanelPeerlessHolyCostume", Kind::HolyCostume, "PeerlessHolyCostume_bg", "btn_suit", "Button",
                    "needload/PeerlessHolyCostume/holyCostume/", "needload/PeerlessHolyCostume/",
                    "PeerlessHolyCostume_bg4", "PeerlessHolyCostume_zt5", 450, 333, "", "阶激活属性", {695, 180}),
    };
    return rows;
}

// Matches the whole name exactly and returns null when no row has it, so a caller must test the
// result.
const IndexLevelScreen::Member* IndexLevelScreen::member(std::string_view module) {
    for (const auto& m : members())
        if (m.module == module)
            return &m;
    return nullptr;
}

// The row is looked up once, when the factory is made, and the lambda carries the pointer. An
// unknown module still gives a callable factory, but calling it returns null instead of a screen.
PanelFactory IndexLevelScreen::factory(std::string_view module) {
    const Member* row = member(module);
    return [row]() -> std::unique_ptr<PanelModule> {
        if (!row)
            return nullptr;
        return std::make_unique<IndexLevelScreen>(*row);
    };
}

// m_member is a reference, not a copy: pass a row of members() or another object that outlives the
// screen. A temporary would leave the reference dangling.
IndexLevelScreen::IndexLevelScreen(const Member& member)
    : ScriptPanel({member.module, "gui." + member.module + ".handlePanelData", {}}), m_member(member) {
    on("openData", [this](const nlohmann::json& body) { openData(body); });
    on("indexData", [this](const nlohmann::json& body) { indexData(body); });
    // An upgrade shows only through the next detail the server pushes.
    on("UpLv", [](const nlohmann::json&) {});
}

// Each build starts from index 1 without data, since the old records, flags and widget pointers
// belong to an earlier view. When the layout does not load, null is returned before any button is
// wired.
host::WidgetPtr IndexLevelScreen::initView(const NotifyEvent& record) {
    (void)record;
    m_index = 1;
    m_datas.clear();
    m_redData = nullptr;
    m_suitAttrs = nlohmann::json::array();
    m_curBuffinfo = m_nextBuffinfo = m_items = nullptr;
    m_icons.clear();
    m_iconScrollView.reset();
    m_itemLayout.reset();
    m_tzsxPanel.reset();
    auto root = loadView("uilayout/" + m_member.module + ".uif");
    if (!root)
        return nullptr;
    UIRedPoint::addUIPoint(find(m_member.suitButton),
                           [this](host::Widget&, host::TouchEventType) { showSuitElement(); });
    // m_index is read at the moment of the tap, so the request names the index chosen then, not
    // the one chosen when the button was bound.
    UIRedPoint::addUIPoint(find(m_member.upButton), [this](host::Widget&, host::TouchEventType) {
        send("UpLv", {{"index", m_index}});
    });
    if (m_member.kind == Kind::Trigrams) {
        // Each listener copies its own i, so an icon keeps its number after the loop ends. An icon
        // the layout lacks is skipped. refreshChoose then marks icon 1 before any reply has come.
        for (int i = 1; i <= kTrigrams; ++i)
            if (auto gua = find("gua_" + std::to_string(i))) {
                gua->setTouchEnabled(true);
                gua->addClickEventListener([this, i](host::Widget&) { choose(i); });
            }
        refreshChoose();
    }
    return root;
}

void IndexLevelScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // The trigram screen names its index in the opening request. The cell screens ask for their
    // detail later, at the end of initDreamDzi.
    if (m_member.kind == Kind::Trigrams)
        send("openData", {{"index", m_index}});
    else
        send("openData");
}

// Guards the step from a 1-based index to m_datas[index - 1]. Values below 1 are refused before
// the cast, where -1 would become a huge unsigned number. With three records, 1 to 3 pass while 0
// and 4 do not.
bool IndexLevelScreen::hasRecord(int64_t index) const {
    return index >= 1 && static_cast<uint64_t>(index) <= m_datas.size();
}

// An index without an entry in the red list counts as not flagged, so its dot stays dark.
bool IndexLevelScreen::flag(int64_t index) const {
    const nlohmann::json* entry = at(m_redData, index);
    return entry && flagPresent(*entry);
}

std::optional<double> IndexLevelScreen::lowestLevel() const {
    std::optional<double> lowest;
    // Every kept record counts, a trigram record that names no icon as well: its type only decides
    // where it is drawn.
    for (const auto& r : m_datas) {
        // Levels 3, 5 and 2 give 2, and an empty list gives no value rather than 0. openData and
        // indexData store finite levels only; a NaN in first place would stay the lowest, since no
        // comparison with it is true.
        if (!lowest || r.level < *lowest)
            lowest = r.level;
    }
    return lowest;
}

// Replaces records, suit attributes and flags together, so a list the reply lacks ends up empty or
// null instead of keeping its old content. m_index is left alone, and the choice survives a new
// list.
void IndexLevelScreen::openData(const nlohmann::json& body) {
    m_datas.clear();
    if (const nlohmann::json* datas = list(body, "datas")) {
        // The bound cuts the list itself: records past it are no index, not even for the suit. The
        // trigrams clone nothing, so their log line names the records.
        const std::size_t count = cloneCount(datas->size(), isCells() ? "datas" : "records");
        m_datas.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const nlohmann::json& e = (*datas)[i];
            Record r;
            r.level = number(e, "level").value_or(0);
            if (!std::isfinite(r.level))
                r.level = 0;
            if (isCells()) {
                // The name becomes part of a file path, so it is checked once here and the drawing
                // code afterwards goes by iconSafe alone.
                r.icon = text(e, "icon");
                // A record without a picture name shows none; a refused name is logged once here.
                r.iconSafe = !r.icon.empty() && util::isSafeResName(r.icon, "index picture");
            } else if (auto type = ScriptPanel::whole(e, "type"); type && *type >= 1 && *type <= kTrigrams) {
                r.type = type;
            }
            m_datas.push_back(std::move(r));
        }
    }
    const nlohmann::json* suit = list(body, "suitAttrs");
    m_suitAttrs = suit ? *suit : nlohmann::json::array();
    const nlohmann::json* red = list(body, "red_data");
    m_redData = red ? *red : nlohmann::json();
    if (isCells())
        initDreamDzi();
    else
        baguaOpenRefresh();
}

// The flags and the level are stored before anything is drawn, because the refresh calls read
// them. A list missing from the reply becomes null, which leaves the cost row without items.
void IndexLevelScreen::indexData(const nlohmann::json& body) {
    auto keep = [&body](const char* key) {
        const nlohmann::json* l = list(body, key);
        return l ? *l : nlohmann::json();
    };
    m_curBuffinfo = keep("curBuffinfo");
    m_nextBuffinfo = keep("nextBuffinfo");
    m_items = keep("items");
    m_redData = keep("red_data");
    auto index = ScriptPanel::whole(body, "index");
    auto level = number(body, "level");
    // An index of 4 changes m_datas[3]. A missing or non-finite level, or an index outside the
    // list, changes no level, yet the redraw below still runs and goes by m_index.
    if (index && hasRecord(*index) && level && std::isfinite(*level))
        m_datas[static_cast<std::size_t>(*index - 1)].level = *level;
    refreshCurAtt();
    // For the trigrams this has to follow refreshCurAtt, which writes the chosen record's level by
    // position; baguaOpenRefresh then writes levels by type, so the type wins. The holy costume
    // has no branch here because refreshCurAtt deals with its dots.
    if (m_member.kind == Kind::Beads)
        initDreamDziRed();
    else if (m_member.kind == Kind::Trigrams)
        baguaOpenRefresh();
}

// Rebuilds the cells from m_datas inside a scroll view that is created once and reused while it
// lives, then asks for the chosen index's detail. Without the background nothing is drawn and
// nothing is sent.
void IndexLevelScreen::initDreamDzi() {
    auto background = find(m_member.background);
    if (!background)
        return;
    auto view = m_iconScrollView.lock();
    if (host::Node::isNull(view)) {
        view = host::ScrollView::create();
        view->setName(kIconView);
        view->setDirection(host::ScrollView::Direction::Vertical);
        view->setContentSize({kViewWidth, kViewHeight});
        view->setClippingEnabled(true);
        view->setBounceEnabled(true);
        view->setAnchorPoint({0, 0});
        view->setPosition(kViewX, kViewY);
        background->addChild(view);
        m_iconScrollView = view;
    }
    // The old cells and their pointers go together. Entry k of m_icons must be the cell of index k
    // + 1, and leftovers would shift every later lookup.
    view->removeAllChildren();
    m_icons.clear();
    if (m_member.kind == Kind::Beads)
        indexShow(find("img_red_dotpanel"), flag(m_index));
    // sz1 is the template that gets cloned. If the layout lacks it the loop makes no cells, but
    // the detail request at the end is still sent.
    auto model = find("sz1");
    const bool twoColumns = m_member.kind == Kind::HolyCostume;
    for (std::size_t k = 0; model && k < m_datas.size(); ++k) {
        const int64_t i = static_cast<int64_t>(k) + 1;
        const Record& r = m_datas[k];
        host::WidgetPtr cell = model->clone();
        // Parts are looked up inside the clone, because all clones carry the same child names.
        indexShow(cell->getChildByName("img_red_dot"), flag(i));
        auto icon = std::dynamic_pointer_cast<host::Widget>(cell->getChildByName("icon"));
        if (r.iconSafe) {
            indexPicture(icon, m_member.cellFolder + r.icon + ".png");
            indexPicture(cell->getChildByName("imgName"), m_member.nameFolder + r.icon + ".png");
        }
        // Cell and icon get the same listener, so a tap that lands on either one chooses this
        // index.
        for (const auto& target : {cell, icon}) {
            if (host::Node::isNull(target))
                continue;
            target->setTouchEnabled(true);
            target->addClickEventListener([this, i](host::Widget&) { choose(i); });
        }
        indexShow(cell->getChildByName("xzicon"), i == m_index);
        m_icons.push_back(cell);
        cell->setVisible(true);
        float x = kViewWidth / 2, y = 0;
        // Costume index 3 is in row (3 + 1) / 2 = 2, at x 65 and y 700 - 262 = 438; index 4 shares
        // that row at x 195. Bead index 3 stands at x 130 and y 700 - 390 = 310.
        if (twoColumns) {
            x = i % 2 == 1 ? kViewWidth / 4 : kViewWidth * 3 / 4;
            const int row = (i + 1) / 2; // two cells a row
            y = kFirstRowTop - kCostumeRowStep * static_cast<float>(row);
        } else {
            y = kFirstRowTop - kBeadRowStep * static_cast<float>(i);
        }
        cell->setPosition(x, y);
        view->addChild(cell);
    }
    send("indexData", {{"index", m_index}});
}

void IndexLevelScreen::initDreamDziRed() {
    for (std::size_t k = 0; k < m_icons.size(); ++k)
        if (auto cell = m_icons[k].lock())
            indexShow(cell->getChildByName("img_red_dot"), flag(static_cast<int64_t>(k) + 1));
}

// The level goes to the trigram the record names, the dot to the record's own position. A second
// record of type 5 writes its level on gua_5 but switches img_red_dot2. A record without a type is
// passed over for both.
void IndexLevelScreen::baguaOpenRefresh() {
    for (std::size_t k = 0; k < m_datas.size(); ++k) {
        const Record& r = m_datas[k];
        if (!r.type)
            continue;
        indexTrigram(find("gua_" + std::to_string(*r.type)), r.level);
        const int64_t i = static_cast<int64_t>(k) + 1;
        indexShow(find("img_red_dot" + std::to_string(i)), flag(i));
    }
}

// m_index is set first because refreshChoose reads it and the reply will be drawn by it.
void IndexLevelScreen::choose(int64_t index) {
    m_index = index;
    if (m_member.kind == Kind::Trigrams) {
        refreshChoose();
        send("indexData", {{"index", index}});
    } else {
        send("indexData", {{"index", index}});
        refreshChoose();
    }
}

// Compares every icon or cell with m_index, so the previous mark goes out without having to be
// remembered.
void IndexLevelScreen::refreshChoose() {
    if (m_member.kind == Kind::Trigrams) {
        for (int i = 1; i <= kTrigrams; ++i)
            if (auto gua = find("gua_" + std::to_string(i)))
                indexShow(HudPart::find<host::Node>(gua, "xz"), i == m_index);
        return;
    }
    for (std::size_t k = 0; k < m_icons.size(); ++k)
        if (auto cell = m_icons[k].lock())
            indexShow(cell->getChildByName("xzicon"), static_cast<int64_t>(k) + 1 == m_index);
}

void IndexLevelScreen::refreshCurAtt() {
    // Worked out before the record check below, so the holy costume's dots are updated even when
    // m_index has no record.
    const bool lit = flag(m_index);
    if (m_member.kind == Kind::HolyCostume) {
        // A cell's dot never lights here: it only goes out once its piece is chosen without a flag.
        indexShow(find("img_red_dotpanel"), lit);
        if (!lit && m_index >= 1 && static_cast<std::size_t>(m_index) <= m_icons.size())
            if (auto cell = m_icons[static_cast<std::size_t>(m_index - 1)].lock())
                indexShow(cell->getChildByName("img_red_dot"), false);
    }
    if (!hasRecord(m_index))
        return;
    const Record& r = m_datas[static_cast<std::size_t>(m_index - 1)];
    const AttrRows::Options rows{AttrRows::Missing::Empty, "", false};
    // Fills up to kAttrRows numbered rows and shows the labels of as many rows as fill reports
    // written. With two attributes written, the first two labels are made visible.
    auto fillRows = [&](const char* prefix, const nlohmann::json& attrs) {
        const auto slots = AttrRows::numbered(prefix, kAttrRows);
        const std::size_t written = AttrRows::fill(view(), slots, attrs, rows);
        for (std::size_t k = 0; k < written; ++k)
            indexShow(find(slots[k].label), true);
    };
    if (m_member.kind == Kind::Trigrams) {
        // The chosen icon shows the record at its position, whatever trigram that record names.
        if (m_index >= 1 && m_index <= kTrigrams)
            indexTrigram(find("gua_" + std::to_string(m_index)), r.level);
        indexShow(find("img_red_dotpanel"), lit);
        indexShow(find("img_red_dot" + std::to_string(m_index)), lit);
        fillRows("dqatt", m_curBuffinfo);
        drawCost();
        return;
    }
    // cur_icon is one widget shared by all indexes. Without the else branch, an index with no
    // usable picture would go on showing the one chosen before it.
    if (r.iconSafe)
        indexPicture(find("cur_icon"), m_member.cellFolder + r.icon + ".png");
    else
        indexPlain(find("cur_icon"));
    setText("cur_lv", "LV:" + util::numberText(r.level));
    if (m_member.kind == Kind::Beads)
        indexShow(find("img_red_dotpanel"), lit);
    fillRows("dqatt", m_curBuffinfo);
    fillRows("xjatt", m_nextBuffinfo);
    drawCost();
}

void IndexLevelScreen::drawCost() {
    // The old row is removed before the background is looked up, so an outdated cost does not stay
    // on screen when the lookup fails.
    if (auto old = m_itemLayout.lock(); !host::Node::isNull(old))
        old->removeFromParent();
    m_itemLayout.reset();
    auto background = find(m_member.background);
    if (!background)
        return;
    std::vector<std::pair<int32_t, ItemCount>> cost;
    if (m_items.is_array()) {
        const std::size_t count = cloneCount(m_items.size(), "items");
        for (std::size_t k = 0; k < count; ++k) {
            const nlohmann::json& e = m_items[k];
            // An entry is an array of item id and count, such as [1001, 5]. One that is too short,
            // or whose id or count cannot be read, is skipped, and the rest still show.
            if (!e.is_array() || e.size() < 2)
                continue;
            auto id = ScriptPanel::int32(e[0]);
            auto num = ScriptPanel::number(e[1]);
            if (id && num)
                cost.emplace_back(*id, *num);
        }
    }
    host::LayoutPtr row = UIItem::getItems(cost);
    row->setName(kCostRow);
    row->setPosition(m_member.costAt);
    background->addChild(row);
    m_itemLayout = row;
}

// Builds the overlay on first use and afterwards only shows it again, since a tap on it hides it
// without removing it.
void IndexLevelScreen::showSuitElement() {
    auto background = find(m_member.background);
    auto root = view();
    if (!background || !root)
        return;
    auto panel = m_tzsxPanel.lock();
    if (host::Node::isNull(panel)) {
        // A layer over the whole screen: the background is a direct child of the root, so the root's
        // corner in its space is where its anchored position puts it.
        const host::Size bs = background->getContentSize();
        const host::Vec2 bp = background->getPosition(), ba = background->getAnchorPoint();
        const host::Size rs = root->getContentSize();
        panel = host::Layout::create();
        panel->setName(kSuitPanel);
        panel->setContentSize(rs);
        panel->setAnchorPoint({0, 0});
        // With a background of 1000 by 600, anchored at its middle and placed at (480, 320), the
        // overlay goes to (500 - 480, 300 - 320) = (20, -20), which is the root's corner seen from
        // the background.
        panel->setPosition(ba.x * bs.width - bp.x, ba.y * bs.height - bp.y);
        panel->setTouchEnabled(true);
        panel->addClickEventListener([](host::Widget& sender) { sender.setVisible(false); });
        auto picture = host::ImageView::create(m_member.suitPicture, host::TextureResType::Plist);
        picture->setName("tzsxBg");
        picture->setAnchorPoint({0.5f, 0.5f});
        picture->setPosition(rs.width / 2, rs.height / 2);
        panel->addChild(picture);
        auto title = host::ImageView::create(m_member.suitTitle, host::TextureResType::Plist);
        title->setName("tzsxTitle");
        title->setAnchorPoint({0, 1});
        title->setPosition(0, picture->getContentSize().height);
        picture->addChild(title);
        background->addChild(panel, kSuitZOrder);
        m_tzsxPanel = panel;
    }
    panel->setVisible(true);
    auto picture = panel->getChildByName("tzsxBg");
    if (!picture)
        return;
    // The list is made anew at each opening, because levels and suit attributes may have changed
    // since the last one.
    if (auto old = picture->getChildByName(kSuitList))
        old->removeFromParent();
    auto list = host::ListView::create();
    list->setName(kSuitList);
    list->setDirection(host::ScrollView::Direction::Vertical);
    list->setContentSize({m_member.suitListWidth, m_member.suitListHeight});
    list->setBounceEnabled(true);
    list->setItemsMargin(kSuitRowGap);
    list->setAnchorPoint({0.5f, 0.5f});
    const host::Size ps = picture->getContentSize();
    list->setPosition(ps.width / 2, ps.height / 2);
    picture->addChild(list);
    fillSuitList(*list);
}

void IndexLevelScreen::fillSuitList(host::ListView& list) {
    auto top = host::Widget::create();
    top->setContentSize({kSuitRowWidth, kSuitTopGap});
    list.pushBackCustomItem(top);
    const std::optional<double> lowest = lowestLevel();
    const std::size_t tiers = cloneCount(m_suitAttrs.size(), "suitAttrs");
    for (std::size_t k = 0; k < tiers; ++k) {
        const int64_t tier = static_cast<int64_t>(k) + 1;
        auto header = indexText(m_member.tierPrefix + std::to_string(tier) + m_member.tierSuffix, kSuitLit);
        header->setName("tierHeader");
        list.pushBackCustomItem(indexSuitRow({header}));
        // A tier is lit only when it equals the lowest level. Levels 3, 5 and 4 light tier 3; a
        // lowest level of 0, or one beyond the last tier, lights none.
        const bool inForce = lowest && *lowest == static_cast<double>(tier);
        // Attributes that cannot be read give no lines, so the tier shows its header alone.
        const auto lines = util::BUffAttclearup(m_suitAttrs[k]).value_or(std::vector<util::AttrRow>{});
        for (const auto& [label, value] : lines) {
            auto name = indexText(label + " ", inForce ? kSuitLit : kSuitGrey);
            name->setName("attrName");
            auto shown = indexText(value, inForce ? kSuitValue : kSuitGrey);
            shown->setName("attrValue");
            list.pushBackCustomItem(indexSuitRow({name, shown}));
        }
    }
}
