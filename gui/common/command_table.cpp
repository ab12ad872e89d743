/*
 * Makes one QAction per command row, keeps the row's key in the action's data, and routes its
 * triggered signal back to the table's RunRow by row index. Apply sets the enabled and checked
 * states from a row's rules, and ToolTipHtml formats the ribbon tip.
 */
#include "common/command_table.h"

#include <QAction>

namespace lx::gui {

QAction* CommandActions::Make(int key, size_t index, const QString& text, const CommandLook& look, bool checkable,
                              const QKeySequence& shortcut, const QString& tip, const QString& tipTitle) {
  // Parented to owner_, so the action is deleted with the owner.
  auto* action = new QAction(text, owner_);
  action->setData(key);
  action->setCheckable(checkable);
  action->setIcon(LookIcon(look));
  // A button shows the text as it is ("&&" stays a plain "&").
  action->setIconText(text);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  if (!tip.isEmpty()) {
    QString title = tipTitle;
    // Without a given title, "Save && Close" becomes the title "Save & Close".
    if (title.isEmpty()) title = QString(text).replace(QStringLiteral("&&"), QStringLiteral("&"));
    action->setToolTip(ToolTipHtml(title, tip));
  }
  // An index rather than a row pointer: rows_ can reallocate as rows are added.
  QObject::connect(action, &QAction::triggered, owner_, [this, index] { RunRow(index); });
  return action;
}

void CommandActions::Apply(QAction* action, const std::function<bool()>& enabled,
                           const std::function<bool()>& checked) {
  // An unset enabled rule means enabled. An unset checked rule leaves the check state untouched.
  action->setEnabled(enabled ? enabled() : true);
  if (checked) action->setChecked(checked());
}

QString ToolTipHtml(const QString& title, const QString& description) {
  // Escaped first, so markup in the description shows as text. Leading newlines are dropped so no
  // extra blank line follows the title's gap.
  QString body = description.toHtmlEscaped();
  while (body.startsWith('\n')) body.remove(0, 1);
  body.replace('\n', QStringLiteral("<br>"));
  return QStringLiteral("<b>%1</b><br><br>%2").arg(title.toHtmlEscaped(), body);
}

}  // namespace lx::gui
