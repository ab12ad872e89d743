/*
 * Two dialogs show an RTF message in a text browser whose background colour the user can change
 * and which is kept through user_settings. CRichTextMsgDlg has one or two answer buttons and an
 * optional link. CShowRenameMsgDlg has a "do not show again" box. Both build the body through
 * MakeBody, which strips RTF background-colour controls before the HTML conversion. Both paint it
 * through PaintBackground, which also picks a readable text colour and puts a swatch on the colour
 * button. A chosen colour is painted first, then stored.
 */
#include "common/message_boxes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <cctype>

#include "base/rich_text.h"
#include "base/version.h"
#include "common/colours.h"
#include "engine/engine.h"
#include "storage/settings_store.h"
#include "storage/user_settings.h"

namespace lx::gui {

// The message boxes ignore "\cbN": bodies write their headings as
// "\cb5\cf5" (red on red) and rely on the text colour alone, as a rich-edit
// control shows them; painting the background would hide the heading.
std::string WithoutBackgroundColours(const std::string& rtf) {
  std::string out;
  out.reserve(rtf.size());
  for (size_t i = 0; i < rtf.size(); ++i) {
    // Handles only a backslash with at least one character after it.
    if (rtf[i] == '\\' && i + 1 < rtf.size()) {
      // Matches \cb followed by a digit or '-'. For "\cb5\cf5 Title" the digit is skipped, nothing
      // else is, and the output is "\cf5 Title". For "\cb12 x" the digits and the delimiting space
      // go, leaving "x".
      if (rtf.compare(i + 1, 2, "cb") == 0 && i + 3 < rtf.size() &&
          (std::isdigit(static_cast<unsigned char>(rtf[i + 3])) || rtf[i + 3] == '-')) {
        size_t end = i + 4;
        while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
        if (end < rtf.size() && rtf[end] == ' ') ++end;
        // Set to one before the end, because the loop's ++i moves on to the first character kept.
        i = end - 1;
        continue;
      }
      out += rtf[i];
      // Copying the pair keeps an escaped backslash from starting a false match: in "\\cb1" the
      // second backslash goes out with the first, and "cb1" stays plain text.
      out += rtf[++i];  // an escaped character or the first letter of a control word
      continue;
    }
    // A lone trailing backslash is copied as it is.
    out += rtf[i];
  }
  return out;
}

namespace {

QTextBrowser* MakeBody(const std::string& rtfBody, QWidget* parent) {
  auto* body = new QTextBrowser(parent);
  body->setObjectName("MessageBody");
  body->setOpenExternalLinks(true);
  body->setLineWrapMode(QTextEdit::WidgetWidth);
  // The body is wrapped as a document, then stripped of background controls, then converted to
  // HTML, in that order.
  body->setHtml(QString::fromStdString(RtfToHtml(WithoutBackgroundColours(BuildRtfDocument(rtfBody)))));
  body->setMinimumSize(420, 220);
  return body;
}

void PaintBackground(QTextBrowser* body, QPushButton* button, const QColor& colour) {
  QPalette palette = body->palette();
  palette.setColor(QPalette::Base, colour);
  // Black or white by contrast with the chosen colour, since the look's text colour may not read
  // on it.
  palette.setColor(QPalette::Text, TextColourOn(colour));  // the chosen colour, whatever the look
  body->setPalette(palette);
  // Without auto-fill the viewport would not paint the Base colour.
  body->viewport()->setAutoFillBackground(true);
  // A swatch icon shows the colour whatever the style does with button backgrounds.
  QPixmap swatch(40, 14);
  swatch.fill(colour);
  {
    QPainter painter(&swatch);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    // Shrunk by one pixel, so the frame's right and bottom edges fall inside the 40×14 pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  }
  button->setIcon(QIcon(swatch));
  button->setIconSize(swatch.size());
  button->setToolTip(colour.name());
}

// "Background Color: " with its colour button, as a row.
QHBoxLayout* ColourRow(QWidget* parent, QPushButton*& button) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Background Color: "), parent));
  button = new QPushButton(parent);
  button->setObjectName("ColourButton");
  button->setAutoDefault(false);
  row->addWidget(button);
  // The stretch comes before the buttons the callers add later, so those sit at the right.
  row->addStretch(1);
  return row;
}

}  // namespace

CRichTextMsgDlg::CRichTextMsgDlg(SettingsStore& settings, const RichTextRequest& request, QWidget* parent)
    : CLorvexandrinBaseDlg(parent), settings_(settings) {
  setObjectName("CRichTextMsgDlg");
  setWindowTitle(QStringLiteral("%1 %2").arg(QString::fromUtf8(kAppTitle), QString::fromStdString(request.title)));
  setSizeGripEnabled(true);

  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(this);
  auto* groupLayout = new QVBoxLayout(group);
  body_ = MakeBody(request.body, group);
  groupLayout->addWidget(body_, 1);

  urlCaption_ = new QLabel(QStringLiteral("URL for Additional Informations: "), group);
  urlText_ = new QLabel(group);
  urlText_->setObjectName("UrlText");
  urlText_->setTextFormat(Qt::RichText);
  urlText_->setOpenExternalLinks(true);
  const QString url = QString::fromStdString(request.url);
  // The URL is escaped and serves as both the href and the visible text, and it opens in the
  // system browser.
  urlText_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
  groupLayout->addWidget(urlCaption_);
  groupLayout->addWidget(urlText_);
  // Hidden only when both the URL and urlFlag are empty. A nonzero urlFlag shows the caption even
  // with an empty link.
  if (request.url.empty() && request.urlFlag == 0) {
    urlCaption_->hide();
    urlText_->hide();
  }
  layout->addWidget(group, 1);

  auto* bottom = ColourRow(this, colourButton_);
  first_ = new QPushButton(this);
  second_ = new QPushButton(this);
  first_->setObjectName("FirstButton");
  second_->setObjectName("SecondButton");
  // Any other button code gives a single Ok button.
  if (request.buttons == kButtonsOkCancel) {
    first_->setText(QStringLiteral("Ok"));
    second_->setText(QStringLiteral("Cancel"));
  } else if (request.buttons == kButtonsYesNo) {
    first_->setText(QStringLiteral("Yes"));
    second_->setText(QStringLiteral("No"));
  } else {
    first_->setText(QStringLiteral("Ok"));
    second_->hide();
  }
  first_->setDefault(true);
  bottom->addWidget(first_);
  bottom->addWidget(second_);
  layout->addLayout(bottom);

  // Ok or Yes accepts, and Cancel or No rejects.
  connect(first_, &QPushButton::clicked, this, [this] { accept(); });
  connect(second_, &QPushButton::clicked, this, [this] { reject(); });
  connect(colourButton_, &QPushButton::clicked, this, [this] {
    // The picker starts from the stored colour, which matches the painted one after each
    // ChangeBackground. A cancelled picker returns an invalid colour, and nothing changes.
    QColor chosen = QColorDialog::getColor(ColourFromColorRef(user_settings::MessageBoxColour(settings_)), this);
    if (chosen.isValid()) ChangeBackground(chosen);
  });

  // The reader returns the catalogue default when nothing is stored.
  PaintBackground(body_, colourButton_, ColourFromColorRef(user_settings::MessageBoxColour(settings_)));
  resize(560, 380);
}

void CRichTextMsgDlg::ChangeBackground(const QColor& colour) {
  PaintBackground(body_, colourButton_, colour);
  user_settings::SetMessageBoxColour(settings_, ColorRefFromColour(colour));
}

// Any rejection, including Escape or closing the window, maps to Cancel.
Answer CRichTextMsgDlg::Run() { return exec() == QDialog::Accepted ? Answer::Ok : Answer::Cancel; }

CShowRenameMsgDlg::CShowRenameMsgDlg(SettingsStore& settings, CLorvexandrinEngine* engine, const std::string& rtfBody,
                                     QWidget* parent)
    : CLorvexandrinBaseDlg(parent), settings_(settings), engine_(engine) {
  setObjectName("CShowRenameMsgDlg");
  setWindowTitle(QStringLiteral("Quorin Lorvexandrin Message  "));
  setSizeGripEnabled(true);

  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral(" Quorin Lorvexandrin Message  "), this);
  auto* groupLayout = new QVBoxLayout(group);
  body_ = MakeBody(rtfBody, group);
  groupLayout->addWidget(body_, 1);
  layout->addWidget(group, 1);

  doNotShow_ = new QCheckBox(QStringLiteral("Do Not Show this Message Again"), this);
  layout->addWidget(doNotShow_);

  auto* bottom = ColourRow(this, colourButton_);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  bottom->addWidget(ok_);
  layout->addLayout(bottom);

  // Only the OK button goes through OnOk. Escape or closing the window rejects without storing the
  // check box's choice.
  connect(ok_, &QPushButton::clicked, this, &CShowRenameMsgDlg::OnOk);
  connect(colourButton_, &QPushButton::clicked, this, [this] {
    QColor chosen = QColorDialog::getColor(ColourFromColorRef(user_settings::OutlineBoxColour(settings_)), this);
    if (chosen.isValid()) ChangeBackground(chosen);
  });
  PaintBackground(body_, colourButton_, ColourFromColorRef(user_settings::OutlineBoxColour(settings_)));
  resize(560, 400);
}

void CShowRenameMsgDlg::ChangeBackground(const QColor& colour) {
  PaintBackground(body_, colourButton_, colour);
  user_settings::SetOutlineBoxColour(settings_, ColorRefFromColour(colour));
}

void CShowRenameMsgDlg::OnOk() {
  // Ticking "Do Not Show" stores false.
  const bool show = !doNotShow_->isChecked();
  user_settings::SetShowRenameOutline(settings_, show);
  // The engine is optional; with null, only the setting is written.
  if (engine_) engine_->SetShowRenameOutline(show);
  accept();
}

Answer CShowRenameMsgDlg::Run() {
  // The answer is Ok however the dialog was closed.
  exec();
  return Answer::Ok;
}

}  // namespace lx::gui
