#pragma once

#include "editor/texteditor.h"
#include "texteditorview.h"
#include "gui/body/bodyshowing.h"
#include "gui/lib/url.h"

#include "document.pb.h"
#include "securitydescriptor.pb.h"

#include <QString>

#include <memory>
#include <string>

class DocumentKeyReader;
class QCloseEvent;
class QDockWidget;
class QListWidget;
class QListWidgetItem;
class SelectDocumentReply;
class SessionDuration;
class SimplifiedBodyNotice;
class TextDocument;
class UrlDockWidget;

// The editor window of one document: its body in the editor, saved with UpdateDocument; the
// clipboard, exports and printing, each gated by the document's security descriptor and
// reported to the audit trail; the document's web pages in the URL attachments dock; the
// owner's revision history in a second dock; the session countdown of the descriptor in the
// status bar, beside the line that tells when the body or revision shown is simplified for
// display; and the options that place the tool bars and docks.
class DocumentEditorView : public TextEditorView<DocumentEditor> {
  Q_OBJECT
  // Connects the editor's amount signals to the private slots of the same names.
  friend struct TextPaneWiring;

public:
  // The window keeps its own copy of the document; the record's descriptor gives the
  // permissions for the window's whole life.
  explicit DocumentEditorView(const Document &document, QWidget *parent = nullptr);
  ~DocumentEditorView() override;

  const Document &document() const { return documentRecord; }
  // Bodies larger than this many UTF-8 bytes are not saved.
  static constexpr int MaximumBodySize = 0x800000;

signals:
  void addUrl(Url url);

public slots:
  // ClockTick feeds the countdown; DocumentEditorOptionsChanged re-applies the options in the
  // windows of the user's own documents.
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;
  // A successful update of this document: the reply to this window's own save clears the
  // modified mark; another window's rename is taken over.
  void processReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), const std::string &reply = std::string()) override;

private slots:
  void exportDocumentToTextFile();
  void exportDocumentToPdfFile();
  void printDocument();
  void printPreviewDocument();
  void cutDocumentToClipboard();
  void copyDocumentToClipboard();
  void pasteDocumentFromClipboard();
  void exportBytesToTextFile(uint bytesOut);
  void exportBytesToPdfFile(uint bytesOut);
  void printBytes(uint bytesOut);
  void cutBytesToClipboard(uint bytesOut);
  void copyBytesToClipboard(uint bytesOut);
  void pasteBytesFromClipboard(uint bytesIn);
  void modificationChanged(bool changed);
  void saveDocument(common::Opcode minorOpcode);
  void saveDocument();
  void toggleUrlAttachments(bool checked);
  void toggleRevisionHistory(bool checked);
  void revisionClicked(QListWidgetItem *listWidgetItem);
  void loadUrl(const Url &url);
  void newUrl(const Url &url);
  void editUrl(const Url &url);
  void removeUrl(const Url &url);
  void options();

protected:
  void closeEvent(QCloseEvent *event) override;
  void createToolBars() override;
  void setupFileMenu() override;
  void setupEditMenu() override;
  void setupViewMenu() override;
  void setupToolsMenu() override;
  void createFormattingToolBar() override;
  void createIconToolBar() override;
  virtual void setupWindow();
  virtual void setDocksEnabled(bool enabled);

private:
  // The body's showing begins before the window is made: the layout worker reads it meanwhile.
  DocumentEditorView(const Document &document, BodyShowing::Begun body, QWidget *parent);
  bool ownsDocument() const;
  // The document name, with "*" while the body is modified, and the server host name.
  void showTitle(bool modified);
  // Sends a request when its record serialises; a failing record is dropped silently.
  template <class Record>
  void sendRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const Record &record);
  template <class Record>
  void sendAudit(common::Opcode majorOpcode, uint size);
  // Sends a web-page change as this window's own request: true when it succeeded and the
  // window is still there.
  template <class Record>
  bool sendWebpageRequest(common::Opcode majorOpcode, const Record &record);

  // The body reached the server: the mark goes, and a save on closing closes the window.
  void saved(common::Opcode minorOpcode);
  // The reply to the save was lost: reads the stored body back and says what the server holds.
  void settleLostSave(common::Opcode minorOpcode, const std::string &request);
  // The failed replies to the window's own saves and web-page changes: a refusal is reported
  // and nothing on the screen changes (the body stays marked, the web-page list as it was); a
  // lost reply is settled by reading the server.
  void setupFailureTable();

  void applyOptions();
  // Show the tool bars and the URL dock by their Display options, each only while it is in
  // the window (applyOptions leaves out one without a valid area) and enabled (the permission
  // pass disables what the permissions keep hidden); hide the others. So neither re-placing
  // nor a permission pass shows what the other hides.
  void showToolBars();
  void showUrlDock();
  void applyPermissions(const SecurityDescriptor &descriptor);
  void applyToolBarPermissions(bool view, bool update);
  void applyDockPermissions(bool view, bool update);
  void applyActionPermissions(const DocumentKeyReader &granted);

  void setupUrlDock();
  void fillUrlList(const std::string &reply);
  // Lists the web pages as the server holds them now: NoEr, or why they could not be read
  // (the list then stays as it was).
  common::Ercode rereadUrlList();
  // A web-page change of this window's own whose reply was lost: the list is read again and
  // the window says what the server holds.
  void settleLostWebpageChange(common::Opcode majorOpcode, const std::string &request);
  // A web page refused as new: true, after saying so, when the list read again shows it
  // attached already (another window attached it); the list then shows it.
  bool settleRefusedWebpage(const std::string &request);
  // Whether the list shows the page.
  bool isUrlListed(const Url &url) const;
  void tellUrlAttachedAlready(const Url &url);
  void setupRevisionDock();
  void fillRevisionList(const SelectDocumentReply &reply);

  Document documentRecord;
  TextDocument *bodyDocument;
  UrlDockWidget *urlDock;
  QDockWidget *revisionDock;
  QListWidget *revisionList;
  std::unique_ptr<SessionDuration> sessionCountdown;
  TextDocument *revisionDocument;
  SecurityDescriptor revisionDescriptor;
  QAction *optionsAction;
  // A web-page change may have landed unseen: the list is read again before the next one.
  bool webpagesUncertain = false;
  SimplifiedBodyNotice *m_simplifiedNotice;
};
