#include "command_table.h"
#include "translator.h"

namespace kora {
namespace {

std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string LabelReference(std::string_view label) {
    std::string reference = "zz!\\|[";
    reference += label;
    reference += "]\\w^!z";
    return reference;
}

}  // namespace

ItemRun Translator::TranslateCommand(std::u32string_view line) {
    const ItemBytes items = CommandItems(Bytes(line));
    return ItemRun{Characters(items.Text), items.ItemCount};
}

// The line is Shift-JIS; the blank that ends the command's name is never part
// of a double-byte character.
ItemBytes Translator::CommandItems(std::string_view line_without_hash) {
    std::string line(line_without_hash);
    line.push_back(' ');
    const size_t blank = line.find(' ');
    const std::string_view word = std::string_view(line).substr(0, blank);
    std::string tail = line.substr(blank + 1);

    ItemBytes run;
    auto arg = [&](int n) { return ArgumentBytes(tail, n); };
    // The default of a left-out optional argument is also appended to the tail,
    // where it becomes the argument that the presence test reads.
    auto or_default = [&](std::string value) {
        if (!value.empty()) return value;
        tail += "1";
        return std::string("1");
    };

    const CommandEntry* found = FindCommand(word);
    if (found != nullptr) {
        switch (found->Id) {
            case Command::kChoice2: {
                run.AppendItem("#CHOICE2");
                run.AppendItem(arg(0));
                run.AppendItem(arg(1));
                run.AppendItem(arg(2));
                run.AppendItem(LabelReference(arg(3)));
                run.AppendItem(LabelReference(arg(4)));
                break;
            }
            case Command::kChoice: {
                run.AppendItem("#CHOICE");
                for (int n = 0; n < 4; ++n) run.AppendItem(arg(n));
                for (int n = 4; n < 7; ++n) run.AppendItem(LabelReference(arg(n)));
                break;
            }
            case Command::kFlagDiv:
            case Command::kFlagMlp:
            case Command::kFlagMin:
            case Command::kFlagAdd: {
                const char* digit = found->Id == Command::kFlagDiv   ? "3"
                                    : found->Id == Command::kFlagMlp ? "2"
                                    : found->Id == Command::kFlagMin ? "1"
                                                                     : "0";
                tail += digit;
                run.AppendItem("#FLAGCALC");
                run.AppendItem(arg(0));
                run.AppendItem(arg(1));
                run.AppendItem(digit);
                break;
            }
            case Command::kFlagCompare:
                run.AppendItem("#FLAGCOMP");
                for (int n = 0; n < 3; ++n) run.AppendItem(arg(n));
                break;
            case Command::kFlagJump:
                run.AppendItem("#FLAGJUMP");
                run.AppendItem(arg(0));
                run.AppendItem(arg(1));
                run.AppendItem(LabelReference(arg(2)));
                break;
            case Command::kJump:
            case Command::kGosub:
                run.AppendItem(found->Id == Command::kJump ? "#JUMP" : "#GOSUB");
                run.AppendItem(LabelReference(arg(0)));
                break;
            case Command::kPicture: {
                const std::string file = arg(0);
                std::string shown = arg(1);
                if (shown.empty()) {
                    shown = "1 ";
                    tail += "1";
                }
                const int16_t index = RegisterImage(file, false);
                run.AppendItem("#LOADPICTURE");
                run.AppendItem(std::to_string(3000 + index));
                run.AppendItem(shown);
                break;
            }
            case Command::kSetFlag:
                run.AppendItem("#FLAGSET");
                run.AppendItem(arg(0));
                run.AppendItem(arg(1));
                break;
            case Command::kCls:
                run.AppendItem("#CLS");
                break;
            case Command::kEnd:
                run.AppendItem("#END");
                break;
            case Command::kReturn:
                run.AppendItem("#RETURN");
                break;
            case Command::kWaitForTap:
                run.AppendItem("#WAITTAP");
                break;
            case Command::kErasePaint:
                run.AppendItem("#ERASEPAINT");
                run.AppendItem(or_default(arg(0)));
                break;
            case Command::kLayer1:
            case Command::kLayer2: {
                const std::string file = arg(0);
                const std::string last = or_default(arg(3));
                const int16_t index = RegisterImage(file, true);
                run.AppendItem(found->Id == Command::kLayer1 ? "#LOADLAYERA" : "#LOADLAYERB");
                run.AppendItem(std::to_string(3500 + index));
                run.AppendItem(Trim(arg(1)));
                run.AppendItem(Trim(arg(2)));
                run.AppendItem(last);
                break;
            }
            case Command::kPaint: {
                const std::string red = Trim(ColourBytes(arg(0)));
                const std::string last = or_default(arg(3));
                run.AppendItem("#PAINT");
                run.AppendItem(red);
                run.AppendItem(Trim(ColourBytes(arg(1))));
                run.AppendItem(Trim(ColourBytes(arg(2))));
                run.AppendItem(last);
                break;
            }
            case Command::kEraseLayer1:
            case Command::kEraseLayer2: {
                const std::string last = or_default(arg(0));
                tail += " 0 0 0";
                run.AppendItem(found->Id == Command::kEraseLayer1 ? "#LOADLAYERA" : "#LOADLAYERB");
                run.AppendItem("0");
                run.AppendItem("0");
                run.AppendItem("0");
                run.AppendItem(last);
                break;
            }
            case Command::kRnd:
                run.AppendItem("#RND");
                run.AppendItem(arg(0));
                run.AppendItem(Trim(arg(1)));
                break;
            case Command::kJumpInRect: {
                const std::string target = Trim(arg(4));
                run.AppendItem("#INRECT");
                for (int n = 0; n < 4; ++n) run.AppendItem(Trim(arg(n)));
                run.AppendItem(LabelReference(target));
                break;
            }
        }
    }

    if (!HasArgument(tail, run.ItemCount - 2)) ErrorRisen = kWrongArgumentCount;
    if (run.ItemCount == 0) {
        ErrorRisen = kInvalidCommand;
        return ItemBytes{};
    }
    return run;
}

}  // namespace kora
