// The main window's commands, named for the ribbon, the menus and the tests;
// their rows (text, icon, tip, handler, rules) are made in main_frame_commands.cpp.
#pragma once

namespace lx::gui {

enum class FrameCommand {
  Exit,
  Close,
  About,
  WebPage,
  CheckUpdate,
  DonationPage,
  Feedback,
  VisualHelpHome,
  VisualHelpRename,
  VisualHelpDetails,
  VisualHelpOptions,
  VisualHelpView,
  VisualHelpData,  // the help videos' data dialog on the Help tab
  StatusBarToggle,
  StatusBarShow,
  StatusBarHide,
  OutputPaneToggle,
  OutputPaneShow,
  OutputPaneHide,
  ToolTipsToggle,
  ToolTipsShow,
  ToolTipsHide,
  ResetLog,
  ImagePreview,
  RotateImageView,
  AutoRotate,
  KeepOrientation,
  StyleBlue,
  StyleBlack,
  StyleSilver,
  StyleAqua,
  StyleDesktop,
};

}  // namespace lx::gui
