// The item slots and tips on a running scene: the global network client on an unconnected socket
// (the last request stays in the send buffer), its item mirror emptied, the item and attribute
// registries emptied, and every event recorded.
#pragma once
#include "UtilWidgetFixture.h"

#include "app/NetProtocol.h"
#include "app/config/AttrConfig.h"
#include "app/layers/LayerTips.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITips.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

namespace itemtest {

inline constexpr int kWeapon = 70001, kWeapon2 = 70002, kRing = 70101, kRing2 = 70102, kDrug = 80001, kStuff = 80101,
                     kCloth = 70201;

class ItemTipsFixture : public utiltest::UtilWidgetFixture {
protected:
    ItemTipsFixture() {
        clearMirror();
        AttrConfig.reset();
        UITips::reset();
        makeRole(10, 10);
    }
    ~ItemTipsFixture() override {
        LayerTips::exit();
        UITips::reset();
        AttrConfig.reset();
        clearMirror();
    }
    static void clearMirror() {
        NetClient.mItems.clear();
        NetClient.mSortFlag.reset();
        NetClient.mBagSlotAdd = 0;
        NetClient.mDepotSlotAdd = 0;
    }

    static ItemCfg& cfg(int id, int type, int subType = 0, int attrId = 0) {
        ItemCfg c;
        c.Id = id;
        c.Name = "item" + std::to_string(id);
        c.Type = type;
        c.SubType = subType;
        c.AttrId = attrId;
        c.Desp = "desp" + std::to_string(id);
        c.Source = "src" + std::to_string(id);
        ItemConfig.LoadConfig(c);
        return const_cast<ItemCfg&>(*ItemConfig.GetConfig(id));
    }
    static void equip(int id, int subType = Const::EQUIP_TYPE_WEAPON, int attrId = 0) {
        cfg(id, Const::ITEM_TYPE_EQUIP, subType, attrId);
    }
    static NetItem& own(int pos, int typeId, int number = 1, int level = 0, int flags = 0) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = number;
        it.mLevel = level;
        it.mItemFlags = flags;
        return NetClient.mItems[pos] = it;
    }
    static void itemChanged(int pos) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", pos}}));
    }

    // The last request: its id and its 32-bit fields.
    struct Req {
        uint16_t id = 0;
        std::vector<int32_t> ints;
    };
    Req lastReq(size_t count) {
        core::ByteArray copy(sendBuffer->bytes());
        Req r;
        r.id = copy.readUShort();
        for (size_t i = 0; i < count; ++i)
            r.ints.push_back(copy.readInt());
        return r;
    }
    // The last request as a server-script request: path and payload.
    std::pair<std::string, std::string> lastScript() {
        Sent s = lastSent();
        EXPECT_EQ(s.id, NetProtocol::cReqPushScriptTable);
        return {s.a, s.b};
    }

    template <class T> static std::shared_ptr<T> in(const host::NodePtr& root, const std::string& name) {
        return UITips::widgetIn<T>(root, name);
    }
    static std::string text(const host::NodePtr& root, const std::string& name) {
        auto t = in<host::Text>(root, name);
        return t ? t->getString() : "<none>";
    }
    // What a rich label shows: its texts, a line break (a full-width spacer) as "\n".
    static std::string shown(const host::NodePtr& root, const std::string& name) {
        auto l = in<UIRichLabel>(root, name);
        if (!l)
            return "<none>";
        std::string out;
        for (const auto& e : l->getRichText()->getElements())
            out += e.type == host::RichElement::Type::Custom ? std::string("\n") : e.text;
        return out;
    }
    // The colour of the text element that holds the text.
    static std::optional<host::Color3B> colourOf(const host::NodePtr& root, const std::string& name,
                                                 const std::string& textPart) {
        auto l = in<UIRichLabel>(root, name);
        if (l)
            for (const auto& e : l->getRichText()->getElements())
                if (e.type == host::RichElement::Type::Text && e.text.find(textPart) != std::string::npos)
                    return e.color;
        return std::nullopt;
    }

    void tapAt(host::Vec2 at) {
        auto& t = host::TouchDispatcher::shared();
        t.touchBegan(1, at);
        t.touchEnded(1, at);
    }
    void tapCentre(const host::NodePtr& w) {
        host::Size s = w->getContentSize();
        tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
};

} // namespace itemtest
