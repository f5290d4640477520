#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/build_prc/resource_file_name.h"

namespace kora::prc {

struct DatabaseHeader {
    // At most 31 bytes, so that the 32-byte name field keeps its zero.
    std::string name;
    std::string type = "appl";
    std::string creator;
    // Seconds since 1904-01-01, used for both creation and modification.
    uint32_t date = 0;
    uint16_t attributes = 0x0001;  // resource database
    uint16_t version = 1;
};

// Collects resources and lays them out as a Palm OS resource database: the
// 78-byte header, the resource map sorted by type bytes and then ID, two zero
// bytes, and the data back to back.
class PrcBuilder {
  public:
    // False, and nothing changes, when that type and ID are already there.
    bool Add(ResourceKey key, std::string data);
    bool Contains(const ResourceKey& key) const { return resources_.count(key) != 0; }
    size_t Count() const { return resources_.size(); }
    std::string Finish(const DatabaseHeader& header) const;
    // The same in parts, so that a large database can be written without a
    // second copy of its data: the header with the resource map and gap,
    // then each resource's data in map order.
    std::string HeaderAndMap(const DatabaseHeader& header) const;
    template <typename Visit>
    void ForEachData(Visit visit) const {
        for (const auto& [key, data] : resources_) visit(data);
    }

  private:
    // std::string compares as unsigned bytes (char_traits<char>::lt), the
    // order Palm OS expects: 'Talt' before 'code' before 'tAIB'.
    std::map<ResourceKey, std::string> resources_;
};

inline constexpr size_t kDatabaseNameSize = 32;

}  // namespace kora::prc
