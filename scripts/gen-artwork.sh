#!/usr/bin/env bash
# Draws every picture and the sound of the desktop client from the sources in
# client/resources/src (SVG templates, the palette, the button table) and
# writes them, with a contact sheet and the resources README, under
# client/resources.
#   scripts/gen-artwork.sh           regenerate the committed files
#   scripts/gen-artwork.sh --check   regenerate into a temporary folder and
#                                    compare byte for byte with the committed
#                                    files; exit 1 listing every difference
# Needs rsvg-convert, ImageMagick, sox and the DejaVu fonts (scripts/deps.sh
# installs them). The output depends only on the sources and those tools, so
# two runs give identical files.
set -euo pipefail
export LC_ALL=C TZ=UTC
# One thread, so that ImageMagick's parallel paths cannot change a byte, and
# pixman's portable code rather than the SIMD code it picks for the processor
# at hand, so that the pictures are the same on every machine.
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
export PIXMAN_DISABLE="mmx sse2 ssse3 avx2"

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
res="$root/client/resources"
src="$res/src"

check=0
for arg in "$@"; do
    case "$arg" in
        --check) check=1 ;;
        -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
        *) echo "gen-artwork: unknown option $arg" >&2; exit 2 ;;
    esac
done

# What the generator owns under client/resources: everything else there
# (the sources, anything the client adds) is left alone.
managed=(icons buttons bitmaps images sound contact-sheet.png artwork.qrc README.md)

# --- tools ------------------------------------------------------------------

IM=convert
[ -x /usr/bin/convert-im6.q16 ] && IM=/usr/bin/convert-im6.q16
IDENTIFY=identify
[ -x /usr/bin/identify-im6.q16 ] && IDENTIFY=/usr/bin/identify-im6.q16
for tool in rsvg-convert "$IM" "$IDENTIFY" sox soxi; do
    if ! command -v "$tool" >/dev/null; then
        echo "gen-artwork: $tool is missing; run scripts/deps.sh" >&2
        exit 2
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/out"
tmp="$work/tmp"
mkdir -p "$out"/{icons,buttons,bitmaps,images,sound} "$tmp"

# Text is drawn with the DejaVu fonts alone and fixed rendering settings, so
# that neither other installed fonts nor a user's font settings change it.
fontdir=/usr/share/fonts/truetype/dejavu
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansCondensed-Bold.ttf; do
    if [ ! -f "$fontdir/$font" ]; then
        echo "gen-artwork: font $font is missing; run scripts/deps.sh" >&2
        exit 2
    fi
done
cat >"$tmp/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$fontdir</dir>
  <cachedir>$tmp/fontconfig</cachedir>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcdnone</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
EOF
export FONTCONFIG_FILE="$tmp/fonts.conf"

# --- dialog units -----------------------------------------------------------
# The default dialog font at 96 dpi: 1 horizontal unit = 1.75 px, 1 vertical
# unit = 1.875 px, rounded to the nearest pixel (halves up).
dlu_x() { echo $(( ($1 * 175 + 50) / 100 )); }
dlu_y() { echo $(( ($1 * 1875 + 500) / 1000 )); }

# --- templates --------------------------------------------------------------

# The palette as sed commands: @name@ -> value.
palette_sed="$tmp/palette.sed"
awk '!/^[[:space:]]*#/ && NF >= 2 { printf "s|@%s@|%s|g\n", $1, $2 }' \
    "$src/palette.txt" >"$palette_sed"
colour() { awk -v n="$1" '$1 == n { print $2 }' "$src/palette.txt"; }

# expand TEMPLATE [NAME=VALUE...]: the template with the given values, then
# the glyphs it includes ("<!-- @include glyphs/x.svg -->" takes the part of
# that file between "<!-- glyph -->" and "<!-- /glyph -->"; "@include -"
# takes nothing) with the same values, then the palette, put in.
expand() {
    local tpl="$1" kv k v vars="$tmp/vars.sed"
    shift
    : >"$vars"
    for kv in "$@"; do
        k="${kv%%=*}" v="${kv#*=}"
        v="${v//\\/\\\\}" v="${v//|/\\|}" v="${v//&/\\&}"
        printf 's|@%s@|%s|g\n' "$k" "$v" >>"$vars"
    done
    sed -f "$vars" "$tpl" | awk -v src="$src" '
        match($0, /<!-- @include [^ ]+ -->/) {
            f = substr($0, RSTART + 14, RLENGTH - 18)
            if (f == "-") next
            path = src "/" f; on = 0; found = 0
            while ((getline l < path) > 0) {
                found = 1
                if (l ~ /<!-- \/glyph -->/) on = 0
                if (on) print l
                if (l ~ /<!-- glyph -->/) on = 1
            }
            close(path)
            if (!found) { print "gen-artwork: cannot include " path > "/dev/stderr"; exit 1 }
            next
        }
        { print }' | sed -f "$vars" | sed -f "$palette_sed" >"$tmp/expanded.svg"
    if grep -n '@[a-z][a-z0-9.-]*@' "$tmp/expanded.svg" >&2; then
        echo "gen-artwork: unfilled placeholder in $tpl" >&2
        exit 1
    fi
    cat "$tmp/expanded.svg"
}

# png IN OUT: a PNG without time stamps, text or colour-space chunks.
png() {
    "$IM" "$1" -strip +set date:create +set date:modify \
        -define png:exclude-chunks=date,time,bKGD,cHRM,gAMA,iCCP,pHYs,sRGB,tEXt,zTXt,iTXt,vpAg \
        -define png:compression-level=9 "$2"
}

# rsvg ARGS... -o FILE: rsvg-convert, quiet about the pixman code it was told
# to skip (pixman says so on standard output).
rsvg() {
    local status=0
    rsvg-convert "$@" >"$tmp/rsvg.err" 2>&1 || status=$?
    grep -v '^pixman: Disabled' "$tmp/rsvg.err" >&2 || true
    return $status
}

# render SVG WIDTH HEIGHT OUT.png
render() {
    rsvg -w "$2" -h "$3" -o "$tmp/render.png" "$1"
    png "$tmp/render.png" "$4"
}

# render_template TEMPLATE WIDTH HEIGHT OUT.png [NAME=VALUE...]
render_template() {
    local tpl="$1" w="$2" h="$3" dst="$4"
    shift 4
    expand "$tpl" "$@" >"$tmp/t.svg"
    render "$tmp/t.svg" "$w" "$h" "$dst"
}

# --- icons ------------------------------------------------------------------
# Tray icons 152, 153, 154 and the program icon 32512. The tray drawings are
# fitted to a 16-pixel grid; the program icon uses the tray's normal drawing
# up to 32 pixels and its own detailed drawing from 48 up.

tray_sizes=(16 22 24 32 44 48 64)
icon_sizes=(16 22 24 32 48 64 128 256)
trays=(152-normal 153-new 154-attention)

# plane_fit SIZE: the values that put the tray aircraft's fuselage (2 of the
# 16 units wide) on whole pixels at SIZE pixels: its width rounded to whole
# pixels, and the whole aircraft moved by under half a pixel to match.
plane_fit() {
    awk -v S="$1" 'BEGIN {
        s = S / 16; fw = int(2 * s + 0.5); left = int(S / 2 - fw / 2 + 0.5)
        w = fw / s; shift = (left + fw / 2) / s - 8
        printf "plane-left=%.4f plane-right=%.4f plane-shift=%.4f\n", 8 - w / 2, 8 + w / 2, shift
    }'
}

for t in "${trays[@]}"; do
    # shellcheck disable=SC2046 # plane_fit gives three words
    expand "$src/tray-$t.svg.in" $(plane_fit 16) >"$out/icons/tray-$t.svg"
    for s in "${tray_sizes[@]}"; do
        # shellcheck disable=SC2046
        render_template "$src/tray-$t.svg.in" "$s" "$s" "$out/icons/tray-$t-$s.png" $(plane_fit "$s")
    done
done

expand "$src/icon-32512.svg.in" >"$out/icons/icon-32512.svg"
for s in "${icon_sizes[@]}"; do
    if [ "$s" -le 32 ]; then
        cp "$out/icons/tray-152-normal-$s.png" "$out/icons/icon-32512-$s.png"
    else
        render "$out/icons/icon-32512.svg" "$s" "$s" "$out/icons/icon-32512-$s.png"
    fi
done

# --- bitmaps ----------------------------------------------------------------
# Each at 1x (name.png) and 2x (name@2x.png), the form Qt finds by itself.

bitmap() { # TEMPLATE NAME WIDTH HEIGHT [NAME=VALUE...]
    local tpl="$1" name="$2" w="$3" h="$4"
    shift 4
    expand "$tpl" "$@" >"$tmp/b.svg"
    render "$tmp/b.svg" "$w" "$h" "$out/$name.png"
    render "$tmp/b.svg" $((w * 2)) $((h * 2)) "$out/$name@2x.png"
}

# The program image is the tray drawing at 22 px, 44 px at 2x.
# shellcheck disable=SC2046
bitmap "$src/bitmap-494-program.svg.in" bitmaps/bitmap-494-program "$(dlu_x 15)" "$(dlu_y 13)" $(plane_fit 22)
bitmap "$src/bitmap-495-logo.svg.in" bitmaps/bitmap-495-logo "$(dlu_x 73)" "$(dlu_y 30)"
bitmap "$src/bitmap-520-background.svg.in" bitmaps/bitmap-520-background "$(dlu_x 335)" "$(dlu_y 236)"

# The image buttons, from the table in buttons.txt, without their labels
# (the program draws them in the user's language).
button_h="$(dlu_y 14)"
while read -r control normal pressed focused wdlu glyph slug label <&3; do
    [[ -z "$control" || "$control" == \#* ]] && continue
    w="$(dlu_x "$wdlu")"
    if [ "$glyph" = "-" ]; then
        where=(glyph=-)
    else
        where=(glyph="glyphs/$glyph.svg")
    fi
    for state in normal:"$normal" pressed:"$pressed" focused:"$focused"; do
        name="${state%%:*}" id="${state#*:}"
        bitmap "$src/button-$name.svg.in" "buttons/button-$id-$slug-$name" "$w" "$button_h" \
            w="$w" w-1=$((w - 1)) w-2=$((w - 2)) w-3=$((w - 3)) w-6=$((w - 6)) \
            w-3.5="$(awk -v w="$w" 'BEGIN { print w - 3.5 }')" \
            "${where[@]}"
    done
done 3<"$src/buttons.txt"

# --- page images ------------------------------------------------------------
# GIFs for the headline page, all on one fixed palette: blends of the pairs of
# colours that meet in these pictures, sixteen steps each, without dither.

ramp_pairs=(
    page:box page:box-edge box:box-edge box:navy box:amber box:amber-deep
    amber:amber-deep navy:amber page:window window:white box-matte:amber
    box-matte:amber-deep navy:amber-deep box-matte:navy box-matte:window
)
ramps=()
for pair in "${ramp_pairs[@]}"; do
    ramps+=(-size 1x16 "gradient:$(colour "${pair%%:*}")-$(colour "${pair#*:}")")
done
"$IM" "${ramps[@]}" +append -unique-colors "$tmp/gif-palette.png"

matte="$(colour box-matte)"
# gif TEMPLATE NAME [opaque|transparent] [NAME=VALUE...]: NAME.gif and, at
# twice the size from the same drawing, NAME@2x.gif. Opaque pictures are
# laid on the page colour; transparent ones blend their edges into the matte
# colour and drop every pixel that is less than half covered.
gif() {
    local tpl="$1" name="$2" kind="$3" w h scale suffix
    shift 3
    expand "$tpl" "$@" >"$tmp/g.svg"
    w="$(sed -n 's/^<svg[^>]* width="\([0-9]*\)".*/\1/p' "$tmp/g.svg")"
    h="$(sed -n 's/^<svg[^>]* height="\([0-9]*\)".*/\1/p' "$tmp/g.svg")"
    mkdir -p "$(dirname "$out/images/$name")"
    for scale in 1 2; do
        rsvg -w $((w * scale)) -h $((h * scale)) -o "$tmp/g.png" "$tmp/g.svg"
        if [ "$kind" = opaque ]; then
            "$IM" "$tmp/g.png" -background "$(colour page)" -alpha remove -alpha off \
                +dither -remap "$tmp/gif-palette.png" -strip "$tmp/g.gif"
        else
            "$IM" \( "$tmp/g.png" -background "$matte" -alpha remove -alpha off \
                    +dither -remap "$tmp/gif-palette.png" \) \
                \( "$tmp/g.png" -alpha extract -threshold 50% \) \
                -compose copy_opacity -composite -strip "$tmp/g.gif"
        fi
        suffix=""
        [ "$scale" -eq 2 ] && suffix=@2x
        cp "$tmp/g.gif" "$out/images/$name$suffix.gif"
    done
}

gif "$src/page/featured_box_top_left.svg.in" featured_box_top_left opaque
gif "$src/page/featured_box_top.svg.in" featured_box_top opaque
gif "$src/page/featured_box_left.svg.in" featured_box_left opaque
gif "$src/page/bullet_featured.svg.in" bullet_featured transparent
gif "$src/page/bullet_standard.svg.in" bullet_standard transparent
# The pictures with words, from the table of languages: English in the
# images folder itself, the others in a folder of the language's name.
page_languages=()
while IFS='|' read -r lang title_w title mark_w family size spacing mark <&3; do
    [[ -z "$lang" || "$lang" == \#* ]] && continue
    page_languages+=("$lang")
    dir=""
    [ "$lang" = en ] || dir="$lang/"
    gif "$src/page/featured_messages_title.svg.in" "${dir}featured_messages_title" opaque \
        w="$title_w" text="$title"
    gif "$src/page/new_message_designator.svg.in" "${dir}new_message_designator" transparent \
        w="$mark_w" w-1=$((mark_w - 1)) half="$(awk -v w="$mark_w" 'BEGIN { print w / 2 }')" \
        family="$family" size="$size" spacing="$spacing" text="$mark"
done 3<"$src/page/languages.txt"
# The other corners and edges are the drawn ones mirrored.
img="$out/images"
for suffix in "" @2x; do
    "$IM" "$img/featured_box_top_left$suffix.gif" -flop "$img/featured_box_top_right$suffix.gif"
    "$IM" "$img/featured_box_top_left$suffix.gif" -flip "$img/featured_box_bottom_left$suffix.gif"
    "$IM" "$img/featured_box_top_left$suffix.gif" -flip -flop "$img/featured_box_bottom_right$suffix.gif"
    "$IM" "$img/featured_box_top$suffix.gif" -flip "$img/featured_box_bottom$suffix.gif"
    "$IM" "$img/featured_box_left$suffix.gif" -flop "$img/featured_box_right$suffix.gif"
done

# --- sound ------------------------------------------------------------------
# Wave 385, the new-headlines chime: two bell-like notes a fourth apart (G5,
# then C6), each a sine with a quieter octave and a faint bell partial, a soft
# 12 ms attack and a bell's decay; 16-bit mono 44.1 kHz, peak at -6 dBFS.
# Only pure tones, so it comes out the same every time; no dither.

note() { # FREQUENCY LENGTH DELAY OUT
    local f="$1" len="$2" delay="$3" dst="$4"
    sox -D -n -r 44100 -b 16 -c 1 "$tmp/n1.wav" synth "$len" sine "$f" gain -3
    sox -D -n -r 44100 -b 16 -c 1 "$tmp/n2.wav" synth "$len" sine "$(awk -v f="$f" 'BEGIN { print f * 2 }')" gain -15
    sox -D -n -r 44100 -b 16 -c 1 "$tmp/n3.wav" synth "$len" sine "$(awk -v f="$f" 'BEGIN { print f * 2.76 }')" gain -24 fade t 0 "$len" "$len"
    sox -D -m "$tmp/n1.wav" "$tmp/n2.wav" "$tmp/n3.wav" "$tmp/nm.wav"
    # A quarter-sine rise, then two linear fades one over the other: the
    # amplitude falls with the square of the time left, near a bell's decay.
    local out_len; out_len="$(awk -v l="$len" 'BEGIN { print l - 0.012 }')"
    sox -D "$tmp/nm.wav" "$dst" fade q 0.012 fade t 0 "$len" "$out_len" fade t 0 "$len" "$out_len" pad "$delay"
}
note 783.99 0.42 0 "$tmp/chime1.wav"
note 1046.50 0.62 0.16 "$tmp/chime2.wav"
sox -D -m "$tmp/chime1.wav" "$tmp/chime2.wav" "$tmp/chime.wav"
sox -D "$tmp/chime.wav" -r 44100 -b 16 -e signed-integer -c 1 "$out/sound/wave-385.wav" gain -n -6 fade t 0 -0 0.01

# --- Qt resource list -------------------------------------------------------
# Everything the program embeds (the page GIFs are installed as files in the
# images folder instead).

{
    echo '<!DOCTYPE RCC>'
    echo '<!-- Generated by scripts/gen-artwork.sh. -->'
    echo '<RCC version="1.0">'
    echo '<qresource prefix="/">'
    (cd "$out" && find icons bitmaps buttons sound -type f | sort) | sed 's|.*|  <file>&</file>|'
    echo '</qresource>'
    echo '</RCC>'
} >"$out/artwork.qrc"

# --- contact sheet ----------------------------------------------------------
# Every picture at its real size: the tray icons on a light and a dark panel,
# the program icon, the main window put together at 1x, all buttons in their
# three states at 1x and 2x, the other bitmaps, and the page images alone and
# as a page.

size_of() { "$IDENTIFY" -format '%w %h\n' "$1"; }
sheet="$tmp/sheet"
mkdir -p "$sheet"
cp -r "$out"/icons "$out"/bitmaps "$out"/buttons "$sheet"/
mkdir -p "$sheet/images"
while IFS= read -r f; do
    mkdir -p "$(dirname "$sheet/images/$f")"
    "$IM" "$out/images/$f" "$sheet/images/${f%.gif}.png"
done < <(cd "$out/images" && find . -name '*.gif' | sed 's|^\./||' | sort)
sox "$out/sound/wave-385.wav" -n rate 8k spectrogram -r -x 300 -y 80 -z 60 -o "$tmp/spectrum.png"
png "$tmp/spectrum.png" "$sheet/spectrum.png"

svg="$sheet/sheet.svg"
body="$tmp/sheet-body.svg"
: >"$body"
put() { # FILE X Y: an image at its own size
    local w h
    read -r w h < <(size_of "$sheet/$1")
    printf '<image href="%s" x="%s" y="%s" width="%s" height="%s"/>\n' "$1" "$2" "$3" "$w" "$h" >>"$body"
}
stretch() { # FILE X Y W H: an image drawn at another size, as the page does
    printf '<image href="%s" x="%s" y="%s" width="%s" height="%s" preserveAspectRatio="none"/>\n' "$@" >>"$body"
}
text() { # X Y TEXT [FILL] [SIZE] [EXTRA ATTRIBUTES]
    printf '<text x="%s" y="%s" font-family="DejaVu Sans" font-size="%s" fill="%s" %s>%s</text>\n' \
        "$1" "$2" "${5:-11}" "${4:-#333333}" "${6:-}" "$3" >>"$body"
}
heading() { printf '<text x="%s" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="14" fill="#222222">%s</text>\n' "$1" "$2" "$3" >>"$body"; }
box() { printf '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>\n' "$@" >>"$body"; }

sheet_w=1240
y=28
heading 20 "$y" "Tray icons 152 normal, 153 new headlines, 154 attention (16, 22, 24, 32, 44, 48, 64 px)"
y=$((y + 12))
for panel in '#EDEDED:#333333' '#2B2B2B:#DDDDDD'; do
    bg="${panel%%:*}" ink="${panel#*:}"
    box 20 "$y" $((sheet_w - 40)) 96 "$bg"
    x=36
    for t in "${trays[@]}"; do
        text "$x" $((y + 88)) "$t" "$ink"
        for s in "${tray_sizes[@]}"; do
            put "icons/tray-$t-$s.png" "$x" $((y + 12 + (64 - s) / 2))
            x=$((x + s + 10))
        done
        x=$((x + 34))
    done
    y=$((y + 104))
done

y=$((y + 24))
heading 20 "$y" "Program icon 32512 (16 to 256 px)"
y=$((y + 12))
for panel in '#EDEDED:#333333' '#2B2B2B:#DDDDDD'; do
    bg="${panel%%:*}" ink="${panel#*:}"
    box 20 "$y" $((sheet_w - 40)) 290 "$bg"
    x=36
    for s in "${icon_sizes[@]}"; do
        put "icons/icon-32512-$s.png" "$x" $((y + 10 + 256 - s))
        text "$x" $((y + 282)) "$s" "$ink"
        x=$((x + s + 24))
    done
    y=$((y + 298))
done

# The main window at 1x: the places of its controls in dialog units.
y=$((y + 24))
heading 20 "$y" "Main window at 1x (dialog 335 x 236 units), with a sample page"
text 640 "$y" "Buttons at 1x: normal, pressed, focused"
y=$((y + 12))
win_x=20 win_y="$y"
put bitmaps/bitmap-520-background.png "$win_x" "$win_y"
at() { # FILE XDLU YDLU
    put "$1" $((win_x + $(dlu_x "$2"))) $((win_y + $(dlu_y "$3")))
}
at bitmaps/bitmap-494-program.png 2 2
link_y=$((win_y + $(dlu_y 1) + 11))
for l in "206:Update Registration" "282:About" "312:Help"; do
    text $((win_x + $(dlu_x "${l%%:*}"))) "$link_y" "${l#*:}" "#FFFFFF" 11 'font-weight="bold" text-decoration="underline"'
done
for mid in 278 308; do
    box $((win_x + $(dlu_x "$mid"))) $((win_y + 3)) 1 15 '#FFFFFF'
done
# The browser area with its raised edge and a page of one featured and two
# ordinary headlines, laid out as the page's tables and style sheet do.
bx=$((win_x + $(dlu_x 5))) by=$((win_y + $(dlu_y 35))) bw=$(dlu_x 240) bh=$(dlu_y 135)
box $((bx - 2)) $((by - 2)) $((bw + 4)) $((bh + 4)) '#9B9BE0'
box $((bx - 2)) $((by - 2)) $((bw + 4)) 1 '#FFFFFF'
box $((bx - 2)) $((by - 2)) 1 $((bh + 4)) '#FFFFFF'
box "$bx" "$by" "$bw" "$bh" "$(colour page)"
px=$((bx + 5)) py=$((by + 5)) pw=$((bw - 10))
rows_h=78
put images/featured_box_top_left.png "$px" "$py"
stretch images/featured_box_top.png $((px + 15)) "$py" $((pw - 30)) 15
put images/featured_box_top_right.png $((px + pw - 15)) "$py"
stretch images/featured_box_left.png "$px" $((py + 15)) 15 "$rows_h"
box $((px + 15)) $((py + 15)) $((pw - 30)) "$rows_h" "$(colour box)"
stretch images/featured_box_right.png $((px + pw - 15)) $((py + 15)) 15 "$rows_h"
put images/featured_box_bottom_left.png "$px" $((py + 15 + rows_h))
stretch images/featured_box_bottom.png $((px + 15)) $((py + 15 + rows_h)) $((pw - 30)) 15
put images/featured_box_bottom_right.png $((px + pw - 15)) $((py + 15 + rows_h))
put images/featured_messages_title.png $((px + 15)) $((py + 15))
fy=$((py + 15 + 20))
put images/new_message_designator.png $((px + 15)) "$fy"
put images/bullet_featured.png $((px + 15 + 40 + 2)) $((fy + 2))
text $((px + 15 + 55)) $((fy + 11)) "Fly to the sun: winter fares" "#0000EE" 13 'font-weight="bold"'
text $((px + 15 + 55)) $((fy + 27)) "from 99 for members" "#0000EE" 13 'font-weight="bold"'
fy=$((fy + 38))
put images/bullet_featured.png $((px + 15 + 40 + 2)) $((fy + 2))
text $((px + 15 + 55)) $((fy + 11)) "Check in online 24 hours ahead" "#0000EE" 13 'font-weight="bold"'
sy=$((py + 30 + rows_h + 8))
put images/new_message_designator.png $((px + 15)) "$sy"
put images/bullet_standard.png $((px + 15 + 40 + 2)) $((sy + 2))
text $((px + 15 + 55)) $((sy + 9)) "Your flight LZ 212 leaves from gate 14" "#0000EE" 10.5
sy=$((sy + 20))
put images/bullet_standard.png $((px + 15 + 40 + 2)) $((sy + 2))
text $((px + 15 + 55)) $((sy + 9)) "Baggage rules change on 1 March" "#000000" 10.5
while read -r control normal pressed focused wdlu glyph slug label <&3; do
    [[ -z "$control" || "$control" == \#* ]] && continue
    case "$control" in
        32784) p="249 29" ;; 32785) p="249 50" ;; 32786) p="249 71" ;; 32787) p="249 92" ;;
        32788) p="249 113" ;; 32789) p="249 134" ;; 32790) p="249 155" ;;
        32791) p="2 200" ;; 32792) p="77 200" ;; 32793) p="152 200" ;;
    esac
    # shellcheck disable=SC2086
    at "buttons/button-$normal-$slug-normal.png" $p
    # The label as the program draws it over the picture.
    read -r bx by <<<"$p"
    if [ "$glyph" = "-" ]; then
        lx=$(($(dlu_x "$wdlu") / 2)) anchor=middle
    else
        lx=29 anchor=start
    fi
    text $((win_x + $(dlu_x "$bx") + lx)) $((win_y + $(dlu_y "$by") + 17)) "$label" "#FFFFFF" 11 \
        "font-weight=\"bold\" font-stretch=\"condensed\" text-anchor=\"$anchor\""
done 3<"$src/buttons.txt"
at bitmaps/bitmap-495-logo.png 226 183
read -r ww wh < <(size_of "$sheet/bitmaps/bitmap-520-background.png")
box "$win_x" $((win_y + wh - 20)) "$ww" 20 '#EFEFEF'
box "$win_x" $((win_y + wh - 20)) "$ww" 1 '#BBBBBB'
text $((win_x + 6)) $((win_y + wh - 6)) "Ready" "#000000"

# Every button in every state at 1x, on the window colour.
gx=640
box "$gx" "$win_y" 580 "$wh" "$(colour window)"
gy=$((win_y + 12))
while read -r control normal pressed focused wdlu glyph slug label <&3; do
    [[ -z "$control" || "$control" == \#* ]] && continue
    cx=$((gx + 14))
    for s in "normal:$normal" "pressed:$pressed" "focused:$focused"; do
        put "buttons/button-${s#*:}-$slug-${s%%:*}.png" "$cx" "$gy"
        cx=$((cx + 152))
    done
    gy=$((gy + 36))
done 3<"$src/buttons.txt"
text $((gx + 14)) $((win_y + wh - 48)) "Logo 495 and program image 494 at 1x:" "#FFFFFF"
put bitmaps/bitmap-495-logo.png $((gx + 260)) $((win_y + wh - 76))
put bitmaps/bitmap-494-program.png $((gx + 400)) $((win_y + wh - 60))
y=$((win_y + wh + 36))

heading 20 "$y" "Buttons at 2x"
y=$((y + 12))
box 20 "$y" $((sheet_w - 40)) $((10 * 62 + 14)) "$(colour window)"
gy=$((y + 14))
while read -r control normal pressed focused wdlu glyph slug label <&3; do
    [[ -z "$control" || "$control" == \#* ]] && continue
    cx=36
    for s in "normal:$normal" "pressed:$pressed" "focused:$focused"; do
        put "buttons/button-${s#*:}-$slug-${s%%:*}@2x.png" "$cx" "$gy"
        cx=$((cx + 300))
    done
    text $((cx + 6)) $((gy + 30)) "$control  ($normal, $pressed, $focused)" "#FFFFFF"
    gy=$((gy + 62))
done 3<"$src/buttons.txt"
y=$((y + 10 * 62 + 14 + 36))

heading 20 "$y" "Logo 495 and program image 494 at 2x; page images (GIF) at real size; the chime (spectrum)"
y=$((y + 12))
box 20 "$y" 420 136 "$(colour window)"
put bitmaps/bitmap-495-logo@2x.png 36 $((y + 12))
put bitmaps/bitmap-494-program@2x.png 320 $((y + 12))
box 460 "$y" 760 136 "$(colour page)"
x=476
for g in featured_box_top_left featured_box_top featured_box_top_right featured_box_left \
         featured_box_right featured_box_bottom_left featured_box_bottom featured_box_bottom_right; do
    put "images/$g.png" "$x" $((y + 14))
    x=$((x + 26))
done
put images/featured_messages_title.png "$x" $((y + 12))
x=$((x + 166))
put images/new_message_designator.png "$x" $((y + 14))
put images/bullet_featured.png $((x + 40)) $((y + 16))
put images/bullet_standard.png $((x + 56)) $((y + 16))
box 476 $((y + 44)) 120 24 "$(colour box)"
put images/new_message_designator.png 482 $((y + 50))
put images/bullet_featured.png 520 $((y + 52))
put images/bullet_standard.png 536 $((y + 52))
text 610 $((y + 60)) "designator and bullets on the box colour"
put spectrum.png 476 $((y + 76))
read -r dur < <(soxi -D "$out/sound/wave-385.wav")
text 790 $((y + 96)) "wave-385.wav: $(printf '%.2f' "$dur") s"
text 790 $((y + 112)) "$(soxi -r "$out/sound/wave-385.wav") Hz, $(soxi -c "$out/sound/wave-385.wav") channel, $(soxi -b "$out/sound/wave-385.wav")-bit PCM"
y=$((y + 136 + 36))

heading 20 "$y" "Page title and new mark in every language, at 1x and 2x, on the box colour"
y=$((y + 12))
box 20 "$y" $((sheet_w - 40)) $((${#page_languages[@]} * 50 + 14)) "$(colour box)"
gy=$((y + 14))
for lang in "${page_languages[@]}"; do
    dir=""
    [ "$lang" = en ] || dir="$lang/"
    text 36 $((gy + 14)) "$lang"
    put "images/${dir}featured_messages_title.png" 70 "$gy"
    put "images/${dir}new_message_designator.png" 310 $((gy + 3))
    put "images/${dir}featured_messages_title@2x.png" 370 "$gy"
    put "images/${dir}new_message_designator@2x.png" 830 "$gy"
    gy=$((gy + 50))
done
y=$((y + ${#page_languages[@]} * 50 + 14 + 36))

heading 20 "$y" "Window background 520 at 2x"
y=$((y + 12))
put bitmaps/bitmap-520-background@2x.png 20 "$y"
read -r _ bh2 < <(size_of "$sheet/bitmaps/bitmap-520-background@2x.png")
y=$((y + bh2 + 20))

{
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n' \
        "$sheet_w" "$y" "$sheet_w" "$y"
    printf '<rect width="%s" height="%s" fill="#FAFAFA"/>\n' "$sheet_w" "$y"
    cat "$body"
    echo '</svg>'
} >"$svg"
render "$svg" "$sheet_w" "$y" "$out/contact-sheet.png"

# --- README -----------------------------------------------------------------
# The hand-written text of src/README.md.in with the table of files filled in.

table="$tmp/table.md"
{
    echo '| File | Resource | Size (px) | State | Used for |'
    echo '|---|---|---|---|---|'
    # shellcheck disable=SC2016 # the back quotes are Markdown's
    row() { printf '| `%s` | %s | %s | %s | %s |\n' "$@"; }
    dims() { "$IDENTIFY" -format '%w × %h' "$out/$1"; }
    for s in "${icon_sizes[@]}"; do
        row "icons/icon-32512-$s.png" "icon 32512" "$(dims "icons/icon-32512-$s.png")" "—" "program icon: window icon, hicolor ${s}x${s}/apps"
    done
    row "icons/icon-32512.svg" "icon 32512" "scalable" "—" "program icon: hicolor scalable/apps, desktop file"
    for t in "${trays[@]}"; do
        id="${t%%-*}" st="${t#*-}"
        case "$st" in
            normal) use="tray: normal, and after a successful registration" ;;
            new) use="tray: new headlines waiting" ;;
            attention) use="tray: not registered, registering, registration failed, communication or headline error" ;;
        esac
        for s in "${tray_sizes[@]}"; do
            row "icons/tray-$t-$s.png" "icon $id" "$(dims "icons/tray-$t-$s.png")" "$st" "$use"
        done
        row "icons/tray-$t.svg" "icon $id" "scalable" "$st" "$use"
    done
    for b in 494-program:"control 1021, the program image at the top left" \
             495-logo:"control 1025, the logo link to Larkmoor Web" \
             520-background:"window background on displays of 256 colours or fewer (stretched)"; do
        n="bitmaps/bitmap-${b%%:*}"
        row "$n.png" "bitmap ${b%%-*}" "$(dims "$n.png")" "1x" "${b#*:}"
        row "$n@2x.png" "bitmap ${b%%-*}" "$(dims "$n@2x.png")" "2x" "${b#*:}"
    done
    while read -r control normal pressed focused wdlu glyph slug label <&3; do
        [[ -z "$control" || "$control" == \#* ]] && continue
        for s in "normal:$normal" "pressed:$pressed" "focused:$focused"; do
            n="buttons/button-${s#*:}-$slug-${s%%:*}"
            row "$n.png" "bitmap ${s#*:}" "$(dims "$n.png")" "${s%%:*}, 1x" "button $control \"$label\""
            row "$n@2x.png" "bitmap ${s#*:}" "$(dims "$n@2x.png")" "${s%%:*}, 2x" "button $control \"$label\""
        done
    done 3<"$src/buttons.txt"
    for g in featured_box_top_left featured_box_top featured_box_top_right featured_box_left \
             featured_messages_title featured_box_right featured_box_bottom_left \
             featured_box_bottom featured_box_bottom_right new_message_designator \
             bullet_featured bullet_standard; do
        case "$g" in
            featured_messages_title) use="title of the featured box" ;;
            featured_box_top|featured_box_bottom) use="featured box edge, stretched across" ;;
            featured_box_left|featured_box_right) use="featured box edge, stretched down" ;;
            featured_box_*) use="featured box corner" ;;
            new_message_designator) use="mark of a new headline (transparent ground)" ;;
            bullet_featured) use="bullet of a featured headline (transparent ground)" ;;
            bullet_standard) use="bullet of an ordinary headline (transparent ground)" ;;
        esac
        row "images/$g.gif" "page image" "$(dims "images/$g.gif")" "1x" "$use"
        row "images/$g@2x.gif" "page image" "$(dims "images/$g@2x.gif")" "2x" "$use"
    done
    for lang in "${page_languages[@]}"; do
        [ "$lang" = en ] && continue
        for g in featured_messages_title new_message_designator; do
            for suffix in "" @2x; do
                row "images/$lang/$g$suffix.gif" "page image" "$(dims "images/$lang/$g$suffix.gif")" \
                    "$([ -z "$suffix" ] && echo 1x || echo 2x)" "the same in the language $lang"
            done
        done
    done
    row "sound/wave-385.wav" "wave 385" "$(printf '%.2f s' "$dur")" "—" "chime on new headlines"
    row "contact-sheet.png" "—" "$(dims contact-sheet.png)" "—" "every picture at its real size, for review"
    row "artwork.qrc" "—" "—" "—" "Qt resource list of the icons, bitmaps, buttons and sound"
} >"$table"
palette_table="$tmp/palette.md"
{
    echo '| Name | Colour | For |'
    echo '|---|---|---|'
    awk '!/^[[:space:]]*#/ && NF >= 2 { n = $1; v = $2; $1 = ""; $2 = ""; sub(/^ +/, ""); printf "| %s | `%s` | %s |\n", n, v, $0 }' "$src/palette.txt"
} >"$palette_table"
awk -v table="$table" -v palette="$palette_table" '
    /^@FILES@$/ { while ((getline l < table) > 0) print l; next }
    /^@PALETTE@$/ { while ((getline l < palette) > 0) print l; next }
    { print }' "$src/README.md.in" >"$out/README.md"

# --- install or compare -----------------------------------------------------

if [ $check -eq 1 ]; then
    differences=()
    while IFS= read -r f; do
        if [ ! -e "$res/$f" ]; then
            differences+=("missing: client/resources/$f")
        elif ! cmp -s "$out/$f" "$res/$f"; then
            differences+=("differs: client/resources/$f")
        fi
    done < <(cd "$out" && find . -type f | sed 's|^\./||' | sort)
    while IFS= read -r f; do
        [ -e "$out/$f" ] || differences+=("not generated: client/resources/$f")
    done < <(cd "$res" && for m in "${managed[@]}"; do [ -e "$m" ] && find "$m" -type f; done | sort)
    if [ ${#differences[@]} -gt 0 ]; then
        echo "gen-artwork: the committed artwork is stale; run scripts/gen-artwork.sh" >&2
        printf '  %s\n' "${differences[@]}" >&2
        exit 1
    fi
    echo "gen-artwork: all $(cd "$out" && find . -type f | wc -l) generated files are up to date"
    exit 0
fi

for m in "${managed[@]}"; do rm -rf "${res:?}/$m"; done
cp -r "$out"/. "$res"/
echo "gen-artwork: wrote $(cd "$out" && find . -type f | wc -l) files under client/resources"
