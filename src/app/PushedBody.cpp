/*
 * Decodes the "data" text of a push event under size limits and hands out a read-only tree. share
 * attaches an empty holder to the event, and the first call of of() fills it for later readers;
 * without share, each call decodes anew.
 */
#include "app/PushedBody.h"

#include "app/Const.h"
#include "host/Json.h"

#include <optional>

namespace PushedBody {

namespace {

constexpr const char* kRef = "pushedBody";

// done tells "not tried yet" from "tried and failed", so a body that yields nullptr is not decoded
// again.
struct Decoded {
    bool done = false;
    std::shared_ptr<const nlohmann::json> value;
};

std::shared_ptr<const nlohmann::json> decode(const NotifyEvent& event) {
    auto it = event.fields.find("data");
    if (it == event.fields.end() || !it->is_string() ||
        it->get_ref<const std::string&>().size() > Const::CAP::screenPushBytes)
        return nullptr;
    std::optional<nlohmann::json> value =
        host::decodeJsonCapped(it->get_ref<const std::string&>(),
                               {Const::CAP::screenTextBytes, Const::CAP::screenRows, Const::CAP::screenPushValues});
    return value ? std::make_shared<const nlohmann::json>(std::move(*value)) : nullptr;
}

} // namespace

void share(NotifyEvent& event) {
    event.setRef(kRef, std::make_shared<Decoded>());
}

std::shared_ptr<const nlohmann::json> of(const NotifyEvent& event) {
    const auto* held = event.ref<std::shared_ptr<Decoded>>(kRef);
    if (!held || !*held)
        return decode(event);
    Decoded& d = **held;
    if (!d.done) {
        d.value = decode(event);
        d.done = true;
    }
    return d.value;
}

} // namespace PushedBody
