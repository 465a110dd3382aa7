// Removal of one pending bottom-tip entry by the name it carries.
#include "app/zuvek/NetClient.h"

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
            return true;
        }
    }
    return false;
}
