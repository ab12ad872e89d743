// RenameViewHost: what the rename view asks of the window around it. The
// main window implements it; a view without a host (the tests' views) turns
// pictures by their Exif orientation and tells nobody when it is busy.
#pragma once

namespace lx::gui {

class RenameViewHost {
 public:
  virtual ~RenameViewHost() = default;
  // The rotation option (true: automatically based on Exif).
  virtual bool AutoRotate() const = 0;
  // Sets it for this run of the program (the settings dialog's choice).
  virtual void SetAutoRotate(bool on) = 0;
  // A list or rename run starts or ends: the folder tree must not start a second one meanwhile.
  virtual void SetListingBusy(bool busy) = 0;
};

}  // namespace lx::gui
