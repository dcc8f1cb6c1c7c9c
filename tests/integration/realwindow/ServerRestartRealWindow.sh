#!/usr/bin/env bash
# A server restart in real windows with a real mouse: two clients log in as guests, play into a
# casual match (both with the starter deck: one faction on both sides), the redraw confirmed and
# the leader's choice clicked; then the stand-in server goes away. Each client shows the lost
# connection's dialog, whose button is clicked, and waits at the login screen; the server starts
# again on the same port and database, and each client logs in again by itself and reaches the
# main menu. Screenshots go to OUT_DIR. Run by hand:
#   ServerRestartRealWindow.sh CLIENT SOURCE_DIR BUILD_DIR OUT_DIR [WIDTHxHEIGHT]
# Without a size it runs at 1280x720, 1440x900 and 1024x768 in turn. With DISPLAY set it uses that
# X server; otherwise it starts its own Xvfb. Exits 77 (skipped) where no X server can start.
# KYX_RESTART_SIGNAL (KILL by default, TERM for a server that shuts down on purpose) is how the
# server is stopped.
set -u
client="$1" source="$2" build="$3" out="$4"
if [ -z "${5:-}" ]; then
  for s in 1280x720 1440x900 1024x768; do bash "$0" "$client" "$source" "$build" "$out" "$s" || exit $?; done
  exit 0
fi
size="$5"
skip() { echo "ServerRestartRealWindow skipped: $*"; exit 77; }
fail() { echo "ServerRestartRealWindow FAILED ($size): $*"; for n in 1 2; do echo "--- client $n log (tail)"; tail -n 30 "$work/client$n.log" 2>/dev/null; done; exit 1; }

source "$(dirname "$0")/RealWindowSupport.sh"

# Every wait is for a line a client or the server logs; its bound only ends a run that hangs.
patience=180
signal="${KYX_RESTART_SIGNAL:-KILL}"
start_xvfb $((2 * width + 40)) $((height + 40)) "$patience" "${KYX_REALWINDOW_DISPLAY:-}"
start_server "$patience"
server_pid="${pids[-1]}"
port="${server##*:}"

lines() { wc -l <"$1"; }
count() { grep -cE "$2" "$1" 2>/dev/null; }
# Waits for the pattern in the lines after line $3.
wait_after() {
  local seconds="$1" file="$2" from="$3" pattern="$4"
  for _ in $(seq $((seconds * 10))); do
    tail -n +"$((from + 1))" "$file" 2>/dev/null | grep -qE "$pattern" && return 0
    sleep 0.1
  done
  return 1
}
# A point of a panel that keeps to the window's bottom edge (as canvas, in 1280x720 units).
canvas_low() {
  awk -v x="$1" -v y="$2" -v w="$width" -v h="$height" 'BEGIN {
    s = exp(0.5 * log(w / 1280) + 0.5 * log(h / 720));
    printf "%d %d\n", w / 2 + (x - 640) * s, h - (720 - y) * s }'
}
click() {  # window, x, y
  xdotool mousemove --window "$1" "$2" "$3"; sleep 0.15; xdotool click 1
}
# Clicks until the pattern shows in the file: a click that lands before the button is ready is lost.
press() {  # window, x, y, file, pattern
  for _ in $(seq $((patience / 10))); do
    click "$1" "$2" "$3"
    wait_for 10 "$4" "$5" && return 0
  done
  return 1
}
shot() {
  local n
  import -window root "$work/root.png" 2>/dev/null || return
  for n in 1 2; do
    convert "$work/root.png" -crop "${width}x${height}+$(((n - 1) * (width + 20)))+0" +repage "$out/restart-$1-client$n-$size.png"
  done
}

start_two_clients "$patience"

# Into a casual match, as RealWindowTest.sh plays it: "Play", "Casual match", the first deck.
for n in 1 2; do wait_for "$patience" "$work/client$n.log" "Loading scene MainMenuNew" || fail "client $n never reached the main menu"; done
sleep 1
for n in 1 2; do
  press "${window[$n]}" $(canvas 640 346) "$work/data$n/analytics.jsonl" '"screen_name":"Play"' || fail "client $n never opened the play section"
done
for n in 1 2; do choose_first_deck "${window[$n]}" "$work/client$n.log" "$(canvas 640 374)"; done
for n in 1 2; do wait_for "$patience" "$work/client$n.log" "Redraw on offer" || fail "client $n offered no redraw"; done
sleep 0.5
for n in 1 2; do press "${window[$n]}" $(canvas 640 510) "$work/client$n.log" "Redraw: " || fail "client $n did not confirm its redraw"; done
wait_for_leader "$patience"
sleep 1
shot leader-draw
click "${window[$leader]}" $(canvas_low 510 619)
wait_for "$patience" "$work/client$leader.log" "Trying to pick self!" || fail "the leader's click did not reach the picker"
# The leader starts: its starting card waits to be dragged while the clock runs.
wait_for "$patience" "$work/client$leader.log" "Pick on offer: " || fail "the leader was offered no starting card"
sleep 2
shot in-match

# The server goes away mid-match.
declare -A mark menus
for n in 1 2; do mark[$n]=$(lines "$work/client$n.log"); menus[$n]=$(count "$work/client$n.log" "Loading scene MainMenuNew"); done
kill -"$signal" "$server_pid"
wait "$server_pid" 2>/dev/null
for n in 1 2; do
  wait_after "$patience" "$work/client$n.log" "${mark[$n]}" 'Dialog [^ ]*: ' || fail "client $n showed no dialog for the lost server"
done
sleep 1
shot lost-dialog
# The dialog's button, at the bottom of its panel in the middle of the window.
for n in 1 2; do
  press "${window[$n]}" $(canvas 640 456) "$work/client$n.log" "Loading scene Login" || fail "client $n: the dialog's button did not lead to the login"
done
for n in 1 2; do
  wait_after "$patience" "$work/client$n.log" "${mark[$n]}" "Login: the server did not answer; trying again" || fail "client $n did not try the login again"
done
sleep 1.5
shot login-retrying

# The same server again: the same port and database.
node "$source/tools/devserver" --port "$port" --db "$work/server.sqlite" --content "$build/content" --named-guests \
  --past-lessons >"$work/server2.out" 2>"$work/server2.log" &
pids+=($!)
wait_for "$patience" "$work/server2.out" "listening on port $port" || fail "the stand-in server did not start again: $(cat "$work/server2.log")"
for n in 1 2; do
  for _ in $(seq $((patience * 10))); do
    [ "$(count "$work/client$n.log" "Loading scene MainMenuNew")" -gt "${menus[$n]}" ] && break
    sleep 0.1
  done
  [ "$(count "$work/client$n.log" "Loading scene MainMenuNew")" -gt "${menus[$n]}" ] || fail "client $n did not log in again"
done
sleep 3
shot menu-again
echo "ServerRestartRealWindow passed ($size): screenshots in $out"
