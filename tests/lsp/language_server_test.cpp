// The server answers as the protocol says, never ends on a malformed
// message, and every feature reads the same findings and scenario as korac
// check.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "check/scenario_check.h"
#include "lsp/file_uri.h"
#include "lsp/language_server.h"
#include "platform/shift_jis.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "tests/support/bmp_file.h"
#include "tests/support/temp_folder.h"

namespace kora::lsp {
namespace {

using nlohmann::json;
using testing::TempFolder;
using testing::WriteFile;
using Clock = LanguageServer::Clock;

// A small story: a definition, three scenes, a jump to a missing label, a
// full-width "＃" and a mistyped command.
const char kStory[] =
    "#DEFINE 名前 ミナ\n"                          // 1
    ":はじめ\n"                                    // 2
    "[名前]は丘にいた。\n"                         // 3
    "#JUMP 丘\n"                                   // 4
    ":丘\n"                                        // 5
    "丘の上。\n"                                   // 6
    "#CHOICE2 どうする？ 行く 戻る はじめ 海辺\n"  // 7
    "＃JUMP はじめ\n"                              // 8
    "#JUMPP はじめ\n"                              // 9
    ":終わり\n"                                    // 10
    "#END\n";                                      // 11

// Runs a LanguageServer in memory against a Shift_JIS story saved in a temporary folder, and
// checks its protocol errors, debounced diagnostics and editor features. The fixture's callback
// appends every message the server sends to sent_. Request clears that list, sends a request with
// a fresh id and returns the reply whose id matches. Open sends the UTF-8 text an editor would
// hold, and Published returns the newest diagnostics from sent_. Every message goes in with the
// same now_, so the debounce timings are fixed and repeatable.
class ServerTest : public ::testing::Test {
  protected:
    // The callback is bound before the body runs. The story is saved to disk as Shift_JIS, while
    // Open later sends the same story as UTF-8.
    ServerTest() : server_([this](const json& message) { sent_.push_back(message); }) {
        source_ = folder_.Path("story.txt");
        uri_ = UriFromPath(source_);
        WriteFile(source_, *Utf8ToShiftJis(kStory));
    }

    void Send(const json& message) { server_.Handle(message, now_); }
    // Earlier output is cleared so that only this request's messages are searched. If nothing
    // carries the new id, the test fails and a null json comes back.
    json Request(const std::string& method, const json& params) {
        sent_.clear();
        Send(json{{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}});
        for (const json& m : sent_)
            if (m.contains("id") && m["id"] == id_) return m;
        ADD_FAILURE() << "no answer to " << method;
        return json();
    }
    // The root is the temporary folder, so the server can find project files and other sources
    // saved beside the story.
    void Initialize() { Request("initialize", json{{"rootUri", UriFromPath(folder_.Path())}}); }
    // Always version 1 for the fixture's uri. Sending it again with new text is how the completion
    // test swaps in a longer story.
    void Open(const std::string& text) {
        Send(json{{"jsonrpc", "2.0"},
                  {"method", "textDocument/didOpen"},
                  {"params",
                   {{"textDocument",
                     {{"uri", uri_}, {"languageId", "kora"}, {"version", 1}, {"text", text}}}}}});
    }
    json At(int line, int character) {
        return json{{"textDocument", {{"uri", uri_}}},
                    {"position", {{"line", line}, {"character", character}}}};
    }
    // The diagnostics last published for the story.
    json Published() const {
        // The search runs newest first, so a later publish replaces an earlier one. It returns
        // null when nothing was published, which is why callers check is_array.
        for (auto m = sent_.rbegin(); m != sent_.rend(); ++m)
            if (m->value("method", "") == "textDocument/publishDiagnostics")
                return (*m)["params"]["diagnostics"];
        return nullptr;
    }

    TempFolder folder_;
    std::string source_, uri_;
    std::vector<json> sent_;
    // Members are built in declaration order, so sent_ already exists when this server's callback
    // can first be called.
    LanguageServer server_;
    // A single fixed time for every message, so due times can be compared exactly.
    Clock::time_point now_ = Clock::now();
    int id_ = 0;
};

TEST_F(ServerTest, ProtocolErrorsAreAnsweredAndTheSessionGoesOn) {
    struct Case {
        const char* name;
        std::string body;
        int code;  // 0: no answer expected
    };
    // Before initialize, even a well-formed request is refused, with -32002.
    const Case before_initialize[] = {
        {"request before initialize", R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})", -32002},
    };
    for (const Case& c : before_initialize) {
        server_.HandleBody(c.body, now_);
        ASSERT_EQ(sent_.size(), 1u) << c.name;
        EXPECT_EQ(sent_[0]["error"]["code"], c.code) << c.name;
        sent_.clear();
    }
    Initialize();
    // The JSON-RPC codes: -32700 for text that does not parse, -32600 for a request of the wrong
    // shape, -32601 for an unknown method, -32602 for bad params.
    const Case cases[] = {
        {"not JSON", "{\"jsonrpc\":", -32700},
        {"not an object", "42", -32600},
        {"a batch", "[]", -32600},
        {"no method", R"({"jsonrpc":"2.0","id":3})", -32600},
        {"an id that is an object", R"({"jsonrpc":"2.0","id":{},"method":"x"})", -32600},
        {"unknown method", R"({"jsonrpc":"2.0","id":4,"method":"textDocument/nothing"})", -32601},
        {"params of the wrong type",
         R"({"jsonrpc":"2.0","id":5,"method":"textDocument/hover","params":{"textDocument":{"uri":7}}})",
         -32602},
        {"unknown notification", R"({"jsonrpc":"2.0","method":"$/whatever"})", 0},
        {"broken notification", R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":5})",
         0},
    };
    for (const Case& c : cases) {
        sent_.clear();
        server_.HandleBody(c.body, now_);
        // Notifications have no id, so even a broken one gets no error reply. Other messages may
        // still be sent.
        if (c.code == 0) {
            for (const json& m : sent_) EXPECT_FALSE(m.contains("error")) << c.name;
            continue;
        }
        ASSERT_EQ(sent_.size(), 1u) << c.name;
        EXPECT_EQ(sent_[0]["error"]["code"], c.code) << c.name;
    }
    // Still serving.
    Open(kStory);
    EXPECT_TRUE(Published().is_array());
    // A shutdown answered with a result, then exit, gives exit code 0.
    EXPECT_TRUE(Request("shutdown", nullptr).contains("result"));
    Send(json{{"jsonrpc", "2.0"}, {"method", "exit"}});
    EXPECT_TRUE(server_.ExitRequested());
    EXPECT_EQ(server_.ExitCode(), 0);
}

TEST_F(ServerTest, ChangesPublishOnceTheTypingPauses) {
    Initialize();
    Open(kStory);
    ASSERT_TRUE(Published().is_array());
    sent_.clear();
    Send(json{{"jsonrpc", "2.0"},
              {"method", "textDocument/didChange"},
              {"params",
               {{"textDocument", {{"uri", uri_}, {"version", 2}}},
                {"contentChanges", json::array({{{"range",
                                                  {{"start", {{"line", 3}, {"character", 6}}},
                                                   {"end", {{"line", 3}, {"character", 7}}}}},
                                                 {"text", "どこ"}}})}}}});
    // A change alone publishes nothing; it only schedules a publish.
    EXPECT_TRUE(sent_.empty());
    ASSERT_TRUE(server_.NextDue().has_value());
    EXPECT_EQ(*server_.NextDue(), now_ + LanguageServer::kDebounce);
    // One millisecond before the due time, nothing is published yet.
    server_.PublishDue(now_ + LanguageServer::kDebounce - std::chrono::milliseconds(1));
    EXPECT_TRUE(sent_.empty());
    server_.PublishDue(now_ + LanguageServer::kDebounce);
    const json diagnostics = Published();
    ASSERT_TRUE(diagnostics.is_array());
    const auto missing = std::count_if(diagnostics.begin(), diagnostics.end(), [](const json& d) {
        return d["code"] == "E-label-missing";
    });
    EXPECT_EQ(missing, 2);  // 海辺, and どこ now
    // Once published, nothing is left pending.
    EXPECT_FALSE(server_.NextDue().has_value());
}

TEST_F(ServerTest, ACharacterShiftJisCannotHoldIsFoundAtItsPlace) {
    Initialize();
    Open(std::string(kStory) + "😀と🍣\n");
    const json diagnostics = Published();
    std::vector<int> columns;
    for (const json& d : diagnostics)
        if (d["code"] == "E-not-shift-jis") {
            EXPECT_EQ(d["range"]["start"]["line"], 11);
            columns.push_back(d["range"]["start"]["character"]);
            EXPECT_EQ(d["range"]["end"]["character"].get<int>() - columns.back(), 2);
        }
    EXPECT_EQ(columns, (std::vector<int>{0, 3}));
}

TEST_F(ServerTest, FindingsAreThoseOfKoracCheckAndTheWindow) {
    // A project beside the source, with a picture that does not exist.
    InMemoryProjectFields fields;
    // The source path is absolute, and the icon named below is never written, which gives the
    // project a finding of its own.
    fields.SetText(TextField::SourceFile, source_);
    fields.SetText(TextField::OutputFile, "story.prc");
    fields.SetText(TextField::LargeIcon, "icon.bmp");
    WriteFile(source_ + ".krv", *EncodeProjectFile(fields));
    Initialize();
    Open(kStory);
    const json published = Published();

    using Finding = std::tuple<int, std::string, std::string>;  // line, code, message
    const auto of_report = [&](const CheckReport& report, const std::string& source_name) {
        std::vector<Finding> findings;
        for (const FileFinding& f : report.Findings) {
            const bool in_source = f.File == source_name;
            std::string message = f.Finding.Message;
            if (!f.Finding.Hint.empty()) message += "\n" + f.Finding.Hint;
            findings.emplace_back(in_source ? std::max(0, f.Finding.Place.Line - 1) : 0,
                                  f.Finding.Code, message);
        }
        std::sort(findings.begin(), findings.end());
        return findings;
    };
    // The server prefixes findings from the project file with "story.txt.krv: "; removing that
    // prefix makes them match the reports.
    std::vector<Finding> server;
    for (const json& d : published) {
        std::string message = d["message"];
        // Findings of other files name them first.
        if (message.rfind("story.txt.krv: ", 0) == 0) message.erase(0, 15);
        server.emplace_back(d["range"]["start"]["line"], d["code"], message);
    }
    std::sort(server.begin(), server.end());

    // The checks of the project, of the source and of the window's fields must each give exactly
    // the server's list.
    const std::vector<Finding> project = of_report(CheckProject(source_ + ".krv"), source_);
    const std::vector<Finding> source = of_report(CheckSource(source_), source_);
    const std::vector<Finding> window = of_report(CheckProjectFields(fields), "story.txt");
    EXPECT_EQ(server, project);
    EXPECT_EQ(server, source);
    EXPECT_EQ(server, window);
    EXPECT_GE(server.size(), 4u);  // the label, the sign, the command, the project's fields
}

TEST_F(ServerTest, AProjectFileIsCheckedAsTheEditorHoldsIt) {
    // Saved without an author; the editor's text has one.
    InMemoryProjectFields fields;
    fields.SetText(TextField::SourceFile, source_);
    fields.SetText(TextField::OutputFile, "story.prc");
    const std::string project = source_ + ".krv";
    WriteFile(project, *EncodeProjectFile(fields));
    fields.SetText(TextField::Author, "ミナ");
    // The project is encoded and then read back as UTF-8, which is the text an editor would hold
    // for it.
    const std::string text = *ShiftJisToUtf8(*EncodeProjectFile(fields));
    Initialize();
    Send(json{{"jsonrpc", "2.0"},
              {"method", "textDocument/didOpen"},
              {"params",
               {{"textDocument",
                 {{"uri", UriFromPath(project)},
                  {"languageId", "kora"},
                  {"version", 1},
                  {"text", text}}}}}});
    const auto has_author_finding = [](const std::vector<std::string>& messages) {
        return std::find(messages.begin(), messages.end(), "作者名を入力してください") !=
               messages.end();
    };
    std::vector<std::string> held, saved;
    // Published gives the newest publish, which here is the one for the project opened above.
    for (const json& d : Published()) held.push_back(d["message"]);
    for (const FileFinding& f : CheckProject(project).Findings)
        if (f.File == project) saved.push_back(f.Finding.Message);
    EXPECT_TRUE(has_author_finding(saved));
    EXPECT_FALSE(has_author_finding(held));
    // The editor's text differs from the saved file only in the author, so exactly one finding
    // goes away.
    EXPECT_EQ(held.size() + 1, saved.size());
}

TEST_F(ServerTest, WorkspaceSymbolsListTheScenesOfOpenAndSavedSources) {
    // Another project's source in the folder, not open in the editor.
    const std::string other = folder_.Path("other.txt");
    const auto save_other = [&](const char* story) { WriteFile(other, *Utf8ToShiftJis(story)); };
    // other.txt has a project of its own and is never opened, so its scenes can only come from the
    // saved file.
    save_other(":海辺\n波の音。\n#END\n");
    InMemoryProjectFields fields;
    fields.SetText(TextField::SourceFile, other);
    WriteFile(other + ".krv", *EncodeProjectFile(fields));
    Initialize();
    Open(kStory);
    const auto names = [&](const std::string& query) {
        std::vector<std::string> found;
        const json answer = Request("workspace/symbol", json{{"query", query}});
        EXPECT_TRUE(answer.contains("result")) << answer.dump();
        for (const json& symbol : answer["result"]) found.push_back(symbol["name"]);
        std::sort(found.begin(), found.end());
        return found;
    };
    using Names = std::vector<std::string>;
    // 海辺 comes from the unopened file; the other three come from the open story.
    EXPECT_EQ(names(""), (Names{"はじめ", "丘", "海辺", "終わり"}));
    EXPECT_EQ(names("海"), (Names{"海辺"}));
    // A saved change is seen; the file is read again only when its size or
    // time changed.
    save_other(":浜\n波の音。\n#END\n");
    // 浜 is one character where 海辺 was two, so the file's size changes and it is read again.
    EXPECT_EQ(names(""), (Names{"はじめ", "丘", "浜", "終わり"}));
    const auto time = std::filesystem::last_write_time(other);
    // 岸 has the same Shift_JIS size as 浜, and the old time is put back, so the server keeps the
    // scenes it already read.
    save_other(":岸\n波の音。\n#END\n");
    std::filesystem::last_write_time(other, time);
    EXPECT_EQ(names(""), (Names{"はじめ", "丘", "浜", "終わり"}));
}

TEST_F(ServerTest, DefinitionLeadsToTheLabelLineAndTheDefineLine) {
    Initialize();
    Open(kStory);
    struct Case {
        const char* name;
        int line, character;
        int expected_line;  // -1: no definition
    };
    // Positions, zero-based: (3,7) is just after the 丘 in "#JUMP 丘"; (6,22) is inside はじめ on the
    // CHOICE2 line; (2,2) is on 前 of [名前]; (6,26) is on 海辺, which no label defines.
    const Case cases[] = {
        {"JUMP argument", 3, 7, 4},  {"CHOICE2 label argument", 6, 22, 1},
        {"[NAME] in text", 2, 2, 0}, {"missing label", 6, 26, -1},
        {"plain text", 5, 1, -1},
    };
    for (const Case& c : cases) {
        const json answer = Request("textDocument/definition", At(c.line, c.character));
        ASSERT_TRUE(answer.contains("result")) << c.name << answer.dump();
        // The result is null exactly when no definition exists.
        ASSERT_EQ(answer["result"].is_null(), c.expected_line < 0) << c.name << answer.dump();
        if (c.expected_line < 0) {
            EXPECT_TRUE(answer["result"].is_null()) << c.name << answer.dump();
            continue;
        }
        EXPECT_EQ(answer["result"]["uri"], uri_) << c.name;
        EXPECT_EQ(answer["result"]["range"]["start"]["line"], c.expected_line) << c.name;
    }
}

TEST_F(ServerTest, RenameEditsEveryUseAndRefusesATakenName) {
    Initialize();
    Open(kStory);
    // (1,2) is inside the label はじめ on its own line.
    const json refs = Request("textDocument/references", At(1, 2))["result"];
    EXPECT_EQ(refs.size(), 2u);  // the label line and CHOICE2 (＃JUMP is text, #JUMPP unknown)
    json params = At(1, 2);
    params["newName"] = "丘";
    // The new name is already a label, so the rename is refused, and the error names it.
    const json refused = Request("textDocument/rename", params);
    ASSERT_TRUE(refused.contains("error"));
    EXPECT_NE(refused["error"]["message"].get<std::string>().find("丘"), std::string::npos);

    params["newName"] = "始まり";
    const json edits = Request("textDocument/rename", params)["result"]["changes"][uri_];
    std::vector<int> lines;
    for (const json& edit : edits) {
        EXPECT_EQ(edit["newText"], "始まり");
        lines.push_back(edit["range"]["start"]["line"]);
    }
    std::sort(lines.begin(), lines.end());
    // Only the label line and the CHOICE2 argument are edited, which matches the two references.
    EXPECT_EQ(lines, (std::vector<int>{1, 6}));

    json define = At(2, 2);
    define["newName"] = "主人公";
    const json define_edits = Request("textDocument/rename", define)["result"]["changes"][uri_];
    ASSERT_EQ(define_edits.size(), 2u);  // the #DEFINE line and "[名前]"
    // The name in "#DEFINE 名前" starts at character 8, just after "#DEFINE ". The test takes the
    // first edit to be that one.
    EXPECT_EQ(define_edits[0]["range"]["start"], (json{{"line", 0}, {"character", 8}}));
}

TEST_F(ServerTest, OutlineCompletionHoverAndFixes) {
    Initialize();
    Open(kStory);
    const json symbols = Request("textDocument/documentSymbol", At(0, 0))["result"];
    // One symbol for each of the three labels. The detail is the first text line of the scene.
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0]["name"], "はじめ");
    EXPECT_EQ(symbols[0]["detail"], "[名前]は丘にいた。");
    EXPECT_EQ(symbols[1]["range"]["start"]["line"], 4);
    EXPECT_EQ(symbols[1]["range"]["end"]["line"], 8);
    const json folds = Request("textDocument/foldingRange", At(0, 0))["result"];
    EXPECT_EQ(folds.size(), 3u);

    // Completion: commands under both names, labels after a jump, names in [ ].
    const auto labels = [&](int line, int character, const std::string& text) {
        std::string story = kStory;
        story += text + "\n";
        Open(story);
        std::vector<std::string> found;
        const json answer = Request("textDocument/completion", At(line, character));
        EXPECT_TRUE(answer.contains("result")) << answer.dump();
        for (const json& item : answer["result"]) found.push_back(item["label"]);
        return found;
    };
    // Character 1 is right after "#".
    const std::vector<std::string> commands = labels(11, 1, "#");
    EXPECT_NE(std::find(commands.begin(), commands.end(), "#JUMP"), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "#ジャンプ"), commands.end());
    EXPECT_EQ(commands.size(), 52u);  // 24 commands, and the layers' full-width names
    // Labels come in the order they appear in the story.
    EXPECT_EQ(labels(11, 6, "#JUMP "), (std::vector<std::string>{"はじめ", "丘", "終わり"}));
    EXPECT_EQ(labels(11, 1, "["), (std::vector<std::string>{"名前"}));

    // The completion calls left the longer text open; reopening the plain story makes the
    // diagnostics below match kStory's lines.
    Open(kStory);
    const json diagnostics = Published();
    const std::string hover =
        Request("textDocument/hover", At(3, 2))["result"]["contents"]["value"];
    // Hovering on a command gives its description.
    EXPECT_NE(hover.find("ラベルのシーンへ進みます"), std::string::npos);
    const std::string label_hover =
        Request("textDocument/hover", At(3, 7))["result"]["contents"]["value"];
    EXPECT_NE(label_hover.find("丘の上。"), std::string::npos);
    EXPECT_NE(label_hover.find(":はじめ"), std::string::npos);

    // Quick fixes for the findings of lines 8 and 9 and the missing label.
    for (const auto& [line, expected] :
         std::vector<std::pair<int, std::string>>{{7, "#"}, {8, "#JUMP"}, {6, "\n:海辺\n#END\n"}}) {
        // An empty range at the start of the line. The context carries only that line's
        // diagnostics, the way an editor would send them.
        json params = {{"textDocument", {{"uri", uri_}}},
                       {"range",
                        {{"start", {{"line", line}, {"character", 0}}},
                         {"end", {{"line", line}, {"character", 0}}}}}};
        params["context"]["diagnostics"] = json::array();
        for (const json& d : diagnostics)
            if (d["range"]["start"]["line"] == line) params["context"]["diagnostics"].push_back(d);
        std::vector<std::string> texts;
        const json answer = Request("textDocument/codeAction", params);
        for (const json& action : answer["result"])
            texts.push_back(action["edit"]["changes"][uri_][0]["newText"]);
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end())
            << line << answer.dump();
    }
}

TEST_F(ServerTest, HoverOnAPictureShowsItWithItsSizeAndDepth) {
    // A 160×160 BMP; the hover reports its size and depth.
    WriteFile(folder_.Path("bg.bmp"), testing::PlainBmp(160, 160));
    // An editor that shows images in hovers says so; others get the text.
    for (const bool pictures : {true, false}) {
        // Initializing again on the same server changes the option between passes.
        Request("initialize", json{{"rootUri", UriFromPath(folder_.Path())},
                                   {"initializationOptions", {{"hoverPictures", pictures}}}});
        // "#PICTURE " is 9 characters, so (1,11) falls inside bg.bmp.
        Open(":はじめ\n#PICTURE bg.bmp\n#END\n");
        const std::string hover =
            Request("textDocument/hover", At(1, 11))["result"]["contents"]["value"];
        EXPECT_NE(hover.find("160×160、24ビット"), std::string::npos) << hover;
        // The PNG's own first bytes, in Base64.
        EXPECT_EQ(hover.find("](data:image/png;base64,iVBORw0KGgo") != std::string::npos, pictures)
            << hover;
    }
}

TEST_F(ServerTest, ChosenSeveritiesApply) {
    // One warning is turned off and another is raised to an error. Severity 1 is Error in the
    // protocol.
    Request("initialize",
            json{{"initializationOptions",
                  {{"severity", {{"W-full-width-sign", "off"}, {"W-name-unknown", "error"}}}}}});
    // [無名] uses a name that is never defined, which gives one W-name-unknown.
    Open(std::string(kStory) + "[無名]\n");
    int full_width = 0, unknown_errors = 0;
    for (const json& d : Published()) {
        full_width += d["code"] == "W-full-width-sign";
        unknown_errors += d["code"] == "W-name-unknown" && d["severity"] == 1;
    }
    EXPECT_EQ(full_width, 0);
    EXPECT_EQ(unknown_errors, 1);
}

}  // namespace
}  // namespace kora::lsp
