#!/usr/bin/env bash
# The keys in a real window, run by hand (not in CI): the stand-in server and one client, driven
# with xdotool; screenshots of each step go to OUT_DIR.
#   KeysRealWindow.sh CLIENT SOURCE_DIR BUILD_DIR OUT_DIR [WIDTHxHEIGHT]
# Without a size it runs at 1280x720, 1440x900 and 1024x768 in turn, each with a new player.
# Steps: Tab marks the focus on Home; Escape closes the friends panel, the syndicate search, the
# syndicate form's emblem parts and then the form, the collection window, the play section and the
# deck chooser; Settings open over the missions and the friends panel; the Russian settings'
# buttons; Spanish picked in Settings reaches an open syndicate page; a computer match's surrender
# asks first and Escape keeps the match, a second Escape closes Settings, and Escape closes the
# match's pile window.
# With DISPLAY set it uses that X server; otherwise it starts its own Xvfb.
set -u
client="$1" source="$2" build="$3" out="$4"
if [ -z "${5:-}" ]; then
  for s in 1280x720 1440x900 1024x768; do bash "$0" "$client" "$source" "$build" "$out" "$s" || exit $?; done
  exit 0
fi
size="$5"
skip() { echo "KeysRealWindow skipped: $*"; exit 77; }
fail() { echo "KeysRealWindow FAILED ($size): $*"; echo "--- client log (tail)"; tail -n 30 "$work/client.log" 2>/dev/null; exit 1; }

source "$(dirname "$0")/../realwindow/RealWindowSupport.sh"
patience=120
key() { xdotool key --window "$window" "$@"; sleep 0.6; }
type_text() { xdotool type --window "$window" --delay 60 "$1"; sleep 0.5; }
settings() { click_at $(top_right 1185 45); sleep 1.2; }
language() {  # $1: the list's row (0 English, 1 Spanish, 2 Russian)
  settings
  click_at $(canvas 860 178); sleep 0.8
  click_at $(canvas 860 $((218 + 40 * $1))); sleep 1.5
}

start_one_client "$patience"
sleep 4
shot_as home
key Tab; key Tab
shot_as home-tab-tab

# The friends panel (a guest's, locked), closed with Escape.
click_at $(top_right 1040 45); sleep 1
shot_as friends-open
key Escape
shot_as friends-escape

# Settings over the missions and the friends panel.
click_at $(pinned 1 1 1175 678); sleep 1
click_at $(top_right 1040 45); sleep 1
settings
shot_as settings-over-panels
click_at $(canvas 860 178); sleep 0.8
click_at $(canvas 860 298); sleep 2
shot_as settings-russian
key Escape; key Escape; key Escape
language 0
key Escape

# The syndicate screens: the search and the form's emblem parts go with Escape, one a press.
click_at $(entry 4); sleep 1.5
click_at $(stage top 640 234); sleep 2
shot_as syndicate-search
key Escape; sleep 1
shot_as syndicate-search-escape
click_at $(stage top 410 234); sleep 1.5
click_at $(stage top 160 400); sleep 1
shot_as syndicate-emblem-parts
key Escape
shot_as syndicate-emblem-escape
key Escape
shot_as syndicate-form-escape

# A syndicate of one's own, its page shown, then Spanish from Settings.
click_at $(stage top 410 234); sleep 1.5
click_at $(stage top 500 204); type_text "Night Owls"
click_at $(stage top 760 204); type_text "OWL"
click_at $(stage top 800 596); sleep 3
shot_as syndicate-page
language 1
key Escape
shot_as syndicate-page-spanish
language 0
key Escape

# The collection window ("my cards") closes with Escape.
click_at $(entry 1); sleep 2
click_at $(stage middle 1150 210); sleep 2
shot_as collection-window
key Escape; sleep 1
shot_as collection-escape

# The play section and the deck chooser go with Escape; then a match against the computer, whose
# surrender asks first.
click_at $(entry 0); sleep 1.5
click_at $(stage middle 640 346); sleep 1.5
key Escape
shot_as play-escape
click_at $(stage middle 640 346); sleep 1.5
click_at $(stage middle 732 314); sleep 1.5
click_at $(stage middle 640 374); sleep 2
key Escape
shot_as chooser-escape
choose_first_deck "$window" "$work/client.log" "$(stage middle 640 374)"
wait_for "$patience" "$work/client.log" "Loading scene OnlineMatch" || fail "the match never started"
sleep 10
click_at $(top_right 1189 66); sleep 1.2
click_at $(canvas 316 594); sleep 1.2
shot_as surrender-asked
key Escape
shot_as surrender-kept
key Escape
shot_as settings-escape
# The pile window, opened on the afterlife from its button at the bottom left, goes with Escape.
click_at $(pinned 0 1 142 700); sleep 1.5
shot_as piles-open
key Escape; sleep 1.5
shot_as piles-escape
echo "KeysRealWindow passed ($size): screenshots in $out"
