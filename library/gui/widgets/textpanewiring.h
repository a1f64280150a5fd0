#pragma once

#include <QObject>
#include <QString>

// The export, print and clipboard wiring between a window and the rich-text pane that does
// the work (an AbstractTextReader; an AbstractTextEditor for cut and paste). The window's
// signals reach the pane's slots of the same names, and the pane's amount signals reach the
// window's slots of the same names, which send the audit requests. Both sides are named by
// member pointers, so a mismatch fails to compile. A window whose amount slots are private
// makes TextPaneWiring a friend.
struct TextPaneWiring {
  // The window's exportToTextFile, exportToPdfFile, print and printPreview to the pane.
  template <class Window, class Pane>
  static void forwardExportAndPrint(Window *window, Pane *pane) {
    QObject::connect(window, &Window::exportToTextFile, pane, &Pane::exportToTextFile);
    QObject::connect(window, &Window::exportToPdfFile, pane, &Pane::exportToPdfFile);
    QObject::connect(window, &Window::print, pane, &Pane::print);
    QObject::connect(window, &Window::printPreview, pane, qOverload<QString>(&Pane::printPreview));
  }

  // The pane's exportBytesToTextFile, exportBytesToPdfFile and printBytes to the window.
  template <class Pane, class Window>
  static void reportExportAndPrint(Pane *pane, Window *window) {
    QObject::connect(pane, &Pane::exportBytesToTextFile, window, &Window::exportBytesToTextFile);
    QObject::connect(pane, &Pane::exportBytesToPdfFile, window, &Window::exportBytesToPdfFile);
    QObject::connect(pane, &Pane::printBytes, window, &Window::printBytes);
  }

  // The window's cutToClipboard, copyToClipboard and pasteFromClipboard to an editing pane.
  template <class Window, class Pane>
  static void forwardClipboard(Window *window, Pane *pane) {
    QObject::connect(window, &Window::cutToClipboard, pane, &Pane::cutToClipboard);
    QObject::connect(window, &Window::copyToClipboard, pane, &Pane::copyToClipboard);
    QObject::connect(window, &Window::pasteFromClipboard, pane, &Pane::pasteFromClipboard);
  }

  // An editing pane's cutBytesToClipboard, copyBytesToClipboard and pasteBytesFromClipboard
  // to the window.
  template <class Pane, class Window>
  static void reportClipboard(Pane *pane, Window *window) {
    QObject::connect(pane, &Pane::cutBytesToClipboard, window, &Window::cutBytesToClipboard);
    QObject::connect(pane, &Pane::copyBytesToClipboard, window, &Window::copyBytesToClipboard);
    QObject::connect(pane, &Pane::pasteBytesFromClipboard, window, &Window::pasteBytesFromClipboard);
  }
};
