#pragma once

#include <QDialog>

#include <array>

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QRadioButton;

// Where the document editor window places its standard, formatting and icon tool bars and its
// URL attachments and revision history docks, whether each is shown and whether a tool bar is
// followed by a break. The choices are the "DocumentEditor/Options/..." settings, which the
// window reads with the same defaults.
class DocumentEditorOptionsDialog : public QDialog {
  Q_OBJECT

public:
  explicit DocumentEditorOptionsDialog(QWidget *parent = nullptr);
  ~DocumentEditorOptionsDialog() override;

  // The settings keys and their defaults. Areas are the toolkit's tool-bar and dock areas:
  // 1 left, 2 right, 4 top, 8 bottom.
  static constexpr const char *StandardToolBarDisplayKey = "DocumentEditor/Options/StandardToolBarDisplay";
  static constexpr const char *StandardToolBarAreaKey = "DocumentEditor/Options/StandardToolBarArea";
  static constexpr const char *StandardToolBarBreakKey = "DocumentEditor/Options/StandardToolBarBreak";
  static constexpr const char *FormattingToolBarDisplayKey = "DocumentEditor/Options/FormattingToolBarDisplay";
  static constexpr const char *FormattingToolBarAreaKey = "DocumentEditor/Options/FormattingToolBarArea";
  static constexpr const char *FormattingToolBarBreakKey = "DocumentEditor/Options/FormattingToolBarBreak";
  static constexpr const char *IconToolBarDisplayKey = "DocumentEditor/Options/IconToolBarDisplay";
  static constexpr const char *IconToolBarAreaKey = "DocumentEditor/Options/IconToolBarArea";
  static constexpr const char *IconToolBarBreakKey = "DocumentEditor/Options/IconToolBarBreak";
  static constexpr const char *UrlAttachmentsDockWidgetDisplayKey =
      "DocumentEditor/Options/UrlAttachmentsDockWidgetDisplay";
  static constexpr const char *UrlAttachmentsDockWidgetAreaKey = "DocumentEditor/Options/UrlAttachmentsDockWidgetArea";
  static constexpr const char *RevisionHistoryDockWidgetAreaKey =
      "DocumentEditor/Options/RevisionHistoryDockWidgetArea";

  static constexpr bool StandardToolBarDisplayDefault = true;
  static constexpr int StandardToolBarAreaDefault = 4;
  static constexpr bool StandardToolBarBreakDefault = false;
  static constexpr bool FormattingToolBarDisplayDefault = true;
  static constexpr int FormattingToolBarAreaDefault = 4;
  static constexpr bool FormattingToolBarBreakDefault = true;
  static constexpr bool IconToolBarDisplayDefault = false;
  static constexpr int IconToolBarAreaDefault = 4;
  static constexpr bool IconToolBarBreakDefault = false;
  static constexpr bool UrlAttachmentsDockWidgetDisplayDefault = false;
  static constexpr int UrlAttachmentsDockWidgetAreaDefault = 8;
  static constexpr int RevisionHistoryDockWidgetAreaDefault = 1;

private slots:
  // Save: writes every key, changed or not, then accepts.
  void accepted();
  void rejected();
  // Reset: puts the defaults into the widgets, writing nothing.
  void clicked(QAbstractButton *button);

private:
  // The settings keys of one tool bar or dock with their defaults; null where the group has no
  // such setting.
  struct Keys {
    const char *display;
    bool displayDefault;
    const char *area;
    int areaDefault;
    const char *lineBreak;
    bool lineBreakDefault;
  };
  // The widgets of one tool bar or dock; display and lineBreak are null where its keys are.
  struct Group {
    Keys keys;
    QGroupBox *box = nullptr;
    QCheckBox *display = nullptr;
    QRadioButton *left = nullptr;
    QRadioButton *right = nullptr;
    QRadioButton *top = nullptr;
    QRadioButton *bottom = nullptr;
    QCheckBox *lineBreak = nullptr;
  };

  Group makeGroup(const QString &title, const Keys &keys);
  std::array<const Group *, 5> groups() const;
  // Checks the boxes and the radio button of area; an area other than 1, 2, 4 or 8 checks the
  // button of the group's default area.
  static void showValues(const Group &group, bool display, int area, bool lineBreak);
  // The first checked button in the order Left, Right, Top, Bottom as 1, 2, 4 or 8.
  static int checkedArea(const Group &group);

  Group m_standard;
  Group m_formatting;
  Group m_icon;
  Group m_urlAttachments;
  Group m_revisionHistory;
  QDialogButtonBox *m_buttonBox;
};
