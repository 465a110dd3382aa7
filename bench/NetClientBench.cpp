// Message dispatch throughput: a recorded mix of typical in-game traffic (walk notifications,
// attribute changes, chat lines, server-script pushes plain and zipped) through NetClient::ParseMsg.
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/MapMessages.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<uint8_t>> recordedMix() {
    std::vector<std::vector<uint8_t>> out;
    std::string panel = R"({"actionid":"fresh","list":[)";
    for (int k = 0; k < 20; ++k)
        panel += (k ? "," : "") + std::string(R"({"id":)") + std::to_string(1000 + k) + R"(,"name":"奖励","num":5})";
    panel += "]}";
    for (int m = 0; m < 256; ++m) {
        core::ByteArray b;
        switch (m % 8) {
        case 0:
        case 1:
        case 2: // a nearby actor walks
            b.writeUShort(NetProtocol::cNotifyWalk).writeUInt(0x80000000u + m).writeShort(int16_t(100 + m % 50));
            b.writeShort(int16_t(200 - m % 40)).writeByte(uint8_t(m % 8));
            break;
        case 3:
        case 4: // one attribute of an actor changes
            b.writeUShort(NetProtocol::cNotifyAttributeChange).writeUInt(0x10000u + m).writeInt(m % 30);
            b.writeInt64(int64_t(m) * 1000);
            break;
        case 5: // a map chat line
            b.writeUShort(NetProtocol::cNotifyMapChat).writeUInt(77).writeString("路人甲");
            b.writeString("有人一起打怪吗？").writeInt(0);
            break;
        case 6: // a screen push, plain
            b.writeUShort(NetProtocol::cNotifyPushScriptTable).writeString("PanelWelfare").writeInt(0);
            b.writeString(panel);
            break;
        case 7: // a screen push, zipped
            b.writeUShort(NetProtocol::cNotifyPushScriptTable).writeString("PanelActivity");
            b.writeStringByZip(panel);
            break;
        }
        out.push_back(b.bytes());
    }
    return out;
}

void BM_ParseMsgMix(benchmark::State& state) {
    host::LogSink old = host::setLogSink([](std::string_view) {});
    NetClientObject net;
    size_t seen = 0;
    net.proxy().addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA),
                                 [&](const NotifyEvent& e) { seen += e.fields.size(); });
    const auto mix = recordedMix();
    size_t bytes = 0;
    for (const auto& m : mix)
        bytes += m.size();
    for (auto _ : state) {
        for (const auto& m : mix) {
            core::ByteArray ba(m);
            net.ParseMsg(ba);
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mix.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    host::setLogSink(old);
}
BENCHMARK(BM_ParseMsgMix);

// The messages that arrive every frame, each kind 512 times with its own values, read by the
// client's decoders (arg: 0 walk, 1 own attributes, 2 injury, 3 HP/MP, 4 chat), beside a memcpy of
// the same bytes (BM_HotMessageMemcpyBaseline, same arg).
std::vector<core::ByteArray> hotMessages(int kind) {
    std::vector<core::ByteArray> out;
    for (int m = 0; m < 512; ++m) {
        core::ByteArray b;
        switch (kind) {
        case 0:
            b.writeUInt(0x80000000u + m).writeShort(int16_t(100 + m % 50)).writeShort(int16_t(200 - m % 40));
            b.writeByte(uint8_t(m % 8));
            break;
        case 1:
            for (char c : netmsg::AttributeChange::kFormat)
                c == 'l' ? b.writeInt64(int64_t(m) << 20) : b.writeInt(m * 7);
            break;
        case 2:
            b.writeUInt(0x10000u + m).writeInt64(5000 - m).writeInt(30).writeInt64(-m).writeInt(200);
            b.writeUInt(0x20000u).writeInt(1).writeInt(0);
            break;
        case 3:
            b.writeUInt(0x10000u + m).writeInt64(5000 - m).writeInt64(300).writeInt64(5000).writeInt64(300);
            break;
        default:
            b.writeInt(77 + m).writeString("路人甲").writeInt(60).writeInt(1).writeInt(2).writeInt(0);
            b.writeString("行会").writeString("有人一起打怪吗？");
            break;
        }
        out.push_back(std::move(b));
    }
    return out;
}

void hotFinish(benchmark::State& state, const std::vector<core::ByteArray>& msgs) {
    size_t bytes = 0;
    for (const auto& m : msgs)
        bytes += m.length();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(msgs.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_HotMessageDecode(benchmark::State& state) {
    auto msgs = hotMessages(int(state.range(0)));
    for (auto _ : state) {
        for (auto& b : msgs) {
            b.setPosition(0);
            switch (state.range(0)) {
            case 0:
                benchmark::DoNotOptimize(core::ForceMoveMessage::read(b));
                break;
            case 1:
                benchmark::DoNotOptimize(netmsg::AttributeChange::decode(b));
                break;
            case 2:
                benchmark::DoNotOptimize(netmsg::Injury::decode(b));
                break;
            case 3:
                benchmark::DoNotOptimize(netmsg::HPMPChange::decode(b));
                break;
            default:
                benchmark::DoNotOptimize(netmsg::NotifyChat::decode(b));
                break;
            }
        }
    }
    hotFinish(state, msgs);
}
BENCHMARK(BM_HotMessageDecode)->DenseRange(0, 4)->ArgName("kind");

void BM_HotMessageMemcpyBaseline(benchmark::State& state) {
    auto msgs = hotMessages(int(state.range(0)));
    std::vector<uint8_t> scratch(4096);
    for (auto _ : state) {
        for (const auto& b : msgs) {
            std::memcpy(scratch.data(), b.data(), b.length());
            benchmark::DoNotOptimize(scratch.data());
        }
        benchmark::ClobberMemory();
    }
    hotFinish(state, msgs);
}
BENCHMARK(BM_HotMessageMemcpyBaseline)->DenseRange(0, 4)->ArgName("kind");

// A 4 KB screen push that the client decodes itself, beside the bare parse of its body.
std::string previewBody() {
    std::string body = R"({"visible":true,"lv":40,"funcs":[)";
    for (int k = 0; body.size() < 4000; ++k)
        body += (k ? "," : "") + std::string(R"({"id":)") + std::to_string(2000 + k) +
                R"(,"name":"坐骑进阶","level":)" + std::to_string(k % 90) + R"(,"open":false,"rate":0.25})";
    body += "]}";
    return body;
}

void BM_PushHandledFuncPreview(benchmark::State& state) {
    host::LogSink old = host::setLogSink([](std::string_view) {});
    NetClientObject net;
    size_t seen = 0;
    net.proxy().addEventListener(std::string(Notify::EVENT_HANDLE_FUNC_PREVIEW),
                                 [&](const NotifyEvent& e) { seen += e.fields["data"].size(); });
    const std::string body = previewBody();
    core::ByteArray msg;
    msg.writeUShort(NetProtocol::cNotifyPushScriptTable).writeString("funcPreview").writeInt(0).writeString(body);
    const std::vector<uint8_t> bytes = msg.bytes();
    for (auto _ : state) {
        core::ByteArray ba(bytes);
        net.ParseMsg(ba);
    }
    benchmark::DoNotOptimize(seen);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
    host::setLogSink(old);
}
BENCHMARK(BM_PushHandledFuncPreview)->Unit(benchmark::kMicrosecond);

void BM_PushBodyParseBaseline(benchmark::State& state) {
    const std::string body = previewBody();
    for (auto _ : state) {
        auto v = nlohmann::json::parse(body);
        benchmark::DoNotOptimize(v.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_PushBodyParseBaseline)->Unit(benchmark::kMicrosecond);

// Writing JSON with whole numbers without a fraction, beside a plain dump of the same value.
void BM_EncodeWholeNumbers(benchmark::State& state) {
    auto v = nlohmann::json::parse(previewBody());
    for (auto& f : v["funcs"])
        f["level"] = f["level"].get<double>(); // whole values held as floating point
    for (auto _ : state) {
        auto text = util::encode(v);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_EncodeWholeNumbers)->Unit(benchmark::kMicrosecond);

void BM_EncodePlainDumpBaseline(benchmark::State& state) {
    auto v = nlohmann::json::parse(previewBody());
    for (auto& f : v["funcs"])
        f["level"] = f["level"].get<double>();
    for (auto _ : state) {
        auto text = v.dump();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_EncodePlainDumpBaseline)->Unit(benchmark::kMicrosecond);

// The longest typed list messages a server can send: 100,000 entries of a ranking board, a guild's
// member list and a mailbox, each through the whole message path. What the client keeps of them
// is capped, so the cost is that of the cap, not of the count.
core::ByteArray longTypedList(int kind, int32_t entries) {
    core::ByteArray m;
    switch (kind) {
    case 0:
        m.writeUShort(NetProtocol::cResGetChartInfo).writeInt(100).writeInt(1).writeInt(entries);
        for (int32_t i = 0; i < entries; ++i) {
            m.writeString("玩家" + std::to_string(i)).writeInt64(1000000 - i).writeString("青龙会").writeString("");
            m.writeInt(100).writeInt(80).writeByte(0).writeInt(3).writeInt(200).writeInt64(7000).writeInt64(8000);
        }
        break;
    case 1:
        m.writeUShort(NetProtocol::cResListGuildMember).writeString("青龙会").writeInt(101).writeInt(entries);
        for (int32_t i = 0; i < entries; ++i) {
            m.writeString("成员" + std::to_string(i)).writeShort(102).writeShort(1).writeShort(200);
            m.writeShort(100).writeShort(60).writeInt(0).writeInt(0).writeInt(0);
        }
        break;
    default:
        m.writeUShort(NetProtocol::cResGetMails).writeInt(entries);
        for (int32_t i = 0; i < entries; ++i) {
            m.writeString("m" + std::to_string(i)).writeString("标题").writeString("内容");
            m.writeInt(1700000000).writeInt(0).writeInt(0).writeInt(0); // date, read, taken, no items
        }
        break;
    }
    return m;
}

void BM_TypedListMessage(benchmark::State& state) {
    host::LogSink old = host::setLogSink([](std::string_view) {});
    NetClientObject net;
    const std::vector<uint8_t> bytes = longTypedList(int(state.range(0)), int32_t(state.range(1))).bytes();
    // Each round needs a fresh copy of several MB, which would dwarf a refused message: only the
    // message path is timed, over a fixed number of rounds.
    for (auto _ : state) {
        core::ByteArray ba(bytes);
        const auto start = std::chrono::steady_clock::now();
        net.ParseMsg(ba);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    host::setLogSink(old);
}
BENCHMARK(BM_TypedListMessage)
    ->ArgsProduct({{0, 1, 2}, {1000, 100000}})
    ->ArgNames({"kind", "entries"})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace
