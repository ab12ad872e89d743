/*
 * Pairs a folder's Live Photo stills and movies by content identifier, and records which pairs
 * name-based matching may still make. PairLivePhotos splits the names into stills grouped by title
 * and a list of movies. It then reads each movie's identifier and looks for the same identifier
 * first among stills of the movie's pair title, then among all stills. Matches go into partner in
 * both directions. A movie left unmatched goes into apart unless a same-title still has no
 * identifier. NamesMayPair answers from these two sets afterwards, and the reader is called at
 * most once per file.
 */
#include "rename/companions/companion_live_photos.h"

#include <map>

#include "platform/paths.h"
#include "platform/text.h"
#include "rename/companions/companion_names.h"

namespace lx {

bool IsLivePhotoMovie(const std::string& name) { return EqualsNoCaseAscii(SplitPath(name).ext, ".mov"); }

bool IsLivePhotoStill(const std::string& name) {
  const std::string ext = ToLowerAscii(SplitPath(name).ext);
  return ext == ".heic" || ext == ".heif" || ext == ".jpg" || ext == ".jpeg";
}

// Each argument is tried as the movie, and only a movie with a non-movie is judged; two movies or
// two stills fall through to true. A movie in apart never pairs by name, and a movie paired by
// identifier pairs only with its partner, so NamesMayPair("IMG_1.HEIC", "IMG_1.MOV") is false when
// IMG_1.MOV's partner is A.HEIC.
bool LivePhotoPairs::NamesMayPair(const std::string& a, const std::string& b) const {
  for (const std::string* movie : {&a, &b}) {
    const std::string& other = movie == &a ? b : a;
    if (!IsLivePhotoMovie(*movie) || IsLivePhotoMovie(other)) continue;
    if (apart.count(*movie)) return false;
    if (auto it = partner.find(*movie); it != partner.end()) return it->second == other;
  }
  return true;
}

LivePhotoPairs PairLivePhotos(const std::vector<std::string>& names, const ContentIdReader& read) {
  LivePhotoPairs pairs;
  std::map<std::string, std::vector<std::string>> stillsByTitle;
  std::vector<std::string> movies;
  for (const std::string& name : names) {
    if (IsLivePhotoStill(name))
      stillsByTitle[SplitPath(name).title].push_back(name);
    else if (IsLivePhotoMovie(name))
      movies.push_back(name);
  }
  // Without at least one movie and one still nothing can pair, and the reader is never called.
  if (movies.empty() || stillsByTitle.empty()) return pairs;

  std::unordered_map<std::string, std::optional<std::string>> ids;
  // Caches nullopt too, so a file without an identifier is not read again; references into an
  // unordered_map stay valid as later entries are added.
  auto idOf = [&](const std::string& name) -> const std::optional<std::string>& {
    auto it = ids.find(name);
    if (it == ids.end()) it = ids.emplace(name, read(name)).first;
    return it->second;
  };
  // Stills by identifier, read only once a movie's still of the same title does not match.
  std::unordered_map<std::string, std::vector<std::string>> stillsById;
  bool allStillsRead = false;
  auto stillWithId = [&](const std::string& id) -> std::string {
    if (!allStillsRead) {
      allStillsRead = true;
      for (const auto& [title, stills] : stillsByTitle)
        for (const std::string& still : stills)
          if (const auto& stillId = idOf(still)) stillsById[*stillId].push_back(still);
    }
    // Returns the first still with this identifier not yet taken by an earlier movie, else an
    // empty name.
    for (const std::string& still : stillsById[id])
      if (!pairs.partner.count(still)) return still;
    return {};
  };

  for (const std::string& movie : movies) {
    const std::optional<std::string> id = idOf(movie);
    // A movie without an identifier lands in neither partner nor apart, so NamesMayPair lets it
    // pair by name.
    if (!id) continue;  // pairs by name
    bool sameTitleWithoutId = false;
    std::string match;
    if (auto it = stillsByTitle.find(PairTitle(movie)); it != stillsByTitle.end())
      for (const std::string& still : it->second) {
        const auto& stillId = idOf(still);
        // A same-title still without an identifier keeps the movie free to pair with it by name.
        if (!stillId)
          sameTitleWithoutId = true;
        else if (*stillId == *id && !pairs.partner.count(still) && match.empty())
          match = still;
      }
    if (match.empty()) match = stillWithId(*id);
    if (!match.empty()) {
      pairs.partner[movie] = match;
      pairs.partner[match] = movie;
    } else if (!sameTitleWithoutId) {
      pairs.apart.insert(movie);
    }
  }
  return pairs;
}

}  // namespace lx
