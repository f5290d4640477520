/*
 * Holds korac's help text and the small helpers that report command-line mistakes. kSubcommands
 * pairs each subcommand's name with a one-line summary for korac --help and a full text for korac
 * help COMMAND. PrintHelp lists the summaries in table order, then the first steps and the exit
 * statuses, and PrintCommandHelp prints one entry's full text. UsageError and TakeOptionValue
 * write their complaints to standard error in one shape, pointing to korac --help.
 */
#include "cli/usage.h"

#include <iostream>

namespace kora::cli {
namespace {

// One entry of the help table. All three strings are literals with static storage, so the table
// can be constexpr and pointers to its entries stay valid.
struct Subcommand {
    const char* name;
    const char* summary;  // one line for korac --help
    const char* help;     // the synopsis and the options
};

// The order here is the order of korac --help. The build and map entries splice a
// platform-dependent line between raw strings through adjacent-literal concatenation. Each
// preprocessor branch must therefore be one literal that carries its own line break before the
// next raw string begins.
constexpr Subcommand kSubcommands[] = {
    {"new", "start a project: write SOURCE.krv (and a starter scenario)",
     R"(Usage: korac new SOURCE [--output FILE] [--creator-id ID] [--scenario-name TEXT]
                  [--author TEXT] [--date TEXT] [--palm-name TEXT]
                  [--large-icon FILE] [--small-icon FILE] [--title-picture FILE]
                  [--vertical] [--color16] [--force]

Writes the project file SOURCE.krv (Shift-JIS, CR LF) with the fields given
and these values for the rest:
  --output         the source's name with .prc (story.txt: story.prc)
  --creator-id     krTm, the creator ID of a data build
  --scenario-name  the source's name without its extension
  --author         your login name
  --date           today, as YYYY/MM/DD
  --palm-name      the scenario name, at most 29 characters
  --large-icon     icon.bmp
  --small-icon     icon_small.bmp
  --title-picture  title.bmp
  --vertical       vertical writing mode (off)
  --color16        16-bit colour pictures (off)
When SOURCE does not exist yet, it also writes a starter scenario there (two
scenes and a choice, Shift-JIS). Icons and a title picture that are not in
the source folder yet are written as placeholder pictures; no file of yours
is replaced. An existing project file is replaced only with --force.
Then: korac build SOURCE.krv
)"},
    {"build", "compile a project into its PRC file, as the window's Compile does",
     R"(Usage: korac build PROJECT... [-j N] [--standalone] [--overwrite] [--install]

Compiles a project into its PRC file, as the Compile button does: the checks,
the project save, the translation, pilrc and build-prc from this program's
folder, run in a private work folder, and the clean-up. PROJECT is a project file
(SOURCE.krv) or its source path. Messages go to standard error as the windows
would show them; a finished build ends with the PRC's path and size.
  --standalone  build a standalone application, with the player's resource
                files (*.grc) from tategaki/ or yokogaki/ in your data folder
                (~/.local/share/kora/) or beside the program (korac paths
                lists the folders; not stored in projects; without it the
                build is a data database)
  --overwrite   replace an existing output file once the new one is built
                (otherwise: cancelled); a failed build keeps the old one
  --install     hand the finished PRC file to )"
#ifdef _WIN32
     "the program Windows opens .prc files with\n"
#else
     "xdg-open\n"
#endif
     R"(  -j N          build N of the projects at once (default: one for each
                processor)
With several projects, each project's messages are written together once it
ends, every line behind the project's name; the exit status is the highest of
the projects' statuses. Projects of one source folder are built in turn.
The source folder receives the finished PRC file and nothing else. Another
build of the same source folder, here or in the window, is waited for up to
five seconds, then refused (exit status 7).
When the project names a source that does not exist and the project file lies
beside its own source, that source is used and a note says so; the bundled
example builds wherever it is checked out.
Ctrl-C, SIGTERM or SIGHUP stops the running tool, cleans up and exits with
128 + the signal's number (130 for Ctrl-C).
)"},
    {"translate", "translate a scenario into its resource script SOURCE.RCP",
     R"(Usage: korac translate SOURCE [--scenario-name TEXT] [--author TEXT] [--date TEXT]
                  [--palm-name TEXT] [--large-icon FILE | --no-large-icon]
                  [--small-icon FILE] [--title-picture FILE | --no-title-picture]
                  [--vertical] [--color16]

Translates a Shift-JIS scenario into its resource script SOURCE.RCP exactly
as a compile does. Image files are looked up relative to the folder of
SOURCE. Errors go to standard error as SOURCE:LINE: error: TEXT followed by
the two log lines of the translation window.
)"},
    {"check", "list every mistake in a scenario or project, without building",
     R"(Usage: korac check PROJECT|SOURCE [--format text|json] [--werror]
                  [--disable CODE,...] [--error CODE,...]

Reads the scenario (and, given SOURCE.krv, the project's fields) and lists
every finding, sorted by line, without writing anything: FILE:LINE:COLUMN:
error: MESSAGE [CODE], then a summary line such as "2 errors, 5 warnings".
Pictures, layers, icons and the title picture are opened and encoded as the
resource compiler will. A SOURCE is checked with the settings of the project
beside it (SOURCE.krv), or with the compile's default settings without one.
  --format json  one JSON array of findings (file, line, column, endColumn,
                 severity, code, message, hint) on standard output
  --werror       warnings count as errors for the exit status
  --disable CODE,...  leave out the warnings of these codes (W-...)
  --error CODE,...    count the findings of these codes as errors
Exit status: 0 clean or warnings only, 1 errors (or warnings with --werror),
2 wrong command line.
)"},
    {"map", "draw the story map: every scene and the ways between them",
     R"(Usage: korac map PROJECT|SOURCE [-o FILE.svg|FILE.png|FILE.dot] [--from LABEL]
                [--depth N] [--full] [--overwrite]

Draws the scenario's scenes and how they connect: one box per scene (its
label, the line that opens it, the start of its first text), an arrow for
each JUMP, CHOICE and CHOICE2 option, FLAGJUMP, JUMPINRECT and GOSUB, and
where a scene runs on into the next. The start, the endings (END), scenes
nothing reaches and labels defined twice are marked; a legend explains it.
A story of more than 150 scenes, or one too tangled to lay out in a few
seconds, is drawn as an overview: scenes that only lead into each other in
one box ("first → last, N scenes"), scenes that loop among themselves in
one box, and, where that is still more than 150 boxes, neighbouring boxes
of the source joined.
PROJECT is a project file (SOURCE.krv) or its source path.
  -o FILE       the map's file; its ending chooses SVG, PNG or DOT (the
                graph for Graphviz). Without it: SOURCE.svg
  --from LABEL  only the scene with this label and the scenes ahead of it,
                up to --depth steps (3 when not given)
  --depth N     how many steps ahead to draw; alone, from the first scene
  --full        every scene, however large the story
  --overwrite   replace the file even when it is not a map korac drew (an
                SVG or DOT map of its own is replaced without it; a PNG or
                any other file is kept, and nothing is drawn)
)"
#ifdef _WIN32
     R"(A DOT file needs nothing more. SVG and PNG are drawn by an installed Graphviz:
dot.exe on PATH or in C:\Program Files\Graphviz\bin. Without it korac says so
(exit status 8); get it from https://graphviz.org/download/.
)"
#else
     R"(Japanese text is set in IPAGothic (Debian: fonts-ipafont-gothic).
)"
#endif
    },
    {"paths", "list the folders korac and the window look in, and what they hold",
     R"(Usage: korac paths

Lists where the programs look, and what each folder holds:
  - the player's resource sets (tategaki/ for vertical, yokogaki/ for
    horizontal text, each with the player's *.grc), in the order they are
    looked for: your data folder first ($XDG_DATA_HOME/kora, by default
    ~/.local/share/kora; %APPDATA%\kora on Windows), then the folder the
    programs came with (beside them, or PREFIX/share/kora when installed).
    A compile takes the whole set from the first folder that holds any
    *.grc of the set it needs;
  - the folder of the resource compiler and the PRC builder;
  - the private folder that holds the work folders of running compiles;
  - where the window keeps its settings.
)"},
    {"lsp", "the language server for text editors, over standard input and output",
     R"(Usage: korac lsp [--stdio]

Speaks the Language Server Protocol on standard input and output, for VS Code,
Neovim and other editors: the findings of korac check as you type, go to a
label or definition, references and rename, the scenes as an outline,
completion of commands, labels, names and pictures, and hover help. A source
with a project file beside it (SOURCE.krv) is checked with that project.
)"},
    {"help", "show a subcommand's options: korac help COMMAND",
     R"(Usage: korac help COMMAND

Shows the options of one subcommand.
)"},
};

// The first steps and where the language is described, with the system's
// own paths.
#ifdef _WIN32
constexpr const char* kStartHere = R"(
Start here:
  korac new "%USERPROFILE%\Documents\novel\story.txt" --scenario-name TEXT --author TEXT
  korac build "%USERPROFILE%\Documents\novel\story.txt.krv"
or drop the project file (*.krv) onto korac.exe. korac /? shows this text.

The scenario language (lines, the 24 commands with their Japanese names,
pictures, every error code and message, the .krv project file, the player's
resource files) is described in scenario-language.html beside korac.exe.
)";
#else
// The first steps shown at the end of korac --help, with example paths in the system's own form.
// The Windows text also mentions dropping a project file onto the program and the /? switch.
constexpr const char* kStartHere = R"(
Start here:
  korac new ~/novel/story.txt --scenario-name TEXT --author TEXT
  korac build ~/novel/story.txt.krv

The scenario language (lines, the 24 commands with their Japanese names,
pictures, every error code and message, the .krv project file, the player's
resource files) is described in docs/scenario-language.md of the sources.
)";
#endif

// A linear search by exact, case-sensitive name. It returns nullptr for an unknown command, which
// PrintCommandHelp passes on as false.
const Subcommand* FindSubcommand(const std::string& name) {
    for (const Subcommand& subcommand : kSubcommands) {
        if (name == subcommand.name) return &subcommand;
    }
    return nullptr;
}

}  // namespace

// Every command-line complaint has the same shape on standard error: korac:, then the message,
// then a pointer to korac --help.
void UsageError(const std::string& message) {
    std::cerr << "korac: " << message << " (see korac --help)\n";
}

// Takes the argument after the option at i as its value and moves i onto it, so the caller's loop
// resumes after the pair. For --output out.prc at i, target becomes out.prc and i advances by one.
// i must index an argument, because the message names arguments[i].
bool TakeOptionValue(const std::vector<std::string>& arguments, size_t& i, std::string& target) {
    // An option that is last on the line is reported and leaves both i and target unchanged.
    if (i + 1 >= arguments.size()) {
        UsageError("option " + arguments[i] + " needs a value");
        return false;
    }
    target = arguments[++i];
    return true;
}

void PrintHelp() {
    std::cout << "Usage: korac COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const Subcommand& subcommand : kSubcommands) {
        std::string name = subcommand.name;
        // Names are padded to 11 columns so the summaries line up. A name of 11 characters or more
        // would be cut to 11; the longest here, translate, has 9.
        name.resize(11, ' ');
        std::cout << "  " << name << subcommand.summary << "\n";
    }
    // After the first steps comes the table of exit statuses. 129, 130 and 143 are 128 plus the
    // numbers of SIGHUP, SIGINT and SIGTERM, as the build help describes.
    std::cout <<
        R"(  --help     this text; korac help COMMAND shows a command's options
  --version  the version
)" << kStartHere
              << R"(

Exit status:
  0    success
  1    a file could not be written (korac new)
  2    wrong command line, no such project file, or (korac new) the project
       exists already
  3    a check of the project failed
  4    the translation failed, or the source of a map could not be read
  5    the PRC file was not built
  6    the compile was cancelled
  7    another compile of the same source folder did not end within five
       seconds
  8    the map was not drawn or not written
  9    the memory ran out (the work folder is removed)
  129, 130, 143  stopped by SIGHUP, Ctrl-C (SIGINT) or SIGTERM
)";
}

// Returns false for an unknown command and prints nothing, leaving any report to the caller. Each
// help text already ends in a line break.
bool PrintCommandHelp(const std::string& command) {
    const Subcommand* subcommand = FindSubcommand(command);
    if (subcommand == nullptr) return false;
    std::cout << subcommand->help;
    return true;
}

}  // namespace kora::cli
