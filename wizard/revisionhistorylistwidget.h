#pragma once

#include <QListWidget>
#include <QString>

// The past revisions of a document, one entry per revision: the entry shows the revision's
// start of validity to the microsecond and keeps the whole text under Qt::UserRole. The two
// properties give the selected revision to a wizard's fields.
class RevisionHistoryListWidget : public QListWidget {
  Q_OBJECT
  Q_PROPERTY(QString revisionDateTime READ revisionDateTime)
  Q_PROPERTY(QString revisionSysStart READ revisionSysStart)

public:
  static constexpr int SysStartRole = Qt::UserRole;

  explicit RevisionHistoryListWidget(QWidget *parent = nullptr);
  ~RevisionHistoryListWidget() override;

  // The text of the one selected entry; empty unless exactly one is selected.
  QString revisionDateTime() const;
  // The whole start of validity of the one selected entry; empty unless exactly one is.
  QString revisionSysStart() const;

private:
  QListWidgetItem *singleSelectedItem() const;
};
