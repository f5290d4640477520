/*
 * The fixed message texts shown about project files, and the suffix a project file's name carries.
 */
#pragma once

#include "project/questions.h"

namespace kora {

inline constexpr const char* kProjectWriteFailedMessage =
    "プロジェクト書き込み中にエラーが発生しました。";
inline constexpr const char* kProjectReadFailedMessage =
    "プロジェクト読み込み中にエラーが発生しました";
inline constexpr const char* kNotProjectFileMessage = "プロジェクトファイルではありません。";
inline constexpr const char* kNotInSourceFolderMessage =
    "ソースファイルと同じフォルダにある必要があります";

inline constexpr const char* kProjectFileSuffix = ".krv";

}  // namespace kora
