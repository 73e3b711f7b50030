// The test whether the clipboard holds a table block of this running program.
#include "app/services/NativeClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Builds a 24-byte block: four little-endian 32-bit values at offsets 0, 4, 8 and 12, then eight
// filler bytes. The tests vary one value at a time to see which of them decide ownership.
QByteArray Head(std::int32_t version, std::int32_t instance, std::int32_t reserved, std::int32_t kind)
{
    QByteArray block(16, '\0');
    for (int i = 0; const std::int32_t value : {version, instance, reserved, kind})
        qToLittleEndian(value, block.data() + 4 * i++);
    return block + QByteArray(8, 'x');
}

TEST(NativeClipboard, OnlyATableOfThisProgram)
{
    const std::int32_t self = NativeClipboard::InstanceHandle();
    // A block counts as own when it has the whole 16-byte head, this program's instance value, a
    // zero third value and kind 3. Cutting it to 15 bytes removes the last byte of the kind, so it
    // must be refused.
    const struct { QByteArray block; bool own; } cases[] = {
        {Head(4, self, 0, 3), true},
        {Head(1, self, 0, 3), true},       // the version is not examined
        {Head(4, self + 1, 0, 3), false},  // another program's table
        {Head(4, self, 1, 3), false},
        {Head(4, self, 0, 1), false},      // a plan copy
        {Head(4, self, 0, 3).left(15), false},
        {QByteArray(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativeClipboard::IsOwnTableBlock(c.block), c.own) << c.block.toHex().toStdString();
}

TEST(NativeClipboard, ReadsTheFormatOnTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("TS_Native"), Head(4, NativeClipboard::InstanceHandle(), 0, 3));
    // The clipboard takes ownership of the data here, so the test does not delete it.
    clipboard->setMimeData(data);
    EXPECT_TRUE(NativeClipboard::IsOwnNativeClipboardData(QStringLiteral("TS_Native")));
    EXPECT_FALSE(NativeClipboard::IsOwnNativeClipboardData(QStringLiteral("Other_Native")));
    clipboard->clear();
    EXPECT_FALSE(NativeClipboard::IsOwnNativeClipboardData(QStringLiteral("TS_Native")));
}

} // namespace
