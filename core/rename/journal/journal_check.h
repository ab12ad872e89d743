// What makes a journal damaged, and what is done with one: a journal that
// does not read, or names an empty or relative path, proves nothing about the
// files, so it is set aside ("NAME.damaged" in the journal folder) with one
// log line naming it, and never acted on.
#pragma once

#include <string>

namespace lx {

struct JournalHeader;
struct JournalRun;

// Why a header read in full is not sound; empty when it is.
std::string JournalHeaderDamage(const JournalHeader& header);

// Why a journal read in full is not sound (its header included); empty when it is.
std::string JournalDamage(const JournalRun& run);

// Moves a damaged journal out of the way and says so; the new path, or empty
// when it could not be moved (also said).
std::string SetAsideDamagedJournal(const std::string& file, const std::string& why);

// Reads a journal; a damaged one that no live run holds is set aside (and
// counted in damaged). False when the journal cannot be used.
bool ReadSoundJournal(const std::string& file, JournalRun& run, int* damaged = nullptr);

}  // namespace lx
