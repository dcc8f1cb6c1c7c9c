#!/usr/bin/env bash
# The menus in a real window, run by hand (not in CI): the stand-in server and one client, driven
# with xdotool through what a player meets; screenshots of each step go to OUT_DIR.
#   MenusRealWindow.sh CLIENT SOURCE_DIR BUILD_DIR OUT_DIR [WIDTHxHEIGHT ...]
# At each size (by default 1280x720, 1440x900 and 1024x768) it walks every screen of the menu and
# the community: home with its news and announcements (and Tab's focus), the play section, the
# collection (decks, a new deck's editor with cards carried into it and its list scrolled, my
# cards, community cards and one card's details), the shop's packs and a
# pack's purchase asked, the profile and its match history, the syndicate screens (none, the create
# form, the search), the leaderboard and the missions, closing with Escape where a player would. At the first size it also closes two rewards with the mouse (they
# reach the counters), gives the profile a new avatar and buys and saves a locked background.
# With DISPLAY set it uses that X server; otherwise it starts its own Xvfb.
set -u
client="$1" source="$2" build="$3" out="$4"
shift 4
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1440x900 1024x768)
size=1480x940  # the X server's screen holds the largest window
skip() { echo "MenusRealWindow skipped: $*"; exit 77; }
fail() { echo "MenusRealWindow FAILED ($size): $*"; echo "--- client log (tail)"; tail -n 30 "$work/client.log" 2>/dev/null; exit 1; }

source "$(dirname "$0")/../realwindow/RealWindowSupport.sh"
patience=120
start_display_for_one_window "$patience"
start_server "$patience" --test-hooks

seed() { curl -sf -X POST -H 'Content-Type: application/json' --data "$2" "$server/apikyx/public/api/test/seed/$1" >/dev/null; }
stop_client() { kill "${pids[-1]}" 2>/dev/null; wait "${pids[-1]}" 2>/dev/null; unset 'pids[-1]'; }

# A point of a full-window panel laid out on the 1280x720 canvas, anchored to its corner: top left
# (tl) or bottom right (br).
corner() {
  awk -v c="$1" -v x="$2" -v y="$3" -v w="$width" -v h="$height" 'BEGIN {
    s = exp(0.5 * log(w / 1280) + 0.5 * log(h / 720))
    if (c == "tl") printf "%d %d\n", x * s, y * s; else printf "%d %d\n", w - (1280 - x) * s, h - (720 - y) * s }'
}
# A press at one point, the mouse carried in steps to the other, a release there.
carry() {
  local x0="$1" y0="$2" x1="$3" y1="$4" i
  xdotool mousemove --window "$window" "$x0" "$y0"; sleep 0.2; xdotool mousedown 1; sleep 0.2
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$window" $((x0 + (x1 - x0) * i / 8)) $((y0 + (y1 - y0) * i / 8)); sleep 0.05
  done
  sleep 0.2; xdotool mouseup 1; sleep 0.5
}
key() { xdotool key --window "$window" "$1"; sleep 1; }
set_size() { size="$1"; width="${size%x*}"; height="${size#*x}"; }

# Every screen of the menu and the community at the current size.
walk_screens() {
  shot_as home
  key Tab; key Tab                                          # the focus the keys move is drawn
  shot_as home-tab-focus
  click_at $(stage top 1110 130); sleep 1.5                 # the announcements' button
  shot_as home-announcements
  click_at $(stage middle 640 346); sleep 2                 # play
  shot_as play-section
  click_at $(entry 1); sleep 2
  shot_as collection-decks
  click_at $(stage middle 595 658); sleep 1.5               # a new deck
  click_at $(stage middle 644 340); sleep 2                 # of the starter faction: the editor
  shot_as deck-editor
  for _ in 1 2 3; do carry $(corner tl 101 183) $(corner br 1149 300); done  # three cards into the deck
  xdotool mousemove --window "$window" $(corner tl 500 400); xdotool click 5 click 5 click 5; sleep 1
  shot_as deck-editor-built-scrolled
  click_at $(corner br 1210 684); sleep 2                   # close, the deck unsaved
  click_at $(stage middle 1150 210); sleep 2                # my cards
  shot_as collection-cards
  click_at $(stage middle 1139 177); sleep 2                # the community cards' tab
  shot_as collection-community
  click_at $(stage middle 446 335); sleep 1.5               # a community card opens its details
  shot_as community-card-details
  key Escape
  click_at $(entry 2); sleep 2
  click_at $(stage middle 810 259); sleep 2                 # the packs' tab
  shot_as shop-packs
  click_at $(stage middle 518 549); sleep 1.5               # buy one pack: the price is asked
  shot_as shop-buy-asked
  key Escape
  shot_as shop-buy-closed
  click_at $(entry 3); sleep 2
  shot_as profile
  click_at $(stage top 232 488); sleep 2.5                  # the match history
  shot_as match-history
  key Escape
  shot_as match-history-closed
  click_at $(entry 4); sleep 2
  shot_as syndicate
  click_at $(stage top 370 234); sleep 2                    # create
  shot_as syndicate-create
  click_at $(stage top 400 596); sleep 1.5                  # the form's back
  click_at $(stage top 640 234); sleep 2.5                  # search
  shot_as syndicate-search
  click_at $(entry 0); sleep 2
  click_at $(stage middle 510 594); sleep 2.5               # the ranked leaderboard
  shot_as leaderboard
  click_at $(canvas 640 656); sleep 1.5                     # its close
  click_at $(stage bottom 1175 678); sleep 2                # the missions
  shot_as missions
  key Escape
  shot_as missions-closed
}

set_size "${sizes[0]}"
# A first start makes the guest; its name is what the server calls it.
start_client "$patience"
wait_for "$patience" "$work/client.log" "Loading scene MainMenuNew" || fail "never reached the main menu"
name="$(grep -o '"username":"[^"]*"' "$work/client.log" | head -n1 | cut -d'"' -f4)"
[ -n "$name" ] || fail "no player name logged"
stop_client

# What the boards and the missions show: news, an announcement, missions of one and two lines.
seed news '[{"title": "Season two", "description": "d", "image_url": "", "link": "https://example.org", "featured": 1, "main_color": "FFFFFF"},
  {"title": "New cards", "description": "d", "image_url": "", "link": "https://example.org", "featured": 0, "main_color": "FFFFFF"}]' ||
  fail "news not seeded"
seed announcements '[{"date": "2026-12-01", "title": "Maintenance", "text": "Tonight", "active": 1, "importance": 2}]' ||
  fail "announcements not seeded"
seed "missions/$name" '[{"code": "M_REVIVE3", "rule": "Restore 3 cards", "trigger": "restore", "target": 3},
  {"code": "M_WIN1", "rule": "Win 1 match", "trigger": "win_match", "target": 1}]' || fail "missions not seeded"
seed accounts '{"count": 30}' || fail "accounts not seeded"

# Rewards: 80 credits and two rewards waiting; each dialog closed with a click on its button.
seed "currency/$name" '{"credits": 80, "dna": 0, "packages": 0}' || fail "currency not seeded"
seed "rewards/$name" '[{"title": "Credits", "description": "A gift", "type": "CREDIT", "code": "1000"},
  {"title": "Dna", "description": "Another gift", "type": "DNA", "code": "100"}]' || fail "rewards not seeded"
: >"$work/client.log"
start_client "$patience"
wait_for "$patience" "$work/client.log" "Loading scene MainMenuNew" || fail "never reached the main menu again"
sleep 3
shot_as reward-first
click_at ${KYX_OK_AT:-$(canvas 640 470)}; sleep 1.5
shot_as reward-second
click_at ${KYX_OK_AT:-$(canvas 640 470)}; sleep 2
shot_as rewards-taken

# The avatar: the profile's avatar control, the second portrait, confirm; the picker closes and the
# card shows the new picture.
click_at $(entry 3); sleep 2
shot_as profile-own
click_at $(stage top 145 564); sleep 1.5
click_at $(canvas 546 276); sleep 0.5
shot_as avatar-picker
click_at $(canvas 520 504); sleep 1.5
shot_as avatar-saved

# The background: the picker, a locked one bought, then saved.
click_at $(stage top 319 564); sleep 1.5
shot_as background-picker
click_at $(canvas 756 248); sleep 1.5
shot_as background-buy-asked
click_at ${KYX_BUY_OK:-$(canvas 560 456)}; sleep 2
shot_as background-bought
click_at $(canvas 460 546); sleep 2
shot_as background-saved
click_at $(entry 0); sleep 2
walk_screens
stop_client

for next in "${sizes[@]:1}"; do
  set_size "$next"
  : >"$work/client.log"
  start_client "$patience"
  wait_for "$patience" "$work/client.log" "Loading scene MainMenuNew" || fail "never reached the main menu"
  sleep 3
  walk_screens
  stop_client
done
echo "MenusRealWindow passed (${sizes[*]}): screenshots in $out"
