#pragma once

#include "gui/dialog/directselect.h"
#include "network/buscodes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QMainWindow;

// A write of a window's own whose reply was lost (the request went out and no reply came
// back) may have been carried out all the same. It is settled by reading the server back,
// never by sending it again, and the window shows and tells what the read found. The read
// identifies the record of this request or says that it cannot tell: for an insert, a record
// stored after the highest id read before the insert went out; for a change or a deletion,
// the record as it is now, read by its id. The document browser, the message browser's
// folders and messages and the user-group browser settle their writes so.
namespace WriteReadBack {

// What was asked for.
enum class Change { Create, Rename, Move, Edit, Delete };
// Carried out, not carried out, or still unknown (the read failed too).
enum class Settled { Done, NotDone, Unknown };

struct Outcome {
  Settled settled = Settled::Unknown;
  common::Ercode readFailure = common::UnsetEr;  // why the read failed, when Unknown
};

// One direct select read back: Unknown, with the code, when it fails, is refused or does not
// parse; otherwise Done or NotDone, as done says of its reply.
template <class Reply, class Request, class Done>
Outcome read(common::Opcode majorOpcode, const Request &request, const Done &done) {
  Reply reply;
  const common::Ercode failure = checkedSelect(majorOpcode, request, &reply);
  if (failure != common::NoEr)
    return {Settled::Unknown, failure};
  return {done(reply) ? Settled::Done : Settled::NotDone, common::NoEr};
}

// The highest id a select of the highest id answers (idOf its reply; an unset id reads as 0,
// no record at all); nothing, and the code in failure, when the read fails.
template <class Reply, class Request, class IdOf>
std::optional<std::uint32_t> highestId(common::Opcode majorOpcode, const Request &request, const IdOf &idOf,
                                       common::Ercode *failure) {
  Reply reply;
  *failure = checkedSelect(majorOpcode, request, &reply);
  if (*failure != common::NoEr)
    return std::nullopt;
  return idOf(reply);
}

// Tells over the window what a read back found of a change of the item (a name, shown as
// text) whose reply was lost: done in the window's status bar; not done, or unknown, in a
// warning box titled title.
void tell(QMainWindow *window, const QString &title, Change change, const QString &item, const Outcome &outcome);

// The inserts whose outcome not even a read could settle, each under a key that names what it
// asked for (the kind of record, its place and, unless a retry names its record anew, its
// name), with the name it asked for and the highest id read before it went out. They are the
// session's, not a window's: before an insert of the same key goes out, from whichever window,
// the record of that name is looked for among those stored after that id, so that no retry
// makes a second one. The console forgets them when the session ends and when a new logon
// starts.
class UnsettledInserts {
public:
  struct Unsettled {
    std::string name;
    std::uint32_t storedAfterId = 0;
  };

  // The session's memory.
  static UnsettledInserts &session();

  void remember(const std::string &key, const std::string &name, std::uint32_t storedAfterId);
  // The unsettled insert of the key; nothing when there is none.
  std::optional<Unsettled> find(const std::string &key) const;
  // The insert of the key is settled: carried out or certainly not.
  void forget(const std::string &key);
  void clear();

private:
  std::map<std::string, Unsettled> m_inserts;
};

// An insert of a window's own, sent so that a retry never makes a second record: an earlier
// try of the same key whose outcome is still unknown, made from any window of the session, is
// looked for first by find, with that try's highest id and name (and nothing is sent when it
// was carried out or still cannot be told); then the highest id is read, the insert sent, and
// a lost reply settled by find, which looks for a record of the name stored after that id and
// shows it when there is one. A refusal is the window's to tell (its failure table).
struct Insert {
  std::string key;
  // The name of the record asked for, as the request carries it.
  std::string name;
  // Reads the highest id before the insert goes out; nothing, with the code, when it fails.
  std::function<std::optional<std::uint32_t>(common::Ercode *failure)> highestId;
  // Sends the insert: NoEr when it was carried out, the code of a failed reply, or UnsetEr
  // when none came (counted as lost).
  std::function<common::Ercode()> send;
  // Looks for the record of the name after a lost reply, among those stored after the highest
  // id, and lists it in the window when there is one.
  std::function<Outcome(std::uint32_t highestId, const std::string &name)> find;
};

// Runs the insert; window and title as for tell, which names the record asked for. The window
// may be gone when it returns.
void insert(QMainWindow *window, const QString &title, const Insert &insert);

}  // namespace WriteReadBack
