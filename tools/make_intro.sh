#!/usr/bin/env bash
# Remakes the intro video (assets/video/intro.webm) and its sound track (assets/sounds/intro.ogg)
# with ffmpeg (Debian's package). The committed files were made with this script.
set -euo pipefail
cd "$(dirname "$0")/.."
font=/usr/share/fonts/truetype/dejavu
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "gradients=s=480x270:c0=0x101830:c1=0x2a4a8a:c2=0xf2c14e:x0=0:y0=0:x1=480:y1=270:nb_colors=3:speed=0.03:d=4:r=24" \
  -vf "format=rgb24,drawtext=fontfile=$font/DejaVuSans-Bold.ttf:text='KYX':fontsize=96:fontcolor=white@0.9:x=(w-tw)/2:y=(h-th)/2-20:alpha='min(1,t/1.5)',drawtext=fontfile=$font/DejaVuSans.ttf:text='a card game of seven rows':fontsize=22:fontcolor=white:x=(w-tw)/2:y=h/2+50:alpha='if(lt(t,1.5),0,min(1,(t-1.5)))',fade=t=out:st=3.4:d=0.6,format=yuv420p" \
  -c:v libvpx -b:v 250k -an assets/video/intro.webm
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=220:duration=4" -f lavfi -i "sine=frequency=330:duration=4" \
  -filter_complex "amix=inputs=2,volume=0.4,afade=t=out:st=3.3:d=0.7" -c:a libvorbis -q:a 1 assets/sounds/intro.ogg
