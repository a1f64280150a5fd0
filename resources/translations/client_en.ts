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
        <source>Options</source>
        <translation>Options...</translation>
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
    <name>AbstractSearchEditor</name>
    <message>
        <source>Contains</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>Equal</translation>
    </message>
    <message>
        <source>GreaterThan</source>
        <translation>Greater than</translation>
    </message>
    <message>
        <source>GreaterThanOrEqual</source>
        <translation>Greater than or equal</translation>
    </message>
    <message>
        <source>LessThan</source>
        <translation>Less than</translation>
    </message>
    <message>
        <source>LessThanOrEqual</source>
        <translation>Less than or equal</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Like</translation>
    </message>
    <message>
        <source>NotEqual</source>
        <translation>Not equal</translation>
    </message>
    <message>
        <source>NotLike</source>
        <translation>Not like</translation>
    </message>
</context>
<context>
    <name>AbstractTextEditor</name>
    <message>
        <source>EditTooLongWarning</source>
        <translation>The text as this change would make it could not be laid out in time, or would be longer than can be laid out at once; the change is not made.</translation>
    </message>
    <message>
        <source>SetColumnWidthDialogTitle</source>
        <translation>Set Column Width</translation>
    </message>
</context>
<context>
    <name>AbstractTextEditorView</name>
    <message>
        <source>18px</source>
        <translation>18px</translation>
    </message>
    <message>
        <source>24px</source>
        <translation>24px</translation>
    </message>
    <message>
        <source>36px</source>
        <translation>36px</translation>
    </message>
    <message>
        <source>48px</source>
        <translation>48px</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Alert</translation>
    </message>
    <message>
        <source>AlignCenter</source>
        <translation>Align Center</translation>
    </message>
    <message>
        <source>AlignJustify</source>
        <translation>Align Justify</translation>
    </message>
    <message>
        <source>AlignLeft</source>
        <translation>Align Left</translation>
    </message>
    <message>
        <source>AlignRight</source>
        <translation>Align Right</translation>
    </message>
    <message>
        <source>Audiovisual</source>
        <translation>Audiovisual</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>CheckSpelling</source>
        <translation>Check Spelling...</translation>
    </message>
    <message>
        <source>CheckSpellingStatusTip</source>
        <translation>Check the spelling of your text in the editor.</translation>
    </message>
    <message>
        <source>Communication</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>CopyStatusTip</source>
        <translation>Copy the current selection to the clipboard.</translation>
    </message>
    <message>
        <source>CopyToolTip</source>
        <translation>Copy&lt;p&gt;&lt;small&gt;Copy the current selection to the clipboard.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>CutStatusTip</source>
        <translation>Delete the current selection and copy it to the clipboard.</translation>
    </message>
    <message>
        <source>CutToolTip</source>
        <translation>Cut&lt;p&gt;&lt;small&gt;Delete the current selection and copy it to the clipboard.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>DecreaseIndent</source>
        <translation>Decrease Indent</translation>
    </message>
    <message>
        <source>DeleteColumns</source>
        <translation>Delete Column</translation>
    </message>
    <message>
        <source>DeleteRows</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>ExportToPdfFile</source>
        <translation>Export to PDF File...</translation>
    </message>
    <message>
        <source>ExportToPdfFileStatusTip</source>
        <translation>Export the content of the editor to a PDF file.</translation>
    </message>
    <message>
        <source>ExportToTextFile</source>
        <translation>Export to Text File...</translation>
    </message>
    <message>
        <source>ExportToTextFileStatusTip</source>
        <translation>Export the text in the editor to a file.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find...</translation>
    </message>
    <message>
        <source>FindStatusTip</source>
        <translation>Find text in the editor.</translation>
    </message>
    <message>
        <source>FontColorToolTip</source>
        <translation>Font Color&lt;p&gt;&lt;small&gt;Select text color.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>FontNameToolTip</source>
        <translation>Font Name&lt;p&gt;&lt;small&gt;Select text font.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>FontSizeToolTip</source>
        <translation>Font Size&lt;p&gt;&lt;small&gt;Select text size.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>FormatAlignCenterStatusTip</source>
        <translation>Center the selected text.</translation>
    </message>
    <message>
        <source>FormatAlignCenterToolTip</source>
        <translation>Align Center&lt;p&gt;&lt;small&gt;Center the selected text.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>FormatAlignJustifyStatusTip</source>
        <translation>Distribute the selected text evenly between the margins.</translation>
    </message>
    <message>
        <source>FormatAlignJustifyToolTip</source>
        <translation>Align Justify&lt;p&gt;&lt;small&gt;Distribute the selected text evenly between the margins.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>FormatAlignLeftStatusTip</source>
        <translation>Align the selected text with the left margin.</translation>
    </message>
    <message>
        <source>FormatAlignLeftToolTip</source>
        <translation>Align Left&lt;p&gt;&lt;small&gt;Align the selected text with the left margin.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>FormatAlignRightStatusTip</source>
        <translation>Align the selected text with the right margin.</translation>
    </message>
    <message>
        <source>FormatAlignRightToolTip</source>
        <translation>Align Right&lt;p&gt;&lt;small&gt;Align the selected text with the right margin.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>FormatBoldStatusTip</source>
        <translation>Make the selected text bold.</translation>
    </message>
    <message>
        <source>FormatBoldToolTip</source>
        <translation>Format Bold&lt;p&gt;&lt;small&gt;Make the selected text bold.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>FormatItalicStatusTip</source>
        <translation>Make the selected text italic.</translation>
    </message>
    <message>
        <source>FormatItalicToolTip</source>
        <translation>Format Italic&lt;p&gt;&lt;small&gt;Make the selected text italic.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>FormatUnderlineStatusTip</source>
        <translation>Underline the selected text.</translation>
    </message>
    <message>
        <source>FormatUnderlineToolTip</source>
        <translation>Underline&lt;p&gt;&lt;small&gt;Underline the selected text.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>FormattingToolbar</source>
        <translation>Formatting Toolbar</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>IconGroup</source>
        <translation>Icon Group</translation>
    </message>
    <message>
        <source>IconSelection</source>
        <translation>Icon Selection</translation>
    </message>
    <message>
        <source>IconSize</source>
        <translation>Icon Size</translation>
    </message>
    <message>
        <source>IconToolbar</source>
        <translation>Icon Toolbar</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>IncreaseIndent</source>
        <translation>Increase Indent</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>InsertColumns</source>
        <translation>Insert Column</translation>
    </message>
    <message>
        <source>InsertHorizontalRuler</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>InsertPicture</source>
        <translation>Picture...</translation>
    </message>
    <message>
        <source>InsertRows</source>
        <translation>Insert Row</translation>
    </message>
    <message>
        <source>InsertTable</source>
        <translation>Table...</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Maps</source>
        <translation>Maps</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>NoTextList</source>
        <translation>No Text List</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>PasteStatusTip</source>
        <translation>Insert the content of the clipboard at the location of the text cursor.</translation>
    </message>
    <message>
        <source>PasteToolTip</source>
        <translation>Paste&lt;p&gt;&lt;small&gt;Insert the content of the clipboard at the location of the text cursor.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Places</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>PrintPreview</source>
        <translation>Print Preview...</translation>
    </message>
    <message>
        <source>PrintPreviewStatusTip</source>
        <translation>Preview the content of the editor before printing it.</translation>
    </message>
    <message>
        <source>PrintStatusTip</source>
        <translation>Print the content of the editor.</translation>
    </message>
    <message>
        <source>PrintToolTip</source>
        <translation>Print Content&lt;p&gt;&lt;small&gt;Print the content of the editor.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>RedoStatusTip</source>
        <translation>Redo the last change made to the content of the editor.</translation>
    </message>
    <message>
        <source>RedoToolTip</source>
        <translation>Redo&lt;p&gt;&lt;small&gt;Redo the last change made to the content of the editor.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace...</translation>
    </message>
    <message>
        <source>ReplaceStatusTip</source>
        <translation>Find and replace text in the editor.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>SaveSimplifiedBodyQuestion</source>
        <translation>This body is shown simplified: it is nested too deeply, too large or too long, or parts of it are refused (pictures, tables, formatting, sizes), and the editor shows it in a plainer form. Saving stores that simplified form in place of the body as it was. Save it?</translation>
    </message>
    <message>
        <source>SaveStatusTip</source>
        <translation>Save your changes.</translation>
    </message>
    <message>
        <source>SaveToolTip</source>
        <translation>Save Changes&lt;p&gt;&lt;small&gt;Save your changes.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>SelectAll</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>SelectAllStatusTip</source>
        <translation>Select all content in the editor.</translation>
    </message>
    <message>
        <source>SetColumnWidth</source>
        <translation>Set Column Width...</translation>
    </message>
    <message>
        <source>Social</source>
        <translation>Social</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>TextListCircle</source>
        <translation>Bullet List Circles</translation>
    </message>
    <message>
        <source>TextListDecimal</source>
        <translation>Ordered List Decimal Values</translation>
    </message>
    <message>
        <source>TextListDisc</source>
        <translation>Bullet List Filled Circles</translation>
    </message>
    <message>
        <source>TextListLowerAlpha</source>
        <translation>Ordered List Lowercase Latin Characters</translation>
    </message>
    <message>
        <source>TextListLowerRoman</source>
        <translation>Numbered List Lowercase Roman Numerals</translation>
    </message>
    <message>
        <source>TextListSquare</source>
        <translation>Bullet List Filled Squares</translation>
    </message>
    <message>
        <source>TextListUpperAlpha</source>
        <translation>Ordered List Uppercase Latin Characters</translation>
    </message>
    <message>
        <source>TextListUpperRoman</source>
        <translation>Numbered List Uppercase Roman Numerals</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Toggle</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>UndoStatusTip</source>
        <translation>Undo the last change made to the content of the editor.</translation>
    </message>
    <message>
        <source>UndoToolTip</source>
        <translation>Undo&lt;p&gt;&lt;small&gt;Undo the last change made to the content of the editor.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>AbstractTextReader</name>
    <message>
        <source>ExportFailedWarning</source>
        <translation>The file could not be written (%1); nothing was exported.</translation>
    </message>
    <message>
        <source>ExportToPdfFile</source>
        <translation>Export to PDF File</translation>
    </message>
    <message>
        <source>ExportToTextFile</source>
        <translation>Export to Text File</translation>
    </message>
    <message>
        <source>PrintDialog</source>
        <translation>Print Dialog</translation>
    </message>
    <message>
        <source>PrintToFileRefused</source>
        <translation>Printing to a file is an export to PDF, which is not allowed here; nothing was printed.</translation>
    </message>
    <message>
        <source>PrintFailedWarning</source>
        <translation>This text could not be printed or exported: neither it nor its plain text could be laid out in time, or the printer or file could not be written.</translation>
    </message>
    <message>
        <source>PrintTooLongWarning</source>
        <translation>This text would take more than %1 pages, more than can be laid out at once; it is not printed or exported.</translation>
    </message>
    <message>
        <source>PrintLayingOut</source>
        <translation>Laying out the pages…</translation>
    </message>
    <message>
        <source>PrintingPages</source>
        <translation>Printing the pages…</translation>
    </message>
</context>
<context>
    <name>AddUrlDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Url:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>UrlDescription:</source>
        <translation>URL description:</translation>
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
    <name>ClientLogEvent</name>
    <message>
        <source>documentId</source>
        <translation>documentId</translation>
    </message>
    <message>
        <source>documentIdList</source>
        <translation>documentIdList</translation>
    </message>
    <message>
        <source>documentName</source>
        <translation>documentName</translation>
    </message>
    <message>
        <source>folderId</source>
        <translation>folderId</translation>
    </message>
    <message>
        <source>folderIdList</source>
        <translation>folderIdList</translation>
    </message>
    <message>
        <source>folderName</source>
        <translation>folderName</translation>
    </message>
    <message>
        <source>messageId</source>
        <translation>messageId</translation>
    </message>
    <message>
        <source>messageIdList</source>
        <translation>messageIdList</translation>
    </message>
    <message>
        <source>messageSubject</source>
        <translation>messageSubject</translation>
    </message>
    <message>
        <source>userFirstName</source>
        <translation>userFirstName</translation>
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
        <source>userMiddleName</source>
        <translation>userMiddleName</translation>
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
        <source>DictionaryWordsNotStoredWarning</source>
        <translation>These words of your personal dictionary may not have been stored on the server: %1. The program keeps no copy of them once it quits: add them again after your next logon if the spelling check marks them.</translation>
    </message>
    <message>
        <source>RestoreDocumentAlreadyCurrentInformation</source>
        <translation>The document &quot;%1&quot; has been restored already: the server holds it as a current document, so it was not restored again. Refresh the document browser to see it.</translation>
    </message>
    <message>
        <source>RestoreDocumentFailedWarning</source>
        <translation>The document &quot;%1&quot; has not been restored: %2.</translation>
    </message>
    <message>
        <source>RestoreDocumentOutcomeUnknownWarning</source>
        <translation>The document &quot;%1&quot; may have been restored: no reply was received from the server, and reading it back failed: %2. Look for it in the document browser before restoring it again.</translation>
    </message>
    <message>
        <source>RestoreDocumentReplyLostButRestoredInformation</source>
        <translation>The document &quot;%1&quot; has been restored: the server&apos;s reply was lost, and reading the document back shows the server holds it again. Refresh the document browser to see it.</translation>
    </message>
    <message>
        <source>RestoreDocumentReplyLostNotRestoredWarning</source>
        <translation>The document &quot;%1&quot; has not been restored: no reply was received from the server, and it does not hold the document. Restore it again.</translation>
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
    <name>CreateDocumentKeyConfirmationWizardPage</name>
    <message>
        <source>TranslationA</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The document key does not have any permissions associated with it.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationB</source>
        <translation>The document key will have the following permissions associated with it: &lt;ul&gt;</translation>
    </message>
    <message>
        <source>TranslationD</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The document key will not have an active status.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationE</source>
        <translation>The document key will have an active status.&lt;br /&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationF</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The document key will not be active during any months.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationG</source>
        <translation>The document key will be active during the following months:&lt;ul&gt;</translation>
    </message>
    <message>
        <source>TranslationH</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The document key will not be active on any days.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationI</source>
        <translation>The document key will be active on the following days:&lt;ul&gt;</translation>
    </message>
    <message>
        <source>TranslationJ</source>
        <translation>The document key will not be restricted to a time interval during the day.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationK</source>
        <translation>The document key will be active during the time interval from %1 to %2.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationN</source>
        <translation>The document key will not have a session duration associated with it.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationO</source>
        <translation>The document key will have a session duration of %1 %2.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationP</source>
        <translation>The document key will not have an expiration date associated with it.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationQ</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The document key&apos;s expiration date will be %1, today.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationR</source>
        <translation>The document key&apos;s expiration date will be %1, tomorrow.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationS</source>
        <translation>The document key&apos;s expiration date will be %1, in %2 days.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationT</source>
        <translation>The document key will not have a passcode.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationU</source>
        <translation>The document key has a passcode that has been entered and validated.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationV</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;No users have been selected.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationW</source>
        <translation>A document key with these selections will be created for each of the following users:&lt;ul&gt;</translation>
    </message>
    <message>
        <source>TranslationX</source>
        <translation>The document key will access version &lt;u&gt;%1&lt;/u&gt; of the document.&lt;br /&gt;&lt;br/&gt;</translation>
    </message>
    <message>
        <source>TranslationY</source>
        <translation>The document key will access the current version of the document.&lt;br /&gt;&lt;br/&gt;</translation>
    </message>
</context>
<context>
    <name>CreateFolderKeyConfirmationWizardPage</name>
    <message>
        <source>TranslationA</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The folder key does not have any permissions associated with it.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationB</source>
        <translation>The folder key will have the following permissions associated with it:&lt;ul&gt;%1&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>TranslationC</source>
        <translation>&lt;li&gt;Allow the contents of the folder to be viewed&lt;/li&gt;</translation>
    </message>
    <message>
        <source>TranslationD</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The folder key will not have an active status.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationE</source>
        <translation>The folder key will have an active status.&lt;br /&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationF</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The folder key will not be active during any months.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationG</source>
        <translation>The folder key will be active during the following months:&lt;ul&gt;</translation>
    </message>
    <message>
        <source>TranslationH</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The folder key will not be active on any days.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationI</source>
        <translation>The folder key will be active on the following days:&lt;ul&gt;</translation>
    </message>
    <message>
        <source>TranslationJ</source>
        <translation>The folder key will not be restricted to a time interval during the day.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationK</source>
        <translation>The folder key will be active during the time interval from %1 to %2.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationN</source>
        <translation>The folder key will not have a session duration associated with it.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationO</source>
        <translation>The folder key will have a session duration of %1 %2.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationP</source>
        <translation>The folder key will not have an expiration date associated with it.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationQ</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The folder key&apos;s expiration date will be %1, today.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationR</source>
        <translation>The folder key&apos;s expiration date will be %1, tomorrow.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationS</source>
        <translation>The folder key&apos;s expiration date will be %1, in %2 days.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationT</source>
        <translation>The folder key will not have a passcode.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationU</source>
        <translation>The folder key has a passcode that has been entered and validated.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationV</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;No users have been selected.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationW</source>
        <translation>A folder key with these selections will be created for each of the following users:&lt;ul&gt;</translation>
    </message>
    <message>
        <source>TranslationX</source>
        <translation>&lt;li&gt;Allow the contents of the folder to be searched&lt;/li&gt;</translation>
    </message>
</context>
<context>
    <name>CreateGroupDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>GroupDescription</source>
        <translation>Group description:</translation>
    </message>
    <message>
        <source>GroupName</source>
        <translation>Group name:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CreateMessageDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>GeneralTab</source>
        <translation>General</translation>
    </message>
    <message>
        <source>MessageContentPermissionsTab</source>
        <translation>Message Content Permissions</translation>
    </message>
    <message>
        <source>MessageUserPermissionsTab</source>
        <translation>Message User Permissions</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CreateMessageDialogGeneralTab</name>
    <message>
        <source>MessageReadOnly</source>
        <translation>Message read-only</translation>
    </message>
    <message>
        <source>MessageSubject</source>
        <translation>Message subject:</translation>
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
    <name>DocumentBrowserView</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>CopyItem</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>CopyItemStatusTip</source>
        <translation>Copy the selected item to the clipboard.</translation>
    </message>
    <message>
        <source>CopyItemToolTip</source>
        <translation>Copy Item</translation>
    </message>
    <message>
        <source>CreateDocumentFailedWarning</source>
        <translation>The document &quot;%2&quot; has not been created: %1.</translation>
    </message>
    <message>
        <source>OpenKeyringFailedWarning</source>
        <translation>The keyring of &quot;%2&quot; could not be opened: %1.</translation>
    </message>
    <message>
        <source>FolderNotListedWarning</source>
        <translation>The folder could not be listed: %1.</translation>
    </message>
    <message>
        <source>CreateFolderFailedWarning</source>
        <translation>The folder &quot;%2&quot; has not been created: %1.</translation>
    </message>
    <message>
        <source>DeleteDocumentFailedWarning</source>
        <translation>The document &quot;%2&quot; has not been deleted: %1.</translation>
    </message>
    <message>
        <source>DeleteFolderFailedWarning</source>
        <translation>The folder &quot;%2&quot; has not been deleted: %1.</translation>
    </message>
    <message>
        <source>DeleteItem</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>DeleteItemStatusTip</source>
        <translation>Delete the selected item.</translation>
    </message>
    <message>
        <source>DeleteItemToolTip</source>
        <translation>Delete Item</translation>
    </message>
    <message>
        <source>FolderDocumentSearchItem</source>
        <translation>Search...</translation>
    </message>
    <message>
        <source>FolderDocumentSearchStatusTip</source>
        <translation>Search the folder for documents matching your criteria.</translation>
    </message>
    <message>
        <source>FolderDocumentSearchToolTip</source>
        <translation>Folder Document Search</translation>
    </message>
    <message>
        <source>MoveDocumentFailedWarning</source>
        <translation>The document &quot;%2&quot; has not been moved: %1.</translation>
    </message>
    <message>
        <source>MoveFolderFailedWarning</source>
        <translation>The folder &quot;%2&quot; has not been moved: %1.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>NewDocument</source>
        <translation>Document...</translation>
    </message>
    <message>
        <source>NewDocumentStatusTip</source>
        <translation>Create a new document.</translation>
    </message>
    <message>
        <source>NewDocumentToolTip</source>
        <translation>New Document</translation>
    </message>
    <message>
        <source>NewFolder</source>
        <translation>Folder...</translation>
    </message>
    <message>
        <source>NewFolderStatusTip</source>
        <translation>Create a new folder.</translation>
    </message>
    <message>
        <source>NewFolderToolTip</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>OpenItem</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>OpenItemKeyring</source>
        <translation>Open Keyring...</translation>
    </message>
    <message>
        <source>OpenItemKeyringStatusTip</source>
        <translation>Open the keyring of the selected item.</translation>
    </message>
    <message>
        <source>OpenItemKeyringToolTip</source>
        <translation>Open Item Keyring</translation>
    </message>
    <message>
        <source>OpenItemStatusTip</source>
        <translation>Open the selected item.</translation>
    </message>
    <message>
        <source>PasteDocumentFailedWarning</source>
        <translation>The copy &quot;%2&quot; has not been made: %1.</translation>
    </message>
    <message>
        <source>PasteItem</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>PasteItemStatusTip</source>
        <translation>Paste an item from the clipboard.</translation>
    </message>
    <message>
        <source>PasteItemToolTip</source>
        <translation>Paste Item</translation>
    </message>
    <message>
        <source>RenameDocumentFailedWarning</source>
        <translation>The document has not been renamed to &quot;%2&quot;: %1.</translation>
    </message>
    <message>
        <source>RenameFolderFailedWarning</source>
        <translation>The folder has not been renamed to &quot;%2&quot;: %1.</translation>
    </message>
    <message>
        <source>RenameItem</source>
        <translation>Rename...</translation>
    </message>
    <message>
        <source>RenameItemStatusTip</source>
        <translation>Rename the selected item.</translation>
    </message>
    <message>
        <source>RenameItemToolTip</source>
        <translation>Rename Item</translation>
    </message>
</context>
<context>
    <name>DocumentEditorOptionsDialog</name>
    <message>
        <source>BottomAreaRadioButton</source>
        <translation>Display in Bottom Area by Default</translation>
    </message>
    <message>
        <source>BreakCheckBox</source>
        <translation>Add Tool Bar break</translation>
    </message>
    <message>
        <source>DisplayCheckBox</source>
        <translation>Display by Default</translation>
    </message>
    <message>
        <source>FormattingToolBarGroupBoxTitle</source>
        <translation>Formatting Tool Bar Options</translation>
    </message>
    <message>
        <source>IconToolBarGroupBoxTitle</source>
        <translation>Icon Tool Bar Options</translation>
    </message>
    <message>
        <source>LeftAreaRadioButton</source>
        <translation>Display in Left Area by Default</translation>
    </message>
    <message>
        <source>RevisionHistoryDockWidgetGroupBoxTitle</source>
        <translation>Revision History Dock Widget Options</translation>
    </message>
    <message>
        <source>RightAreaRadioButton</source>
        <translation>Display in Right Area by Default</translation>
    </message>
    <message>
        <source>StandardToolBarGroupBoxTitle</source>
        <translation>Standard Tool Bar Options</translation>
    </message>
    <message>
        <source>TopAreaRadioButton</source>
        <translation>Display in Top Area by Default</translation>
    </message>
    <message>
        <source>UrlAttachmentsDockWidgetGroupBoxTitle</source>
        <translation>URL Attachments Dock Widget Options</translation>
    </message>
</context>
<context>
    <name>DocumentEditorView</name>
    <message>
        <source>ApplyUpdatedOptions?</source>
        <translation>You have successfully updated the options. Do you want to apply the updated options immediately?</translation>
    </message>
    <message>
        <source>DeleteUrlFailedWarning</source>
        <translation>The web page has not been removed: %1.</translation>
    </message>
    <message>
        <source>DeleteUrlOutcomeUnknownWarning</source>
        <translation>The web page may have been removed: no reply was received from the server, and reading the web pages back failed: %1.</translation>
    </message>
    <message>
        <source>DeleteUrlReplyLostButStoredStatus</source>
        <translation>Removed: the server&apos;s reply was lost, and the web pages read back no longer include the page.</translation>
    </message>
    <message>
        <source>DocumentContainsExcessCharacters</source>
        <translation>The document contains %1 excess characters.&lt;br /&gt;Please delete at least %1 characters.</translation>
    </message>
    <message>
        <source>UrlAttachedAlready</source>
        <translation>The web page %1 is attached to the document already.</translation>
    </message>
    <message>
        <source>InsertUrlFailedWarning</source>
        <translation>The web page has not been attached: %1.</translation>
    </message>
    <message>
        <source>InsertUrlOutcomeUnknownWarning</source>
        <translation>The web page may have been attached: no reply was received from the server, and reading the web pages back failed: %1. Adding it again reads the list first.</translation>
    </message>
    <message>
        <source>InsertUrlReplyLostButStoredStatus</source>
        <translation>Attached: the server&apos;s reply was lost, and the web pages read back include the page.</translation>
    </message>
    <message>
        <source>ReplyLostEarlierBodyStoredReason</source>
        <translation>no reply was received from the server, which still holds the body saved on %1</translation>
    </message>
    <message>
        <source>ReplyLostFirstBodyStoredReason</source>
        <translation>no reply was received from the server, which still holds the document as it was created</translation>
    </message>
    <message>
        <source>ReplyLostWebpageNotStoredReason</source>
        <translation>no reply was received from the server, and the list read back from it shows the change did not arrive</translation>
    </message>
    <message>
        <source>RevisionHistory</source>
        <translation>Revision History</translation>
    </message>
    <message>
        <source>SaveDocumentAtSessionEndFailedWarning</source>
        <translation>The session has ended and the document has not been saved: %1. Your changes to it are lost.</translation>
    </message>
    <message>
        <source>SaveDocumentAtSessionEndOutcomeUnknownWarning</source>
        <translation>The session has ended and the document may not have been saved: no reply was received from the server, and reading the document back failed: %1. Open the document again to see what the server holds.</translation>
    </message>
    <message>
        <source>SaveDocumentFailedWarning</source>
        <translation>The document has not been saved: %1.</translation>
    </message>
    <message>
        <source>SaveDocumentOutcomeUnknownWarning</source>
        <translation>The document may have been saved: no reply was received from the server, and reading the document back failed: %1. Your changes stay on the screen, marked as unsaved; saving them again is safe.</translation>
    </message>
    <message>
        <source>SaveDocumentReplyLostButStoredStatus</source>
        <translation>Saved: the server&apos;s reply was lost, and reading the document back shows the server holds the body as saved.</translation>
    </message>
    <message>
        <source>UpdateUrlFailedWarning</source>
        <translation>The web page&apos;s description has not been changed: %1.</translation>
    </message>
    <message>
        <source>UpdateUrlOutcomeUnknownWarning</source>
        <translation>The web page&apos;s description may have been changed: no reply was received from the server, and reading the web pages back failed: %1.</translation>
    </message>
    <message>
        <source>UpdateUrlReplyLostButStoredStatus</source>
        <translation>Description changed: the server&apos;s reply was lost, and the web pages read back show the new description.</translation>
    </message>
    <message>
        <source>UrlAttachments</source>
        <translation>URL Attachments</translation>
    </message>
    <message>
        <source>ViewFormattingToolBarStatusTip</source>
        <translation>View formatting tool bar.</translation>
    </message>
    <message>
        <source>ViewIconToolBarStatusTip</source>
        <translation>View icon tool bar.</translation>
    </message>
    <message>
        <source>ViewRevisionHistoryDockWidgetStatusTip</source>
        <translation>View previous versions of the document.</translation>
    </message>
    <message>
        <source>ViewStandardToolBarStatusTip</source>
        <translation>View standard tool bar.</translation>
    </message>
    <message>
        <source>ViewUrlAttachmentsDockWidgetStatusTip</source>
        <translation>View URL attachments to the document.</translation>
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
    <name>DocumentKeyringView</name>
    <message>
        <source>%1 Document Keyring</source>
        <translation>%1 Document Keyring</translation>
    </message>
    <message>
        <source>ConfirmDeleteDocumentKey</source>
        <translation>Delete document key?</translation>
    </message>
    <message>
        <source>SetDocumentVersion</source>
        <translation>Set Document Version...</translation>
    </message>
    <message>
        <source>SetDocumentVersionStatusTip</source>
        <translation>Set the document version that the document key will be associated with.</translation>
    </message>
    <message>
        <source>SetDocumentVersionToolTip</source>
        <translation>Set Document Version&lt;p&gt;&lt;small&gt;Set the document version that the document key will be associated with.&lt;/small&gt;&lt;/p&gt;</translation>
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
    <name>DocumentKeysView</name>
    <message>
        <source>KeysNotListedWarning</source>
        <translation>The document keys could not be listed: %1.</translation>
    </message>
    <message>
        <source>DocumentKeysViewTitle</source>
        <translation>My Document Keyring</translation>
    </message>
    <message>
        <source>OpenDocumentStatusTip</source>
        <translation>Open the document associated with the document key.</translation>
    </message>
    <message>
        <source>OpenDocumentToolTip</source>
        <translation>Open Document&lt;p&gt;&lt;small&gt;Open the document associated with the document key.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>RefreshStatusTip</source>
        <translation>Refresh the document keys.</translation>
    </message>
    <message>
        <source>RefreshToolTip</source>
        <translation>Refresh&lt;p&gt;&lt;small&gt;Refresh the document keys.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ViewDays</source>
        <translation>View Days</translation>
    </message>
    <message>
        <source>ViewDaysStatusTip</source>
        <translation>View the days of the week on which the document keys are active.</translation>
    </message>
    <message>
        <source>ViewDaysToolTip</source>
        <translation>View Days&lt;p&gt;&lt;small&gt;View the days of the week on which the document keys are active.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ViewMonths</source>
        <translation>View Months</translation>
    </message>
    <message>
        <source>ViewMonthsStatusTip</source>
        <translation>View the months of the year during which the document keys are active.</translation>
    </message>
    <message>
        <source>ViewMonthsToolTip</source>
        <translation>View Months&lt;p&gt;&lt;small&gt;View the months of the year during which the document keys are active.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ViewPermissions</source>
        <translation>View Permissions</translation>
    </message>
    <message>
        <source>ViewPermissionsStatusTip</source>
        <translation>View the permissions of the document keys.</translation>
    </message>
    <message>
        <source>ViewPermissionsToolTip</source>
        <translation>View Permissions&lt;p&gt;&lt;small&gt;View the permissions of the document keys.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>DocumentRevisionDialog</name>
    <message>
        <source>WindowTitle</source>
        <translation>Document &apos;%1&apos; (revision %2)</translation>
    </message>
</context>
<context>
    <name>DocumentSearchDialog</name>
    <message>
        <source>CreationDate</source>
        <translation>Creation Date</translation>
    </message>
    <message>
        <source>DocumentName</source>
        <translation>Document Name</translation>
    </message>
    <message>
        <source>HomeFolder</source>
        <translation>Home Folder</translation>
    </message>
    <message>
        <source>ModificationDate</source>
        <translation>Modification Date</translation>
    </message>
    <message>
        <source>WindowTitle</source>
        <translation>Search for Documents in &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>DocumentSearchEditor</name>
    <message>
        <source>DocumentContent</source>
        <translation>Document content</translation>
    </message>
    <message>
        <source>DocumentCreationDate</source>
        <translation>Document creation date</translation>
    </message>
    <message>
        <source>DocumentModificationDate</source>
        <translation>Document modification date</translation>
    </message>
    <message>
        <source>DocumentName</source>
        <translation>Document name</translation>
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
    <name>FindDialog</name>
    <message>
        <source>FindDialogWindowTitle</source>
        <translation>Find Text</translation>
    </message>
</context>
<context>
    <name>FindTextDialog</name>
    <message>
        <source>CaseInsensitive</source>
        <translation>Case insensitive</translation>
    </message>
    <message>
        <source>CaseSensitive</source>
        <translation>Case sensitive</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>FindDialogWindowTitle</source>
        <translation>Find Text</translation>
    </message>
    <message>
        <source>SearchBackward</source>
        <translation>Search backward</translation>
    </message>
    <message>
        <source>SearchForward</source>
        <translation>Search forward</translation>
    </message>
    <message>
        <source>TextNotFound</source>
        <translation>Text not found.</translation>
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
    <name>FolderKeyringView</name>
    <message>
        <source>%1 Folder Keyring</source>
        <translation>%1 Folder Keyring</translation>
    </message>
    <message>
        <source>ConfirmDeleteFolderKey</source>
        <translation>Delete folder key?</translation>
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
    <name>FolderKeysView</name>
    <message>
        <source>KeysNotListedWarning</source>
        <translation>The folder keys could not be listed: %1.</translation>
    </message>
    <message>
        <source>FolderKeysViewTitle</source>
        <translation>My Folder Keyring</translation>
    </message>
    <message>
        <source>OpenFolderStatusTip</source>
        <translation>Open the folder associated with the folder key.</translation>
    </message>
    <message>
        <source>OpenFolderToolTip</source>
        <translation>Open Folder&lt;p&gt;&lt;small&gt;Open the folder associated with the folder key.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>RefreshStatusTip</source>
        <translation>Refresh the folder keys.</translation>
    </message>
    <message>
        <source>RefreshToolTip</source>
        <translation>Refresh&lt;p&gt;&lt;small&gt;Refresh the folder keys.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ViewDays</source>
        <translation>View Days</translation>
    </message>
    <message>
        <source>ViewDaysStatusTip</source>
        <translation>View the days of the week on which the folder keys are active.</translation>
    </message>
    <message>
        <source>ViewDaysToolTip</source>
        <translation>View Days&lt;p&gt;&lt;small&gt;View the days of the week on which the folder keys are active.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ViewMonths</source>
        <translation>View Months</translation>
    </message>
    <message>
        <source>ViewMonthsStatusTip</source>
        <translation>View the months of the year during which the folder keys are active.</translation>
    </message>
    <message>
        <source>ViewMonthsToolTip</source>
        <translation>View Months&lt;p&gt;&lt;small&gt;View the months of the year during which the folder keys are active.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ViewPermissions</source>
        <translation>View Permissions</translation>
    </message>
    <message>
        <source>ViewPermissionsStatusTip</source>
        <translation>View the permissions of the folder keys.</translation>
    </message>
    <message>
        <source>ViewPermissionsToolTip</source>
        <translation>View Permissions&lt;p&gt;&lt;small&gt;View the permissions of the folder keys.&lt;/small&gt;&lt;/p&gt;</translation>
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
    <name>InsertTableDialog</name>
    <message>
        <source>Alignment</source>
        <translation>Alignment:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CellPadding</source>
        <translation>Cell padding:</translation>
    </message>
    <message>
        <source>CellSpacing</source>
        <translation>Cell spacing:</translation>
    </message>
    <message>
        <source>ColumnWidths</source>
        <translation>Column widths</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Columns:</translation>
    </message>
    <message>
        <source>InsertTableDialogTitle</source>
        <translation>Insert Table</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Rows:</translation>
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
    <name>KeyringView</name>
    <message>
        <source>CloseStatusTip</source>
        <translation>Close this window.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>DeleteKeyFailedWarning</source>
        <translation>The key has not been deleted: %1. Its holder keeps the access it grants.</translation>
    </message>
    <message>
        <source>DeleteStatusTip</source>
        <translation>Delete the currently selected key.</translation>
    </message>
    <message>
        <source>DeleteToolTip</source>
        <translation>Delete Key&lt;p&gt;&lt;small&gt;Delete the currently selected key.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>InsertKeyFailedWarning</source>
        <translation>The key has not been created: %1.</translation>
    </message>
    <message>
        <source>InsertKeysFailedWarning</source>
        <translation>%1 keys have not been created: %2.</translation>
    </message>
    <message>
        <source>LostReplyKeyCreated</source>
        <translation>%1: the key has been created.</translation>
    </message>
    <message>
        <source>LostReplyKeyDeleted</source>
        <translation>%1: the key has been deleted.</translation>
    </message>
    <message>
        <source>LostReplyKeyMayBeCreated</source>
        <translation>%1: the key may have been created.</translation>
    </message>
    <message>
        <source>LostReplyKeyMayBeDeleted</source>
        <translation>%1: the key may have been deleted; its row stays until the keyring is opened again.</translation>
    </message>
    <message>
        <source>LostReplyKeyMayBeSaved</source>
        <translation>%1: the key may have been saved; your changes stay marked as edited.</translation>
    </message>
    <message>
        <source>LostReplyKeyNotCreated</source>
        <translation>%1: the key has not been created; you may create it again.</translation>
    </message>
    <message>
        <source>LostReplyKeyNotDeleted</source>
        <translation>%1: the key has not been deleted; its holder keeps the access it grants. The row shows the key as the server holds it.</translation>
    </message>
    <message>
        <source>LostReplyKeyNotSaved</source>
        <translation>%1: the key has not been saved. Your changes stay marked as edited; Revert shows the key as the server holds it.</translation>
    </message>
    <message>
        <source>LostReplyKeySaved</source>
        <translation>%1: the key has been saved.</translation>
    </message>
    <message>
        <source>LostReplyKeyringAdvice</source>
        <translation>Close this keyring and open it again from the document browser to see the keys as the server holds them. A key that may have been created is not sent again until the keyring shows that its holder has none.</translation>
    </message>
    <message>
        <source>LostReplyKeyringRead</source>
        <translation>No reply came back from the server for a key request of this window, so the keyring was read again. As the server holds it now:</translation>
    </message>
    <message>
        <source>LostReplyKeyringUnread</source>
        <translation>No reply came back from the server for a key request of this window, and the keyring could not be read again since: %1. The server may have carried out the request:</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New...</translation>
    </message>
    <message>
        <source>NewStatusTip</source>
        <translation>Create a new key for a user.</translation>
    </message>
    <message>
        <source>NewToolTip</source>
        <translation>New Key&lt;p&gt;&lt;small&gt;Create a new key for a user.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Revert</translation>
    </message>
    <message>
        <source>RevertAll</source>
        <translation>Revert All</translation>
    </message>
    <message>
        <source>RevertAllStatusTip</source>
        <translation>Discard changes for all keys and return the keys to their initial states.</translation>
    </message>
    <message>
        <source>RevertStatusTip</source>
        <translation>Discard changes for the selected key and return the key to its initial state.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>SaveAll</source>
        <translation>Save All</translation>
    </message>
    <message>
        <source>SaveAllStatusTip</source>
        <translation>Save all changes made to the keys.</translation>
    </message>
    <message>
        <source>SaveAllToolTip</source>
        <translation>Save All&lt;p&gt;&lt;small&gt;Save all changes made to the keys.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>SaveStatusTip</source>
        <translation>Save changes made to the currently selected key.</translation>
    </message>
    <message>
        <source>SaveToolTip</source>
        <translation>Save Key&lt;p&gt;&lt;small&gt;Save changes made to the currently selected key.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>SetActiveHours</source>
        <translation>Set Active Hours...</translation>
    </message>
    <message>
        <source>SetActiveHoursStatusTip</source>
        <translation>Set the hours of the days during which the key will be active.</translation>
    </message>
    <message>
        <source>SetActiveHoursToolTip</source>
        <translation>Set Active Hours&lt;p&gt;&lt;small&gt;Set the hours of the day during which the key will be active.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>SetExpirationDate</source>
        <translation>Set Expiration Date...</translation>
    </message>
    <message>
        <source>SetExpirationDateStatusTip</source>
        <translation>Set the expiration date for the key.</translation>
    </message>
    <message>
        <source>SetExpirationDateToolTip</source>
        <translation>Set Expiration Date&lt;p&gt;&lt;small&gt;Set the expiration date for the key.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>SetPasscode</source>
        <translation>Set Passcode...</translation>
    </message>
    <message>
        <source>SetPasscodeStatusTip</source>
        <translation>Set a passcode for the key.</translation>
    </message>
    <message>
        <source>SetPasscodeToolTip</source>
        <translation>Set Passcode&lt;p&gt;&lt;small&gt;Set a passcode for the key.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>SetSessionDuration</source>
        <translation>Set Session Duration...</translation>
    </message>
    <message>
        <source>SetSessionDurationStatusTip</source>
        <translation>Set a session duration for the key.</translation>
    </message>
    <message>
        <source>SetSessionDurationToolTip</source>
        <translation>Set Session Duration&lt;p&gt;&lt;small&gt;Set the session duration for the key.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>UpdateKeyFailedWarning</source>
        <translation>The key has not been saved: %1. Its changes stay marked as edited until they are saved or reverted.</translation>
    </message>
    <message>
        <source>UpdateKeysFailedWarning</source>
        <translation>%1 keys have not been saved: %2. Their changes stay marked as edited until they are saved or reverted.</translation>
    </message>
    <message>
        <source>ViewDays</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>ViewDaysStatusTip</source>
        <translation>View the days of the week on which the keys are active.</translation>
    </message>
    <message>
        <source>ViewDaysToolTip</source>
        <translation>View Days&lt;p&gt;&lt;small&gt;View the days of the week during which the keys are active.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ViewMonths</source>
        <translation>Months</translation>
    </message>
    <message>
        <source>ViewMonthsStatusTip</source>
        <translation>View the months of the year during which the keys are active.</translation>
    </message>
    <message>
        <source>ViewMonthsToolTip</source>
        <translation>View Months&lt;p&gt;&lt;small&gt;View the months of the year during which the keys are active.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ViewPermissions</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>ViewPermissionsStatusTip</source>
        <translation>View the permissions of the keys.</translation>
    </message>
    <message>
        <source>ViewPermissionsToolTip</source>
        <translation>View Permissions&lt;p&gt;&lt;small&gt;View the permissions of the keys.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>LogonDialog</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>LogOnAgainExplanation</source>
        <translation>The server no longer knows your session. Enter your password to log on again: your windows and unsaved work stay as they are, and what you asked for is carried out once you are logged on.</translation>
    </message>
    <message>
        <source>LogOnAgainFailed</source>
        <translation>You are not logged on again: %1.</translation>
    </message>
</context>
<context>
    <name>MainPaneListWidget</name>
    <message>
        <source>KeyInactive</source>
        <translation>Key Inactive</translation>
    </message>
    <message>
        <source>KeyViewPermissionDenied</source>
        <translation>View Permission Denied</translation>
    </message>
</context>
<context>
    <name>MessageBrowserOptionsDialog</name>
    <message>
        <source>ActivationModeLabel</source>
        <translation>When Messages are selected in the side pane, do the following:</translation>
    </message>
    <message>
        <source>GeneralTab</source>
        <translation>General</translation>
    </message>
    <message>
        <source>MessagesActivationMode</source>
        <translation>Messages selection mode</translation>
    </message>
    <message>
        <source>MessagesActivationModeShowAllMessages</source>
        <translation>Display all messages</translation>
    </message>
    <message>
        <source>MessagesActivationModeShowMessagesNotAssignedToFolders</source>
        <translation>Display all messages that have not been assigned to a folder</translation>
    </message>
</context>
<context>
    <name>MessageBrowserSidePaneTreeWidget</name>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
</context>
<context>
    <name>MessageBrowserView</name>
    <message>
        <source>CreateMessageFolderFailedWarning</source>
        <translation>The message folder &quot;%2&quot; has not been created: %1.</translation>
    </message>
    <message>
        <source>CreateMessageNotSentWarning</source>
        <translation>The new message has not been sent: reading your messages before sending it failed: %1. Your subject and choices are kept: try again or cancel.</translation>
    </message>
    <message>
        <source>CreateMessageOutcomeUnknownWarning</source>
        <translation>The new message may have been created: no reply was received from the server, and reading your messages back failed: %1. Your subject and choices are kept; trying again looks for the message first and creates it only if the server does not have it.</translation>
    </message>
    <message>
        <source>CreateMessageRefusedWarning</source>
        <translation>The new message has not been created: %1. Your subject and choices are kept: try again or cancel.</translation>
    </message>
    <message>
        <source>CreateMessageReplyLostNotStoredWarning</source>
        <translation>The new message has not been created: no reply was received from the server, and it holds no such message. Your subject and choices are kept: try again or cancel.</translation>
    </message>
    <message>
        <source>DeleteMessageFailedWarning</source>
        <translation>The message &quot;%2&quot; has not been deleted: %1.</translation>
    </message>
    <message>
        <source>DeleteMessageFolderFailedWarning</source>
        <translation>The message folder &quot;%2&quot; has not been deleted: %1.</translation>
    </message>
    <message>
        <source>MessageFoldersNotListedWarning</source>
        <translation>The message folders could not be listed: %1.</translation>
    </message>
    <message>
        <source>MessagesNotListedWarning</source>
        <translation>The messages could not be listed: %1.</translation>
    </message>
    <message>
        <source>MoveMessageFailedWarning</source>
        <translation>The message &quot;%2&quot; has not been moved: %1.</translation>
    </message>
    <message>
        <source>SavePermissionsFailedWarning</source>
        <translation>The permissions of the message &quot;%2&quot; have not been saved: %1.</translation>
    </message>
    <message>
        <source>UnopenedMarkNotClearedStatus</source>
        <translation>&quot;%2&quot; is still marked unopened: %1.</translation>
    </message>
    <message>
        <source>UnopenedMarkReplyLostButClearedStatus</source>
        <translation>&quot;%1&quot; is marked opened: the server&apos;s reply was lost, and reading back shows the mark cleared.</translation>
    </message>
    <message>
        <source>UnopenedMarkReplyLostNotClearedStatus</source>
        <translation>&quot;%1&quot; is still marked unopened: no reply was received from the server, and reading back shows the mark.</translation>
    </message>
    <message>
        <source>UnopenedMarkReplyLostUnreadStatus</source>
        <translation>&quot;%1&quot; may still be marked unopened: no reply was received from the server, and reading back failed: %2.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>DeleteMessageDialogText</source>
        <translation>Are you sure you want to delete this message?</translation>
    </message>
    <message>
        <source>DeleteMessageDialogTitle</source>
        <translation>Delete Message</translation>
    </message>
    <message>
        <source>DeleteMessageFolderDialogText</source>
        <translation>Are you sure you want to delete this folder?</translation>
    </message>
    <message>
        <source>DeleteMessageFolderDialogTitle</source>
        <translation>Delete Message</translation>
    </message>
    <message>
        <source>DeleteMessageFolderToolTip</source>
        <translation>Delete Message Folder&lt;p&gt;&lt;small&gt;Delete the message folder and its contents.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>DeleteMessageToolTip</source>
        <translation>Delete the message.</translation>
    </message>
    <message>
        <source>DeleteMessageWarning</source>
        <translation>This message is part of a message chain and cannot be deleted at this time.</translation>
    </message>
    <message>
        <source>EditMessageFolderInputDialog</source>
        <translation>Edit Message Folder</translation>
    </message>
    <message>
        <source>EditMessageFolderToolTip</source>
        <translation>Edit Message Folder&lt;p&gt;&lt;small&gt;Edit the message folder.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>EditMessageToolTip</source>
        <translation>Edit Message&lt;p&gt;&lt;small&gt;Edit the message.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>MessageFolderName</source>
        <translation>Message folder name:</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>NewMessageFolderInputDialog</source>
        <translation>New Message Folder</translation>
    </message>
    <message>
        <source>NewMessageFolderToolTip</source>
        <translation>New Message Folder&lt;p&gt;&lt;small&gt;Create a new message folder.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>NewMessageToolTip</source>
        <translation>New Message&lt;p&gt;&lt;small&gt;Create a new message.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>RenameMessageFolderFailedWarning</source>
        <translation>The message folder has not been renamed to &quot;%2&quot;: %1.</translation>
    </message>
    <message>
        <source>SaveAllStatusTip</source>
        <translation>Save all changes made to messages.</translation>
    </message>
    <message>
        <source>SaveAllToolTip</source>
        <translation>Save All Messages&lt;p&gt;&lt;small&gt;Save all the changes made to messages.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>SaveModifiedPermissionsConfirmation</source>
        <translation>Save permissions for messages with the following subjects?</translation>
    </message>
    <message>
        <source>SaveModifiedPermissionsConfirmationWindowTitle</source>
        <translation>Save Modified Message Permissions</translation>
    </message>
    <message>
        <source>SaveStatusTip</source>
        <translation>Save changes made to the message.</translation>
    </message>
    <message>
        <source>SaveToolTip</source>
        <translation>Save Message&lt;p&gt;&lt;small&gt;Save changes made to the message.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ViewPermissions</source>
        <translation>View Permissions</translation>
    </message>
    <message>
        <source>ViewPermissionsStatusTip</source>
        <translation>View the permissions of the messages.</translation>
    </message>
    <message>
        <source>ViewRefreshStatusTip</source>
        <translation>Refresh the contents of the message browser.</translation>
    </message>
</context>
<context>
    <name>MessageEditorView</name>
    <message>
        <source>AddDocument</source>
        <translation>Attach a document</translation>
    </message>
    <message>
        <source>AddresseeToolbar</source>
        <translation>Addresse Toolbar</translation>
    </message>
    <message>
        <source>AllDocumentKeysVerified</source>
        <translation>All document keys have been verified.</translation>
    </message>
    <message>
        <source>AllDocumentKeysVerifiedWindowTitle</source>
        <translation>Verify Document Keys</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Attach</translation>
    </message>
    <message>
        <source>AttachDocument</source>
        <translation>Document...</translation>
    </message>
    <message>
        <source>Bcc</source>
        <translation>Bcc...</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Cc...</translation>
    </message>
    <message>
        <source>ChangeSubjectFailedWarning</source>
        <translation>The subject has not been changed: %1. The message keeps the subject &quot;%2&quot;; the next change of subject offers what you typed.</translation>
    </message>
    <message>
        <source>ChangeSubjectOutcomeUnknownWarning</source>
        <translation>The subject may have been changed: no reply was received from the server, and reading the message back failed: %1. The field shows the subject last confirmed; changing it again is safe.</translation>
    </message>
    <message>
        <source>ChangeSubjectReplyLostButStoredStatus</source>
        <translation>Subject changed: the server&apos;s reply was lost, and reading the message back shows the server holds the new subject.</translation>
    </message>
    <message>
        <source>CreateDocumentKeysForMessageUsersConfirmation</source>
        <translation>One or more users to whom this message is addressed lack document keys for the attached document specified below.&lt;br&gt;&lt;br&gt;Do you want to create document keys for these users that will allow them to access the following attached document:</translation>
    </message>
    <message>
        <source>CreateDocumentKeysForMessageUsersConfirmationWindowTitle</source>
        <translation>Create Document Keys</translation>
    </message>
    <message>
        <source>DeleteMessageFailedWarning</source>
        <translation>The message &quot;%2&quot; has not been deleted: %1.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>DocumentKeyRefused</source>
        <translation>%1: the key has not been created: %2.</translation>
    </message>
    <message>
        <source>DocumentKeyReplaceRefused</source>
        <translation>%1: the key that was to replace the unusable one has not been saved: %2.</translation>
    </message>
    <message>
        <source>DocumentKeyReplaced</source>
        <translation>%1: the key that replaces the unusable one has been saved.</translation>
    </message>
    <message>
        <source>DocumentKeyNotReplaced</source>
        <translation>%1: the unusable key has not been replaced; Verify Document Keys offers to replace it again.</translation>
    </message>
    <message>
        <source>DocumentKeyHeldOtherwise</source>
        <translation>%1: the server holds a key other than the one sent, one that Verify Document Keys counts as usable and does not offer to replace; the document&apos;s keyring shows what it grants.</translation>
    </message>
    <message>
        <source>DocumentKeyMayBeReplaced</source>
        <translation>%1: the unusable key may have been replaced.</translation>
    </message>
    <message>
        <source>DocumentKeysRefused</source>
        <translation>Not every document key for the attached document &quot;%1&quot; has been created:</translation>
    </message>
    <message>
        <source>DocumentKeysReplyLost</source>
        <translation>No reply came back from the server for some of the document keys for the attached document &quot;%1&quot;, so its keys were read again. As the server holds them now:</translation>
    </message>
    <message>
        <source>DocumentKeysReplyLostAdvice</source>
        <translation>A key that may have been created is not sent again: Verify Document Keys reads the keys the server holds, and offers to create a key only for the recipients who still lack one.</translation>
    </message>
    <message>
        <source>DocumentKeysReplyLostUnread</source>
        <translation>No reply came back from the server for some of the document keys for the attached document &quot;%1&quot;, and its keys could not be read again since: %2. The server may have created them:</translation>
    </message>
    <message>
        <source>EditMessageInputDialog</source>
        <translation>Edit Message</translation>
    </message>
    <message>
        <source>MessageContainsExcessCharacters</source>
        <translation>The message contains %1 excess characters.&lt;br /&gt;Please delete at least %1 characters.</translation>
    </message>
    <message>
        <source>MessageSubject:</source>
        <translation>Message subject:</translation>
    </message>
    <message>
        <source>RemoveDocument</source>
        <translation>Detach the selected document</translation>
    </message>
    <message>
        <source>ReplyLostNotStoredReason</source>
        <translation>no reply was received from the server, which still holds the earlier text</translation>
    </message>
    <message>
        <source>SaveMessageFailedWarning</source>
        <translation>The message has not been saved: %1.</translation>
    </message>
    <message>
        <source>SaveMessageOutcomeUnknownWarning</source>
        <translation>The message may have been saved: no reply was received from the server, and reading the message back failed: %1. Your changes stay on the screen, marked as unsaved; saving them again is safe.</translation>
    </message>
    <message>
        <source>SaveMessageReplyLostButStoredStatus</source>
        <translation>Saved: the server&apos;s reply was lost, and reading the message back shows the server holds the body as saved.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Subject...</translation>
    </message>
    <message>
        <source>To</source>
        <translation>To...</translation>
    </message>
    <message>
        <source>VerifyDocumentKeys</source>
        <translation>Verify Document Keys...</translation>
    </message>
    <message>
        <source>VerifyDocuments</source>
        <translation>Verify that the recipients hold keys for the attached documents</translation>
    </message>
    <message>
        <source>RecipientsUnreadWarning</source>
        <translation>The recipients could not be read from the server: %1. They can be chosen once the server answers.</translation>
    </message>
    <message>
        <source>OpeningRecipientsUnreadWarning</source>
        <translation>The recipients could not be read from the server: %1. A line that says so shows none of them; To, Cc and Bcc read them again, and Send reads them before the message goes.</translation>
    </message>
    <message>
        <source>OpeningDocumentsUnreadWarning</source>
        <translation>The attached documents could not be read from the server: %1. The list shows none of them; attaching a document and verifying the document keys read them again first.</translation>
    </message>
    <message>
        <source>DocumentsUnreadWarning</source>
        <translation>The attached documents could not be read from the server: %1. Documents can be attached and their keys verified once the server answers.</translation>
    </message>
    <message>
        <source>SendRecipientsUnreadWarning</source>
        <translation>The message has been saved but not sent: its recipients could not be read from the server: %1. Send it again once the server answers.</translation>
    </message>
    <message>
        <source>SendWithoutRecipientsWarning</source>
        <translation>The message has been saved but not sent: the server holds no recipient for it. Choose its recipients with To, Cc or Bcc.</translation>
    </message>
    <message>
        <source>SendRecipientsChangedWarning</source>
        <translation>The message has been saved but not sent: the server holds other recipients for it than the lines showed. The lines now show the recipients the server holds; Send sends the message to them.</translation>
    </message>
    <message>
        <source>RecipientNotAdded</source>
        <translation>%1 has not been added: %2.</translation>
    </message>
    <message>
        <source>RecipientNotRemoved</source>
        <translation>%1 has not been removed: %2.</translation>
    </message>
    <message>
        <source>RecipientMayBeAdded</source>
        <translation>%1 may have been added.</translation>
    </message>
    <message>
        <source>RecipientMayBeRemoved</source>
        <translation>%1 may have been removed.</translation>
    </message>
    <message>
        <source>DocumentNotAttached</source>
        <translation>&quot;%1&quot; has not been attached: %2.</translation>
    </message>
    <message>
        <source>DocumentNotDetached</source>
        <translation>&quot;%1&quot; has not been detached: %2.</translation>
    </message>
    <message>
        <source>DocumentMayBeAttached</source>
        <translation>&quot;%1&quot; may have been attached.</translation>
    </message>
    <message>
        <source>DocumentMayBeDetached</source>
        <translation>&quot;%1&quot; may have been detached.</translation>
    </message>
    <message>
        <source>RecipientAddedAlready</source>
        <translation>%1 is a recipient already.</translation>
    </message>
    <message>
        <source>RecipientRemovedAlready</source>
        <translation>%1 had been removed already.</translation>
    </message>
    <message>
        <source>DocumentAttachedAlready</source>
        <translation>&quot;%1&quot; is attached already.</translation>
    </message>
    <message>
        <source>DocumentDetachedAlready</source>
        <translation>&quot;%1&quot; had been detached already.</translation>
    </message>
    <message>
        <source>RecipientsChangedAlreadyInformation</source>
        <translation>The server holds the recipients as chosen; some of the changes had been made already, and the lines show them:</translation>
    </message>
    <message>
        <source>DocumentsChangedAlreadyInformation</source>
        <translation>The server holds the attached documents as chosen; some of the changes had been made already, and the list shows them:</translation>
    </message>
    <message>
        <source>ReplyLostNotDoneReason</source>
        <translation>no reply was received from the server, and reading it back shows the change was not made</translation>
    </message>
    <message>
        <source>RecipientsReplyLostButStoredStatus</source>
        <translation>Recipients changed: the server&apos;s reply was lost, and reading them back shows the server holds them as chosen.</translation>
    </message>
    <message>
        <source>DocumentsReplyLostButStoredStatus</source>
        <translation>Attached documents changed: the server&apos;s reply was lost, and reading them back shows the server holds them as chosen.</translation>
    </message>
    <message>
        <source>RecipientsNotChangedWarning</source>
        <translation>Not every recipient has been changed as chosen; the line shows the recipients the server holds:</translation>
    </message>
    <message>
        <source>DocumentsNotChangedWarning</source>
        <translation>Not every attached document has been changed as chosen; the list shows the documents the server holds:</translation>
    </message>
    <message>
        <source>RecipientsNotChangedUnreadWarning</source>
        <translation>Not every recipient is known to have been changed as chosen, and the recipients could not be read back: %1. The line shows the recipients last confirmed:</translation>
    </message>
    <message>
        <source>DocumentsNotChangedUnreadWarning</source>
        <translation>Not every attached document is known to have been changed as chosen, and the attached documents could not be read back: %1. The list shows the documents last confirmed:</translation>
    </message>
    <message>
        <source>RecipientsMayBeChangedAdvice</source>
        <translation>A change that may have been made is not sent again: the next choice of recipients reads what the server holds first.</translation>
    </message>
    <message>
        <source>DocumentsMayBeChangedAdvice</source>
        <translation>A change that may have been made is not sent again: attaching documents and verifying their keys read the documents the server holds first.</translation>
    </message>
    <message>
        <source>DocumentKeysUnreadWarning</source>
        <translation>The recipients&apos; document keys could not be read for these attached documents, so they have not been verified; Verify Document Keys checks them again:</translation>
    </message>
    <message>
        <source>DocumentKeysUnreadLine</source>
        <translation>&quot;%1&quot;: %2.</translation>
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
    <name>MessageReaderView</name>
    <message>
        <source>AddresseeToolbar</source>
        <translation>Addresse Toolbar</translation>
    </message>
    <message>
        <source>ForwardTo</source>
        <translation>Forward...</translation>
    </message>
    <message>
        <source>InsertMessageFailedWarning</source>
        <translation>The new message has not been created: %1.</translation>
    </message>
    <message>
        <source>InsertMessageNotSentWarning</source>
        <translation>The new message has not been sent: reading your messages before sending it failed: %1.</translation>
    </message>
    <message>
        <source>ReplyToAllRecipientsUnreadWarning</source>
        <translation>The reply has not been sent: the recipients of the message could not be read from the server: %1. Reply to All again once the server answers.</translation>
    </message>
    <message>
        <source>InsertMessageOutcomeUnknownWarning</source>
        <translation>The new message may have been created: no reply was received from the server, and reading your messages back failed: %1. Trying again looks for the message first and creates it only if the server does not have it.</translation>
    </message>
    <message>
        <source>InsertMessageReplyLostNotStoredWarning</source>
        <translation>The new message has not been created: no reply was received from the server, and it holds no such message.</translation>
    </message>
    <message>
        <source>ReplyTo</source>
        <translation>Reply...</translation>
    </message>
    <message>
        <source>ReplyToAll</source>
        <translation>Reply to All...</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Subject:</translation>
    </message>
</context>
<context>
    <name>MessageSearchDialog</name>
    <message>
        <source>CreationDate</source>
        <translation>Creation Date</translation>
    </message>
    <message>
        <source>MessageFrom</source>
        <translation>Message From</translation>
    </message>
    <message>
        <source>MessageSubject</source>
        <translation>Message Subject</translation>
    </message>
    <message>
        <source>ModificationDate</source>
        <translation>Modification Date</translation>
    </message>
    <message>
        <source>WindowTitle</source>
        <translation>Search for Messages</translation>
    </message>
</context>
<context>
    <name>MessageSearchEditor</name>
    <message>
        <source>MessageContent</source>
        <translation>Message content</translation>
    </message>
    <message>
        <source>MessageCreationDate</source>
        <translation>Message creation date</translation>
    </message>
    <message>
        <source>MessageFrom</source>
        <translation>Message from</translation>
    </message>
    <message>
        <source>MessageModificationDate</source>
        <translation>Message modification date</translation>
    </message>
    <message>
        <source>MessageSubject</source>
        <translation>Message subject</translation>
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
    <name>PasscodeDialog</name>
    <message>
        <source>P01BL</source>
        <translation>1     </translation>
    </message>
    <message>
        <source>P02BL</source>
        <translation>2  ABC</translation>
    </message>
    <message>
        <source>P03BL</source>
        <translation>3  DEF</translation>
    </message>
    <message>
        <source>P04BL</source>
        <translation>4  GHI</translation>
    </message>
    <message>
        <source>P05BL</source>
        <translation>5  JKL</translation>
    </message>
    <message>
        <source>P06BL</source>
        <translation>6  MNO</translation>
    </message>
    <message>
        <source>P07BL</source>
        <translation>7 PQRS</translation>
    </message>
    <message>
        <source>P08BL</source>
        <translation>8  TUV</translation>
    </message>
    <message>
        <source>P09BL</source>
        <translation>9 WXYZ</translation>
    </message>
    <message>
        <source>P10BL</source>
        <translation>Enter </translation>
    </message>
    <message>
        <source>P11BL</source>
        <translation>0     </translation>
    </message>
    <message>
        <source>P12BL</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>PasscodeDialog</source>
        <translation>Set Passcode</translation>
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
    <name>PictureDirectoriesDialog</name>
    <message>
        <source>Add</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>DirectoryDoesNotExist</source>
        <translation>You have entered the name of a directory that does not currently exist.</translation>
    </message>
    <message>
        <source>DirectoryDoesNotExistDialogTitle</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>EditDirectoryDialogLabel</source>
        <translation>Edit the name of the picture directory:</translation>
    </message>
    <message>
        <source>EditDirectoryDialogTitle</source>
        <translation>Edit Directory Name</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>SelectPictureDirectory</source>
        <translation>Select Picture Directory</translation>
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
        <source>AddUrlDialogWindowTitle</source>
        <translation>Add URL</translation>
    </message>
    <message>
        <source>AllOfTheFollowing</source>
        <translation>All of the following</translation>
    </message>
    <message>
        <source>AnyOfTheFollowing</source>
        <translation>Any of the following</translation>
    </message>
    <message>
        <source>ConfirmationDialogTitle</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>CreateDocumentDialogWindowTitle</source>
        <translation>Create Document</translation>
    </message>
    <message>
        <source>CreateFolderDialogWindowTitle</source>
        <translation>Create Folder</translation>
    </message>
    <message>
        <source>CreateGroupDialogWindowTitle</source>
        <translation>Create Group</translation>
    </message>
    <message>
        <source>CreateMessageDialogWindowTitle</source>
        <translation>Create Message</translation>
    </message>
    <message>
        <source>DocumentDescription</source>
        <translation>Document description:</translation>
    </message>
    <message>
        <source>DocumentEditorOptionsDialogWindowTitle</source>
        <translation>Document Editor Options</translation>
    </message>
    <message>
        <source>DocumentName</source>
        <translation>Document name:</translation>
    </message>
    <message>
        <source>EditGroupDialogWindowTitle</source>
        <translation>Edit Group</translation>
    </message>
    <message>
        <source>FolderDescription</source>
        <translation>Folder description:</translation>
    </message>
    <message>
        <source>FolderName</source>
        <translation>Folder name:</translation>
    </message>
    <message>
        <source>IncorrectPassword</source>
        <translation>The user name or password you have entered is invalid. Please try again.</translation>
    </message>
    <message>
        <source>LogonDialogWindowTitle</source>
        <translation>Log On</translation>
    </message>
    <message>
        <source>MessageBrowserOptionsDialogWindowTitle</source>
        <translation>Message Browser Options</translation>
    </message>
    <message>
        <source>NetworkSettingsDialogWindowTitle</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>PictureDirectoriesDialogTitle</source>
        <translation>Picture Directories</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>SearchFor</source>
        <translation>Search for</translation>
    </message>
    <message>
        <source>SearchSubfolders</source>
        <translation>Search subfolders</translation>
    </message>
    <message>
        <source>SelectDocumentsDialogWindowTitle</source>
        <translation>Select Documents</translation>
    </message>
    <message>
        <source>SelectUsersDialogWindowTitle</source>
        <translation>Select Users</translation>
    </message>
    <message>
        <source>WebBrowserOptionsDialogWindowTitle</source>
        <translation>Web Browser Options</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>DefaultTimeZone</source>
        <translation>Default time zone:</translation>
    </message>
    <message>
        <source>SelectedDocuments</source>
        <translation>Selected documents:</translation>
    </message>
    <message>
        <source>SelectedUsers</source>
        <translation>Selected users:</translation>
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
        <source>UnselectedDocuments</source>
        <translation>Unselected documents:</translation>
    </message>
    <message>
        <source>UnselectedUsers</source>
        <translation>Unselected users:</translation>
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
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>110%</source>
        <translation>110%</translation>
    </message>
    <message>
        <source>120%</source>
        <translation>120%</translation>
    </message>
    <message>
        <source>125%</source>
        <translation>125%</translation>
    </message>
    <message>
        <source>130%</source>
        <translation>130%</translation>
    </message>
    <message>
        <source>140%</source>
        <translation>140%</translation>
    </message>
    <message>
        <source>150%</source>
        <translation>150%</translation>
    </message>
    <message>
        <source>160%</source>
        <translation>160%</translation>
    </message>
    <message>
        <source>170%</source>
        <translation>170%</translation>
    </message>
    <message>
        <source>175%</source>
        <translation>175%</translation>
    </message>
    <message>
        <source>180%</source>
        <translation>180%</translation>
    </message>
    <message>
        <source>190%</source>
        <translation>190%</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200%</translation>
    </message>
    <message>
        <source>210%</source>
        <translation>210%</translation>
    </message>
    <message>
        <source>220%</source>
        <translation>220%</translation>
    </message>
    <message>
        <source>225%</source>
        <translation>225%</translation>
    </message>
    <message>
        <source>230%</source>
        <translation>230%</translation>
    </message>
    <message>
        <source>240%</source>
        <translation>240%</translation>
    </message>
    <message>
        <source>25%</source>
        <translation>25%</translation>
    </message>
    <message>
        <source>250%</source>
        <translation>250%</translation>
    </message>
    <message>
        <source>260%</source>
        <translation>260%</translation>
    </message>
    <message>
        <source>270%</source>
        <translation>270%</translation>
    </message>
    <message>
        <source>275%</source>
        <translation>275%</translation>
    </message>
    <message>
        <source>280%</source>
        <translation>280%</translation>
    </message>
    <message>
        <source>290%</source>
        <translation>290%</translation>
    </message>
    <message>
        <source>30%</source>
        <translation>30%</translation>
    </message>
    <message>
        <source>300%</source>
        <translation>300%</translation>
    </message>
    <message>
        <source>310%</source>
        <translation>310%</translation>
    </message>
    <message>
        <source>320%</source>
        <translation>320%</translation>
    </message>
    <message>
        <source>325%</source>
        <translation>325%</translation>
    </message>
    <message>
        <source>330%</source>
        <translation>330%</translation>
    </message>
    <message>
        <source>340%</source>
        <translation>340%</translation>
    </message>
    <message>
        <source>350%</source>
        <translation>350%</translation>
    </message>
    <message>
        <source>360%</source>
        <translation>360%</translation>
    </message>
    <message>
        <source>370%</source>
        <translation>370%</translation>
    </message>
    <message>
        <source>375%</source>
        <translation>375%</translation>
    </message>
    <message>
        <source>380%</source>
        <translation>380%</translation>
    </message>
    <message>
        <source>390%</source>
        <translation>390%</translation>
    </message>
    <message>
        <source>40%</source>
        <translation>40%</translation>
    </message>
    <message>
        <source>400%</source>
        <translation>400%</translation>
    </message>
    <message>
        <source>410%</source>
        <translation>410%</translation>
    </message>
    <message>
        <source>420%</source>
        <translation>420%</translation>
    </message>
    <message>
        <source>425%</source>
        <translation>425%</translation>
    </message>
    <message>
        <source>430%</source>
        <translation>430%</translation>
    </message>
    <message>
        <source>440%</source>
        <translation>440%</translation>
    </message>
    <message>
        <source>450%</source>
        <translation>450%</translation>
    </message>
    <message>
        <source>460%</source>
        <translation>460%</translation>
    </message>
    <message>
        <source>470%</source>
        <translation>470%</translation>
    </message>
    <message>
        <source>475%</source>
        <translation>475%</translation>
    </message>
    <message>
        <source>480%</source>
        <translation>480%</translation>
    </message>
    <message>
        <source>490%</source>
        <translation>490%</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>60%</source>
        <translation>60%</translation>
    </message>
    <message>
        <source>70%</source>
        <translation>70%</translation>
    </message>
    <message>
        <source>75%</source>
        <translation>75%</translation>
    </message>
    <message>
        <source>80%</source>
        <translation>80%</translation>
    </message>
    <message>
        <source>90%</source>
        <translation>90%</translation>
    </message>
    <message>
        <source>AboutVORN</source>
        <translation>About Quorvane...</translation>
    </message>
    <message>
        <source>AboutVorn</source>
        <translation>About Quorvane...</translation>
    </message>
    <message>
        <source>AccessDenied</source>
        <translation>Access Denied</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>ActiveHours</source>
        <translation>Active Hours</translation>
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
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ConditionKeyHasExpiredDate</source>
        <translation>The expiration date of the key is invalid.</translation>
    </message>
    <message>
        <source>ConditionKeyNotActive</source>
        <translation>The key is not active.</translation>
    </message>
    <message>
        <source>ConditionKeyNotActiveDay</source>
        <translation>The key is not active today.</translation>
    </message>
    <message>
        <source>ConditionKeyNotActiveMonth</source>
        <translation>The key is not active during this month.</translation>
    </message>
    <message>
        <source>ConditionKeyNotActiveNow</source>
        <translation>The key is not active at this time.</translation>
    </message>
    <message>
        <source>ConditionKeyUnreadable</source>
        <translation>The key cannot be opened: some of its settings cannot be read.</translation>
    </message>
    <message>
        <source>ConditionKeyViewPermissionDenied</source>
        <translation>The view pemission of the key has been disabled.</translation>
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
        <source>DTZ</source>
        <translation>DTZ</translation>
    </message>
    <message>
        <source>December</source>
        <translation>December</translation>
    </message>
    <message>
        <source>DeleteDocumentConfirmation</source>
        <translation>Are you sure you want to delete this document?</translation>
    </message>
    <message>
        <source>DeleteDocumentWindowTitle</source>
        <translation>Delete Document</translation>
    </message>
    <message>
        <source>DeleteFolderConfirmation</source>
        <translation>Are you sure you want to delete this folder?</translation>
    </message>
    <message>
        <source>DeleteFolderWindowTitle</source>
        <translation>Delete Folder</translation>
    </message>
    <message>
        <source>DeleteMessage</source>
        <translation>Delete Message...</translation>
    </message>
    <message>
        <source>DeleteMessageFolder</source>
        <translation>Delete Message Folder...</translation>
    </message>
    <message>
        <source>DeleteUser</source>
        <translation>Remove User...</translation>
    </message>
    <message>
        <source>DeleteUserConfirmation</source>
        <translation>Remove this user from %1?</translation>
    </message>
    <message>
        <source>DeleteUserGroup</source>
        <translation>Delete User Group...</translation>
    </message>
    <message>
        <source>DeleteUserWindowTitle</source>
        <translation>Remove User</translation>
    </message>
    <message>
        <source>DoYouWantToSaveChangesYouMadeTo</source>
        <translation>Do you want to save changes you made to</translation>
    </message>
    <message>
        <source>DoYouWantToSaveYourChanges</source>
        <translation>Do you want to save your changes</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>DocumentBrowserWindowTitle</source>
        <translation>Document Browser</translation>
    </message>
    <message>
        <source>DocumentNameIsEmptyWarning</source>
        <translation>Please enter a document name.</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>EditMessage</source>
        <translation>Edit Message...</translation>
    </message>
    <message>
        <source>EditMessageFolder</source>
        <translation>Edit Message Folder...</translation>
    </message>
    <message>
        <source>EditUserGroup</source>
        <translation>User Group...</translation>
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
        <source>FilterContentsCopiedToClipboard</source>
        <translation>Copied to the Clipboard</translation>
    </message>
    <message>
        <source>FilterContentsExportedToPdfFile</source>
        <translation>Exported to a PDF File</translation>
    </message>
    <message>
        <source>FilterContentsExportedToTextFile</source>
        <translation>Exported to a Text File</translation>
    </message>
    <message>
        <source>FilterContentsLabel</source>
        <translation>Display messages that can be</translation>
    </message>
    <message>
        <source>FilterContentsPrinted</source>
        <translation>Printed</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>FolderNameIsEmptyWarning</source>
        <translation>Please enter a folder name.</translation>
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
        <source>HomeFolder</source>
        <translation>Home Folder</translation>
    </message>
    <message>
        <source>HomeGroups</source>
        <translation>Home Groups</translation>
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
        <source>HomePageCustomUrl</source>
        <translation>Custom Url...</translation>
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
        <source>MessageBrowserWindowTitle</source>
        <translation>Message Browser</translation>
    </message>
    <message>
        <source>MessageRecipientsNotRead</source>
        <translation>could not be read: %1</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutes</translation>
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
        <source>NewDocument</source>
        <translation>New Document...</translation>
    </message>
    <message>
        <source>NewDocumentName:</source>
        <translation>New document name:</translation>
    </message>
    <message>
        <source>NewFolder</source>
        <translation>New Folder...</translation>
    </message>
    <message>
        <source>NewFolderName:</source>
        <translation>New folder name:</translation>
    </message>
    <message>
        <source>NewMessage</source>
        <translation>Message...</translation>
    </message>
    <message>
        <source>NewMessageFolder</source>
        <translation>Message Folder...</translation>
    </message>
    <message>
        <source>NewUser</source>
        <translation>User...</translation>
    </message>
    <message>
        <source>NewUserGroup</source>
        <translation>User Group...</translation>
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
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>OpenDocument</source>
        <translation>Open Document...</translation>
    </message>
    <message>
        <source>OpenDocumentFailed</source>
        <translation>The document &quot;%2&quot; could not be opened: %1.</translation>
    </message>
    <message>
        <source>OpenDocumentKeyFailed</source>
        <translation>The document could not be opened through this key: %1.</translation>
    </message>
    <message>
        <source>OpenDocumentKeyNoDocument</source>
        <translation>the server holds no document for this key (the document, or the version the key opens, may have been deleted)</translation>
    </message>
    <message>
        <source>OpenFolder</source>
        <translation>Open Folder...</translation>
    </message>
    <message>
        <source>OpenFolderKeyFailed</source>
        <translation>The folder could not be opened through this key: %1. What the folder holds is not shown.</translation>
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
        <source>PermissionPrintDocumentContents</source>
        <translation>Allow the contents of the document to be printed</translation>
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
        <source>QuestionMark</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>RenameDocument</source>
        <translation>Rename Document</translation>
    </message>
    <message>
        <source>RenameDocumentDialogWindowTitle</source>
        <translation>Rename Document</translation>
    </message>
    <message>
        <source>RenameFolder</source>
        <translation>Rename Folder</translation>
    </message>
    <message>
        <source>RenameFolderDialogWindowTitle</source>
        <translation>Rename Folder</translation>
    </message>
    <message>
        <source>STZ</source>
        <translation>STZ</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>SaveAll</source>
        <translation>Save All...</translation>
    </message>
    <message>
        <source>SearchMessages</source>
        <translation>Search Messages...</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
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
        <source>UserGroupBrowserWindowTitle</source>
        <translation>My Groups</translation>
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
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>WebBrowserWindowTitle</source>
        <translation>Web Browser</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>for</source>
        <translation>for</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>revised</source>
        <translation>revised</translation>
    </message>
</context>
<context>
    <name>QPushButton</name>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>AddAll</source>
        <translation>Add All</translation>
    </message>
    <message>
        <source>Include</source>
        <translation>Include</translation>
    </message>
    <message>
        <source>IncludeAll</source>
        <translation>Include All</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>RemoveAll</source>
        <translation>Remove All</translation>
    </message>
</context>
<context>
    <name>QRadioButton</name>
    <message>
        <source>HomeGroups</source>
        <translation>Home Groups</translation>
    </message>
    <message>
        <source>UserGroups</source>
        <translation>My Groups</translation>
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
    <name>QWidget</name>
    <message>
        <source>AboutVORN</source>
        <translation>About Quorvane...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>CloseStatusTip</source>
        <translation>Close this window.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options...</translation>
    </message>
</context>
<context>
    <name>QWizard</name>
    <message>
        <source>CreateDocumentKeyWizardTitle</source>
        <translation>Create Document Key Wizard</translation>
    </message>
    <message>
        <source>CreateFolderKeyWizardTitle</source>
        <translation>Create Folder Key Wizard</translation>
    </message>
    <message>
        <source>ResetPasswordWizardTitle</source>
        <translation>Reset Password Wizard</translation>
    </message>
    <message>
        <source>RestoreDocumentWizardTitle</source>
        <translation>Restore Document Wizard</translation>
    </message>
    <message>
        <source>SetActiveHoursWizardTitle</source>
        <translation>Set Active Hours Wizard</translation>
    </message>
    <message>
        <source>SetDocumentVersionWizardTitle</source>
        <translation>Set Document Version Wizard</translation>
    </message>
    <message>
        <source>SetExpirationDateWizardTitle</source>
        <translation>Set Expiration Date Wizard</translation>
    </message>
    <message>
        <source>SetPasscodeWizardTitle</source>
        <translation>Set Passcode Wizard</translation>
    </message>
    <message>
        <source>SetSessionDurationWizardTitle</source>
        <translation>Set Session Duration Wizard</translation>
    </message>
</context>
<context>
    <name>QWizardPage</name>
    <message>
        <source>ActiveDays</source>
        <translation>Active days</translation>
    </message>
    <message>
        <source>ActiveHoursFromNotBeforeTo</source>
        <translation>The From time must be before the To time: a window that ends where it starts would not restrict the key.</translation>
    </message>
    <message>
        <source>ActiveHoursInvalidWarning</source>
        <translation>The active hours are not a valid window (a From time before the To time, in a region), so the key cannot be made. Please go back and correct them.</translation>
    </message>
    <message>
        <source>ActiveMonths</source>
        <translation>Active months</translation>
    </message>
    <message>
        <source>ActiveStatus</source>
        <translation>Enable active status</translation>
    </message>
    <message>
        <source>ConfirmNewPasswordEmptyWarning</source>
        <translation>You must confirm your new password.</translation>
    </message>
    <message>
        <source>CreateDocumentKeyConfirmationWizardPageSubTitle</source>
        <translation>Please confirm your selections.</translation>
    </message>
    <message>
        <source>CreateDocumentKeyConfirmationWizardPageTitle</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>CreateDocumentKeyIntroductionWizardPageSubTitle</source>
        <translation>This wizard will guide you through the creation of a document key.</translation>
    </message>
    <message>
        <source>CreateDocumentKeyIntroductionWizardPageTitle</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>CreateFolderKeyConfirmationWizardPageSubTitle</source>
        <translation>Please confirm your selections.</translation>
    </message>
    <message>
        <source>CreateFolderKeyConfirmationWizardPageTitle</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>CreateFolderKeyIntroductionWizardPageSubTitle</source>
        <translation>This wizard will guide you through the creation of a folder key.</translation>
    </message>
    <message>
        <source>CreateFolderKeyIntroductionWizardPageTitle</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>CurrentPasswordEmptyWarning</source>
        <translation>Your current password must be entered.</translation>
    </message>
    <message>
        <source>CurrentVersion</source>
        <translation>&amp;Current version</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>EnterNewPasswordEmptyWarning</source>
        <translation>A new password has not been specified.</translation>
    </message>
    <message>
        <source>EnterPasscode</source>
        <translation>Please enter a passcode.</translation>
    </message>
    <message>
        <source>FiveYearsExpirationDate</source>
        <translation>5 Years</translation>
    </message>
    <message>
        <source>FourYearsExpirationDate</source>
        <translation>4 Years</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>InvalidPasswordWarning</source>
        <translation>An invalid password has been entered.</translation>
    </message>
    <message>
        <source>InvalidUserNameWarning</source>
        <translation>An invalid user name has been entered.</translation>
    </message>
    <message>
        <source>NewPasswordCannotEqualCurrentPasswordWarning</source>
        <translation>Your new password must be different from your current password.</translation>
    </message>
    <message>
        <source>NewPasswordFailsLengthRequirementWarning</source>
        <translation>A new password must have a length of at least 6 characters.</translation>
    </message>
    <message>
        <source>NewPasswordFailsOptionalRequirementsWarning</source>
        <translation>A new password must satisfy at least 3 of the optional requirements.</translation>
    </message>
    <message>
        <source>NewPasswordNotConfirmedWarning</source>
        <translation>The text entered in the confirmation field is not equal to the new password.</translation>
    </message>
    <message>
        <source>NineMonthsExpirationDate</source>
        <translation>9 Months</translation>
    </message>
    <message>
        <source>NoPasscode</source>
        <translation>I do not want to associate a passcode with this key</translation>
    </message>
    <message>
        <source>OneMonthExpirationDate</source>
        <translation>1 Month</translation>
    </message>
    <message>
        <source>OneWeekExpirationDate</source>
        <translation>1 Week</translation>
    </message>
    <message>
        <source>OneYearExpirationDate</source>
        <translation>1 Year</translation>
    </message>
    <message>
        <source>P01BL</source>
        <translation>1     </translation>
    </message>
    <message>
        <source>P02BL</source>
        <translation>2  ABC</translation>
    </message>
    <message>
        <source>P03BL</source>
        <translation>3  DEF</translation>
    </message>
    <message>
        <source>P04BL</source>
        <translation>4  GHI</translation>
    </message>
    <message>
        <source>P05BL</source>
        <translation>5  JKL</translation>
    </message>
    <message>
        <source>P06BL</source>
        <translation>6  MNO</translation>
    </message>
    <message>
        <source>P07BL</source>
        <translation>7 PQRS</translation>
    </message>
    <message>
        <source>P08BL</source>
        <translation>8  TUV</translation>
    </message>
    <message>
        <source>P09BL</source>
        <translation>9 WXYZ</translation>
    </message>
    <message>
        <source>P10BL</source>
        <translation>Enter </translation>
    </message>
    <message>
        <source>P11BL</source>
        <translation>0     </translation>
    </message>
    <message>
        <source>P12BL</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Passcode</source>
        <translation>I want to associate a passcode with this key</translation>
    </message>
    <message>
        <source>PasscodeCannotBeEmptyWarning</source>
        <translation>A passcode cannot be empty.</translation>
    </message>
    <message>
        <source>PasscodeCannotBeKeptWarning</source>
        <translation>The passcode cannot be protected on this computer, so the key cannot be made. Please contact your Quorvane Administrator.</translation>
    </message>
    <message>
        <source>PasscodeHasBeenEntered</source>
        <translation>A passcode has been successfully validated and associated with the key.</translation>
    </message>
    <message>
        <source>PasscodesDoNotMatchWarning</source>
        <translation>The passcodes you entered do not match.</translation>
    </message>
    <message>
        <source>PasswordMayHaveChangedWarning</source>
        <translation>Your password may have been changed: no reply was received from the server, which may have carried out the change, and the server cannot be asked whether it did. Commit again to set the new password once more (this is safe). Otherwise log on with the new password next time; if it is refused, use your old one.</translation>
    </message>
    <message>
        <source>PasswordNotChangedWarning</source>
        <translation>Your password has not been changed: %1.</translation>
    </message>
    <message>
        <source>PreviousVersion</source>
        <translation>&amp;Previous version</translation>
    </message>
    <message>
        <source>ReenterPasscode</source>
        <translation>Please re-enter the passcode.</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region:</translation>
    </message>
    <message>
        <source>ResetPasswordAuthenticateWizardPageSubTitle</source>
        <translation>Please enter your user name and current password in order to be authenticated.</translation>
    </message>
    <message>
        <source>ResetPasswordAuthenticateWizardPageTitle</source>
        <translation>Reset Password Authentication</translation>
    </message>
    <message>
        <source>ResetPasswordConfirmationWizardPageSubTitle</source>
        <translation>You have successfully reset your password.</translation>
    </message>
    <message>
        <source>ResetPasswordConfirmationWizardPageTitle</source>
        <translation>Reset Password Confirmation</translation>
    </message>
    <message>
        <source>ResetPasswordIntroductionWizardPageSubTitle</source>
        <translation>This wizard will allow you to reset your password.</translation>
    </message>
    <message>
        <source>ResetPasswordIntroductionWizardPageTitle</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>ResetPasswordReinitializeWizardPageSubTitle</source>
        <translation>Please enter and confirm your new password.</translation>
    </message>
    <message>
        <source>ResetPasswordReinitializeWizardPageTitle</source>
        <translation>Reset Password Settings</translation>
    </message>
    <message>
        <source>RestoreDocumentConfirmationWizardPageSubTitle</source>
        <translation>Please confirm your selections.</translation>
    </message>
    <message>
        <source>RestoreDocumentConfirmationWizardPageTitle</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>RestoreDocumentIntroductionWizardPageSubTitle</source>
        <translation>This wizard will guide you through restoring a document you have deleted.</translation>
    </message>
    <message>
        <source>RestoreDocumentIntroductionWizardPageTitle</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>RestoreDocumentSelectDocumentWizardPageSubTitle</source>
        <translation>Select the document to be restored.</translation>
    </message>
    <message>
        <source>RestoreDocumentSelectDocumentWizardPageTitle</source>
        <translation>Restore Document</translation>
    </message>
    <message>
        <source>RestoreDocumentSelectFolderWizardPageSubTitle</source>
        <translation>Select the folder that will contain the restored document.</translation>
    </message>
    <message>
        <source>RestoreDocumentSelectFolderWizardPageTitle</source>
        <translation>Restore Document</translation>
    </message>
    <message>
        <source>RestrictedDuration</source>
        <translation>Restricted duration</translation>
    </message>
    <message>
        <source>RestrictedHours</source>
        <translation>Restricted hours</translation>
    </message>
    <message>
        <source>SelectActiveDaysWizardPageSubTitle</source>
        <translation>Please select the days on which this key will be active.</translation>
    </message>
    <message>
        <source>SelectActiveDaysWizardPageTitle</source>
        <translation>Select Active Days</translation>
    </message>
    <message>
        <source>SelectActiveHoursWizardPageSubTitle</source>
        <translation>Please select the hours of the day during which this key will be active.</translation>
    </message>
    <message>
        <source>SelectActiveHoursWizardPageTitle</source>
        <translation>Select Active Hours</translation>
    </message>
    <message>
        <source>SelectActiveMonthsWizardPageSubTitle</source>
        <translation>Please select the months of the year during which this key will be active.</translation>
    </message>
    <message>
        <source>SelectActiveMonthsWizardPageTitle</source>
        <translation>Select Active Months</translation>
    </message>
    <message>
        <source>SelectActiveStatusWizardPageSubTitle</source>
        <translation>Please enable or disable the active status of this key.</translation>
    </message>
    <message>
        <source>SelectActiveStatusWizardPageTitle</source>
        <translation>Select Active Status</translation>
    </message>
    <message>
        <source>SelectDocumentKeyPermissionsWizardPageSubTitle</source>
        <translation>Please select the permissions that will be granted by this key.</translation>
    </message>
    <message>
        <source>SelectDocumentKeyPermissionsWizardPageTitle</source>
        <translation>Select Permissions</translation>
    </message>
    <message>
        <source>KeyHoldersUnreadSubTitle</source>
        <translation>The users who already hold such a key could not be read: %1. No key can be created until they are: cancel, and create the keys again once the server answers.</translation>
    </message>
    <message>
        <source>SelectDocumentKeyUserWizardPageSubTitle</source>
        <translation>Please select the users for whom a copy of the document key is to be created.</translation>
    </message>
    <message>
        <source>SelectDocumentKeyUserWizardPageTitle</source>
        <translation>Select User</translation>
    </message>
    <message>
        <source>SelectDocumentVersionWizardPageSubTitle</source>
        <translation>Please select the version of the document that this key will be associated with.</translation>
    </message>
    <message>
        <source>SelectDocumentVersionWizardPageTitle</source>
        <translation>Select Document Version</translation>
    </message>
    <message>
        <source>SelectExpirationDate</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>SelectExpirationDateWizardPageSubTitle</source>
        <translation>Please select the expiration date of this key.</translation>
    </message>
    <message>
        <source>SelectExpirationDateWizardPageTitle</source>
        <translation>Select Expiration Date</translation>
    </message>
    <message>
        <source>SelectFolderKeyPermissionsWizardPageSubTitle</source>
        <translation>Please select the permissions that will be granted by this key.</translation>
    </message>
    <message>
        <source>SelectFolderKeyPermissionsWizardPageTitle</source>
        <translation>Select Permissions</translation>
    </message>
    <message>
        <source>SelectFolderKeyUserWizardPageSubTitle</source>
        <translation>Please select the users for whom a copy of the folder key is to be created.</translation>
    </message>
    <message>
        <source>SelectFolderKeyUserWizardPageTitle</source>
        <translation>Select User</translation>
    </message>
    <message>
        <source>SelectPasscodeWizardPageSubTitle</source>
        <translation>Select the passcode that will be associated with this key.</translation>
    </message>
    <message>
        <source>SelectPasscodeWizardPageTitle</source>
        <translation>Select Passcode</translation>
    </message>
    <message>
        <source>SelectSessionDurationWizardPageSubTitle</source>
        <translation>Please select the session duration that will be associated with this key.</translation>
    </message>
    <message>
        <source>SelectSessionDurationWizardPageTitle</source>
        <translation>Select Session Duration</translation>
    </message>
    <message>
        <source>SetActiveHoursConfirmationWizardPageSubTitle</source>
        <translation>Please confirm your selections.</translation>
    </message>
    <message>
        <source>SetActiveHoursConfirmationWizardPageTitle</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>SetActiveHoursIntroductionWizardPageSubTitle</source>
        <translation>This wizard will guide you through setting the active hours of a key.</translation>
    </message>
    <message>
        <source>SetActiveHoursIntroductionWizardPageTitle</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>SetDocumentVersionConfirmationWizardPageSubTitle</source>
        <translation>Please confirm your selection.</translation>
    </message>
    <message>
        <source>SetDocumentVersionConfirmationWizardPageTitle</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>SetDocumentVersionIntroductionWizardPageSubTitle</source>
        <translation>This wizard will guide you through setting the document version of a key.</translation>
    </message>
    <message>
        <source>SetDocumentVersionIntroductionWizardPageTitle</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>SetExpirationDateConfirmationWizardPageSubTitle</source>
        <translation>Please confirm your selections.</translation>
    </message>
    <message>
        <source>SetExpirationDateConfirmationWizardPageTitle</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>SetExpirationDateIntroductionWizardPageSubTitle</source>
        <translation>This wizard will guide you through setting the expiration date of a key.</translation>
    </message>
    <message>
        <source>SetExpirationDateIntroductionWizardPageTitle</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>SetPasscodeConfirmationWizardPageSubTitle</source>
        <translation>Please confirm your selections.</translation>
    </message>
    <message>
        <source>SetPasscodeConfirmationWizardPageTitle</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>SetPasscodeIntroductionWizardPageSubTitle</source>
        <translation>This wizard will guide you through setting the passcode of a key.</translation>
    </message>
    <message>
        <source>SetPasscodeIntroductionWizardPageTitle</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>SetSessionDurationConfirmationWizardPageSubTitle</source>
        <translation>Please confirm your selections.</translation>
    </message>
    <message>
        <source>SetSessionDurationConfirmationWizardPageTitle</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>SetSessionDurationIntroductionWizardPageSubTitle</source>
        <translation>This wizard will guide you through setting the session duration of a key.</translation>
    </message>
    <message>
        <source>SetSessionDurationIntroductionWizardPageTitle</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>SixMonthsExpirationDate</source>
        <translation>6 Months</translation>
    </message>
    <message>
        <source>TenYearsExpirationDate</source>
        <translation>10 Years</translation>
    </message>
    <message>
        <source>ThreeMonthsExpirationDate</source>
        <translation>3 Months</translation>
    </message>
    <message>
        <source>ThreeYearsExpirationDate</source>
        <translation>3 Years</translation>
    </message>
    <message>
        <source>To</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>TwoWeeksExpirationDate</source>
        <translation>2 Weeks</translation>
    </message>
    <message>
        <source>TwoYearsExpirationDate</source>
        <translation>2 Years</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Units:</translation>
    </message>
    <message>
        <source>UnrestrictedDuration</source>
        <translation>Unrestricted duration</translation>
    </message>
    <message>
        <source>UnrestrictedHours</source>
        <translation>Unrestricted hours</translation>
    </message>
    <message>
        <source>UserNameEmptyWarning</source>
        <translation>Your user name must be entered.</translation>
    </message>
    <message>
        <source>ValidatingPasscode</source>
        <translation>Validating the entered passcode...</translation>
    </message>
    <message>
        <source>ValidatingReenteredPasscode</source>
        <translation>Validating the re-entered passcode...</translation>
    </message>
</context>
<context>
    <name>ReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>ReplaceAll</source>
        <translation>Replace All</translation>
    </message>
    <message>
        <source>ReplaceDialogWindowTitle</source>
        <translation>Find and Replace Text</translation>
    </message>
    <message>
        <source>ReplaceWith</source>
        <translation>Replace with:</translation>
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
        <source>ServiceNoReplyErMsg</source>
        <translation>no reply was received from the server</translation>
    </message>
    <message>
        <source>ServiceOutcomeUnknownErMsg</source>
        <translation>no reply was received from the server, which may have carried out the request</translation>
    </message>
    <message>
        <source>ServiceReplyTooLongErMsg</source>
        <translation>the server&apos;s reply is larger than the part limit (NetworkSettings/MaxPartBytes)</translation>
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
    <name>ResetPasswordAuthenticateWizardPage</name>
    <message>
        <source>CurrentPassword</source>
        <translation>Current password:</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>User name:</translation>
    </message>
</context>
<context>
    <name>ResetPasswordConfirmationWizardPage</name>
    <message>
        <source>PasswordHasThisLength</source>
        <translation>The length of your new password is %1 characters.</translation>
    </message>
    <message>
        <source>PasswordLowercaseRequirement</source>
        <translation>Password must contain at least 1 lowercase character</translation>
    </message>
    <message>
        <source>PasswordNumberRequirement</source>
        <translation>Password must contain at least 1 digit</translation>
    </message>
    <message>
        <source>PasswordSatisfiesTheseRequirements</source>
        <translation>In addition, your new password satisfies these requirements:</translation>
    </message>
    <message>
        <source>PasswordSymbolRequirement</source>
        <translation>Password must contain at least 1 symbol</translation>
    </message>
    <message>
        <source>PasswordUppercaseRequirement</source>
        <translation>Password must contain at least 1 uppercase character</translation>
    </message>
</context>
<context>
    <name>ResetPasswordReinitializeWizardPage</name>
    <message>
        <source>ConfirmNewPassword</source>
        <translation>Confirm the new password:</translation>
    </message>
    <message>
        <source>EnterNewPassword</source>
        <translation>Enter the new password:</translation>
    </message>
    <message>
        <source>PasswordLengthRequirement</source>
        <translation>The new password must have a length of at least 6 characters</translation>
    </message>
    <message>
        <source>PasswordLowercaseRequirement</source>
        <translation>The new password must contain at least 1 lowercase character</translation>
    </message>
    <message>
        <source>PasswordLowercaseRequirementOptional</source>
        <translation>Password must contain at least 1 lowercase character (optional)</translation>
    </message>
    <message>
        <source>PasswordNumberRequirement</source>
        <translation>The new password must contain at least 1 digit</translation>
    </message>
    <message>
        <source>PasswordNumberRequirementOptional</source>
        <translation>Password must contain at least 1 digit (optional)</translation>
    </message>
    <message>
        <source>PasswordRequirements</source>
        <translation>Password requirements</translation>
    </message>
    <message>
        <source>PasswordSymbolRequirement</source>
        <translation>The new password must contain at least 1 of the following symbols:
!  #  $  %  &amp;  (  )  *  +  ,  -  .  /  :  ;  &lt;  =  &gt;  ?  @  [  \  ]  ^  _  {  |  }  ~  `</translation>
    </message>
    <message>
        <source>PasswordSymbolRequirementOptional</source>
        <translation>Password must contain at least 1 symbol (optional)</translation>
    </message>
    <message>
        <source>PasswordUppercaseRequirement</source>
        <translation>The new password must contain at least 1 uppercase character</translation>
    </message>
    <message>
        <source>PasswordUppercaseRequirementOptional</source>
        <translation>Password must contain at least 1 uppercase character (optional)</translation>
    </message>
</context>
<context>
    <name>RestoreDocumentConfirmationWizardPage</name>
    <message>
        <source>ConfirmationText</source>
        <translation>Click Finish to restore &apos;%1&apos; (revision %2) in the &apos;%3&apos; folder.</translation>
    </message>
</context>
<context>
    <name>RestoreDocumentSelectDocumentWizardPage</name>
    <message>
        <source>RevisionsNotListed</source>
        <translation>The revisions could not be listed: %1. Choose the document again to try again.</translation>
    </message>
    <message>
        <source>DeletedDocumentsNotListedWarning</source>
        <translation>The deleted documents could not be listed: %1. Change the dates to try again.</translation>
    </message>
    <message>
        <source>DeletedDocumentsPartlyListedWarning</source>
        <translation>Some deleted documents could not be looked up: %1. Their rows show no name and cannot be chosen; change the dates to try again.</translation>
    </message>
    <message>
        <source>DocumentFolderGroupBox</source>
        <translation>Folder to restore the selected document in</translation>
    </message>
    <message>
        <source>DocumentGroupBox</source>
        <translation>Document and revision to restore</translation>
    </message>
    <message>
        <source>OriginalFolder</source>
        <translation>Automatically restore the document in the folder that contained it</translation>
    </message>
    <message>
        <source>SearchGroupBox</source>
        <translation>Document search criteria</translation>
    </message>
    <message>
        <source>SearchGroupConjunctionLabel</source>
        <translation>and</translation>
    </message>
    <message>
        <source>SearchGroupLabel</source>
        <translation>Document was deleted between</translation>
    </message>
    <message>
        <source>SelectedFolder</source>
        <translation>Manually select the folder in which the document is to be restored</translation>
    </message>
    <message>
        <source>TableWidgetHeader1</source>
        <translation>Document Name</translation>
    </message>
    <message>
        <source>TableWidgetHeader2</source>
        <translation>Date Deleted</translation>
    </message>
</context>
<context>
    <name>RestoreDocumentWizard</name>
    <message>
        <source>FolderIsParentOfDocumentWithNameOfDocumentToBeRestored</source>
        <translation>The selected folder already contains a document with the same name as the name of the document to be restored.</translation>
    </message>
</context>
<context>
    <name>SearchDialog</name>
    <message>
        <source>CaseInsensitive</source>
        <translation>Case insensitive</translation>
    </message>
    <message>
        <source>CaseSensitive</source>
        <translation>Case sensitive</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>FindAll</source>
        <translation>Find All</translation>
    </message>
    <message>
        <source>FindWhat</source>
        <translation>Find what:</translation>
    </message>
    <message>
        <source>MatchOnlyCompleteWords</source>
        <translation>Match only complete words</translation>
    </message>
    <message>
        <source>SearchBackward</source>
        <translation>Search backward</translation>
    </message>
    <message>
        <source>SearchForward</source>
        <translation>Search forward</translation>
    </message>
</context>
<context>
    <name>SearchTableView</name>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
</context>
<context>
    <name>SelectActiveHoursWizardPage</name>
    <message>
        <source>DSTNotObserved</source>
        <translation>Daylight Saving Time not observed</translation>
    </message>
    <message>
        <source>FilterTableByContinent</source>
        <translation>By continent</translation>
    </message>
    <message>
        <source>FilterTableByTimezone</source>
        <translation>By time zone</translation>
    </message>
    <message>
        <source>TableFilterGroupBoxTitle</source>
        <translation>Filter</translation>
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
    <name>SelectDocumentsWidget</name>
    <message>
        <source>IncludeFolderFailedWarning</source>
        <translation>The documents of a folder could not be fetched: %1. The folder stays in the list.</translation>
    </message>
</context>
<context>
    <name>SelectFolderKeyPermissionsWizardPage</name>
    <message>
        <source>PermissionSearchFolderContents</source>
        <translation>Allow the contents of the folder to be searched</translation>
    </message>
    <message>
        <source>PermissionViewFolderContents</source>
        <translation>Allow the contents of the folder to be viewed</translation>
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
    <name>SelectUsersWidget</name>
    <message>
        <source>HomeGroupsNotListedWarning</source>
        <translation>The home groups could not be listed: %1. Choose Home Groups again to try again.</translation>
    </message>
    <message>
        <source>UserGroupsNotListedWarning</source>
        <translation>Your user groups could not be listed: %1. Choose My Groups again to try again.</translation>
    </message>
    <message>
        <source>IncludeGroupFailedWarning</source>
        <translation>The users of a group could not be fetched: %1. The group stays in the list.</translation>
    </message>
</context>
<context>
    <name>SessionDuration</name>
    <message>
        <source>Session Duration [%1:%2]</source>
        <translation>Session Duration [%1:%2]</translation>
    </message>
</context>
<context>
    <name>SetActiveHoursConfirmationWizardPage</name>
    <message>
        <source>NoRestrictedHours</source>
        <translation>The key that grants %2 access to &apos;%1&apos; will not have restricted hours.</translation>
    </message>
    <message>
        <source>RestrictedHours</source>
        <translation>The key that grants %2 access to &apos;%1&apos; will be active from %3 to %4.</translation>
    </message>
</context>
<context>
    <name>SetActiveHoursIntroductionWizardPage</name>
    <message>
        <source>Text</source>
        <translation>This wizard allows you to select the hours of the day during which %1 will have access to &apos;%2&apos; and its contents.</translation>
    </message>
</context>
<context>
    <name>SetDocumentVersionConfirmationWizardPage</name>
    <message>
        <source>CurrentVersion</source>
        <translation>The document key will access the current version of the document.</translation>
    </message>
    <message>
        <source>PreviousVersion</source>
        <translation>The document key will access version &lt;u&gt;%1&lt;/u&gt; of the document.</translation>
    </message>
</context>
<context>
    <name>SetDocumentVersionIntroductionWizardPage</name>
    <message>
        <source>Text</source>
        <translation>This wizard allows you to specify the version of &apos;%2&apos; that %1 can access with the key.</translation>
    </message>
</context>
<context>
    <name>SetExpirationDateConfirmationWizardPage</name>
    <message>
        <source>Translation0</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;The expiration date of the key will be %1, today.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>Translation1</source>
        <translation>The expiration date of the key will be %1, tomorrow.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>TranslationN</source>
        <translation>The expiration date of the key will be %1, in %2 days.&lt;br /&gt;</translation>
    </message>
</context>
<context>
    <name>SetExpirationDateIntroductionWizardPage</name>
    <message>
        <source>Text</source>
        <translation>This wizard allows you to set or modify the expiration date of the key that grants %1 access to &apos;%2&apos; and its contents.</translation>
    </message>
</context>
<context>
    <name>SetPasscodeConfirmationWizardPage</name>
    <message>
        <source>InvalidPasscode</source>
        <translation>&lt;FONT COLOR=&quot;RED&quot;&gt;An invalid passcode has been selected for the key that grants %2 access to &apos;%1&apos; and its contents.&lt;/FONT&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>NoPasscode</source>
        <translation>No passcode will be set for the key that grants %2 access to &apos;%1&apos; and its contents.</translation>
    </message>
    <message>
        <source>ValidPasscode</source>
        <translation>A valid passcode has been selected and will be set for the key that grants %2 access to &apos;%1&apos; and its contents.</translation>
    </message>
</context>
<context>
    <name>SetPasscodeIntroductionWizardPage</name>
    <message>
        <source>Text</source>
        <translation>This wizard allows you to set or modify the passcode of the key that grants %1 access to &apos;%2&apos; and its contents.</translation>
    </message>
</context>
<context>
    <name>SetSessionDurationConfirmationWizardPage</name>
    <message>
        <source>NoRestrictedDuration</source>
        <translation>The session duration of the key that grants %2 access to &apos;%1&apos; and its contents will not be set.</translation>
    </message>
    <message>
        <source>RestrictedDuration</source>
        <translation>The session duration of the key that grants %2 access to &apos;%1&apos; and its contents will be set to %3 %4.</translation>
    </message>
</context>
<context>
    <name>SetSessionDurationIntroductionWizardPage</name>
    <message>
        <source>Text</source>
        <translation>This wizard allows you to set the session duration of the key that grants %1 access to &apos;%2&apos; and its contents.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>SettingsFileMalformed</source>
        <translation>The settings file %1 could not be read: it is not in the settings format, and may be damaged. The program goes on with the settings it could read, so some, such as the server to log on to, may be missing; settings saved now rewrite the file without the parts that could not be read.</translation>
    </message>
    <message>
        <source>SettingsFileTitle</source>
        <translation>Settings File</translation>
    </message>
    <message>
        <source>SettingsFileUnreadable</source>
        <translation>The settings file %1 could not be read: the program has no access to it. The program goes on without the settings it holds, such as the server to log on to; settings changed now may not be kept.</translation>
    </message>
    <message>
        <source>SettingsFileUnwritable</source>
        <translation>The settings could not be saved: the settings file %1 could not be written. Nothing you changed was kept.</translation>
    </message>
</context>
<context>
    <name>SimplifiedBodyNotice</name>
    <message>
        <source>BodySimplifiedNotice</source>
        <translation>This text is too large or too complex to show in full: it is shown simplified.</translation>
    </message>
    <message>
        <source>BodyPicturesLeftOutNotice</source>
        <translation>This text is too large or too complex to show in full: it is shown simplified, without its pictures.</translation>
    </message>
</context>
<context>
    <name>SpellCheckerDialog</name>
    <message>
        <source>AddToDictionary</source>
        <translation>Add to Dictionary</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>ChangeAll</source>
        <translation>Change All</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>IgnoreAll</source>
        <translation>Ignore All</translation>
    </message>
    <message>
        <source>SpellCheckComplete</source>
        <translation>The spell check is complete.</translation>
    </message>
    <message>
        <source>SpellCheckerDialogWindowTitle</source>
        <translation>Spell Checker</translation>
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
    <name>TextEditor</name>
    <message>
        <source>PictureFiles</source>
        <translation>Picture Files (*.bmp *.gif *.jpg *.jpeg *.png *.pbm *.pgm *.ppm *.tiff *.xbm *.xpm *.svg *.BMP *.GIF *.JPG *.JPEG *.PNG *.PBM *.PGM *.PPM *.TIFF *.XBM *.XPM *.SVG)</translation>
    </message>
    <message>
        <source>SelectPicture</source>
        <translation>Select Picture</translation>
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
<context>
    <name>UrlDockWidget</name>
    <message>
        <source>EditUrlDescription</source>
        <translation>Edit URL Description</translation>
    </message>
    <message>
        <source>UrlDescription</source>
        <translation>URL Description:</translation>
    </message>
</context>
<context>
    <name>UserGroupBrowserView</name>
    <message>
        <source>DeleteUserGroupFailedWarning</source>
        <translation>The user group has not been deleted: %1.</translation>
    </message>
    <message>
        <source>DeleteUserGroupStatusTip</source>
        <translation>Delete the selected group</translation>
    </message>
    <message>
        <source>DeleteUserGroupToolTip</source>
        <translation>Delete Group&lt;p&gt;&lt;small&gt;Delete the selected group.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>DeleteUserStatusTip</source>
        <translation>Remove the selected user from the group</translation>
    </message>
    <message>
        <source>DeleteUserToolTip</source>
        <translation>Remove User&lt;p&gt;&lt;small&gt;Remove the selected user from the group.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>EditUserGroupStatusTip</source>
        <translation>Edit the properties of a group</translation>
    </message>
    <message>
        <source>EditUserGroupToolTip</source>
        <translation>Edit Group&lt;p&gt;&lt;small&gt;Edit the properties of the selected group.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>InsertUserGroupFailedWarning</source>
        <translation>The user group has not been created: %1.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>NewUserGroupStatusTip</source>
        <translation>Create a new group</translation>
    </message>
    <message>
        <source>NewUserGroupToolTip</source>
        <translation>New Group&lt;p&gt;&lt;small&gt;Create a new group.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>NewUserStatusTip</source>
        <translation>Add one or more users to the selected group</translation>
    </message>
    <message>
        <source>NewUserToolTip</source>
        <translation>Add User&lt;p&gt;&lt;small&gt;Add one or more users to the selected group.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>UpdateUserGroupFailedWarning</source>
        <translation>The user group has not been changed: %1.</translation>
    </message>
</context>
<context>
    <name>UserGroupSidePaneTreeWidget</name>
    <message>
        <source>UserGroupsNotListedWarning</source>
        <translation>Your user groups could not be listed: %1. Close this window and open it again to try again.</translation>
    </message>
    <message>
        <source>DeleteUserGroupConfirmation</source>
        <translation>Are you sure you want to delete this user group?</translation>
    </message>
    <message>
        <source>DeleteUserGroupWindowTitle</source>
        <translation>Delete User Group</translation>
    </message>
</context>
<context>
    <name>WebBrowserManager</name>
    <message>
        <source>WebBrowserNotOpenedTitle</source>
        <translation>Web Browser</translation>
    </message>
</context>
<context>
    <name>WebBrowserModule</name>
    <message>
        <source>WebBrowserModuleNotLoadedWarning</source>
        <translation>The web browser cannot open: its module could not be loaded (%1). Install the program again with the web browser module beside it. Your other windows carry on.</translation>
    </message>
    <message>
        <source>WebBrowserRunAsRootWarning</source>
        <translation>The web browser cannot open while the program runs as the system administrator (root): the web engine shows web pages only inside a sandbox that keeps them away from the rest of the system, and that sandbox does not run for root. Start the program as an ordinary user to browse the web. Your other windows carry on.</translation>
    </message>
</context>
<context>
    <name>WebBrowserOptionsDialog</name>
    <message>
        <source>AllowJavaScriptProgramsToOpenWindows</source>
        <translation>Allow JavaScript Programs to Open Windows</translation>
    </message>
    <message>
        <source>AllowJavaScriptProgramsToReadWriteToClipboard</source>
        <translation>Allow JavaScript Programs to Read and Write to the Clipboard</translation>
    </message>
    <message>
        <source>AllowJavaScriptProgramsToRun</source>
        <translation>Allow JavaScript Programs to Run</translation>
    </message>
    <message>
        <source>HomePageGroupBoxTitle</source>
        <translation>Home Page</translation>
    </message>
    <message>
        <source>JavaScriptGroupBoxTitle</source>
        <translation>JavaScript</translation>
    </message>
    <message>
        <source>ZoomFactorGroupBoxTitle</source>
        <translation>Zoom Factor</translation>
    </message>
</context>
<context>
    <name>WebBrowserView</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>CopyCurrentUrlToClipboardToolTip</source>
        <translation>Copy current URL to clipboard</translation>
    </message>
    <message>
        <source>CurrentUrlToolTip</source>
        <translation>Current URL</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>GoBackOnePageToolTip</source>
        <translation>Go back one page</translation>
    </message>
    <message>
        <source>GoForwardOnePageToolTip</source>
        <translation>Go forward one page</translation>
    </message>
    <message>
        <source>GoToCurrentUrlToolTip</source>
        <translation>Go to current URL</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>HomePageToolTip</source>
        <translation>Home Page</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>ReloadCurrentPageToolTip</source>
        <translation>Reload current page</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>UrlNotSecureMessage</source>
        <translation>Web page blocked: the web page %1 is not secure!</translation>
    </message>
    <message>
        <source>UrlNotValidMessage</source>
        <translation>Web page blocked: the web page %1 is invalid.</translation>
    </message>
    <message>
        <source>ZoomIn</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>ZoomOut</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>ZoomTo</source>
        <translation>Zoom To...</translation>
    </message>
    <message>
        <source>zoom025_090</source>
        <translation>25%</translation>
    </message>
    <message>
        <source>zoom100_190</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>zoom200_290</source>
        <translation>200%</translation>
    </message>
    <message>
        <source>zoom300_390</source>
        <translation>300%</translation>
    </message>
    <message>
        <source>zoom400_490</source>
        <translation>400%</translation>
    </message>
</context>
<context>
    <name>WriteReadBack</name>
    <message>
        <source>ReplyLostButChangedStatus</source>
        <translation>&quot;%1&quot; changed: the server&apos;s reply was lost, and reading back shows the change.</translation>
    </message>
    <message>
        <source>ReplyLostButCreatedStatus</source>
        <translation>&quot;%1&quot; created: the server&apos;s reply was lost, and reading back shows it.</translation>
    </message>
    <message>
        <source>ReplyLostButDeletedStatus</source>
        <translation>&quot;%1&quot; deleted: the server&apos;s reply was lost, and reading back shows it gone.</translation>
    </message>
    <message>
        <source>ReplyLostButMovedStatus</source>
        <translation>&quot;%1&quot; moved: the server&apos;s reply was lost, and reading back shows it in its new place.</translation>
    </message>
    <message>
        <source>ReplyLostButRenamedStatus</source>
        <translation>Renamed to &quot;%1&quot;: the server&apos;s reply was lost, and reading back shows the new name.</translation>
    </message>
    <message>
        <source>ReplyLostMayBeChangedWarning</source>
        <translation>&quot;%1&quot; may have been changed: no reply was received from the server, and reading back failed: %2.</translation>
    </message>
    <message>
        <source>ReplyLostMayBeCreatedWarning</source>
        <translation>&quot;%1&quot; may have been created: no reply was received from the server, and reading back failed: %2.</translation>
    </message>
    <message>
        <source>ReplyLostMayBeDeletedWarning</source>
        <translation>&quot;%1&quot; may have been deleted: no reply was received from the server, and reading back failed: %2.</translation>
    </message>
    <message>
        <source>ReplyLostMayBeMovedWarning</source>
        <translation>&quot;%1&quot; may have been moved: no reply was received from the server, and reading back failed: %2.</translation>
    </message>
    <message>
        <source>ReplyLostMayBeRenamedWarning</source>
        <translation>It may have been renamed to &quot;%1&quot;: no reply was received from the server, and reading back failed: %2.</translation>
    </message>
    <message>
        <source>ReplyLostNotChangedWarning</source>
        <translation>&quot;%1&quot; has not been changed: no reply was received from the server, and reading back shows that the server did not change it.</translation>
    </message>
    <message>
        <source>ReplyLostNotCreatedWarning</source>
        <translation>&quot;%1&quot; has not been created: no reply was received from the server, and reading back shows that the server does not hold it.</translation>
    </message>
    <message>
        <source>ReplyLostNotDeletedWarning</source>
        <translation>&quot;%1&quot; has not been deleted: no reply was received from the server, and reading back shows that the server still holds it.</translation>
    </message>
    <message>
        <source>ReplyLostNotMovedWarning</source>
        <translation>&quot;%1&quot; has not been moved: no reply was received from the server, and reading back shows that the server did not move it.</translation>
    </message>
    <message>
        <source>ReplyLostNotRenamedWarning</source>
        <translation>Not renamed to &quot;%1&quot;: no reply was received from the server, and reading back shows that the server did not rename it.</translation>
    </message>
</context>
</TS>
