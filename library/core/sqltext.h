#pragma once

#include <boost/format.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Building the text fragments of select requests. Fragments are made from positional
// templates ("%1% = %2%") filled with table and column names, SQL words and numbers; every
// value that comes from a user or a record enters a fragment only through sqlLiteral.

// The decimal text of an integer.
std::string formatInteger(std::int64_t value);
std::string formatInteger(std::uint64_t value);
inline std::string formatInteger(std::int32_t value) { return formatInteger(std::int64_t{value}); }
inline std::string formatInteger(std::uint32_t value) { return formatInteger(std::uint64_t{value}); }

// The decimal texts of the values in their order, joined by ", " (for "column IN (%1%)").
std::string formatIntegerList(const std::vector<std::uint32_t> &values);

// An SQL string literal: the text between single quotes, each inner single quote doubled.
std::string sqlLiteral(std::string_view text);

// Fills a positional template. The arguments are inserted as they are: pass names, SQL
// words, formatInteger() texts and sqlLiteral() texts, never raw outside text.
template <typename... Args>
std::string sqlFragment(const std::string &templateText, const Args &...args) {
  boost::format format(templateText);
  (format % ... % args);
  return format.str();
}

// An attribute of a security-descriptor column: "column..attribute".
std::string descriptorAttribute(const std::string &column, const std::string &attribute);

namespace Sql {
// The current time in UTC, as the server reads it.
constexpr const char *NowUtc = "CURRENT_TIMESTAMP - CURRENT_TIMEZONE";
// A column equal to a value: sqlFragment(EqualsTemplate, column, value).
constexpr const char *EqualsTemplate = "%1% = %2%";
}  // namespace Sql
