/*
 * Holds the counters behind the fault switch. StartFaultInjection arms a target call number and an
 * errno, and every wrapper's NextFileSystemCallFault reaches CountCall while active is set.
 * CountCall hands out the chosen error only to the call whose number equals the target, so at most
 * one call fails. ParseFaultInjection turns "N:NAME" text into those two values for the start from
 * the environment.
 */
#include "platform/fault_injection.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lx {

namespace fault_detail {
std::atomic<bool> active{false};
}  // namespace fault_detail

namespace {

using fault_detail::active;
std::atomic<long> calls{0};
std::atomic<long> failAtCall{0};
std::atomic<int> failError{0};

struct ErrnoName {
  const char* name;
  int value;
};

// The errors a disk or a file system gives a program in practice.
constexpr ErrnoName kErrnoNames[] = {
    {"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EROFS", EROFS},   {"EACCES", EACCES},
    {"EPERM", EPERM},   {"EINTR", EINTR},   {"EAGAIN", EAGAIN}, {"ENOMEM", ENOMEM}, {"EMFILE", EMFILE},
    {"ENFILE", ENFILE}, {"EFBIG", EFBIG},   {"EBUSY", EBUSY},   {"ENOENT", ENOENT}, {"EXDEV", EXDEV},
};

}  // namespace

void StartFaultInjection(long failAt, int error) {
  // The count restarts at 0, so the next counted call is number 1.
  calls.store(0);
  failAtCall.store(failAt);
  failError.store(error);
  active.store(true);
}

void StopFaultInjection() { active.store(false); }

long FaultInjectionCalls() { return calls.load(); }

// Stays true after StopFaultInjection, until the next start resets the count.
bool FaultInjected() {
  const long at = failAtCall.load();
  return at > 0 && calls.load() >= at;
}

// "3:EIO" parses as failAt 3 and error EIO, and "2:28" gives error 28 through the numeric
// fallback. "0:EIO" is accepted and only counts, since CountCall's numbers start at 1.
bool ParseFaultInjection(const std::string& text, long& failAt, int& error) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // The number must end exactly at the colon, so "3x:EIO" or a negative count is refused.
  if (end != text.c_str() + colon || n < 0) return false;
  const std::string name = text.substr(colon + 1);
  if (name == "KILL") {
    failAt = n;
    error = kFaultKill;
    return true;
  }
  for (const ErrnoName& e : kErrnoNames) {
    if (name == e.name) {
      failAt = n;
      error = e.value;
      return true;
    }
  }
  // Names not in the table must be a plain number from 1 to 4095.
  const long number = std::strtol(name.c_str(), &end, 10);
  if (name.empty() || *end != '\0' || number <= 0 || number > 4095) return false;
  failAt = n;
  error = static_cast<int>(number);
  return true;
}

bool StartFaultInjectionFromEnvironment() {
  const char* text = std::getenv("LX_FAULT_INJECT");
  long failAt = 0;
  int error = 0;
  if (!text || !ParseFaultInjection(text, failAt, error)) return false;
  StartFaultInjection(failAt, error);
  return true;
}

int fault_detail::CountCall() {
  // fetch_add gives each call, across threads, its own number, so only one call can equal the
  // target.
  const long n = calls.fetch_add(1) + 1;
  if (n != failAtCall.load()) return 0;
  const int error = failError.load();
  // SIGKILL cannot be caught, so the process ends before the wrapper makes the call.
  if (error == kFaultKill) ::kill(::getpid(), SIGKILL);
  return error;
}

}  // namespace lx
