#pragma once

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
// scenario's own files; the last two are followed by CR LF and the file.
inline constexpr const char* kOutputNotPrcMessage =
    "出力ファイル名は.prcで終わる名前にしてください";
inline constexpr const char* kOutputIsInputMessage =
    "出力ファイルがソースファイル、プロジェクトファイルまたは画像と同じです";
// The output's name is a link; followed by CR LF and the output.
inline constexpr const char* kOutputIsLinkMessage =
    "出力ファイルがリンクです。リンク先を上書きしないよう、リンクではない名前を指定してください";

}  // namespace kora
