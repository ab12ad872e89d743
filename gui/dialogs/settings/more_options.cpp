/*
 * Builds the More Options group from the MoreOptions table, one widget per row and in row order,
 * so fields_[i] shows options[i]; Refusal and Write depend on that pairing. A row's kind picks its
 * widget. A text setting gets a plain line edit, a number marked as a duration gets a validated
 * line edit, a number without choices gets a check box, and any other number gets a combo box
 * whose index is the value. Each widget is named after its setting, which Field searches for.
 */
#include "dialogs/settings/more_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "common/command_table.h"
#include "imaging/clock_correction.h"
#include "imaging/trip_time_zone.h"
#include "storage/setting_ranges.h"
#include "storage/settings_store.h"

namespace lx::gui {

namespace {

// Both setting kinds carry a name, so the visit reads it whichever alternative the variant holds.
const char* NameOf(const MoreOption& option) {
  return std::visit([](const auto& key) { return key.name; }, option.setting);
}

}  // namespace

const std::vector<MoreOption>& MoreOptions() {
  // Built once on first use. Its order is the order of the widgets and of fields_.
  static const std::vector<MoreOption> options = {
      {"File Date: ",
       setting::kFileDateSource,
       {"Creation Time", "Modification Time"},
       "The file time the list shows, and the one a mask uses for a photo without an Exif date."},
      {"Include Sub-Folders",
       setting::kIncludeSubFolders,
       {},
       "The list shows the photos of the sub-folders too, folder by folder; each is renamed inside its own "
       "folder."},
      {"Companion Files: ",
       setting::kCompanionFiles,
       {"None", "Sidecars", "Sidecars and Same-Name Files"},
       "Files that belong to a photo and are renamed, copied and deleted with it: sidecars (.xmp, .thm, .aae), "
       "and RAW or video files of the same name."},
      {"Camera Clock Correction: ",
       setting::kExifTimeShift,
       {},
       "Added to the date taken of every photo before it is named, as [-][D:]HH:MM:SS, for a camera whose clock "
       "was wrong.",
       true},
      {"Corrected Camera Model: ",
       setting::kExifTimeShiftModel,
       {},
       "The Exif camera model the clock correction applies to; empty for every photo."},
      {"Time Zone of the Trip: ",
       setting::kNameTimeZone,
       {},
       "A zone such as Asia/Tokyo or +09:00: videos and photos that recorded their time zone are named in it, "
       "photos without one as the camera wrote them. Empty: every date as it is today."},
      {"Delete to Trash",
       setting::kDeleteToTrash,
       {},
       "Deleted files go to the Trash, from where the file manager can restore them. Without it they are deleted "
       "for good; files on a camera or phone always are."},
  };
  return options;
}

CMoreOptionsBox::CMoreOptionsBox(const SettingsStore& settings, QWidget* parent)
    : QGroupBox(QStringLiteral(" More Options "), parent) {
  auto* form = new QFormLayout(this);
  for (const MoreOption& option : MoreOptions()) {
    const QString label = QString::fromUtf8(option.label);
    // The tooltip title drops surrounding spaces and a trailing colon, so "File Date: " becomes
    // "File Date".
    QString title = label.trimmed();
    if (title.endsWith(':')) title.chop(1);
    const QString tip = ToolTipHtml(title, QString::fromUtf8(option.tip));
    QWidget* field = nullptr;
    if (const auto* text = std::get_if<TextSetting>(&option.setting)) {
      auto* edit = new QLineEdit(QString::fromStdString(settings.GetText(*text)), this);
      form->addRow(label, edit);
      field = edit;
    } else {
      const std::uint32_t value = settings.GetNumber(std::get<NumberSetting>(option.setting));
      if (option.duration) {
        // The store keeps an unsigned number, read here as a signed count of seconds so that a
        // negative correction survives: 4294963696 reads as -3600, one hour back.
        const auto seconds = static_cast<std::int32_t>(value);
        auto* edit = new QLineEdit(QString::fromStdString(FormatTimeShift(seconds)), this);
        // Accepts an optional minus, optional days of up to four digits, then hours, minutes and
        // seconds, as in -1:02:00:00 or 0:30:00.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral(R"(-?(\d{1,4}:)?\d{1,2}:\d{2}:\d{2})")), edit));
        form->addRow(label, edit);
        field = edit;
      } else if (option.choices.empty()) {
        auto* check = new QCheckBox(label, this);
        // Any non-zero stored number shows as checked; Write stores a check box back as 1 or 0.
        check->setChecked(value != 0);
        form->addRow(check);
        field = check;
      } else {
        auto* box = new QComboBox(this);
        for (const char* choice : option.choices) box->addItem(QString::fromUtf8(choice));
        // A stored value with no matching choice shows the first one; for example, 5 for Companion
        // Files shows None.
        box->setCurrentIndex(value < option.choices.size() ? static_cast<int>(value) : 0);
        form->addRow(label, box);
        field = box;
      }
    }
    // The setting's name becomes the object name, which is what Field matches.
    field->setObjectName(QString::fromUtf8(NameOf(option)));
    field->setToolTip(tip);
    fields_.push_back(field);
  }
}

// Only the time zone row is checked. Its text, trimmed as Write trims it, goes to ReadTripZone,
// and the message that call fills in, if any, is the refusal.
std::string CMoreOptionsBox::Refusal() const {
  const std::vector<MoreOption>& options = MoreOptions();
  for (size_t i = 0; i < options.size(); ++i) {
    const auto* text = std::get_if<TextSetting>(&options[i].setting);
    // Rows are matched by comparing name strings, not by the key objects.
    if (!text || std::string(text->name) != setting::kNameTimeZone.name) continue;
    std::string message;
    // Every text row was built as a QLineEdit, so the cast matches the widget.
    ReadTripZone(static_cast<QLineEdit*>(fields_[i])->text().trimmed().toStdString(), message);
    if (!message.empty()) return message;
  }
  return {};
}

// A linear search by object name; a name that no row uses gives null.
QWidget* CMoreOptionsBox::Field(const char* settingName) const {
  for (QWidget* field : fields_)
    if (field->objectName() == QString::fromUtf8(settingName)) return field;
  return nullptr;
}

void CMoreOptionsBox::Write(SettingsStore& settings) const {
  const std::vector<MoreOption>& options = MoreOptions();
  for (size_t i = 0; i < options.size(); ++i) {
    QWidget* field = fields_[i];
    if (const auto* text = std::get_if<TextSetting>(&options[i].setting)) {
      // Only the time zone is trimmed before it is compared and stored; other texts are kept
      // exactly as typed, spaces included.
      const bool zone = std::string(text->name) == setting::kNameTimeZone.name;
      QString typed = static_cast<QLineEdit*>(field)->text();
      const std::string shown = (zone ? typed.trimmed() : typed).toStdString();
      // A value its setting refuses (an unknown zone) leaves the stored one as it is.
      if (shown != settings.GetText(*text) && TextAllowed(text->name, shown)) settings.SetText(*text, shown);
      continue;
    }
    const NumberSetting key = std::get<NumberSetting>(options[i].setting);
    if (options[i].duration) {
      // Half-typed text is no duration: the stored one stays.
      const auto seconds = ParseTimeShift(static_cast<QLineEdit*>(field)->text().toStdString());
      // The parsed value must fit a signed 32-bit count before it is stored as its unsigned bit
      // pattern, so -3600 is stored as 4294963696.
      if (seconds && *seconds >= INT32_MIN && *seconds <= INT32_MAX) {
        const auto stored = static_cast<std::uint32_t>(static_cast<std::int32_t>(*seconds));
        if (stored != settings.GetNumber(key)) settings.SetNumber(key, stored);
      }
      continue;
    }
    std::uint32_t shown = 0;
    // The remaining number rows are check boxes or combo boxes: a check box gives 1 or 0, a combo
    // box its index.
    if (auto* check = qobject_cast<QCheckBox*>(field))
      shown = check->isChecked() ? 1 : 0;
    else
      shown = static_cast<std::uint32_t>(static_cast<QComboBox*>(field)->currentIndex());
    // Values equal to the stored ones are not written back.
    if (shown != settings.GetNumber(key)) settings.SetNumber(key, shown);
  }
}

}  // namespace lx::gui
