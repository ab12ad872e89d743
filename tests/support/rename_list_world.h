// The rename list's test world: a home of its own, the settings store where
// the program looks for it, the engine, scripted prompts, a mask, the
// RenameListModel over them, a log capture, and a photo folder that each test
// fills with the photos it needs. While the world lives, XDG_CONFIG_HOME and
// XDG_STATE_HOME point into its home, so settings and run journals stay with
// the test. HOME and XDG_DATA_HOME stay as they are in this process: GLib
// reads them once and keeps them for the Trash. A lorvexandrin-cli child gets
// all four from CliEnv().
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/engine.h"
#include "masks/keyword_source.h"
#include "masks/mask_data.h"
#include "rename/list/rename_list.h"
#include "scripted_prompts.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx::test {

struct RenameListWorld {
  explicit RenameListWorld(const std::string& prefix = "lx-list");
  RenameListWorld(const RenameListWorld&) = delete;
  RenameListWorld& operator=(const RenameListWorld&) = delete;

  // As the program starts: reads the engine's settings (write the ones a test
  // needs before), then makes the photo folder the source and rename path.
  void Start();
  // Makes folder (with its trailing "/") the folder source and its rename path.
  void ChooseFolder(const std::string& folder);
  // Reads the source afresh and lists it with the mask; false when the list run stopped early.
  bool List(const std::string& maskText);

  // The texts the list shows in one column, row by row.
  std::vector<std::string> Column(int column) const;
  // The listed row of a file name; nullptr when it is not listed.
  const RenameListRow* RowNamed(const std::string& fileName) const;

  // A photo in the photo folder taken at an Exif time "YYYY:MM:DD HH:MM:SS".
  void AddPhoto(const std::string& name, const std::string& dateTaken) const;
  // The data folder (the database, the Trash) of a child, and the journals' folder.
  std::string DataFolder() const { return home.File("data"); }
  std::string StateFolder() const { return home.File("state"); }
  // The environment of a lorvexandrin-cli child living in this world's home.
  std::map<std::string, std::string> CliEnv() const;

  TempDir home;
  ScopedEnv configEnv{"XDG_CONFIG_HOME", home.File("config")};
  ScopedEnv stateEnv{"XDG_STATE_HOME", StateFolder()};
  TempDir photos;
  SettingsStore settings = SettingsStore::ForCurrentUser();
  CLorvexandrinEngine engine{settings};
  ScriptedPrompts prompts;
  NoKeywordSource keywords;
  CMaskData mask;
  RenameListModel list{engine, prompts, keywords, mask};
  CapturingLogSink log;
  ScopedLogSink attached{log};
};

}  // namespace lx::test
