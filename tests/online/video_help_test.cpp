/*
 * Tests video help: the binary data file that lists help videos with their sizes, the text of the
 * request mail, and the web parts that refresh the data file and download videos into a local
 * cache. BuildVideoFileData produces well-formed files, which tests then damage or serve through a
 * Python HTTP server; side files named after a served file (.status, .cut, .stall) shape the
 * server's answer. VideoWebTest points WebSiteUrl at that server and LXDataFilePath at a local
 * temp folder, and gives the refresh a clock that reads its now field. Errors reach the user as
 * ScriptedPrompts messages or in a captured log.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <climits>

#include "base/log.h"
#include "online/video_help.h"
#include "platform/paths.h"
#include "scripted_prompts.h"
#include "storage/settings_store.h"
#include "temp_dir.h"
#include "test_servers.h"

namespace lx {
namespace {

using test::TempDir;

std::vector<VideoEntry> Entries(int n) {
  std::vector<VideoEntry> entries;
  // Entry i gets a distinct name and size 1000 + i, so entry 99 is Lorvexandrin40_Video99.flv with
  // size 1099.
  for (int i = 0; i < n; ++i) entries.push_back({"Lorvexandrin40_Video" + std::to_string(i) + ".flv", 1000 + i});
  return entries;
}

// A file that lists 120 entries loads with count 120 as written, but only the first 100 entries
// are kept. Index 100 gives the text "Illegal VHF Index" and size -1, and a good file shows no
// message.
TEST(VideoData, KeepsTheFirstHundredAndTheCountAsRead) {
  TempDir dir;
  test::WriteFile(dir.File("data.lxd"), BuildVideoFileData(Entries(120)));
  VideoTable table;
  test::ScriptedPrompts prompts;
  ASSERT_TRUE(LoadVideoFileData(dir.File("data.lxd"), table, &prompts));
  EXPECT_EQ(table.count, 120);
  EXPECT_EQ(table.entries.size(), 100u);
  EXPECT_EQ(table.GetVHFName(99), "Lorvexandrin40_Video99.flv");
  EXPECT_EQ(table.GetVHFSize(99), 1099);
  EXPECT_EQ(table.GetVHFName(100), "Illegal VHF Index");
  EXPECT_EQ(table.GetVHFSize(100), -1);
  EXPECT_TRUE(prompts.messages.empty());

  // Names of 255 bytes and more use the longer length prefix.
  std::string longName(300, 'v');
  VideoTable longTable;
  ASSERT_EQ(ParseVideoFileData(BuildVideoFileData({{longName, 7}}), longTable), VideoDataStatus::Ok);
  EXPECT_EQ(longTable.GetVHFName(0), longName);
}

TEST(VideoData, ForeignDamagedAndMissingFiles) {
  TempDir dir;
  std::string good = BuildVideoFileData(Entries(3));
  std::string foreign = good;
  // Changing byte 5 breaks the signature, which the expected message confirms.
  foreign[5] = 'X';
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"foreign", foreign, "Invalid Signature of Lorvexandrin Video Data File !!! Unable to Load Data ..."},
      {"truncated", good.substr(0, good.size() - 2),
       "Damaged Lorvexandrin Video Data File !!! Unable to Load Data ..."},
      {"empty", "", "Invalid Signature of Lorvexandrin Video Data File !!! Unable to Load Data ..."},
  };
  // Each bad file must leave the table empty and show exactly one message. A truncated file passes
  // the signature check and is reported as damaged; an empty one fails the signature.
  for (const auto& c : cases) {
    test::WriteFile(dir.File(c.name), c.bytes);
    VideoTable table;
    test::ScriptedPrompts prompts;
    EXPECT_FALSE(LoadVideoFileData(dir.File(c.name), table, &prompts)) << c.name;
    EXPECT_EQ(table.count, 0) << c.name;
    EXPECT_TRUE(table.entries.empty()) << c.name;
    ASSERT_EQ(prompts.messages.size(), 1u) << c.name;
    EXPECT_NE(prompts.messages[0].find(c.message), std::string::npos) << prompts.messages[0];
  }
  VideoTable table;
  test::ScriptedPrompts prompts;
  // A missing file fails without any message.
  EXPECT_FALSE(LoadVideoFileData(dir.File("missing"), table, &prompts));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST(VideoData, RequestMailText) {
  // The subject and body carry program version 4.1 and the given local time.
  MailText mail = ComposeVideoRequestMail("Ada", "Lovelace", "ada@example.org", "Lorvexandrin40_EditMask.flv",
                                          *MakeLocalTime(2021, 3, 5, 14, 7, 9));
  EXPECT_EQ(mail.subject, "Quorin Lorvexandrin 4.1 - Request VH File: Lorvexandrin40_EditMask.flv");
  EXPECT_EQ(mail.body,
            "Quorin VHF Request\r\nDate of Mail: 2021-03-05 14:07:09\r\nFrom: Ada Lovelace\r\n"
            "Mail: ada@example.org\r\nApplication: Lorvexandrin 4.1\r\nVHF: Lorvexandrin40_EditMask.flv\r\n");
  // The total is left out of the progress text when it is -1.
  EXPECT_EQ(VideoProgressText(10, -1), "10 bytes Loaded");
  EXPECT_EQ(VideoProgressText(10, 20), "10 bytes on 20 bytes Loaded");
}

class VideoWebTest : public testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<test::ChildServer>(std::vector<std::string>{
        test::ScriptPath("http_server.py"), "--root", web.Path(), "--log", web.File("requests.log")});
    // The site URL ends in a slash; files are fetched below it under
    // applications/lorvexandrin/visualhelp/.
    settings.SetText("WebSiteUrl", "http://127.0.0.1:" + std::to_string(server->Port()) + "/");
    settings.SetText("LXDataFilePath", local.File("Lorvexandrin.lxd"));
    options.http.connectTimeoutMs = 2000;
    options.http.totalTimeoutMs = 4000;
    options.http.stallTimeoutMs = 1000;
    // Reads the fixture's now on each call, so a test moves time by changing that field.
    options.now = [this] { return now; };
  }

  std::string WebFile(const std::string& name) { return web.File("applications/lorvexandrin/visualhelp/" + name); }
  size_t Requests() {
    if (!FileExists(web.File("requests.log"))) return 0;
    std::string log = test::ReadFile(web.File("requests.log"));
    return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
  }

  TempDir web{"lx-web"};
  TempDir local{"lx-local"};
  TempDir config{"lx-config"};
  SettingsStore settings{config.Path()};
  test::ScriptedPrompts prompts;
  VideoHelpOptions options;
  TimeT now = 1700000000;
  std::unique_ptr<test::ChildServer> server;
};

// A refresh waits a full day (86400 s) after LastGetVideoDataTime. One second short, it returns
// false, keeps the local file's 2 entries and makes no request. At exactly a day, it fetches,
// loads the 5 remote entries, stores the time and overwrites the local file.
TEST_F(VideoWebTest, RefreshAtMostOnceADay) {
  test::WriteFile(local.File("Lorvexandrin.lxd"), BuildVideoFileData(Entries(2)));
  test::WriteFile(WebFile("Lorvexandrin.lxd"), BuildVideoFileData(Entries(5)));
  VideoTable table;

  settings.SetNumber("LastGetVideoDataTime", static_cast<std::uint32_t>(now - 86399));
  EXPECT_FALSE(RefreshVideoData(settings, table, &prompts, options));
  EXPECT_EQ(table.count, 2);  // the local file is still loaded
  EXPECT_EQ(Requests(), 0u);

  settings.SetNumber("LastGetVideoDataTime", static_cast<std::uint32_t>(now - 86400));
  EXPECT_TRUE(RefreshVideoData(settings, table, &prompts, options));
  EXPECT_EQ(table.count, 5);
  EXPECT_EQ(Requests(), 1u);
  EXPECT_EQ(settings.FindNumber("LastGetVideoDataTime").value_or(0), static_cast<std::uint32_t>(now));
  EXPECT_EQ(test::ReadFile(local.File("Lorvexandrin.lxd")), BuildVideoFileData(Entries(5)));
}

// Four bad answers: an error status, a file that is not video data, a good file with 20000 extra
// bytes, and a transfer cut after 20 bytes. In each case the refresh returns true, the table holds
// the 2 local entries, and the local file keeps its bytes.
TEST_F(VideoWebTest, BadAnswersNeverReplaceTheLocalFile) {
  std::string good = BuildVideoFileData(Entries(2));
  test::WriteFile(local.File("Lorvexandrin.lxd"), good);
  struct Case {
    const char* name;
    std::function<void()> setUp;
  } cases[] = {
      {"error page", [&] { test::WriteFile(WebFile("Lorvexandrin.lxd.status"), "404"); }},
      {"foreign file", [&] { test::WriteFile(WebFile("Lorvexandrin.lxd"), "<html>not a data file</html>"); }},
      {"too long",
       [&] { test::WriteFile(WebFile("Lorvexandrin.lxd"), BuildVideoFileData(Entries(2)) + std::string(20000, 'x')); }},
      {"cut short",
       [&] {
         test::WriteFile(WebFile("Lorvexandrin.lxd"), BuildVideoFileData(Entries(9)));
         test::WriteFile(WebFile("Lorvexandrin.lxd.cut"), "20");
       }},
  };
  for (const auto& c : cases) {
    // Removes the previous case's side files, so each case shapes only its own answer.
    std::remove(WebFile("Lorvexandrin.lxd.status").c_str());
    std::remove(WebFile("Lorvexandrin.lxd.cut").c_str());
    c.setUp();
    // Moving on a day makes each case due for a refresh.
    now += 86400;
    VideoTable table;
    EXPECT_TRUE(RefreshVideoData(settings, table, &prompts, options)) << c.name;
    EXPECT_EQ(table.count, 2) << c.name;
    EXPECT_EQ(test::ReadFile(local.File("Lorvexandrin.lxd")), good) << c.name;
    // The attempt counts: the next one waits a day.
    EXPECT_EQ(settings.FindNumber("LastGetVideoDataTime").value_or(0), static_cast<std::uint32_t>(now)) << c.name;
  }
}

// Without WebSiteUrl, the refresh logs the missing setting and stores no time, and a download
// shows one prompt that names it.
TEST_F(VideoWebTest, MissingWebSiteSaysSo) {
  settings.SetText("WebSiteUrl", "");
  CapturingLogSink log;
  ScopedLogSink attach(log);
  VideoTable table;
  EXPECT_FALSE(RefreshVideoData(settings, table, &prompts, options));
  EXPECT_TRUE(log.Contains("WebSiteUrl"));
  EXPECT_FALSE(settings.FindNumber("LastGetVideoDataTime"));
  std::string path;
  EXPECT_FALSE(DownloadVideo(settings, table, "Lorvexandrin40_EditMask.flv", &prompts, {}, options.http, path));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_NE(prompts.messages[0].find("WebSiteUrl"), std::string::npos);
}

// A video counts as cached when a file of its listed size exists in the VisualHelp folder beside
// the data file. A download cut after 1000 bytes leaves its partial file, which is not cached. The
// next download fetches it in full, reports progress up to the full size, and leaves it cached.
TEST_F(VideoWebTest, DownloadCacheAndRefetchOfAnInterruptedFile) {
  const std::string name = "Lorvexandrin40_EditMask.flv";
  const std::string video(300000, 'v');
  test::WriteFile(WebFile(name), video);
  VideoTable table;
  ASSERT_EQ(ParseVideoFileData(BuildVideoFileData({{name, static_cast<int>(video.size())}}), table),
            VideoDataStatus::Ok);
  // The cache folder is derived from the data file's folder, not from any setting.
  std::string cache = VideoCacheFolder(local.File("Lorvexandrin.lxd"));
  EXPECT_EQ(cache, local.Slash() + "VisualHelp/");
  EXPECT_FALSE(IsVideoCached(table, cache, name));

  // Interrupted: the partial file stays and does not count as cached.
  test::WriteFile(WebFile(name + ".cut"), "1000");
  CapturingLogSink log;
  ScopedLogSink attach(log);
  std::string path;
  EXPECT_FALSE(DownloadVideo(settings, table, name, &prompts, {}, options.http, path));
  EXPECT_EQ(path, cache + name);
  EXPECT_TRUE(log.Contains("File " + name + " Not in Local Cache. Loading File from Web Site 127.0.0.1..."));
  EXPECT_TRUE(FileExists(path));
  EXPECT_LT(test::ReadFile(path).size(), video.size());
  EXPECT_FALSE(IsVideoCached(table, cache, name));

  std::remove(WebFile(name + ".cut").c_str());
  // The progress callback keeps only its latest values, so after the download they show the final
  // byte count and total.
  std::uint64_t lastLoaded = 0;
  std::int64_t lastTotal = 0;
  EXPECT_TRUE(DownloadVideo(
      settings, table, name, &prompts,
      [&](std::uint64_t loaded, std::int64_t total) {
        lastLoaded = loaded;
        lastTotal = total;
      },
      options.http, path));
  EXPECT_EQ(lastLoaded, video.size());
  EXPECT_EQ(lastTotal, static_cast<std::int64_t>(video.size()));
  EXPECT_TRUE(IsVideoCached(table, cache, name));

  // One byte less than listed: no longer cached.
  test::WriteFile(path, video.substr(1));
  // A size check decides cached state; the content is not examined.
  EXPECT_FALSE(IsVideoCached(table, cache, name));
  // A name that is not in the table is never cached, even with its size unknown.
  EXPECT_FALSE(IsVideoCached(table, cache, "Lorvexandrin40_Unlisted.flv"));
}

// Each error status maps to a fixed message, 503 gets a generic one, and no file is left at the
// cache path.
TEST_F(VideoWebTest, HttpStatusMessagesAndStalls) {
  VideoTable table;
  std::string path;
  struct Case {
    const char* status;
    const char* message;
  } cases[] = {
      {"401", "Not Authorized to Download Visual Help File - Error 401 - Please Contact Quorin"},
      {"404", "No Such Visual Help File - Error 404 - Please Contact Quorin"},
      {"500", "Internal Server Error - Error 500 - Please Contact Quorin"},
      {"503", "Unhandled Error in GetInternetHandle - Please Contact Quorin"},
  };
  for (const auto& c : cases) {
    prompts.messages.clear();
    test::WriteFile(WebFile("Video.flv.status"), c.status);
    EXPECT_FALSE(DownloadVideo(settings, table, "Video.flv", &prompts, {}, options.http, path));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], c.message);
    EXPECT_FALSE(FileExists(path)) << c.status;  // an error page never lands in the cache
  }

  test::WriteFile(WebFile("Slow.flv"), "x");
  test::WriteFile(WebFile("Slow.flv.stall"), "");
  // The server holds the connection for a minute: the stall time ends the transfer.
  EXPECT_FALSE(DownloadVideo(settings, table, "Slow.flv", &prompts, {}, options.http, path));

  // A user who cancels: a stalled transfer ends on the flag, not on its time-outs.
  std::atomic<bool> cancel{false};
  // Copies the download options, turns off the total timeout and raises the stall time to a
  // minute, so only the cancel flag can end this fetch within the test.
  HttpOptions cancellable = options.http;
  cancellable.stallTimeoutMs = 60000;
  cancellable.totalTimeoutMs = 0;
  cancellable.cancel = &cancel;
  // The user cancels once the server has the request (it logs it before it
  // answers): its log file closed after writing tells so.
  const int requestLogged = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(inotify_add_watch(requestLogged, web.File("requests.log").c_str(), IN_CLOSE_WRITE), 0);
  // Blocks until inotify reports that the log was closed after writing, then sets the flag. A
  // failed read also sets it after recording a failure, so the fetch ends either way.
  std::thread user([&cancel, requestLogged] {
    // Room for one event carrying the longest possible name.
    alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
    if (read(requestLogged, event, sizeof event) <= 0) ADD_FAILURE() << "no request logged";
    cancel = true;
  });
  HttpResult cancelled = HttpFetch(JoinUrl(settings.GetText("WebSiteUrl"),
                                           "applications/lorvexandrin/visualhelp/"
                                           "Slow.flv"),
                                   cancellable, [](long, const char*, size_t) { return true; });
  user.join();
  close(requestLogged);
  EXPECT_TRUE(cancelled.cancelled);
  // A cancelled fetch also reports a nonzero error.
  EXPECT_NE(cancelled.error, 0);

  prompts.messages.clear();
  // A name containing .. is refused with one message, and nothing is written outside the cache
  // folder.
  EXPECT_FALSE(DownloadVideo(settings, table, "../escape.flv", &prompts, {}, options.http, path));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_FALSE(FileExists(local.File("escape.flv")));

  // Nobody listens on port 1, so the connection fails.
  settings.SetText("WebSiteUrl", "http://127.0.0.1:1/");
  prompts.messages.clear();
  EXPECT_FALSE(DownloadVideo(settings, table, "Video.flv", &prompts, {}, options.http, path));
  ASSERT_EQ(prompts.messages.size(), 1u);
  // rfind from position 0 checks for a prefix: the message must start with the full URL and error
  // 7, while the reason text that follows is not fixed.
  EXPECT_EQ(prompts.messages[0].rfind("Error Opening Internet File http://127.0.0.1:1/applications/lorvexandrin/"
                                      "visualhelp/Video.flv - Error: 7 - Reason: ",
                                      0),
            0u);
}

}  // namespace
}  // namespace lx
