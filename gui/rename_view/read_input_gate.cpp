/*
 * Installed on the whole application for its own lifetime, swallows mouse, wheel, key, shortcut,
 * context-menu, touch and tablet events, unless they go to the open widget, its window or its
 * descendants. All other kinds of events pass through. With a null widget, all such input is
 * swallowed.
 */
#include "rename_view/read_input_gate.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace lx::gui {

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

}  // namespace

ReadInputGate::ReadInputGate(QWidget* open) : open_(open) { qApp->installEventFilter(this); }

ReadInputGate::~ReadInputGate() { qApp->removeEventFilter(this); }

bool ReadInputGate::eventFilter(QObject* watched, QEvent* event) {
  if (!IsUserInput(event->type())) return false;
  // With no widget to let through, all user input is stopped.
  if (!open_) return true;
  // Input comes to the window first, then to the widget under the pointer or with the focus.
  if (auto* window = qobject_cast<QWindow*>(watched)) return window != open_->windowHandle();
  // A widget passes only when it is the open widget itself or lies inside it.
  if (auto* widget = qobject_cast<QWidget*>(watched)) return widget != open_ && !open_->isAncestorOf(widget);
  return false;
}

}  // namespace lx::gui
