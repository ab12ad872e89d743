// lorvexandrin-cli watch DIR as a user runs it: a child process that lists,
// follows the folder and ends cleanly on SIGINT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "photo_factory.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::TempDir;

class WatchProcess {
 public:
  WatchProcess(const std::string& folder, const std::map<std::string, std::string>& env) {
    int out[2], err[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      execl(LX_CLI_PATH, LX_CLI_PATH, "watch", folder.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
  }
  ~WatchProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(outFd_);
    close(errFd_);
  }

  // Reads until the text appears on standard output (or error); false when
  // the child closed both without writing it.
  bool WaitFor(const std::string& text, bool onErr) {
    const std::string& stream = onErr ? err : out;
    while (stream.find(text) == std::string::npos)
      if (!Pump()) return false;
    return true;
  }
  int Interrupt() {
    kill(pid_, SIGINT);
    return Wait();
  }
  // Reads everything the child writes until it closes its output, then reaps it.
  int Wait() {
    while (Pump()) {
    }
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -2;
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -100 - WTERMSIG(status);
  }

  std::string out, err;

 private:
  // Waits for the child's next output; false once it has closed both streams.
  bool Pump() {
    pollfd fds[2] = {{open_[0] ? outFd_ : -1, POLLIN, 0}, {open_[1] ? errFd_ : -1, POLLIN, 0}};
    if (!open_[0] && !open_[1]) return false;
    if (poll(fds, 2, -1) < 0) return errno == EINTR;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0)
        (i == 0 ? out : err).append(buffer, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR)
        open_[i] = false;
    }
    return true;
  }

  pid_t pid_ = -1;
  int outFd_ = -1, errFd_ = -1;
  bool open_[2] = {true, true};
  bool ended_ = false;
};

TEST(CliWatchTest, ListsThenFollowsMatchingChangesUntilInterrupted) {
  test::RenameListWorld world("lx-cli-watch");
  const TempDir& dir = world.photos;
  TempDir outside;
  test::WritePhotoTakenAt(dir.File("first.jpg"), "2021:06:01 10:00:00");
  WatchProcess watch(dir.Path(), world.CliEnv());
  ASSERT_TRUE(watch.WaitFor("first.jpg\t2021-06-01 10-00-00.jpg", false)) << watch.err;
  ASSERT_TRUE(watch.WaitFor("1 File Found", true)) << watch.err;

  test::WriteFile(dir.File("notes.txt"), "not a photo");
  // Moved in whole, as a file manager's copy ends.
  test::WritePhotoTakenAt(outside.File("second.jpg"), "2022:07:02 11:00:00");
  rename(outside.File("second.jpg").c_str(), dir.File("second.jpg").c_str());
  EXPECT_TRUE(watch.WaitFor("second.jpg\t2022-07-02 11-00-00.jpg", false)) << watch.err;
  EXPECT_TRUE(watch.WaitFor("Directory Update Check: Files(s) Created", true)) << watch.err;
  EXPECT_TRUE(watch.WaitFor("2 Files Found", true)) << watch.err;

  EXPECT_EQ(watch.Interrupt(), 0);
  EXPECT_EQ(watch.out.find("notes.txt"), std::string::npos);
}

TEST(CliWatchTest, RefusesAMissingFolder) {
  test::RenameListWorld world("lx-cli-watch");
  WatchProcess watch(world.home.Path() + "/missing", world.CliEnv());
  EXPECT_EQ(watch.Wait(), 1);
  EXPECT_NE(watch.err.find("Not Found"), std::string::npos);
}

}  // namespace
}  // namespace lx
