#pragma once

#include "document.pb.h"

#include "gui/widgets/abstractconsoleview.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QMenu;

// The console window, first and last window of a run: log on and off, the event log, the
// network settings, the windows opened from its New menu and the administration actions.
// It is also where a deletion refused by a reference is reported, whichever window asked
// for it. A successful log-off ends the program.
class ConsoleView : public AbstractConsoleView {
  Q_OBJECT

public:
  explicit ConsoleView(QWidget *parent);
  ~ConsoleView() override;

  // Gives every stored word of the logged-on user's personal dictionary to the spell
  // checker, and takes back as personal entries the words an earlier log-off of this run
  // could not store for that user on that server.
  void loadDictionary();
  // Stores the words added since logon, one insert each. A word the server refused is logged
  // and dropped; one whose insert got no readable reply, or was refused because the server no
  // longer knew the session, is logged and kept in memory for the next log-off of this run
  // (never written to disk: the client keeps no records of its own).
  void saveDictionary();

public slots:
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  // Refused (false) while another view window is open: each is asked to close. Otherwise, for
  // a logged-on user, stores the personal dictionary, ends the session and quits.
  bool logOff() override;

private slots:
  void newUserGroupBrowser();
  void newMessageBrowser();
  void newDocumentBrowser();
  void newWebBrowser();
  void newFolderKeys();
  void newDocumentKeys();
  void pictureDirectories();
  void restoreDocument();
  void resetPassword();

protected:
  void createToolBars() override;
  void setupWindow() override;
  void setupFileMenu() override;
  void setupEditMenu() override;
  void setupViewMenu() override;
  virtual void setupToolsMenu();
  void processAuthenticateUserReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                    common::Ercode majorErcode, common::Ercode minorErcode,
                                    const std::string &reply) override;
  void authenticateUser(const QString &userName, const QString &password, const QString &serverName,
                        unsigned int serverPort, const QString &timeZone) override;

  QAction *m_userGroupBrowserAction;
  QAction *m_messageBrowserAction;
  QAction *m_documentBrowserAction;
  QAction *m_webBrowserAction;
  QAction *m_documentKeysAction;
  QAction *m_folderKeysAction;
  QAction *m_pictureDirectoriesAction;
  QAction *m_restoreDocumentAction;
  QAction *m_resetPasswordAction;

private:
  // The six New actions, RestoreDocument and ResetPassword.
  QList<QAction *> sessionActions() const;
  // Says how a restore that did not succeed ended: refused, or, after a lost reply, what
  // the server holds of the document.
  void reportFailedRestore(const Document &restored, common::Ercode failure);
  // Whether the server holds the document as a current one (restored); nothing, and the code in
  // readFailure when given, when the read fails.
  std::optional<bool> isCurrent(const Document &restored, common::Ercode *readFailure = nullptr);
  // After a restore whose reply was lost: reads the document back and tells what the server
  // holds (restored, not restored, or unknown when the read fails too).
  void tellRestored(const Document &restored);
  // Shows why a folder, message folder or message could not be deleted.
  void processRefusedDeletion(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                              const std::string &reply);

  QMenu *m_newMenu = nullptr;
  // The outcome of the restore this window sent; UnsetEr while no reply has come.
  common::Ercode m_restoreOutcome = common::UnsetEr;
  // The words a log-off could not store, per server and user, for the next log-off of this run.
  QHash<QString, QStringList> m_unstoredWords;
};
