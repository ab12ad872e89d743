// The "ShowToolTips" switch of the running program: whether the explaining
// tooltips of the program's dialogs are shown. The main window sets it with
// its ribbon's; an application-wide filter keeps the dialogs' tips back while
// it is off.
#pragma once

namespace lx::gui {

void SetInformationTipsShown(bool shown);
bool InformationTipsShown();

}  // namespace lx::gui
