#pragma once

#include <array>
#include <string>

namespace kora {

// The project fields of the main window under their designed names.
enum class TextField { Text1 = 1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10 };
enum class CheckField { Check1 = 1, Check2, Check3, Check4, Check5 };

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
    // Check1 and Check2 cannot be changed in the window, so they start checked.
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
