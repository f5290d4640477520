/*
 * Holds one descriptor for each wording of each finding in a constant table, and a compile-time
 * check ties each row's position to its FindingId so that Describe can index the table directly.
 * Several wordings may share one code; FindFindingCode and AllFindingCodes treat the first of them
 * as the code's own. Messages and hints are templates with single-digit placeholders. ReadTemplate
 * parses them for both FillTemplate and MakeFinding. MakeFinding first scans the hint to see
 * whether every argument it names is given and non-empty. It always fills the message, but fills
 * the hint only when that scan passes.
 */
#include "translator/finding_registry.h"

#include <cstddef>
#include <iterator>

#include "translator/translation_errors.h"

namespace kora {
namespace {

// Short aliases keep each table row within a few lines.
constexpr Severity E = Severity::kError;
constexpr Severity W = Severity::kWarning;
// Hints used by several wordings are named once and shared between those rows.
constexpr std::string_view kNotJisHint = "端末のフォントにない文字は正しく表示されません";
constexpr std::string_view kUnreachableHint =
    "前のシーンが終了・ジャンプ・復帰・選択肢で終わっています";
constexpr std::string_view kNoSceneHint = "最初に「:ラベル」の行を書いてシーンを始めてください";
constexpr std::string_view kEndlessLoopHint =
    "本文か #WAITFORTAP を入れるか、ジャンプ先を直してください";

// clang-format off
constexpr FindingDescriptor kFindings[] = {
    {FindingId::kNulByte, "E-nul-byte", E, TranslationError::kNulCharacter,
        "行にNULバイトがあります",
        {}},
    {FindingId::kNotShiftJis, "E-not-shift-jis", E, TranslationError::kInvalidShiftJis,
        "Shift-JISとして読めないバイトがあります",
        {}},
    {FindingId::kNotShiftJisLooksUtf8, "E-not-shift-jis", E, TranslationError::kInvalidShiftJis,
        "Shift-JISとして読めないバイトがあります: ファイルはUTF-8で保存されているようです。"
        "Shift-JISで保存し直すか、先頭にUTF-8のバイト順マークを付けてください",
        {}},
    {FindingId::kNotUtf8, "E-not-shift-jis", E, TranslationError::kInvalidShiftJis,
        "UTF-8として読めないバイトがあります",
        {}},
    {FindingId::kNotShiftJisCharacter, "E-not-shift-jis", E, TranslationError::kInvalidShiftJis,
        "Shift-JISで表せない文字があります",
        {}},
    {FindingId::kUtf16Source, "E-not-shift-jis", E, TranslationError::kInvalidShiftJis,
        "ファイルが UTF-16 で保存されています（メモ帳の「Unicode」など）",
        "Shift-JIS（メモ帳では ANSI）で保存し直してください"},
    {FindingId::kStrayByteOrderMark, "W-stray-byte-order-mark", W, 0,
        "先頭に UTF-8 のバイト順マーク (BOM) がありますが、中身は Shift-JIS です。Shift-JIS として読みます",
        "BOM を付けずに Shift-JIS で保存してください"},
    {FindingId::kLineTooLong, "E-line-too-long", E, TranslationError::kLineTooLong,
        "定義を置き換えた行が長すぎます",
        {}},
    {FindingId::kTooManyScenes, "E-too-many-scenes", E, TranslationError::kTooManyScenes,
        "自動分割も含めたラベル数が多すぎます (最大 1900)",
        {}},
    {FindingId::kOutOfMemory, "E-out-of-memory", E, TranslationError::kOutOfMemory,
        "メモリが足りません",
        {}},
    {FindingId::kLabelBlank, "W-label-blank", W, 0,
        "ラベル「{0}」の前後に空白があります",
        "空白もラベルの一部になります"},
    {FindingId::kLabelTwice, "W-label-twice", W, 0,
        "ラベル「{0}」は {1} 行目でも定義されています",
        "ジャンプ先は後のラベルになります"},
    {FindingId::kDefinitionLimit, "E-definition-limit", E, TranslationError::kDefinitionRefused,
        "定義は {0} 個までです",
        {}},
    {FindingId::kDefinitionTwice, "E-definition-twice", E, TranslationError::kDefinitionRefused,
        "定義「{0}」はすでにあります",
        {}},
    {FindingId::kDefinitionRedefinesValue, "W-definition-twice", W, 0,
        "定義「{0}」は定義済みです: この行は「{1}」という名前の定義になります",
        {}},
    {FindingId::kFullWidthHashCommand, "W-full-width-sign", W, 0,
        "行頭の全角「{0}」は本文として表示されます",
        "もしかして #{1}?"},
    {FindingId::kFullWidthHash, "W-full-width-sign", W, 0,
        "行頭の全角「{0}」は本文として表示されます",
        "コマンドは半角の # で始めます"},
    {FindingId::kFullWidthColon, "W-full-width-sign", W, 0,
        "行頭の全角「{0}」は本文として表示されます",
        "もしかして :{1}?"},
    {FindingId::kNameUnknown, "W-name-unknown", W, 0,
        "定義「{0}」がありません: 括弧ごと表示されます",
        {}},
    {FindingId::kNotJis, "W-not-jis", W, 0,
        "文字「{0}」はJIS X 0208にありません",
        kNotJisHint},
    {FindingId::kCommandUnknown, "E-command-unknown", E, TranslationError::kInvalidCommand,
        "コマンド「{0}」はありません",
        "もしかして #{1}?"},
    {FindingId::kNotANumber, "W-not-a-number", W, 0,
        "「{0}」は数でも、値が数の定義でもありません ({1} の {2} 番目の引数)",
        {}},
    {FindingId::kNotAColour, "W-not-a-number", W, 0,
        "「{0}」は16進数の色でも、値が16進数の定義でもありません ({1} の {2} 番目の引数)",
        {}},
    {FindingId::kPictureCaseTwice, "E-picture-case-twice", E, TranslationError::kImageNotFound,
        "画像「{0}」に大文字と小文字だけが違うファイルが複数あります: {1}",
        {}},
    {FindingId::kPictureMissing, "E-picture-missing", E, TranslationError::kImageNotFound,
        "画像「{0}」が見つかりません ({1})",
        {}},
    {FindingId::kPictureCase, "W-picture-case", W, 0,
        "画像「{0}」のファイル名の大文字と小文字が違います",
        "ファイル名の大文字と小文字が違います: {1}"},
    {FindingId::kPictureLimit, "E-picture-limit", E, TranslationError::kImageTableFull,
        "これ以上画像は使えません (255 個まで)",
        {}},
    {FindingId::kArgumentCount, "E-argument-count", E, TranslationError::kWrongArgumentCount,
        "引数の数が不正です: {0} は引数を {1} 個とります",
        {}},
    {FindingId::kLabelMissing, "E-label-missing", E, TranslationError::kLabelNotFound,
        "ラベル「{0}」が見つかりません ({1})",
        {}},
    {FindingId::kSceneUnreachable, "W-scene-unreachable", W, 0,
        "シーン「{0}」にはジャンプも選択肢もサブルーチン呼び出しも来ません",
        kUnreachableHint},
    {FindingId::kAutomaticSceneUnreachable, "W-scene-unreachable", W, 0,
        "自動分割されたシーンにはどこからも来られません",
        kUnreachableHint},
    {FindingId::kNoScene, "E-no-scene", E, 0,
        "シナリオにシーンがありません。何も書き出されません",
        kNoSceneHint},
    {FindingId::kTextWithoutLabel, "E-no-scene", E, 0,
        "ラベルの行がないため、本文は書き出されません",
        kNoSceneHint},
    {FindingId::kIndentedCommand, "W-indented-command", W, 0,
        "行頭に空白があるため、コマンド「{0}」は本文として表示されます",
        "行頭の空白やタブを消してください"},
    {FindingId::kUnreachableAfterEnd, "W-unreachable-text", W, 0,
        "{0} の後にあるこの行は表示されません",
        "{0} より前に移すか、ラベルの行を置いて新しいシーンにしてください"},
    {FindingId::kEndlessLoopSelf, "W-endless-loop", W, 0,
        "シーン「{0}」は本文も入力待ちも選択肢もタップ範囲もないまま自分へジャンプし、ハンドヘルドで止まらなくなります",
        kEndlessLoopHint},
    {FindingId::kEndlessLoop, "W-endless-loop", W, 0,
        "シーン「{0}」へ戻るジャンプで、本文も入力待ちも選択肢もタップ範囲もないシーンが輪になり、ハンドヘルドで止まらなくなります",
        kEndlessLoopHint},
    {FindingId::kDefinitionFullWidthBlank, "W-definition-blank", W, 0,
        "#DEFINE の名前と値の間が全角空白のため、「{0}」という名前の定義になります",
        "名前と値の間は半角空白にしてください"},
    {FindingId::kNameUnknownAfterFullWidthBlank, "W-name-unknown", W, 0,
        "定義「{0}」がありません: 括弧ごと表示されます",
        "{1} 行目の #DEFINE は名前と値の間が全角空白のため、「{0}」を定義していません"},
    {FindingId::kPictureUnreadable, "E-picture-unreadable", E, 0,
        "画像「{0}」を読めません: {1}",
        {}},
    {FindingId::kPictureNotBmp, "E-picture-not-bmp", E, 0,
        "画像「{0}」はBMPではありません",
        "BMP形式で保存してください"},
    {FindingId::kPictureNotBmpKind, "E-picture-not-bmp", E, 0,
        "画像「{0}」はBMPではありません ({1})",
        "BMP形式で保存してください"},
    {FindingId::kPictureRefused, "E-picture-refused", E, 0,
        "画像「{0}」はリソースコンパイラが読めない形式です: {1}",
        {}},
    {FindingId::kPictureNotEncoded, "E-picture-refused", E, 0,
        "画像「{0}」: {1}",
        {}},
    {FindingId::kPictureTooBig, "E-picture-too-big", E, 0,
        "画像「{0}」: {1}",
        {}},
    {FindingId::kPictureResourceTooBig, "E-picture-too-big", E, 0,
        "画像「{0}」のリソースは {1} バイトで、64 KB (65,535 バイト) を超えます",
        "画像を小さくするか、色数を減らしてください"},
    {FindingId::kPictureLarge, "W-picture-large", W, 0,
        "画像「{0}」は {1}x{2} で、画面 (160x160) より大きいです",
        {}},
    {FindingId::kLayerOffScreen, "W-layer-off-screen", W, 0,
        "レイヤー「{0}」は ({1}, {2}) に置かれ、画面 (160x160) の外にあります",
        {}},
    {FindingId::kPictureRefusedReason, "E-picture-refused", E, 0,
        "画像「{0}」は{1}",
        "{2}"},
    {FindingId::kIconSize, "W-icon-size", W, 0,
        "{0}「{1}」は {2} です。{0}は {3} です",
        "ランチャーは{0}を {3} で表示します。画像をこの大きさにしてください"},
    {FindingId::kResourceCompilerWarning, "W-resource-compiler", W, 0,
        "リソースコンパイラの警告: {0}",
        {}},
    {FindingId::kProjectField, "E-project-field", E, 0,
        "{0}",
        {}},
    {FindingId::kProjectUnreadable, "E-project-unreadable", E, 0,
        "プロジェクトファイルを読み込めません: {0}",
        {}},
    {FindingId::kSettingNotShiftJis, "E-setting-not-shift-jis", E, TranslationError::kSettingNotShiftJis,
        "Shift-JISで表せない文字が{0}にあります",
        {}},
    {FindingId::kSettingNotJis, "W-not-jis", W, 0,
        "{0}の文字「{1}」はJIS X 0208にありません",
        kNotJisHint},
    {FindingId::kSourceUnreadable, "E-source-unreadable", E, TranslationError::kSourceUnreadable,
        "ソースファイルを読み込めません: {0}",
        {}},
    {FindingId::kProjectStateNotNumber, "W-project-state-not-number", W, 0,
        "「{0}」の行が数ではありません: 「{1}」",
        "オフ（0）として読み、保存すると 0 に書き換わります。オンにするときは 1 と書いてください"},
};
// clang-format on

// The table lists the wordings in the order of FindingId, so that an id is
// its own index.
constexpr bool InIdOrder() {
    // Each entry's Id must equal its position in the table, so a row that is inserted or swapped
    // out of order fails the build at the static_assert below.
    for (size_t i = 0; i < std::size(kFindings); ++i)
        if (static_cast<size_t>(kFindings[i].Id) != i) return false;
    return true;
}
// Describe depends on this check, because it takes an id as the array index without searching.
static_assert(InIdOrder(), "the findings must be listed in the order of FindingId");

// Calls visit(n) for each "{n}" of the text and append(part) for the text
// between them.
template <typename Visit, typename Append>
void ReadTemplate(std::string_view text, Visit visit, Append append) {
    // start marks the first character not yet passed to append.
    size_t start = 0;
    // Keeping i + 2 inside the text keeps all three characters of a placeholder in range. Only one
    // digit is read, so "{10}" has '0' where '}' must be, is not a placeholder, and passes through
    // as text.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] != '{' || text[i + 1] < '0' || text[i + 1] > '9' || text[i + 2] != '}')
            continue;
        // The text before the placeholder goes out first, so the callbacks see the template in
        // order: "a{1}b" gives append("a"), visit(1), append("b").
        append(text.substr(start, i - start));
        visit(static_cast<size_t>(text[i + 1] - '0'));
        start = i + 3;
        // Together with the loop's ++i, this resumes the scan just after the closing brace.
        i += 2;
    }
    // The remainder after the last placeholder, or the whole text when there is none; it may be
    // empty and is still appended.
    append(text.substr(start));
}

}  // namespace

// The array converts to a span over all of its entries, in id order.
std::span<const FindingDescriptor> AllFindings() {
    return kFindings;
}

const FindingDescriptor& Describe(FindingId id) {
    // Direct indexing; the order check above makes the entry at this position the one whose Id is
    // id.
    return kFindings[static_cast<size_t>(id)];
}

// A linear scan in table order, so a code that several wordings share yields its first one:
// E-not-shift-jis has five rows, and this returns kNotShiftJis.
const FindingDescriptor* FindFindingCode(std::string_view code) {
    for (const FindingDescriptor& finding : kFindings)
        if (finding.Code == code) return &finding;
    return nullptr;
}

std::vector<std::string_view> AllFindingCodes() {
    std::vector<std::string_view> codes;
    // A code is kept only at the entry that FindFindingCode returns for it, which is its first
    // wording. So each code is listed once, in the order of first appearance.
    for (const FindingDescriptor& finding : kFindings)
        if (FindFindingCode(finding.Code) == &finding) codes.push_back(finding.Code);
    return codes;
}

// Arguments that the template never names are ignored.
std::string FillTemplate(std::string_view text, std::initializer_list<std::string_view> arguments) {
    std::string filled;
    ReadTemplate(
        text,
        [&](size_t n) {
            // An index past the given arguments adds nothing: "{2}" with two arguments simply
            // vanishes from the text.
            if (n < arguments.size()) filled += arguments.begin()[n];
        },
        [&](std::string_view part) { filled += part; });
    return filled;
}

Diagnostic MakeFinding(FindingId id, SourcePlace place,
                       std::initializer_list<std::string_view> arguments) {
    const FindingDescriptor& finding = Describe(id);
    // This becomes false as soon as any placeholder in the hint cannot be filled meaningfully.
    bool hint_complete = true;
    ReadTemplate(
        finding.Hint,
        [&](size_t n) {
            // A hint is dropped when any placeholder in it has no argument or an empty one. For
            // example, kCommandUnknown's "もしかして #{1}?" with an empty second argument gives no
            // hint, while its message is still filled from the first argument.
            if (n >= arguments.size() || arguments.begin()[n].empty()) hint_complete = false;
        },
        [](std::string_view) {});
    // Level, Code and ErrorCode come straight from the descriptor, and Code is copied into the
    // Diagnostic's own string.
    return Diagnostic{finding.Level,
                      std::string(finding.Code),
                      place,
                      FillTemplate(finding.Message, arguments),
                      hint_complete ? FillTemplate(finding.Hint, arguments) : std::string(),
                      finding.ErrorCode};
}

}  // namespace kora
