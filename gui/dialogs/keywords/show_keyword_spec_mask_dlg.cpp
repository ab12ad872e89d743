/*
 * Shows a confirmation dialog before a keyword is deleted, listing every mask that refers to the
 * keyword. The masks are split into two groups: those using the keyword's own specification and
 * those using its abbreviated one. All data is read once in the constructor: one KeywordStore call
 * fills two tables, each is copied into its list widget, and the returned row counts are shown
 * above the lists. The dialog changes nothing itself; its only outcome is the Accepted or Rejected
 * result, with Cancel as the default button.
 */
#include "dialogs/keywords/show_keyword_spec_mask_dlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/colours.h"
#include "common/sql_table_model.h"
#include "dialogs/keywords/preview_with_rotate.h"
#include "storage/keyword_store.h"

namespace lx::gui {

namespace {

// Builds a label plus count row and appends it to layout. The count starts as "0" and is returned
// so the caller can overwrite it once the rows are known. Both labels are parented to parent,
// while the row layout is owned by layout.
QLabel* CountLine(QWidget* parent, QVBoxLayout* layout, const char* text) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(text, parent));
  auto* count = new QLabel("0", parent);
  row->addWidget(count);
  row->addStretch(1);
  layout->addLayout(row);
  return count;
}

}  // namespace

CShowKeywordSpecMaskDlg::CShowKeywordSpecMaskDlg(CSQLite& sqlite, int keywordId, QWidget* parent)
    : CLorvexandrinBaseDlg(parent) {
  helpVideo = "Lorvexandrin40_ShowKeywordSpecMaskDlg.flv";
  setWindowTitle("Show Quorin Lorvexandrin Mask with Selected Keyword Specification");
  auto* group = new QGroupBox(" List of Mask with Selected Keyword ", this);
  auto* groupLayout = new QVBoxLayout(group);
  keywordCount_ = CountLine(group, groupLayout, "Number of Mask with Keyword Specification: ");
  keywordMasks_ = MakeListTable(group);
  // Both tables get stretch 1, so they split any spare height equally.
  groupLayout->addWidget(keywordMasks_, 1);
  abbreviationCount_ = CountLine(group, groupLayout, "Number of Mask with Abbreviated Keyword Specification: ");
  abbreviationMasks_ = MakeListTable(group);
  groupLayout->addWidget(abbreviationMasks_, 1);

  QFont warningFont("Arial");
  warningFont.setBold(true);
  auto* warning = new QLabel("Warning !!! Deleting Keyword Invalidates Renaming Mask ...", this);
  auto* confirm = new QLabel("Please Confirm that you really want to Delete Keyword.", this);
  // Both lines share the bold font and the warning colour, so they read as one warning.
  for (QLabel* line : {warning, confirm}) {
    line->setFont(warningFont);
    line->setStyleSheet(WarningTextStyle(*this));
  }
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("Confirm Keyword Delete", QDialogButtonBox::AcceptRole);
  // Cancel is the default, so pressing Enter does not confirm the delete.
  buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group, 1);
  layout->addWidget(warning);
  layout->addWidget(confirm);
  layout->addWidget(buttons);
  resize(640, 480);
  // Accepted here means the user confirmed the deletion; this dialog deletes nothing.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  SqlTable keywordTable, abbreviationTable;
  // One call fills both tables: keywordTable for the keyword specification and abbreviationTable
  // for the abbreviated one, matching the two lists above.
  KeywordStore(sqlite).MasksUsingKeyword(keywordId, keywordTable, abbreviationTable);
  // FillTableWidget returns the number of records placed in the widget, which replaces the "0" set
  // by CountLine.
  keywordCount_->setText(QString::number(FillTableWidget(keywordMasks_, keywordTable)));
  abbreviationCount_->setText(QString::number(FillTableWidget(abbreviationMasks_, abbreviationTable)));
}

}  // namespace lx::gui
