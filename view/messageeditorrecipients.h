#pragma once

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

// The recipients of the message, in any field, who hold no key at all for the document (an
// expired or inactive key counts as one). Empty when the exchange fails.
Users selectUsersLackingDocumentKey(std::uint32_t messageId, std::uint32_t documentId);
