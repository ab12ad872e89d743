// The engine's named changes keep the facts that belong together in step: a
// device scan replaces the whole table, a device folder brings its browse path,
// and every engine has a renaming mask of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx {
namespace {

using Names = std::vector<std::string>;

class EngineState : public ::testing::Test {
 protected:
  test::TempDir config{"lx-engine-state"};
  SettingsStore store{config.Path()};
  CLorvexandrinEngine engine{store};
};

TEST_F(EngineState, ADeviceScanReplacesTheWholeTable) {
  engine.SetDevices({"Camera", "My Phone"}, {"id-cam", "id-phone"});
  // A later scan that finds fewer devices leaves no name of the earlier one behind.
  engine.SetDevices({"My Phone"}, {});
  EXPECT_EQ(engine.DeviceCount(), 1);
  EXPECT_EQ(engine.DeviceNames(), Names{"My Phone"});
  EXPECT_EQ(engine.DeviceIds(), Names{""});  // a name always has its id slot
}

TEST_F(EngineState, ADeviceFolderAndItsPathsChangeTogether) {
  engine.UseFolderSource("/photos");
  EXPECT_EQ(engine.CurrentSourceKind(), SourceKind::Folder);
  EXPECT_EQ(engine.SourcePath(), "/photos/");

  engine.UseDeviceSource("Cam", "usb:1");
  const Names path{"100CANON", "DCIM", "DEVICE"};
  engine.SetDeviceFolder("Cam", path, "Cam/DCIM/100CANON");
  EXPECT_EQ(engine.CurrentSourceKind(), SourceKind::Device);
  EXPECT_EQ(engine.CurrentDeviceId(), "usb:1");
  EXPECT_EQ(engine.SourcePath(), "Cam/DCIM/100CANON");
  EXPECT_EQ(engine.DevicePathCount(), 3);
  EXPECT_EQ(engine.BrowsePath(), path);

  engine.ClearDevicePath();
  EXPECT_EQ(engine.DevicePathCount(), 0);
  EXPECT_EQ(engine.SourcePath(), "Cam/DCIM/100CANON");
}

TEST_F(EngineState, EachEngineParsesItsOwnMask) {
  CLorvexandrinEngine other{store};
  ASSERT_TRUE(engine.ActiveMask().ParseMask("%Y-%m").ok);
  EXPECT_EQ(engine.ActiveMask().SpecCount, 3);
  EXPECT_EQ(other.ActiveMask().SpecCount, 0);
}

}  // namespace
}  // namespace lx
