/*
 * Builds and maintains a folder tree that is filled lazily: three top-level items (home, file
 * system root, computer), each item holding its kind and path in item data roles. Children are
 * read when a branch is first expanded (Populate); folder items are then kept in step with the
 * disk through a QFileSystemWatcher, which calls OnFolderChanged and then SyncFolderChildren. A
 * click passes the item to the engine as the rename source, either as a device path built from the
 * chain of item texts or as a folder path, and then emits SourceSelected. RefreshTree rebuilds the
 * top level and reopens the branches that were expanded, matching them by text.
 */
#include "shell/shell_tree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <utility>

#include "base/prompts.h"
#include "common/icons.h"
#include "engine/engine.h"
#include "platform/paths.h"

namespace lx::gui {

namespace {

// Device-folder items and any unlisted kind fall through to the plain folder icon.
QIcon KindIcon(int kind) {
  switch (kind) {
    case CLorvexandrinShellTreeCtrl::kHomeItem:
      return CommandIcon("user-home", "home");
    case CLorvexandrinShellTreeCtrl::kComputerItem:
      return CommandIcon("computer", "computer");
    case CLorvexandrinShellTreeCtrl::kDeviceItem:
      return CommandIcon("multimedia-player", "device");
    default:
      return CommandIcon("folder", "folder");
  }
}

// Sub-folders in the order users expect: by name, case aside, then byte for byte.
QStringList SubFolders(const QString& path) {
  // A missing or unreadable folder gives an empty list, and unreadable sub-folders are left out by
  // the filter.
  QDir dir(path);
  QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable);
  // Compares without case first and breaks ties by exact code units: "apple" sorts before
  // "Banana", and "B" before "b" because their case-blind compare is equal and 'B' is the lower
  // code unit.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

// Looks in /mnt always, and in /media/$USER and /run/media/$USER only when USER is set. Each
// readable sub-folder becomes one volume path, in that parent order. Parents that do not exist add
// nothing.
QStringList DefaultVolumeFolders() {
  QStringList folders;
  const QString user = qEnvironmentVariable("USER");
  QStringList parents{QStringLiteral("/mnt")};
  if (!user.isEmpty()) parents << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
  for (const QString& parent : parents)
    for (const QString& name : SubFolders(parent)) folders << parent + '/' + name;
  return folders;
}

}  // namespace

// The home folder is read once here; SetHomeFolder can replace it before the next Rebuild.
CLorvexandrinShellTreeCtrl::CLorvexandrinShellTreeCtrl(CLorvexandrinEngine& engine, Prompts& prompts,
                                                       DeviceBrowser& devices, QWidget* parent)
    : QTreeWidget(parent), engine_(engine), prompts_(prompts), devices_(devices) {
  setObjectName("FolderTree");
  setHeaderHidden(true);
  setColumnCount(1);
  setUniformRowHeights(true);
  setIconSize(QSize(16, 16));
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  homeFolder_ = QString::fromStdString(HomeFolder());
  // Populate runs before SyncFolderChildren. Populate does nothing once an item has children, so
  // opening the branch again only reconciles it with the disk and starts watching its folder.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    Populate(item);
    SyncFolderChildren(item);
  });
  folderWatch_ = new QFileSystemWatcher(this);
  connect(folderWatch_, &QFileSystemWatcher::directoryChanged, this, &CLorvexandrinShellTreeCtrl::OnFolderChanged);
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { SelectSource(item); });
}

QTreeWidgetItem* CLorvexandrinShellTreeCtrl::AddChild(QTreeWidgetItem* parent, const QString& text, ItemKind kind,
                                                      const QString& path) {
  QTreeWidgetItem* item = MakeItem(text, kind, path);
  // A null parent makes the item a top-level item.
  if (parent)
    parent->addChild(item);
  else
    addTopLevelItem(item);
  return item;
}

QTreeWidgetItem* CLorvexandrinShellTreeCtrl::MakeItem(const QString& text, ItemKind kind, const QString& path) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, text);
  item->setData(0, kKindRole, kind);
  item->setData(0, kPathRole, path);
  item->setIcon(0, KindIcon(kind));
  // Items with no path (the computer node, device folders) show their text as the tooltip.
  item->setToolTip(0, path.isEmpty() ? text : path);
  // Children are read when the branch is first opened.
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return item;
}

void CLorvexandrinShellTreeCtrl::Rebuild() {
  clear();
  QString home = homeFolder_;
  while (home.size() > 1 && home.endsWith('/')) home.chop(1);
  AddChild(nullptr, tr("Home"), kHomeItem, home);
  AddChild(nullptr, tr("File System"), kFolderItem, fileSystemRoot_);
  // The empty path means FolderPathOf and FindFolderItem never treat this node as a folder.
  AddChild(nullptr, tr("Computer"), kComputerItem, QString());
}

void CLorvexandrinShellTreeCtrl::RefreshDevices() {
  std::vector<DeviceBrowser::Device> found = devices_.Devices();
  // Only the first kMaxDevices devices reach the engine; names and ids are passed as parallel
  // vectors in the same order.
  if (found.size() > static_cast<size_t>(CLorvexandrinEngine::kMaxDevices))
    found.resize(CLorvexandrinEngine::kMaxDevices);
  std::vector<std::string> names, ids;
  for (const auto& device : found) {
    names.push_back(device.name);
    ids.push_back(device.id);
  }
  engine_.SetDevices(std::move(names), std::move(ids));
}

void CLorvexandrinShellTreeCtrl::RefreshDeviceNodes() {
  RefreshDevices();
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* computer = topLevelItem(i);
    if (computer->data(0, kKindRole).toInt() != kComputerItem) continue;
    // Not opened yet: its children are read from the devices when it is.
    if (computer->childCount() == 0 && computer->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) continue;
    // Walks backwards so removing a child does not shift the indexes still to be visited. Volume
    // children are kept.
    for (int c = computer->childCount() - 1; c >= 0; --c)
      if (computer->child(c)->data(0, kKindRole).toInt() == kDeviceItem) delete computer->takeChild(c);
    for (int d = 0; d < engine_.DeviceCount(); ++d)
      AddChild(computer, QString::fromStdString(engine_.DeviceNames()[static_cast<size_t>(d)]), kDeviceItem,
               QString::fromStdString(engine_.DeviceIds()[static_cast<size_t>(d)]));
    computer->setChildIndicatorPolicy(computer->childCount() > 0 ? QTreeWidgetItem::ShowIndicator
                                                                 : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  }
}

// Walks up to the nearest device ancestor and prepends each text, so names run from the device's
// top folder down to the item. For Phone > DCIM > Camera, Camera gives {"DCIM","Camera"} and the
// device id is Phone's path. The device item itself gives an empty list. With no device ancestor,
// deviceId is left as it was.
std::vector<std::string> CLorvexandrinShellTreeCtrl::DeviceFolderNames(QTreeWidgetItem* item,
                                                                       std::string* deviceId) const {
  std::vector<std::string> names;
  for (QTreeWidgetItem* it = item; it; it = it->parent()) {
    if (it->data(0, kKindRole).toInt() == kDeviceItem) {
      if (deviceId) *deviceId = it->data(0, kPathRole).toString().toStdString();
      break;
    }
    names.insert(names.begin(), it->text(0).toStdString());
  }
  return names;
}

void CLorvexandrinShellTreeCtrl::Populate(QTreeWidgetItem* item) {
  // Already filled: this is what makes later expansions a no-op here.
  if (item->childCount() > 0) return;
  const int kind = item->data(0, kKindRole).toInt();
  if (kind == kComputerItem) {
    // Once SetVolumeFolders has been called, its list is used even when it is empty.
    const QStringList volumes = volumesSet_ ? volumeFolders_ : DefaultVolumeFolders();
    for (const QString& volume : volumes) {
      // The label is the last path component, so "/media/u/USB" shows as "USB".
      QTreeWidgetItem* child = AddChild(item, QDir(volume).dirName(), kFolderItem, volume);
      child->setIcon(0, CommandIcon("drive-removable-media", "drive"));
    }
    for (const auto& device : devices_.Devices())
      AddChild(item, QString::fromStdString(device.name), kDeviceItem, QString::fromStdString(device.id));
  } else if (kind == kDeviceItem || kind == kDeviceFolderItem) {
    std::string id;
    std::vector<std::string> path = DeviceFolderNames(item, &id);
    if (kind == kDeviceItem) path.clear();
    for (const std::string& name : devices_.Folders(id, path))
      AddChild(item, QString::fromStdString(name), kDeviceFolderItem, QString());
  } else {
    const QString path = item->data(0, kPathRole).toString();
    for (const QString& name : SubFolders(path))
      AddChild(item, name, kFolderItem, path == QStringLiteral("/") ? '/' + name : path + '/' + name);
  }
  // An opened branch that turns out empty loses its expand arrow.
  if (item->childCount() == 0) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void CLorvexandrinShellTreeCtrl::SyncFolderChildren(QTreeWidgetItem* item) {
  const int kind = item->data(0, kKindRole).toInt();
  // Volumes are kFolderItem, so they are followed too; computer and device items are not.
  if (kind != kHomeItem && kind != kFolderItem) return;
  const QString path = item->data(0, kPathRole).toString();
  // Each folder is added to the watcher only once, however many items show it.
  if (!folderWatch_->directories().contains(path)) folderWatch_->addPath(path);
  const QStringList names = SubFolders(path);
  // Children are in the folder's order: walk both lists together, keeping
  // the items (and their opened branches) of folders that are still there.
  int at = 0;
  for (const QString& name : names) {
    while (at < item->childCount() && !names.contains(item->child(at)->text(0))) delete item->takeChild(at);
    if (at < item->childCount() && item->child(at)->text(0) == name) {
      ++at;
      continue;
    }
    item->insertChild(at++, MakeItem(name, kFolderItem, path == QStringLiteral("/") ? '/' + name : path + '/' + name));
  }
  while (at < item->childCount()) delete item->takeChild(at);
  item->setChildIndicatorPolicy(item->childCount() > 0 ? QTreeWidgetItem::ShowIndicator
                                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void CLorvexandrinShellTreeCtrl::OnFolderChanged(const QString& path) {
  // The same folder can appear in several branches, for example the home folder under both Home
  // and File System. Only items already opened are synced; the others read the disk when opened.
  for (QTreeWidgetItemIterator it(this); *it; ++it) {
    QTreeWidgetItem* item = *it;
    const int kind = item->data(0, kKindRole).toInt();
    if ((kind == kHomeItem || kind == kFolderItem) && item->data(0, kPathRole).toString() == path &&
        (item->childCount() > 0 || item->isExpanded()))
      SyncFolderChildren(item);
  }
  // A folder that is gone is no longer followed; one that is back is followed again when opened.
  if (!QFileInfo(path).isDir()) folderWatch_->removePath(path);
}

// Texts run from the item up to the top level, item first: Camera gives
// {"Camera","DCIM","Phone","Computer"}.
ItemTexts CLorvexandrinShellTreeCtrl::TextsOf(QTreeWidgetItem* item) const {
  ItemTexts texts;
  for (QTreeWidgetItem* it = item; it; it = it->parent()) texts.push_back(it->text(0).toStdString());
  return texts;
}

// Only home and folder items (volumes included) give a path; every other kind, or a null item,
// gives an empty string.
QString CLorvexandrinShellTreeCtrl::FolderPathOf(QTreeWidgetItem* item) const {
  if (!item) return {};
  const int kind = item->data(0, kKindRole).toInt();
  if (kind != kFolderItem && kind != kHomeItem) return {};
  return item->data(0, kPathRole).toString();
}

int CLorvexandrinShellTreeCtrl::GetSourceKind(QTreeWidgetItem* item) const {
  return lx::GetSourceKind(engine_, TextsOf(item));
}

bool CLorvexandrinShellTreeCtrl::BuildDevicePath(QTreeWidgetItem* item) {
  return lx::BuildDevicePath(engine_, TextsOf(item), kLevelsAboveDevice);
}

std::string CLorvexandrinShellTreeCtrl::GetItemDisplayPath(QTreeWidgetItem* item, int kind) const {
  return lx::GetItemDisplayPath(engine_, TextsOf(item), kind, FolderPathOf(item).toStdString());
}

void CLorvexandrinShellTreeCtrl::SelectSource(QTreeWidgetItem* item) {
  if (!item) return;
  if (busy_ && busy_()) return;  // a folder read is running; the user clicks again after it
  RefreshDevices();
  const ItemTexts texts = TextsOf(item);
  // When the engine reports kind 2 for the texts, the item is stored as a device source; otherwise
  // its folder path is used.
  if (lx::GetSourceKind(engine_, texts) == 2) {
    SelectDeviceSource(engine_, texts, kLevelsAboveDevice);
  } else {
    const QString path = FolderPathOf(item);
    // The computer node and other items without a folder have nothing to list.
    if (path.isEmpty()) return;
    SelectFolderSource(engine_, path.toStdString());
  }
  // Reached only when a source was stored; items without a folder return before this.
  emit SourceSelected();
}

// Records the text of every expanded item, descending only into expanded branches.
void CLorvexandrinShellTreeCtrl::RefreshTree() {
  expandedTexts_.clear();
  std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* item) {
    if (!item->isExpanded()) return;
    expandedTexts_ << item->text(0);
    for (int i = 0; i < item->childCount(); ++i) collect(item->child(i));
  };
  for (int i = 0; i < topLevelItemCount(); ++i) collect(topLevelItem(i));

  Rebuild();
  // After a rebuild, the first top-level item (Home) becomes current and is made the source.
  if (QTreeWidgetItem* first = topLevelItem(0)) {
    scrollToItem(first, QAbstractItemView::PositionAtTop);
    setCurrentItem(first);
    SelectSource(first);
  }
  // Matching is by text alone, so any item whose text was recorded and whose parent is reopened is
  // expanded, even in another branch.
  for (int i = 0; i < topLevelItemCount(); ++i) ExpandByTexts(topLevelItem(i), expandedTexts_);
  expandedTexts_.clear();
}

void CLorvexandrinShellTreeCtrl::ExpandByTexts(QTreeWidgetItem* item, const QStringList& texts) {
  if (!texts.contains(item->text(0))) return;
  // Expanding fires itemExpanded, which fills the children before the loop below visits them.
  item->setExpanded(true);  // reads the children
  for (int i = 0; i < item->childCount(); ++i) ExpandByTexts(item->child(i), texts);
}

// Shows an OK-only message built by the engine from the item's texts, source kind and folder path.
void CLorvexandrinShellTreeCtrl::ShowItemData(QTreeWidgetItem* item) {
  if (!item) return;
  RefreshDevices();  // the device table only; the current device stays as it is
  const ItemTexts texts = TextsOf(item);
  const int kind = lx::GetSourceKind(engine_, texts);
  RichTextRequest request;
  request.body = BuildItemDataBody(engine_, texts, kind, FolderPathOf(item).toStdString());
  request.title = "Quorin Lorvexandrin Item Data Display";
  request.buttons = kButtonsOk;
  prompts_.RichTextMessage(request);
}

QTreeWidgetItem* CLorvexandrinShellTreeCtrl::FindFolderItem(const QString& wanted) {
  // cleanPath normalises both sides, so "/home//u/" matches "/home/u".
  QString target = QDir::cleanPath(wanted);
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = topLevelItem(i);
    while (item) {
      const QString path = QDir::cleanPath(FolderPathOf(item));
      if (path == target) return item;
      // The trailing slash keeps "/home/al" from counting as a parent of "/home/alice"; the root
      // already ends in "/".
      const QString prefix = path.endsWith('/') ? path : path + '/';
      // An item with no path, such as the computer node, ends the search in that branch, so
      // volumes under it are not reached.
      if (path.isEmpty() || !target.startsWith(prefix)) break;
      // Opening the item reads its children so the next level can be searched.
      item->setExpanded(true);
      QTreeWidgetItem* next = nullptr;
      for (int c = 0; c < item->childCount() && !next; ++c) {
        const QString childPath = QDir::cleanPath(FolderPathOf(item->child(c)));
        if (target == childPath || target.startsWith(childPath + '/')) next = item->child(c);
      }
      item = next;
    }
  }
  return nullptr;
}

void CLorvexandrinShellTreeCtrl::keyPressEvent(QKeyEvent* event) {
  // F5 rebuilds the tree and is not passed on to the base class.
  if (event->key() == Qt::Key_F5) {
    RefreshTree();
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void CLorvexandrinShellTreeCtrl::mousePressEvent(QMouseEvent* event) {
  // A right click on an item shows its data and is consumed, so it neither selects nor clicks the
  // item. A right click on empty space goes to the base class.
  if (event->button() == Qt::RightButton) {
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) {
      ShowItemData(item);
      event->accept();
      return;
    }
  }
  QTreeWidget::mousePressEvent(event);
}

}  // namespace lx::gui
