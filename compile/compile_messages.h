#pragma once

#include "project/compile_check_messages.h"
#include "project/questions.h"

namespace kora {

// Another compile, in this program or another, is using the source folder;
// followed by CR LF and the folder.
inline constexpr const char* kFolderInUseMessage =
    "このフォルダは別のコンパイルが使用中です。終わってからやり直してください。";

// The tool run and its report.
inline constexpr const char* kCancelledMessage = "コンパイルはキャンセルされました。";
inline constexpr const char* kTranslationFailedMessage = "コンパイルに失敗しました";
inline constexpr const char* kCompletedMessage = "コンパイルが完了いたしました。";
inline constexpr const char* kShellFailedMessage = "実行エラーです";
inline constexpr const char* kBuildFailedMessage =
    "prcファイルへのビルドに失敗しました\r\n"
    "画像ファイルが存在し正常か確認し、それでも解決しない場合は作者までお知らせください";

// The first line of kBuildFailedMessage, and the second line's parts when a
// tool's own lines tell why: what the build was doing, then a full disk or
// an item of the project or scenario that was refused.
inline constexpr const char* kBuildFailedFirstLine = "prcファイルへのビルドに失敗しました";
inline constexpr const char* kCompilingResourcesDoing = "リソースの作成 (pilrc) 中";
inline constexpr const char* kBuildingPrcDoing = "PRCファイルの組み立て (build-prc) 中";
// What a tool's line calls the resource script, the compile's own file.
inline constexpr const char* kScriptWord = "シナリオから作ったリソース";
inline constexpr const char* kDiskFullEnding =
    "にディスクがいっぱいになりました。空きを作ってからやり直してください";
inline constexpr const char* kScriptRefusedEnding =
    "に、ログに示した項目が受け付けられませんでした。その項目を確かめてください";

// Failures around the tools; each message is followed by CR LF and the file.
inline constexpr const char* kToolMissingMessage = "ツールがみつかりません。";
inline constexpr const char* kCopyFailedMessage = "ファイルをコピーできませんでした。";
inline constexpr const char* kToolStartFailedMessage = "ツールを起動できませんでした。";
inline constexpr const char* kOutputReplaceFailedMessage =
    "出力ファイルを置き換えできませんでした。";
inline constexpr const char* kWorkFolderFailedMessage = "作業フォルダを作成できませんでした。";

// Log lines about the player's resource files (*.grc) of the chosen
// resource set, each followed by the folders looked in, in that order,
// separated by ", ". A standalone application takes its code from them; a
// data database builds without.
inline constexpr const char* kNoPlayerResourcesLine =
    "単独アプリにはプレイヤーのリソースファイル (*.grc) が必要です。"
    "プレイヤーの配布物の *.grc を次のフォルダのどれかに置いてください (この順に探します): ";
inline constexpr const char* kDataWithoutPlayerResourcesLine =
    "注意: プレイヤーのリソースファイル (*.grc) がないため、シナリオだけのデータベースを作ります。"
    "探したフォルダ (この順): ";
// Logged when the desktop did not take the finished PRC, followed by its path.
inline constexpr const char* kShellRefusedLine =
    "デスクトップがPRCファイルを開けませんでした（.prc を開くプログラムがないときなど）。"
    "ハンドヘルドへはこのファイルを転送してください: ";

}  // namespace kora
