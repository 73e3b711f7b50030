#include "converter/app/QRCodeEncoder.h"

#include <cstdlib>
#include <cstring>

namespace {

// Error correction codewords per block and number of blocks, by level (L, M, Q, H) and version.
constexpr std::int8_t kEccPerBlock[4][41] = {
    {-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
constexpr std::int8_t kBlocks[4][41] = {
    {-1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Mode indicators and character count widths by version group.
constexpr int kModeIndicator[4] = {0x1, 0x2, 0x4, 0x8};
constexpr int kCountBits[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};
// The look-ahead's thresholds by version group.
constexpr int kDigitWindow[3] = {4, 4, 5};     // A
constexpr int kAlnumWindow[3] = {7, 8, 9};     // B
constexpr int kAlnumStart[3] = {6, 7, 8};      // C
constexpr int kDigitsInAlnum[3] = {13, 15, 17};  // D
constexpr int kDigitsInByte[3] = {6, 8, 9};      // E
constexpr int kAlnumInByte[3] = {11, 15, 16};    // F
constexpr int kFirstVersion[3] = {1, 10, 27};
constexpr int kLastVersion[3] = {9, 26, 40};
// Format information level bits for L, M, Q, H.
constexpr int kLevelBits[4] = {1, 0, 3, 2};

constexpr std::uint8_t kFunction = 0x20;
constexpr std::uint8_t kFunctionDark = 0x10;
constexpr std::uint8_t kDataBit = 0x02;
constexpr std::uint8_t kMaskedDark = 0x01;

int versionGroup(int version)
{
    return version <= 9 ? 0 : version <= 26 ? 1 : 2;
}

int totalCodewords(int version)
{
    int modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int alignments = version / 7 + 2;
        modules -= (25 * alignments - 10) * alignments - 55;
        if (version >= 7)
            modules -= 36;
    }
    return modules / 8;
}

// The alignment pattern coordinates of a version; their count.
int alignmentPositions(int version, int* positions)
{
    if (version == 1)
        return 0;
    const int count = version / 7 + 2;
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    positions[0] = 6;
    for (int i = count - 1, pos = version * 4 + 10; i >= 1; --i, pos -= step)
        positions[i] = pos;
    return count;
}

// GF(256) with the polynomial 0x11D.
struct Galois {
    std::uint8_t exp[512];
    std::uint8_t log[256];
    constexpr Galois() : exp(), log()
    {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = std::uint8_t(x);
            log[x] = std::uint8_t(i);
            x <<= 1;
            if (x & 0x100)
                x ^= 0x11D;
        }
        for (int i = 255; i < 512; ++i)
            exp[i] = exp[i - 255];
    }
    constexpr std::uint8_t mul(std::uint8_t a, std::uint8_t b) const
    {
        return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]];
    }
};
constexpr Galois kGalois;

bool maskCondition(int pattern, int i, int j)
{
    switch (pattern) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i * j) % 3 + (i + j) % 2) % 2 == 0;
    }
}

}  // namespace

bool CQRCodeEncoder::IsAlnumChar(unsigned char c)
{
    return AlnumValue(c) >= 0;
}

int CQRCodeEncoder::AlnumValue(unsigned char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    static constexpr char kSymbols[] = " $%*+-./:";
    for (int i = 0; kSymbols[i]; ++i)
        if (c == static_cast<unsigned char>(kSymbols[i]))
            return 36 + i;
    return -1;
}

bool CQRCodeEncoder::IsKanjiPair(unsigned char a, unsigned char b)
{
    if (!((a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xEB)) || b < 0x40)
        return false;
    if (a == 0x9F && b >= 0xFD)
        return false;
    if (a == 0xEB && b >= 0xC0)
        return false;
    return true;
}

int CQRCodeEncoder::KanjiValue(int code)
{
    int d = code - 0x8140;
    if (d > 0x1EBC)
        d = code - 0xC140;
    return ((d >> 8) & 0xFF) * 0xC0 + (d & 0xFF);
}

int CQRCodeEncoder::CountRun(const unsigned char* text, int length, int kind)
{
    int n = 0;
    if (kind == Kanji) {
        while (n + 1 < length && IsKanjiPair(text[n], text[n + 1]))
            n += 2;
        return n;
    }
    while (n < length && (kind == Numeric ? IsDigit(text[n]) : IsAlnumChar(text[n])))
        ++n;
    return n;
}

CQRCodeEncoder::Mode CQRCodeEncoder::ChooseMode(const unsigned char* text, int length, int group)
{
    if (length >= 2 && IsKanjiPair(text[0], text[1]))
        return Kanji;
    if (!IsAlnumChar(text[0]))
        return Byte;
    if (IsDigit(text[0])) {
        for (int i = 0; i < std::min(kDigitWindow[group], length); ++i)
            if (!IsAlnumChar(text[i]))
                return Byte;
        for (int i = 0; i < std::min(kAlnumWindow[group], length); ++i)
            if (IsAlnumChar(text[i]) && !IsDigit(text[i]))
                return Alphanumeric;
        return Numeric;
    }
    for (int i = 0; i < std::min(kAlnumStart[group], length); ++i)
        if (!IsAlnumChar(text[i]))
            return Byte;
    return Alphanumeric;
}

int CQRCodeEncoder::AppendBits(int position, int value, int count)
{
    if (position < 0 || position + count > kMaxDataBytes * 8)
        return -1;
    for (int i = count - 1; i >= 0; --i, ++position) {
        const std::uint8_t bit = std::uint8_t(0x80 >> (position % 8));
        if ((value >> i) & 1)
            m_bits[position / 8] |= bit;
        else
            m_bits[position / 8] &= std::uint8_t(~bit);
    }
    return position;
}

int CQRCodeEncoder::BuildBitStream(const unsigned char* text, int length, int group)
{
    m_bits.fill(0);
    int bits = 0;
    int pos = 0;
    Mode mode = ChooseMode(text, length, group);
    while (pos < length && bits >= 0) {
        const unsigned char* at = text + pos;
        const int left = length - pos;
        int run = 0;
        switch (mode) {
        case Numeric:
            run = CountRun(at, left, Numeric);
            break;
        case Alphanumeric:
            while (run < left && IsAlnumChar(at[run]) && !(run + 1 < left && IsKanjiPair(at[run], at[run + 1])) &&
                   CountRun(at + run, left - run, Numeric) < kDigitsInAlnum[group])
                ++run;
            break;
        case Byte:
            while (run < left && !(run + 1 < left && IsKanjiPair(at[run], at[run + 1])) &&
                   CountRun(at + run, left - run, Numeric) < kDigitsInByte[group] &&
                   CountRun(at + run, left - run, Alphanumeric) < kAlnumInByte[group])
                ++run;
            break;
        case Kanji:
            run = CountRun(at, left, Kanji);
            break;
        }
        // The look-ahead always leaves at least one character to a segment.
        if (run == 0)
            run = mode == Kanji ? 2 : 1;
        bits = AppendBits(bits, kModeIndicator[mode], 4);
        bits = AppendBits(bits, mode == Kanji ? run / 2 : run, kCountBits[mode][group]);
        switch (mode) {
        case Numeric:
            for (int i = 0; i < run; i += 3) {
                const int digits = std::min(3, run - i);
                int value = 0;
                for (int k = 0; k < digits; ++k)
                    value = value * 10 + (at[i + k] - '0');
                bits = AppendBits(bits, value, digits == 3 ? 10 : digits == 2 ? 7 : 4);
            }
            break;
        case Alphanumeric:
            for (int i = 0; i < run; i += 2)
                bits = i + 1 < run ? AppendBits(bits, AlnumValue(at[i]) * 45 + AlnumValue(at[i + 1]), 11)
                                   : AppendBits(bits, AlnumValue(at[i]), 6);
            break;
        case Byte:
            for (int i = 0; i < run; ++i)
                bits = AppendBits(bits, at[i], 8);
            break;
        case Kanji:
            for (int i = 0; i < run; i += 2)
                bits = AppendBits(bits, KanjiValue(at[i] << 8 | at[i + 1]), 13);
            break;
        }
        pos += run;
        if (pos < length)
            mode = ChooseMode(text + pos, length - pos, group);
    }
    m_bitLength = bits;
    return bits;
}

int CQRCodeEncoder::DataCodewords(int version, int level)
{
    return totalCodewords(version) - kEccPerBlock[level][version] * kBlocks[level][version];
}

int CQRCodeEncoder::ChooseVersion(int requested, const unsigned char* text, int length)
{
    for (int group = requested > 0 ? versionGroup(requested) : 0; group < 3; ++group) {
        const int bits = BuildBitStream(text, length, group);
        if (bits < 0)
            continue;
        for (int v = kFirstVersion[group]; v <= kLastVersion[group]; ++v)
            if (DataCodewords(v, level) >= (bits + 7) / 8)
                return v;
    }
    return 0;
}

void CQRCodeEncoder::ComputeECC(const std::uint8_t* data, int dataLength, std::uint8_t* ecc, int eccLength) const
{
    // The generator polynomial with the roots a^0 .. a^(eccLength-1), highest term left out.
    std::uint8_t generator[32] = {};
    generator[eccLength - 1] = 1;
    std::uint8_t root = 1;
    for (int i = 0; i < eccLength; ++i) {
        for (int j = 0; j < eccLength; ++j) {
            generator[j] = kGalois.mul(generator[j], root);
            if (j + 1 < eccLength)
                generator[j] ^= generator[j + 1];
        }
        root = kGalois.mul(root, 2);
    }
    std::memset(ecc, 0, std::size_t(eccLength));
    for (int i = 0; i < dataLength; ++i) {
        const std::uint8_t factor = data[i] ^ ecc[0];
        std::memmove(ecc, ecc + 1, std::size_t(eccLength - 1));
        ecc[eccLength - 1] = 0;
        for (int j = 0; j < eccLength; ++j)
            ecc[j] ^= kGalois.mul(generator[j], factor);
    }
}

int CQRCodeEncoder::Encode(int levelIndex, int requestedVersion, bool autoExtend, int maskPattern, const char* text,
                           int length)
{
    if (levelIndex < 0 || levelIndex > 3 || requestedVersion < 0 || requestedVersion > 40 || maskPattern < -1 ||
        maskPattern > 7 || !text)
        return 0;
    if (length <= 0)
        length = int(std::strlen(text));
    if (length == 0)
        return 0;
    level = levelIndex;
    mask = maskPattern;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const int smallest = ChooseVersion(requestedVersion, bytes, length);
    if (smallest == 0)
        return 0;
    if (requestedVersion >= smallest)
        version = requestedVersion;
    else if (requestedVersion == 0 || autoExtend)
        version = smallest;
    else
        return 0;
    // The counts' widths follow the version used.
    int bits = BuildBitStream(bytes, length, versionGroup(version));
    const int dataCodewords = DataCodewords(version, level);
    const int capacity = dataCodewords * 8;
    if (bits < 0 || bits > capacity)
        return 0;
    bits = AppendBits(bits, 0, std::min(4, capacity - bits));
    bits = AppendBits(bits, 0, (8 - bits % 8) % 8);
    for (int pad = 0xEC; bits < capacity; pad ^= 0xEC ^ 0x11)
        bits = AppendBits(bits, pad, 8);

    // Blocks: the short ones first; data codewords interleaved, then the correction codewords.
    const int blocks = kBlocks[level][version];
    const int eccLength = kEccPerBlock[level][version];
    const int total = totalCodewords(version);
    const int shortBlocks = blocks - total % blocks;
    const int shortData = total / blocks - eccLength;
    std::uint8_t eccAll[kMaxCodewords];
    int offset = 0;
    for (int b = 0; b < blocks; ++b) {
        const int dataLength = shortData + (b < shortBlocks ? 0 : 1);
        ComputeECC(m_bits.data() + offset, dataLength, eccAll + b * eccLength, eccLength);
        offset += dataLength;
    }
    m_codewordCount = 0;
    for (int i = 0; i <= shortData; ++i) {
        int start = 0;
        for (int b = 0; b < blocks; ++b) {
            const int dataLength = shortData + (b < shortBlocks ? 0 : 1);
            if (i < dataLength)
                m_codewords[m_codewordCount++] = m_bits[start + i];
            start += dataLength;
        }
    }
    for (int i = 0; i < eccLength; ++i)
        for (int b = 0; b < blocks; ++b)
            m_codewords[m_codewordCount++] = eccAll[b * eccLength + i];

    moduleCount = 17 + 4 * version;
    BuildMatrix();
    return 1;
}

void CQRCodeEncoder::SetFunction(int x, int y, bool dark)
{
    grid[x][y] = std::uint8_t(kFunction | (dark ? kFunctionDark : 0));
}

bool CQRCodeEncoder::IsDark(int x, int y) const
{
    return (grid[x][y] & (kFunctionDark | kMaskedDark)) != 0;
}

void CQRCodeEncoder::PlaceFinder(int x0, int y0)
{
    // The pattern and its light separator, clipped to the symbol.
    for (int dy = -1; dy <= 7; ++dy)
        for (int dx = -1; dx <= 7; ++dx) {
            const int x = x0 + dx, y = y0 + dy;
            if (x < 0 || y < 0 || x >= moduleCount || y >= moduleCount)
                continue;
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            SetFunction(x, y, ring != 2 && ring != 4);
        }
}

void CQRCodeEncoder::PlaceAlignment(int cx, int cy)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            SetFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

void CQRCodeEncoder::PlaceVersionInfo()
{
    if (version < 7)
        return;
    int remainder = version;
    for (int i = 0; i < 12; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25);
    const int bits = version << 12 | remainder;
    for (int i = 0; i < 18; ++i) {
        const bool dark = (bits >> i) & 1;
        const int a = moduleCount - 11 + i % 3, b = i / 3;
        SetFunction(a, b, dark);
        SetFunction(b, a, dark);
    }
}

void CQRCodeEncoder::PlaceFunctionPatterns()
{
    const int n = moduleCount;
    PlaceFinder(0, 0);
    PlaceFinder(n - 7, 0);
    PlaceFinder(0, n - 7);
    // The format information areas, light until the mask is known.
    for (int i = 0; i < 9; ++i) {
        SetFunction(8, i, false);
        SetFunction(i, 8, false);
    }
    for (int i = 0; i < 8; ++i) {
        SetFunction(n - 1 - i, 8, false);
        SetFunction(8, n - 1 - i, false);
    }
    PlaceVersionInfo();
    int positions[7];
    const int count = alignmentPositions(version, positions);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            if (!(grid[positions[i]][positions[j]] & kFunction))
                PlaceAlignment(positions[i], positions[j]);
    for (int i = 8; i <= n - 9; ++i) {
        SetFunction(i, 6, i % 2 == 0);
        SetFunction(6, i, i % 2 == 0);
    }
}

void CQRCodeEncoder::PlaceCodewords()
{
    const int n = moduleCount;
    int bit = 0;
    const int totalBits = m_codewordCount * 8;
    for (int right = n - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        for (int vert = 0; vert < n; ++vert)
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                const bool upward = ((right + 1) & 2) == 0;
                const int y = upward ? n - 1 - vert : vert;
                if (grid[x][y] & kFunction)
                    continue;
                if (bit < totalBits && ((m_codewords[bit / 8] >> (7 - bit % 8)) & 1))
                    grid[x][y] = kDataBit;
                ++bit;
            }
    }
}

void CQRCodeEncoder::ApplyMask(int pattern)
{
    for (int x = 0; x < moduleCount; ++x)
        for (int y = 0; y < moduleCount; ++y) {
            std::uint8_t& cell = grid[x][y];
            if (cell & kFunction)
                continue;
            const bool dark = ((cell & kDataBit) != 0) != maskCondition(pattern, y, x);
            cell = std::uint8_t((cell & kDataBit) | (dark ? kMaskedDark : 0));
        }
}

void CQRCodeEncoder::PlaceFormatInfo(int pattern)
{
    const int data = kLevelBits[level] << 3 | pattern;
    int remainder = data;
    for (int i = 0; i < 10; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    const int bits = (data << 10 | remainder) ^ 0x5412;
    const auto bitAt = [bits](int i) { return ((bits >> i) & 1) != 0; };
    const int n = moduleCount;
    for (int i = 0; i <= 5; ++i)
        SetFunction(8, i, bitAt(i));
    SetFunction(8, 7, bitAt(6));
    SetFunction(8, 8, bitAt(7));
    SetFunction(7, 8, bitAt(8));
    for (int i = 9; i < 15; ++i)
        SetFunction(14 - i, 8, bitAt(i));
    for (int i = 0; i < 8; ++i)
        SetFunction(n - 1 - i, 8, bitAt(i));
    for (int i = 8; i < 15; ++i)
        SetFunction(8, n - 15 + i, bitAt(i));
    SetFunction(8, n - 8, true);
}

int CQRCodeEncoder::ScorePenalty() const
{
    const int n = moduleCount;
    int score = 0;
    // Rows (horizontal) and columns (vertical): runs and finder-like sequences.
    for (int horizontal = 0; horizontal < 2; ++horizontal)
        for (int line = 0; line < n; ++line) {
            const auto dark = [&](int k) { return horizontal ? IsDark(k, line) : IsDark(line, k); };
            for (int k = 0; k < n;) {
                int end = k;
                while (end < n && dark(end) == dark(k))
                    ++end;
                if (end - k >= 5)
                    score += 3 + (end - k - 5);
                k = end;
            }
            static constexpr bool kFinderLike[7] = {true, false, true, true, true, false, true};
            for (int k = 0; k + 7 <= n; ++k) {
                bool match = true;
                for (int m = 0; m < 7 && match; ++m)
                    match = dark(k + m) == kFinderLike[m];
                if (match && (k == 0 || !dark(k - 1)) && (k + 7 == n || !dark(k + 7)))
                    score += 40;
            }
        }
    int darkCount = 0;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            darkCount += IsDark(x, y) ? 1 : 0;
            if (x + 1 < n && y + 1 < n) {
                const bool c = IsDark(x, y);
                if (IsDark(x + 1, y) == c && IsDark(x, y + 1) == c && IsDark(x + 1, y + 1) == c)
                    score += 3;
            }
        }
    const int lightPercent = 100 * (n * n - darkCount) / (n * n);
    score += std::abs(50 - lightPercent) / 5 * 10;
    return score;
}

void CQRCodeEncoder::BuildMatrix()
{
    for (auto& column : grid)
        column.fill(0);
    PlaceFunctionPatterns();
    PlaceCodewords();
    if (mask < 0) {
        int best = 0, bestScore = 0;
        for (int pattern = 0; pattern < 8; ++pattern) {
            ApplyMask(pattern);
            const int score = ScorePenalty();
            if (pattern == 0 || score < bestScore) {
                best = pattern;
                bestScore = score;
            }
        }
        mask = best;
    }
    ApplyMask(mask);
    PlaceFormatInfo(mask);
    for (int x = 0; x < moduleCount; ++x)
        for (int y = 0; y < moduleCount; ++y)
            grid[x][y] = IsDark(x, y) ? 1 : 0;
}
