/*
 * Copies the project's switches and texts into the compile settings in one pass. It derives the
 * orientation, font folder, database kind and colour mode from switch states.
 */
#include "project/capture_settings.h"

#include "translator/escaping.h"

namespace kora {

void CaptureCompileSettings(const ProjectFields& fields, CompileSettings& settings) {
    // Any state other than unchecked counts as vertical. The icon and title switches below need
    // exactly kChecked.
    settings.IsVertical = fields.Check(CheckField::Vertical) != kUnchecked;
    settings.FontFolder = settings.IsVertical ? "tategaki" : "yokogaki";
    settings.IsDataDatabase = fields.Check(CheckField::Standalone) == kUnchecked;
    settings.BitmapMode = fields.Check(CheckField::Color16) + 3;
    // The flags are reset on every capture. Only a checked switch replaces its file name.
    settings.UseLargeIcon = false;
    if (fields.Check(CheckField::UseLargeIcon) == kChecked) {
        settings.UseLargeIcon = true;
        settings.LargeIconFile = fields.Text(TextField::LargeIcon);
    }
    settings.UseTitlePicture = false;
    if (fields.Check(CheckField::UseTitlePicture) == kChecked) {
        settings.UseTitlePicture = true;
        settings.TitlePictureFile = fields.Text(TextField::TitlePicture);
    }
    settings.SmallIconFile = fields.Text(TextField::SmallIcon);
    // Only these three texts are escaped; the icon and handheld names are taken as typed.
    settings.AuthorName = EscapeBackslashBytes(std::string_view(fields.Text(TextField::Author)));
    settings.CreationDate =
        EscapeBackslashBytes(std::string_view(fields.Text(TextField::CreationDate)));
    settings.ScenarioName =
        EscapeBackslashBytes(std::string_view(fields.Text(TextField::ScenarioName)));
    settings.PalmName = fields.Text(TextField::PalmName);
}

}  // namespace kora
