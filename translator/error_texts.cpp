/*
 * Turns a translation error code into the Japanese message a user sees for it: a plain switch with
 * one fixed text per known code.
 */
#include "translator/translation_errors.h"

namespace kora {

std::string ErrorText(int32_t code) {
    switch (code) {
        case kImageTableFull:
            return "これ以上画像は使えません";
        case kLabelNotFound:
            return "ラベルが見つかりませんでした";
        case kTooManyScenes:
            return "自動分割も含めたラベル数が多すぎます";
        case kInvalidCommand:
            return "コマンドが不正です";
        case kImageNotFound:
            return "画像が見つかりません";
        case kDefinitionRefused:
            return "定義が再定義されたかこれ以上定義できません";
        case kWrongArgumentCount:
            return "引数の数が不正です";
        case kSourceUnreadable:
            return "ソースファイルを読み込めません";
        case kScriptUnwritable:
            return "リソーススクリプトを書き込めません";
        case kInvalidShiftJis:
            return "Shift-JISとして読めないバイトがあります";
        case kSettingNotShiftJis:
            return "Shift-JISで表せない文字が設定にあります";
        case kNulCharacter:
            return "行にNULバイトがあります";
        case kLineTooLong:
            return "定義を置き換えた行が長すぎます";
        case kOutOfMemory:
            return "メモリが足りません";
        // Any other code gives an empty string instead of a message, so a caller can tell an
        // unlisted code apart by testing the result for emptiness.
        default:
            return "";
    }
}

}  // namespace kora
