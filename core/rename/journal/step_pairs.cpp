/*
 * Indexes a run's steps by kind, source and target path, so that a step's partner, such as the
 * deletion that followed a copy, is found by one hash lookup. The index keeps addresses into the
 * run's steps.
 */
#include "rename/journal/step_pairs.h"

#include "rename/journal/run_journal.h"

namespace lx {

namespace {

// Paths hold no NUL, so it separates the parts of the key unambiguously.
std::string KeyOf(std::string_view op, const std::string& from, const std::string& to) {
  std::string key;
  key.reserve(op.size() + from.size() + to.size() + 2);
  key.append(op).push_back('\0');
  key.append(from).push_back('\0');
  key.append(to);
  return key;
}

}  // namespace

JournalStepPairs::JournalStepPairs(const JournalRun& run) {
  // Steps with the same key are appended in run order, so the front one is the earliest.
  for (const JournalStep& step : run.steps) steps_[KeyOf(step.op, step.from, step.to)].push_back(&step);
}

const std::vector<const JournalStep*>& JournalStepPairs::Of(std::string_view op, const std::string& from,
                                                            const std::string& to) const {
  // A miss returns this shared empty vector, so a reference can always be handed back.
  static const std::vector<const JournalStep*> none;
  const auto found = steps_.find(KeyOf(op, from, to));
  return found == steps_.end() ? none : found->second;
}

const JournalStep* JournalStepPairs::First(std::string_view op, const std::string& from, const std::string& to) const {
  const auto& steps = Of(op, from, to);
  return steps.empty() ? nullptr : steps.front();
}

}  // namespace lx
