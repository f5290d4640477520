#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kora::cli {

// The options one korac command takes and the file (or files) it names. Parse
// reads the arguments in order; the first mistake is a usage error (an
// unknown option with the nearest known names as a hint, an option without
// its value, a second file, no file) and makes Parse false.
class CommandOptions {
  public:
    // what: the file the command takes, as its messages name it ("source file").
    explicit CommandOptions(std::string what) : what_(std::move(what)) {}

    // An option followed by its value, stored in target.
    CommandOptions& Value(std::string name, std::string& target);
    // The same, remembering that the option was given at all.
    CommandOptions& Value(std::string name, std::optional<std::string>& target);
    // An option on its own: sets target to value.
    CommandOptions& Flag(std::string name, bool& target, bool value = true);

    bool Parse(const std::vector<std::string>& arguments, std::string& file) const;
    // The same for a command that takes one file or more, in their order.
    bool Parse(const std::vector<std::string>& arguments, std::vector<std::string>& files) const;

  private:
    bool ParseFiles(const std::vector<std::string>& arguments, std::vector<std::string>& files,
                    bool many) const;
    struct Option {
        std::string name;
        std::string* value = nullptr;
        std::optional<std::string>* optional_value = nullptr;
        bool* flag = nullptr;
        bool flag_value = true;
    };
    const Option* Find(const std::string& name) const;

    std::string what_;
    std::vector<Option> options_;
};

// The known names an unknown option was probably meant to be: those a typing
// slip or two away, else those that contain it. Empty when none is close.
std::vector<std::string> NearestOptionNames(const std::string& unknown,
                                            const std::vector<std::string>& known);

}  // namespace kora::cli
