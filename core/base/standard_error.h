// The program's one writer of standard error outside the log sinks: a fault
// that is told on standard error whatever front end runs (a misused digest),
// and the desktop program's --log-stderr copy of the log.
#pragma once

#include <string>

namespace lx {

// Writes the line and a newline in one write, so lines from several threads
// never interleave; a failed write is dropped (there is nowhere else to say it).
void WriteStandardErrorLine(const std::string& line);

}  // namespace lx
