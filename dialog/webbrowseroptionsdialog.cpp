/*
 * Lets the user edit the browser options and keeps them in the settings. The constructor fills
 * both combo boxes, wires the signals and then loads the stored values, so loading can check a
 * stored index against the entries. Nothing is written while the user edits; Save writes every key
 * in one go and Cancel leaves the settings alone. Both choices are stored by position, so the
 * order of the entries is part of the stored format.
 */
#include "webbrowseroptionsdialog.h"

#include "gui/lib/settings.h"
#include "gui/lib/url.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const char *const HomePageUrlIndexKey = "WebBrowser/Options/HomePageUrlIndex";
const char *const HomePageCustomUrlKey = "WebBrowser/Options/HomePageCustomUrl";
const char *const ZoomFactorIndexKey = "WebBrowser/Options/ZoomFactorIndex";
const char *const ZoomFactorKey = "WebBrowser/Options/ZoomFactor";
const char *const RunKey = "WebBrowser/Options/AllowJavaScriptProgramsToRun";
const char *const OpenWindowsKey = "WebBrowser/Options/AllowJavaScriptProgramsToOpenWindows";
const char *const ClipboardKey = "WebBrowser/Options/AllowJavaScriptProgramsToReadWriteToClipboard";

// "100%", the zoom entry current after filling.
constexpr int DefaultZoomIndex = 9;

}  // namespace

// Gives 57 entries: nine below 100, then twelve for each of four hundreds, so 100 stands at index
// 9 and 125 at index 12. The options dialog stores the index, so inserting or removing a value
// shifts the choices saved after it, and one before 100 also calls for a new DefaultZoomIndex.
QList<int> webBrowserZoomPercentages() {
  QList<int> percentages{25, 30, 40, 50, 60, 70, 75, 80, 90};
  for (int hundred = 100; hundred <= 400; hundred += 100) {
    for (int step : {0, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90})
      percentages << hundred + step;
  }
  return percentages;
}

WebBrowserOptionsDialog::WebBrowserOptionsDialog(QWidget *parent)
    : QDialog(parent),
      m_homePageComboBox(new QComboBox(this)),
      m_zoomComboBox(new QComboBox(this)),
      m_homePageCustomUrlLineEdit(new QLineEdit(this)),
      m_allowJavaScriptToRunCheckBox(new QCheckBox(tr("AllowJavaScriptProgramsToRun"), this)),
      m_allowJavaScriptToOpenWindowsCheckBox(new QCheckBox(tr("AllowJavaScriptProgramsToOpenWindows"), this)),
      m_allowJavaScriptClipboardCheckBox(new QCheckBox(tr("AllowJavaScriptProgramsToReadWriteToClipboard"), this)),
      m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this)) {
  setWindowTitle(QDialog::tr("WebBrowserOptionsDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/compass.png")));
  setMinimumWidth(400);
  m_homePageComboBox->setObjectName(QStringLiteral("homePage"));
  m_zoomComboBox->setObjectName(QStringLiteral("zoomFactor"));
  m_homePageCustomUrlLineEdit->setObjectName(QStringLiteral("homePageCustomUrl"));
  m_allowJavaScriptToRunCheckBox->setObjectName(QStringLiteral("allowJavaScriptToRun"));
  m_allowJavaScriptToOpenWindowsCheckBox->setObjectName(QStringLiteral("allowJavaScriptToOpenWindows"));
  m_allowJavaScriptClipboardCheckBox->setObjectName(QStringLiteral("allowJavaScriptClipboard"));

  fillHomePageComboBox();
  fillZoomComboBox();

  auto *homePageBox = new QGroupBox(tr("HomePageGroupBoxTitle"), this);
  auto *homePageLayout = new QVBoxLayout(homePageBox);
  homePageLayout->addWidget(m_homePageComboBox);
  homePageLayout->addWidget(m_homePageCustomUrlLineEdit);
  auto *zoomBox = new QGroupBox(tr("ZoomFactorGroupBoxTitle"), this);
  auto *zoomLayout = new QVBoxLayout(zoomBox);
  zoomLayout->addWidget(m_zoomComboBox);
  auto *javaScriptBox = new QGroupBox(tr("JavaScriptGroupBoxTitle"), this);
  auto *javaScriptLayout = new QVBoxLayout(javaScriptBox);
  javaScriptLayout->addWidget(m_allowJavaScriptToRunCheckBox);
  javaScriptLayout->addWidget(m_allowJavaScriptToOpenWindowsCheckBox);
  javaScriptLayout->addWidget(m_allowJavaScriptClipboardCheckBox);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(homePageBox);
  layout->addWidget(zoomBox);
  layout->addWidget(javaScriptBox);
  layout->addWidget(m_buttonBox);

  // activated fires only for a choice made by the user, not for setCurrentIndex, so loadValues has
  // to set the field's visibility itself.
  connect(m_homePageComboBox, qOverload<int>(&QComboBox::activated), this,
          &WebBrowserOptionsDialog::homePageComboBoxActivated);
  connect(m_homePageCustomUrlLineEdit, &QLineEdit::editingFinished, this,
          &WebBrowserOptionsDialog::homePageCustomUrlEditingFinished);
  // These are the dialog's own slots, which hide the QDialog signals of the same names; Save
  // therefore runs the writing slot first, and that one calls accept().
  connect(m_buttonBox, &QDialogButtonBox::accepted, this, &WebBrowserOptionsDialog::accepted);
  connect(m_buttonBox, &QDialogButtonBox::rejected, this, &WebBrowserOptionsDialog::rejected);

  loadValues();
}

WebBrowserOptionsDialog::~WebBrowserOptionsDialog() = default;

// The custom address must stay at index 0: loading, saving and the field's visibility all test for
// it. New presets belong at the end, as the index is what gets stored.
void WebBrowserOptionsDialog::fillHomePageComboBox() {
  m_homePageComboBox->addItem(QObject::tr("HomePageCustomUrl"));
  m_homePageComboBox->addItem(QObject::tr("HomePageChoice1Url"));
  m_homePageComboBox->addItem(QObject::tr("HomePageChoice2Url"));
  m_homePageComboBox->addItem(QObject::tr("HomePageChoice3Url"));
  m_homePageComboBox->addItem(QObject::tr("HomePageChoice4Url"));
  m_homePageComboBox->addItem(QObject::tr("HomePageChoice5Url"));
}

void WebBrowserOptionsDialog::fillZoomComboBox() {
  for (int percentage : webBrowserZoomPercentages()) {
    const QByteArray text = QByteArray::number(percentage) + '%';
    // The item data is the factor itself, 1.25 for "125%", and accepted() stores it beside the
    // index.
    m_zoomComboBox->addItem(QObject::tr(text.constData()), QVariant(percentage / 100.0));
  }
  m_zoomComboBox->setCurrentIndex(DefaultZoomIndex);
}

void WebBrowserOptionsDialog::loadValues() {
  Settings settings;
  // A stored index that names no entry falls back to the default entry rather than leaving
  // the box without a choice.
  const int homePageIndex = settings.value(QLatin1String(HomePageUrlIndexKey), 0).toInt();
  m_homePageComboBox->setCurrentIndex(homePageIndex >= 0 && homePageIndex < m_homePageComboBox->count() ? homePageIndex
                                                                                                        : 0);
  m_homePageCustomUrlLineEdit->setText(settings.value(QLatin1String(HomePageCustomUrlKey)).toString());
  const int zoomIndex = settings.value(QLatin1String(ZoomFactorIndexKey), DefaultZoomIndex).toInt();
  // Only the index restores the box; the stored factor is not read here. With 57 entries, a stored
  // 57 or -1 gives index 9, "100%".
  m_zoomComboBox->setCurrentIndex(zoomIndex >= 0 && zoomIndex < m_zoomComboBox->count() ? zoomIndex : DefaultZoomIndex);
  // Without stored values, scripts may run and open windows but not use the clipboard.
  m_allowJavaScriptToRunCheckBox->setChecked(settings.value(QLatin1String(RunKey), true).toBool());
  m_allowJavaScriptToOpenWindowsCheckBox->setChecked(settings.value(QLatin1String(OpenWindowsKey), true).toBool());
  m_allowJavaScriptClipboardCheckBox->setChecked(settings.value(QLatin1String(ClipboardKey), false).toBool());
  if (m_homePageComboBox->currentIndex() != 0)
    m_homePageCustomUrlLineEdit->hide();
}

void WebBrowserOptionsDialog::homePageComboBoxActivated(int index) {
  m_homePageCustomUrlLineEdit->setVisible(index == 0);
}

// Runs when the field loses the focus or Return is pressed. The text is replaced only if toSecure
// both succeeds and reports a change; otherwise it stays as typed. setText does not emit
// editingFinished, so the slot does not call itself.
void WebBrowserOptionsDialog::homePageCustomUrlEditingFinished() {
  Url url(m_homePageCustomUrlLineEdit->text());
  if (url.isSecure())
    return;
  bool changed = false;
  if (url.toSecure(&changed) && changed)
    m_homePageCustomUrlLineEdit->setText(url.toString());
}

void WebBrowserOptionsDialog::accepted() {
  Settings settings;
  const int homePageIndex = m_homePageComboBox->currentIndex();
  settings.setValue(QLatin1String(HomePageUrlIndexKey), homePageIndex);
  // Saving with a preset chosen stores an empty address, so an earlier custom one is not kept.
  settings.setValue(QLatin1String(HomePageCustomUrlKey),
                    homePageIndex == 0 ? m_homePageCustomUrlLineEdit->text() : QString());
  settings.setValue(QLatin1String(ZoomFactorIndexKey), m_zoomComboBox->currentIndex());
  bool ok = false;
  // The conversion fails when the box has no current entry, whose data is then an invalid variant;
  // the factor stored is then 1.0, that is 100%.
  float factor = m_zoomComboBox->currentData().toFloat(&ok);
  if (!ok)
    factor = 1.0F;
  settings.setValue(QLatin1String(ZoomFactorKey), factor);
  settings.setValue(QLatin1String(RunKey), m_allowJavaScriptToRunCheckBox->isChecked());
  settings.setValue(QLatin1String(OpenWindowsKey), m_allowJavaScriptToOpenWindowsCheckBox->isChecked());
  settings.setValue(QLatin1String(ClipboardKey), m_allowJavaScriptClipboardCheckBox->isChecked());
  accept();
}

void WebBrowserOptionsDialog::rejected() { reject(); }
