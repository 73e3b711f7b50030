// The LHA writer read back by the platform's reader (liblhasa): paths with and without folders,
// empty and binary contents, every name length up to 300 (one of which makes a header whose size
// ends in a zero byte), and a member the writer refuses.
#include "platform/lha/LhaReader.h"
#include "platform/lha/LhaWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

TEST(LhaWriter, MembersReadBackAsWritten)
{
    std::vector<std::pair<QByteArray, QByteArray>> members{
        {"CBADD.LZH", QByteArray("\0\1\2\xFF", 4)},
        {"parts/Desk/\x8a\xf7.m3d", QByteArray(70000, 'x')},
        {"empty.txt", {}},
    };
    for (int length = 1; length <= 300; ++length)
        members.push_back({"d/" + QByteArray(length, 'n'), QByteArray::number(length)});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    platform::lha::Writer writer(buffer);
    for (const auto& [path, content] : members)
        ASSERT_TRUE(writer.add(path, content, 1700000000)) << writer.error().toStdString();
    ASSERT_TRUE(writer.finish());

    platform::lha::Reader reader(buffer.data());
    ASSERT_TRUE(reader.isOpen());
    for (const auto& [path, content] : members) {
        const auto member = reader.next();
        ASSERT_TRUE(member.has_value()) << path.toStdString() << ": " << reader.error().toStdString();
        EXPECT_EQ(member->path, path);
        EXPECT_EQ(member->method, QByteArray("-lh0-"));
        EXPECT_EQ(member->timestamp, 1700000000u);
        QByteArray read;
        ASSERT_TRUE(reader.readContent([&](QByteArrayView piece) {
            read += piece;
            return true;
        })) << reader.error().toStdString();
        EXPECT_EQ(read, content);
    }
    EXPECT_FALSE(reader.next().has_value());
    EXPECT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();

    QBuffer refused;
    refused.open(QIODevice::WriteOnly);
    platform::lha::Writer second(refused);
    EXPECT_FALSE(second.add("folder/", "x", 0)) << "a member needs a name";
    EXPECT_FALSE(second.error().isEmpty());
}

} // namespace
