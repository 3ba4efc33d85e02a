#!/usr/bin/python3
"""Puts the browser build together in one folder that any static web server can serve:

  index.html app.js sw.js manifest.webmanifest icons/   the page (from web/)
  first.webp                                           the logo screen, shown from the first paint
  zoodrop.js zoodrop.wasm                              the game (from the WebAssembly build)
  zoodrop-data.js zoodrop.data                          the data package: atlas, fonts
  sounds/                                               the sounds, fetched by the page at the first tap
  *.br *.gz                                             compressed copies for web-serve

The text fonts are cut down to the glyphs the game's texts use (every character of the sources'
text plus printable ASCII), the icons are made in the sizes an installed web app needs, and the
service worker gets the list of files with a version made from their contents, so a new build
replaces the cached one and an unchanged one keeps it.

usage: package.py --game DIR --assets DIR --page DIR --sources DIR --out DIR
"""

import argparse
import gzip
import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys
import wave

try:
    import brotli
except ImportError:  # gzip alone still serves compressed
    brotli = None

# The sounds travel at half the desktop's rate: a third of the download, the same tunes.
WEB_SAMPLE_RATE = 22050
FONTS = ["NanumGothic.ttf", "NanumGothicBold.ttf"]
ICON_SIDES = [48, 192, 512]
COMPRESSED_SUFFIXES = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".txt", ".md", ".wav"}
# The sounds are left out of the data package: the page fetches them at the first tap (nothing
# can sound before one), so the first visit neither downloads nor waits for them. The service
# worker keeps them once fetched. app.js gets their names.
LATER_FOLDER = "sounds"


# Files the service worker keeps once they are fetched rather than at its install: the sounds,
# and the large icon, which only installing the page to the home screen asks for.
def fetched_later(name: str) -> bool:
    return name.startswith(LATER_FOLDER + "/") or name == "icons/icon-512.png"



def text_characters(sources: pathlib.Path) -> str:
    """Printable ASCII and every other character written in the game's sources (its texts)."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("\u00a0\u2026\u00b7\u2013\u2014\u2018\u2019\u201c\u201d\u00d7")
    for path in sorted(sources.rglob("*")):
        if path.suffix in {".cpp", ".h", ".txt", ".json"}:
            chars.update(c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7E)
    return "".join(sorted(chars))


def subset_font(source: pathlib.Path, target: pathlib.Path, text_file: pathlib.Path) -> None:
    # Quiet unless it fails: it names every table it drops (the hinting sources among them).
    done = subprocess.run(["pyftsubset", str(source), f"--text-file={text_file}", f"--output-file={target}",
                           "--layout-features=*", "--no-hinting", "--notdef-outline", "--name-IDs=*"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stderr)
        raise SystemExit(f"web-build: cannot subset {source}")


def make_icons(source: pathlib.Path, out: pathlib.Path) -> None:
    from PIL import Image  # Debian python3-pil
    out.mkdir(parents=True, exist_ok=True)
    with Image.open(source) as picture:
        picture = picture.convert("RGBA")
        for side in ICON_SIDES:
            picture.resize((side, side), Image.LANCZOS).save(out / f"icon-{side}.png", optimize=True)


def resample(path: pathlib.Path, rate: int) -> None:
    """Rewrites a 16-bit PCM WAV file at `rate` (the game converts any rate when it loads)."""
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        import audioop
    with wave.open(str(path), "rb") as source:
        channels, width, old_rate = source.getnchannels(), source.getsampwidth(), source.getframerate()
        frames = source.readframes(source.getnframes())
    if old_rate <= rate or width != 2:
        return
    converted, _ = audioop.ratecv(frames, width, channels, old_rate, rate, None)
    with wave.open(str(path), "wb") as target:
        target.setnchannels(channels)
        target.setsampwidth(width)
        target.setframerate(rate)
        target.writeframes(converted)


def recompress_png(path: pathlib.Path) -> None:
    """The same pixels at the strongest compression (the desktop build writes the atlas fast)."""
    from PIL import Image  # Debian python3-pil
    with Image.open(path) as picture:
        picture.load()
        picture.save(path, optimize=True)


def atlas_pictures(assets: pathlib.Path) -> dict:
    """The atlas's pictures by name: (x, y, w, h) in atlas.png's pixels."""
    pictures = {}
    for line in (assets / "atlas.txt").read_text(encoding="utf-8").splitlines():
        parts = line.split()
        if len(parts) == 5 and not line.startswith("#"):
            pictures[parts[0]] = tuple(int(v) for v in parts[1:])
    return pictures


def first_screen(assets: pathlib.Path, fonts: pathlib.Path) -> bytes:
    """The logo screen as the game's first frame shows it (startup/LogoScene: the warm panel,
    the glow, the badge with the paw and its ring of animals, the title and the studio line),
    drawn from the same atlas and font as a small WebP picture. The page shows it from its first
    paint until the game's canvas draws the same screen over it."""
    import math
    from PIL import Image, ImageDraw, ImageFont  # Debian python3-pil
    screen_w, screen_h, scale = 1440, 2560, 2  # drawn at twice the size, then halved (smooth edges)
    picture = Image.new("RGBA", (screen_w * scale, screen_h * scale), (0xFF, 0xC9, 0x78, 255))

    def at(x: float, y: float) -> tuple:  # scene units (origin at the centre, y up) to pixels
        return ((screen_w / 2 + x) * scale, (screen_h / 2 - y) * scale)

    def circle(x: float, y: float, diameter: float, color: tuple) -> None:
        cx, cy = at(x, y)
        r = diameter / 2 * scale
        ImageDraw.Draw(picture).ellipse((cx - r, cy - r, cx + r, cy + r), fill=color)

    pictures = atlas_pictures(assets)
    with Image.open(assets / "atlas.png") as atlas_file:
        atlas = atlas_file.convert("RGBA")

    def image(name: str, x: float, y: float, box: float) -> None:  # fitted into its box, aspect kept
        left, top, w, h = pictures[name]
        fit = min(box / w, box / h) * scale
        part = atlas.crop((left, top, left + w, top + h)).resize((round(w * fit), round(h * fit)), Image.LANCZOS)
        cx, cy = at(x, y)
        picture.alpha_composite(part, (round(cx - part.width / 2), round(cy - part.height / 2)))

    def text(words: str, x: float, y: float, size: float, color: tuple) -> None:
        font = ImageFont.truetype(str(fonts / "NanumGothic.ttf"), round(size * scale))
        layer = Image.new("RGBA", picture.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).text(at(x, y), words, font=font, fill=color, anchor="mm")
        picture.alpha_composite(layer)

    circle(0, 60, 1260, (0xFF, 0xE2, 0xAE, 255))
    circle(0, 100, 860, (0xFF, 0x9F, 0x1C, 255))
    circle(0, 100, 800, (0xFF, 0xF8, 0xE7, 255))
    image("paw", 0, 100, 360)
    for i, kind in enumerate([5, 7, 10, 11, 12, 13, 16, 23]):
        angle = math.pi * 2 * i / 8
        image(f"animal{kind:02d}", 290 * math.sin(angle), 100 + 290 * math.cos(angle), 130)
    text("ZooDrop", 8, -530, 210, (0x8D, 0x4B, 0x12, 150))
    text("ZooDrop", 0, -520, 210, (0x3B, 0x2F, 0x2F, 255))
    text("MEADOW PAW GAMES", 0, -700, 42, (0x8A, 0x7B, 0x6B, 255))
    small = picture.resize((screen_w // 2, screen_h // 2), Image.LANCZOS).convert("RGB")
    import io
    out = io.BytesIO()
    small.save(out, format="WEBP", quality=70, method=6)
    return out.getvalue()


def stage_assets(assets: pathlib.Path, sources: pathlib.Path, stage: pathlib.Path) -> None:
    if stage.exists():
        shutil.rmtree(stage)
    (stage / "fonts").mkdir(parents=True)
    for name in ["atlas.png", "atlas.txt", "LICENSES.md"]:
        shutil.copy2(assets / name, stage / name)
    shutil.copytree(assets / "sounds", stage / "sounds")
    for sound in sorted((stage / "sounds").glob("*.wav")):
        resample(sound, WEB_SAMPLE_RATE)
    recompress_png(stage / "atlas.png")
    text_file = stage.parent / "glyphs.txt"
    text_file.write_text(text_characters(sources), encoding="utf-8")
    for font in FONTS:
        subset_font(assets / "fonts" / font, stage / "fonts" / font, text_file)


def package_data(stage: pathlib.Path, out: pathlib.Path) -> None:
    packager = pathlib.Path(os.environ.get("EMSCRIPTEN_ROOT", "/usr/share/emscripten")) / "tools" / "file_packager.py"
    subprocess.run([sys.executable if sys.executable else "python3", str(packager), str(out / "zoodrop.data"),
                    "--preload", f"{stage}@/assets", f"--js-output={out / 'zoodrop-data.js'}", "--no-node"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def compress(out: pathlib.Path) -> None:
    for path in sorted(out.rglob("*")):
        if path.is_file() and path.suffix in COMPRESSED_SUFFIXES:
            data = path.read_bytes()
            pathlib.Path(str(path) + ".gz").write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
            if brotli is not None:
                pathlib.Path(str(path) + ".br").write_bytes(brotli.compress(data, quality=11))


def write_service_worker(page: pathlib.Path, out: pathlib.Path) -> None:
    files = sorted(p.relative_to(out).as_posix() for p in out.rglob("*")
                   if p.is_file() and p.suffix not in {".br", ".gz"} and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    later = [name for name in files if fetched_later(name)]
    first = [name for name in files if name not in later]
    template = (page / "sw.js").read_text(encoding="utf-8")
    worker = template.replace("__ZOODROP_VERSION__", digest.hexdigest()[:16]).replace(
        "__ZOODROP_FILES__", json.dumps(["./"] + first)).replace("__ZOODROP_LATER_FILES__", json.dumps(later))
    (out / "sw.js").write_text(worker, encoding="utf-8")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for flag in ["--game", "--assets", "--page", "--sources", "--out"]:
        parser.add_argument(flag, required=True, type=pathlib.Path)
    args = parser.parse_args()
    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    stage = out.parent / (out.name + "-stage") / "assets"
    stage_assets(args.assets, args.sources, stage)
    shutil.move(stage / "sounds", out / LATER_FOLDER)
    package_data(stage, out)
    for name in ["zoodrop.js", "zoodrop.wasm"]:
        shutil.copy2(args.game / name, out / name)
    for name in ["index.html", "manifest.webmanifest"]:
        shutil.copy2(args.page / name, out / name)
    (out / "first.webp").write_bytes(first_screen(args.assets, stage / "fonts"))
    sounds = sorted(p.name for p in (out / LATER_FOLDER).glob("*.wav"))
    page_script = (args.page / "app.js").read_text(encoding="utf-8")
    (out / "app.js").write_text(page_script.replace("__ZOODROP_LATER_SOUNDS__", json.dumps(sounds)), encoding="utf-8")
    make_icons(args.assets / "icons" / "zoodrop-256.png", out / "icons")
    write_service_worker(args.page, out)
    compress(out)
    total = sum(p.stat().st_size for p in out.rglob("*") if p.is_file() and p.suffix not in {".br", ".gz"})
    print(f"web-build: {out} ({total // 1024} KiB before compression)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
