/*
 * Implements the option parser that each korac command builds by chaining Value and Flag calls.
 * Each call stores a pointer to the caller's variable, so those variables must outlive Parse.
 * Parse walks the arguments once, writes each recognised option's value straight into its target,
 * collects the other words as files and stops at the first usage error. For an unknown option,
 * NearestOptionNames ranks the known names by edit distance and falls back to substring matches,
 * so the message can carry a suggestion.
 */
#include "cli/command_options.h"

#include <algorithm>

#include "cli/usage.h"
#include "platform/edit_distance.h"

namespace kora::cli {
namespace {

// Strips every leading dash, so '--werror' and '-werror' both compare as 'werror'. A name made
// only of dashes becomes empty, because the npos from find_first_not_of is clamped to the size.
std::string WithoutDashes(const std::string& name) {
    return name.substr(std::min(name.find_first_not_of('-'), name.size()));
}

}  // namespace

std::vector<std::string> NearestOptionNames(const std::string& unknown,
                                            const std::vector<std::string>& known) {
    const std::string word = WithoutDashes(unknown);
    // A one-letter word such as '-x' is close to too many names to suggest anything.
    if (word.size() < 2) return {};
    // A slip: at most one edit in a short name, two in a longer one.
    const size_t allowed = word.size() <= 4 ? 1 : 2;
    // best starts one past the limit, so the first name within the limit is always taken. Names
    // tying with the best distance are kept in the order of known.
    size_t best = allowed + 1;
    std::vector<std::string> nearest;
    for (const std::string& name : known) {
        const size_t distance = EditDistance<char>(word, WithoutDashes(name));
        // A name farther than the best so far is skipped. A name at an equal distance joins the
        // list, and a nearer one clears the list first.
        if (distance > allowed || distance > best) continue;
        if (distance < best) nearest.clear();
        best = distance;
        nearest.push_back(name);
    }
    if (!nearest.empty()) return nearest;
    // Substring fallback. Example: '--form' has 4 letters, so one edit is allowed, and it is two
    // edits from 'format'; 'format' contains 'form', so it is suggested here.
    for (const std::string& name : known)
        if (word.size() >= 3 && WithoutDashes(name).find(word) != std::string::npos)
            nearest.push_back(name);
    return nearest;
}

CommandOptions& CommandOptions::Value(std::string name, std::string& target) {
    options_.push_back(Option{std::move(name), &target, nullptr, nullptr, true});
    return *this;
}

CommandOptions& CommandOptions::Value(std::string name, std::optional<std::string>& target) {
    options_.push_back(Option{std::move(name), nullptr, &target, nullptr, true});
    return *this;
}

CommandOptions& CommandOptions::Flag(std::string name, bool& target, bool value) {
    options_.push_back(Option{std::move(name), nullptr, nullptr, &target, value});
    return *this;
}

const CommandOptions::Option* CommandOptions::Find(const std::string& name) const {
    for (const Option& option : options_)
        if (option.name == name) return &option;
    return nullptr;
}

bool CommandOptions::Parse(const std::vector<std::string>& arguments, std::string& file) const {
    std::vector<std::string> files;
    // With many false, ParseFiles fails both on a second file and on none, so files holds exactly
    // one element here.
    if (!ParseFiles(arguments, files, false)) return false;
    file = files.front();
    return true;
}

bool CommandOptions::Parse(const std::vector<std::string>& arguments,
                           std::vector<std::string>& files) const {
    return ParseFiles(arguments, files, true);
}

bool CommandOptions::ParseFiles(const std::vector<std::string>& arguments,
                                std::vector<std::string>& files, bool many) const {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Options match only by exact spelling. '--format=json' is not split, so it starts with a
        // dash and is reported as an unknown option.
        if (const Option* option = Find(argument)) {
            if (option->flag) {
                *option->flag = option->flag_value;
                continue;
            }
            std::string value;
            if (!TakeOptionValue(arguments, i, value)) return false;
            // Each Value option has exactly one of these two pointers set, as the two Value
            // overloads show, so value is moved only once.
            if (option->value) *option->value = std::move(value);
            if (option->optional_value) *option->optional_value = std::move(value);
        } else if (argument.size() > 1 && argument[0] == '-') {
            std::vector<std::string> known;
            for (const Option& o : options_) known.push_back(o.name);
            std::string message = "unknown option " + argument;
            const std::vector<std::string> nearest = NearestOptionNames(argument, known);
            for (size_t k = 0; k < nearest.size(); ++k)
                message += (k == 0 ? ", did you mean " : " or ") + nearest[k];
            UsageError(nearest.empty() ? message : message + "?");
            return false;
        } else if (many || files.empty()) {
            files.push_back(argument);
        } else {
            UsageError("more than one " + what_ + " given");
            return false;
        }
    }
    // A line made only of options still needs its file.
    if (files.empty()) {
        UsageError("no " + what_ + " given");
        return false;
    }
    return true;
}

}  // namespace kora::cli
