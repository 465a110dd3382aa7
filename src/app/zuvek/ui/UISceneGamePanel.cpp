// The scene's own server pushes: opening a screen by its key, two sounds, the boss drops in the
// head frame, the offline-play countdown and the castle-siege flag.
#include "app/Const.h"
#include "app/Notify.h"
#include "app/PlayAudio.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/Action.h"

#include <cmath>
#include <limits>

namespace {

// A drop id: a whole number above 0, as a number or a numeric text; anything else is none.
std::optional<int32_t> dropId(const nlohmann::json& data, const std::string& key) {
    // Examples: 12, 12.0 and "12" all give 12, while 3.5, "-3", "", true and a missing key give
    // none.
    auto it = data.find(key);
    if (it == data.end())
        return std::nullopt;
    double v = 0;
    if (it->is_number_integer() || it->is_number_unsigned()) {
        v = it->get<double>();
    } else if (it->is_number_float()) {
        v = it->get<double>();
        if (!std::isfinite(v) || std::floor(v) != v)
            return std::nullopt;
    } else if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        // Ten digits are enough for the largest int32_t, 2147483647, and a double holds such a
        // number exactly. The digits-only test also keeps signs, spaces and exponents away from
        // std::stod, which would accept them or throw.
        if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        v = std::stod(s);
    } else {
        return std::nullopt;
    }
    // The range is checked while the value is still a double, because casting one that does not
    // fit int32_t is undefined. "9999999999" passes the length test above and is refused here.
    if (v <= 0 || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

} // namespace

void UISceneGameObject::handlePanelData(const NotifyEvent& event) {
    const std::string type = event.get<std::string>("type");
    if (type == "Transfer") {
        PlayAudio::play(std::string(Const::SOUND::convey));
        return;
    }
    if (type == "Medicine") {
        PlayAudio::play(std::string(Const::SOUND::medicine));
        return;
    }
    // A type handled further down has to be listed here as well, otherwise it returns before its
    // branch is reached.
    if (type != "PanelOne" && type != "showBossDropItems" && type != "PanelOffline" && type != "PanelVorkas")
        return; // only these look into the body
    std::shared_ptr<const nlohmann::json> decoded = HudPart::pushBody(event);
    if (!decoded || !decoded->is_object())
        return;
    // This reference points into the object held by decoded, which therefore has to stay in scope
    // for the rest of the method.
    const nlohmann::json& data = *decoded;
    if (type == "PanelOne") {
        if (auto it = data.find("panelName"); it != data.end() && it->is_string())
            HudPart::openPanel(it->get<std::string>());
    } else if (type == "showBossDropItems") {
        setBossDropShow(data);
    } else if (type == "PanelOffline") {
        const std::string cmd = HudPart::textOf(data, "cmd");
        if ((cmd != "start" && cmd != "stop") || host::Node::isNull(m_st.scene))
            return;
        // Only the countdown's own action: the keep-alive ping and the other timed jobs go on.
        m_st.scene->stopActionByTag(kOfflineTag);
        // The old countdown is already stopped at this point for both commands, so a second
        // "start" begins again from the full time instead of running two countdowns side by side.
        if (cmd == "stop")
            return;
        // One-second waits, repeated kOfflineSeconds times, and then the exit. Stopping the
        // sequence at any moment before its end means the exit callback does not run.
        auto countdown =
            host::Sequence::create({host::Repeat::create(host::DelayTime::create(1), static_cast<int>(kOfflineSeconds)),
                                    host::CallFunc::create([] { game::ExitToReSelect(); })});
        // The tag is what a later "stop" or "start" finds this action by.
        countdown->setTag(kOfflineTag);
        m_st.scene->runAction(countdown);
    } else if (type == "PanelVorkas") {
        if (HudPart::textOf(data, "cmd") != "vorkasState")
            return;
        // Only the VORKAS bit changes; any value other than 1 clears it. The constant is widened
        // to 64 bits before it is inverted, so the mask keeps the upper bits of mWarState.
        if (HudPart::integer(data, "vorkasState") == 1)
            NetClient.mWarState |= Const::WAR_STATE::VORKAS;
        else
            NetClient.mWarState &= ~static_cast<int64_t>(Const::WAR_STATE::VORKAS);
    }
}

void UISceneGameObject::setBossDropShow(const nlohmann::json& data) {
    if (host::Node::isNull(m_st.uiPlayer) || !data.is_object())
        return;
    host::NodePtr box = m_st.uiPlayer->findByName("box_boss");
    if (host::Node::isNull(box))
        return;
    // Each message describes all six slots: one whose key is missing or invalid is hidden, so
    // drops of an earlier boss do not linger. A slot that the layout lacks is passed over.
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "drop" + std::to_string(i);
        auto slot = std::dynamic_pointer_cast<host::Widget>(box->findByName(name));
        if (!slot)
            continue;
        std::optional<int32_t> id = dropId(data, name);
        if (!id) {
            slot->setVisible(false);
            continue;
        }
        ItemSlotParam p;
        p.parent = slot;
        p.typeId = *id;
        p.num = ItemCount(1.0);
        UIItem::getItem(p);
        slot->setVisible(true);
    }
}
