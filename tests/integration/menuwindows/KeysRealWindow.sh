#!/usr/bin/env bash
# The keys in a real window, run by hand (not in CI): the stand-in server and one client at
# 1280x720, driven with xdotool; screenshots of each step go to OUT_DIR.
#   KeysRealWindow.sh CLIENT SOURCE_DIR BUILD_DIR OUT_DIR
# Steps: Tab marks the focus on Home; Escape closes the friends panel, the play section and the deck
# chooser; Settings open over the missions and the friends panel; the Russian settings' buttons;
# Spanish picked in Settings reaches an open syndicate page; a computer match's surrender asks
# first and Escape keeps the match.
# With DISPLAY set it uses that X server; otherwise it starts its own Xvfb.
set -u
client="$1" source="$2" build="$3" out="$4" size="1280x720"
skip() { echo "KeysRealWindow skipped: $*"; exit 77; }
fail() { echo "KeysRealWindow FAILED: $*"; echo "--- client log (tail)"; tail -n 30 "$work/client.log" 2>/dev/null; exit 1; }

source "$(dirname "$0")/../realwindow/RealWindowSupport.sh"
patience=120
start_display_for_one_window "$patience"
start_server "$patience"
key() { xdotool key --window "$window" "$@"; sleep 0.6; }
type_text() { xdotool type --window "$window" --delay 60 "$1"; sleep 0.5; }
language() {  # $1: the list's row (0 English, 1 Spanish, 2 Russian)
  click_at $(canvas 1185 45); sleep 1.2
  click_at $(canvas 860 178); sleep 0.8
  click_at $(canvas 860 $((218 + 40 * $1))); sleep 1.5
}

start_client "$patience"
wait_for "$patience" "$work/client.log" "Loading scene MainMenuNew" || fail "never reached the main menu"
sleep 4
shot_as home
key Tab; key Tab
shot_as home-tab-tab

# The friends panel (a guest's, locked), closed with Escape.
click_at $(canvas 1040 45); sleep 1
shot_as friends-open
key Escape
shot_as friends-escape

# Settings over the missions and the friends panel.
click_at $(canvas 1175 678); sleep 1
click_at $(canvas 1040 45); sleep 1
click_at $(canvas 1185 45); sleep 1.2
shot_as settings-over-panels
click_at $(canvas 860 178); sleep 0.8
click_at $(canvas 860 298); sleep 2
shot_as settings-russian
key Escape; key Escape; key Escape

# A syndicate of one's own, its page shown, then Spanish from Settings.
click_at $(canvas 850 45); sleep 1.5
click_at $(canvas 410 234); sleep 1.5
click_at $(canvas 500 204); type_text "Night Owls"
click_at $(canvas 760 204); type_text "OWL"
click_at $(canvas 800 596); sleep 3
shot_as syndicate-page-russian
language 1
key Escape
shot_as syndicate-page-spanish
language 0
key Escape

# The play section and the deck chooser go with Escape; then a match against the computer, whose
# surrender asks first.
click_at $(canvas 430 45); sleep 1.5
click_at $(canvas 640 346); sleep 1.5
key Escape
shot_as play-escape
click_at $(canvas 640 346); sleep 1.5
click_at $(canvas 732 314); sleep 1.5
click_at $(canvas 640 374); sleep 2
key Escape
shot_as chooser-escape
click_at $(canvas 640 374); sleep 2
click_at $(canvas 225 230)
wait_for 120 "$work/client.log" "Loading scene OnlineMatch" || fail "the match never started"
sleep 10
click_at $(canvas 1189 66); sleep 1.2
click_at $(canvas 316 594); sleep 1.2
shot_as surrender-asked
key Escape
shot_as surrender-kept
echo "KeysRealWindow passed: screenshots in $out"
