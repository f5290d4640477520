/*
 * Lays out the resources kept in a sorted map as a PRC image. HeaderAndMap writes the header, one
 * map entry per resource and the gap. The data is then appended in that same map order, so each
 * entry's offset points at its own bytes.
 */
#include "tools/build_prc/prc_builder.h"

#include "tools/common/byte_writer.h"

namespace kora::prc {

namespace {

constexpr size_t kHeaderSize = 78;
constexpr size_t kMapEntrySize = 10;
constexpr size_t kGapSize = 2;

// Writes exactly `size` bytes: longer text is cut and shorter text is padded with zeros.
void AppendFixed(tools::ByteWriter& out, std::string_view text, size_t size) {
    const std::string_view kept = text.substr(0, size);
    out.AppendBytes(kept);
    out.AppendZeros(size - kept.size());
}

}  // namespace

bool PrcBuilder::Add(ResourceKey key, std::string data) {
    // try_emplace leaves an existing entry untouched and reports false for a duplicate type and
    // ID.
    return resources_.try_emplace(std::move(key), std::move(data)).second;
}

std::string PrcBuilder::Finish(const DatabaseHeader& header) const {
    std::string database = HeaderAndMap(header);
    ForEachData([&database](const std::string& data) { database += data; });
    return database;
}

std::string PrcBuilder::HeaderAndMap(const DatabaseHeader& header) const {
    tools::ByteWriter out;
    AppendFixed(out, header.name, kDatabaseNameSize);
    out.AppendU16(header.attributes);
    out.AppendU16(header.version);
    out.AppendU32(header.date);  // created
    out.AppendU32(header.date);  // modified
    out.AppendU32(0);            // last backup
    out.AppendU32(0);            // modification number
    out.AppendU32(0);            // app info
    out.AppendU32(0);            // sort info
    AppendFixed(out, header.type, 4);
    AppendFixed(out, header.creator, 4);
    out.AppendU32(0);  // unique ID seed
    out.AppendU32(0);  // next record list
    out.AppendU16(static_cast<uint32_t>(resources_.size()));

    // Data starts after the header, the map and the gap. With two resources, the first offset is
    // 78 + 20 + 2 = 100, and each later offset adds the previous data's size.
    size_t offset = kHeaderSize + kMapEntrySize * resources_.size() + kGapSize;
    for (const auto& [key, data] : resources_) {
        AppendFixed(out, key.type, 4);
        out.AppendU16(key.id);
        out.AppendU32(static_cast<uint32_t>(offset));
        offset += data.size();
    }
    out.AppendZeros(kGapSize);
    return out.Take();
}

}  // namespace kora::prc
