// Every error number of a failed save leads to one reason of the string table, in the resource
// library's words; without a library the reason's number stands in.
#include "platform/paths/FileErrorReason.h"
#include "platform/resource/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <cerrno>

using platform::paths::FileErrorReason;

TEST(FileErrorReason, EachErrorHasTheReasonOfTheStringTable)
{
    ASSERT_EQ(platform::resource::currentResources(), nullptr);
    EXPECT_EQ(FileErrorReason(EACCES), QStringLiteral("#46051"));

    if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
        GTEST_SKIP() << "no resource library in this tree";
    platform::resource::setCurrentResources(platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    const std::pair<int, const char16_t*> cases[] = {
        {ENOENT, u"フォルダまたはファイルが見つかりません"},
        {EACCES, u"書き込む権限がありません"},
        {EPERM, u"書き込む権限がありません"},
        {EROFS, u"読み取り専用の場所です"},
        {ENOSPC, u"ディスクの空き容量が足りません"},
        {EDQUOT, u"ディスクの空き容量が足りません"},
        {EIO, u"ディスクの読み書きに失敗しました"},
        {ENOMEM, u"メモリが足りません"},
        {ENOTDIR, u"パスの途中にフォルダではないものがあります"},
        {EISDIR, u"同じ名前のフォルダがあります"},
        {ETXTBSY, u"ファイルが使用中です"},
        {0, u"ファイルの書き込みに失敗しました"}, // a write that failed without a number
        {EXDEV, u"ファイルを扱えません (エラー番号 18)"},
    };
    for (const auto& [error, reason] : cases)
        EXPECT_EQ(FileErrorReason(error), QString::fromUtf16(reason)) << error;
    platform::resource::resetCurrentResources();
}
