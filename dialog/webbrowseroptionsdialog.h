#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// The zoom percentages of the options dialog's zoom box and of the web browser's zoom-to menus:
// 25 to 90, then for each hundred from 100 to 400 the same twelve steps, up to 490.
QList<int> webBrowserZoomPercentages();

// The options of the built-in web browser, read from "WebBrowser/Options/..." when the dialog is
// built and all written back on Save: the home page (a custom address or a preset), the page
// zoom factor and the three JavaScript switches.
class WebBrowserOptionsDialog : public QDialog {
  Q_OBJECT

public:
  explicit WebBrowserOptionsDialog(QWidget *parent = nullptr);
  ~WebBrowserOptionsDialog() override;

private slots:
  // Shows the custom-address field for "Custom Url..." only.
  void homePageComboBoxActivated(int index);
  // Turns a typed address that is not https into its https form.
  void homePageCustomUrlEditingFinished();
  // Writes every option, then accepts.
  void accepted();
  void rejected();

private:
  void fillHomePageComboBox();
  void fillZoomComboBox();
  void loadValues();

  QComboBox *m_homePageComboBox;
  QComboBox *m_zoomComboBox;
  QLineEdit *m_homePageCustomUrlLineEdit;
  QCheckBox *m_allowJavaScriptToRunCheckBox;
  QCheckBox *m_allowJavaScriptToOpenWindowsCheckBox;
  QCheckBox *m_allowJavaScriptClipboardCheckBox;
  QDialogButtonBox *m_buttonBox;
};
