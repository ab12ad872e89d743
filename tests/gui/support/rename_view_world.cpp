/*
 * Builds the rename view's test world and drives it in the order a user does: settings read,
 * folder chosen, list read and thumbnails awaited.
 */
#include "rename_view_world.h"

#include <QtTest>
#include <optional>

#include "rename_view/thumbnails.h"

namespace lx::gui::test {

RenameViewWorld::RenameViewWorld() {
  database.CheckDatabasePath([this]() -> std::optional<std::string> { return data.Path(); });
  preview = std::make_unique<CDockablePreview>();
  view = std::make_unique<CRenameFileView>(engine, sql, prompts, preview.get());
}

RenameViewDialogWorld::RenameViewDialogWorld() {
  guiPrompts.SetDatabase(&sql);
  // Replaces the view the base constructor built with scripted prompts by one that asks through
  // the real dialogs.
  view = std::make_unique<CRenameFileView>(engine, sql, guiPrompts, preview.get());
}

void RenameViewWorld::ChooseFolder() {
  engine.UseFolderSource(photos.Slash());
  engine.SetRenamePath(photos.Slash());
  view->RequestReread();
}

void RenameViewWorld::List() {
  QVERIFY(view->RefreshList(RunList));
  view->Thumbnails().WaitForAll();
}

void RenameViewWorld::StartListed() {
  view->OnInitialUpdate();
  ChooseFolder();
  List();
}

}  // namespace lx::gui::test
