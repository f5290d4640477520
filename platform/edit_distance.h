#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace kora {

// The Levenshtein distance between two texts: how many insertions, deletions
// and replacements of one element turn one into the other. Used to find the
// name a person probably meant.
template <typename Char>
size_t EditDistance(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace kora
