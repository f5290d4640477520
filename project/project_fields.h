#pragma once

#include <array>
#include <string>

namespace kora {

// The fields a project is made of, in the order the project file stores the
// texts. The main window shows each on one widget (ui/field_widgets.h).
enum class TextField {
    SourceFile = 1,  // full path of the scenario source
    OutputFile,      // PRC file name, in the source folder
    CreatorId,       // four characters
    ScenarioName,
    Author,
    CreationDate,
    PalmName,      // name on the handheld, at most kPalmNameLimit characters
    LargeIcon,     // file name, in the source folder
    TitlePicture,  // file name, in the source folder
    SmallIcon,     // file name, in the source folder
};
enum class CheckField {
    UseLargeIcon = 1,  // always checked
    UseTitlePicture,   // always checked
    Vertical,          // vertical writing mode
    Standalone,        // an application rather than a data database
    Color16,           // 16-bit colour extension
};

// The most characters the name on the handheld and the creator ID may hold.
inline constexpr int kPalmNameLimit = 29;
inline constexpr int kCreatorIdLimit = 4;

// Check box states.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kIndeterminate = 2;

// The fields a project is made of. The main window implements this over its
// widgets, so the core reads a field at the moment it uses it; the command
// line and the tests use InMemoryProjectFields. Texts are UTF-8.
class ProjectFields {
  public:
    virtual ~ProjectFields() = default;
    virtual std::string Text(TextField field) const = 0;
    virtual void SetText(TextField field, const std::string& value) = 0;
    virtual int Check(CheckField field) const = 0;
    virtual void SetCheck(CheckField field, int state) = 0;
};

class InMemoryProjectFields : public ProjectFields {
  public:
    // The two picture switches cannot be changed in the window, so they start checked.
    InMemoryProjectFields() { checks_[0] = checks_[1] = kChecked; }
    std::string Text(TextField field) const override { return texts_[Index(field)]; }
    void SetText(TextField field, const std::string& value) override {
        texts_[Index(field)] = value;
    }
    int Check(CheckField field) const override { return checks_[Index(field)]; }
    void SetCheck(CheckField field, int state) override { checks_[Index(field)] = state; }

  private:
    static size_t Index(TextField field) { return static_cast<size_t>(field) - 1; }
    static size_t Index(CheckField field) { return static_cast<size_t>(field) - 1; }
    std::array<std::string, 10> texts_;
    std::array<int, 5> checks_{};
};

}  // namespace kora
