// Removal of one pending bottom-tip entry by the name it carries: the first match in list order,
// which is the newest for keys whose entries are added at the front.
#include "app/zuvek/NetClient.h"

#include "app/Notify.h"

bool NetClientObject::removeTipNamed(const std::string& key, const std::string& name) {
    auto it = tipsMsg.find(key);
    if (it == tipsMsg.end())
        return false;
    auto& list = it->second;
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        if (!entry->is_object())
            continue;
        auto field = entry->find("name");
        if (field != entry->end() && field->is_string() && field->get_ref<const std::string&>() == name) {
            list.erase(entry);
            // The bottom icons follow every change of the pending lists.
            notify(Notify::EVENT_SHOW_BOTTOM, {{"str", key}});
            return true;
        }
    }
    return false;
}
