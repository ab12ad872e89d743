// The mask's element list: resetting and storing elements. Parsing,
// evaluation, labels and name cleaning live in files of their own.
#include "masks/mask_data.h"

namespace lx {

const char* const kEmptyKeyword = "Empty Keyword";
const char* const kEmptyAbbreviation = "Empty";

// Assigning a fresh object restores every default, including the kept user value, the cancel flag
// and the remark.
void CMaskAttr::Reset() { *this = CMaskAttr(); }

void CMaskData::Reset() {
  SpecCount = 0;
  // Every slot is cleared, not only the used ones, so no kept value or cancel flag from an earlier
  // mask survives into the new list.
  for (auto& spec : Specs) spec.Reset();
}

bool CMaskData::ReadsKeywordTable() const {
  for (int i = 0; i < SpecCount && i < kMaxMaskElements; ++i) {
    const int kind = Specs[static_cast<size_t>(i)].SpecType;
    if (kind == SpecDbKeyword || kind == SpecDbKeywordAbbr) return true;
  }
  return false;
}

bool CMaskData::SetSpec(int index, const std::string& text, int kind, int subType, int additionalData) {
  if (index < 0 || index >= kMaxMaskElements) return false;
  CMaskAttr& spec = Specs[static_cast<size_t>(index)];
  spec.SpecMask = text;
  spec.SpecType = kind;
  spec.SpecSubType = subType;
  spec.AdditionalData = additionalData;
  return true;
}

bool CMaskData::EnsureExtensionSpec() {
  for (int i = 0; i < SpecCount; ++i)
    if (Specs[static_cast<size_t>(i)].SpecType == SpecExtension) return true;
  // With 50 elements SetSpec refuses index SpecCount and the count is not raised, so a full mask
  // reports false and stays unchanged.
  if (!SetSpec(SpecCount, "%FE", SpecExtension, ExtUnchanged, 0)) return false;
  ++SpecCount;
  return true;
}

}  // namespace lx
