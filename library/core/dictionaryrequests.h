#pragma once

#include "selectdictionaryrequest.pb.h"

#include <cstdint>

// Requests about the personal dictionary words the server keeps for each user.

// Every column of the user's dictionary words, in word order.
SelectDictionaryRequest selectDictionaryWordsOf(std::uint32_t userId);
