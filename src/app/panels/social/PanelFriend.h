// The friends page of the contacts screen: the friend, enemy and black lists of the network
// client, one list at a time. A player seen online is remembered in the settings store of the
// open list; one offline is shown as last seen online. A tap selects an entry, a second tap on it
// opens the player menu.
#pragma once
#include "app/zuvek/NetClient.h"
#include "host/Widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PanelFriend {
public:
    static constexpr const char* kLayout = "uilayout/PanelFriend.uif";
    enum class List { Friend, Enemy, Black };
    struct Entry {
        FriendInfo info;     // as shown
        bool stored = false; // an offline player drawn from the store
    };

    // The settings store and the relation code of a list.
    static const char* storeOf(List list);
    static int32_t relationOf(List list);
    // The list's players in name order: online ones are stored under their name (the store saved at
    // once when a record changed), offline ones read from their stored record with online_state 0.
    // A player the network client no longer lists under this relation loses the list's record.
    static std::vector<Entry> setFriendListInfos(List list);
    // A stored record over the network's; false for one that is no record of that player.
    static bool readStored(const nlohmann::json& stored, FriendInfo& info);
    // The "getRevenge" answer, passed on to the revenge tip; nothing without a text.
    static void onRevenge(const nlohmann::json& body);

    // Once, when the page is built: binds its buttons.
    void init(host::Widget& page);
    // At every showing and when the relations change.
    void redraw();
    void showList(List list);
    void tapEntry(const std::string& name);
    // The screen closes.
    void close();

    List list() const { return m_list; }
    const std::string& selected() const { return m_selected; }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    const Entry* entryOf(const std::string& name) const;
    void drawSelection();
    void trackEnemy();

    std::weak_ptr<host::Widget> m_page;
    List m_list = List::Friend;
    std::vector<Entry> m_entries;
    std::string m_selected;
};
