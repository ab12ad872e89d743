// lorvexandrin-cli on a folder of a portable device (the fake backend over a
// folder tree): list, rename, delete, and an undo that needs the device.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::TempDir;
using test::WriteFile;

// LX_FAKE_DEVICES makes the fake device backend serve the folders under root. The first path part,
// "Canon EOS", is the device name and the rest is the folder on it.
TEST(DeviceListRunTest, CliListAndRenameOnADeviceFolder) {
  TempDir root;
  WriteFile(root.File("Canon EOS/DCIM/IMG_1.JPG"), "1");
  WriteFile(root.File("Canon EOS/DCIM/IMG_2.JPG"), "2");
  const std::map<std::string, std::string> env = {{"LX_FAKE_DEVICES", root.Path()}};
  // X%C2 writes the counter with two digits; the filter keeps both JPEGs.
  auto list = test::RunCli({"list", "--device", "Canon EOS/DCIM", "--mask", "X%C2", "--filter", "*.jpg"}, env);
  ASSERT_EQ(list.exitCode, 0) << list.err;
  auto lines = test::Lines(list.out);
  ASSERT_EQ(lines.size(), 2u);
  // The list's top row is IMG_2.JPG, with counter value 1, so the two renames give X01 and X00.
  EXPECT_EQ(lines[0].substr(0, 18), "IMG_2.JPG\tX01.JPG\t");
  auto rename = test::RunCli({"rename", "--device", "Canon EOS/DCIM", "--mask", "X%C2", "--filter", "*.jpg"}, env);
  ASSERT_EQ(rename.exitCode, 0) << rename.err;
  EXPECT_TRUE(std::filesystem::exists(root.File("Canon EOS/DCIM/X00.JPG")));
  EXPECT_TRUE(std::filesystem::exists(root.File("Canon EOS/DCIM/X01.JPG")));
  // The top row (X01.JPG) is deleted after the confirmation.
  auto del = test::RunCli({"delete", "--device", "Canon EOS/DCIM", "--select", "0", "--yes"}, env);
  ASSERT_EQ(del.exitCode, 0) << del.err;
  EXPECT_FALSE(std::filesystem::exists(root.File("Canon EOS/DCIM/X01.JPG")));
  EXPECT_TRUE(std::filesystem::exists(root.File("Canon EOS/DCIM/X00.JPG")));
  auto missing = test::RunCli({"list", "--device", "Nikon/DCIM"}, env);
  // An unknown device is a runtime failure (exit 1), not a usage error.
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("Portable Device 'Nikon' Not Found !!!"), std::string::npos);
  // Giving --device together with a folder argument is a usage error.
  EXPECT_EQ(test::RunCli({"list", "--device", "Canon EOS", "/tmp"}, env).exitCode, 2);
}

TEST(DeviceListRunTest, CliUndoOfADeviceRunNeedsTheDevice) {
  test::RenameListWorld world("lx-cli-device");
  TempDir root;
  WriteFile(root.File("Canon EOS/DCIM/IMG_1.JPG"), "1");
  // The world's settings environment is used here so that the undo commands find this rename run.
  std::map<std::string, std::string> env = world.CliEnv();
  env["LX_FAKE_DEVICES"] = root.Path();
  ASSERT_EQ(test::RunCli({"rename", "--device", "Canon EOS/DCIM", "--mask", "X%C2", "--filter", "*.jpg"}, env).exitCode,
            0);
  ASSERT_TRUE(std::filesystem::exists(root.File("Canon EOS/DCIM/X00.JPG")));
  // Renaming the device's folder takes the device out of the fake backend, as if it were
  // unplugged.
  std::filesystem::rename(root.File("Canon EOS"), root.File("unplugged"));
  auto gone = test::RunCli({"undo"}, env);
  // Undo stops with exit 3 and leaves the renamed file where it is.
  EXPECT_EQ(gone.exitCode, 3);
  EXPECT_NE(gone.err.find("Portable Device 'Canon EOS' is Not Connected"), std::string::npos) << gone.err;
  EXPECT_TRUE(std::filesystem::exists(root.File("unplugged/DCIM/X00.JPG")));
  std::filesystem::rename(root.File("unplugged"), root.File("Canon EOS"));
  // Once the folder is back under its device name, the same undo succeeds.
  auto back = test::RunCli({"undo"}, env);
  EXPECT_EQ(back.exitCode, 0) << back.err;
  EXPECT_TRUE(std::filesystem::exists(root.File("Canon EOS/DCIM/IMG_1.JPG")));
}

}  // namespace
}  // namespace lx
