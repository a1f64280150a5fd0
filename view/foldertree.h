#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// What the client knows of the user's folder tree: the parent of each folder a window has
// listed. A folder moved into itself or beneath one of its own sub-folders would take its
// whole subtree out of reach of the home folder; the server refuses such a move, and the
// client refuses every one its listings show.
namespace FolderTree {

// The parent id of a listed folder, or nothing for a folder the window has not listed.
using ParentOf = std::function<std::optional<std::uint32_t>(std::uint32_t folderId)>;

// Whether target is the folder itself or lies beneath it, following parent ids upwards from
// target as parentOf knows them. The walk ends, with false, at the home folder (0), at a folder
// whose parent is not known, or where stale records would lead it round in a loop.
bool liesWithin(std::uint32_t target, std::uint32_t folder, const ParentOf &parentOf);

}  // namespace FolderTree
