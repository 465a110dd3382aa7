// The chat screen: eight channel tabs over the chat history, the input line that sends on the
// channel shown, the private-chat partner picker, the channel refusal switches, the voice
// auto-play switches and the voice button. The chat strip follows the tab picked here.
#pragma once
#include "app/Const.h"
#include "app/layers/LayerPanel.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class UITab;

// The history rows both chat screens show: the channel label and the sender as plain labels,
// the text in a rich label (another player's words escaped first) or a voice bubble.
namespace ChatRows {

inline constexpr const char* kRow = "chat_row";
inline constexpr const char* kChannel = "lbl_channel";
inline constexpr const char* kSender = "lbl_sender";
inline constexpr const char* kText = "rich_msg";
inline constexpr const char* kBubble = "voice_bubble";
// User field of a voice bubble: true for a clip of the player's own.
inline constexpr const char* kSelfVoice = "selfvoice";

struct Options {
    float width = 600;
    std::string owner;                                                                     // link owner of the text
    std::function<void(const nlohmann::json& record)> onSender;                            // a tap on the sender's name
    std::function<void(const std::string& name, const nlohmann::json& record)> onNameLink; // optional
};
host::WidgetPtr build(const nlohmann::json& record, const Options& options);
// A record of the player whom a name stands for: a sender of that name in the history (the
// newest) with a job and a source id above 0.
std::optional<nlohmann::json> playerOf(const std::string& name);
// Appends a row, dropping the oldest beyond the history's length, and scrolls to the newest.
void append(host::Widget& list, const nlohmann::json& record, const Options& options);

} // namespace ChatRows

class PanelChatNew : public PanelModule {
public:
    static constexpr const char* kKey = "panel_chatnew";
    static constexpr const char* kLayout = "uilayout/PanelChatNew.uif";
    static constexpr int kFirstTab = Const::CHANNEL_TAG::ALL;
    static constexpr int kLastTab = Const::CHANNEL_TAG::HORN;
    // Refusal switches: this prefix and the channel label, "1" refuse, "0" accept.
    static constexpr const char* kRefuseKey = "isReceiveMsg_channel";
    // The refusal check box of a tab: this prefix and the tab number.
    static constexpr const char* kRefuseBox = "refuse_";

    // The channels with voice: their tab and the voice channel name, also the name of the
    // auto-play check box and of its setting.
    struct VoiceChannel {
        int tab;
        const char* name;
    };
    static constexpr std::array<VoiceChannel, 4> kVoiceChannels{{
        {Const::CHANNEL_TAG::WORLD, "VoiceChannelWorld"},
        {Const::CHANNEL_TAG::GUILD, "VoiceChannelGuild"},
        {Const::CHANNEL_TAG::GROUP, "VoiceChannelGroup"},
        {Const::CHANNEL_TAG::NEAR, "VoiceChannelNear"},
    }};
    // The voice channel name of a tab; empty for a tab without voice.
    static std::string_view voiceChannelOf(int tab);
    // Whether a record of that channel label shows on the tab (every record on the all tab).
    static bool shownOn(int tab, std::string_view label);

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;

    int currentTab() const { return m_tab; }
    // Shows a tab: the strip follows, the history is drawn again.
    void showTab(int tab);
    // Makes a player the private-chat target and shows the private tab.
    void chatPrivately(const std::string& name);

private:
    void fillHistory();
    void fillPartners();
    void onChatMsg(const NotifyEvent& event);
    void onTalkPanel(const NotifyEvent& event);
    void send();
    void bindSwitches();
    void bindVoiceButton();
    ChatRows::Options rowOptions();

    host::WidgetPtr m_root;
    std::weak_ptr<UITab> m_tabBar;
    int m_tab = kFirstTab;
};
