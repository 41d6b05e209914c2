#!/bin/sh
# Runs a test program built with the address sanitizer. Mesa unloads its GL driver before the
# leak check, and what the driver still held then shows as leaks from an unknown module; kept
# loaded from the start, its allocations carry the driver's name and lsan.supp suppresses them.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
egl=$(/sbin/ldconfig -p 2>/dev/null | awk '/libEGL_mesa\.so\.0 / { print $NF; exit }')
if [ -n "$egl" ] && [ -f "$(dirname "$egl")/dri/swrast_dri.so" ]; then
    export LD_PRELOAD="$(dirname "$egl")/dri/swrast_dri.so $egl${LD_PRELOAD:+ $LD_PRELOAD}"
    # The driver comes before the sanitizer's runtime in the list of libraries: allow it.
    export ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
fi
exec "$@"
