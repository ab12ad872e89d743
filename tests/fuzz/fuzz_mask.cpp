// The mask language: a mask typed by the user (or read from the settings, a
// stored mask, a legacy file) parsed and, when it parses, evaluated for a file
// as the list does it, once computing the element texts and once reusing them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "masks/keyword_source.h"
#include "masks/mask_evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string mask(reinterpret_cast<const char*>(data), size);
  lx::fuzz::SilentPrompts prompts;
  lx::NoKeywordSource keywords;
  lx::CMaskData parsed;
  if (!parsed.ParseMask(mask)) return 0;

  const std::string path = "/photos/IMG_0001.JPG", title = "IMG_0001", ext = ".JPG";
  const lx::LocalFields taken{2024, 7, 14, 9, 12, 30};
  const lx::MaskFile file{path, title, ext, 1720941150, true, 1720000000, &taken};
  lx::MaskElementTexts texts;
  int counter = 7;
  lx::MaskEvaluation how;
  how.texts = &texts;
  lx::EvaluateMask(parsed, file, how, counter, prompts, keywords);
  how.recompute = false;
  how.counterRule = lx::CounterRule::IncreaseThenShow;
  lx::EvaluateMask(parsed, file, how, counter, prompts, keywords);
  return 0;
}
