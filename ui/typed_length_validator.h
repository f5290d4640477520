#pragma once

#include <QValidator>

class QLineEdit;

namespace kora {

// Limits what the user can type into a box to a number of characters, while a
// longer text set by the program (a project file may hold one) is kept whole,
// so the compile's own length check still sees it. QLineEdit::setMaxLength
// would cut such a text silently.
class TypedLengthValidator : public QValidator {
  public:
    TypedLengthValidator(QLineEdit& box, int max_typed_length);
    State validate(QString& input, int& position) const override;
    int MaxTypedLength() const { return max_typed_length_; }

  private:
    int max_typed_length_;
    int accepted_length_ = 0;
};

}  // namespace kora
