#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "project/program_state.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "project/settings_store.h"
#include "project/user_interface.h"

namespace kora {

// The project commands, the settings store, the close steps, the drop rules
// and the start-up argument. Every rule lives here; the windows only forward.
class ProjectCommands {
  public:
    ProjectCommands(ProgramState& state, ProjectFields& fields, SettingsStore& store,
                    UserInterface& ui)
        : state_(state), fields_(fields), store_(store), ui_(ui) {}

    void SaveProject(const std::string& path);
    void LoadProject(const std::string& Filename);
    // LoadProject for a project file opened as a file: from the command
    // line, by a drop, as the last project. A project made on another machine
    // names its source where it lay there; when nothing is there, Filename,
    // the source beside the project file, is the one meant and the source field takes
    // it. Returns what the project named when it was replaced.
    std::optional<std::string> OpenProject(const std::string& Filename);
    // The line that says why the project opened last builds another source
    // than the one it names (SourceChoiceNote), handed out once; empty when
    // it builds its own or was handed out already.
    std::string TakeSourceNote() { return std::exchange(last_source_note_, std::string()); }
    void NewProject();
    // Why the last LoadProject failed, for front ends that can say more than
    // the message box: the project file, the line and the reason. Empty
    // after a load that succeeded or found no source.
    struct LoadFault {
        std::string project_file;
        ProjectFileFault fault;
    };
    const std::optional<LoadFault>& LastLoadFault() const { return last_load_fault_; }
    // True when the fields hold something their project file does not: the
    // window asks before another project replaces them. The source field
    // names the project file and is not compared, nor is the standalone
    // option, which no project stores.
    bool HasUnsavedEdits() const;
    void ReadSettings();
    void SaveSettings();
    // The font dialog's OK: the font is stored at once, not only at the close.
    void ChangeFont(const std::string& name);

    // The load of the main window, after ReadSettings and before the project
    // step the window applies the font; apply_font is called at that point.
    template <typename ApplyFont>
    void MainWindowLoad(ApplyFont apply_font) {
        ReadSettings();
        apply_font();
        RestoreLastProject();
        SaveSettings();
    }
    void RestoreLastProject();

    // The close steps: false when the close is refused (a compile runs).
    bool CloseSteps();

    // Drops; each takes the dropped paths (the first one counts).
    void DropOnWindow(const std::vector<std::string>& paths);
    void DropOnSourceField(const std::vector<std::string>& paths);
    void DropOnImageField(TextField field, const std::vector<std::string>& paths);

    // The start-up argument: the whole text after the program's name.
    void StartUpArgument(const std::string& argument_text);

  private:
    ProgramState& state_;
    ProjectFields& fields_;
    SettingsStore& store_;
    UserInterface& ui_;
    std::optional<LoadFault> last_load_fault_;
    std::string last_source_note_;
    // The opened project whose source field names another file than the
    // source beside it: saves of that source go to the project's own file.
    struct OpenedElsewhere {
        std::string source;
        std::string own;
    };
    std::optional<OpenedElsewhere> opened_elsewhere_;
};

// A drop on a source box, the main window's or the translation window's: the
// path the box takes, the first dropped file's; nullopt when the drop carries
// no file, and the box keeps its text.
std::optional<std::string> SourcePathFromDrop(const std::vector<std::string>& paths);

// The source a project is named by, given its project file (SOURCE.krv) or
// the source itself, as a full, normal path. A relative path is taken from
// the current folder now, because a compile later changes that folder.
std::string ProjectSourcePath(const std::string& project_or_source);

// Whether a path names a project file (SOURCE.krv) rather than a source.
bool IsProjectFilePath(const std::string& path);

// The source an opened project compiles: the one its source field names, or
// the source beside the project file (`beside`) when the named one does not
// exist, as after the story's folder was moved; and when the named one lies
// in another folder and a file of its name lies beside the project file, as
// after the folder was copied, that file beside it. An output recorded as a
// full path in the replaced source's folder becomes its name alone, so the
// PRC goes beside the source that is built. Sets the field to the choice and
// returns the name it replaced, if it replaced one.
std::optional<std::string> ChooseProjectSource(ProjectFields& fields, const std::string& beside);

// The one line that says why the source `chosen` replaced `replaced`.
std::string SourceChoiceNote(const std::string& replaced, const std::string& chosen);

}  // namespace kora
