#pragma once

#include "network/buscodes.h"

#include "document.pb.h"
#include "users.pb.h"

#include <cstdint>

// What a recipient dialog changed in one field: the users chosen who were not recipients, and
// the recipients no longer chosen, each in ascending user id. Users are the same recipient
// when their ids are equal; users chosen and already there change nothing.
struct RecipientChanges {
  Users added;
  Users removed;
};

RecipientChanges recipientChanges(const Users &chosen, const Users &current);

// The recipients of the message, in any field, who hold no key at all for the document. A read
// that fails or is refused gives no users and its code in failure (NoEr otherwise): it is never
// an answer that nobody lacks a key.
Users selectUsersLackingDocumentKey(std::uint32_t messageId, std::uint32_t documentId, common::Ercode *failure);

// The recipients of the message who hold a key for the document that cannot open it any more:
// switched off, past its expiration date, without the view permission, or unreadable. Keys
// outside their months, days or hours, or whose session ran out, still count: they open again
// by themselves. The users carry the id and names the keys name. A failed read as above.
Users selectUsersHoldingUnusableDocumentKey(std::uint32_t messageId, const Document &document, common::Ercode *failure);
