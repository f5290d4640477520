/*
 * Checks a line edit's text against a project field's bounds, and after each change remembers
 * whether the accepted text already broke them.
 */
#include "ui/field_bound_validator.h"

#include <QLineEdit>

#include "project/compile_checks.h"

namespace kora {

FieldBoundValidator::FieldBoundValidator(QLineEdit& box, TextField field, int max_characters,
                                         Refused refused)
    : QValidator(&box),
      field_(field),
      max_characters_(max_characters),
      refused_(std::move(refused)) {
    // Runs after every accepted change, including text the program sets, and records the UTF-8
    // byte length that validate compares later input against.
    connect(&box, &QLineEdit::textChanged, [this](const QString& text) {
        accepted_bytes_ = text.toUtf8().size();
        accepted_out_of_bounds_ = Breaks(text);
    });
}

bool FieldBoundValidator::TooManyCharacters(const QString& text) const {
    return max_characters_ > 0 && text.size() > max_characters_;
}

bool FieldBoundValidator::Breaks(const QString& text) const {
    return TooManyCharacters(text) || FieldTextOutOfBounds(field_, text.toStdString());
}

QValidator::State FieldBoundValidator::validate(QString& input, int& /*position*/) const {
    const std::optional<std::string> out = FieldTextOutOfBounds(field_, input.toStdString());
    if (!out && !TooManyCharacters(input)) return Acceptable;
    // A text the program set beyond the bound may only get shorter.
    if (accepted_out_of_bounds_ && input.toUtf8().size() < accepted_bytes_) return Acceptable;
    // Only field-bound refusals are reported; a text refused only for having too many characters
    // is dropped without a message.
    if (out && refused_) refused_(*out);
    return Invalid;
}

}  // namespace kora
