#!/usr/bin/env python3
"""Regenerates the shipped pictures, sounds and fonts under assets/.

    python3 tools/gen_assets.py            # everything
    python3 tools/gen_assets.py images     # only assets/Images
    python3 tools/gen_assets.py sounds     # only assets/Sounds
    python3 tools/gen_assets.py fonts      # only assets/Fonts

Standard library only; the outputs are committed, so this runs by hand after a change.
"""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "assetgen"))

import images  # noqa: E402
import sounds  # noqa: E402

ASSETS = os.path.join(os.path.dirname(HERE), "assets")
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT_LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"
FONTS = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")


def copy_fonts(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name in FONTS:
        shutil.copyfile(os.path.join(FONT_DIR, name), os.path.join(out_dir, name))
    shutil.copyfile(FONT_LICENCE, os.path.join(out_dir, "LICENSE"))
    return list(FONTS) + ["LICENSE"]


def main(argv):
    which = set(argv) or {"images", "sounds", "fonts"}
    unknown = which - {"images", "sounds", "fonts"}
    if unknown:
        print("unknown target(s): " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 2
    if "images" in which:
        made = images.build_all(os.path.join(ASSETS, "Images"))
        print("Images: %d pictures" % len(made))
    if "sounds" in which:
        made = sounds.build_all(os.path.join(ASSETS, "Sounds"))
        print("Sounds: %d clips" % len(made))
    if "fonts" in which:
        made = copy_fonts(os.path.join(ASSETS, "Fonts"))
        print("Fonts: " + ", ".join(made))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
