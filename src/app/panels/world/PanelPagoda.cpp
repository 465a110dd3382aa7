/*
 * Shows a tower as a list of floors with the details of one chosen floor beside it, and sends the
 * requests to enter a floor or to claim its box. Three server answers drive it: "fresh" rebuilds
 * the floors, "getTaskInfo" fills the details and "freshBoxData" marks a box as claimed. Drawing
 * the next floor to beat asks for its details, so they can appear without a tap. m_curSection
 * holds the progress and m_section the floor that the enter button sends; m_claimable, indexed by
 * stage minus 1, has to be filled before the cells are drawn.
 */
#include "app/panels/world/PanelPagoda.h"

#include "app/Notify.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "host/TextAtlas.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr const char* kPagodaBackdrop = "needload/bg_max2.png";
constexpr const char* kPagodaTowerBackdrop = "needload/PanelPagoda/img_breakup_bg.png";

// Stages count from 1, so 0 stands for a widget that carries none.
int64_t pagodaStageOf(const host::Widget& w) {
    const int64_t* s = w.getUser<int64_t>(PanelPagoda::kStageKey);
    return s ? *s : 0;
}

// Searches inside one cell, since the cells share their part names and a search over the whole
// screen could return another floor's part. A part of a different type gives null, just like a
// missing one.
template <class T = host::Widget> std::shared_ptr<T> pagodaPart(host::Widget& cell, const std::string& name) {
    return std::dynamic_pointer_cast<T>(cell.findByName(name));
}

// An opened box faces the other way.
void pagodaShowOpenedBox(host::ImageView& box) {
    // Touch goes off together with the picture change, so an opened box cannot send its claim
    // again.
    box.setTouchEnabled(false);
    box.loadTexture("box_2", host::TextureResType::Plist);
    box.setScale(-PanelPagoda::kBoxScale, PanelPagoda::kBoxScale);
}

} // namespace

PanelPagoda::PanelPagoda() : ScriptPanel({kModule, kPath, {}, "actionid"}) {
    on("fresh", [this](const nlohmann::json& body) { initPageView(body); });
    // An answer without a config object leaves the details as they are.
    on("getTaskInfo", [this](const nlohmann::json& body) {
        if (const nlohmann::json* config = object(body, "config"))
            updateCurSectionInfo(*config);
    });
    on("freshBoxData", [this](const nlohmann::json& body) { freshBoxRes(body); });
}

host::WidgetPtr PanelPagoda::initView(const NotifyEvent& record) {
    (void)record;
    // Clears the state of the last view. m_pagoItems and m_powerDigits refer to widgets of that
    // view, so they are emptied before a new one is loaded.
    m_claimable.clear();
    m_curSection = 1;
    m_section = 0;
    m_chapter = 0;
    m_nextAsked = false;
    m_pagoItems.clear();
    m_powerDigits.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panel_bg", kPagodaBackdrop);
    util::asyncload(root, "leftBg", kPagodaTowerBackdrop);
    initPanel();
    return root;
}

void PanelPagoda::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    m_chapter = 0;
    m_section = 0;
    send("fresh", {{"params", nlohmann::json::array()}});
}

void PanelPagoda::initPanel() {
    if (auto enter = find("btn_enter"))
        UIRedPoint::addUIPoint(enter, [this](host::Widget&, host::TouchEventType) {
            // m_section is read at the tap, not at the binding, so the request follows the floor
            // chosen by then.
            send("enterMap", {{"params", nlohmann::json::array({m_section})}});
        });
    // The handler captures nothing of this screen, so it can go on to open the ranking after the
    // close event.
    if (auto rank = find("rankBtn"))
        UIRedPoint::addUIPoint(rank, [](host::Widget&, host::TouchEventType) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
            HudPart::openPanel("btn_main_rank", {{"tab", 6}});
        });
    // btn_challenge is bound only where a layout holds it (ours does not). btn_first_sure answers a
    // box pop-up and its box index, neither of which this screen has: hidden rather than dead.
    if (auto challenge = find("btn_challenge"))
        UIRedPoint::addUIPoint(challenge, [this](host::Widget&, host::TouchEventType) {
            // Sends chapter and stage, where pagoClickItem sends the stage alone;
            // updateCurSectionInfo takes the answer either way.
            send("getTaskInfo", {{"params", nlohmann::json::array({m_chapter, m_section})}});
        });
    if (auto claim = find("btn_first_sure"))
        claim->setVisible(false);
}

void PanelPagoda::initPageView(const nlohmann::json& body) {
    // An answer without its stage list draws no tower over the last one.
    const nlohmann::json* stages = list(body, "data");
    if (!stages)
        return;
    m_claimable.clear();
    // Entry 0 is stage 1, so a list over the cap keeps its lowest floors and loses the top ones.
    const std::size_t kept = std::min(stages->size(), kMaxStages);
    if (kept < stages->size())
        m_capLog.dropped("PanelPagoda stages", stages->size() - kept, util::Dropped::Newest);
    m_claimable.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        const nlohmann::json& stage = (*stages)[i];
        // A box can be claimed when firstCon reads as 0. A missing field, or one that gives no
        // number, counts as not claimable, so that floor offers no claim.
        const auto box =
            stage.is_object() && stage.contains("firstCon") ? ScriptPanel::number(stage["firstCon"]) : std::nullopt;
        m_claimable.push_back(box && *box == 0);
    }
    m_chapter = integer(body, "curChapter").value_or(1);
    const int64_t current = integer(body, "curSection").value_or(1);
    m_curSection = current;
    m_section = current;
    // Cleared before the reload, so that the first drawing of the next floor asks for its details
    // again after each "fresh".
    m_nextAsked = false;

    if (auto view = find<UITableView>("pagodaList")) {
        reloadList(
            *view, static_cast<int64_t>(m_claimable.size()),
            [this](host::Widget& cell, int64_t row) { drawFloor(cell, row); }, kMaxStages);
        view->setSliderVisible(false);
        // For a stage beyond kOffsetStages no offset is set here and the position left by the
        // reload stands.
        if (current <= kOffsetStages) {
            // At offset 0 stage 1 is the bottom row; each stage below the current one moves the tower down a row.
            const int64_t below = current <= 0 ? 0 : current - 1;
            // At stage 4 three floors lie below, which gives an offset of minus three row heights;
            // stage 1 and anything lower give 0.
            view->setContentOffset({0, -kRowHeight * static_cast<float>(below)});
        }
    }
    if (auto ticket = ScriptPanel::textOf(body, "ticket"))
        setText("lbl_section_info", *ticket);
    if (auto tries = ScriptPanel::textOf(body, "challengeTimes"))
        setText("lbl_section_challtime", *tries);
}

// The list hands a cell to other floors over time, so a drawing must set picture, touch and
// visibility again in both the unlocked and the locked case, or traces of the previous floor would
// show.
void PanelPagoda::drawFloor(host::Widget& cell, int64_t row) {
    const auto count = static_cast<int64_t>(m_claimable.size());
    // With 10 floors, row 1 is stage 10 and row 10 is stage 1. The check also keeps s - 1 a valid
    // index into m_claimable.
    if (row < 1 || row > count)
        return;
    // Rows run top down: the last row is stage 1.
    const int64_t s = count - row + 1;
    std::weak_ptr<host::Widget> self = std::static_pointer_cast<host::Widget>(cell.shared_from_this());
    // The weak reference does not keep the cell alive. The entry goes out of date when the cell is
    // given to another stage, which is why freshBoxRes checks the cell before using it.
    m_pagoItems[s] = self;

    auto pago = pagodaPart<host::ImageView>(cell, "img_pago");
    if (!pago)
        return;
    auto box = pagodaPart<host::ImageView>(cell, "img_box");
    // Undoes the mirrored scale that an opened box may have left on this cell.
    if (box)
        box->setScale(kBoxScale);
    // s - 1 against the progress: no overflow at either end of the range.
    const bool unlocked = s - 1 <= m_curSection;
    // With a progress of 5, floors 1 to 5 are beaten and can have a box, floor 6 is next and can
    // be tapped but shows no box, and floor 7 and up are locked.
    const bool next = s - 1 == m_curSection;
    if (unlocked) {
        pago->setTouchEnabled(true);
        pago->loadTexture("ta_nor", host::TextureResType::Plist);
        // The tap handler reads the stage from the widget, so this value has to be renewed
        // whenever the cell is drawn for another unlocked floor.
        pago->setUserValue(kStageKey, s);
        UIRedPoint::addUIPoint(pago,
                               [this](host::Widget& w, host::TouchEventType) { pagoClickItem(pagodaStageOf(w)); });
        if (box) {
            box->setVisible(false);
            if (s <= m_curSection) {
                box->setVisible(true);
                if (m_claimable[static_cast<std::size_t>(s - 1)]) {
                    box->loadTexture("box_1", host::TextureResType::Plist);
                    box->setTouchEnabled(true);
                    box->setUserValue(kStageKey, s);
                    UIRedPoint::addUIPoint(
                        box, [this](host::Widget& w, host::TouchEventType) { getBoxClickItem(pagodaStageOf(w)); });
                } else {
                    pagodaShowOpenedBox(*box);
                    box->setVisible(false);
                }
            }
        }
    } else {
        pago->setTouchEnabled(false);
        pago->loadTexture("ta_sel", host::TextureResType::Plist);
        if (box) {
            box->setTouchEnabled(false);
            box->setVisible(false);
        }
    }

    if (auto marker = pagodaPart(cell, "img_canAct")) {
        // A cell used before may still be blinking. The old action is stopped first, as it would
        // go on changing the opacity, and the opacity is then restored because the stop can come
        // in the middle of a fade.
        marker->stopAllActions();
        marker->setOpacity(255);
        marker->setVisible(next);
        if (next)
            marker->runAction(host::RepeatForever::create(
                host::Sequence::create({host::FadeOut::create(kBlinkSeconds), host::FadeIn::create(kBlinkSeconds)})));
    }
    // Asks once per "fresh", so scrolling the floor out and back in sends nothing more. When the
    // progress equals the number of floors no floor is next, and nothing is asked here.
    if (next && !m_nextAsked) {
        m_nextAsked = true;
        pagoClickItem(s);
    }

    // The label is looked up by name first, so a cell that is drawn again changes its number
    // instead of collecting labels.
    auto number = std::dynamic_pointer_cast<host::TextBMFont>(pago->getChildByName(kFloorLabel));
    if (!number) {
        number = host::TextBMFont::create("", kFloorFont);
        number->setName(kFloorLabel);
        number->setAnchorPoint({0.5f, 0.5f});
        pago->addChild(number);
    }
    const host::Size size = pago->getContentSize();
    number->setPosition(size.width / 2, size.height / 2);
    number->setString(std::to_string(s));
}

void PanelPagoda::pagoClickItem(int64_t stage) {
    // Whatever floor was asked, the next one's first drawing no longer replaces it.
    m_nextAsked = true;
    // The choice takes effect when the answer arrives: updateCurSectionInfo sets m_section, and
    // until then the enter button sends the former floor.
    send("getTaskInfo", {{"params", nlohmann::json::array({stage})}});
}

// Nothing is marked as claimed here; the box changes in freshBoxRes, so a claim without an answer
// leaves it as it was.
void PanelPagoda::getBoxClickItem(int64_t stage) {
    send("getfirstbox", {{"params", nlohmann::json::array({stage})}});
}

void PanelPagoda::updateCurSectionInfo(const nlohmann::json& config) {
    // Set before the check for the right side, so the enter button follows the answer even in a
    // layout without that part.
    if (auto s = integer(config, "section"))
        m_section = *s;
    auto right = find("rightBg");
    if (!right)
        return;

    if (auto picture = find<host::ImageView>("imgtaskinfo")) {
        const std::string name = "img_bu_" + text(config, "name");
        // The name comes from the server and becomes part of a resource name, so it has to pass
        // the check first; if it is absent or fails, the former picture stays.
        if (flagPresent(config, "name") && util::isSafeResName(name, "tower stage picture"))
            picture->loadTexture(name, host::TextureResType::Plist);
    }
    if (auto level = ScriptPanel::textOf(config, "limitlv"))
        setText("lblinfo_level", *level);
    if (auto cost = ScriptPanel::textOf(config, "ticket"))
        setText("lblinfo_num", *cost);

    // A record that is no JSON counts no tries.
    std::string passtimes;
    // "con" is a text that itself holds JSON. A passtimes of 3 in it and a challengeTimes of 5 in
    // the config end up as "3/5".
    if (const std::string con = text(config, "con"); !con.empty())
        if (auto decoded = util::decode(con))
            passtimes = text(*decoded, "passtimes");
    if (passtimes.empty())
        passtimes = "0";
    if (auto task = find<host::Text>("lblinfo_task")) {
        task->setString("挑战次数:" + passtimes + "/" + text(config, "challengeTimes"));
        task->enableOutline({0, 0, 0, 255}, 1);
    }

    const auto power = number(config, "power");
    if (auto danger = find("lblinfo_danger")) {
        // A character whose fight power is not known counts as 0, so the warning shows for any
        // power above that.
        const int64_t own = NetClient.mCharacter.mFightPoint.value_or(0);
        // A whole power compares as an integer: through a double, powers past 2^53 lose digits.
        const auto wholePower = integer(config, "power");
        bool below = false;
        // The integer is used when it stands for the same value as the double. A power of 1000.5
        // fails that test and is compared as a double, so an own power of 1000 is below it.
        // Without a power the warning stays hidden.
        if (power && wholePower && static_cast<double>(*wholePower) == *power)
            below = own < *wholePower;
        else if (power)
            below = static_cast<double>(own) < *power;
        danger->setVisible(below);
    }
    if (auto holder = find("lblinfo_power")) {
        // The digits are created at the first answer and reused by later ones; the holder owns the
        // label and this class keeps a weak reference.
        auto digits = m_powerDigits.lock();
        if (!digits) {
            digits = host::TextAtlas::create("", kPowerDigits, kPowerDigitWidth, kPowerDigitHeight, U'0');
            digits->setName(kPowerLabel);
            digits->setAnchorPoint({0, 0.5f});
            digits->setPosition(0, holder->getContentSize().height / 2);
            holder->addChild(digits);
            m_powerDigits = digits;
        }
        digits->setString(text(config, "power"));
    }

    // One flag picks both the caption and the list, so the two cannot disagree.
    const bool first = flagPresent(config, "firstAward");
    setText("lbl_gInfo", first ? "首次通关奖励" : "通关奖励");
    const nlohmann::json* rewards = list(config, first ? "firstAward" : "award");
    auto awards = find("awardLayout");
    for (std::size_t i = 1; i <= kAwards; ++i) {
        auto cell = awards ? HudPart::find<host::Widget>(awards, "awardItem" + std::to_string(i)) : nullptr;
        if (!cell)
            continue;
        const nlohmann::json* reward = rewards ? at(*rewards, static_cast<int64_t>(i)) : nullptr;
        // A slot without a record, or with an id that is no 32-bit number, is hidden. Without a
        // reward list this hides all the award cells.
        const auto id = reward && reward->is_object() && reward->contains("id") ? ScriptPanel::int32((*reward)["id"])
                                                                                : std::nullopt;
        cell->setVisible(id.has_value());
        if (!id)
            continue;
        ItemSlotParam p;
        p.parent = cell;
        p.typeId = *id;
        // A text count is shown as it comes, a number in the slot's own form.
        if (auto n = reward->find("num"); n != reward->end()) {
            if (n->is_string())
                p.num = ItemCount(n->get<std::string>());
            else if (auto v = ScriptPanel::number(*n))
                p.num = ItemCount(*v);
        }
        UIItem::getItem(p);
    }
    // Uses the member, so a config without "section" shows the floor chosen before.
    setText("lbl_section", "第 " + std::to_string(m_section) + " 层");
}

void PanelPagoda::freshBoxRes(const nlohmann::json& body) {
    const auto s = integer(body, "section");
    // A stage that no cell has drawn since the view was built has no entry, and the answer is then
    // ignored.
    auto recorded = s ? m_pagoItems.find(*s) : m_pagoItems.end();
    if (recorded == m_pagoItems.end())
        return;
    // The box stays opened when its floor is drawn again.
    if (*s >= 1 && static_cast<std::size_t>(*s) <= m_claimable.size())
        m_claimable[static_cast<std::size_t>(*s - 1)] = false;
    // A cell that the list has since given to another stage keeps that stage's box.
    auto cell = recorded->second.lock();
    // Turns the cell's present row back into a stage with the formula of drawFloor: of 10 floors,
    // row 3 is stage 8.
    const auto count = static_cast<int64_t>(m_claimable.size());
    if (!cell || count - UITableView::entryIndexOf(*cell) + 1 != *s)
        return;
    // The box shows as opened until its floor is next drawn, since drawFloor hides boxes that can
    // no longer be claimed.
    if (auto box = pagodaPart<host::ImageView>(*cell, "img_box"))
        pagodaShowOpenedBox(*box);
}
