// MaskElementTexts: the text each element of the mask gave for one row, by
// element. A row holds only as many texts as its mask has elements: a fixed
// slot for every element a mask may have made each row of a large folder
// weigh kilobytes, almost all of them empty strings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lx {

class MaskElementTexts {
 public:
  // The text of element i, made (empty) when the row has none yet.
  std::string& operator[](std::size_t i) {
    if (i >= texts_.size()) texts_.resize(i + 1);
    return texts_[i];
  }
  // The text of element i; empty when the row has none.
  const std::string& operator[](std::size_t i) const {
    static const std::string kNone;
    return i < texts_.size() ? texts_[i] : kNone;
  }
  // Room for count elements at once, so that a row's texts take no spare capacity.
  void Reserve(std::size_t count) { texts_.reserve(count); }

 private:
  std::vector<std::string> texts_;
};

}  // namespace lx
