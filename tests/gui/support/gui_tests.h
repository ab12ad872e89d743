// What every desktop-program test shares: the private environment a test
// program starts in, answering modal dialogs, fresh settings and screenshots.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace lx::gui::test {

// A private home (config, data and runtime folders, temporary files), Paris
// time, the C locale and Qt's offscreen platform. Call before QApplication.
void PrepareGuiTestEnvironment(const char* homePrefix);

// Runs action once the next modal dialog (or message box) is active, then returns.
void WhenModalShown(std::function<void(QWidget*)> action);

// For a modal hook: presses the dialog's OK button as a user does, so that
// the dialog's own checks on OK run, and returns its result (Rejected when
// those checks keep it open). A dialog without an enabled OK button fails the test.
int PressOk(QDialog& dialog);

// Removes the settings files so that each test starts from the defaults.
void ResetSettings();

// Saves the widget's picture as <build>/screenshots/<name>.png; without a
// name, the widget's class name (namespace left out) names the file.
void SaveScreenshot(QWidget* widget, const QString& name = {});

}  // namespace lx::gui::test
