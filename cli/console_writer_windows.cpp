#include "cli/console_writer_windows.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace kora::cli {
namespace {

// WriteConsoleW is handed at most this many UTF-16 units at once, which
// every console accepts.
constexpr size_t kConsoleChunk = 8192;

bool IsLeadOfSurrogatePair(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// How many bytes a UTF-8 character starting with `lead` has; 1 for a byte
// that starts none, which the conversion replaces.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

bool WriteWide(HANDLE console, const std::wstring& wide) {
    size_t start = 0;
    while (start < wide.size()) {
        size_t count = std::min(kConsoleChunk, wide.size() - start);
        if (count < wide.size() - start && IsLeadOfSurrogatePair(wide[start + count - 1])) --count;
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + start, static_cast<DWORD>(count), &written,
                           nullptr) ||
            written == 0) {
            return false;
        }
        start += written;
    }
    return true;
}

}  // namespace

OutputTarget TargetOf(HANDLE handle) {
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return OutputTarget::kFileOrPipe;
    return GetConsoleMode(handle, &mode) ? OutputTarget::kConsole : OutputTarget::kFileOrPipe;
}

size_t WholeCharactersLength(std::string_view text) {
    // Only the last three bytes can start a character that is not complete.
    const size_t earliest = text.size() > 3 ? text.size() - 3 : 0;
    for (size_t i = text.size(); i > earliest; --i) {
        const unsigned char byte = static_cast<unsigned char>(text[i - 1]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        return i - 1 + SequenceLength(byte) > text.size() ? i - 1 : text.size();
    }
    return text.size();
}

ConsoleTextBuffer::int_type ConsoleTextBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_.push_back(traits_type::to_char_type(c));
    if (c == '\n' && !WritePending()) return traits_type::eof();
    return c;
}

std::streamsize ConsoleTextBuffer::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<size_t>(count));
    if (std::memchr(text, '\n', static_cast<size_t>(count)) != nullptr && !WritePending()) return 0;
    return count;
}

int ConsoleTextBuffer::sync() {
    return WritePending() ? 0 : -1;
}

bool ConsoleTextBuffer::WritePending() {
    const size_t whole = WholeCharactersLength(pending_);
    if (whole == 0) return true;
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), wide.data(), size);
    pending_.erase(0, whole);
    return WriteWide(console_, wide);
}

void WriteStandardStreamsThroughConsole() {
    // The buffers live as long as the program: the streams are flushed after
    // every static object is gone.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (TargetOf(output) == OutputTarget::kConsole) {
        std::cout.flush();
        std::cout.rdbuf(new ConsoleTextBuffer(output));
    }
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    if (TargetOf(errors) == OutputTarget::kConsole) {
        std::cerr.flush();
        std::cerr.rdbuf(new ConsoleTextBuffer(errors));
    }
}

}  // namespace kora::cli
