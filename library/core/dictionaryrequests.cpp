/*
 * Builds the select for one user's dictionary rows: a table, four columns, a user condition and an
 * order by word.
 */
#include "dictionaryrequests.h"

#include "sqltext.h"

SelectDictionaryRequest selectDictionaryWordsOf(std::uint32_t userId) {
  SelectDictionaryRequest request;
  request.add_table_name("vorn_dictionary");
  DictionaryColumns *columns = request.mutable_dictionary_columns();
  columns->set_dictionary_user_id("dictionary_user_id");
  columns->set_dictionary_word("dictionary_word");
  columns->set_dictionary_definition("dictionary_definition");
  columns->set_dictionary_access("dictionary_access");
  // For user 7 the clause reads "dictionary_user_id = 7".
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment("%1% = %2%", "dictionary_user_id", formatInteger(userId)));
  request.mutable_sql_clauses()->add_order_by_clause("dictionary_word");
  return request;
}
