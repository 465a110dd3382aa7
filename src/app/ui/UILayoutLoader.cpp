/*
 * Turns the rows of a layout file into one linked widget tree and runs the commands held in their
 * user data. load goes through readRows, which fetches and parses the file, then buildRows, which
 * calls build. For each row build picks a maker by type, sets the common properties and then
 * passes the user data to attachEffect; this order matters because the tab commands read the size
 * and name just set. Parents are linked only after the last row is built, so a child may stand
 * before its parent in the file.
 */
#include "app/ui/UILayoutLoader.h"

#include "app/init.h"
#include "app/ui/UIAsyncPageView.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/WidgetBuilders.h"
#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/DrawNode.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/ListView.h"
#include "host/LoadingBar.h"
#include "host/Log.h"
#include "host/PageView.h"
#include "host/ScrollView.h"
#include "host/Text.h"
#include "host/TouchGroup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace UILayoutLoader {

namespace {

constexpr float kDefaultFontSize = 20;
constexpr float kDefaultRichWidth = 100;
constexpr float kDefaultLineSpace = 8;
// Put on the title of a button when it is built, 1 wide. An outline command in the row's user data
// runs later and sets its own outline on the same title.
const host::Color4B kButtonTitleOutline{24, 19, 11, 200};

// Keeps empty parts: "a||b" gives "a", "" and "b", and an empty text gives one empty part. Callers
// rely on this when they check a format by the number of parts. The parts are views into text,
// which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(sep, start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return out;
        start = end + 1;
    }
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Takes the whole trimmed text as one finite number or gives nothing, so "12px" is refused. The
// plus sign is cut off by hand because std::from_chars accepts only a minus, and the finite check
// is needed because it also reads "inf" and "nan".
std::optional<double> number(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The first three parts as channels 0-255.
std::optional<host::Color3B> channels(const std::vector<std::string_view>& parts) {
    uint8_t c[3];
    for (size_t i = 0; i < 3; ++i) {
        // A missing part fails like an unreadable one, and parts after the third are not looked
        // at. A fraction is cut off, so 127.9 becomes 127.
        auto v = i < parts.size() ? number(parts[i]) : std::nullopt;
        if (!v || *v < 0 || *v > 255)
            return std::nullopt;
        c[i] = static_cast<uint8_t>(*v);
    }
    return host::Color3B{c[0], c[1], c[2]};
}

// "255|255|255"; anything that is not three components 0-255 is ignored.
std::optional<host::Color3B> colour(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    auto parts = split(*text, '|');
    return parts.size() == 3 ? channels(parts) : std::nullopt;
}

// "r,g,b,a" of the outline fields; the first three are used.
std::optional<host::Color4B> outlineColour(const std::string& text) {
    auto c = channels(split(text, ','));
    return c ? std::optional<host::Color4B>(host::Color4B{c->r, c->g, c->b, 255}) : std::nullopt;
}

// "RRGGBB" (eight hexadecimal digits also read, their first six taken).
std::optional<host::Color4B> hexColour(std::string_view text) {
    text = trim(text);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    uint32_t v = 0;
    // Only the first six digits are converted, while the isxdigit pass also covers the last two of
    // eight. "12AB34" becomes 0x12AB34, and the shifts with the casts to one byte give 18, 171 and
    // 52.
    auto [p, ec] = std::from_chars(text.data(), text.data() + 6, v, 16);
    if (ec != std::errc() || p != text.data() + 6 || !std::all_of(text.begin(), text.end(), ::isxdigit))
        return std::nullopt;
    return host::Color4B{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
}

// Picture names from layouts go into resource look-ups.
std::optional<std::string> picture(const std::optional<std::string>& name) {
    if (!name || name->empty() || !util::isSafeResName(*name, "layout picture"))
        return std::nullopt;
    return name;
}

std::optional<std::string> fileName(const std::optional<std::string>& name) {
    if (!name || name->empty())
        return std::nullopt;
    if (!host::FileUtils::isSafeRelativePath(*name)) {
        host::log("layout: refused file name " + *name);
        return std::nullopt;
    }
    return name;
}

// All four fields or nothing: a partly given rectangle is ignored and the widget keeps its own
// caps.
std::optional<host::Rect> capInsets(const UILayoutNode& r) {
    if (r.sx && r.sy && r.sw && r.sh)
        return host::Rect{static_cast<float>(*r.sx), static_cast<float>(*r.sy), static_cast<float>(*r.sw),
                          static_cast<float>(*r.sh)};
    return std::nullopt;
}

float f(const std::optional<double>& v, float fallback = 0) {
    return v ? static_cast<float>(*v) : fallback;
}

// The text between "word(" at the start of the command and its last ")"; nothing when empty.
std::optional<std::string_view> argsOf(std::string_view command, std::string_view word) {
    // The word must open the command, without a blank before it. For "tabh(a,b)" the bracket is at
    // 4 and the last ")" at 8, so the result is the 3 characters "a,b"; for "tabh()" the ")" is at
    // 5, which is not past 4 + 1, so there is nothing.
    if (command.substr(0, word.size()) != word || command.size() <= word.size() || command[word.size()] != '(')
        return std::nullopt;
    size_t close = command.rfind(')');
    if (close == std::string_view::npos || close <= word.size() + 1)
        return std::nullopt;
    return command.substr(word.size() + 1, close - word.size() - 1);
}

struct Grid {
    int64_t repeatX, repeatY;
    float spaceX, spaceY;
};

// Reads "repeatX|repeatY|spaceX|spaceY". All four must be numbers from 0 to the reader's limit,
// which is checked before the casts; a fraction in a repeat count is cut off. One bad part rejects
// the whole text.
std::optional<Grid> grid(const std::string& ud) {
    auto parts = split(ud, '|');
    if (parts.size() != 4)
        return std::nullopt;
    double v[4];
    for (size_t i = 0; i < 4; ++i) {
        auto n = number(parts[i]);
        if (!n || *n < 0 || *n > UILayoutReader::kMaxMagnitude)
            return std::nullopt;
        v[i] = *n;
    }
    return Grid{static_cast<int64_t>(v[0]), static_cast<int64_t>(v[1]), static_cast<float>(v[2]),
                static_cast<float>(v[3])};
}

host::WidgetPtr buildPanel(const UILayoutNode& r) {
    auto res = picture(r.res);
    // A panel that neither clips nor shows a picture needs nothing of a Layout, so it becomes a
    // bare widget. Code that casts a panel to Layout must expect this.
    if (!r.c.value_or(false) && !res)
        return host::Widget::create();
    auto panel = host::Layout::create();
    panel->setClippingEnabled(r.c.value_or(false));
    if (res) {
        panel->setBackGroundImage(*res, host::TextureResType::Plist);
        panel->setBackGroundImageScale9Enabled(true);
        if (auto caps = capInsets(r))
            panel->setBackGroundImageCapInsets(*caps);
    }
    return panel;
}

template <class T> void nineSlice(T& widget, const UILayoutNode& r) {
    // The cap rectangle counts only together with ss; without ss the widget is left as it is.
    if (!r.ss.value_or(false))
        return;
    widget.setScale9Enabled(true);
    if (auto caps = capInsets(r))
        widget.setCapInsets(*caps);
}

// Images and loading bars: the picture `res`, nine-sliced with `ss` and the cap rectangle.
template <class T> host::WidgetPtr buildPicture(const UILayoutNode& r) {
    auto widget = T::create();
    if (auto res = picture(r.res))
        widget->loadTexture(*res, host::TextureResType::Plist);
    nineSlice(*widget, r);
    return widget;
}

host::WidgetPtr buildButton(const UILayoutNode& r) {
    auto res = picture(r.res);
    // The null result makes build drop this row. Its children are then not placed either, unless
    // another row was registered under the same id.
    if (r.res && r.ud && *r.ud == "nocache")
        return nullptr;
    auto button = host::Button::create();
    std::string dis;
    // The word "null" stands for no disabled picture and is sorted out before the name check.
    // Missing or refused names reach loadTextures as empty texts.
    if (r.dis && *r.dis != "null")
        dis = picture(r.dis).value_or("");
    button->loadTextures(res.value_or(""), picture(r.sel).value_or(""), dis, host::TextureResType::Plist);
    button->setTitleFontName(std::string(FONT_NAME));
    button->getTitleRenderer().enableOutline(kButtonTitleOutline, 1);
    if (r.fs)
        button->setTitleFontSize(static_cast<float>(*r.fs));
    if (auto c = colour(r.tcolor))
        button->setTitleColor(*c);
    if (r.text)
        button->setTitleText(*r.text);
    nineSlice(*button, r);
    return button;
}

host::WidgetPtr buildText(const UILayoutNode& r) {
    // A bitmap font takes only the text and the colour; size, outline, text area and alignment
    // below are for ordinary labels. When the file name is refused, the row still becomes an
    // ordinary label.
    if (auto fnt = fileName(r.fnt)) {
        auto label = host::TextBMFont::create(r.text.value_or(""), *fnt);
        if (auto c = colour(r.color))
            label->setColor(*c);
        return label;
    }
    auto label = host::Text::create();
    label->setFontName(std::string(FONT_NAME));
    label->setFontSize(f(r.fs, kDefaultFontSize));
    if (r.fr && r.olc && r.ols)
        if (auto c = outlineColour(*r.olc))
            label->enableOutline(*c, static_cast<int>(*r.ols));
    // A fixed text area needs both sides. applyCommon follows the same rule for type 3, so a label
    // with only one of them is not forced to a size there.
    if (r.w && r.h)
        label->setTextAreaSize({f(r.w), f(r.h)});
    static constexpr host::TextHAlignment kH[] = {host::TextHAlignment::Left, host::TextHAlignment::Center,
                                                  host::TextHAlignment::Right};
    static constexpr host::TextVAlignment kV[] = {host::TextVAlignment::Top, host::TextVAlignment::Center,
                                                  host::TextVAlignment::Bottom};
    // 0, 1 and 2 index the tables above: left, center, right, and below top, center, bottom. The
    // range check guards the array access; other values leave the widget's own alignment.
    if (r.ht && *r.ht >= 0 && *r.ht <= 2)
        label->setTextHorizontalAlignment(kH[*r.ht]);
    if (r.vt && *r.vt >= 0 && *r.vt <= 2)
        label->setTextVerticalAlignment(kV[*r.vt]);
    label->setString(r.text.value_or(""));
    if (auto c = colour(r.color))
        label->setTextColor({c->r, c->g, c->b, 255});
    return label;
}

host::WidgetPtr buildCheckBox(const UILayoutNode& r) {
    auto nbf = picture(r.nbf), nnf = picture(r.nnf);
    // The pictures are used only as a pair. If one is missing or refused, the box is created
    // without either.
    auto box = nbf && nnf ? host::CheckBox::create(*nbf, *nnf, host::TextureResType::Plist) : host::CheckBox::create();
    box->setSelected(r.selstate.value_or(false));
    box->setTouchEnabled(true);
    return box;
}

host::ScrollView::Direction directionOf(const UILayoutNode& r) {
    return r.d.value_or(1) == 2 ? host::ScrollView::Direction::Horizontal : host::ScrollView::Direction::Vertical;
}

host::WidgetPtr buildScroll(const UILayoutNode& r) {
    auto view = host::ScrollView::create();
    view->setDirection(directionOf(r));
    view->setScrollBarEnabled(false);
    return view;
}

host::WidgetPtr buildList(const UILayoutNode& r) {
    // Without user data the row is a plain list. With it the text must be a grid, and a text that
    // is no grid drops the row. build later hands the same text to attachEffect, where a grid such
    // as "5|2|10|4" matches no command and changes nothing.
    if (!r.ud) {
        auto list = host::ListView::create();
        list->setDirection(directionOf(r));
        list->setScrollBarEnabled(false);
        return list;
    }
    auto g = grid(*r.ud);
    if (!g)
        return nullptr;
    UITableView::Params p;
    // Hidden and off until a screen turns it on.
    p.slider = true;
    // The list axis follows the scroll direction, so the X and Y values swap roles. "5|2|10|4"
    // gives listlen 5, celllen 2, listspace 10 and cellspace 4 when horizontal, but listlen 2,
    // celllen 5, listspace 4 and cellspace 10 when vertical.
    if (r.d.value_or(1) == 2) {
        p.direction = 0;
        p.listlen = g->repeatX;
        p.celllen = g->repeatY;
        p.listspace = g->spaceX;
        p.cellspace = g->spaceY;
    } else {
        p.direction = 1;
        p.listlen = g->repeatY;
        p.celllen = g->repeatX;
        p.listspace = g->spaceY;
        p.cellspace = g->spaceX;
    }
    auto table = UITableView::create(p);
    // Starts the table with zero entries and a fill callback that does nothing; the screen
    // supplies the real ones.
    table->reloadData(0, [](host::Widget&) {});
    return table;
}

host::WidgetPtr buildPage(const UILayoutNode& r) {
    host::PageViewPtr page;
    if (r.ud && r.ud->find("asyncPageview") != std::string::npos)
        page = UIAsyncPageView::create();
    else
        page = host::PageView::create();
    page->setUsingCustomScrollThreshold(true);
    // A sixth of the row's width: 600 gives 100, and a row without w gives 0.
    page->setCustomScrollThreshold(f(r.w) / 6);
    return page;
}

host::WidgetPtr buildRich(const UILayoutNode& r) {
    float space = kDefaultLineSpace;
    if (r.ud) {
        const std::string& ud = *r.ud;
        size_t at = ud.find("verticalSpace(");
        size_t close = ud.rfind(')');
        // 14 is the length of "verticalSpace(". In "verticalSpace(12)" the ")" is at 16, so the 2
        // characters from 14 on are read. What stands before the last ")" of the whole text must
        // be a number, or the default of 8 stays.
        if (at != std::string::npos && close != std::string::npos && close > at + 14)
            if (auto v = number(std::string_view(ud).substr(at + 14, close - at - 14)))
                space = static_cast<float>(*v);
    }
    UIRichLabel::Options o;
    o.size = {f(r.w, kDefaultRichWidth), f(r.h)};
    o.space = space;
    auto label = UIRichLabel::create(o);
    if (r.text)
        label->setRichLabel(*r.text, std::string("label"), f(r.fs, kDefaultFontSize));
    return label;
}

// Dragging moves the bar's third ancestor (a screen's frame for a bar right under its root).
host::WidgetPtr buildDragBar(const UILayoutNode& r) {
    auto bar = host::Layout::create();
    bar->setTouchEnabled(true);
    if (auto c = colour(r.color)) {
        bar->setBackGroundColorType(host::Layout::BackGroundColorType::Solid);
        bar->setBackGroundColor(*c);
    }
    // The last touch point is shared with the listener, which keeps it alive after this function
    // returns. Each bar has its own.
    auto last = std::make_shared<host::Vec2>();
    bar->addTouchEventListener([last](host::Widget& sender, host::TouchEventType type) {
        if (type == host::TouchEventType::Began) {
            *last = sender.getTouchBeganPosition();
        } else if (type == host::TouchEventType::Moved) {
            host::Vec2 now = sender.getTouchMovePosition();
            host::Node* target = sender.getParent();
            // Starts at the parent and climbs two more levels, stopping early when the chain ends.
            // The target moves by the step since the last event: from (100, 50) to (110, 45) it
            // shifts by (10, -5).
            for (int i = 0; i < 2 && target; ++i)
                target = target->getParent();
            if (target)
                target->setPosition(target->getPosition() + (now - *last));
            *last = now;
        }
    });
    return bar;
}

// Null means the row has no widget, and build skips it. A new kind needs a case here; its size,
// position and the rest come from applyCommon.
host::WidgetPtr buildRow(const UILayoutNode& r) {
    if (!r.type)
        return nullptr;
    switch (*r.type) {
    case 0:
        return buildPanel(r);
    case 1:
        return buildPicture<host::ImageView>(r);
    case 2:
        return buildButton(r);
    case 3:
        return buildText(r);
    case 5:
        return buildCheckBox(r);
    case 6:
        return buildPicture<host::LoadingBar>(r);
    case 7:
        return host::TouchGroup::create();
    case 8:
        return buildScroll(r);
    case 9:
        return buildList(r);
    case 10:
        return buildPage(r);
    case 13:
        return buildRich(r);
    case 14:
        return buildDragBar(r);
    default:
        return nullptr; // 4 text field, 11 bitmap-font text, 12 slider and unknown kinds
    }
}

void applyCommon(host::Widget& w, const UILayoutNode& r) {
    if (r.n)
        w.setName(*r.n);
    w.setPosition(f(r.x), f(r.y));
    const bool text = r.type && *r.type == 3;
    // A label without both sides keeps the size its text gives it. Other kinds always get a size,
    // with 0 for a missing side.
    if (!text || (r.w && r.h))
        w.setContentSize({f(r.w), f(r.h)});
    // A row is hidden unless it says v=true. build turns the root visible again after this call.
    w.setVisible(r.v.value_or(false));
    w.setAnchorPoint({f(r.ax), f(r.ay)});
    w.setRotation(f(r.r));
}

void addTabBar(const host::WidgetPtr& w, std::string_view args, bool vertical) {
    UITab::Params p;
    p.size = w->getContentSize();
    p.style = vertical ? "vertical" : "horizon";
    for (auto t : split(args, ','))
        p.titles.emplace_back(t);
    auto bar = UITab::create(p);
    // The bar takes over the widget's layout name and the holder is renamed, so a search by the
    // layout name finds the bar. The name must therefore be read before the holder gets its new
    // one.
    bar->setName(w->getName());
    w->setName(vertical ? "tabv" : "tabh");
    bar->setPosition(0, vertical ? w->getContentSize().height : 0);
    w->addChild(bar);
    w->setTouchEnabled(true);
    w->setSwallowTouches(true);
}

// The first matching branch wins. An unknown command, or one with unreadable arguments, leaves the
// widget unchanged and logs nothing. Only the UILoadingBar branch returns another widget, and it
// matches the word anywhere in the command.
host::WidgetPtr applyCommand(const host::WidgetPtr& w, std::string_view command) {
    if (auto args = argsOf(command, "tabh")) {
        addTabBar(w, *args, false);
    } else if (auto args = argsOf(command, "tabv")) {
        addTabBar(w, *args, true);
    } else if (command.find("UILoadingBar") != std::string_view::npos) {
        return UILoadingBar::create(w);
    } else if (auto args = argsOf(command, "outline")) {
        // Needs exactly a colour and a width, as in "outline(FF0000,2)" for red, 2 wide. It works
        // on the title of a button or on a text; for other widgets it does nothing.
        auto parts = split(*args, ',');
        auto c = parts.size() == 2 ? hexColour(parts[0]) : std::nullopt;
        auto width = parts.size() == 2 ? number(parts[1]) : std::nullopt;
        if (c && width) {
            if (auto* b = dynamic_cast<host::Button*>(w.get()))
                b->getTitleRenderer().enableOutline(*c, static_cast<int>(*width));
            else if (auto* t = dynamic_cast<host::Text*>(w.get()))
                t->enableOutline(*c, static_cast<int>(*width));
        }
    } else if (auto args = argsOf(command, "zoomscale")) {
        if (auto* b = dynamic_cast<host::Button*>(w.get()))
            if (auto z = number(*args)) {
                b->setPressedActionEnabled(true);
                b->setZoomScale(static_cast<float>(*z));
            }
    } else if (auto args = argsOf(command, "underline")) {
        auto parts = split(*args, ',');
        auto c = parts.size() == 2 ? hexColour(parts[0]) : std::nullopt;
        auto width = parts.size() == 2 ? number(parts[1]) : std::nullopt;
        // The host wants channels from 0 to 1 here: FF8000 becomes 1, about 0.502 and 0.
        if (c && width)
            util::addUnderLine(w, host::Color4F{c->r / 255.f, c->g / 255.f, c->b / 255.f, 1.f},
                               static_cast<float>(*width));
    }
    return w;
}

// row points into the vector given to build, so that vector must stay unchanged while build runs.
struct Registered {
    const UILayoutNode* row;
    host::WidgetPtr widget;
};

} // namespace

host::WidgetPtr attachEffect(const host::WidgetPtr& widget, std::string_view commands) {
    if (host::Node::isNull(widget) || commands.empty())
        return widget;
    host::WidgetPtr out = widget;
    // Commands are not trimmed, so a blank after ";" keeps the bracketed ones from matching. The
    // empty command after a closing ";" passes through without effect.
    for (auto command : split(commands, ';'))
        out = applyCommand(out, command);
    return out;
}

host::WidgetPtr build(const std::vector<UILayoutNode>& rows) {
    std::map<int64_t, Registered> byId;
    host::WidgetPtr root;
    std::optional<int64_t> rootId;
    for (const UILayoutNode& r : rows) {
        host::WidgetPtr w = buildRow(r);
        if (!w)
            continue;
        applyCommon(*w, r);
        const bool isRoot = r.parent && *r.parent == 0;
        if (isRoot)
            w->setVisible(true);
        bool registered = false;
        // The first built row with an id owns it. A later one with the same id is still built, but
        // is never placed as a child; it can only serve as the root.
        if (r.id && !byId.count(*r.id)) {
            byId[*r.id] = {&r, w};
            registered = true;
        }
        if (r.ud) {
            w = attachEffect(w, *r.ud);
            // The effect may have wrapped the widget. Children and the parent must be linked to
            // the wrapper, so the entry is replaced.
            if (registered)
                byId[*r.id].widget = w;
        }
        if (isRoot) {
            root = w;
            // A root without an id of its own cannot be named as a parent, so it stays without
            // children.
            rootId = registered ? r.id : std::nullopt;
        }
    }
    if (!root)
        return nullptr;
    // Rows whose parent chain ends at the root's row; the reader has refused cycles.
    std::set<int64_t> reaches;
    if (rootId)
        reaches.insert(*rootId);
    // Repeats until a pass adds nothing, because a parent can have a higher id than its child.
    // With root 1, row 2 under 3 and row 3 under 1, the first pass adds 3, the second adds 2 and
    // the third ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& [id, reg] : byId)
            if (!reaches.count(id) && reg.row->parent && reaches.count(*reg.row->parent)) {
                reaches.insert(id);
                grew = true;
            }
    }
    // The map runs by ascending id, so siblings are added in the order of their ids and not of
    // their lines in the file.
    for (auto& [id, reg] : byId) {
        const auto& parent = reg.row->parent;
        if (!parent || *parent == 0 || !reaches.count(id))
            continue;
        // at() finds the parent here: an id gets into reaches only from byId, and other than the
        // root only when its parent is already in.
        const host::WidgetPtr& up = byId.at(*parent).widget;
        // A row named "render" under a table becomes the model of its cells and not a child. Under
        // other widgets the name has no special meaning.
        if (reg.widget->getName() == "render")
            if (auto* table = dynamic_cast<UITableView*>(up.get())) {
                table->setModel(reg.widget);
                continue;
            }
        up->addChild(reg.widget);
    }
    return root;
}

std::optional<std::vector<UILayoutNode>> readRows(const std::string& path) {
    if (!host::FileUtils::isSafeRelativePath(path)) {
        host::log("layout: refused path " + path);
        return std::nullopt;
    }
    // The prefix is added after the check, so the check sees the path as the caller gave it. Parse
    // errors are logged by the reader with this same path.
    auto text = host::FileUtils::getInstance().getContents("src/app/" + path);
    if (!text) {
        host::log("layout " + path + ": not found");
        return std::nullopt;
    }
    return UILayoutReader::read(*text, path);
}

host::WidgetPtr buildRows(const std::vector<UILayoutNode>& rows, const std::string& path) {
    auto root = build(rows);
    if (!root)
        host::log("layout " + path + ": no root row");
    return root;
}

host::WidgetPtr load(const std::string& path) {
    auto rows = readRows(path);
    return rows ? buildRows(*rows, path) : nullptr;
}

} // namespace UILayoutLoader
