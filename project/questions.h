#pragma once

namespace kora {

// The Yes/No questions the program asks. The core asks by identity, so a
// front end that answers without a person (korac) knows which question it
// is without reading the wording.
enum class Question {
    kOverwriteOutput,  // the output PRC exists; Yes replaces it once the new one is built
    kInstall,          // hand the finished PRC to the shell for installation
    kStopTool,         // the translation window is closed while a tool runs
    kUnsavedEdits,     // another project would replace fields with unsaved edits
};

inline constexpr const char* kOverwriteQuestion =
    "出力ファイルと同名のファイルが存在します。\r\n削除して構いませんか？";
inline constexpr const char* kInstallQuestion = "作成されたPRCファイルをインストール予約しますか？";
// Yes stops the tool, and the compile still cleans up.
inline constexpr const char* kStopToolQuestion = "ツールの実行を中止しますか？";
inline constexpr const char* kUnsavedEditsQuestion =
    "保存していない変更があります。\r\n保存せずに別のプロジェクトを開きますか？";

// The text a question is shown with.
inline const char* QuestionText(Question question) {
    switch (question) {
        case Question::kOverwriteOutput:
            return kOverwriteQuestion;
        case Question::kInstall:
            return kInstallQuestion;
        case Question::kStopTool:
            return kStopToolQuestion;
        case Question::kUnsavedEdits:
            return kUnsavedEditsQuestion;
    }
    return "";
}

}  // namespace kora
