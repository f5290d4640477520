#pragma once

#include "questions.h"

namespace kora {

// The sixteen checks of a compile request.
inline constexpr const char* kNoSourceMessage = "ソースファイルを指定してください";
inline constexpr const char* kSourceNotFullPathMessage =
    "ソースファイルはフルパスで指定してください";
inline constexpr const char* kNoOutputMessage = "出力ファイルを指定してください";
inline constexpr const char* kCreatorIdMessage = "クリエイターIDは半角４桁です";
inline constexpr const char* kNoScenarioNameMessage = "シナリオ名を入力してください";
inline constexpr const char* kNoAuthorMessage = "作者名を入力してください";
inline constexpr const char* kNoDateMessage = "作成日時を入力してください";
inline constexpr const char* kNoPalmNameMessage = "パーム上での名前を入力してください";
inline constexpr const char* kNoLargeIconMessage = "アイコン(大)を指定してください";
inline constexpr const char* kNoTitlePictureMessage = "タイトル画像を指定してください";
inline constexpr const char* kNoSmallIconMessage = "アイコン(小)を指定してください";
inline constexpr const char* kSmallIconMissingMessage = "アイコン(小)がみつかりません";
inline constexpr const char* kLargeIconMissingMessage = "アイコン(大)がみつかりません";
inline constexpr const char* kTitlePictureMissingMessage = "タイトル画像がみつかりません";
inline constexpr const char* kFolderNotWritableMessage = "出力フォルダに書き込み出来ません。";
inline constexpr const char* kPalmNameMessage =
    "パーム上での名前が長すぎか、最後に_Sがついています。\r\n_Sはつけないで下さい";
// The output name, checked after the sixteen: a PRC file that is none of the
// scenario's own files.
inline constexpr const char* kOutputNotPrcMessage =
    "出力ファイル名は.prcで終わる名前にしてください";
inline constexpr const char* kOutputIsInputMessage =
    "出力ファイルがソースファイル、プロジェクトファイルまたは画像と同じです";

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

// Failures around the tools; each message is followed by CR LF and the file.
inline constexpr const char* kToolMissingMessage = "ツールがみつかりません。";
inline constexpr const char* kCopyFailedMessage = "ファイルをコピーできませんでした。";
inline constexpr const char* kToolStartFailedMessage = "ツールを起動できませんでした。";
inline constexpr const char* kOutputReplaceFailedMessage =
    "出力ファイルを置き換えできませんでした。";
inline constexpr const char* kWorkFolderFailedMessage = "作業フォルダを作成できませんでした。";
inline constexpr const char* kFolderChangeFailedMessage = "ソースフォルダに移動できませんでした。";

// Log lines about the player's resource files (*.grc) in the chosen
// resource-set folder, each followed by that folder. A standalone
// application takes its code from them; a data database builds without.
inline constexpr const char* kNoPlayerResourcesLine =
    "単独アプリにはプレイヤーのリソースファイル (*.grc) が必要です。"
    "プレイヤーの配布物の *.grc を次のフォルダに置いてください: ";
inline constexpr const char* kDataWithoutPlayerResourcesLine =
    "注意: プレイヤーのリソースファイル (*.grc) がないため、シナリオだけのデータベースを作ります。"
    "リソースファイルのフォルダ: ";
// Logged when the desktop did not take the finished PRC, followed by its path.
inline constexpr const char* kShellRefusedLine =
    "デスクトップがPRCファイルを開けませんでした（.prc を開くプログラムがないときなど）。"
    "ハンドヘルドへはこのファイルを転送してください: ";

}  // namespace kora
