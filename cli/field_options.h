/*
 * Gathers the project fields shared by korac new and korac translate. AddTo registers each field
 * on the caller's CommandOptions, which writes parsed values straight into this struct, so the
 * struct must outlive the Parse call.
 */
#pragma once

#include <string>

#include "cli/command_options.h"

namespace kora::cli {

// The project fields korac new and korac translate both take as options.
struct FieldOptions {
    std::string scenario_name, author, date, palm_name;
    std::string large_icon, small_icon, title_picture;
    // Both flags are only ever set to true and stay false when absent.
    bool vertical = false;
    bool color16 = false;

    CommandOptions& AddTo(CommandOptions& options) {
        return options.Value("--scenario-name", scenario_name)
            .Value("--author", author)
            .Value("--date", date)
            .Value("--palm-name", palm_name)
            .Value("--large-icon", large_icon)
            .Value("--small-icon", small_icon)
            .Value("--title-picture", title_picture)
            .Flag("--vertical", vertical)
            .Flag("--color16", color16);
    }
};

}  // namespace kora::cli
