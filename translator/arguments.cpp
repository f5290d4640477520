/*
 * Reads scenario arguments with definitions applied, and records new definitions. ArgumentBytes
 * cuts one argument out with RawArgument and passes it through SubstituteDefinitions, which looks
 * names up through FindDefinition. AddDefinition stores each definition under the next index in
 * two parallel tables, decoded characters and bytes, and also in a case-folded name index and a
 * per-length flag that FindDefinition checks first. A definition's own name and value are read
 * through ArgumentBytes, so earlier definitions are already expanded in them.
 */
#include "translator/argument_split.h"
#include "translator/scenario_reader.h"

namespace kora {

std::u32string ScenarioReader::Characters(std::string_view sjis) const {
    return codes_.Decode(sjis);
}

std::string ScenarioReader::ArgumentBytes(std::string_view tail, int n) const {
    return SubstituteDefinitions(RawArgument(tail, n));
}

// Follows definitions forwards in table order: entry j replaces the text when
// its name matches, and the next comparison starts at entry j + 1. Names are
// unique without regard to case, so one lookup finds the only candidate.
std::string ScenarioReader::SubstituteDefinitions(std::string text) const {
    if (define_index_.empty()) return text;
    // Indexes start at 1, so the first lookup may take any entry. Each step moves next_entry past
    // the entry used, so the loop ends within as many steps as there are entries. Example: entry 1
    // A=B and entry 2 B=C turn "A" into "C"; with the entries swapped, "A" stops at "B".
    int32_t next_entry = 1;
    while (true) {
        auto found = FindDefinition(text);
        if (found == define_index_.end() || found->second < next_entry) return text;
        text = definitions_[found->second].Value;
        next_entry = found->second + 1;
    }
}

std::unordered_map<std::string, int32_t>::const_iterator ScenarioReader::FindDefinition(
    std::string_view text) const {
    // Rejects without folding or hashing when no name of the text's byte length was ever added.
    if (text.size() >= name_lengths_.size() || !name_lengths_[text.size()])
        return define_index_.end();
    return define_index_.find(codes_.Fold(text));
}

bool ScenarioReader::HasArgument(std::string_view tail, int n) const {
    // A negative argument number counts as present; otherwise an argument that expands to an empty
    // value counts as absent.
    if (n < 0) return true;
    return !ArgumentBytes(tail, n).empty();
}

int16_t ScenarioReader::AddDefinition(std::string_view line) {
    std::string name = ArgumentBytes(line, 1);
    std::string value = ArgumentBytes(line, 2);
    // Index 0 stays unused, so the first definition gets index 1, where SubstituteDefinitions
    // starts.
    if (NextDefine == 0) NextDefine = 1;
    std::string folded = codes_.Fold(name);
    auto found = define_index_.find(folded);
    // A name already defined, in any case, or a full table sets the error and adds nothing; the
    // caller gets the existing index or -1.
    if (found != define_index_.end() || NextDefine > kMaxDefinitions) {
        ErrorRisen = kDefinitionRefused;
        return found != define_index_.end() ? static_cast<int16_t>(found->second) : -1;
    }
    const int32_t index = NextDefine;
    // Both tables grow to the same size, so one index reaches both forms of a definition.
    DefineTable.resize(index + 1);
    DefineTable[index] = DefineEntry{Characters(name), Characters(value)};
    definitions_.resize(index + 1);
    definitions_[index] = Definition{value, CountCharacters(value)};
    if (name_lengths_.size() <= folded.size()) name_lengths_.resize(folded.size() + 1);
    name_lengths_[folded.size()] = true;
    define_index_.emplace(std::move(folded), index);
    ++NextDefine;
    return static_cast<int16_t>(index);
}

}  // namespace kora
