// Videos never reach the metadata library's video readers, which abort and
// spin on damaged files: damaged and mutated clips (made by ffmpeg, then cut,
// flipped, given impossible sizes or nested deep) must end quickly with a
// sensible result in the list, the details and the attribute grid. The work
// runs in child processes with a generous watchdog, so that a hang fails the
// test instead of blocking the run. AVI dates read as exiftool reads them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "imaging/date_taken.h"
#include "imaging/exif_access.h"
#include "imaging/exif_details.h"
#include "imaging/image_attributes.h"
#include "imaging/riff_date.h"
#include "imaging/video_date.h"
#include "imaging/video_stand_in.h"
#include "cli_runner.h"
#include "imaging/wall_clock.h"
#include "media_tools.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::ExiftoolDate;
using test::Have;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Far beyond what any case here needs: only a hang reaches it.
constexpr unsigned kWatchdogSeconds = 60;

struct ChildEnd {
  std::string out;  // what the child wrote to its standard output
  std::string how;  // empty when it exited 0; else how it ended
};

// Runs work in a child process whose standard output is collected; the
// watchdog alarm (kept across exec) ends a child that hangs.
ChildEnd RunInChild(const std::function<void()>& work) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {"", "no pipe"};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return {"", "no fork"};
  if (pid == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], 1);
    alarm(kWatchdogSeconds);
    work();
    std::fflush(nullptr);
    _exit(0);
  }
  close(pipeFds[1]);
  ChildEnd end;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) end.out.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status))
    end.how = WTERMSIG(status) == SIGALRM ? "hung (watchdog)" : "killed by signal " + std::to_string(WTERMSIG(status));
  else if (WEXITSTATUS(status) != 0)
    end.how = "exit status " + std::to_string(WEXITSTATUS(status));
  return end;
}

// The command-line program under the watchdog, its error output dropped.
ChildEnd RunCliWatched(std::vector<std::string> args) {
  return RunInChild([&] {
    std::FILE* null = std::freopen("/dev/null", "w", stderr);
    (void)null;
    std::string program = LX_CLI_PATH;
    std::vector<char*> argv{program.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  });
}

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void PutBe32(std::string& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}
void PutLe32(std::string& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
std::uint32_t Le32(const std::string& b, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

std::string RiffChunk(const std::string& id, const std::string& data) {
  std::string c = id + std::string(4, '\0') + data;
  PutLe32(c, 4, static_cast<std::uint32_t>(data.size()));
  if (data.size() % 2) c += '\0';
  return c;
}

// The clip with a JUNK chunk (found by its type, at or after from) replaced by
// payload and a smaller JUNK: nothing after it moves, so the clip stays whole.
std::string IntoJunk(const std::string& clip, size_t from, const std::string& payload) {
  const size_t at = clip.find("JUNK", from);
  if (at == std::string::npos) return {};
  const size_t total = 8 + Le32(clip, at + 4);
  if (total < payload.size() + 8) return {};
  const std::string rest = RiffChunk("JUNK", std::string(total - payload.size() - 8, '\0'));
  return clip.substr(0, at) + payload + rest + clip.substr(at + total);
}

// An AVI whose header list holds an IDIT chunk with this text.
std::string WithIdit(const std::string& avi, const std::string& text) {
  const size_t strl = avi.find("strl") - 8;  // the stream list's chunk
  const size_t strlEnd = strl + 8 + Le32(avi, strl + 4);  // the header list's JUNK follows it
  return IntoJunk(avi, strlEnd, RiffChunk("IDIT", text + "\n" + std::string(1, '\0')));
}

// An AVI with a top-level Pentax list whose maker notes hold Date and Time.
std::string WithPentaxNotes(const std::string& avi, int year, int month, int day, int h, int m, int s) {
  std::string ifd("\0\x02", 2);
  ifd += std::string("\0\x06\0\x07\0\0\0\x04", 8) + static_cast<char>(year >> 8) + static_cast<char>(year & 0xFF) +
         static_cast<char>(month) + static_cast<char>(day);
  ifd += std::string("\0\x07\0\x07\0\0\0\x03", 8) + static_cast<char>(h) + static_cast<char>(m) +
         static_cast<char>(s) + '\0';
  const std::string notes = std::string("PENTAX \0MM", 10) + ifd + std::string(4, '\0');
  const std::string list = RiffChunk("LIST", "hydt" + RiffChunk("hymn", notes));
  return IntoJunk(avi, avi.find("INFO"), list);
}

struct Clips {
  std::string mp4, mov, mkv, avi, aviIdit, aviPentax;
};

// The good clips every damage starts from; empty when ffmpeg is missing.
Clips MakeClips(const TempDir& dir) {
  Clips c;
  const std::string created = "creation_time=2024-10-27T01:30:00Z";
  if (!test::MakeClip(dir.File("c.mp4"), "mp4", created) || !test::MakeClip(dir.File("c.mov"), "mov", created) ||
      !test::MakeClip(dir.File("c.mkv"), "matroska", created) ||
      !test::MakeClip(dir.File("c.avi"), "avi", "date=2020-01-01"))
    return c;
  c.mp4 = ReadFile(dir.File("c.mp4"));
  c.mov = ReadFile(dir.File("c.mov"));
  c.mkv = ReadFile(dir.File("c.mkv"));
  c.avi = ReadFile(dir.File("c.avi"));
  c.aviIdit = WithIdit(c.avi, "SAT JUL 14 09:12:30 2024");
  c.aviPentax = WithPentaxNotes(c.avi, 2011, 5, 17, 13, 45, 7);
  return c;
}

// The date column of the file's row.
std::string ListText(const std::string& path) {
  OpenedPhoto photo = OpenPhoto(path);
  CRenameFileData row;
  ReadExifData(&photo, row);
  return FormatExifDateText(row);
}

std::string DateText(const std::optional<VideoDate>& date) {
  if (!date) return "none";
  return std::to_string(static_cast<int>(date->clock)) + " " + std::to_string(date->utc) + " " +
         FormatFieldsText(date->fields);
}

struct Damaged {
  std::string name;
  std::string bytes;
  std::string good;  // the dates the good clip holds: a damaged one gives one of them or none (empty: any date)
};

size_t Find(const std::string& bytes, const std::string& what) {
  const size_t at = bytes.find(what);
  return at == std::string::npos ? 0 : at;
}

std::vector<Damaged> DamagedClips(const Clips& c) {
  std::vector<Damaged> all;
  const std::string movie = "27-10-2024 02-30-00", matroska = "27-10-2024 01-30-00";
  const std::string avi = "14-07-2024 09-12-30 or the INFO list's 01-01-2020 00-00-00";
  const struct {
    const char* ext;
    const std::string* bytes;
    std::string good;
  } bases[] = {{"mp4", &c.mp4, movie}, {"mov", &c.mov, movie}, {"mkv", &c.mkv, matroska}, {"avi", &c.aviIdit, avi}};
  for (const auto& base : bases) {
    const std::string& b = *base.bytes;
    auto add = [&](const std::string& what, std::string bytes) {
      all.push_back({std::string(what) + "." + base.ext, std::move(bytes), base.good});
    };
    for (size_t cut : {size_t{12}, size_t{40}, size_t{100}, b.size() / 2, b.size() - 1})
      add("cut-" + std::to_string(cut), b.substr(0, cut));
    std::string flipped = b;  // past the signature, so that it is still taken for a video
    for (size_t i = 16; i < flipped.size(); i += 7) flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
    all.push_back({std::string("flipped.") + base.ext, flipped, ""});
  }
  // Box, element and chunk sizes of 0, huge, smaller than a header, or
  // pointing back (a 64-bit box size of 0 would not move the walk forward).
  auto movieSizes = [&](const std::string& b, const char* ext) {
    for (const char* box : {"moov", "mvhd", "ftyp", "mdat"}) {
      const size_t at = Find(b, box);
      if (at < 4) continue;
      for (std::uint32_t size : {0u, 1u, 7u, 0xFFFFFFFFu}) {
        std::string d = b;
        PutBe32(d, at - 4, size);
        all.push_back({std::string(box) + "-size-" + std::to_string(size) + "." + ext, d, movie});
      }
    }
  };
  movieSizes(c.mp4, "mp4");
  movieSizes(c.mov, "mov");
  for (const char* list : {"hdrl", "strl", "movi", "INFO"}) {
    const size_t at = Find(c.aviIdit, list);
    for (std::uint32_t size : {0u, 3u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      std::string d = c.aviIdit;
      PutLe32(d, at - 4, size);
      all.push_back({std::string(list) + "-size-" + std::to_string(size) + ".avi", d, avi});
    }
  }
  for (std::uint32_t size : {0u, 0xFFFFFFFFu}) {
    std::string d = c.aviIdit;
    PutLe32(d, 4, size);
    all.push_back({"riff-size-" + std::to_string(size) + ".avi", d, avi});
  }
  for (const std::string& id : {std::string("\x18\x53\x80\x67"), std::string("\x15\x49\xA9\x66")}) {
    const size_t at = Find(c.mkv, id);
    for (const std::string& size : {std::string("\x80", 1), std::string("\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8),
                                   std::string("\x01\x7F\xFF\xFF\xFF\xFF\xFF\xFF", 8), std::string("\x00", 1)}) {
      std::string d = c.mkv;
      d.replace(at + 4, size.size(), size);
      all.push_back({"element-" + std::to_string(at) + "-size-" + std::to_string(all.size()) + ".mkv", d, matroska});
    }
  }
  // Deep nesting, where a reader that recurses would run out of stack.
  std::string movieNest = c.mp4.substr(0, Find(c.mp4, "moov") - 4);
  std::string riffNest = "RIFF\xFF\xFF\xFF\x7F" "AVI ";
  std::string ebmlNest = c.mkv.substr(0, Find(c.mkv, "\x18\x53\x80\x67"));
  for (int i = 0; i < 100000; ++i) {
    movieNest += std::string("\0\0\0\0moov", 8);
    riffNest += "LIST\xFF\xFF\xFF\x7Fhdrl";
    ebmlNest += "\x18\x53\x80\x67\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF";
  }
  all.push_back({"nested.mp4", movieNest, movie});
  all.push_back({"nested.avi", riffNest, avi});
  all.push_back({"nested.mkv", ebmlNest, matroska});
  // A damaged clip under a photo's name is still kept from the video readers.
  all.push_back({"matroska-cut.jpg", c.mkv.substr(0, 200), matroska});
  all.push_back({"avi-cut.heic", c.aviIdit.substr(0, 300), avi});
  all.push_back({"quicktime-cut.cr3", c.mov.substr(0, 200), movie});
  return all;
}

TEST(VideoContainers, DamagedClipsEndQuicklyWithASensibleResult) {
  if (!Have("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  TempDir dir;
  const Clips clips = MakeClips(dir);
  ASSERT_FALSE(clips.aviIdit.empty());
  const std::vector<Damaged> damaged = DamagedClips(clips);
  TempDir folder("lx-damaged-videos");
  for (const Damaged& d : damaged) WriteFile(folder.File(d.name), d.bytes);

  // In the program itself: the list's reading, the details and the attributes.
  const ChildEnd inProcess = RunInChild([&] {
    for (const Damaged& d : damaged) {
      const std::string path = folder.File(d.name);
      const std::string text = ListText(path);
      if (text != "Exif Date Not Available" && d.good.find(text) == std::string::npos && !d.good.empty())
        Print(d.name + ": list gives " + text + "\n");
      if (!ShowFileDetails(path).gridBuilt) Print(d.name + ": no details grid\n");
      const ImageAttributes attributes = FillImageAttributes(path, 0, 0, 0);
      if (!attributes.filled || attributes.grid.size() != 3) Print(d.name + ": no attribute grid\n");
    }
  });
  EXPECT_EQ(inProcess.how, "");
  EXPECT_EQ(inProcess.out, "");

  // And through the command line: the listing of the whole folder, and the grids of a few.
  const ChildEnd list = RunCliWatched({"list", "--filter", "*", "--mask", "%Y-%m-%d", folder.Path()});
  EXPECT_EQ(list.how, "");
  EXPECT_EQ(test::Lines(list.out).size(), damaged.size());
  for (const char* name : {"matroska-cut.jpg", "cut-100.avi", "nested.mp4", "moov-size-1.mov"}) {
    SCOPED_TRACE(name);
    for (const char* command : {"details", "attributes"}) {
      const ChildEnd grid = RunCliWatched({command, folder.File(name)});
      EXPECT_EQ(grid.how, "") << command;
      EXPECT_NE(grid.out.find("Not a JPEG File"), std::string::npos) << command << ": " << grid.out;
    }
  }
}

// Deterministic mutants of good clips through the reader (from a buffer and
// from a file) and the list's reading. LX_VIDEO_SEED picks another seed.
TEST(VideoContainers, MutantsNeverCrashOrHang) {
  if (!Have("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  TempDir dir;
  const Clips clips = MakeClips(dir);
  ASSERT_FALSE(clips.aviPentax.empty());
  const char* seedText = std::getenv("LX_VIDEO_SEED");
  const std::uint32_t seed = seedText ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10)) : 20241027u;
  SCOPED_TRACE("seed " + std::to_string(seed));
  const std::string* bases[] = {&clips.mp4, &clips.mov, &clips.mkv, &clips.aviIdit, &clips.aviPentax};
  constexpr int kMutants = 400;

  const ChildEnd end = RunInChild([&] {
    std::mt19937 random(seed);
    auto below = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
    const std::string path = dir.File("mutant.bin");
    for (int i = 0; i < kMutants; ++i) {
      std::string m = *bases[i % 5];
      for (int edits = 1 + static_cast<int>(below(4)); edits > 0 && !m.empty(); --edits) {
        // Mostly where the headers lie, sometimes anywhere.
        const size_t at = below(random() % 4 ? std::min<size_t>(m.size(), 600) : m.size());
        switch (below(5)) {
          case 0:
            m[at] = static_cast<char>(random());
            break;
          case 1: {  // a size field made absurd
            static const std::uint32_t kSizes[] = {0, 1, 7, 8, 0x7FFFFFFF, 0xFFFFFFFF};
            if (at + 4 <= m.size()) PutBe32(m, at, kSizes[below(6)]);
            break;
          }
          case 2:
            m.resize(at);
            break;
          case 3:  // a slice repeated, as a nesting or a loop would be
            m.insert(at, m.substr(at, below(64)));
            break;
          default:
            m.erase(at, below(64));
            break;
        }
      }
      const auto fromBuffer = ReadVideoDateFromBuffer(m);
      WriteFile(path, m);
      const auto fromFile = ReadVideoDate(path);
      if (DateText(fromBuffer) != DateText(fromFile))
        Print("mutant " + std::to_string(i) + ": buffer and file disagree\n");
      ListText(path);
    }
  });
  EXPECT_EQ(end.how, "") << "rerun with LX_VIDEO_SEED=" << seed;
  EXPECT_EQ(end.out, "");
}

TEST(VideoContainers, AviDatesReadAsExiftoolReadsThem) {
  if (!Have("ffmpeg") || !Have("exiftool")) GTEST_SKIP() << "ffmpeg or exiftool missing";
  TempDir dir;
  const Clips clips = MakeClips(dir);
  ASSERT_FALSE(clips.avi.empty());
  // The forms cameras write into IDIT; the clip's INFO date (2020) gives way to it.
  const struct {
    const char* idit;
    const char* expected;
  } cases[] = {
      {"SAT JUL 14 09:12:30 2024", "14-07-2024 09-12-30"}, {"Mon Mar 10 15:04:43 2003", "10-03-2003 15-04-43"},
      {"2024:07:14 09:12:30", "14-07-2024 09-12-30"},      {"2002-12-16  15:35:01", "16-12-2002 15-35-01"},
      {"2001/ 1/27  1:42PM", "27-01-2001 13-42-00"},       {"2005/11/28/ 09:19", "28-11-2005 09-19-00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.idit);
    const std::string path = dir.File("idit.avi");
    WriteFile(path, WithIdit(clips.avi, c.idit));
    EXPECT_EQ(ListText(path), c.expected);
    EXPECT_EQ(ListText(path), ExiftoolDate(path, "DateTimeOriginal"));
  }
  // Pentax clips keep the date in their maker notes.
  const std::string pentax = dir.File("pentax.avi");
  WriteFile(pentax, clips.aviPentax);
  EXPECT_EQ(ListText(pentax), "17-05-2011 13-45-07");
  EXPECT_EQ(test::RunCommand("exiftool -s3 -Pentax:Date -Pentax:Time '" + pentax + "'"), "2011:05:17\n13:45:07");
  // Without either, the INFO list's creation date.
  WriteFile(dir.File("info.avi"), clips.avi);
  EXPECT_EQ(ListText(dir.File("info.avi")), "01-01-2020 00-00-00");
  // A text no camera writes gives no date.
  EXPECT_FALSE(ParseRiffDateText("Sat Jul 14 2024"));
  EXPECT_FALSE(ParseRiffDateText("Camera 2024"));
}

TEST(VideoContainers, OnlyVideosAreKeptFromTheMetadataLibrary) {
  const std::string box = std::string("\0\0\0\x18", 4) + "ftyp";
  const struct {
    const char* name;
    std::string head;
    bool video;
  } cases[] = {
      {"MP4", box + "isom" + std::string(4, '\0') + "isommp42", true},
      {"QuickTime", box + "qt  " + std::string(4, '\0') + "qt  qt  ", true},
      {"3GP", box + "3gp5" + std::string(4, '\0') + "3gp5isom", true},
      {"old QuickTime", std::string("\0\0\0\x08wide", 8), true},
      {"HEIC", box + "heic" + std::string(4, '\0') + "mif1heic", false},
      {"AVIF", box + "avif" + std::string(4, '\0') + "mif1avif", false},
      {"CR3", box + "crx " + std::string(4, '\0') + "crx isom", false},
      {"Matroska", std::string("\x1A\x45\xDF\xA3\x9F\x42\x86\x81", 8), true},
      {"AVI", std::string("RIFF\0\0\0\0AVI LIST", 16), true},
      {"WAV", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(184, '\0'), true},  // the library's RIFF reader would take it
      {"WebP", std::string("RIFF\x24\0\0\0WEBPVP8 ", 16), false},
      {"ASF", std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16), true},
      {"TIFF", std::string("II*\0\x08\0\0\0", 8) + std::string(100, '\0'), false},
      {"too short for any type", std::string("II*\0", 4), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsVideoHead(c.head), c.video);
  }
}

// An MP4's XMP packet still gives its date, ahead of the movie header's.
TEST(VideoContainers, MovieXmpPacketStillCounts) {
  if (!Have("ffmpeg") || !Have("exiftool")) GTEST_SKIP() << "ffmpeg or exiftool missing";
  TempDir dir;
  const std::string path = dir.File("xmp.mp4");
  ASSERT_TRUE(test::MakeClip(path, "mp4", "creation_time=2024-10-27T01:30:00Z"));
  ASSERT_TRUE(test::RunCommand("exiftool -q -overwrite_original -XMP-xmp:CreateDate='2020:05:06 07:08:09' '" + path +
                               "'"));
  OpenedPhoto photo = OpenPhoto(path);
  CRenameFileData row;
  ReadExifData(&photo, row);
  EXPECT_TRUE(photo.video);
  EXPECT_EQ(row.ExifSource, ExifDateSource::Xmp);
  EXPECT_EQ(FormatExifDateText(row), "06-05-2020 07-08-09");
}

}  // namespace
}  // namespace lx
