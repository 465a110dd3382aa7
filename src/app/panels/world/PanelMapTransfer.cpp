/*
 * Asks the server for one map's record when the screen opens and fills the layout from the reply.
 * The reply goes through fill, which shows or hides the composing offer and then hands the record
 * to initInterface for the texts, picture, items and transfer button. The ids that arrive are kept
 * as JSON and sent back unchanged: the offer's in m_indexid for the compound request, the record's
 * inside the transfer button's listener.
 */
#include "app/panels/world/PanelMapTransfer.h"

#include "app/GameEvent.h"
#include "app/ui/UIItem.h"
#include "app/util/AnnounceText.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "host/ImageView.h"

#include <algorithm>
#include <cmath>

namespace {

// An id the server sends back as it came: a number or a text.
bool transferIdUsable(const nlohmann::json& v) {
    // JSON has no infinity or NaN, and the library writes them as null, so such a number could not
    // go back as it came.
    return v.is_string() || (v.is_number() && std::isfinite(v.get<double>()));
}

} // namespace

PanelMapTransfer::PanelMapTransfer() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) { fill(body); });
}

host::WidgetPtr PanelMapTransfer::initView(const NotifyEvent& record) {
    (void)record;
    // Until an offer brings a usable id, a compound request carries index 0.
    m_indexid = 0;
    auto root = loadView();
    if (!root)
        return nullptr;
    auto sub = find("panel_hec");
    if (auto toggle = find("Buttonhec"))
        GameEvent::addClickEventListener(toggle, [this](host::Widget&) {
            if (auto panel = find("panel_hec"))
                panel->setVisible(!panel->isVisible());
        });
    // The listener reads m_indexid when pressed, so it sends the id of the latest offer although
    // it is bound before the first reply.
    if (auto compose = composeButton())
        GameEvent::addClickEventListener(compose, [this](host::Widget&) { send("compound", {{"index", m_indexid}}); });
    if (auto close = sub ? HudPart::find<host::Widget>(sub, "close") : nullptr)
        GameEvent::addClickEventListener(close, [this](host::Widget&) {
            if (auto panel = find("panel_hec"))
                panel->setVisible(false);
        });
    return root;
}

void PanelMapTransfer::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqData");
}

host::WidgetPtr PanelMapTransfer::transferButton() const {
    auto root = view();
    // Taken as the root's own child, because a search by name through the layout could return the
    // sub-panel's button instead.
    return root ? std::dynamic_pointer_cast<host::Widget>(root->getChildByName("Button")) : nullptr;
}

host::WidgetPtr PanelMapTransfer::composeButton() const {
    auto sub = find("panel_hec");
    return sub ? HudPart::find<host::Widget>(sub, "Button") : nullptr;
}

void PanelMapTransfer::fill(const nlohmann::json& body) {
    const nlohmann::json* info = object(body, "data");
    // A reply without a data record leaves the screen as it was, even when it carries an offer.
    if (!info)
        return;
    if (flagPresent(body, "isbutton"))
        showOffer(body["isbutton"]);
    else
        for (const char* name : {"PanelMapTransfer_zt1", "Buttonhec"})
            if (auto w = find(name))
                w->setVisible(false);
    initInterface(*info);
}

void PanelMapTransfer::showOffer(const nlohmann::json& offer) {
    // An offer short of its seven values changes nothing.
    if (!offer.is_array() || offer.size() < kOfferValues)
        return;
    // The offer is read by position: 0 and 1 are the first item's type and count, 2 and 3 the
    // second's, 4 the id to send back, 5 the picture and 6 the text.
    if (auto picture = find<host::ImageView>("PanelMapTransfer_zt1")) {
        // The name comes from the server, so it is checked before it is used as a resource. An
        // empty or refused name skips the load, and the picture is shown with the texture it has.
        if (const std::string res = text(offer[5]); !res.empty() && util::isSafeResName(res, "offer picture"))
            picture->loadTexture(res, host::TextureResType::Plist);
        picture->setVisible(true);
    }
    if (auto toggle = find("Buttonhec"))
        toggle->setVisible(true);
    if (const std::string info = text(offer[6]); !info.empty())
        setText("info", info);
    if (transferIdUsable(offer[4]))
        m_indexid = offer[4];
    auto sub = find("panel_hec");
    for (std::size_t k = 0; k < 2; ++k) {
        auto cell = sub ? HudPart::find<host::Widget>(sub, "item_box" + std::to_string(k + 1)) : nullptr;
        if (!cell)
            continue;
        ItemSlotParam p;
        p.parent = cell;
        p.typeId = ScriptPanel::int32(offer[2 * k]);
        if (auto n = ScriptPanel::number(offer[2 * k + 1]))
            p.num = ItemCount(*n);
        p.isshowtip = true;
        UIItem::getItem(p);
    }
}

void PanelMapTransfer::initInterface(const nlohmann::json& info) {
    setText("bossname", text(info, "Name"));
    setText("bosstime", text(info, "refreshtime"));
    setText("bossnandu", text(info, "difficultyinfo"));
    setText("bosstiaojian", text(info, "info"));

    auto picture = find<host::ImageView>("MapTransfer_leftbg");
    const std::string icon = text(info, "mapicon");
    if (!picture || icon.empty() || !util::isSafeResName(icon, "map picture")) {
        // No picture for this map: neither the last one's nor its load still on the way.
        util::dropLatePicture(picture);
        if (picture)
            picture->setVisible(false);
    } else {
        const std::string path = "minimap/" + icon + ".jpg";
        // The load may finish after the layout is gone. A weak pointer keeps the callback from
        // holding the frame alive and lets it notice that case.
        std::weak_ptr<host::Widget> weakFrame = find("PanelMapTransfer_hpmain");
        util::loadLatePicture(picture, path, [weakFrame](host::Node& node, const std::string& p) {
            util::revealPicture(node, p);
            auto* img = dynamic_cast<host::ImageView*>(&node);
            auto frame = weakFrame.lock();
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // sizes, before the divisions below.
            const host::Size own = img ? img->getVirtualRendererSize() : host::Size{};
            if (!frame || !(own.width > 0) || !(own.height > 0))
                return;
            const host::Size room = frame->getContentSize();
            // The smaller ratio fits both sides and keeps the proportions. A frame 505 wide and
            // 405 high with a picture of 800 by 600 gives min(390 / 600, 500 / 800) = 0.625.
            const float scale =
                std::min((room.height - kInsetHeight) / own.height, (room.width - kInsetWidth) / own.width);
            if (std::isfinite(scale))
                img->setScale(scale);
        });
    }

    const nlohmann::json* items = list(info, "item1");
    const std::size_t count = items ? std::min(items->size(), kCells) : 0;
    // Entry i belongs to cell i + 1. An unreadable entry is skipped without moving the later ones
    // up, and entries after the sixth are not drawn.
    for (std::size_t i = 0; i < count; ++i) {
        auto cell = find("bagimg_cell" + std::to_string(i + 1));
        auto id = ScriptPanel::int32((*items)[i]);
        if (!cell || !id)
            continue;
        ItemSlotParam p;
        p.parent = cell;
        p.typeId = *id;
        UIItem::getItem(p);
    }

    if (auto button = transferButton()) {
        // The fields are copied into the listener, so a press sends the id that came with this
        // record. Without a usable id the request goes out with no index.
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        if (auto id = info.find("id"); id != info.end() && transferIdUsable(*id))
            fields["index"] = *id;
        GameEvent::addClickEventListener(button, [this, fields](host::Widget&) { send("Transfer", fields); });
    }
}
