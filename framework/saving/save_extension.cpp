/*
 * Moves a stored record that cannot be read out of its place, prints one warning to stderr, and
 * tells the caller by the result whether the key may be written again.
 */
#include "framework/saving/save_extension.h"

#include <cstdio>

#include "host/core/printable.h"

namespace Ravlo {

// lastGood only picks the wording of the warning; MergeStored itself puts the recovered copy in
// place, once this has returned KeptAside.
SaveExtension::LoadOutcome SaveExtension::KeepAside(host::KeyValueStore& store,
                                                    const std::string& id, const std::string& error,
                                                    bool lastGood) {
    const std::string file = host::Printable(store.FileFor(id).string());
    const std::string reason = host::Printable(error);
    std::string why;
    if (const auto aside = store.SetAside(id, "corrupt", &why)) {
        std::fprintf(stderr,
                     "lapidary: warning: the saved record %s could not be read (%s); kept it as "
                     "%s and %s\n",
                     file.c_str(), reason.c_str(), host::Printable(aside->string()).c_str(),
                     lastGood ? "loaded the last good copy, from before its latest save"
                              : "started from the defaults");
        return LoadOutcome::KeptAside;
    }
    std::fprintf(stderr,
                 "lapidary: warning: the saved record %s could not be read (%s) nor moved aside "
                 "(%s); started from the defaults and will not save over it\n",
                 file.c_str(), reason.c_str(), host::Printable(why).c_str());
    // MergeStored passes this on even when a last good copy was read, leaving the caller's value
    // as it came in.
    return LoadOutcome::Unprotected;
}

}  // namespace Ravlo
