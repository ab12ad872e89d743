// settings list | get NAME | set NAME VALUE
#include <cinttypes>

#include "arguments.h"
#include "commands.h"
#include "masks/stored_mask.h"
#include "platform/text.h"
#include "storage/setting_ranges.h"
#include "storage/settings_catalogue.h"
#include "table_writer.h"

namespace lx::cli {

namespace {

// The value as the program sees it after start-up: the engine's rules for the
// paths and the filter, the view's rules for the mask, stored value or default
// for everything else.
std::string EffectiveValue(CliContext& ctx, const SettingDefinition& def) {
  // Copied into a std::string so the comparisons below match the names by content rather than by
  // pointer.
  const std::string name = def.name;
  // Both paths come from the engine rather than from the store, so they reflect the engine's
  // start-up rules.
  if (name == setting::kSourcePath.name) return ctx.Engine().SourcePath();
  if (name == setting::kRenamePath.name) return ctx.Engine().RenamePath();
  if (name == setting::kSelectionMask.name) {
    std::string text = ctx.Settings().GetText(name);
    // An empty stored selection mask counts as unset and shows the default; for other text
    // settings an empty stored value is shown as empty.
    return text.empty() ? DefaultText(def) : text;
  }
  if (name == setting::kRenamingMask.name) return RepairStoredMask(ctx.Settings().GetText(name));
  if (def.type == SettingType::Number) {
    auto value = ctx.Settings().FindNumber(name);
    // Signed settings are stored as 32-bit unsigned numbers and shown through int32, so a stored
    // 0xFFFFFFFF prints as -1; a missing value takes numberDefault.
    if (SettingIsSigned(name)) return std::to_string(static_cast<std::int32_t>(value.value_or(def.numberDefault)));
    return value ? std::to_string(*value) : DefaultText(def);
  }
  auto text = ctx.Settings().FindText(name);
  return text ? *text : DefaultText(def);
}

// Accepts decimal, or hex after 0x or 0X, with surrounding blanks trimmed and no sign; "0x1F"
// gives 31, while "0x" alone goes the decimal way and fails on 'x'.
bool ParseNumberValue(const std::string& text, std::uint32_t& value) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  int base = 10;
  size_t start = 0;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    start = 2;
  }
  std::uint64_t v = 0;
  for (size_t i = start; i < t.size(); ++i) {
    char c = t[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    v = v * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // Checking after every digit keeps v below 2^36, so the uint64 cannot wrap; "4294967296" fails
    // on its last digit.
    if (v > 0xFFFFFFFFull) return false;
  }
  value = static_cast<std::uint32_t>(v);
  return true;
}

}  // namespace

int RunSettingsCommand(CliContext& ctx, const Args& args) {
  ArgList list(args);
  std::string error;
  if (!list.Parse({}, {"header", "json"}, error)) return ctx.Usage(error);
  const auto& words = list.Positionals();
  if (words.empty()) return ctx.Usage("settings needs list, get NAME or set NAME VALUE");
  // The settings branch is created before any read or write, so reads on a fresh store find it in
  // place.
  ctx.Settings().CreateSettingsBranch();

  // Reading values writes none: loading the engine would store the selection filter back.
  if (words[0] != "set") ctx.Settings().KeepInMemory({setting::kSelectionMask.name});

  // Each verb needs its exact word count; "list extra" and the like fall through to the usage
  // message at the end.
  if (words[0] == "list" && words.size() == 1) {
    Table table;
    table.columns = {{"Name", "name"}, {"Value", "value"}};
    for (const auto& def : SettingsCatalogue()) {
      std::string value = EffectiveValue(ctx, def);
      long long number = 0;
      // Numbers are parsed back to give numeric cells, with negatives allowed only for signed
      // settings; a value that does not parse stays text.
      if (def.type == SettingType::Number &&
          ParseInt(value, SettingIsSigned(def.name) ? -0x80000000ll : 0, 0xFFFFFFFFll, number))
        table.rows.push_back({std::string(def.name), number});
      else
        table.rows.push_back({std::string(def.name), std::move(value)});
    }
    WriteTable(ctx.Out(), table, ReadTableOutput(list));
    return kExitOk;
  }
  if (words[0] == "get" && words.size() == 2) {
    const SettingDefinition* def = FindSetting(words[1]);
    if (!def)
      return ctx.Refuse(
          StrFormat("Unknown Setting '%s' ... Use 'settings list' to See All Settings", words[1].c_str()));
    // get prints the bare effective value on its own line, with no name and no table.
    ctx.Out() << EffectiveValue(ctx, *def) << '\n';
    return kExitOk;
  }
  if (words[0] == "set" && words.size() == 3) {
    const SettingDefinition* def = FindSetting(words[1]);
    if (!def)
      return ctx.Refuse(
          StrFormat("Unknown Setting '%s' ... Use 'settings list' to See All Settings", words[1].c_str()));
    // One refusal text serves every invalid value for this setting, naming the form that is
    // expected.
    const std::string refusal = StrFormat("Invalid Value '%s' for Setting '%s': %s is Expected !!!", words[2].c_str(),
                                          def->name, ExpectedValueText(def->name).c_str());
    if (def->type == SettingType::Number) {
      std::uint32_t value = 0;
      long long signedValue = 0;
      if (SettingIsSigned(def->name)) {
        if (!ParseInt(Trim(words[2]), -0x80000000ll, 0x7FFFFFFFll, signedValue)) return ctx.Refuse(refusal);
        // The int32 range is kept, then the bits are stored unsigned: -1 becomes 0xFFFFFFFF, which
        // EffectiveValue turns back into -1.
        value = static_cast<std::uint32_t>(static_cast<std::int32_t>(signedValue));
      } else if (!ParseNumberValue(words[2], value) || !NumberAllowed(def->name, value)) {
        return ctx.Refuse(refusal);
      }
      // A failed write is refused, and the message names the store's root folder.
      if (ctx.Settings().SetNumber(def->name, value) != kRegSuccess)
        return ctx.Refuse(
            StrFormat("Unable to Write Setting '%s' in %s !!!", def->name, ctx.Settings().RootFolder().c_str()));
      return kExitOk;
    }
    // The length is counted in bytes with size(), and a longer value is refused whole rather than
    // cut short.
    if (words[2].size() > kRegMaxTextLength)
      return ctx.Refuse(StrFormat("Value of Setting '%s' is Too Long: %zu Characters, at Most %zu are Kept !!!",
                                  def->name, words[2].size(), kRegMaxTextLength));
    if (!TextAllowed(def->name, words[2])) return ctx.Refuse(refusal);
    if (ctx.Settings().SetText(def->name, words[2]) != kRegSuccess)
      return ctx.Refuse(
          StrFormat("Unable to Write Setting '%s' in %s !!!", def->name, ctx.Settings().RootFolder().c_str()));
    return kExitOk;
  }
  // Any other verb, or a wrong word count for a known verb, ends here with the usage message.
  return ctx.Usage("settings needs list, get NAME or set NAME VALUE");
}

}  // namespace lx::cli
