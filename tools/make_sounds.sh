#!/usr/bin/env bash
# Makes the game's sound clips into assets/sounds/ with sox and espeak-ng (Debian packages that
# tools/setup.sh installs). The OGG files are committed, so building and testing never need this.
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")/.." && pwd)/assets/sounds}"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rate=(-r 22050 -c 1)

# name, then sox synth arguments and effects
clip() {
  local name=$1; shift
  sox -n "${rate[@]}" "$tmp/$name.wav" "$@"
  sox "$tmp/$name.wav" -C 3 "$out/$name.ogg"
}

# A spoken line through espeak-ng, brightened and given a short tail.
voice() {
  local name=$1 text=$2; shift 2
  espeak-ng -v en-us -s 150 -p 40 -w "$tmp/$name-voice.wav" "$text"
  sox "$tmp/$name-voice.wav" "${rate[@]}" "$tmp/$name.wav" "$@" pad 0 0.2 norm -3
  sox "$tmp/$name.wav" -C 3 "$out/$name.ogg"
}

# Card handling: short filtered noise and plucks.
clip cardDrawn    synth 0.18 pinknoise fade q 0.01 0.18 0.12 highpass 1200 gain -6
clip cardSit      synth 0.25 brownnoise fade q 0.005 0.25 0.2 lowpass 900 gain -3
clip cardSitLight synth 0.12 pinknoise fade q 0.005 0.12 0.1 bandpass 1800 600 gain -4
clip cardUpLight  synth 0.14 pinknoise fade q 0.02 0.14 0.08 highpass 2500 gain -6
clip menuSound    synth 0.2 sine 660:990 fade q 0.01 0.2 0.15 gain -8
clip menuSelect   synth 0.12 pluck E5 fade q 0.005 0.12 0.08 gain -4
clip menuClash    synth 0.5 square 110 square 116 brownnoise fade q 0.005 0.5 0.4 lowpass 1500 gain -10
clip cardAllies   synth 0.6 sine 523 sine 659 sine 784 fade q 0.05 0.6 0.4 gain -12
clip cardFreeze   synth 0.7 sine 2400:1800 sine 3100:2600 fade q 0.01 0.7 0.5 tremolo 18 60 gain -12
clip blackSmoke   synth 0.9 brownnoise fade q 0.1 0.9 0.6 lowpass 600 gain -2
clip cardRez      synth 0.8 sine 330:990 sine 495:1485 fade q 0.05 0.8 0.3 reverb 40 gain -10
clip cardSlash    synth 0.22 whitenoise fade q 0.005 0.22 0.18 bandpass 3500 1500 gain -4
clip cardHammer   synth 0.35 sine 80:40 brownnoise fade q 0.002 0.35 0.3 gain -2
clip cardMinigun  synth 0.8 square 60 tremolo 24 100 fade q 0.01 0.8 0.2 lowpass 2000 gain -10
clip cardBlink    synth 0.3 sine 1200:2400 fade q 0.01 0.3 0.2 gain -10
clip cardHologram synth 0.9 sine 440 sine 443 tremolo 9 50 fade q 0.1 0.9 0.4 gain -12
clip cardBlaster1 synth 0.3 square 900:120 fade q 0.002 0.3 0.25 gain -12
clip cardBlaster2 synth 0.3 sawtooth 1200:150 fade q 0.002 0.3 0.25 gain -12
clip cardBlaster3 synth 0.35 square 700:90 whitenoise fade q 0.002 0.35 0.3 lowpass 3000 gain -12
clip buttonClick  synth 0.05 sine 1800 fade q 0.001 0.05 0.04 gain -6

# Announcements spoken by espeak-ng.
voice yourTurn "Your turn!"
voice victory "Victory!" reverb 50
voice defeat "Defeat." pitch -300 reverb 50
voice tie "A draw." reverb 50

# Loops, three per arena: "<arena>1" the low ambience, "<arena>2" the match music, "<arena>3" the
# high ambience; each arena has its own pitch, colour of noise and melody.
arena() {
  local name=$1 noise=$2 hum=$3 band=$4; shift 4
  clip "${name}1" synth 8 "$noise" synth 8 sine amod 0.1 "$hum" lowpass 400 fade q 0.5 8 0.5 gain -14
  clip "${name}3" synth 8 pinknoise synth 8 sine amod 0.25 40 bandpass "$band" 400 fade q 0.5 8 0.5 gain -16
  local parts=() i=0 note
  for note in "$@"; do
    sox -n "${rate[@]}" "$tmp/$name-n$i.wav" synth 0.5 pluck "$note" fade q 0.005 0.5 0.3 gain -8
    parts+=("$tmp/$name-n$i.wav")
    i=$((i + 1))
  done
  sox "${parts[@]}" "$tmp/${name}2.wav" reverb 30
  sox "$tmp/${name}2.wav" -C 3 "$out/${name}2.ogg"
}
arena nightport brownnoise 30 900 A3 C4 E4 C4 F3 A3 C4 A3 C3 E3 G3 E3 G3 B3 D4 B3
arena emberhall brownnoise 45 700 D3 F3 A3 F3 G3 A#3 D4 A#3 A2 C#3 E3 C#3 D3 F3 A3 D4
arena greenvault pinknoise 24 1200 G3 B3 D4 B3 C4 E4 G4 E4 D4 F#4 A4 F#4 G3 D4 B3 G3

# The menu theme.
sox -n "${rate[@]}" "$tmp/t1.wav" synth 3 sine 220 fade q 0.8 3 0.8 gain -14
sox -n "${rate[@]}" "$tmp/t2.wav" synth 3 sine 196 fade q 0.8 3 0.8 gain -14
sox "$tmp/t1.wav" "$tmp/t2.wav" "$tmp/menu_theme.wav" reverb 60
sox "$tmp/menu_theme.wav" -C 3 "$out/menu_theme.ogg"

echo "sounds written to $out"
