#!/usr/bin/env bash
# The client in real windows with a real mouse: an X server (Xvfb), the stand-in server and two
# clients; xdotool moves, presses and releases the pointer as a player's mouse would, through
# matchmaking, the opening redraw (a card marked and confirmed), the leader draw on the picker
# (beside it the board's start pictures, one hovered), the turn banner, each side's starting card,
# its movements (the marker counting down) and its faction play (a card dragged from the hand onto
# the board and its bubble hidden on both sides, or the skip button once it has slid in). The
# starter decks hold a card that asks for a hand choice, and the hosting client's shuffle seed
# deals it into an opening hand: its slot in the hand panel is clicked. Both clients must log the
# same relayed moves in the same order. Screenshots go to OUT_DIR.
#   RealWindowTest.sh CLIENT SOURCE_DIR BUILD_DIR OUT_DIR [WIDTHxHEIGHT|all] [start|match]
# "start" (the default) plays the first two turns and zooms a card; "match", run by hand, plays the
# casual match on to both end panels, every turn with the mouse (a pick, its movements, a faction
# card or the skip button), and at 1440x900 resizes the first window mid-match to 1100x850 and
# 1700x700 and back.
# "all" runs once at each of 1280x720, 1440x900 and 1024x768.
# Exits 77 (skipped) with a clear line where no X server can start.
set -u
client="$1" source="$2" build="$3" out="$4" size="${5:-1280x720}" mode="${6:-start}"
if [ "$size" = all ]; then
  status=0
  for each in 1280x720 1440x900 1024x768; do
    bash "$0" "$client" "$source" "$build" "$out" "$each" "$mode"
    code=$?
    [ "$code" = 77 ] && exit 77
    [ "$code" = 0 ] || status=1
  done
  exit $status
fi
skip() { echo "RealWindow skipped: $*"; exit 77; }
fail() { echo "RealWindow FAILED: $*"; for n in 1 2; do echo "--- client $n log (tail)"; tail -n 30 "$work/client$n.log" 2>/dev/null; done; exit 1; }

source "$(dirname "$0")/RealWindowSupport.sh"
[ -n "${KYX_KEEP_REALWINDOW:-}" ] && trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; echo "kept $work"' EXIT

# Every wait below is for a line the clients log or a file a program writes; its bound only ends a
# run that hangs. The clients run on game time, which a loaded machine slows (a frame counts a third
# of a second at most), so the bound is generous and the same for every wait.
patience=120
# KYX_REALWINDOW_DISPLAY (":31") asks for one display number, for a run watched by hand.
# The second window's left edge: beside the first, or in a match at 1440x900 beside the first one
# resized to its widest (1700x700).
second_x=$((width + 20))
resizes=""
[ "$mode" = match ] && [ "$size" = 1440x900 ] && { resizes="1100x850 1700x700"; second_x=1720; }
start_xvfb $((second_x + width + 20)) $((height + 40)) "$patience" "${KYX_REALWINDOW_DISPLAY:-}"

# Shell Game (02-4-005: draw three, keep one through the hand panel) in place of a neutral card.
hand_card=02-4-005
start_server "$patience" --swap-starter-card "02-4-010=$hand_card"

# Like wait_for, for lines after line $3 of the file; prints the first match.
wait_after() {
  local seconds="$1" file="$2" from="$3" pattern="$4" hit
  for _ in $(seq $((seconds * 10))); do
    hit="$(tail -n +"$((from + 1))" "$file" 2>/dev/null | grep -oE "$pattern" | head -n1)"
    [ -n "$hit" ] && { echo "$hit"; return 0; }
    sleep 0.1
  done
  return 1
}
lines() { wc -l <"$1"; }
# Clicks until the pattern $5 shows in file $4: a click that lands before a busy client has made the
# button ready is lost, so it is repeated, but only while nothing shows that one was taken.
press() {  # window, x, y, file, pattern
  local w="$1" x="$2" y="$3" file="$4" pattern="$5" try
  for try in $(seq $((patience / 10))); do
    click "$w" "$x" "$y"
    wait_for 10 "$file" "$pattern" && return 0
  done
  return 1
}

# Whichever client hosts shuffles both decks: with this seed an opening hand holds the hand card.
shuffle_seed="${KYX_REALWINDOW_SEED:-1}"
# In a whole match both players have switched the community cards' tooltips on.
if [ "$mode" = match ]; then
  for n in 1 2; do mkdir -p "$work/data$n" && echo '{"CommCardTooltips": 1}' >"$work/data$n/settings.json"; done
fi
start_two_clients "$patience" --shuffle-seed "$shuffle_seed"

shot() {
  local n  # called inside loops over the clients' n
  import -window root "$work/root.png" 2>/dev/null || return
  for n in 1 2; do
    convert "$work/root.png" -crop "${width}x${height}+$(((n - 1) * second_x))+0" +repage "$out/$1-client$n-$size.png"
  done
}

# A point of a canvas element anchored at (ax, ay) of the canvas (0 0 the bottom left, 1 1 the top
# right), x to the right and y upwards from there in the 1280x720 reference units, in window pixels.
anchored() {
  awk -v ax="$1" -v ay="$2" -v x="$3" -v y="$4" -v w="$width" -v h="$height" 'BEGIN {
    s = exp(0.5 * log(w / 1280) + 0.5 * log(h / 720));
    printf "%d %d\n", ax * w + x * s, (1 - ay) * h - y * s }'
}
# A point given in canvas units from the canvas's top left, in window pixels.
from_top_left() { anchored 0 1 "$1" "-$2"; }
click() {  # window, x, y
  xdotool mousemove --window "$1" "$2" "$3"; sleep 0.15; xdotool click 1
}
drag() {  # window, from x y, to x y[, picture]: press, travel in steps, (a picture while held,) release
  local w="$1" x0="$2" y0="$3" x1="$4" y1="$5" picture="${6:-}" i
  xdotool mousemove --window "$w" "$x0" "$y0"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$w" $((x0 + (x1 - x0) * i / 8)) $((y0 + (y1 - y0) * i / 8)); sleep 0.05
  done
  sleep 0.3
  [ -n "$picture" ] && shot "$picture"
  xdotool mouseup 1
}
moves() { grep -o 'Relayed move: .*' "$work/client$1.log" 2>/dev/null; }
count_moves() { moves "$1" | wc -l; }

for n in 1 2; do wait_for "$patience" "$work/client$n.log" "Loading scene MainMenuNew" || fail "client $n never reached the main menu"; done
sleep 1
shot menu
# "Play" opens the play section (its visit is recorded), then "Casual match" on both asks for a
# room (the client logs the deck it sends). A second press of "Play" in the play section does
# nothing, so it may be repeated.
for n in 1 2; do
  press "${window[$n]}" $(canvas 640 346) "$work/data$n/analytics.jsonl" '"screen_name":"Play"' || fail "client $n never opened the play section"
done
shot play-section
# "Casual match" opens the deck chooser; a tap on its first tile, which the server validates,
# asks for a room (the client logs the deck it sends). Over the chooser the casual button's place
# takes no click, so both may be repeated.
for n in 1 2; do
  at_chooser="" && [ "$n" = 1 ] && at_chooser="shot deck-chooser"
  choose_first_deck "${window[$n]}" "$work/client$n.log" "$(canvas 640 374)"
done
for n in 1 2; do wait_for "$patience" "$work/client$n.log" "Loading scene OnlineMatch" || fail "client $n never started the match"; done
sleep 2
shot match-start

# The opening redraw: each side marks its middle card with the mouse (a second click would
# unmark it, so the mark is waited for), then confirms; the middle card goes back into the deck.
for n in 1 2; do
  wait_for "$patience" "$work/client$n.log" "Redraw on offer" || fail "client $n offered no redraw"
done
sleep 0.5
for n in 1 2; do press "${window[$n]}" $(canvas 640 348) "$work/client$n.log" "Redraw mark: 1 on" || fail "client $n could not mark a card"; done
sleep 0.5
shot redraw
for n in 1 2; do press "${window[$n]}" $(canvas 640 510) "$work/client$n.log" "Redraw: 0-[0-9]+-2" || fail "client $n did not confirm its redraw"; done

# The leader draw: its winner picks "I start".
wait_for_leader "$patience"
sleep 1
shot leader-draw
# The board's start pictures beside the window: the own one hovered grows and comes forward; held
# down on the table, the pointer lets the board show through the window.
xdotool mousemove --window "${window[$leader]}" $(to_screen -30 6); sleep 1
shot leader-hover
xdotool mousemove --window "${window[$leader]}" $(to_screen 0 -34); sleep 0.3
xdotool mousedown 1; sleep 0.5
shot leader-peek
xdotool mouseup 1; sleep 0.3
# "I start": bottom centre of the picker, 130 left of the middle, 101 up from the window's bottom.
click "${window[$leader]}" $(anchored 0.5 0 -130 101)
wait_for "$patience" "$work/client$leader.log" "Trying to pick self!" || fail "the leader's click did not reach the picker"
# The turn banner, mid-way through its frames.
sleep 0.6
shot banner

# Each side in turn: the starting card to its row, then the movements it brings, then the faction
# play. A turn is the next pick a client offers after the lines already handled.
declare -A handled=([1]=0 [2]=0)
ended() { grep -q "End panel: continue shown" "$work/client1.log" && grep -q "End panel: continue shown" "$work/client2.log"; }
# Only the first turns take a picture of every step; a whole match takes one per turn.
detail() { [ "$turn" -le 2 ]; }
turn=0
while :; do
  turn=$((turn + 1))
  [ "$mode" = start ] && [ "$turn" -gt 2 ] && break
  if [ "$turn" = 3 ] && [ -n "$resizes" ]; then
    # The first player resizes the window mid-match, then takes back its size: every part of the
    # HUD stays in the window at each size.
    for to in $resizes $size; do
      xdotool windowsize "${window[1]}" "${to%x*}" "${to#*x}"
      sleep 3
      import -window root "$work/root.png" 2>/dev/null &&
        convert "$work/root.png" -crop "${to}+0+0" +repage "$out/resized-client1-from-$size-to-$to.png"
    done
  fi
  side="" line=""
  # A turn whose choice the script does not answer runs out on its clock and bank.
  for _ in $(seq $((patience * 30))); do
    for n in 1 2; do
      line="$(tail -n +"$((handled[$n] + 1))" "$work/client$n.log" | grep -o 'Pick on offer: .*' | head -n1)"
      [ -n "$line" ] && { side=$n; break; }
    done
    [ -n "$side" ] && break
    [ "$mode" = match ] && ended && break
    sleep 0.1
  done
  if [ -z "$side" ]; then
    [ "$mode" = match ] && ended && break
    fail "turn $turn: no pick was offered"
  fi
  mark=$(grep -n 'Pick on offer: ' "$work/client$side.log" | awk -F: -v after="${handled[$side]}" '$1 > after { print $1; exit }')
  handled[$side]=$mark
  sleep 1
  shot "turn$turn-pick"
  # "Pick on offer: ID at X,Y to row R (X2,Y2); ..." — the first card.
  read -r id x y rx ry < <(echo "$line" | sed -E 's/Pick on offer: ([^ ]+) at ([-0-9.]+),([-0-9.]+) to row [0-9]+ at ([-0-9.]+),([-0-9.]+).*/\1 \2 \3 \4 \5/')
  if [ "$mode" = match ] && [ "$turn" -le 2 ]; then
    # The card's tooltip, under the pointer resting on it.
    xdotool mousemove --window "${window[$side]}" $(to_screen "$x" "$y"); sleep 1.5
    shot "turn$turn-tooltip"
  fi
  drag "${window[$side]}" $(to_screen "$x" "$y") $(to_screen "$rx" "$ry") "$(detail && echo "turn$turn-holding")"

  for n in 1 2; do
    wait_for "$patience" "$work/client$n.log" "Relayed move: [^/]+/CommDrag/$id/" || fail "turn $turn: client $n did not see the drop of $id"
  done
  sleep 1
  detail && shot "turn$turn-dropped"
  # The movements on offer after the pick, one after the other: the first card to its farthest row.
  # What the side offers next tells whether one comes: a movement, or already the faction play or
  # the turn's end.
  moved=0
  while :; do
    next="$(wait_after "$patience" "$work/client$side.log" "$mark" "Movement on offer: .*|Faction play on offer: |Relayed move: [^/]+/EndTurnAction|Pick on offer: ")"
    [[ "$next" == "Movement on offer: "* ]] || break
    mark=$(lines "$work/client$side.log")
    moved=$((moved + 1))
    read -r mid mx my tx ty < <(echo "$next" | sed -E 's/Movement on offer: ([^ ]+) at ([-0-9.]+),([-0-9.]+) to row [0-9]+ at ([-0-9.]+),([-0-9.]+).*/\1 \2 \3 \4 \5/')
    sleep 0.5
    detail && shot "turn$turn-movement$moved"
    drag "${window[$side]}" $(to_screen "$mx" "$my") $(to_screen "$tx" "$ty") "$(detail && echo "turn$turn-moving$moved")"
    wait_for "$patience" "$work/client$side.log" "Relayed move: [^/]+/[A-Za-z]+/.*$mid" || fail "turn $turn: the movement of $mid was not relayed"
    # The drop used a movement: the front marker counted down (or went at 0).
    wait_after "$patience" "$work/client$side.log" "$((mark - 1))" "Movement marker: (counts [0-9-]+|gone)" >/dev/null || fail "turn $turn: the movement marker did not count down"
    # An offer logged again before the drop was taken is not another movement.
    mark=$(lines "$work/client$side.log")
    sleep 1
    detail && shot "turn$turn-moved$moved"
  done
  # The faction play: a card without choices of its own is dragged from the hand onto the board;
  # with none of those in the hand the player passes with the skip button.
  next="$(wait_after "$patience" "$work/client$side.log" "$mark" "Faction play on offer: .*|Relayed move: [^/]+/EndTurnAction|Pick on offer: ")"
  if [[ "$next" == "Faction play on offer: "* ]]; then
    fline="$next"
    sleep 1
    detail && shot "turn$turn-faction"
    # The hand card first, once: it opens the hand panel, whose first slot is clicked.
    playable='02-1-01[19]'
    [ -z "${hand_answered:-}" ] && echo "$fline" | grep -qE "$hand_card at" && playable="$hand_card"
    if ! echo "$fline" | grep -qE "$playable at"; then
      wait_for "$patience" "$work/client$side.log" "Skip button: in" || fail "turn $turn: the skip button did not slide in"
      skips=$(grep -c "FactPlayAction: skipped" "$work/client$side.log")
      click "${window[$side]}" $(anchored 0 0 86 70)
      for _ in $(seq $((patience * 10))); do
        [ "$(grep -c "FactPlayAction: skipped" "$work/client$side.log")" -gt "$skips" ] && break
        sleep 0.1
      done
      [ "$(grep -c "FactPlayAction: skipped" "$work/client$side.log")" -gt "$skips" ] || fail "turn $turn: the skip did not pass the faction play"
      [ "$mode" = match ] && { sleep 2; shot "turn$turn-skipped"; }
      continue
    fi
    read -r fid fx fy < <(echo "$fline" | grep -oE "$playable at [-0-9.]+,[-0-9.]+" | head -n1 | sed -E 's/([^ ]+) at ([-0-9.]+),([-0-9.]+)/\1 \2 \3/')
    played_before=$(grep -c "Relayed move: [^/]*/InsertFactionCardAction/$fid/" "$work/client$side.log")
    # A point of the card that the next card of the fanned hand leaves uncovered.
    drag "${window[$side]}" $(to_screen "$(awk -v x="$fx" 'BEGIN { print x - 4 }')" "$fy") $(to_screen 0 2) "$(detail && echo "turn$turn-faction-holding")"
    for n in 1 2; do
      for _ in $(seq $((patience * 10))); do
        [ "$(grep -c "Relayed move: [^/]*/InsertFactionCardAction/$fid/" "$work/client$n.log")" -gt "$([ "$n" = "$side" ] && echo "$played_before" || echo 0)" ] && break
        sleep 0.1
      done
      grep -q "Relayed move: [^/]*/InsertFactionCardAction/$fid/" "$work/client$n.log" || fail "turn $turn: client $n did not see the play of $fid"
    done
    if [ "$fid" = "$hand_card" ]; then
      # "Hand on offer: ID at X,Y; ..." (canvas units from the top-left): the first slot's button.
      hline="$(wait_after "$patience" "$work/client$side.log" "$mark" "Hand on offer: [^ ]+ at [0-9]+,[0-9]+")" || fail "turn $turn: the hand panel offered no card"
      read -r hid hx hy < <(echo "$hline" | sed -E 's/Hand on offer: ([^ ]+) at ([0-9]+),([0-9]+)/\1 \2 \3/')
      sleep 0.5
      shot "turn$turn-hand-choice"
      press "${window[$side]}" $(from_top_left "$hx" "$hy") "$work/client$side.log" "Selecting card: .* \| $hid" || fail "turn $turn: the click on the slot of $hid did not answer the hand choice"
      hand_answered=$side
    fi
    # The played card's bubble is hidden on both sides through the relay once the card is done.
    for n in 1 2; do
      wait_for "$patience" "$work/client$n.log" "Relayed move: [^/]+/HideFactionBubble/$fid/" || fail "turn $turn: client $n saw no HideFactionBubble for $fid"
    done
    sleep 4
    shot "turn$turn-faction-played"
  fi
done

if [ "$mode" = match ]; then
  ended || fail "the match did not reach both end panels"
  sleep 3
  shot end-panel
  # Both sides played to the end: the same moves in the same order.
  [ "$(moves 1)" = "$(moves 2)" ] || fail "the clients saw different moves: $(diff <(moves 1) <(moves 2) | head -n 20)"
  [ -n "${hand_answered:-}" ] || echo "RealWindow: no hand choice came up in this match (seed $shuffle_seed)"
  echo "RealWindow: a whole casual match at $size, both clients saw the same $(moves 1 | wc -l) moves; screenshots in $out"
  exit 0
fi

sleep 2
shot end
[ -n "${hand_answered:-}" ] || fail "no hand choice was answered through its slot (seed $shuffle_seed dealt $hand_card to neither side's faction play)"

# A right-click zooms a card into the middle of the table; Escape, a right-click elsewhere and a
# left click elsewhere each put it back (the middle of the table shows the neutral row again).
middle() {  # the colour at the table's middle, where a zoomed card lies, in client 1's window
  import -window root "$work/root.png" 2>/dev/null
  read -r mx my < <(to_screen 0 -3)
  convert "$work/root.png" -format "%[pixel:p{$mx,$my}]" info:
}
card="$(to_screen -5 20)" away="$(to_screen 0 -30)"
xdotool windowfocus --sync "${window[1]}" 2>/dev/null
sleep 0.5
table="$(middle)"
# Waits until the middle's colour is (=) or is not (!=) the table's: the zoom is animated.
middle_becomes() {
  local want="$1" _
  for _ in $(seq $((patience * 2))); do
    if [ "$want" = "=" ]; then [ "$(middle)" = "$table" ] && return 0; else [ "$(middle)" != "$table" ] && return 0; fi
    sleep 0.5
  done
  return 1
}
for closer in escape right left; do
  xdotool mousemove --window "${window[1]}" $card; sleep 0.2; xdotool click 3
  middle_becomes "!=" || fail "a right-click on a card did not zoom it (before $closer)"
  sleep 1
  shot "zoom-$closer"
  case $closer in
    escape) xdotool key Escape ;;
    right) xdotool mousemove --window "${window[1]}" $away; sleep 0.2; xdotool click 3 ;;
    left) xdotool mousemove --window "${window[1]}" $away; sleep 0.2; xdotool click 1 ;;
  esac
  middle_becomes "=" || fail "the zoomed card stayed after $closer"
done
m1="$(moves 1)" m2="$(moves 2)"
[ -n "$m1" ] || fail "no relayed moves"
# The match goes on meanwhile (the next turn's first strings may still be on their way to one
# side): the moves both have seen so far must be the same.
common=$(( $(echo "$m1" | wc -l) < $(echo "$m2" | wc -l) ? $(echo "$m1" | wc -l) : $(echo "$m2" | wc -l) ))
m1="$(echo "$m1" | head -n "$common")" m2="$(echo "$m2" | head -n "$common")"
[ "$m1" = "$m2" ] || fail "the clients saw different moves: $(diff <(echo "$m1") <(echo "$m2"))"
echo "RealWindow: both clients saw the same $(echo "$m1" | wc -l) moves; screenshots in $out"
