/*
 * Writes a file under a staged name and puts it at its final path only on Commit. Create opens the
 * staged file, Write and FlushToDisk fill it, and Commit closes it and moves it into place.
 * Discard, which also runs from the destructor, from move assignment and from a new Create, closes
 * and removes whatever is still staged. A move hands over the staged path and the open file,
 * leaving the source with nothing to remove.
 */
#include "platform/staged_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/native_file.h"

namespace kora {

StagedFile::StagedFile(StagedFile&& other) noexcept
    : final_path_(std::move(other.final_path_)),
      staged_path_(std::exchange(other.staged_path_, {})),
      file_(std::exchange(other.file_, nullptr)) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        // The old staged file is removed before another is taken over, so assignment does not
        // leave it behind.
        Discard();
        final_path_ = std::move(other.final_path_);
        staged_path_ = std::exchange(other.staged_path_, {});
        file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
}

StagedFile::~StagedFile() {
    Discard();
}

FileStatus StagedFile::Failed(int error_number) const {
    return FileStatus::Failed(final_path_, std::strerror(error_number), FileStep::kWrite);
}

FileStatus StagedFile::Create(const std::string& final_path) {
    Discard();
    final_path_ = final_path;
    file_ = CreateStagedFile(final_path, staged_path_);
    // errno is read right after the call that failed, before anything else can change it.
    if (file_ == nullptr) return Failed(errno);
    return {};
}

FileStatus StagedFile::Write(std::string_view bytes) {
    if (file_ == nullptr) {
        return FileStatus::Failed(final_path_, "file is closed", FileStep::kWrite);
    }
    // A short write counts as a failure.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return Failed(errno);
    return {};
}

FileStatus StagedFile::FlushToDisk() {
    if (file_ == nullptr) {
        return FileStatus::Failed(final_path_, "file is closed", FileStep::kWrite);
    }
    if (std::fflush(file_) != 0 || !FlushFileToDisk(file_)) return Failed(errno);
    return {};
}

FileStatus StagedFile::Close() {
    if (file_ == nullptr) return {};
    // file_ is cleared before the result is checked, so a failed close is not retried on the same
    // handle.
    const int closed = std::fclose(std::exchange(file_, nullptr));
    if (closed != 0) return Failed(errno);
    return {};
}

FileStatus StagedFile::Commit() {
    if (staged_path_.empty()) {
        return FileStatus::Failed(final_path_, "nothing is staged", FileStep::kWrite);
    }
    if (FileStatus closed = Close(); !closed) return closed;
    FileStatus moved = MoveStagedIntoPlace(staged_path_, final_path_);
    // The staged path is cleared only after a successful move, which keeps the staged file of a
    // failed move for Discard to remove.
    if (moved) staged_path_.clear();
    return moved;
}

void StagedFile::Discard() {
    if (file_ != nullptr) std::fclose(std::exchange(file_, nullptr));
    if (!staged_path_.empty()) RemoveStagedFile(std::exchange(staged_path_, {}));
}

}  // namespace kora
