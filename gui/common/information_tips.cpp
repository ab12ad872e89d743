/*
 * Keeps one process-wide flag. On the first set while an application exists, installs a single
 * filter on qApp that swallows tooltip events inside CLorvexandrinBaseDlg windows while the flag
 * is off.
 */
#include "common/information_tips.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "common/lorvexandrin_base_dlg.h"

namespace lx::gui {

namespace {

bool shown = true;

class TipFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || shown) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Returning true drops the tooltip event. Widgets outside a base-dialog window keep their
    // tips.
    return widget && qobject_cast<CLorvexandrinBaseDlg*>(widget->window());
  }
};

}  // namespace

void SetInformationTipsShown(bool on) {
  shown = on;
  static TipFilter* filter = nullptr;
  if (!filter && qApp) {
    filter = new TipFilter(qApp);
    qApp->installEventFilter(filter);
  }
}

bool InformationTipsShown() { return shown; }

}  // namespace lx::gui
