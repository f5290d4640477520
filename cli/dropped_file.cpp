/*
 * Decides what korac does with a single argument that may be a dropped path. A project file is
 * built, and a source with a sibling project is built through that project. Folders, .txt files
 * without a project and other files get a Japanese explanation. Arguments that are command names
 * or options, and paths that do not exist, yield no plan, so the ordinary command-line handling
 * reports them. ExplanationWithoutArgument supplies the text for a window opened with no argument
 * at all.
 */
#include "cli/dropped_file.h"

#include <filesystem>
#include <system_error>

#include "cli/shell_quote.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/text_suffix.h"
#include "project/project_messages.h"

namespace kora::cli {
namespace {

constexpr const char* kDropAProject =
    "プロジェクトファイル (*.krv) を korac.exe にドロップしてください。\n";

// Because these names are checked first, a file named like a command, such as 'build' in the
// current folder, still runs as that command.
bool IsCommandName(const std::string& argument) {
    for (const char* name : {"new", "translate", "build", "check", "map", "help"}) {
        if (argument == name) return true;
    }
    return false;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    // An error while reading the path's status counts as not a folder.
    return std::filesystem::is_directory(NativeFolderPath(path), error) && !error;
}

DropPlan Build(const std::string& project) {
    return DropPlan{project, ""};
}

DropPlan Explain(const std::string& lines) {
    return DropPlan{"", lines};
}

}  // namespace

std::optional<DropPlan> PlanForDrop(const std::string& argument) {
    if (argument.empty() || argument[0] == '-' || IsCommandName(argument)) return std::nullopt;
    if (IsFolder(argument)) {
        return Explain("korac: " + argument +
                       " はフォルダーです。フォルダーはコンパイルできません。\n" + kDropAProject);
    }
    if (!FileExists(argument)) return std::nullopt;
    // The suffix is compared without regard to ASCII case, so 'STORY.KRV' is a project too.
    if (EndsWithIgnoringAsciiCase(argument, kProjectFileSuffix)) return Build(argument);
    // The suffix is appended rather than replacing an extension. Example: 'story.txt' looks for
    // 'story.txt.krv'.
    const std::string project = argument + kProjectFileSuffix;
    if (FileExists(project)) return Build(project);
    // Only a .txt file without its project gets the 'korac new' hint, with its path quoted for the
    // shell so the line can be pasted as shown.
    if (EndsWithIgnoringAsciiCase(argument, ".txt")) {
        return Explain("korac: " + argument + " のプロジェクトファイル " + FileNamePart(project) +
                       " がありません。\n"
                       "コマンドプロンプトで次のように実行してプロジェクトを作るか、\n"
                       "  korac new " +
                       QuotedForShell(argument) + "\n" + kDropAProject);
    }
    return Explain("korac: " + argument + " はプロジェクトファイルでもシナリオでもありません。\n" +
                   kDropAProject);
}

std::string ExplanationWithoutArgument() {
    return std::string(
               "korac はシナリオを PRC ファイルにするコマンドラインのコンパイラーです。\n") +
           kDropAProject + "コマンドプロンプトからの使い方は korac --help で表示されます。\n";
}

}  // namespace kora::cli
