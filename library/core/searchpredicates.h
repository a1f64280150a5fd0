#pragma once

// The predicate codes of a search criteria row: a row's predicate is its position in its
// subject's predicate list, so the same code means different predicates under different kinds.

// Predicates of a text subject (names, subjects).
enum class SearchTextPredicate : int { Equal = 0, NotEqual = 1, Like = 2, NotLike = 3 };
// Predicates of a content subject (bodies).
enum class SearchContentPredicate : int { Contains = 0 };
// Predicates of a date subject.
enum class SearchDatePredicate : int {
  Equal = 0,
  NotEqual = 1,
  LessThan = 2,
  GreaterThan = 3,
  LessThanOrEqual = 4,
  GreaterThanOrEqual = 5
};
