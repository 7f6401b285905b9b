/*
 * Lets the user pick a file from a folder shown in a window, walking through subfolders and ".."
 * until a file is chosen or the list is left. One Listing holds the current folder; each turn of
 * the loop builds a new list over it, and the pick either returns a result or replaces the
 * Listing. Names are appended to folder strings directly, so a folder must be empty or end in "/".
 */
#include "widgets/dir_pick.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dos/dos.h"
#include "widgets/shortened_path.h"

namespace platform {

namespace {

struct Listing {
  std::string directory;
  std::vector<dos::FoundEntry> entries;
  bool readable = true;
};

// The folder above, worked out from the names alone: "." and empty names
// go, ".." takes the name before it away, and above the root is the root.
// The current folder is the empty name.
std::string parentOf(const std::string& directory) {
  // Tested before "/.." is added: the empty name becomes "/.." and would otherwise pass for an
  // absolute path. Thus "" gives "../", "a/b/" gives "a/", "a/" gives "" and "/" stays "/".
  const bool absolute = directory.starts_with('/');
  const std::string path = directory + "/..";
  std::vector<std::string> names;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    if (name != "..") {
      names.push_back(std::move(name));
    } else if (!names.empty() && names.back() != "..") {
      names.pop_back();
    } else if (!absolute) {
      // A relative path with no name left to take away keeps its "..", so "../" goes up to
      // "../../".
      names.push_back(std::move(name));
    }
  }
  std::string up = absolute ? "/" : "";
  for (const std::string& name : names) up += name + "/";
  return up;
}

bool isRoot(const std::string& directory) { return directory == "/"; }

Listing listDirectory(const std::string& directory, const std::string& pattern) {
  Listing listing{directory, {}, true};
  dos::SearchOptions options;
  options.withDirectories = true;
  options.matchDirectories = false;
  listing.entries = dos::findFiles(directory + pattern, options);
  // The error has to be read here, before the lines below overwrite it.
  if (dos::pending().dosError == dos::code::PathNotFound) {
    listing.readable = false;
    return listing;
  }
  bool anyFile = std::any_of(listing.entries.begin(), listing.entries.end(),
                             [](const dos::FoundEntry& e) { return !e.isDirectory; });
  // Folders don't count as matches: one holding only subfolders still leaves NoMoreFiles, though
  // its entries can be shown.
  dos::pending().dosError = anyFile ? 0 : dos::code::NoMoreFiles;
  if (!isRoot(directory)) listing.entries.insert(listing.entries.begin(), {"..", true});
  return listing;
}

std::string entryText(const dos::FoundEntry& entry, int nameColumn) {
  if (!entry.isDirectory) return entry.name;
  std::string text = entry.name;
  // Only pads; a name longer than the column stays whole and pushes its mark to the right.
  if (int(text.size()) < nameColumn) text.resize(std::size_t(nameColumn), ' ');
  return text + " <dir>";
}

}  // namespace

DirPickResult pickFromDirectory(Screen& screen, WindowStack& windows, const std::string& mask,
                                const DirPickSpec& spec, const InputHooks& input) {
  if (!spec.rect.valid() || spec.rect.width() < 3 || spec.rect.height() < 3)
    return DirPickResult{dos::code::NotEnoughMemory, {}};
  const std::string pattern = dos::nameOf(mask).empty() ? "*.*" : dos::nameOf(mask);
  Listing listing = listDirectory(dos::directoryOf(mask), pattern);
  if (!listing.readable) return DirPickResult{dos::code::PathNotFound, {}};
  for (;;) {
    int longest = 0;
    for (const auto& e : listing.entries) longest = std::max(longest, int(e.name.size()));
    // Takes off 2 columns for the frame and 6 for " <dir>": a width of 16 leaves 8, even if names
    // are longer.
    int nameColumn = std::min(std::max(longest, 12), std::max(0, spec.rect.width() - 2 - 6));
    // Items count from 1, entries from 0. The callbacks refer to listing itself, so it may change
    // only once the list has run.
    PickList list(screen, windows, int(listing.entries.size()), [&](int item) {
      return entryText(listing.entries[std::size_t(item - 1)], nameColumn);
    });
    list.input = input;
    list.setExitKeys(spec.exitKeys);
    list.setAlternate([&](int item) { return listing.entries[std::size_t(item - 1)].isDirectory; });
    // A long folder keeps its end, the part the student moved into.
    PickWindowSpec window{spec.rect, spec.frame,
                          spec.header.empty() ? shortenedPath(listing.directory + pattern,
                                                              std::size_t(spec.rect.width() - 2))
                                              : spec.header,
                          spec.colours};
    PickResult picked = list.runInWindow(window, 1, 0);
    if (picked.key != key::Return) return DirPickResult{kDirPickEscaped, {}, picked.key};
    if (picked.current == 0) return DirPickResult{dos::code::NoMoreFiles, {}};
    const dos::FoundEntry& entry = listing.entries[std::size_t(picked.current - 1)];
    if (!entry.isDirectory) return DirPickResult{0, listing.directory + entry.name};
    std::string next =
        entry.name == ".." ? parentOf(listing.directory) : listing.directory + entry.name + "/";
    Listing moved = listDirectory(next, pattern);
    // An unreadable folder is dropped and the old listing is shown again.
    if (moved.readable) listing = std::move(moved);
  }
}

}  // namespace platform
