/*
 * Test helpers that run the script reader against an in-memory host and convert bytes to and from
 * hexadecimal text. FakeScriptHost serves picture files from its pictures map, records each
 * warning as "line: message", and appends every resource it is given, in the order it is given.
 * Compile fills the pictures map before calling pilrc::ReadScript, so the reader's picture
 * requests are served from it, and it returns the status together with the host. Hex and ToHex let
 * tests write expected bytes readably and print mismatches as spaced uppercase pairs.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/pilrc/script_reader.h"

namespace kora::tools_test {

// Pictures from memory, resources and warnings collected in order.
class FakeScriptHost : public pilrc::ScriptHost {
  public:
    std::map<std::string, std::string> pictures;
    std::vector<pilrc::Resource> resources;
    std::vector<std::string> warnings;

    // A name that is not a key of pictures gives the error "cannot open <name>", which the
    // script-error tests expect word for word.
    tools::Result<std::string> ReadPictureFile(std::string_view name) override {
        auto found = pictures.find(std::string(name));
        if (found == pictures.end()) return tools::Error{"cannot open " + std::string(name)};
        return found->second;
    }
    // The line number comes first, so two warnings with the same text on different lines stay
    // distinguishable in comparisons.
    void Warn(int line, std::string_view message) override {
        warnings.push_back(std::to_string(line) + ": " + std::string(message));
    }
    // The trailing int is ignored, and every resource is accepted, duplicates included, so checks
    // for twice-defined resources must come from the reader itself.
    tools::Status AddResource(pilrc::Resource resource, int) override {
        resources.push_back(std::move(resource));
        return tools::Status::Ok();
    }

    // The data of the only resource of that type and ID, or "" if none.
    std::string Data(const std::string& type, uint16_t id) const {
        std::string data;
        for (const pilrc::Resource& r : resources) {
            // There is no early return, so if several resources match, the last one added wins.
            if (r.type == type && r.id == id) data = r.data;
        }
        return data;
    }
};

struct Compiled {
    tools::Status status;
    FakeScriptHost host;
};

// The active language list is always {"JAPAN"}, so TRANSLATION blocks for that language apply in
// every compile made here. The japanese flag only chooses the reader's japanese option.
inline Compiled Compile(std::string_view script, bool japanese = true,
                        std::map<std::string, std::string> pictures = {}) {
    Compiled compiled;
    // The pictures must be in place before ReadScript runs, because the reader asks for picture
    // files while it reads.
    compiled.host.pictures = std::move(pictures);
    pilrc::ScriptOptions options;
    options.japanese = japanese;
    options.languages = {"JAPAN"};
    compiled.status = pilrc::ReadScript(script, options, compiled.host);
    return compiled;
}

// Bytes from a string of hexadecimal digits; blanks and '|' are ignored.
inline std::string Hex(std::string_view digits) {
    std::string out;
    int high = -1;
    for (char c : digits) {
        int value = -1;
        if (c >= '0' && c <= '9') value = c - '0';
        if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
        // Every character that is not a hexadecimal digit is skipped, not only blanks and '|', so
        // newlines and indentation in raw-string tables need no care.
        if (value < 0) continue;
        if (high < 0) {
            high = value;
        } else {
            // The high nibble comes first, so "4 1" gives the byte 0x41. A final unpaired digit is
            // dropped.
            out.push_back(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    return out;
}

// Bytes as spaced hexadecimal, for readable failure messages.
inline std::string ToHex(std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // A separator goes before every pair except the first, so "AB" becomes "41 42", with no
        // trailing blank.
        if (!out.empty()) out.push_back(' ');
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

}  // namespace kora::tools_test
