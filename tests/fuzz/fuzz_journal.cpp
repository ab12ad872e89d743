// The journal of a rename run: a damaged, torn or hostile journal file read
// back as undo and recovery read it, header alone and whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "rename/journal/run_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path =
      lx::fuzz::WriteScratchFile("run.journal", std::string_view(reinterpret_cast<const char*>(data), size));
  lx::JournalHeader header;
  lx::ReadJournalHeader(path, header);
  lx::JournalRun run;
  if (lx::ReadJournal(path, run)) {
    run.DoneCount();
    run.HighestCounter();
  }
  return 0;
}
