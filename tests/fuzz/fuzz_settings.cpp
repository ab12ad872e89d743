// The settings file: a damaged or hostile Parameters.conf read through the
// store as the program reads it at start. The first read drops the bad lines
// and writes the good ones back; reading that rewritten file must then find
// nothing damaged (no second copy set aside).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "storage/settings_catalogue.h"
#include "storage/settings_store.h"

namespace {

int CopiesSetAside(const std::string& folder) {
  int copies = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    if (entry.path().filename().string().find(".damaged") != std::string::npos) ++copies;
  return copies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string root = lx::fuzz::ScratchFolder() + "/settings";
  lx::SettingsStore store(root);
  const std::string keyFile = store.KeyFilePath(lx::kSettingsKey);
  lx::fuzz::WriteScratchFile(keyFile.substr(lx::fuzz::ScratchFolder().size() + 1),
                             std::string_view(reinterpret_cast<const char*>(data), size));

  store.FindText("RenamingMask");  // the first read repairs the file
  const int copies = CopiesSetAside(root);
  for (const lx::SettingDefinition& def : lx::SettingsCatalogue()) {
    if (def.type == lx::SettingType::Number)
      store.GetNumber(def.name);
    else
      store.GetText(def.name);
  }
  if (CopiesSetAside(root) != copies) {
    std::fprintf(stderr, "the settings file written back after a repair reads as damaged again\n");
    std::abort();
  }
  lx::fuzz::RemoveScratch("settings");
  return 0;
}
