#include "ui/typed_length_validator.h"

#include <QLineEdit>

namespace kora {

TypedLengthValidator::TypedLengthValidator(QLineEdit& box, int max_typed_length)
    : QValidator(&box), max_typed_length_(max_typed_length) {
    connect(&box, &QLineEdit::textChanged,
            [this](const QString& text) { accepted_length_ = static_cast<int>(text.size()); });
}

QValidator::State TypedLengthValidator::validate(QString& input, int& /*position*/) const {
    // An edit may never make an over-long text longer, only shorter.
    const auto length = input.size();
    return length <= max_typed_length_ || length <= accepted_length_ ? Acceptable : Invalid;
}

}  // namespace kora
