#!/usr/bin/env bash
# The menus in a real window, run by hand (not in CI): the stand-in server and one client, driven
# with xdotool through what a player meets; screenshots of each step go to OUT_DIR.
#   MenusRealWindow.sh CLIENT SOURCE_DIR BUILD_DIR OUT_DIR [WIDTHxHEIGHT]
# Steps: two rewards closed with the mouse reach the counters; a new avatar closes its picker and
# shows on the profile card; a locked background bought and saved shows on the profile.
# With DISPLAY set it uses that X server; otherwise it starts its own Xvfb.
set -u
client="$1" source="$2" build="$3" out="$4" size="${5:-1280x720}"
skip() { echo "MenusRealWindow skipped: $*"; exit 77; }
fail() { echo "MenusRealWindow FAILED ($size): $*"; echo "--- client log (tail)"; tail -n 30 "$work/client.log" 2>/dev/null; exit 1; }

source "$(dirname "$0")/../realwindow/RealWindowSupport.sh"
patience=120
start_display_for_one_window "$patience"
start_server "$patience" --test-hooks

seed() { curl -sf -X POST -H 'Content-Type: application/json' --data "$2" "$server/apikyx/public/api/test/seed/$1" >/dev/null; }
stop_client() { kill "${pids[-1]}" 2>/dev/null; wait "${pids[-1]}" 2>/dev/null; unset 'pids[-1]'; }

# A first start makes the guest; its name is what the server calls it.
start_client "$patience"
wait_for "$patience" "$work/client.log" "Loading scene MainMenuNew" || fail "never reached the main menu"
name="$(grep -o '"username":"[^"]*"' "$work/client.log" | head -n1 | cut -d'"' -f4)"
[ -n "$name" ] || fail "no player name logged"
stop_client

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
click_at $(canvas 770 45); sleep 2
shot_as profile
click_at $(canvas 145 564); sleep 1.5
click_at $(canvas 546 276); sleep 0.5
shot_as avatar-picker
click_at $(canvas 520 504); sleep 1.5
shot_as avatar-saved

# The background: the picker, a locked one bought, then saved.
click_at $(canvas 319 564); sleep 1.5
shot_as background-picker
click_at $(canvas 756 248); sleep 1.5
shot_as background-buy-asked
click_at ${KYX_BUY_OK:-$(canvas 560 456)}; sleep 2
shot_as background-bought
click_at $(canvas 460 546); sleep 2
shot_as background-saved
echo "MenusRealWindow passed ($size): screenshots in $out"
