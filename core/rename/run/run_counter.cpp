/*
 * Names the run's rows from the stored picture counter, then stores the highest number they hold
 * with one compare-and-set before any file is touched. If another process changed the stored value
 * between the read and the store, the rows are named again from the new value. This repeats for up
 * to kMaxTakeRounds rounds. ReturnUnusedCounter takes the result after the run and lowers the
 * counter only while it still holds the value stored here.
 */
#include "rename/run/run_counter.h"

#include <algorithm>

#include "base/log.h"
#include "engine/engine.h"
#include "masks/mask_data.h"
#include "platform/text.h"
#include "rename/list/rename_list.h"
#include "storage/picture_counter.h"
#include "storage/settings_store.h"

namespace lx {

namespace {

// Another run taking values between our read and our store makes us name the
// rows again; this many rounds lost in a row means something keeps writing.
constexpr int kMaxTakeRounds = 100;

bool MaskUsesCounter(const CMaskData& mask) {
  // SpecCount is clamped to the array bound, so a larger count cannot index past Specs.
  const int count = std::min(mask.SpecCount, static_cast<int>(kMaxMaskElements));
  for (int i = 0; i < count; ++i)
    if (mask.Specs[static_cast<size_t>(i)].SpecType == SpecPictureCounter) return true;
  return false;
}

}  // namespace

RunCounterTake NameRowsAndTakeCounter(RenameListModel& list, int mode, const std::vector<int>& indices,
                                      const std::string& sourcePath, const std::string& renamePath) {
  RunCounterTake take;
  SettingsStore& settings = list.Engine().Settings();
  // With no counter element in the mask, or no rows to rename, no value is taken and the loop
  // returns after one naming pass.
  const bool counted = MaskUsesCounter(list.Mask()) && !indices.empty();
  std::uint32_t stored = GetPictureCounter(settings);
  for (int round = 0; round < kMaxTakeRounds; ++round) {
    // The sum is done in long long so it cannot wrap. Example: with stored 90, 15 rows and a
    // largest number of 100, 90 + 15 = 105 is refused before anything is named.
    if (stored > kMaxPictureCounter ||
        (counted && static_cast<long long>(stored) + static_cast<long long>(indices.size()) > kMaxPictureCounter)) {
      take.refusal =
          StrFormat("The Picture Counter is at %u and %zu File%sNeed%s a Number after it, but %u is the Largest "
                    "Number ... Nothing Renamed: Please Set the Picture Counter to a Lower Value !!!",
                    stored, indices.size(), PluralS(indices.size()), indices.size() == 1 ? "s" : "", kMaxPictureCounter);
      return take;
    }
    take.first = static_cast<int>(stored);
    // Each round names every row afresh, starting after take.first, and records
    // ApplyRenamingMask's result as the run's file count.
    list.BeginRun(mode, take.first);
    list.RecordFileCount(list.ApplyRenamingMask(sourcePath, renamePath));
    take.taken = take.first;
    if (!counted) {
      take.ok = true;
      return take;
    }
    // take.taken becomes the highest CounterValue of the selected rows, never below first; indices
    // for which Row gives nothing are skipped.
    for (int index : indices)
      if (const RenameListRow* row = list.Row(index)) take.taken = std::max(take.taken, row->data.CounterValue);
    // expected is passed in and out: after kRegValueChanged it holds the value now stored, which
    // seeds the next round and the log line.
    std::uint32_t expected = stored;
    const int status = settings.CompareAndSetNumber(setting::kPictureCounter.name, expected,
                                                    static_cast<std::uint32_t>(take.taken));
    if (status == kRegSuccess) {
      list.Engine().SetPictureCounter(take.taken);
      take.ok = true;
      return take;
    }
    // Any other failing status leaves the loop at once and ends in the same refusal as running out
    // of rounds.
    if (status != kRegValueChanged) break;
    // Named again from the new counter; the texts typed for the rows are kept.
    LogFormat("Picture Counter Taken by Another Run (now %u) ... Numbering the Files Again", expected);
    stored = expected;
    list.SetMaskChanged(false);
  }
  LogFormat("Unable to Store the Picture Counter %d in %s ... Nothing Renamed !!!", take.taken,
            settings.RootFolder().c_str());
  take.refusal =
      "The Picture Counter Cannot be Stored in the Settings File ... Nothing Renamed so that No Counter is Used "
      "Twice !!!";
  return take;
}

void ReturnUnusedCounter(RenameListModel& list, const RunCounterTake& take, int highestUsed) {
  // keep is the highest value used, never below first. Example: with first 40, taken 52 and
  // highest used 47, the counter goes from 52 back to 47. If highestUsed is below 40, it goes back
  // to 40.
  const int keep = std::max(take.first, highestUsed);
  if (!take.ok || keep >= take.taken) return;
  // The store only succeeds while the counter still holds take.taken, so values another run took
  // since are never handed out again.
  std::uint32_t expected = static_cast<std::uint32_t>(take.taken);
  if (list.Engine().Settings().CompareAndSetNumber(setting::kPictureCounter.name, expected,
                                                   static_cast<std::uint32_t>(keep)) == kRegSuccess)
    list.Engine().SetPictureCounter(keep);
}

}  // namespace lx
