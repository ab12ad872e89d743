// The world of the companion tests: the rename list's world listed with a
// chosen companion choice, and the folder's names read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rename/companions/companion_files.h"
#include "rename_list_world.h"

namespace lx {
namespace test {

inline constexpr const char* kMask = "%Y-%m-%d %H-%M-%S";

inline std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The rename list's world over a photo folder, listed with a chosen companion choice.
class CompanionWorld : public ::testing::Test, protected RenameListWorld {
 protected:
  std::string src = photos.Slash();

  void SetUp() override {
    settings.SetNumber(setting::kShowRenameOutline, 0);
    Start();
  }

  void ListWith(const std::string& filter, int companions = CompanionsAll) {
    settings.SetNumber(setting::kCompanionFiles, static_cast<std::uint32_t>(companions));
    engine.SetSelectionFilter(filter);
    ASSERT_TRUE(List(kMask));
  }
};

}  // namespace test
}  // namespace lx
