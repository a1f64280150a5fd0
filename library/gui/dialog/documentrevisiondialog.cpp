/*
 * Builds the whole window in the constructor: the title first, then the body, then the layout and
 * the Close button. The body goes through BodyShowing into a TextDocument parented to the text
 * edit, and the callback given to onShown passes what BoundedBody tells about simplification and
 * left-out pictures to the notice above the text. The destructor only asks for freed memory to be
 * released.
 */
#include "documentrevisiondialog.h"
#include "gui/lib/freedmemory.h"

#include "gui/body/boundedbody.h"
#include "gui/lib/helpers.h"
#include "gui/body/bodyshowing.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "gui/widgets/textdocument.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QIcon>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtGlobal>

DocumentRevisionDialog::DocumentRevisionDialog(const QString &documentName, const QString &revisionEnd,
                                               const QString &body, QWidget *parent)
    : QDialog(parent),
      m_documentName(documentName),
      m_revisionEnd(revisionEnd),
      m_body(body),
      m_textEdit(new QTextEdit(this)),
      m_simplifiedNotice(new SimplifiedBodyNotice(this)),
      m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Close, this)) {
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/clock_forward.png")));
  setMinimumSize(800, 600);

  // The text is read as UTC and only then turned into local time, so the title shows the user's
  // own clock.
  const QDateTime revisionEndUtc = parseSqlDateTime(m_revisionEnd.toStdString(), Qt::UTC);
  if (revisionEndUtc.isValid()) {
    const QString moment =
        revisionEndUtc.toLocalTime().toString(QCoreApplication::translate("QApplication", "QDateTimeFormat"));
    // Both values go into one arg call, so a document name that itself contains "%2" is not filled
    // in with the moment.
    setWindowTitle(tr("WindowTitle").arg(m_documentName, moment));
  } else {
    // An unreadable moment costs only the title: the body is still shown.
    qWarning("DocumentRevisionDialog::DocumentRevisionDialog: not documentRevisionDateTimeUTC.isValid()");
  }

  // A revision's body comes from the server: it is bounded as every body is, and its pictures
  // follow the body rule.
  auto *document = new TextDocument(m_textEdit);
  BodyShowing *showing = BodyShowing::show(*m_textEdit, *document, m_body);
  showing->onShown(this, [this](const BoundedBody &body) {
    m_simplifiedNotice->setSimplified(body.simplified, SimplifiedBodyNotice::Body, body.picturesLeftOut);
  });
  m_textEdit->setReadOnly(true);
  // Read-only alone would still let text be selected with the mouse and copied; this flag takes
  // that away too.
  m_textEdit->setTextInteractionFlags(Qt::NoTextInteraction);

  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Raised);
  line->setMinimumHeight(10);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_simplifiedNotice);
  layout->addWidget(m_textEdit);
  layout->addWidget(line);
  layout->addWidget(m_buttonBox);

  // Close has the reject role, so the button box reports it as rejected.
  connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Its rows go with it; their memory is handed back to the system.
DocumentRevisionDialog::~DocumentRevisionDialog() { releaseFreedMemoryLater(); }
