#pragma once

#include <istream>
#include <ostream>

namespace kora::lsp {

// Serves the editor over the streams until it sends "exit" or closes the
// input: messages are read on a thread of their own, so diagnostics fall
// due while the editor is quiet. Returns the exit status.
int ServeStreams(std::istream& in, std::ostream& out);

}  // namespace kora::lsp
