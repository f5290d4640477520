#pragma once

namespace kora {

inline constexpr const char* kProjectWriteFailedMessage =
    "プロジェクト書き込み中にエラーが発生しました。";
inline constexpr const char* kProjectReadFailedMessage =
    "プロジェクト読み込み中にエラーが発生しました";
inline constexpr const char* kNotProjectFileMessage = "プロジェクトファイルではありません。";
inline constexpr const char* kNotInSourceFolderMessage =
    "ソースファイルと同じフォルダにある必要があります";

// Asked before another project replaces fields that hold unsaved edits.
inline constexpr const char* kUnsavedEditsQuestion =
    "保存していない変更があります。\r\n保存せずに別のプロジェクトを開きますか？";

inline constexpr const char* kProjectFileSuffix = ".krv";

}  // namespace kora
