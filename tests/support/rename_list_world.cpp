/*
 * Ties the world's members together. Start loads the engine's settings and then points the engine
 * at the photo folder. List hands a mask to the RenameListModel and refreshes it, and Column and
 * RowNamed read the rows it produced.
 */
#include "rename_list_world.h"

#include "photo_factory.h"

namespace lx::test {

RenameListWorld::RenameListWorld(const std::string& prefix) : home(prefix + "-home"), photos(prefix) {}

void RenameListWorld::Start() {
  engine.LoadEngineSettings(false);
  ChooseFolder(photos.Slash());
}

void RenameListWorld::ChooseFolder(const std::string& folder) {
  engine.UseFolderSource(folder);
  engine.SetRenamePath(folder);
}

bool RenameListWorld::List(const std::string& maskText) {
  list.SetMaskText(maskText);
  // Asking for a reread first makes the list see photos added since it was last refreshed.
  list.RequestReread();
  return list.RefreshList(RunList);
}

std::vector<std::string> RenameListWorld::Column(int column) const {
  std::vector<std::string> texts;
  for (int i = 0; i < list.RowCount(); ++i) texts.push_back(list.ColumnText(i, column));
  return texts;
}

const RenameListRow* RenameListWorld::RowNamed(const std::string& fileName) const {
  for (const RenameListRow& row : list.Rows())
    if (row.data.FileName == fileName) return &row;
  return nullptr;
}

void RenameListWorld::AddPhoto(const std::string& name, const std::string& dateTaken) const {
  WritePhotoTakenAt(photos.File(name), dateTaken);
}

std::map<std::string, std::string> RenameListWorld::CliEnv() const {
  // Unlike this process, the child also gets HOME and XDG_DATA_HOME inside this world's home.
  return {{"HOME", home.Path()},
          {"XDG_CONFIG_HOME", home.File("config")},
          {"XDG_DATA_HOME", DataFolder()},
          {"XDG_STATE_HOME", StateFolder()}};
}

}  // namespace lx::test
