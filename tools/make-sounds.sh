#!/usr/bin/env bash
# Generates every sound clip the game loads, into assets/SFX/ under its resource path
# ("SFX/Voices/hurry_up" -> assets/SFX/Voices/hurry_up.wav): the voices spoken by espeak-ng,
# the effects and the three music loops synthesised by sox. Every file is mono 16-bit PCM WAV
# at 22050 Hz. The output is committed; run this again only to change a sound.
#
# Needs espeak-ng and sox (Debian packages of the same names). CI does not run it.
#
#   tools/make-sounds.sh            regenerate everything
#   tools/make-sounds.sh --check    print length and peak level of every file

set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OUT="$ROOT/assets/SFX"
RATE=22050

if [[ "${1:-}" == "--check" ]]; then
  total=0
  while IFS= read -r f; do
    len=$(sox --i -D "$f")
    peak=$(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
    printf '%-45s %6.2f s  peak %s\n' "${f#"$ROOT"/}" "$len" "$peak"
    total=$((total + $(stat -c %s "$f")))
  done < <(find "$OUT" -name '*.wav' | sort)
  echo "total $((total / 1024)) KiB"
  exit 0
fi

for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null || { echo "make-sounds: $tool is needed (apt-get install $tool)" >&2; exit 1; }
done

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT/Voices" "$OUT/Music"

# sox with repeatable noise, so that regenerating gives the same bytes.
SOX=(sox -R -V1)
FORMAT=(-r "$RATE" -c 1 -b 16 -e signed-integer)

# finish IN NAME [EFFECTS...]: converts IN to the game's format as assets/SFX/NAME.wav, peak
# normalised after the given effects to $PEAK dBFS (-1 unless set).
finish() {
  local in=$1 name=$2
  shift 2
  "${SOX[@]}" "$in" "${FORMAT[@]}" "$OUT/$name.wav" "$@" norm "${PEAK:--1}"
}

# tone FILE SECONDS SYNTH-ARGS... [-- EFFECTS...]: a raw synthesised sound in TMP.
tone() {
  local file=$1 seconds=$2
  shift 2
  local synth=() effects=()
  while (($#)); do
    if [[ $1 == "--" ]]; then shift; effects=("$@"); break; fi
    synth+=("$1"); shift
  done
  "${SOX[@]}" -n "${FORMAT[@]}" "$TMP/$file.wav" synth "$seconds" "${synth[@]}" "${effects[@]}"
}

# mix OUT IN...: the inputs played together.
mix() {
  local out=$1
  shift
  local ins=()
  for i in "$@"; do ins+=("$TMP/$i.wav"); done
  if ((${#ins[@]} == 1)); then cp "${ins[0]}" "$TMP/$out.wav"; return; fi
  "${SOX[@]}" -m "${ins[@]}" "$TMP/$out.wav"
}

# join OUT IN...: the inputs one after the other.
join() {
  local out=$1
  shift
  local ins=()
  for i in "$@"; do ins+=("$TMP/$i.wav"); done
  "${SOX[@]}" "${ins[@]}" "$TMP/$out.wav"
}

# note NAME SECONDS SEMITONES DELAY [KIND]: one decaying note, SEMITONES from A4, starting after
# DELAY seconds of silence.
note() {
  local name=$1 seconds=$2 semis=$3 delay=$4 kind=${5:-pluck}
  tone "$name" "$seconds" "$kind" "%$semis" -- fade l 0.005 "$seconds" "$(awk "BEGIN{print $seconds-0.005}")" \
    pad "$delay"
}

# bell NAME SECONDS SEMITONES: a struck bell, a fundamental with two inharmonic partials.
bell() {
  local name=$1 seconds=$2 semis=$3
  tone "$name.a" "$seconds" sine "%$semis" -- fade l 0.002 "$seconds" "$seconds"
  tone "$name.b" "$seconds" sine "%$((semis + 19))" -- fade l 0.002 "$seconds" "$(awk "BEGIN{print $seconds*0.6}")" vol 0.35
  tone "$name.c" "$seconds" sine "%$((semis + 28))" -- fade l 0.002 "$seconds" "$(awk "BEGIN{print $seconds*0.3}")" vol 0.2
  mix "$name" "$name.a" "$name.b" "$name.c"
}

# ---------------------------------------------------------------------------------------------
# Voices: a bright, quick announcer. Words from other languages use that language's voice.

VOICE=en-us+Andy

# say NAME TEXT [VOICE [PITCH [SPEED]]]
say() {
  local name=$1 text=$2 voice=${3:-$VOICE} pitch=${4:-70} speed=${5:-165}
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -a 180 -z -w "$TMP/voice-$name.wav" "$text"
}

voice() {  # voice NAME TEXT [VOICE [PITCH [SPEED]]]
  say "$@"
  finish "$TMP/voice-$1.wav" "Voices/$1" highpass 90 silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse \
    pad 0 0.15 reverb 20 50 40
}

voice diamonds "diamonds!"
voice magnificent "magnificent!"
voice wonderfuil "wonderful!"
voice fantastic "fantastic!"
voice phenomenal "phenomenal!"
voice diamond_rush "diamond rush!"
voice insane "insane!" "$VOICE" 80
voice wooohoaaaa "woo hoo aaah!" "$VOICE" 85 140
voice jackpot "jackpot!" "$VOICE" 80
voice coins "coins!"
voice greeeat "greeeat!" "$VOICE" 75 130
voice perfectico "perfectico!" es+Andy 75
voice i_need_a_dollar "i need a dollar!"
voice awsome "awesome!" "$VOICE" 78
voice staaaaar "staaar!" "$VOICE" 75 120
voice beauty "beauty!"
voice woohooooa "woo hooo ah!" "$VOICE" 85 140
voice banana_split "banana split!"
voice delicius "delicious!"
voice banarahma "bana rama!" "$VOICE" 75
voice tutti_frutti "tutti frutti!" it+Andy 75
voice cherry "cherry!"
voice berry_cherry "berry cherry!"
voice crazy "crazy!" "$VOICE" 80
voice oookay "oh okay!" "$VOICE" 65 140
voice orange_fruit "orange fruit!"
voice swaaaag "swaaag!" "$VOICE" 60 120
voice grapes "grapes!"
voice double_combo "double combo!"
voice triple_combo "triple combo!"
voice mega_combo "mega combo!" "$VOICE" 75
voice ultra_combo "ultra combo!" "$VOICE" 78
voice ultimate_combo "ultimate combo!" "$VOICE" 80
voice dominate_combo "dominating combo!" "$VOICE" 82
voice epic_combo "epic combo!" "$VOICE" 85
voice you_win "you win!" "$VOICE" 75
voice you_lose "you lose." "$VOICE" 45 140
voice hurry_up "hurry up!" "$VOICE" 80 190
voice welcome_to_marbleton "welcome to marbleton!" "$VOICE" 70 155

# Two words in two languages, one after the other.
say belissimo-it "bellissimo!" it+Andy 75
say belissimo-de "köstlich!" de+Andy 75
"${SOX[@]}" "$TMP/voice-belissimo-it.wav" "$TMP/voice-belissimo-de.wav" "$TMP/voice-belissimo_koestlich.wav"
finish "$TMP/voice-belissimo_koestlich.wav" Voices/belissimo_koestlich highpass 90 pad 0 0.15 reverb 20 50 40
say lutschi_butschi "lutschi butschi!" de+Andy 80
finish "$TMP/voice-lutschi_butschi.wav" Voices/lutschi_butschi highpass 90 pad 0 0.15 reverb 20 50 40

# ---------------------------------------------------------------------------------------------
# Effects

# Blocks on the board: a stone slide, thuds, knocks, a rattle for the falling loop.
tone slide 0.45 brownnoise -- lowpass 900 highpass 120 tremolo 18 40 fade q 0.04 0.45 0.15
finish "$TMP/slide.wav" BlockMoving

# The falling loop repeats seamlessly: a whole number of tremolo and hum cycles in one second,
# and only a 10 ms fade on the noise so the wrap does not click.
tone rattle 1.0 brownnoise -- lowpass 500 highpass 60 tremolo 16 80 fade q 0.01 1.0 0.01
tone rattle-hum 1.0 sine 70 -- vol 0.3
mix fall rattle rattle-hum
finish "$TMP/fall.wav" BlockDrop

tone thud1 0.3 sine 140-55 -- fade q 0.003 0.3 0.25
tone thud1-n 0.3 brownnoise -- lowpass 700 fade q 0.002 0.3 0.28 vol 0.6
mix insert1 thud1 thud1-n
finish "$TMP/insert1.wav" InsertBlock1
tone thud2 0.3 sine 190-80 -- fade q 0.003 0.3 0.25
tone thud2-n 0.3 pinknoise -- lowpass 1200 fade q 0.002 0.3 0.28 vol 0.5
mix insert2 thud2 thud2-n
finish "$TMP/insert2.wav" InsertBlock2

tone tumble 0.6 sine 320-70 -- fade q 0.005 0.6 0.4
tone tumble-n 0.6 brownnoise -- lowpass 900 tremolo 9 70 fade q 0.01 0.6 0.4 vol 0.7
mix stonedrop1 tumble tumble-n
finish "$TMP/stonedrop1.wav" StoneDrop1
tone knock 0.16 sine 210-120 -- fade q 0.002 0.16 0.14
tone knock-n 0.16 brownnoise -- lowpass 1500 fade q 0.001 0.16 0.15 vol 0.8
mix stonedrop2 knock knock-n
finish "$TMP/stonedrop2.wav" StoneDrop2

# Whooshes: filtered noise swelling and fading; the reverse one swells into its end.
whoosh() {  # whoosh NAME SECONDS CENTRE WIDTH
  tone "$1" "$2" pinknoise -- band "$3" "$4" fade h "$(awk "BEGIN{print $2*0.45}")" "$2" "$(awk "BEGIN{print $2*0.55}")"
}
whoosh whoosh1 0.6 1200 900
finish "$TMP/whoosh1.wav" Whoosh1
finish "$TMP/whoosh1.wav" Whoosh1Reverse reverse
whoosh whoosh2 0.45 2000 1500
finish "$TMP/whoosh2.wav" Whoosh2
whoosh whoosh4 0.8 800 600
finish "$TMP/whoosh4.wav" Whoosh4
whoosh whoosh5 0.35 3000 2000
finish "$TMP/whoosh5.wav" Whoosh5

# Run removal: a rising charge, then the burst.
tone charge 1.0 sine 180-1400 -- tremolo 14 60 fade q 0.05 1.0 0.1
tone charge-h 1.0 triangle 360-2800 -- vol 0.25 fade q 0.05 1.0 0.1
mix charge1 charge charge-h
finish "$TMP/charge1.wav" Charge1
tone boom 1.2 brownnoise -- lowpass 1200 fade q 0.003 1.2 1.1
tone boom-low 1.2 sine 90-35 -- fade q 0.003 1.2 0.9
tone boom-crack 0.08 whitenoise -- highpass 2000 fade q 0.001 0.08 0.07 vol 0.5
mix explosion boom boom-low boom-crack
finish "$TMP/explosion.wav" Explosion1

# A turn sign: a short two-note swing up.
note turn-a 0.25 3 0 sine
note turn-b 0.35 10 0.12 sine
mix turn turn-a turn-b
finish "$TMP/turn.wav" Turn

# Chimes and bells.
bell chime 1.2 19
finish "$TMP/chime.wav" Chime
bell chime2-a 1.0 14
bell chime2-b 1.0 21
"${SOX[@]}" "$TMP/chime2-b.wav" "$TMP/chime2-b-late.wav" pad 0.12
mix chime2 chime2-a chime2-b-late
finish "$TMP/chime2.wav" Chime2
bell bell1 1.6 12
finish "$TMP/bell1.wav" Bell1
bell bling-a 0.35 31
bell bling-b 0.35 36
"${SOX[@]}" "$TMP/bling-b.wav" "$TMP/bling-b-late.wav" pad 0.06
mix bling bling-a bling-b-late
finish "$TMP/bling.wav" Bling1

# A coin: a short square blip and a ringing higher one.
tone coin-a 0.08 square %14 -- vol 0.6
tone coin-b 0.35 square %19 -- fade l 0 0.35 0.33 vol 0.6
join coin coin-a coin-b
finish "$TMP/coin.wav" Coin1 lowpass 5000

# Beeps and clicks.
tone beep1 0.15 sine 1000 -- fade q 0.005 0.15 0.03
finish "$TMP/beep1.wav" Beep1
tone uibeep 0.08 sine 1500 -- fade q 0.003 0.08 0.02
finish "$TMP/uibeep.wav" UIBeep
tone click 0.03 whitenoise -- highpass 2500 fade q 0.001 0.03 0.028
tone click-t 0.03 sine 1800 -- fade q 0.001 0.03 0.025 vol 0.5
mix click2 click click-t
finish "$TMP/click2.wav" click
# A ratchet: eighteen short clicks.
"${SOX[@]}" "$TMP/click.wav" "$TMP/crank-one.wav" pad 0 0.02 repeat 17
finish "$TMP/crank-one.wav" Crank lowpass 4000

# Chat bubbles and tutorial panels: an upward glide and the same backwards.
tone uplift 0.5 sine 420-1260 -- fade q 0.02 0.5 0.2
tone uplift-h 0.5 sine 840-2520 -- fade q 0.02 0.5 0.2 vol 0.3
mix uplift2 uplift uplift-h
finish "$TMP/uplift2.wav" uplift
finish "$TMP/uplift2.wav" uplift_backwards reverse

# Match end: a bright fanfare for a win, a falling line for a loss.
i=0
parts=()
for semis in 3 7 10 15; do
  note "win3-$i" 1.4 "$semis" "$(awk "BEGIN{print $i*0.14}")" pluck
  parts+=("win3-$i")
  i=$((i + 1))
done
note win3-top 2.0 22 0.6 pluck
note win3-pad 2.4 3 0.56 triangle
"${SOX[@]}" "$TMP/win3-pad.wav" "$TMP/win3-padq.wav" vol 0.25 fade q 0.2 2.96 1.2
mix win3 "${parts[@]}" win3-top win3-padq
finish "$TMP/win3.wav" Win3 reverb 30 50 60
i=0
parts=()
for semis in 3 7 10; do
  note "win2-$i" 0.8 "$semis" "$(awk "BEGIN{print $i*0.1}")" pluck
  parts+=("win2-$i")
  i=$((i + 1))
done
mix win2 "${parts[@]}"
finish "$TMP/win2.wav" Win2 reverb 30 50 50
i=0
parts=()
for semis in -2 -3 -4; do
  note "lose-$i" 0.5 "$semis" "$(awk "BEGIN{print $i*0.45}")" sawtooth
  parts+=("lose-$i")
  i=$((i + 1))
done
tone lose-last 1.4 sawtooth %-5 -- tremolo 5 30 fade q 0.01 1.4 0.9 pad 1.35
mix lose "${parts[@]}" lose-last
finish "$TMP/lose.wav" Lose1 lowpass 1800 reverb 30 50 50

# A short harp run up a pentatonic scale.
i=0
parts=()
for semis in -12 -10 -7 -5 -2 0 2 5 7 10; do
  note "harp-$i" 1.0 "$semis" "$(awk "BEGIN{print $i*0.055}")" pluck
  parts+=("harp-$i")
  i=$((i + 1))
done
mix harp "${parts[@]}"
finish "$TMP/harp.wav" OrientalHarp reverb 40 50 70

# ---------------------------------------------------------------------------------------------
# Music: gentle loops, four chords of two seconds played twice, a soft pad under a plucked
# arpeggio. Notes decay inside their bar so the end joins the start without a click.

# music NAME BAR-SECONDS CHORDS...: each chord is "root third fifth" in semitones from A4.
music() {
  local name=$1 bar=$2
  shift 2
  local bars=() b=0
  for chord in "$@"; do
    read -r r t f <<<"$chord"
    local parts=()
    tone "$name-$b-pad1" "$bar" sine "%$((r - 12))" -- fade h 0.3 "$bar" 0.5 vol 0.5
    tone "$name-$b-pad2" "$bar" sine "%$((t - 12))" -- fade h 0.3 "$bar" 0.5 vol 0.35
    tone "$name-$b-pad3" "$bar" triangle "%$((f - 12))" -- fade h 0.3 "$bar" 0.5 vol 0.25
    parts+=("$name-$b-pad1" "$name-$b-pad2" "$name-$b-pad3")
    local step k=0
    step=$(awk "BEGIN{print $bar/8}")
    for semis in "$r" "$t" "$f" "$((r + 12))" "$f" "$t" "$((t + 12))" "$f"; do
      local at
      at=$(awk "BEGIN{print $k*$step}")
      note "$name-$b-n$k" "$(awk "BEGIN{print $bar-$at}")" "$semis" "$at"
      "${SOX[@]}" "$TMP/$name-$b-n$k.wav" "$TMP/$name-$b-n$k-q.wav" vol 0.4
      mv "$TMP/$name-$b-n$k-q.wav" "$TMP/$name-$b-n$k.wav"
      parts+=("$name-$b-n$k")
      k=$((k + 1))
    done
    mix "$name-bar$b" "${parts[@]}"
    bars+=("$name-bar$b")
    b=$((b + 1))
  done
  join "$name-once" "${bars[@]}"
  join "$name-all" "$name-once" "$name-once"
  PEAK=-3 finish "$TMP/$name-all.wav" "Music/$name" lowpass 3500
}

# Menu: C major, calm.      C - Am - F - G
music Menu 2.0 "-9 -5 -2" "0 3 7" "-4 0 3" "-2 2 5"
# Game: D major, brighter.  D - Bm - G - A
music Game 1.6 "-7 -3 0" "2 5 9" "-2 2 5" "0 4 7"
# Tutorial: F major, slow.  F - Dm - Bb - C
music Tutorial 2.4 "-4 0 3" "-7 -4 0" "1 5 8" "3 7 10"

echo "make-sounds: $(find "$OUT" -name '*.wav' | wc -l) files in ${OUT#"$ROOT"/}"
