// The first-drop and first-kill records: fifteen prized items and thirty-six prized bosses, each
// with its cash reward and who got it first on which map. The rows and rewards are the client's
// own; the server sends only the records of who was first, as a JSON text inside its push, and the
// screen asks for them with bare words rather than JSON.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <string>
#include <vector>

class Panelshoubao : public ScriptPanel {
public:
    static constexpr const char* kKey = "Panelshoubao";
    static constexpr const char* kModule = "Panelshoubao";
    static constexpr const char* kPath = "gui.ShouShaShouBaoForm.main";
    static constexpr const char* kBackground = "needload/vosknpcwaibiankuang.png";
    static constexpr float kTabMargin = 26;
    static constexpr float kRowButtonScaleX = 2.81f;

    // One row: what was won (an item's name, a boss), its cash reward, the id records name it by,
    // and the first player and map.
    struct Row {
        std::string name;
        std::string cash;
        int64_t id = 0;
        std::string player;
        std::string map;
    };

    Panelshoubao();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The rows as an opening starts them.
    static std::vector<Row> firstDropRows();
    static std::vector<Row> firstKillRows();
    // The records of a pushed "tdata": a JSON text of [id, player, map] lists; nothing when it is
    // no text, does not decode or is no list.
    static nlohmann::json records(const nlohmann::json& body);
    // Each record whose first element is a number equal to a row's id sets that row's player and
    // map, a later record over an earlier one.
    static void applyRecords(std::vector<Row>& rows, const nlohmann::json& records);

    const std::vector<Row>& drops() const { return m_drops; }
    const std::vector<Row>& kills() const { return m_kills; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void firstDrops(const nlohmann::json& body);
    void firstKills(const nlohmann::json& body);
    void chooseTab(const std::string& tabName);
    void fillList(const std::string& list, const std::vector<Row>& rows, bool drop);
    void fillRow(host::Widget& cell, const Row* row, bool drop);

    std::vector<Row> m_drops;
    std::vector<Row> m_kills;
};
