#pragma once

#include "gui/body/bodyshowing.h"
#include "network/buscodes.h"

#include "message.pb.h"
#include "messageuser.pb.h"

#include <QFont>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPoint;
class QWidget;
class SimplifiedBodyNotice;
class TextReader;
class User;
class Users;

namespace vorn {
class Message;
}

// One rendering: the message followed by its earlier messages, and the earlier ones alone, each
// body bounded and closed on its own (the page is bounded as a whole where it is shown); each told
// whether a body of it was simplified for display.
struct MessageChainHtml {
  QString messageHtml;
  QString chainHtml;
  bool messageSimplified = false;
  bool chainSimplified = false;
};

// Renders a message with the chain of messages it answers or forwards as one read-only page,
// each message a header block (sender, dates, subject, recipients) and its body, separated by
// horizontal rules; a header block after a body stands in a frame of its own, below whatever that
// body floats. The chain and the recipients are asked of the server directly, outside the bus.
// The reader, and the line that tells when the page it shows is simplified for display, are
// made without a parent: the window that embeds the viewer lays them out and so owns them.
class MessageViewer {
public:
  MessageViewer();
  virtual ~MessageViewer();

  MessageViewer(const MessageViewer &) = delete;
  MessageViewer &operator=(const MessageViewer &) = delete;

  TextReader *reader() const { return m_reader; }
  SimplifiedBodyNotice *simplifiedNotice() const { return m_simplifiedNotice; }

  // What showMessage shows of a message, composed before it is shown: the page of the message and
  // its chain, or the message alone, read at once with its header lines; or a page the viewer
  // rendered before.
  struct Composed {
    vorn::Message message;
    QString header;  // the message's header lines (empty: the message is not shown)
    QString lines;   // alone: the header lines in the reader's font, as the page begins
    QString html;    // the page
    bool alone = false;
    bool rendered = false;
    QFont font;  // the reader's font it was composed in
  };
  // A message's page begun before the window that shows it is made: the layout worker reads it
  // while the window is made.
  struct BegunMessage {
    Composed composed;
    BodyShowing::Begun body;
  };

  // Renders the message and shows the page in the reader, and whether it is simplified.
  void showMessage(const vorn::Message &message, bool copied, bool textFile, bool pdfFile, bool printed);
  // The page showMessage shows, its header lines in the font.
  static Composed compose(const vorn::Message &message, bool copied, bool textFile, bool pdfFile, bool printed,
                          const QFont &font);
  // The message's block (when displayable) and the displayable messages of its chain.
  MessageChainHtml renderMessageChain(const vorn::Message &message, bool copied, bool textFile, bool pdfFile,
                                      bool printed);
  // The block of one message: sender, dates, subject, To and Cc recipients (each name and
  // subject isolated), then the body, read and closed on its own.
  QString messageHtml(const vorn::Message &message);
  // Its header lines alone, begun with the mark of a header (BoundMarks::headerHtml).
  static QString headerHtml(const vorn::Message &message);
  // Viewable, and for each flag set, copyable, exportable to text or PDF, printable.
  static bool isDisplayable(const vorn::Message &message, bool copied, bool textFile, bool pdfFile, bool printed);
  // The active recipients of the message in the field; excludeSelf leaves out the logged-on
  // user. Empty when the exchange fails or the reply does not parse; failure, when given, is
  // then why (else NoEr).
  static Users selectMessageUsers(const vorn::Message &message, MessageUser::ufield field, bool excludeSelf,
                                  common::Ercode *failure = nullptr);
  // "Last, First Middle; Last, First", in list order, each name isolated when there are
  // several (isolatedtext.h).
  static QString formatUserNames(const Users &users);
  // The subject of a reply or forward.
  static QString replySubject(const vorn::Message &message);

protected:
  // Shows a page the viewer rendered before (bounded again, as it came with a record) in the
  // reader, and whether it is simplified.
  void showRenderedPage(const std::string &html);
  // Shows a page in the reader, bounded as every body is, and whether it is simplified: read into
  // a document of its own (TextDocument) that the reader then shows in the place of the one it
  // showed (which it deletes when it made or was given it as its own child). plainForm: the page is
  // header lines and a body's plain form, shown as a plain form is. begun: its showing begun before
  // the window was made.
  void showPage(const QString &html, bool plainForm = false, std::optional<BodyShowing::Begun> begun = std::nullopt);
  // Shows the page composed, as showMessage does; begun: its showing begun before the window was
  // made.
  void showComposed(Composed composed, std::optional<BodyShowing::Begun> begun = std::nullopt);
  // The showing's options of the page composed.
  static BodyShowing::Options optionsFor(const Composed &composed);
  // The header lines' font: the reader's first document's.
  QFont readerFont();

  TextReader *m_reader;
  SimplifiedBodyNotice *m_simplifiedNotice;

private:
  std::optional<QFont> m_readerFont;

  // The displayable messages of the message's chain, as the server lists them.
  static std::vector<vorn::Message> earlierMessages(const vorn::Message &message, bool copied, bool textFile,
                                                    bool pdfFile, bool printed);
  // The page of the message's header lines (empty: the message is not displayed) and body,
  // closed on its own, and the earlier messages.
  static MessageChainHtml composedPage(const vorn::Message &message, const QString &header,
                                       const std::vector<vorn::Message> &earlier);
  // Shows a message without earlier ones, read at once with its header lines (the body not read
  // and closed on its own first); where what the body holds reaches the header lines or the page's
  // frame, or the page passes a budget, the page of the message as a chain of one instead.
  void showAlone(Composed composed, std::optional<BodyShowing::Begun> begun);
  // The page of the message as a chain of one.
  void showAsChainOfOne(const QString &header, const vorn::Message &message);
};

// The viewer with a label and four filter boxes, unticked at start, that keep out of the reader
// the messages of the chain which may not be copied, exported to a text or PDF file, or
// printed. The reader gets a document of its own, read-only, without any text interaction.
// Like the reader, the label and the boxes are made without a parent for the window to lay out.
class MessageReaderMixin : public MessageViewer {
public:
  MessageReaderMixin();
  ~MessageReaderMixin() override;

  QLabel *filterLabel() const { return m_filterLabel; }
  QCheckBox *copiedCheckBox() const { return m_copiedCheckBox; }
  QCheckBox *textFileCheckBox() const { return m_textFileCheckBox; }
  QCheckBox *pdfFileCheckBox() const { return m_pdfFileCheckBox; }
  QCheckBox *printedCheckBox() const { return m_printedCheckBox; }
  // The label and the four boxes, in that order.
  std::array<QWidget *, 5> filterWidgets() const;
  // A new block of the label over the four boxes in two columns of two, for the window's layout.
  QGridLayout *makeFilterRow() const;

  // Renders the message under the four boxes' states.
  void showFilteredMessage(const vorn::Message &message);
  // The message's page begun before the window is made, whose text is width pixels wide: the page
  // the browser rendered for it where it came with one, else its own under the four boxes unticked.
  static BegunMessage beginMessage(const vorn::Message &message, double width);
  // Shows the page begun (composed again where the reader's font is not the one it was begun in).
  void showBegunMessage(BegunMessage begun);
  // The reader's menu at pos (reader viewport coordinates): Copy, Select All and Find of the
  // window that hosts the reader.
  void execReaderMenu(QWidget *window, const QPoint &pos, QAction *copy, QAction *selectAll, QAction *find) const;

protected:
  QLabel *m_filterLabel;
  QCheckBox *m_copiedCheckBox;
  QCheckBox *m_textFileCheckBox;
  QCheckBox *m_pdfFileCheckBox;
  QCheckBox *m_printedCheckBox;
};

// The audit record of a copy, export or print of the message: the message and the count.
template <class AuditRequest>
std::string messageAuditRecord(const vorn::Message &message, uint size) {
  AuditRequest request;
  *request.mutable_message() = message;
  request.set_size(size);
  return request.SerializeAsString();
}

// Orders users by user id, ascending.
bool lessByUserId(const User &a, const User &b);
