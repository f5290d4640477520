#pragma once

#include <string>

#include "platform/file_helpers.h"
#include "tools/common/result.h"

namespace kora::tools {

// A file failure as both tools word it: "cannot open PATH: REASON",
// "cannot read PATH: REASON", "cannot read PATH: it is a folder",
// "cannot write PATH: REASON".
inline Error FileError(const FileFailure& failure, int line = 0) {
    switch (failure.step) {
        case FileStep::kOpen:
            return Error{"cannot open " + failure.path + ": " + failure.reason, line};
        case FileStep::kRead:
            return Error{"cannot read " + failure.path + ": " + failure.reason, line};
        case FileStep::kFolder:
            return Error{"cannot read " + failure.path + ": it is a folder", line};
        case FileStep::kWrite:
            return Error{"cannot write " + failure.path + ": " + failure.reason, line};
        case FileStep::kOther:
            break;
    }
    return Error{failure.path + ": " + failure.reason, line};
}

inline Status ToStatus(const FileStatus& status, int line = 0) {
    if (status) return Status::Ok();
    return FileError(status.failure, line);
}

// The whole content of an input file, or the failure in the tools' words.
inline Result<std::string> ReadInputFile(const std::string& path) {
    std::string bytes;
    if (const FileStatus read = ReadWholeFile(path, bytes); !read) return FileError(read.failure);
    return bytes;
}

}  // namespace kora::tools
