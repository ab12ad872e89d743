#include "fixed_locale.h"

#include <cstdlib>

namespace lx::test {

void UseFixedLocale() {
  // Each category by name: a machine's LC_TIME or LC_NUMERIC would otherwise
  // reach every library that formats dates or numbers.
  static const char* const kCategories[] = {"LANG",       "LC_CTYPE",  "LC_NUMERIC",     "LC_TIME",
                                            "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES",  "LC_PAPER",
                                            "LC_NAME",    "LC_ADDRESS",  "LC_TELEPHONE", "LC_MEASUREMENT",
                                            "LC_IDENTIFICATION"};
  for (const char* name : kCategories) setenv(name, "C.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LANGUAGE");
}

}  // namespace lx::test
