// The rename view's option dialogs and commands: settings, selection filter,
// duplicate handling, file times, thumbnails and colours, each driven through
// the view as a user would, with a screenshot of every dialog.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QtTest>
#include <algorithm>
#include <filesystem>

#include "common/colour_palette.h"
#include "common/colours.h"
#include "common/information_tips.h"
#include "common/modal_hook.h"
#include "dialogs/rename/edit_selection_filter_dlg.h"
#include "dialogs/rename/selection_filter_field.h"
#include "dialogs/rename/set_duplicate_handling_dlg.h"
#include "dialogs/rename/update_file_time_dlg.h"
#include "dialogs/rename/update_thumbnail_dlg.h"
#include "dialogs/settings/edit_all_settings_dlg.h"
#include "dialogs/settings/more_options.h"
#include "gui_tests.h"
#include "photo_factory.h"
#include "rename_view/rename_list_ctrl.h"
#include "rename_view/thumbnails.h"
#include "rename_view_world.h"

namespace lx::gui::test {

namespace {

namespace fs = std::filesystem;

// Two .jpg photos share the same second, so a mask of "%Y" makes them duplicates. IMG_0003.jpeg is
// left out of the first listing, which holds only two rows.
struct OptionsFixture : RenameViewWorld {
  OptionsFixture() {
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg"})
      lx::test::WritePhoto(photos.File(name), {.width = 120, .height = 90, .dateTimeOriginal = "2021:06:01 10:00:00"});
    lx::test::WritePhoto(photos.File("IMG_0003.jpeg"),
                         {.width = 120, .height = 90, .dateTimeOriginal = "2021:06:03 12:00:00"});
    view->resize(900, 600);
    StartListed();
  }

  // Counts log lines that begin with "Reading Directory"; rfind at position 0 is a prefix test.
  // Comparing the count before and after a command shows how many folder reads it caused.
  int Reads() const {
    const auto texts = log.Texts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [](const std::string& t) { return t.rfind("Reading Directory", 0) == 0; }));
  }
};

// Counts the tooltip requests that reach the widget it watches.
struct TipRequests : QObject {
  int count = 0;
  // Returns false so the tooltip event still goes on to the widget; the filter only counts it.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) ++count;
    return false;
  }
};

}  // namespace

class RenameOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  // The hook fills every field and presses OK. Every value except the thumbnail mode is stored:
  // ThumbNailDisplayType stays absent, while the session mode becomes 0.
  void SettingsOkStoresItsValuesButNotTheThumbnailMode() {
    OptionsFixture f;
    QCOMPARE(f.view->Model().RowCount(), 2);
    ScopedModalHook answer([](QDialog& shown) -> int {
      auto& dialog = static_cast<CEditAllSettingsDlg&>(shown);
      SaveScreenshot(&dialog);
      dialog.Filter()->Edit()->setText("*.jpg; *.jpeg");
      dialog.RenameTypes()->button(BackupRename)->click();
      dialog.SuffixMasks()->setCurrentIndex(2);
      dialog.SuffixMode()->button(0)->click();
      dialog.ThumbnailMode()->setCurrentIndex(0);
      dialog.Outline()->setCurrentIndex(0);
      dialog.PathDisplay()->setCurrentIndex(1);
      // The options this program adds, each written on OK.
      static_cast<QComboBox*>(dialog.MoreOptionsBox()->Field(setting::kFileDateSource.name))->setCurrentIndex(1);
      auto* trash = static_cast<QCheckBox*>(dialog.MoreOptionsBox()->Field(setting::kDeleteToTrash.name));
      trash->setChecked(!trash->isChecked());  // checked by default: DeleteToTrash is 1
      static_cast<QComboBox*>(dialog.MoreOptionsBox()->Field(setting::kCompanionFiles.name))->setCurrentIndex(1);
      static_cast<QLineEdit*>(dialog.MoreOptionsBox()->Field(setting::kExifTimeShift.name))->setText("-1:02:00:00");
      static_cast<QLineEdit*>(dialog.MoreOptionsBox()->Field(setting::kExifTimeShiftModel.name))->setText("EOS R5");
      return PressOk(shown);
    });
    // The read count is taken before the command, so the check below sees exactly the one reread
    // the new filter causes.
    const int reads = f.Reads();
    f.view->RunCommand(RenameCommand::Settings);
    QCOMPARE(f.settings.FindText(setting::kSelectionMask), std::optional<std::string>("*.jpg; *.jpeg"));
    QCOMPARE(f.settings.FindNumber(setting::kRenameType), std::optional<std::uint32_t>(1));
    QCOMPARE(f.settings.FindText(setting::kDuplicateSuffix), std::optional<std::string>(" (%d)"));
    QCOMPARE(f.settings.FindNumber(setting::kDuplicateFiles), std::optional<std::uint32_t>(0));
    QCOMPARE(f.settings.FindNumber(setting::kShowRenameOutline), std::optional<std::uint32_t>(0));
    QCOMPARE(f.settings.FindNumber(setting::kFilePathDisplayType), std::optional<std::uint32_t>(1));
    QVERIFY(!f.settings.FindNumber(setting::kThumbNailDisplayType).has_value());
    QCOMPARE(f.view->ThumbNailMode(), 0);
    QCOMPARE(f.settings.FindNumber(setting::kFileDateSource), std::optional<std::uint32_t>(1));
    QCOMPARE(f.settings.FindNumber(setting::kDeleteToTrash), std::optional<std::uint32_t>(0));
    QCOMPARE(f.settings.FindNumber(setting::kCompanionFiles), std::optional<std::uint32_t>(1));
    // "-1:02:00:00" is one day and two hours, so 26 hours or -93600 seconds. The stored number is
    // unsigned and is cast back to int32 to recover the sign.
    QCOMPARE(static_cast<std::int32_t>(f.settings.GetNumber(setting::kExifTimeShift)), -(26 * 3600));
    QCOMPARE(f.settings.FindText(setting::kExifTimeShiftModel), std::optional<std::string>("EOS R5"));
    // The folder was read again with the new filter, and column 0 shows whole paths.
    QCOMPARE(f.Reads(), reads + 1);
    QCOMPARE(f.view->Model().RowCount(), 3);
    // Path display type 1 makes column 0 show the whole path instead of the bare name.
    QCOMPARE(f.view->Model().ColumnText(0, 0), f.photos.Slash() + "IMG_0001.jpg");
  }

  // "Time Zone of the Trip": an unknown zone keeps the dialog open with the
  // reason and stores nothing; a known one is stored and the list shows a
  // photo that recorded its offset in that zone at once.
  void TripTimeZoneFieldRefusesUnknownZonesAndRelistsInTheZone() {
    OptionsFixture f;
    lx::test::WritePhoto(f.photos.File("IMG_0004.jpg"),
                         {.width = 120,
                          .height = 90,
                          .dateTimeOriginal = "2024:07:14 01:04:00",
                          .exif = {{"Exif.Photo.OffsetTimeOriginal", "-04:00"}}});
    // The first OK with "Foo/Bar" is refused with one message. The second OK gets " Asia/Tokyo ",
    // which is stored without its spaces.
    bool refused = false;
    ScopedModalHook answer([&](QDialog& shown) -> int {
      auto& dialog = static_cast<CEditAllSettingsDlg&>(shown);
      auto* zone = qobject_cast<QLineEdit*>(dialog.MoreOptionsBox()->Field(setting::kNameTimeZone.name));
      // If the zone field is not a line edit, the hook rejects and the stored-zone check fails.
      if (!zone) return QDialog::Rejected;
      zone->setText("Foo/Bar");
      refused = PressOk(shown) == QDialog::Rejected;
      zone->setText(" Asia/Tokyo ");
      SaveScreenshot(&dialog, "CEditAllSettingsDlgTripTimeZone");
      return PressOk(shown);
    });
    f.view->RunCommand(RenameCommand::Settings);
    QVERIFY(refused);
    QCOMPARE(f.prompts.messages.size(), size_t(1));
    QVERIFY(f.prompts.messages[0].find("Unknown Time Zone 'Foo/Bar'") != std::string::npos);
    // IMG_0004 was taken at 01:04 at -04:00, which is 05:04 UTC and 14:04 in Tokyo (+09:00). Row
    // 2, which the .jpeg file does not take, therefore shows "14-07-2024 14-04-00" in column 3.
    QCOMPARE(f.settings.FindText(setting::kNameTimeZone), std::optional<std::string>("Asia/Tokyo"));
    QCOMPARE(f.view->Model().RowCount(), 3);
    QCOMPARE(f.view->Model().ColumnText(2, 3), std::string("14-07-2024 14-04-00"));
    // The photos without an offset stay as their camera wrote them.
    QCOMPARE(f.view->Model().ColumnText(0, 3), std::string("01-06-2021 10-00-00"));
    f.view->Thumbnails().WaitForAll();
    SaveScreenshot(f.view.get(), "CRenameFileViewTripTimeZone");
  }

  // Every field of the settings dialog explains itself, unless "ShowToolTips" is off.
  void SettingsFieldsHaveTipsThatShowToolTipsSilences() {
    lx::test::ScriptedPrompts prompts;
    lx::test::TempDir config;
    SettingsStore settings(config.Path());
    // Built from a default choice and a store in an empty temp folder.
    CEditAllSettingsDlg dialog(RenameSettingsChoice{}, settings, &prompts);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    int fields = 0;
    // Counts combos, buttons and line edits. It skips the buttons of a QDialogButtonBox and the
    // line edit inside an editable combo. Each counted field's tooltip must begin with "<b>".
    for (QWidget* field : dialog.findChildren<QWidget*>()) {
      if (!qobject_cast<QComboBox*>(field) && !qobject_cast<QAbstractButton*>(field) &&
          !qobject_cast<QLineEdit*>(field))
        continue;
      if (qobject_cast<QAbstractButton*>(field) && qobject_cast<QDialogButtonBox*>(field->parentWidget())) continue;
      if (field->parentWidget() && qobject_cast<QComboBox*>(field->parentWidget())) continue;  // a combo's own edit
      ++fields;
      QVERIFY2(field->toolTip().startsWith("<b>"),
               qPrintable(field->metaObject()->className() + (": " + field->objectName())));
    }
    QVERIFY(fields >= 13);

    // The field's own filter sees a tooltip request only when the program lets it through.
    QWidget* field = dialog.MoreOptionsBox()->Field(setting::kDeleteToTrash.name);
    TipRequests requests;
    field->installEventFilter(&requests);
    auto ask = [&] {
      QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(field, &help);
      return requests.count;
    };
    QCOMPARE(ask(), 1);
    SetInformationTipsShown(false);
    QCOMPARE(ask(), 1);
    SetInformationTipsShown(true);
    QCOMPARE(ask(), 2);
    // Hides any tooltip the requests opened before the screenshot.
    QToolTip::hideText();
    SaveScreenshot(&dialog);
  }

  void FilterFieldRemovesRefusedCharactersAndOffersReadyFilters() {
    lx::test::ScriptedPrompts prompts;
    CEditSelectionFilterDlg dialog("*.jpg", false, &prompts);
    QLineEdit* edit = dialog.Field()->Edit();
    edit->setFocus();
    // end(false) puts the cursor at the end without selecting, so typed keys append. "/" is
    // refused and reported once, while "x" is kept, giving "*.jpgx".
    edit->end(false);
    QTest::keyClicks(edit, "/x");
    QCOMPARE(edit->text(), QString("*.jpgx"));
    QCOMPARE(prompts.messages.size(), size_t(1));
    QVERIFY(QString::fromStdString(prompts.messages[0])
                .startsWith("The following characters are not allowed in "
                            "Selection Filter: "));
    // "; *.png" is accepted without a second message.
    QTest::keyClicks(edit, "; *.png");
    QCOMPARE(prompts.messages.size(), size_t(1));
    QComboBox* ready = dialog.Field()->ReadyFilters();
    const int raw = ready->findText("RAW Files");
    QVERIFY(raw > 0);
    // Emits activated directly. Choosing "RAW Files" adds its patterns, including "*.nef", and the
    // combo returns to index 0.
    ready->activated(raw);
    QVERIFY(dialog.Text().find("*.nef") != std::string::npos);
    QCOMPARE(ready->currentIndex(), 0);
    dialog.show();
    SaveScreenshot(&dialog);
  }

  void FilterDialogReadsTheFolderAgainWithTheNewFilter() {
    OptionsFixture f;
    ScopedModalHook answer([](QDialog& shown) -> int {
      static_cast<CEditSelectionFilterDlg&>(shown).Field()->Edit()->setText("*.jpeg");
      return PressOk(shown);
    });
    // With "*.jpeg", the reread lists only IMG_0003.jpeg, and the mask is stored.
    f.view->RunCommand(RenameCommand::EditFilter);
    QCOMPARE(f.view->Model().RowCount(), 1);
    QCOMPARE(f.view->Model().ColumnText(0, 0), std::string("IMG_0003.jpeg"));
    QCOMPARE(f.settings.FindText(setting::kSelectionMask), std::optional<std::string>("*.jpeg"));
    // Cancel changes nothing.
    ScopedModalHook cancel([](QDialog&) -> int { return QDialog::Rejected; });
    f.view->RunCommand(RenameCommand::EditFilter);
    // The cancelled dialog leaves the engine's filter at "*.jpeg".
    QCOMPARE(f.engine.Filter().Text(), std::string("*.jpeg"));
  }

  void DuplicateSampleFollowsTheChoiceAndTheCommandsStoreIt() {
    // With "-%03d" and the suffix for duplicates only, the sample keeps the first name bare and
    // gives the second "-001". Mask row 2 is " (%d)", and AlsoOriginal puts " (1)" on the first
    // name too.
    CSetDuplicateHandlingDlg dialog("-%03d", false);
    dialog.show();
    SaveScreenshot(&dialog);
    QCOMPARE(dialog.SampleAfter()->item(0)->text(), QString("25-Apr-2016-15-04-52.JPG"));
    QCOMPARE(dialog.SampleAfter()->item(1)->text(), QString("25-Apr-2016-15-04-52-001.JPG"));
    dialog.Masks()->setCurrentRow(2);
    QCOMPARE(dialog.SampleAfter()->item(1)->text(), QString("25-Apr-2016-15-04-52 (1).JPG"));
    QCOMPARE(dialog.Description()->text(), QString("Simple Suffix Mask"));
    dialog.AlsoOriginal()->click();
    QCOMPARE(dialog.SampleAfter()->item(0)->text(), QString("25-Apr-2016-15-04-52 (1).JPG"));
    QCOMPARE(dialog.SuffixMask(), std::string(" (%d)"));

    OptionsFixture f;
    // The fixture starts with SuffixAlsoOriginal checked. SuffixDuplicatesOnly stores 0 and
    // switches the two checkmarks.
    QVERIFY(f.view->Command(RenameCommand::SuffixAlsoOriginal)->isChecked());
    f.view->RunCommand(RenameCommand::SuffixDuplicatesOnly);
    QCOMPARE(f.settings.FindNumber(setting::kDuplicateFiles), std::optional<std::uint32_t>(0));
    QVERIFY(f.view->Command(RenameCommand::SuffixDuplicatesOnly)->isChecked());
    QVERIFY(!f.view->Command(RenameCommand::SuffixAlsoOriginal)->isChecked());
    // The two photos of the same second: the first keeps its name.
    f.view->MaskBox()->setEditText("%Y");
    f.view->RunCommand(RenameCommand::ApplyMask);
    QCOMPARE(f.view->Model().ColumnText(0, 1), std::string("2021.jpg"));
    f.view->RunCommand(RenameCommand::SuffixAlsoOriginal);
    QCOMPARE(f.settings.FindNumber(setting::kDuplicateFiles), std::optional<std::uint32_t>(1));
    QCOMPARE(f.view->Model().ColumnText(0, 1), std::string("2021-001.jpg"));

    // Picking mask row 1 ("-%d") with duplicates only stores both values and renames row 1 to
    // "2021-1.jpg".
    ScopedModalHook answer([](QDialog& shown) -> int {
      auto& dup = static_cast<CSetDuplicateHandlingDlg&>(shown);
      dup.Masks()->setCurrentRow(1);
      dup.DuplicatesOnly()->click();
      return PressOk(shown);
    });
    f.view->RunCommand(RenameCommand::DuplicateHandling);
    QCOMPARE(f.settings.FindText(setting::kDuplicateSuffix), std::optional<std::string>("-%d"));
    QCOMPARE(f.settings.FindNumber(setting::kDuplicateFiles), std::optional<std::uint32_t>(0));
    QCOMPARE(f.view->Model().ColumnText(1, 1), std::string("2021-1.jpg"));
  }

  void FileTimeDialogHoldsTheModeAndTheCommandsStoreIt() {
    OptionsFixture f;
    QVERIFY(f.view->Command(RenameCommand::FileTimeUnchanged)->isChecked());
    // A creation time alone cannot be set here: offered disabled, saying why.
    QVERIFY(!f.view->Command(kFileTimeCommands[1])->isEnabled());
    bool creationOffered = true;
    QString creationTip;
    ScopedModalHook answer([&](QDialog& shown) -> int {
      auto& dialog = static_cast<CUpdateFileTimeDlg&>(shown);
      dialog.show();
      SaveScreenshot(&dialog);
      creationOffered = dialog.Choice(1)->isEnabled();
      creationTip = dialog.Choice(1)->toolTip();
      // Clicking the disabled choice does nothing, so choice 3 decides, and that is FileTimeAll.
      dialog.Choice(1)->click();  // disabled: nothing happens
      dialog.Choice(3)->click();
      return PressOk(shown);
    });
    f.view->RunCommand(RenameCommand::UpdateFileTime);
    QVERIFY(!creationOffered);
    QVERIFY(creationTip.startsWith("Not available on Linux"));
    // The dialog's choice checks FileTimeAll but stores nothing. Only the command at index 2
    // writes kFileTimeChange, and it writes 2.
    QVERIFY(!f.settings.FindNumber(setting::kFileTimeChange).has_value());
    QVERIFY(f.view->Command(RenameCommand::FileTimeAll)->isChecked());
    QVERIFY(!f.view->Command(RenameCommand::FileTimeUnchanged)->isChecked());
    f.view->RunCommand(kFileTimeCommands[2]);
    QCOMPARE(f.settings.FindNumber(setting::kFileTimeChange), std::optional<std::uint32_t>(2));
    QVERIFY(f.view->Command(kFileTimeCommands[2])->isChecked());
    QVERIFY(!f.view->Command(RenameCommand::FileTimeAll)->isChecked());
  }

  void ColourPickIsStoredAndShownInTheListAndTheSwatch() {
    OptionsFixture f;
    // Picking from the palette menu stores the colour as a ColorRef and repaints both the swatch
    // and the rows' foreground.
    CColourPaletteMenu* menu = f.view->ColourMenu(kColorListed);
    QVERIFY(menu);
    QCOMPARE(menu->MoreColoursAction()->text(), QString("&More Colors..."));
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    SaveScreenshot(menu);
    const QColor orange("#FF8000");
    menu->Pick(orange);
    QCOMPARE(f.settings.FindNumber(setting::kListedFileColor),
             std::optional<std::uint32_t>(ColorRefFromColour(orange)));
    QCOMPARE(f.view->Swatch(kColorListed)->palette().color(QPalette::Window), orange);
    auto* table = f.view->List()->TableModel();
    QCOMPARE(table->data(table->index(0, 0), Qt::ForegroundRole).value<QColor>(), orange);

    // "&More Colors..." through the full colour dialog.
    const QColor teal("#108090");
    // DuplicateColour opens a QColorDialog; the hook sets teal and presses OK, and teal is stored
    // and shown on the swatch.
    ScopedModalHook answer([teal](QDialog& shown) -> int {
      static_cast<QColorDialog&>(shown).setCurrentColor(teal);
      return PressOk(shown);
    });
    f.view->RunCommand(RenameCommand::DuplicateColour);
    QCOMPARE(f.settings.FindNumber(setting::kDuplicateColor), std::optional<std::uint32_t>(ColorRefFromColour(teal)));
    QCOMPARE(f.view->Swatch(kColorDuplicate)->palette().color(QPalette::Window), teal);

    // The reset stores black for listed rows and 0x0000FF for duplicates, which in the
    // red-low-byte order is pure red. The rows go back to black.
    f.view->RunCommand(RenameCommand::ResetColours);
    QCOMPARE(f.settings.FindNumber(setting::kListedFileColor), std::optional<std::uint32_t>(0x000000));
    QCOMPARE(f.settings.FindNumber(setting::kDuplicateColor), std::optional<std::uint32_t>(0x0000FF));
    QCOMPARE(table->data(table->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
  }

  void ThumbNailDialogReadsTheFolderEvenWithTheSameMode() {
    OptionsFixture f;
    const int mode = f.view->ThumbNailMode();
    const int reads = f.Reads();
    QStringList notes;
    // Collects the part after ": " from each "Typical Figure" label, one per thumbnail mode.
    ScopedModalHook answer([&notes](QDialog& shown) -> int {
      shown.show();
      SaveScreenshot(&shown, "CUpdateThumbNailDlg");
      for (auto* label : shown.findChildren<QLabel*>())
        if (label->text().startsWith("Typical Figure")) notes << label->text().section(": ", 1);
      return PressOk(shown);
    });
    // Pressing OK with the mode unchanged still causes exactly one reread, and it stores the
    // current mode.
    f.view->RunCommand(RenameCommand::ThumbnailDisplay);
    QCOMPARE(notes, QStringList({"about 2 seconds", "about 10 seconds", "about 30 seconds"}));
    QCOMPARE(f.view->ThumbNailMode(), mode);
    QCOMPARE(f.Reads(), reads + 1);
    QCOMPARE(f.settings.FindNumber(setting::kThumbNailDisplayType), std::optional<std::uint32_t>(mode));
    ScopedModalHook raw([](QDialog& shown) -> int {
      // Choice 1 stores raw mode (1) and checks the ThumbnailRaw command.
      static_cast<CUpdateThumbNailDlg&>(shown).Choice(1)->click();
      return PressOk(shown);
    });
    f.view->RunCommand(RenameCommand::ThumbnailDisplay);
    QCOMPARE(f.settings.FindNumber(setting::kThumbNailDisplayType), std::optional<std::uint32_t>(1));
    QVERIFY(f.view->Command(RenameCommand::ThumbnailRaw)->isChecked());
  }

  void IncludeSubFoldersStoresTheChoiceAndListsTheTree() {
    OptionsFixture f;
    lx::test::WritePhoto(f.photos.File("2024/06/IMG_0009.jpg"),
                         {.width = 120, .height = 90, .dateTimeOriginal = "2021:06:09 10:00:00"});
    QVERIFY(!f.view->Command(RenameCommand::IncludeSubFolders)->isChecked());
    // Toggling the command on stores 1 and lists the sub-folder too. That gives three rows: two
    // .jpg files plus "2024/06/IMG_0009.jpg", shown with its relative path. Toggling it off stores
    // 0 and drops back to two rows.
    f.view->RunCommand(RenameCommand::IncludeSubFolders);
    QCOMPARE(f.settings.FindNumber(setting::kIncludeSubFolders), std::optional<std::uint32_t>(1));
    QVERIFY(f.view->Command(RenameCommand::IncludeSubFolders)->isChecked());
    QCOMPARE(f.view->Model().RowCount(), 3);
    QCOMPARE(f.view->Model().ColumnText(2, 0), std::string("2024/06/IMG_0009.jpg"));
    f.view->Thumbnails().WaitForAll();
    SaveScreenshot(f.view.get(), "CRenameFileViewSubFolders");
    f.view->RunCommand(RenameCommand::IncludeSubFolders);
    QCOMPARE(f.settings.FindNumber(setting::kIncludeSubFolders), std::optional<std::uint32_t>(0));
    QCOMPARE(f.view->Model().RowCount(), 2);
  }
};

// Returns a new test object; RunRenameViewTests owns it through a unique_ptr.
QObject* MakeOptionsTest() { return new RenameOptionsTest; }

}  // namespace lx::gui::test

#include "rename_options_test.moc"
