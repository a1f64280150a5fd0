<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>AbstractConsoleView</name>
    <message>
        <source>Greeting</source>
        <translation>Log on to access your account.</translation>
    </message>
    <message>
        <source>LogOffStatusTip</source>
        <translation>Log off to end your session.</translation>
    </message>
    <message>
        <source>LogOffToolTip</source>
        <translation>Log Off&lt;p&gt;&lt;small&gt;Log off to end your session.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>LogOnStatusTip</source>
        <translation>Log on to access your account.</translation>
    </message>
    <message>
        <source>LogOnToolTip</source>
        <translation>Log On&lt;p&gt;&lt;small&gt;Log on to access your account.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>NetworkSettingsStatusTip</source>
        <translation>Configure your network settings.</translation>
    </message>
    <message>
        <source>NetworkSettingsToolTip</source>
        <translation>Network Settings&lt;p&gt;&lt;small&gt;Configure your network settings.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ViewLogStatusTip</source>
        <translation>View the event log.</translation>
    </message>
    <message>
        <source>ViewLogToolTip</source>
        <translation>View Log&lt;p&gt;&lt;small&gt;View the event log.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>AbstractMainWindow</name>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
</context>
<context>
    <name>ConsoleView</name>
    <message>
        <source>CannotDeleteNonEmptyFolder</source>
        <translation>You cannot delete a non-empty folder.</translation>
    </message>
    <message>
        <source>CannotDeleteNonEmptyMessageFolder</source>
        <translation>You cannot delete a non-empty message folder.</translation>
    </message>
    <message>
        <source>CannotDeleteReferencedMessage</source>
        <translation>You cannot delete a referenced message.</translation>
    </message>
    <message>
        <source>DocumentBrowser</source>
        <translation>Document Browser...</translation>
    </message>
    <message>
        <source>DocumentKeys</source>
        <translation>My Document Keyring...</translation>
    </message>
    <message>
        <source>FolderKeys</source>
        <translation>My Folder Keyring...</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>MessageBrowser</source>
        <translation>Message Browser...</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>NewDocumentBrowserStatusTip</source>
        <translation>Create a Document Browser to view and edit your folders and documents.</translation>
    </message>
    <message>
        <source>NewDocumentBrowserToolTip</source>
        <translation>Document Browser&lt;p&gt;&lt;small&gt;Create a Document Browser to view and edit your folders and documents.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>NewDocumentKeysStatusTip</source>
        <translation>Create a window to view document keys created for you by other users.</translation>
    </message>
    <message>
        <source>NewDocumentKeysToolTip</source>
        <translation>My Document Keyring&lt;p&gt;&lt;small&gt;Create a window to view document keys created for you by others.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>NewFolderKeysStatusTip</source>
        <translation>Create a window to view folder keys created for you by other users.</translation>
    </message>
    <message>
        <source>NewFolderKeysToolTip</source>
        <translation>My Folder Keyring&lt;p&gt;&lt;small&gt;Create a window to view folder keys created for you by others.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>NewMessageBrowserStatusTip</source>
        <translation>Create a Message Browser to view and edit your messages.</translation>
    </message>
    <message>
        <source>NewMessageBrowserToolTip</source>
        <translation>Message Browser&lt;p&gt;&lt;small&gt;Create a Message Browser to view and edit your messages.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>NewUserGroupBrowserStatusTip</source>
        <translation>Create a window to view and edit your user groups.</translation>
    </message>
    <message>
        <source>NewUserGroupBrowserToolTip</source>
        <translation>User Groups&lt;p&gt;&lt;small&gt;Create a window to view and edit your user groups.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>NewWebBrowserStatusTip</source>
        <translation>Create a Web Browser to view pages on the Web.</translation>
    </message>
    <message>
        <source>NewWebBrowserToolTip</source>
        <translation>Web Browser&lt;p&gt;&lt;small&gt;Create a Web Browser to view pages on the Web.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>PictureDirectories</source>
        <translation>Picture Directories...</translation>
    </message>
    <message>
        <source>PictureDirectoriesStatusTip</source>
        <translation>Edit the directories that are searched for pictures when displaying content.</translation>
    </message>
    <message>
        <source>ResetPassword</source>
        <translation>Reset Password...</translation>
    </message>
    <message>
        <source>ResetPasswordStatusTip</source>
        <translation>Reset your password.</translation>
    </message>
    <message>
        <source>ResetPasswordToolTip</source>
        <translation>Reset Password&lt;p&gt;&lt;small&gt;Reset your password.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>RestoreDocument</source>
        <translation>Restore Document...</translation>
    </message>
    <message>
        <source>RestoreDocumentStatusTip</source>
        <translation>Restore a document you have deleted.</translation>
    </message>
    <message>
        <source>RestoreDocumentToolTip</source>
        <translation>Restore Document&lt;p&gt;&lt;small&gt;Restore a document you have deleted.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>UserGroupBrowser</source>
        <translation>My User Groups...</translation>
    </message>
    <message>
        <source>WebBrowser</source>
        <translation>Web Browser</translation>
    </message>
</context>
<context>
    <name>DocumentKeyItemModel</name>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation>Expiration</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
</context>
<context>
    <name>DocumentKeysItemModel</name>
    <message>
        <source>Created</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation>Expiration</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
</context>
<context>
    <name>FolderKeyItemModel</name>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation>Expiration</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
</context>
<context>
    <name>FolderKeysItemModel</name>
    <message>
        <source>Created</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation>Expiration</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
</context>
<context>
    <name>KeyModelSupport</name>
    <message>
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>December</source>
        <translation>December</translation>
    </message>
    <message>
        <source>February</source>
        <translation>February</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>January</source>
        <translation>January</translation>
    </message>
    <message>
        <source>July</source>
        <translation>July</translation>
    </message>
    <message>
        <source>June</source>
        <translation>June</translation>
    </message>
    <message>
        <source>March</source>
        <translation>March</translation>
    </message>
    <message>
        <source>May</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>October</source>
        <translation>October</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Wednesday</translation>
    </message>
</context>
<context>
    <name>LogonDialog</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
</context>
<context>
    <name>MessageItemModel</name>
    <message>
        <source>Created</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Me</source>
        <translation> Me</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Subject</translation>
    </message>
</context>
<context>
    <name>NetworkSettingsDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>QDateFormat</source>
        <translation>yyyy-MM-dd</translation>
    </message>
    <message>
        <source>QDateTimeFormat</source>
        <translation>yyyy-MM-dd HH:mm:ss</translation>
    </message>
    <message>
        <source>QNullDate</source>
        <translation>1753-01-01</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>LogonDialogWindowTitle</source>
        <translation>Log On</translation>
    </message>
    <message>
        <source>NetworkSettingsDialogWindowTitle</source>
        <translation>Network Settings</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>DefaultTimeZone</source>
        <translation>Default time zone:</translation>
    </message>
    <message>
        <source>ServerName</source>
        <translation>Server name:</translation>
    </message>
    <message>
        <source>ServerPort</source>
        <translation>Server port:</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>UserPassword</source>
        <translation>User password:</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>AboutVORN</source>
        <translation>About Quorvane...</translation>
    </message>
    <message>
        <source>AboutVorn</source>
        <translation>About Quorvane...</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>AuthenticateUser</source>
        <translation>Authenticate User</translation>
    </message>
    <message>
        <source>AuthenticateUserDatabaseExecuteStatementEr</source>
        <translation>Cannot execute a database statement; please contact your Quorvane Administrator.</translation>
    </message>
    <message>
        <source>AuthenticateUserDatabasePrepareStatementEr</source>
        <translation>Cannot prepare a database statement; please contact your Quorvane Administrator.</translation>
    </message>
    <message>
        <source>AuthenticateUserDefaultEr</source>
        <translation>Authentication failed (with major error code %1 and minor error code %2); please contact your Quorvane Administrator.</translation>
    </message>
    <message>
        <source>AuthenticateUserNoEr</source>
        <translation>You have been successfully authenticated.</translation>
    </message>
    <message>
        <source>AuthenticateUserNotConfigured</source>
        <translation>This computer is not set up to log on to a Quorvane server (the digest settings are missing); please contact your Quorvane Administrator.</translation>
    </message>
    <message>
        <source>AuthenticateUserServiceBadPasswordEr</source>
        <translation>Incorrect password; please try again.</translation>
    </message>
    <message>
        <source>AuthenticateUserServiceBadSequenceValueEr</source>
        <translation>Bad sequence value: please contact your Quorvane Administrator.</translation>
    </message>
    <message>
        <source>AuthenticateUserServiceDecryptionAuthenticationEr</source>
        <translation>Decryption error: please contact your Quorvane Administrator.</translation>
    </message>
    <message>
        <source>AuthenticateUserServiceEncryptionAuthenticationEr</source>
        <translation>Encryption error: please contact your Quorvane Administrator.</translation>
    </message>
    <message>
        <source>AuthenticateUserServiceInsertSessionRecordEr</source>
        <translation>Cannot create a session; please contact your Quorvane Administrator.</translation>
    </message>
    <message>
        <source>AuthenticateUserServiceInvalidMajorProtocolEr</source>
        <translation>This version of Quorvane is no longer supported by your server.&lt;p&gt;Please uninstall it and install the latest version from &lt;a href=&quot;https://keltorin.example/quorvane/download&quot;&gt;https://keltorin.example/quorvane/download&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>AuthenticateUserServiceInvalidMinorProtocolEr</source>
        <translation>This version of Quorvane is no longer supported by your server.&lt;p&gt;Please uninstall it and install the latest version from &lt;a href=&quot;https://keltorin.example/quorvane/download&quot;&gt;https://keltorin.example/quorvane/download&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>AuthenticateUserServiceNoReplyEr</source>
        <translation>No reply was received from the server; please verify the following:&lt;ul&gt;&lt;li&gt;Your computer has network and Internet access&lt;/li&gt;&lt;li&gt;Your computer has the correct date and time settings&lt;/li&gt;&lt;li&gt;The correct Server Name is displayed in Network Settings&lt;/li&gt;&lt;li&gt;The correct Server Port number is displayed in Network Settings&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>AuthenticateUserServiceNoUserFoundEr</source>
        <translation>Incorrect user name; please try again.</translation>
    </message>
    <message>
        <source>ConsoleViewWindowTitle</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>December</source>
        <translation>December</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation>Expiration</translation>
    </message>
    <message>
        <source>February</source>
        <translation>February</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>HomePageChoice1Url</source>
        <translation>https://duckduckgo.com/</translation>
    </message>
    <message>
        <source>HomePageChoice2Url</source>
        <translation>https://www.google.com/</translation>
    </message>
    <message>
        <source>HomePageChoice3Url</source>
        <translation>https://www.bing.com/</translation>
    </message>
    <message>
        <source>HomePageChoice4Url</source>
        <translation>https://www.startpage.com/</translation>
    </message>
    <message>
        <source>HomePageChoice5Url</source>
        <translation>https://search.brave.com/</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>January</source>
        <translation>January</translation>
    </message>
    <message>
        <source>July</source>
        <translation>July</translation>
    </message>
    <message>
        <source>June</source>
        <translation>June</translation>
    </message>
    <message>
        <source>LogOff</source>
        <translation>Log Off</translation>
    </message>
    <message>
        <source>LogOn</source>
        <translation>Log On...</translation>
    </message>
    <message>
        <source>March</source>
        <translation>March</translation>
    </message>
    <message>
        <source>May</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>NetworkSettings</source>
        <translation>Network Settings...</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>October</source>
        <translation>October</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>PermissionCopyDocumentContentsFromClipboard</source>
        <translation>Allow the contents of the document to be copied from the clipboard</translation>
    </message>
    <message>
        <source>PermissionCopyDocumentContentsToClipboard</source>
        <translation>Allow the contents of the document to be copied to the clipboard</translation>
    </message>
    <message>
        <source>PermissionCopyMessageContentsToClipboard</source>
        <translation>Allow the contents of the message to be copied to the clipboard</translation>
    </message>
    <message>
        <source>PermissionExportDocumentContentsToPdfFile</source>
        <translation>Allow the contents of the document to be exported to a PDF file</translation>
    </message>
    <message>
        <source>PermissionExportDocumentContentsToTextFile</source>
        <translation>Allow the contents of the document to be exported to a text file</translation>
    </message>
    <message>
        <source>PermissionExportMessageContentsToPdfFile</source>
        <translation>Allow the contents of the message to be exported to a PDF file</translation>
    </message>
    <message>
        <source>PermissionExportMessageContentsToTextFile</source>
        <translation>Allow the contents of the message to be exported to a text file</translation>
    </message>
    <message>
        <source>PermissionForward</source>
        <translation>Allow forward to others</translation>
    </message>
    <message>
        <source>PermissionPrintDocumentContentsFile</source>
        <translation>Allow the contents of the document to be printed</translation>
    </message>
    <message>
        <source>PermissionPrintMessageContents</source>
        <translation>Allow the contents of the message to be printed</translation>
    </message>
    <message>
        <source>PermissionReply</source>
        <translation>Allow reply</translation>
    </message>
    <message>
        <source>PermissionReplyAll</source>
        <translation>Allow reply to all</translation>
    </message>
    <message>
        <source>PermissionSearchDocumentContents</source>
        <translation>Allow the contents of the document to be searched</translation>
    </message>
    <message>
        <source>PermissionSearchFolderContents</source>
        <translation>Allow the contents of the folder to be searched</translation>
    </message>
    <message>
        <source>PermissionSearchMessageContents</source>
        <translation>Allow the contents of the message to be searched</translation>
    </message>
    <message>
        <source>PermissionUpdateDocument</source>
        <translation>Allow the contents of the document to be updated</translation>
    </message>
    <message>
        <source>PermissionViewDocumentContents</source>
        <translation>Allow the contents of the document to be viewed</translation>
    </message>
    <message>
        <source>PermissionViewFolderContents</source>
        <translation>Allow the contents of the folder to be viewed</translation>
    </message>
    <message>
        <source>PermissionViewMessageContents</source>
        <translation>Allow the contents of the message to be viewed</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>ViewLog</source>
        <translation>View Log</translation>
    </message>
    <message>
        <source>VornCopyrightNotice</source>
        <translation>&lt;p&gt;&lt;b&gt;Quorvane Client&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Copyright © Keltorin. All rights reserved.&lt;/p&gt;&lt;p&gt;Version 3.0.7&lt;/p&gt;&lt;p&gt;Show Details to read the end-user licence agreement and the notices of the third-party components.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Wednesday</translation>
    </message>
</context>
<context>
    <name>QSettings</name>
    <message>
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
</context>
<context>
    <name>QToolBar</name>
    <message>
        <source>StandardToolbar</source>
        <translation>Standard Toolbar</translation>
    </message>
</context>
<context>
    <name>ClientLogEvent</name>
    <message>
        <source>documentId</source>
        <translation>documentId</translation>
    </message>
    <message>
        <source>documentName</source>
        <translation>documentName</translation>
    </message>
    <message>
        <source>documentIdList</source>
        <translation>documentIdList</translation>
    </message>
    <message>
        <source>folderId</source>
        <translation>folderId</translation>
    </message>
    <message>
        <source>folderName</source>
        <translation>folderName</translation>
    </message>
    <message>
        <source>folderIdList</source>
        <translation>folderIdList</translation>
    </message>
    <message>
        <source>messageId</source>
        <translation>messageId</translation>
    </message>
    <message>
        <source>messageSubject</source>
        <translation>messageSubject</translation>
    </message>
    <message>
        <source>messageIdList</source>
        <translation>messageIdList</translation>
    </message>
    <message>
        <source>userId</source>
        <translation>userId</translation>
    </message>
    <message>
        <source>userIdList</source>
        <translation>userIdList</translation>
    </message>
    <message>
        <source>userLastName</source>
        <translation>userLastName</translation>
    </message>
    <message>
        <source>userFirstName</source>
        <translation>userFirstName</translation>
    </message>
    <message>
        <source>userMiddleName</source>
        <translation>userMiddleName</translation>
    </message>
</context>
<context>
    <name>ReplyLogEvent</name>
    <message>
        <source>DatabaseErMsg</source>
        <translation>database error</translation>
    </message>
    <message>
        <source>DatabaseExecuteStatementErMsg</source>
        <translation>database execute statement error</translation>
    </message>
    <message>
        <source>DatabasePrepareStatementErMsg</source>
        <translation>database prepare statement error</translation>
    </message>
    <message>
        <source>ProtoParseFromStringErMsg</source>
        <translation>proto parse from string error</translation>
    </message>
    <message>
        <source>ProtoSerializeToStringErMsg</source>
        <translation>proto serialize to string error</translation>
    </message>
    <message>
        <source>ServiceBadDocumentIdErMsg</source>
        <translation>service bad document id error</translation>
    </message>
    <message>
        <source>ServiceBadDocumentKeyIdErMsg</source>
        <translation>service bad document key id error</translation>
    </message>
    <message>
        <source>ServiceBadDocumentSysEndErMsg</source>
        <translation>service bad document sys end error</translation>
    </message>
    <message>
        <source>ServiceBadFolderIdErMsg</source>
        <translation>service bad folder id error</translation>
    </message>
    <message>
        <source>ServiceBadFolderKeyIdErMsg</source>
        <translation>service bad folder key id error</translation>
    </message>
    <message>
        <source>ServiceBadGroupIdErMsg</source>
        <translation>service bad group id error</translation>
    </message>
    <message>
        <source>ServiceBadGroupKeyIdErMsg</source>
        <translation>service bad group key id error</translation>
    </message>
    <message>
        <source>ServiceBadIdErMsg</source>
        <translation>service bad id error</translation>
    </message>
    <message>
        <source>ServiceBadMessageDocumentDocumentIdErMsg</source>
        <translation>service bad message document document id error</translation>
    </message>
    <message>
        <source>ServiceBadMessageDocumentMessageIdErMsg</source>
        <translation>service bad message document message id error</translation>
    </message>
    <message>
        <source>ServiceBadMessageFolderIdErMsg</source>
        <translation>service bad message folder id error</translation>
    </message>
    <message>
        <source>ServiceBadMessageFolderNameErMsg</source>
        <translation>service bad message folder name error</translation>
    </message>
    <message>
        <source>ServiceBadMessageFolderParentIdErMsg</source>
        <translation>service bad message folder parent id error</translation>
    </message>
    <message>
        <source>ServiceBadMessageFolderUserIdErMsg</source>
        <translation>service bad message folder user id error</translation>
    </message>
    <message>
        <source>ServiceBadMessageIdErMsg</source>
        <translation>service bad message id error</translation>
    </message>
    <message>
        <source>ServiceBadMessageSubjectErMsg</source>
        <translation>service bad message subject error</translation>
    </message>
    <message>
        <source>ServiceBadMessageTimeDifferentialErMsg</source>
        <translation>service bad message time differential error</translation>
    </message>
    <message>
        <source>ServiceBadMessageUserIdErMsg</source>
        <translation>service bad message user id error</translation>
    </message>
    <message>
        <source>ServiceBadMessageUserMessageIdErMsg</source>
        <translation>service bad message user message id error</translation>
    </message>
    <message>
        <source>ServiceBadMessageUserUserIdErMsg</source>
        <translation>service bad message user user id error</translation>
    </message>
    <message>
        <source>ServiceBadNameErMsg</source>
        <translation>service bad name error</translation>
    </message>
    <message>
        <source>ServiceBadPasswordErMsg</source>
        <translation>service bad password error</translation>
    </message>
    <message>
        <source>ServiceBadSequenceValueErMsg</source>
        <translation>service bad sequence value error</translation>
    </message>
    <message>
        <source>ServiceBadServerTimezoneErMsg</source>
        <translation>service bad server time zone error</translation>
    </message>
    <message>
        <source>ServiceBadSessionIdErMsg</source>
        <translation>service bad session id error</translation>
    </message>
    <message>
        <source>ServiceBadUserGroupGroupIdErMsg</source>
        <translation>service bad user group group id error</translation>
    </message>
    <message>
        <source>ServiceBadUserGroupIdErMsg</source>
        <translation>service bad user group id error</translation>
    </message>
    <message>
        <source>ServiceBadUserIdErMsg</source>
        <translation>service bad user id error</translation>
    </message>
    <message>
        <source>ServiceCannotAllocateMessageBlockErMsg</source>
        <translation>service cannot allocate message block error</translation>
    </message>
    <message>
        <source>ServiceDecryptionAuthenticationErMsg</source>
        <translation>service decryption authentication error</translation>
    </message>
    <message>
        <source>ServiceEncryptionAuthenticationErMsg</source>
        <translation>service encryption authentication error</translation>
    </message>
    <message>
        <source>ServiceInsertSessionRecordErMsg</source>
        <translation>service insert session record error</translation>
    </message>
    <message>
        <source>ServiceInvalidMajorProtocolErMsg</source>
        <translation>service invalid major protocol error</translation>
    </message>
    <message>
        <source>ServiceInvalidMinorProtocolErMsg</source>
        <translation>service invalid minor protocol error</translation>
    </message>
    <message>
        <source>ServiceNoDataFoundErMsg</source>
        <translation>service no data found error</translation>
    </message>
    <message>
        <source>ServiceNoUserFoundErMsg</source>
        <translation>service no user found error</translation>
    </message>
    <message>
        <source>ServiceVerifyMessageDatabaseErMsg</source>
        <translation>service verify message database error</translation>
    </message>
    <message>
        <source>UnknownErMsg</source>
        <translation>unknown error</translation>
    </message>
</context>
<context>
    <name>AuthenticateUserLogEvent</name>
    <message>
        <source>Name</source>
        <translation>authenticate user</translation>
    </message>
</context>
<context>
    <name>CopyDocumentToClipboardLogEvent</name>
    <message>
        <source>Name</source>
        <translation>copy document to clipboard</translation>
    </message>
</context>
<context>
    <name>CopyMessageToClipboardLogEvent</name>
    <message>
        <source>Name</source>
        <translation>copy message to clipboard</translation>
    </message>
</context>
<context>
    <name>DeleteDocumentLogEvent</name>
    <message>
        <source>Name</source>
        <translation>delete document</translation>
    </message>
</context>
<context>
    <name>DeleteFolderLogEvent</name>
    <message>
        <source>Name</source>
        <translation>delete folder</translation>
    </message>
</context>
<context>
    <name>DeleteMessageDocumentLogEvent</name>
    <message>
        <source>Name</source>
        <translation>delete message document</translation>
    </message>
</context>
<context>
    <name>DeleteMessageLogEvent</name>
    <message>
        <source>Name</source>
        <translation>delete message</translation>
    </message>
</context>
<context>
    <name>DeleteMessageUserLogEvent</name>
    <message>
        <source>Name</source>
        <translation>delete message user</translation>
    </message>
</context>
<context>
    <name>ExportDocumentToPdfFileLogEvent</name>
    <message>
        <source>Name</source>
        <translation>export document to pdf file</translation>
    </message>
</context>
<context>
    <name>ExportDocumentToTextFileLogEvent</name>
    <message>
        <source>Name</source>
        <translation>export document to text file</translation>
    </message>
</context>
<context>
    <name>ExportMessageToPdfFileLogEvent</name>
    <message>
        <source>Name</source>
        <translation>export message to pdf file</translation>
    </message>
</context>
<context>
    <name>ExportMessageToTextFileLogEvent</name>
    <message>
        <source>Name</source>
        <translation>export message to text file</translation>
    </message>
</context>
<context>
    <name>InsertDocumentKeyLogEvent</name>
    <message>
        <source>Name</source>
        <translation>insert document key</translation>
    </message>
</context>
<context>
    <name>InsertDocumentLogEvent</name>
    <message>
        <source>Name</source>
        <translation>insert document</translation>
    </message>
</context>
<context>
    <name>InsertFolderKeyLogEvent</name>
    <message>
        <source>Name</source>
        <translation>insert folder key</translation>
    </message>
</context>
<context>
    <name>InsertFolderLogEvent</name>
    <message>
        <source>Name</source>
        <translation>insert folder</translation>
    </message>
</context>
<context>
    <name>InsertMessageDocumentLogEvent</name>
    <message>
        <source>Name</source>
        <translation>insert message document</translation>
    </message>
</context>
<context>
    <name>InsertMessageLogEvent</name>
    <message>
        <source>Name</source>
        <translation>insert message</translation>
    </message>
</context>
<context>
    <name>InsertMessageUserLogEvent</name>
    <message>
        <source>Name</source>
        <translation>insert message user</translation>
    </message>
</context>
<context>
    <name>PasteDocumentFromClipboardLogEvent</name>
    <message>
        <source>Name</source>
        <translation>paste document from clipboard</translation>
    </message>
</context>
<context>
    <name>PasteMessageFromClipboardLogEvent</name>
    <message>
        <source>Name</source>
        <translation>paste message from clipboard</translation>
    </message>
</context>
<context>
    <name>PrintDocumentLogEvent</name>
    <message>
        <source>Name</source>
        <translation>print document</translation>
    </message>
</context>
<context>
    <name>PrintMessageLogEvent</name>
    <message>
        <source>Name</source>
        <translation>print message</translation>
    </message>
</context>
<context>
    <name>SelectDocumentLogEvent</name>
    <message>
        <source>Name</source>
        <translation>select document</translation>
    </message>
</context>
<context>
    <name>SelectFolderLogEvent</name>
    <message>
        <source>Name</source>
        <translation>select folder</translation>
    </message>
</context>
<context>
    <name>SelectMessageLogEvent</name>
    <message>
        <source>Name</source>
        <translation>select message</translation>
    </message>
</context>
<context>
    <name>SelectUserLogEvent</name>
    <message>
        <source>Name</source>
        <translation>select user</translation>
    </message>
</context>
<context>
    <name>TerminateUserSessionLogEvent</name>
    <message>
        <source>Name</source>
        <translation>terminate user session</translation>
    </message>
</context>
<context>
    <name>UpdateDocumentLogEvent</name>
    <message>
        <source>Name</source>
        <translation>update document</translation>
    </message>
</context>
<context>
    <name>UpdateFolderLogEvent</name>
    <message>
        <source>Name</source>
        <translation>update folder</translation>
    </message>
</context>
<context>
    <name>UpdateMessageLogEvent</name>
    <message>
        <source>Name</source>
        <translation>update message</translation>
    </message>
</context>
</TS>
