#pragma once

#include "network/buscodes.h"

#include "message.pb.h"

#include <QString>

#include <cstdint>
#include <string>

// A new message whose insert got no reply may be on the server all the same. Before anything
// is said, or the insert is sent again, the author's messages are read for it. Only a message
// stored after the insert went out can be its: the author's highest message id is read before
// then (the bound), and the read-back takes only a message with a higher id and the new one's
// folder, parent, relation and subject, never an earlier message that merely looks alike. One
// whose read failed too is remembered for the session under its key, with its bound
// (WriteReadBack::UnsettledInserts), so that whichever window asks for the same message again
// looks for it first.
namespace CreatedMessage {

// The author's highest message id before the first try went out, or why it could not be read;
// a message is not sent without one, since no lost reply could be settled after it.
struct Bound {
  bool read = false;
  std::uint32_t storedAfterId = 0;
  common::Ercode readFailure = common::UnsetEr;
};

enum class Held { Yes, No, Unknown };

struct Lookup {
  Held held = Held::Unknown;
  vorn::Message message;                         // the stored message when held is Yes
  common::Ercode readFailure = common::UnsetEr;  // why the read failed when held is Unknown
};

// One direct select of the author's highest message id.
Bound readBound(std::uint32_t authorId);

// What the read-back looks for, as the key of the session's unsettled inserts: the author, the
// folder, the parent, the relation and the subject.
std::string key(const vorn::Message &created);

// One direct select of the author's messages like the one the insert carried, stored after
// the bound; should the read show more than one, the first stored after the bound.
Lookup find(const vorn::Message &created, const Bound &bound);

// Before the message is asked for: an earlier try of the same message whose outcome is still
// unknown, made from any window of the session, looked for after that try's bound. Held No
// when there is none, or when the read shows that the server never stored it.
Lookup findEarlier(const vorn::Message &created);

// After an insert whose reply was lost: find, and the message remembered for the session when
// the read fails too.
Lookup findLost(const vorn::Message &created, const Bound &bound);

// What to tell the user when the insert failed with the code: a refusal, a server that was
// not reached, or (after find) a lost reply with what the read showed.
QString failureText(common::Ercode failure, const Lookup &lookup = Lookup());

// What to tell the user when the bound could not be read and nothing was sent.
QString unsentText(const Bound &bound);

}  // namespace CreatedMessage
