// The two halves of Live Photos in a folder, paired by Apple's content
// identifier when both carry one, so that a still and its movie stay together
// whatever their names (IMG_1234.HEIC with IMG_1234_HEVC.MOV, or after one of
// them was renamed), and a movie that only shares a still's name but carries
// another identifier is left alone. Halves without an identifier pair by name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lx {

struct LivePhotoPairs {
  std::unordered_map<std::string, std::string> partner;  // still -> movie and movie -> still, by name
  std::unordered_set<std::string> apart;                 // movies that pair with no still by name
  // Whether a still and a movie of the same pair title may pair by their names.
  bool NamesMayPair(const std::string& a, const std::string& b) const;
};

// The identifier of a file of the folder by its name; nullopt when it has none.
using ContentIdReader = std::function<std::optional<std::string>(const std::string& name)>;

// Pairs the folder's movies (.mov) that carry an identifier with the still
// (.heic, .heif, .jpg, .jpeg) that carries the same, a still of the same pair
// title first. Reads only the movies, and stills where a movie has an identifier.
LivePhotoPairs PairLivePhotos(const std::vector<std::string>& names, const ContentIdReader& read);

// Whether a name is a Live Photo's movie or still by its extension.
bool IsLivePhotoMovie(const std::string& name);
bool IsLivePhotoStill(const std::string& name);

}  // namespace lx
