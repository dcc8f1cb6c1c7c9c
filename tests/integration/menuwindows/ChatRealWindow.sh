#!/usr/bin/env bash
# Registration, the chats and the languages in real windows, run by hand (not in CI): the stand-in
# server and two clients side by side, driven with the mouse and the keyboard only (xdotool);
# screenshots of each step go to OUT_DIR.
#   ChatRealWindow.sh CLIENT SOURCE_DIR BUILD_DIR OUT_DIR [WIDTHxHEIGHT]
# Without a size it runs at 1440x900 and 1024x768 in turn.
# Steps: the first guest keeps the account (the dialog names the user name; Return in its last
# field registers). The second logs out and creates an account on the login screen: an empty form
# gives one message at a time, Return in the last field registers, the welcome leaves the password
# typed and Return logs in. Then, as friends in one syndicate, the friends chat and the syndicate
# chat: three messages typed in a row with Return, a long message, emoji, a field filled past a
# whole message; each side reads the other's. Last, Spanish and then Russian picked in Settings,
# and every menu and community screen shown in each.
# With DISPLAY set it uses that X server; otherwise it starts its own Xvfb.
set -u
client="$1" source="$2" build="$3" out="$4"
if [ -z "${5:-}" ]; then
  for s in 1440x900 1024x768; do bash "$0" "$client" "$source" "$build" "$out" "$s" || exit $?; done
  exit 0
fi
size="$5"
skip() { echo "ChatRealWindow skipped: $*"; exit 77; }
fail() { echo "ChatRealWindow FAILED ($size): $*"; for n in 1 2; do echo "--- client $n log (tail)"; tail -n 20 "$work/client$n.log" 2>/dev/null; done; exit 1; }

source "$(dirname "$0")/../realwindow/RealWindowSupport.sh"
patience=120
if [ -n "${DISPLAY:-}" ]; then
  xdotool getdisplaygeometry >/dev/null 2>&1 || skip "no X server answers on $DISPLAY"
else
  start_xvfb $((2 * width + 40)) $((height + 40)) "$patience"
fi
start_server "$patience" --test-hooks
api="$server/apikyx/public/api"

# Client n's window: a click at x, y of it, keys and typing into it, a screenshot of it.
click() { xdotool mousemove --window "${window[$1]}" "$2" "$3"; sleep 0.2; xdotool click 1; sleep "${4:-1}"; }
key() { xdotool key --window "${window[$1]}" "$2"; sleep 0.8; }
type_in() { xdotool type --window "${window[$1]}" --delay "${3:-40}" "$2"; sleep 0.5; }
shot() {
  import -window root "$work/root.png" 2>/dev/null &&
    convert "$work/root.png" -crop "${width}x${height}+$((($1 - 1) * (width + 20)))+0" +repage "$out/chat-$2-$size.png"
}
stop_clients() {
  kill "${pids[-1]}" "${pids[-2]}" 2>/dev/null; wait "${pids[-1]}" "${pids[-2]}" 2>/dev/null
  unset 'pids[-1]' 'pids[-2]'
}
in_menu() { for n in 1 2; do wait_for "$patience" "$work/client$n.log" "Loading scene MainMenuNew" || fail "client $n never reached the main menu"; done; sleep 3; }
# A session token of an account, as the login answers it.
token() {
  curl -sf -X POST --data-urlencode "username=$1" --data-urlencode "password=pw1234" "$api/login" |
    node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>{let j=JSON.parse(s);if(Array.isArray(j))j=j[0];console.log(j.token)})'
}

start_two_clients "$patience"
in_menu
guest="$(grep -o '"username":"guest[^"]*"' "$work/client1.log" | head -n1 | cut -d'"' -f4)"
[ -n "$guest" ] || fail "no guest name logged"

# The first guest keeps the account: its user name is named, Return in the last field registers.
click 1 $(stage middle 640 492) 1.5
shot 1 keep-dialog
click 1 $(canvas 640 266) 0.4; type_in 1 "keeper@example.com"
click 1 $(canvas 640 318) 0.4; type_in 1 "pw1234"
click 1 $(canvas 640 370) 0.4; type_in 1 "pw1234"
key 1 Return
wait_for 20 "$work/client1.log" "full account" || fail "Return in the last field kept no account"
sleep 1.5  # the dialog drawn over the closed form
shot 1 keep-welcome
key 1 Return

# The second logs out and creates an account on the login screen.
click 2 $(top_right 1185 45) 1.5
click 2 $(canvas 308 594) 3
wait_for 20 "$work/client2.log" "Loading scene Login" || fail "no login screen after logging out"
shot 2 login
click 2 $(left_middle 270 412) 1
click 2 $(left_middle 270 386) 1.5
key 2 Return  # the terms
shot 2 register-empty-first
key 2 Return
shot 2 register-empty-second
key 2 Return
shot 2 register-empty-done
click 2 $(left_middle 270 162) 0.4; type_in 2 Walker
click 2 $(left_middle 270 216) 0.4; type_in 2 pw1234
click 2 $(left_middle 270 270) 0.4; type_in 2 pw1234
click 2 $(left_middle 270 324) 0.4; type_in 2 "walker@example.com"
key 2 Return
shot 2 register-terms
key 2 Return
wait_for 20 "$work/client2.log" "account has been created" || fail "Return in the last field registered nobody"
sleep 1.5
shot 2 register-welcome
key 2 Return
shot 2 register-password-kept

# Friends in one syndicate, led by the first.
curl -sf -X POST -H 'Content-Type: application/json' --data "[\"$guest\", \"Walker\"]" "$api/test/seed/friends" >/dev/null ||
  fail "friends not seeded"
leader="$(token "$guest")" member="$(token Walker)"
curl -sf -X POST -H "Authorization: Bearer $leader" -H 'Content-Type: application/json' \
  --data "{\"username\": \"$guest\", \"syndicate_name\": \"Night Owls\", \"tag\": \"OWL\", \"is_public\": \"1\"}" \
  "$api/syndicates/new" >/dev/null || fail "no syndicate made"
curl -sf -X POST -H "Authorization: Bearer $member" "$api/syndicates/request_join_syndicate/1/Walker/request" >/dev/null &&
  curl -sf -X POST -H "Authorization: Bearer $leader" "$api/syndicates/close_req_syndicate/Walker/accepted" >/dev/null ||
  fail "Walker did not join"
: >"$work/client2.log"
key 2 Return  # the password is still typed: Return logs in
wait_for "$patience" "$work/client2.log" "Loading scene MainMenuNew" || fail "Return after the welcome did not log in"
shot 2 registered-menu
stop_clients
: >"$work/client1.log"; : >"$work/client2.log"
start_two_clients "$patience"
in_menu

# The friends chat: each opens the other's conversation from the row's options.
row="$(top_right 1060 301)"
for n in 1 2; do
  click "$n" $(top_right 1040 45) 1.5
  click "$n" $row 1.2
  click "$n" $(awk -v p="$row" -v w="$width" -v h="$height" 'BEGIN { split(p, a, " "); s = exp(0.5 * log(w / 1280) + 0.5 * log(h / 720)); printf "%d %d\n", a[1] - 131 * s, a[2] + 85 * s }') 1.5
done
shot 1 friend-open
field="$(top_right 618 595)"
long=""
for i in $(seq 1 30); do long+="word$i wraps "; done
chat_walk() {  # $1 the client that types, $2 the other, $3 the conversation's name in the shots
  click "$1" $field 0.5
  for line in "first message" "second one" "third in a row"; do type_in "$1" "$line"; key "$1" Return; done
  shot "$1" "$3-three-in-a-row"
  type_in "$1" "$long" 10; key "$1" Return
  type_in "$1" "hi 😀 ❤ 🎉 ok" 300; key "$1" Return
  shot "$1" "$3-long-and-emoji"
  shot "$2" "$3-received"
  type_in "$1" "$(printf 'a%.0s' $(seq 1 520))" 5
  shot "$1" "$3-full-message"
  key "$1" ctrl+a; key "$1" BackSpace
}
chat_walk 1 2 friend
# The syndicate chat: its button in the friends panel, on both sides, once the friend's
# conversation is closed (the button shuts an open chat, as each opening does).
for n in 1 2; do click "$n" $(top_right 827 119) 1; click "$n" $(top_right 1090 218) 1.5; done
chat_walk 2 1 syndicate
for n in 1 2; do key "$n" Escape; key "$n" Escape; done

# Spanish and Russian from Settings; every menu and community screen in each.
language() {  # $1 the list's row (0 English, 1 Spanish, 2 Russian), $2 its name in the shots
  click 1 $(top_right 1185 45) 1.5
  click 1 $(canvas 860 178) 0.8
  click 1 $(canvas 860 $((218 + 40 * $1))) 2
  shot 1 "settings-$2"
  key 1 Escape
}
walk_screens() {  # $1 the language's name in the shots
  click 1 $(entry 0) 2; shot 1 "home-$1"
  click 1 $(stage top 1110 130) 1.5; shot 1 "announcements-$1"
  click 1 $(stage middle 640 346) 2; shot 1 "play-$1"; key 1 Escape
  click 1 $(entry 1) 2; shot 1 "collection-$1"
  click 1 $(stage middle 1150 210) 2; shot 1 "my-cards-$1"
  click 1 $(entry 2) 2; shot 1 "shop-$1"
  click 1 $(entry 3) 2; shot 1 "profile-$1"
  click 1 $(stage top 232 488) 2.5; shot 1 "match-history-$1"; key 1 Escape
  click 1 $(entry 4) 2.5; shot 1 "syndicate-$1"
  click 1 $(entry 0) 2
  click 1 $(stage middle 510 594) 2.5; shot 1 "leaderboard-$1"; key 1 Escape
  click 1 $(stage bottom 1175 678) 2; shot 1 "missions-$1"; key 1 Escape
  click 1 $(stage bottom 995 678) 2; shot 1 "achievements-$1"; key 1 Escape
  click 1 $(top_right 1040 45) 1.5; shot 1 "friends-$1"
  click 1 $row 1.2; shot 1 "friend-options-$1"; key 1 Escape; key 1 Escape
}
language 1 spanish
walk_screens spanish
language 2 russian
walk_screens russian
language 0 english
echo "ChatRealWindow passed ($size): screenshots in $out"
