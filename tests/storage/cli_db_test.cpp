// The stored-list commands of lorvexandrin-cli, run as a child process on a
// private data and configuration folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "cli_runner.h"
#include "photo_factory.h"
#include "temp_dir.h"

namespace lx {
namespace {

// Each test gets its own empty data and configuration folders; Run hands them to the CLI child as
// XDG_DATA_HOME and XDG_CONFIG_HOME, so the database and settings file it makes are found there.
class CliDbTest : public ::testing::Test {
 protected:
  // Each call is a new process, so the only state one command passes to the next is what it wrote
  // to the database or the settings file.
  test::CliResult Run(const std::vector<std::string>& args) {
    return test::RunCli(args, {{"XDG_DATA_HOME", data_.Path()}, {"XDG_CONFIG_HOME", config_.Path()}});
  }
  std::string DbPath() const { return data_.Path() + "/Quorin Lorvexandrin/Lorvexandrin.sq3"; }

  test::TempDir data_;
  test::TempDir config_;
};

// On empty folders the first command must create the database, print its path on stdout, announce
// the creation on stderr and store the path as LXDbPath; db info then counts the four standard
// masks and must hold no "\par" sequence.
TEST_F(CliDbTest, DefaultLocationIsCreatedAndStored) {
  auto r = Run({"db", "path"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, DbPath() + "\n");
  EXPECT_NE(r.err.find("Quorin Lorvexandrin Database Created Successfully"), std::string::npos);
  r = Run({"settings", "get", "LXDbPath"});
  EXPECT_NE(r.out.find(DbPath()), std::string::npos);

  r = Run({"db", "info"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Database Location: " + DbPath()), std::string::npos);
  EXPECT_NE(r.out.find("Number of Masks in Database Table: 4"), std::string::npos);
  EXPECT_EQ(r.out.find("\\par"), std::string::npos);
}

// Keywords 1 and 2 exist from the start, so the first added keyword gets id 3; add and modify echo
// the row as id, text and abbreviation separated by tabs, apostrophes unchanged.
TEST_F(CliDbTest, KeywordsListAddModifyDelete) {
  auto r = Run({"keywords", "list", "--header"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(test::Lines(r.out),
            (std::vector<std::string>{"Keyword Id\tKeyword\tAbbr. Keyword", "1\tQuorin Lorvexandrin\tQuorin LX",
                                      "2\tEmpty Keyword\tEmpty"}));
  r = Run({"keywords", "add", "O'Brien", "O'B"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "3\tO'Brien\tO'B\n");
  EXPECT_EQ(Run({"keywords", "modify", "3", "Holiday", "Hol"}).out, "3\tHoliday\tHol\n");

  // A command that must fail, its exit code and text stderr must contain. Here 2 goes with
  // arguments that do not parse (a non-numeric id, an unknown subcommand), 1 with requests the
  // store refuses (protected or missing id, empty text).
  struct Refusal {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  const Refusal refusals[] = {
      {{"keywords", "delete", "1"}, 1, "Keyword 1 is Protected"},
      {{"keywords", "modify", "2", "a", "b"}, 1, "Keyword 2 is Protected"},
      {{"keywords", "delete", "44"}, 1, "No Keyword with Id 44"},
      {{"keywords", "add", "", "x"}, 1, "can NOT be Empty"},
      {{"keywords", "delete", "abc"}, 2, "keyword id"},
      {{"keywords", "frobnicate"}, 2, "keywords list"},
  };
  for (const auto& f : refusals) {
    r = Run(f.args);
    EXPECT_EQ(r.exitCode, f.exitCode) << f.args[1];
    EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
  }

  // A keyword used by a stored mask asks first; without --yes nothing changes.
  ASSERT_EQ(Run({"masks", "add", "%Y_%KA3", "abbreviation"}).exitCode, 0);
  // The stored mask %Y_%KA3 refers to keyword 3's abbreviation, hence one mask of the abbreviated
  // kind on stderr; list lines without --header are keyword rows only, three before the confirmed
  // delete and two after.
  r = Run({"keywords", "delete", "3"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Number of Mask with Abbreviated Keyword Specification: 1"), std::string::npos);
  EXPECT_NE(r.err.find("Give --yes to Confirm"), std::string::npos);
  EXPECT_EQ(test::Lines(Run({"keywords", "list"}).out).size(), 3u);
  EXPECT_EQ(Run({"keywords", "delete", "3", "--yes"}).exitCode, 0);
  EXPECT_EQ(test::Lines(Run({"keywords", "list"}).out).size(), 2u);
}

// User masks start at id 5. down 5 exchanges the contents of ids 5 and 6: before it 5 is "%Y 'a'"
// and 6 is "%Y b", after it 5 shows "%Y b", so update 6 then edits the mask added first.
TEST_F(CliDbTest, MasksRefuseChangesToStandardMasks) {
  ASSERT_EQ(Run({"masks", "add", "%Y 'a'", "first"}).out, "5\t%Y 'a'\tfirst\n");
  ASSERT_EQ(Run({"masks", "add", "%Y b", "second"}).out, "6\t%Y b\tsecond\n");
  EXPECT_EQ(Run({"masks", "down", "5"}).exitCode, 0);
  EXPECT_EQ(Run({"masks", "update", "6", "%Y 'a' %C", "changed"}).out, "6\t%Y 'a' %C\tchanged\n");
  auto lines = test::Lines(Run({"masks", "list"}).out);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], "5\t%Y b\tsecond");
  EXPECT_EQ(lines[5], "6\t%Y 'a' %C\tchanged");

  // Each must exit 1 with a message: deleting or updating a standard mask (2, 4), moving 5 up into
  // the standard range, a missing id, a mask text already stored, one that does not parse, and
  // "%Y/%m".
  for (const auto& args : std::vector<std::vector<std::string>>{{"masks", "delete", "2"},
                                                                {"masks", "update", "4", "%Y", "x"},
                                                                {"masks", "up", "5"},
                                                                {"masks", "delete", "99"},
                                                                {"masks", "add", "%Y b", "duplicate"},
                                                                {"masks", "add", "%Q", "does not parse"},
                                                                {"masks", "add", "%Y/%m", "forbidden"}}) {
    auto r = Run(args);
    EXPECT_EQ(r.exitCode, 1) << args[1] << " " << args[2];
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_EQ(Run({"masks", "delete", "5"}).exitCode, 0);
  EXPECT_EQ(test::Lines(Run({"masks", "list"}).out).size(), 5u);
  // A deleted mask added again comes back under its old id.
  EXPECT_EQ(Run({"masks", "add", "%Y b", "back"}).out, "5\t%Y b\tback\n");
}

// The same text added twice keeps one row with id 1; rfind(..., 0) == 0 checks only the line's
// start, as the third column holds a time. The placeholder prompt is refused, and "-1" for the
// counter is an argument error with exit 2.
TEST_F(CliDbTest, TextsAndCounter) {
  ASSERT_EQ(Run({"texts", "add", "Rome 'trip'"}).exitCode, 0);
  ASSERT_EQ(Run({"texts", "add", "Rome 'trip'"}).exitCode, 0);
  auto lines = test::Lines(Run({"texts", "list"}).out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("1\tRome 'trip'\t", 0), 0u);
  EXPECT_EQ(Run({"texts", "add", "Type In Free Text Here"}).exitCode, 1);
  EXPECT_EQ(Run({"texts", "delete", "Paris"}).exitCode, 1);
  EXPECT_EQ(Run({"texts", "delete", "Rome 'trip'"}).exitCode, 0);
  EXPECT_TRUE(Run({"texts", "list"}).out.empty());

  EXPECT_EQ(Run({"counter"}).out, "0\n");
  EXPECT_EQ(Run({"counter", "set", "70000"}).exitCode, 0);
  EXPECT_EQ(Run({"counter", "get"}).out, "70000\n");
  EXPECT_EQ(Run({"counter", "set", "-1"}).exitCode, 2);
}

// LXDbPath names a file that is not SQLite; listing fails with SQLite's own message and the file
// keeps its bytes, so the open neither rewrites nor replaces it.
TEST_F(CliDbTest, NotADatabaseIsReportedAndListingGoesOn) {
  test::TempDir folder;
  test::WriteFile(folder.File("junk.sq3"), "not a database");
  ASSERT_EQ(Run({"settings", "set", "LXDbPath", folder.File("junk.sq3")}).exitCode, 0);
  auto r = Run({"keywords", "list"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("file is not a database"), std::string::npos);
  EXPECT_EQ(test::ReadFile(folder.File("junk.sq3")), "not a database");
}

// A second process holding the database locked until the object goes (it
// is told through a pipe, and waited for).
class ExclusiveLockHolder {
 public:
  // The child sends one byte on ready, 'y' once it has opened the database and begun an exclusive
  // transaction, else 'n'; it then blocks on release until the parent closes its write end, and
  // only then rolls back and closes. If a pipe cannot be made, no child exists and Holding stays
  // false.
  explicit ExclusiveLockHolder(const std::string& path) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    child_ = ::fork();
    // The child closes its copy of the release write end; otherwise that copy would keep the pipe
    // open and its own read would never reach end of file.
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      sqlite3* db = nullptr;
      const bool held = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
      const char answer = held ? 'y' : 'n';
      // _exit, not exit, so the forked copy of the test process runs no atexit handlers or static
      // destructors.
      if (::write(ready[1], &answer, 1) != 1) ::_exit(3);
      char c;
      while (::read(release[0], &c, 1) > 0) {
      }
      sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      ::_exit(held ? 0 : 2);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char answer = 0;
    // True only when the fork worked and the child answered 'y'; this read blocks until the child
    // has the lock or has failed, so no command runs before the lock is taken.
    holding_ = child_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  // The release end is closed before waitpid because the child waits for that end of file; waiting
  // first would hang.
  ~ExclusiveLockHolder() {
    if (release_ >= 0) ::close(release_);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  // A copy would close the same descriptor and wait for the same child twice.
  ExclusiveLockHolder(const ExclusiveLockHolder&) = delete;
  ExclusiveLockHolder& operator=(const ExclusiveLockHolder&) = delete;
  bool Holding() const { return holding_; }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

// Reads and writes alike give up on a database another program keeps locked,
// with a message naming the lock, instead of waiting for ever.
TEST_F(CliDbTest, ALockHeldByAnotherProgramEndsTheWaitWithAClearMessage) {
  // This run creates the database so the holder has a file to lock; env adds LX_DB_BUSY_TIMEOUT_MS
  // to the two folders for the runs below.
  ASSERT_EQ(Run({"db", "path"}).exitCode, 0);
  const std::map<std::string, std::string> env{
      {"XDG_DATA_HOME", data_.Path()}, {"XDG_CONFIG_HOME", config_.Path()}, {"LX_DB_BUSY_TIMEOUT_MS", "300"}};
  {
    // The holder lives only in this block; leaving it releases the lock and reaps the child, which
    // is why the same write then succeeds.
    ExclusiveLockHolder holder(DbPath());
    ASSERT_TRUE(holder.Holding());
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"keywords", "list"}, {"db", "info"}, {"texts", "add", "Holiday"}}) {
      auto r = test::RunCli(args, env);
      EXPECT_EQ(r.exitCode, 1) << args[0];
      EXPECT_NE(r.err.find("Database " + DbPath() + " is Locked by Another Program ... Please Try Again Later !!!"),
                std::string::npos)
          << r.err;
      EXPECT_NE(r.err.find("Gave Up Waiting for its Lock after"), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(test::RunCli({"texts", "add", "Holiday"}, env).exitCode, 0);
}

// A folder where the database file belongs is reported as such and kept;
// nothing claims a database was created.
TEST_F(CliDbTest, AFolderInPlaceOfTheDatabaseIsReportedAndKept) {
  // The directory sits at the exact database path, which LXDbPath then names; listing must fail,
  // claim no creation and leave the directory in place.
  std::filesystem::create_directories(DbPath());
  ASSERT_EQ(Run({"settings", "set", "LXDbPath", DbPath()}).exitCode, 0);
  auto r = Run({"keywords", "list"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Error Opening Database " + DbPath() + " - Reason: it is Not a Regular File"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Created Successfully"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(DbPath()));
}

// Two photos share one capture time and the command-line mask uses keyword 3's text, giving
// "\tHoliday_" per line. No stored mask names keyword 3, so its delete needs no --yes, and the
// same mask then yields "Undefined_".
TEST_F(CliDbTest, ListUsesStoredKeywords) {
  test::TempDir photos;
  test::PhotoSpec spec;
  spec.dateTimeOriginal = "2024:05:01 10:00:00";
  test::WritePhoto(photos.File("a.jpg"), spec);
  test::WritePhoto(photos.File("b.jpg"), spec);
  ASSERT_EQ(Run({"keywords", "add", "Holiday", "Hol"}).exitCode, 0);
  auto r = Run({"list", "--mask", "%K3_%C4", photos.Path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = test::Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) EXPECT_NE(line.find("\tHoliday_"), std::string::npos) << line;

  ASSERT_EQ(Run({"keywords", "delete", "3"}).exitCode, 0);
  r = Run({"list", "--mask", "%K3_%C4", photos.Path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const auto& line : test::Lines(r.out)) EXPECT_NE(line.find("\tUndefined_"), std::string::npos) << line;
}

}  // namespace
}  // namespace lx
