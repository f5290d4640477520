// The PRC builder: a small database byte for byte, the sort order, file
// names, dates, and the checks that keep a broken database from being written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"
#include "tests/tools/fake_script_host.h"
#include "tools/build_prc/build_database.h"
#include "tools/build_prc/palm_date.h"
#include "tools/build_prc/prc_builder.h"
#include "tools/build_prc/resource_file_name.h"

namespace kora::tools_test {
namespace {

namespace fs = std::filesystem;

TEST(PrcBuilder, SmallDatabaseByteForByte) {
    prc::PrcBuilder builder;
    // Added in the opposite order: the map is sorted, not command-line order.
    builder.Add({"tver", 1}, std::string("1.1.7\0", 6));
    builder.Add({"code", 1}, "CODE1...");
    prc::DatabaseHeader header;
    header.name = "Demo";
    header.creator = "DEMO";
    // The same value fills both date fields in the expected header.
    header.date = 0xE7436E19;
    // The header runs to byte 78. Two 10-byte entries and a two-byte gap put the first data at 78
    // + 20 + 2 = 100 (0x64). The 8 code bytes then put tver at 0x6C.
    EXPECT_EQ(ToHex(builder.Finish(header)), ToHex(Hex(R"(
        44656D6F 00000000 00000000 00000000 00000000 00000000 00000000 00000000
        0001 0001  E7436E19 E7436E19  00000000 00000000  00000000 00000000
        6170706C 44454D4F  00000000 00000000 0002
        636F6465 0001 00000064
        74766572 0001 0000006C
        0000
        434F4445312E2E2E
        312E312E3700)")));
}

TEST(PrcBuilder, SortsByUnsignedTypeBytesThenIdAndPacksOddLengths) {
    prc::PrcBuilder builder;
    builder.Add({"tver", 1}, "abc");
    builder.Add({"tSTL", 4001}, "x");
    builder.Add({"tSTL", 4000}, "yy");
    builder.Add({"code", 1}, "c");
    builder.Add({"Talt", 1501}, "a");
    builder.Add({"\xE9xyz", 1}, "h");  // a high byte sorts after every letter
    builder.Add({"Tbmp", 3000}, "b");
    // A second add of an existing type and ID returns false, and the first data is kept, since
    // "second" is absent from the data checked below.
    EXPECT_FALSE(builder.Add({"Talt", 1501}, "second"));
    const std::string prc = builder.Finish({});
    const size_t count = 7;
    std::vector<std::string> order;
    for (size_t i = 0; i < count; ++i) {
        // Each 10-byte entry holds 4 type bytes, a 2-byte ID and a 4-byte offset, starting at 78.
        const std::string entry = prc.substr(78 + 10 * i, 10);
        order.push_back(entry.substr(0, 4) + "#" + ToHex(entry.substr(4, 2)) + "@" +
                        ToHex(entry.substr(6, 4)));
    }
    // Data starts at 80 + 10n = 150 (0x96) and runs on with no padding.
    EXPECT_EQ(order, (std::vector<std::string>{"Talt#05 DD@00 00 00 96", "Tbmp#0B B8@00 00 00 97",
                                               "code#00 01@00 00 00 98", "tSTL#0F A0@00 00 00 99",
                                               "tSTL#0F A1@00 00 00 9B", "tver#00 01@00 00 00 9C",
                                               "\xE9xyz#00 01@00 00 00 9F"}));
    // The data runs in entry order with no padding: a, b, c, yy, x, abc, h. This matches offsets
    // 0x96, 0x97, 0x98, 0x99, 0x9B, 0x9C and 0x9F.
    EXPECT_EQ(prc.substr(0x96), "abcyyxabch");
}

struct NameCase {
    const char* file;
    const char* type;  // nullptr: refused
    int id;
};

TEST(ResourceFileName, FourCharactersAndFourHexDigitsBeforeTheFirstDot) {
    // The accepted names show that directories are stripped, that hex digits and the extension may
    // be in either case, and that only the text before the first dot counts. The refused names
    // show that exactly four hex digits are required: "003e8" has five, and "-001" and "00zz" are
    // not hex.
    const NameCase cases[] = {
        {"tFRM03e8.bin", "tFRM", 1000},
        {"code0001.grc", "code", 1},
        {"out/Tbmp0BB8.extra.bin", "Tbmp", 3000},
        {"tAIBffff.BIN", "tAIB", 65535},
        {"tSTL00zz.bin", nullptr, 0},
        {"abc.bin", nullptr, 0},
        {"ab.c.bin", nullptr, 0},
        {"FOO.BIN", nullptr, 0},
        {"tSTL-001.bin", nullptr, 0},
        {"tFRM003e8.bin", nullptr, 0},
    };
    for (const NameCase& c : cases) {
        auto key = prc::ResourceKeyFromFileName(c.file);
        if (c.type == nullptr) {
            ASSERT_FALSE(key.IsOk()) << c.file;
            continue;
        }
        ASSERT_TRUE(key.IsOk()) << c.file;
        EXPECT_EQ(key.Value().type, c.type) << c.file;
        EXPECT_EQ(key.Value().id, c.id) << c.file;
    }
    // The message names only the base name, without its directory.
    EXPECT_EQ(prc::ResourceKeyFromFileName("dir/abc.bin").GetError().message,
              "cannot tell the resource type and ID from the file name 'abc.bin' (expected four "
              "characters and four hexadecimal digits, as in tFRM03e8.bin)");
}

TEST(DatabaseDate, SourceDateEpochIsCountedFrom1904) {
    // The value 1797110935 + 2082844800 gives 3879955735, which is 0xE7436D17.
    EXPECT_EQ(prc::DatabaseDate("1797110935", 0).Value(), 0xE7436D17u);  // 2026-12-12 21:28:55
    // When an epoch text is given, the clock argument is ignored: "0" maps to the offset alone.
    EXPECT_EQ(prc::DatabaseDate("0", 123).Value(), 2082844800u);
    for (const char* bad : {"", "12a", "-5", " 1"}) {
        EXPECT_EQ(prc::DatabaseDate(bad, 0).GetError().message,
                  "SOURCE_DATE_EPOCH must be a number of seconds, not '" + std::string(bad) + "'");
    }
    // The value 2212122496 + 2082844800 is exactly 2^32, one past the largest value 32 bits hold.
    EXPECT_EQ(prc::DatabaseDate("2212122496", 0).GetError().message,
              "SOURCE_DATE_EPOCH is outside the dates Palm OS can hold (1904 to 2040)");
}

TEST(DatabaseDate, WithoutSourceDateEpochTheLocalClockCounts) {
    {
        const kora::testing::EnvironmentGuard zone("TZ", "JST-9");
        tzset();
        // In POSIX form, "JST-9" means nine hours ahead of UTC, so local time adds 9 * 3600
        // seconds to the same clock value.
        EXPECT_EQ(prc::DatabaseDate(std::nullopt, 1797110935).Value(), 0xE7436D17u + 9 * 3600);
    }
    // Runs after the guard has restored TZ, so that later tests use the original zone again.
    tzset();
}

class BuildDatabaseTest : public ::testing::Test {
  protected:
    std::string Put(const std::string& name, const std::string& bytes) {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::string Output() const { return (folder_ / "out.prc").string(); }
    std::string ReadOutput() const {
        std::ifstream in(Output(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    tools::Status Build(prc::BuildPrcCommand command) {
        command.output_path = Output();
        // A fixed clock value keeps the output deterministic, and the lambda collects warnings so
        // tests can compare them exactly.
        return prc::BuildDatabase(command, 0x12345678,
                                  [this](const std::string& w) { warnings_.push_back(w); });
    }
    size_t FilesInFolder() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {}));
    }

    kora::testing::TempFolder temp_;
    // FilesInFolder counts the entries of this folder, so tests expect it to hold only the files
    // they put there.
    const fs::path folder_ = fs::path(temp_.Path()).parent_path();
    std::vector<std::string> warnings_;
};

TEST_F(BuildDatabaseTest, FirstFileOfATypeAndIdWinsWithAWarning) {
    const std::string first = Put("tver0001.bin", "one");
    fs::create_directories(folder_ / "other");
    const std::string second = Put("other/tver0001.bin", "two");
    const std::string code = Put("code0001.grc", "");
    ASSERT_TRUE(Build({"", "Name", "CRID", "appl", {first, second, code}}).IsOk());
    EXPECT_EQ(warnings_, (std::vector<std::string>{"resource 'tver' #1 already obtained from '" +
                                                   first + "'; '" + second + "' ignored"}));
    const std::string prc = ReadOutput();
    // The size holds two entries, the gap, and the three bytes of "one". The code resource adds no
    // bytes.
    ASSERT_EQ(prc.size(), 78u + 20 + 2 + 3);
    EXPECT_EQ(prc.substr(prc.size() - 3), "one");
    // The empty code resource sits at the same offset as the next one.
    EXPECT_EQ(ToHex(prc.substr(78 + 6, 4)), ToHex(prc.substr(88 + 6, 4)));
}

TEST_F(BuildDatabaseTest, DataDatabaseWithoutCodeHasNoWarningButAnApplicationDoes) {
    const std::string version = Put("tver0001.bin", "1");
    ASSERT_TRUE(Build({"", "Name", "krTm", "krLt", {version}}).IsOk());
    EXPECT_TRUE(warnings_.empty());
    // The warnings accumulate across both builds, so the single expected warning comes from the
    // second build, whose type is appl.
    ASSERT_TRUE(Build({"", "Name", "krTm", "appl", {version}}).IsOk());
    EXPECT_EQ(warnings_, (std::vector<std::string>{
                             "no resource 'code' #1: the application has no code (add the "
                             "player's .grc files)"}));
}

struct RefusedCase {
    const char* name;
    std::string database_name;
    std::string input;
    std::string message;
};

TEST_F(BuildDatabaseTest, RefusalsLeaveTheOldOutputUntouched) {
    Put("out.prc", "previous");
    const std::string good = Put("tver0001.bin", "1");
    const std::string bad_name = Put("version.bin", "1");
    const std::string other = Put("tver0001.txt", "1");
    const RefusedCase cases[] = {
        {"name of 32 bytes", std::string(32, 'N'), good,
         "the database name '" + std::string(32, 'N') + "' is 32 bytes; at most 31 fit"},
        {"empty name", "", good, "the database name is empty"},
        {"file name", "Name", bad_name,
         bad_name +
             ": cannot tell the resource type and ID from the file name 'version.bin' (expected "
             "four characters and four hexadecimal digits, as in tFRM03e8.bin)"},
        {"extension", "Name", other, other + ": only resource files (.bin, .grc) can be added"},
        {"missing file", "Name", (folder_ / "tver0002.bin").string(),
         "cannot open " + (folder_ / "tver0002.bin").string() + ": No such file or directory"},
    };
    for (const RefusedCase& c : cases) {
        tools::Status status = Build({"", c.database_name, "CRID", "appl", {c.input}});
        ASSERT_FALSE(status.IsOk()) << c.name;
        EXPECT_EQ(status.GetError().message, c.message) << c.name;
        // Each refusal must happen before out.prc is replaced, so the old contents survive every
        // case.
        EXPECT_EQ(ReadOutput(), "previous") << c.name;
    }
    // The four files are out.prc, tver0001.bin, version.bin and tver0001.txt.
    EXPECT_EQ(FilesInFolder(), 4u);  // no temporary file left behind
}

TEST_F(BuildDatabaseTest, NameOf31BytesFillsTheFieldUpToItsZero) {
    const std::string code = Put("code0001.grc", "x");
    ASSERT_TRUE(Build({"", std::string(31, 'N'), "AB", "appl", {code}}).IsOk());
    const std::string prc = ReadOutput();
    EXPECT_EQ(prc.substr(0, 32), std::string(31, 'N') + std::string(1, '\0'));
    // Bytes 60 to 67 hold the type and then the creator. The two-byte creator "AB" is padded with
    // two zeros, which causes the warning below.
    EXPECT_EQ(ToHex(prc.substr(60, 8)), "61 70 70 6C 41 42 00 00");
    EXPECT_EQ(
        warnings_,
        (std::vector<std::string>{"creator ID 'AB' is not four bytes; padded with zero bytes"}));
}

}  // namespace
}  // namespace kora::tools_test
