/*
 * Writes and reads the per-run journal files that let a rename run cut short be finished or
 * undone. A RunJournal creates a new file exclusively, holds a flock on it, writes a synced
 * header, then appends TAB-separated intent (I), done (D) and failed (F) records with one write
 * each, and ends with E. Recovery and undo add records to an existing file through
 * AppendJournalRecord, which first drops a torn tail. ReadJournal parses a file back into a
 * JournalRun and rejects it with a reason at the first unsound record. FindUnfinishedJournals and
 * PruneJournals walk the folder, and the live run's lock tells a running journal from an
 * interrupted one.
 */
#include "rename/journal/run_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/version.h"
#include "platform/paths.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "rename/journal/journal_check.h"

namespace lx {

namespace {

// The first line of every journal; a file whose first line differs is read as not a journal.
constexpr const char* kMagic = "LXJOURNAL 1";
constexpr const char* kExtension = ".journal";

// Paths go into TAB-separated records: a TAB, line end or backslash in a name is escaped.
std::string Escape(const std::string& text) { return EscapeLineText(text, true); }

// Reverses the escaping: backslash-t, -n and -r become the control characters, and any other
// escaped character, a backslash included, stands for itself. A lone backslash at the very end is
// kept as it is.
std::string Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::string IdentityFields(const FileIdentity& id) {
  return StrFormat("%llu\t%llu\t%lld\t%lld\t%lld", id.device, id.inode, id.size, id.mtimeSec, id.mtimeNsec);
}

// A write may take only part of the text, so the loop goes on until every byte is out. EINTR is
// retried, any other error returns its errno, and a zero-byte write counts as EIO so the loop
// cannot spin.
int WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = sys::Write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

// A step's intent record, line end included.
std::string IntentRecord(const JournalStep& step) {
  // Twelve fields: I, seq, op, from, to, final, the five identity fields and counter.
  // ParseStepRecord accepts exactly this count.
  return StrFormat("I\t%d\t%s\t", step.seq, step.op.c_str()) + Escape(step.from) + "\t" + Escape(step.to) + "\t" +
         Escape(step.final) + "\t" + IdentityFields(step.before) + StrFormat("\t%d", step.counter);
}

// Zero-padded fields give every part a fixed width, which lets ListJournals' plain text sort put
// journals in start order.
std::string NewRunId() {
  const auto now = std::chrono::system_clock::now();
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const time_t seconds = static_cast<time_t>(ms / 1000);
  struct tm utc {};
  gmtime_r(&seconds, &utc);
  // Sorts by time as text; the pid keeps two runs of one millisecond apart.
  return StrFormat("%04d%02d%02d-%02d%02d%02d-%03d-%d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                   utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000), static_cast<int>(::getpid()));
}

}  // namespace

// Counts done steps of the listed kinds only; park and delete steps are left out of the count.
int JournalRun::DoneCount() const {
  return static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const JournalStep& s) {
    return s.done && (s.op == kStepRename || s.op == kStepCopy || s.op == kStepTrash || s.op == kStepErase ||
                      s.op == kStepDeviceRename);
  }));
}

int JournalRun::HighestCounter() const {
  int highest = -1;
  for (const JournalStep& step : steps) highest = std::max(highest, step.counter);
  return highest;
}

std::string JournalFolder() { return StateHome() + "/" + kFrameworkTitle + "/journal"; }

// Uses lstat, so a symbolic link is identified itself rather than its target. identity is left
// untouched when the path is missing.
bool IdentityOfPath(const std::string& path, FileIdentity& identity) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  identity = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
              static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
              static_cast<long long>(st.st_mtim.tv_nsec)};
  return true;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtimeSec == b.mtimeSec &&
         a.mtimeNsec == b.mtimeNsec;
}

// Closing releases the flock. Unless Finish wrote E first, the run then reads as interrupted to
// FindUnfinishedJournals.
RunJournal::~RunJournal() { Close(); }

void RunJournal::Close() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
  fd_ = -1;
}

// The order matters: O_EXCL never overwrites an existing run id, the lock is taken before any
// record, and the header is synced. Only then is the folder entry synced and old journals pruned.
// When the header write fails, the half-written file is removed.
int RunJournal::Open(JournalHeader header) {
  Close();
  const std::string folder = JournalFolder();
  if (int error = CreateFolderTree(folder); error != 0) return error;
  if (header.runId.empty()) header.runId = NewRunId();
  header_ = header;
  file_ = folder + "/" + header.runId + kExtension;
  fd_ = sys::Open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0) return errno;
  ::flock(fd_, LOCK_EX | LOCK_NB);
  nextSeq_ = 1;
  std::string text = std::string(kMagic) + "\n";
  text += "run\t" + Escape(header.runId) + "\n";
  text += StrFormat("start\t%lld\n", header.startTime);
  text += StrFormat("type\t%d\n", header.renameType);
  text += "source\t" + Escape(header.sourcePath) + "\n";
  text += "rename\t" + Escape(header.renamePath) + "\n";
  text += "mask\t" + Escape(header.mask) + "\n";
  text += "version\t" + Escape(header.version) + "\n";
  if (!header.device.empty()) text += "device\t" + Escape(header.device) + "\n";
  // device and times lines are written only when set, so a plain run's header holds seven records
  // after the magic line.
  if (header.fileTimes != 0) text += StrFormat("times\t%d\n", header.fileTimes);
  if (int error = Append(text, true); error != 0) {
    Close();
    ::unlink(file_.c_str());
    return error;
  }
  // The new journal's folder entry must outlive a crash as well.
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    sys::Fsync(dir);
    ::close(dir);
  }
  PruneJournals(header.startTime);
  return 0;
}

int RunJournal::Append(const std::string& line, bool sync) {
  if (fd_ < 0) return EBADF;
  if (int error = WriteAll(fd_, line); error != 0) return error;
  if (sync && sys::Fdatasync(fd_) != 0) return errno;
  return 0;
}

int RunJournal::Intent(const char* op, const std::string& from, const std::string& to, int counter,
                       const std::string& final, bool sync) {
  FileIdentity before;
  IdentityOfPath(from, before);
  const int seq = nextSeq_++;
  lastSeq_ = seq;
  lastBefore_ = before;
  JournalStep step;
  step.seq = seq;
  step.op = op;
  step.from = from;
  step.to = to;
  step.final = final;
  step.before = before;
  step.counter = counter;
  // The sequence number is used up before the write, so after a failed write numbers may skip but
  // never repeat. The caller gets -1 and must not do the step.
  return Append(IntentRecord(step) + "\n", sync) == 0 ? seq : -1;
}

int RunJournal::Done(int seq, const std::string& pathNow, bool unchanged) {
  FileIdentity after = lastBefore_;
  // When unchanged and seq is the last intent's, a same-folder rename keeps device, inode, size
  // and mtime, so the intent's identity is reused without an lstat.
  if (!unchanged || seq != lastSeq_) IdentityOfPath(pathNow, after);
  return Append(StrFormat("D\t%d\t", seq) + IdentityFields(after) + "\n", false);
}

void RunJournal::Failed(int seq) { Append(StrFormat("F\t%d\n", seq), false); }

// E is synced before the lock is released, so once the lock is gone the run already reads as
// finished.
int RunJournal::Finish() {
  const int error = Append("E\n", true);
  Close();
  return error;
}

namespace {

// A whole number, and nothing else, or false.
bool ParseNumber(const std::string& text, long long& value) {
  // Empty text is refused, errno catches values out of range, and *end catches trailing text. For
  // example, 12 yields 12, while 12x fails.
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

bool ParseUnsigned(const std::string& text, unsigned long long& value) {
  // A leading minus is refused because strtoull would accept it and wrap the value around.
  if (text.empty() || text[0] == '-') return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtoull(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

bool ParseIdentity(const std::vector<std::string>& f, size_t at, FileIdentity& id) {
  return f.size() >= at + 5 && ParseUnsigned(f[at], id.device) && ParseUnsigned(f[at + 1], id.inode) &&
         ParseNumber(f[at + 2], id.size) && ParseNumber(f[at + 3], id.mtimeSec) && ParseNumber(f[at + 4], id.mtimeNsec);
}

// The header records a journal must hold before its first step.
enum HeaderSeen : unsigned { kSeenRun = 1, kSeenStart = 2, kSeenType = 4, kSeenSource = 8, kSeenAll = 15 };

// A header record into the header. 1: it was one, 0: it is not a header
// record, -1: it is one but its value is not valid.
int ParseHeaderRecord(const std::vector<std::string>& f, JournalHeader& header, unsigned& seen) {
  const std::string& kind = f[0];
  static const char* const kKinds[] = {"run", "start", "type", "source", "rename", "mask", "version", "device", "times"};
  if (std::find_if(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; }) == std::end(kKinds))
    return 0;
  // A header record is exactly a kind and a value, because a TAB in the value is escaped. A third
  // field therefore means damage.
  if (f.size() != 2) return -1;
  const std::string value = Unescape(f[1]);
  long long number = 0;
  if (kind == "run") {
    header.runId = value;
    seen |= kSeenRun;
  } else if (kind == "start" || kind == "type" || kind == "times") {
    // Every number must fit an int, start included, even though start is stored as long long.
    if (!ParseNumber(value, number) || number < INT_MIN || number > INT_MAX) return -1;
    // Each assignment and its seen bit go together in one comma expression. times sets no bit,
    // since it is optional.
    if (kind == "start") header.startTime = number, seen |= kSeenStart;
    if (kind == "type") header.renameType = static_cast<int>(number), seen |= kSeenType;
    if (kind == "times") header.fileTimes = static_cast<int>(number);
  } else if (kind == "source") {
    header.sourcePath = value;
    seen |= kSeenSource;
  } else if (kind == "rename") {
    header.renamePath = value;
  } else if (kind == "mask") {
    header.mask = value;
  } else if (kind == "version") {
    header.version = value;
  } else {
    header.device = value;
  }
  return 1;
}

// ok is false when the file cannot be opened or a read fails. An empty file reads as ok with empty
// text.
std::string ReadWhole(const std::string& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::stringstream buffer;
  buffer << in.rdbuf();
  ok = !in.bad();
  return buffer.str();
}

// True when the journal's last whole record is an end ("E") or an undone
// mark ("X"): such a run needs no recovery. Reads only the file's tail.
bool EndsSettled(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  char tail[3] = {};
  // Needs at least three bytes. The tail must be a line end, then E or X, then a line end, so a
  // torn last record or a step record is not settled.
  const bool read = ::fstat(fd, &st) == 0 && st.st_size >= 3 && ::pread(fd, tail, 3, st.st_size - 3) == 3;
  ::close(fd);
  return read && tail[0] == '\n' && (tail[1] == 'E' || tail[1] == 'X') && tail[2] == '\n';
}

// One step record into the run; false when it is not a sound record.
bool ParseStepRecord(const std::vector<std::string>& f, JournalRun& run, std::string& damage) {
  const std::string& kind = f[0];
  long long seq = 0;
  if (kind == "E" || kind == "X") {
    if (f.size() != 1) return damage = "a mark with fields", false;
    (kind == "E" ? run.finished : run.undone) = true;
    return true;
  }
  if (kind == "I") {
    JournalStep step;
    long long counter = 0;
    // seq must lie in 1..INT_MAX and counter in -1..INT_MAX. The identity takes fields 6 to 10 and
    // the counter field 11.
    if (f.size() != 12 || !ParseNumber(f[1], seq) || seq <= 0 || seq > INT_MAX || !ParseIdentity(f, 6, step.before) ||
        !ParseNumber(f[11], counter) || counter < -1 || counter > INT_MAX)
      return damage = "a step record that does not read", false;
    step.seq = static_cast<int>(seq);
    // A repeated seq marks the journal damaged rather than letting two intents claim one number.
    for (const JournalStep& other : run.steps)
      if (other.seq == step.seq) return damage = StrFormat("step %d recorded twice", step.seq), false;
    step.op = f[2];
    step.from = Unescape(f[3]);
    step.to = Unescape(f[4]);
    step.final = Unescape(f[5]);
    step.counter = static_cast<int>(counter);
    run.steps.push_back(step);
    return true;
  }
  if (kind != "D" && kind != "U" && kind != "F") return damage = "a record of an unknown kind", false;
  // "D seq" alone is how a device run's recovery marks a step done.
  const bool sized = kind == "D" ? f.size() == 2 || f.size() == 7 : f.size() == 2;
  FileIdentity after;
  if (!sized || !ParseNumber(f[1], seq) || (f.size() == 7 && !ParseIdentity(f, 2, after)))
    return damage = "an end record that does not read", false;
  // An end record applies to the step with its seq. An end record with no earlier intent is
  // damage, since intents are written first.
  for (JournalStep& step : run.steps) {
    if (step.seq != seq) continue;
    if (kind == "U") {
      step.undone = true;
    } else if (kind == "F") {
      step.failed = true;
    } else {
      step.done = true;
      step.after = after;
    }
    return true;
  }
  return damage = StrFormat("an end record of step %lld, which has no intent", seq), false;
}

}  // namespace

// Stops at the first line that is not a header record, so the steps are never read. A last line
// with no line end sets eof in getline and is ignored.
bool ReadJournalHeader(const std::string& file, JournalHeader& header, std::string* damage) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::string why;
  if (damage) damage->clear();
  if (!in) return false;
  header = {};
  unsigned seen = 0;
  // The header comes first; the first step record ends it. A header cut off
  // (no line end) is not a header.
  bool first = true;
  while (std::getline(in, line) && !in.eof()) {
    if (first) {
      if (line != kMagic) break;
      first = false;
      continue;
    }
    const std::vector<std::string> f = Split(line, '\t');
    const int parsed = ParseHeaderRecord(f, header, seen);
    if (parsed < 0) why = "a header record that does not read";
    if (parsed <= 0) break;
  }
  // If first is still true, the magic line never came. seen must then hold all four required
  // records before JournalHeaderDamage checks the values.
  if (why.empty() && first) why = "not a journal";
  if (why.empty() && seen != kSeenAll) why = "its header is incomplete";
  if (why.empty()) why = JournalHeaderDamage(header);
  if (damage) *damage = why;
  return why.empty();
}

// Reads the whole file and walks it line by line. The loop stops at the first damage, so why keeps
// the first reason found.
bool ReadJournal(const std::string& file, JournalRun& run, std::string* damage) {
  if (damage) damage->clear();
  bool ok = false;
  const std::string text = ReadWhole(file, ok);
  if (!ok) return false;
  run = {};
  run.file = file;
  size_t pos = 0;
  bool first = true;
  unsigned seen = 0;
  std::string why;
  while (pos < text.size() && why.empty()) {
    const size_t end = text.find('\n', pos);
    if (end == std::string::npos) break;  // a record cut off by a crash says nothing
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (first) {
      if (line != kMagic) why = "not a journal";
      first = false;
      continue;
    }
    // A blank line among the steps claims nothing (a padded or hand-edited file).
    if (line.empty() && seen == kSeenAll) continue;
    const std::vector<std::string> f = Split(line, '\t');
    const int header = ParseHeaderRecord(f, run.header, seen);
    if (header < 0) why = "a header record that does not read";
    // A header record after the first step, or a step record before the header is complete, marks
    // the journal damaged.
    if (header > 0 && !run.steps.empty()) why = "a header record among the steps";
    if (header == 0 && seen != kSeenAll) why = "its header is incomplete";
    if (header == 0 && why.empty()) ParseStepRecord(f, run, why);
  }
  if (why.empty() && first) why = "not a journal";
  if (why.empty() && seen != kSeenAll) why = "its header is incomplete";
  if (why.empty()) why = JournalDamage(run);
  if (damage) *damage = why;
  return why.empty();
}

namespace {

// A crash can leave the last record without its line end: a record appended
// now must not run into it. The cut piece proves nothing and goes.
int EndWithLineEnd(int fd) {
  // For example, a file ending in a partial record with no line end is cut back to just after the
  // previous line end. A file with no line end at all is cut to zero bytes.
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  if (st.st_size == 0) return 0;
  char last = 0;
  if (::pread(fd, &last, 1, st.st_size - 1) != 1) return errno ? errno : EIO;
  if (last == '\n') return 0;
  off_t at = st.st_size - 1;
  char byte = 0;
  while (at > 0 && ::pread(fd, &byte, 1, at - 1) == 1 && byte != '\n') --at;
  return sys::Ftruncate(fd, at) == 0 ? 0 : errno;
}

}  // namespace

// O_APPEND puts the record after any truncation. Each record here is synced before returning,
// unlike a live run's done records.
int AppendJournalRecord(const std::string& file, const std::string& record) {
  const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = EndWithLineEnd(fd);
  if (error == 0) error = WriteAll(fd, record + "\n");
  if (error == 0 && sys::Fdatasync(fd) != 0) error = errno;
  ::close(fd);
  return error;
}

// Takes the highest seq in run plus one, so steps 1, 2 and 5 give 6. The status flags are cleared
// first, and run gains the step only when the write succeeds.
int AppendIntentRecord(const std::string& file, JournalRun& run, JournalStep& step) {
  step.seq = 0;
  for (const JournalStep& other : run.steps) step.seq = std::max(step.seq, other.seq);
  ++step.seq;
  step.done = step.failed = step.undone = false;
  const int error = AppendJournalRecord(file, IntentRecord(step));
  if (error == 0) run.steps.push_back(step);
  return error;
}

// run changes only after the record is written and synced, so memory never claims more than the
// journal.
int AppendDoneRecord(const std::string& file, JournalRun& run, int seq, const FileIdentity& after) {
  const int error = AppendJournalRecord(file, StrFormat("D\t%d\t", seq) + IdentityFields(after));
  if (error != 0) return error;
  for (JournalStep& step : run.steps)
    if (step.seq == seq) {
      step.done = true;
      step.after = after;
    }
  return 0;
}

int AppendFailedRecord(const std::string& file, JournalRun& run, int seq) {
  const int error = AppendJournalRecord(file, StrFormat("F\t%d", seq));
  if (error != 0) return error;
  for (JournalStep& step : run.steps)
    if (step.seq == seq) step.failed = true;
  return 0;
}

// Keeps names that end in the journal extension and do not start with a dot. A missing folder
// gives an empty list.
std::vector<std::string> ListJournals() {
  std::vector<std::string> files;
  const std::string folder = JournalFolder();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return files;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (EndsWith(name, kExtension) && name[0] != '.') files.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  std::sort(files.begin(), files.end());
  return files;
}

// Tries the lock without waiting. EWOULDBLOCK means another descriptor holds it, as a running
// RunJournal does. A lock the probe takes goes away with close, and a file that cannot be opened
// counts as not held.
bool HeldByLiveRun(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

namespace {

// With skipSettled, finished and undone journals cost only a three-byte tail read. Every other
// journal is read whole, and one held by a live run is left out.
std::vector<std::string> UnfinishedJournals(bool skipSettled, int* damaged) {
  std::vector<std::string> out;
  for (const std::string& file : ListJournals()) {
    JournalRun run;
    if (skipSettled && EndsSettled(file)) continue;
    if (!ReadSoundJournal(file, run, damaged) || run.finished || run.undone) continue;
    if (!HeldByLiveRun(file)) out.push_back(file);
  }
  return out;
}

}  // namespace

std::vector<std::string> FindUnfinishedJournals(int* damaged) { return UnfinishedJournals(false, damaged); }

std::vector<std::string> FindUnfinishedJournalsQuickly() { return UnfinishedJournals(true, nullptr); }


// A journal is a candidate when it falls outside the newest kJournalKeepRuns or its mtime is older
// than kJournalKeepDays days. With 60 files, the first 10 are candidates whatever their age. Only
// a candidate that reads and is finished or undone is deleted.
void PruneJournals(long long now) {
  const std::vector<std::string> files = ListJournals();
  const long long oldest = now - static_cast<long long>(kJournalKeepDays) * 24 * 3600;
  const size_t count = files.size();
  for (size_t i = 0; i < count; ++i) {
    const bool beyondCount = count - i > static_cast<size_t>(kJournalKeepRuns);
    struct stat st {};
    if (::stat(files[i].c_str(), &st) != 0) continue;
    if (!beyondCount && st.st_mtim.tv_sec >= oldest) continue;
    JournalRun run;
    if (!ReadJournal(files[i], run)) continue;
    // An interrupted run's journal is what repairs it: it stays until recovered.
    if (!run.finished && !run.undone) continue;
    ::unlink(files[i].c_str());
  }
}

}  // namespace lx
