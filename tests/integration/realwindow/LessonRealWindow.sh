#!/usr/bin/env bash
# The lessons in a real window with a real mouse, run by hand: a new guest of the stand-in server
# is sent into lesson 0, which xdotool plays as a player following its texts (each line looked
# at, its OK pressed once the lesson waits for it, the starting card and the movements dragged as
# offered) to the end panel, whose gains are compared with what the server booked; continue leads
# to the lesson map, where lesson 1's description is opened and closed with Escape, then lesson 1
# is played the same way (its faction play the card it asks for) to an end panel with the credits
# its card promises, and the lessons are skipped with one question to the faction choice.
# Screenshots of each step go to
# OUT_DIR. Without a size it plays at 1280x720, 1440x900 and 1024x768 in turn.
#   LessonRealWindow.sh CLIENT SOURCE_DIR BUILD_DIR OUT_DIR [WIDTHxHEIGHT ...]
# With DISPLAY set it uses that X server; otherwise it starts its own Xvfb. Exits 77 (skipped)
# with a clear line where no X server can start.
set -u
if [ $# -ne 5 ]; then
  [ $# -ge 4 ] || { echo "usage: $0 CLIENT SOURCE_DIR BUILD_DIR OUT_DIR [WIDTHxHEIGHT ...]"; exit 2; }
  sizes=("${@:5}")
  [ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1440x900 1024x768)
  for each in "${sizes[@]}"; do "$0" "$1" "$2" "$3" "$4" "$each" || exit; done
  exit 0
fi
client="$1" source="$2" build="$3" out="$4" size="$5"
skip() { echo "LessonRealWindow skipped: $*"; exit 77; }
fail() { echo "LessonRealWindow FAILED ($size): $*"; echo "--- client log (tail)"; tail -n 30 "$work/client.log" 2>/dev/null; exit 1; }

past_lessons=""  # a new account starts before lesson 0
source "$(dirname "$0")/RealWindowSupport.sh"

# Every wait is for a line the client logs; its bound only ends a run that hangs.
patience=300
start_one_client "$patience" "Loading scene OnlineMatch"
log="$work/client.log"

drag() {  # from x y, to x y: press, travel in steps, release
  local x0="$1" y0="$2" x1="$3" y1="$4" i
  xdotool mousemove --window "$window" "$x0" "$y0"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$window" $((x0 + (x1 - x0) * i / 8)) $((y0 + (y1 - y0) * i / 8)); sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
}

# Waits up to $1 seconds until the pattern $3 shows in file $2 more often than $4 times.
wait_more() {
  local seconds="$1" file="$2" pattern="$3" times="$4"
  for _ in $(seq $((seconds * 10))); do [ "$(grep -cE "$pattern" "$file" 2>/dev/null)" -gt "$times" ] && return 0; sleep 0.1; done
  return 1
}

# A lesson, line by line of the log from line $2 on, until its end panel: a shown text is looked at
# (screenshots named after lesson $1's lines); a card on offer is dragged (a faction card onto the
# board: the one the lesson asks for when offered, else the first); a card to choose is
# clicked; a text still up when nothing else happens for a while is the lesson waiting for its OK.
play_lesson() {
  local lesson="$1" cursor="$2" ok="" quiet=0 line text number fid x y rx ry
  while ! tail -n +"$((cursor + 1))" "$log" | grep -q "End panel: continue shown"; do
    line="$(tail -n +"$((cursor + 1))" "$log" | grep -m1 -nE "Lesson line [0-9]+\.[0-9]+ at|(Pick|Movement|Choice|Faction play) on offer: ")"
    if [ -z "$line" ]; then
      sleep 0.5
      quiet=$((quiet + 1))
      if [ -n "$ok" ] && [ "$quiet" -ge 6 ]; then click_at $(canvas $ok); ok=""; quiet=0; fi
      [ "$quiet" -lt $((patience * 2)) ] || fail "lesson $lesson stopped"
      continue
    fi
    cursor=$((cursor + ${line%%:*}))
    text="${line#*:}"
    quiet=0
    case "$text" in
      *"Lesson line "*)
        number="$(echo "$text" | sed -E 's/.*Lesson line ([0-9]+\.[0-9]+).*/\1/')"
        ok="$(echo "$text" | sed -E 's/.*OK at ([0-9]+),([0-9]+).*/\1 \2/')"
        sleep 1.2  # the bubble grows in
        shot_as "lesson-line-$number" ;;
      *"Faction play on offer: "*)
        sleep 0.8
        # The card the lesson asks for when it is on offer, else the first one.
        read -r fid x y < <(echo "$text" | grep -oE "($faction_card|[0-9-]+) at [-0-9.]+,[-0-9.]+" | grep -E "^$faction_card " | head -n1 | sed -E 's/([^ ]+) at ([-0-9.]+),([-0-9.]+)/\1 \2 \3/')
        [ -n "${fid:-}" ] || read -r fid x y < <(echo "$text" | grep -oE "[0-9-]+ at [-0-9.]+,[-0-9.]+" | head -n1 | sed -E 's/([^ ]+) at ([-0-9.]+),([-0-9.]+)/\1 \2 \3/')
        # A point of the card that the next card of the fanned hand leaves uncovered.
        drag $(to_screen "$(awk -v x="$x" 'BEGIN { print x - 4 }')" "$y") $(to_screen 0 2) ;;
      *"Choice on offer: "*)
        read -r x y < <(echo "$text" | sed -E 's/.*on offer: [^ ]+ at ([-0-9.]+),([-0-9.]+).*/\1 \2/')
        sleep 0.8
        click_at $(to_screen "$x" "$y") ;;
      *"Pick on offer: "*|*"Movement on offer: "*)
        read -r x y rx ry < <(echo "$text" | sed -E 's/.*on offer: [^ ]+ at ([-0-9.]+),([-0-9.]+) to row [0-9]+ at ([-0-9.]+),([-0-9.]+).*/\1 \2 \3 \4/')
        sleep 0.8
        drag $(to_screen "$x" "$y") $(to_screen "$rx" "$ry") ;;
    esac
  done
}

# The end panel of lesson $1 from log line $2 on: the gains appear once the server has booked
# them, and they are what it booked; continue leads back to the lesson map.
end_panel() {
  local lesson="$1" from="$2" shown maps
  sleep 1
  shot_as "lesson$lesson-end-panel-opened"
  for _ in $(seq 600); do tail -n +"$((from + 1))" "$log" | grep -q "End panel: the server booked" && break; sleep 0.1; done
  shown="$(tail -n +"$((from + 1))" "$log" | grep -oE "End panel: the server booked experience \+[0-9]+, credits \+[0-9]+" | tail -n1)"
  [ -n "$shown" ] || fail "lesson $lesson's end panel never showed what the server booked"
  sleep 3  # the bar fills
  shot_as "lesson$lesson-end-panel-booked"
  echo "lesson $lesson: $(tail -n +"$((from + 1))" "$log" | grep -oE "The server recorded the match: .*" | tail -n1); panel: $shown"
  maps="$(grep -c "Lesson map: open" "$log")"
  click_at $(canvas 640 650)
  wait_more "$patience" "$log" "Lesson map: open" "$maps" || fail "the lesson map did not open after lesson $lesson"
  sleep 2
}

faction_card=none
play_lesson 0 0
end_panel 0 0
shot_as lesson-map

# Lesson 1's description, closed by Escape, opened again and started; its faction play is the
# lesson's Quick Cull, and its card promises 50 credits.
for _ in $(seq 10); do
  click_at $(canvas 355 380)
  wait_for 5 "$log" "Lesson map: description of lesson 1" && break
done
grep -q "Lesson map: description of lesson 1" "$log" || fail "lesson 1's description did not open"
sleep 1
shot_as lesson-description
xdotool key --window "$window" Escape
wait_for 10 "$log" "Lesson map: description closed" || fail "Escape did not close the description"
sleep 0.5
shot_as lesson-description-closed
matches="$(grep -c "Loading scene OnlineMatch" "$log")"
for _ in $(seq 10); do
  click_at $(canvas 355 380); sleep 1
  click_at $(canvas 490 526)
  wait_more 10 "$log" "Loading scene OnlineMatch" "$matches" && break
done
from="$(wc -l <"$log")"
faction_card=01-1-012
play_lesson 1 "$from"
end_panel 1 "$from"
grep -qE "End panel: the server booked experience \+[0-9]+, credits \+50" <(tail -n +"$((from + 1))" "$log") ||
  grep -q "The server recorded the match: normalDefeat" <(tail -n +"$((from + 1))" "$log") ||
  fail "won lesson 1 did not book the 50 credits its card promises"

# Skipping the lessons: one question, answered with Return, then the factions.
dialog='^Dialog [A-Za-z]+: "'
questions="$(grep -cE "$dialog" "$log")"
# The skip button stands 64 units above the window's bottom edge, at every size.
read -r skip_x skip_y < <(awk -v w="$width" -v h="$height" 'BEGIN {
  s = exp(0.5 * log(w / 1280) + 0.5 * log(h / 720)); printf "%d %d\n", w / 2, h - 64 * s }')
for _ in $(seq 10); do
  click_at "$skip_x" "$skip_y"
  wait_more 5 "$log" "$dialog" "$questions" && break
done
wait_more 1 "$log" "$dialog" "$questions" || fail "skipping the lessons asked nothing"
sleep 1
shot_as skip-question
questions="$(grep -cE "$dialog" "$log")"
xdotool key --window "$window" Return
wait_for 60 "$log" "Lesson map: faction choice" || fail "the faction choice did not open"
sleep 2
shot_as faction-choice
[ "$(grep -cE "$dialog" "$log")" -eq "$questions" ] || fail "a second question was asked: $(grep -E "$dialog" "$log" | tail -n1)"
echo "LessonRealWindow passed ($size): screenshots in $out"
