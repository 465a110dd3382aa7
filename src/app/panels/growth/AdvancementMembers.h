// The success-rate advancement screens that share one class: the valuables (a row list of tracks),
// the regulation (five fixed slots), the cultivation level with its tribulation countdown and the
// pet. Each is one member row (its key, layout, pictures and the way it hears its replies) with
// its own controls and drawing; the server decides every outcome.
#pragma once
#include "app/panels/base/AdvancementScreen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AdvancementMembers : public AdvancementScreen {
public:
    // How a member takes "updatefresh".
    enum class Update {
        Whole, // the reply replaces the stored data and redraws the detail
        Keyed, // the reply replaces entry `key` of the data and of DataNext, when both have one
        None,  // not heard
    };
    struct Backdrop {
        std::string widget;
        std::string picture;
    };
    using Step = void (AdvancementMembers::*)();
    using Take = void (AdvancementMembers::*)(const nlohmann::json& reply);

    struct Member {
        std::string key; // panel key and module name
        std::string layout;
        Update update = Update::Whole;
        std::vector<Backdrop> backdrops; // loaded when the screen is built
        Step bind = nullptr;             // the member's own controls
        Take fresh = nullptr;            // stores a "fresh" reply's own fields and draws
        Take updated = nullptr;          // draws after an "updatefresh" was taken
    };

    // Seconds shown by a countdown at most, whatever the server says.
    static constexpr int64_t kLongestCountdown = 100000000;
    // Cells per cost row that a member clears and fills.
    static constexpr int kCostCells = 4;

    static const std::vector<Member>& members();
    static const Member* member(std::string_view key);
    // Makes the screen of the member with that key; the key must be a member's.
    static PanelFactory factory(std::string_view key);

    explicit AdvancementMembers(const Member& member);

    host::WidgetPtr initView(const NotifyEvent& record) override;

    const Member& memberRow() const { return m_member; }
    // The chosen cooling item (0: none yet) and the seconds of cooling the server last sent.
    int64_t coolingIndex() const { return m_index; }
    double cooling() const { return m_cooling; }

protected:
    void rebuildRows(const nlohmann::json& reply) override;
    void redrawDetail(const nlohmann::json& reply) override;

private:
    // --- shared steps
    void keyedUpdate(const nlohmann::json& reply);
    void showNode(const std::string& name, bool shown) const;
    // Cost entries ([type id, count]) as item slots in cells prefix + (first .. first + kCostCells - 1);
    // a cell past the entries is emptied, a malformed entry leaves its cell as it was.
    void drawCosts(const std::string& prefix, const nlohmann::json* cost, int first = 1, int cells = kCostCells) const;
    void drawAttrs(const std::string& prefix, const nlohmann::json* step) const;
    // The looping effect "spriteEffect" of a host node: the old one goes, a new one comes when id > 0.
    void drawEffect(const std::string& holder, std::optional<int> id, float x, float y) const;
    std::string rateText() const;
    void countDown(double seconds, const std::string& label);

    // --- valuables
    void bindValuable();
    void freshValuable(const nlohmann::json& reply);
    void updateValuable(const nlohmann::json& reply);
    void storeIcons(const nlohmann::json& reply);
    void drawValuableStep();
    void valuableEffect();
    void valuableAttrs();
    void fillValuableRow(host::Widget& row, int64_t t);
    void tapValuableRow(host::Widget& row);

    // --- regulation
    void bindRegulation();
    void freshRegulation(const nlohmann::json& reply);
    void drawRegulation(const nlohmann::json& reply);
    void chooseSlot(int64_t slot);

    // --- cultivation and tribulation
    void bindQuality();
    void freshQuality(const nlohmann::json& reply);
    void drawCoolingOffer();
    void chooseCooling(int64_t n);
    const nlohmann::json* coolingEntry(int64_t n) const;
    std::optional<double> coolingMinutes(int64_t n) const;

    // --- pet
    void bindPet();
    void freshPet(const nlohmann::json& reply);
    void drawPet(const nlohmann::json& reply);
    std::optional<double> special(int64_t n) const;
    void askXiulian2();

    const Member& m_member;
    // Next steps per key (regulation, pet).
    nlohmann::json m_next;
    // Valuables: the row count of the list and the icon names.
    int64_t m_rows = 0;
    nlohmann::json m_icons = nlohmann::json::array();
    std::weak_ptr<host::Widget> m_aperture;
    // Regulation: whether the attribute overview shows.
    bool m_isshow = false;
    // Cultivation: the stage, the cooling left, the cooling offer and the chosen item.
    double m_cooling = 0;
    nlohmann::json m_coolingConf;
    int64_t m_index = 0;
    // Pet: the figure and progress values, and whether a "fresh" gave them.
    nlohmann::json m_special;
    bool m_petFresh = false;
};
