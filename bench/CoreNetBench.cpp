// Message decode throughput: typical small records through getValues and through typed reads,
// and the frame decoder, each against a plain memcpy of the same bytes in the same run.
#include "core/ByteArray.h"
#include "core/Wire.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// An owned item as the item messages carry it: 30 leading values, then a few single reads.
constexpr const char* kItemFormat = "iiiiiiisslsssslsssssissllliiii";
constexpr int kMessages = 512;

std::vector<core::ByteArray> makeMessages() {
    std::vector<core::ByteArray> out;
    for (int m = 0; m < kMessages; ++m) {
        core::ByteArray b;
        b.writeShort(0x7400);
        for (const char* f = kItemFormat; *f; ++f) {
            switch (*f) {
            case 'i':
                b.writeInt(m * 31 + 7);
                break;
            case 's':
                b.writeShort(static_cast<std::int16_t>(m & 0x7FFF));
                break;
            case 'l':
                b.writeInt64(1000000000LL * m);
                break;
            }
        }
        b.writeFloat(1.25f).writeString("屠龙刀").writeDouble(0.5);
        out.push_back(std::move(b));
    }
    return out;
}

std::size_t totalBytes(const std::vector<core::ByteArray>& msgs) {
    std::size_t n = 0;
    for (const auto& m : msgs)
        n += m.length();
    return n;
}

void finish(benchmark::State& state, const std::vector<core::ByteArray>& msgs) {
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(totalBytes(msgs)));
}

void BM_MessageMemcpyBaseline(benchmark::State& state) {
    auto msgs = makeMessages();
    std::vector<std::uint8_t> scratch(4096);
    for (auto _ : state) {
        for (const auto& m : msgs) {
            std::memcpy(scratch.data(), m.data(), m.length());
            benchmark::DoNotOptimize(scratch.data());
        }
        benchmark::ClobberMemory();
    }
    finish(state, msgs);
}
BENCHMARK(BM_MessageMemcpyBaseline);

void BM_MessageDecodeGetValues(benchmark::State& state) {
    auto msgs = makeMessages();
    for (auto _ : state) {
        for (auto& m : msgs) {
            m.setPosition(0);
            benchmark::DoNotOptimize(m.readShort());
            auto v = m.getValues(kItemFormat);
            benchmark::DoNotOptimize(v.i(1));
            benchmark::DoNotOptimize(m.readFloat());
            auto name = m.readString();
            benchmark::DoNotOptimize(name.data());
            benchmark::DoNotOptimize(m.readDouble());
        }
    }
    finish(state, msgs);
}
BENCHMARK(BM_MessageDecodeGetValues);

void BM_MessageDecodeTypedReads(benchmark::State& state) {
    auto msgs = makeMessages();
    for (auto _ : state) {
        for (auto& m : msgs) {
            m.setPosition(0);
            std::int64_t sum = m.readShort();
            for (const char* f = kItemFormat; *f; ++f) {
                switch (*f) {
                case 'i':
                    sum += m.readInt();
                    break;
                case 's':
                    sum += m.readShort();
                    break;
                case 'l':
                    sum += m.readInt64();
                    break;
                }
            }
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(m.readFloat());
            auto name = m.readString();
            benchmark::DoNotOptimize(name.data());
            benchmark::DoNotOptimize(m.readDouble());
        }
    }
    finish(state, msgs);
}
BENCHMARK(BM_MessageDecodeTypedReads);

// The letter loop above with no read at all, each letter only adding its width: what that loop
// costs before it touches a byte, so its own share of the time above can be told apart.
void BM_MessageFormatLettersOnly(benchmark::State& state) {
    auto msgs = makeMessages();
    for (auto _ : state) {
        for (std::size_t m = 0; m < msgs.size(); ++m) {
            const char* format = kItemFormat;
            benchmark::DoNotOptimize(format); // else the whole loop folds to a constant
            std::int64_t width = 0;
            for (const char* f = format; *f; ++f) {
                switch (*f) {
                case 'i':
                    width += 4;
                    break;
                case 's':
                    width += 2;
                    break;
                case 'l':
                    width += 8;
                    break;
                }
            }
            benchmark::DoNotOptimize(width);
        }
    }
    finish(state, msgs);
}
BENCHMARK(BM_MessageFormatLettersOnly);

// The same fields read the way the record readers do: one typed read per field, in wire order.
struct OwnedItem {
    std::int32_t i[12];
    std::int16_t s[13];
    std::int64_t l[6];
    float f;
    std::string name;
    double d;
};

void readOwnedItem(core::ByteArray& m, OwnedItem& it) {
    // "iiiiiiisslsssslsssssissllliiii"
    int ni = 0, ns = 0, nl = 0;
    for (int k = 0; k < 7; ++k)
        it.i[ni++] = m.readInt();
    it.s[ns++] = m.readShort();
    it.s[ns++] = m.readShort();
    it.l[nl++] = m.readInt64();
    for (int k = 0; k < 4; ++k)
        it.s[ns++] = m.readShort();
    it.l[nl++] = m.readInt64();
    for (int k = 0; k < 5; ++k)
        it.s[ns++] = m.readShort();
    it.i[ni++] = m.readInt();
    it.s[ns++] = m.readShort();
    it.s[ns++] = m.readShort();
    for (int k = 0; k < 3; ++k)
        it.l[nl++] = m.readInt64();
    for (int k = 0; k < 4; ++k)
        it.i[ni++] = m.readInt();
    it.f = m.readFloat();
    it.name = m.readString();
    it.d = m.readDouble();
}

void BM_MessageDecodeTypedRecord(benchmark::State& state) {
    auto msgs = makeMessages();
    OwnedItem it{};
    for (auto _ : state) {
        for (auto& m : msgs) {
            m.setPosition(0);
            benchmark::DoNotOptimize(m.readShort());
            readOwnedItem(m, it);
            benchmark::DoNotOptimize(it);
        }
    }
    finish(state, msgs);
}
BENCHMARK(BM_MessageDecodeTypedRecord);

// The socket path: split a stream of frames in 16 KiB reads and make a ByteArray per message.
void BM_FrameDecodeToByteArrays(benchmark::State& state) {
    auto msgs = makeMessages();
    std::vector<std::uint8_t> stream;
    for (const auto& m : msgs)
        core::wire::appendFrame(stream, m.data(), m.length());
    constexpr std::size_t kRead = 16 * 1024;
    for (auto _ : state) {
        core::wire::FrameDecoder d;
        core::ByteArray::Bytes body;
        for (std::size_t at = 0; at < stream.size(); at += kRead) {
            d.feed(stream.data() + at, std::min(kRead, stream.size() - at));
            while (d.next(body)) {
                core::ByteArray msg(std::move(body));
                body = {};
                benchmark::DoNotOptimize(msg.readShort());
            }
        }
    }
    finish(state, msgs);
}
BENCHMARK(BM_FrameDecodeToByteArrays);

// Zipped strings as the screen pushes carry them: a 4 KB text in each message.
void BM_MessageReadZippedString(benchmark::State& state) {
    std::string text;
    for (int k = 0; text.size() < 4096; ++k)
        text += "{\"id\":" + std::to_string(1000 + k) + ",\"name\":\"奖励\",\"num\":5},";
    core::ByteArray msg;
    msg.writeShort(0x7401).writeStringByZip(text);
    for (auto _ : state) {
        msg.setPosition(0);
        benchmark::DoNotOptimize(msg.readShort());
        auto out = msg.readStringByZip(msg.readInt());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_MessageReadZippedString);

} // namespace
