// Runs the online dialogs' tests under the private test environment, with
// the GStreamer media back end so that playback behaves the same everywhere.
#include <QApplication>
#include <QtTest>
#include <cstdlib>

#include "gui_tests.h"

namespace lx::gui::test {
int RunOnlineDialogTests(int argc, char** argv);
}  // namespace lx::gui::test

int main(int argc, char** argv) {
  lx::gui::test::PrepareGuiTestEnvironment("lx-online-home");
  setenv("QT_MEDIA_BACKEND", "gstreamer", 1);
  QApplication app(argc, argv);
  return lx::gui::test::RunOnlineDialogTests(argc, argv);
}
