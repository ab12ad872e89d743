// How long the rename view takes to list a folder of 300 photos of 12
// megapixels in each thumbnail mode: none, the embedded Exif thumbnail, and
// the picture at reduced scale with its orientation applied. Each iteration
// reads the folder again through the rename list and waits until every
// thumbnail is made, as the desktop program does. The camera-like folder is
// listed without the shared thumbnail cache, with it empty (the first listing)
// and with it filled (the second).
#include <benchmark/benchmark.h>

#include <algorithm>

#include <turbojpeg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <exiv2/exiv2.hpp>

#include "engine/engine.h"
#include "imaging/exif_access.h"
#include "masks/keyword_source.h"
#include "photo_factory.h"
#include "platform/text.h"
#include "rename/list/rename_list.h"
#include "scripted_prompts.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

#ifdef LX_BENCH_WITH_GUI
#include <QCoreApplication>

#include "rename_view/thumbnails.h"
#include "bench_main.h"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 300;

// 300 photos of 4000 x 3000 with a date taken, an orientation and an embedded thumbnail.
const std::string& PhotoFolder() {
  static lx::test::TempDir folder("lx-bench-thumbnails");
  static bool made = false;
  if (!made) {
    lx::test::PhotoSpec spec;
    spec.width = 4000;
    spec.height = 3000;
    spec.quality = 90;
    spec.embedThumbnail = true;
    for (int i = 0; i < kPhotos; ++i) {
      spec.dateTimeOriginal = lx::StrFormat("2021:06:01 10:%02d:%02d", i / 60, i % 60);
      spec.orientation = i % 4 == 0 ? 6 : 1;
      const std::string path = lx::StrFormat("%s/IMG_%04d.jpg", folder.Path().c_str(), i);
      if (i < 2)
        lx::test::WritePhoto(path, spec);
      else  // the pixels do not matter for the timing: copies of the first two
        fs::copy_file(lx::StrFormat("%s/IMG_%04d.jpg", folder.Path().c_str(), i % 2), path);
    }
    made = true;
  }
  return folder.Path();
}

// The same count of photos with grain on the gradient, so that their size
// (about 4 MB each) and decoding cost are those of a camera's JPEGs. No Exif.
const std::string& GrainyFolder() {
  static lx::test::TempDir folder("lx-bench-thumbnails-grain");
  static bool made = false;
  if (!made) {
    const int w = 4000, h = 3000;
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> grain(-10, 10);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        const int base[3] = {x * 255 / w, y * 255 / h, 128};
        for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(std::clamp(base[c] + grain(random), 0, 255));
      }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_420, 92, 0);
    for (int i = 0; i < kPhotos; ++i) {
      std::ofstream out(lx::StrFormat("%s/IMG_%04d.jpg", folder.Path().c_str(), i), std::ios::binary);
      out.write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    }
    tjFree(jpeg);
    tjDestroy(handle);
    made = true;
  }
  return folder.Path();
}

// 300 camera-like photos: 12 megapixels in 3:2 (4256 x 2832) with grain, a
// date taken, an orientation on every fourth, and the 160 x 120 Exif thumbnail
// cameras write, the 3:2 picture letterboxed between black bars.
const std::string& CameraFolder() {
  static lx::test::TempDir folder("lx-bench-thumbnails-camera");
  static bool made = false;
  if (!made) {
    const int w = 4256, h = 2832;
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        const int base[3] = {x * 255 / w, y * 255 / h, (x + y) * 127 / (w + h) + 64};
        for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(std::clamp(base[c] + grain(random), 0, 255));
      }
    // The thumbnail: the picture in 160 x 107 on a black 160 x 120 field.
    const int tw = 160, th = 120, content = 107, top = (th - content) / 2;
    std::vector<unsigned char> small(static_cast<size_t>(tw) * th * 3, 0);
    for (int y = 0; y < content; ++y)
      for (int x = 0; x < tw; ++x)
        for (int c = 0; c < 3; ++c)
          small[(static_cast<size_t>(y + top) * tw + x) * 3 + c] =
              rgb[(static_cast<size_t>(y * h / content) * w + x * w / tw) * 3 + c];
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_422, 95, 0);
    unsigned char* thumb = nullptr;
    unsigned long thumbSize = 0;
    tjCompress2(handle, small.data(), tw, 0, th, TJPF_RGB, &thumb, &thumbSize, TJSAMP_422, 85, 0);
    std::string variants[2];  // turned (orientation 6) and upright
    for (int variant = 0; variant < 2; ++variant) {
      auto image = Exiv2::ImageFactory::open(jpeg, static_cast<long>(size));
      Exiv2::ExifData exif;
      exif["Exif.Image.Make"] = "Camera";
      exif["Exif.Image.Orientation"] = static_cast<uint16_t>(variant == 0 ? 6 : 1);
      exif["Exif.Photo.DateTimeOriginal"] = "2021:06:01 10:00:00";
      exif["Exif.Photo.PixelXDimension"] = static_cast<uint32_t>(w);
      exif["Exif.Photo.PixelYDimension"] = static_cast<uint32_t>(h);
      Exiv2::ExifThumb(exif).setJpegThumbnail(thumb, static_cast<long>(thumbSize));
      image->setExifData(exif);
      image->writeMetadata();
      Exiv2::BasicIo& io = image->io();
      io.open();
      variants[variant].assign(reinterpret_cast<const char*>(io.mmap()), static_cast<size_t>(io.size()));
      io.munmap();
      io.close();
    }
    for (int i = 0; i < kPhotos; ++i) {
      const std::string& bytes = variants[i % 4 == 0 ? 0 : 1];
      std::ofstream out(lx::StrFormat("%s/IMG_%04d.jpg", folder.Path().c_str(), i), std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    tjFree(jpeg);
    tjFree(thumb);
    tjDestroy(handle);
    made = true;
  }
  return folder.Path();
}

// The benchmark's own $XDG_CACHE_HOME, so that the user's thumbnail cache is left alone.
const std::string& CacheHome() {
  static lx::test::TempDir folder("lx-bench-thumbnails-cache");
  return folder.Path();
}

void BM_ListFolder(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  // 0 no thumbnail cache, 1 an empty cache at each listing (the first time), 2 the cache filled (the second time).
  const int cache = static_cast<int>(state.range(2));
  const std::string folder = (kind == 2 ? CameraFolder() : kind == 1 ? GrainyFolder() : PhotoFolder()) + "/";
  lx::test::TempDir config("lx-bench-thumbnails-config");
  lx::SettingsStore settings(config.Path());
  lx::CLorvexandrinEngine engine(settings);
  lx::test::ScriptedPrompts prompts;
  lx::NoKeywordSource keywords;
  lx::RenameListModel list(engine, prompts, keywords);
  engine.UseFolderSource(folder);
  engine.SetRenamePath(folder);
  engine.SetSelectionFilter("*.jpg");
  list.SetMaskText("%Y-%m-%d %H-%M-%S");
#ifdef LX_BENCH_WITH_GUI
  lx::gui::ThumbnailMaker maker;
  list.onFileRead = [&](const lx::OpenedPhoto& photo, lx::RenameListRow& row, int) {
    if (mode == 0) return;
    maker.Submit(lx::gui::ThumbnailJobOfRead(photo, row.data.FilePath, mode, row.data.Orientation, cache != 0));
  };
#else
  if (mode != 0) {
    state.SkipWithError("thumbnails need the desktop program's library (LX_BUILD_GUI)");
    return;
  }
#endif
  int made = 0;
#ifdef LX_BENCH_WITH_GUI
  if (cache == 2) {  // the first listing fills the cache
    list.RequestReread();
    list.RefreshList(lx::RunList);
    maker.WaitForAll();
  }
#endif
  for (auto _ : state) {
#ifdef LX_BENCH_WITH_GUI
    if (cache == 1) {
      state.PauseTiming();
      fs::remove_all(CacheHome() + "/thumbnails");
      state.ResumeTiming();
    }
    maker.Clear();
#endif
    list.RequestReread();
    list.RefreshList(lx::RunList);
#ifdef LX_BENCH_WITH_GUI
    maker.WaitForAll();
    made = maker.Count();
#endif
  }
  if (list.RowCount() != kPhotos) state.SkipWithError("not every photo was listed");
  state.counters["rows"] = list.RowCount();
  state.counters["thumbnails"] = made;
  state.counters["MB_per_photo"] = static_cast<double>(fs::file_size(folder + "IMG_0000.jpg")) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ListFolder)
    ->ArgNames({"mode", "folder", "cache"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({0, 1, 0})
    ->Args({2, 1, 0})
    ->Args({0, 2, 0})
    ->Args({2, 2, 0})
    ->Args({2, 2, 1})
    ->Args({2, 2, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  lx::bench::UsePrivateUserFolders();
  setenv("XDG_CACHE_HOME", CacheHome().c_str(), 1);
#ifdef LX_BENCH_WITH_GUI
  QCoreApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
