#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What became of key requests whose replies were lost, as a read of the keys since shows
// them, and how a window tells it: one line per key, named by its holder, under a heading that
// says what was read. The keyring windows tell so of their own inserts, saves and deletes; the
// message editor of the keys it makes for its recipients.
namespace KeyOutcomes {

// What a key request asked for.
enum class Change { Insert, Update, Delete };
// Carried out, not carried out, or still unknown (the read failed too).
enum class Settled { Done, NotDone, Unknown };

// The line that says what became of one key request: the holder's name, shown as text, and
// the outcome.
QString line(Change change, Settled settled, const QString &holder);

// One box over parent, titled title: the heading, then one line per key, then the advice
// (empty: none). An information box when every key request was carried out, else a warning.
void tell(QWidget *parent, const QString &title, const QString &heading, const QStringList &lines,
          const QString &advice, bool allDone);

}  // namespace KeyOutcomes
