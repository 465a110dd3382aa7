// A message body being read or written in the wire encoding of core/Wire.h.
// Reads are bounds-checked: a read past the end (or a failed zipped read, or a refused count)
// marks the array bad for good and gives 0 or an empty text, and every later read does the same,
// so a handler reads on and drops the whole message when it sees isBad().
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace core {

// One value of a getValues run, as WireValues::at gives it.
struct WireValue {
    char kind = 0; // the format letter: 'i', 's', 'l', 'z'; 0 for none
    std::int64_t num = 0;
    std::string_view str; // the text of a 'z', valid while its WireValues lives
};

// The result of getValues: values in field order, the first at position 1 (position 0 is unused).
// A position out of range or of another kind gives 0 or an empty text.
class WireValues {
public:
    std::size_t size() const { return m_slots.size(); } // number of values
    WireValue at(std::size_t pos) const;
    char kind(std::size_t pos) const { return slot(pos).kind; }
    std::int32_t i(std::size_t pos) const;
    std::int16_t s(std::size_t pos) const;
    std::int64_t l(std::size_t pos) const;
    const std::string& z(std::size_t pos) const;
    // Any integer kind widened to int64.
    std::int64_t number(std::size_t pos) const { return slot(pos).num; }

private:
    friend class ByteArray;
    // Numbers stay in one flat array with no text per field; the few texts live apart.
    struct Slot {
        std::int64_t num = 0;
        std::uint32_t text = 0; // index into m_texts for a 'z'
        char kind = 0;
    };
    const Slot& slot(std::size_t pos) const {
        static constexpr Slot kNone{};
        // Position 0 wraps around to a huge index and so falls out with the rest.
        return pos - 1 < m_slots.size() ? m_slots[pos - 1] : kNone;
    }
    std::vector<Slot> m_slots;
    std::vector<std::string> m_texts;
};

// The bytes of a ByteArray as unsigned bytes, valid while the array is unchanged: read in place,
// compared with or copied into a byte vector.
class ByteView {
public:
    using value_type = std::uint8_t;
    using const_iterator = const std::uint8_t*;
    using iterator = const_iterator;
    ByteView(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const std::uint8_t* begin() const { return m_data; }
    const std::uint8_t* end() const { return m_data + m_size; }
    std::uint8_t operator[](std::size_t k) const { return m_data[k]; }
    operator std::vector<std::uint8_t>() const { return {begin(), end()}; }
    friend bool operator==(const ByteView& a, const std::vector<std::uint8_t>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const ByteView& a, const ByteView& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

class ByteArray {
public:
    // The bytes are kept as char8_t: loads of that type cannot alias the cursor (unlike unsigned char),
    // so a run of reads keeps the cursor in a register instead of storing it after every field.
    using Bytes = std::vector<char8_t>;

    ByteArray() = default;
    // Takes the bytes as they come off the wire, without a copy.
    explicit ByteArray(Bytes bytes) : m_data(std::move(bytes)), m_cur(m_data.data()) {}
    explicit ByteArray(const std::vector<std::uint8_t>& bytes) : ByteArray(bytes.data(), bytes.size()) {}
    ByteArray(const void* data, std::size_t size);
    // The cursor points into the bytes, so copies and moves carry it over as a position.
    ByteArray(const ByteArray& other);
    ByteArray(ByteArray&& other) noexcept;
    ByteArray& operator=(const ByteArray& other);
    ByteArray& operator=(ByteArray&& other) noexcept;
    ~ByteArray() = default;

    // --- reads (position advances; bad arrays give 0 / "") ---
    std::int16_t readShort() { return static_cast<std::int16_t>(readBE<std::uint16_t>()); }
    std::uint16_t readUShort() { return readBE<std::uint16_t>(); }
    std::int32_t readInt() { return static_cast<std::int32_t>(readBE<std::uint32_t>()); }
    std::uint32_t readUInt() { return readBE<std::uint32_t>(); }
    std::int64_t readInt64() { return static_cast<std::int64_t>(readBE<std::uint64_t>()); }
    std::uint8_t readByte() { return readBE<std::uint8_t>(); }
    float readFloat() { return std::bit_cast<float>(readBE<std::uint32_t>()); }
    double readDouble() { return std::bit_cast<double>(readBE<std::uint64_t>()); }
    std::string readString() {
        const std::uint32_t n = readBE<std::uint32_t>();
        // Most texts are names: with the bytes behind them still in the message they are copied in
        // one fixed-size move rather than through a library call.
        if (n <= kShortText && left() >= kShortText)
            return readShortText(n);
        const char8_t* p = take(n);
        return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
    }
    // A text read in place, valid while the array is unchanged: for a text that is cut or
    // filtered before it is kept, which then costs one copy instead of two.
    std::string_view readStringView() {
        const std::uint32_t n = readBE<std::uint32_t>();
        const char8_t* p = take(n);
        return p ? std::string_view(reinterpret_cast<const char*>(p), n) : std::string_view();
    }
    // n bytes of a zlib stream (n is the int read before it), inflated and capped at wire::kMaxInflated.
    std::string readStringByZip(std::int32_t n);
    // A run of fields by letters: i int, s short, l int64, z string. Always returns one value per
    // letter; an unknown letter marks the array bad (the rest then reads as 0 / "").
    WireValues getValues(std::string_view format);

    // A record's fixed-width fields in wire order, checked once for their whole width and then
    // read in place: `auto [id, x, y, dir] = b.readFields<std::uint32_t, std::int16_t,
    // std::int16_t, std::uint8_t>();`. Each type takes its own size on the wire (floats as their
    // bits). A record cut short marks the array bad and gives every field 0.
    template <class... T> std::tuple<T...> readFields() {
        static_assert(sizeof...(T) > 0 && (std::is_arithmetic_v<T> && ...));
        static constexpr std::size_t widths[] = {sizeof(T)...};
        static constexpr auto at = startsOf<sizeof...(T)>(widths);
        const char8_t* p = take(at.back());
        if (!p) [[unlikely]]
            return {};
        // Each field at its fixed offset: no cursor carried from one to the next.
        return [p]<std::size_t... K>(std::index_sequence<K...>) {
            return std::tuple<T...>{fieldAt<T>(p + at[K])...};
        }
        (std::index_sequence_for<T...>{});
    }
    // A run of getValues letters without texts ('i', 's', 'l'), known when compiling, read the same
    // way: one check for the run, each value widened to int64 in field order, all 0 when cut short.
    template <const std::string_view& Letters> std::array<std::int64_t, Letters.size()> readLetters() {
        constexpr std::size_t n = Letters.size();
        static constexpr auto at = [] {
            std::array<std::size_t, n> widths{};
            for (std::size_t k = 0; k < n; ++k)
                widths[k] = letterWidth(Letters[k]);
            return startsOf<n>(widths.data());
        }();
        std::array<std::int64_t, n> out; // every value is written below, so no clearing first
        const char8_t* p = take(at.back());
        if (!p) [[unlikely]] {
            out.fill(0);
            return out;
        }
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            ((out[K] = letterAt<Letters[K]>(p + at[K])), ...);
        }
        (std::make_index_sequence<n>{});
        return out;
    }

    // Reads an int count of records that take at least minRecordBytes each; a negative count, one
    // above maxCount, or one the remaining bytes cannot hold marks the array bad and gives 0.
    std::int32_t readCount(std::int32_t maxCount, std::size_t minRecordBytes = 1);
    // The same check for a count already read (for example with readShort).
    bool checkCount(std::int64_t count, std::int64_t maxCount, std::size_t minRecordBytes = 1);

    // --- writes (append at the end; the read position is untouched) ---
    ByteArray& writeShort(std::int16_t v);
    ByteArray& writeUShort(std::uint16_t v);
    ByteArray& writeInt(std::int32_t v);
    ByteArray& writeUInt(std::uint32_t v);
    ByteArray& writeInt64(std::int64_t v);
    ByteArray& writeByte(std::uint8_t v);
    ByteArray& writeFloat(float v);
    ByteArray& writeDouble(double v);
    ByteArray& writeString(std::string_view s);
    // Writes the int count and then the zlib stream of s: what a sender puts before/for readStringByZip.
    ByteArray& writeStringByZip(std::string_view s);
    ByteArray& writeBytes(const void* data, std::size_t size);

    // --- state ---
    std::size_t position() const { return static_cast<std::size_t>(m_cur - m_data.data()); }
    // Moves the read position; a position past the end marks the array bad. A bad array stays at
    // its end, which is what lets a read skip testing the mark: nothing is left to read.
    void setPosition(std::size_t pos) {
        if (m_bad) [[unlikely]]
            return;
        if (pos > m_data.size()) [[unlikely]]
            markBad();
        else
            m_cur = m_data.data() + pos;
    }
    std::size_t length() const { return m_data.size(); }
    std::size_t available() const { return left(); }
    bool isBad() const { return m_bad; }
    bool ok() const { return !m_bad; }
    void markBad() {
        m_bad = true;
        m_cur = end();
    }
    // Empties the array, rewinds and clears the bad mark.
    void clear();
    // Any object may be read through unsigned char, so the bytes are handed out as such.
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(m_data.data()); }
    ByteView bytes() const { return {data(), m_data.size()}; }

private:
    const char8_t* end() const { return m_data.data() + m_data.size(); }
    std::size_t left() const { return static_cast<std::size_t>(end() - m_cur); }
    // Returns the start of n readable bytes and advances, or nullptr (marking bad).
    const char8_t* take(std::size_t n) {
        if (n > left()) [[unlikely]] {
            markBad();
            return nullptr;
        }
        const char8_t* p = m_cur;
        m_cur += n;
        return p;
    }
    // One check for the whole value, then the bytes in the wire's big-endian order, which the
    // compiler turns into one swapped load. On a short read the cursor goes to the end and bad is set.
    template <class U> static U readBE(const char8_t*& cur, const char8_t* end, bool& bad) {
        // As addresses, so the end of this value is computed once and becomes the next cursor.
        if (reinterpret_cast<std::uintptr_t>(cur) + sizeof(U) > reinterpret_cast<std::uintptr_t>(end)) [[unlikely]] {
            bad = true;
            cur = end;
            return 0;
        }
        // Byte by byte and not a memcpy: a memcpy load may alias anything, the cursor included.
        U v = 0;
        for (std::size_t k = 0; k < sizeof(U); ++k)
            v = static_cast<U>(static_cast<U>(v << 8) | static_cast<U>(cur[k]));
        cur += sizeof(U);
        return v;
    }
    template <class U> U readBE() { return readBE<U>(m_cur, end(), m_bad); }
    // Where each of n fields starts, and after them the run's whole width.
    template <std::size_t n> static constexpr std::array<std::size_t, n + 1> startsOf(const std::size_t* widths) {
        std::array<std::size_t, n + 1> at{};
        for (std::size_t k = 0; k < n; ++k)
            at[k + 1] = at[k] + widths[k];
        return at;
    }
    // A value at p, whose bytes were checked with the rest of its record.
    template <class T> static T fieldAt(const char8_t* p) {
        using U =
            std::conditional_t<sizeof(T) == 1, std::uint8_t,
                               std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        static_assert(sizeof(U) == sizeof(T));
        // One load and one swap: p is no member, so the load cannot alias the cursor.
        U v;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native == std::endian::little) {
            if constexpr (sizeof(U) == 2)
                v = __builtin_bswap16(v);
            else if constexpr (sizeof(U) == 4)
                v = __builtin_bswap32(v);
            else if constexpr (sizeof(U) == 8)
                v = __builtin_bswap64(v);
        }
        if constexpr (std::is_floating_point_v<T>)
            return std::bit_cast<T>(v);
        else
            return static_cast<T>(v);
    }
    // Other letters fail to compile in letterAt.
    static constexpr std::size_t letterWidth(char c) { return c == 'i' ? 4 : c == 's' ? 2 : c == 'l' ? 8 : 0; }
    template <char L> static std::int64_t letterAt(const char8_t* p) {
        static_assert(L == 'i' || L == 's' || L == 'l', "only the letters i, s and l");
        if constexpr (L == 'i')
            return fieldAt<std::int32_t>(p);
        else if constexpr (L == 's')
            return fieldAt<std::int16_t>(p);
        else
            return fieldAt<std::int64_t>(p);
    }
    // Puts the cursor back at pos after the bytes grew (and maybe moved); a bad array stays at its end.
    void reseat(std::size_t pos) { m_cur = m_bad ? end() : m_data.data() + pos; }
    template <class U> void writeBE(U v);
    static constexpr std::size_t kShortText = 15; // what a std::string holds without the heap
    // n <= kShortText, with at least kShortText bytes left.
    std::string readShortText(std::size_t n) {
        std::string s(kShortText, '\0');
        std::memcpy(s.data(), m_cur, kShortText);
        m_cur += n;
        s.resize(n);
        return s;
    }

    Bytes m_data;
    // The read cursor as a pointer rather than an index, so a read is one compare against the end,
    // one load and one add, and the end of one value is the start of the next.
    const char8_t* m_cur = nullptr;
    bool m_bad = false;
};

} // namespace core
