// The own character's attributes, money, experience and level, the HP/MP and power changes, model
// values, server and game parameters.
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/PlatformTool.h"
#include "app/PlayAudio.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/NativeNetClient.h"

using nlohmann::json;

namespace {

// Caps on list lengths, far above any real table.
constexpr int32_t kMaxTotalAttrRows = 10000;
constexpr int32_t kMaxParams = 100000;

// What a ghost's model or parameter table keeps on the heap: a map node per entry plus its text.
std::size_t modelTableBytes(const std::map<int32_t, int32_t>& t) {
    // Both key and value are plain integers, so each entry counts a flat kJsonValueBytes: ten
    // entries cost the map object plus ten times that figure.
    return sizeof(std::map<int32_t, int32_t>) + t.size() * util::kJsonValueBytes;
}
std::size_t paramTableBytes(const std::map<int32_t, std::string>& t) {
    // The texts vary in length, so unlike the model table this one has to be walked. Text is
    // counted by its length, not by the capacity of the string.
    std::size_t n = sizeof(std::map<int32_t, std::string>);
    for (const auto& [id, text] : t)
        n += util::kJsonValueBytes + text.size();
    return n;
}

constexpr const char* kGoldColour = "00BFFF";

// A right notice of one coloured segment.
std::string oneSegment(const std::string& text, const char* colour) {
    // The notice is a list of segments, each a [text, colour] pair, so one segment gives
    // [["text","colour"]]. The dump is compact and leaves Chinese unescaped; the replace handler
    // swaps invalid UTF-8 for a replacement character, where the default handler would throw.
    return json::array({json::array({text, colour})}).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Keeps the pairs in wire order with duplicates, so that putParams lets the last one win.
std::vector<std::pair<int32_t, std::string>> readParams(core::ByteArray& ba, int32_t count) {
    std::vector<std::pair<int32_t, std::string>> out;
    // A negative count cast to size_t would ask for an enormous reservation, so it is raised to
    // zero first.
    out.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        // The id is read in its own statement because C++ leaves the evaluation order of call
        // arguments open; both reads inside emplace_back could swap id and text.
        int32_t id = ba.readInt();
        out.emplace_back(id, ba.readString());
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- decoders

netmsg::AttributeChange netmsg::AttributeChange::decode(core::ByteArray& ba) {
    // The store macro in onNotifyAttributeChange indexes these values by fixed positions, so the
    // assert stops the build when the format changes length without the positions being looked at.
    static_assert(kFormat.size() == 40);
    return {ba.readLetters<kFormat>()};
}

netmsg::AttrChange netmsg::AttrChange::decode(core::ByteArray& ba) {
    // onNotifyAttrChange walks Const::Attr and takes the value at the same index. Equal lengths
    // keep that index in range and each name beside its own value.
    static_assert(kFormat.size() == 79 && Const::Attr.size() == 79);
    return {ba.readLetters<kFormat>()};
}

netmsg::TotalAttrParam netmsg::TotalAttrParam::decode(core::ByteArray& ba) {
    TotalAttrParam m;
    // The second argument is the least one row takes on the wire: four bytes of id plus the
    // smallest TotalAttr.
    int32_t count = ba.readCount(kMaxTotalAttrRows, 4 + TotalAttr::kMinWireBytes);
    m.rows.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        int32_t id = ba.readInt();
        m.rows.emplace_back(id, TotalAttr::read(ba));
    }
    return m;
}

netmsg::ExpChange netmsg::ExpChange::decode(core::ByteArray& ba) {
    ExpChange m;
    std::tie(m.cur, m.levelMax, m.change) = ba.readFields<double, double, int32_t>();
    return m;
}

netmsg::GameMoneyChange netmsg::GameMoneyChange::decode(core::ByteArray& ba) {
    GameMoneyChange m;
    // The list is the wire order and must not be tidied. The totals run gold, bound gold, vcoin,
    // bound vcoin, voucher, but the changes run gold, vcoin, bound gold, bound vcoin, voucher.
    for (int64_t* f : {&m.gold, &m.goldBind, &m.vcoin, &m.vcoinBind, &m.voucher, &m.goldChange, &m.vcoinChange,
                       &m.goldBindChange, &m.vcoinBindChange, &m.voucherChange})
        *f = ba.readInt64();
    return m;
}

netmsg::HPMPChange netmsg::HPMPChange::decode(core::ByteArray& ba) {
    HPMPChange m;
    std::tie(m.srcid, m.hp, m.mp, m.maxhp, m.maxmp) = ba.readFields<uint32_t, int64_t, int64_t, int64_t, int64_t>();
    return m;
}

netmsg::PowerChange netmsg::PowerChange::decode(core::ByteArray& ba) {
    PowerChange m;
    std::tie(m.srcId, m.power, m.maxPower) = ba.readFields<int32_t, int32_t, int32_t>();
    return m;
}

netmsg::SetModel netmsg::SetModel::decode(core::ByteArray& ba) {
    SetModel m;
    std::tie(m.ghostId, m.modelId, m.value) = ba.readFields<uint32_t, int32_t, int32_t>();
    return m;
}

netmsg::ParamData netmsg::ParamData::decode(core::ByteArray& ba) {
    ParamData m;
    m.ghostId = ba.readInt();
    // A single parameter has the layout of one list entry, so the list reader serves with a count
    // of one.
    m.params = readParams(ba, 1);
    return m;
}

netmsg::ParamDataList netmsg::ParamDataList::decode(core::ByteArray& ba) {
    ParamDataList m;
    m.ghostId = ba.readInt();
    int32_t count = ba.readCount(kMaxParams, 4 + 4);
    m.params = readParams(ba, count);
    return m;
}

netmsg::NotifyGameParam netmsg::NotifyGameParam::decode(core::ByteArray& ba) {
    return {GameParam::read(ba)};
}

netmsg::AvatarChange netmsg::AvatarChange::decode(core::ByteArray& ba) {
    // The fields are read and dropped, since onNotifyAvatarChange uses only the arrival of the
    // message. A change of the wire layout still has to be followed here.
    ba.getValues("iiiizziiiii");
    ba.readByte();
    ba.readInt();
    return {};
}

// ---------------------------------------------------------------- apply

void NetClientObject::onNotifyAttributeChange(netmsg::AttributeChange&& m) {
// Positions in NET_CHARACTER_ATTRS count from 1 and the array from 0, so position 1 takes
// values[0] and position 40 takes values[39].
#define NET_CHARACTER_STORE(pos, name) mCharacter.name = m.values[(pos)-1];
    NET_CHARACTER_ATTRS(NET_CHARACTER_STORE)
#undef NET_CHARACTER_STORE
    PushScriptTable("task.simulateTask.onPushTaskItem", "1");
    // Both events go out on each message, whether or not the power differs, and only after the
    // fields are stored, so a listener reads the new values.
    notify(Notify::EVENT_ATTRIBUTE_CHANGE);
    notify(Notify::EVENT_POWER_CHANGE);
}

void NetClientObject::onNotifyAttrChange(netmsg::AttrChange&& m) {
    std::map<std::string, double> diff;
    for (size_t p = 0; p < Const::Attr.size(); ++p) {
        std::string key(Const::Attr[p]);
        const int64_t value = m.values[p];
        // try_emplace leaves an existing value alone, so it->second is still the old one when the
        // difference is taken. A name seen for the first time is stored and gets no entry in diff.
        auto [it, fresh] = mCharAttr.try_emplace(key, value);
        if (!fresh) {
            // From 100 to 120 gives 20, from 120 to 90 gives -30, and an unchanged value gives an
            // entry of 0. Converting before subtracting avoids integer overflow between far-apart
            // values.
            diff[key] = double(value) - double(it->second);
            it->second = value;
        }
    }
    // The first message only sets the baseline: it marks msgMid and returns, so the full set of
    // attributes is not announced as a change.
    if (!msgMid) {
        msgMid.emplace();
        return;
    }
    if (links.handleAttrChange)
        links.handleAttrChange(diff);
}

void NetClientObject::onNotifyTotalAttrParam(netmsg::TotalAttrParam&& m) {
    // Rows are merged by id: a row sent again replaces the old one, and ids absent from the
    // message stay.
    for (auto& [id, row] : m.rows)
        mCharacter.mTotalAttrs.insert_or_assign(id, row);
}

void NetClientObject::onNotifyExpChange(netmsg::ExpChange&& m) {
    mCharacter.mCurExperience = m.cur;
    mCharacter.mCurrentLevelMaxExp = m.levelMax;
    mCharacter.ExperienceChangeValue = m.change;
    if (m.change > 0)
        alertLocalMsg(oneSegment("获得经验:" + std::to_string(m.change) + " ", kGainColour), "right");
    notify(Notify::EVENT_EXP_CHANGE);
}

void NetClientObject::onNotifyLevelChange(netmsg::IntValue&& m) {
    const int32_t level = m.value;
    // Without a main ghost the whole message is dropped: neither mLevel nor game::level is touched
    // and no event is sent.
    core::NetGhostPtr me = core::NativeNetClient::getInstance().getMainGhost();
    if (!me)
        return;
    me->setNetValue(Const::net_level, int64_t(level));
    // The submit, the effect and the sound depend on a difference from the stored level. A message
    // repeating the level only rewrites the ghost's value and sends the event.
    if (mCharacter.mLevel != level) {
        mCharacter.mLevel = level;
        game::level = std::to_string(level);
        PlatformTool::doSubmitExtendData(PlatformTool::TYPE_LEVEL_UP);
        if (links.bodyEff)
            links.bodyEff(1140029, 10, 1);
        PlayAudio::play("sound/lvup.mp3");
    }
    notify(Notify::EVENT_LEVEL_CHANGE, {{"level", level}});
}

void NetClientObject::onNotifyGameMoneyChange(netmsg::GameMoneyChange&& m) {
    // The totals are taken as sent and never computed from the changes, which serve only the
    // notices and the sound below.
    mCharacter.mGameMoney = m.gold;
    mCharacter.mGameMoneyBind = m.goldBind;
    mCharacter.mVCoin = m.vcoin;
    mCharacter.mVCoinBind = m.vcoinBind;
    mCharacter.mVoucher = m.voucher;
    // Gold has its own branch because a gain is shown in its own colour; a loss takes the common
    // path and a zero change shows nothing.
    if (m.goldChange > 0)
        alertLocalMsg(oneSegment("获得金币:" + std::to_string(m.goldChange), kGoldColour), "right");
    else if (m.goldChange < 0)
        dispatchChangeAlertMsg("获得金币:", "失去金币:", m.goldChange);
    dispatchChangeAlertMsg("获得绑定金币:", "失去绑定金币:", m.goldBindChange);
    dispatchChangeAlertMsg("获得元宝:", "失去元宝:", m.vcoinChange);
    dispatchChangeAlertMsg("获得绑定元宝:", "失去绑定元宝:", m.vcoinBindChange);
    dispatchChangeAlertMsg("获得龙石:", "失去龙石:", m.voucherChange);
    // A gain in voucher alone neither plays the sound nor moves the counter, and losses do not
    // count either.
    if (m.goldChange > 0 || m.vcoinChange > 0 || m.goldBindChange > 0 || m.vcoinBindChange > 0) {
        // Starting from 0, the first two gains are heard and the third, at a count of 2, is
        // silent. The counter rises on silent gains too.
        if (coinMusicNum < 2)
            PlayAudio::play("sound/gold.mp3");
        ++coinMusicNum;
    }
    notify(Notify::EVENT_GAME_MONEY_CHANGE);
}

void NetClientObject::onNotifyHPMPChange(netmsg::HPMPChange&& m) {
    // Values below zero are shown as zero, so an hp of -35 reaches the listeners as 0. The maxima
    // pass unchanged.
    const int64_t hp = std::max<int64_t>(m.hp, 0);
    const int64_t mp = std::max<int64_t>(m.mp, 0);
    if (!isMainRoleId(m.srcid))
        return;
    notify(Notify::EVENT_SELF_HPMP_CHANGE,
           {{"param", {{"srcid", m.srcid}, {"hp", hp}, {"mp", mp}, {"maxhp", m.maxhp}, {"maxmp", m.maxmp}}}});
}

void NetClientObject::onNotifyPowerChange(netmsg::PowerChange&& m) {
    // Unlike the HP/MP handler this one does not filter by ghost, so a listener has to look at
    // srcId itself.
    notify(Notify::EVENT_INNERPOWER_CHANGE,
           {{"srcId", uint32_t(m.srcId)}, {"power", m.power}, {"maxPower", m.maxPower}});
}

void NetClientObject::onNotifySetModel(netmsg::SetModel&& m) {
    auto g = mModels.find(m.ghostId);
    // The ghost's table is copied, changed and handed back whole, so that putCapped measures it
    // with the new entry included.
    std::map<int32_t, int32_t> table = g == mModels.end() ? std::map<int32_t, int32_t>{} : g->second;
    table[m.modelId] = m.value;
    util::putCapped(mModels, mModelsOrder, m.ghostId, std::move(table),
                    {Const::CAP::modelGhosts, Const::CAP::modelBytes}, modelTableBytes, m_capLog, "mModels");
    notify(Notify::EVENT_MODEL_SET, {{"modelId", m.modelId}});
    if (m.modelId == 5)
        show_player_vip(m.ghostId);
}

void NetClientObject::onNotifyParamData(netmsg::ParamData&& m) {
    putParams(uint32_t(m.ghostId), m.params);
}

void NetClientObject::onNotifyParamDataLsit(netmsg::ParamDataList&& m) {
    putParams(uint32_t(m.ghostId), m.params);
}

// Merges the entries into the ghost's table: ids not named keep their text, and an id named twice
// ends with the later one. Both the single and the list message come through here.
void NetClientObject::putParams(uint32_t ghostId, const std::vector<std::pair<int32_t, std::string>>& params) {
    auto g = mParam.find(ghostId);
    std::map<int32_t, std::string> table = g == mParam.end() ? std::map<int32_t, std::string>{} : g->second;
    for (const auto& [id, text] : params)
        table[id] = text;
    util::putCapped(mParam, mParamOrder, ghostId, std::move(table), {Const::CAP::paramGhosts, Const::CAP::paramBytes},
                    paramTableBytes, m_capLog, "mParam");
}

void NetClientObject::onNotifyGameParam(netmsg::NotifyGameParam&& m) {
    mGameParam = m.param;
}

void NetClientObject::onNotifyAvatarChange(netmsg::AvatarChange&&) {
    notify(Notify::EVENT_AVATAR_CHANGE);
}

void NetClientObject::onNotifyCharacterLoad(netmsg::Empty&&) {
    if (links.setMainAvatar)
        links.setMainAvatar();
}

void NetClientObject::onIgnoredTwoInts(netmsg::Skipped<"ii">&&) {}
void NetClientObject::onNotifyOfflineExpInfo(netmsg::Skipped<"iiiiiii">&&) {}
void NetClientObject::onNotifyURL(netmsg::Skipped<"zzzzzzzzzzzz">&&) {}

// ---------------------------------------------------------------- requests and queries

void NetClientObject::freshHPMP() {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqFreshHPMP);
    sendMsg(ba);
}

void NetClientObject::ChangeMount() {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqChangeMount);
    sendMsg(ba);
}

// Returns 0 for an unknown ghost, an unknown model and a stored 0 alike, so a caller cannot tell
// these apart.
int32_t NetClientObject::getPlayerModel(uint32_t ghostId, int32_t modelId) const {
    auto g = mModels.find(ghostId);
    if (g == mModels.end())
        return 0;
    auto v = g->second.find(modelId);
    return v == g->second.end() ? 0 : v->second;
}

std::optional<std::string> NetClientObject::getServerParam(int32_t index) const {
    if (!links.mainRole)
        return std::nullopt;
    // Server parameters are those filed under the main role's own id, so there is no answer until
    // that role is linked. A stored empty text is returned as a text, not as nullopt.
    auto g = mParam.find(links.mainRole().mID);
    if (g == mParam.end())
        return std::nullopt;
    auto v = g->second.find(index);
    if (v == g->second.end())
        return std::nullopt;
    return v->second;
}

void NetClientObject::addExtendHalo(const std::optional<std::string>& name) {
    if (name)
        mExtendHalos.push_back(*name);
}

std::optional<size_t> NetClientObject::checkExtendHalo(const std::string& name) const {
    auto it = std::find(mExtendHalos.begin(), mExtendHalos.end(), name);
    if (it == mExtendHalos.end())
        return std::nullopt;
    // The position counts from 1, so the first halo gives 1. addExtendHalo does not filter
    // duplicates, and for a repeated name the earliest position is returned.
    return size_t(it - mExtendHalos.begin()) + 1;
}

bool NetClientObject::isMainRoleId(uint32_t ghostId) const {
    // With no main role linked the answer is false for any id, so the handlers that filter on it
    // skip their own-character part.
    return links.mainRole && links.mainRole().mID == ghostId;
}
