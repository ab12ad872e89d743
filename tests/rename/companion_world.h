// The world of the companion tests: a settings store, an engine and a rename
// list over a temporary folder, listed with a chosen companion choice, and
// the folder's names read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/engine.h"
#include "masks/keyword_source.h"
#include "masks/mask_data.h"
#include "rename/companions/companion_files.h"
#include "rename/list/rename_list.h"
#include "scripted_prompts.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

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

// A settings store, an engine and a rename list over a temporary folder.
class CompanionWorld : public ::testing::Test {
 protected:
  TempDir config;
  SettingsStore settings{config.Path()};
  CLorvexandrinEngine engine{settings};
  NoKeywordSource keywords;
  ScriptedPrompts prompts;
  CMaskData mask;
  RenameListModel list{engine, prompts, keywords, mask};
  TempDir dir;
  std::string src = dir.Slash();
  CapturingLogSink log;
  ScopedLogSink attach{log};

  void SetUp() override {
    settings.SetNumber(setting::kShowRenameOutline, 0);
    engine.LoadEngineSettings(false);
    engine.sourceKind = SourceKind::Folder;
    engine.sourcePath = src;
    engine.renamePath = src;
  }

  void ListWith(const std::string& filter, int companions = CompanionsAll) {
    settings.SetNumber(setting::kCompanionFiles, static_cast<std::uint32_t>(companions));
    engine.SetSelectionFilter(filter);
    list.SetMaskText(kMask);
    list.RequestReread();
    ASSERT_TRUE(list.RefreshList(RunList));
  }

  const RenameListRow* RowNamed(const std::string& name) {
    for (const RenameListRow& row : list.Rows())
      if (row.data.FileName == name) return &row;
    return nullptr;
  }
};

}  // namespace test
}  // namespace lx
