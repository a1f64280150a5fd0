/*
 * Turns integers, id lists and text into the pieces that sqlFragment templates take as arguments.
 */
#include "sqltext.h"

std::string formatInteger(std::int64_t value) { return std::to_string(value); }

std::string formatInteger(std::uint64_t value) { return std::to_string(value); }

std::string formatIntegerList(const std::vector<std::uint32_t> &values) {
  std::string list;
  for (std::uint32_t value : values) {
    // The separator goes before each value but the first; an empty vector gives the empty text.
    if (!list.empty())
      list += ", ";
    list += formatInteger(value);
  }
  return list;
}

std::string sqlLiteral(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  for (char c : text) {
    // O'Neil becomes 'O''Neil', so the inner quote does not end the literal.
    if (c == '\'')
      quoted += '\'';
    quoted += c;
  }
  quoted += '\'';
  return quoted;
}

std::string descriptorAttribute(const std::string &column, const std::string &attribute) {
  return sqlFragment("%1%..%2%", column, attribute);
}
