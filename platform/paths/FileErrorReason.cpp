#include "platform/paths/FileErrorReason.h"

#include <cerrno>

namespace platform::paths {

QString FileErrorReason(int error)
{
    switch (error) {
    case ENOENT: return QStringLiteral("フォルダまたはファイルが見つかりません");
    case ENOTDIR: return QStringLiteral("パスの途中にフォルダではないものがあります");
    case EISDIR: return QStringLiteral("同じ名前のフォルダがあります");
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが拒否されました");
    case EROFS: return QStringLiteral("読み取り専用の場所です");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き容量が足りません");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます");
    case ELOOP: return QStringLiteral("リンクをたどりきれません");
    case EEXIST: return QStringLiteral("一時ファイルを作れません");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルが使用中です");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM: return QStringLiteral("メモリが足りません");
    case EIO: return QStringLiteral("ディスクの読み書きでエラーが起きました");
    default: return QStringLiteral("ファイルを扱えません (エラー番号 %1)").arg(error);
    }
}

} // namespace platform::paths
