/*
 * Pairs a main piece with a fitting part from the bag and asks the server to combine them.
 * Choosing a piece sends its position; the "updateShengshi" answer lists candidate parts, from
 * which the page picks one and shows the preview. Both positions sit in the screen's Choice, which
 * startShengshi reads and a finished combination or the page's removal resets. The part therefore
 * exists only after the server has answered, and each answer replaces the one before.
 */
#include "app/panels/forging/ShengshiPage.h"

#include "app/GameEvent.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/forging/CostColour.h"
#include "app/panels/forging/CreationGodSource.h"
#include "app/panels/forging/PanelDaZao.h"
#include "app/ui/UILayoutLoader.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"

#include <algorithm>
#include <optional>

namespace {

// Gives nothing for a number outside the 32-bit range instead of cutting it down: 2147483648 is
// refused, where a plain cast could turn it into a negative id or position.
std::optional<int32_t> int32Field(const nlohmann::json& obj, const char* key) {
    const auto n = ScriptPanel::integer(obj, key);
    if (!n || *n < INT32_MIN || *n > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(*n);
}

} // namespace

std::unique_ptr<ForgeScreen::Page> ShengshiPage::make(PanelDaZao& screen) {
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    return std::make_unique<ShengshiPage>(screen, std::move(root));
}

std::vector<std::string> ShengshiPage::helpLines() {
    return {
        "<font color='#ffd700' size='18'>创世神装说明：</font>",
        "<font color='#f1e8d0'>1、同部位的创世神装部件与主装备可打造成创世神装</font>",
        "<font color='#f1e8d0'>2、创世神装拥有特殊属性和强力技能</font>",
        "<font color='#f1e8d0'>3、创世神装可以拆分，无损返还原材料，拆分后失去属性加成和技能</font>",
        "<font color='#f1e8d0'>4、拆分返还的创世神装部件可再次用于打造</font>",
        "<font color='#30ff00'>5、创世神装部件可在活动中获得</font>",
    };
}

ShengshiPage::ShengshiPage(PanelDaZao& screen, host::WidgetPtr root) : Page(screen, std::move(root)), m_dazao(screen) {}

void ShengshiPage::init() {
    // With the click sound, unlike the shared button handler.
    if (auto button = find("btnDZ"))
        GameEvent::addClickEventListener(button, [run = guard([this] { startShengshi(); })](host::Widget&) { run(); });
    loadPicture("img_bg", kPicture);
    bindHoldTips(find("btn_dazaohelp"), helpLines());
}

bool ShengshiPage::lists(const NetItem& item) const {
    return PanelDaZao::eligible(item);
}

void ShengshiPage::onPush(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "updateShengshi")
        updateShengshi(body);
    else if (cmd == "dazaoSucess")
        successAnimate(kCombineEffect);
}

// The Choice is owned by the screen, so without this reset a page opened later would start with
// the old positions.
void ShengshiPage::removed() {
    m_dazao.choice() = PanelDaZao::Choice{};
}

// A refused piece returns before anything is drawn, sent or stored, so an earlier choice stays in
// place. The part is not chosen here but in updateShengshi.
void ShengshiPage::changeShengShiEquip(int32_t pos) {
    const NetItem* item = NetClient.getNetItem(pos);
    if (!item)
        return;
    if (CreationGod::shengshiId(*item) > 0) {
        NetClient.alertLocalMsg(kCombined, "alert");
        return;
    }
    showPiece("iconEquip", pos);
    screen().sendAction("curShengshiEquip", {{"pos", pos}});
    m_dazao.choice().curDzPos = pos;
}

void ShengshiPage::updateShengshi(const nlohmann::json& data) {
    // A push without a cost leaves the label as it was. An unknown ingot balance counts as 0; a
    // balance of 500 against a cost of 500 reads as covered.
    if (auto need = ScriptPanel::integer(data, "needDiamond")) {
        const int64_t have = NetClient.mCharacter.mVCoin.value_or(0);
        // Gold whenever the ingots held cover the cost, an exact balance included.
        setText("labNeedMoney", util::numberText(have) + "/" + util::numberText(*need), costColour(have >= *need));
    }
    // Part and preview are cleared before the search, so an answer with no part in the bag leaves
    // both slots empty and curDzPos2 unset, and startShengshi then gives its notice.
    emptySlot(find("iconEquip2"));
    emptySlot(find("targetEquip"));
    PanelDaZao::Choice& choice = m_dazao.choice();
    choice.curDzPos2 = ForgeScreen::kEmptyPos;

    // The entry pointer refers into the pushed data, so a Part must not be kept beyond this call.
    struct Part {
        int32_t typeId;
        const nlohmann::json* entry;
    };
    std::vector<Part> parts;
    if (const nlohmann::json* table = ScriptPanel::list(data, "dataTable"))
        for (const nlohmann::json& entry : *table)
            if (auto typeId = int32Field(entry, "needTypeId"))
                parts.push_back({*typeId, &entry});
    // Highest type id first. The stable sort keeps entries of one type in the order sent, so the
    // first of them supplies shengshiId: 305, 310, 305 becomes 310, 305, 305, and if 310 is not in
    // the bag the first 305 is tried and the second skipped.
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.typeId > b.typeId; });

    std::optional<int64_t> found;
    for (std::size_t i = 0; i < parts.size() && !found; ++i) {
        // The same type again is not in the bag either.
        if (i > 0 && parts[i].typeId == parts[i - 1].typeId)
            continue;
        const auto pos = NetClient.getNetItemById(parts[i].typeId);
        if (!pos)
            continue;
        showPiece("iconEquip2", *pos);
        choice.curDzPos2 = *pos;
        // A missing shengshiId is stored as 0, which still ends the search: the part stays chosen,
        // but the check after the loop then withholds the preview.
        found = ScriptPanel::integer(*parts[i].entry, "shengshiId").value_or(0);
    }
    if (!found || *found <= 0)
        return;
    if (auto pos = int32Field(data, "itemPos"))
        showPiece("targetEquip", *pos);
}

// The main piece is checked first, so with both slots empty only kNoPiece is shown. The slots stay
// filled after sending; "dazaoSucess" is what empties them.
void ShengshiPage::startShengshi() {
    const PanelDaZao::Choice& choice = m_dazao.choice();
    if (choice.curDzPos == ForgeScreen::kEmptyPos) {
        NetClient.alertLocalMsg(kNoPiece, "alert");
        return;
    }
    if (choice.curDzPos2 == ForgeScreen::kEmptyPos) {
        NetClient.alertLocalMsg(kNoPart, "alert");
        return;
    }
    screen().sendAction("startShengshiEquip", {{"pos", choice.curDzPos}, {"pos2", choice.curDzPos2}});
}

void ShengshiPage::successAnimate(int64_t effectId) {
    m_effect.play(root(), effectId);
    emptySlot(find("iconEquip"));
    emptySlot(find("iconEquip2"));
    emptySlot(find("targetEquip"));
    // With the positions forgotten, another press of the button gives the notice instead of
    // sending the used pieces again.
    m_dazao.choice() = PanelDaZao::Choice{};
    setText("labNeedMoney", "0");
}
