/*
 * Builds a read-only dialog that sets the help videos listed in a web table beside the .flv files
 * found in the local cache folder. The constructor does all the work once. It lists the cache
 * folder, fills the folder and count labels, then adds one row per table entry, whose cache
 * columns come from a name match against that listing. Nothing refreshes afterwards, so the dialog
 * shows the folder as it was when the dialog was built.
 */
#include "dialogs/online/show_vhf_data_dlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "online/video_help.h"

namespace lx::gui {

CShowVHFDataDlg::CShowVHFDataDlg(const SettingsStore& settings, const VideoTable& table, QWidget* parent)
    : CLorvexandrinBaseDlg(parent) {
  setWindowTitle(QStringLiteral("Quorin Lorvexandrin Visual Help Files Data"));
  helpVideo = "Lorvexandrin40_ShowVHFDataDlg.flv";
  const QString cacheFolder = QString::fromStdString(VideoCacheFolder(VideoDataFilePath(settings)));
  // Only regular files matching *.flv are listed, sorted by name with case ignored. A missing
  // folder gives an empty list, so the cache count reads 0 and every row says "Not in Cache".
  const QFileInfoList cached =
      QDir(cacheFolder).entryInfoList({QStringLiteral("*.flv")}, QDir::Files, QDir::Name | QDir::IgnoreCase);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  folder_ = new QLabel(cacheFolder, this);
  folder_->setObjectName("CacheFolder");
  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The web count shows table.count as given rather than the size of table.entries, so the count
  // and the number of rows can differ.
  webCount_ = new QLabel(QString::number(table.count), this);
  webCount_->setObjectName("WebCount");
  cacheCount_ = new QLabel(QString::number(cached.size()), this);
  cacheCount_->setObjectName("CacheCount");
  form->addRow(QStringLiteral("Visual Help Cache Folder: "), folder_);
  form->addRow(QStringLiteral("Number of Visual Help Files in Web Site: "), webCount_);
  form->addRow(QStringLiteral("Number of Visual Help Files in Cache: "), cacheCount_);
  layout->addLayout(form);

  list_ = new QTreeWidget(this);
  list_->setObjectName("VideoList");
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({QStringLiteral("Web File Name"), QStringLiteral("Web File Size"),
                          QStringLiteral("Cache File Name"), QStringLiteral("Cache File Size")});
  for (const VideoEntry& entry : table.entries) {
    const QString name = QString::fromStdString(entry.name);
    QString cacheName = QStringLiteral("Not in Cache"), cacheSize = QStringLiteral("Not in Cache");
    // A linear search per entry, so n entries against m cached files cost n times m comparisons.
    // The match is exact and case-sensitive, so "A.flv" listed on the web and "a.flv" in the cache
    // shows as not cached.
    for (const QFileInfo& file : cached) {
      if (file.fileName() != name) continue;
      cacheName = file.fileName();
      cacheSize = QStringLiteral("%1 bytes").arg(file.size());
      break;
    }
    list_->addTopLevelItem(
        new QTreeWidgetItem({name, QStringLiteral("%1 bytes").arg(entry.size), cacheName, cacheSize}));
  }
  // Four columns, one for each header label set above.
  for (int column = 0; column < 4; ++column) list_->resizeColumnToContents(column);
  layout->addWidget(list_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(760, 420);
}

}  // namespace lx::gui
