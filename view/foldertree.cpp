/*
 * Walks up the chain of parent ids to tell whether one folder contains another.
 */
#include "foldertree.h"

#include <set>

namespace FolderTree {

bool liesWithin(std::uint32_t target, std::uint32_t folder, const ParentOf &parentOf) {
  std::set<std::uint32_t> visited;
  for (std::uint32_t current = target;;) {
    if (current == folder)
      return true;
    // Folders 3 and 5 naming each other as parent stop here on returning to 3.
    if (current == 0 || !visited.insert(current).second || !parentOf)
      return false;
    const std::optional<std::uint32_t> parent = parentOf(current);
    if (!parent)
      return false;
    current = *parent;
  }
}

}  // namespace FolderTree
