/*
 * Builds the RTF body of the outline shown after a rename run from a RenameOutline, one paragraph
 * per value with the value in bold. Masks and paths go through RtfEscape so that braces or
 * backslashes in them cannot break the RTF groups. The type line comes from RenameTypeOutlineText,
 * which gives an error text for an unknown type.
 */
#include "rename/run/rename_outline.h"

#include "base/rich_text.h"
#include "platform/text.h"
#include "rename/run/rename_path.h"

namespace lx {

std::string BuildRenameOutlineBody(const RenameOutline& o) {
  std::string body = "{\\f1\\cb1\\cf2\\b Quorin Lorvexandrin - Outline of Rename Operations } \\par\\par \\fs18 ";
  body += StrFormat("\\par Number of Files in Source Folder: {\\b %d }", o.fileCount);
  body += StrFormat("\\par \\par Number of Files Renamed: {\\b %d }", o.renamedCount);
  // The failure lines and the companion line appear only when their counts are above zero.
  if (o.failedCount > 0) {
    // A run that renamed less than it listed says how many were left and why.
    body += StrFormat("\\par \\par Number of Files Not Renamed: {\\b %d }", o.failedCount);
    body += StrFormat("\\par \\par First Reason: {\\b %s }", RtfEscape(o.firstFailure).c_str());
  }
  if (o.companionCount > 0)
    body += StrFormat("\\par \\par Number of Companion Files Renamed: {\\b %d }", o.companionCount);
  body += StrFormat("\\par \\par Renaming Mask: {\\b %s }", RtfEscape(o.mask).c_str());
  body += StrFormat("\\par \\par Rename Type: {\\b %s }", RenameTypeOutlineText(o.renameType).c_str());
  body += StrFormat("\\par \\par Source Path: {\\b %s }", RtfEscape(o.sourcePath).c_str());
  body += StrFormat("\\par \\par Rename Path: {\\b %s }", RtfEscape(o.renamePath).c_str());
  // elapsedMs is a long long, hence the %lld.
  body += StrFormat("\\par \\par Time to Rename: {\\b %lld ms }", o.elapsedMs);
  body += "\\par }";
  return body;
}

}  // namespace lx
