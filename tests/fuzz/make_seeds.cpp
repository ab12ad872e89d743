// lx-fuzz-seeds DIR: writes the seed inputs of every fuzz target into
// DIR/<target>/, each made by our own writers (journal, settings store,
// archive strings, RTF builder), by the test suite's photo factory, or drawn
// here byte by byte (box trees, server replies). HEIC seeds come from
// heif-enc on a factory JPEG when heif-enc is installed.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <exiv2/exiv2.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/rich_text.h"
#include "online/base64.h"
#include "online/video_help.h"
#include "live_photo_factory.h"
#include "photo_factory.h"
#include "rename/journal/run_journal.h"
#include "storage/legacy_mask_file.h"
#include "storage/settings_catalogue.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using lx::test::TempDir;

// Output folder from the command line; main sets it before any seed function runs, and Seed builds
// every path on it.
std::string outRoot;

// Creates DIR/target when needed and writes the bytes under name in binary, replacing any file of
// that name; operator<< on a std::string writes its whole length, embedded NUL bytes included.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(outRoot + "/" + target);
  std::ofstream(outRoot + "/" + target + "/" + name, std::ios::binary) << bytes;
}

// Whole file in binary through its stream buffer, so every byte comes back as it was written.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lowest byte first: 3 gives the bytes 03 00 00 00, the order the archive and RIFF seeds below
// use.
std::string U32(std::uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}
// Highest byte first: 16 gives 00 00 00 10, the order of ISO media box sizes and mvhd fields.
std::string BigEndian32(std::uint32_t v) {
  std::string out;
  for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}
// An ISO media box: a big-endian size that counts its own 8-byte header (size plus four-letter
// type) and the payload, so an empty payload gives size 8.
std::string Box(const std::string& type, const std::string& payload) {
  return BigEndian32(static_cast<std::uint32_t>(8 + payload.size())) + type + payload;
}

// Each mask is its own seed, mask1 to mask8 in array order; the file holds the text without a
// terminating NUL.
void MaskSeeds() {
  const char* masks[] = {"%Y-%m-%d %H-%M-%S", "IMG_%C4 %FT", "%e%Y%m%d_%FL5%FR3", "%Kx %KA1 %K2 %KI",
                         "%j %a %b %p %%",    "%fY-%fm %xd", "%FE%FEU%FEL text",  "%C12%Ft%Fn"};
  int n = 0;
  for (const char* mask : masks) Seed("mask", "mask" + std::to_string(++n), mask);
}

// Builds the file through the real store in a temporary folder, so the seed has exactly the layout
// the store writes; only catalogue entries that have a default are set.
void SettingsSeeds() {
  TempDir root("lx-seed-settings");
  lx::SettingsStore store(root.Path());
  for (const lx::SettingDefinition& def : lx::SettingsCatalogue()) {
    if (!def.hasDefault) continue;
    if (def.type == lx::SettingType::Number)
      store.SetNumber(def.name, def.numberDefault);
    else
      store.SetText(def.name, lx::DefaultText(def));
  }
  // A value with a quote, a tab and a backslash, so the seed carries whatever escaping the store
  // gives to text values.
  store.SetText("RenamingMask", "%Y-%m-%d \"quoted\"\ttab\\back");
  // Read after every write above, so the seed holds all the values set.
  const std::string good = ReadFile(store.KeyFilePath(lx::kSettingsKey));
  Seed("settings", "defaults.conf", good);
  // The good lines, then a key and its value split over two lines, a line with no equals sign, a
  // CRLF ending and a line of raw non-text bytes before an empty value, so a first read has bad
  // lines to drop.
  Seed("settings", "damaged.conf", good + "PictureCounter\n= 12\nnot a line at all\r\n\x01\xff=\n");
}

// Records a real run in a temporary folder: each step is announced by Intent before the file
// operation and closed by Done or Failed after it, so the records follow the order of the real
// steps.
void JournalSeeds() {
  TempDir home("lx-seed-journal");
  // Set before the journal opens; it stays set for the rest of the process.
  setenv("XDG_STATE_HOME", home.Path().c_str(), 1);
  const std::string a = home.File("IMG_0001.JPG"), b = home.File("2024-07-14 09-12-30.JPG");
  // Only a gets a file; b is the name it ends up under.
  std::ofstream(a) << "photo";
  lx::JournalHeader header;
  header.sourcePath = home.Slash();
  header.renamePath = home.Slash() + "Backup/";
  header.mask = "%Y-%m-%d %H-%M-%S";
  header.version = "4.1";
  header.startTime = 1720941150;
  lx::RunJournal journal;
  // A nonzero result is an error; the exception reaches main, which prints it and exits with 1.
  if (journal.Open(header) != 0) throw std::runtime_error("cannot open a journal");
  int park = journal.Intent(lx::kStepPark, a, a + ".lx-park", 3, b);
  // a is moved to its .lx-park name between the park step's Intent and Done, and then renamed to b
  // the same way.
  fs::rename(a, a + ".lx-park");
  journal.Done(park, a + ".lx-park", true);
  int rename = journal.Intent(lx::kStepRename, a + ".lx-park", b, 4);
  fs::rename(a + ".lx-park", b);
  journal.Done(rename, b, true);
  // The copy is announced and then marked failed without any file being copied.
  int copy = journal.Intent(lx::kStepCopy, b, home.Slash() + "Backup/x.JPG", -1);
  journal.Failed(copy);
  // Captured before Finish, so this copy is the journal of a run still open.
  const std::string unfinished = ReadFile(journal.File());
  journal.Finish();
  Seed("journal", "finished", ReadFile(journal.File()));
  Seed("journal", "unfinished", unfinished);
  // The unfinished journal less its last 7 bytes, so its final record is cut short.
  Seed("journal", "torn", unfinished.substr(0, unfinished.size() - 7));
  journal.Close();
  // After Close, a U record with the rename step's number is appended straight to the file, giving
  // the seed named undone.
  lx::AppendJournalRecord(journal.File(), "U " + std::to_string(rename));
  Seed("journal", "undone", ReadFile(journal.File()));
}

void LegacyMaskSeeds() {
  // The archive-string signature, a 32-bit 0, then 3 as the count of (mask, name) pairs that
  // follow.
  std::string file = lx::WriteArchiveString(lx::kLegacyMaskSignature) + U32(0) + U32(3);
  file += lx::WriteArchiveString("%Y-%m-%d") + lx::WriteArchiveString("Date");
  // A 300-character mask, more than one length byte can count.
  file += lx::WriteArchiveString(std::string(300, 'x')) + lx::WriteArchiveString("A long mask");
  // A UTF-16 string: 0xFF, 0xFFFE, then its length and the 16-bit characters.
  file += std::string("\xff\xfe\xff\x03", 4) + std::string("C\0a\0f\0", 6) + lx::WriteArchiveString("");
  Seed("legacy_mask", "three.lmd", file);
  // Another signature with the same layout after it, so the target has a file to reject.
  Seed("legacy_mask", "bad_signature.lmd", lx::WriteArchiveString("Another program") + U32(0) + U32(1));
}

void VideoDataSeeds() {
  Seed("video_data", "two.lxd", lx::BuildVideoFileData({{"Introduction.flv", 1234567}, {"Masks.flv", 99}}));
  // One entry, with 250 as the second argument: a count beyond the entries present, as the seed's
  // name says.
  Seed("video_data", "count_beyond.lxd", lx::BuildVideoFileData({{"One.flv", 1}}, 250));
}

void RtfSeeds() {
  // One document mixing bold, colour, tab, font-size, font and background control words, with a
  // path whose backslash and braces go through RtfEscape.
  Seed("rtf", "document.rtf",
       lx::BuildRtfDocument("{\\b Rename}\\par \\cf2 File\\cf1  '" + lx::RtfEscape("C:\\a{b}") +
                            "'\\tab\\t\\fs24 Big\\fs20\\par\\f1 fixed\\cb3 back\\cb0\\par "));
  // Text that is not RTF at all.
  Seed("rtf", "plain.txt", "not rtf at all\n");
}

void FakeDeviceSeeds() {
  // A device section, then one section per path; values such as none, yesterday and no give the
  // reader non-date and non-boolean text, and Notes is typed as a folder.
  Seed("fake_device", "lorvexandrin-device.ini",
       "[device]\nfriendly-name = My Phone\nname = Phone\n; comment\n\n"
       "[DCIM/IMG_0001.JPG]\nname = IMG_0001\noriginal-name = IMG_0001.JPG\nformat = exif\ntype = image\n"
       "modified = 2024-05-01 10:00:00\ncreated = none\nauthored = yesterday\n"
       "[DCIM/100CANON/IMG_0002.CR2]\nname-readable = no\noriginal-name-writable = no\nformat = other\n"
       "[DCIM/MOV_0003.MP4]\ntype = video\n[Notes]\ntype = folder\n");
  // A device with access denied and no file sections.
  Seed("fake_device", "denied.ini", "[device]\nfriendly-name = none\naccess = denied\n");
}

// MP4 and QuickTime movies: 'ftyp', then 'moov' with an 'mvhd' of version 0 (32-bit times) or 1.
std::string Movie(const std::string& brand, int version) {
  const std::uint32_t created = 3803785950u;  // 2024-07-14 in seconds since 1904
  // Version byte, then three zero flag bytes.
  std::string mvhd = std::string(1, static_cast<char>(version)) + std::string(3, '\0');
  // Version 1 stores the creation and modification times and the duration in 64 bits (a zero high
  // half, then the value), version 0 in 32; both give timescale 600 and duration 6000, that is 10
  // seconds.
  if (version == 1)
    mvhd += BigEndian32(0) + BigEndian32(created) + BigEndian32(0) + BigEndian32(created) + BigEndian32(600) +
            BigEndian32(0) + BigEndian32(6000);
  else
    mvhd += BigEndian32(created) + BigEndian32(created) + BigEndian32(600) + BigEndian32(6000);
  // Zero bytes for the remaining fixed fields, giving a 108-byte mvhd box for version 0 and 120
  // for version 1.
  mvhd += std::string(80, '\0');
  // ftyp holds the brand, a zero minor version, then the brand again and isom as compatible
  // brands; an empty free box of size 8 sits before moov, and the trak holds a zeroed tkhd.
  return Box("ftyp", brand + BigEndian32(0) + brand + "isom") + Box("free", "") +
         Box("moov", Box("mvhd", mvhd) + Box("trak", Box("tkhd", std::string(84, '\0'))));
}

// Writes through the test suite's photo factory into a temporary folder and returns the file's
// bytes.
std::string FactoryJpeg(const lx::test::PhotoSpec& spec) {
  TempDir dir("lx-seed-photo");
  lx::test::WritePhoto(dir.File("p.jpg"), spec);
  return ReadFile(dir.File("p.jpg"));
}

// A TIFF holding only its metadata: the Exif block is itself a TIFF structure.
std::string TiffOf(const Exiv2::ExifData& exif) {
  Exiv2::Blob blob;
  // Encodes the Exif data as little-endian TIFF bytes into blob.
  Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
  return std::string(blob.begin(), blob.end());
}

// Runs heif-enc at quality 10 with its output silenced; any nonzero exit, a missing program
// included, gives an empty string, which the caller takes as no HEIC seed.
std::string Heic(const std::string& jpeg) {
  TempDir dir("lx-seed-heic");
  std::ofstream(dir.File("in.jpg"), std::ios::binary) << jpeg;
  const std::string command =
      "heif-enc -q 10 -o '" + dir.File("out.heic") + "' '" + dir.File("in.jpg") + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return ReadFile(dir.File("out.heic"));
}

void BmffAndExifSeeds() {
  // The same movie goes to three targets.
  Seed("bmff", "v0.mp4", Movie("mp42", 0));
  Seed("bmff", "v1.mov", Movie("qt  ", 1));
  Seed("exif", "movie.mp4", Movie("mp42", 0));

  lx::test::PhotoSpec full;
  full.dateTimeOriginal = "2024:07:14 09:12:30";
  full.orientation = 6;
  full.exif = {{"Exif.Image.Make", "Canon"},
               {"Exif.Image.Model", "Canon EOS 5D"},
               {"Exif.Photo.DateTimeDigitized", "2024:07:14 09:12:31"},
               {"Exif.Photo.ExposureTime", "1/100"},
               {"Exif.GPSInfo.GPSLatitudeRef", "N"},
               {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 2400/100"}};
  full.iptc = {{"Iptc.Application2.Keywords", "Sea"}, {"Iptc.Application2.City", "Brest"}};
  full.embedThumbnail = true;
  // Kept, because it is also the source of the HEIC seeds below.
  const std::string jpeg = FactoryJpeg(full);
  Seed("exif", "full.jpg", jpeg);
  lx::test::PhotoSpec digitized;
  digitized.exif = {{"Exif.Photo.DateTimeDigitized", "2023:12:24 20:15:00"}};
  Seed("exif", "digitized.jpg", FactoryJpeg(digitized));
  Seed("exif", "bare.jpg", lx::test::MakeJpegBytes(16, 16, 50));

  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "NIKON CORPORATION";
  exif["Exif.Image.Model"] = "NIKON D750";
  exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(8);
  exif["Exif.Photo.DateTimeOriginal"] = "2022:02:02 12:00:00";
  exif["Exif.Image.ImageWidth"] = static_cast<std::uint32_t>(16);
  exif["Exif.Image.ImageLength"] = static_cast<std::uint32_t>(16);
  // Written before the DNG tags are added, so raw.dng is photo.tif's data plus those two tags.
  Seed("exif", "photo.tif", TiffOf(exif));
  exif["Exif.Image.DNGVersion"] = "1 4 0 0";
  exif["Exif.Image.UniqueCameraModel"] = "Lorvexandrin Raw";
  Seed("exif", "raw.dng", TiffOf(exif));

  const std::string heic = Heic(jpeg);
  // Only a warning: the other seeds stay and main still returns 0.
  if (heic.empty()) {
    std::cerr << "lx-fuzz-seeds: heif-enc is missing or failed: no HEIC seeds\n";
  } else {
    Seed("exif", "photo.heic", heic);
    Seed("bmff", "photo.heic", heic);
  }
}

// A RIFF chunk: four letters, a little-endian size, the payload padded to an even length.
std::string Chunk(const std::string& id, const std::string& payload) {
  // A 3-byte payload gets size 3 and one zero pad byte, 4 + 4 + 3 + 1 = 12 bytes in all; the size
  // never counts the pad.
  return id + U32(static_cast<std::uint32_t>(payload.size())) + payload + (payload.size() % 2 ? std::string(1, '\0') : "");
}
std::string RiffList(const std::string& id, const std::string& kind, const std::string& body) {
  // The four-letter kind opens the payload, so the size counts it: a hdrl LIST around the 64-byte
  // avih chunk has size 68.
  return Chunk(id, kind + body);
}

// A Matroska element whose size fits in one byte (at most 126).
std::string Ebml(const std::string& id, const std::string& payload) {
  // The top bit marks a one-byte length: an 8-byte payload gives 0x88.
  return id + std::string(1, static_cast<char>(0x80 | payload.size())) + payload;
}

void VideoDateSeeds() {
  Seed("video_date", "movie.mp4", Movie("mp42", 0));
  Seed("video_date", "movie.mov", Movie("qt  ", 1));
  // 56 zero bytes, so hdrl holds an avih chunk of full size before any date chunk.
  const std::string avih = Chunk("avih", std::string(56, '\0'));
  Seed("video_date", "idit.avi",
       RiffList("RIFF", "AVI ", RiffList("LIST", "hdrl", avih + Chunk("IDIT", "SAT JUL 14 09:12:30 2024\n"))));
  // The INFO list follows hdrl and dates the file in another text form than the IDIT seed.
  Seed("video_date", "info.avi",
       RiffList("RIFF", "AVI ",
                RiffList("LIST", "hdrl", avih) + RiffList("LIST", "INFO", Chunk("ICRD", "2024-07-14"))));
  // 2024-07-14 09:12:30 UTC in nanoseconds since 2001-01-01, big-endian.
  const long long ns = (1720948350LL - 978307200LL) * 1000000000LL;
  std::string date;
  // Eight bytes, highest first: 742641150 seconds times 10^9, which fits in a signed 64-bit value.
  for (int i = 7; i >= 0; --i) date += static_cast<char>((ns >> (8 * i)) & 0xFF);
  // A header element wrapping an inner element that holds the text matroska.
  const std::string header = Ebml("\x1A\x45\xDF\xA3", Ebml("\x42\x82", "matroska"));
  // Three levels around the 8-byte date: the innermost element is 11 bytes, the next 16, and the
  // outermost's size byte is 0x90.
  Seed("video_date", "date.mkv", header + Ebml("\x18\x53\x80\x67", Ebml("\x15\x49\xA9\x66", Ebml("\x44\x61", date))));
}

void ContentIdSeeds() {
  const std::string id = "6A1F0E2C-5D3B-4C7A-9E8F-0123456789AB";
  // The same identifier in two maker notes, the second built with true and named for the other
  // byte order, and in a QuickTime movie.
  Seed("content_id", "maker_note_mm", lx::test::AppleMakerNote(id));
  Seed("content_id", "maker_note_ii", lx::test::AppleMakerNote(id, true));
  Seed("content_id", "live.mov", lx::test::QuickTimeMovie(id));
}

void SmtpSeeds() {
  Seed("smtp_reply", "greeting", "220 mail.example.org ESMTP ready\r\n");
  // Lines with a hyphen after the code continue the reply and the last one, with a space, ends it;
  // AUTH appears in both its = and space forms.
  Seed("smtp_reply", "ehlo",
       "250-mail.example.org\r\n250-PIPELINING\r\n250-SIZE 10240000\r\n250-STARTTLS\r\n"
       "250-AUTH=LOGIN PLAIN\r\n250-AUTH LOGIN PLAIN CRAM-MD5 DIGEST-MD5\r\n250 8BITMIME\r\n");
  const std::string digest =
      "realm=\"mail.example.org\",nonce=\"OA6MG9tEQGm2hh\",qop=\"auth\",algorithm=md5-sess,charset=utf-8";
  Seed("smtp_reply", "digest_challenge", "334 " + lx::Base64Encode(digest) + "\r\n");
  // The challenge text with no 334 line and no Base64, for the target's call that takes the input
  // itself as the challenge.
  Seed("smtp_reply", "digest_decoded", digest);
  Seed("smtp_reply", "cram_challenge", "334 " + lx::Base64Encode("<1896.697170952@mail.example.org>") + "\r\n");
  Seed("smtp_reply", "refused", "535 5.7.8 Authentication credentials invalid\r\n");
}

void HttpSeeds() {
  // Content-Length counts the body's bytes, so each seed built here is a complete 200 reply.
  auto ok = [](const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  };
  Seed("http_response", "version", ok("4|2|3|https://www.example.org/lorvexandrin\r\n"));
  Seed("http_response", "video_data", ok(lx::BuildVideoFileData({{"Introduction.flv", 1234567}})));
  // Chunk sizes in hex: 5 bytes of 4|1|0, then 3 bytes of |ok, then a zero-size chunk ending the
  // body.
  Seed("http_response", "chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n4|1|0\r\n3\r\n|ok\r\n0\r\n\r\n");
  Seed("http_response", "redirect",
       "HTTP/1.1 302 Found\r\nLocation: http://mirror.example.org/version.txt\r\nContent-Length: 0\r\n\r\n");
  // HTTP/1.0 with no length header, so the body runs to the end of the input.
  Seed("http_response", "not_found", "HTTP/1.0 404 Not Found\r\n\r\nNo such file");
}

}  // namespace

// Exits 2 on a wrong argument count, 1 when a seed function throws (seeds written before it stay
// on disk) and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lx-fuzz-seeds DIR\n";
    return 2;
  }
  outRoot = argv[1];
  // The same zone the fuzz targets set in LLVMFuzzerInitialize.
  setenv("TZ", "Europe/Paris", 1);
  try {
    MaskSeeds();
    SettingsSeeds();
    JournalSeeds();
    LegacyMaskSeeds();
    VideoDataSeeds();
    RtfSeeds();
    FakeDeviceSeeds();
    BmffAndExifSeeds();
    VideoDateSeeds();
    ContentIdSeeds();
    SmtpSeeds();
    HttpSeeds();
  } catch (const std::exception& e) {
    std::cerr << "lx-fuzz-seeds: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
