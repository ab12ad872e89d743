// The 15 suffix masks that number duplicate names ("-%03d": a-001.jpg), in
// the order the dialogs list them. The settings loader refuses any other
// stored mask, and the duplicate marking formats only these.
#pragma once

#include <string>
#include <vector>

namespace lx {

struct DuplicateSuffixEntry {
  const char* mask;
  const char* description;
};

inline const std::vector<DuplicateSuffixEntry>& DuplicateSuffixMasks() {
  static const std::vector<DuplicateSuffixEntry> masks = {
      {"%d", "Simple Suffix Mask"},
      {"-%d", "Simple Suffix Mask (with Dash Separator)"},
      {" (%d)", "Simple Suffix Mask"},
      {"%01d", "Suffix Mask with 1 digit"},
      {"-%01d", "Suffix Mask with 1 digit (with Dash Separator)"},
      {" (%01d)", "Suffix Mask with 1 digit (into Parenthesis)"},
      {"%02d", "Suffix Mask with 2 digits (padded with 0)"},
      {"-%02d", "Suffix Mask with 2 digits (padded with 0 and with Dash Separator)"},
      {" (%02d)", "Suffix Mask with 2 digits (padded with 0 and into Parenthesis)"},
      {"%03d", "Suffix Mask with 3 digits (padded with 0)"},
      {"-%03d", "Suffix Mask with 3 digits (padded with 0 and with Dash Separator)"},
      {" (%03d)", "Suffix Mask with 3 digits (padded with 0 and into Parenthesis)"},
      {"%04d", "Suffix Mask with 4 digits (padded with 0)"},
      {"-%04d", "Suffix Mask with 4 digits (padded with 0 and with Dash Separator)"},
      {" (%04d)", "Suffix Mask with 4 digits (padded with 0 and into Parenthesis)"},
  };
  return masks;
}

// The index of mask in the list, or -1 when it is not one of them (exact comparison).
inline int DuplicateSuffixIndex(const std::string& mask) {
  const auto& masks = DuplicateSuffixMasks();
  for (size_t i = 0; i < masks.size(); ++i)
    if (mask == masks[i].mask) return static_cast<int>(i);
  return -1;
}

}  // namespace lx
