/*
 * Draws two kinds of short-lived text lines. handleAttrPlus takes the newest notice for a band;
 * once the frame callback is in place the line waits in g_pending until layOutAll builds it with
 * placeLine, and restack keeps the band to its count. handleValueChange drives the other list from
 * the NetClient.msgMid queue: flyIn and flyOut move single lines, one tagged timer clears the list
 * when idle, and another shifts it while more than three texts are queued. Both handlers expect
 * the new text to be at the back of its queue already.
 */
#include "app/ui/UIAlertAttrPlus.h"

#include "app/ui/UIRichLabel.h"
#include "app/util/Format.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/ImageView.h"
#include "host/Utf8.h"

#include <algorithm>
#include <cctype>

namespace UIAlertAttrPlus {
namespace {

template <class T> T userOr(const host::Node& n, const char* key, T fallback) {
    const T* v = n.getUser<T>(key);
    return v ? *v : fallback;
}

// The cast lets callers edit the list stored on the band in place, instead of copying it and
// writing it back.
Lines& linesOf(host::Node& band) {
    if (!band.getUser<Lines>(kLines))
        band.setUserValue(kLines, Lines{});
    return *const_cast<Lines*>(band.getUser<Lines>(kLines));
}

// A colour that htmlColour rejects leaves the markup unchanged, so a malformed value never gets
// into the font tag.
std::string coloured(const std::string& markup, const std::optional<std::string>& colour) {
    auto c = colour ? htmlColour(*colour) : std::nullopt;
    return c ? "<font color=" + *c + ">" + markup + "</font>" : markup;
}

// ---- the attribute-rise list
constexpr int kListLines = 3;
constexpr float kListSpacing = 40;
// Seconds without a new text before idleStep clears the list; handleValueChange restarts the
// count.
constexpr double kListIdle = 3;
constexpr float kListFont = 24;
constexpr float kListX = 1500;
constexpr const char* kTags = "movingHintTags";
constexpr const char* kCounter = "curMovingHintAmount";

// Tags of the lines on show, oldest first: flyIn appends and flyOut takes from the front.
// shiftTick relies on this order to leave out the newest line.
std::deque<int>& tagsOf(host::Node& layer) {
    if (!layer.getUser<std::deque<int>>(kTags))
        layer.setUserValue(kTags, std::deque<int>{});
    return *const_cast<std::deque<int>*>(layer.getUser<std::deque<int>>(kTags));
}

std::deque<std::string>& texts() {
    if (!NetClient.msgMid)
        NetClient.msgMid.emplace();
    return *NetClient.msgMid;
}

// Each line starts at the same height and rises to the place its queue position gives. With a
// visible height of 720, y0 is 540 - 120 = 420; the first text rises 120 to 540, the second 80 to
// 500, the third and any later one 40 to 460.
void flyIn(host::Widget& layer, const std::string& text) {
    const float h = host::Display::getInstance().getVisibleSize().height;
    const float y0 = 0.75f * h - kListSpacing * kListLines;
    const int n = std::min<int>(static_cast<int>(texts().size()) - 1, kListLines - 1);
    const float rise = kListSpacing * static_cast<float>(kListLines - std::max(n, 0));
    const char* colour = !text.empty() && text[0] == '-' ? "#ff3000" : "#30ff00";
    UIRichLabel::Options o;
    o.size = {kListFont * static_cast<float>(util::getColorJsonLength(text)) + 60, kListFont};
    o.outline = {0, 0, 0, 255, 1};
    auto line = UIRichLabel::create(o);
    std::string rich = "<font color=";
    rich.append(colour).append(">").append(text).append("</font>");
    line->setRichLabel(rich, std::nullopt, kListFont);
    line->setAnchorPoint({0, 0.5f});
    line->setPosition(kListX, y0);
    line->setOpacity(0);
    // The counter only goes up, so a new line never shares a tag with one that is still fading
    // out.
    int tag = userOr<int>(layer, kCounter, 0) + 1;
    layer.setUserValue(kCounter, tag);
    line->setTag(tag);
    tagsOf(layer).push_back(tag);
    layer.addChild(line);
    line->runAction(host::Sequence::create(
        {host::DelayTime::create(0.1),
         host::Spawn::create({host::MoveBy::create(0.5, {-50, rise}), host::FadeIn::create(0.5)})}));
}

// Drops the oldest text and fades out the oldest line. The two are counted apart: a text that was
// still waiting has no line yet, so the queue can shrink after the tags have run out.
void flyOut(host::Widget& layer) {
    if (!texts().empty())
        texts().pop_front();
    auto& tags = tagsOf(layer);
    if (tags.empty())
        return;
    int tag = tags.front();
    tags.pop_front();
    if (auto line = layer.getChildByTag(tag); line && !line->isReleased())
        line->runAction(host::Sequence::create({host::FadeOut::create(0.5), host::RemoveSelf::create()}));
}

void startIdle(const host::WidgetPtr& layer);
void startShift(const host::WidgetPtr& layer);

void idleStep(const host::WidgetPtr& layer) {
    // The tag has to be free afterwards, since shiftTick and handleValueChange start a new idle
    // timer only when they find none.
    layer->stopActionByTag(RUN_BOTTOM);
    const size_t queued = texts().size();
    if (queued > kListLines) {
        // A running shift timer is left alone; a second one under the same tag would move the
        // lines twice as often.
        if (!layer->getActionByTag(RUN_BOTTOM_STACK))
            startShift(layer);
    } else if (queued > 0) {
        layer->stopActionByTag(RUN_BOTTOM_STACK);
        // Counted before the loop because flyOut shortens the queue on each pass.
        for (size_t i = 0; i < queued; ++i)
            flyOut(*layer);
    }
}

void shiftTick(const host::WidgetPtr& layer) {
    if (texts().size() > kListLines) {
        // Texts 0 to 2 are the ones on show, so index 3 is the next to appear. It is drawn before
        // flyOut pops the front, which would move it to index 2.
        flyIn(*layer, texts()[kListLines]);
        flyOut(*layer);
        const auto& tags = tagsOf(*layer);
        // The last tag belongs to the line just flown in, which already rises 40 by itself; the
        // older ones go up one place to make room for it.
        for (size_t i = 0; i + 1 < tags.size(); ++i)
            if (auto line = layer->getChildByTag(tags[i]); line && !line->isReleased())
                line->runAction(host::MoveBy::create(0.5, {0, kListSpacing}));
    }
    // Idle counting resumes once at most one text is waiting. With 4 queued, the next tick half a
    // second later brings the queue to 3, and the idle timer then clears the rest.
    if (!layer->getActionByTag(RUN_BOTTOM) && texts().size() <= kListLines + 1)
        startIdle(layer);
}

void startIdle(const host::WidgetPtr& layer) {
    // A weak handle, so that the timer's callback does not keep the layer alive.
    std::weak_ptr<host::Widget> weak = layer;
    auto a = host::Sequence::create({host::DelayTime::create(kListIdle), host::CallFunc::create([weak] {
                                         if (auto l = weak.lock())
                                             idleStep(l);
                                     })});
    a->setTag(RUN_BOTTOM);
    layer->runAction(a);
}

void startShift(const host::WidgetPtr& layer) {
    std::weak_ptr<host::Widget> weak = layer;
    auto a = host::RepeatForever::create(
        host::Sequence::create({host::DelayTime::create(0.5), host::CallFunc::create([weak] {
                                    if (auto l = weak.lock())
                                        shiftTick(l);
                                })}));
    a->setTag(RUN_BOTTOM_STACK);
    layer->runAction(a);
}

// ---- the notice stack
// A notice line waiting for the band's next layout: lines that newer ones push off the stack in
// the same frame are dropped before their rich-text layout.
struct StackLine {
    std::string text; // already cut to what a band shows
    std::optional<std::string> colour;
    float fontSize = 15;
    std::vector<double> outline;
    std::optional<std::string> resBg;
    host::Vec2 pos;
};
struct PendingBand {
    std::weak_ptr<host::Widget> band;
    // Address used for comparing only, as movingHints has just a reference to the band. It is
    // never dereferenced.
    const host::Node* key = nullptr;
    std::deque<StackLine> lines; // oldest first
};
std::vector<PendingBand> g_pending;
// Alive while the Director keeps the frame callback that lays out the waiting lines (a reset of
// the Director drops it), and the frame it was added in: it first runs in the next one.
std::weak_ptr<void> g_layoutHook;
uint64_t g_layoutHookFrame = 0;

PendingBand& pendingOf(const host::WidgetPtr& band) {
    // The address alone is not enough: a new band may be allocated where a destroyed one was, so
    // the weak handle must lead to the same widget too. The returned reference holds only until
    // the next call, which may erase or add entries.
    for (auto& p : g_pending)
        if (p.key == band.get() && p.band.lock() == band)
            return p;
    std::erase_if(g_pending, [](const PendingBand& p) { return p.band.expired(); });
    g_pending.push_back(PendingBand{band, band.get(), {}});
    return g_pending.back();
}

// Places the lines already on the band below `waiting` newer ones, removing those pushed beyond
// the band's count.
void restack(host::Node& band, size_t waiting, host::Vec2 pos) {
    Lines& lines = linesOf(band);
    const int max = userOr<int>(band, kMax, 3);
    const float margin = userOr<float>(band, kMargin, 40);
    for (size_t i = 0; i < lines.size();) {
        auto node = lines[i].lock();
        const size_t place = i + waiting;
        if (static_cast<int>(place) < max) {
            if (node)
                node->setPosition(pos.x, pos.y + margin * static_cast<float>(place));
            ++i;
        } else {
            if (node)
                node->removeFromParent();
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Builds and lays out one line on the band, the newest at the bottom.
void placeLine(const host::WidgetPtr& parent, const StackLine& param) {
    const std::string& text = param.text;
    const float fontSize = param.fontSize;
    const float length = static_cast<float>(util::getColorJsonLength(text));
    UIRichLabel::Options o;
    o.size = {(fontSize + 2) * length, fontSize};
    o.outline = param.outline;
    auto line = UIRichLabel::create(o);
    line->setAnchorPoint(userOr<host::Vec2>(*parent, kAnchor, {0.5f, 0}));
    const host::Vec2 pos = param.pos;
    line->setPosition(pos.x, 0);
    parent->addChild(line);
    host::Size laidOut = line->setRichLabel(coloured(text, param.colour), std::nullopt, fontSize);

    if (param.resBg) {
        auto bg = host::ImageView::create();
        bg->loadTexture(*param.resBg, host::TextureResType::Plist);
        host::Size s = bg->getContentSize();
        // A background narrower than the text is stretched around its middle pixel, so its edges
        // keep their shape: for a text 300 wide, an image 200 wide becomes 320.
        if (laidOut.width > s.width) {
            bg->setScale9Enabled(true);
            bg->setCapInsets({s.width / 2, s.height / 2, 1, 1});
            bg->setContentSize({laidOut.width + 20, s.height});
        }
        bg->setAnchorPoint({0.5f, 0.5f});
        bg->setPosition(laidOut.width / 2, laidOut.height / 2);
        line->addChild(bg, -1);
    }

    std::weak_ptr<host::Widget> weakBand = parent;
    line->runAction(host::Sequence::create({host::DelayTime::create(userOr<double>(*parent, kLife, 3)),
                                            host::FadeOut::create(1), host::CallFunc::create([weakBand] {
                                                auto band = weakBand.lock();
                                                if (!band || band->isReleased())
                                                    return;
                                                Lines& lines = linesOf(*band);
                                                // Takes the last entry without looking for this
                                                // line: the list is newest first, and lines with the
                                                // same life end in the order they were placed.
                                                if (!lines.empty())
                                                    lines.pop_back();
                                            }),
                                            host::RemoveSelf::create()}));

    Lines& lines = linesOf(*parent);
    // Goes in front, so that restack gives the new line place 0 at pos.y, replacing the
    // provisional height of 0, and moves the older ones up by one margin.
    lines.insert(lines.begin(), line);
    restack(*parent, 0, pos);
}

// Lays out the waiting lines of one band, oldest first.
void layOut(PendingBand& pending) {
    // The lines are taken out and the band is locked before anything is placed. Placing a line may
    // raise another notice, which can grow or shrink g_pending and leave `pending` dangling, so it
    // must not be used after the first placeLine.
    std::deque<StackLine> lines = std::move(pending.lines);
    pending.lines.clear();
    auto band = pending.band.lock();
    if (host::Node::isNull(band))
        return;
    for (const StackLine& line : lines)
        placeLine(band, line);
}

void layOutAll() {
    for (size_t i = 0; i < g_pending.size(); ++i)
        layOut(g_pending[i]);
    // Entries that received new lines during the pass stay for the next frame.
    std::erase_if(g_pending, [](const PendingBand& p) { return p.lines.empty(); });
}

// Whether a line raised now is laid out before this frame's draw by the frame callback; it is
// added when missing, and until it runs lines are laid out at once.
bool laysOutBeforeDraw() {
    auto& director = host::Director::getInstance();
    if (g_layoutHook.expired()) {
        auto alive = std::make_shared<char>(0);
        // The callback's capture becomes the only owner of this token, so the weak handle expires
        // exactly when the callback is destroyed, and the next notice adds a new one.
        g_layoutHook = alive;
        g_layoutHookFrame = director.isInFrame() ? director.getTotalFrames() : 0;
        director.addFrameCallback("notice bands", [alive](float) { layOutAll(); });
    }
    // If the callback was added in frame 120, the later notices of frame 120 are placed at once;
    // from frame 121 on they wait for it.
    return !(director.isInFrame() && g_layoutHookFrame == director.getTotalFrames());
}

} // namespace

std::string shownText(std::string_view text) {
    if (text.size() <= kShownBytes)
        return std::string(text);
    std::string_view kept = host::utf8::clipped(text, kShownBytes);
    // Looks for a last '<' with no '>' after it: a cut that ends in "gain <font col" is shortened
    // to "gain ". Texts within the limit are returned before this test.
    const size_t open = kept.rfind('<');
    if (open != std::string_view::npos && kept.find('>', open) == std::string_view::npos)
        kept = kept.substr(0, open);
    return std::string(kept);
}

// "ff3000" and "#ff3000" both give "#ff3000"; "#fff" gives nothing because three digits are too
// few.
std::optional<std::string> htmlColour(std::string_view colour) {
    if (!colour.empty() && colour[0] == '#')
        colour.remove_prefix(1);
    if (colour.size() != 6 ||
        !std::all_of(colour.begin(), colour.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
        return std::nullopt;
    return "#" + std::string(colour);
}

void ensureBandDefaults(host::Node& band) {
    // The stored types must stay int, float and double, as these are the types restack and
    // placeLine ask for.
    if (!band.getUser<int>(kMax))
        band.setUserValue(kMax, 3);
    if (!band.getUser<float>(kMargin))
        band.setUserValue(kMargin, 40.0f);
    if (!band.getUser<double>(kLife))
        band.setUserValue(kLife, 3.0);
    linesOf(band);
}

// The band is const here, so its waiting lines are laid out through the handle kept in g_pending.
std::vector<host::NodePtr> movingHints(const host::Node& band) {
    // A line's layout may raise another notice: by index, the list may grow meanwhile.
    for (size_t i = 0; i < g_pending.size(); ++i)
        if (g_pending[i].key == &band && !g_pending[i].lines.empty())
            layOut(g_pending[i]);
    std::vector<host::NodePtr> out;
    if (const Lines* lines = band.getUser<Lines>(kLines))
        for (const auto& w : *lines)
            if (auto n = w.lock(); n && !n->isReleased())
                out.push_back(n);
    return out;
}

void handleAttrPlus(const host::WidgetPtr& parent, const NoticeDrawParam& param) {
    if (host::Node::isNull(parent))
        return;
    ensureBandDefaults(*parent);
    // Only the newest text of the table is drawn, so a caller that queues several has to call once
    // for each. The band has its defaults by now even when nothing is drawn.
    if (!param.msgTable || param.msgTable->empty() || !param.richlabel)
        return;
    // Only the start of a long text is laid out: the label is one line as wide as its text.
    StackLine line{shownText(util::clearJsonColor(param.msgTable->back())),
                   param.htmlcolor,
                   param.fontSize,
                   param.outline,
                   param.resBg,
                   param.pos.value_or(host::Vec2{0, 0})};
    if (!laysOutBeforeDraw()) {
        placeLine(parent, line);
        return;
    }
    // Copied first, because the line is moved into the pending list before restack needs the
    // position.
    const host::Vec2 pos = line.pos;
    PendingBand& pending = pendingOf(parent);
    pending.lines.push_back(std::move(line));
    // The stack rule at once: what the newer lines push beyond the band's lines is never drawn.
    const int max = userOr<int>(*parent, kMax, 3);
    while (!pending.lines.empty() && static_cast<int>(pending.lines.size()) > max)
        pending.lines.pop_front();
    // Lines already on the band make room now, not at layout. With 3 places, five notices in one
    // frame leave the last three waiting and clear all older lines.
    restack(*parent, pending.lines.size(), pos);
}

void handleValueChange(const host::WidgetPtr& parent, const NotifyEvent& param) {
    if (host::Node::isNull(parent))
        return;
    auto& queue = texts();
    // Clears everything but the newest text, which then flies in as the first line. The count is
    // fixed beforehand because flyOut shortens the queue.
    if (param.get<bool>("firstInQueue", false))
        for (size_t i = 0, n = queue.empty() ? 0 : queue.size() - 1; i < n; ++i)
            flyOut(*parent);
    parent->stopActionByTag(RUN_BOTTOM);
    // Beyond three texts the new one is not drawn here: idleStep makes sure the shift timer runs,
    // and the text appears when its turn comes.
    if (queue.size() > kListLines)
        idleStep(parent);
    else if (!queue.empty())
        flyIn(*parent, queue.back());
    if (!parent->getActionByTag(RUN_BOTTOM))
        startIdle(parent);
}

} // namespace UIAlertAttrPlus
