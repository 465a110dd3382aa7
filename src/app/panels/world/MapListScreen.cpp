#include "app/panels/world/MapListScreen.h"

#include "app/GameEvent.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::optional<MapListEntry> MapListEntry::read(const nlohmann::json& value) {
    if (!value.is_object())
        return std::nullopt;
    MapListEntry e;
    e.name = ScriptPanel::text(value, "Name");
    e.open = ScriptPanel::flagPresent(value, "show");
    e.minimap = ScriptPanel::text(value, "minimap");
    if (const nlohmann::json* items = ScriptPanel::list(value, "item")) {
        // Six cells: the rest of a longer list is cut.
        const std::size_t n = std::min(items->size(), kItems);
        for (std::size_t i = 0; i < n; ++i)
            e.items.push_back(ScriptPanel::int32((*items)[i]));
    }
    return e;
}

MapListScreen::MapListScreen(Setup setup)
    : ScriptPanel({setup.module, kPath, {}, "actionid"}), m_setup(std::move(setup)) {
    on("reqData", [this](const nlohmann::json& body) { fill(body); });
}

host::WidgetPtr MapListScreen::initView(const NotifyEvent& record) {
    (void)record;
    m_dataList.clear();
    m_index = 1;
    m_showmode.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    if (m_setup.clipPicture)
        clipPicture();
    if (auto button = find("intomap"))
        GameEvent::addClickEventListener(button, [this](host::Widget&) { enter(); });
    return root;
}

void MapListScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send(m_setup.openAction);
}

void MapListScreen::clipPicture() {
    auto picture = find(pictureName());
    auto parent = picture ? picture->getParent() : nullptr;
    if (!parent)
        return;
    // The layout's size: a picture widget's own size follows the picture it shows.
    const host::Size size = picture->getCustomSize();
    auto frame = host::Layout::create();
    frame->setClippingEnabled(true);
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setContentSize({size.width, std::max(0.0f, size.height - kClipCut)});
    frame->setPosition(picture->getPosition());
    // The local hold on the picture keeps it alive while it moves from its parent to the frame.
    parent->addChild(frame, picture->getLocalZOrder());
    picture->removeFromParent(false);
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    frame->addChild(picture);
}

void MapListScreen::fill(const nlohmann::json& body) {
    const nlohmann::json* list = ScriptPanel::list(body, "data");
    if (!list)
        return;
    m_dataList.clear();
    // Only the tail goes over the cap, so the places sent back still name the same entries.
    const std::size_t kept = std::min(list->size(), kMaxEntries);
    if (kept < list->size())
        m_capLog.dropped(m_setup.module + " map list", list->size() - kept, util::Dropped::Newest);
    m_dataList.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        m_dataList.push_back(MapListEntry::read((*list)[i]));
    takeExtra(body);
    if (auto view = find<UITableView>("dalulist"))
        reloadList(
            *view, static_cast<int64_t>(m_dataList.size()),
            [this](host::Widget& row, int64_t t) { updateListShop(row, t); }, kMaxEntries);
    updata();
}

const MapListEntry* MapListScreen::entryAt(int64_t t) const {
    if (t < 1 || static_cast<std::size_t>(t) > m_dataList.size())
        return nullptr;
    const auto& e = m_dataList[static_cast<std::size_t>(t - 1)];
    return e ? &*e : nullptr;
}

void MapListScreen::showState(host::Widget& row, int state) const {
    for (int s = kLocked; s <= kChosen; ++s)
        if (auto picture = row.findByName(stateName(s)))
            picture->setVisible(s == state);
}

void MapListScreen::updateListShop(host::Widget& row, int64_t t) {
    // Cells are reused while the list scrolls: the touch reads the row the cell shows when it
    // lands, and a row without an entry clears what the cell's last entry left (its touch chooses
    // nothing). A drag that starts on the row and is cancelled chooses it.
    row.setTouchEnabled(true);
    row.addTouchEventListener([this](host::Widget& cell, host::TouchEventType type) {
        if (type == host::TouchEventType::Ended || type == host::TouchEventType::Canceled)
            choose(UITableView::entryIndexOf(cell));
    });
    const MapListEntry* e = entryAt(t);
    if (auto label = row.findByName("name"))
        if (auto* text = dynamic_cast<host::Text*>(label.get()))
            text->setString(e ? e->name : std::string());
    if (!e) {
        showState(row, kLocked);
        return;
    }
    if (t == m_index) {
        showState(row, kChosen);
        m_showmode = t;
    } else {
        showState(row, e->open ? kOpen : kLocked);
    }
}

void MapListScreen::choose(int64_t t) {
    const MapListEntry* e = entryAt(t);
    if (t == m_index || !e || !e->open)
        return;
    auto view = find<UITableView>("dalulist");
    if (view && m_showmode)
        if (auto old = view->getModelByIndex(*m_showmode))
            showState(*old, kOpen);
    if (view)
        if (auto cell = view->getModelByIndex(t))
            showState(*cell, kChosen);
    m_showmode = t;
    m_index = t;
    updata();
}

void MapListScreen::updata() {
    const MapListEntry* e = entryAt(m_index);
    if (!e || !e->open)
        return;
    auto picture = find<host::ImageView>(pictureName());
    if (!picture || !util::isSafeResName(e->minimap, "map picture")) {
        // No picture for this entry: neither the last one's nor its load still on the way.
        util::dropLatePicture(picture);
        if (picture)
            picture->setVisible(false);
    } else {
        const std::string path = "minimap/" + e->minimap + ".jpg";
        std::weak_ptr<host::Widget> weakFrame = find(frameName());
        util::loadLatePicture(picture, path, [weakFrame](host::Node& node, const std::string& p) {
            util::revealPicture(node, p);
            auto* img = dynamic_cast<host::ImageView*>(&node);
            auto frame = weakFrame.lock();
            const float width = img ? img->getVirtualRendererSize().width : 0;
            if (!frame || !(width > 0))
                return;
            const float scale = (frame->getContentSize().width - kPictureInset) / width;
            if (std::isfinite(scale))
                img->setScale(scale);
        });
    }
    for (std::size_t i = 0; i < MapListEntry::kItems; ++i) {
        auto cell = find("item_box" + std::to_string(i + 1));
        if (!cell)
            continue;
        ItemSlotParam p;
        p.parent = cell;
        // A cell past this entry's items is emptied, or another map's item would stay in it.
        if (i < e->items.size() && e->items[i]) {
            p.typeId = *e->items[i];
            p.num = ItemCount(1.0);
        }
        UIItem::getItem(p);
    }
}
