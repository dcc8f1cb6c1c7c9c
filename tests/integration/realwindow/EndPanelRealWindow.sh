#!/usr/bin/env bash
# The end panel in a real window with a real mouse: the stand-in server and one client in the
# test mode, which plays a computer match by itself; at the end panel xdotool opens the score graph
# tab, hovers a round and presses continue twice, and the client must reach the main menu once.
# Screenshots of the statistics, the graph and the menu go to OUT_DIR.
#   EndPanelRealWindow.sh CLIENT SOURCE_DIR BUILD_DIR OUT_DIR [WIDTHxHEIGHT]
# With DISPLAY set it uses that X server; otherwise it starts its own Xvfb. Exits 77 (skipped)
# with a clear line where no X server can start.
set -u
client="$1" source="$2" build="$3" out="$4" size="${5:-1280x720}"
skip() { echo "EndPanelRealWindow skipped: $*"; exit 77; }
fail() { echo "EndPanelRealWindow FAILED ($size): $*"; echo "--- client log (tail)"; tail -n 30 "$work/client.log" 2>/dev/null; exit 1; }

source "$(dirname "$0")/RealWindowSupport.sh"

# Every wait is for a line the client logs; its bound only ends a run that hangs. A whole match on
# game time takes minutes.
patience=900
start_one_client 120 "Loading scene OnlineMatch" -- --test-mode

count() { grep -cE "$2" "$1" 2>/dev/null; }

wait_for "$patience" "$work/client.log" "End panel: continue shown" || fail "the match never reached the end panel"
sleep 3  # the bar fills
shot_as end-panel-stats
# The graph tab, then the pointer over round 4.
for _ in $(seq 10); do
  click_at $(canvas 490 650)
  wait_for 5 "$work/client.log" "End panel: tab 1" && break
done
grep -q "End panel: tab 1" "$work/client.log" || fail "the graph tab did not open"
xdotool mousemove --window "$window" $(canvas 430 315); sleep 1.5
shot_as end-panel-graph
menus="$(count "$work/client.log" "Loading scene MainMenuNew")"
click_at $(canvas 1020 650); sleep 0.3; click_at $(canvas 1020 650)
wait_for 60 "$work/client.log" "End panel: back to the main menu" || fail "continue was not taken"
for _ in $(seq 600); do [ "$(count "$work/client.log" "Loading scene MainMenuNew")" -gt "$menus" ] && break; sleep 0.1; done
[ "$(count "$work/client.log" "Loading scene MainMenuNew")" -gt "$menus" ] || fail "continue never reached the main menu"
[ "$(count "$work/client.log" "End panel: back to the main menu")" -eq 1 ] || fail "continue ran twice"
sleep 3
shot_as main-menu
echo "EndPanelRealWindow passed ($size): screenshots in $out"
