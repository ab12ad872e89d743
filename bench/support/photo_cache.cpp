#include "photo_cache.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "photo_factory.h"
#include "platform/text.h"

namespace lx::bench {

namespace fs = std::filesystem;

std::string CachedPhotoFolder(int count) {
  const fs::path folder = fs::path(LX_BENCH_PHOTO_CACHE) / std::to_string(count);
  const fs::path done = folder / ".complete";
  if (fs::exists(done)) return folder.string() + "/";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // One photo through the factory, then copies with the date taken written
  // over in place: each photo gets a name of its own, as a camera's would,
  // and writing Exif for every one would take longer than the reads timed.
  const std::string kSeedDate = "2021:06:01 00:00:00";
  const fs::path seedPath = folder / "seed.tmp";
  test::PhotoSpec spec;
  spec.width = 160;
  spec.height = 120;
  spec.dateTimeOriginal = kSeedDate;
  spec.orientation = 1;
  spec.exif = {{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "Canon EOS 80D"}};
  test::WritePhoto(seedPath.string(), spec);
  std::ifstream in(seedPath, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  fs::remove(seedPath);
  const size_t at = bytes.find(kSeedDate);
  if (at == std::string::npos) throw std::runtime_error("the seed photo has no date taken");
  for (int i = 0; i < count; ++i) {
    // One photo a minute from midnight on: 100,000 photos span about 70 days.
    const int minutes = i, day = 1 + minutes / 1440, hour = minutes / 60 % 24, minute = minutes % 60;
    const std::string date =
        StrFormat("2021:%02d:%02d %02d:%02d:00", 6 + (day - 1) / 30, 1 + (day - 1) % 30, hour, minute);
    bytes.replace(at, date.size(), date);
    std::ofstream(folder / StrFormat("IMG_%06d.jpg", i), std::ios::binary) << bytes;
  }
  std::ofstream(done) << count << '\n';
  return folder.string() + "/";
}

}  // namespace lx::bench
