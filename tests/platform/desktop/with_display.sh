#!/bin/sh
# Runs one desktop test in an X server of its own (xvfb-run picks a free display), drawing with
# SDL's software renderer. Listing the tests needs no display.
case "$*" in
  *--gtest_list_tests*) exec "$@" ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
export SDL_RENDER_DRIVER=software
# Leaks inside the system's display and sound libraries are theirs, not ours.
export LSAN_OPTIONS="suppressions=$here/lsan_system_libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
