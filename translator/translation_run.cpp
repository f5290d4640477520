/*
 * Runs one translation of a scenario source into a script and records the outcome in the
 * Translator's public fields and log. TranslateScenario resets the state through Start.
 * RunTranslation then checks that the settings can be encoded, reads the source so that the first
 * error ends the reading, writes the script through the given FileSystem, and finally checks for a
 * scene that failed while the script was written. Each failure sets ErrorRisen, and ErrorLine
 * where a line applies, and ends the log through StopWithMessage; the exception is a cancelled
 * reading, which logs nothing. Running out of memory anywhere in the run empties the model and is
 * reported as its own error.
 */
#include <new>
#include <string>

#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "translator/script_writer.h"
#include "translator/translator.h"

namespace kora {
namespace {

// The closing line that StopWithMessage appends after each error message, so the log of a stopped
// run always ends with it.
constexpr const char* kAbortLine = "トランスレーションを中断します";

}  // namespace

// Keeps LogText and the host's log in step: the same line goes to both, and only LogText gets the
// CR LF.
void Translator::AppendLog(const std::string& utf8_text) {
    LogText += utf8_text;
    LogText += "\r\n";
    host_.AppendLogLine(utf8_text);
}

// Clears everything an earlier run left, so the public fields describe only the run about to
// start.
void Translator::Start() {
    Model = Scenario{};
    ErrorRisen = 0;
    ErrorLine = 0;
    LogText.clear();
    host_.ClearLog();
}

void Translator::TranslateScenario(const std::string& source_path,
                                   const CompileSettings& settings) {
    // Uses the other overload's default FileSystem; for example, a source at story.txt is
    // translated into story.txt.RCP.
    TranslateScenario(source_path, source_path + ".RCP", settings);
}

void Translator::TranslateScenario(const std::string& source_path, const std::string& script_path,
                                   const CompileSettings& settings, FileSystem& files) {
    Start();
    try {
        RunTranslation(source_path, script_path, settings, files);
    } catch (const std::bad_alloc&) {
        // Running out of memory can leave the model half built, so it is replaced by an empty one
        // before the error is logged.
        Model = Scenario{};
        ErrorRisen = kOutOfMemory;
        StopWithMessage(ErrorText(kOutOfMemory));
    }
}

void Translator::RunTranslation(const std::string& source_path, const std::string& script_path,
                                const CompileSettings& settings, FileSystem& files) {
    // The settings are checked before the source is opened, so a setting with no Shift-JIS form
    // fails the run without reading anything.
    if (!CheckSettingsEncodable(settings)) return;

    ReadOptions options;
    // Images the source names are looked up in the source file's own folder.
    options.ImageFolder = NativePath(source_path).parent_path();
    options.IsVertical = settings.IsVertical;
    options.Files = &files;
    options.StopAtFirstError = true;
    // The reader polls this while it reads; a true answer ends the reading as a cancellation,
    // which is handled below.
    options.StopRequested = [this] { return host_.StopRequested(); };
    options.LineObserver = lines_;
    ScenarioReader reader(std::move(options));
    const FileStatus read = reader.ReadFile(source_path, files);
    // The model is taken over even after a failed or stopped reading, so what was read before the
    // error stays in Model and SceneTable.
    Model = std::move(reader.Model);
    if (!read) {
        ErrorRisen = kSourceUnreadable;
        StopWithMessage(ErrorText(kSourceUnreadable) + ": " + source_path + ": " +
                        read.failure.reason);
        return;
    }
    // With StopAtFirstError set, Stopped holds the first error. A cancellation records its code
    // and line but adds no log message, and in every case no script is written.
    if (reader.Stopped) {
        ErrorRisen = reader.Stopped->Code;
        ErrorLine = reader.Stopped->Line;
        if (ErrorRisen != kCancelledByUser)
            StopWithMessage("Line " + std::to_string(ErrorLine) + ": " + reader.Stopped->Text);
        return;
    }

    // The script is made in the model's own buffer and written under a
    // temporary name, then renamed: no half-written script ever exists.
    WrittenScript script = ScriptWriter(settings).Take(Model);
    // Read before the script's bytes are released; a value of 0 means no scene failed.
    const int32_t failed_scene = script.FailedScene;
    const FileStatus written = files.Write(script_path, script.Bytes);
    // Swapped, not assigned: an empty string assigned keeps the buffer.
    std::string().swap(script.Bytes);
    // The script is written before the failed scene is checked, so a label error still leaves a
    // written script behind.
    if (!written) {
        ErrorRisen = kScriptUnwritable;
        StopWithMessage(ErrorText(kScriptUnwritable) + ": " + script_path + ": " +
                        written.failure.reason);
        return;
    }
    if (failed_scene != 0) {
        ErrorRisen = kLabelNotFound;
        // The error line is the opening line of the scene in which the failing call was made; for
        // example, failed_scene 3 reports SceneTable[3].OpeningLine.
        ErrorLine = SceneTable[failed_scene].OpeningLine;
        StopWithMessage("Scene(" + UnicodeToUtf8(SceneTable[failed_scene].Label) +
                        ")中に呼び出された" + ErrorText(kLabelNotFound));
        return;
    }
}

// Each listed setting must convert to Shift-JIS. The first one that does not stops the run,
// logging that field's label and text, and the remaining settings are not checked.
bool Translator::CheckSettingsEncodable(const CompileSettings& settings) {
    const std::pair<const char*, const std::string*> fields[] = {
        {"シナリオ名", &settings.ScenarioName},    {"作者", &settings.AuthorName},
        {"製作日時", &settings.CreationDate},      {"パーム上での名前", &settings.PalmName},
        {"アイコン(大)", &settings.LargeIconFile}, {"タイトル画像", &settings.TitlePictureFile},
        {"アイコン(小)", &settings.SmallIconFile},
    };
    for (const auto& [name, value] : fields) {
        if (!Utf8ToShiftJis(*value)) {
            ErrorRisen = kSettingNotShiftJis;
            StopWithMessage(ErrorText(kSettingNotShiftJis) + ": " + name + ": " + *value);
            return false;
        }
    }
    return true;
}

// Every stopping error writes exactly these two log lines: its own message, then the abort line.
void Translator::StopWithMessage(const std::string& first_line) {
    AppendLog(first_line);
    AppendLog(kAbortLine);
}

}  // namespace kora
