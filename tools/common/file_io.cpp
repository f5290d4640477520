// The parts of the staged output that do not depend on the platform.
#include "file_io.h"

namespace kora::tools {

StagedFile::StagedFile(std::filesystem::path final_path, std::filesystem::path temp_path, int fd)
    : final_path_(std::move(final_path)), temp_path_(std::move(temp_path)), fd_(fd) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : final_path_(std::move(other.final_path_)),
      temp_path_(std::move(other.temp_path_)),
      fd_(other.fd_) {
    // The moved-from object keeps no descriptor and no temporary name, so its own Discard closes
    // and removes nothing.
    other.fd_ = -1;
    other.temp_path_.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        // The file this object was staging is closed and removed before the other's is taken over.
        Discard();
        final_path_ = std::move(other.final_path_);
        temp_path_ = std::move(other.temp_path_);
        fd_ = other.fd_;
        other.fd_ = -1;
        other.temp_path_.clear();
    }
    return *this;
}

StagedFile::~StagedFile() {
    Discard();
}

// If Write or Commit fails, the temporary file keeps its name in the StagedFile, whose destructor
// removes it, so the target stays as it was.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    auto staged = StagedFile::Create(path);
    if (!staged.IsOk()) return staged.GetError();
    if (Status written = staged.Value().Write(bytes); !written.IsOk()) return written;
    return staged.Value().Commit();
}

}  // namespace kora::tools
