/*
 * Copies the project's checkboxes and text fields into the compile settings. The vertical check
 * also picks the font folder, and the bitmap mode is three more than the Check5 state. The author,
 * date and scenario name pass through EscapeBackslashBytes; the Palm name is copied unchanged.
 */
#include "capture_settings.h"

#include "escaping.h"

namespace kora {

void CaptureCompileSettings(const ProjectFields& fields, CompileSettings& settings) {
    settings.IsVertical = fields.Check(CheckField::Check3) != kUnchecked;
    settings.FontFolder = settings.IsVertical ? "tategaki" : "yokogaki";
    settings.IsDataDatabase = fields.Check(CheckField::Check4) == kUnchecked;
    settings.BitmapMode = fields.Check(CheckField::Check5) + 3;
    settings.UseLargeIcon = false;
    if (fields.Check(CheckField::Check1) == kChecked) {
        settings.UseLargeIcon = true;
        // Only a checked box sets the file name; unchecked, the earlier LargeIconFile and
        // TitlePictureFile values in settings stay as they were.
        settings.LargeIconFile = fields.Text(TextField::Text8);
    }
    settings.UseTitlePicture = false;
    if (fields.Check(CheckField::Check2) == kChecked) {
        settings.UseTitlePicture = true;
        settings.TitlePictureFile = fields.Text(TextField::Text9);
    }
    settings.SmallIconFile = fields.Text(TextField::Text10);
    settings.AuthorName = EscapeBackslashBytes(std::string_view(fields.Text(TextField::Text5)));
    settings.CreationDate = EscapeBackslashBytes(std::string_view(fields.Text(TextField::Text6)));
    settings.ScenarioName = EscapeBackslashBytes(std::string_view(fields.Text(TextField::Text4)));
    settings.PalmName = fields.Text(TextField::Text7);
}

}  // namespace kora
