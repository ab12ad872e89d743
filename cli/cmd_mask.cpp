// mask MASK: the elements of a parsed renaming mask; catalogue: every format element.
#include "arguments.h"
#include "commands.h"
#include "masks/mask_catalogue.h"
#include "masks/mask_data.h"
#include "masks/mask_labels.h"
#include "platform/times.h"
#include "table_writer.h"

namespace lx::cli {

// Parses the single mask argument with CMaskData and prints one row per parsed element, in the
// order the parser stored them.
int RunMaskCommand(CliContext& ctx, const Args& args) {
  ArgList list(args);
  std::string error;
  if (!list.Parse({}, {"header", "json"}, error)) return ctx.Usage(error);
  if (list.Positionals().size() != 1) return ctx.Usage("mask takes one renaming mask (quote it)");

  CMaskData mask;
  // A mask that does not parse is refused with the parser's own message, and no table is printed.
  if (const MaskParseResult parsed = mask.ParseMask(list.Positionals()[0]); !parsed) return ctx.Refuse(parsed.error);

  Table table;
  table.columns = {{"Spec. Id", "spec_id"},
                   {"Spec. Mask", "spec_mask"},
                   {"Spec. Type", "spec_type"},
                   {"Spec. Sub-Type", "spec_sub_type"},
                   {"Additional Data", "additional_data"},
                   {"Spec. Error", "spec_error"}};
  // SpecCount bounds the walk over Specs; the printed id is the 0-based index plus one, so the
  // first element shows as 1.
  for (int i = 0; i < mask.SpecCount; ++i) {
    const CMaskAttr& spec = mask.Specs[static_cast<size_t>(i)];
    // Each row carries its element's own SpecError, so a mask that parsed as a whole can still
    // show an error on one element.
    table.rows.push_back({static_cast<long long>(i + 1), BlankRuleText(spec.SpecMask), SpecTypeName(spec.SpecType),
                          SpecSubTypeLabel(spec.SpecType, spec.SpecSubType),
                          AdditionalDataLabel(spec.SpecType, spec.AdditionalData), spec.SpecError});
  }
  WriteTable(ctx.Out(), table, ReadTableOutput(list));
  return kExitOk;
}

int RunCatalogueCommand(CliContext& ctx, const Args& args) {
  ArgList list(args);
  std::string error;
  if (!list.Parse({}, {"header", "json"}, error)) return ctx.Usage(error);
  if (!list.Positionals().empty()) return ctx.Usage("catalogue takes no arguments");
  Table table;
  table.columns = {
      {"Mask Scope", "scope"}, {"Mask Format", "format"}, {"Description", "description"}, {"Sample Value", "sample"}};
  // The catalogue gets the current time, so its sample values are computed from now and change
  // from one run to the next.
  for (const auto& row : MaskCatalogue(NowSeconds()))
    table.rows.push_back({row.scope, row.format, row.description, row.sample});
  WriteTable(ctx.Out(), table, ReadTableOutput(list));
  return kExitOk;
}

}  // namespace lx::cli
