#!/usr/bin/env bash
# The blink arrow in a real window with a real mouse: the stand-in server's accounts own the
# Dawnlight starter deck, and the client's shuffle seed deals Quattro into the opening hand. Against
# the computer xdotool plays the starting card and its movement, drags Quattro onto the table and,
# while a card of Quattro's moves is held, takes the pointer over a row the card may move to (the
# arrow cyan, ending on that row) and off every such row (the arrow red, ending at the pointer). A
# release off the rows leaves the card and takes the arrow away; a release on the row moves the
# card and takes it away too. The arrow's pixels are counted in each screenshot (OUT_DIR).
#   ArrowRealWindow.sh CLIENT SOURCE_DIR BUILD_DIR OUT_DIR [WIDTHxHEIGHT]
# With DISPLAY set it uses that X server; otherwise it starts its own Xvfb. KYX_ARROW_SEED
# replaces the shuffle seed (10). Exits 77 (skipped) with a clear line where no X server can start.
set -u
client="$1" source="$2" build="$3" out="$4" size="${5:-1280x720}"
skip() { echo "ArrowRealWindow skipped: $*"; exit 77; }
fail() { echo "ArrowRealWindow FAILED ($size): $*"; echo "--- client log (tail)"; tail -n 30 "$work/client.log" 2>/dev/null; exit 1; }

source "$(dirname "$0")/RealWindowSupport.sh"

# Every wait is for a line the client logs; its bound only ends a run that hangs.
patience=120
start_one_client "$patience" "" --past-lessons-faction dawnlight -- --shuffle-seed "${KYX_ARROW_SEED:-10}"

log="$work/client.log"
# Clicks until the pattern shows in the log (a click before a busy client is ready is lost).
press() {  # x, y, pattern
  for _ in $(seq $((patience / 10))); do
    click_at "$1" "$2"
    wait_for 10 "$log" "$3" && return 0
  done
  return 1
}
# The pointer travels to x, y in steps (held or not).
glide() {
  local x0 y0 i
  eval "$(xdotool getmouselocation --shell | sed -n 's/^X=/x0=/p; s/^Y=/y0=/p')"
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((x0 + ($1 - x0) * i / 8)) $((y0 + ($2 - y0) * i / 8)); sleep 0.05
  done
  sleep 0.4
}
drag() {  # from x y, to x y
  xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  glide "$3" "$4"
  xdotool mouseup 1
}
lines() { wc -l <"$log"; }
# The first offer of that kind logged after line $1 ("KIND on offer: ID at X,Y to row R at X2,Y2;
# ..."), its first card to row $3 if it has one (else its first), printed as "ID X Y X2 Y2".
offer_after() {
  local from="$1" kind="$2" row="${3:-}" line="" entries
  for _ in $(seq $((patience * 10))); do
    line="$(tail -n +"$((from + 1))" "$log" | grep -o "$kind on offer: .*" | head -n1)"
    [ -n "$line" ] && break
    sleep 0.1
  done
  [ -n "$line" ] || return 1
  entries="$(echo "${line#*: }" | tr ';' '\n' | sed -E 's/^ *([^ ]+) at ([-0-9.]+),([-0-9.]+) to row ([0-9]+) at ([-0-9.]+),([-0-9.]+).*/\4 \1 \2 \3 \5 \6/')"
  { echo "$entries" | grep "^$row " || echo "$entries"; } | head -n1 | cut -d' ' -f2-
}
# Pixels of the arrow's colour on the table: cyan (the tint over a row it may go to) or red.
arrow_pixels() {  # picture, colour
  convert "$out/$1-$size.png" -crop "$((width * 1000 / 1280))x$((height * 450 / 720))+$((width * 110 / 1280))+$((height * 150 / 720))" +repage \
    -fuzz 10% -fill black +opaque "$2" -fill white -opaque "$2" -format "%[fx:round(mean*w*h)]" info:
}
cyan="rgb(51,230,255)" red="rgb(242,77,77)"
expect_arrow() {  # picture, cyan or red or none
  local c r
  c="$(arrow_pixels "$1" "$cyan")" r="$(arrow_pixels "$1" "$red")"
  echo "$1: $c cyan and $r red arrow pixels"
  case "$2" in
    cyan) [ "$c" -gt 200 ] && [ "$r" -lt 50 ] ;;
    red) [ "$r" -gt 200 ] && [ "$c" -lt 50 ] ;;
    none) [ "$r" -lt 50 ] && [ "$c" -lt 50 ] ;;
  esac || fail "$1: the arrow is not $2 ($c cyan, $r red pixels)"
}

sleep 1
# Play, single player, against the computer, the deck's tile: the deck is sent when taken.
choose_first_deck "$window" "$log" "$(canvas 640 346)" "$(canvas 731 314)" "$(canvas 640 374)"
wait_for "$patience" "$log" "Redraw on offer" || fail "no redraw was offered"
sleep 1
shot_as arrow-opening-hand
press $(canvas 640 510) "Redraw: 0-1-2" || fail "the redraw was not confirmed"
wait_for "$patience" "$log" "Turn order: choose who starts" || fail "the seed's leader draw did not go to the player"
sleep 1
press $(canvas 510 619) "Trying to pick self!" || fail "the player's start was not chosen"

# A starting card to the front row (it leaves the inner rows cards for Quattro to move), then the
# movement it brings, if any.
read -r id x y tx ty < <(offer_after 0 "Pick" 2) || fail "no pick was offered"
mark=$(lines)
sleep 0.5
drag $(to_screen "$x" "$y") $(to_screen "$tx" "$ty")
wait_for "$patience" "$log" "Relayed move: [^/]+/CommDrag/$id/" || fail "the starting card $id was not played"
for _ in $(seq $((patience * 10))); do
  tail -n +"$((mark + 1))" "$log" | grep -qE "Movement on offer: |Faction play on offer: " && break
  sleep 0.1
done
if tail -n +"$((mark + 1))" "$log" | grep -q "Movement on offer: "; then
  read -r id x y tx ty < <(offer_after "$mark" "Movement")
  sleep 0.5
  drag $(to_screen "$x" "$y") $(to_screen "$tx" "$ty")
  wait_for "$patience" "$log" "Relayed move: [^/]+/CommDragConsequence/$id/" || fail "the movement of $id was not played"
fi

# Quattro from the hand onto the table.
wait_for "$patience" "$log" "Faction play on offer: " || fail "no faction play was offered"
hand="$(grep -o 'Faction play on offer: .*' "$log" | tail -n1)"
read -r qx qy < <(echo "$hand" | sed -nE 's/.*04-2-005 at ([-0-9.]+),([-0-9.]+).*/\1 \2/p')
[ -n "${qx:-}" ] || fail "Quattro (04-2-005) is not in the hand: ${hand:-no faction play offered}"
mark=$(lines)
sleep 0.5
# The hand fans its cards: Quattro is taken at its left side, clear of the card over it.
read -r hx hy < <(to_screen "$(awk -v x="$qx" 'BEGIN { print x - 2 }')" "$(awk -v y="$qy" 'BEGIN { print y + 3 }')")
drag "$hx" "$hy" $(canvas 640 360)
wait_for "$patience" "$log" "Relayed move: [^/]+/InsertFactionCardAction/04-2-005/" || fail "Quattro was not played"

# One of Quattro's moves: held over the row it may go to, then off every such row, released there;
# held again and released on the row.
read -r id x y tx ty < <(offer_after "$mark" "Movement") || fail "Quattro offered no move"
sleep 1
# Off the rows: the far side of the table from the card.
off_x=$(awk -v x="$x" 'BEGIN { print (x < 0 ? 45 : -45) }')
xdotool mousemove --window "$window" $(to_screen "$x" "$y"); sleep 0.2
xdotool mousedown 1; sleep 0.2
glide $(to_screen "$tx" "$ty")
shot_as arrow-over-its-row
glide $(to_screen "$off_x" "$ty")
shot_as arrow-off-the-rows
moved=$(grep -c "CommDragConsequence/$id/" "$log")
xdotool mouseup 1; sleep 1
shot_as arrow-released-off-the-rows
[ "$(grep -c "CommDragConsequence/$id/" "$log")" = "$moved" ] || fail "a release off the rows moved $id"
xdotool mousemove --window "$window" $(to_screen "$x" "$y"); sleep 0.2
xdotool mousedown 1; sleep 0.2
glide $(to_screen "$tx" "$ty")
xdotool mouseup 1
wait_for "$patience" "$log" "Relayed move: [^/]+/CommDragConsequence/$id/" || fail "a release on its row did not move $id"
sleep 0.3
shot_as arrow-released-on-its-row

expect_arrow arrow-over-its-row cyan
expect_arrow arrow-off-the-rows red
expect_arrow arrow-released-off-the-rows none
expect_arrow arrow-released-on-its-row none
echo "ArrowRealWindow passed ($size): screenshots in $out"
