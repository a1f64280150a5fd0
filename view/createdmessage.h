#pragma once

#include "network/buscodes.h"

#include "message.pb.h"

#include <QString>

// A new message whose insert got no reply may be on the server all the same. Before anything
// is said, or the insert is sent again, the author's messages are read for it: the newest of
// the author's messages with the new one's folder, parent, relation and subject.
namespace CreatedMessage {

enum class Held { Yes, No, Unknown };

struct Lookup {
  Held held = Held::Unknown;
  vorn::Message message;                         // the stored message when held is Yes
  common::Ercode readFailure = common::UnsetEr;  // why the read failed when held is Unknown
};

// One direct select of the author's messages like the one the insert carried.
Lookup find(const vorn::Message &created);

// What to tell the user when the insert failed with the code: a refusal, a server that was
// not reached, or (after find) a lost reply with what the read showed.
QString failureText(common::Ercode failure, const Lookup &lookup = Lookup());

}  // namespace CreatedMessage
