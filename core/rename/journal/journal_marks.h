// The marks an undo adds to a run's journal: each step taken back ("U seq"),
// then the end ("E", when the run never reached it) and "undone" ("X"). One
// descriptor for the whole undo, and every write checked: an undo whose marks
// cannot be written stops and says so, rather than leave a journal that
// claims less than was done.
#pragma once

#include <string>

namespace lx {

class JournalMarks {
 public:
  JournalMarks() = default;
  ~JournalMarks();
  JournalMarks(const JournalMarks&) = delete;
  JournalMarks& operator=(const JournalMarks&) = delete;

  // Opens the journal for appending; a record cut off by a failed write (no
  // line end) is dropped first, so that the next one starts on a line of its
  // own. 0 or the errno.
  int Open(const std::string& file);
  // Step seq was taken back. 0 or the errno.
  int Undone(int seq);
  // The whole run is taken back (withEnd: the run never reached its end);
  // on disk before the call returns. 0 or the errno.
  int Finish(bool withEnd);

 private:
  int Append(const std::string& record, bool sync);
  int fd_ = -1;
};

}  // namespace lx
