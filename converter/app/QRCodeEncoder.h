// The QR code (model 2, versions 1 to 40, levels L, M, Q, H) of a short text in the code
// page's bytes: the text is split into numeric, alphanumeric, 8-bit and Kanji segments by a
// look-ahead, the smallest version that holds it is chosen, and the mask with the lowest
// penalty is used unless one is given. Fixed buffers sized for version 40; no allocation.
#pragma once

#include <array>
#include <cstdint>

class CQRCodeEncoder {
public:
    enum Mode { Numeric = 0, Alphanumeric = 1, Byte = 2, Kanji = 3 };
    static constexpr int kMaxModules = 177;
    static constexpr int kMaxDataBytes = 2956;
    static constexpr int kMaxCodewords = 3706;

    // level 0..3 = L, M, Q, H; version 1..40 or 0 for the smallest that holds the text; with
    // autoExtend a requested version that is too small gives way to the smallest; mask 0..7 or
    // -1 for the best. The text runs to its first zero byte when length <= 0. 1, or 0 when the
    // text is empty or does not fit.
    int Encode(int level, int version, bool autoExtend, int mask, const char* text, int length);

    int level = 1;
    int version = 0;
    int mask = -1;
    int moduleCount = 0;
    // [x][y], column first; 1 dark, 0 light after Encode.
    std::array<std::array<std::uint8_t, kMaxModules>, kMaxModules> grid{};

    // --- the steps, open for tests ------------------------------------------------------
    static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
    static bool IsAlnumChar(unsigned char c);
    static bool IsKanjiPair(unsigned char a, unsigned char b);
    static int AlnumValue(unsigned char c);
    static int KanjiValue(int code);
    // Bytes from the start that are digits (kind 0), alphanumeric (1) or whole Kanji pairs (3).
    static int CountRun(const unsigned char* text, int length, int kind);
    static Mode ChooseMode(const unsigned char* text, int length, int group);
    // The bit stream for the version group; its length in bits, or -1 after an overflow.
    int BuildBitStream(const unsigned char* text, int length, int group);
    // The smallest version of the level that holds the text; 0 when none does.
    int ChooseVersion(int requested, const unsigned char* text, int length);
    int AppendBits(int position, int value, int count);
    // The bits written so far (valid after BuildBitStream).
    const std::array<std::uint8_t, kMaxDataBytes>& BitStream() const { return m_bits; }
    // Data codewords of a version at a level.
    static int DataCodewords(int version, int level);
    // The penalty of the grid as masked now.
    int ScorePenalty() const;

private:
    void ComputeECC(const std::uint8_t* data, int dataLength, std::uint8_t* ecc, int eccLength) const;
    void BuildMatrix();
    void PlaceFunctionPatterns();
    void PlaceFinder(int x0, int y0);
    void PlaceAlignment(int cx, int cy);
    void PlaceVersionInfo();
    void PlaceCodewords();
    void ApplyMask(int pattern);
    void PlaceFormatInfo(int pattern);
    void SetFunction(int x, int y, bool dark);
    bool IsDark(int x, int y) const;

    int m_bitLength = 0;
    int m_codewordCount = 0;
    std::array<std::uint8_t, kMaxDataBytes> m_bits{};
    std::array<std::uint8_t, kMaxCodewords> m_codewords{};
};
