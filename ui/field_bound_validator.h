#pragma once

#include <QValidator>
#include <functional>
#include <string>

#include "project/project_fields.h"

class QLineEdit;

namespace kora {

// Refuses, as it is typed or pasted, what the compile would refuse in a
// project field: a line break or another control character, more bytes of
// Shift-JIS than the field holds, and (when given) more characters than the
// box takes. A refused edit is dropped and `refused` gets the message naming
// the field. A text set by the program that already breaks the bound (a
// project file may hold one) is kept whole, so the compile's own check still
// sees it; typing may then make it shorter, never longer.
class FieldBoundValidator : public QValidator {
  public:
    using Refused = std::function<void(const std::string& message)>;

    FieldBoundValidator(QLineEdit& box, TextField field, int max_characters, Refused refused);
    State validate(QString& input, int& position) const override;

  private:
    bool TooManyCharacters(const QString& text) const;
    bool Breaks(const QString& text) const;

    TextField field_;
    int max_characters_;  // 0: no limit of its own
    Refused refused_;
    qsizetype accepted_bytes_ = 0;
    bool accepted_out_of_bounds_ = false;
};

}  // namespace kora
