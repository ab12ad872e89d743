// The locale every test program runs in, whatever the machine's own: every
// locale category set to C.UTF-8, no LC_ALL over them, no LANGUAGE list.
#pragma once

namespace lx::test {

void UseFixedLocale();

}  // namespace lx::test
