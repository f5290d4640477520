/*
 * Holds Japanese reference text for the editor's commands. HelpFor looks a Command up in a fixed
 * table that gives a usage line and a one-sentence description. ArgumentSnippet builds a
 * completion snippet for the required arguments from a CommandEntry's argument kinds, using the
 * same words for each kind as the usage lines do.
 */
#include "lsp/command_reference.h"

#include <map>

namespace kora::lsp {

const CommandHelp& HelpFor(Command command) {
    using C = Command;
    // Built once, on the first call.
    static const std::map<Command, CommandHelp> kHelp = {
        {C::kChoice2,
         {"#CHOICE2 文字1 文字2 文字3 ラベル1 ラベル2",
          "問い（文字1）と二つの選択肢を出し、選んだほうのラベルへ進みます"}},
        {C::kChoice,
         {"#CHOICE 文字1 文字2 文字3 文字4 ラベル1 ラベル2 ラベル3",
          "問い（文字1）と三つの選択肢を出し、選んだもののラベルへ進みます"}},
        {C::kFlagAdd, {"#FLAGADD 引数1 引数2", "フラグ（引数1）に引数2を足します"}},
        {C::kFlagMin, {"#FLAGMIN 引数1 引数2", "フラグ（引数1）から引数2を引きます"}},
        {C::kFlagMlp, {"#FLAGMLP 引数1 引数2", "フラグ（引数1）に引数2を掛けます"}},
        {C::kFlagDiv, {"#FLAGDIV 引数1 引数2", "フラグ（引数1）を引数2で割ります"}},
        {C::kSetFlag, {"#SETFLAG 引数1 引数2", "フラグ（引数1）に値（引数2）を入れます"}},
        {C::kFlagCompare,
         {"#FLAGCOMPARE 引数1 引数2 引数3", "フラグを比べ、その結果をプレイヤーに渡します"}},
        {C::kFlagJump,
         {"#FLAGJUMP 引数1 引数2 ラベル", "フラグが値と合えばラベルのシーンへ進みます"}},
        {C::kJump, {"#JUMP ラベル", "ラベルのシーンへ進みます"}},
        {C::kGosub, {"#GOSUB ラベル", "ラベルのシーンを呼び、#RETURN でここへ戻ります"}},
        {C::kReturn, {"#RETURN", "#GOSUB で呼ばれたところへ戻ります"}},
        {C::kJumpInRect,
         {"#JUMPINRECT 数1 数2 数3 数4 ラベル",
          "画面の範囲（左、上、右、下）をタップするとラベルのシーンへ進みます"}},
        {C::kRnd, {"#RND 引数1 引数2", "フラグ（引数1）に引数2までの乱数を入れます"}},
        {C::kPicture, {"#PICTURE ファイル [引数2]", "画像ファイル（BMP）を画面に表示します"}},
        {C::kLayer1,
         {"#LAYER1 ファイル 数1 数2 [引数4]", "レイヤー1に画像を横 数1、縦 数2 の位置で重ねます"}},
        {C::kLayer2,
         {"#LAYER2 ファイル 数1 数2 [引数4]", "レイヤー2に画像を横 数1、縦 数2 の位置で重ねます"}},
        {C::kEraseLayer1, {"#ERASELAYER1 [引数1]", "レイヤー1の画像を消します"}},
        {C::kEraseLayer2, {"#ERASELAYER2 [引数1]", "レイヤー2の画像を消します"}},
        {C::kPaint, {"#PAINT 色1 色2 色3 [引数4]", "画面を色（16 進数の赤、緑、青）で塗ります"}},
        {C::kErasePaint, {"#ERASEPAINT [引数1]", "#PAINT の塗りを消します"}},
        {C::kCls, {"#CLS", "表示している文字を消します"}},
        {C::kWaitForTap, {"#WAITFORTAP", "画面がタップされるまで待ちます"}},
        {C::kEnd, {"#END", "物語を終えます"}},
    };
    // at throws std::out_of_range for a command with no entry in this table.
    return kHelp.at(command);
}

std::string ArgumentSnippet(const CommandEntry& entry) {
    std::string snippet;
    // Only the required arguments get places, never more than the kinds listed; optional arguments
    // get none.
    for (int32_t i = 0; i < entry.Required && i < static_cast<int32_t>(entry.Arguments.size());
         ++i) {
        // Kinds not named in the switch keep this general word.
        const char* name = "引数";
        switch (entry.Arguments[i]) {
            case ArgumentKind::kText:
                name = "文字";
                break;
            case ArgumentKind::kLabel:
                name = "ラベル";
                break;
            case ArgumentKind::kPicture:
            case ArgumentKind::kLayer:
                // Picture and layer arguments both name a file.
                name = "ファイル";
                break;
            case ArgumentKind::kColour:
                name = "色";
                break;
            case ArgumentKind::kNumber:
                name = "数";
                break;
        }
        if (!snippet.empty()) snippet += ' ';
        // Each place is an LSP snippet tab stop numbered from 1, and its word carries the same
        // number: a label followed by a text gives "${1:ラベル1} ${2:文字2}".
        snippet += "${" + std::to_string(i + 1) + ":" + name + std::to_string(i + 1) + "}";
    }
    return snippet;
}

}  // namespace kora::lsp
