#include "translator/script_writer.h"

#include <charconv>
#include <cstring>
#include <sstream>

#include "platform/shift_jis.h"
#include "translator/escaping.h"
#include "translator/scenario_reader.h"
#include "translator/shift_jis_codes.h"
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
        if (c == '"') escaped += '\\';
        escaped += c;
    }
    return Quoted(escaped);
}

std::string IconLine(const std::string& keyword, const std::string& file) {
    std::string line = keyword;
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

// Builders of the script's image lines; texts are UTF-8.
std::string LargeIconLine(const std::string& file) {
    return IconLine("ICONFAMILY ", file);
}

std::string SmallIconLine(const std::string& file) {
    return IconLine("SMALLICONFAMILY ", file);
}

std::string BitmapLine(int number, const std::string& file, int bitmap_mode) {
    return std::string(bitmap_mode == 4 ? "BITMAPCOLOR16K" : "BITMAPCOLOR") + " ID " +
           std::to_string(number) + " " + Quoted(file) + " COMPRESS";
}

const std::string_view kOpenMark = "zz!\\|[";
const std::string_view kCloseMark = "]\\w^!z";

// Hands the body to append piece by piece, each marked label reference
// replaced by its scene number (0 for a label no scene bears). True when a
// label was missing. The body is Shift-JIS. Escaped text can hold neither
// mark's bytes (their backslash neither follows a character ending in 0x5C
// nor precedes another backslash), so a plain byte search finds exactly the
// references written. A reference's number is handed over after its label
// has been read.
template <typename Append>
bool AppendResolved(std::string_view body, const SceneIndex& index, Append&& append) {
    const ShiftJisCodes& codes = ShiftJisCodes::Get();
    bool missing = false;
    size_t position = 0;
    while (true) {
        const size_t start = body.find(kOpenMark, position);
        if (start == std::string_view::npos) break;
        const size_t label_start = start + kOpenMark.size();
        const size_t end = body.find(kCloseMark, label_start);
        if (end == std::string_view::npos) break;
        append(body.substr(position, start - position));
        const auto found = index.find(codes.Fold(body.substr(label_start, end - label_start)));
        if (found == index.end()) missing = true;
        char number[16];
        const auto result =
            std::to_chars(number, number + sizeof number, found == index.end() ? 0 : found->second);
        append(std::string_view(number, static_cast<size_t>(result.ptr - number)));
        position = end + kCloseMark.size();
    }
    append(body.substr(position));
    return missing;
}

// The script up to the scenes' string tables, in Shift-JIS. Precondition:
// every text of the settings encodes in Shift-JIS.
std::string ScriptHead(const Scenario& scenario, const CompileSettings& s) {
    std::string head;
    // Every quoted text goes through the escaping, also the names typed into
    // the project: the resource compiler reads 0x5C byte by byte, so an
    // unescaped 表紙.bmp or ソフト would lose its character or end the string.
    if (s.UseLargeIcon) head += LargeIconLine(EscapeBackslashBytes(s.LargeIconFile)) + "\r\n";
    head += SmallIconLine(EscapeBackslashBytes(s.SmallIconFile)) + "\r\n";
    if (s.UseTitlePicture)
        head += BitmapLine(3000, EscapeBackslashBytes(s.TitlePictureFile), s.BitmapMode) + "\r\n";
    head += FixedForms(s.ScenarioName);
    for (int32_t i = 1; i < scenario.NextPicture; ++i)
        head += BitmapLine(3000 + i, UnicodeToUtf8(scenario.Pictures[i]), s.BitmapMode) + "\r\n";
    for (int32_t i = 1; i < scenario.NextLayer; ++i)
        head += BitmapLine(3500 + i, UnicodeToUtf8(scenario.Layers[i]), s.BitmapMode) +
                " TRANSPARENT 255 0 255\r\n";
    head += "STRINGTABLE ID 4000 \"\" " + Quoted(std::to_string(scenario.SceneCount + 1)) + " " +
            QuotedSetting(s.ScenarioName) + " " + QuotedSetting(s.AuthorName) + " " +
            QuotedSetting(s.CreationDate) + " " + QuotedSetting(EscapeBackslashBytes(s.PalmName)) +
            " \r\n";
    return Utf8ToShiftJis(head).value_or(std::string());
}

// The opening of a scene's string table, before its items.
std::string SceneOpening(int32_t scene, int32_t item_count) {
    return "STRINGTABLE ID " + std::to_string(4000 + scene) + " \"\" \"" +
           std::to_string(item_count) + "\" ";
}

std::string FinalScene(const Scenario& scenario) {
    return "STRINGTABLE ID " + std::to_string(4001 + scenario.SceneCount) +
           " \"\" \"1\" \"#END\"\r\n";
}

}  // namespace

std::string ResolveLabelReferences(std::string_view body, const SceneIndex& index, bool& missing) {
    std::string result;
    result.reserve(body.size());
    missing = AppendResolved(body, index, [&result](std::string_view piece) { result += piece; });
    return result;
}

WrittenScript ScriptWriter::Write(const Scenario& scenario) const {
    std::ostringstream script;
    script << ScriptHead(scenario, settings_);
    const SceneIndex index = MakeSceneIndex(scenario);
    auto append = [&script](std::string_view piece) {
        script.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    };
    for (int32_t i = 1; i <= scenario.SceneCount; ++i) {
        script << SceneOpening(i, scenario.Scenes[i].ItemCount);
        const bool missing = AppendResolved(scenario.Body(i), index, append);
        script << "\r\n";
        if (missing) return WrittenScript{script.str(), i};
    }
    script << FinalScene(scenario);
    return WrittenScript{script.str(), 0};
}

// Each scene's line is written where the scene's room begins: a line never
// grows past the scene's items (a resolved reference is shorter than its
// mark), so writing stays behind reading and the script fits the buffer. The
// head goes into the room before the first scene when it fits there.
WrittenScript ScriptWriter::Take(Scenario& scenario) const {
    for (int32_t i = 1; i <= scenario.SceneCount; ++i) {
        const SceneEntry& scene = scenario.Scenes[i];
        if (scene.ItemsBegin < kSceneOpeningRoom ||
            SceneOpening(i, scene.ItemCount).size() + 2 > kSceneOpeningRoom) {
            return Write(scenario);  // a scenario not laid out by the reader
        }
    }
    const std::string head = ScriptHead(scenario, settings_);
    int32_t failed_scene = 0;
    std::string& items = scenario.Items;
    const bool head_first =
        scenario.SceneCount > 0 && head.size() + kSceneOpeningRoom <= scenario.Scenes[1].ItemsBegin;
    char* const data = items.data();
    size_t written = head_first ? head.size() : 0;
    auto append = [data, &written](std::string_view piece) {
        std::memmove(data + written, piece.data(), piece.size());
        written += piece.size();
    };
    const SceneIndex index = MakeSceneIndex(scenario);
    for (int32_t i = 1; i <= scenario.SceneCount; ++i) {
        const SceneEntry& scene = scenario.Scenes[i];
        append(SceneOpening(i, scene.ItemCount));
        const bool missing = AppendResolved(
            std::string_view(data + scene.ItemsBegin, scene.ItemsEnd - scene.ItemsBegin), index,
            append);
        append("\r\n");
        if (missing) {
            failed_scene = i;
            break;
        }
    }
    items.resize(written);
    const std::string end = failed_scene == 0 ? FinalScene(scenario) : std::string();
    if (head_first) {
        std::memcpy(items.data(), head.data(), head.size());
    } else {
        items.reserve(written + head.size() + end.size());
        items.insert(0, head);
    }
    items += end;
    WrittenScript script{std::move(items), failed_scene};
    items = std::string();
    for (SceneEntry& scene : scenario.Scenes) scene.ItemsBegin = scene.ItemsEnd = 0;
    return script;
}

}  // namespace kora
