// MaskElementTexts: the text each element of the mask gave for one row, by
// element. A large folder keeps one of these per row, so the texts are packed
// into one string with the end of each text beside it: a dozen separate
// strings (a date mask's elements) weighed 400 bytes a row, nearly all of it
// empty room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lx {

class MaskElementTexts {
 public:
  // The text of element i; empty when the row has none.
  std::string_view At(std::size_t i) const {
    if (i >= ends_.size()) return {};
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(packed_).substr(begin, ends_[i] - begin);
  }
  // Gives element i its text; the elements before it that have none yet get an empty one.
  void Set(std::size_t i, std::string_view text) {
    if (i >= ends_.size()) ends_.resize(i + 1, ends_.empty() ? 0 : ends_.back());
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    const std::size_t oldLength = ends_[i] - begin;
    packed_.replace(begin, oldLength, text);
    const auto grown = static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(oldLength);
    for (std::size_t j = i; j < ends_.size(); ++j)
      ends_[j] = static_cast<std::uint32_t>(static_cast<std::int64_t>(ends_[j]) + grown);
  }
  // Room for count elements at once, so that a row's ends take no spare capacity.
  void Reserve(std::size_t count) { ends_.reserve(count); }

 private:
  std::string packed_;
  std::vector<std::uint32_t> ends_;  // where each element's text ends in packed_
};

}  // namespace lx
