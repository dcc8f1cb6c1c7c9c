# The parts the real-window scripts share: the table's and the canvas's points in window pixels,
# the tools they need, a work folder removed at the end (with everything started in it), an X
# server, the stand-in server and waits for logged lines.
# Sourced after the caller has set client, source, build, out, size and defined skip() and fail().

width="${size%x*}" height="${size#*x}"

# The world point (x, y) of the match table in window pixels: the camera looks at (0, 2) and keeps
# the table's half width of 67 units and half height of 40 in view.
to_screen() {
  awk -v x="$1" -v y="$2" -v w="$width" -v h="$height" 'BEGIN {
    size = 67 * h / w; if (size < 40) size = 40; k = h / (2 * size);
    printf "%d %d\n", w / 2 + x * k, h / 2 - (y - 2) * k }'
}
# Canvas point (x from the left, y from the top, in the 1280x720 reference units) in window pixels.
canvas() {
  awk -v x="$1" -v y="$2" -v w="$width" -v h="$height" 'BEGIN {
    s = exp(0.5 * log(w / 1280) + 0.5 * log(h / 720));
    printf "%d %d\n", w / 2 + (x - 640) * s, h / 2 + (y - 360) * s }'
}

for tool in Xvfb xdotool import node; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (tools/setup.sh installs xvfb, xdotool and imagemagick)"
done
work="$(mktemp -d)"
mkdir -p "$out"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 seconds for the pattern $3 in file $2.
wait_for() {
  local seconds="$1" file="$2" pattern="$3"
  for _ in $(seq $((seconds * 10))); do grep -qE "$pattern" "$file" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# An X server of $1 x $2 pixels, waited for up to $3 seconds, and DISPLAY set to it. By default the
# server picks a display nobody uses itself: two runs at once that each looked for a free number
# could both take the same one and drive each other's windows. $4 (":31") asks for one number, for a
# run watched by hand.
start_xvfb() {
  local screen_width="$1" screen_height="$2" seconds="$3" wanted="${4:-}" display
  if [ -n "$wanted" ]; then
    Xvfb "$wanted" -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq $((seconds * 10))); do
      DISPLAY="$wanted" xdotool getdisplaygeometry >/dev/null 2>&1 && break
      kill -0 "${pids[-1]}" 2>/dev/null || break
      sleep 0.1
    done
    echo "${wanted#:}" >"$work/display"
  else
    Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
  fi
  for _ in $(seq $((seconds * 10))); do
    [ -s "$work/display" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  display=":$(head -n1 "$work/display" 2>/dev/null | tr -dc 0-9)"
  [ "$display" != ":" ] || skip "no X server could start ($(head -c 200 "$work/xvfb.log"))"
  DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 || skip "no X server could start ($(head -c 200 "$work/xvfb.log"))"
  export DISPLAY="$display"
}

# The stand-in server on a port of its own choosing, with the extra options given, waited for up to
# $1 seconds; sets server to its address. New accounts start past the lessons unless the caller set
# past_lessons to "" (a new guest then plays lesson 0 first).
start_server() {
  local seconds="$1" port
  shift
  node "$source/tools/devserver" --port 0 --db "$work/server.sqlite" --content "$build/content" --named-guests \
    ${past_lessons---past-lessons} "$@" >"$work/server.out" 2>"$work/server.log" &
  pids+=($!)
  for _ in $(seq $((seconds * 10))); do grep -q "listening on port" "$work/server.out" && break; sleep 0.1; done
  port="$(sed -n 's/.*listening on port \([0-9]*\).*/\1/p' "$work/server.out")"
  [ -n "$port" ] || fail "the stand-in server did not start: $(cat "$work/server.log")"
  server="http://127.0.0.1:$port"
}

# A canvas point given in the 1280x720 reference layout (x from the left, y from the top) that
# keeps its distance from the canvas's point (ax, ay) (0 0 the top left, 1 1 the bottom right) as
# the canvas scales: a control anchored to an edge or a corner.
pinned() {
  awk -v ax="$1" -v ay="$2" -v x="$3" -v y="$4" -v w="$width" -v h="$height" 'BEGIN {
    s = exp(0.5 * log(w / 1280) + 0.5 * log(h / 720));
    printf "%d %d\n", ax * w + (x - ax * 1280) * s, ay * h + (y - ay * 720) * s }'
}

# For a script of one client. An X server for one window: the one DISPLAY names, or one of its own
# waited for up to $1 seconds.
start_display_for_one_window() {
  if [ -n "${DISPLAY:-}" ]; then
    xdotool getdisplaygeometry >/dev/null 2>&1 || skip "no X server answers on $DISPLAY"
  else
    start_xvfb $((width + 40)) $((height + 40)) "$1"
  fi
}

# The client with its own folders and the options given, logging to $work/client.log; waits up to
# $1 seconds for its window, which it moves to the top left and names in window.
start_client() {
  local seconds="$1" pid
  shift
  mkdir -p "$work/data" "$work/config"
  KYX_CONFIG_DIR="$work/config" "$client" --window-size "$size" --socket-url "$server/socket.io/" \
    --rest-url "$server/apikyx/public/api/" --content-url "$server/content/" --data-dir "$work/data" \
    --log "$work/client.log" "$@" >"$work/client.out" 2>&1 &
  pids+=($!)
  pid=$!
  wait_for "$seconds" "$work/client.log" "^Renderer: " || fail "the client made no renderer"
  for _ in $(seq $((seconds * 10))); do
    window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n1)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "the client opened no window"
  for _ in $(seq 50); do
    xdotool windowmove "$window" 0 0 2>/dev/null; sleep 0.2
    [ "$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')" = "0 0" ] && break
  done
}

# For a script of two clients side by side. Each with its own folders and the options given,
# logging to $work/client$n.log; waits up to $1 seconds for each window, names them in window[1]
# and window[2] and places them next to each other.
start_two_clients() {
  local seconds="$1" n pid at
  shift
  declare -gA window
  for n in 1 2; do
    mkdir -p "$work/data$n" "$work/config$n"
    # Two players on one machine: each its own settings and its own kept guest credential.
    KYX_CONFIG_DIR="$work/config$n" "$client" --window-size "$size" --socket-url "$server/socket.io/" --rest-url "$server/apikyx/public/api/" \
      --content-url "$server/content/" --data-dir "$work/data$n" --log "$work/client$n.log" "$@" >"$work/client$n.out" 2>&1 &
    pids+=($!)
    pid=$!
    # The window to drive is the one the renderer draws in: making a hardware renderer may replace
    # the first window, so the search waits for the client's renderer line and a shown window.
    wait_for "$seconds" "$work/client$n.log" "^Renderer: " || fail "client $n made no renderer"
    for _ in $(seq $((seconds * 10))); do
      window[$n]="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n1)"
      [ -n "${window[$n]}" ] && break
      sleep 0.1
    done
    [ -n "${window[$n]}" ] || fail "client $n opened no window"
  done
  # Side by side, never overlapping (a window placed before it is shown may be moved by the
  # client's own placement, so this waits until both stay put); second_x, when set, is where the
  # second one's left edge goes.
  local second="${second_x:-$((width + 20))}"
  for n in 1 2; do
    for _ in $(seq 50); do
      xdotool windowmove "${window[$n]}" $(((n - 1) * second)) 0 2>/dev/null
      sleep 0.2
      at="$(xdotool getwindowgeometry "${window[$n]}" 2>/dev/null | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
      [ "$at" = "$(((n - 1) * second)) 0" ] && break
    done
  done
}

# Waits up to $1 seconds for the client that won the leader draw (two clients); sets leader.
wait_for_leader() {
  local n
  leader=""
  for _ in $(seq $(($1 * 10))); do
    for n in 1 2; do grep -q "Turn order: choose who starts" "$work/client$n.log" && leader=$n; done
    [ -n "$leader" ] && return 0
    sleep 0.1
  done
  fail "no client offered the turn-order choice"
}

# A click at x, y of the window, and a screenshot of it named $1.
click_at() {
  xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2; xdotool click 1
}
shot_as() {
  import -window root "$work/root.png" 2>/dev/null &&
    convert "$work/root.png" -crop "${width}x${height}+0+0" +repage "$out/$1-$size.png"
}

# The menus' points, for the scripts that walk them. A point of the menu's 1280x720 layout in
# window pixels: the areas stand on a stage 1280 wide that shrinks whole on narrower windows and
# keeps the height below the top bar; a point of it moves with the edge it is anchored to (top,
# middle or bottom).
stage() {
  awk -v edge="$1" -v x="$2" -v y="$3" -v w="$width" -v h="$height" 'BEGIN {
    s = exp(0.5 * log(w / 1280) + 0.5 * log(h / 720)); W = w / s; H = h / s; k = W / 1280; if (k > 1) k = 1
    cy = edge == "top" ? 90 + (y - 90) * k : edge == "bottom" ? H - (720 - y) * k : 90 + (H - 90) / 2 + (y - 405) * k
    printf "%d %d\n", (W / 2 + (x - 640) * k) * s, cy * s }'
}
# The top bar's area entry i (0 home .. 4 syndicate): its row shrinks to the room between the
# player's details and the buttons on the right.
entry() {
  awk -v i="$1" -v w="$width" -v h="$height" 'BEGIN {
    s = exp(0.5 * log(w / 1280) + 0.5 * log(h / 720)); W = w / s; r = (W - 720) / 520; if (r > 1) r = 1
    printf "%d %d\n", (W / 2 + (-210 + 105 * i) * r) * s, 45 * s }'
}
# A point of a canvas keeping to the window's left edge and middle (the login card), or to its top
# right corner (the friends panel, the chat, the top bar's buttons), in 1280x720 units.
left_middle() { pinned 0 0.5 "$1" "$2"; }
top_right() { pinned 1 0 "$1" "$2"; }

# The start of a script of one client: an X server for its window, the stand-in server with the
# options before "--" and the client with those after it, each waited for up to $1 seconds, then
# the client's line $2 (by default its main menu's scene). Sets server and window.
start_one_client() {
  local seconds="$1" reached="${2:-Loading scene MainMenuNew}" server_options=()
  shift $(($# < 2 ? $# : 2))
  while [ $# -gt 0 ] && [ "$1" != -- ]; do server_options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  start_display_for_one_window "$seconds"
  start_server "$seconds" "${server_options[@]}"
  start_client "$seconds" "$@"
  wait_for "$seconds" "$work/client.log" "$reached" || fail "the client never logged \"$reached\""
}

# From the menu into a match's deck: in window $1, whose client logs to $2, clicks the points given
# after them in turn (the buttons that lead to the deck chooser, "x y" each) and then the chooser's
# first tile, again until the client logs the deck it sends (a click before a busy client is ready
# is lost; over the chooser the buttons' places take no click). $at_chooser, when set, is a command
# run once with the chooser first shown.
choose_first_deck() {
  local w="$1" log="$2" point tried=""
  shift 2
  for _ in $(seq $((patience / 10))); do
    for point in "$@"; do
      xdotool mousemove --window "$w" $point; sleep 0.15; xdotool click 1; sleep 1.2
    done
    [ -z "$tried" ] && [ -n "${at_chooser:-}" ] && $at_chooser
    tried=1
    read -r point < <(canvas 225 230)
    xdotool mousemove --window "$w" $point; sleep 0.15; xdotool click 1
    wait_for 10 "$log" "_cards is [0-9]+ long" && return 0
  done
  fail "the client logging to $log never sent a deck"
}
