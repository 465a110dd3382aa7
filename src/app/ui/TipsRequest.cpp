/*
 * Turns an item-tips request into an event and back, and keeps the record that a tips widget
 * carries. toEvent writes only the optional values that are set, and fromEvent reads a missing key
 * as unset, so a key renamed on one side must be renamed on the other. tipsFields stands apart
 * from that round trip: it hangs one shared TipsWidget on the node.
 */
#include "app/ui/TipsRequest.h"

#include "app/Notify.h"
#include "app/util/NumberText.h"

#include <limits>

namespace {

// A number outside the 32-bit range counts as absent instead of being cut down: 2147483647 passes,
// 2147483648 gives nothing.
std::optional<int32_t> int32Field(const NotifyEvent& e, std::string_view key) {
    auto it = e.fields.find(key);
    if (it == e.fields.end())
        return std::nullopt;
    auto v = util::jsonInteger(*it);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*v);
}

// With either coordinate missing or not a number the whole point is absent, so a caller gets both
// or none.
std::optional<host::Vec2> pointField(const NotifyEvent& e, std::string_view key) {
    auto it = e.fields.find(key);
    if (it == e.fields.end() || !it->is_object())
        return std::nullopt;
    auto x = it->find("x"), y = it->find("y");
    if (x == it->end() || y == it->end() || !x->is_number() || !y->is_number())
        return std::nullopt;
    return host::Vec2{x->get<float>(), y->get<float>()};
}

TipsCallback callbackRef(const NotifyEvent& e, std::string_view key) {
    const TipsCallback* fn = e.ref<TipsCallback>(key);
    return fn ? *fn : TipsCallback{};
}

void setIf(nlohmann::json& f, const char* key, const std::optional<int32_t>& v) {
    if (v)
        f[key] = *v;
}

} // namespace

NotifyEvent TipsRequest::toEvent() const {
    NotifyEvent e(Notify::EVENT_HANDLE_TIPS, {{"visible", visible}});
    setIf(e.fields, "typeId", typeId);
    setIf(e.fields, "itemPos", itemPos);
    setIf(e.fields, "mLevel", mLevel);
    setIf(e.fields, "mZLevel", mZLevel);
    setIf(e.fields, "tipsType", tipsType);
    setIf(e.fields, "enmuPos", enmuPos);
    setIf(e.fields, "enmuItemType", enmuItemType);
    if (compare)
        e.set("compare", true);
    // Point and alignment share one key and are told apart by kind: an object is a point, a number
    // an alignment. With both set the point wins and the alignment is not sent.
    if (tipsAnchorPoint)
        e.set("tipsAnchor", {{"x", tipsAnchorPoint->x}, {"y", tipsAnchorPoint->y}});
    else if (tipsAnchorAlign)
        e.set("tipsAnchor", *tipsAnchorAlign);
    if (tipsPos)
        e.set("tipsPos", {{"x", tipsPos->x}, {"y", tipsPos->y}});
    if (otherItem)
        e.setRef("otherItem", otherItem);
    if (customCallFunc)
        e.setRef("customCallFunc", customCallFunc);
    if (destoryCallFunc)
        e.setRef("destoryCallFunc", destoryCallFunc);
    if (hideCallBack)
        e.setRef("hideCallBack", hideCallBack);
    return e;
}

TipsRequest TipsRequest::fromEvent(const NotifyEvent& e) {
    TipsRequest r;
    auto v = e.fields.find("visible");
    // The kind is tested before get, which throws on a JSON value that is not a boolean.
    r.visible = v != e.fields.end() && v->is_boolean() && v->get<bool>();
    r.typeId = int32Field(e, "typeId");
    r.itemPos = int32Field(e, "itemPos");
    r.mLevel = int32Field(e, "mLevel");
    r.mZLevel = int32Field(e, "mZLevel");
    r.tipsType = int32Field(e, "tipsType");
    r.enmuPos = int32Field(e, "enmuPos");
    r.enmuItemType = int32Field(e, "enmuItemType");
    auto c = e.fields.find("compare");
    r.compare = c != e.fields.end() && c->is_boolean() && c->get<bool>();
    r.tipsAnchorPoint = pointField(e, "tipsAnchor");
    if (!r.tipsAnchorPoint)
        if (auto a = int32Field(e, "tipsAnchor"))
            r.tipsAnchorAlign = *a;
    r.tipsPos = pointField(e, "tipsPos");
    if (auto o = e.ref<std::shared_ptr<const NetOtherItem>>("otherItem"))
        r.otherItem = *o;
    r.customCallFunc = callbackRef(e, "customCallFunc");
    r.destoryCallFunc = callbackRef(e, "destoryCallFunc");
    r.hideCallBack = callbackRef(e, "hideCallBack");
    return r;
}

// Later calls return the same record, so a change made through one returned pointer is seen
// through the others.
std::shared_ptr<TipsWidget> tipsFields(const host::NodePtr& tips) {
    if (host::Node::isNull(tips))
        return nullptr;
    if (auto f = tips->getUser<std::shared_ptr<TipsWidget>>("tipsFields"))
        return *f;
    auto f = std::make_shared<TipsWidget>();
    tips->setUserValue("tipsFields", f);
    return f;
}
