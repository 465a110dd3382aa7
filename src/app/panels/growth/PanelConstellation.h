// The star-sign screen: twelve sign cards in a ring of slots around a face-down draw card, the
// attribute rows of the signs and of the full suit in a fold-out, and the draw. The client decides
// where a draw lands (from its shared random source, with the rate the server gives for the next
// activation), turns the card, flies it to the sign's slot and back, and only then reports the
// drawn sign. The index is a claim for the server to check: the screen shows nothing as won until
// the server's next "reqData".
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <string>
#include <vector>

class UITableView;

class PanelConstellation : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelConstellation";
    static constexpr const char* kModule = "PanelConstellation";
    static constexpr const char* kPath = "gui.PanelConstellation.onPanelData";
    static constexpr int kSigns = 12;
    // The draw card's resting place in the background's coordinates.
    static constexpr float kHomeX = 427.616f, kHomeY = 441.406f;
    // A flip step turns the card by this much of its width; a flight step moves a tenth of the
    // way left, for kFlights steps before the one that takes the card home.
    static constexpr double kFlipStep = 0.03, kTick = 0.01;
    static constexpr int64_t kFlights = 50;
    static constexpr int64_t kRateScale = 10000;

    // One line of the attribute list.
    struct InfoRow {
        std::string text;
        int64_t colour; // 0xRRGGBB
    };

    PanelConstellation();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // A press of the draw button.
    void draw();

    bool drawing() const { return !m_isbutton; }
    int64_t drawnIndex() const { return m_rand; }
    double flipTime() const { return m_time; }
    int64_t flightSteps() const { return m_move; }
    const std::vector<InfoRow>& rows() const { return m_infoConf; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void reqData(const nlohmann::json& body);
    void initDate();
    void updateListShop(host::Widget& cell, int64_t row) const;
    void initsmallmapGhosts();
    void MoveXiaoguo();
    void repeatStep(void (PanelConstellation::*step)());
    void showFoldOut(bool shown);
    void showTips(int sign) const;
    // The probability of the next activation, held within 0 to 10000; 0 past the list.
    double nextRate() const;
    const nlohmann::json* entry(int64_t sign) const;

    double m_time = 0;
    bool m_isbutton = true;
    int64_t m_move = 0;
    int64_t m_rand = 0;
    bool m_isattr = true;
    double m_ismaterials = 0;
    nlohmann::json m_datalist = nlohmann::json::array();
    std::vector<int64_t> m_randatat, m_randataf;
    std::vector<InfoRow> m_infoConf;
    std::shared_ptr<UITableView> m_paneldatalist;
    host::WidgetPtr m_attPanel, m_xuanz;
};
