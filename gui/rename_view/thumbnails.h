// The list's 75 x 75 thumbnails: the embedded Exif thumbnail (mode 1) or the
// picture at reduced scale with its orientation applied (mode 2), made on
// worker threads so that listing a folder stays fast. Mode 2 takes a JPEG's
// embedded thumbnail when it has the photo's shape, a RAW file's embedded
// preview, a HEIC's thumbnail item, and the shared thumbnail cache when on;
// videos get a film placeholder. Only a bounded number of thumbnails stay in
// memory: the others are made again when their rows come into view.
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <list>
#include <memory>
#include <string>

#include "imaging/exif_access.h"

namespace lx::gui {

enum ThumbnailMode : int { ThumbnailNone = 0, ThumbnailRaw = 1, ThumbnailHighRes = 2 };

struct ThumbnailJob {
  std::string path;
  int mode = ThumbnailHighRes;
  int orientation = 0;   // the row's transform code (mode 2)
  std::string embedded;  // bytes of the Exif thumbnail, when the folder read had the photo open
  // The photo's size as stored, from the folder read; 0 when the worker must read it.
  int photoWidth = 0;
  int photoHeight = 0;
  bool useCache = false;  // read and write the shared thumbnail cache (mode 2)
};

// Decodes JPEG bytes with the decoder's own scaling, to the smallest size whose
// shorter side is still at least minSide; null when the bytes are not a JPEG.
QImage DecodeJpegScaled(const std::string& bytes, int minSide);

// The job of a row the folder read has just opened: what the photo's metadata
// already gives (its size, its Exif thumbnail) goes with it.
ThumbnailJob ThumbnailJobOfRead(const OpenedPhoto& photo, const std::string& path, int mode, int orientation,
                                bool useCache);

// Makes one thumbnail; null when there is nothing to show (the caller logs).
// Safe on any thread.
QImage MakeThumbnailImage(const ThumbnailJob& job);

extern const char* const kThumbnailErrorRaw;     // "Error Getting ThumbNail !!! No ThumbNail Added ..."
extern const char* const kThumbnailErrorBitmap;  // "Error in GetHBitmap !!! No ThumbNail Added ..."

// How many thumbnails stay in memory (about 22 KB each) and how many a folder
// read makes ahead of being shown.
constexpr int kThumbnailsKept = 1000;

// Runs thumbnail jobs on the worker pool and hands the results back on the
// thread that owns this object, keyed by file path (rows may be sorted meanwhile).
class ThumbnailMaker : public QObject {
  Q_OBJECT

 public:
  explicit ThumbnailMaker(QObject* parent = nullptr);
  ~ThumbnailMaker() override;

  // A folder read's job: made now while fewer than the kept number were
  // asked for since the last Clear, else left until its row is shown.
  void Submit(ThumbnailJob job);
  // A row in view has no thumbnail: made before the folder read's jobs,
  // unless it is being made or could not be made.
  void Request(const std::string& path, int orientation);
  // The mode and cache use of the jobs that Request makes.
  void SetMode(int mode, bool useCache);
  // Drops every pending job and forgets the thumbnails made so far.
  void Clear();
  // Blocks until the submitted jobs are done and delivers their results.
  void WaitForAll();
  int Pending() const { return pending_; }

  // The thumbnail when it is in memory (it then counts as just used).
  QImage Thumbnail(const QString& path);
  // A renamed file keeps its thumbnail.
  void Rename(const QString& from, const QString& to);
  int Count() const { return static_cast<int>(images_.size()); }
  void SetCapacity(int kept) { capacity_ = kept; }

 signals:
  void ThumbnailReady(const QString& path);

 private:
  void Start(ThumbnailJob job, int priority);
  void Deliver(int generation, const QString& path, const QImage& image, int mode);
  void Keep(const QString& path, const QImage& image);

  struct Kept {
    QImage image;
    std::list<QString>::iterator use;  // place in usage_, most recent first
  };

  QThreadPool pool_;
  QHash<QString, Kept> images_;
  std::list<QString> usage_;
  QSet<QString> inFlight_;
  QSet<QString> failed_;
  std::shared_ptr<std::atomic<int>> generation_;
  int pending_ = 0;
  int submitted_ = 0;
  int capacity_ = kThumbnailsKept;
  int mode_ = ThumbnailHighRes;
  bool useCache_ = false;
};

}  // namespace lx::gui
