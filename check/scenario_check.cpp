/*
 * Gathers every finding for a scenario source, its project file and its pictures into one
 * CheckReport, sorted by file in first-named order, then by line and column. CheckScenario runs
 * the project field checks, the setting characters and the setting pictures. It then reads the
 * source with a trap search observing its lines, and adds the reader's diagnostics and the
 * scenario's pictures. CheckSource, CheckProject, CheckHeldProject and CheckProjectFields choose
 * the settings and the source path and call into it; the project-file paths also merge in findings
 * for check-box lines without a number. A HeldSource lets a long-running caller supply the source
 * bytes, receive the read model and reuse picture judgements.
 */
#include "check/scenario_check.h"

#include <algorithm>
#include <map>
#include <optional>

#include "check/picture_check.h"
#include "check/scenario_traps.h"
#include "check/trap_lines.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "project/capture_settings.h"
#include "project/compile_checks.h"
#include "project/project.h"
#include "project/project_file.h"
#include "project/project_messages.h"
#include "translator/finding_registry.h"
#include "translator/text_case.h"

namespace kora {
namespace {

// Collects findings with their files and sorts them once; Sorted moves the findings out, so each
// builder yields one report.
class ReportBuilder {
  public:
    void Add(const std::string& file, Diagnostic finding) {
        findings_.push_back(FileFinding{file, std::move(finding)});
    }
    CheckReport Sorted() {
        // Files keep the order in which they were first named; within one
        // file, findings follow their lines and columns.
        std::map<std::string, size_t> file_order;
        // emplace keeps the first index for a repeated file, and the size is taken before
        // insertion, so the first file gets 0 and the next 1.
        for (const FileFinding& f : findings_) file_order.emplace(f.File, file_order.size());
        std::stable_sort(findings_.begin(), findings_.end(),
                         [&](const FileFinding& a, const FileFinding& b) {
                             const size_t fa = file_order[a.File], fb = file_order[b.File];
                             if (fa != fb) return fa < fb;
                             if (a.Finding.Place.Line != b.Finding.Place.Line)
                                 return a.Finding.Place.Line < b.Finding.Place.Line;
                             return a.Finding.Place.Column < b.Finding.Place.Column;
                         });
        return CheckReport{std::move(findings_)};
    }

  private:
    std::vector<FileFinding> findings_;
};

// The settings, their project-file lines and their names in the window.
struct SettingText {
    TextField Field;
    const char* Name;
    const std::string* Value;
};

void CheckSettingCharacters(const CompileSettings& settings, const std::string& shown,
                            bool in_project, ReportBuilder& report) {
    // One entry per text setting; the three picture names are checked as text too.
    const SettingText texts[] = {
        {TextField::ScenarioName, "シナリオ名", &settings.ScenarioName},
        {TextField::Author, "作者", &settings.AuthorName},
        {TextField::CreationDate, "製作日時", &settings.CreationDate},
        {TextField::PalmName, "パーム上での名前", &settings.PalmName},
        {TextField::LargeIcon, "アイコン(大)", &settings.LargeIconFile},
        {TextField::TitlePicture, "タイトル画像", &settings.TitlePictureFile},
        {TextField::SmallIcon, "アイコン(小)", &settings.SmallIconFile},
    };
    for (const SettingText& text : texts) {
        // The line is the field's project-file line in a project and 0 otherwise; the finding
        // carries no column.
        const SourcePlace place{in_project ? static_cast<int32_t>(text.Field) : 0, 0, 0};
        const auto bytes = Utf8ToShiftJis(*text.Value);
        // A value Shift_JIS cannot hold gets one finding and no character check; a value that
        // converts gets one finding per character outside JIS X 0208.
        if (!bytes) {
            report.Add(shown, MakeFinding(FindingId::kSettingNotShiftJis, place, {text.Name}));
            continue;
        }
        for (const auto& [column, character] : CharactersOutsideJisX0208(*bytes))
            report.Add(shown,
                       MakeFinding(FindingId::kSettingNotJis, place, {text.Name, character}));
    }
}

// Both reports' findings, sorted as one.
CheckReport Merged(CheckReport report, CheckReport more) {
    // Both reports pass through one builder so files keep first-named order across them, with
    // report's files first.
    ReportBuilder all;
    for (CheckReport* part : {&report, &more})
        for (FileFinding& f : part->Findings) all.Add(f.File, std::move(f.Finding));
    return all.Sorted();
}

// A check-box line of the project file that holds no number loads as
// unchecked, and a save writes 0 there: said at its line.
void CheckStateLines(std::string_view project_bytes, const std::string& shown,
                     ReportBuilder& report) {
    for (const StateLineWithoutNumber& line : StateLinesWithoutNumbers(project_bytes)) {
        const char* name = line.line == 11 ? "16bit拡張を使用する" : "縦書きモード";
        report.Add(shown, MakeFinding(FindingId::kProjectStateNotNumber, {line.line, 0, 0},
                                      {name, line.text}));
    }
}

}  // namespace

int CheckReport::Errors() const {
    return static_cast<int>(std::count_if(Findings.begin(), Findings.end(), [](const auto& f) {
        return f.Finding.Level == Severity::kError;
    }));
}

int CheckReport::Warnings() const {
    // Every finding that is not an error counts as a warning.
    return static_cast<int>(Findings.size()) - Errors();
}

CheckReport CheckScenario(const std::string& source_path, const CompileSettings& settings,
                          const ProjectFields* fields, const std::string& project_path,
                          const HeldSource* held) {
    ReportBuilder report;
    // Setting findings belong to the project file when there is one, otherwise to the source.
    const std::string settings_file = fields ? project_path : source_path;
    if (fields)
        for (const std::string& message : AllFailedChecks(*fields))
            report.Add(project_path, MakeFinding(FindingId::kProjectField, {}, {message}));
    CheckSettingCharacters(settings, settings_file, fields != nullptr, report);

    // Pictures named by the settings and the scenario are sought in the source's folder.
    const std::filesystem::path folder = NativePath(source_path).parent_path();
    PictureJudgements* judgements = held ? held->Pictures : nullptr;
    for (Diagnostic& d : CheckSettingPictures(settings, folder, fields != nullptr,
                                              SystemPictureFiles(), judgements))
        report.Add(settings_file, std::move(d));

    std::string file_bytes;
    // A held source supplies its own bytes, so only an unheld check reads the disk; an unreadable
    // source ends the check with the setting findings plus this one.
    if (!held)
        if (const FileStatus read = ReadWholeFile(source_path, file_bytes); !read) {
            report.Add(source_path,
                       MakeFinding(FindingId::kSourceUnreadable, {}, {read.failure.reason}));
            return report.Sorted();
        }
    ReadOptions options;
    options.ImageFolder = folder;
    options.IsVertical = settings.IsVertical;
    Scenario read_scenario;
    // When the held source carries a model, the scenario is read straight into it, so the caller
    // receives the result.
    Scenario& scenario = held && held->Model ? *held->Model : read_scenario;
    const std::string_view source = held ? held->Bytes : std::string_view(file_bytes);
    // The traps are searched in the lines as they are read.
    TrapSearch traps;
    // TrapLines passes each line the reader reports on to traps; Finish then also needs the
    // finished scenario.
    TrapLines trap_lines(traps);
    options.LineObserver = &trap_lines;
    scenario = ReadScenario(source, options);
    for (Diagnostic& d : traps.Finish(scenario)) report.Add(source_path, std::move(d));
    // Swapped, not assigned: an empty string assigned keeps the buffer.
    std::string().swap(file_bytes);
    // The reader's diagnostics are added after passing through PointedBackToDefinition.
    for (const Diagnostic& d : scenario.Diagnostics)
        report.Add(source_path, PointedBackToDefinition(scenario, d));

    for (Diagnostic& d : CheckScenarioPictures(scenario, folder, settings.BitmapMode,
                                               SystemPictureFiles(), judgements))
        report.Add(source_path, std::move(d));
    return report.Sorted();
}

CheckReport CheckProjectFields(const ProjectFields& fields) {
    const std::string source = fields.Text(TextField::SourceFile);
    // With no source named, only the field checks can run, and their findings carry no file name.
    if (source.empty()) {
        CheckReport report;
        for (const std::string& message : AllFailedChecks(fields))
            report.Findings.push_back({{}, MakeFinding(FindingId::kProjectField, {}, {message})});
        return report;
    }
    // The project file is taken to be the source path with the project suffix.
    const std::string project = source + kProjectFileSuffix;
    CompileSettings settings;
    CaptureCompileSettings(fields, settings);
    CheckReport report = CheckScenario(source, settings, &fields, project);
    // The project file as saved: the window has read it, and a line that
    // held no number shows as unchecked.
    if (std::string bytes; FileExists(project) && ReadWholeFile(project, bytes)) {
        ReportBuilder state_lines;
        CheckStateLines(bytes, project, state_lines);
        report = Merged(std::move(report), state_lines.Sorted());
    }
    // Findings for the source or the project are shown by bare file name.
    for (FileFinding& finding : report.Findings)
        if (finding.File == source || finding.File == project)
            finding.File = FileNamePart(finding.File);
    return report;
}

namespace {

// A project file's bytes checked, read is how reading them went.
CheckReport CheckProjectRead(const std::string& project_path, const FileStatus& read,
                             std::string_view bytes, const std::string& source_path,
                             const HeldSource* held) {
    InMemoryProjectFields fields;
    ProjectFileFault fault;
    // A failed read reports the reader's reason; a failed decode reports the decoder's reason at
    // the line the fault names.
    if (!read || !DecodeProjectFile(bytes, fields, &fault)) {
        ReportBuilder report;
        report.Add(project_path, MakeFinding(FindingId::kProjectUnreadable, {fault.line, 0, 0},
                                             {read ? fault.reason : read.failure.reason}));
        return report.Sorted();
    }
    // The source is the one korac build compiles: the recorded one, or the
    // one beside the project when the recorded one is gone; the compile
    // checks ask for it as a full path.
    if (held)
        fields.SetText(TextField::SourceFile, source_path);
    else
        ChooseProjectSource(fields, ProjectSourcePath(project_path));
    CompileSettings settings;
    CaptureCompileSettings(fields, settings);
    CheckReport report =
        CheckScenario(fields.Text(TextField::SourceFile), settings, &fields, project_path, held);
    // State lines are sorted on their own, then merged, so the combined report stays ordered.
    ReportBuilder state_lines;
    CheckStateLines(bytes, project_path, state_lines);
    return Merged(std::move(report), state_lines.Sorted());
}

}  // namespace

CheckReport CheckProject(const std::string& project_path, const std::string& source_path,
                         const HeldSource* held) {
    std::string bytes;
    const FileStatus read = ReadProjectFile(project_path, bytes);
    return CheckProjectRead(project_path, read, bytes, source_path, held);
}

// The bytes come from the caller instead of the disk; with no held source, the recorded source is
// chosen from the project path and read from disk.
CheckReport CheckHeldProject(const std::string& project_path, std::string_view bytes) {
    return CheckProjectRead(project_path, FileStatus{}, bytes, {}, nullptr);
}

CheckReport CheckSource(const std::string& source_path, const HeldSource* held) {
    const std::string project = source_path + kProjectFileSuffix;
    // A project beside the source takes precedence, and the whole project is checked.
    if (FileExists(project)) return CheckProject(project, source_path, held);
    // A bare source is checked with the settings a new project starts with.
    InMemoryProjectFields fields;
    CompileSettings settings;
    CaptureCompileSettings(fields, settings);
    // The large icon and the title are off for a bare source, so only a named small icon can be
    // checked.
    settings.UseLargeIcon = settings.UseTitlePicture = false;
    return CheckScenario(source_path, settings, nullptr, {}, held);
}

}  // namespace kora
