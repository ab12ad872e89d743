// lorvexandrin-cli: the command-line front end over the core.
// Exit status: 0 success, 1 input refused, 2 usage error, 3 some rows failed.
// Every command answers --help (or -h) with its own text, and takes --quiet.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "base/version.h"
#include "command_help.h"
#include "commands.h"
#include "platform/fault_injection.h"

namespace {

using lx::cli::CliContext;

// Developers' fault injection (LX_FAULT_INJECT="N:ERRNO", see the README):
// read once at start; the count of file-system calls is told at the end.
class FaultInjectionReport {
 public:
  FaultInjectionReport() : on_(lx::StartFaultInjectionFromEnvironment()) {}
  ~FaultInjectionReport() {
    if (on_) std::cerr << "LX_FAULT_INJECT: " << lx::FaultInjectionCalls() << " file-system calls\n";
  }
  FaultInjectionReport(const FaultInjectionReport&) = delete;
  FaultInjectionReport& operator=(const FaultInjectionReport&) = delete;

 private:
  bool on_;
};

struct Command {
  const char* name;
  int (*run)(CliContext&, const lx::cli::Args&);
};

// The commands in the order of the program's help (command_help.cpp holds every help text).
const Command kCommands[] = {
    {"mask", lx::cli::RunMaskCommand},
    {"catalogue", lx::cli::RunCatalogueCommand},
    {"list", lx::cli::RunListCommand},
    {"rename", lx::cli::RunRenameCommand},
    {"delete", lx::cli::RunDeleteCommand},
    {"history", lx::cli::RunHistoryCommand},
    {"undo", lx::cli::RunUndoCommand},
    {"recover", lx::cli::RunRecoverCommand},
    {"details", lx::cli::RunDetailsCommand},
    {"attributes", lx::cli::RunAttributesCommand},
    {"settings", lx::cli::RunSettingsCommand},
    {"db", lx::cli::RunDbCommand},
    {"keywords", lx::cli::RunKeywordsCommand},
    {"texts", lx::cli::RunTextsCommand},
    {"masks", lx::cli::RunMasksCommand},
    {"counter", lx::cli::RunCounterCommand},
    {"watch", lx::cli::RunWatchCommand},
    {"devices", lx::cli::RunDevicesCommand},
    {"update-check", lx::cli::RunUpdateCheckCommand},
    {"send-feedback", lx::cli::RunSendFeedbackCommand},
};

// Takes --quiet out of the words (before a "--"); true when it was there.
bool TakeQuiet(std::vector<std::string>& words) {
  bool quiet = false;
  for (auto it = words.begin(); it != words.end();) {
    if (*it == "--") break;
    if (*it == "--quiet") {
      quiet = true;
      it = words.erase(it);
    } else {
      ++it;
    }
  }
  return quiet;
}

bool AsksForHelp(const std::vector<std::string>& words) {
  for (const auto& word : words) {
    if (word == "--") return false;
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const FaultInjectionReport faultInjection;
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) {
    std::cerr << lx::cli::ProgramHelp();
    return lx::cli::kExitUsage;
  }
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    std::cout << lx::cli::ProgramHelp();
    return lx::cli::kExitOk;
  }
  if (words[0] == "--version") {
    std::cout << "lorvexandrin-cli " << lx::ProgramVersionText() << '\n';
    return lx::cli::kExitOk;
  }
  const bool quiet = TakeQuiet(words);
  if (words.empty()) {
    std::cerr << lx::cli::ProgramHelp();
    return lx::cli::kExitUsage;
  }
  for (const auto& c : kCommands) {
    if (words[0] != c.name) continue;
    if (AsksForHelp(words)) {
      std::cout << lx::cli::CommandHelp(c.name);
      return lx::cli::kExitOk;
    }
    CliContext ctx(words, std::cout, std::cerr, quiet);
    lx::cli::StderrLogSink sink(ctx.Progress(), quiet);
    lx::ScopedLogSink attached(sink);
    lx::cli::Args args(words.begin() + 1, words.end());
    return c.run(ctx, args);
  }
  std::cerr << "lorvexandrin-cli: unknown command '" << words[0] << "'\n(see lorvexandrin-cli --help)\n";
  return lx::cli::kExitUsage;
}
