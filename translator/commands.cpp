#include "command_table.h"
#include "translator.h"

namespace kora {
namespace {

std::u32string Trim(std::u32string_view text) {
    const size_t first = text.find_first_not_of(U' ');
    if (first == std::u32string_view::npos) return {};
    const size_t last = text.find_last_not_of(U' ');
    return std::u32string(text.substr(first, last - first + 1));
}

}  // namespace

ItemRun Translator::TranslateCommand(std::u32string_view line_without_hash) {
    std::u32string line(line_without_hash);
    line.push_back(U' ');
    const size_t blank = line.find(U' ');
    const std::u32string_view word = std::u32string_view(line).substr(0, blank);
    std::u32string tail = line.substr(blank + 1);

    ItemRun run;
    auto arg = [&](int16_t n) { return GetArgument(tail, n); };
    auto label = [](std::u32string_view l) { return MakeLabelReference(l); };
    // The default of a left-out optional argument is also appended to the tail,
    // where it becomes the argument that the presence test reads.
    auto or_default = [&](std::u32string value) {
        if (!value.empty()) return value;
        tail += U"1";
        return std::u32string(U"1");
    };

    const CommandEntry* found = FindCommand(word);
    if (found != nullptr) {
        switch (found->Id) {
            case Command::kChoice2: {
                run.AppendItem(U"#CHOICE2");
                run.AppendItem(arg(0));
                run.AppendItem(arg(1));
                run.AppendItem(arg(2));
                run.AppendItem(label(arg(3)));
                run.AppendItem(label(arg(4)));
                break;
            }
            case Command::kChoice: {
                run.AppendItem(U"#CHOICE");
                for (int16_t n = 0; n < 4; ++n) run.AppendItem(arg(n));
                for (int16_t n = 4; n < 7; ++n) run.AppendItem(label(arg(n)));
                break;
            }
            case Command::kFlagDiv:
            case Command::kFlagMlp:
            case Command::kFlagMin:
            case Command::kFlagAdd: {
                const std::u32string digit = found->Id == Command::kFlagDiv   ? U"3"
                                             : found->Id == Command::kFlagMlp ? U"2"
                                             : found->Id == Command::kFlagMin ? U"1"
                                                                              : U"0";
                tail += digit;
                run.AppendItem(U"#FLAGCALC");
                run.AppendItem(arg(0));
                run.AppendItem(arg(1));
                run.AppendItem(digit);
                break;
            }
            case Command::kFlagCompare:
                run.AppendItem(U"#FLAGCOMP");
                for (int16_t n = 0; n < 3; ++n) run.AppendItem(arg(n));
                break;
            case Command::kFlagJump:
                run.AppendItem(U"#FLAGJUMP");
                run.AppendItem(arg(0));
                run.AppendItem(arg(1));
                run.AppendItem(label(arg(2)));
                break;
            case Command::kJump:
            case Command::kGosub:
                run.AppendItem(found->Id == Command::kJump ? U"#JUMP" : U"#GOSUB");
                run.AppendItem(label(arg(0)));
                break;
            case Command::kPicture: {
                const std::u32string file = arg(0);
                std::u32string shown = arg(1);
                if (shown.empty()) {
                    shown = U"1 ";
                    tail += U"1";
                }
                const int16_t index = RegisterPicture(file);
                run.AppendItem(U"#LOADPICTURE");
                run.AppendItem(DecimalText(3000 + index));
                run.AppendItem(shown);
                break;
            }
            case Command::kSetFlag:
                run.AppendItem(U"#FLAGSET");
                run.AppendItem(arg(0));
                run.AppendItem(arg(1));
                break;
            case Command::kCls:
                run.AppendItem(U"#CLS");
                break;
            case Command::kEnd:
                run.AppendItem(U"#END");
                break;
            case Command::kReturn:
                run.AppendItem(U"#RETURN");
                break;
            case Command::kWaitForTap:
                run.AppendItem(U"#WAITTAP");
                break;
            case Command::kErasePaint:
                run.AppendItem(U"#ERASEPAINT");
                run.AppendItem(or_default(arg(0)));
                break;
            case Command::kLayer1:
            case Command::kLayer2: {
                const std::u32string file = arg(0);
                const std::u32string last = or_default(arg(3));
                const int16_t index = RegisterLayer(file);
                run.AppendItem(found->Id == Command::kLayer1 ? U"#LOADLAYERA" : U"#LOADLAYERB");
                run.AppendItem(DecimalText(3500 + index));
                run.AppendItem(Trim(arg(1)));
                run.AppendItem(Trim(arg(2)));
                run.AppendItem(last);
                break;
            }
            case Command::kPaint: {
                const std::u32string red = Trim(ColourArgument(arg(0)));
                const std::u32string last = or_default(arg(3));
                run.AppendItem(U"#PAINT");
                run.AppendItem(red);
                run.AppendItem(Trim(ColourArgument(arg(1))));
                run.AppendItem(Trim(ColourArgument(arg(2))));
                run.AppendItem(last);
                break;
            }
            case Command::kEraseLayer1:
            case Command::kEraseLayer2: {
                const std::u32string last = or_default(arg(0));
                tail += U" 0 0 0";
                run.AppendItem(found->Id == Command::kEraseLayer1 ? U"#LOADLAYERA"
                                                                  : U"#LOADLAYERB");
                run.AppendItem(U"0");
                run.AppendItem(U"0");
                run.AppendItem(U"0");
                run.AppendItem(last);
                break;
            }
            case Command::kRnd:
                run.AppendItem(U"#RND");
                run.AppendItem(arg(0));
                run.AppendItem(Trim(arg(1)));
                break;
            case Command::kJumpInRect: {
                const std::u32string target = Trim(arg(4));
                run.AppendItem(U"#INRECT");
                for (int16_t n = 0; n < 4; ++n) run.AppendItem(Trim(arg(n)));
                run.AppendItem(label(target));
                break;
            }
        }
    }

    if (!CheckArgumentCount(tail, static_cast<int16_t>(run.ItemCount - 2)))
        ErrorRisen = kWrongArgumentCount;
    if (run.ItemCount == 0) {
        ErrorRisen = kInvalidCommand;
        return ItemRun{};
    }
    return run;
}

}  // namespace kora
