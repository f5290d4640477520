// Measures the language server on a 10 MB, 1,850-scene story: after an edit
// in the middle, how long until its diagnostics are published as the text the
// server writes out (the pause the server waits for the typing to stop is not
// counted), against the floor of the same run: the iconv command encoding the
// editor's text to Shift-JIS into a file, which no analysis of that text can
// avoid. Rounds alternate the two; the report gives the median of each and of
// their pairwise ratios. The memory the open document costs is its growth of
// the resident set, divided by the size of the text the editor sent, once
// opened and again after the edits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lsp/file_uri.h"
#include "lsp/language_server.h"
#include "tests/support/bmp_file.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// About 5.5 KB per scene, every command in each.
std::string GenerateStory() {
    const std::string text =
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした"
        "所でニャーニャー泣いていた事だけは記憶している。";
    const char* commands[] = {
        "#二択選択肢 問い 左 右 s1 s2",
        "#CHOICE 問い a b c s1 s2 s3",
        "#FLAGDIV 1 2",
        "#FLAGMLP 1 2",
        "#FLAGMIN 1 2",
        "#FLAGADD 1 2",
        "#FLAGCOMPARE 1 2 3",
        "#FLAGJUMP 1 2 s1",
        "#JUMP s2",
        "#PICTURE bg.bmp",
        "#SETFLAG 1 2",
        "#CLS",
        "#END",
        "#ERASEPAINT",
        "#LAYER2 fg.bmp 1 2",
        "#LAYER1 fg.bmp 1 2 3",
        "#PAINT ff 80 0",
        "#ERASELAYER2",
        "#ERASELAYER1 2",
        "#RND 1 \" 6 \"",
        "#GOSUB s3",
        "#RETURN",
        "#WAITFORTAP",
        "#JUMPINRECT 0 0 80 80 s1",
        "[hero]は言った。",
    };
    std::string story = "#define hero 主人公\r\n";
    for (int scene = 1; scene <= 1850; ++scene) {
        story += ":s" + std::to_string(scene) + "\r\n";
        for (const char* command : commands) story += std::string(command) + "\r\n";
        for (int i = 0; i < 36; ++i) story += text + "\r\n";
    }
    return story;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    kora::testing::TempFolder folder;
    const std::string source = folder.Path("story.txt");
    const std::string utf8_file = folder.Path("story.utf8");
    kora::testing::WriteFile(folder.Path("bg.bmp"), kora::testing::PlainBmp(160, 160));
    kora::testing::WriteFile(folder.Path("fg.bmp"), kora::testing::PlainBmp(40, 40));
    const std::string story = GenerateStory();
    kora::testing::WriteFile(utf8_file, story);
    const std::string uri = kora::lsp::UriFromPath(source);

    size_t published = 0;
    size_t published_bytes = 0;
    // Each message is made into the text the server writes out, as its loop does.
    kora::lsp::LanguageServer server([&](const json& message) {
        const std::string text =
            message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (message.value("method", "") != "textDocument/publishDiagnostics") return;
        ++published;
        published_bytes = text.size();
    });
    auto now = Clock::now();
    server.Handle(
        json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}},
        now);
    const long before = ResidentKilobytes();
    server.Handle(
        json{{"jsonrpc", "2.0"},
             {"method", "textDocument/didOpen"},
             {"params",
              {{"textDocument",
                {{"uri", uri}, {"languageId", "kora"}, {"version", 1}, {"text", story}}}}}},
        now);
    const long after = ResidentKilobytes();

    const int middle_line = 1850 * 63 / 2;
    std::vector<double> server_ms, floor_ms, ratios;
    for (int round = 0; round < 9; ++round) {
        // An edit: one character typed in the middle of the story.
        const auto start = Clock::now();
        server.Handle(json{{"jsonrpc", "2.0"},
                           {"method", "textDocument/didChange"},
                           {"params",
                            {{"textDocument", {{"uri", uri}, {"version", round + 2}}},
                             {"contentChanges",
                              json::array({{{"range",
                                             {{"start", {{"line", middle_line}, {"character", 0}}},
                                              {"end", {{"line", middle_line}, {"character", 0}}}}},
                                            {"text", "あ"}}})}}}},
                      start);
        const size_t published_before = published;
        server.PublishDue(*server.NextDue());
        const double took = Milliseconds(Clock::now() - start);
        if (published != published_before + 1) return 1;

        const auto floor_start = Clock::now();
        const std::string command =
            "iconv -f UTF-8 -t CP932 '" + utf8_file + "' > '" + folder.Path("story.sjis") + "'";
        if (std::system(command.c_str()) != 0) return 1;
        const double floor = Milliseconds(Clock::now() - floor_start);
        server_ms.push_back(took);
        floor_ms.push_back(floor);
        ratios.push_back(took / floor);
    }
    const long edited = ResidentKilobytes();
    std::printf("story             %8.1f MB UTF-8, 1850 scenes, %d lines\n", story.size() / 1e6,
                1850 * 63 + 1);
    std::printf("diagnostics       %8.1f KB of JSON on each edit\n", published_bytes / 1e3);
    std::printf("edit to publish   %8.1f ms (median of 9; the %lld ms pause not counted)\n",
                Median(server_ms),
                static_cast<long long>(kora::lsp::LanguageServer::kDebounce.count()));
    std::printf("iconv floor       %8.1f ms\n", Median(floor_ms));
    std::printf("ratio             %8.2f (median of pairwise ratios)\n", Median(ratios));
    std::printf("open document     %8.1f MB resident, %.2f x the text\n", (after - before) / 1e3,
                (after - before) * 1e3 / story.size());
    std::printf("after the edits   %8.1f MB resident, %.2f x the text\n", (edited - before) / 1e3,
                (edited - before) * 1e3 / story.size());
    return 0;
}
