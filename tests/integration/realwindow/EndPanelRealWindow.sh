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
if [ -n "${DISPLAY:-}" ]; then
  xdotool getdisplaygeometry >/dev/null 2>&1 || skip "no X server answers on $DISPLAY"
else
  start_xvfb $((width + 40)) $((height + 40)) 120
fi

start_server 120

count() { grep -cE "$2" "$1" 2>/dev/null; }
# Canvas point (x from the left, y from the top, in the 1280x720 reference units) in window pixels.
canvas() {
  awk -v x="$1" -v y="$2" -v w="$width" -v h="$height" 'BEGIN {
    s = exp(0.5 * log(w / 1280) + 0.5 * log(h / 720));
    printf "%d %d\n", w / 2 + (x - 640) * s, h / 2 + (y - 360) * s }'
}
click() {  # x, y
  xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2; xdotool click 1
}
shot() { import -window root "$work/root.png" 2>/dev/null && convert "$work/root.png" -crop "${width}x${height}+0+0" +repage "$out/$1-$size.png"; }

mkdir -p "$work/data" "$work/config"
KYX_CONFIG_DIR="$work/config" "$client" --test-mode --window-size "$size" --socket-url "$server/socket.io/" \
  --rest-url "$server/apikyx/public/api/" --content-url "$server/content/" --data-dir "$work/data" \
  --log "$work/client.log" >"$work/client.out" 2>&1 &
pids+=($!)
pid=$!
wait_for 120 "$work/client.log" "^Renderer: " || fail "the client made no renderer"
for _ in $(seq 1200); do
  window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n1)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the client opened no window"
for _ in $(seq 50); do
  xdotool windowmove "$window" 0 0 2>/dev/null; sleep 0.2
  [ "$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')" = "0 0" ] && break
done

wait_for "$patience" "$work/client.log" "End panel: continue shown" || fail "the match never reached the end panel"
sleep 3  # the bar fills
shot end-panel-stats
# The graph tab, then the pointer over round 4.
for _ in $(seq 10); do
  click $(canvas 490 650)
  wait_for 5 "$work/client.log" "End panel: tab 1" && break
done
grep -q "End panel: tab 1" "$work/client.log" || fail "the graph tab did not open"
xdotool mousemove --window "$window" $(canvas 430 315); sleep 1.5
shot end-panel-graph
menus="$(count "$work/client.log" "Loading scene MainMenuNew")"
click $(canvas 1020 650); sleep 0.3; click $(canvas 1020 650)
wait_for 60 "$work/client.log" "End panel: back to the main menu" || fail "continue was not taken"
for _ in $(seq 600); do [ "$(count "$work/client.log" "Loading scene MainMenuNew")" -gt "$menus" ] && break; sleep 0.1; done
[ "$(count "$work/client.log" "Loading scene MainMenuNew")" -gt "$menus" ] || fail "continue never reached the main menu"
[ "$(count "$work/client.log" "End panel: back to the main menu")" -eq 1 ] || fail "continue ran twice"
sleep 3
shot main-menu
echo "EndPanelRealWindow passed ($size): screenshots in $out"
