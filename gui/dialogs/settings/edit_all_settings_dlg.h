// CEditAllSettingsDlg: the rename settings in one dialog — the selection
// filter, the duplicate handling, the rename type and the display options,
// and the options this program adds (" More Options "). It shows and gives
// back a RenameSettingsChoice, which the view applies, and writes the added
// options itself on the view's word.
#pragma once

#include <string>

#include "common/lorvexandrin_base_dlg.h"
#include "rename/options/rename_settings.h"

class QButtonGroup;
class QComboBox;
class QLabel;

namespace lx {
class Prompts;
class SettingsStore;
}  // namespace lx

namespace lx::gui {

class CMoreOptionsBox;
class CSelectionFilterField;

class CEditAllSettingsDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  // settings: the stored values " More Options " shows.
  CEditAllSettingsDlg(const RenameSettingsChoice& current, const SettingsStore& settings, Prompts* prompts,
                      QWidget* parent = nullptr);

  RenameSettingsChoice Choice() const;
  // Writes the " More Options " that changed.
  void WriteMoreOptions(SettingsStore& settings) const;

  CSelectionFilterField* Filter() const { return filter_; }
  QComboBox* SuffixMasks() const { return suffix_; }
  QButtonGroup* SuffixMode() const { return suffixMode_; }
  QButtonGroup* RenameTypes() const { return types_; }
  QComboBox* ThumbnailMode() const { return thumbnails_; }
  QComboBox* Rotation() const { return rotation_; }
  QComboBox* Outline() const { return outline_; }
  QComboBox* PathDisplay() const { return pathDisplay_; }
  CMoreOptionsBox* MoreOptionsBox() const { return more_; }

 private:
  CSelectionFilterField* filter_ = nullptr;
  QComboBox* suffix_ = nullptr;
  QButtonGroup* suffixMode_ = nullptr;
  QButtonGroup* types_ = nullptr;
  QLabel* typeDescription_ = nullptr;
  QComboBox* thumbnails_ = nullptr;
  QComboBox* rotation_ = nullptr;
  QComboBox* outline_ = nullptr;
  QComboBox* pathDisplay_ = nullptr;
  CMoreOptionsBox* more_ = nullptr;
};

}  // namespace lx::gui
