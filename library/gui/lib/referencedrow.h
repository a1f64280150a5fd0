#pragma once

#include <string>

// Whether a refused deletion's reply (any reply record with an sql_diag_rec) says that
// something still refers to the row: SQL code -532 or state "23504". The console tells such a
// refusal in a box of its own.
template <class Reply>
bool refusedByReference(const std::string &replyBytes) {
  Reply reply;
  if (!reply.ParseFromString(replyBytes))
    return false;
  return reply.sql_diag_rec().sqlc() == -532 || reply.sql_diag_rec().sqls() == "23504";
}
