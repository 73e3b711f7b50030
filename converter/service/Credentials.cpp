/*
 * Turns bytes into printable text and back. Scrambling puts random filler in front, shuffles the
 * bits, packs them seven to a byte, chains the bytes by XOR, shuffles again and writes six bits
 * per character; unscrambling takes these steps in reverse and drops the filler. The alphabet,
 * key, shuffle seeds and chain start belong to the format, so changing one makes existing texts
 * unreadable. Filler and noise are random, so one input gives varying texts.
 */
#include "converter/service/Credentials.h"

#include <QDateTime>

#include <cstring>
#include <random>
#include <vector>

namespace {

// 64 characters, one for each six-bit value; a character's position is its value, so the order
// matters.
const char kAlphabet[] = "QWERTYUIOPASDFGHJKLZXCVBNMqwertyuiopasdfghjklzxcvbnm0123456789#$";
const char kKey[] = "Kvrth";
constexpr std::uint32_t kFirstSeed = 0x5EED1u;
constexpr std::uint32_t kSecondSeed = 0x5EED2u;
constexpr std::uint8_t kChainStart = 0xA5;
constexpr std::uint32_t kFillerOffset = 1301;
constexpr std::uint32_t kNoiseOffset = 7919;
constexpr int kMinimumLength = 12;

using Bits = std::vector<bool>;

Bits toBits(const std::vector<std::uint8_t>& bytes)
{
    Bits bits;
    for (std::uint8_t b : bytes)
        for (int k = 7; k >= 0; --k)
            bits.push_back((b >> k) & 1);
    return bits;
}

std::vector<std::uint8_t> toBytes(const Bits& bits)
{
    std::vector<std::uint8_t> bytes(bits.size() / 8, 0);
    for (std::size_t i = 0; i + 7 < bits.size(); i += 8)
        for (int k = 0; k < 8; ++k)
            bytes[i / 8] = std::uint8_t(bytes[i / 8] | (bits[i + std::size_t(k)] << (7 - k)));
    return bytes;
}

// The positions 0..n-1 shuffled by a generator of the seed.
std::vector<std::size_t> swapList(std::size_t n, std::uint32_t seed)
{
    std::vector<std::size_t> list(n);
    for (std::size_t i = 0; i < n; ++i)
        list[i] = i;
    // The standard fixes the output of mt19937, and the reduction is done by hand, so a seed gives
    // the same list with any library; std::shuffle would not promise that.
    std::mt19937 generator(seed);
    for (std::size_t i = n; i > 1; --i)
        std::swap(list[i - 1], list[generator() % i]);
    return list;
}

void shuffle(Bits& bits, std::uint32_t seed, bool undo)
{
    // The list depends on the number of bits as well as the seed, so undoing needs exactly the
    // length that was shuffled.
    const std::vector<std::size_t> list = swapList(bits.size(), seed);
    const auto swapAt = [&](std::size_t i) {
        const bool t = bits[i];
        bits[i] = bits[list[i]];
        bits[list[i]] = t;
    };
    // Each swap is its own inverse, so the same swaps run from last to first restore the order.
    if (!undo)
        for (std::size_t i = 0; i < bits.size(); ++i)
            swapAt(i);
    else
        for (std::size_t i = bits.size(); i-- > 0;)
            swapAt(i);
}

std::uint8_t rotateLeft(std::uint8_t b)
{
    return std::uint8_t((b << 1) | (b >> 7));
}

std::uint32_t timeSeed(std::uint32_t offset)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // This seed need not be repeatable, as it feeds only filler and noise, which the reader
    // discards.
    return std::uint32_t(d.year() + d.month() + d.dayOfWeek() + d.day() + t.hour() + t.minute() + t.second() + t.msec()) +
           offset + std::random_device{}();
}

int check(const QByteArray* out, const QByteArray* input)
{
    if (!out)
        return -1;
    if (!input)
        return -2;
    if (input->isEmpty())
        return -3;
    return 0;
}

}  // namespace

int ScrambleCredential(QByteArray* out, int capacity, const QByteArray* input, int* length)
{
    if (const int r = check(out, input))
        return r;
    std::mt19937 filler(timeSeed(kFillerOffset));
    const int l = int(input->size());
    // An input of 5 bytes gets 7 + 1 + (0 to 3), so 8 to 11 filler bytes; one of 12 or more gets 1
    // to 4.
    const int f = std::max(kMinimumLength - l, 0) + 1 + int(filler() % 4);
    std::vector<std::uint8_t> bytes;
    // Filler lies in 1 to 31, the range UnscrambleCredential drops, so input bytes in that range
    // do not come back.
    for (int i = 0; i < f; ++i)
        bytes.push_back(std::uint8_t(1 + filler() % 31));
    bytes.insert(bytes.end(), input->begin(), input->end());
    Bits bits = toBits(bytes);
    shuffle(bits, kFirstSeed, false);

    std::mt19937 noise(timeSeed(kNoiseOffset));
    // Rounded up: 13 bytes are 104 bits and need 15 packed bytes, with one position spare.
    const std::size_t n = (bits.size() + 6) / 7;
    std::vector<std::uint8_t> packed(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // The top bit is noise; the seven bits below it carry the data.
        std::uint8_t b = std::uint8_t((noise() & 1) << 7);
        for (int k = 0; k < 7; ++k) {
            const std::size_t at = i * 7 + std::size_t(k);
            if (at < bits.size() && bits[at])
                b = std::uint8_t(b | (1 << (6 - k)));
        }
        packed[i] = b;
    }
    std::uint8_t chain = kChainStart;
    for (std::size_t i = 0; i < n; ++i) {
        packed[i] = std::uint8_t(packed[i] ^ std::uint8_t(kKey[i % 5]));
        packed[i] = std::uint8_t(chain ^ packed[i]);
        // Each finished byte, rotated by one, goes into the next, so equal bytes do not simply
        // repeat in the result.
        chain = rotateLeft(packed[i]);
    }
    Bits scrambled = toBits(packed);
    shuffle(scrambled, kSecondSeed, false);
    QByteArray text;
    // 16 packed bytes are 128 bits and give 22 characters, the last group filled up with four zero
    // bits.
    for (std::size_t i = 0; i < scrambled.size(); i += 6) {
        int v = 0;
        for (int k = 0; k < 6; ++k)
            v = (v << 1) | (i + std::size_t(k) < scrambled.size() && scrambled[i + std::size_t(k)] ? 1 : 0);
        text += kAlphabet[v];
    }
    if (text.size() >= capacity)
        return -4;
    *out = text;
    if (length)
        *length = int(text.size());
    return 0;
}

int UnscrambleCredential(QByteArray* out, int capacity, const QByteArray* input, int* length)
{
    if (const int r = check(out, input))
        return r;
    Bits bits;
    for (char c : *input) {
        const char* at = std::strchr(kAlphabet, c);
        // strchr also finds the terminating zero, hence the test of c; a character outside the
        // alphabet counts as 0.
        const int v = at && c ? int(at - kAlphabet) : 0;
        for (int k = 5; k >= 0; --k)
            bits.push_back((v >> k) & 1);
    }
    // Cuts the fill bits, 132 back to 128 for 22 characters, so that the shuffle list matches the
    // writer's.
    bits.resize(bits.size() / 8 * 8);
    shuffle(bits, kSecondSeed, true);
    std::vector<std::uint8_t> packed = toBytes(bits);
    std::uint8_t chain = kChainStart;
    for (std::size_t i = 0; i < packed.size(); ++i) {
        // Kept because the chain runs on the scrambled byte, which the next line overwrites.
        const std::uint8_t scrambled = packed[i];
        packed[i] = std::uint8_t(chain ^ packed[i]);
        chain = rotateLeft(scrambled);
        packed[i] = std::uint8_t(packed[i] ^ std::uint8_t(kKey[i % 5]));
    }
    Bits clear;
    for (std::uint8_t b : packed)
        for (int k = 6; k >= 0; --k)
            clear.push_back((b >> k) & 1);
    // 15 packed bytes give 105 bits, cut to the 104 that were shuffled.
    clear.resize(clear.size() / 8 * 8);
    shuffle(clear, kFirstSeed, true);
    QByteArray text;
    for (std::uint8_t b : toBytes(clear))
        if (b == 0 || b > 31)
            text += char(b);
    while (text.endsWith('\0'))
        text.chop(1);
    if (text.size() >= capacity)
        return -4;
    *out = text;
    if (length)
        *length = int(text.size());
    return 0;
}

int kvProxyCode::Decode(QByteArray* out, int capacity, const QByteArray* input, int* length)
{
    // Cleared before the checks, so a failed call leaves no earlier text behind. The output and
    // input must be different objects, or the input would be emptied here.
    if (out)
        out->clear();
    return UnscrambleCredential(out, capacity, input, length);
}
