/*
 * Encodes bytes as a QR code at error correction level M and paints it as an image. The smallest
 * version that holds the data is chosen, the bytes become padded codewords, and these are split
 * into blocks, given Reed-Solomon codewords and interleaved. Symbol draws its fixed patterns
 * first, because they decide which modules are free for the codewords. Then the eight masks are
 * tried in turn and the one with the lowest penalty stays.
 */
#include "platform/widgets/qrcode.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// Error correction level M, by version (index 0 unused): the error correction codewords of
// each block and the number of blocks.
constexpr std::array<int, 41> kEccPerBlock{-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22,
                                           24, 24, 28, 28, 26, 26, 26, 26, 28, 28, 28, 28, 28, 28,
                                           28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28};
constexpr std::array<int, 41> kBlocks{-1, 1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,
                                      9,  10, 10, 11, 13, 14, 16, 17, 17, 18, 20, 21, 23, 25,
                                      26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49};
constexpr int kFormatBitsM = 0; // the level's two bits in the format information

// Modules left for data and error correction once the function patterns are placed.
int rawDataModules(int version)
{
    // Version 1 gives 208 modules, or 26 codewords. Version 7 starts at 1744, loses 140 to
    // alignment patterns and 36 to the two 18-bit version blocks, and keeps 1568.
    int result = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int alignments = version / 7 + 2;
        result -= (25 * alignments - 10) * alignments - 55;
        if (version >= 7)
            result -= 36;
    }
    return result;
}

// The division drops modules that fill no whole codeword: version 2 has 359, so 44 codewords with
// 7 modules over, and 44 - 16 leaves 28 for data.
int dataCodewords(int version) { return rawDataModules(version) / 8 - kEccPerBlock[version] * kBlocks[version]; }

// Multiplication in GF(256) with the polynomial x^8 + x^4 + x^3 + x^2 + 1.
uint8_t gfMultiply(uint8_t x, uint8_t y)
{
    // Takes y from its top bit down, doubling z at each step and adding x for a set bit; addition
    // is XOR. The 0x11D term brings an overflowing double back under 256: 0x80 times 2 gives 0x100
    // ^ 0x11D = 0x1D.
    int z = 0;
    for (int i = 7; i >= 0; --i) {
        z = (z << 1) ^ ((z >> 7) * 0x11D);
        z ^= ((y >> i) & 1) * x;
    }
    return uint8_t(z);
}

// The Reed-Solomon generator of the given degree, highest coefficient (1) left out.
std::vector<uint8_t> rsDivisor(int degree)
{
    // Starts from the polynomial 1 and multiplies it by (x - root) for the roots 1, 2, 4 and so
    // on. Degree 2 goes from {0, 1} to {1, 1} to {3, 2}, meaning x^2 + 3x + 2. The degree must be
    // at least 1, as back() needs an element.
    std::vector<uint8_t> result(size_t(degree), 0);
    result.back() = 1;
    uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
        for (size_t j = 0; j < result.size(); ++j) {
            result[j] = gfMultiply(result[j], root);
            if (j + 1 < result.size())
                result[j] ^= result[j + 1];
        }
        root = gfMultiply(root, 0x02);
    }
    return result;
}

// Polynomial long division with result as a shift register: each byte joined with the front gives
// the factor, the register moves up one place, and the divisor times that factor is added. The
// remainder is as long as the divisor.
std::vector<uint8_t> rsRemainder(const std::vector<uint8_t> &data, const std::vector<uint8_t> &divisor)
{
    std::vector<uint8_t> result(divisor.size(), 0);
    for (uint8_t b : data) {
        const uint8_t factor = b ^ result.front();
        result.erase(result.begin());
        result.push_back(0);
        for (size_t i = 0; i < result.size(); ++i)
            result[i] ^= gfMultiply(divisor[i], factor);
    }
    return result;
}

// The data codewords split into blocks, each block followed by its error correction, and the
// blocks interleaved codeword by codeword.
std::vector<uint8_t> withErrorCorrection(const std::vector<uint8_t> &data, int version)
{
    // data must hold exactly dataCodewords(version) bytes, since the blocks are cut from it
    // unchecked. Version 8 has 242 codewords in 4 blocks: 242 % 4 = 2, so two short blocks carry
    // 38 data codewords and two long ones 39, each followed by 22 for correction.
    const int blocks = kBlocks[version];
    const int eccLength = kEccPerBlock[version];
    const int raw = rawDataModules(version) / 8;
    const int shortBlocks = blocks - raw % blocks;
    const int shortLength = raw / blocks;
    const std::vector<uint8_t> divisor = rsDivisor(eccLength);
    std::vector<std::vector<uint8_t>> laid;
    size_t k = 0;
    for (int i = 0; i < blocks; ++i) {
        const size_t length = size_t(shortLength - eccLength + (i < shortBlocks ? 0 : 1));
        std::vector<uint8_t> block(data.begin() + std::ptrdiff_t(k), data.begin() + std::ptrdiff_t(k + length));
        k += length;
        const std::vector<uint8_t> ecc = rsRemainder(block, divisor);
        if (i < shortBlocks)
            block.push_back(0); // a place holder, so that all blocks have one length
        block.insert(block.end(), ecc.begin(), ecc.end());
        laid.push_back(std::move(block));
    }
    std::vector<uint8_t> result;
    // The condition leaves out the place holders, which sit at index shortLength - eccLength of
    // the short blocks.
    for (size_t i = 0; i < laid.front().size(); ++i)
        for (int j = 0; j < blocks; ++j)
            if (i != size_t(shortLength - eccLength) || j >= shortBlocks)
                result.push_back(laid[size_t(j)][i]);
    return result;
}

// The module grid of one symbol, as two arrays of equal layout: the colour of each module, and
// whether it belongs to a function pattern. Codewords and masks must leave the marked modules
// alone, so every fixed pattern goes through setFunction().
class Symbol {
public:
    explicit Symbol(int version)
        : m_version(version), m_size(version * 4 + 17), m_dark(size_t(m_size * m_size), false),
          m_function(size_t(m_size * m_size), false)
    {
        drawFunctionPatterns();
    }

    int size() const { return m_size; }
    bool dark(int x, int y) const { return m_dark[index(x, y)]; }

    void drawCodewords(const std::vector<uint8_t> &codewords)
    {
        size_t bit = 0;
        // Two columns at a time from the right, up and down in turn; the vertical timing
        // column is skipped.
        for (int right = m_size - 1; right >= 1; right -= 2) {
            // Moving to 5 keeps the pairs clear of column 6, and the bit test below still
            // alternates: pair 8 runs up, pair 5 down.
            if (right == 6)
                right = 5;
            for (int vert = 0; vert < m_size; ++vert) {
                for (int j = 0; j < 2; ++j) {
                    const int x = right - j;
                    const bool upward = ((right + 1) & 2) == 0;
                    const int y = upward ? m_size - 1 - vert : vert;
                    // A function module is passed over without using up a bit. Modules left when
                    // the codewords run out stay light until the mask.
                    if (!m_function[index(x, y)] && bit < codewords.size() * 8) {
                        m_dark[index(x, y)] = (codewords[bit >> 3] >> (7 - (bit & 7))) & 1;
                        ++bit;
                    }
                }
            }
        }
    }

    // Applies (or, applied again, removes) a mask over the data modules.
    void applyMask(int mask)
    {
        for (int y = 0; y < m_size; ++y) {
            for (int x = 0; x < m_size; ++x) {
                bool invert = false;
                switch (mask) {
                case 0: invert = (x + y) % 2 == 0; break;
                case 1: invert = y % 2 == 0; break;
                case 2: invert = x % 3 == 0; break;
                case 3: invert = (x + y) % 3 == 0; break;
                case 4: invert = (x / 3 + y / 2) % 2 == 0; break;
                case 5: invert = x * y % 2 + x * y % 3 == 0; break;
                case 6: invert = (x * y % 2 + x * y % 3) % 2 == 0; break;
                default: invert = ((x + y) % 2 + x * y % 3) % 2 == 0; break;
                }
                if (invert && !m_function[index(x, y)])
                    m_dark[index(x, y)] = !m_dark[index(x, y)];
            }
        }
    }

    void drawFormatBits(int mask)
    {
        // Five data bits are followed by their 10-bit remainder, then XORed with a fixed pattern.
        // Mask 1 gives the remainder 0x137, so 0x537 ^ 0x5412 = 0x5125.
        const int data = kFormatBitsM << 3 | mask;
        int rem = data;
        for (int i = 0; i < 10; ++i)
            rem = (rem << 1) ^ ((rem >> 9) * 0x537);
        const int bits = (data << 10 | rem) ^ 0x5412;
        auto bitAt = [bits](int i) { return ((bits >> i) & 1) != 0; };
        // Beside the top left finder, then split between the other two.
        for (int i = 0; i <= 5; ++i)
            setFunction(8, i, bitAt(i));
        // Row 6 and column 6 belong to the timing lines, so the bits jump over them.
        setFunction(8, 7, bitAt(6));
        setFunction(8, 8, bitAt(7));
        setFunction(7, 8, bitAt(8));
        for (int i = 9; i < 15; ++i)
            setFunction(14 - i, 8, bitAt(i));
        for (int i = 0; i < 8; ++i)
            setFunction(m_size - 1 - i, 8, bitAt(i));
        for (int i = 8; i < 15; ++i)
            setFunction(8, m_size - 15 + i, bitAt(i));
        setFunction(8, m_size - 8, true); // the dark module
    }

    // The penalty of the symbol as it stands: runs, blocks, finder-like patterns, balance.
    long penalty() const
    {
        long result = 0;
        // The first pass reads rows, the second columns.
        for (int pass = 0; pass < 2; ++pass) {
            for (int a = 0; a < m_size; ++a) {
                int run = 0;
                bool colour = false;
                std::vector<bool> line;
                for (int b = 0; b < m_size; ++b) {
                    const bool d = pass == 0 ? dark(b, a) : dark(a, b);
                    line.push_back(d);
                    if (b > 0 && d == colour) {
                        ++run;
                    } else {
                        // A run of 5 costs 3 points and each further module one more, so 7 cost 5.
                        if (run >= 5)
                            result += 3 + (run - 5);
                        colour = d;
                        run = 1;
                    }
                }
                // The last run meets no colour change, so it is counted here.
                if (run >= 5)
                    result += 3 + (run - 5);
                result += 40 * finderLikePatterns(line);
            }
        }
        for (int y = 0; y + 1 < m_size; ++y)
            for (int x = 0; x + 1 < m_size; ++x) {
                // Squares may overlap: a 3 x 3 area of one colour holds four and costs 12.
                const bool d = dark(x, y);
                if (d == dark(x + 1, y) && d == dark(x, y + 1) && d == dark(x + 1, y + 1))
                    result += 3;
            }
        long darkCount = 0;
        for (bool d : m_dark)
            darkCount += d ? 1 : 0;
        const long total = long(m_size) * m_size;
        // Ten points for each full 5 % away from an even balance. With 250 dark of 441 modules the
        // difference is 590, rounded up to 2 totals, so k = 1. The total is odd, so an exact half
        // cannot occur and k stays at 0 or above.
        const long k = (std::labs(darkCount * 20 - total * 10) + total - 1) / total - 1;
        return result + k * 10;
    }

private:
    size_t index(int x, int y) const { return size_t(y * m_size + x); }

    void setFunction(int x, int y, bool isDark)
    {
        m_dark[index(x, y)] = isDark;
        m_function[index(x, y)] = true;
    }

    // 1:1:3:1:1 dark and light with four light modules on one side (the light margin counts).
    static int finderLikePatterns(const std::vector<bool> &line)
    {
        static const bool pattern[] = {true, false, true, true, true, false, true};
        const int n = int(line.size());
        // Places outside the line read as light, which is how the margin comes to count.
        auto at = [&](int i) { return i >= 0 && i < n && line[size_t(i)]; };
        int found = 0;
        for (int start = 0; start + 7 <= n; ++start) {
            bool match = true;
            for (int i = 0; i < 7 && match; ++i)
                match = at(start + i) == pattern[i];
            if (!match)
                continue;
            const bool lightBefore = !at(start - 1) && !at(start - 2) && !at(start - 3) && !at(start - 4);
            const bool lightAfter = !at(start + 7) && !at(start + 8) && !at(start + 9) && !at(start + 10);
            found += (lightBefore ? 1 : 0) + (lightAfter ? 1 : 0);
        }
        return found;
    }

    void drawFunctionPatterns()
    {
        // The timing lines go first because the finders must overwrite their ends. The three
        // corners holding finders get no alignment pattern.
        for (int i = 0; i < m_size; ++i) {
            setFunction(6, i, i % 2 == 0);
            setFunction(i, 6, i % 2 == 0);
        }
        drawFinder(3, 3);
        drawFinder(m_size - 4, 3);
        drawFinder(3, m_size - 4);
        const std::vector<int> places = alignmentPlaces();
        const size_t last = places.empty() ? 0 : places.size() - 1;
        for (size_t i = 0; i < places.size(); ++i)
            for (size_t j = 0; j < places.size(); ++j)
                if (!((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0)))
                    drawAlignment(places[i], places[j]);
        drawFormatBits(0); // reserves the places; the real bits follow with the mask
        drawVersion();
    }

    std::vector<int> alignmentPlaces() const
    {
        if (m_version == 1)
            return {};
        const int count = m_version / 7 + 2;
        // Version 7 has 3 places and a step of 35 / 4 * 2 = 16, giving 6, 22 and 38. Version 32 is
        // set by hand, as the formula would yield 28. The first place stays at 6, so the first gap
        // takes up any difference.
        const int step = m_version == 32 ? 26 : (m_version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
        std::vector<int> result(size_t(count), 6);
        for (int i = count - 1, place = m_size - 7; i >= 1; --i, place -= step)
            result[size_t(i)] = place;
        return result;
    }

    void drawFinder(int cx, int cy)
    {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                // Distance in square rings: 0, 1 and 3 are dark, 2 is light, and 4 is the light
                // separator, clipped where it leaves the symbol.
                const int distance = std::max(std::abs(dx), std::abs(dy));
                const int x = cx + dx, y = cy + dy;
                if (x >= 0 && x < m_size && y >= 0 && y < m_size)
                    setFunction(x, y, distance != 2 && distance != 4);
            }
    }

    void drawAlignment(int cx, int cy)
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                setFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
    }

    void drawVersion()
    {
        if (m_version < 7)
            return;
        // The version is followed by its 12-bit remainder: version 7 gives 0x07C94. The loop below
        // writes the 18 bits twice, mirrored across the diagonal.
        int rem = m_version;
        for (int i = 0; i < 12; ++i)
            rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
        const long bits = long(m_version) << 12 | rem;
        for (int i = 0; i < 18; ++i) {
            const bool d = ((bits >> i) & 1) != 0;
            const int a = m_size - 11 + i % 3, b = i / 3;
            setFunction(a, b, d);
            setFunction(b, a, d);
        }
    }

    // Members are initialised in this order, and both arrays take their length from m_size, so it
    // must stay ahead of them.
    int m_version;
    int m_size;
    std::vector<bool> m_dark;
    std::vector<bool> m_function;
};

// Byte mode: the mode, the count, the bytes, the terminator, then the pad codewords.
std::vector<uint8_t> dataCodewordsFor(const QByteArray &data, int version)
{
    std::vector<bool> bits;
    auto append = [&bits](long value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back(((value >> i) & 1) != 0);
    };
    append(0x4, 4);
    append(data.size(), version <= 9 ? 8 : 16);
    for (char c : data)
        append(uint8_t(c), 8);
    // The data must fit the version, which qrModules() ensures; otherwise the unsigned subtraction
    // below would wrap round.
    const size_t capacity = size_t(dataCodewords(version)) * 8;
    append(0, int(std::min<size_t>(4, capacity - bits.size())));
    append(0, int((8 - bits.size() % 8) % 8));
    // The XOR swaps the pad between 0xEC and 0x11. Two data bytes in version 1 fill 4 of its 16
    // codewords, so 12 pads follow.
    for (uint8_t pad = 0xEC; bits.size() < capacity; pad ^= 0xEC ^ 0x11)
        append(pad, 8);
    std::vector<uint8_t> codewords(bits.size() / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        codewords[i >> 3] |= uint8_t(bits[i] ? 1 : 0) << (7 - (i & 7));
    return codewords;
}

} // namespace

QList<QList<bool>> qrModules(const QByteArray &data)
{
    int version = 1;
    // The range test comes first so that the tables are not read at index 41. Version 1 has 128
    // bits: 14 bytes need 124 and fit, 15 need 132 and move on to version 2. Beyond 2331 bytes no
    // version is left.
    while (version <= 40 && 4 + (version <= 9 ? 8 : 16) + 8 * long(data.size()) > 8L * dataCodewords(version))
        ++version;
    if (version > 40)
        return {};
    Symbol symbol(version);
    symbol.drawCodewords(withErrorCorrection(dataCodewordsFor(data, version), version));
    int best = 0;
    long lowest = -1;
    // Each mask is judged with its own format bits in place, as they count in the penalty, and is
    // then removed by applying it again. On a tie the lower mask number stays.
    for (int mask = 0; mask < 8; ++mask) {
        symbol.applyMask(mask);
        symbol.drawFormatBits(mask);
        const long p = symbol.penalty();
        if (lowest < 0 || p < lowest) {
            lowest = p;
            best = mask;
        }
        symbol.applyMask(mask);
    }
    symbol.applyMask(best);
    symbol.drawFormatBits(best);
    QList<QList<bool>> rows;
    for (int y = 0; y < symbol.size(); ++y) {
        QList<bool> row;
        for (int x = 0; x < symbol.size(); ++x)
            row << symbol.dark(x, y);
        rows << row;
    }
    return rows;
}

// Returns a null image when the data is too long or moduleSize is below 1.
QImage qrCodeImage(const QByteArray &data, int moduleSize)
{
    const QList<QList<bool>> modules = qrModules(data);
    if (modules.isEmpty() || moduleSize < 1)
        return QImage();
    constexpr int kQuietZone = 4;
    // The light margin lies on both sides: 21 modules at size 4 give (21 + 8) * 4 = 116 pixels.
    const int side = (int(modules.size()) + 2 * kQuietZone) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules.size(); ++y)
        for (int x = 0; x < modules.size(); ++x)
            if (modules[y][x])
                painter.fillRect((x + kQuietZone) * moduleSize, (y + kQuietZone) * moduleSize, moduleSize, moduleSize,
                                 Qt::black);
    return image;
}

} // namespace platform
