#pragma once

#include "core/securitydescriptorbits.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "view/documenteditorview.h"
#include "view/sessionduration.h"
#include "view/urldockwidget.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The document editor window as its tests open it: the record the manager hands over, the
// window with its protected controls in reach, and a test object that catches the requests the
// window sends and answers a save or a web-page change at once, as the bus does. The clock is
// fixed at fixedNow(), so countdowns do not depend on the time the tests run.
namespace editortest {

constexpr std::uint32_t Me = 7;
constexpr std::uint32_t Someone = 9;
constexpr std::uint32_t DocumentId = 42;
inline const char *const Name = "Plan";
inline const char *const Body =
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta http-equiv=\"Content-Type\" "
    "content=\"text/html; charset=utf-8\" /></head><body><p>First draft \xc3\xa9</p></body></html>";

inline boost::posix_time::ptime fixedNow() { return boost::posix_time::time_from_string("2026-06-17 12:00:00"); }

enum Bits : std::uint32_t {
  View = 1u << DocumentPermission::View,
  Update = 1u << DocumentPermission::Update,
  CopyFrom = 1u << DocumentPermission::CopyFromClipboard,
  CopyTo = 1u << DocumentPermission::CopyToClipboard,
  ExportText = 1u << DocumentPermission::ExportToTextFile,
  ExportPdf = 1u << DocumentPermission::ExportToPdfFile,
  Print = 1u << DocumentPermission::Print,
  All = View | Update | CopyFrom | CopyTo | ExportText | ExportPdf | Print
};

// The document as the manager hands it over; without a descriptor when hasDescriptor is false.
Document makeDocument(std::uint32_t owner, std::uint32_t permissions, std::uint32_t sessionSeconds = 0,
                      bool hasDescriptor = true);

struct Sent {
  common::Opcode major;
  common::Opcode minor;
  std::string request;
};

// The window with its protected controls in reach, its body read as its first paint shows it.
class EditorWindow : public DocumentEditorView {
public:
  explicit EditorWindow(const Document &document, QWidget *parent = nullptr) : DocumentEditorView(document, parent) {
    settleBodies(*this);
  }

  DocumentEditor *editorWidget() const { return editor; }
  QAction *save() const { return m_saveAction; }
  QAction *cut() const { return m_cutAction; }
  QAction *copy() const { return m_copyAction; }
  QAction *paste() const { return m_pasteAction; }
  QAction *selectAll() const { return m_selectAllAction; }
  QAction *find() const { return m_findAction; }
  QAction *undo() const { return m_undoAction; }
  QAction *bold() const { return m_boldAction; }
  QAction *exportText() const { return m_exportToTextFileAction; }
  QAction *exportPdf() const { return m_exportToPdfFileAction; }
  QAction *printAction() const { return m_printAction; }
  QAction *printPreviewAction() const { return m_printPreviewAction; }
  QAction *options() const { return m_toolsMenu->actions().last(); }
  QMenu *toolsMenu() const { return m_toolsMenu; }
  QMenu *viewMenu() const { return m_viewMenu; }
  QComboBox *fontBox() const { return m_fontComboBox; }
  QToolBar *standardBar() const { return m_standardToolBar; }
  QToolBar *formattingBar() const { return m_formattingToolBar; }
  QToolBar *iconBar() const { return m_iconToolBar; }
  UrlDockWidget *urlDock() const { return findChild<UrlDockWidget *>(QStringLiteral("UrlAttachmentsDockWidget")); }
  QDockWidget *revisionDock() const { return findChild<QDockWidget *>(QStringLiteral("RevisionHistoryDockWidget")); }
  QListWidget *revisionList() const { return qobject_cast<QListWidget *>(revisionDock()->widget()); }
  QLabel *countdown() const { return findChild<QLabel *>(QLatin1String(SessionDuration::LabelName)); }
  QToolButton *urlButton(const char *name) const { return urlDock()->findChild<QToolButton *>(QLatin1String(name)); }
};

// Marks the body modified by typing into it.
void edit(EditorWindow *window, const QString &text = QStringLiteral(" more"));

}  // namespace editortest

// The set-up the document editor test programs share: a private home with the English
// catalogue, the user logged on as editortest::Me, a server for the window's direct selects,
// and the windows opened through newWindow() deleted after each test.
class DocumentEditorTest : public QObject {
  Q_OBJECT

public:
  ~DocumentEditorTest() override;

protected slots:
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase();

protected:
  editortest::EditorWindow *newWindow(const Document &document);

  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  QList<QPointer<editortest::EditorWindow>> m_windows;
  std::vector<editortest::Sent> m_sent;
  // The error codes the bus answers a save and a web-page change with.
  common::Ercode m_saveErcode = common::NoEr;
  common::Ercode m_webpageErcode = common::NoEr;
  std::unique_ptr<DirectServer> m_server;
};
