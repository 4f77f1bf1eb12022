#!/usr/bin/python3
"""Draws the setup window's pictures.

  make_artwork.py --out DIR --translations DIR
      The stage backgrounds, 600x785 8-bit palette PNGs, in English as DIR/images/NAME.png and in
      each translated language as DIR/images/LANGUAGE/NAME.png, with DIR/artwork.qrc listing
      them under the prefix /rc. Each is a photograph-like texture in its stage's own colour, the
      logo at the top left, a thin vertical rule from the top edge, the product's name and a
      caption of up to two lines on the right. The captions are the "StagePicture" texts of the
      .ts files in the translations folder.
  make_artwork.py --icons
      The small pictures of the style sheet, into rc/images: the combo-box arrows and the tick.

Text must stay legible over the photograph: behind the name and the caption the photograph is
darkened under a soft shade, and under the pages' band its highlights are held down, until the
lightest 5 % of the pixels behind any text give 5:1 against it (4.5:1 is the bar; the palette
quantisation adds a little).

Needs python3-pil, the DejaVu fonts and, for Chinese, Japanese and Korean, WenQuanYi Micro Hei
(Debian: python3-pil fonts-dejavu-core fonts-wqy-microhei).
"""
import argparse
import os
import random
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw, ImageFilter, ImageFont

WIDTH, HEIGHT = 600, 785
PAGE_BAND_TOP = 330  # where the pages begin, as in window/windowgeometry.h
FONTS = "/usr/share/fonts/truetype/dejavu/"
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
CJK_LANGUAGES = ("ja", "ko", "zh_CN")
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rc", "images")

NAME_COLOUR = (245, 245, 245)
CAPTION_COLOUR = (225, 225, 225)
PAGE_TEXT_COLOUR = (0xC0, 0xC0, 0xC0)  # the style sheet's text ("silver")
TARGET_RATIO = 5.0
CAPTION_LEFT, CAPTION_RIGHT = 148, WIDTH - 16
# On a short screen the window keeps only this much of the picture's top (kShortestHeader in
# app/windowgeometry.h): the name and the whole caption stay within it.
SHORTEST_HEADER = 140
# Another language's picture differs from the English one only in its caption: it is kept as the
# band of rows the caption and its shade lie in, which the window draws over the English picture.
CAPTION_BAND = 200

WELCOME = "Welcome to the installation\nof the Brixelle plug-in"
STAGES = {
    # name: (base colour, highlight colour, seed, caption)
    "agree": ((22, 48, 74), (92, 150, 196), 11, WELCOME),
    "install": ((30, 62, 44), (120, 178, 120), 23, WELCOME),
    "install_finish": ((70, 52, 20), (214, 170, 84), 37, "The installation\nis complete"),
    "install_failed": ((70, 52, 20), (214, 170, 84), 37, "Not everything\ncould be installed"),
    "uninstall": ((62, 28, 40), (188, 96, 120), 41, "We are sorry\nto see you go"),
    "uninstall_finish": ((46, 40, 70), (140, 128, 200), 53, "The uninstallation\nis complete"),
    "uninstall_failed": ((46, 40, 70), (140, 128, 200), 53, "Not everything\ncould be removed"),
}

TO_LINEAR = [((c / 255 + 0.055) / 1.055) ** 2.4 if c / 255 > 0.04045 else c / 255 / 12.92
             for c in range(256)]


def to_srgb(linear):
    linear = max(0.0, min(1.0, linear))
    value = 1.055 * linear ** (1 / 2.4) - 0.055 if linear > 0.0031308 else linear * 12.92
    return int(round(value * 255))


def luminance(rgb):
    r, g, b = rgb[:3]
    return 0.2126 * TO_LINEAR[r] + 0.7152 * TO_LINEAR[g] + 0.0722 * TO_LINEAR[b]


def ratio(a, b):
    light, dark = max(a, b), min(a, b)
    return (light + 0.05) / (dark + 0.05)


def lightest_share(picture, box, share=0.05):
    """The luminance at which the lightest `share` of the pixels in box begins."""
    values = sorted((luminance(p) for p in picture.crop(box).getdata()), reverse=True)
    return values[max(0, int(len(values) * share) - 1)]


def scaled(rgb, factor):
    return tuple(to_srgb(TO_LINEAR[c] * factor) for c in rgb)


def noise_layer(size, scale, rng):
    """Value noise: random grey pixels at a coarse scale, smoothly enlarged."""
    w, h = max(2, size[0] // scale), max(2, size[1] // scale)
    small = Image.new("L", (w, h))
    small.putdata([rng.randrange(256) for _ in range(w * h)])
    return small.resize(size, Image.BICUBIC)


def texture(base, light, seed):
    rng = random.Random(seed)
    size = (WIDTH, HEIGHT)
    # Octaves of noise give the grain and the soft blotches of a photograph of stone or paper.
    field = Image.new("L", size, 128)
    for scale, weight in ((160, 0.45), (48, 0.3), (12, 0.15), (3, 0.1)):
        field = Image.blend(field, noise_layer(size, scale, rng), weight)
    field = field.filter(ImageFilter.GaussianBlur(0.6))
    grain = noise_layer(size, 1, rng)
    field = Image.blend(field, grain, 0.12)
    lo = Image.new("RGB", size, base)
    hi = Image.new("RGB", size, light)
    picture = Image.composite(hi, lo, field.point(lambda v: max(0, min(255, (v - 70) * 2))))
    # A soft light from the top left, as in a studio shot.
    shade = Image.radial_gradient("L").resize((WIDTH * 2, HEIGHT * 2)).crop(
        (WIDTH // 2, HEIGHT // 3, WIDTH // 2 + WIDTH, HEIGHT // 3 + HEIGHT))
    picture = Image.composite(picture, Image.new("RGB", size, (8, 8, 10)),
                              shade.point(lambda v: 255 - v // 2))
    return picture


def hold_down_page_band(picture):
    """Darkens the photograph under the pages so that the style sheet's text reads on it.

    The band is dimmed as a whole, by the amount that brings its lightest 2 % down to the limit,
    and what is still above the limit is brought down to it: the grain stays, no spot is left
    that the page's text could fall on and vanish. Above the band the dimming fades in.
    """
    limit = (luminance(PAGE_TEXT_COLOUR) + 0.05) / TARGET_RATIO - 0.05
    band = (0, PAGE_BAND_TOP, WIDTH, HEIGHT)
    factor = min(1.0, limit / max(lightest_share(picture, band, 0.02), 1e-6))
    fade = 120
    pixels = picture.load()
    for y in range(PAGE_BAND_TOP - fade, HEIGHT):
        step = min(1.0, (y - (PAGE_BAND_TOP - fade)) / fade)
        weight = step * step * (3 - 2 * step)
        row_factor = 1.0 - (1.0 - factor) * weight
        for x in range(WIDTH):
            r, g, b = pixels[x, y]
            lum = luminance((r, g, b)) * row_factor
            scale = row_factor
            if y >= PAGE_BAND_TOP and lum > limit:
                scale *= limit / lum
            pixels[x, y] = scaled((r, g, b), scale)
    return picture


def shade_behind(picture, boxes):
    """Darkens the photograph under a soft shade over the boxes until each passes."""
    mask = Image.new("L", picture.size, 0)
    draw = ImageDraw.Draw(mask)
    for (left, top, right, bottom), _ in boxes:
        draw.rectangle([left - 14, top - 10, right + 14, bottom + 10], fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(9))
    factor = 1.0
    while True:
        darker = picture.point([to_srgb(TO_LINEAR[c] * factor) for c in range(256)] * 3)
        shaded = Image.composite(darker, picture, mask)
        if all(ratio(luminance(colour), lightest_share(shaded, box)) >= TARGET_RATIO
               for box, colour in boxes):
            return shaded
        if factor < 0.05:
            sys.exit("make_artwork: no shade lets the caption read")
        factor *= 0.85


def draw_logo(draw, x, y):
    """Three stacked bricks: the Brixelle mark."""
    colours = [(236, 236, 236), (200, 200, 204), (160, 160, 168)]
    for row in range(3):
        offset = 0 if row % 2 == 0 else 14
        for col in range(2):
            left = x + offset + col * 30
            top = y + row * 18
            draw.rectangle([left, top, left + 26, top + 14], fill=colours[row])


def caption_font(language, lines):
    path = CJK_FONT if language in CJK_LANGUAGES else FONTS + "DejaVuSans.ttf"
    if not os.path.exists(path):
        sys.exit(f"make_artwork: {path} is missing")
    # A long translation gets a smaller size rather than running off the picture.
    for size in range(20, 13, -1):
        font = ImageFont.truetype(path, size)
        if all(font.getlength(line) <= CAPTION_RIGHT - CAPTION_LEFT for line in lines):
            return font
    sys.exit(f"make_artwork: a {language} caption does not fit: {lines!r}")


def stage_picture(photo, caption, language, path):
    lines = caption.split("\n")
    if len(lines) > 2:
        sys.exit(f"make_artwork: a {language} caption has more than two lines: {caption!r}")
    title = ImageFont.truetype(FONTS + "DejaVuSans-Bold.ttf", 40)
    text = caption_font(language, lines)
    placed = [((146, 30), "Brixelle", title, NAME_COLOUR)]
    placed += [((CAPTION_LEFT, 86 + 24 * i), line, text, CAPTION_COLOUR)
               for i, line in enumerate(lines)]
    probe = ImageDraw.Draw(photo)
    boxes = [(probe.textbbox(at, words, font=font), colour) for at, words, font, colour in placed]
    if max(bottom for (_, _, _, bottom), _ in boxes) > SHORTEST_HEADER - 4:
        sys.exit(f"make_artwork: a {language} caption runs below the shortest header: {caption!r}")
    picture = shade_behind(photo, boxes)
    draw = ImageDraw.Draw(picture)
    draw_logo(draw, 40, 46)
    draw.line([(124, 0), (124, SHORTEST_HEADER - 6)], fill=(230, 230, 230), width=2)
    for at, words, font, colour in placed:
        draw.text(at, words, font=font, fill=colour)
    if language != "en":
        picture = picture.crop((0, 0, WIDTH, CAPTION_BAND))
    palette = picture.quantize(colors=256, method=Image.MEDIANCUT, dither=Image.FLOYDSTEINBERG)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    palette.save(path, optimize=True)


def captions_of(ts_path):
    root = ET.parse(ts_path).getroot()
    found = {}
    for context in root.iter("context"):
        if context.findtext("name") != "StagePicture":
            continue
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") or not (translation.text or ""):
                continue
            found[message.findtext("source")] = translation.text
    return root.get("language"), found


def backgrounds(out, translations):
    languages = {"en": {caption: caption for *_, caption in STAGES.values()}}
    for name in sorted(os.listdir(translations)):
        if name.endswith(".ts"):
            language, found = captions_of(os.path.join(translations, name))
            missing = [c for *_, c in STAGES.values() if c not in found]
            if missing:
                sys.exit(f"make_artwork: {name} has no finished translation of {missing!r}")
            languages[language] = found
    photos = {}
    files = []
    for stage, (base, light, seed, caption) in STAGES.items():
        key = (base, light, seed)
        if key not in photos:
            photos[key] = hold_down_page_band(texture(base, light, seed))
        for language, captions in languages.items():
            relative = f"images/{stage}.png" if language == "en" else \
                f"images/{language}/{stage}.png"
            stage_picture(photos[key].copy(), captions[caption], language,
                          os.path.join(out, relative))
            files.append(relative)
    lines = "".join(f"        <file>{f}</file>\n" for f in files)
    qrc = f'<!DOCTYPE RCC>\n<RCC version="1.0">\n    <qresource prefix="/rc">\n{lines}' \
        "    </qresource>\n</RCC>\n"
    with open(os.path.join(out, "artwork.qrc"), "w", encoding="utf-8") as stream:
        stream.write(qrc)


def arrow(name, colour):
    image = Image.new("RGBA", (7, 5), (0, 0, 0, 0))
    for row, (start, width) in enumerate(((1, 5), (2, 3), (3, 1))):
        for x in range(start, start + width):
            image.putpixel((x, row + 1), colour)
    image.save(os.path.join(ICONS, name + ".png"))


def tick(name, colour):
    """A check mark for a 13x13 indicator, drawn large and reduced so that its edges are soft."""
    scale = 8
    large = Image.new("RGBA", (13 * scale, 13 * scale), colour + (0,))
    ImageDraw.Draw(large).line([(2.5 * scale, 6.5 * scale), (5.2 * scale, 9.4 * scale),
                                (10.5 * scale, 3.2 * scale)], fill=colour + (255,),
                               width=int(2.2 * scale), joint="curve")
    large.resize((13, 13), Image.LANCZOS).save(os.path.join(ICONS, name + ".png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out")
    parser.add_argument("--translations")
    parser.add_argument("--icons", action="store_true")
    args = parser.parse_args()
    if args.icons:
        arrow("down_arrow", (0xF4, 0xF4, 0xF4, 246))
        arrow("down_arrow_on", (0x9A, 0xAC, 0xF7, 255))
        arrow("down_arrow_disabled", (0, 0, 0, 255))
        tick("tick", (0xFF, 0xFF, 0xFF))
        return 0
    if not args.out or not args.translations:
        parser.error("--out and --translations, or --icons")
    backgrounds(args.out, args.translations)
    return 0


if __name__ == "__main__":
    sys.exit(main())
