// The steps of a run that belong together: the copy a backup or target run
// made and the deletion of its source that followed, found by their paths.
// Undo and recovery ask for a step's partner once per step, so a run's steps
// are indexed once instead of searched each time (a 20,000-photo run has
// 40,000 steps).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lx {

struct JournalRun;
struct JournalStep;

class JournalStepPairs {
 public:
  // Indexes the steps of run, which must outlive this and keep its steps in place.
  explicit JournalStepPairs(const JournalRun& run);

  // The steps of kind op from "from" to "to", in journal order.
  const std::vector<const JournalStep*>& Of(std::string_view op, const std::string& from, const std::string& to) const;
  // The first of them, or nullptr.
  const JournalStep* First(std::string_view op, const std::string& from, const std::string& to) const;

 private:
  std::unordered_map<std::string, std::vector<const JournalStep*>> steps_;
};

}  // namespace lx
