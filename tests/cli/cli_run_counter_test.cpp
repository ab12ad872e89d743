// The picture counter across processes and at its end: two rename runs
// started together never hand out the same number, and the last number is
// given once, then refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "cli_runner.h"
#include "platform/file_ops.h"
#include "platform/text.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::TempDir;

// A lorvexandrin-cli child started without waiting for it; its output goes to /dev/null.
pid_t StartCli(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  ::dup2(null, 2);
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
  std::string program = LX_CLI_PATH;
  std::vector<std::string> copies(args);
  std::vector<char*> argv{program.data()};
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

int WaitExit(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class RunCounter : public ::testing::Test, protected test::RenameListWorld {
 protected:
  std::map<std::string, std::string> env = CliEnv();
  void SetUp() override { settings.SetNumber("ShowRenameOutline", 0); }
};

TEST_F(RunCounter, TwoRunsAtOnceInTwoFoldersNeverShareANumber) {
  constexpr int kFiles = 300;
  TempDir one{"lx-counter-one"}, two{"lx-counter-two"};
  for (int i = 0; i < kFiles; ++i) {
    test::WriteFile(one.File(StrFormat("a%03d.jpg", i)), "one");
    test::WriteFile(two.File(StrFormat("b%03d.jpg", i)), "two");
  }
  const pid_t first = StartCli({"rename", "--mask", "P%C7", one.Path()}, env);
  const pid_t second = StartCli({"rename", "--mask", "P%C7", two.Path()}, env);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitExit(first), 0);
  EXPECT_EQ(WaitExit(second), 0);

  std::set<std::string> numbers;
  int named = 0;
  for (const TempDir* folder : {&one, &two}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder->Path())) {
      const std::string name = entry.path().filename().string();
      ASSERT_EQ(name.size(), 12u) << name;  // "P0000001.jpg": no duplicate suffix either
      ++named;
      EXPECT_TRUE(numbers.insert(name.substr(1, 7)).second) << "number given twice: " << name;
    }
  }
  EXPECT_EQ(named, 2 * kFiles);
  EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * kFiles));
  EXPECT_EQ(*numbers.rbegin(), StrFormat("%07d", 2 * kFiles));
  EXPECT_EQ(settings.GetNumber("PictureCounter"), static_cast<std::uint32_t>(2 * kFiles));
}

TEST_F(RunCounter, TheLastNumberIsGivenOnceThenRefused) {
  TempDir photos{"lx-counter-end"};
  test::WriteFile(photos.File("a.jpg"), "a");
  test::WriteFile(photos.File("b.jpg"), "b");
  // Every way of setting the counter takes the same range.
  EXPECT_EQ(test::RunCli({"settings", "set", "PictureCounter", "2147483647"}, env).exitCode, 0);
  EXPECT_EQ(test::RunCli({"settings", "set", "PictureCounter", "2147483648"}, env).exitCode, 1);
  EXPECT_EQ(test::RunCli({"counter", "set", "2147483648"}, env).exitCode, 2);
  ASSERT_EQ(test::RunCli({"counter", "set", "2147483646"}, env).exitCode, 0);

  // Two files, one number left: nothing is renamed and the user is told why.
  auto refused = test::RunCli({"rename", "--mask", "P%C", photos.Path()}, env);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("The Picture Counter is at 2147483646 and 2 Files Need a Number after it"),
            std::string::npos)
      << refused.err;
  EXPECT_TRUE(PathExists(photos.File("a.jpg")));
  EXPECT_TRUE(PathExists(photos.File("b.jpg")));
  EXPECT_EQ(settings.GetNumber("PictureCounter"), 2147483646u);

  // One file takes the last number (b.jpg is out of the filter meanwhile); the next run gets none.
  std::filesystem::rename(photos.File("b.jpg"), photos.File("b.txt"));
  auto last = test::RunCli({"rename", "--mask", "P%C", photos.Path()}, env);
  EXPECT_EQ(last.exitCode, 0) << last.err;
  EXPECT_TRUE(PathExists(photos.File("P2147483647.jpg")));
  EXPECT_EQ(settings.GetNumber("PictureCounter"), 2147483647u);
  std::filesystem::rename(photos.File("b.txt"), photos.File("b.jpg"));
  auto after = test::RunCli({"rename", "--mask", "P%C", photos.Path()}, env);
  EXPECT_EQ(after.exitCode, 1);
  EXPECT_NE(after.err.find("Please Set the Picture Counter to a Lower Value"), std::string::npos) << after.err;
  EXPECT_TRUE(PathExists(photos.File("b.jpg")));
  // A mask without a counter still renames.
  EXPECT_EQ(test::RunCli({"rename", "--mask", "x", photos.Path()}, env).exitCode, 0);
  EXPECT_TRUE(PathExists(photos.File("x-002.jpg")));
}

}  // namespace
}  // namespace lx
