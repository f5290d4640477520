/*
 * Writes the resource script of a translated scenario. It writes the icons, the optional title
 * picture, the fixed forms and alerts, one bitmap for each registered picture and layer, and a
 * settings string table. Then it writes one string table per scene and a closing #END table. The
 * head is built as UTF-8 and converted to Shift-JIS in a single step. Scene bodies are streamed
 * with their label references resolved, and writing stops at the first scene that names a missing
 * label.
 */
#include "resource_script.h"

#include "escaping.h"
#include "shift_jis.h"
#include "translator.h"
#include "version.h"

namespace kora {
namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A setting typed into the project inside double quotes: its own double
// quote is written as \", which the resource compiler reads back as the quote.
std::string QuotedSetting(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        // Only the double quote is escaped here; the 0x5C escaping is done separately, by
        // EscapeBackslashBytes.
        if (c == '"') escaped += '\\';
        escaped += c;
    }
    return Quoted(escaped);
}

std::string IconLine(const std::string& keyword, const std::string& file) {
    std::string line = keyword;
    // The icon family names the same file four times, with colour index 0 as its transparent
    // colour.
    for (int i = 0; i < 4; ++i) line += Quoted(file) + " ";
    return line + "TRANSPARENTINDEX 0";
}

// The fixed part of the script between the title picture and the pictures.
std::string FixedForms(const std::string& scenario_name) {
    return "FORM ID 1000 AT (1 1 157 157) MODAL USABLE\r\n"
           "BEGIN\r\n"
           "Title " +
           QuotedSetting(scenario_name) +
           "\r\n"
           "BUTTON \"最初から\" ID 1001 AT (10 140 AUTO AUTO) USABLE FRAME\r\n"
           "BUTTON \"続きから\" ID 1002 AT (PREVRIGHT+6 140 AUTO AUTO) USABLE FRAME\r\n"
           "BUTTON \"Info\" ID 1003 AT (PREVRIGHT+6 PREVTOP AUTO AUTO) USABLE FRAME\r\n"
           "End\r\n"
           "VERSION 1 " +
           Quoted(VersionText()) +
           "\r\n"
           "ALERT ID 1500\r\n"
           "CONFIRMATION\r\n"
           "  BEGIN\r\n"
           "    TITLE \"確認\"\r\n"
           "    MESSAGE \"今までの記録が消えてしまいます。よろしいですか？\"\r\n"
           "    BUTTONS \"いいえ\" \"はい\"\r\n"
           "  END\r\n"
           "ALERT ID 1501\r\n"
           "INFORMATION\r\n"
           "  BEGIN\r\n"
           "    TITLE \"著作権情報\"\r\n"
           "    MESSAGE \"名称:^1\\n\" \\\r\n"
           "            \"作者:^2\\n\" \\\r\n"
           "            \"作成日時:^3\"\r\n"
           "    BUTTONS \"了解\"\r\n"
           "  END\r\n"
           "FORM ID 2000 AT (0 0 160 160) FRAME USABLE\r\n"
           "  BEGIN\r\n"
           "    TITLE \"KRA\"\r\n"
           "  END\r\n";
}

}  // namespace

std::string LargeIconLine(const std::string& file) {
    return IconLine("ICONFAMILY ", file);
}

std::string SmallIconLine(const std::string& file) {
    return IconLine("SMALLICONFAMILY ", file);
}

std::string BitmapLine(int number, const std::string& file, int bitmap_mode) {
    // Mode 4 selects the 16-bit colour form; any other mode, such as the default 3, gives
    // BITMAPCOLOR.
    return std::string(bitmap_mode == 4 ? "BITMAPCOLOR16K" : "BITMAPCOLOR") + " ID " +
           std::to_string(number) + " " + Quoted(file) + " COMPRESS";
}

bool Translator::CheckSettingsEncodable() {
    const std::pair<const char*, const std::string*> fields[] = {
        {"シナリオ名", &settings_.ScenarioName},    {"作者", &settings_.AuthorName},
        {"製作日時", &settings_.CreationDate},      {"パーム上での名前", &settings_.PalmName},
        {"アイコン(大)", &settings_.LargeIconFile}, {"タイトル画像", &settings_.TitlePictureFile},
        {"アイコン(小)", &settings_.SmallIconFile},
    };
    for (const auto& [name, value] : fields) {
        // The check stops at the first field that fails, so only that one field is reported.
        if (!Utf8ToShiftJis(*value)) {
            ErrorRisen = kSettingNotShiftJis;
            StopWithMessage(ErrorText(kSettingNotShiftJis) + ": " + name + ": " + *value);
            return false;
        }
    }
    return true;
}

// Precondition: every text of the settings encodes in Shift-JIS.
int32_t WriteResourceScript(const Scenario& scenario, const CompileSettings& s,
                            std::ostream& script, const std::function<void()>& yield) {
    std::string head;
    // Every quoted text goes through the escaping, also the names typed into
    // the project: the resource compiler reads 0x5C byte by byte, so an
    // unescaped 表紙.bmp or ソフト would lose its character or end the string.
    if (s.UseLargeIcon) head += LargeIconLine(EscapeBackslashBytes(s.LargeIconFile)) + "\r\n";
    head += SmallIconLine(EscapeBackslashBytes(s.SmallIconFile)) + "\r\n";
    if (s.UseTitlePicture)
        head += BitmapLine(3000, EscapeBackslashBytes(s.TitlePictureFile), s.BitmapMode) + "\r\n";
    head += FixedForms(s.ScenarioName);
    // Slots start at 1 and NextPicture is one past the last slot used. With NextPicture 3, the
    // bitmaps get IDs 3001 and 3002, which matches the 3000 + slot that CommandItem writes.
    for (int32_t i = 1; i < scenario.NextPicture; ++i)
        head += BitmapLine(3000 + i, UnicodeToUtf8(scenario.Pictures[i]), s.BitmapMode) + "\r\n";
    // Layers take IDs from 3501 and declare the colour 255 0 255 as transparent.
    for (int32_t i = 1; i < scenario.NextLayer; ++i)
        head += BitmapLine(3500 + i, UnicodeToUtf8(scenario.Layers[i]), s.BitmapMode) +
                " TRANSPARENT 255 0 255\r\n";
    // The count covers the scene tables plus the closing #END table, so 5 scenes give "6".
    // PalmName is escaped here, while the other three settings arrive already escaped.
    head += "STRINGTABLE ID 4000 \"\" " + Quoted(std::to_string(scenario.SceneCount + 1)) + " " +
            QuotedSetting(s.ScenarioName) + " " + QuotedSetting(s.AuthorName) + " " +
            QuotedSetting(s.CreationDate) + " " + QuotedSetting(EscapeBackslashBytes(s.PalmName)) +
            " \r\n";
    // If the conversion fails, no head is written at all; the precondition rules that case out.
    script << Utf8ToShiftJis(head).value_or(std::string());

    const SceneIndex index = MakeSceneIndex(scenario);
    for (int32_t i = 1; i <= scenario.SceneCount; ++i) {
        const SceneEntry& scene = scenario.Scenes[i];
        bool missing = false;
        // Each scene gets a table with ID 4000 + its number, an empty first string, its item
        // count, and then its body.
        script << "STRINGTABLE ID " << 4000 + i << " \"\" \"" << scene.ItemCount << "\" "
               << ResolveLabelReferences(scene.Body, index, missing) << "\r\n";
        // Returns the 1-based number of the failing scene. Its table has already been written, but
        // later scenes and #END are not.
        if (missing) return i;
        yield();
    }
    script << "STRINGTABLE ID " << 4001 + scenario.SceneCount << " \"\" \"1\" \"#END\"\r\n";
    return 0;
}

void Translator::WriteResourceScript(std::ostream& script) {
    failed_scene_ = kora::WriteResourceScript(Model, settings_, script, [this] { host_.Yield(); });
    // failed_scene_ keeps the scene number, and any non-zero value raises kLabelNotFound.
    if (failed_scene_ != 0) ErrorRisen = kLabelNotFound;
}

}  // namespace kora
