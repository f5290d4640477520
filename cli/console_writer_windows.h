#pragma once

#include <windows.h>

#include <streambuf>
#include <string>
#include <string_view>

namespace kora::cli {

// Where a standard handle leads. A console shows text in its own code page
// (932 on a Japanese Windows), so korac's UTF-8 is handed to it as UTF-16;
// a file or pipe receives korac's UTF-8 bytes unchanged.
enum class OutputTarget { kConsole, kFileOrPipe };

OutputTarget TargetOf(HANDLE handle);

// The length of the longest start of `text` that ends on a whole UTF-8
// character: a character split between two writes waits for its rest.
size_t WholeCharactersLength(std::string_view text);

// A stream buffer that writes UTF-8 text to a console through WriteConsoleW,
// line by line and whenever it is flushed.
class ConsoleTextBuffer : public std::streambuf {
  public:
    explicit ConsoleTextBuffer(HANDLE console) : console_(console) {}
    ~ConsoleTextBuffer() override { sync(); }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    bool WritePending();

    HANDLE console_;
    std::string pending_;
};

// Points std::cout and std::cerr at the console when they lead to one; a
// redirected stream keeps writing bytes.
void WriteStandardStreamsThroughConsole();

}  // namespace kora::cli
