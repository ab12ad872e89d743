// Runs the rename view's test classes under the private test environment,
// with a folder of fake portable devices of its own.
#include <QApplication>
#include <cstdlib>
#include <string>

#include "gui_tests.h"
#include "rename_view_tests.h"

int main(int argc, char** argv) {
  lx::gui::test::PrepareGuiTestEnvironment("lx-view-home");
  // The process's device backend is made once: its folder of fake devices is set before.
  setenv("LX_FAKE_DEVICES", (std::string(getenv("HOME")) + "/devices").c_str(), 1);
  QApplication app(argc, argv);
  return lx::gui::test::RunRenameViewTests(argc, argv);
}
