#!/usr/bin/env bash
# The Linux program under the sanitizers, where its threads are: the window thread, the sound
# output's thread with its PulseAudio main loop, and the one that decodes the chart picture.
#   linux-sanitize   AddressSanitizer + UndefinedBehaviorSanitizer (and the leak check as the
#                    program ends)
#   linux-tsan       ThreadSanitizer
# For each preset: the program, its sound module and the adapter tests are built; the adapter
# tests run (offscreen); and a few end-to-end tests drive the program on a private desktop: clips
# played through a PulseAudio null sink, one cut off by the next, the sound server restarted, the
# chart's and the icon's menus opened, and the program closed while a clip and a card are up.
# Any report of a sanitizer fails the run, whether or not a test noticed it; the reports stay in
# build/<preset>/sanitizer-reports/. Qt itself is built without sanitizers: the few reports that
# come from inside Qt and fontconfig are suppressed by tests/sanitizers/*.supp, each with its
# reason.
#   tools/test-linux-sanitizers.sh [linux-sanitize | linux-tsan ...]     (default: both)
# Needs what tools/test-linux.sh installs; that script runs this one as one of its steps.
#   FONIKA_E2E_JOBS   test modules run at the same time (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf '\n=== [%s] %s\n' "$(date +%T)" "$*"; }

e2e_tests=(
  test_chart.HoverTest.test_hover_frames_the_symbol_plays_it_once_and_shows_its_card_beside_the_pointer
  test_chart.ReadAloudTest.test_hovering_a_symbol_with_sound_ends_the_read_aloud
  test_chart.ReadAloudTest.test_closing_during_a_read_aloud_saves_and_ends_the_program
  test_chart.ReadAloudTest.test_a_burst_of_label_presses_holds_up_no_close
  test_sound.ServerRestartTest
  test_tray.IconMouseTest.test_the_menu_opens_on_the_right_release_and_is_the_chart_menu
  test_settings.CloseTest.test_exit_saves_and_ends_at_once_while_the_card_is_shown
)
# Under AddressSanitizer only: the D-Bus tray item and its exported menu. Its code runs on the
# window thread alone; what crosses threads there is QtDBus handing each message, with every
# string and variant in it, to its own thread and back under locks of Qt's and libdbus's, which
# ThreadSanitizer cannot see in libraries built without it.
asan_only_tests=(
  test_status_notifier.StatusNotifierTest.test_the_tray_shows_the_programs_own_menu_and_its_choices_run_the_programs_commands
)

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(linux-sanitize linux-tsan)
failed=()
for preset in "${presets[@]}"; do
  build=build/$preset
  reports=$PWD/$build/sanitizer-reports
  tests=("${e2e_tests[@]}")
  case "$preset" in
    linux-sanitize)
      tests+=("${asan_only_tests[@]}")
      options=("ASAN_OPTIONS=log_path=$reports/asan:detect_leaks=1"
               "LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
               "UBSAN_OPTIONS=log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1") ;;
    linux-tsan)
      options=("TSAN_OPTIONS=log_path=$reports/tsan:suppressions=$PWD/tests/sanitizers/tsan.supp:print_suppressions=0:second_deadlock_stack=1") ;;
    *) echo "unknown preset $preset (linux-sanitize or linux-tsan)" >&2; exit 2 ;;
  esac

  step "$preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" --target fonika fonika_pulse fonika_qt_adapter_tests
  rm -rf "$reports"
  mkdir -p "$reports"
  ok=1

  step "$preset: unit tests of the Qt adapters (offscreen)"
  env "${options[@]}" QT_QPA_PLATFORM=offscreen "$build/fonika_qt_adapter_tests" || ok=0

  step "$preset: end-to-end tests (${#tests[@]})"
  env "${options[@]}" FONIKA_PROGRAM="$PWD/$build/fonika" \
    /usr/bin/python3 -m tests.e2e.linux -j "${FONIKA_E2E_JOBS:-3}" --work "$PWD/$build/e2e" "${tests[@]}" || ok=0

  found=$(find "$reports" -type f | sort)
  if [ -n "$found" ]; then
    ok=0
    for report in $found; do
      printf '\n----- %s\n' "${report#"$PWD"/}"
      cat "$report"
    done
  fi
  if [ "$ok" = 1 ]; then
    echo "$preset: no sanitizer report, every test passed"
  else
    echo "$preset: FAILED (reports, if any, in ${reports#"$PWD"/})" >&2
    failed+=("$preset")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "sanitizer runs FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "sanitizer runs passed: ${presets[*]}"
