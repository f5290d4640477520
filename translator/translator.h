#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "translator/compile_settings.h"
#include "translator/scenario.h"
#include "translator/scenario_reader.h"
#include "translator/source_line_observer.h"
#include "translator/translation_errors.h"

namespace kora {

// Where a run's log goes: cleared when the run starts, then a line at a
// time. HideWindow is for the front ends' log windows, which hide after a
// translation that succeeded; the run itself never calls it.
class TranslatorHost {
  public:
    virtual ~TranslatorHost() = default;
    virtual void ClearLog() = 0;
    virtual void AppendLogLine(const std::string& utf8_line) = 0;
    virtual void HideWindow() {}
    // True once the person asked the run to stop; the translation then ends
    // at the next line, as cancelled.
    virtual bool StopRequested() { return false; }
};

// One translation run and what it leaves behind: the source read with the
// first error ending the reading, the script written, and the log.
class Translator {
  public:
    // lines, when given, sees every line of the source as it is read.
    explicit Translator(TranslatorHost& host, SourceLineObserver* lines = nullptr)
        : host_(host), lines_(lines) {}

    // Translates the scenario at source_path (a file-system path) into
    // source_path + ".RCP".
    void TranslateScenario(const std::string& source_path, const CompileSettings& settings);
    // The same, with the source read and the script written through files.
    void TranslateScenario(const std::string& source_path, const std::string& script_path,
                           const CompileSettings& settings, FileSystem& files = RealFileSystem());

    // What the reading made of the scenario (its scenes' items are gone once
    // the script is written).
    Scenario Model;
    std::vector<SceneEntry>& SceneTable = Model.Scenes;
    int32_t& SceneCount = Model.SceneCount;
    int32_t& NextPicture = Model.NextPicture;
    int32_t ErrorRisen = 0;
    // Source line of the error, 0 when the error belongs to no line.
    int32_t ErrorLine = 0;
    // The whole log: every line followed by CR LF.
    std::string LogText;

  private:
    void Start();
    void RunTranslation(const std::string& source_path, const std::string& script_path,
                        const CompileSettings& settings, FileSystem& files);
    bool CheckSettingsEncodable(const CompileSettings& settings);
    void AppendLog(const std::string& utf8_text);
    void StopWithMessage(const std::string& first_line);

    TranslatorHost& host_;
    SourceLineObserver* lines_;
};

}  // namespace kora
