/*
 * Turns a mask text read from the settings into one the parser can take: an empty or unset text
 * gives the standard mask, and one known text is mapped onto the "%DT2" expansion.
 */
#include "masks/stored_mask.h"

#include "photo/defaults.h"

namespace lx {

std::string RepairStoredMask(const std::string& stored) {
  if (stored.empty() || StoredTextIsUnset(stored)) return kStandardMask;
  if (stored == "%d-%b-%Y-%H-%H-%S") return "%d-%b-%Y-%H-%M-%S";
  return stored;
}

}  // namespace lx
