#include "deflaterules.h"

#include "littleendian.h"

#include <algorithm>
#include <iterator>

namespace archive {

namespace {
constexpr unsigned kMaxCodeBits = 15;
constexpr unsigned kLiteralTableBits = 10;
constexpr unsigned kDistanceTableBits = 8;
constexpr unsigned kEndOfBlock = 256;
constexpr unsigned kFirstLength = 257;
constexpr unsigned kLengthSymbols = 286; // zlib gives 286 and 287 no meaning
constexpr unsigned kDistanceSymbols = 30; // nor distances 30 and 31
constexpr unsigned kCodeLengthSymbols = 19;
constexpr unsigned kFixedLengthSymbols = 288;
constexpr unsigned kFixedDistanceSymbols = 32;

constexpr std::uint8_t kLengthExtraBits[kLengthSymbols - kFirstLength] = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint8_t kDistanceExtraBits[kDistanceSymbols] = {
    0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t kCodeLengthOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

// A table entry: the bits to drop (the code word's and its extra bits) in the low five, and
// what the code word stands for above them. Slow: the code word is longer than the table, is
// not in the code, or stands for a symbol without meaning; decodeSlowly tells which.
enum EntryKind : std::uint16_t { Literal = 0, Length = 1, EndOfBlock = 2, Slow = 3 };
constexpr unsigned kKindShift = 5;
constexpr std::uint16_t kBitsMask = (1u << kKindShift) - 1;

std::uint16_t entry(EntryKind kind, unsigned bits)
{
    return static_cast<std::uint16_t>(kind << kKindShift | bits);
}

std::uint16_t literalEntry(unsigned symbol, unsigned bits)
{
    if (symbol < kEndOfBlock)
        return entry(Literal, bits);
    if (symbol == kEndOfBlock)
        return entry(EndOfBlock, bits);
    if (symbol < kLengthSymbols)
        return entry(Length, bits + kLengthExtraBits[symbol - kFirstLength]);
    return entry(Slow, 0);
}

std::uint16_t distanceEntry(unsigned symbol, unsigned bits)
{
    return symbol < kDistanceSymbols ? entry(Literal, bits + kDistanceExtraBits[symbol])
                                     : entry(Slow, 0);
}

// The stream's bits, least significant first, followed by zero bytes; past the end means the
// stream ran out, which libdeflate would not have let pass.
class BitStream
{
public:
    BitStream(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    // At least 56 bits in hand; false once the bits in hand run well past the stream's end.
    bool refill()
    {
        if (m_size - std::min(m_fed, m_size) >= 8) {
            m_buffer |= read64(m_data + m_fed) << m_count;
            m_fed += (63 - m_count) >> 3;
            m_count |= 56;
            return true;
        }
        while (m_count <= 56) {
            if (m_fed < m_size)
                m_buffer |= static_cast<std::uint64_t>(m_data[m_fed]) << m_count;
            ++m_fed;
            m_count += 8;
        }
        return m_fed <= m_size + 16;
    }
    std::uint64_t peek() const { return m_buffer; }
    unsigned held() const { return m_count; }
    void drop(unsigned bits)
    {
        m_buffer >>= bits;
        m_count -= bits;
    }
    unsigned take(unsigned bits)
    {
        const unsigned value = static_cast<unsigned>(m_buffer & ((1u << bits) - 1));
        drop(bits);
        return value;
    }
    void alignToByte() { drop(m_count & 7); }
    // Passes over `bytes` whole bytes from a byte boundary.
    bool skip(std::size_t bytes)
    {
        const std::uint64_t next = m_fed - m_count / 8;
        if (next > m_size || bytes > m_size - next)
            return false;
        m_fed = static_cast<std::size_t>(next + bytes);
        m_buffer = 0;
        m_count = 0;
        return true;
    }
    bool withinStream() const
    {
        return static_cast<std::uint64_t>(m_fed) * 8 - m_count
            <= static_cast<std::uint64_t>(m_size) * 8;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_fed = 0; // bytes put into the buffer, zeros past the end included
    std::uint64_t m_buffer = 0;
    unsigned m_count = 0;
};

enum class CodeUse { CodeLengths, Literals, Distances };

// A canonical Huffman code, accepted as zlib's inflate accepts it, with a table for the short
// code words.
class Code
{
public:
    // False for an oversubscribed code, and for an incomplete one unless it is a single one-bit
    // code of literals or distances, or (for distances) no code at all.
    bool build(const std::uint8_t *lengths, unsigned symbols, CodeUse use,
               std::uint16_t (*entryOf)(unsigned, unsigned) = nullptr,
               std::uint16_t *table = nullptr, unsigned tableBits = 0)
    {
        std::fill(std::begin(m_count), std::end(m_count), 0);
        for (unsigned symbol = 0; symbol < symbols; ++symbol)
            ++m_count[lengths[symbol]];
        m_count[0] = 0;
        unsigned longest = kMaxCodeBits;
        while (longest > 0 && m_count[longest] == 0)
            --longest;
        if (table)
            std::fill(table, table + (1u << tableBits), entry(Slow, 0));
        m_complete = false;
        if (longest == 0)
            return use == CodeUse::Distances; // every use of it is then refused
        int left = 1;
        for (unsigned length = 1; length <= kMaxCodeBits; ++length) {
            left = (left << 1) - m_count[length];
            if (left < 0)
                return false;
        }
        if (left > 0 && (use == CodeUse::CodeLengths || longest != 1))
            return false;
        m_complete = left == 0;
        std::uint16_t offsets[kMaxCodeBits + 2] = {};
        for (unsigned length = 1; length <= kMaxCodeBits; ++length)
            offsets[length + 1] = static_cast<std::uint16_t>(offsets[length] + m_count[length]);
        for (unsigned symbol = 0; symbol < symbols; ++symbol) {
            if (lengths[symbol] != 0)
                m_symbols[offsets[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
        }
        if (table)
            fillTable(entryOf, table, tableBits, longest);
        return true;
    }

    // Whether every code word stands for a symbol: a one-symbol code leaves one that does not,
    // and so does no code at all.
    bool complete() const { return m_complete; }

    // Decodes a code word bit by bit: its symbol, or -1 for a code word outside the code.
    int decodeSlowly(BitStream &bits) const
    {
        std::uint64_t in = bits.peek();
        int code = 0;
        int first = 0;
        int index = 0;
        for (unsigned length = 1; length <= kMaxCodeBits; ++length) {
            code |= static_cast<int>(in & 1);
            in >>= 1;
            const int count = m_count[length];
            if (code - count < first) {
                bits.drop(length);
                return m_symbols[index + (code - first)];
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    void fillTable(std::uint16_t (*entryOf)(unsigned, unsigned), std::uint16_t *table,
                   unsigned tableBits, unsigned longest) const
    {
        const unsigned size = 1u << tableBits;
        unsigned code = 0;
        unsigned index = 0;
        for (unsigned length = 1; length <= std::min(longest, tableBits); ++length) {
            for (unsigned i = 0; i < m_count[length]; ++i, ++code) {
                unsigned reversed = 0;
                for (unsigned bit = 0; bit < length; ++bit)
                    reversed |= ((code >> bit) & 1) << (length - 1 - bit);
                const std::uint16_t value = entryOf(m_symbols[index++], length);
                for (unsigned at = reversed; at < size; at += 1u << length)
                    table[at] = value;
            }
            code <<= 1;
        }
    }

    std::uint16_t m_count[kMaxCodeBits + 1];
    std::uint16_t m_symbols[kFixedLengthSymbols];
    bool m_complete = false;
};

struct BlockCodes
{
    Code literals;
    Code distances;
    std::uint16_t literalTable[1u << kLiteralTableBits];
    std::uint16_t distanceTable[1u << kDistanceTableBits];

    bool build(const std::uint8_t *lengths, unsigned literalSymbols, unsigned distanceSymbols)
    {
        return literals.build(lengths, literalSymbols, CodeUse::Literals, literalEntry,
                              literalTable, kLiteralTableBits)
            && distances.build(lengths + literalSymbols, distanceSymbols, CodeUse::Distances,
                               distanceEntry, distanceTable, kDistanceTableBits);
    }
};

const BlockCodes &fixedCodes()
{
    static const BlockCodes codes = [] {
        std::uint8_t lengths[kFixedLengthSymbols + kFixedDistanceSymbols];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + kFixedLengthSymbols, 8);
        std::fill(lengths + kFixedLengthSymbols, std::end(lengths), 5);
        BlockCodes built;
        built.build(lengths, kFixedLengthSymbols, kFixedDistanceSymbols);
        return built;
    }();
    return codes;
}

// A dynamic block's header, up to its codes.
bool readCodes(BitStream &bits, BlockCodes &codes)
{
    if (!bits.refill())
        return false;
    const unsigned literalSymbols = bits.take(5) + kFirstLength;
    const unsigned distanceSymbols = bits.take(5) + 1;
    const unsigned codeLengthCount = bits.take(4) + 4;
    if (literalSymbols > kLengthSymbols || distanceSymbols > kDistanceSymbols)
        return false;
    std::uint8_t codeLengths[kCodeLengthSymbols] = {};
    for (unsigned i = 0; i < codeLengthCount; ++i) {
        if (!bits.refill())
            return false;
        codeLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(bits.take(3));
    }
    Code codeLengthCode;
    if (!codeLengthCode.build(codeLengths, kCodeLengthSymbols, CodeUse::CodeLengths))
        return false;
    const unsigned total = literalSymbols + distanceSymbols;
    std::uint8_t lengths[kLengthSymbols + kDistanceSymbols];
    unsigned have = 0;
    while (have < total) {
        if (!bits.refill())
            return false;
        const int symbol = codeLengthCode.decodeSlowly(bits);
        if (symbol < 0)
            return false;
        if (symbol < 16) {
            lengths[have++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t repeated = 0;
        unsigned times = 0;
        if (symbol == 16) {
            if (have == 0)
                return false;
            repeated = lengths[have - 1];
            times = 3 + bits.take(2);
        } else if (symbol == 17) {
            times = 3 + bits.take(3);
        } else {
            times = 11 + bits.take(7);
        }
        if (times > total - have)
            return false;
        std::fill(lengths + have, lengths + have + times, repeated);
        have += times;
    }
    return lengths[kEndOfBlock] != 0 && codes.build(lengths, literalSymbols, distanceSymbols);
}

// A Huffman block's symbols up to its end; false at a symbol zlib refuses.
bool passSymbols(BitStream &stream, const BlockCodes &codes)
{
    // Walked in a copy of its own, which the compiler can keep in registers, and handed back
    // however the walk ends.
    BitStream bits = stream;
    struct HandedBack
    {
        BitStream &to;
        const BitStream &from;
        ~HandedBack() { to = from; }
    } handedBack {stream, bits};
    constexpr std::uint64_t kLiteralMask = (1u << kLiteralTableBits) - 1;
    constexpr std::uint64_t kDistanceMask = (1u << kDistanceTableBits) - 1;
    // The longest length and distance with their extra bits.
    constexpr unsigned kMostSymbolBits = 48;
    for (;;) {
        if (!bits.refill())
            return false;
        // Several symbols to a refill: most are literals, of 15 bits at the most; a length takes
        // more bits in hand only when one comes. Bits added leave those in hand as they are, so
        // what was looked up stays right.
        while (bits.held() >= kMaxCodeBits) {
            std::uint16_t found = codes.literalTable[bits.peek() & kLiteralMask];
            const unsigned kind = found >> kKindShift;
            if (kind == Literal) {
                bits.drop(found & kBitsMask);
                continue;
            }
            if (kind == EndOfBlock) {
                bits.drop(found & kBitsMask);
                return true;
            }
            if (bits.held() < kMostSymbolBits && !bits.refill())
                return false;
            if (kind == Length) {
                bits.drop(found & kBitsMask);
            } else {
                const int symbol = codes.literals.decodeSlowly(bits);
                if (symbol < 0 || symbol >= static_cast<int>(kLengthSymbols))
                    return false;
                if (symbol < static_cast<int>(kEndOfBlock))
                    continue;
                if (symbol == static_cast<int>(kEndOfBlock))
                    return true;
                bits.drop(kLengthExtraBits[symbol - kFirstLength]);
            }
            found = codes.distanceTable[bits.peek() & kDistanceMask];
            if (found >> kKindShift != Slow) {
                bits.drop(found & kBitsMask);
                continue;
            }
            const int symbol = codes.distances.decodeSlowly(bits);
            if (symbol < 0 || symbol >= static_cast<int>(kDistanceSymbols))
                return false;
            bits.drop(kDistanceExtraBits[symbol]);
        }
    }
}

bool passStored(BitStream &bits)
{
    bits.alignToByte();
    if (!bits.refill())
        return false;
    const unsigned length = bits.take(16);
    const unsigned complement = bits.take(16);
    return length == (~complement & 0xFFFFu) && bits.skip(length);
}

} // namespace

bool keepsZlibRules(const std::uint8_t *stream, std::size_t size)
{
    BitStream bits(stream, size);
    BlockCodes dynamic;
    for (;;) {
        if (!bits.refill())
            return false;
        const bool last = bits.take(1) != 0;
        const unsigned type = bits.take(2);
        bool kept = false;
        if (type == 0)
            kept = passStored(bits);
        else if (type == 1)
            kept = passSymbols(bits, fixedCodes());
        else if (type == 2) {
            kept = readCodes(bits, dynamic);
            // A dynamic header within zlib's limits has no symbol without a meaning, and complete
            // codes have no code word without a symbol: the last block's symbols can then break
            // no rule of zlib's that libdeflate has not checked already (how far back a match
            // reaches, where the stream ends), and need no walk to find where they end.
            if (kept && last && dynamic.literals.complete() && dynamic.distances.complete())
                return true;
            kept = kept && passSymbols(bits, dynamic);
        }
        if (!kept)
            return false;
        if (last)
            return bits.withinStream();
    }
}

} // namespace archive
